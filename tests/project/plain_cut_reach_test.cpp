// Plain-cutting jobs laid over their drawings: the job written after the
// preparation is decoded and must cut every drawn edge, and every move off
// the drawn edges (connectors, frame, start point) must meet the drawn
// figures only at its own ends. Among them drawings where the connector
// search went astray: a hole reached from the plate's corner, a lead-in deep
// inside nested parts, a connector along a drawn edge, figures too far apart
// for the scores, a caged drawing stopped at every operator poll. Drawings
// the search that tests only the two figures joined already cuts cleanly
// keep byte-identical jobs.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <cmath>
#include <random>

#include "ciecie_fixture.h"
#include "drawing/errors.h"
#include "drawing/matma.h"
#include "job_check.h"
#include "project/ciecie.h"
#include "project/edge_index.h"
#include "random_drawings.h"
#include "saver_fixture.h"
#include "shell/interfejs.h"
#include "shell/konfig.h"
#include "shell/message_recorder.h"
#include "support/test_support.h"

namespace vm {
namespace {

using test::F;
using test::JobProblems;
using test::MakeProject;
using test::Polyline;
using test::Rect;

// Millimetres to plotter units.
constexpr int mm = 40;

std::string Numbers(const std::vector<std::int32_t>& figures) {
  return FigureNumbers(figures).toStdString();
}

class PlainCutReach : public test::SaverTest {
 protected:
  void SetUp() override {
    SaverTest::SetUp();
    ASSERT_TRUE(InstallLanguageFile(QCoreApplication::applicationDirPath() + "/Velmarosta_US.xml"));
  }
  void TearDown() override {
    InstallInterfejs(nullptr);
    SaverTest::TearDown();
  }

  static TPlainCutEnv Env(int mode, bool addFrame, bool keepCrossings = false) {
    TPlainCutEnv env = test::Env(mode, addFrame);
    env.KeepCrossingConnectors = keepCrossings;
    return env;
  }

  // Writes the job of a prepared project and returns its bytes.
  QByteArray WriteJob(TMDIChild& w, int mode, bool cutFrame = true) {
    QFile::remove(Path());
    // Only a frame the program added may be left uncut (the operator's choice).
    w.CutFrame = cutFrame || !w.FrameAdded;
    w.save_ciecie(Path(), 0, 0, w.FigureCount() - 1,
                  Job(mode == 3 ? JobSerialCutting : JobPlainCutting, mode));
    return Bytes();
  }

