// The race follow camera behind a real quad: the bundled Oval booted on the
// race game's single-player module with real quads as the racers, the
// camera manager made by the module, the race run frame by frame.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "games/RoriRUR/Game/Debug/DeveloperOptions.h"
#include "games/RoriRUR/Game/Object/Spawner.h"
#include "platform/engine/services/devices.h"
#include "race/AI/TarskAI.h"
#include "race/Cameras/CamerasManager.h"
#include "race/Cameras/CarCameraOffRoad.h"
#include "race/Game/KelvoForceFeedbackManager.h"
#include "race/Quad/RaceCarQuad.h"
#include "tests/race/AI/OvalAutopilot.h"
#include "tests/race/AI/OvalRaceFixture.h"

// A quad that carries an object, as no race quad does.
class CarryingQuad : public RaceCarQuad {
 public:
  static CRTTIGameScript<CarryingQuad> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  IGSObject* GetAttachedObject() const override { return carried; }
  // Null until a test sets it, so the quad starts out like an ordinary race quad. It is a borrowed
  // pointer; nothing here frees it.
  IGSObject* carried = nullptr;
};
CRTTIGameScript<CarryingQuad> CarryingQuad::s_RTTI("CarryingQuad", 0x2FCB1, &NoRTTIFields, &RaceCarQuad::s_RTTI);

