// The race HUD's hint box, lean hint, hill indicator and spectator banner on
// the bundled Oval as the program runs it: the layouts build them, the
// player's quad and the race mode switch the hints, and the texts name the
// keys of the player's own input settings.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/Debug/DeveloperOptions.h"
#include "games/RoriRUR/Game/Input/GameInputController.h"
#include "games/RoriRUR/Game/Input/InputSettings.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "platform/engine/media/sound_layer.h"
#include "platform/engine/services/tools.h"
#include "platform/engine/ui/ui_element.h"
#include "race/HUD/HUDManager.h"
#include "race/HUD/Widgets/Popups/HUDKelvoHints.h"
#include "race/HUD/Widgets/Status/HUDKelvoWatchBanner.h"
#include "race/HUD/Widgets/Popups/HUDKelvoVerticalSteering.h"
#include "race/Quad/RaceCarQuad.h"
#include "tests/race/AI/OvalRaceFixture.h"
#include "tests/support/RaceStart.h"

namespace hud_hints_game_test {
namespace {

// The spectating flag, which the network race sets while the local player
// only watches.
struct SpectatingFlag : GameModeKelvo {
  static constexpr bool GameModeKelvo::*kFlag = &SpectatingFlag::m_Spectating;
};

std::wstring Upper(std::wstring text) {
  for (wchar_t& c : text) c = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
  return text;
}

std::wstring Text(const qrv::wstring& text) { return std::wstring(text.c_str(), text.length()); }

std::wstring Translated(const char* key) { return Text(engine::Tools().TranslateText(key)); }

// A keyboard binding of the scan code, as the options screen makes one.
InputSetting* Key(int scanCode) {
  auto* key = new InputSettingDigital;
  key->m_Device = InputDevices::kKeyboard;
  key->m_Code = scanCode;
  key->m_Mode = 1;
  return key;
}

double FrameTime(const IUIElementTimeLine* element, const char* frame) {
  return element->GetNamedFrameTime(element->GetNFIdByName(frame));
}

class HUDHintsGameTest : public ai_test::OvalRaceFixture {
 protected:
  void SetUp() override {
    OvalRaceFixture::SetUp();
    UseTheProgramsGame();
    HUDKelvoHints::ResetHintPriorities();
  }
  void TearDown() override {
    g_DeveloperOptions.ForceGamepadInput = false;
    engine::Tools().SetLanguageCode("");
    OvalRaceFixture::TearDown();
    HUDKelvoHints::ResetHintPriorities();
  }
  bool Boot() {
    CopyBundledData();
    WriteOwnDataFiles();
    BootAsTheProgram();
    return Bind();
  }
  bool Bind() {
    mode = CurrentRaceMode();
    hud = mode ? mode->GetHUDManager() : nullptr;
    player = mode ? dynamic_cast<RaceCarQuad*>(mode->GetLocalRacer()) : nullptr;
    hints = hud ? hud->GetHints() : nullptr;
    input = g_pSettings ? g_pSettings->GetInputSettings() : nullptr;
    return hud && player && hints && input;
  }
  IUIElement* Element(IUIElement* root, const char* name) { return root->FindElement(name, true); }
  IUIText* HintText(const char* name) { return dynamic_cast<IUIText*>(Element(hints, name)); }
  std::wstring Shown(const char* name) {
    const IUIText* text = HintText(name);
    return text ? text->GetShownText() : L"<missing>";
  }
  std::wstring BindingOf(int mode, int action) {
    const InputSetting* setting = input->GetSetting(mode, action);
    return setting ? Text(setting->GetDisplayText()) : L"<none>";
  }
  // The player's gauge full and his last boost long ago: the quad asks for
  // the boost hint from its next frame on.
  void ReadyTheBoost() {
    player->m_Nitro = player->m_NitroCapacity;
    player->m_LastNitroUse = static_cast<float>(player->GetTime()) - 31.0f;
  }
  bool StepUntil(const std::function<bool()>& done, int limit) {
    for (int i = 0; i < limit && !done(); ++i) Frames(1);
    return done();
  }

