// The credits screen on the booted menus: opened from the options screen by
// keys it rolls the credits over the cross-fading artwork and Back leads back; at
// the end of the game it rolls once over black and its end, even met by a
// Continue press in the same frame, fades once to the main menu; the credits
// file follows the player's language only when the code is a plain one; the
// buttons take the focus only under keyboard presets.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/Debug/DeveloperOptions.h"
#include "games/RoriRUR/Game/Input/InputSettings.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "platform/engine/services/devices.h"
#include "platform/engine/services/tools.h"
#include "platform/engine/ui/ui_advanced_image.h"
#include "tests/games/RoriRUR/Game/Menu/MenuGameFixture.h"
#include "tests/support/ui/UIDriver.h"
#include "ui/Menus/MenuCredits.h"
#include "ui/Menus/MenuMain.h"
#include "ui/Widgets/Controls/UIButton.h"
#include "ui/Widgets/UIData.h"

namespace menu_credits_test {
namespace {

constexpr int kEscape = 1, kEnter = 28, kDown = 208;

// A short roll: a few lines fast, so a one-shot roll ends within seconds.
constexpr const char* kShortCredits =
    "!Speed(f)\n!LastLineSpacing(f)\n!LineTextExplicit(s)\n!LineSpace(f)\n"
    "Speed(1200)\nLastLineSpacing(0)\nLineTextExplicit(\"Ridden by\")\nLineSpace(20)\n"
    "LineTextExplicit(\"the team\")\n";

class MenuCreditsGameTest : public menu_test::MenuGameFixture {
 protected:
  void TearDown() override {
    if (g_pTools) static_cast<CTools*>(g_pTools)->SetLanguageCode("");
    g_DeveloperOptions.ForceGamepadInput = false;
    MenuGameFixture::TearDown();
  }
  bool BootToMainMenu() {
    CopyBundledData();
    if (!StartGame("-nologos") || !StepUntilMenuRuns()) return false;
    Frames(60);
    return true;
  }
  static MenuCredits* Credits() {
    return Menu() ? dynamic_cast<MenuCredits*>(Menu()->GetMenuScreenById(g_MainMenuScreenIds.credits)) : nullptr;
  }
  static bool CreditsShown() { return MainMenuModule::IsScreenShown(g_MainMenuScreenIds.credits); }
  static bool MainShown() { return MainMenuModule::IsScreenShown(g_MainMenuScreenIds._UI_MAIN); }
  static bool OptionsShown() { return MainMenuModule::IsScreenShown(g_KelvoMenuScreenIds._UI_OPTIONS_MENU); }
  // The options screen's Credits button, reached from the main menu by the keys.
  MenuCredits* OpenFromMainMenu() {
    if (ui().FocusPath().rfind("MenuMain/", 0) == 0) {
      for (int i = 0; i < 12 && ui().FocusPath() != "MenuMain/ID_BUTTONS/ID_OPTIONS"; ++i) ui().Key(kDown);
      if (ui().FocusPath() != "MenuMain/ID_BUTTONS/ID_OPTIONS") return nullptr;
      ui().Key(kEnter);
      if (!ui().RunUntil([&] { return ui().FocusPath().rfind("GameOptionsMenu/", 0) == 0; }, 300)) return nullptr;
      ui().Tick(30);
    }
    constexpr const char* kCreditsPath = "GameOptionsMenu/ID_BUTTONS/ID_CREDITS";
    for (int i = 0; i < 6 && ui().FocusPath() != kCreditsPath; ++i) ui().Key(kDown);
    if (ui().FocusPath() != kCreditsPath) return nullptr;
    ui().Key(kEnter);
    return ui().RunUntil(CreditsShown, 300) ? Credits() : nullptr;
  }
  // Escape leads back to the options screen; its buttons take keys again
  // once its entry has played.
  bool BackToOptions() {
    ui().Key(kEscape);
    if (!ui().RunUntil([] { return OptionsShown() && !Credits()->IsVisible(); }, 300)) return false;
    ui().Tick(60);
    return true;
  }
  // The menus open the credits with the mode as the screen's data, as the
  // end of the game does.
  MenuCredits* ShowCredits(int mode) {
    static_cast<IModuleMenuHost*>(Menu())->ShowMenuScreen(g_MainMenuScreenIds.credits, mode);
    return ui().RunUntil(CreditsShown, 300) ? Credits() : nullptr;
  }
  ui_driver::UIDriver& ui() {
    if (!driver_) driver_ = std::make_unique<ui_driver::UIDriver>([this](int frames) { Frames(frames); });
    return *driver_;
  }
  static int Count(const std::vector<std::string>& trace, const std::string& entry) {
    return static_cast<int>(std::count(trace.begin(), trace.end(), entry));
  }

