// Headers and trailers of every output code, the start positions and the
// power ramp of "JX" machines.
#include <gtest/gtest.h>

#include "drawing/errors.h"
#include "drawing/hpgl.h"
#include "job_writer_fixture.h"

namespace vm::test {
namespace {

using JobWriterHeader = JobWriterTest;

// The job ends with the channel it heats switched off.
QStringList Trailer(int channel = 1) { return {"p 1", QStringLiteral("r 0 %1").arg(channel)}; }

// Default settings with an empty body must give exactly these bytes. A Thpgl writing to the same
// path is then checked to produce an identical file.
TEST_F(JobWriterHeader, PlainCuttingHeaderWithTheDefaultSettings) {
  const QByteArray bytes = Job(JobSettings{}, [](JobWriter&) {});
  EXPECT_EQ(Hex(bytes),
            "76 00 20 03 76 01 20 03 74 01 33 72 01 01 70 01 66 01 70 FA 70 FA 70 FA 70 FA "
            "70 01 72 00 01");

  // The drawing file object writes jobs the same way.
  Thpgl t;
  // Path() is reused, so the file read back is the one Thpgl's EndJob wrote, not the JobWriter's.
  t.BeginJob(Path(), JobSettings{});
  t.EndJob();
  EXPECT_EQ(ReadAll(Path()), bytes);
}

// Each output mode's header is compared together with its trailer. On JX machines the "t" and "r"
// commands are left out, and the speeds are divided by SpeedFactor: 800 / 3 = 266.7, written as
// 267.
TEST_F(JobWriterHeader, HeaderOfEveryOutputCode) {
  const QStringList speeds = {"v 0 800", "v 1 800"};
  const QStringList jxSpeeds = {"v 0 267", "v 1 267"};  // speed factor 3
  const QStringList warmUp = {"p 250", "p 250", "p 250", "p 250"};
  struct Case {
    TJobOutputMode mode;
    bool jx;
    QStringList header;
  } cases[] = {
      {JobTurningSpindle, false, speeds + QStringList{"t 3 51", "r 1 3"}},
      {JobTurningTable, false, speeds + QStringList{"t 3 51", "r 1 3"}},
      {JobRotarySpindle, false, speeds + QStringList{"t 1 51", "r 1 1"}},
      {JobRotaryTable, false, speeds + QStringList{"t 1 51", "r 1 1"}},
      {JobPlainCutting, false, speeds + QStringList{"t 1 51", "r 1 1", "p 1", "f 1"} + warmUp},
      {JobSerialCutting, false, speeds + QStringList{"t 1 51", "r 1 1", "f 1"}},
      {JobTurningSpindle, true, jxSpeeds},
      {JobRotaryTable, true, jxSpeeds},
      {JobPlainCutting, true, jxSpeeds + QStringList{"p 1", "f 1"} + warmUp},
  };
  for (const Case& c : cases) {
    JobSettings s;
    s.JobOutputMode = c.mode;
    s.FamilyJXFlag = c.jx;
    if (c.jx) s.SpeedFactor = 3;
    // Turning modes heat channel 3, so their trailer switches off channel 3; every other mode ends
    // on channel 1.
    const bool turning = c.mode == JobTurningSpindle || c.mode == JobTurningTable;
    EXPECT_EQ(Commands(Job(s, [](JobWriter&) {})), c.header + Trailer(turning ? 3 : 1))
        << "code " << c.mode << (c.jx ? " JX" : "");
  }
}

// A warm-up of 1100 is split into four pieces of 250 plus a remainder: 4 × 250 = 1000, leaving "p
// 100".
TEST_F(JobWriterHeader, PlainCuttingChannelAndWarmUpPieces) {
  JobSettings s;
  s.Mode = 0;  // turning without table or spindle is cut plainly, on channel 3
  s.StolikSwitch = 2;
  s.CzasRozgrzewania = 1100;
  EXPECT_EQ(Commands(Job(s, [](JobWriter&) {})),
            (QStringList{"v 0 800", "v 1 800", "t 3 51", "r 1 3", "p 1", "f 1", "p 250", "p 250",
                         "p 250", "p 250", "p 100"} +
             Trailer(3)));
  // mid(6) skips the speeds, "t", "r", "p 1" and "f 1". A zero warm-up still writes one "p 0"
  // piece.
  s.CzasRozgrzewania = 0;
  EXPECT_EQ(Commands(Job(s, [](JobWriter&) {})).mid(6), QStringList{"p 0"} + Trailer(3));
}

// Start positions use 100 units per mm: 12.34 gives 1234 and 200.25 gives 20025. Turning modes
// keep the entry depth on one axis, while plain and serial jobs stay at the origin.
TEST_F(JobWriterHeader, StartPositionsOfEachCode) {
  JobSettings s;
  s.FirstEntryInMaterial = 12.34;
  s.RotaryStartX = 100.5;
  s.RotaryStartY = 200.25;
  struct Case {
    TJobOutputMode mode;
    TPoint3I head;
    TPoint3I history;  // the history keeps the position before the start position
  } cases[] = {
      {JobTurningSpindle, {1234, 20025, 0}, {1234, 0, 0}},
      {JobTurningTable, {10050, 1234, 0}, {0, 1234, 0}},
      {JobRotarySpindle, {0, 20025, 0}, {0, 0, 0}},
      {JobRotaryTable, {10050, 20025, 0}, {0, 0, 0}},
      {JobPlainCutting, {0, 0, 0}, {0, 0, 0}},
      {JobSerialCutting, {0, 0, 0}, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    s.JobOutputMode = c.mode;
    JobWriter w;
    w.BeginJob(Path(), s);
    EXPECT_EQ(w.JobHead, c.head) << c.mode;
    EXPECT_EQ(w.CornerHistory.P0, c.history) << c.mode;
    EXPECT_EQ(w.CornerHistory.P2, c.history) << c.mode;
    EXPECT_TRUE(w.WarmUpPending);
    w.EndJob();
  }

  // The head holds machine units: start positions are calibrated as the wire's
  // move to them was.
  s.CalibrationX = 1.02;
  s.CalibrationY = 0.98;
  s.RotaryStartY = 200.3;
  const struct {
    TJobOutputMode mode;
    TPoint3I head;
  } calibrated[] = {
      {JobTurningSpindle, {1259, 19629, 0}},
      {JobTurningTable, {10251, 1209, 0}},
      {JobRotaryTable, {10251, 19629, 0}},
  };
  for (const auto& c : calibrated) {
    s.JobOutputMode = c.mode;
    JobWriter w;
    w.BeginJob(Path(), s);
    EXPECT_EQ(w.JobHead, c.head) << c.mode;
    w.EndJob();
  }
}

// The status returned by the fake read does not stop the ramp, so every level up to 51 is written,
// each followed by "r 1 1". The levels 15 through 51 make eight reads.
TEST_F(JobWriterHeader, SerialJobOnAJXMachineRampsThePower) {
  JobSettings s;
  s.JobOutputMode = JobSerialCutting;
  s.FamilyJXFlag = true;
  s.SpeedFactor = 3;
  int reads = 0;
  s.ReadStatus = [&] {
    ++reads;
    return std::uint8_t{0x40};
  };
  QStringList ramp = {"r 0 1", "p 100", "t 1 4", "p 100", "r 1 1"};
  for (int level : {5, 10, 15, 20, 25, 30, 35, 40, 45, 51}) {
    ramp << QString("t 1 %1").arg(level) << "r 1 1";
  }
  EXPECT_EQ(Commands(Job(s, [](JobWriter&) {})),
            (QStringList{"v 0 267", "v 1 267", "t 1 51"} + ramp + QStringList{"f 1"} + Trailer()));
  EXPECT_EQ(reads, 8);  // the status is read once the level passes 12
}

// The first status read happens at level 15 and reports the break. The ramp stops there, before
// its "r 1 2", and the trailer follows.
TEST_F(JobWriterHeader, PowerRampEndsAtOnceOnABrokenWire) {
  JobSettings s;
  s.ReadStatus = [] { return std::uint8_t{0x80}; };
  // After the ten commands of the plain-cutting header.
  EXPECT_EQ(Commands(Job(s, [](JobWriter& w) { w.PowerCommands(2, 20); })).mid(10),
            (QStringList{"r 0 2", "p 100", "t 2 4", "p 100", "r 1 2", "t 2 5", "r 1 2", "t 2 10",
                         "r 1 2", "t 2 15"} +
             Trailer()));
}

TEST_F(JobWriterHeader, PowerRampStepsFollowALongCornerPause) {
  JobSettings s;
  s.Pauza_w_kacie = 1200;  // 20 steps
  const QStringList all = Commands(Job(s, [](JobWriter& w) { w.PowerCommands(1, 100); }));
  // The header's ten commands and the two trailer commands are dropped. That leaves 5 fixed
  // commands plus one "t"/"r" pair per step.
  const QStringList ramp = all.mid(10, all.size() - 12);
  EXPECT_EQ(ramp.size(), 5 + 2 * 20);
  EXPECT_EQ(ramp.at(5), "t 1 12");
  EXPECT_EQ(ramp.at(ramp.size() - 2), "t 1 255");

  JobWriter w;
  w.BeginJob(Path(), s);
  // A level of 100 reaches 255, so 101 would exceed it and must throw.
  EXPECT_THROW(w.PowerCommands(1, 101), RangeError);  // a level above 255
}

// The cut-off move is 300 mm: half the 100 mm width is 50 mm, and the larger of 50 and 250 mm is
// 250 mm, so 50 + 250 = 300 mm, or 30000 units. Pass 2 moves in +X and pass 3 in −X.
TEST_F(JobWriterHeader, SerialTrailerCutsTheModelOffAfterTheLastPass) {
  JobSettings s;
  s.JobOutputMode = JobSerialCutting;
  s.ModelCutOffAtEnd = true;
  s.Width = 4000;  // 100 mm: half of it plus the larger of that and the radius 250 mm
  const QStringList header = {"v 0 800", "v 1 800", "t 1 51", "r 1 1", "f 1"};
  struct Case {
    int pass, windows;
    bool cutOff;
    QStringList tail;
  } cases[] = {
      {2, 2, true, {"p 10", "p 200", "a 30000 30000 0 0"}},
      {3, 3, true, {"p 10", "p 200", "a 30000 -30000 0 0"}},
      {2, 3, true, {}},
      {2, 2, false, {}},
  };
  // The cut-off is written only when the pass equals the window count and ModelCutOffAtEnd is set.
  for (const Case& c : cases) {
    s.PassNumber = c.pass;
    s.ProjectWindowCount = c.windows;
    s.ModelCutOffAtEnd = c.cutOff;
    EXPECT_EQ(Commands(Job(s, [](JobWriter&) {})), header + c.tail + Trailer())
        << "pass " << c.pass << " of " << c.windows;
  }
}

// A path inside a missing directory fails already at BeginJob. /dev/full opens but rejects writes,
// so its error appears at EndJob.
TEST_F(JobWriterHeader, FileErrorsRaiseIoError) {
  JobWriter w;
  EXPECT_THROW(w.BeginJob(dir_.filePath("missing/out.cn"), JobSettings{}), IoError);

  JobWriter full;
  full.BeginJob("/dev/full", JobSettings{});
  EXPECT_THROW(full.EndJob(), IoError);
}

}  // namespace
}  // namespace vm::test
