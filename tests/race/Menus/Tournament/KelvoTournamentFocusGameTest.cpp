// The browser's card area on the booted game with the keyboard layout: the
// two focus proxies (the card area and the challenge entry) with their bars
// and the emphasis of the area holding the focus, the challenge proxy open
// only while a challenge event is, the challenge label alternating with the
// keyboard's click hint, and the mouse over the cards and the marks: a
// click on a mark steps the carousel there one enter frame at a time, a
// click on the centre card opens it, a move over a card takes the focus.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "platform/engine/services/tools.h"
#include "platform/engine/ui/ui_timeline.h"
#include "race/Menus/FrontEnd/KelvoKelvaraMenu.h"
#include "race/Menus/KelvoMenu.h"
#include "race/Menus/Tournament/KelvoTournamentMenu.h"
#include "race/Progression/Tournaments/TournamentManager.h"
#include "tests/race/Menus/FrontEnd/FrontEndFixture.h"
#include "tests/support/ui/UIDriver.h"
#include "ui/Widgets/Controls/UIButton.h"

namespace kelvo_tournament_focus_test {
namespace {

using namespace front_end_test;

// Three open tournaments and the challenges', whose one challenge is open
// from the start.
constexpr const char* kFocusCareer =
    "!Tournament(s, s, s, f, f, f, f)\n!RequiredPoints(i)\n!Event(s, s, s, i)\n!ChallengeEvent(s, s, s, i)\n"
    "Tournament(\"One\", \"&Tournament_Rookie&\", \"card_tournament_rookie\", 0.3, 0.7, 0.3, 1.0)\n{\n"
    "  RequiredPoints(0)\n  Event(\"one_oval\", \"&Race_Oval&\", \"SimpleRace\", 0)\n}\n"
    "Tournament(\"Two\", \"&Tournament_Pro&\", \"card_tournament_pro\", 0.8, 0.6, 0.2, 1.0)\n{\n"
    "  RequiredPoints(0)\n  Event(\"two_oval\", \"&Race_Oval&\", \"SimpleRace\", 0)\n}\n"
    "Tournament(\"Four\", \"&Tournament_Pro&\", \"card_tournament_pro\", 0.8, 0.6, 0.2, 1.0)\n{\n"
    "  RequiredPoints(0)\n  Event(\"four_oval\", \"&Race_Oval&\", \"SimpleRace\", 0)\n}\n"
    "Tournament(\"Three\", \"&Tournament_Challenges&\", \"card_tournament_challenge\", 0.7, 0.2, 0.2, 1.0)\n{\n"
    "  RequiredPoints(0)\n  ChallengeEvent(\"three_oval\", \"&Race_Oval&\", \"SimpleRace\", 0)\n}\n";

constexpr int kFocusUp = 200, kFocusDown = 208;

class KelvoTournamentFocusGameTest : public FrontEndFixture {
 protected:
  void SetUp() override {
    FrontEndFixture::SetUp();
    KelvoTournamentMenu::ResetSharedState();
  }
  void TearDown() override {
    ui.reset();
    g_KelvoLogic.currentRace = nullptr;
    KelvoTournamentMenu::ResetSharedState();
    FrontEndFixture::TearDown();
  }
  KelvoTournamentMenu* OpenFocusCareer() {
    CopyBundledData();
    WriteDataFile("Tournament.scr", kFocusCareer);
    if (!StartGame("-nologos") || !StepUntilMenuRuns()) return nullptr;
    ui = std::make_unique<ui_driver::UIDriver>([this](int frames) { Frames(frames); });
    StepUntil([] { return IsUIScreenVisibleAndIdle(g_MainMenuScreenIds._UI_MAIN); });
    KelvoTournamentMenu* browser = EnterTournamentsByKeys();
    if (!browser) return nullptr;
    // The marks and the challenge sign come in with the row's slide.
    Frames(60);
    return browser;
  }
  static float ScaleX(KelvoTournamentMenu* browser, const char* name) {
    IUIElement* element = browser->FindElement(name, true);
    return element ? element->GetScale().x : -1.0f;
  }
  static std::wstring ChallengeLabel(KelvoTournamentMenu* browser) {
    auto* text = dynamic_cast<IUIText*>(browser->FindElement("T_KelvoChallengeAvailable", true));
    return text ? text->GetShownText() : L"<none>";
  }
  void ClickMiddle(IUIElement* element) {
    ui->Click(element->GetScreenX() + element->GetWidth() / 2.0f, element->GetScreenY() + element->GetHeight() / 2.0f);
  }
  std::unique_ptr<ui_driver::UIDriver> ui;
};

TEST_F(KelvoTournamentFocusGameTest, TheProxiesMoveTheEmphasisAndTheirBarsAndTheChallengeProxyOpensOnlyWithAChallenge) {
  KelvoTournamentMenu* browser = OpenFocusCareer();
  ASSERT_NE(browser, nullptr);
  ASSERT_TRUE(g_pBrimelGame && g_pBrimelGame->IsKeyboardLayoutUsed()) << "the first preset is the keyboard's";
  ASSERT_TRUE(browser->m_pFakeEpisodesFocus->IsFocus());
  TournamentManager* manager = GetTournamentManager();
  ASSERT_GT(manager->CountChallengeEvents(false), 0);
  // The card area holds the focus: full opacity, its bar out to a tenth
  // per counted tournament and one more, the challenge proxy's bar away.
  ASSERT_EQ(browser->GetTournamentCount(), 3) << "the challenges' tournament is not counted";
  EXPECT_FLOAT_EQ(browser->m_pEpisodes->GetOpacity(), 1.0f);
  EXPECT_NEAR(ScaleX(browser, "I_FocusBkg"), 0.4f, 1e-4f);
  EXPECT_FLOAT_EQ(ScaleX(browser, "I_OffRoadFocusBkg"), 0.0f);
  EXPECT_FALSE(browser->m_pChallengeButtonGroup->IsVisible()) << "the keyboard's layout shows its own sign";
  EXPECT_TRUE(browser->m_pFakeOffRoadFocus->IsEnabled());

  // Up to the challenge entry: its sign swells to 1.3, its bar grows, the
  // cards dim to 0.85 and their bar shrinks away.
  PressKey(kFocusUp);
  ASSERT_TRUE(browser->m_pFakeOffRoadFocus->IsFocus());
  Frames(90);
  EXPECT_NEAR(ScaleX(browser, "I_OffRoad_PC"), 1.3f, 1e-4f);
  EXPECT_NEAR(ScaleX(browser, "I_OffRoadFocusBkg"), 1.0f, 1e-4f);
  EXPECT_NEAR(browser->m_pEpisodes->GetOpacity(), 0.85f, 1e-4f);
  EXPECT_FLOAT_EQ(ScaleX(browser, "I_FocusBkg"), 0.0f);

  // Over six seconds the label shows the keyboard's click hint and the
  // entry's own word by turns.
  std::vector<std::wstring> labels;
  for (int i = 0; i < 60 * 7; ++i) {
    Frames(1);
    if (labels.empty() || labels.back() != ChallengeLabel(browser)) labels.push_back(ChallengeLabel(browser));
  }
  ASSERT_GE(labels.size(), 3u) << "the label never changed";
  for (const std::wstring& label : labels) EXPECT_TRUE(label == L"Click here" || label == L"View") << label.c_str();

  // Down again: the cards take the emphasis back and the sign settles at 1.
  PressKey(kFocusDown);
  ASSERT_TRUE(browser->m_pFakeEpisodesFocus->IsFocus());
  Frames(90);
  EXPECT_FLOAT_EQ(browser->m_pEpisodes->GetOpacity(), 1.0f);
  EXPECT_FLOAT_EQ(ScaleX(browser, "I_OffRoad_PC"), 1.0f);
  EXPECT_NEAR(ScaleX(browser, "I_FocusBkg"), 0.4f, 1e-4f);

  // Down to Back: the card area's down link remembers it; the played
  // challenge closes the label's hint, and a closed challenge takes the
  // proxy's focus away.
  PressKey(kFocusDown);
  ASSERT_TRUE(browser->m_pBackButton->IsFocus());
  EXPECT_EQ(browser->m_pFakeEpisodesFocus->GetNavigationConnection(engine::ui::kNavDown), browser->m_pBackButton);
  PressKey(kFocusUp);
  PressKey(kFocusUp);
  ASSERT_TRUE(browser->m_pFakeOffRoadFocus->IsFocus());
  TournamentEvent* challenge = manager->GetEvent(3, 0);
  ASSERT_NE(challenge, nullptr);
  challenge->m_Played = 1;
  Frames(1);
  EXPECT_EQ(ChallengeLabel(browser), L"View");
  challenge->m_Available = false;
  Frames(1);
  EXPECT_FALSE(browser->m_pFakeOffRoadFocus->IsEnabled());
  EXPECT_TRUE(browser->m_pFakeEpisodesFocus->IsFocus());
}

TEST_F(KelvoTournamentFocusGameTest, AClickOnAMarkStepsThereOneEnterFrameAtATimeAndTheCentreCardOpens) {
  KelvoTournamentMenu* browser = OpenFocusCareer();
  ASSERT_NE(browser, nullptr);
  ASSERT_EQ(browser->m_nSelected, 0);
  IUIElement* mark = browser->m_pTournamentProgress->FindElement("G_Event2", true);
  ASSERT_NE(mark, nullptr);
  // The pointer on the mark; the focus was elsewhere and comes to the cards.
  ASSERT_TRUE(browser->FocusControl(browser->m_pBackButton, false));
  ui->MouseMove(mark->GetScreenX() + 2.0f, mark->GetScreenY() + 2.0f);
  Frames(1);
  EXPECT_TRUE(browser->m_pFakeEpisodesFocus->IsFocus()) << "the pointer over the marks focuses the card area";

  // The click's frame takes the first step.
  ClickMiddle(mark);
  EXPECT_EQ(browser->m_nTarget, 2);
  // Each step waits for the centre card's enter frame before the next.
  IUIElement* centre = browser->GetCard(3);
  const double enter = centre->GetTimeBetweenNamedFrames(centre->GetNFIdByName("EnterFromRight"),
                                                         centre->GetNFIdByName("EnterFromRightEnd"));
  ASSERT_GT(enter, 0.0);
  std::vector<int> selected{browser->m_nSelected};
  std::vector<double> changedAt{engine::Tools().GetTime()};
  for (int i = 0; i < 600 && (browser->m_nSelected != 2 || browser->m_bCarouselMoving); ++i) {
    Frames(1);
    if (browser->m_nSelected != selected.back()) {
      selected.push_back(browser->m_nSelected);
      changedAt.push_back(engine::Tools().GetTime());
    }
  }
  EXPECT_EQ(selected, (std::vector<int>{1, 2})) << "two steps right";
  ASSERT_EQ(changedAt.size(), 2u);
  // The first step's time is read a frame after the click took it.
  EXPECT_GE(changedAt[1] - changedAt[0], (enter - 1.5) / engine::ui::kTimelineUnitsPerSecond)
      << "the second step after the first's enter frame";
  EXPECT_EQ(browser->m_nTarget, -1);

  // The card left of the centre steps back one; the centre card opens.
  ClickMiddle(browser->GetCard(2));
  ASSERT_TRUE(StepUntil([browser] { return browser->m_nSelected == 1 && !browser->m_bCarouselMoving; }));
  EXPECT_EQ(browser->m_nView, KelvoTournamentMenu::kViewEpisodes);
  ClickMiddle(browser->GetCard(3));
  EXPECT_TRUE(StepUntil([browser] { return browser->m_nView == KelvoTournamentMenu::kViewEvents; }));
  EXPECT_EQ(browser->m_nSelected, 1);
}

}  // namespace
}  // namespace kelvo_tournament_focus_test