  GameModeKelvo* mode = nullptr;
  HUDManagerKelvo* hud = nullptr;
  RaceCarQuad* player = nullptr;
  HUDKelvoHints* hints = nullptr;
  InputSettings* input = nullptr;
};

TEST_F(HUDHintsGameTest, TheLayoutGivesTheWidgetsAndThePriorityFileRanksTheHints) {
  ASSERT_TRUE(Boot());
  EXPECT_NE(hud->GetVerticalSteering(), nullptr);
  EXPECT_NE(hud->GetSpectator(), nullptr);
  EXPECT_FALSE(hints->IsVisible());
  EXPECT_EQ(hints->GetCurrentHint(), kHudHintNone);
  const std::map<int, int>& table = HUDKelvoHints::GetHintPriorities();
  EXPECT_EQ(table.size(), 13u);
  EXPECT_EQ(table.at(kHudHintBoost), 5);
  EXPECT_EQ(table.at(kHudHintHurryUp), 2);
  // The title of the steering hint is set once, upper-cased.
  EXPECT_EQ(Shown("T_Vert_Title_LeftRight"), Upper(Translated("&GarageMenu_SterringInAir&")));
}

TEST_F(HUDHintsGameTest, TheHigherPriorityShowsAndTheBoxFadesOutWhenTheLastHintGoes) {
  ASSERT_TRUE(Boot());
  RunToStart(mode);
  ASSERT_EQ(hints->GetCurrentHint(), kHudHintNone);
  IUIElement* boost = Element(hints, "G_Boost");
  IUIElement* hurry = Element(hints, "G_HurryUp");
  IUIElement* background = Element(hints, "I_Background");
  ASSERT_TRUE(boost && hurry && background);
  // The player's quad asks for the boost hint itself.
  ReadyTheBoost();
  ASSERT_TRUE(StepUntil([&] { return hints->GetCurrentHint() == kHudHintBoost; }, 10));
  EXPECT_TRUE(hints->IsVisible());
  EXPECT_EQ(hints->GetCurrentGroup(), boost);
  EXPECT_TRUE(boost->IsVisible());
  // A frame's timelines ran since: one unit at most.
  EXPECT_NEAR(boost->GetAnimationTime(), FrameTime(boost, "Show"), 1.01);
  EXPECT_NEAR(background->GetAnimationTime(), FrameTime(background, "Show"), 1.01);
  Frames(30);
  // Switching on what is on changes nothing: no frame plays again.
  const double settled = boost->GetAnimationTime();
  hints->SetHintActive(kHudHintBoost, true);
  hints->SetHintActive(kHudHintFreeRace, false);
  EXPECT_EQ(boost->GetAnimationTime(), settled);
  // Hurry-up (2) beats boost (5); boost moves to its hide.
  hints->SetHintActive(kHudHintHurryUp, true);
  EXPECT_EQ(hints->GetCurrentHint(), kHudHintHurryUp);
  EXPECT_EQ(hints->GetCurrentGroup(), hurry);
  EXPECT_EQ(boost->GetAnimationTime(), FrameTime(boost, "Hide"));
  EXPECT_EQ(hurry->GetAnimationTime(), FrameTime(hurry, "Show"));
  Frames(2);
  EXPECT_EQ(Shown("T_HurryUpWarning"), Translated("&StuntChallengeWrn_HurryUp&"));
  hints->SetHintActive(kHudHintHurryUp, false);
  EXPECT_EQ(hints->GetCurrentHint(), kHudHintBoost);
  // Of equal priorities the one switched on later shows.
  hints->SetHintActive(kHudHintChangeSpectatorView, true);
  hints->SetHintActive(kHudHintStopSpectator, true);
  EXPECT_EQ(hints->GetCurrentHint(), kHudHintStopSpectator);
  hints->SetHintActive(kHudHintStopSpectator, false);
  EXPECT_EQ(hints->GetCurrentHint(), kHudHintChangeSpectatorView);
  // The last one off fades the background out; its end resets the box.
  hints->SetHintActive(kHudHintChangeSpectatorView, false);
  player->m_Nitro = 0.0f;
  Frames(1);
  EXPECT_EQ(hints->GetCurrentHint(), kHudHintNone);
  EXPECT_NEAR(background->GetAnimationTime(), FrameTime(background, "Hide"), 1.01);
  EXPECT_TRUE(hints->IsVisible());
  ASSERT_TRUE(StepUntil([&] { return !hints->IsVisible(); }, 120));
  EXPECT_FALSE(hints->IsHintsShown());
  EXPECT_EQ(background->GetAnimationTime(), FrameTime(background, "Idle"));
}

// The player's own quad asks for the boost hint in the race; the text names
// the key the player bound to boosting, and follows a new binding at once.
TEST_F(HUDHintsGameTest, TheBoostHintNamesThePlayersBoostKey) {
  ASSERT_TRUE(Boot());
  RunToStart(mode);
  ASSERT_TRUE(mode->IsRacing());
  ReadyTheBoost();
  ASSERT_TRUE(StepUntil([&] { return hints->GetCurrentHint() == kHudHintBoost; }, 10));
  Frames(1);
  const std::wstring key = BindingOf(input->m_PadPreset, 7);
  ASSERT_FALSE(key.empty());
  EXPECT_EQ(Shown("T_BoostInfoPC"), Upper(L"Press " + key + L" to boost"));
  EXPECT_TRUE(HintText("T_BoostInfoPC")->IsVisible());
  EXPECT_FALSE(HintText("T_BoostInfoAction")->IsVisible());
  // The player binds boosting to B (scan code 48).
  input->SetBinding(7, Key(48));
  Frames(1);
  const std::wstring rebound = Text(engine::Tools().GetKeyName(48));
  ASSERT_NE(rebound, key);
  EXPECT_EQ(Shown("T_BoostInfoPC"), Upper(L"Press " + rebound + L" to boost"));
  // In German the key goes before the verb.
  engine::Tools().SetLanguageCode("De");
  Frames(1);
  EXPECT_EQ(Shown("T_BoostInfoPC"), Upper(rebound + L" Press to boost"));
  // A forced pad: the pad form, with the pad's boost button.
  engine::Tools().SetLanguageCode("");
  g_DeveloperOptions.ForceGamepadInput = true;
  Frames(1);
  EXPECT_FALSE(HintText("T_BoostInfoPC")->IsVisible());
  EXPECT_TRUE(HintText("T_BoostInfoAction")->IsVisible());
  EXPECT_EQ(Shown("T_BoostInfoAction"), BindingOf(1, 7));
  EXPECT_NE(Shown("T_BoostInfoAction"), rebound);
  // The button stands right of the lead-in text.
  EXPECT_GT(HintText("T_BoostInfoAction")->GetX(), HintText("T_BoostInfo")->GetX());
}

// The boost hint shows for 4 s, then rests until its 20 s cycle has ended.
TEST_F(HUDHintsGameTest, TheBoostHintShowsFourSecondsOfEveryTwenty) {
  ASSERT_TRUE(Boot());
  RunToStart(mode);
  ReadyTheBoost();
  ASSERT_TRUE(StepUntil([&] { return hints->GetCurrentHint() == kHudHintBoost; }, 10));
  const double shownAt = mode->GetTime();
  ASSERT_TRUE(StepUntil([&] { return hints->GetCurrentHint() != kHudHintBoost; }, 60 * 6));
  const double shownFor = mode->GetTime() - shownAt;
  EXPECT_GT(shownFor, 3.9);
  EXPECT_LT(shownFor, 4.2);
  EXPECT_GT(hints->GetBoostHintTime(), 4.0f);
  // Past 4 s the clock runs on with the hint off and starts again at 0.
  ReadyTheBoost();
  ASSERT_TRUE(StepUntil([&] { return hints->GetCurrentHint() == kHudHintBoost; }, 60 * 20));
  EXPECT_LT(hints->GetBoostHintTime(), 0.1f);
  EXPECT_GT(mode->GetTime() - shownAt, 19.9);
}

// While the player watches, the race mode alternates the two spectator
// hints on its spectator clock.
TEST_F(HUDHintsGameTest, SpectatingAlternatesTheSpectatorHints) {
  ASSERT_TRUE(Boot());
  RunToStart(mode);
  mode->*SpectatingFlag::kFlag = true;
  Frames(1);
  EXPECT_EQ(hints->GetCurrentHint(), kHudHintChangeSpectatorView);
  IUIText* change = dynamic_cast<IUIText*>(Element(Element(hints, "G_ChangeSpectatorView"), "T_SpectatorInfo"));
  ASSERT_NE(change, nullptr);
  EXPECT_NE(change->GetShownText().find(Upper(BindingOf(input->m_PadPreset, 4))), std::wstring::npos);
  ASSERT_TRUE(StepUntil([&] { return hints->GetCurrentHint() == kHudHintStopSpectator; }, 60 * 8));
  const std::wstring stop = Upper(L"Press " + BindingOf(input->m_PadPreset, 40) + L" to stop watching");
  Frames(1);
  IUIText* stopText = dynamic_cast<IUIText*>(Element(Element(hints, "G_Spectator"), "T_SpectatorInfo"));
  ASSERT_NE(stopText, nullptr);
  EXPECT_EQ(stopText->GetShownText(), stop);
  // Fifteen seconds later the change hint is back for the next cycle.
  ASSERT_TRUE(StepUntil([&] { return hints->GetCurrentHint() == kHudHintChangeSpectatorView; }, 60 * 16));
  mode->*SpectatingFlag::kFlag = false;
}

TEST_F(HUDHintsGameTest, TheBannerNamesTheChangeKeysOrThePadForm) {
  ASSERT_TRUE(Boot());
  HUDKelvoSpectator* banner = hud->GetSpectator();
  ASSERT_NE(banner, nullptr);
  ASSERT_NE(banner->GetInfoText(), nullptr);
  // Hidden, the banner's Hide leaves it hidden with its parts.
  banner->Hide();
  EXPECT_FALSE(banner->IsVisible());
  EXPECT_FALSE(banner->GetInfoText()->IsVisible());
  banner->ShowSpectator();
  EXPECT_TRUE(banner->IsVisible());
  EXPECT_TRUE(banner->GetInfoText()->IsVisible());
  EXPECT_EQ(banner->GetTitleText()->GetShownText(), Translated("&Net_Spectator&"));
  const std::wstring line = banner->GetInfoText()->GetShownText();
  EXPECT_NE(line.find(BindingOf(input->m_PadPreset, 4)), std::wstring::npos) << line;
  EXPECT_NE(line.find(BindingOf(input->m_PadPreset, 5)), std::wstring::npos) << line;
  g_DeveloperOptions.ForceGamepadInput = true;
  banner->ShowSpectator();
  EXPECT_EQ(banner->GetInfoText()->GetShownText(), Translated("&Spec_ChangePlayer&"));
}

// A slide title too long for two lines of its box takes the smaller font.
TEST_F(HUDHintsGameTest, ANarrowSlideTitleOfThreeLinesTakesTheSmallerFont) {
  ASSERT_TRUE(Boot());
  g_DeveloperOptions.ForceGamepadInput = true;
  IUIText* title = HintText("T_NarrowSlide_Title");
  ASSERT_NE(title, nullptr);
  hints->SetHintActive(kHudHintNarrowSlide, true);
  hints->UpdateHintText();
  EXPECT_EQ(title->GetShownText(), Upper(Translated("&HUD_KelvoBreakSteering&")));
  EXPECT_LE(title->GetTextLinesCount(), 2);
  EXPECT_STREQ(title->GetFont(), "MenuTextMediumSmaller");
  title->SetSize(title->GetWidth() / 3.0f, title->GetSizeY());
  hints->UpdateHintText();
  EXPECT_GT(title->GetTextLinesCount(), 2);
  EXPECT_STREQ(title->GetFont(), "MenuTextSmall");
  EXPECT_EQ(title->GetShownText(), Upper(Translated("&HUD_KelvoBreakSteering&")));
}

TEST_F(HUDHintsGameTest, TheLeanHintShowsTheKeyboardGroupAndTheKeysBoundToLeaning) {
  ASSERT_TRUE(Boot());
  HUDKelvoVerticalSteering* lean = hud->GetVerticalSteering();
  ASSERT_NE(lean, nullptr);
  IUIElement* steering = Element(lean, "SteeringGrp");
  IUIElement* flip = Element(lean, "FlipGrp");
  auto* both = dynamic_cast<IUIText*>(Element(lean, "Text_34_txt"));
  auto* up = dynamic_cast<IUIText*>(Element(lean, "Text_1_txt"));
  ASSERT_TRUE(steering && flip && both && up);
  // The keyboard preset asks for a flip: the plain group, no flip.
  lean->ShowSteeringHint(2);
  EXPECT_TRUE(lean->IsVisible());
  EXPECT_TRUE(steering->IsVisible());
  EXPECT_FALSE(flip->IsVisible());
  EXPECT_FALSE(lean->IsFlipHintShown());
  EXPECT_EQ(up->GetShownText(), BindingOf(input->m_PadPreset, 3));
  EXPECT_EQ(both->GetShownText(), Translated("&[ArrowLeft]&") + BindingOf(input->m_PadPreset, 4) + L"   " +
                                      BindingOf(input->m_PadPreset, 5) + Translated("&[ArrowRight]&"));
  // The player's own bindings without a key to lean left: three blanks, the
  // right key and its arrow.
  input->m_KeyboardPreset = InputPresets::kCustomKeyboard;
  input->m_PadPreset = InputPresets::kCustomPad;
  input->SetBinding(4, nullptr);
  input->SetCustomBinding(4, nullptr);
  input->SetBinding(5, Key(48));
  lean->ShowSteeringHint(0);
  EXPECT_EQ(both->GetShownText(), L"   " + Text(engine::Tools().GetKeyName(48)) + Translated("&[ArrowRight]&"));
  // A forced pad shows the flip group with the left stick.
  g_DeveloperOptions.ForceGamepadInput = true;
  lean->ShowSteeringHint(2);
  EXPECT_TRUE(flip->IsVisible());
  EXPECT_FALSE(steering->IsVisible());
  EXPECT_TRUE(lean->IsFlipHintShown());
  EXPECT_STREQ(dynamic_cast<IUIText*>(Element(lean, "Thumb_txtF"))->GetText(), "&[LThumb]&");
  lean->Hide();
  EXPECT_FALSE(lean->IsHintShown());
}

TEST_F(HUDHintsGameTest, FromUphillStraightIntoDownhillTheWindStartsAgainWithoutAHide) {
  ASSERT_TRUE(Boot());
  RunToStart(mode);
  auto* hill = dynamic_cast<HUDHillIndicator*>(hud->GetComponent(HUDHillIndicator::kHudIndex));
  ASSERT_NE(hill, nullptr);
  auto* arrow = dynamic_cast<IUIImage*>(Element(hill, "HILL_UP"));
  ASSERT_NE(arrow, nullptr);
  auto plays = [] {
    return std::count_if(engine::Sound().GetLog().begin(), engine::Sound().GetLog().end(), [](const std::string& line) {
      return line.find("air_to_high.wav") != std::string::npos;
    });
  };
  const auto before = plays();
  auto ride = [&](bool onHill, bool uphill) {
    player->m_WasOnHill = player->m_OnHill;
    player->m_WasUphill = player->m_Uphill;
    player->m_OnHill = onHill;
    player->m_Uphill = uphill;
    hill->UpdateHillIndicator();
  };
  ride(true, true);
  EXPECT_EQ(arrow->GetAnimationTime(), FrameTime(arrow, "ShowUp"));
  const int firstSound = hill->GetSoundHandle();
  EXPECT_GT(plays(), before);
  const auto afterUp = plays();
  ride(true, false);
  EXPECT_EQ(arrow->GetAnimationTime(), FrameTime(arrow, "ShowDown"));
  EXPECT_NE(hill->GetSoundHandle(), firstSound);
  EXPECT_GT(plays(), afterUp);
  // Riding on downhill changes nothing.
  const auto afterDown = plays();
  ride(true, false);
  EXPECT_EQ(plays(), afterDown);
  ride(false, false);
  EXPECT_EQ(arrow->GetAnimationTime(), FrameTime(arrow, "Hide"));
}

// The priority file as the data may hold it: the first line for a hint wins
// and a name of no hint counts as hint 0.
TEST_F(HUDHintsGameTest, TheFirstLineForAHintWinsAndAnUnknownNameClaimsHintZero) {
  ownDataFiles.emplace_back(HUDKelvoHints::kPrioritiesPath,
                            "!Priority(s, i)\n"
                            "Priority(\"NO_SUCH_HINT\", 9)\n"
                            "Priority(\"VERTICAL_STEERING_LEFT_RIGHT\", 1)\n"
                            "priority(\"BOOST\", 5)\n"
                            "Priority(\"BOOST\", 1)\n"
                            "Priority(\"HURRY_UP\", 2)\n");
  ASSERT_TRUE(Boot());
  const std::map<int, int> expected = {{kHudHintVertSteeringLeftRight, 9}, {kHudHintBoost, 5}, {kHudHintHurryUp, 2}};
  EXPECT_EQ(HUDKelvoHints::GetHintPriorities(), expected);
  // A hint the file leaves out ranks at 0, ahead of all of them.
  RunToStart(mode);
  hints->SetHintActive(kHudHintPowerJump, true);
  hints->SetHintActive(kHudHintHurryUp, true);
  EXPECT_EQ(hints->GetCurrentHint(), kHudHintPowerJump);
}

TEST_F(HUDHintsGameTest, WithoutPrioritiesTheHintSwitchedOnLastShows) {
  ownDataFiles.emplace_back(HUDKelvoHints::kPrioritiesPath, "// nothing ranked\n");
  ASSERT_TRUE(Boot());
  EXPECT_TRUE(HUDKelvoHints::GetHintPriorities().empty());
  RunToStart(mode);
  hints->SetHintActive(kHudHintHurryUp, true);
  hints->SetHintActive(kHudHintPowerJump, true);
  hints->SetHintActive(kHudHintStopSpectator, true);
  EXPECT_EQ(hints->GetCurrentHint(), kHudHintStopSpectator);
  hints->SetHintActive(kHudHintStopSpectator, false);
  EXPECT_EQ(hints->GetCurrentHint(), kHudHintPowerJump);
}

// A test level of ours: the Oval whose start script also tells the player
// how to steer in the air, left and right.
class HUDHintsTestLevelTest : public HUDHintsGameTest {
 protected:
  static constexpr const char* kOvalFile = "Data/Maps/Oval/Oval.exp";
  void SetUp() override {
    HUDHintsGameTest::SetUp();
    std::string oval = BundledDataText(kOvalFile);
    const std::string start = "  ref(\"aActions\", \"DoStart\")\n";
    const size_t at = oval.find(start);
    ASSERT_NE(at, std::string::npos);
    oval.insert(at + start.size(), "  ref(\"aActions\", \"ShowLeanKeys\")\n");
    oval +=
        "object(\"act_ShowVerticalSteering\", \"ShowLeanKeys\") {\n"
        "  bool(\"m_ShowVerticalSteering\", 1)\n"
        "  enum(\"m_VerticalSteeringType\", \"EVerticalSteeringType::LEFT_RIGHT\")\n}\n";
    ownDataFiles.emplace_back(kOvalFile, oval);
  }
  bool BootLevel() { return Boot(); }
  // The level as a stunt challenge against AI riders.
  bool BootStuntChallenge() {
    CopyBundledData();
    WriteOwnDataFiles();
    source.race.mode = 2;
    source.race.loops = 2;
    source.race.opponents = 3;
    SetModuleRaceSource(&source);
    BootSingle("Oval");
    SgController::GetInstance().SetSaveManager(&engine::SaveManager());
    return Bind() && mode->GetGameModeType() == 2;
  }
};

TEST_F(HUDHintsTestLevelTest, TheStartScriptShowsTheSteeringHintWithTheBoundKeys) {
  ASSERT_TRUE(BootLevel());
  RunToStart(mode);
  IUIElement* steering = Element(hints, "G_VertSteering");
  ASSERT_NE(steering, nullptr);
  ASSERT_TRUE(StepUntil([&] { return hints->GetCurrentHint() == kHudHintVertSteeringLeftRight; }, 60 * 15));
  Frames(30);
  EXPECT_TRUE(hints->IsActuallyVisible());
  EXPECT_TRUE(steering->IsVisible());
  EXPECT_EQ(steering->GetAnimationTime(), FrameTime(steering, "ShowEnd"));
  // The keyboard form: the keys the player's settings bind to turning.
  const std::wstring left = GetInputActionKeyName(4, g_pGameInputController, false);
  const std::wstring right = GetInputActionKeyName(5, g_pGameInputController, false);
  ASSERT_FALSE(left.empty() || right.empty());
  EXPECT_EQ(Shown("T_Text_PC"), Upper(L"In the air, " + left + L" and " + right + L" turn the quad"));
  EXPECT_TRUE(HintText("T_Text_PC")->IsVisible());
  EXPECT_FALSE(HintText("T_Vert_Thumb")->IsVisible());
  // It outranks the slide hint the moving quad asks for.
  hints->SetHintActive(kHudHintNarrowSlide, true);
  EXPECT_EQ(hints->GetCurrentHint(), kHudHintVertSteeringLeftRight);
}

// The player's quad stays at the start while the AI rides away: the hint box
// tells him to hurry up.
TEST_F(HUDHintsTestLevelTest, AStuntChallengeRiderLeftBehindIsToldToHurryUp) {
  ASSERT_TRUE(BootStuntChallenge());
  RunToStart(mode);
  ASSERT_TRUE(mode->IsRacing());
  ASSERT_TRUE(StepUntil([&] { return hints->GetCurrentHint() == kHudHintHurryUp; }, 60 * 60));
  Frames(2);
  IUIElement* hurry = Element(hints, "G_HurryUp");
  ASSERT_NE(hurry, nullptr);
  EXPECT_TRUE(hurry->IsVisible());
  EXPECT_EQ(hints->GetCurrentGroup(), hurry);
  EXPECT_STREQ(HintText("T_HurryUpWarning")->GetText(), "&StuntChallengeWrn_HurryUp&");
}

}  // namespace
}  // namespace hud_hints_game_test