  // Prepares the drawing with the mended search and checks its job.
  std::unique_ptr<TMDIChild> PrepareAndCheck(const std::vector<Polyline>& drawing, int mode,
                                             bool addFrame) {
    auto w = MakeProject(drawing);
    const TPlainCutResult r = PrepareCiecie(*w, Env(mode, addFrame));
    EXPECT_TRUE(r.UnreachedFigures.empty()) << Numbers(r.UnreachedFigures);
    EXPECT_EQ(r.Unlinked, 0);
    const QStringList problems = JobProblems(*w, WriteJob(*w, mode));
    EXPECT_TRUE(problems.isEmpty()) << problems.join("\n").toStdString();
    return w;
  }
};

TEST_F(PlainCutReach, LeadInInsideThePlateReachesThePlateFromItsFreeEnd) {
  // A 150 mm plate (drawn with a point in the middle of its lower edge, so
  // it is not taken for a frame) with a 50 mm square hole, and a lead-in
  // from (25, 25) mm to the hole's corner: the lead-in is the first figure,
  // inside the plate.
  const Polyline plate = {{0, 0},        {75 * mm, 0}, {150 * mm, 0}, {150 * mm, 150 * mm},
                          {0, 150 * mm}, {0, 0}};
  const std::vector<Polyline> drawing = {
      plate, Rect(50 * mm, 50 * mm, 100 * mm, 100 * mm), {{25 * mm, 25 * mm}, {50 * mm, 50 * mm}}};
  {
    // Joined only to a closed first figure, the plate was never reached and
    // the job would have left its outline uncut: such a job is refused.
    auto w = MakeProject(drawing);
    const TPlainCutResult r = PrepareCiecie(*w, Env(2, false, true));
    EXPECT_EQ(r.UnreachedFigures, std::vector<std::int32_t>{0});
    QFile::remove(Path());
    try {
      w->save_ciecie(Path(), 0, 0, w->FigureCount() - 1, Job(JobPlainCutting, 2));
      ADD_FAILURE() << "a job that leaves the plate uncut was written";
    } catch (const MessageError& e) {
      EXPECT_EQ(e.key(), "sciezkaNiepelna");
      EXPECT_EQ(e.detail(), "0");
    }
    EXPECT_FALSE(QFile::exists(Path()));
  }
  for (const int mode : {2, 3}) {
    SCOPED_TRACE(mode);
    auto w = PrepareAndCheck(drawing, mode, mode == 2);
    EXPECT_EQ(w->FirstFigure, 2);
    // One connector, from the lead-in's free end to the plate's corner.
    ASSERT_EQ(w->FigureCount(), 4);
    const tfigura& conn = F(*w, 3);
    EXPECT_EQ(conn.LinkParent, 2);
    EXPECT_EQ(conn.Points[0], (TPointI{25 * mm, 25 * mm}));
    EXPECT_EQ(conn.Points[1], (TPointI{0, 0}));
    EXPECT_EQ(F(*w, 0).LinkParent, 3);
    test::ExpectSoundTree(*w);
  }
}

TEST_F(PlainCutReach, BarBetweenTwoSquaresIsNeverCutThrough) {
  // Two 20 mm squares either side of a 10 mm x 220 mm bar. The nearest pair
  // of corners joins the squares straight through the bar.
  const std::vector<Polyline> drawing = {Rect(25 * mm, 0, 35 * mm, 220 * mm),
                                         Rect(0, 100 * mm, 20 * mm, 120 * mm),
                                         Rect(40 * mm, 100 * mm, 60 * mm, 120 * mm)};
  {
    auto w = MakeProject(drawing);
    PrepareCiecie(*w, Env(2, false, true));
    const QStringList problems = JobProblems(*w, WriteJob(*w, 2));
    ASSERT_FALSE(problems.isEmpty());
    EXPECT_TRUE(problems.join("\n").contains("through figure 0"))
        << problems.join("\n").toStdString();
  }
  for (const bool addFrame : {false, true}) {
    SCOPED_TRACE(addFrame);
    auto w = PrepareAndCheck(drawing, 2, addFrame);
    // Both squares hang on the bar.
    for (const int square : {1, 2}) {
      const tfigura& conn = F(*w, F(*w, square).LinkParent);
      EXPECT_EQ(conn.Kind, 3);
      EXPECT_EQ(conn.LinkParent, 0) << square;
    }
  }
}

// A sheet of letters in a drawn frame, in rows of words like "OIOIB": "O"
// (a round outline with a round hole), "B" (an outline with two holes) and
// "I" (a thin bar much taller than its neighbours, with corners only at its
// ends, so the letters either side of it lie nearer to each other than to
// any of its corners).
std::vector<Polyline> LetterSheet(int rows, int cols) {
  auto ring = [](int cx, int cy, double r, int n) {
    Polyline p;
    for (int k = 0; k < n; ++k) {
      const double a = 2 * 3.141592653589793 * k / n;
      p.push_back({cx + int(std::lround(r * std::cos(a))), cy + int(std::lround(r * std::sin(a)))});
    }
    p.push_back(p.front());
    return p;
  };
  std::vector<Polyline> figs;
  const int pitch = 30 * mm, rowPitch = 100 * mm;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) {
      const int cx = 20 * mm + c * pitch, cy = 50 * mm + r * rowPitch;
      if (c % 2 == 1) {
        figs.push_back(Rect(cx - 2 * mm, cy - 40 * mm, cx + 2 * mm, cy + 40 * mm));
      } else if ((r + c / 2) % 3 != 2) {
        figs.push_back(ring(cx, cy, 12 * mm, 30));
        figs.push_back(ring(cx + 20, cy - 10, 5 * mm, 12));
      } else {
        figs.push_back({{cx - 10 * mm, cy - 12 * mm},
                        {cx + 6 * mm, cy - 12 * mm},
                        {cx + 10 * mm, cy - 6 * mm},
                        {cx + 6 * mm, cy},
                        {cx + 10 * mm, cy + 6 * mm},
                        {cx + 6 * mm, cy + 12 * mm},
                        {cx - 10 * mm, cy + 12 * mm},
                        {cx - 10 * mm, cy - 12 * mm}});
        figs.push_back(Rect(cx - 6 * mm, cy - 9 * mm, cx + 3 * mm, cy - 2 * mm));
        figs.push_back(Rect(cx - 6 * mm, cy + 2 * mm, cx + 3 * mm, cy + 9 * mm));
      }
    }
  figs.push_back(Rect(0, 0, cols * pitch + 10 * mm, rows * rowPitch));
  return figs;
}

TEST_F(PlainCutReach, SheetOfLettersWithHolesInAFrameIsCutCleanly) {
  const auto drawing = LetterSheet(4, 11);
  {
    auto legacy = MakeProject(drawing);
    PrepareCiecie(*legacy, Env(2, false, true));
    // The sheet holds connectors that cut through letters when only the two
    // figures joined are tested.
    EXPECT_FALSE(JobProblems(*legacy, WriteJob(*legacy, 2)).isEmpty());
  }
  for (const int mode : {2, 3}) {
    SCOPED_TRACE(mode);
    auto w = PrepareAndCheck(drawing, mode, false);
    EXPECT_EQ(w->FirstFigure, static_cast<int>(drawing.size()) - 1);
    test::ExpectSoundTree(*w);
    test::ExpectConnectorsMeetTheirEnds(*w);
  }
}

TEST_F(PlainCutReach, FloorPlanFromAFileWithALeadInIsCutWhole) {
  // An L-shaped floor (drawn in two runs the loader joins) with five rooms,
  // a lead-in from inside the floor to the first room's corner, a partition
  // with a pillar either side of it and a round column.
  ResetProjectHooks();
  InstallPlainCutting();
  Dlgkonfig().Mode.SetItemIndex(2);
  TMDIChild w;
  w.FileType = 1;
  {
    ScopedMessageRecorder messages;
    ASSERT_TRUE(w.Load(test::DataPath("plaincut/floor_plan.plt")));
    EXPECT_TRUE(messages.requests.isEmpty()) << messages.lastText().toStdString();
  }
  EXPECT_TRUE(UnreachedFigures(w).empty());
  EXPECT_TRUE(F(w, w.FirstFigure).Open);
  test::ExpectSoundTree(w);
  const QStringList problems = JobProblems(w, WriteJob(w, 2));
  EXPECT_TRUE(problems.isEmpty()) << problems.join("\n").toStdString();

  // Tested only against the two figures joined, the floor is never reached
  // and one pillar is joined to the other through the partition.
  const TPlainCutResult legacy = PrepareCiecie(w, Env(2, false, true));
  EXPECT_FALSE(legacy.UnreachedFigures.empty());
  constexpr int partition = 7;
  ASSERT_EQ(F(w, partition).Points.front(), (TPointI{9700, 600}));
  int through = 0;
  for (const auto& f : w.Figures) {
    if (f->Kind != 3 || f->Points.size() != 2) continue;
    const auto& p = F(w, partition).Points;
    for (std::size_t k = 0; k + 1 < p.size(); ++k)
      if (CutMeetsSegment(f->Points[0], f->Points[1], p[k], p[k + 1], TEdgeIndex::kContact)) {
        ++through;
        break;
      }
  }
  EXPECT_EQ(through, 1);
}

TEST_F(PlainCutReach, DrawingsAlreadyCutCleanlyKeepTheirJobsByteForByte) {
  int kept = 0, mended = 0;
  for (unsigned seed = 1; seed <= 150; ++seed) {
    SCOPED_TRACE(seed);
    std::mt19937 rng(seed);
    const auto drawing = test::RandomDrawing(rng);
    const int mode = (seed % 3 == 0) ? 3 : 2;
    const bool addFrame = seed % 2 == 0;
    const bool cutFrame = seed % 4 < 2;

    auto legacy = MakeProject(drawing);
    const TPlainCutResult rl = PrepareCiecie(*legacy, Env(mode, addFrame, true));
    QByteArray legacyJob;
    bool clean = rl.UnreachedFigures.empty();
    if (clean) {
      legacyJob = WriteJob(*legacy, mode, cutFrame);
      clean = JobProblems(*legacy, legacyJob).isEmpty();
    }

    auto w = MakeProject(drawing);
    const TPlainCutResult r = PrepareCiecie(*w, Env(mode, addFrame));
    ASSERT_TRUE(r.UnreachedFigures.empty()) << Numbers(r.UnreachedFigures);
    const QByteArray job = WriteJob(*w, mode, cutFrame);
    const QStringList problems = JobProblems(*w, job);
    EXPECT_TRUE(problems.isEmpty()) << problems.join("\n").toStdString();
    test::ExpectSoundTree(*w);
    if (clean) {
      ++kept;
      EXPECT_EQ(job, legacyJob);
      ASSERT_EQ(w->FigureCount(), legacy->FigureCount());
      for (int q = 0; q < w->FigureCount(); ++q) {
        EXPECT_EQ(F(*w, q).Points, F(*legacy, q).Points) << q;
        EXPECT_EQ(F(*w, q).LinkParent, F(*legacy, q).LinkParent) << q;
      }
      EXPECT_EQ(w->PathLength, legacy->PathLength);
    } else {
      ++mended;
    }
  }
  // Both kinds occur among the seeds.
  EXPECT_GT(kept, 60);
  EXPECT_GT(mended, 10);
}

TEST_F(PlainCutReach, FigureNoCutCanReachIsNamedAndTheJobRefused) {
  // Four bars crossing like "#" and a square in the middle cell: every cut
  // to the square goes through a bar.
  const std::vector<Polyline> drawing = {
      Rect(0, 25 * mm, 150 * mm, 30 * mm), Rect(0, 70 * mm, 150 * mm, 75 * mm),
      Rect(50 * mm, 0, 55 * mm, 100 * mm), Rect(95 * mm, 0, 100 * mm, 100 * mm),
      Rect(70 * mm, 45 * mm, 80 * mm, 55 * mm)};
  ResetProjectHooks();
  InstallPlainCutting();
  Dlgkonfig().Mode.SetItemIndex(2);
  auto w = MakeProject(drawing);
  {
    ScopedMessageRecorder messages;
    EXPECT_TRUE(w->ciecie());
    ASSERT_EQ(messages.requests.size(), 1);
    EXPECT_TRUE(messages.lastText().startsWith(Tr("Project_window", "figuryNiepolaczone") + "1"));
    EXPECT_TRUE(messages.lastText().endsWith(Tr("Project_window", "figuryNiepolaczoneNr") + "4"))
        << messages.lastText().toStdString();
  }
  EXPECT_EQ(UnreachedFigures(*w), std::vector<std::int32_t>{4});
  // The bars themselves are all reached, without cutting through each other
  // more than the drawing does.
  for (int q = 0; q < 4; ++q) EXPECT_FALSE(F(*w, q).Unlinked) << q;
  QFile::remove(Path());
  try {
    w->save_ciecie(Path(), 0, 0, w->FigureCount() - 1, Job(JobPlainCutting, 2));
    ADD_FAILURE() << "a job that leaves the square uncut was written";
  } catch (const MessageError& e) {
    EXPECT_EQ(e.section(), "Project_window");
    EXPECT_EQ(e.key(), "sciezkaNiepelna");
    EXPECT_EQ(e.detail(), "4");
  }
  EXPECT_FALSE(QFile::exists(Path()));
}

// Length of the wire's travel in a job, mm.
double TravelMm(const QByteArray& job) {
  double sum = 0;
  for (const sim::JobCommand& c : sim::DecodeJob(job).commands)
    if (c.letter == 'a') sum += std::hypot(double(c.dx), double(c.dy));
  return sum / 100.0;
}

// The connectors of a prepared project that hang on a figure.
std::vector<const tfigura*> Connectors(const TMDIChild& w) {
  std::vector<const tfigura*> out;
  for (const auto& f : w.Figures)
    if (f->Kind == 3 && f->Points.size() == 2 && f->LinkParent >= 0) out.push_back(f.get());
  return out;
}

TEST_F(PlainCutReach, HoleNearThePlatesCornerIsReachedFromThatCorner) {
  // A 400 x 200 mm plate drawn clockwise with a 5 mm hole near its lower-left
  // corner, read from the plot file.
  ResetProjectHooks();
  InstallPlainCutting();
  Dlgkonfig().Mode.SetItemIndex(2);
  Dlgkonfig().AddFrame.SetChecked(false);
  TMDIChild w;
  w.FileType = 1;
  {
    ScopedMessageRecorder messages;
    ASSERT_TRUE(w.Load(test::DataPath("plaincut/plate_with_hole.plt")));
    EXPECT_TRUE(messages.requests.isEmpty()) << messages.lastText().toStdString();
  }
  const QByteArray job = WriteJob(w, 2);
  const QStringList problems = JobProblems(w, job);
  EXPECT_TRUE(problems.isEmpty()) << problems.join("\n").toStdString();
  const auto conns = Connectors(w);
  ASSERT_EQ(conns.size(), 1u);
  // From the plate's corner (6600, 32223) to the hole's (7746, 32914).
  EXPECT_EQ(conns[0]->Points[0], (TPointI{6600, 32223}));
  EXPECT_EQ(conns[0]->Points[1], (TPointI{7746, 32914}));
  EXPECT_NEAR(Distance(conns[0]->Points[0], conns[0]->Points[1]) / mm, 33.46, 0.01);
  // Plate 1200 mm, hole 20 mm, the connector there and back.
  EXPECT_NEAR(TravelMm(job), 1286.9, 0.1);
}

TEST_F(PlainCutReach, RandomPlatesReachTheirHoleAtItsNearestCorner) {
  std::mt19937 rng(26);
  auto uni = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  for (int n = 0; n < 300; ++n) {
    SCOPED_TRACE(n);
    const int x0 = uni(0, 20000), y0 = uni(0, 20000);
    const int wdt = uni(200, 500) * mm, hgt = uni(100, 300) * mm;
    Polyline plate = Rect(x0, y0, x0 + wdt, y0 + hgt);
    if (uni(0, 1)) std::reverse(plate.begin(), plate.end());  // clockwise
    // A hole of 3 to 8 mm, 10 to 40 mm in from a random corner.
    const int side = uni(3, 8) * mm;
    const int cx = uni(0, 1), cy = uni(0, 1);
    const int dx = uni(10 * mm, 40 * mm), dy = uni(10 * mm, 40 * mm);
    const int hx = cx ? x0 + wdt - dx - side : x0 + dx;
    const int hy = cy ? y0 + hgt - dy - side : y0 + dy;
    Polyline hole = Rect(hx, hy, hx + side, hy + side);
    if (uni(0, 1)) std::reverse(hole.begin(), hole.end());
    auto w = MakeProject({plate, hole});
    const TPlainCutResult r = PrepareCiecie(*w, test::Env(2, false));
    ASSERT_TRUE(r.UnreachedFigures.empty());
    const QStringList problems = JobProblems(*w, WriteJob(*w, 2));
    EXPECT_TRUE(problems.isEmpty()) << problems.join("\n").toStdString();
    // The plate, a frame of five points round everything, is cut first from
    // its lower-left corner, and the hole is joined to that corner at its own
    // nearest corner: a cut that meets the plate and the hole only there.
    ASSERT_EQ(w->FirstFigure, 0);
    const TPointI corner{x0, y0};
    double nearest = 1e18;
    for (const TPointI& q : hole) nearest = std::min(nearest, Distance(corner, q));
    const auto conns = Connectors(*w);
    ASSERT_EQ(conns.size(), 1u);
    EXPECT_EQ(conns[0]->Points[0], corner);
    EXPECT_DOUBLE_EQ(Distance(conns[0]->Points[0], conns[0]->Points[1]), nearest)
        << testing::PrintToString(conns[0]->Points[1]) << " hole " << hx << "," << hy;
  }
}

TEST_F(PlainCutReach, FiguresTooFarApartForTheScoresRaiseTheOverflowError) {
  // Four small figures at the corners of a square of 1e9 units: the score of
  // a diagonal pair leaves 64 bits. The search that scores only the pairs
  // that can still win raises the overflow error as the full search does,
  // and where no score overflows both give the same cutting path.
  constexpr int G = 1'000'000'000;
  auto small = [](int x, int y, bool closed) {
    return closed ? Rect(x, y, x + 10, y + 10) : Polyline{{x, y}, {x + 10, y + 4}};
  };
  struct Layout {
    int spread;
    bool closed;
    bool overflows;
  };
  for (const Layout l : {Layout{G, false, true}, Layout{G, true, true}, Layout{G / 2, false, false},
                         Layout{100'000'000, true, false}}) {
    SCOPED_TRACE(testing::Message() << l.spread << (l.closed ? " closed" : " open"));
    const std::vector<Polyline> drawing = {small(0, 0, l.closed), small(l.spread, 0, l.closed),
                                           small(0, l.spread, l.closed),
                                           small(l.spread, l.spread, l.closed)};
    for (const int mode : {2, 3}) {
      SCOPED_TRACE(mode);
      std::vector<std::unique_ptr<TMDIChild>> done;
      for (const bool reference : {true, false}) {
        auto w = MakeProject(drawing);
        TPlainCutEnv env = test::Env(mode, false);
        env.ReferenceSearch = reference;
        bool raised = false;
        try {
          PrepareCiecie(*w, env);
        } catch (const OverflowError&) {
          raised = true;
        }
        EXPECT_EQ(raised, l.overflows) << reference;
        if (!raised) done.push_back(std::move(w));
      }
      if (done.size() != 2) continue;
      ASSERT_EQ(done[0]->FigureCount(), done[1]->FigureCount());
      for (int q = 0; q < done[0]->FigureCount(); ++q) {
        EXPECT_EQ(F(*done[0], q).Points, F(*done[1], q).Points) << q;
        EXPECT_EQ(F(*done[0], q).LinkParent, F(*done[1], q).LinkParent) << q;
      }
    }
  }
}

TEST_F(PlainCutReach, AConnectorDoesNotRunAlongTheEdgeAtItsEnd) {
  // A plate with a point in the middle of its upper edge, and above it a
  // round part of 403 points ending below in a spike whose tip is a vertical
  // edge of 20 units (0.5 mm) pointing at that point. The part is tried on
  // every second vertex: the spike's upper end is its nearest, and the cut
  // straight down from it runs along the tip's edge before it leaves the
  // part.
  const Polyline plate = {{0, 0}, {1000, 0}, {1000, 1000}, {500, 1000}, {0, 1000}, {0, 0}};
  Polyline part;
  const int m = 400;
  for (int k = 0; k < m; ++k) {
    const double a = -3.141592653589793 / 2 + 0.02 + k * (2 * 3.141592653589793 - 0.04) / (m - 1);
    part.push_back(
        {500 + int(std::lround(1000 * std::cos(a))), 2500 + int(std::lround(1000 * std::sin(a)))});
  }
  part.front() = {520, 1500};
  part.back() = {400, 1450};  // the spike's upper end is a corner
  part.push_back({500, 1400});
  part.push_back({500, 1380});
  part.push_back(part.front());
  const std::vector<Polyline> drawing = {plate, part};
  const TPointI spike{500, 1400}, tip{500, 1380};
  // The connector between the plate and the part.
  auto connector = [](const TMDIChild& w) -> const tfigura* {
    const tfigura* found = nullptr;
    for (const tfigura* c : Connectors(w))
      if (c->LinkParent == 0 || c->LinkParent == 1) {
        EXPECT_EQ(found, nullptr);
        found = c;
      }
    return found;
  };

  {
    // Tested only by the crossing rules, the cut from the spike's upper end
    // down to the plate is taken.
    auto w = MakeProject(drawing);
    TPlainCutEnv env = test::Env(2, false);
    env.KeepCrossingConnectors = true;
    PrepareCiecie(*w, env);
    const tfigura* c = connector(*w);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->Points[0], (TPointI{500, 1000}));
    EXPECT_EQ(c->Points[1], spike);
    const QStringList problems = JobProblems(*w, WriteJob(*w, 2));
    EXPECT_TRUE(problems.join("\n").contains("passes through figure 1"))
        << problems.join("\n").toStdString();
  }
  for (const int mode : {2, 3}) {
    SCOPED_TRACE(mode);
    auto w = MakeProject(drawing);
    const TPlainCutResult r = PrepareCiecie(*w, test::Env(mode, false));
    EXPECT_TRUE(r.UnreachedFigures.empty());
    const tfigura* c = connector(*w);
    ASSERT_NE(c, nullptr);
    EXPECT_FALSE(c->Points[0] == (TPointI{500, 1000}) && c->Points[1] == spike);
    // Every edge of both figures meets the connector only near its ends.
    for (const int q : {0, 1}) {
      const auto& p = F(*w, q).Points;
      for (std::size_t k = 0; k + 1 < p.size(); ++k)
        EXPECT_FALSE(
            CutMeetsSegment(c->Points[0], c->Points[1], p[k], p[k + 1], TEdgeIndex::kContact))
            << q << " " << k;
    }
    const QStringList problems = JobProblems(*w, WriteJob(*w, mode));
    EXPECT_TRUE(problems.isEmpty()) << problems.join("\n").toStdString();
    EXPECT_EQ(tip, F(*w, 1).Points[401]);
  }
}