namespace camera_test {
namespace {

// NaN has to be caught here: ordering comparisons with it are false, so `std::min` and `std::max`
// in the loops below would pass over a NaN distance without a trace.
bool Finite(const vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

class RaceCameraOvalGameTest : public ai_test::OvalRaceFixture {
 protected:
  void SetUp() override {
    OvalRaceFixture::SetUp();
    names.names["RaceCarQuad"] = &RaceCarQuad::s_RTTI;
    // The rival is made as a plain quad here, with no rider of its own, so a test can hold its
    // throttle. The entries have to be in place before the race boots.
    names.names["TarskAI"] = &RaceCarQuad::s_RTTI;
    names.names["CamerasManager"] = &CamerasManagerKelvo::s_RTTI;
    names.names["CForceFeedbackManager"] = &KelvoForceFeedbackManager::s_RTTI;
  }
};

TEST_F(RaceCameraOvalGameTest, TheChaseFollowsARealQuadRidingOffAcrossTheOvalWithAFinitePoseEveryFrame) {
  ai_test::TestRecordingRace* mode = BootOval(1, 1);
  ASSERT_NE(mode, nullptr);
  CarCameraOffRoad* camera = CamerasManagerKelvo::GetRaceCamera();
  ASSERT_NE(camera, nullptr) << "the module's camera manager made the race camera";
  RaceCarQuad* ai = nullptr;
  for (IRaceModeRacer* racer : mode->GetRacers()) {
    if (auto* quad = dynamic_cast<RaceCarQuad*>(racer); quad && racer->IsAIRacer()) ai = quad;
  }
  ASSERT_NE(ai, nullptr);
  RunToStart(mode);
  ASSERT_TRUE(mode->IsRacing());
  BrimelModuleSingle* module = Single();
  ASSERT_NE(module, nullptr);
  auto* manager = dynamic_cast<CamerasManagerKelvo*>(module->GetCamerasManager());
  ASSERT_NE(manager, nullptr);
  // The race is seen through the race camera, as the race's start shows it.
  manager->SetViewCamera(0);
  ASSERT_EQ(module->GetMainCamera(), camera);
  camera->SetTarget(ai);
  EXPECT_NE(camera->GetViewedCar(), nullptr) << "the quad is seen through its camera view";

  const vec3 start = ai->GetWorldPosition();
  float travelled = 0.0f, nearest = 1e9f, farthest = 0.0f;
  vec3 last = start;
  int behind = 0;
  // Full throttle straight ahead leaves the Oval's ground after some 7 s.
  constexpr int kFrames = 400;
  for (int frame = 1; frame <= kFrames; ++frame) {
    // Throttle held as a rider would hold it, set again before every frame.
    ai->Accelerate(1.0f, true);
    Frames(1);
    const vec3 eye = camera->GetPosition();
    ASSERT_TRUE(Finite(eye) && Finite(camera->GetForwardVector()) && std::isfinite(camera->GetFOV()))
        << "frame " << frame;
    const vec3 at = ai->GetWorldPosition();
    travelled += (at - last).Length();
    last = at;
    const float distance = (at - eye).Length();
    // The first 60 frames are left out, as the camera has just been moved to this quad and has to
    // swing over. That leaves 340 frames, of which more than 340 * 8 / 10 = 272 must have the eye
    // behind.
    if (frame > 60) {
      nearest = std::min(nearest, distance), farthest = std::max(farthest, distance);
      // The vector runs from the eye to the quad; a positive product with the quad's forward means
      // that the eye is behind it.
      if (Dot(at - eye, ai->GetForwardVector()) > 0.0f) ++behind;
    }
  }
  EXPECT_GT(travelled, 3000.0f) << "the quad rode off";
  EXPECT_GT(nearest, 50.0f);
  EXPECT_LT(farthest, 2000.0f) << "the chase keeps up";
  EXPECT_GT(behind, (kFrames - 60) * 8 / 10) << "and hangs behind the quad";
  EXPECT_EQ(camera->GetRaceView(), 0);
}

TEST_F(RaceCameraOvalGameTest, TheChaseDefaultsSpareAVehicleCarryingAnObjectAllButTheBumpPower) {
  // Replaces the plain quad entered by the set-up, and has to do so before the boot makes the
  // rival.
  names.names["TarskAI"] = &CarryingQuad::s_RTTI;
  ai_test::TestRecordingRace* mode = BootOval(1, 1);
  ASSERT_NE(mode, nullptr);
  CarCameraOffRoad* camera = CamerasManagerKelvo::GetRaceCamera();
  ASSERT_NE(camera, nullptr);
  auto* player = dynamic_cast<RaceCarQuad*>(mode->GetLocalRacer());
  CarryingQuad* carrier = nullptr;
  for (IRaceModeRacer* racer : mode->GetRacers()) {
    if (auto* quad = dynamic_cast<CarryingQuad*>(racer)) carrier = quad;
  }
  ASSERT_NE(player, nullptr);
  ASSERT_NE(carrier, nullptr);
  EXPECT_EQ(player->GetAttachedObject(), nullptr) << "the race quads carry nothing";
  carrier->carried = player;
  // 7 is none of the chase defaults, so a 7 that survives shows a member left alone.
  auto scramble = [camera] {
    camera->m_BumpPower[0] = camera->m_BumpPower[1] = 7.0f;
    camera->m_SpeedFOV[2] = 7.0f;
    camera->m_MaxSpeed = 7.0f;
    camera->m_UpBias = vec3(7.0f, 7.0f, 7.0f);
  };
  struct Case {
    RaceCarQuad* target;
    bool chaseSet;
  };
  for (const Case& c : {Case{player, true}, Case{carrier, false}}) {
    camera->SetTarget(c.target);
    // Scrambled after `SetTarget`, so anything that call writes is wiped and the values read below
    // come from `ApplyChaseDefaults` alone. The player ends with 1, 110 and 5000; the carrier gets
    // the bump power back to 1 and keeps its 7s elsewhere.
    scramble();
    camera->ApplyChaseDefaults();
    EXPECT_FLOAT_EQ(camera->m_BumpPower[0], 1.0f);
    EXPECT_FLOAT_EQ(camera->m_BumpPower[1], 1.0f);
    EXPECT_FLOAT_EQ(camera->m_SpeedFOV[2], c.chaseSet ? 110.0f : 7.0f) << c.chaseSet;
    EXPECT_FLOAT_EQ(camera->m_MaxSpeed, c.chaseSet ? 5000.0f : 7.0f) << c.chaseSet;
    EXPECT_FLOAT_EQ(camera->m_UpBias.y, c.chaseSet ? 1.0f : 7.0f) << c.chaseSet;
  }
}

// The same race with the real AI rider on the real quad: nothing but its own
// controller rides it round.
class RaceCameraAIOvalTest : public RaceCameraOvalGameTest {
 protected:
  void SetUp() override {
    RaceCameraOvalGameTest::SetUp();
    // Has to follow the set-up above, which enters a plain quad under `TarskAI`; the test below
    // then looks for a real `TarskAI` among the racers.
    UseRealQuads();
  }
};

TEST_F(RaceCameraAIOvalTest, TheChaseFollowsAnAIQuadRoundTheOvalWithAFinitePoseEveryFrame) {
  ai_test::TestRecordingRace* mode = BootOval(1, 1);
  ASSERT_NE(mode, nullptr);
  CarCameraOffRoad* camera = CamerasManagerKelvo::GetRaceCamera();
  ASSERT_NE(camera, nullptr);
  TarskAI* ai = nullptr;
  for (IRaceModeRacer* racer : mode->GetRacers()) {
    if (auto* quad = dynamic_cast<TarskAI*>(racer)) ai = quad;
  }
  ASSERT_NE(ai, nullptr) << "the race made its rival as a real AI quad";
  RunToStart(mode);
  ASSERT_TRUE(mode->IsRacing());
  auto* manager = dynamic_cast<CamerasManagerKelvo*>(Single()->GetCamerasManager());
  ASSERT_NE(manager, nullptr);
  manager->SetViewCamera(0);
  camera->SetTarget(ai);

  float nearest = 1e9f, farthest = 0.0f;
  float leftmost = 1e9f, rightmost = -1e9f, lowest = 1e9f, highest = -1e9f;
  int frame = 0;
  // A lap of the Oval takes the AI some 15 s; a minute is ample.
  for (; frame < 3000 && !ai->HasFinished(); ++frame) {
    Frames(1);
    const vec3 eye = camera->GetPosition();
    ASSERT_TRUE(Finite(eye) && Finite(camera->GetForwardVector()) && std::isfinite(camera->GetFOV()))
        << "frame " << frame;
    const vec3 at = ai->GetWorldPosition();
    // The extremes are taken from the first frame on, the distances only after frame 60, when the
    // camera has had time to reach its new target.
    leftmost = std::min(leftmost, at.x), rightmost = std::max(rightmost, at.x);
    lowest = std::min(lowest, at.z), highest = std::max(highest, at.z);
    if (frame > 60) {
      const float distance = (at - eye).Length();
      nearest = std::min(nearest, distance), farthest = std::max(farthest, distance);
    }
  }
  EXPECT_TRUE(ai->HasFinished()) << "the AI rode its lap round the Oval in " << frame << " frames";
  // Round the whole Oval: both straights and both bends were ridden.
  EXPECT_GT(rightmost - leftmost, 5000.0f);
  EXPECT_GT(highest - lowest, 5000.0f);
  EXPECT_GT(nearest, 50.0f);
  EXPECT_LT(farthest, 2000.0f) << "the chase kept up through the bends";
  EXPECT_EQ(camera->GetRaceView(), 0);
}

}  // namespace
}  // namespace camera_test

namespace camera_test {
namespace {

// The race mode moves the booted race camera: the player's quad at the
// start, the next or previous racer still driving when asked, and back.
TEST_F(RaceCameraOvalGameTest, TheDevelopersF1KeysSwitchTheRaceCameraToItsFreeViewAndBack) {
  ai_test::TestRecordingRace* mode = BootOval(1, 1);
  ASSERT_NE(mode, nullptr);
  CarCameraOffRoad* camera = CamerasManagerKelvo::GetRaceCamera();
  ASSERT_NE(camera, nullptr);
  RunToStart(mode);
  constexpr int kKeyF1 = 0x3B, kKeyCtrl = 0x1D, kFreeView = 12;
  // Key down and key up each get a frame of their own; injected together, the press could be over
  // before a frame reads the keys.
  const auto press = [&](int key) {
    engine::Devices().InjectKey(key, true);
    Frames(1);
    engine::Devices().InjectKey(key, false);
    Frames(1);
  };
  const int raceView = camera->GetRaceView();
  // A race that was already in the free view would make the switch below prove nothing.
  ASSERT_NE(raceView, kFreeView);
  engine::Devices().InjectKey(kKeyCtrl, true);
  press(kKeyF1);
  engine::Devices().InjectKey(kKeyCtrl, false);
  EXPECT_EQ(camera->GetRaceView(), raceView) << "no developer key without the debug keys";
  // This option is global and outlives the test, so it is turned off again at the end. The same
  // Ctrl+F1 as before now reaches view 12, and F1 alone then goes back to the view remembered in
  // `m_ReturnView`.
  g_DeveloperOptions.EnableDebugKeys = true;
  engine::Devices().InjectKey(kKeyCtrl, true);
  press(kKeyF1);
  engine::Devices().InjectKey(kKeyCtrl, false);
  Frames(1);
  EXPECT_EQ(camera->GetRaceView(), kFreeView);
  press(kKeyF1);
  EXPECT_EQ(camera->GetRaceView(), camera->m_ReturnView);
  EXPECT_NE(camera->GetRaceView(), kFreeView);
  g_DeveloperOptions.EnableDebugKeys = false;
}

TEST_F(RaceCameraOvalGameTest, TheRaceModeMovesTheRaceCameraFromRacerToRacerAndBackToThePlayer) {
  ai_test::TestRecordingRace* mode = BootOval(1, 2);
  ASSERT_NE(mode, nullptr);
  CarCameraOffRoad* camera = CamerasManagerKelvo::GetRaceCamera();
  CarCameraOffRoad* second = CamerasManagerKelvo::GetSecondRaceCamera();
  ASSERT_NE(camera, nullptr);
  ASSERT_NE(second, nullptr);
  IRaceModeRacer* player = mode->GetLocalRacer();
  ASSERT_NE(player, nullptr);
  ASSERT_EQ(mode->GetRacerCount(), 3);
  EXPECT_EQ(camera->GetTarget(), player->GetRacerObject()) << "both race cameras follow the new local racer";
  EXPECT_EQ(second->GetTarget(), player->GetRacerObject());
  EXPECT_EQ(mode->GetViewedRacer(), player);
  RunToStart(mode);
  Frames(5);

  const std::vector<IRaceModeRacer*> order = mode->GetRacers();
  // Gives a racer's place in the order, or 3, the length of the list, if he is not in it.
  const auto at = [&](IRaceModeRacer* racer) {
    return static_cast<int>(std::find(order.begin(), order.end(), racer) - order.begin());
  };
  const int start = at(player);
  mode->CycleCameraTargetNext();
  IRaceModeRacer* next = order[static_cast<size_t>((start + 1) % 3)];
  EXPECT_EQ(camera->GetTarget(), next->GetRacerObject()) << "the real camera moved on";
  EXPECT_EQ(camera->GetViewedCar(), camera_hooks::AsCameraTarget(next->GetRacerObject()));
  EXPECT_EQ(mode->GetViewedRacer(), next);
  EXPECT_TRUE(mode->IsViewedRacer(next));
  EXPECT_FALSE(mode->IsViewedRacer(player));
  Frames(3);
  // One step on and two back from `start` is `start - 1`, written as `(start + 2) % 3` to stay
  // non-negative: starting at 0 the camera goes 1, 0, 2.
  mode->CycleCameraTargetPrevious();
  mode->CycleCameraTargetPrevious();
  EXPECT_EQ(camera->GetTarget(), order[static_cast<size_t>((start + 2) % 3)]->GetRacerObject()) << "wrapping round";
  mode->FocusCameraOnLocalRacer();
  EXPECT_EQ(camera->GetTarget(), player->GetRacerObject());

  // With one racer still driving there is nobody else to look at.
  for (IRaceModeRacer* racer : order) {
    // A finish time takes a racer out of those still driving, so the step on below finds the
    // player alone and leaves the camera on him.
    if (racer != player) racer->SetFinishTime(1.0f);
  }
  mode->CycleCameraTargetNext();
  EXPECT_EQ(camera->GetTarget(), player->GetRacerObject());

  // Clocks reset (a load, a network start): the camera looks out from above
  // the first start spawner along its axes.
  ASSERT_FALSE(mode->GetSpawners().empty());
  const Spawner* first = mode->GetSpawners().front();
  mode->ResetRaceClocks();
  const vec3 expected = first->GetWorldPosition() + first->GetUpVector() * 500.0f;
  // The 500 runs along the spawner's own up vector, so on a tilted start the eye moves with the
  // tilt and not straight up.
  EXPECT_NEAR((camera->GetPosition() - expected).Length(), 0.0f, 0.01f);
  EXPECT_NEAR(Dot(camera->GetForwardVector(), first->GetForwardVector()), 1.0f, 1e-3f);
}

}  // namespace
}  // namespace camera_test

namespace camera_test {
namespace {

// The race as the program runs it ("-level Oval"): after the opening film the
// race camera is the level's viewer, and while the player's quad is ridden by
// keys it frames that quad from behind and above, looking a little down.
class RaceCameraProgramTest : public ai_test::OvalRaceFixture {
 protected:
  void SetUp() override {
    OvalRaceFixture::SetUp();
    // The substitutes entered by the fixture are dropped, so that the boot makes the classes the
    // program itself would make.
    names.names.clear();
  }
};

TEST_F(RaceCameraProgramTest, TheRaceCameraFramesThePlayersQuadFromBehindAndAboveAsItIsRidden) {
  CopyBundledData();
  BootAsTheProgram();
  RunThroughIntroFilm();
  GameModeKelvo* mode = CurrentRaceMode();
  ASSERT_NE(mode, nullptr);
  auto* player = dynamic_cast<RaceCar*>(mode->GetLocalRacer());
  ASSERT_NE(player, nullptr);
  auto* module = dynamic_cast<BrimelModule*>(mode->GetLevel());
  ASSERT_NE(module, nullptr);
  // The pilot steers by a line read from the level's own text; without one it has nothing to
  // follow, so the test stops at the next check.
  test_support::OvalAutopilot pilot(BundledDataText("Data/Maps/Oval/Oval.exp"));
  ASSERT_TRUE(pilot.HasLine());
  int framed = 0, racing = 0;
  float travelled = 0.0f;
  vec3 last = player->GetWorldPosition();
  for (int frame = 0; frame < 60 * 25; ++frame) {
    // Steering comes before the frame so that the keys act in it. The pilot also steps while no
    // race is on, and those frames are skipped by the `continue` below.
    pilot.Step(*mode, *player);
    Frames(1);
    if (!mode->IsRacing()) continue;
    const IBaseCamera* camera = module->GetCurrentViewer();
    ASSERT_EQ(camera, CamerasManagerKelvo::GetRaceCamera()) << "frame " << frame;
    ++racing;
    const vec3 at = player->GetWorldPosition();
    travelled += (at - last).Length();
    last = at;
    // The camera's forward vector points away from what it sees, so it is turned round to get the
    // line of sight.
    const vec3 view = camera->GetForwardVector() * -1.0f;
    const vec3 eye = camera->GetPosition();
    const vec3 screen = camera->PointToScreen(at);
    const bool onScreen = screen.x > 0.0f && screen.x < camera->GetScreenWidth() && screen.y > 0.0f &&
                          screen.y < camera->GetScreenHeight();
    const bool behindAndAbove = Dot(at - eye, player->GetForwardVector()) > 0.0f && eye.y > at.y;
    // A sight line with y between -0.7 and 0 dips by at most about 44 degrees. All the conditions
    // must hold in the same frame for it to count.
    if (camera->IsInFrustum(at, 0.0f) && onScreen && behindAndAbove && view.y < 0.0f && view.y > -0.7f) ++framed;
  }
  pilot.Release();
  // More than 900 of the 1500 frames must be raced, which keeps the share below from being judged
  // on a handful: with 1000 racing frames more than 950 must be framed.
  ASSERT_GT(racing, 60 * 15) << "the race started";
  EXPECT_GT(travelled, 10000.0f) << "the quad was ridden";
  EXPECT_GT(framed, racing * 95 / 100) << framed << " of " << racing << " racing frames";
}

}  // namespace
}  // namespace camera_test
