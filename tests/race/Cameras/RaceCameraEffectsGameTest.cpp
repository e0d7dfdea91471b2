// The race camera's parameters, field of view, shakes, kicks and screen
// effects, read from the game's own files and run in a booted race.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <cmath>
#include <string>

#include "platform/engine/media/sound_layer.h"
#include "platform/engine/services/tools.h"
#include "platform/filesystem/crash_log.h"
#include "tests/race/Cameras/CameraGameFixture.h"

namespace camera_test {
namespace {

class RaceCameraEffectsGameTest : public CameraGameFixture {
 protected:
  // The quad drives straight along +z at the speed given (cm/s).
  void Drive(int frames, float speed) {
    const float dt = Step();
    for (int i = 0; i < frames; ++i) {
      // The quad is moved before the frame runs, so the camera's update in that frame already sees
      // the new place. A speed of 0 still steps, holding the quad where it stands.
      quad->DriveTo(quad->GetWorldPosition() + vec3(0, 0, speed * dt), vec3(0, 0, 1), dt);
      Frames(1);
    }
  }
  static int MudSounds() {
    int n = 0;
    for (const std::string& entry : engine::Sound().GetLog()) n += entry.find("MudSplates.wav") != std::string::npos;
    return n;
  }
};

// An accepted field of view lands one slot below its number: 3 puts 65 in slot 2, while 0, 4 and
// 2147483647 leave nothing in the table but a line in the log for the last two.
TEST_F(RaceCameraEffectsGameTest, TheParameterFileFillsTheSpecialFieldsOfViewAndTheSpeeds) {
  WriteDataFile("Data/Camera/GameCameraManager.scr",
                "!SpecialCameraFOV(i, f)\n!Camera(s)\n!VehicleType(s)\n!MidMaxSpeed(f, f)\n!MaxEyeOffset(f, f, f)\n"
                "SpecialCameraFOV(3, 65.0)\nSpecialCameraFOV(0, 99.0)\nSpecialCameraFOV(2147483647, 75.0)\n"
                "SpecialCameraFOV(4, 50.0)\n"
                "Camera(\"Near\") {\n  VehicleType(\"Quad\") {\n    MidMaxSpeed(108.0, 180.0)\n"
                "    MaxEyeOffset(0.5, 1.0, -4.0)\n  }\n  VehicleType(\"Buggy\") {\n    MidMaxSpeed(1.0, 2.0)\n  }\n}\n"
                "Camera(\"Far\") {\n  VehicleType(\"Quad\") {\n    MidMaxSpeed(3.0, 4.0)\n  }\n}\n");
  fs::crashlog::Capture log;
  ASSERT_TRUE(BootRace());
  camera->SetTarget(quad);
  EXPECT_EQ(camera->m_SpecialCameraFOV, (std::vector<float>{0.0f, 0.0f, 65.0f}))
      << "index 0 is ignored, and so are indices past the three special cameras";
  EXPECT_NE(log.text().find("SpecialCameraFOV 2147483647: there are 3 special cameras; ignored"), std::string::npos);
  EXPECT_NE(log.text().find("SpecialCameraFOV 4:"), std::string::npos);
  // Speeds in the file are turned from km/h into cm/s: 108 / 3.6 = 30 m/s = 3000, and 180 gives
  // 5000. The Buggy block or the Far camera would have left values below 120, so this also shows
  // that the right block was picked.
  EXPECT_NEAR(camera->m_MidSpeed, 3000.0f, 0.01f);
  EXPECT_NEAR(camera->m_MaxSpeed, 5000.0f, 0.01f);
  EXPECT_EQ(camera->m_MaxEyeOffset, vec3(50, 100, -400)) << "metres become centimetres";

  struct Case {
    float speed, factor;
  };
  for (const Case& c : {Case{0, 0.0f}, Case{3000, 0.51f}, Case{5000, 1.0f}, Case{9000, 1.0f}}) {
    camera->m_RiderSpeed = c.speed;
    EXPECT_NEAR(camera->GetSpeedFactor(), c.factor, 1e-5f) << c.speed;
  }
  quad->vehicleType = -1;
  // 1 is a marker: the 2000 read after `SetView` can then only have been written by the view
  // change, and 3000 would mean that the quad's block was still applied.
  camera->m_MidSpeed = 1.0f;
  camera->SetView(0);
  EXPECT_EQ(camera->m_MidSpeed, 2000.0f) << "another vehicle keeps the chase defaults, the quad's block is skipped";
}

TEST_F(RaceCameraEffectsGameTest, BoostWidensTheFieldOfViewToItsLimitAndTheFlagRaceNarrowsIt) {
  ASSERT_TRUE(BootRace());
  camera->SetTarget(quad);
  Drive(120, 2000.0f);
  const float cruising = camera->GetFOV();
  EXPECT_GT(cruising, 80.0f);
  EXPECT_LT(cruising, 110.0f);
  quad->nitro = true;
  Drive(240, 2000.0f);
  EXPECT_NEAR(camera->m_FovBoost, 85.0f, 1e-3f);
  EXPECT_FLOAT_EQ(camera->GetFOV(), 110.0f) << "the widening stops at 110";
  quad->nitro = false;
  // Rounding up and adding a frame makes the drive last at least 1.5 s for whatever step the
  // fixture uses; a step of 0.04 gives 37.5, so 38 + 1 = 39 frames.
  Drive(static_cast<int>(std::ceil(1.5f / Step())) + 1, 2000.0f);
  EXPECT_EQ(camera->m_FovBoost, 0.0f) << "the widening falls back within 1.5 s";
  EXPECT_NEAR(camera->GetFOV(), cruising, 1.0f);
  mode->modeType = 6;
  Drive(1, 2000.0f);
  EXPECT_NEAR(camera->GetFOV(), camera->m_FovBase * 0.8f, 1e-3f) << "the flag race sees 20 % less";
}

TEST_F(RaceCameraEffectsGameTest, ImpactsShakeLessInTheFirstPersonViewAndKicksHalveThere) {
  ASSERT_TRUE(BootRace());
  camera->SetTarget(quad);
  camera->AddImpactShake(0.3f, 0.4f, 0.0f, 0.1f);
  ASSERT_TRUE(camera->m_Shakes);
  EXPECT_FLOAT_EQ(camera->m_Shakes->GetShakes().back().m_Duration, 0.5f);
  camera->SetView(13);
  ASSERT_EQ(camera->GetRaceView(), 13);
  camera->AddImpactShake(0.3f, 0.4f, 0.0f, 0.1f);
  EXPECT_FLOAT_EQ(camera->m_Shakes->GetShakes().back().m_Duration, 0.25f);
  camera->AddPushKick(40.0f, vec3(1, 0, 0), 0.5f, 0.92f);
  camera->AddOscillatingKick(30.0f, vec3(0, 1, 0));
  EXPECT_FLOAT_EQ(camera->m_PushKicks->GetKicks().back().strength, 20.0f);
  EXPECT_FLOAT_EQ(camera->m_OscillatingKicks->GetKicks().back().strength, 15.0f);

  // The kicks move the pose laid down by the view in the same frame.
  camera->SetView(0);
  Frames(30);
  camera->AddPushKick(100.0f, vec3(0, 1, 0), 0.5f, 0.92f);
  Frames(1);
  // `m_LastEye` is the eye as the view left it and `GetPosition` the eye after the kicks, so the
  // difference leaves out the chase's own movement. Outside the first-person view the strength of
  // 100 is not halved.
  const float kicked = camera->GetPosition().y - camera->m_LastEye.y;
  EXPECT_GT(kicked, 40.0f) << "the push kick lifts the eye over the chase's own pose";
  Frames(200);
  EXPECT_EQ(camera->m_PushKicks->GetCount(), 0u) << "a spent kick leaves the list";

  camera->SetTarget(nullptr);
  EXPECT_EQ(camera->GetRaceView(), 5);
  camera->AddPushKick(100.0f, vec3(0, 1, 0), 0.5f, 0.92f);
  EXPECT_EQ(camera->m_PushKicks->GetCount(), 0u) << "no push kick without a target";
}

TEST_F(RaceCameraEffectsGameTest, MudAndWaterSplatsPulseFadeAndPlayTheirSoundOnceInThreeSeconds) {
  ASSERT_TRUE(BootRace());
  camera->SetTarget(quad);
  Frames(200);  // past the first 3 s of the level clock
  CTools& tools = engine::Tools();
  const int sounds = MudSounds();
  camera->RequestMudSplat();
  Frames(1);
  EXPECT_EQ(tools.GetPostProcessFloat("f_player_hit"), 1.0f);
  EXPECT_EQ(tools.GetPostProcessFloat("f_splat_opacity"), 1.0f);
  Frames(1);
  EXPECT_EQ(tools.GetPostProcessFloat("f_player_hit"), 0.0f) << "the hit pulse lasts one update";
  camera->RequestMudSplat();
  Frames(1);
  EXPECT_EQ(MudSounds(), sounds + 1) << "two splats, one sound";
  // The waits run from the second splat: just over one second finds the opacity already falling,
  // just over two finds it at 0. Five extra frames keep the rounding of the step from deciding the
  // result.
  Frames(static_cast<int>(std::ceil(1.0f / Step())) + 5);
  EXPECT_LT(tools.GetPostProcessFloat("f_splat_opacity"), 1.0f) << "a second after the splat it fades";
  Frames(static_cast<int>(std::ceil(1.0f / Step())) + 5);
  EXPECT_EQ(tools.GetPostProcessFloat("f_splat_opacity"), 0.0f);

  camera->StartWaterSplat(1, 1, 1, 0, false);
  Frames(1);
  EXPECT_EQ(tools.GetPostProcessFloat("f_water_splat"), 0.0f) << "without the water layer only the splat shows";
  EXPECT_EQ(tools.GetPostProcessFloat("f_splat_opacity"), 1.0f);
  // The second argument is the life, 0 here. Such a splat still shows for the one update that
  // takes it up, because its end is tested at the next.
  camera->StartWaterSplat(1, 0, 1, 0, true);
  Frames(1);
  EXPECT_EQ(tools.GetPostProcessFloat("f_water_splat"), 1.0f);
  Frames(1);
  EXPECT_FALSE(IsWaterSplatActive()) << "a zero life ends at the next update";
  camera->m_SplatsEnabled = false;
  camera->StartWaterSplat(1, 4, 1, 0, true);
  EXPECT_FALSE(camera->m_WaterSplatRequest) << "a replay's camera holds the splats back";
}

TEST_F(RaceCameraEffectsGameTest, TheCrashViewRunsItsBlurScheduleAndRestoresTheGlowItFound) {
  ASSERT_TRUE(BootRace());
  camera->SetTarget(quad);
  CTools& tools = engine::Tools();
  tools.SetPostProcessFloat("f_glow_threshold", 0.7f);
  tools.SetPostProcessFloat("f_glow_factor", 0.3f);
  const float schedule[12] = {0, 10, 0, 0, 0, 0, 1, 2, 0.5f, 1, 3, 0.2f};
  std::copy(schedule, schedule + 12, quad->crash);
  camera->SetView(10);
  Frames(1);
  EXPECT_TRUE(mode->cinematic) << "the crash view runs its effects every frame";
  struct Case {
    float time, power;
  };
  // The expected powers fit the last six numbers of the schedule, 1, 2, 0.5, 1, 3 and 0.2. From 1
  // s the power climbs from 0 to 3 in 0.5 s, so 1.25 gives 1.5; it holds for 2 s, to 3.5, then
  // falls to 0.2 in 1 s, so 4.0 gives 3 - 2.8 / 2 = 1.6. Before and after that it rests at 0.2.
  for (const Case& c : {Case{0.9f, 0.2f}, Case{1.25f, 1.5f}, Case{2.5f, 3.0f}, Case{4.0f, 1.6f}, Case{5.0f, 0.2f}}) {
    camera->m_Cinematic.viewTime = c.time;
    camera->ApplyCrashEffects();
    EXPECT_NEAR(tools.GetPostProcessFloat("fMotionBlur_Power"), c.power, 1e-5f) << c.time;
  }
  // The threshold is spoilt on purpose, so the 0.7 set before the crash view began can only come
  // back through the restore when the view is left.
  tools.SetPostProcessFloat("f_glow_threshold", 5.0f);
  camera->SetView(0);
  EXPECT_FLOAT_EQ(tools.GetPostProcessFloat("f_glow_threshold"), 0.7f) << "left inside the glow window";
  EXPECT_FLOAT_EQ(tools.GetPostProcessFloat("f_glow_factor"), 0.3f);
  EXPECT_EQ(tools.GetPostProcessInt("i_disable_blurmask"), 0);
  EXPECT_FALSE(mode->cinematic);
}

TEST_F(RaceCameraEffectsGameTest, FixedViewsHoldDriftAndTurnTowardTheSlowMotionPoint) {
  ASSERT_TRUE(BootRace());
  camera->SetTarget(quad);
  Drive(60, 2500.0f);
  camera->SetView(14);
  const vec3 start = camera->m_LastEye;
  Drive(static_cast<int>(std::ceil(0.5f / Step())) + 10, 0.0f);
  // Even braking from 2500 to 0 over 0.5 s covers 2500 * 0.5 / 2 = 625. The quad stands still
  // meanwhile, so the camera's own leftover speed is what moves it, and ten spare frames let it
  // stop.
  EXPECT_NEAR((camera->m_LastEye - start).Length(), 625.0f, 25.0f) << "2500 cm/s coasts to a stop in 0.5 s";

  camera->SetView(0);
  Drive(30, 2000.0f);
  camera->m_SlowMotionLookPoint = quad->GetWorldPosition() + vec3(5000, 0, 0);
  Module()->TimerSetSpeedUp(0.5f);
  camera->SetView(15);
  Frames(1);
  const vec3 chase = camera->m_LastForward;
  // The vector runs from the point to the eye because the camera's forward vector points away from
  // what is seen. At half speed the chase direction and this one weigh the same, 0.5 each, and the
  // sum is brought back to unit length before the dot product.
  const vec3 toPoint = (camera->GetPosition() - camera->m_SlowMotionLookPoint);
  const vec3 expected = (chase * 0.5f + toPoint * (0.5f / toPoint.Length()));
  EXPECT_NEAR(Dot(camera->GetForwardVector(), expected * (1.0f / expected.Length())), 1.0f, 1e-4f);
  Module()->TimerSetSpeedUp(0.1f);
  const mtx43 frozen = camera->GetMatrix();
  Frames(3);
  EXPECT_EQ(camera->GetMatrix(), frozen) << "at a tenth of normal speed the camera freezes";
  Module()->TimerSetSpeedUp(1.0f);

  camera->SetTarget(nullptr);
  // With eye and look-at in one place there is no direction to normalise, so the view has to fall
  // back on +z.
  camera->m_FixedPosition = camera->m_FixedLookAt = vec3(10, 500, 10);
  camera->SetView(5);
  EXPECT_EQ(camera->GetForwardVector(), vec3(0, 0, 1));
}

}  // namespace
}  // namespace camera_test