TEST_F(PlainCutReach, ALeadInDeepInsideNestedPartsReachesEveryFigure) {
  // A plate (drawn with a point in the middle of its lower edge), a part in
  // it with a slot, a 2.5 mm line from the slot's corner into the slot, and
  // a row of parts with holes beside it in the plate. The line is the lead-in;
  // the part is joined to the plate before the plate itself is reached, and
  // only the part can lead to the plate.
  const Polyline plate = {{0, 0},        {200 * mm, 0}, {400 * mm, 0}, {400 * mm, 200 * mm},
                          {0, 200 * mm}, {0, 0}};
  const Polyline part = {{20 * mm, 20 * mm},   {60 * mm, 20 * mm},  {100 * mm, 20 * mm},
                         {100 * mm, 180 * mm}, {20 * mm, 180 * mm}, {20 * mm, 20 * mm}};
  const Polyline slot = Rect(40 * mm, 60 * mm, 80 * mm, 140 * mm);
  const Polyline line = {{40 * mm, 60 * mm}, {40 * mm + 71, 60 * mm + 71}};  // 2.5 mm
  std::vector<Polyline> drawing = {plate, part, slot, line};
  for (int k = 0; k < 8; ++k) {
    const int x = 130 * mm + (k % 4) * 65 * mm, y = 30 * mm + (k / 4) * 90 * mm;
    drawing.push_back(Rect(x, y, x + 40 * mm, y + 60 * mm));
    drawing.push_back(Rect(x + 10 * mm, y + 10 * mm, x + 30 * mm, y + 30 * mm));
  }
  for (const int mode : {2, 3}) {
    for (const bool addFrame : {false, true}) {
      SCOPED_TRACE(testing::Message() << mode << (addFrame ? " frame" : ""));
      auto w = MakeProject(drawing);
      const TPlainCutResult r = PrepareCiecie(*w, test::Env(mode, addFrame));
      EXPECT_EQ(w->FirstFigure, 3);
      EXPECT_TRUE(r.UnreachedFigures.empty()) << FigureNumbers(r.UnreachedFigures).toStdString();
      test::ExpectSoundTree(*w);
      test::ExpectConnectorsMeetTheirEnds(*w);
      const QStringList problems = JobProblems(*w, WriteJob(*w, mode));
      EXPECT_TRUE(problems.isEmpty()) << problems.join("\n").toStdString();
    }
  }
}

