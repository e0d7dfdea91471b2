// Vehicle controllers in a race level booted through the game: the vehicle
// sensor hands the player's quad over to the line controller and back, the
// line controller drives along the level's waypoints, and the route search
// finds the arena's target gate.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/engine/core/object_manager.h"
#include "race/GameModes/Multiplayer/GameModeKelvoArena.h"
#include "race/Quad/RaceCarQuad.h"
#include "race/Quad/VehicleController.h"
#include "race/Quad/VehicleSensor.h"
#include "race/Quad/VehicleWaypoint.h"
#include "race/Track/Sensors/ArenaGateSensor.h"
#include "tests/race/RaceCar/RaceCarFixture.h"

namespace kelvo_test {
namespace {

std::string At(float x, float z) { return "  position([" + std::to_string(x) + ", 0, " + std::to_string(z) + "])\n"; }

std::string Waypoint(const std::string& name, float x, float z, const std::vector<std::string>& next,
                     const std::string& extra = "") {
  std::string text = "object(\"VehicleWaypoint\", \"" + name + "\") {\n" + At(x, z) + extra;
  for (const std::string& target : next) text += "  ref(\"m_Next\", \"" + target + "\")\n";
  return text + "}\n";
}

class VehicleControllerGameTest : public RaceCarFixture {
 protected:
  void SetUp() override {
    RaceCarFixture::SetUp();
    names.names["RaceCarQuad"] = &RaceCarQuad::s_RTTI;
    names.names["TarskAI"] = &RaceCarQuad::s_RTTI;
  }
  // The race on flat ground, the player's grid around (2000 .. 3200, 2000).
  GameModeKelvoSimpleRace* BootWith(const std::string& objects, int modeType = 0) {
    source.race.loops = 1;
    source.race.opponents = 0;
    source.race.mode = modeType;
    std::string spawners;
    for (int i = 0; i < 4; ++i) {
      spawners += "object(\"Spawner\", \"Start" + std::to_string(i) + "\") {\n  int(\"m_SpawnerID\", " +
                  std::to_string(i) + ")\n" + At(2000.0f + i * 400.0f, 2000.0f) + "}\n";
    }
    // The race's own level module, which reports the local racer's vehicle
    // as the player's to the sensors.
    WriteLevel("Track", "", "!ref(s, s)\n!scale(v3)\n" + FlatTerrain(10000.0f) + spawners + objects, "",
               "KelvoModuleSingle");
    EXPECT_TRUE(InitializeGameScriptFn(&InitializeGameScriptDLL, &ShutdownGameScriptDLL));
    BindServices();
    g_pClassLookup = &names;
    booted = CreateGame("KelvoGame", nullptr, 1, "");
    if (!booted) return nullptr;
    EXPECT_EQ(booted->Initialize("--wd -level Track", 1, nullptr, 0, 0), 0);
    Frames(1);
    RunThroughLoadingScreen();
    return dynamic_cast<GameModeKelvoSimpleRace*>(CurrentRaceMode());
  }
  template <typename T>
  static T* Named(const char* name) {
    return dynamic_cast<T*>(Module()->GetObjectByName(name));
  }
  static bool IsLive(IGSObject* object, int id) {
    return id > 0 && engine::ObjectManager().FindObjectByID(id) == object;
  }
};

// A box over the whole grid, and one far away.
std::string Sensor(const char* name, float x, bool stopOnLeave) {
  return std::string("object(\"sensor_Vehicle\", \"") + name + "\") {\n" + At(x, 2000.0f) +
         "  scale([20, 5, 20])\n  bool(\"m_StopOnLeave\", " + (stopOnLeave ? "1" : "0") + ")\n}\n";
}

TEST_F(VehicleControllerGameTest, TheSensorHandsThePlayerALineControllerAndOnlyAStoppingOneGivesItBack) {
  GameModeKelvoSimpleRace* mode = BootWith(Waypoint("Near", 2600, 2900, {"Far"}) + Waypoint("Far", 2600, 8000, {}) +
                                           Sensor("Keep", 2600, false) + Sensor("Stop", 9000, true));
  ASSERT_NE(mode, nullptr);
  RaceCar* player = Player(mode);
  ASSERT_NE(player, nullptr);
  auto* keep = Named<sensor_Vehicle>("Keep");
  auto* stop = Named<sensor_Vehicle>("Stop");
  ASSERT_TRUE(keep && stop);
  EXPECT_EQ(keep->m_Type, vehicle_control::kLine);
  EXPECT_FLOAT_EQ(keep->m_DriveSoft, 20.0f);
  // Before the race runs the box tests nobody.
  Seconds(0.3);
  EXPECT_EQ(keep->GetSwitchedVehicle(), nullptr);
  RunToStart(mode);
  Seconds(0.3);
  auto* line = dynamic_cast<VehicleControllerLine*>(player->GetDriveController());
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(keep->GetSwitchedVehicle(), player);
  EXPECT_EQ(line->GetVehicle(), player);
  EXPECT_EQ(line->GetCurrentWaypoint(), Named<VehicleWaypoint>("Near"));
  EXPECT_FLOAT_EQ(line->GetThrottle(), 1.0f);
  const int lineId = line->GetID();

  // Leaving a sensor that does not stop keeps the line controller.
  keep->SetWorldPosition(vec3(9000.0f, 0.0f, 9000.0f));
  Seconds(0.3);
  EXPECT_EQ(player->GetDriveController(), line);
  // A second line sensor reuses it; leaving that one gives a normal one back.
  stop->SetWorldPosition(vec3(2600.0f, 0.0f, 2000.0f));
  Seconds(0.3);
  EXPECT_EQ(player->GetDriveController(), line);
  stop->SetWorldPosition(vec3(9000.0f, 0.0f, 2000.0f));
  Seconds(0.3);
  VehicleController* normal = player->GetDriveController();
  ASSERT_NE(normal, nullptr);
  EXPECT_EQ(normal->GetControllerType(), vehicle_control::kNormal);
  EXPECT_EQ(normal->GetVehicle(), player);
  EXPECT_EQ(engine::ObjectManager().FindObjectByID(lineId), nullptr);
}

TEST_F(VehicleControllerGameTest, UnderTheLineControllerTheRidersActionsAreItsAndItDrivesOnlyInTheRace) {
  GameModeKelvoSimpleRace* mode = BootWith(Waypoint("Ahead", 2000, 9000, {}));
  ASSERT_NE(mode, nullptr);
  auto* quad = dynamic_cast<RaceCarQuad*>(Player(mode));
  ASSERT_NE(quad, nullptr);
  // The game prepared the race as the level loaded, which holds the quads;
  // the rider's actions reach them once the race runs.
  mode->SetRaceState(race_mode::kRunning);
  // Every quad starts with a normal controller, which leaves the actions to it.
  VehicleController* normal = quad->GetDriveController();
  ASSERT_NE(normal, nullptr);
  EXPECT_EQ(normal->GetControllerType(), vehicle_control::kNormal);
  quad->OnInputAction(0, 0.6f);
  EXPECT_FLOAT_EQ(quad->ForwardInput, 0.6f);
  quad->OnInputAction(0, 0.0f);

  auto* line = dynamic_cast<VehicleControllerLine*>(quad->SetVehicleController(vehicle_control::kLine, nullptr, true));
  ASSERT_NE(line, nullptr);
  quad->OnInputAction(0, 0.4f);
  quad->OnInputAction(1, 0.1f);
  quad->OnInputAction(5, 0.7f);
  EXPECT_FLOAT_EQ(line->GetThrottle(), 0.4f);
  EXPECT_FLOAT_EQ(line->GetBrake(), 0.1f);
  EXPECT_FLOAT_EQ(line->GetSteerValue(), 0.7f);
  EXPECT_FLOAT_EQ(quad->ForwardInput, 0.0f) << "the action never reached the quad";
  // Before the race runs the controller is not updated: the quad stays idle.
  mode->SetRaceState(3);
  Seconds(0.5);
  EXPECT_FLOAT_EQ(quad->m_fThrottle, 0.0f);
  mode->SetRaceState(race_mode::kRunning);
  Seconds(0.5);
  EXPECT_NEAR(quad->m_fThrottle, 0.3f, 0.01f) << "throttle minus brake, from the controller's own update";
  // A waypoint far off is driven to, not taken as passed on the first update.
  EXPECT_EQ(line->GetCurrentWaypoint(), Named<VehicleWaypoint>("Ahead"));
  EXPECT_EQ(line->GetPreviousWaypoint(), nullptr);
}

TEST_F(VehicleControllerGameTest, AKindThatMakesNothingLeavesTheCarWithoutAController) {
  GameModeKelvoSimpleRace* mode = BootWith("");
  ASSERT_NE(mode, nullptr);
  RaceCar* player = Player(mode);
  ASSERT_NE(player, nullptr);
  player->ResetVehicleController();
  VehicleController* normal = player->GetDriveController();
  ASSERT_NE(normal, nullptr);
  const int normalId = normal->GetID();
  // The same kind again keeps the controller it has.
  EXPECT_EQ(player->SetVehicleController(vehicle_control::kNormal, nullptr, true), normal);
  EXPECT_EQ(player->SetVehicleController(1, nullptr, true), nullptr);
  EXPECT_EQ(player->GetDriveController(), nullptr);
  EXPECT_EQ(engine::ObjectManager().FindObjectByID(normalId), nullptr);
  // Stepping with no controller is safe, and a later request makes one.
  Seconds(0.2);
  auto* line = dynamic_cast<VehicleControllerLine*>(player->SetVehicleController(vehicle_control::kLine, nullptr, true));
  ASSERT_NE(line, nullptr);
  EXPECT_TRUE(IsLive(line, line->GetID()));
}

TEST_F(VehicleControllerGameTest, TheLineControllerTakesTheRidersActionsAndSteersTowardTheWaypoint) {
  // Waypoints well to the player's left and right.
  GameModeKelvoSimpleRace* mode =
      BootWith(Waypoint("Right", 200, 2000, {"End"}) + Waypoint("End", 200, -3000, {}));
  ASSERT_NE(mode, nullptr);
  RaceCar* player = Player(mode);
  ASSERT_NE(player, nullptr);
  RunToStart(mode);
  auto* line = dynamic_cast<VehicleControllerLine*>(player->SetVehicleController(vehicle_control::kLine, nullptr, true));
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->GetCurrentWaypoint(), Named<VehicleWaypoint>("Right"));
  // Every action is the controller's; the pressure is dropped.
  struct Case {
    int axis;
    float value;
  };
  for (const Case c : {Case{0, -0.5f}, Case{5, 0.25f}, Case{2, 0.75f}, Case{1, 1.0f}}) {
    EXPECT_FALSE(line->HandleJoyAxis(-1, c.axis, c.value, true)) << c.axis;
  }
  EXPECT_FLOAT_EQ(line->GetSteerValue(), -0.5f);
  EXPECT_FLOAT_EQ(line->GetThrottle(), 0.25f);
  EXPECT_FLOAT_EQ(line->GetBrake(), 0.75f);
  // Braking harder than the throttle brakes by the difference.
  line->Update();
  EXPECT_FLOAT_EQ(player->GetBrake(), 0.5f);
  // The heading difference decides the side; fully automatic ignores the
  // rider's steering.
  const float expected = vehicle_control::HeadingDifference(player->GetWorldPosition(), player->GetForwardVector(),
                                                            Named<VehicleWaypoint>("Right")->GetWorldPosition());
  ASSERT_GT(std::fabs(expected), 20.0f);
  EXPECT_NE(player->m_fSteerTarget, 0.0f);
  EXPECT_EQ(player->m_fSteerTarget > 0.0f, expected > 0.0f);
  // The normal controller leaves every action to the vehicle.
  player->ResetVehicleController();
  for (int axis : {0, 1, 2, 5}) EXPECT_TRUE(player->GetDriveController()->HandleJoyAxis(-1, axis, 1.0f, true));
}

TEST_F(VehicleControllerGameTest, AReachedWaypointAdvancesAndTheEndOfTheChainStartsAgainFromTheNearest) {
  GameModeKelvoSimpleRace* mode = BootWith(Waypoint("A", 2400, 2000, {"B"}) + Waypoint("B", 2400, 6000, {"C"}) +
                                           Waypoint("C", 2400, 9000, {}));
  ASSERT_NE(mode, nullptr);
  RaceCar* player = Player(mode);
  ASSERT_NE(player, nullptr);
  RunToStart(mode);
  auto* line = dynamic_cast<VehicleControllerLine*>(player->SetVehicleController(vehicle_control::kLine, nullptr, true));
  ASSERT_NE(line, nullptr);
  auto* a = Named<VehicleWaypoint>("A");
  auto* b = Named<VehicleWaypoint>("B");
  auto* c = Named<VehicleWaypoint>("C");
  ASSERT_EQ(line->GetCurrentWaypoint(), a);
  // Within A's radius of 800: on to B.
  line->Update();
  EXPECT_EQ(line->GetCurrentWaypoint(), b);
  EXPECT_EQ(line->GetPreviousWaypoint(), a);
  EXPECT_TRUE(line->AdvanceWaypoint());
  EXPECT_EQ(line->GetCurrentWaypoint(), c);
  // C leads nowhere: the controller starts again at the waypoint nearest the quad.
  EXPECT_TRUE(line->AdvanceWaypoint());
  EXPECT_EQ(line->GetCurrentWaypoint(), a);
  EXPECT_EQ(line->GetPreviousWaypoint(), nullptr);
  // The placement starts at the previous waypoint once there is one.
  line->AdvanceWaypoint();
  vec3 position, direction, up;
  line->GetPlacement(position, direction, up);
  EXPECT_FLOAT_EQ(position.y, a->GetWorldPosition().y + 50.0f);
  EXPECT_GT(direction.z, 0.0f);
}

TEST_F(VehicleControllerGameTest, DeletingAWaypointTakesEveryListingOfItOut) {
  GameModeKelvoSimpleRace* mode = BootWith(Waypoint("A", 100, 100, {}) + Waypoint("B", 200, 200, {}));
  ASSERT_NE(mode, nullptr);
  auto* a = Named<VehicleWaypoint>("A");
  auto* b = Named<VehicleWaypoint>("B");
  ASSERT_TRUE(a && b);
  VehicleWaypoint::List().push_back(a);
  ASSERT_EQ(VehicleWaypoint::List().size(), 3u);
  engine::ObjectManager().DeleteObject(a);
  Frames(1);
  ASSERT_EQ(VehicleWaypoint::List().size(), 1u);
  EXPECT_EQ(VehicleWaypoint::List()[0], b);
  EXPECT_EQ(FindNearestWaypointTo(vec3()), b);
}

// A chain of `length` waypoints from `first`, the last one inside the gate.
std::string ChainToGate(const std::string& first, int length, float x, const char* gate) {
  std::string text;
  for (int i = 0; i < length; ++i) {
    const std::string name = i == 0 ? first : first + std::to_string(i);
    const std::vector<std::string> next =
        i + 1 < length ? std::vector<std::string>{first + std::to_string(i + 1)} : std::vector<std::string>{};
    const std::string extra = i + 1 == length ? std::string("  ref(\"m_ArenaGate\", \"") + gate + "\")\n" : "";
    text += Waypoint(name, x, 3000.0f + i * 100.0f, next, extra);
  }
  return text;
}

TEST_F(VehicleControllerGameTest, TheRouteSearchPrefersTheShortestWayToTheTargetGateWithinTwentyLinks) {
  const std::string gates =
      "object(\"sensor_ArenaGate\", \"Gate\") {\n  position([9000, 0, 9000])\n  bool(\"m_FirstGate\", 1)\n}\n";
  // Fork branches reach the gate after the given number of links.
  struct Case {
    int first;
    int second;
    int chosen;
  };
  const std::string level = gates + Waypoint("F1", 2000, 2000, {"P", "Q"}) + ChainToGate("P", 21, 100, "Gate") +
                            ChainToGate("Q", 20, 300, "Gate") + Waypoint("F2", 2000, 2200, {"R", "S"}) +
                            ChainToGate("R", 20, 500, "Gate") + ChainToGate("S", 2, 700, "Gate") +
                            Waypoint("F3", 2000, 2400, {"T", "U"}) + ChainToGate("T", 20, 900, "Gate") +
                            ChainToGate("U", 21, 1100, "Gate") + Waypoint("F4", 2000, 2600, {"V", "W"}) +
                            Waypoint("V", 1300, 3000, {}) + ChainToGate("W", 21, 1500, "Gate");
  auto* mode = dynamic_cast<GameModeKelvoArena*>(BootWith(level, 8));
  ASSERT_NE(mode, nullptr);
  RaceCar* player = Player(mode);
  ASSERT_NE(player, nullptr);
  RunToStart(mode);
  ASSERT_EQ(mode->GetRacerTargetGate(player), Named<sensor_ArenaGate>("Gate"));
  auto* line = dynamic_cast<VehicleControllerLine*>(player->SetVehicleController(vehicle_control::kLine, nullptr, true));
  ASSERT_NE(line, nullptr);
  struct Fork {
    const char* name;
    int result;
    int index;
  };
  // A gate 21 links down ranks 999; a dead end 500, so neither beats the
  // starting bound and the first entry stays.
  for (const Fork fork : {Fork{"F1", 21, 1}, Fork{"F2", 3, 1}, Fork{"F3", 21, 0}, Fork{"F4", 500, 0}}) {
    int index = -1;
    EXPECT_EQ(line->FindRoute(Named<VehicleWaypoint>(fork.name), nullptr, 0, index), fork.result) << fork.name;
    EXPECT_EQ(index, fork.index) << fork.name;
  }
}

}  // namespace
}  // namespace kelvo_test