 private:
  std::unique_ptr<ui_driver::UIDriver> driver_;
};

TEST_F(MenuCreditsGameTest, TheOptionsCreditsButtonRollsTheCreditsOverTheCrossfadingArtworkAndBackLeadsBack) {
  ASSERT_TRUE(BootToMainMenu());
  MenuCredits* credits = OpenFromMainMenu();
  ASSERT_NE(credits, nullptr);
  EXPECT_EQ(credits->m_nMode, MenuCredits::kModeMenu);
  EXPECT_EQ(credits->m_sCreditsScript, "Data/Menu/scr/Credits_PC.scr");
  ASSERT_NE(credits->m_pArtworks, nullptr);
  EXPECT_TRUE(credits->m_pArtworks->IsVisible());
  EXPECT_FALSE(credits->m_pBlackBackground->IsVisible());
  EXPECT_TRUE(credits->m_pBtnBack->IsVisible());
  EXPECT_FALSE(credits->m_pBtnContinue->IsVisible());
  EXPECT_STREQ(credits->m_pArtworks->GetTexture(), "credits_01");
  EXPECT_STREQ(credits->m_pArtworks->GetMaskTexture(), "credits_02");
  EXPECT_EQ(ui().FocusPath(), "GameCreditsMenu/B_Back");

  // The roller's lines climb the screen.
  ASSERT_NE(credits->m_pMovingCredits, nullptr);
  ASSERT_FALSE(credits->m_pMovingCredits->GetLines().empty());
  const IUIElement* first = credits->m_pMovingCredits->GetLines().front().element;
  EXPECT_EQ(first->GetParent(), credits);
  const float before = first->GetScreenY();
  ui().Advance(1.0);
  EXPECT_LT(first->GetScreenY(), before);

  // The blend follows the group's opacity, and one cross-fade moves the series on.
  const float opacity = credits->m_pCrossfade->GetOpacity();
  const vec4 blend = credits->m_pArtworks->GetConst(MenuCredits::kBlendConstant);
  EXPECT_FLOAT_EQ(blend.x, opacity);
  EXPECT_FLOAT_EQ(blend.y, 1.0f - opacity);
  EXPECT_TRUE(ui().RunUntil([&] { return credits->m_nArtwork == 1; }, 60 * 30));
  EXPECT_STREQ(credits->m_pArtworks->GetTexture(), "credits_02");
  EXPECT_STREQ(credits->m_pArtworks->GetMaskTexture(), "credits_03");
  EXPECT_NE(ui().Dump().find("IUIImageAdvancedTexture \"I_BlackBackgroundArtworks\" visible=1"), std::string::npos);

  EXPECT_TRUE(BackToOptions());
  EXPECT_EQ(credits->m_pMovingCredits, nullptr) << "the roller goes with the screen";
  EXPECT_STREQ(credits->m_pArtworks->GetTexture(), "");
}

TEST_F(MenuCreditsGameTest, TheArtworkSeriesWrapsFromTheSixteenthPictureToTheFirst) {
  ASSERT_TRUE(BootToMainMenu());
  MenuCredits* credits = OpenFromMainMenu();
  ASSERT_NE(credits, nullptr);
  credits->m_nArtwork = 15;
  ASSERT_TRUE(ui().RunUntil([&] { return credits->m_nArtwork != 15; }, 60 * 30));
  EXPECT_EQ(credits->m_nArtwork, 0);
  EXPECT_STREQ(credits->m_pArtworks->GetTexture(), "credits_01");
  EXPECT_STREQ(credits->m_pArtworks->GetMaskTexture(), "credits_02");
}

// Its end calls Continue, and the player presses it in that very frame:
// one fade, one main menu.
TEST_F(MenuCreditsGameTest, GameEndCreditsRollOnceAndTheirEndMetByContinueFadesOnceToTheMainMenu) {
  WriteDataFile("Data/menu/scr/Credits_PC.scr", kShortCredits);
  ASSERT_TRUE(BootToMainMenu());
  MenuCredits* credits = ShowCredits(MenuCredits::kModeGameEnd);
  ASSERT_NE(credits, nullptr);
  EXPECT_EQ(credits->m_nMode, MenuCredits::kModeGameEnd);
  EXPECT_TRUE(credits->m_pBlackBackground->IsVisible());
  EXPECT_FALSE(credits->m_pArtworks->IsVisible());
  EXPECT_FALSE(credits->m_pBtnBack->IsVisible());
  EXPECT_FALSE(credits->m_pBtnBack->IsEnabled());
  EXPECT_TRUE(credits->m_pBtnContinue->IsVisible());
  EXPECT_EQ(ui().FocusPath(), "GameCreditsMenu/B_Continue");
  EXPECT_TRUE(credits->IsBackgroundMusicPlaying());
  ASSERT_NE(credits->m_pMovingCredits, nullptr);
  EXPECT_FALSE(credits->m_pMovingCredits->m_bLoop);

  // The roll ends once its last line passes the top (20 pixels a frame):
  // the key goes in for the frame that takes it there.
  BrimelMovingCredits* roller = credits->m_pMovingCredits;
  const IUIElement* last = roller->GetLines().back().element;
  for (int i = 0; i < 600 && roller->IsRunning() && last->GetScreenY() >= 20.0f; ++i) Frames(1);
  ASSERT_TRUE(roller->IsRunning());
  engine::Devices().InjectKey(kEnter, true);
  Frames(1);
  EXPECT_FALSE(roller->IsRunning()) << "the roll ended in the frame of the press";
  engine::Devices().InjectKey(kEnter, false);
  ASSERT_TRUE(ui().RunUntil(MainShown, 600));
  ui().Tick(120);
  const std::vector<std::string> trace = ui().Trace();
  const std::string mainClass = Menu()->GetMenuScreenById(g_MainMenuScreenIds._UI_MAIN)->GetRTTI()->GetClassNameA();
  EXPECT_EQ(Count(trace, "FrameEnd " + mainClass + ".TryToUpdateFocusOnShow"), 1);
  EXPECT_EQ(Count(trace, std::string("FrameEnd ") + credits->GetRTTI()->GetClassNameA() + ".OnContinueFade"), 1);
  EXPECT_FALSE(CreditsShown());
}

// The race game's credits read the platform's script whatever the language;
// the framework's choice of a language variant takes only a plain code.
TEST_F(MenuCreditsGameTest, TheRaceCreditsReadThePlatformScriptAndALanguageCodeIsTakenOnlyWhenPlain) {
  WriteDataFile("Data/menu/scr/Credits_PC_de.scr", kShortCredits);
  ASSERT_TRUE(BootToMainMenu());
  for (const char* code : {"DE", "", "fr"}) {
    SCOPED_TRACE(code);
    static_cast<CTools*>(g_pTools)->SetLanguageCode(code);
    ASSERT_NE(OpenFromMainMenu(), nullptr);
    EXPECT_STREQ(Credits()->GetRTTI()->GetClassNameA(), "KelvoCreditsMenu");
    EXPECT_EQ(Credits()->m_sCreditsScript, "Data/Menu/scr/Credits_PC.scr");
    ASSERT_TRUE(BackToOptions());
  }
  const struct Case {
    const char* code;
    const char* language;
  } cases[] = {
      {"DE", "de"}, {"", ""}, {"pt-BR", "pt-br"},
      {"../x", ""},  // would lead out of the folder
      {"x/../../x", ""},
      {"abcdefghijklmnopq", ""},  // longer than a code
  };
  for (const Case& c : cases) EXPECT_EQ(MenuCredits::CreditsLanguage(c.code), c.language) << c.code;
}

TEST_F(MenuCreditsGameTest, TheButtonsTakeTheFocusOnlyUnderAKeyboardPresetWithoutForcedPadInput) {
  ASSERT_TRUE(BootToMainMenu());
  InputSettings* input = g_pSettings->GetInputSettings();
  ASSERT_NE(input, nullptr);
  const struct Case {
    int preset;
    bool forcePad;
    bool focusable;
  } cases[] = {{0, false, true}, {7, false, true}, {1, false, false}, {5, false, false}, {0, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.preset);
    input->m_KeyboardPreset = c.preset;
    g_DeveloperOptions.ForceGamepadInput = c.forcePad;
    ASSERT_NE(OpenFromMainMenu(), nullptr);
    EXPECT_EQ(Credits()->m_pBtnBack->CanFocus(), c.focusable);
    EXPECT_EQ(Credits()->m_pBtnContinue->CanFocus(), c.focusable);
    ASSERT_TRUE(BackToOptions());

  }
}

}  // namespace
}  // namespace menu_credits_test

