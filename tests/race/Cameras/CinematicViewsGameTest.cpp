// The race camera's intro, fly-by and first-person views in a booted race.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/race/Cameras/CameraGameFixture.h"

namespace camera_test {
namespace {

class CinematicViewsGameTest : public CameraGameFixture {};

TEST_F(CinematicViewsGameTest, TheIntroShowsEachRacerInTurnWithoutRepeatingAShotAndThenEnds) {
  // Two shots are written before the boot, so the file is there whenever the race loads it. The
  // first moves between two position keys while its one target key stays put.
  WriteDataFile("IntroCamera.scr",
                "!Camera()\n!PositionKey(f, f, f)\n!TargetKey(f, f, f)\n!IsShaking(i)\n"
                "Camera() {\n  PositionKey(-300.0, 120.0, 400.0)\n  PositionKey(300.0, 150.0, 400.0)\n"
                "  TargetKey(0.0, 80.0, 0.0)\n  IsShaking(1)\n}\n"
                "Camera() {\n  PositionKey(0.0, 60.0, -500.0)\n  PositionKey(0.0, 250.0, -350.0)\n"
                "  TargetKey(0.0, 90.0, 0.0)\n}\n");
  ASSERT_TRUE(BootRace());
  camera->SetTarget(quad);
  // The same quad stands in for three racers, since the intro advances by index. Three racers
  // share two shots, so a shot has to come back, and the rule can only hold between neighbours.
  camera->m_IntroRacers = {quad, quad, quad};
  camera->m_ReturnView = 7;
  camera->ReturnToRaceView();
  ASSERT_EQ(camera->GetRaceView(), 7);
  camera->StartIntro();
  ASSERT_EQ(camera->m_IntroShots.size(), 2u);
  // StartIntro has already chosen the first racer's shot, so the list starts with it and the loop
  // adds the later ones.
  std::vector<int> rows = {camera->m_IntroShotRow};
  int frames = 0;
  int racer = camera->m_IntroRacer;
  std::vector<int> framesPerShot;
  int shotStart = 0;
  // The frame limit ends the loop if the intro never finishes; the check on m_IntroDone after it
  // then fails instead of the test hanging.
  while (!camera->m_IntroDone && frames < 1000) {
    Frames(1);
    ++frames;
    ASSERT_TRUE(IsFinite(camera->GetPosition()));
    // A new racer index marks the end of the previous shot, and the frames since its start are its
    // length.
    if (camera->m_IntroRacer != racer) {
      framesPerShot.push_back(frames - shotStart);
      racer = camera->m_IntroRacer;
    }
    // The row is read once the intro is in state 1, and once per racer: with racer 1 and one row
    // stored, 1 < 2 adds the second. Restarting the count here keeps the frames between shots out
    // of the next length.
    if (camera->m_IntroState == 1 && rows.size() < static_cast<size_t>(racer + 1)) {
      rows.push_back(camera->m_IntroShotRow);
      shotStart = frames;
    }
  }
  EXPECT_TRUE(camera->m_IntroDone);
  EXPECT_EQ(mode->hudInfoHidden, 1) << "the end of the intro hides the HUD's information panel";
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_NE(rows[0], rows[1]);
  EXPECT_NE(rows[1], rows[2]) << "consecutive racers never get the same shot";
  ASSERT_FALSE(framesPerShot.empty());
  // One key interval at 0.8 keys a second takes 1 / 0.8 = 1.25 s. Two frames of tolerance cover
  // the whole-frame counting.
  EXPECT_NEAR(framesPerShot.front() * Step(), 1.25f, 2 * Step()) << "a shot over keys 0 to 1 at speed 0.8";
}

TEST_F(CinematicViewsGameTest, TheFlyByFollowsTheRacingLineAndGivesUpOnAFarCar) {
  ASSERT_TRUE(BootRace());
  camera->SetTarget(quad);
  const float dt = Step();
  camera->SetView(8);
  ASSERT_EQ(camera->GetRaceView(), 8);
  for (int i = 1; i <= 120; ++i) {
    quad->DriveTo(vec3(0, 0, 1500.0f * dt * static_cast<float>(i)), vec3(0, 0, 1), dt);
    Frames(1);
    ASSERT_TRUE(IsFinite(camera->GetPosition()));
  }
  EXPECT_EQ(camera->GetRaceView(), 8);
  EXPECT_GT(camera->GetPosition().z, 100.0f) << "the camera flies ahead along the line";
  // One frame's jump takes the quad far beyond the camera, which has stayed near the start of the
  // line.
  quad->DriveTo(vec3(0, 0, 60000), vec3(0, 0, 1), dt);
  Frames(1);
  EXPECT_EQ(camera->GetRaceView(), 0) << "600 m away the race view returns";
}

TEST_F(CinematicViewsGameTest, TheFirstPersonViewTiltsWithThePitchAndNeedsARider) {
  ASSERT_TRUE(BootRace());
  camera->SetTarget(quad);
  camera->SetView(13);
  // The sine and cosine of 45 degrees, about 0.707, keep both vectors at unit length and at right
  // angles: -s * s + s * s = 0.
  const float s = std::sqrt(0.5f);
  quad->FromUpForwardPos(vec3(0, s, s), vec3(0, -s, s), vec3(0, 0, 0));
  // Many frames pass so that a tilt which eases towards its goal has settled within the 0.05
  // tolerance.
  Frames(600);
  EXPECT_NEAR(camera->m_FppTilt, 10.0f, 0.05f) << "45 degrees nose down tilts the view by 10";
  EXPECT_EQ(camera->m_FppLift, 0.0f) << "no lift in the first-person view";
  quad->FromUpForwardPos(vec3(0, 1, 0), vec3(0, 0, 1), vec3(0, 0, 0));
  Frames(600);
  EXPECT_NEAR(camera->m_FppTilt, 0.0f, 0.05f);
  quad->rider = false;
  Frames(1);
  EXPECT_EQ(camera->GetRaceView(), 0) << "without a seated rider the race view returns";
}

// A race whose own view is the first person falls back to the chase when
// there is no rider to look through, rather than asking for itself again.
TEST_F(CinematicViewsGameTest, WithoutARiderAFirstPersonRaceFallsBackToTheChase) {
  ASSERT_TRUE(BootRace());
  camera->SetTarget(quad);
  quad->rider = false;
  struct Case {
    const char* name;
    bool forced;
  };
  for (const Case& c : {Case{"chosen", false}, Case{"forced", true}}) {
    SCOPED_TRACE(c.name);
    mode->forceFirstPerson = c.forced;
    // Each case starts from 8, which is neither the first person nor the chase. Without it the
    // second case would begin in 0 and could pass without any switch.
    camera->SelectView(8);
    ASSERT_EQ(camera->GetRaceView(), 8);
    // The view to fall back to is the very one that needs a rider, so returning to it can't
    // resolve the request.
    camera->m_ReturnView = CarCameraOffRoad::kFirstPersonView;
    // Forced, the chase view is turned into the quad's first person first.
    camera->SetView(c.forced ? 0 : CarCameraOffRoad::kFirstPersonView);
    EXPECT_EQ(camera->GetRaceView(), 0);
    // Further frames show that the fallback holds and that the per-frame rules don't send the
    // camera back to the first person.
    Frames(5);
    EXPECT_EQ(camera->GetRaceView(), 0);
    EXPECT_TRUE(IsFinite(camera->GetPosition()));
  }
}

}  // namespace
}  // namespace camera_test
