// Random operator commands (jog, go to point, move wire in both modes, pause,
// continue, stop, start) against the controller emulator while replies are
// lost, late or cut short at random. Whatever happens:
// - no interactive move ends outside the working area,
// - no move goes out unless the position reply before it reached the program
//   whole and the wire still stood there (the emulator counts both),
// - "G" goes out only during the commands that start or continue a job.
//
// The sequences are seeded and fixed: a failure names the seed and the step,
// and the same seed plays the same commands again. ./test runs kSequences
// sequences of kSteps commands. A longer run:
//   VM_PROPERTY_SEQUENCES=200 VM_PROPERTY_STEPS=40 VM_PROPERTY_SEED=7
//   build/test/bin/test_machine --gtest_filter='LinkProperty*'
// (the three variables set in the environment of the second line).
#include <QRegularExpression>
#include <random>

#include "machine/move_wire.h"
#include "machine/sequencer_fixture.h"
#include "machine/virtual_keys.h"

namespace vm::test {
namespace {

constexpr int kSequences = 4;
constexpr int kSteps = 12;
constexpr int kFaultPercent = 4;

int EnvInt(const char* name, int fallback) {
  bool ok = false;
  const int v = qEnvironmentVariableIntValue(name, &ok);
  return ok && v > 0 ? v : fallback;
}

class LinkPropertyTest : public SequencerTest {
 protected:
  void SetUp() override {
    SequencerTest::SetUp();
    SetReadTimeoutMs(150);
    sim.SetLateBy(220);
    Dlgkonfig().Pauza_w_kacie.SetValue(0);
    Dlgkonfig().CzasRozgrzewania.SetValue(0);
    przesun().hooks.Close = [](ModalResult) {};
  }
  void TearDown() override {
    ResetPrzesun();
    SequencerTest::TearDown();
  }
  int GoCount() { return Count(Cmds(), "G"); }
};

TEST_F(LinkPropertyTest, RandomCommandsWithLinkFaultsStayInsideAndMoveOnlyFromPositionsRead) {
  const int sequences = EnvInt("VM_PROPERTY_SEQUENCES", kSequences);
  const int steps = EnvInt("VM_PROPERTY_STEPS", kSteps);
  const int firstSeed = EnvInt("VM_PROPERTY_SEED", 1);
  const int jogKeys[] = {kKeyLeft, kKeyRight, kKeyUp, kKeyDown, 97, 99, 103, 105};
  for (int seed = firstSeed; seed < firstSeed + sequences; ++seed) {
    std::mt19937 rng(static_cast<std::uint32_t>(seed));
    const auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    const auto mm = [&](double lo, double hi) {
      return lo + (hi - lo) * (rng() % 10001) / 10000.0;
    };
    // A homed machine somewhere inside the area; a plain cut of 100 x 100 mm.
    projects.clear();
    sim.SetRandomFaults(0, 0);
    sim.With([&](sim::Controller& c) {
      c.Receive('C', sim::Controller::Clock::now());
      c.SetPosition(100 * static_cast<int>(mm(200, 4600)), 100 * static_cast<int>(mm(200, 2200)), 0);
      c.SetHomed(true);
      c.SetSpeedUp(200);
    });
    ReadStatus();
    AddPrepared({Rect(0, 0, 4000, 4000)}, 2);
    sim.SetRandomFaults(static_cast<std::uint32_t>(seed), kFaultPercent);

    for (int step = 0; step < steps; ++step) {
      const int command = pick(8);
      SCOPED_TRACE(testing::Message() << "seed " << seed << " step " << step << " command "
                                      << command);
      const int goBefore = GoCount();
      switch (command) {
        case 0: {  // jog, held for a moment
          const int key = jogKeys[pick(8)];
          ster().OnKeyDown(key);
          std::this_thread::sleep_for(std::chrono::milliseconds(pick(30)));
          ster().OnKeyUp(key);
          break;
        }
        case 1:  // go to a point, sometimes outside the area
          ster().gotopoint(true, 0, mm(-200, 5000), mm(-200, 2600), 0);
          break;
        case 2:  // move wire to machine coordinates
        case 3:  // move wire by an amount
          przesun().Przesun.SetItemIndex(command == 2 ? 0 : 1);
          przesun().delta_x.SetValue(command == 2 ? mm(-100, 5300) : mm(-3000, 3000));
          przesun().delta_y.SetValue(command == 2 ? mm(-100, 2900) : mm(-1500, 1500));
          przesun().delta_z.SetValue(0);
          przesun().WykonajClick();
          break;
        case 4:
          CutSequencer().Wstrzymaj1Click();
          break;
        case 5:
          CutSequencer().Kontynuacja1Click();
          break;
        case 6:  // STOP
          ster().MMouseDown(Tster::Button::kstop);
          ster().MMouseUp(Tster::Button::kstop);
          break;
        case 7:
          CutSequencer().Start1Click();
          break;
      }
      if (command != 5 && command != 7) {
        EXPECT_EQ(GoCount(), goBefore) << Cmds().join(", ").toStdString();
      }
      const auto [outside, unread] = sim.With([](sim::Controller& c) {
        return std::make_pair(c.MotionsOutsideArea(), c.MovesFromUnreadPosition());
      });
      ASSERT_EQ(outside, 0);
      ASSERT_EQ(unread, 0);
    }
    // Let whatever still moves come to rest inside as well.
    sim.SetRandomFaults(0, 0);
    StopMotion();
    EXPECT_EQ(sim.With([](sim::Controller& c) { return c.MotionsOutsideArea(); }), 0);
  }
  EXPECT_GT(sim.FaultsInjected(), 0);
}

}  // namespace
}  // namespace vm::test
