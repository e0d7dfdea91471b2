// The AI's controller on a racer of the booted Oval: where it aims, how it
// steers, the speed it picks and when it would park a racer far from the
// player.
#include <gtest/gtest.h>

#include <cmath>

#include "OvalRaceFixture.h"

namespace ai_test {
namespace {

constexpr float kKmh = 1.0f / 0.036f;

class AIControllerTest : public OvalRaceFixture {
 protected:
  // A race with `opponents` AI racers, started; the first AI's controller.
  TarskAIController* Boot(int opponents) {
    mode = BootOval(2, opponents);
    if (!mode) return nullptr;
    RunToStart(mode);
    ai = AI(mode, 0);
    player = Racer(mode->GetLocalRacer());
    return ai && player ? dynamic_cast<TarskAIController*>(ai->Tarsk()) : nullptr;
  }
  static void Place(TestLineRacer* racer, const vec3& position, const vec3& forward = vec3(0, 0, 1)) {
    racer->FromUpForwardPos(vec3(0, 1, 0), forward, position);
  }
  TestRecordingRace* mode = nullptr;
  TestLineRacer* ai = nullptr;
  TestLineRacer* player = nullptr;
};

TEST_F(AIControllerTest, AimsFurtherAheadTheFasterItGoes) {
  TarskAIController* controller = Boot(1);
  ASSERT_NE(controller, nullptr);
  TarskPathManager* path = Path(mode);
  const vec3 start = path->m_Start->GetWorldPosition();
  struct Case {
    float kmh;
    bool airborne;
    float ahead;
  };
  for (const Case& c : {Case{50, false, 700}, Case{150, false, 1500}, Case{150, true, 750}}) {
    controller->Reset();
    controller->m_LaneOffset = controller->m_LaneTarget = controller->m_AvoidOffset = 0.0f;
    const float height = c.airborne ? 500.0f : 0.0f;
    Place(ai, start + vec3(0, height, 0));
    ai->speed = c.kmh * kKmh;
    ai->airborne = c.airborne;
    controller->UpdatePathPosition();
    vec3 aim;
    controller->ComputeAimPoint(aim);
    const vec3 flat(aim.x - start.x, 0.0f, aim.z - start.z);
    EXPECT_NEAR(flat.Length(), c.ahead, 1.0f) << c.kmh << " km/h" << (c.airborne ? " airborne" : "");
    EXPECT_NEAR(aim.y, height, 1.0f) << "airborne racers aim at their own height";
  }
}

TEST_F(AIControllerTest, SteersOnlyOutsideItsDeadZone) {
  TarskAIController* controller = Boot(1);
  ASSERT_NE(controller, nullptr);
  const vec3 at(8000, 0, 6000);
  struct Case {
    float degreesLeft;
    float steer;
  };
  for (const Case& c : {Case{5, 0}, Case{-7.5f, 0}, Case{20, -0.6f}, Case{-20, 0.6f}}) {
    Place(ai, at);
    ai->steer = 0.3f;
    const float a = c.degreesLeft * 3.14159265f / 180.0f;
    controller->m_AimPoint = at + vec3(std::sin(a), 0, std::cos(a)) * 1000.0f;
    controller->UpdateSteering();
    EXPECT_NEAR(ai->steer, c.steer, 1e-3f) << c.degreesLeft << " degrees to the left";
  }
}

TEST_F(AIControllerTest, SpeedWindowForcedStopAndCoastingNearThePlayer) {
  TarskAIController* controller = Boot(1);
  ASSERT_NE(controller, nullptr);
  TarskPathPoint* window = controller->m_PassedPoint;
  ASSERT_NE(window, nullptr);
  Place(ai, window->GetWorldPosition());
  Place(player, window->GetWorldPosition() + vec3(300, 0, 0));
  // A point whose minimum lies above its maximum: the minimum wins.
  window->m_MaxSpeedKHM = 60;
  window->m_MinSpeedKHM = 100;
  ai->speed = 0.0f;
  controller->UpdateSpeed();
  EXPECT_FLOAT_EQ(controller->m_DesiredSpeed, 100.0f);
  EXPECT_FLOAT_EQ(ai->throttle, 1.0f);
  // Told to stand: below 10 km/h the handbrake goes on and no throttle.
  controller->m_ForcedSpeed = 0.0f;
  ai->throttle = 0.0f;
  ai->speed = 5.0f * kKmh;
  controller->UpdateSpeed();
  EXPECT_TRUE(ai->handbrake);
  EXPECT_FLOAT_EQ(ai->throttle, 0.0f);
  // Too fast, just ahead of the player: it coasts; further ahead it brakes.
  auto* playerController = player->Tarsk();
  struct Case {
    float lead;
    float brake;
  };
  for (const Case& c : {Case{0.005f, 0.0f}, Case{0.02f, 0.1f}}) {
    controller->m_ForcedSpeed = 60.0f;
    ai->speed = 150.0f * kKmh;
    ai->throttle = ai->brake = 0.5f;
    playerController->m_Progress = 0.3f;
    controller->m_Progress = 0.3f + c.lead;
    controller->UpdateSpeed();
    EXPECT_FLOAT_EQ(ai->brake, c.brake) << "lead " << c.lead;
    EXPECT_FLOAT_EQ(ai->throttle, 0.0f) << "lead " << c.lead;
  }
}

TEST_F(AIControllerTest, ParksFarFromThePlayerAndNeverTheRival) {
  TarskAIController* controller = Boot(2);
  ASSERT_NE(controller, nullptr);
  TestLineRacer* rival = AI(mode, 1);
  ASSERT_NE(rival, nullptr);
  const float raceLength = 2.0f * Path(mode)->m_OpenRouteLength;
  struct Case {
    int mode;
    float behind;    // cm along the race behind the player
    float straight;  // cm between the two in a straight line
    bool parked;
  };
  const Case cases[] = {
      {1, 15000, 9000, true},    // a parked racer 150 m behind stays parked
      {1, 9000, 9000, false},    // it comes back within 100 m along the race
      {1, 15000, 6000, false},   // or within 70 m in a straight line
      {0, 15000, 9000, false},   // a shown racer behind parks only beyond 200 m,
      {0, 16500, 9000, false},   // which on this short oval is more than half a lap
  };
  for (const Case& c : cases) {
    rival->Tarsk()->m_Progress = 0.9f;
    player->Tarsk()->m_Progress = 0.6f;
    controller->m_Progress = 0.6f - c.behind / raceLength;
    mode->UpdatePlaces(false);
    auto* manager = dynamic_cast<TarskAIManager*>(mode->GetAIManager());
    ASSERT_NE(manager, nullptr);
    manager->m_PlayerPlace = player->GetPlace();
    Place(player, vec3(1000, 0, 1000));
    Place(ai, vec3(1000 + c.straight, 0, 1000));
    controller->m_Mode = c.mode;
    controller->m_ModeTime = -1.0f;
    EXPECT_EQ(controller->ShouldUseNoPhysics(), c.parked)
        << "mode " << c.mode << ", " << c.behind << " behind, " << c.straight << " away";
  }
  // The rival (second while the player leads) stays on the track however
  // far back it has dropped.
  auto* rivalController = dynamic_cast<TarskAIController*>(rival->Tarsk());
  player->Tarsk()->m_Progress = 0.6f;
  rivalController->m_Progress = 0.6f - 15000.0f / raceLength;
  controller->m_Progress = 0.2f;
  mode->UpdatePlaces(false);
  auto* manager = dynamic_cast<TarskAIManager*>(mode->GetAIManager());
  manager->m_PlayerPlace = player->GetPlace();
  ASSERT_EQ(manager->GetRivalAI(), rival);
  Place(rival, vec3(1000 + 9000, 0, 1000));
  rivalController->m_Mode = 1;
  EXPECT_FALSE(rivalController->ShouldUseNoPhysics());
}

TEST_F(AIControllerTest, AParkedRacerMovesAlongTheLineAndComesBackOnTheGround) {
  TarskAIController* controller = Boot(1);
  ASSERT_NE(controller, nullptr);
  TarskPathPoint* start = controller->m_PassedPoint;
  TarskPathPoint* first = controller->GetTargetPoint();
  ASSERT_TRUE(start && first);
  Place(ai, start->GetWorldPosition());
  controller->UpdatePathPosition();
  controller->EnterNoPhysics();
  EXPECT_TRUE(controller->IsNoPhysics());
  EXPECT_FALSE(ai->physicsEnabled);
  EXPECT_FALSE(ai->shown);
  EXPECT_NEAR(ai->GetWorldPosition().y, 10000.0f, 1.0f) << "hidden high above the track";
  // One second at 72 km/h: 20 m along the line, past the first point.
  controller->m_ForcedSpeed = 72.0f;
  const float step = controller->GetTimeDelta();
  ASSERT_GT(step, 0.0f);
  const int steps = static_cast<int>(std::lround(1.0f / step));
  for (int i = 0; i < steps; ++i) controller->UpdateNoPhysics();
  EXPECT_EQ(controller->m_PassedPoint, first);
  const float beyond = (first->GetWorldPosition() - start->GetWorldPosition()).Length();
  EXPECT_NEAR((controller->m_PathPosition - first->GetWorldPosition()).Length(), 2000.0f - beyond, 1.0f);
  EXPECT_EQ(controller->m_ParkedPosition, controller->m_PathPosition);
  controller->LeaveNoPhysics(true);
  EXPECT_FALSE(controller->IsNoPhysics());
  EXPECT_TRUE(ai->physicsEnabled);
  EXPECT_TRUE(ai->shown);
  const vec3 placed = ai->GetWorldPosition() - controller->m_ParkedPosition;
  EXPECT_NEAR(placed.Length(), 50.0f, 1.0f) << "put down just above the ground where it was";
  EXPECT_NEAR(ai->GetUpVector().y, 1.0f, 1e-4f);
  EXPECT_NEAR(ai->restoredVelocity.z, 2000.0f, 1.0f) << "moving on along the line at its pace";
}

TEST_F(AIControllerTest, ReachingAPointTakesTheNextFromItsRouteAndCountsLaps) {
  TarskAIController* controller = Boot(1);
  ASSERT_NE(controller, nullptr);
  TarskPathManager* path = Path(mode);
  TarskPathPoint* first = controller->GetTargetPoint();
  ASSERT_NE(first, nullptr);
  // Walking ahead fills the route; reaching the target takes its first entry.
  controller->m_LaneOffset = controller->m_AvoidOffset = 0.0f;
  ai->speed = 200.0f * kKmh;
  Place(ai, first->GetWorldPosition() - vec3(0, 0, 100));
  controller->UpdatePathPosition();
  vec3 aim;
  controller->ComputeAimPoint(aim);
  ASSERT_FALSE(controller->m_Route.empty());
  TarskPathPoint* cached = controller->m_Route.front();
  controller->OnTargetPointReached();
  EXPECT_EQ(controller->m_PassedPoint, first);
  EXPECT_EQ(controller->GetTargetPoint(), cached);
  // AI racers count laps at the finish like everyone.
  controller->m_Progress = 0.45f;
  controller->SetTargetPoint(path->m_Finish);
  controller->OnTargetPointReached();
  EXPECT_EQ(controller->m_LapsDone, 1);
  EXPECT_EQ(controller->GetTargetPoint(), path->m_Start);
}

}  // namespace
}  // namespace ai_test