TEST_F(PlainCutReach, EveryOperatorPollOfACagedDrawingStopsThePreparation) {
  // Letters in a plate, and letters caged by four lines crossing like "#"
  // round them: no cut reaches the caged letters, and the searches try every
  // pair before they give up. A stop seen at any of the operator polls ends
  // the preparation there, with no further poll.
  auto ring = [](int cx, int cy, int r, int n) {
    Polyline p;
    for (int k = 0; k < n; ++k) {
      const double a = 2 * 3.141592653589793 * k / n;
      p.push_back({cx + int(std::lround(r * std::cos(a))), cy + int(std::lround(r * std::sin(a)))});
    }
    p.push_back(p.front());
    return p;
  };
  std::vector<Polyline> drawing = {
      {{0, 0}, {5000, 0}, {10000, 0}, {10000, 5000}, {0, 5000}, {0, 0}}};
  const int cage = 12000;
  for (int k = 0; k < 12; ++k) {
    const int cx = 1200 + (k % 6) * 1500, cy = 1500 + (k / 6) * 2000;
    drawing.push_back(ring(cx, cy, 500, 40));
    drawing.push_back(ring(cx + cage, cy, 500, 40));
  }
  for (const Polyline& l : std::vector<Polyline>{{{cage - 800, 0}, {cage + 10800, 0}},
                                                 {{cage + 10000, -800}, {cage + 10000, 5800}},
                                                 {{cage + 10800, 5000}, {cage - 800, 5000}},
                                                 {{cage, 5800}, {cage, -800}}})
    drawing.push_back(l);
  int total = 0;
  {
    auto w = MakeProject(drawing);
    TPlainCutEnv env = test::Env(2, false);
    env.Aborted = [&] { return ++total < 0; };
    const TPlainCutResult r = PrepareCiecie(*w, env);
    EXPECT_FALSE(r.Aborted);
    EXPECT_EQ(r.UnreachedFigures.size(), 12u);
  }
  ASSERT_GT(total, 3);
  for (const int stopAt : {1, total / 3, 2 * total / 3, total}) {
    SCOPED_TRACE(stopAt);
    auto w = MakeProject(drawing);
    TPlainCutEnv env = test::Env(2, false);
    int polls = 0;
    env.Aborted = [&] { return ++polls >= stopAt; };
    const TPlainCutResult r = PrepareCiecie(*w, env);
    EXPECT_TRUE(r.Aborted);
    EXPECT_EQ(polls, stopAt);
  }
}

}  // namespace
}  // namespace vm
