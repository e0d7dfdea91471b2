// Real quads on booted levels and the track sensors that wait on them: the
// sensor sees the quad enter, and the quad's own post-update hands itself to
// the sensor, which is what collects a gate in the gate challenge and grants
// a landing zone once the quad is down.
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/core/object_manager.h"
#include "race/GameModes/Challenges/GameModeKelvoGateChallenge.h"
#include "race/Quad/RaceCarQuad.h"
#include "race/Track/Sensors/GateSensors.h"
#include "tests/race/GameModes/Challenges/ChallengeTestClasses.h"
#include "tests/race/Quad/QuadHarness.h"

namespace kelvo_test {
namespace {

constexpr const char* kTuning =
    "!CountdownSound(s)\n!FailSound(s)\n!CountdownTime(f)\n!CollectiblesPerComboLevel(i)\n!ComboModeTime(f)\n"
    "!TimeToComboEndWhenHudFlashingStarts(f)\n!CollectableRadius(f)\nCollectableRadius(170.0)\n"
    "CollectiblesPerComboLevel(1)\n";

class QuadGateChallengeGameTest : public QuadHarness {
 protected:
  void SetUp() override {
    QuadHarness::SetUp();
    GameModeKelvoGateChallenge::ResetTuning();
    sensor_Gate::ResetShared();
    names.names["HUDManagerKelvo"] = &TestHudManager::s_RTTI;
    names.names["HUDManager"] = &TestHudManager::s_RTTI;
    names.names["HUDKelvoRank"] = &TestRankWidget::s_RTTI;
  }
  void TearDown() override {
    QuadHarness::TearDown();
    GameModeKelvoGateChallenge::ResetTuning();
    sensor_Gate::ResetShared();
  }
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
    for (int i = 0; i < 2; ++i) {
      level += "object(\"sensor_Gate\", \"Gate" + std::to_string(i) + "\") {\n  position([" +
               std::to_string(6000 + i * 4000) + ", 0, 6000])\n}\n";
    }
    return dynamic_cast<GameModeKelvoGateChallenge*>(BootRace(0, level));
  }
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
  dynamic_cast<TestHudManager*>(Module()->GetHUDManager());
  RunToStart(mode);
  Frames(10);
  sensor_Gate* gate = Gate(0);
  ASSERT_NE(gate, nullptr);
  ASSERT_TRUE(gate->IsActive());
  // Set down in the gate, the quad stays there for a few frames.
  quad->FromUpForwardPos(vec3(0.0f, 1.0f, 0.0f), vec3(0.0f, 0.0f, 1.0f), gate->GetWorldPosition() + vec3(0, 40, 0));
  Frames(10);
  EXPECT_FALSE(gate->IsActive()) << "collected";
  EXPECT_EQ(mode->GetComboCount(), 1);
  EXPECT_FALSE(quad->IsPendingSensor(gate)) << "a collected gate leaves the list";
  EXPECT_TRUE(Gate(1)->IsActive()) << "the other gate was never reached";
}

class QuadLandingZoneGameTest : public QuadHarness {
 protected:
  static std::string Zone(const char* name, const std::string& at) {
    return std::string("object(\"sensor_BoostFeat\", \"") + name + "\") {\n  position(" + at +
           ")\n  scale([20, 20, 20])\n  enum(\"m_SensorType\", \"EBoostFeatSensor::LANDING_ZONE\")\n"
           "  bool(\"m_ForcedBoost\", 1)\n  float(\"m_ForcedBoostTime\", 2.5)\n}\n";
  }
  sensor_BoostFeat* Find(const char* name) const {
    for (IGSObject* object : Module()->GetObjects()) {
      if (std::string(object->GetName()) == name) return dynamic_cast<sensor_BoostFeat*>(object);
    }
    return nullptr;
  }
  static int Pending(const RaceCar* car) {
    int n = 0;
    for (int id : car->m_PendingSensors) n += id ? 1 : 0;
    return n;
  }
  // The player's quad flying into the zone at x, z: first dropped beside it
  // until it knows it is in the air (a zone entered on the ground waits for
  // nothing), then moved over it until the zone takes it in.
  RaceCarQuad* Drop(float x, float z) {
    auto* quad = dynamic_cast<RaceCarQuad*>(Player(mode));
    if (!quad) return nullptr;
    quad->FromUpForwardPos(vec3(0.0f, 1.0f, 0.0f), vec3(0.0f, 0.0f, 1.0f), vec3(x, 700.0f, z - 3000.0f));
    for (int i = 0; i < 60 && !quad->m_bAirborne; ++i) Frames(1);
    quad->FromUpForwardPos(vec3(0.0f, 1.0f, 0.0f), vec3(0.0f, 0.0f, 1.0f), vec3(x, 700.0f, z));
    for (int i = 0; i < 120 && Pending(quad) == 0; ++i) Frames(1);
    return quad;
  }
  // Frames until the quad is down again, at most five seconds.
  void UntilLanded(RaceCarQuad* quad) {
    for (int i = 0; i < 300 && quad->m_bAirborne; ++i) Frames(1);
  }
};

TEST_F(QuadLandingZoneGameTest, AQuadThatLandsInTheZoneGetsItsBoostAndAZoneDeletedMeanwhileIsDropped) {
  ASSERT_NE(BootQuad("!scale(v3)\n!enum(s, s)\n" + Zone("Landing", "[8000, 0, 8000]") +
                     Zone("Doomed", "[4000, 0, 8000]")),
            nullptr);
  RunToStart(mode);
  ASSERT_TRUE(mode->IsRacing());
  Frames(10);

  RaceCarQuad* quad = Drop(8000.0f, 8000.0f);
  ASSERT_NE(quad, nullptr);
  ASSERT_TRUE(quad->m_bAirborne);
  ASSERT_GT(quad->GetWorldPosition().y, 100.0f) << "still well above the ground";
  EXPECT_TRUE(quad->IsPendingSensor(Find("Landing"))) << "the zone waits for the landing";
  const float before = quad->m_FreeBoostTime;
  UntilLanded(quad);
  ASSERT_FALSE(quad->m_bAirborne);
  Frames(2);
  EXPECT_GT(quad->m_FreeBoostTime, before + 1.5f) << "the landing was granted";
  EXPECT_EQ(Pending(quad), 0);

  // The level takes the second zone down while the quad is still in the air:
  // the landing finds nothing to hand itself to, and the slot is freed.
  quad->m_FreeBoostTime = 0.0f;
  Drop(4000.0f, 8000.0f);
  ASSERT_TRUE(quad->m_bAirborne);
  ASSERT_GT(quad->GetWorldPosition().y, 100.0f);
  ASSERT_EQ(Pending(quad), 1);
  engine::ObjectManager().DeleteObject(Find("Doomed"));
  Frames(1);
  ASSERT_EQ(Find("Doomed"), nullptr);
  UntilLanded(quad);
  Frames(2);
  EXPECT_EQ(Pending(quad), 0);
  EXPECT_LT(quad->m_FreeBoostTime, 0.5f) << "no boost from a deleted zone";
}

}  // namespace
}  // namespace kelvo_test
