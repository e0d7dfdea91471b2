// The audio options on the booted race game, reached from the options screen
// by keys: the three sliders show and set the twelve group volumes live, the
// vehicle and environment sliders play one example per quarter second,
// discarding puts back every group as it was when the screen showed, the
// defaults keep the master volume, and accepting saves.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/Debug/DeveloperOptions.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "games/RoriRUR/Game/Sound/SoundSystem.h"
#include "platform/engine/media/sound_layer.h"
#include "platform/engine/services/devices.h"
#include "platform/engine/ui/ui_snapshot.h"
#include "platform/engine/services/input_capture.h"
#include "tests/ui/Menus/Options/OptionsGameFixture.h"
#include "platform/engine/services/tools.h"
#include "ui/Menus/Options/MenuOptionsAudio.h"
#include "ui/Widgets/Controls/UIOptionSlider.h"
#include "ui/Widgets/Controls/UIOptionTextSelect.h"
#include "ui/Widgets/Text/UIRandomImage.h"

namespace audio_test {
namespace {

using namespace options_test;
using A = MenuOptionsAudio;

class MenuOptionsAudioGameTest : public OptionsGameFixture {
 protected:
  // The game booted, the settings' volumes set as the test needs, then the
  // screen opened by keys; null when it does not stand.
  MenuOptionsAudio* OpenAudio(const std::vector<std::pair<int, int>>& volumes = {}, bool commentator = true) {
    if (!BootToMainMenu()) return nullptr;
    for (const auto& [group, volume] : volumes) g_pSettings->m_Volumes[static_cast<size_t>(group)] = volume;
    g_bAnnouncerOn = commentator;
    return OpenFromOptions({kDown}, g_MainMenuScreenIds.optionsAudio) ? Screen() : nullptr;
  }
  static MenuOptionsAudio* Screen() {
    return dynamic_cast<MenuOptionsAudio*>(Menu()->GetMenuScreenById(g_MainMenuScreenIds.optionsAudio));
  }
  // Down the list until the slider of the group has the focus.
  void FocusSliderOf(const MenuOptionsAudio* screen, int group) {
    const std::string id = std::string("/") + screen->GetSlider(group)->GetName();
    for (int i = 0; i < 6 && !ui->FocusPath().ends_with(id); ++i) ui->Key(kDown);
    ASSERT_TRUE(ui->FocusPath().ends_with(id)) << ui->FocusPath();
  }
  static int ExamplesPlayed(const char* wave, size_t from) {
    const std::vector<std::string>& log = engine::Sound().GetLog();
    return static_cast<int>(std::count_if(log.begin() + static_cast<std::ptrdiff_t>(std::min(from, log.size())),
                                          log.end(), [wave](const std::string& line) {
                                            return line.find(wave) != std::string::npos && line.rfind("PlayWave2D", 0) == 0;
                                          }));
  }
  static A::Volumes SettingsVolumes() { return g_pSettings->m_Volumes; }
};

TEST_F(MenuOptionsAudioGameTest, AStoredVehicleVolumeOf25ShowsTwelveAndEnterStoresItBackAs24) {
  MenuOptionsAudio* screen = OpenAudio({{4, 25}, {5, 25}});
  ASSERT_NE(screen, nullptr);
  for (int group : {0, 10, 11}) EXPECT_EQ(screen->GetSlider(group), nullptr) << group;
  EXPECT_EQ(screen->GetSlider(1), screen->GetSlider(2));
  EXPECT_EQ(screen->GetSlider(4), screen->GetSlider(5));
  for (int group : {3, 7, 8, 9}) EXPECT_EQ(screen->GetSlider(group), screen->GetSlider(6)) << group;
  EXPECT_EQ(screen->GetSlider(5)->GetPosition(), 12);
  EXPECT_EQ(screen->GetSlider(5)->GetMaxPosition(), 20);
  ASSERT_NE(screen->GetCommentatorControl(), nullptr);
  EXPECT_EQ(screen->GetCommentatorControl()->GetSelectedOptionInfo()->GetValueInt(), 1);
  EXPECT_FLOAT_EQ(screen->GetCommentatorControl()->GetFrameWidth(), 0.375f * 800.0f);
  EXPECT_NE(engine::ui::DumpUI().find("Vehicle sounds"), std::string::npos);
  std::vector<std::string> resources;
  screen->GetResourcesUsed(resources);
  for (const char* wave : {A::kVehicleExample, A::kEnvironmentExample}) {
    EXPECT_NE(std::find(resources.begin(), resources.end(), wave), resources.end()) << wave;
  }
  engine::HostCallLog().Clear();
  ui->Key(kEnter);  // on a row: accept
  EXPECT_EQ(SettingsVolumes()[4], 24);
  EXPECT_EQ(SettingsVolumes()[5], 24);
  EXPECT_EQ(CountHostCalls("SaveProfile"), 1u);
  EXPECT_TRUE(BackOnOptions());
}

TEST_F(MenuOptionsAudioGameTest, TheMusicSliderSetsBothMusicGroupsAndOnlyTheOtherTwoPlayOneExampleAQuarterSecond) {
  MenuOptionsAudio* screen = OpenAudio({{0, 37}, {1, 30}, {2, 30}, {10, 11}, {11, 7}});
  ASSERT_NE(screen, nullptr);
  engine::Sound().SetSoundLength(A::kVehicleExample, 0.5);
  FocusSliderOf(screen, 1);
  const size_t from = engine::Sound().GetLog().size();
  Tap(kRight);
  EXPECT_EQ(screen->GetSlider(1)->GetPosition(), 16);
  for (int group : {1, 2}) {
    EXPECT_EQ(SettingsVolumes()[static_cast<size_t>(group)], 32) << group;
    EXPECT_EQ(SoundGetSettingsVolume(group), 32) << group;  // applied at once
  }
  EXPECT_EQ(SettingsVolumes()[0], 37);
  EXPECT_EQ(SettingsVolumes()[10], 11);
  EXPECT_EQ(SettingsVolumes()[11], 7);
  ui->Advance(0.3);
  FocusSliderOf(screen, 5);
  Tap(kRight);
  Tap(kRight);
  EXPECT_EQ(screen->GetSlider(5)->GetPosition(), 20);  // 40 shows 20, and stops there
  Tap(kLeft);
  EXPECT_EQ(screen->GetSlider(5)->GetPosition(), 19);
  EXPECT_EQ(ExamplesPlayed(A::kVehicleExample, from), 1);
  EXPECT_EQ(ExamplesPlayed(A::kEnvironmentExample, from), 0);
  ASSERT_EQ(screen->GetPlayingExamples().size(), 1u);
  ui->Advance(0.3);
  Tap(kLeft);
  EXPECT_EQ(ExamplesPlayed(A::kVehicleExample, from), 2);
  EXPECT_EQ(screen->GetPlayingExamples().size(), 2u);
  ui->Advance(0.6);  // both have played out
  EXPECT_TRUE(screen->GetPlayingExamples().empty());
  FocusSliderOf(screen, 6);
  Tap(kLeft);
  EXPECT_EQ(ExamplesPlayed(A::kEnvironmentExample, from), 1);
  for (int group : {3, 6, 7, 8, 9}) EXPECT_EQ(SettingsVolumes()[static_cast<size_t>(group)], 34) << group;
}

TEST_F(MenuOptionsAudioGameTest, YesPutsBackEveryGroupAsShownAlsoThoseMovedOnlyThroughASharedSlider) {
  MenuOptionsAudio* screen = OpenAudio({{3, 12}, {4, 10}, {5, 25}});
  ASSERT_NE(screen, nullptr);
  const A::Volumes shown = SettingsVolumes();
  EXPECT_EQ(screen->GetShownVolumes(), shown);
  FocusSliderOf(screen, 5);
  Tap(kRight);
  FocusSliderOf(screen, 6);
  Tap(kLeft);
  EXPECT_EQ(SettingsVolumes()[4], 26);
  EXPECT_EQ(SettingsVolumes()[3], 34);
  // No keeps the screen and the moved values.
  EscapeAndAnswer(false);
  EXPECT_EQ(VisibleDialog(), nullptr);
  EXPECT_TRUE(MainMenuModule::IsScreenShown(g_MainMenuScreenIds.optionsAudio));
  EXPECT_EQ(SettingsVolumes()[5], 26);
  engine::HostCallLog().Clear();
  ui->Key(kEscape);
  ASSERT_TRUE(ui->RunUntil([] { return VisibleDialog() != nullptr; }, 60));
  ui->Tick(30);
  // A held arrow moves the question's focus, never the slider under it.
  Tap(kLeft);
  ASSERT_EQ(FocusName(), "ButtonYes");
  EXPECT_EQ(SettingsVolumes()[5], 26);
  ui->Key(kEnter);
  ui->Tick(30);
  EXPECT_EQ(SettingsVolumes(), shown);
  for (int group : {3, 4, 5, 6}) {
    EXPECT_EQ(SoundGetSettingsVolume(group), shown[static_cast<size_t>(group)]) << group;
  }
  EXPECT_EQ(CountHostCalls("SaveProfile"), 0u);
  ASSERT_TRUE(BackOnOptions());
  // The arrows now steer the options screen; the gone screen's slider,
  // still its screen's focus, hears none of them.
  Tap(kLeft);
  Tap(kRight);
  EXPECT_EQ(SettingsVolumes(), shown);
}

// Each slider's bar is a random image of the level's tables, so the bar
// the slider re-masks on every step is the one the player sees.
TEST_F(MenuOptionsAudioGameTest, EverySlidersBarIsARandomImageInTheLevelsTables) {
  MenuOptionsAudio* screen = OpenAudio();
  ASSERT_NE(screen, nullptr);
  for (int group : {1, 5, 6}) {
    UIOptionSlider* slider = screen->GetSlider(group);
    ASSERT_NE(slider, nullptr) << group;
    IUIElement* bars = slider->FindElement("SubSliderGroup", true);
    auto* bar = dynamic_cast<UIRandomImage*>(bars ? bars->FindElement("Bar", false) : nullptr);
    ASSERT_NE(bar, nullptr) << group;
    EXPECT_NE(bar->GetFrame(), UIRandomImage::kNoFrame) << "its frame work has run, group " << group;
  }
}

TEST_F(MenuOptionsAudioGameTest, DefaultsShowTheDefaultPositionsKeepTheMasterVolumeAndAcceptTurnsTheCommentatorOn) {
  MenuOptionsAudio* screen = OpenAudio({{0, 17}, {1, 10}, {2, 10}, {4, 8}, {5, 8}}, false);
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->GetCommentatorControl()->GetSelectedOptionInfo()->GetValueInt(), 0);
  // Out of the list below its last row, then left to the defaults.
  for (int i = 0; i < 6 && !ui->FocusPath().ends_with("/ID_OKAY"); ++i) ui->Key(kDown);
  ASSERT_TRUE(ui->FocusPath().ends_with("/ID_OKAY")) << ui->FocusPath();
  ui->Key(kLeft);
  ui->Key(kEnter);
  // The bundled defaults: music 32, vehicle 40, environment 36.
  EXPECT_EQ(screen->GetSlider(1)->GetPosition(), 16);
  EXPECT_EQ(screen->GetSlider(5)->GetPosition(), 20);
  EXPECT_EQ(screen->GetSlider(6)->GetPosition(), 18);
  EXPECT_EQ(SettingsVolumes()[1], 32);
  EXPECT_EQ(SettingsVolumes()[4], 40);
  EXPECT_EQ(SettingsVolumes()[0], 17);
  EXPECT_EQ(screen->GetCommentatorControl()->GetSelectedOptionInfo()->GetValueInt(), 1);
  EXPECT_FALSE(g_bAnnouncerOn);
  engine::HostCallLog().Clear();
  ui->Key(kRight);
  ui->Key(kEnter);
  EXPECT_TRUE(g_bAnnouncerOn);
  EXPECT_EQ(CountHostCalls("SaveProfile"), 1u);
  EXPECT_TRUE(BackOnOptions());
}

// The bundled recording: two quick vehicle steps play one example, Escape
// and Yes put the vehicle volume back, then a music step is accepted.
TEST_F(MenuOptionsAudioGameTest, TheBundledRecordingDiscardsTheVehicleStepsAndSavesTheMusicStep) {
  ASSERT_TRUE(BootToMainMenu("-input=Data/Recordings/AudioOptions.rec -play"));
  ASSERT_EQ(engine::capture::Capture().mode, engine::capture::Mode::kPlaying);
  const size_t from = engine::Sound().GetLog().size();
  const A::Volumes before = SettingsVolumes();
  ASSERT_TRUE(ui->RunUntil([] { return engine::capture::Capture().mode == engine::capture::Mode::kNone; }, 2000));
  // The recording walks to the audio through the game settings.
  optionsParent = g_KelvoMenuScreenIds._UI_SETTINGS_MENU;
  ASSERT_TRUE(BackOnOptions());
  EXPECT_EQ(ExamplesPlayed(A::kVehicleExample, from), 1);
  A::Volumes expected = before;
  expected[1] = expected[2] = before[1] - 2;
  EXPECT_EQ(SettingsVolumes(), expected);
  // Saved with the profile: what the next start reads.
  uint8_t block[SettingsLayout::kOptionsSize] = {};
  g_pTools->GetProfileValueBinary(SettingsLayout::kOptionsName, block, sizeof(block));
  EXPECT_EQ(block[11], before[1] - 2);
  EXPECT_EQ(block[13], before[5]);
}

// The hidden pad combination on this screen switches the developer keys and
// cheats on (the menu base asks only while cheats are on, or when forced).
TEST_F(MenuOptionsAudioGameTest, TheHiddenPadCombinationSwitchesTheDeveloperKeysOn) {
  MenuOptionsAudio* screen = OpenAudio();
  ASSERT_NE(screen, nullptr);
  g_bDeveloperSwitchedOnInMenu = false;
  g_DeveloperOptions.UseDeveloperKeys = false;
  g_DeveloperOptions.UseDeveloperCheats = true;
  for (int button : screen->m_aKeyCombination) engine::Devices().InjectJoyButton(0, button, true);
  ui->Tick();
  screen->CheckKeyCombination(screen->m_aKeyCombination.front(), false);
  EXPECT_TRUE(g_DeveloperOptions.UseDeveloperKeys);
  EXPECT_TRUE(g_bDeveloperSwitchedOnInMenu);
  for (int button : screen->m_aKeyCombination) engine::Devices().InjectJoyButton(0, button, false);
  g_DeveloperOptions = DeveloperOptions();
  g_bDeveloperSwitchedOnInMenu = false;
}

}  // namespace
}  // namespace audio_test
