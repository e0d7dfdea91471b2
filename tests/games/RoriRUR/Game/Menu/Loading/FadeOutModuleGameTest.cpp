// The fade module on the booted game: the game creates it first of the
// front-end modules, it builds its three windows from the bundled layout,
// and the game's own hooks (leaving to the menu, resetting and stopping the
// fade, the named fade, the pads) drive it; the windows' state and opacity
// are read in the UI snapshot.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Game/GameWithMenu.h"
#include "games/RoriRUR/Game/Menu/Loading/FadeOutWindow.h"
#include "games/RoriRUR/Game/Menu/Modules/FadeOutModule.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/core/scheduler.h"
#include "platform/engine/services/devices.h"
#include "platform/engine/services/tools.h"
#include "platform/engine/ui/ui_snapshot.h"
#include "tests/race/AI/OvalRaceFixture.h"

namespace fade_test {
namespace {

// What a fade's callback reached.
class FadeDoneTarget : public GameObject {
 public:
  // The object manager creates the target through this descriptor, and the Done method below is
  // bound to it, so a fade can reach the counter by reflection.
  static CRTTIGameScript<FadeDoneTarget> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void Done() { ++calls; }
  int calls = 0;
};
CRTTIGameScript<FadeDoneTarget> FadeDoneTarget::s_RTTI("FadeDoneTarget", 0x2FF31, &NoRTTIFields,
                                                       &GameObject::s_RTTI);
// Binds the name Done to the member so that a CRTTIVoidFunctor can call it on an instance. It is
// defined after s_RTTI because globals of one source file are initialised in order of definition,
// and this one refers to the descriptor.
const CRTTIVoidMethod g_FadeDoneMethod(&FadeDoneTarget::s_RTTI, "Done",
                                       &ScriptMethod<FadeDoneTarget, &FadeDoneTarget::Done>);

// A main-menu module as far as the fades reach it: the input-block
// time-outs it keeps and the callback of the fade to the menu.
class TestTimeoutMenu : public ILevel, public IMenuInputBlockTimeouts {
 public:
  static CRTTIGameScript<TestTimeoutMenu> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  // Seconds are written with three decimals so that a test can compare the log as exact text: kind
  // 0 with 2 seconds reads "start 0 2.000".
  void StartInputBlockTimeout(int kind, float seconds) override {
    char text[64];
    std::snprintf(text, sizeof text, "start %d %.3f", kind, seconds);
    log.emplace_back(text);
  }
  void CancelInputBlockTimeout(int kind) override { log.push_back("cancel " + std::to_string(kind)); }
  // Goes into the same log as the time-outs, so a comparison checks the order of the calls as well
  // as their number.
  void QuitFade() { log.emplace_back("quit fade"); }
  std::vector<std::string> log;
};
CRTTIGameScript<TestTimeoutMenu> TestTimeoutMenu::s_RTTI("TestTimeoutMenu", 0x2FF36, &NoRTTIFields, nullptr,
                                                         ILevel::GetNativeClass());
// The registered name differs from the member's. The end of the fade to the menu arrives as
// MenuInGame_QuitFade and shows up in the log as "quit fade".
const CRTTIVoidMethod g_TestQuitFadeMethod(&TestTimeoutMenu::s_RTTI, "MenuInGame_QuitFade",
                                           &ScriptMethod<TestTimeoutMenu, &TestTimeoutMenu::QuitFade>);

// The bundled window without its html text and without any transition.
constexpr const char* kPlainWindow =
    "screen(\"FadeOutWindow\")\n"
    "element(\"IUIImage\", \"Black\") { size(1280.0, 720.0) }\n"
    "element(\"IUIText\", \"T_Info\") { size(600.0, 40.0) }\n";

class FadeOutModuleGameTest : public ai_test::OvalRaceFixture {
 protected:
  void TearDown() override {
    // The switch is global and would carry over into the next test. The loop over it below ends
    // with the switch on, and a failed ASSERT leaves a test early, so it is cleared here.
    g_BrimelGameState.debug.SkipFadeOutIn = false;
    OvalRaceFixture::TearDown();
  }
  // Returns null if the race does not boot, and target stays null then. Tests assert the result
  // before they use Done(), whose functor carries whatever target holds at that moment.
  FadeOutModule* Boot() {
    if (!BootOval(1, 1)) return nullptr;
    RunThroughIntroFilm();
    target = dynamic_cast<FadeDoneTarget*>(Module()->CreateObject(&FadeDoneTarget::s_RTTI, true, "FadeDone"));
    return Fade();
  }
  // Looked up afresh from the game's global on each call; a missing module or one of another type
  // gives null, which Window passes on.
  static FadeOutModule* Fade() { return dynamic_cast<FadeOutModule*>(g_GameMenuModules.fadeOutModule); }
  static FadeOutWindow* Window(int kind) { return Fade() ? Fade()->GetFadeWindow(kind) : nullptr; }
  CRTTIVoidFunctor Done() const { return CRTTIVoidFunctor(target, &g_FadeDoneMethod); }
  // The snapshot's line of the window of that name.
  static std::string DumpLine(const char* name) {
    const std::string dump = engine::ui::DumpUI();
    // The name is matched as a prefix without a closing quote, because the menu window's label is
    // padded with spaces behind "MenuFadeOut".
    const size_t at = dump.find(std::string("class FadeOutWindow \"") + name);
    if (at == std::string::npos) return "";
    const size_t start = dump.rfind('\n', at);
    // With newlines at 10 and 50 this takes 39 characters from position 11. On the first line
    // start is npos, which acts as -1: the offset is 0 and the unsigned length wraps round to the
    // position of the line's end. A last line without a newline is cut by substr at the end of the
    // dump.
    return dump.substr(start == std::string::npos ? 0 : start + 1, dump.find('\n', at) - start - 1);
  }
  static bool InputBlocked() { return g_pTools && g_pTools->IsInputBlocked(); }