namespace menu_credits_test {
namespace {

// The race game's credits press the button that shows: Back from the menus
// (the roll repeats), Continue after the game's end (the roll runs once).
TEST_F(MenuCreditsGameTest, TheRaceCreditsPressTheVisibleButtonFromEnterAndEscapeAndListTheLogoFirst) {
  ASSERT_TRUE(BootToMainMenu());
  for (int key : {kEnter, kEscape}) {
    SCOPED_TRACE(key);
    MenuCredits* credits = OpenFromMainMenu();
    ASSERT_NE(credits, nullptr);
    EXPECT_TRUE(credits->m_pMovingCredits->m_bLoop);
    ui().Tick(30);
    ui().Key(key);
    EXPECT_TRUE(ui().RunUntil([] { return OptionsShown() && !Credits()->IsVisible(); }, 300)) << "Back was pressed";
    ui().Tick(60);
  }
  MenuCredits* credits = ShowCredits(MenuCredits::kModeGameEnd);
  ASSERT_NE(credits, nullptr);
  EXPECT_FALSE(credits->m_pMovingCredits->m_bLoop);
  ui().Tick(30);
  ui().Key(kEscape);
  EXPECT_TRUE(ui().RunUntil(MainShown, 600)) << "Continue was pressed";

  std::vector<std::string> resources;
  credits->GetResourcesUsed(resources);
  ASSERT_GE(resources.size(), 2u);
  EXPECT_EQ(resources.front(), "quilvar_logo.dds");
  EXPECT_EQ(resources.back(), "WUQ2_CreditsMusic.ogg");
}

}  // namespace
}  // namespace menu_credits_test