namespace camera_test {
namespace {

class BundledCameraDataGameTest : public CameraGameFixture {
 protected:
  void CopyBundled(const std::string& path) {
    // Binary mode carries the bytes over unchanged. The assertion below ends this helper alone, so
    // after a missing file the calling test still goes on.
    std::ifstream in(std::string(ZX_TEST_DATA_DIR) + "/../../data/Zephyrix/" + path, std::ios::binary);
    ASSERT_TRUE(in.good()) << path;
    std::stringstream text;
    text << in.rdbuf();
    WriteDataFile(path, text.str());
  }
};

TEST_F(BundledCameraDataGameTest, TheGamesCameraFilesReadIntoTheRaceCamera) {
  for (const char* path : {"Data/Camera/GameCameraManager.scr", "NitroEffectsParams.scr", "IntroCamera.scr",
                           "Data/Meshes/cameras.mdesc"}) {
    CopyBundled(path);
  }
  ASSERT_TRUE(BootRace());
  camera->SetTarget(quad);
  EXPECT_EQ(camera->m_SpecialCameraFOV, (std::vector<float>{75.0f, 60.0f, 90.0f}));
  EXPECT_NEAR(camera->m_MidSpeed, 2000.0f, 0.01f);
  EXPECT_NEAR(camera->m_MaxSpeed, 5000.0f, 0.01f);
  EXPECT_TRUE(camera->m_RadialBlur.enabled);
  EXPECT_EQ(camera->m_RadialBlur.samples, 10);
  EXPECT_EQ(camera->m_NitroKick.mode, 1);
  EXPECT_EQ(camera->m_NitroKickFullStrength, 5.0f);
  EXPECT_EQ(camera->m_SpecialCameraElements.size(), 3u) << "cam01 to cam03; cam03 has no target element";
  EXPECT_EQ(camera->m_SpecialCameraElements.back().second, -1);

  // 3852 picks special camera 1, whose field of view is slot 0 of the table above, 75; 3000 picks
  // none and gives 0.
  camera->SelectSpecialCamera(3852);
  Frames(1);
  EXPECT_FLOAT_EQ(camera->GetFOV(), 75.0f) << "special camera 1 takes its own field of view";
  const vec3 eye = camera->GetPosition() - quad->GetWorldPosition();
  EXPECT_NEAR((eye - vec3(250, 120, -300)).Length(), 0.0f, 1.0f) << "its eye rides fixed to the quad";
  camera->SelectSpecialCamera(3000);
  EXPECT_EQ(camera->m_SpecialCamera, 0);
}

}  // namespace
}  // namespace camera_test