  FadeDoneTarget* target = nullptr;
};

TEST_F(FadeOutModuleGameTest, TheGameMakesTheFadeModuleWithItsThreeWindowsFromTheBundledLayout) {
  FadeOutModule* fade = Boot();
  ASSERT_NE(fade, nullptr);
  EXPECT_EQ(fade->GetUIOrder(), 40);
  // The index in this table is the fade kind. Layers do not follow it (kinds 0, 1 and 2 lie on
  // layers 2, 0 and 1), and the spaces in the labels are part of the exact comparison.
  const struct {
    const char* fadeName;
    int layer;
    const char* label;
  } kinds[] = {{"menu_fadeout", 2, "MenuFadeOut                         "},
               {"game_fadeout", 0, "                         GameFadeOut"},
               {"game_skipablemovie_fadeout", 1, "GameSkipMovieFadeOut"}};
  for (int kind = 0; kind < 3; ++kind) {
    SCOPED_TRACE(kind);
    FadeOutWindow* window = Window(kind);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetFadeKind(), kind);
    EXPECT_EQ(window->GetFadeName(), kinds[kind].fadeName);
    EXPECT_EQ(window->GetLayer(), kinds[kind].layer);
    EXPECT_STREQ(window->GetName(), kinds[kind].label);
    EXPECT_EQ(window->GetFadeState(), FadeOutWindow::kInvisible);
    EXPECT_FALSE(window->IsVisible());
    EXPECT_FLOAT_EQ(window->GetOpacity(), 0.0f);
    EXPECT_FALSE(window->IsScaledToSafeArea());
    EXPECT_TRUE(window->IsFadeOutWindow());
  }
  // Kinds outside 0 to 2 give null on both sides of the range.
  EXPECT_EQ(fade->GetFadeWindow(3), nullptr);
  EXPECT_EQ(fade->GetFadeWindow(-1), nullptr);
  EXPECT_NE(engine::ui::DumpUI().find("hidden screen 2 level \"FadeOutModule\" order 40 layer 1 class FadeOutWindow"),
            std::string::npos);
}

TEST_F(FadeOutModuleGameTest, LeavingForTheMenuCoversThePictureAndResettingTheFadeUncoversIt) {
  FadeOutModule* fade = Boot();
  ASSERT_NE(fade, nullptr);
  FadeOutWindow* window = Window(0);
  ASSERT_NE(window, nullptr);
  IFadeControl* control = fade;

  control->FadeToMenu();
  EXPECT_EQ(window->GetFadeState(), FadeOutWindow::kFadingOut);
  EXPECT_TRUE(fade->IsActive());
  EXPECT_TRUE(InputBlocked());
  Seconds(0.1);
  // Half covered after 0.1 s means a fade of about 0.2 s, so the further 0.2 s below end it with
  // time to spare. The tolerance allows for whole frames.
  EXPECT_NEAR(window->GetOpacity(), 0.5f, 0.1f);
  Seconds(0.2);
  EXPECT_FLOAT_EQ(window->GetOpacity(), 1.0f);
  // A finished fade-out keeps its state: the picture stays covered.
  EXPECT_EQ(window->GetFadeState(), FadeOutWindow::kFadingOut);
  EXPECT_TRUE(window->IsFading(true));
  EXPECT_NE(DumpLine("MenuFadeOut").find("state=\" state: FadingOut(1),  visible: true (act: true),  alpha: 1.000\""),
            std::string::npos)
      << DumpLine("MenuFadeOut");

  // Resetting starts a fade-in and does not clear the window at once, hence the wait before the
  // window is expected hidden and the input free.
  control->ResetFade();
  EXPECT_EQ(window->GetFadeState(), FadeOutWindow::kFadingIn);
  Seconds(0.3);
  EXPECT_EQ(window->GetFadeState(), FadeOutWindow::kInvisible);
  EXPECT_FALSE(window->IsVisible());
  EXPECT_FLOAT_EQ(window->GetOpacity(), 0.0f);
  EXPECT_FALSE(InputBlocked());
  EXPECT_FALSE(fade->IsActive()) << "nothing of the module is left shown";

  // Stopping removes the overlay before it returns.
  control->FadeToMenu();
  // Stops the fade part of the way through. No frame is stepped between StopFade and the checks,
  // so the window has to be hidden and the input released by the call itself.
  Seconds(0.1);
  control->StopFade();
  EXPECT_EQ(window->GetFadeState(), FadeOutWindow::kInvisible);
  EXPECT_FALSE(window->IsVisible());
  EXPECT_FALSE(InputBlocked());
  // rfind from position 0 can match nowhere but at the start, so this tests that the line begins
  // with the text.
  EXPECT_EQ(DumpLine("MenuFadeOut").rfind("hidden screen 0", 0), 0u);
}

TEST_F(FadeOutModuleGameTest, FadesGoOnFromTheOpacityTheyFindAndRunTheirCallbackAtTheFramesEnd) {
  ASSERT_NE(Boot(), nullptr);
  FadeOutWindow* window = Window(0);
  ASSERT_NE(window, nullptr);
  // Covering the picture is the overlay's own transition in, so a fade-out runs between these two
  // named frames of the window's animation.
  const double transIn = window->GetNamedFrameTime(engine::ui::kNFTransIn);
  const double length = window->GetTimeBetweenNamedFrames(engine::ui::kNFTransIn, engine::ui::kNFEndTransIn);
  // A window whose transition has no length would end its fades at once, and the times below would
  // mean nothing.
  ASSERT_GT(length, 0.0);

  // Half way through a fade-in, a fade-out of 1 s has half of it to run.
  window->SetOpacity(0.5f);
  // The opacity still to gain is 1.0 - 0.5, so 0.5 of the 1 s is left, and the animation starts
  // half way along the transition to match.
  EXPECT_FLOAT_EQ(window->FadeOut(Done(), "", 1.0f, true), 0.5f);
  EXPECT_DOUBLE_EQ(window->GetAnimationTime(), transIn + 0.5 * length);
  // 0.4 s falls short of the 0.5 s that are left; with the next 0.2 s the fade is over and has
  // called back once.
  Seconds(0.4);
  EXPECT_EQ(target->calls, 0);
  Seconds(0.2);
  EXPECT_EQ(target->calls, 1);
  EXPECT_FLOAT_EQ(window->GetOpacity(), 1.0f);

  // Nothing left to uncover: a fade-in from the current opacity 0 takes no
  // time, hides the window and still calls back.
  window->ForceFadeIn();
  EXPECT_FLOAT_EQ(window->GetOpacity(), 0.0f);
  EXPECT_FLOAT_EQ(window->FadeIn(Done(), 1.0f, true), 0.0f);
  EXPECT_EQ(window->GetFadeState(), FadeOutWindow::kInvisible);
  // Even a fade that takes no time does not call back from inside FadeIn; the count moves from 1
  // to 2 when the frame runs.
  Frames(1);
  EXPECT_EQ(target->calls, 2);

  // No duration, or the developer's switch, makes a fade of a millisecond
  // whose callback still comes.
  for (const bool skip : {false, true}) {
    SCOPED_TRACE(skip);
    g_BrimelGameState.debug.SkipFadeOutIn = skip;
    // Calls add up over the whole test, so each pass compares with the count it started from.
    const int before = target->calls;
    // The first pass asks for 0 s with the switch off, the second for 1 s with it on; both come
    // out as 0.001 s, less than a frame.
    EXPECT_FLOAT_EQ(window->FadeOut(Done(), "", skip ? 1.0f : 0.0f, false), 0.001f);
    Frames(2);
    EXPECT_EQ(target->calls, before + 1);
    EXPECT_FLOAT_EQ(window->GetOpacity(), 1.0f);
    // Brings the opacity back to 0 so that the next pass has a picture to cover again.
    window->ForceFadeIn();
  }
}

TEST_F(FadeOutModuleGameTest, TheMainMenuModuleKeepsTheInputBlockTimeOutsAndHearsTheEndOfTheFadeToTheMenu) {
  FadeOutModule* fade = Boot();
  ASSERT_NE(fade, nullptr);
  auto* menu = dynamic_cast<TestTimeoutMenu*>(engine::ObjectManager().CreateObject(&TestTimeoutMenu::s_RTTI, "Menu"));
  ASSERT_NE(menu, nullptr);
  ILevel* const gameMenu = g_GameMenuModules.mainMenuModule;
  g_GameMenuModules.mainMenuModule = menu;

  fade->FadeToMenu();
  Seconds(0.3);
  // The time-out starts with the fade and the callback comes at its end. The 2 s are not the
  // length of the fade, which is over within the 0.3 s stepped here.
  EXPECT_EQ(menu->log, (std::vector<std::string>{"start 0 2.000", "quit fade"}));
  // A fade-in from an uncovered window restarts the time-out with nothing to run.
  Window(0)->ForceFadeIn();
  menu->log.clear();
  Window(0)->FadeIn(CRTTIVoidFunctor(), 1.0f, true);
  // The window is already uncovered, so the whole sequence happens inside the FadeIn call, before
  // a frame is stepped. The 1 s asked for does not appear in it, and the closing cancel leaves no
  // time-out running.
  EXPECT_EQ(menu->log, (std::vector<std::string>{"cancel 0", "start 0 2.000", "start 0 0.000", "cancel 0"}));

  g_GameMenuModules.mainMenuModule = gameMenu;
  engine::ObjectManager().DeleteObject(menu);
}

TEST_F(FadeOutModuleGameTest, OnlyTheMenuAndLevelWindowsKeepTheModuleActive) {
  FadeOutModule* fade = Boot();
  ASSERT_NE(fade, nullptr);
  // While the other window stays shown, the menu window goes through a full fade-out and fade-in.
  // Once it is hidden, the module's activity depends on the other one: the level's window (1)
  // keeps it active, the skippable film's (2) does not.
  for (const int other : {1, 2}) {
    SCOPED_TRACE(other);
    Window(other)->ShowFaded("");
    Window(0)->FadeOut(CRTTIVoidFunctor(), "", 0.1f, false);
    Seconds(0.2);
    Window(0)->FadeIn(CRTTIVoidFunctor(), 0.1f, false);
    Seconds(0.2);
    EXPECT_FALSE(Window(0)->IsVisible());
    EXPECT_EQ(fade->IsActive(), other == 1);
    Window(other)->ForceFadeIn();
    EXPECT_FALSE(fade->IsActive());
  }
}

TEST_F(FadeOutModuleGameTest, MarkupInTheInfoTextFallsBackToTheTextWhenTheWindowHasNoHtml) {
  // The replacement layout has to be in place before Boot, because the windows are built from it
  // while the game starts.
  ownDataFiles.emplace_back("Data/menu/scr/FadeOutWindow.xui", kPlainWindow);
  ASSERT_NE(Boot(), nullptr);
  FadeOutWindow* plain = Window(0);
  ASSERT_NE(plain, nullptr);
  auto* text = dynamic_cast<IUIText*>(plain->FindElement("T_Info"));
  ASSERT_NE(text, nullptr);
  plain->SetInfoText("<b>Wait</b>", 0.0f);
  EXPECT_STREQ(text->GetText(), "<b>Wait</b>");
  // The key keeps the string as it was given, markup included.
  EXPECT_EQ(plain->GetInfoTextKey(), "<b>Wait</b>");
  plain->ResetInfo();
  EXPECT_STREQ(text->GetText(), "");
}

TEST_F(FadeOutModuleGameTest, MarkupInTheInfoTextIsParsedByTheHtmlElementAndTheTextIsCleared) {
  ASSERT_NE(Boot(), nullptr);
  FadeOutWindow* window = Window(0);
  auto* text = dynamic_cast<IUIText*>(window->FindElement("T_Info"));
  auto* html = dynamic_cast<IUIHtml*>(window->FindElement("H_Info"));
  ASSERT_NE(text, nullptr);
  ASSERT_NE(html, nullptr);
  window->SetInfoText("<b>Wait</b>", 0.0f);
  EXPECT_EQ(html->GetSourceString(), "<b>Wait</b>");
  EXPECT_TRUE(html->WasSourceParsed());
  EXPECT_STREQ(text->GetText(), "");
  // Text without markup goes back to the plain element, on the same window that has just shown
  // html.
  window->SetInfoText("Wait", 0.0f);
  EXPECT_STREQ(text->GetText(), "Wait");
}

TEST_F(FadeOutModuleGameTest, AWindowWithoutTransitionsEndsItsFadesAtOnceAndStillCallsBack) {
  ownDataFiles.emplace_back("Data/menu/scr/FadeOutWindow.xui", kPlainWindow);
  ASSERT_NE(Boot(), nullptr);
  FadeOutWindow* window = Window(0);
  ASSERT_NE(window, nullptr);
  // One second is asked for, but the layout has no transition to run it on, so the returned time
  // is 0 and the window is covered when the call returns.
  EXPECT_FLOAT_EQ(window->FadeOut(Done(), "", 1.0f, false), 0.0f);
  EXPECT_FLOAT_EQ(window->GetOpacity(), 1.0f);
  Frames(1);
  EXPECT_EQ(target->calls, 1);
  EXPECT_FLOAT_EQ(window->FadeIn(Done(), 1.0f, false), 0.0f);
  EXPECT_EQ(window->GetFadeState(), FadeOutWindow::kInvisible);
  Frames(1);
  EXPECT_EQ(target->calls, 2);
  // Fades that end at once must release the input too, or the player would stay locked out.
  EXPECT_FALSE(InputBlocked());
}

TEST_F(FadeOutModuleGameTest, AFadeInRampsTheSoundsUpInStepsOfATenthOfASecond) {
  FadeOutModule* fade = Boot();
  ASSERT_NE(fade, nullptr);
  FadeOutWindow* window = Window(0);
  window->FadeIn(CRTTIVoidFunctor(), 0.5f, false);
  EXPECT_FLOAT_EQ(window->GetVolume(), 0.0f);
  std::vector<float> steps;
  // A ramp of 0.5 s has five steps of 0.2: 0.2, 0.4, 0.6, 0.8 and 1.0. The sixth sample looks past
  // the end to see that the volume does not climb over 1.
  for (int i = 0; i < 6; ++i) {
    Seconds(0.1);
    steps.push_back(window->GetVolume());
  }
  ASSERT_EQ(steps.size(), 6u);
  for (int i = 0; i < 5; ++i) EXPECT_NEAR(steps[static_cast<size_t>(i)], 0.2f * static_cast<float>(i + 1), 1e-4f);
  EXPECT_FLOAT_EQ(steps.back(), 1.0f) << "the ramp stops at its target";
  EXPECT_FLOAT_EQ(fade->GetLevelFactor1(), 1.0f);
}

TEST_F(FadeOutModuleGameTest, ANameNoWindowCarriesDoesNothingAndAWindowsNameFadesIt) {
  FadeOutModule* fade = Boot();
  ASSERT_NE(fade, nullptr);
  IModuleNamedFade* named = fade;
  // An unknown name is ignored and leaves all three windows invisible; a known one starts a
  // fade-out on the window that carries it and leaves the menu window alone.
  named->RunNamedFade("miss_succ5");
  for (int kind = 0; kind < 3; ++kind) EXPECT_EQ(Window(kind)->GetFadeState(), FadeOutWindow::kInvisible);
  named->RunNamedFade("game_fadeout");
  EXPECT_EQ(Window(1)->GetFadeState(), FadeOutWindow::kFadingOut);
  EXPECT_EQ(Window(0)->GetFadeState(), FadeOutWindow::kInvisible);
}

TEST_F(FadeOutModuleGameTest, ThePadStatesAnswerTheHeldButtonsOfPadsZeroAndOne) {
  FadeOutModule* fade = Boot();
  ASSERT_NE(fade, nullptr);
  IModulePadStates* pads = fade;
  ASSERT_NE(pads->GetPadState(0), nullptr);
  ASSERT_NE(pads->GetPadState(1), nullptr);
  // There are states for two pads, and any caller asking for a third has to expect null.
  EXPECT_EQ(pads->GetPadState(2), nullptr);
  engine::Devices().InjectJoyButton(1, 0xF01, true);
  // The injected press is read after a frame has been stepped.
  Frames(1);
  EXPECT_TRUE(pads->GetPadState(1)->IsButtonDown(0xF01));
  EXPECT_FALSE(pads->GetPadState(0)->IsButtonDown(0xF01));
  // The level module asks through them.
  EXPECT_TRUE(Module()->IsPadButtonDown(false, 0xF01));
}

}  // namespace
}  // namespace fade_test
