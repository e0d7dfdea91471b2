#pragma once
// Settings with a small action list of their own, a fake game, a scratch
// write directory for profile files holding the data folder the game reads,
// and a fresh engine per test.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "foundation/ScriptCache.h"
#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Settings/DefaultSettings.h"
#include "games/RoriRUR/Game/Debug/DeveloperOptions.h"
#include "games/RoriRUR/Game/Input/GameInputController.h"
#include "games/RoriRUR/Game/Input/InputSettings.h"
#include "games/RoriRUR/Game/Levels/RunningLevel.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "platform/engine/services/devices.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/core/process_binding.h"
#include "platform/engine/core/rtti.h"
#include "platform/engine/services/tools.h"
#include "platform/filesystem/fs.h"
#include "tests/support/TestDataDir.h"

namespace input_test {

// Keys of the test presets (scan codes).
inline constexpr int kUp = 200;
inline constexpr int kDown = 208;
inline constexpr int kSpace = 57;
inline constexpr int kCtrl = 29;
inline constexpr int kW = 17;
inline constexpr int kEnter = 28;
inline constexpr int kF5 = 63;
inline constexpr int kPadA = 0xF00;
inline constexpr int kActionCount = 20;
inline constexpr int kMenuAction = 5;  // listener group 2

inline InputSetting* Key(int code, int device = InputDevices::kKeyboard) {
  auto* binding = new InputSettingDigital;
  binding->m_Device = device;
  binding->m_Code = code;
  return binding;
}

inline InputSetting* Axis(int axis, int direction, int mode = 1) {
  auto* binding = new InputSettingAnalog;
  binding->m_Device = 0;
  binding->m_Axis = axis;
  binding->m_Direction = direction;
  binding->m_Mode = mode;
  binding->m_DeadZone = 0.1f;
  return binding;
}

// Keyboard preset 0: 0 Up, 1 Down, 2 Space with Ctrl held, 3 left mouse
// button, 19 Enter; keyboard preset 1: 0 W. Pad preset 0 and 1: 4 pad A,
// 6 left stick right. Every other action has no default.
class TestInputSettings : public InputSettings {
 public:
  InputSetting* GetKeyboardPresetBinding(int preset, int action) const override {
    if (preset == 1 && action == 0) return Key(kW);
    if (preset != 0) return InputSettings::GetKeyboardPresetBinding(preset, action);
    switch (action) {
      case 0:
        return Key(kUp);
      case 1:
        return Key(kDown);
      case 2: {
        InputSetting* jump = Key(kSpace);
        jump->m_Modifier = Key(kCtrl);
        return jump;
      }
      case 3:
        return Key(InputDevices::kMouseButtonBase + 0, InputDevices::kMouse);
      case 19:
        return Key(kEnter);
      default:
        return nullptr;
    }
  }
  InputSetting* GetPadPresetBinding(int preset, int action) const override {
    if (preset != 0 && preset != 1) return InputSettings::GetPadPresetBinding(preset, action);
    if (action == 4) return Key(kPadA, 0);
    if (action == 6) return Axis(0, 1);
    return nullptr;
  }
  const char* GetActionName(int action) const override {
    static const char* const kNames[] = {"&ActionName_Forward&", "&ActionName_Backward&", "&ActionName_Jump&"};
    return action >= 0 && action < 3 ? kNames[action] : "Unknown";
  }
  int GetActionGroup(int action) const override { return action == kMenuAction ? 2 : 1; }
  int GetActionCount() const override { return kActionCount; }
};

class TestSettings : public Settings {
 public:
  InputSettings* CreateInputSettings(const InputSettings* source) override {
    auto* settings = new TestInputSettings;
    if (source) {
      settings->CopyFrom(*source);
    } else {
      settings->Init();
    }
    return settings;
  }
  InputSettings* CreateDefaultInputSettings() override { return CreateInputSettings(nullptr); }
};

class FakeGame : public ISettingsGame {
 public:
  bool MayReadProfileData() override { return mayRead; }
  bool IsSaveSwitchOn() override { return saveSwitch; }
  void SetSavePending(bool pending) override { savePending = pending; }
  void OnProfileLoaded(bool found) override { loaded.push_back(found); }
  void SaveProfileData() override { ++profileDataSaves; }

  bool mayRead = true;
  bool saveSwitch = true;
  bool savePending = false;
  int profileDataSaves = 0;
  std::vector<bool> loaded;
};

class InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::ResetEngine();
    ResetGlobals();
    writeDir_ = test_support::MountTestDataDir("zx_input_test", "data", 2);
    g_pTools = &engine::Tools();
    g_pObjectManager = &engine::ObjectManager();
    g_pClassLookup = &engine::rtti::ClassLookup();
    UseProfile("rider.pro");
  }
  void TearDown() override {
    delete settings_;
    ResetGlobals();
    engine::ResetEngine();
    test_support::UnmountTestDataDir(writeDir_);
    g_pTools = nullptr;
    g_pObjectManager = nullptr;
    g_pClassLookup = nullptr;
  }

  static void ResetGlobals() {
    g_DeveloperOptions = DeveloperOptions{};
    g_RunningLevel = RunningLevelState{};
    g_SettingsAudioHooks = SettingsAudioHooks{};
    g_bSettingsSaveSuspended = false;
    g_bAnnouncerOn = true;
    ResetDefaultSettings();
    ClearScriptCache();
  }

  static void UseProfile(const char* name) {
    engine::Tools().SetProfileFileName(name);
    ASSERT_TRUE(engine::Tools().LoadProfile(0));
  }

  // Settings made and initialised as the game makes them.
  TestSettings& MakeSettings(FakeGame* game = nullptr) {
    delete settings_;
    settings_ = new TestSettings;
    g_pSettings = settings_;
    settings_->SetGame(game);
    settings_->Init();
    return *settings_;
  }

  // The game's input controller, switched on, for a running level that only
  // needs to exist (the controller asks for one before it hears devices).
  GameInputController* MakeRunningController() {
    g_RunningLevel.level = reinterpret_cast<ILevel*>(&levelStandIn_);
    auto* made = dynamic_cast<GameInputController*>(
        engine::ObjectManager().CreateObject(&GameInputController::s_RTTI, "Input"));
    if (made) made->Enable();
    return made;
  }

  // A data file the game reads as installed: the write directory serves
  // only what the game itself writes.
  void WriteFile(const std::string& name, const std::string& text) {
    const std::filesystem::path path = writeDir_ / "data" / name;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }
  std::string ProfileBytes(const char* name) const {
    std::ifstream in(writeDir_ / "Profiles" / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  std::filesystem::path writeDir_;
  TestSettings* settings_ = nullptr;
  int levelStandIn_ = 0;
};

}  // namespace input_test
