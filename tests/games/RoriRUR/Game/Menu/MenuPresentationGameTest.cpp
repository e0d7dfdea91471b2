// What the booted game's menus look and sound like: the hint bar at the
// foot of the main menu and the options, measured by the common overlay;
// the title key of the menu shown; the centred row of menu buttons; a
// screen's background music and the fade of the level's music.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/Debug/DeveloperOptions.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Input/InputSettings.h"
#include "games/RoriRUR/Game/Menu/Screens/MenuCommon.h"
#include "games/RoriRUR/Game/Menu/Dialogs/MenuYesNoDialog.h"
#include "games/RoriRUR/Game/Menu/Modules/MainMenuModule.h"
#include "games/RoriRUR/Game/Menu/Screens/UIMainMenuScreen.h"
#include "games/RoriRUR/Game/Modules/ModuleSoundLinks.h"
#include "games/RoriRUR/Game/Object/GameObject.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "games/RoriRUR/Game/Sound/SoundSystem.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/services/devices.h"
#include "platform/engine/ui/ui_snapshot.h"
#include "race/GameModes/GameModeKelvo.h"
#include "race/Menus/KelvoMenu.h"
#include "race/RaceCar/RaceCar.h"
#include "tests/support/RaceStart.h"
#include "tests/games/RoriRUR/Game/Menu/MenuGameFixture.h"
#include "tests/ui/Menus/FrameworkMainMenuLayout.h"
#include "ui/Widgets/Race/KelvoNaviHintButton.h"
#include "tests/support/ui/UIDriver.h"

