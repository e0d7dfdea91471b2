// A real quad in a gate challenge booted through the engine: the gate sees
// the quad enter, and the quad's own post-update hands it the path it drove,
// which is what collects the gate.
#include <gtest/gtest.h>

#include <string>

#include "race/GameModes/Challenges/GameModeKelvoGateChallenge.h"
#include "race/Quad/RaceCarQuad.h"
#include "race/Track/GateSensors.h"
#include "tests/race/GameModes/Challenges/ChallengeTestClasses.h"
#include "tests/race/Quad/QuadHarness.h"

namespace kelvo_test {
namespace {

// Boots a gate challenge on flat ground with two gates, sets the player's quad down inside the
// first and steps frames until the gate is collected. The fixture registers test HUD classes and
// writes the tuning before the boot, and the test then reads the result from the gates, the mode's
// combo count and the quad's pending list. In the tuning text, the lines starting with an
// exclamation mark declare a command's argument types, and the plain lines after them give values.
constexpr const char* kTuning =
    "!CountdownSound(s)\n!FailSound(s)\n!CountdownTime(f)\n!CollectiblesPerComboLevel(i)\n!ComboModeTime(f)\n"
    "!TimeToComboEndWhenHudFlashingStarts(f)\n!CollectableRadius(f)\nCollectableRadius(170.0)\n"
    "CollectiblesPerComboLevel(1)\n";

class QuadGateChallengeGameTest : public QuadHarness {
 protected:
  // The tuning and the gates' shared state are static, so they outlive a fixture and are cleared
  // on both sides of a test.
  void SetUp() override {
    QuadHarness::SetUp();
    GameModeKelvoGateChallenge::ResetTuning();
    sensor_Gate::ResetShared();
    names.names["HUDManagerKelvo"] = &TestHudManager::s_RTTI;
    names.names["HUDKelvoRank"] = &TestRankWidget::s_RTTI;
    names.names["HUDKelvoGCCurrentScore"] = &TestComboWidget::s_RTTI;
  }
  void TearDown() override {
    QuadHarness::TearDown();
    GameModeKelvoGateChallenge::ResetTuning();
    sensor_Gate::ResetShared();
  }
  // The tuning file and race settings must be in place before BootRace. The race keeps a pointer
  // to the tournament, which is therefore a fixture member, not a local.
  GameModeKelvoGateChallenge* BootChallenge() {
    WriteDataFile("Data/Logic/GateChallenge.scr", kTuning);
    tournament.mode = 11;
    tournament.minutes = 1;
    tournament.gates = 5;
    source.race.mode = 11;
    source.race.opponents = 0;
    source.race.tournament = &tournament;
    std::string level = FlatTerrain(20000.0f) +
                        "object(\"Spawner\", \"Start0\") {\n  int(\"m_SpawnerID\", 0)\n  position([2000, 0, 2000])\n}\n";
    // The gates stand at x 6000 and 10000 on the same z, 4000 apart against a collectable radius
    // of 170.
    for (int i = 0; i < 2; ++i) {
      level += "object(\"sensor_Gate\", \"Gate" + std::to_string(i) + "\") {\n  position([" +
               std::to_string(6000 + i * 4000) + ", 0, 6000])\n}\n";
    }
    return dynamic_cast<GameModeKelvoGateChallenge*>(BootRace(0, level));
  }
  // Null when no object has the name, or when the one found is not a gate.
  sensor_Gate* Gate(int index) const {
    for (IGSObject* object : Module()->GetObjects()) {
      if (std::string(object->GetName()) == "Gate" + std::to_string(index)) return dynamic_cast<sensor_Gate*>(object);
    }
    return nullptr;
  }
  TestTournamentRace tournament;
};

TEST_F(QuadGateChallengeGameTest, TheQuadCollectsTheGateItDrivesThroughAndOnlyThatOne) {
  GameModeKelvoGateChallenge* mode = BootChallenge();
  ASSERT_NE(mode, nullptr);
  auto* quad = dynamic_cast<RaceCarQuad*>(mode->GetLocalRacer());
  ASSERT_NE(quad, nullptr) << "the player rides the game's own quad";
  Make<TestHudManager>(Module());
  RunToStart(mode);
  Frames(10);
  sensor_Gate* gate = Gate(0);
  ASSERT_NE(gate, nullptr);
  // Without this check, a gate that never became active would pass for a collected one below.
  ASSERT_TRUE(gate->IsActive());
  // Set down in the gate, the quad stays there for a few frames.
  quad->FromUpForwardPos(vec3(0.0f, 1.0f, 0.0f), vec3(0.0f, 0.0f, 1.0f), gate->GetWorldPosition() + vec3(0, 40, 0));
  Frames(10);
  EXPECT_FALSE(gate->IsActive()) << "collected";
  EXPECT_EQ(mode->GetComboCount(), 1);
  EXPECT_FALSE(quad->IsPendingSensor(gate)) << "a collected gate leaves the list";
  EXPECT_TRUE(Gate(1)->IsActive()) << "the other gate was never reached";
}

}  // namespace
}  // namespace kelvo_test
