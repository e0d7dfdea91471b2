// The race mode's developer keys on the booted Oval, pressed through the
// engine's key input: the session keys, the timers, the camera shake and the
// arena pointer's size, none of them without the debug keys switched on.
#include <gtest/gtest.h>

#include "games/GameEngine/GameClassLookup.h"
#include "games/RoriRUR/Game/Debug/DeveloperOptions.h"
#include "games/RoriRUR/Game/Game/Game.h"
#include "platform/engine/media/game_requests.h"
#include "platform/engine/services/devices.h"
#include "race/Cameras/CamerasManager.h"
#include "race/Cameras/CarCameraOffRoad.h"
#include "race/GameModes/ModeWidgetFaces.h"
#include "tests/race/AI/OvalRaceFixture.h"

namespace dev_keys_test {
namespace {

// The arena pointer comes with the HUD; here it only keeps its size.
class TestPointerHud : public GameObject, public IRaceArenaPointerScale {
 public:
  static CRTTIGameScript<TestPointerHud> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void ScaleArenaPointer(float delta) override { scale += delta; }
  float scale = 1.0f;
};
CRTTIGameScript<TestPointerHud> TestPointerHud::s_RTTI("TestPointerHud", 0x2FF22, &NoRTTIFields, &GameObject::s_RTTI);

constexpr int kCtrl = 0x1D, kShift = 0x2A;
constexpr int kKey3 = 0x04, kKey4 = 0x05, kKey7 = 0x08, kKeySlash = 0x35, kKeyPad0 = 0x52;

class RaceDeveloperKeysGameTest : public ai_test::OvalRaceFixture {
 protected:
  void SetUp() override {
    OvalRaceFixture::SetUp();
    names.names["HUDManagerKelvo"] = &TestPointerHud::s_RTTI;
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
  TestPointerHud* Hud() {
    if (auto* hud = dynamic_cast<TestPointerHud*>(FindLiveObjectOfClass("HUDManagerKelvo"))) return hud;
    return dynamic_cast<TestPointerHud*>(Module()->CreateObject(&TestPointerHud::s_RTTI, true, nullptr));
  }
};

TEST_F(RaceDeveloperKeysGameTest, ShakeTimersAndPointerKeysActOnlyWithTheDebugKeysOn) {
  GameModeKelvo* mode = BootOval(1, 1);
  ASSERT_NE(mode, nullptr);
  RunToStart(mode);
  CarCameraOffRoad* camera = CamerasManagerKelvo::GetRaceCamera();
  TestPointerHud* hud = Hud();
  ASSERT_TRUE(camera && hud);
  IRaceModeRacer* player = mode->GetLocalRacer();
  ASSERT_NE(player, nullptr);

  const unsigned shakes = camera->GetShakeCount();
  PressAll();
  EXPECT_EQ(camera->GetShakeCount(), shakes);
  EXPECT_FALSE(engine::GameRequests().timersStopped);
  EXPECT_FLOAT_EQ(hud->scale, 1.0f);

  g_DeveloperOptions.EnableDebugKeys = true;
  PressAll();
  EXPECT_GT(camera->GetShakeCount(), shakes) << "keypad 0 shakes the race camera";
  EXPECT_TRUE(engine::GameRequests().timersStopped) << "'/' stands the engine's timers still";
  EXPECT_NEAR(hud->scale, 0.95f, 1e-5f) << "Shift+3 grows the pointer, Shift+4 shrinks it";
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

}  // namespace
}  // namespace dev_keys_test
