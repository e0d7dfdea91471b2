// The tutorial window as the bundled HUD layout builds it: the stunt
// challenge's card opening the race on the Oval, a card from the track
// closed with Enter, the text laid out by its lines, and the marker that
// points at the track.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "foundation/TextUtils.h"
#include "games/RoriRUR/Game/Input/GameInputController.h"
#include "games/RoriRUR/Game/Object/LightObject.h"
#include "platform/engine/core/host_call_log.h"
#include "platform/engine/level/base_camera.h"
#include "platform/engine/media/sound_layer.h"
#include "race/Game/KelvoForceFeedbackManager.h"
#include "race/HUD/HUDManager.h"
#include "race/HUD/Widgets/Popups/HUDKelvoHints.h"
#include "race/HUD/Widgets/Popups/HUDKelvoTutorial.h"
#include "tests/race/HUD/OvalHudFixture.h"

namespace hud_tutorial_game_test {
namespace {

bool AtFrame(const IUIElementTimeLine* element, const char* frame) {
  return element && element->GetAnimationTime() == element->GetNamedFrameTime(element->GetNFIdByName(frame));
}

int CountSounds(const char* name) {
  const auto& log = engine::Sound().GetLog();
  return static_cast<int>(
      std::count_if(log.begin(), log.end(), [name](const std::string& line) { return line.find(name) != std::string::npos; }));
}

int CountHostCalls(const std::string& call) {
  const auto& log = engine::HostCallLog().Entries();
  return static_cast<int>(std::count(log.begin(), log.end(), call));
}

constexpr int kKeyEnter = 0x1C;
// A card of the track's own, short enough for the short text.
constexpr const char* kCards =
    "!Info(s)\n!IconName(s)\n!InfoTitle(s)\n!InfoText(s)\n"
    "Info(\"tutorial_StuntChallenge\") {\n  IconName(\"hud_tutorial_icon.dds\")\n"
    "  InfoTitle(\"&Tutorial_StuntChallenge_Title&\")\n  InfoText(\"&Tutorial_StuntChallenge_Text&\")\n}\n"
    "Info(\"sign\") {\n  IconName(\"sign.dds\")\n  InfoTitle(\"&HUD_WrongWay&\")\n  InfoText(\"&Tutorial_Press_Request&\")\n}\n";

class HUDTutorialGameTest : public hud_test::OvalHudFixture {
 protected:
  void SetUp() override {
    OvalHudFixture::SetUp();
    ownDataFiles.emplace_back("Tutorial_Info.scr", kCards);
  }
  bool Boot() { return BootOvalHud() && player && (tutorial = hud->GetTutorial()) != nullptr && Bind(); }
  bool Bind() {
    dialog = tutorial->FindElement("G_Dialog");
    info = dynamic_cast<IUIText*>(tutorial->FindElement("ID_INFO_TEXT"));
    longInfo = dynamic_cast<IUIText*>(tutorial->FindElement("ID_INFO_TEXT_6_LINES_AND_MORE"));
    title = dynamic_cast<IUIText*>(tutorial->FindElement("ID_INFO_NAME"));
    prompt = dynamic_cast<IUIText*>(tutorial->FindElement("ID_A"));
    background = tutorial->FindElement("ID_BKG");
    return dialog && info && longInfo && title && prompt && background;
  }
  // The Oval as a stunt challenge against AI riders, the mode chosen by its
  // name as the command line does.
  bool BootStuntChallenge() {
    levelSwitch = "-gamemode StuntChallenge -level";
    return Boot() && mode->GetGameModeType() == 2;
  }
  bool StepUntil(const std::function<bool()>& done, int limit) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      Frames(1);
    }
    return done();
  }
  void PressEnter() {
    engine::Devices().InjectKey(kKeyEnter, true);
    Frames(1);
    engine::Devices().InjectKey(kKeyEnter, false);
    Frames(1);
  }
  vec3 Default(const char* name) { return tutorial->FindElement(name)->GetRelativePos(); }

  HUDKelvoTutorial* tutorial = nullptr;
  IUIElement* dialog = nullptr;
  IUIText* info = nullptr;
  IUIText* longInfo = nullptr;
  IUIText* title = nullptr;
  IUIText* prompt = nullptr;
  IUIElement* background = nullptr;
};

TEST_F(HUDTutorialGameTest, TheWindowStartsHiddenWithTheArenaGatesLight) {
  ASSERT_TRUE(Boot());
  EXPECT_FALSE(tutorial->IsVisible());
  for (IUIElement* part : std::vector<IUIElement*>{info, longInfo, title, prompt}) EXPECT_FALSE(part->IsVisible());
  EXPECT_EQ(tutorial->GetMarkerLightName(), "ArenaGateLight");
  EXPECT_FLOAT_EQ(tutorial->GetMarkerHeight(), 300.0f);
  EXPECT_FLOAT_EQ(tutorial->GetMarkerScale(), 4.0f);
  std::vector<std::string> resources;
  tutorial->GetResourcesUsed(resources);
  EXPECT_NE(std::find(resources.begin(), resources.end(), HUDKelvoTutorial::kIconTexture), resources.end());
}

