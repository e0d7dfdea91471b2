// The race follow camera as the race game wires it: the level module's
// camera manager creates it, hands it the main view and runs it every frame
// while the quad it follows moves.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/engine/services/tools.h"
#include "tests/race/Cameras/CameraGameFixture.h"

namespace camera_test {
namespace {

class CarCameraOffRoadGameTest : public CameraGameFixture {};

// A lap of an oval: two straights joined by half circles, at 20 m/s.
vec3 OvalPoint(float distance, vec3& forward) {
  constexpr float kStraight = 6000.0f, kRadius = 2000.0f;
  const float halfTurn = 3.14159265f * kRadius;
  const float lap = 2 * kStraight + 2 * halfTurn;
  // Wraps the distance, so driving past the lap of about 24566 cm starts again at the first
  // straight.
  float d = std::fmod(distance, lap);
  // The comma expression sets the output heading first and then returns the second value, the
  // point.
  if (d < kStraight) return forward = vec3(0, 0, 1), vec3(0, 0, d);
  d -= kStraight;
  if (d < halfTurn) {
    // Arc length over radius gives the angle in radians. This bend turns about (2000, 0, 6000):
    // halfway, at d = 3141.6, the angle is a quarter turn, the point is (2000, 0, 8000) and the
    // heading is +x.
    const float a = d / kRadius;
    forward = vec3(std::sin(a), 0, std::cos(a));
    return vec3(kRadius - kRadius * std::cos(a), 0, kStraight + kRadius * std::sin(a));
  }
  d -= halfTurn;
  if (d < kStraight) return forward = vec3(0, 0, -1), vec3(2 * kRadius, 0, kStraight - d);
  d -= kStraight;
  // The closing bend turns about (2000, 0, 0), from (4000, 0, 0) through (2000, 0, -2000) back to
  // the origin, so the lap has no jump that would give DriveTo a false velocity.
  const float a = d / kRadius;
  forward = vec3(-std::sin(a), 0, -std::cos(a));
  return vec3(kRadius + kRadius * std::cos(a), 0, -kRadius * std::sin(a));
}

TEST_F(CarCameraOffRoadGameTest, TheChaseFollowsAQuadRoundAnOvalBehindItWithAFinitePoseEveryFrame) {
  BrimelModule* module = BootRace();
  ASSERT_TRUE(module && manager && camera && quad);
  EXPECT_EQ(manager->GetCameraCount(), 7);
  EXPECT_EQ(manager->GetCamera(CamerasManagerKelvo::kRaceCameraNumber), camera);
  EXPECT_EQ(module->GetMainCamera(), camera) << "the race camera shows the race";
  EXPECT_EQ(camera->GetRaceView(), 5) << "a race camera without a target";
  camera->SetTarget(quad);
  EXPECT_EQ(camera->GetRaceView(), 0);
  EXPECT_EQ(mode->lastTarget, quad) << "the race mode hears of the new target";

  const float dt = Step();
  const float speed = 2000.0f;
  int behind = 0;
  float farthest = 0.0f;
  // Rounded up so that at least one whole lap is driven. With a step of 0.02 s the quad covers 40
  // cm a frame, which makes 615 frames.
  const int frames = static_cast<int>(std::ceil((2 * 6000.0f + 2 * 3.14159265f * 2000.0f) / (speed * dt)));
  for (int frame = 1; frame <= frames; ++frame) {
    vec3 forward;
    const vec3 p = OvalPoint(speed * dt * static_cast<float>(frame), forward);
    quad->DriveTo(p, forward, dt);
    Frames(1);
    const vec3 eye = camera->GetPosition();
    ASSERT_TRUE(IsFinite(eye) && IsFinite(camera->GetForwardVector()) && std::isfinite(camera->GetFOV()))
        << "frame " << frame;
    const vec3 toQuad = p - eye;
    farthest = std::max(farthest, toQuad.Length());
    // A positive dot product means the quad lies ahead of the eye in its own direction of travel.
    // The first 60 frames don't count, which gives the camera time to fall in behind.
    if (frame > 60 && Dot(toQuad, forward) > 0.0f) ++behind;
    EXPECT_GE(eye.y, 50.0f - 1e-3f) << "the eye keeps clear of the ground, frame " << frame;
  }
  // Integer arithmetic: for 615 frames the bound is 555 * 9 / 10 = 499, so at least 500 of the
  // counted frames must have the eye behind. The rest leaves room for the bends.
  EXPECT_GT(behind, (frames - 60) * 9 / 10) << "the chase hangs behind the quad";
  EXPECT_LT(farthest, 1500.0f);
  EXPECT_EQ(camera->GetRaceView(), 0);
}

TEST_F(CarCameraOffRoadGameTest, ViewSelectionSkipsTheIntroAndWhatIsNotAvailable) {
  ASSERT_TRUE(BootRace());
  camera->SetTarget(quad);
  camera->SetView(8);
  std::vector<int> steps;
  for (int i = 0; i < 9; ++i) {
    // 17 asks for the next view rather than naming one, so each pass continues from where the last
    // one ended.
    camera->SelectView(17);
    steps.push_back(camera->GetRaceView());
  }
  EXPECT_EQ(steps, (std::vector<int>{9, 10, 11, 12, 13, 14, 15, 0, 0}))
      << "15 wraps to 0, and from 0 the step through 1..6 meets 7, which wraps to 0 too";

  // With the replay in state 2 the same steps from 0 stop at 1 to 4, which were passed over
  // before.
  replay->state = 2;
  camera->SetView(0);
  steps.clear();
  for (int i = 0; i < 5; ++i) {
    camera->SelectView(17);
    steps.push_back(camera->GetRaceView());
  }
  EXPECT_EQ(steps[0], 1);
  EXPECT_EQ(steps[1], 2);
  EXPECT_EQ(steps[2], 3);
  EXPECT_EQ(steps[3], 4);
  EXPECT_EQ(steps[4], 0) << "the step to 6 becomes 0";

  replay->state = 0;
  camera->SelectView(3);
  EXPECT_EQ(camera->GetRaceView(), 8) << "the first view available from 3 outside a replay";
  camera->SetView(0);
  // The SetView(0) just before leaves the remembered request alone, so 18 has 8 to go back to.
  camera->SelectView(18);
  EXPECT_EQ(camera->GetRaceView(), 8) << "18 returns to the remembered request";
  camera->SetView(6);
  EXPECT_EQ(camera->GetRaceView(), 0);
  camera->m_ViewLocked = true;
  camera->SelectView(12);
  EXPECT_EQ(camera->GetRaceView(), 0) << "a locked view stays";
}

TEST_F(CarCameraOffRoadGameTest, TheForcedFirstPersonRuleSendsTheChaseToView13OnlyWhenTheQuadAllowsIt) {
  ASSERT_TRUE(BootRace());
  camera->SetTarget(quad);
  mode->forceFirstPerson = true;
  // The camera is already in 0 after SetTarget, so it goes to 12 first to make the request for 0 a
  // real change. The second half of the test does the same, which is why a refused switch shows up
  // as 12.
  camera->SetView(12);
  camera->SetView(0);
  EXPECT_EQ(camera->GetRaceView(), 13);
  EXPECT_EQ(camera->m_ReturnView, 13);
  Frames(3);
  EXPECT_EQ(camera->GetRaceView(), 13) << "the rider is seated, so the first-person view holds";

  quad->allowFirstPerson = false;
  camera->SetView(12);
  camera->SetView(0);
  EXPECT_EQ(camera->GetRaceView(), 12) << "the view in force does not change";

  mode->forceFirstPerson = false;
  // Counted relative to now, because the switches above may already have re-seated the rider.
  const int reseats = quad->reseats;
  camera->SetView(0);
  EXPECT_EQ(camera->GetRaceView(), 0);
  EXPECT_EQ(quad->reseats, reseats + 1) << "leaving another view re-seats the rider for the chase";
}

}  // namespace
}  // namespace camera_test