namespace menu_presentation_test {
namespace {

constexpr int kEscape = 1, kUp = 200, kEnter = 28;
constexpr int kThrottleKey = 29;  // Left Ctrl
constexpr int kLeftKey = 203;

// Stands in for a level music: the volumes it was played at and its stop.
class FadingMusic : public GameObject, public IModuleMusic {
 public:
  static CRTTIGameScript<FadingMusic> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void StartMusic(int) override { playing = true; }
  void StopMusic() override { playing = false; }
  bool IsMusicPlaying() const override { return playing; }
  void SetMusicFadeTime(float seconds) override { fadeTime = seconds; }
  float GetMusicVolume() const override { return 0.8f; }
  void ApplyMusicVolume(float volume) override { applied.push_back(volume); }
  bool playing = true;
  float fadeTime = -1.0f;
  std::vector<float> applied;
};
CRTTIGameScript<FadingMusic> FadingMusic::s_RTTI("MenuTestFadingMusic", 0x2FE9C, &NoRTTIFields, &GameObject::s_RTTI);

class MenuPresentationGameTest : public menu_test::MenuGameFixture {
 protected:
  void TearDown() override {
    g_DeveloperOptions.ForceGamepadInput = false;
    g_BrimelGameState.currentMusic = nullptr;
    MenuGameFixture::TearDown();
  }
  KelvoMenu* BootToMenu() {
    // The framework's main menu, on the layout its buttons are named in.
    WriteDataFile("Data/menu/scr/MenuMain.xui", kFrameworkMainMenuLayout);
    // A plain menu screen with a focused back button in the options' place.
    std::ifstream host(ZX_TEST_DATA_DIR "/ui/options_list_host.xui", std::ios::binary);
    WriteDataFile("Data/menu/scr/GameOptionsMenu.xui", std::string(std::istreambuf_iterator<char>(host), {}));
    CopyBundledData();
    if (!StartGame("-nologos")) return nullptr;
    KelvoMenu* menu = StepUntilMenuRuns();
    Frames(60);
    return menu;
  }
  static UIMainMenuScreen* Screen(int id) { return Menu()->GetMenuScreenById(id); }
  static KelvoNaviHintButton* Hint(UIMainMenuScreen* screen, const char* name) {
    return dynamic_cast<KelvoNaviHintButton*>(screen->FindElement(name));
  }
  // Shows the screen as a menu button's press would, and lets it settle.
  void ShowAndSettle(int id) {
    Menu()->ShowMenuScreen(id, nullptr, false, -1);
    Frames(60);
  }
  // What the common overlay measures a glyph and a label at.
  static float Measured(const std::wstring& glyph, const std::wstring& label) {
    return MenuCommon::MeasureHintText(glyph, MenuCommon::Find(), label, true);
  }
  void Press(int key) {
    ui_driver::WaitUntilMenusListen([this](int frames) { Frames(frames); });
    engine::Devices().InjectKey(key, true);
    engine::Devices().InjectKey(key, false);
  }
};

TEST_F(MenuPresentationGameTest, WithTheKeyboardTheMainMenusHintsStandFromTheLeftAtTheFootAndTakeTheFocus) {
  ASSERT_NE(BootToMenu(), nullptr);
  ASSERT_TRUE(g_pBrimelGame->IsKeyboardLayoutUsed()) << "the bundled settings ride with the keyboard";
  UIMainMenuScreen* main = Screen(g_MainMenuScreenIds._UI_MAIN);
  ASSERT_NE(main, nullptr);
  KelvoNaviHintButton* select = Hint(main, "ID_SELECT");
  KelvoNaviHintButton* back = Hint(main, "ID_BACK");
  ASSERT_NE(select, nullptr);
  ASSERT_NE(back, nullptr);
  // 0.075 and 0.04 of 1280 pixels; the next place starts after the first's own width.
  EXPECT_FLOAT_EQ(select->GetX(), 96.0f);
  EXPECT_FLOAT_EQ(select->GetY(), 630.0f);
  EXPECT_FLOAT_EQ(back->GetX(), 96.0f + select->GetSizeX() + 51.2f);
  EXPECT_TRUE(select->IsVisible());
  EXPECT_TRUE(select->CanFocus());
  EXPECT_EQ(select->GetNavigationConnection(engine::ui::kNavRight), back);
  EXPECT_EQ(back->GetNavigationConnection(engine::ui::kNavPrevious), select);
  EXPECT_EQ(select->FindTextPresenter(2, true)->GetShownText(), L"") << "no glyph with the keyboard";

  // The common overlay is the menu's measuring screen.
  const std::string dump = engine::ui::DumpUI();
  EXPECT_NE(dump.find("class KelvoCommonMenu \"GameCommonMenu\""), std::string::npos) << dump;
  ASSERT_NE(MenuCommon::Find(), nullptr);
  EXPECT_GT(Measured(L"&[A]&", L""), 0.0f);
  EXPECT_FLOAT_EQ(MenuCommon::MeasureHintText(L"&[A]&", nullptr, L"Select", true), 0.0f)
      << "without a common screen nothing is measured";
  EXPECT_FALSE(MenuCommon::Find()->m_pLabelText->IsMultiline()) << "the label is set back to one line";

  // On the options the focused back button stands in for both hints.
  ShowAndSettle(g_KelvoMenuScreenIds._UI_OPTIONS_MENU);
  UIMainMenuScreen* options = Screen(g_KelvoMenuScreenIds._UI_OPTIONS_MENU);
  ASSERT_NE(options, nullptr);
  EXPECT_FALSE(Hint(options, "ID_SELECT")->IsVisible());
  EXPECT_FALSE(Hint(options, "ID_BACK")->IsVisible());
  EXPECT_TRUE(options->FindElement("ID_FOCUSED_BACK")->IsVisible());
}

TEST_F(MenuPresentationGameTest, WithThePadTheHintsShowGlyphsAndStandByTheCommonOverlaysMeasures) {
  ASSERT_NE(BootToMenu(), nullptr);
  g_DeveloperOptions.ForceGamepadInput = true;
  ShowAndSettle(g_KelvoMenuScreenIds._UI_OPTIONS_MENU);
  UIMainMenuScreen* options = Screen(g_KelvoMenuScreenIds._UI_OPTIONS_MENU);
  ASSERT_NE(options, nullptr);
  KelvoNaviHintButton* select = Hint(options, "ID_SELECT");
  KelvoNaviHintButton* back = Hint(options, "ID_BACK");
  ASSERT_NE(select, nullptr);
  ASSERT_NE(back, nullptr);
  const std::wstring glyphA = select->FindTextPresenter(2, true)->GetShownText();
  const std::wstring glyphB = back->FindTextPresenter(2, true)->GetShownText();
  EXPECT_EQ(glyphA, L"&[A]&");
  EXPECT_EQ(glyphB, L"&[B]&");
  EXPECT_TRUE(select->IsVisible());
  EXPECT_TRUE(back->IsVisible());
  EXPECT_FALSE(select->CanFocus()) << "pad hints are pressed by their keys, not focused";
  EXPECT_TRUE(select->TakesUnfocusedInput());
  EXPECT_FALSE(options->FindElement("ID_FOCUSED_BACK")->IsVisible());
  // The bar starts after the first glyph; each place takes its label and the next glyph.
  const float start = 96.0f + Measured(glyphA, L"");
  EXPECT_FLOAT_EQ(select->GetX(), start);
  const float first = Measured(L"", select->FindTextPresenter(0, true)->GetShownText()) + Measured(glyphB, L"");
  EXPECT_FLOAT_EQ(back->GetX(), start + first + 51.2f);
}

TEST_F(MenuPresentationGameTest, YesToTheRewardNoticeOnTheCommonOverlayClearsBothRewardFlags) {
  ASSERT_NE(BootToMenu(), nullptr);
  MenuCommon* common = MenuCommon::Find();
  ASSERT_NE(common, nullptr);
  for (int code : {5, MenuCommon::kCodeRewardNotice}) {
    common->m_bAwardPopupOpen = common->m_bLevelAwardShown = true;
    MenuYesNoDialog* dialog = common->ShowYesNoDialog(code, MenuYesNoDialogInfo::kOneButton, "", "");
    ASSERT_NE(dialog, nullptr) << code;
    dialog->OnYes();
    const bool cleared = code == MenuCommon::kCodeRewardNotice;
    EXPECT_EQ(common->m_bAwardPopupOpen, !cleared) << code;
    EXPECT_EQ(common->m_bLevelAwardShown, !cleared) << code;
    Frames(30);
  }
}

TEST_F(MenuPresentationGameTest, TheTitleKeyFollowsTheScreenTheMenuShows) {
  ASSERT_NE(BootToMenu(), nullptr);
  UIMainMenuScreen* main = Screen(g_MainMenuScreenIds._UI_MAIN);
  ASSERT_NE(main, nullptr);
  std::string title = "stale";
  main->GetMenuTitleKey(title);
  EXPECT_EQ(title, "") << "the main menu has no title of the table";
  struct SCase {
    int id;
    const char* key;
    const char* inGame;
  };
  for (const SCase& c : {SCase{g_KelvoMenuScreenIds._UI_OPTIONS_MENU, "&MenuTitle_UI_OPTIONS_MENU&",
                               "&MenuTitle_InGame_UI_OPTIONS_MENU&"},
                         SCase{g_MainMenuScreenIds.credits, "&MenuTitle_UI_CREDITS&", "&MenuTitle_InGame_UI_CREDITS&"}}) {
    ASSERT_GE(c.id, 0);
    ShowAndSettle(c.id);
    main->GetMenuTitleKey(title);
    EXPECT_EQ(title, c.key);
    main->GetInGameMenuTitleKey(title);
    EXPECT_EQ(title, c.inGame);
  }
  // The options' title text is its key, shown in English.
  auto* text = dynamic_cast<IUIText*>(Screen(g_KelvoMenuScreenIds._UI_OPTIONS_MENU)->FindElement("T_Text"));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->GetShownText(), L"Options");
}

TEST_F(MenuPresentationGameTest, TheMenuPacksLoadTheMenuSoundsOnceAmongTheirResources) {
  ASSERT_NE(BootToMenu(), nullptr);
  std::vector<std::string> resources;
  Menu()->GatherUIResources(resources, 0);
  for (const char* sound : {"menu_whoosh_01.wav", "zephy_menu_hit_up_down_01.wav", "new_atv_class_unlocked_menu.wav"}) {
    EXPECT_EQ(std::count(resources.begin(), resources.end(), sound), 1) << sound;
  }
  std::vector<std::string> own;
  Screen(g_MainMenuScreenIds._UI_MAIN)->GetResourcesUsed(own);
  EXPECT_EQ(own.size(), 19u);
}

TEST_F(MenuPresentationGameTest, TheVisibleMenuButtonsStandInOneRowAroundTheCentre) {
  ASSERT_NE(BootToMenu(), nullptr);
  UIMainMenuScreen* main = Screen(g_MainMenuScreenIds._UI_MAIN);
  ASSERT_NE(main, nullptr);
  ASSERT_EQ(main->m_aNaviButtons.size(), 2u);
  UINaviButton* credits = main->m_aNaviButtons[0].second;
  UINaviButton* options = main->m_aNaviButtons[1].second;
  // The bundled row: centred on y 268 with 56 between the buttons.
  EXPECT_FLOAT_EQ(credits->GetY(), 240.0f);
  EXPECT_FLOAT_EQ(options->GetY(), 296.0f);
  EXPECT_EQ(credits->GetElementFlags2() & 0x10, 0x10);
  EXPECT_EQ(main->FindElement("ID_BUTTONS")->GetRelativePos().y, 0.0f);

  // A third button and a step of 40: y − 40, y, y + 40 around the centre.
  auto* third = dynamic_cast<UINaviButton*>(credits->Clone(main->FindElement("ID_BUTTONS")));
  ASSERT_NE(third, nullptr);
  main->m_aNaviButtons.emplace_back(400.0f, third);
  main->m_MenuButtonsPos = vec3(100.0f, 300.0f, 7.0f);
  main->m_MenuButtonsStep = vec3(0.0f, 40.0f, 9.0f);
  main->LayoutNaviButtons();
  EXPECT_FLOAT_EQ(credits->GetY(), 260.0f);
  EXPECT_FLOAT_EQ(options->GetY(), 300.0f);
  EXPECT_FLOAT_EQ(third->GetY(), 340.0f);
  EXPECT_FLOAT_EQ(third->GetX(), 100.0f);
  EXPECT_FLOAT_EQ(third->GetRelativePos().z, 0.0f) << "the vectors' z is not used";
  // A hidden button leaves the row to the others.
  options->SetVisible(false);
  main->LayoutNaviButtons();
  EXPECT_FLOAT_EQ(credits->GetY(), 280.0f);
  EXPECT_FLOAT_EQ(third->GetY(), 320.0f);
}

TEST_F(MenuPresentationGameTest, AScreensBackgroundMusicPlaysInTheMenuMusicGroupAndStopsAsTheScreenHides) {
  ASSERT_NE(BootToMenu(), nullptr);
  // The player's way in: up round the main menu's column to the options.
  // (Shown over the main menu from outside, the main menu would still
  // stand and take the Escape below as its quit question.)
  Frames(60);
  for (int key : {kUp, kUp, kUp, kEnter}) {
    Press(key);
    Frames(1);
  }
  Frames(120);
  ASSERT_EQ(Menu()->GetCurrentScreenId(), g_KelvoMenuScreenIds._UI_OPTIONS_MENU);
  UIMainMenuScreen* options = Screen(g_KelvoMenuScreenIds._UI_OPTIONS_MENU);
  ASSERT_NE(options, nullptr);
  std::string music;
  options->GetBackgroundMusic(music);
  EXPECT_EQ(music, "Intro.ogg");
  options->m_BackgroundMusic = music;
  // As the screen's script asks for it.
  options->CallMethodIn(&g_UIMainMenuScreenPlayBackgroundMusicMethod, 0.0f);
  Frames(2);
  const int handle = options->m_BackgroundMusicId;
  ASSERT_NE(handle, 0);
  EXPECT_TRUE(options->IsWavePlaying(handle));
  EXPECT_NE(SoundFindTracked(UIMainMenuScreen::kMenuMusicGroup, handle), nullptr) << "in the menu music group";

  // Escape leads back to the main menu; the hidden options fall silent.
  Press(kEscape);
  Frames(60);
  ASSERT_EQ(Menu()->GetCurrentScreenId(), g_MainMenuScreenIds._UI_MAIN);
  EXPECT_FALSE(options->IsBackgroundMusicPlaying());
  EXPECT_FALSE(options->IsWavePlaying(handle));
}

TEST_F(MenuPresentationGameTest, MusicFadesByTheClockAndAFadeOfNoTimeStopsAtTheFirstUpdate) {
  ASSERT_NE(BootToMenu(), nullptr);
  UIMainMenuScreen* main = Screen(g_MainMenuScreenIds._UI_MAIN);
  ASSERT_NE(main, nullptr);
  main->m_BackgroundMusic = "Intro.ogg";
  main->PlayBackgroundMusic();
  int handle = main->m_BackgroundMusicId;
  ASSERT_NE(handle, 0);
  main->FadeOutBackgroundMusic(1.0f);
  EXPECT_TRUE(main->IsBackgroundMusicFading());
  Frames(30);
  const TrackedSound* tracked = SoundFindTracked(UIMainMenuScreen::kMenuMusicGroup, handle);
  ASSERT_NE(tracked, nullptr);
  EXPECT_GT(tracked->baseVolume, 0.3f);
  EXPECT_LT(tracked->baseVolume, 0.7f);
  Frames(40);
  EXPECT_FALSE(main->IsBackgroundMusicPlaying());
  EXPECT_FALSE(main->IsWavePlaying(handle));

  main->PlayBackgroundMusic();
  handle = main->m_BackgroundMusicId;
  main->FadeOutBackgroundMusic(0.0f);
  main->UpdateBackgroundMusicFade();
  ASSERT_NE(SoundFindTracked(UIMainMenuScreen::kMenuMusicGroup, handle), nullptr);
  EXPECT_FLOAT_EQ(SoundFindTracked(UIMainMenuScreen::kMenuMusicGroup, handle)->baseVolume, 0.0f);
  Frames(1);
  EXPECT_FALSE(main->IsBackgroundMusicPlaying());
  EXPECT_FALSE(main->IsWavePlaying(handle));
}

TEST_F(MenuPresentationGameTest, TheLevelsMusicFadesFromItsOwnVolumeAndStopsWhenTheTimeIsOver) {
  ASSERT_NE(BootToMenu(), nullptr);
  UIMainMenuScreen* main = Screen(g_MainMenuScreenIds._UI_MAIN);
  ASSERT_NE(main, nullptr);
  // Without a level music there is nothing to fade.
  main->FadeOutGameMusic(0.5f);
  EXPECT_FALSE(main->IsGameMusicFading());

  auto* music = dynamic_cast<FadingMusic*>(engine::ObjectManager().CreateObject(&FadingMusic::s_RTTI, "Music"));
  ASSERT_NE(music, nullptr);
  g_BrimelGameState.currentMusic = music;
  main->FadeOutGameMusic(0.5f);
  EXPECT_TRUE(main->IsGameMusicFading());
  EXPECT_FLOAT_EQ(music->fadeTime, 0.5f);
  ASSERT_EQ(music->applied.size(), 1u) << "the first step runs at once";
  EXPECT_FLOAT_EQ(music->applied[0], 0.8f);
  Frames(15);
  ASSERT_GT(music->applied.size(), 1u);
  EXPECT_LT(music->applied.back(), 0.8f);
  EXPECT_GT(music->applied.back(), 0.0f);
  EXPECT_TRUE(music->playing);
  Frames(30);
  EXPECT_FALSE(main->IsGameMusicFading());
  EXPECT_FALSE(music->playing);
  EXPECT_FLOAT_EQ(music->applied.back(), 0.0f);
  engine::ObjectManager().DeleteObject(music);
}

// The common overlay stands over the race too; the player's keys still
// reach the quad.
TEST_F(MenuPresentationGameTest, UnderTheCommonOverlayTheRidersThrottleStillDrivesTheRace) {
  // The framework's main menu, on the layout its buttons are named in.
  WriteDataFile("Data/menu/scr/MenuMain.xui", kFrameworkMainMenuLayout);
  CopyBundledData();
  ASSERT_TRUE(StartGame("-level Oval"));
  Frames(1);
  RunThroughLoadingScreen();
  GameModeKelvo* mode = CurrentRaceMode();
  ASSERT_NE(mode, nullptr);
  auto* player = dynamic_cast<RaceCar*>(mode->GetLocalRacer());
  ASSERT_NE(player, nullptr);
  engine::Devices().InjectKey(kThrottleKey, true);
  test_support::RunUntilRacing(*mode, [this](int n) { Frames(n); });
  ASSERT_TRUE(mode->IsRacing());
  ASSERT_NE(MenuCommon::Find(), nullptr);
  EXPECT_TRUE(MenuCommon::Find()->IsVisible()) << "the overlay stands over the race";
  Frames(3 * 60);
  EXPECT_GT(player->GetSpeedKmh(), 30.0f);
  // The arrows steer the quad: the overlay takes no keys of its own.
  const vec3 leftSide = player->GetLeftVector();
  const vec3 before = player->GetForwardVector();
  engine::Devices().InjectKey(kLeftKey, true);
  Frames(60);
  engine::Devices().InjectKey(kLeftKey, false);
  EXPECT_GT(Dot(player->GetForwardVector() - before, leftSide), 0.05f);
  engine::Devices().InjectKey(kThrottleKey, false);
}

}  // namespace
}  // namespace menu_presentation_test
