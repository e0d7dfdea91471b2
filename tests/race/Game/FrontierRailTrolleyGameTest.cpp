// The hand trolley on the Frontier's rail line, booted as the program boots
// the level: the level's script sets it on the rails as the race starts and
// pushes it off; it ramps to its speed and stops at the line's end, its
// rolling sound following it; a waypoint's trolley action runs as it passes; a trolley saved mid-run loads on a frame of the saving
// game. The rules of its speed, its path, its passing, derailing, rider and
// ramming are read on the same booted trolley.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/AI/Placed/Waypoint.h"
#include "games/RoriRUR/Game/Vehicles/Car/RailTrolley.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/media/sound_layer.h"
#include "platform/engine/physics/ode_physics_bind.h"
#include "scripting/LevelScript/Vehicles/VehicleActions.h"
#include "tests/race/Game/FrontierGameFixture.h"

namespace frontier_rail_trolley_test {
namespace {

class FrontierRailTrolleyGameTest : public frontier_test::FrontierGameFixture {
 protected:
  static RailTrolley* Trolley() { return Find<RailTrolley>("RailLineTrolley"); }
  static Waypoint* Point(const char* name) { return Find<Waypoint>(name); }
  static std::string Line() { return Lines("RailTrolley")["RailLineTrolley"]; }
  void Seconds(float seconds) { Frames(static_cast<int>(std::lround(seconds * 60.0f))); }
  // Booted past the level's script, which set the trolley on the rails from
  // RailWest and pushed it off; stopped there by hand.
  RailTrolley* OnRailsAtRest() {
    BootFrontier(620);
    RailTrolley* trolley = Trolley();
    if (!trolley) return nullptr;
    for (int frame = 0; frame < 60 * 30 && trolley->GetNextWaypoint() != Point("RailMiddle"); ++frame) Frames(1);
    if (trolley->GetNextWaypoint() != Point("RailMiddle")) return nullptr;
    trolley->SetSpeed(0.0f, 0.0f);
    Frames(1);
    return trolley;
  }
  // The AI in the way gets the walking body an AI walks with where it has
  // physics (the Frontier's townspeople stand without).
  static NewAI* Walker(const char* name) {
    auto* ai = Find<NewAI>(name);
    if (ai) ai->SetPhysicsType(IControlObject::kPhysicsTypeWalk, ai->GetPhysicsScript(), true);
    return ai;
  }
};

TEST_F(FrontierRailTrolleyGameTest, TheScriptRunsTheTrolleyAlongTheRailLineToItsEnd) {
  BootFrontier(60);
  RailTrolley* trolley = Trolley();
  ASSERT_NE(trolley, nullptr);
  EXPECT_TRUE(Has(Line(), "trolley=free rails=off next=none")) << Line();
  // The race starts 8.55 s after the level's scripts; the script waits 9.
  for (int frame = 0; frame < 60 * 30 && trolley->GetMode() != RailTrolley::kOnPathMotoredByPosition; ++frame) {
    Frames(1);
  }
  ASSERT_EQ(trolley->GetMode(), RailTrolley::kOnPathMotoredByPosition) << Line();
  ASSERT_EQ(trolley->GetPath().size(), 3u);
  EXPECT_EQ(trolley->GetPath()[0], Point("RailWest"));
  EXPECT_TRUE(Has(Line(), "trolley=path-position rails=on")) << Line();
  // 4 m/s within 5 m: 400^2 / (2 x 500) = 160 cm/s each second.
  EXPECT_FLOAT_EQ(trolley->GetAccelRate(), 160.0f);
  float top = 0.0f;
  bool sounded = false;
  for (int frame = 0; frame < 60 * 90 && !trolley->IsForwardBlocked(); ++frame) {
    Frames(1);
    top = std::max(top, trolley->GetMotorSpeed());
    sounded = sounded || trolley->GetRollSoundHandle() != 0;
  }
  ASSERT_TRUE(trolley->IsForwardBlocked()) << Line();
  EXPECT_NEAR(top, 400.0f, 0.01f);
  EXPECT_TRUE(sounded);
  // Stopped on the line's last waypoint, on the rail and facing along it.
  const vec3 end = Point("RailEast")->GetWorldPosition();
  const vec3 at = trolley->GetWorldPosition();
  EXPECT_LT(std::fabs(at.x - end.x), 20.0f);
  EXPECT_LT(std::fabs(at.z - end.z), 1.0f);
  EXPECT_LT(std::fabs(at.y - end.y), 0.5f);
  EXPECT_GT(trolley->GetForwardVector().x, 0.999f);
  // The end holds it, whatever speed the script still asks.
  EXPECT_EQ(trolley->GetSpeed(), 0.0f);
  EXPECT_EQ(trolley->GetPrevWaypoint(), Point("RailEast"));
  EXPECT_TRUE(Has(Line(), "next=none prev=RailEast path=3 pace=0.0")) << Line();
  EXPECT_TRUE(Has(Line(), " end")) << Line();
  Seconds(1.0f);
  EXPECT_EQ(trolley->GetRollSoundHandle(), 0);
  EXPECT_LT((trolley->GetWorldPosition() - at).Length(), 0.01f);
}

TEST_F(FrontierRailTrolleyGameTest, ATrolleySavedMidRunLoadsOnAFrameOfTheSavingGame) {
  BootFrontier(60 * 16);
  RailTrolley* trolley = Trolley();
  ASSERT_NE(trolley, nullptr);
  ASSERT_GT(trolley->GetMotorSpeed(), 300.0f) << Line();
  const std::vector<uint8_t> bytes = SaveToBytes("trolley_running");
  ASSERT_FALSE(bytes.empty());
  std::vector<std::string> saving;
  for (int frame = 0; frame < 4; ++frame) {
    saving.push_back(Line());
    Frames(1);
  }
  // Past the middle's easing, before the end.
  Frames(60 * 20);
  const std::string later = Line();

  ASSERT_TRUE(LoadInFreshGame("trolley_running", bytes));
  const std::string loaded = Line();
  const auto match = std::find(saving.begin(), saving.end(), loaded);
  ASSERT_NE(match, saving.end()) << "loaded:\n" << loaded << "\nsaved:\n" << saving.front();
  Frames(60 * 20 + 4 - static_cast<int>(match - saving.begin()));
  EXPECT_EQ(Line(), later);
}

TEST_F(FrontierRailTrolleyGameTest, ASpeedGivenOverADistanceRampsAtTheRateThatReachesItThere) {
  struct Case {
    float speed, distance, rate;
  };
  for (const Case& c : {Case{300.0f, 0.05f, -1.0f}, Case{300.0f, 100.0f, 450.0f}, Case{-200.0f, 100.0f, 200.0f}}) {
    SCOPED_TRACE(c.distance);
    RailTrolley* trolley = OnRailsAtRest();
    ASSERT_NE(trolley, nullptr);
    trolley->SetSpeed(c.speed, c.distance);
    EXPECT_FLOAT_EQ(trolley->GetAccelRate(), c.rate);
    EXPECT_FLOAT_EQ(trolley->GetTargetSpeed(), c.speed);
    // Five physics steps of 0.02 s.
    const double start = engine::world::RunningLevel()->GetTime();
    while (engine::world::RunningLevel()->GetTime() < start + 0.1 - 1e-6) Frames(1);
    const float expected = c.rate < 0.0f ? c.speed : std::copysign(std::min(std::fabs(c.speed), c.rate * 0.1f), c.speed);
    EXPECT_NEAR(trolley->GetMotorSpeed(), expected, std::max(0.01f, c.rate * 0.021f));
    TearDown();
    SetUp();
  }
}

TEST_F(FrontierRailTrolleyGameTest, APathTakesALoopingChainOnlyUpToItsFirstRepeat) {
  BootFrontier(60);
  RailTrolley* trolley = Trolley();
  ASSERT_NE(trolley, nullptr);
  trolley->SetControlMode(RailTrolley::kOnPathMotoredByPosition);
  // The eagle's four waypoints close a loop round the hill.
  trolley->GoToPath(static_cast<IWaypoint*>(Point("EagleLoopNorth")));
  ASSERT_EQ(trolley->GetPath().size(), 4u);
  EXPECT_EQ(trolley->GetPath()[3], Point("EagleLoopWest"));
  EXPECT_EQ(trolley->GetNextWaypoint(), Point("EagleLoopNorth"));
  // A start already on the path changes nothing.
  trolley->BuildPath(Point("EagleLoopSouth"));
  EXPECT_EQ(trolley->GetPath().size(), 4u);
  // Distance along the links: to the first waypoint, then the segments.
  const float toNorth = (Point("EagleLoopNorth")->GetWorldPosition() - trolley->GetWorldPosition()).Length();
  const float northEast = (Point("EagleLoopEast")->GetWorldPosition() - Point("EagleLoopNorth")->GetWorldPosition()).Length();
  EXPECT_NEAR(trolley->GetPathDistanceTo(Point("EagleLoopEast")), toNorth + northEast, 0.5f);
  // Off the links: the straight distance.
  EXPECT_NEAR(trolley->GetPathDistanceTo(Point("RailEast")),
              (Point("RailEast")->GetWorldPosition() - trolley->GetWorldPosition()).Length(), 0.5f);
}

TEST_F(FrontierRailTrolleyGameTest, PassingAWaypointOneWayHoldsBackPassingItTheOtherWayForASecond) {
  RailTrolley* trolley = OnRailsAtRest();
  ASSERT_NE(trolley, nullptr);
  Waypoint* west = Point("RailWest");
  Waypoint* middle = Point("RailMiddle");
  Waypoint* east = Point("RailEast");
  trolley->SetSpeed(1500.0f, 0.0f);
  for (int frame = 0; frame < 60 * 10 && trolley->GetPrevWaypoint() != middle; ++frame) Frames(1);
  ASSERT_EQ(trolley->GetPrevWaypoint(), middle) << Line();
  // Each way in turn: straight back over the waypoint just passed, the
  // trolley keeps it on the same side until a second after the pass, then
  // passes it.
  struct Turn {
    float speed;
    Waypoint* heldPrev;
    Waypoint* heldNext;
    Waypoint* passedPrev;
    Waypoint* passedNext;
  };
  for (const Turn& turn : {Turn{-1500.0f, middle, east, west, middle}, Turn{1500.0f, west, middle, middle, east}}) {
    SCOPED_TRACE(turn.speed);
    const double passed = engine::world::RunningLevel()->GetTime();
    trolley->SetSpeed(turn.speed, 0.0f);
    while (engine::world::RunningLevel()->GetTime() < passed + 0.95) {
      Frames(1);
      ASSERT_EQ(trolley->GetPrevWaypoint(), turn.heldPrev) << Line();
      ASSERT_EQ(trolley->GetNextWaypoint(), turn.heldNext) << Line();
      EXPECT_LT(std::fabs(trolley->GetWorldPosition().x - middle->GetWorldPosition().x), 61.0f) << Line();
    }
    for (int frame = 0; frame < 12 && trolley->GetPrevWaypoint() == turn.heldPrev; ++frame) Frames(1);
    EXPECT_EQ(trolley->GetPrevWaypoint(), turn.passedPrev) << Line();
    EXPECT_EQ(trolley->GetNextWaypoint(), turn.passedNext) << Line();
  }
}

TEST_F(FrontierRailTrolleyGameTest, AWaypointsTrolleyActionRunsAsTheTrolleyPassesIt) {
  RailTrolley* trolley = OnRailsAtRest();
  auto* push = Find<act_RailTrolleyControl>("TrolleyPushedOff");
  ASSERT_NE(trolley, nullptr);
  ASSERT_NE(push, nullptr);
  // The script's push, slowed and put on RailMiddle's list.
  push->fSpeed = 250.0f;
  push->fAccelDistance = 0.0f;
  Point("RailMiddle")->aActions.push_back(push);
  trolley->SetSpeed(1500.0f, 0.0f);
  for (int frame = 0; frame < 60 * 10 && trolley->GetPrevWaypoint() != Point("RailMiddle"); ++frame) Frames(1);
  ASSERT_EQ(trolley->GetPrevWaypoint(), Point("RailMiddle")) << Line();
  EXPECT_EQ(trolley->GetTargetSpeed(), 250.0f);
  Frames(2);
  EXPECT_EQ(trolley->GetMotorSpeed(), 250.0f);
  // The action keeps the trolley it names.
  EXPECT_EQ(push->cTrolley, static_cast<IRailTrolley*>(trolley));
}

TEST_F(FrontierRailTrolleyGameTest, TiltedPastItsDerailmentAngleItLeavesTheRailsUnlessThatAngleIsSquare) {
  struct Case {
    float angle;
    bool derails;
  };
  for (const Case& c : {Case{60.0f, true}, Case{90.0f, false}}) {
    SCOPED_TRACE(c.angle);
    BootFrontier(620);
    RailTrolley* trolley = Trolley();
    ASSERT_NE(trolley, nullptr);
    trolley->fDerailmentAngleDEG = c.angle;
    trolley->SetControlMode(RailTrolley::kOnPathFree);
    trolley->GoToPath(static_cast<IWaypoint*>(Point("RailWest")));
    ASSERT_TRUE(trolley->IsOnRails());
    // On its side, then upside down: 90 and 180 degrees from the rail's up.
    for (const vec3 up : {vec3(0.0f, 0.0f, 1.0f), vec3(0.0f, -1.0f, 0.0f)}) {
      trolley->FromUpForwardPos(up, vec3(1.0f, 0.0f, 0.0f), trolley->GetWorldPosition());
      trolley->CheckDerailment(0.02f);
    }
    EXPECT_EQ(trolley->IsOnRails(), !c.derails) << Line();
    EXPECT_EQ(Has(Line(), "rails=derailed"), c.derails) << Line();
    TearDown();
    SetUp();
  }
}

TEST_F(FrontierRailTrolleyGameTest, ARiderBoardsOnlyBelowWalkingPaceRidesOnTopAndStepsOffBeside) {
  RailTrolley* trolley = OnRailsAtRest();
  auto* rider = Find<Actor>("Courier");
  ASSERT_NE(trolley, nullptr);
  ASSERT_NE(rider, nullptr);
  trolley->SetSpeed(600.0f, 0.0f);
  Frames(2);
  trolley->GetIn(rider);
  EXPECT_EQ(trolley->GetPassenger(), nullptr);
  trolley->SetSpeed(300.0f, 0.0f);
  Frames(2);
  trolley->GetIn(rider);
  ASSERT_EQ(trolley->GetPassenger(), rider);
  EXPECT_EQ(rider->GetVehicle(), trolley);
  EXPECT_TRUE(Has(Line(), "passenger=Courier")) << Line();
  Seconds(1.0f);
  const vec3 over = rider->GetWorldPosition() - trolley->GetWorldPosition();
  EXPECT_LT((over - vec3(0.0f, 30.0f, 0.0f)).Length(), 0.5f);
  // Only the rider gets out.
  trolley->GetOut(Find<Actor>("Banker"));
  EXPECT_EQ(trolley->GetPassenger(), rider);
  trolley->GetOut(rider);
  EXPECT_EQ(trolley->GetPassenger(), nullptr);
  EXPECT_EQ(rider->GetVehicle(), nullptr);
  EXPECT_TRUE(rider->OdePhysicsBind()->IsEnabled());
  // Beside the trolley, at most a step above the rails' tops (20 cm over the
  // ground), clear of the trolley.
  const vec3 off = trolley->PointWorldToLocal(rider->GetWorldPosition());
  EXPECT_GT(rider->GetWorldPosition().y, -1.0f);
  EXPECT_LT(rider->GetWorldPosition().y, 60.0f);
  EXPECT_GT(std::hypot(off.x, off.z), 100.0f);
  // A rider who dies on board leaves it where he fell.
  trolley->GetIn(rider);
  ASSERT_EQ(trolley->GetPassenger(), rider);
  rider->Die();
  Frames(2);
  EXPECT_EQ(trolley->GetPassenger(), nullptr);
  EXPECT_EQ(rider->GetVehicle(), nullptr);
  EXPECT_TRUE(Has(Line(), "passenger=none")) << Line();
}

TEST_F(FrontierRailTrolleyGameTest, OnlyARunningTrolleyMeetingAnAIWithABodyHeadOnRamsIt) {
  struct Case {
    bool body;
    float speed;
    float facing;  // -1: the AI ahead, 1: behind
    bool rams;
  };
  for (const Case& c : {Case{false, 800.0f, -1.0f, false}, Case{true, 40.0f, -1.0f, false},
                        Case{true, 800.0f, 1.0f, false}, Case{true, 800.0f, -1.0f, true}}) {
    SCOPED_TRACE(testing::Message() << c.body << " " << c.speed << " " << c.facing);
    RailTrolley* trolley = OnRailsAtRest();
    NewAI* victim = c.body ? Walker("Banker") : Find<NewAI>("Banker");
    ASSERT_NE(trolley, nullptr);
    ASSERT_NE(victim, nullptr);
    ASSERT_EQ(victim->GetWorkingPhysicsType() != 0, c.body);
    trolley->SetSpeed(c.speed, 0.0f);
    Frames(3);
    // The engine's normal points back at the trolley from what it meets.
    const vec3 normal = trolley->GetForwardVector() * c.facing;
    trolley->OnODECollision(victim->GetWorldPosition(), normal, c.speed, victim, 0, 0, 0, 0);
    EXPECT_EQ(trolley->GetDamageVictim() == victim, c.rams);
    EXPECT_FALSE(victim->IsDead());
    Frames(1);
    EXPECT_EQ(victim->IsDead(), c.rams);
    EXPECT_EQ(trolley->GetDamageVictim(), nullptr);
    TearDown();
    SetUp();
  }
}

TEST_F(FrontierRailTrolleyGameTest, ARammedAIRemovedBeforeTheFrameEndIsSkipped) {
  RailTrolley* trolley = OnRailsAtRest();
  NewAI* victim = Walker("Banker");
  ASSERT_NE(trolley, nullptr);
  ASSERT_NE(victim, nullptr);
  trolley->SetSpeed(800.0f, 0.0f);
  Frames(3);
  trolley->OnODECollision(victim->GetWorldPosition(), -trolley->GetForwardVector(), 800.0f, victim, 0, 0, 0, 0);
  ASSERT_EQ(trolley->GetDamageVictim(), victim);
  engine::ObjectManager().DeleteObject(victim);
  Frames(1);
  EXPECT_EQ(trolley->GetDamageVictim(), nullptr);
  // The trolley runs on as before.
  Frames(60);
  EXPECT_GT(trolley->GetSpeed(), 700.0f) << Line();
}

}  // namespace
}  // namespace frontier_rail_trolley_test