// The stunt challenge's card waits for the countdown, in the centre, with
// its long text upper-cased and the boost key named; it closes by itself
// and the race goes on.
TEST_F(HUDTutorialGameTest, TheStuntChallengeOpensWithItsLongCard) {
  ASSERT_TRUE(BootStuntChallenge());
  engine::Sound().ClearLog();
  ASSERT_TRUE(StepUntil([&] { return tutorial->IsVisible(); }, 60 * 30));
  EXPECT_EQ(mode->GetRaceState(), race_mode::kCountdown);
  EXPECT_TRUE(tutorial->IsLongForm());
  EXPECT_TRUE(AtFrame(dialog, "ShowCenterLong"));
  EXPECT_TRUE(AtFrame(background, "ShowLong"));
  const std::wstring boost = GetInputActionKeyName(7, g_pGameInputController, false);
  const std::wstring text = UpperCase(hud_hint_texts::Translate("&Tutorial_StuntChallenge_Text_PC&"));
  const size_t marker = text.find(L"@B");
  ASSERT_NE(marker, std::wstring::npos);
  EXPECT_EQ(longInfo->GetShownText(), UpperCase(std::wstring(text).replace(marker, 2, boost)));
  EXPECT_TRUE(info->GetShownText().empty()) << "three lines and more move to the long text";
  EXPECT_EQ(title->GetShownText(), L"STUNT CHALLENGE");
  EXPECT_EQ(prompt->GetShownText(), L"PRESS ENTER TO GO ON");
  EXPECT_EQ(background->GetSize(), tutorial->FindElement("DEFAULT_ID_BKG")->GetSize()) << "the long form never grows";
  EXPECT_EQ(CountSounds(HUDKelvoTutorial::kOpenSound), 1);
  KelvoForceFeedbackManager* feedback = GetForceFeedbackManager();
  ASSERT_NE(feedback, nullptr);
  EXPECT_EQ(feedback->GetPauseMask() & HUDKelvoTutorial::kFeedbackBlock, 0u) << "only the short form blocks";
  ASSERT_TRUE(StepUntil([&] { return tutorial->IsClosing(); }, 60 * 6));
  EXPECT_GE(dialog->GetAnimationTime(), dialog->GetNamedFrameTime(dialog->GetNFIdByName("HideCenterLong")));
  ASSERT_TRUE(StepUntil([&] { return !tutorial->IsVisible(); }, 60));
  EXPECT_EQ(CountSounds(HUDKelvoTutorial::kCloseSound), 1);
  RunToStart(mode);
  EXPECT_TRUE(mode->IsRacing());
}

// A card from the track: the short form on the left, blocking the pad's
// rumble and quietening the sound until Enter closes it, once.
TEST_F(HUDTutorialGameTest, ATrackCardOpensOnTheLeftAndEnterClosesItOnce) {
  ASSERT_TRUE(Boot());
  RunToStart(mode);
  engine::Sound().ClearLog();
  engine::HostCallLog().Clear();
  mode->ShowTutorialInfo(false, "sign", nullptr, 0);
  ASSERT_TRUE(tutorial->IsVisible());
  EXPECT_FALSE(tutorial->IsLongForm());
  EXPECT_TRUE(AtFrame(dialog, "ShowLeft")) << "no target: the left";
  EXPECT_TRUE(AtFrame(background, "ShowEnd"));
  EXPECT_EQ(info->GetShownText(), L"PRESS ENTER TO GO ON") << "a keyboard player reads the _PC text";
  EXPECT_EQ(title->GetShownText(), L"WRONG WAY");
  EXPECT_TRUE(longInfo->GetShownText().empty());
  KelvoForceFeedbackManager* feedback = GetForceFeedbackManager();
  ASSERT_NE(feedback, nullptr);
  EXPECT_NE(feedback->GetPauseMask() & HUDKelvoTutorial::kFeedbackBlock, 0u);
  EXPECT_EQ(CountHostCalls("SetSoundSlotState 0 0"), 1);
  EXPECT_EQ(CountHostCalls("SetSoundSlotState 4 0"), 1);
  Frames(30);
  EXPECT_TRUE(tutorial->IsVisible()) << "the short form waits for the player";
  PressEnter();
  EXPECT_TRUE(tutorial->IsClosing());
  EXPECT_EQ(feedback->GetPauseMask() & HUDKelvoTutorial::kFeedbackBlock, 0u);
  EXPECT_EQ(CountHostCalls("SetSoundSlotState 0 39"), 1);
  EXPECT_EQ(CountHostCalls("SetSoundSlotState 4 39"), 1);
  tutorial->CloseTutorial();
  EXPECT_EQ(CountSounds(HUDKelvoTutorial::kCloseSound), 1) << "closing twice plays once";
  ASSERT_TRUE(StepUntil([&] { return !tutorial->IsVisible(); }, 60));
  EXPECT_FALSE(tutorial->IsClosing());
  EXPECT_FALSE(info->IsVisible());
}

