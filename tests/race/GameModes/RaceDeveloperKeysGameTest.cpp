// The race mode's developer keys on the booted Oval, pressed through the
// engine's key input: the session keys, the timers, the camera shake and the
// arena pointer's size, none of them without the debug keys switched on.
#include <gtest/gtest.h>

#include <utility>

#include "games/GameEngine/GameClassLookup.h"
#include "games/RoriRUR/Game/Debug/DeveloperOptions.h"
#include "games/RoriRUR/Game/Game/Game.h"
#include "platform/engine/media/game_requests.h"
#include "platform/engine/services/devices.h"
#include "race/AI/TarskAI.h"
#include "race/Cameras/CamerasManager.h"
#include "race/Cameras/CarCameraOffRoad.h"
#include "tests/race/AI/OvalRaceFixture.h"
#include "race/HUD/HUDManager.h"
#include "race/HUD/Widgets/Modes/HUDArenaPointer.h"

namespace dev_keys_test {
namespace {

constexpr int kCtrl = 0x1D, kShift = 0x2A;
constexpr int kKey3 = 0x04, kKey4 = 0x05, kKey7 = 0x08, kKeySlash = 0x35, kKeyPad0 = 0x52;
constexpr int kKeyF = 0x21, kKeyF1 = 0x3B, kKeyW = 0x11, kKeyE = 0x12, kKeyR = 0x13, kKeyX = 0x2D;
constexpr int kDebugView = 12;

class RaceDeveloperKeysGameTest : public ai_test::OvalRaceFixture {
 protected:
  void SetUp() override {
    OvalRaceFixture::SetUp();
  }
  void TearDown() override {
    g_DeveloperOptions.EnableDebugKeys = false;
    g_GameDeveloperState.timersStopped = false;
    OvalRaceFixture::TearDown();
  }
  void Press(int key, int held = 0) {
    if (held) engine::Devices().InjectKey(held, true);
    engine::Devices().InjectKey(key, true);
    Frames(1);
    engine::Devices().InjectKey(key, false);
    if (held) engine::Devices().InjectKey(held, false);
    Frames(1);
  }
  // Every key of the test once, from the engine's key input.
  void PressAll() {
    Press(kKeyPad0);
    Press(kKeySlash);
    Press(kKey3, kShift);
    Press(kKey4, kShift);
    Press(kKey4, kShift);
  }
  // A key held down over `frames` frames, then let go.
  void Hold(int key, int frames, int held = 0) {
    if (held) engine::Devices().InjectKey(held, true);
    engine::Devices().InjectKey(key, true);
    Frames(frames);
    engine::Devices().InjectKey(key, false);
    if (held) engine::Devices().InjectKey(held, false);
    Frames(1);
  }
  // The AI racers whose flag is set, and all of them.
  static std::pair<int, int> FlaggedAI(GameModeKelvo* mode) {
    int flagged = 0, all = 0;
    for (IRaceModeRacer* racer : mode->GetRacers()) {
      auto* ai = dynamic_cast<TarskAI*>(racer->GetRacerObject());
      if (!ai) continue;
      ++all;
      if (ai->IsAI()) ++flagged;
    }
    return {flagged, all};
  }
  // The HUD layout's own arrow.
  HUDArenaPointer* Pointer() {
    auto* hud = dynamic_cast<HUDManagerKelvo*>(Module()->GetHUDManager());
    return hud ? hud->GetArenaPointer() : nullptr;
  }
};

TEST_F(RaceDeveloperKeysGameTest, ShakeTimersAndPointerKeysActOnlyWithTheDebugKeysOn) {
  GameModeKelvo* mode = BootOval(1, 1);
  ASSERT_NE(mode, nullptr);
  RunToStart(mode);
  CarCameraOffRoad* camera = CamerasManagerKelvo::GetRaceCamera();
  HUDArenaPointer* pointer = Pointer();
  ASSERT_TRUE(camera && pointer);
  IRaceModeRacer* player = mode->GetLocalRacer();
  ASSERT_NE(player, nullptr);

  const unsigned shakes = camera->GetShakeCount();
  PressAll();
  EXPECT_EQ(camera->GetShakeCount(), shakes);
  EXPECT_FALSE(engine::GameRequests().timersStopped);
  EXPECT_FLOAT_EQ(pointer->GetPointerScale(), 1.0f);

  g_DeveloperOptions.EnableDebugKeys = true;
  PressAll();
  EXPECT_GT(camera->GetShakeCount(), shakes) << "keypad 0 shakes the race camera";
  EXPECT_TRUE(engine::GameRequests().timersStopped) << "'/' stands the engine's timers still";
  EXPECT_NEAR(pointer->GetPointerScale(), 0.95f, 1e-5f) << "Shift+3 grows the pointer, Shift+4 shrinks it";
  EXPECT_FALSE(player->HasFinished()) << "Shift+3 is not the finishing 3";
  Press(kKeySlash);
  EXPECT_FALSE(engine::GameRequests().timersStopped) << "and sets them going again";
  Press(kKey3);
  EXPECT_TRUE(player->HasFinished());
}

// Ctrl+7 leaves the race for the main menu the way the game's own return goes.
TEST_F(RaceDeveloperKeysGameTest, CtrlSevenGoesBackToTheMainMenu) {
  GameModeKelvo* mode = BootOval(1, 1);
  ASSERT_NE(mode, nullptr);
  RunToStart(mode);
  auto* menu = dynamic_cast<kelvo_test::TestMainMenu*>(g_GameMenuModules.mainMenuModule);
  ASSERT_NE(menu, nullptr);
  Press(kKey7, kCtrl);
  EXPECT_EQ(menu->returnReason, -1);
  g_DeveloperOptions.EnableDebugKeys = true;
  Press(kKey7, kCtrl);
  EXPECT_EQ(menu->returnReason, 0);
}

// F clears the AI flag of every AI racer once the race is under way, and
// sets it again; before the start and on the player's quad it changes nothing.
TEST_F(RaceDeveloperKeysGameTest, FTogglesTheAIFlagOfTheAIRacersInTheRace) {
  UseRealQuads();
  GameModeKelvo* mode = BootOval(1, 2);
  ASSERT_NE(mode, nullptr);
  g_DeveloperOptions.EnableDebugKeys = true;
  ASSERT_FALSE(mode->IsRacing());
  Press(kKeyF);
  EXPECT_EQ(FlaggedAI(mode), std::make_pair(2, 2)) << "not before the race";
  RunToStart(mode);
  ASSERT_TRUE(mode->IsRacing());
  auto* player = dynamic_cast<RaceCar*>(mode->GetLocalRacer()->GetRacerObject());
  ASSERT_NE(player, nullptr);
  Press(kKeyF);
  EXPECT_EQ(FlaggedAI(mode), std::make_pair(0, 2));
  EXPECT_FALSE(player->IsAI());
  Press(kKeyF);
  EXPECT_EQ(FlaggedAI(mode), std::make_pair(2, 2)) << "the cleared racers are found again";
  EXPECT_FALSE(player->IsAI()) << "the player's quad never becomes an AI";
}

// The race car's own keys reach every quad of the race: ';' gives a power
// play level and 6 blows the quad up, only with the debug keys on.
TEST_F(RaceDeveloperKeysGameTest, TheRaceCarsKeysGivePowerPlayAndBlowTheQuadsUp) {
  constexpr int kKeySemicolon = 0x27, kKey6 = 0x07;
  UseRealQuads();
  GameModeKelvo* mode = BootOval(1, 1);
  ASSERT_NE(mode, nullptr);
  RunToStart(mode);
  auto* player = dynamic_cast<RaceCar*>(mode->GetLocalRacer()->GetRacerObject());
  ASSERT_NE(player, nullptr);
  const int level = player->GetPowerPlayLevel();
  Press(kKeySemicolon);
  Press(kKey6);
  EXPECT_EQ(player->GetPowerPlayLevel(), level);
  EXPECT_EQ(player->GetRespawnReasonInProgress(), 0);
  g_DeveloperOptions.EnableDebugKeys = true;
  Press(kKeySemicolon);
  EXPECT_EQ(player->GetPowerPlayLevel(), level + 1);
  engine::Devices().InjectKey(kKey6, true);
  Frames(1);
  EXPECT_NE(player->GetRespawnReasonInProgress(), 0) << "6 blows the quad up";
  engine::Devices().InjectKey(kKey6, false);
}

// In the race camera's developer orbit the movement keys steer the orbit
// while held, Shift moves the point looked at, R leaves the target's heading
// and Shift+X brings the point back; in the race view they do none of that.
TEST_F(RaceDeveloperKeysGameTest, TheDeveloperOrbitMovesWhileItsKeysAreHeld) {
  UseRealQuads();
  GameModeKelvo* mode = BootOval(1, 1);
  ASSERT_NE(mode, nullptr);
  RunToStart(mode);
  CarCameraOffRoad* camera = CamerasManagerKelvo::GetRaceCamera();
  auto* manager = dynamic_cast<CamerasManagerKelvo*>(Single()->GetCamerasManager());
  ASSERT_TRUE(camera && manager);
  // The race is seen through the race camera, as the race's start shows it.
  manager->SetViewCamera(0);
  ASSERT_EQ(Single()->GetMainCamera(), camera);
  g_DeveloperOptions.EnableDebugKeys = true;
  const float distance = camera->m_OrbitDistance;
  Hold(kKeyW, 10);
  EXPECT_FLOAT_EQ(camera->m_OrbitDistance, distance) << "only in the developer orbit";

  Press(kKeyF1, kCtrl);
  ASSERT_EQ(camera->GetRaceView(), kDebugView);
  Hold(kKeyW, 10);
  const float closer = camera->m_OrbitDistance;
  EXPECT_LT(closer, distance) << "W closes in";
  Frames(5);
  EXPECT_FLOAT_EQ(camera->m_OrbitDistance, closer) << "and stops when let go";

  camera->m_OrbitPanSpeed[2] = 1.0f;
  const float height = camera->m_OrbitHeight;
  Hold(kKeyE, 10, kShift);
  EXPECT_GT(camera->m_OrbitPan.y, 0.0f) << "Shift+E raises the point looked at";
  EXPECT_FLOAT_EQ(camera->m_OrbitHeight, height) << "not the orbit";
  Press(kKeyX, kShift);
  EXPECT_FLOAT_EQ(camera->m_OrbitPan.y, 0.0f);

  ASSERT_TRUE(camera->m_OrbitFollowTarget);
  Press(kKeyR);
  EXPECT_FALSE(camera->m_OrbitFollowTarget);
  Press(kKeyR);
  EXPECT_TRUE(camera->m_OrbitFollowTarget);

  g_DeveloperOptions.EnableDebugKeys = false;
  Hold(kKeyW, 10);
  EXPECT_FLOAT_EQ(camera->m_OrbitDistance, closer) << "nothing without the debug keys";
}

}  // namespace
}  // namespace dev_keys_test