// The layout around the texts: a line of the title or text is 16 pixels in
// the layout's font, and each line of 400 pixels holds 50 characters.
TEST_F(HUDTutorialGameTest, TheTextsLayOutByTheirLines) {
  ASSERT_TRUE(Boot());
  const float line = 16.0f;
  const std::wstring word = L"WORD ";
  auto words = [&word](int count) {
    std::wstring text;
    for (int i = 0; i < count; ++i) text += word;
    return text;
  };
  struct Case {
    int titleWords, textWords;
    bool inLongText;
    float textDown, grow;
  };
  const Case cases[] = {
      {1, 15, false, 0.0f, 0.0f},             // two lines stay in the short text
      {1, 25, true, 0.0f, 0.0f},              // three lines move, and grow nothing
      {1, 45, true, 0.0f, 2.0f * line},       // five lines: two more than three
      {15, 15, false, line, 0.0f},            // a two-line title moves the text only
      {15, 45, true, line, line + 2 * line},  // and with a long text all that follows
  };
  const vec3 base = Default("DEFAULT_ID_INFO_TEXT");
  const vec3 promptBase = Default("DEFAULT_ID_A");
  const vec3 size = tutorial->FindElement("DEFAULT_ID_BKG")->GetSize();
  for (const Case& c : cases) {
    const std::wstring titleWide = words(c.titleWords);
    const std::string titleText(titleWide.begin(), titleWide.end());
    tutorial->SetTutorialTexts(words(c.textWords), titleText.c_str(), true);
    tutorial->ResizeItemWithText();
    IUIText* shown = c.inLongText ? longInfo : info;
    EXPECT_FALSE(shown->GetShownText().empty()) << c.textWords;
    EXPECT_EQ((c.inLongText ? info : longInfo)->GetShownText().empty(), true) << c.textWords;
    EXPECT_FLOAT_EQ(shown->GetRelativePos().y, base.y + c.textDown) << c.titleWords << " " << c.textWords;
    EXPECT_FLOAT_EQ(background->GetSize().y, size.y + c.grow) << c.titleWords << " " << c.textWords;
    EXPECT_FLOAT_EQ(prompt->GetRelativePos().y, promptBase.y + c.grow) << c.titleWords << " " << c.textWords;
  }
  // The long form ignores the text's growth.
  tutorial->ShowTutorial(true);
  EXPECT_FLOAT_EQ(background->GetSize().y, size.y);
}

// A target on the right opens the card on the left and the other way round;
// the marker light pulses once a second only while it is asked for.
TEST_F(HUDTutorialGameTest, ATargetPutsTheDialogAwayFromItAndPulsesTheMarkerLight) {
  ASSERT_TRUE(Boot());
  RunToStart(mode);
  Frames(10);
  const IBaseCamera* camera = mode->GetLevel()->GetViewCamera(0);
  ASSERT_NE(camera, nullptr);
  auto* light = dynamic_cast<LightObject*>(Module()->CreateObject(&LightObject::s_RTTI, true, nullptr));
  auto* target = dynamic_cast<LightObject*>(Module()->CreateObject(&LightObject::s_RTTI, true, nullptr));
  ASSERT_TRUE(light && target);
  light->SetName("ArenaGateLight");
  const vec3 ahead = camera->GetPosition() + camera->GetMatrix().GetRow(2) * 2000.0f;
  const vec3 side = camera->GetMatrix().GetRow(0) * 800.0f;
  for (const vec3& at : {ahead + side, ahead - side}) {
    target->SetWorldPosition(at);
    const bool right = camera->PointToScreenClampToFrustum(at).x > camera->GetScreenWidth() * 0.5f;
    tutorial->SetCentered(false);
    tutorial->SetTarget(target, HUDKelvoTutorial::kMarkerBoth);
    tutorial->SetDialogOnLeft(true);
    tutorial->ChooseDialogSide();
    tutorial->ShowTutorial(false);
    EXPECT_TRUE(AtFrame(dialog, right ? "ShowLeft" : "ShowRight")) << right;
    EXPECT_EQ(tutorial->GetMarkerLight(), light);
    tutorial->Hide();
  }
  tutorial->ShowTutorial(false);
  const float pulse[] = {0.5f, 1.0f, 0.5f};
  for (float expected : pulse) {
    tutorial->UpdateMarkerPulse(0.25f);
    EXPECT_NEAR(light->GetIntensity(), expected, 1e-4f);
  }
  Frames(1);
  EXPECT_TRUE(light->IsDynLightEnabled());
  EXPECT_TRUE(tutorial->FindElement("ID_Arrow")->IsVisible());
  tutorial->SetTarget(target, HUDKelvoTutorial::kMarkerArrow);
  tutorial->UpdateMarkerPulse(0.25f);
  EXPECT_NEAR(light->GetIntensity(), 0.5f, 1e-4f) << "no light asked for, no pulse";
  tutorial->SetTarget(target, HUDKelvoTutorial::kMarkerLight);
  tutorial->CloseTutorial();
  tutorial->UpdateMarkerPulse(0.25f);
  EXPECT_NEAR(light->GetIntensity(), 0.5f, 1e-4f) << "a closing window pulses nothing";
}

}  // namespace
}  // namespace hud_tutorial_game_test
