// The award pop-up on the booted game: the game's own progression queues a
// level-up with its garage unlocks, a menu screen of the race's menu module
// opens the award entry and hands it the first kind, and the dialog follows
// with the further kinds of the award group, plays their sounds and closes on
// the last "Continue". Then each kind's presentation on records queued by
// the test, the timing rules and the show-all on "Continue".
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/Menu/Dialogs/AwardPopupDialog.h"
#include "games/RoriRUR/Game/Menu/Dialogs/AwardPopupLinks.h"
#include "games/RoriRUR/Game/Menu/Modules/MainMenuModule.h"
#include "games/RoriRUR/Game/Menu/Screens/UIMenuScreen.h"
#include "platform/engine/level/level.h"
#include "platform/engine/media/sound_layer.h"
#include "platform/engine/services/platform_events.h"
#include "platform/engine/services/tools.h"
#include "race/Progression/Achievements/ExperienceManager.h"
#include "race/Progression/Achievements/PendingAwards.h"
#include "tests/games/RoriRUR/Game/Menu/MenuGameFixture.h"
#include "tests/support/ui/UIDriver.h"

namespace award_popup_test {
namespace {

constexpr int kEnter = 28;
// Passed to ShowYesNoDialogExplicit to get the award pop-up; the same number finds the dialog
// again through GetYesNoDialog.
constexpr int kAwardCode = 4;

// Adds to the booted game a UI driver, access to the pop-up's parts and a clean award queue. The
// queue is process-wide, so it is reset on both sides of a test.
class AwardPopupDialogGameTest : public menu_test::MenuGameFixture {
 protected:
  void SetUp() override {
    MenuGameFixture::SetUp();
    PendingAwards::ResetForTests();
  }
  // The driver goes first because its callback steps this fixture's frames. The platform reset
  // undoes the overlay opened by BootToMenu, and the game itself ends last.
  void TearDown() override {
    ui.reset();
    engine::Platform().Reset();
    PendingAwards::ResetForTests();
    MenuGameFixture::TearDown();
  }
  // The game on the bundled data, at rest on its main menu.
  KelvoMenu* BootToMenu() {
    CopyBundledData();
    if (!StartGame("-nologos")) return nullptr;
    // At most 900 frames for the menu to come up; null then lets the calling test fail on its
    // ASSERT.
    KelvoMenu* menu = StepUntilMenuRuns(900);
    if (!menu) return nullptr;
    Frames(60);
    // The race's common overlay would open its own pop-up on the records
    // these tests queue; it waits while a system overlay is open.
    engine::Platform().SetSystemOverlayOpen(true);
    // The driver advances time through the fixture's own Frames, so key presses and direct
    // stepping share one clock.
    ui = std::make_unique<ui_driver::UIDriver>([this](int frames) { Frames(frames); });
    return menu;
  }
  static UIMenuScreen* MainScreen() {
    return dynamic_cast<UIMenuScreen*>(Menu()->GetUIScreen(g_MainMenuScreenIds._UI_MAIN, false));
  }
  // What the race front end does with the first kind that has records: the
  // award entry, one button, and the records handed over.
  static AwardPopupDialog* Open(int kind, int maxCount, int buttons = MenuYesNoDialogInfo::kOneButton) {
    UIMenuScreen* screen = MainScreen();
    if (!screen) return nullptr;
    auto* dialog = dynamic_cast<AwardPopupDialog*>(
        screen->ShowYesNoDialogExplicit(kAwardCode, buttons, L"TEST", L"", L"", L"", "", L"", true));
    // Null when the entry is not the award pop-up class, which the tests report as a failed
    // ASSERT.
    if (!dialog) return nullptr;
    // TakeAwards removes the records from the queue, so they must be queued before Open.
    // Follow-ups of other kinds stay there, and the dialog finds them by itself.
    dialog->ShowAward(AwardPopupSources()->TakeAwards(kind, maxCount, "", -1), kind, false);
    return dialog;
  }
  static std::vector<MenuAward> Take(int kind) { return AwardPopupSources()->TakeAwards(kind, 666, "", -1); }
  // Searches inside one reward group because names such as I_Icon occur in several of them; a
  // search over the whole dialog could find another group's element.
  static IUIElement* In(AwardPopupDialog* dialog, int group, const char* name) {
    IUIGroup* holder = dialog->GetRewardGroup(group);
    return holder ? holder->FindElement(name, true) : nullptr;
  }
  // "<missing>" keeps an absent element apart from an image without a texture, which gives an
  // empty string.
  static std::string Texture(AwardPopupDialog* dialog, int group, const char* name) {
    auto* image = dynamic_cast<IUIImage*>(In(dialog, group, name));
    return image ? image->GetTexture() : "<missing>";
  }
  static bool Shows(AwardPopupDialog* dialog, int group) {
    IUIGroup* holder = dialog->GetRewardGroup(group);
    return holder && holder->IsVisible();
  }
  // Returns the raw key, such as "&MenuAward_InfoLevelUp&", not the translated line, so the checks
  // do not depend on the language.
  static std::string Info(AwardPopupDialog* dialog) { return dialog->m_pInfoText ? dialog->m_pInfoText->GetText() : ""; }
  // Counts the log lines that contain the file name, so the surrounding text of a line does not
  // matter.
  static size_t SoundCount(const std::string& sound) {
    const std::vector<std::string>& log = engine::Sound().GetLog();
    return static_cast<size_t>(
        std::count_if(log.begin(), log.end(), [&](const std::string& line) { return line.find(sound) != std::string::npos; }));
  }
  // Frames until the condition holds, at most `limit`; the frames it took.
  int StepUntil(const std::function<bool()>& done, int limit = 600) {
    int frames = 0;
    // The condition is tested before the first step, so one that already holds gives 0. Callers
    // that need a real change therefore ask for more than 0, which also rules out the -1 for a
    // timeout.
    while (frames < limit && !done()) {
      Frames(1);
      ++frames;
    }
    return done() ? frames : -1;
  }

  std::unique_ptr<ui_driver::UIDriver> ui;
};

TEST_F(AwardPopupDialogGameTest, ALevelReachedIsAnnouncedWithItsUnlocksOneKindAfterAnotherAndClosesOnContinue) {
  ASSERT_NE(BootToMenu(), nullptr);
  ExperienceManager* experience = GetExperienceManager();
  ASSERT_NE(experience, nullptr);
  // The level-ups come from the real progression, so the unlocks depend on the bundled data. That
  // is why the expected follow-ups are read from the queue below and not written out.
  experience->GrantNextLevel();
  experience->GrantNextLevel();
  ASSERT_GT(PendingAwards::HasAwards(6, -1), 0) << "the level-ups are queued";
  // A reward of a kind the dialog never fetches by itself.
  PendingAwards::AddAward(4, qrv::wstring(L"Canyon"), "map_canyon", "canyon");
  // Kinds in the order in which the dialog fetches them; the comparison of `shown` and `expected`
  // depends on this order.
  std::vector<int> queued;
  for (int kind : {7, 9, 8, 10, 11, 12}) {
    if (PendingAwards::HasAwards(kind, -1) > 0) queued.push_back(kind);
  }
  // Two follow-ups are the minimum, because the timing checks below use gaps[1].
  ASSERT_GE(queued.size(), 2u) << "the levels open garage goods";

  AwardPopupDialog* dialog = Open(6, 10);
  ASSERT_NE(dialog, nullptr) << "the award entry is the award pop-up";
  // The pop-up is the menu's own pooled dialog, not one made for this call.
  EXPECT_EQ(dialog, Menu()->GetYesNoDialog(4));
  std::vector<std::string> resources;
  Menu()->GatherUIResources(resources, 0);
  EXPECT_NE(std::find(resources.begin(), resources.end(), "rewards_icons_2.dds"), resources.end())
      << "the common pack lists the pop-up's icon sheet";
  EXPECT_TRUE(Shows(dialog, AwardPopupDialog::kLevelUpReward));
  auto* level = dynamic_cast<IUIText*>(In(dialog, AwardPopupDialog::kLevelUpReward, "T_LevelInfo"));
  ASSERT_NE(level, nullptr);
  // The last record shown: the queue hands ungrouped records out newest first.
  EXPECT_EQ(level->GetShownText(), L"1");
  // Unlocks are still waiting in the queue, so the general line is chosen instead of the one for a
  // level-up alone.
  EXPECT_EQ(Info(dialog), "&MenuAward_NewContentUnlocked&");
  auto* button = dynamic_cast<IUIElementControl*>(dialog->FindElement("ButtonOk", true));
  ASSERT_NE(button, nullptr);
  ASSERT_NE(button->FindTextPresenter(0, true), nullptr);
  EXPECT_EQ(button->FindTextPresenter(0, true)->GetShownText(), L"Continue");

  // The dialog fetches the follow-ups by itself, in its order, one a step.
  std::vector<int> shown = {dialog->m_nKind};
  std::vector<int> gaps;
  while (static_cast<int>(shown.size()) < 1 + static_cast<int>(queued.size())) {
    // m_nShown goes up by one per kind presented, so a change marks the next step even before
    // m_nKind is looked at.
    const int count = dialog->m_nShown;
    const int frames = StepUntil([&] { return dialog->m_nShown != count; });
    ASSERT_GT(frames, 0) << "kind " << shown.size() << " never came";
    gaps.push_back(frames);
    shown.push_back(dialog->m_nKind);
  }
  // The level-up that opened the dialog, then the queued kinds in fetch order. Kind 4 is missing
  // on purpose: the dialog does not fetch it.
  std::vector<int> expected = {6};
  expected.insert(expected.end(), queued.begin(), queued.end());
  EXPECT_EQ(shown, expected);
  // Every step after the first, which waits for the fade-in too, is 0.35 s.
  for (size_t i = 1; i < gaps.size(); ++i) EXPECT_EQ(gaps[i], gaps[1]) << "step " << i;
  EXPECT_GT(gaps[0], gaps[1]) << "the first waits for the dialog to be opaque";
  const float step = dialog->GetTimeDelta();
  ASSERT_GT(step, 0.0f);
  // Time is counted in whole frames, so the step may be off by up to one of them. At 1/60 s per
  // frame, 0.35 s would be 21 frames.
  EXPECT_NEAR(static_cast<float>(gaps[1]) * step, AwardPopupDialog::kNextKindSeconds, step)
      << "the frame that crosses 0.35 s";
  Frames(40);
  EXPECT_EQ(dialog->m_nShown, static_cast<int>(expected.size())) << "nothing more to fetch";
  EXPECT_EQ(Info(dialog), "&MenuAward_NewContentUnlocked&") << "kept for the follow-ups";
  EXPECT_EQ(SoundCount("new_level_reached_menu.wav"), 1u);
  // Entry sounds by kind. Which kinds occurred depends on the data, so a sound is checked only if
  // its kind was queued; kinds 7 and 9 have no row here.
  const std::pair<int, const char*> sounds[] = {{11, "new_paint_unlocked_menu.wav"},
                                                {12, "new_suit_driver_unlocked_menu.wav"},
                                                {10, "new_atv_class_unlocked_menu.wav"},
                                                {8, "new_challenge_atv_menu.wav"}};
  for (const auto& [kind, sound] : sounds) {
    if (std::count(queued.begin(), queued.end(), kind)) {
      EXPECT_EQ(SoundCount(sound), 1u) << sound;
    }
  }
  // The driver's trace must carry the sound too, not just the sound layer's own log.
  const std::vector<std::string> trace = ui->Trace();
  EXPECT_TRUE(std::any_of(trace.begin(), trace.end(),
                          [](const std::string& line) { return line.find("new_level_reached_menu.wav") != std::string::npos; }));

  ui->Key(kEnter);
  Frames(40);
  EXPECT_FALSE(dialog->IsVisible()) << "Continue with nothing left closes it";
  // No owner means that the dialog was handed back and can be opened again by a screen.
  EXPECT_EQ(dialog->m_pOwner, nullptr) << "back in the pool";
  EXPECT_EQ(PendingAwards::HasAwards(4, -1), 1) << "the other rewards stay queued";
  for (int kind : {6, 7, 9, 8, 10, 11, 12}) EXPECT_EQ(PendingAwards::HasAwards(kind, -1), 0) << kind;
  // The same object is used again later, so a picture left behind would show up in the next award.
  EXPECT_EQ(Texture(dialog, AwardPopupDialog::kPaintJobReward, "I_Icon1"), "") << "its pictures are cleared";
}

// Gives records straight to the dialog, without the queue, and checks that exactly the matching
// group is visible with the right pictures and info line.
TEST_F(AwardPopupDialogGameTest, EachKindShowsItsRecordsInItsOwnGroup) {
  ASSERT_NE(BootToMenu(), nullptr);
  struct SCase {
    int kind;
    std::vector<MenuAward> records;
    int group;
    // Element name and the texture expected on it, looked up inside `group`.
    std::vector<std::pair<const char*, std::string>> textures;
    const char* info;
  };
  // Texture names follow different rules by kind. Paint jobs count from zero with two digits:
  // paintjob_1 gives 00, paintjob_6 gives 05 and paintjob_12 gives 11. Three tracks leave slot 0
  // empty and start at slot 1. Kind 14 has no picture of its own, so its name is built from the
  // id, and kind 2 adds "_screen" for the large picture.
  const std::vector<SCase> cases = {
      {11,
       {{L"", "paintjob_1", "paintjob_1", -1}, {L"", "paintjob_6", "paintjob_6", -1}, {L"", "paintjob_12", "paintjob_12", -1}},
       AwardPopupDialog::kPaintJobReward,
       {{"I_Icon1", "icon_rewards_paintjob00"}, {"I_Icon2", "icon_rewards_paintjob05"}, {"I_Icon3", "icon_rewards_paintjob11"}},
       "&MenuAward_InfoPaintJob&"},
      {4,
       {{L"A", "map_a", "a", -1}, {L"B", "map_b", "b", -1}, {L"C", "map_c", "c", -1}},
       AwardPopupDialog::kTrackReward,
       {{"I_MapIcon_0", ""}, {"I_MapIcon_1", "map_a"}, {"I_MapIcon_2", "map_b"}},
       "&MenuAward_InfoEpisode&"},
      {12, {{L"", "icon_rewards_rider2", "rider2", -1}}, AwardPopupDialog::kDriverReward,
       {{"I_Icon", "icon_rewards_rider2"}}, "&MenuAward_InfoDriver&"},
      {14, {{L"Eliminator", "", "gamemode_elim", -1}}, AwardPopupDialog::kGameModeReward,
       {{"I_Icon", "icon_rewards_gamemode_elim"}}, ""},
      {8, {{L"Quad", "icon_rewards_single02", "single02", -1}}, AwardPopupDialog::kQuadReward,
       {{"I_Icon", "icon_rewards_single02"}}, "&MenuAward_InfoAtv&"},
      {7, {{L"Beast", "icon_rewards_beast", "beast", -1}}, AwardPopupDialog::kSpecialQuadReward,
       {{"I_Icon", "icon_rewards_beast"}}, "&MenuAward_InfoChallengeAtv&"},
      {2, {{L"Pack", "episode_pack", "pack", -1}}, AwardPopupDialog::kEpisodeReward,
       {{"I_MapIcon", "episode_pack"}, {"I_MapPicture", "episode_pack_screen"}}, "&MenuAward_InfoEpisodeDLC&"},
  };
  for (const SCase& test : cases) {
    SCOPED_TRACE("kind " + std::to_string(test.kind));
    UIMenuScreen* screen = MainScreen();
    ASSERT_NE(screen, nullptr);
    auto* dialog = dynamic_cast<AwardPopupDialog*>(
        screen->ShowYesNoDialogExplicit(kAwardCode, 0, L"TEST", L"", L"", L"", "", L"", true));
    ASSERT_NE(dialog, nullptr);
    dialog->ShowAward(test.records, test.kind, false);
    EXPECT_TRUE(Shows(dialog, test.group));
    // A group left on from the previous case would be caught here, since the cases share the
    // pooled dialog.
    for (int group = 0; group < AwardPopupDialog::kGroupCount; ++group) {
      if (group != test.group) {
        EXPECT_FALSE(Shows(dialog, group)) << "group " << group;
      }
    }
    for (const auto& [element, texture] : test.textures) EXPECT_EQ(Texture(dialog, test.group, element), texture) << element;
    EXPECT_EQ(Info(dialog), test.info);
    EXPECT_EQ(dialog->m_nShown, 1);
    // Three records fill the first three icons; the remaining slots, 4 to 10, have to be hidden.
    if (test.kind == 11) {
      for (int k = 4; k <= 10; ++k) {
        EXPECT_FALSE(In(dialog, test.group, ("I_Icon" + std::to_string(k)).c_str())->IsVisible()) << k;
      }
    }
    if (test.kind == 7) {
      auto* name = dynamic_cast<IUIText*>(In(dialog, test.group, "T_Quad"));
      ASSERT_NE(name, nullptr);
      // The record says "Beast"; the name is put into capitals for display.
      EXPECT_EQ(name->GetShownText(), L"BEAST");
      EXPECT_TRUE(In(dialog, test.group, "I_IconChallenge")->IsVisible());
    }
    // Closes the dialog and gives it two frames, so the next case opens it afresh.
    screen->CloseAllYesNoDialogs(true);
    Frames(2);
  }
}

// Two edge cases of ShowAward: the just-won title shows its group with an empty record list and
// does not count as a kind shown, while a kind without a group shows nothing and still counts.
TEST_F(AwardPopupDialogGameTest, KindsWithoutAPresentationCountAndTheJustWonTitleNeedsNoRecords) {
  ASSERT_NE(BootToMenu(), nullptr);
  UIMenuScreen* screen = MainScreen();
  ASSERT_NE(screen, nullptr);
  auto* dialog = dynamic_cast<AwardPopupDialog*>(
      screen->ShowYesNoDialogExplicit(kAwardCode, 0, L"TEST", L"", L"", L"", "", L"", true));
  ASSERT_NE(dialog, nullptr);
  dialog->ShowAward({}, AwardPopupDialog::kJustWonKind, false);
  EXPECT_TRUE(Shows(dialog, AwardPopupDialog::kYouHaveJustWin));
  EXPECT_EQ(dialog->m_nShown, 0);
  // Opening menus may have played this sound already, so only the difference is checked.
  const size_t before = SoundCount("menu_up_01.wav");
  Frames(20);
  EXPECT_EQ(SoundCount("menu_up_01.wav"), before + 1) << "the title's entry sounds once";
  dialog->ShowAward({{L"x", "x", "x", -1}}, 3, false);
  EXPECT_EQ(dialog->m_nShown, 1);
  // Kind 3 becomes the current kind although it has no group of its own.
  EXPECT_EQ(dialog->m_nKind, 3);
  for (int group = 1; group < AwardPopupDialog::kGroupCount; ++group) EXPECT_FALSE(Shows(dialog, group)) << group;
  // A dialog with nothing left closes on the first Continue.
  ui->Key(kEnter);
  Frames(40);
  EXPECT_FALSE(dialog->IsVisible());
}

// The info line of a level-up depends on what else is queued when it is shown: alone it gets its
// own line, with unlocks waiting it gets the shared one.
TEST_F(AwardPopupDialogGameTest, ALevelUpAloneHasItsOwnLineAndOneWithAQuadSharesTheNewContentLine) {
  ASSERT_NE(BootToMenu(), nullptr);
  PendingAwards::AddAward(6, qrv::wstring(L"3"), "", "");
  AwardPopupDialog* dialog = Open(6, 10);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(Info(dialog), "&MenuAward_InfoLevelUp&");
  // Returns the dialog before the second half, which opens it again with other records.
  MainScreen()->CloseAllYesNoDialogs(true);
  Frames(2);

  PendingAwards::AddAward(6, qrv::wstring(L"4"), "", "");
  // Queued before Open, because the choice of the line is made when the level-up is shown.
  PendingAwards::AddAward(8, qrv::wstring(L"Quad"), "icon_rewards_single03", "single03");
  dialog = Open(6, 10);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(Info(dialog), "&MenuAward_NewContentUnlocked&");
  ASSERT_GT(StepUntil([&] { return dialog->m_nKind == 8; }), 0);
  EXPECT_TRUE(Shows(dialog, AwardPopupDialog::kQuadReward));
  // Kind 8 shown directly would have "&MenuAward_InfoAtv&"; as a follow-up to a level-up it keeps
  // the shared line.
  EXPECT_EQ(Info(dialog), "&MenuAward_NewContentUnlocked&");
}

// Continue has two meanings here. While follow-ups wait, it shows them all; with nothing left, it
// closes the dialog. A short guard time between the two keeps one hasty double press from closing
// it before the awards are seen.
TEST_F(AwardPopupDialogGameTest, ContinueOnALevelUpShowsAllFollowUpsAtOnceThenIgnoresAQuickSecondPress) {
  ASSERT_NE(BootToMenu(), nullptr);
  PendingAwards::AddAward(6, qrv::wstring(L"5"), "", "");
  PendingAwards::AddAward(8, qrv::wstring(L"Quad"), "icon_rewards_single04", "single04");
  PendingAwards::AddAward(11, qrv::wstring(), "paintjob_7", "paintjob_7");
  PendingAwards::AddAward(12, qrv::wstring(), "icon_rewards_rider3", "rider3");
  AwardPopupDialog* dialog = Open(6, 10);
  ASSERT_NE(dialog, nullptr);
  // Taken before the key press, so that a sound played by the show-all would be noticed.
  const size_t paintSounds = SoundCount("new_paint_unlocked_menu.wav");
  ui->Key(kEnter);
  Frames(1);
  // The level-up and its three follow-ups, all within one frame of the press and without the usual
  // 0.35 s steps.
  EXPECT_EQ(dialog->m_nShown, 4) << "every follow-up at once";
  for (int group : {AwardPopupDialog::kLevelUpReward, AwardPopupDialog::kQuadReward, AwardPopupDialog::kPaintJobReward,
                    AwardPopupDialog::kDriverReward}) {
    EXPECT_TRUE(Shows(dialog, group)) << group;
  }
  // The group's animation stands exactly at the frame named EndTransInAnim: it was placed at its
  // end and did not play from the start.
  IUIGroup* paint = dialog->GetRewardGroup(AwardPopupDialog::kPaintJobReward);
  EXPECT_EQ(paint->GetAnimationTime(), paint->GetNamedFrameTime(paint->GetNFIdByName("EndTransInAnim")))
      << "shown in its end state";
  // A value of 0 or more means that the guard timer has started.
  EXPECT_EQ(dialog->m_fSinceShowAll >= 0.0f, true);
  // The same press again within 0.35 s is ignored.
  ui->Key(kEnter);
  Frames(1);
  EXPECT_TRUE(dialog->IsVisible());
  EXPECT_LT(dialog->m_fSinceShowAll, AwardPopupDialog::kNextKindSeconds);
  // Lets the guard time pass and gives a late entry sound the chance to show up before the count
  // is compared.
  Frames(30);
  EXPECT_EQ(SoundCount("new_paint_unlocked_menu.wav"), paintSounds) << "no entry, no entry sound";
  // The same key as before, now after the guard time and with nothing left to fetch, so it closes
  // the dialog.
  ui->Key(kEnter);
  Frames(40);
  EXPECT_FALSE(dialog->IsVisible());
}

// The last argument of AddAward is the award group. The dialog takes the group of its first
// records, here 2, and fetches follow-ups of that group only, so the awards of group 5 wait for a
// later dialog.
TEST_F(AwardPopupDialogGameTest, AwardsOfAnotherGroupStayQueued) {
  ASSERT_NE(BootToMenu(), nullptr);
  PendingAwards::AddAward(6, qrv::wstring(L"2"), "", "", 2);
  PendingAwards::AddAward(11, qrv::wstring(), "paintjob_2", "paintjob_2", 2);
  PendingAwards::AddAward(11, qrv::wstring(), "paintjob_3", "paintjob_3", 5);
  PendingAwards::AddAward(12, qrv::wstring(), "icon_rewards_rider4", "rider4", 5);
  AwardPopupDialog* dialog = Open(6, 10);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->m_nGroup, 2);
  // The paint job of group 2 is the one follow-up that may arrive; the 60 frames after it leave
  // time for a wrong one to appear.
  ASSERT_GT(StepUntil([&] { return dialog->m_nKind == 11; }), 0);
  Frames(60);
  EXPECT_EQ(dialog->m_nKind, 11) << "the rider is of another group";
  // paintjob_2 gives icon 01, as the numbers start at zero. The second icon must stay hidden:
  // paintjob_3 is of the same kind but belongs to group 5.
  EXPECT_EQ(Texture(dialog, AwardPopupDialog::kPaintJobReward, "I_Icon1"), "icon_rewards_paintjob01");
  EXPECT_FALSE(In(dialog, AwardPopupDialog::kPaintJobReward, "I_Icon2")->IsVisible());
  EXPECT_EQ(PendingAwards::HasAwards(11, 5), 1);
  EXPECT_EQ(PendingAwards::HasAwards(12, 5), 1);
}

// Kinds 17 and 18 share one group but use different elements in it, so the test shows several
// awards in a row on one dialog and checks that each clears the traces of the one before.
TEST_F(AwardPopupDialogGameTest, ABoostFeatShowsItsEmblemAndAWideTitleTakesFourFifthsOfItsBox) {
  ASSERT_NE(BootToMenu(), nullptr);
  UIMenuScreen* screen = MainScreen();
  auto* dialog = dynamic_cast<AwardPopupDialog*>(
      screen->ShowYesNoDialogExplicit(kAwardCode, 0, L"TEST", L"", L"", L"", "", L"", true));
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->GetFeatEmblems().size(), 21u) << "one emblem a feat of the descriptions";
  dialog->ShowAward({{L"a boost feat with a very long name indeed", "WHEELIE", "WHEELIE", -1}}, 17, false);
  const int group = AwardPopupDialog::kBoostFeatReward;
  EXPECT_TRUE(Shows(dialog, group));
  // The emblem name is made from the record's id in lower case: WHEELIE gives
  // emblem_boostfeat_wheelie.
  EXPECT_EQ(Texture(dialog, group, "I_Icon"), "emblem_boostfeat_wheelie");
  auto* title = dynamic_cast<IUIText*>(In(dialog, group, "T_BoostFeat"));
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->GetShownText(), L"A BOOST FEAT WITH A VERY LONG NAME INDEED");
  float width = 0.0f;
  float height = 0.0f;
  title->GetTextExtentReal(width, height);
  // The long title is scaled down until its measured width is 0.8 of the element's width; half a
  // pixel is allowed for rounding.
  EXPECT_NEAR(width, 0.8f * title->GetWidth(), 0.5f);
  auto* info = dynamic_cast<IUIText*>(In(dialog, group, "T_NewSkillUnlockedInfo"));
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->GetShownText(), L"Ride a wheelie.");
  EXPECT_FALSE(In(dialog, group, "I_IconSkill")->IsVisible());
  // The three sounds belong to the entry animation, so they need some frames to be played.
  Frames(30);
  for (const char* sound : {"whoosh_left_menu.wav", "whoosh_right_menu.wav", "new_stunt_unlocked_menu.wav"}) {
    EXPECT_EQ(SoundCount(sound), 1u) << sound;
  }

  // A short title keeps its scale; the keyboard's own line wins where it
  // has one; a skill shows its own elements.
  g_pTools->SetTextEntry("MenuAward_BoostInfo_PRO_PC", L"Pass a rival, keys in hand.", 1);
  dialog->ShowAward({{L"Pro", "PRO", "PRO", -1}}, 17, false);
  // The scale set for the long title must not stick to a title that fits.
  EXPECT_EQ(title->GetTextScale(), 1.0f);
  EXPECT_EQ(info->GetShownText(), L"Pass a rival, keys in hand.");
  // Kind 18 turns on I_IconSkill and hides I_Icon, which the feat before it had used. The texture
  // name again uses the id in lower case.
  dialog->ShowAward({{L"Shortcut", "Shortcut", "Shortcut", -1}}, 18, false);
  EXPECT_TRUE(In(dialog, group, "I_IconSkill")->IsVisible());
  EXPECT_FALSE(In(dialog, group, "I_Icon")->IsVisible());
  EXPECT_EQ(Texture(dialog, group, "I_IconSkill"), "icon_rewards_shortcut");
}

// With no button to press, the dialog has to continue on its own. The loop steps single frames, so
// the check pins the very frame on which it closes.
TEST_F(AwardPopupDialogGameTest, ADialogWithoutButtonsContinuesByItselfAfterTwoSeconds) {
  ASSERT_NE(BootToMenu(), nullptr);
  PendingAwards::AddAward(12, qrv::wstring(), "icon_rewards_rider5", "rider5");
  AwardPopupDialog* dialog = Open(12, 1, MenuYesNoDialogInfo::kNoButtons);
  ASSERT_NE(dialog, nullptr);
  // The shown time at the last look before a step. After the loop it tells how long the dialog had
  // been open one frame before it closed.
  float before = dialog->m_fShownTime;
  while (dialog->IsVisible() && dialog->m_fShownTime < AwardPopupDialog::kAutoContinueSeconds) {
    before = dialog->m_fShownTime;
    // As long as less than 2 s have passed, the main screen must still own the dialog; closing
    // early fails here, and the break keeps the loop from running on.
    EXPECT_EQ(dialog->m_pOwner, MainScreen()) << "still open at " << before;
    if (dialog->m_pOwner != MainScreen()) break;
    Frames(1);
  }
  EXPECT_LT(before, AwardPopupDialog::kAutoContinueSeconds);
  // The last time seen was below 2 s and the owner is gone one frame later, so the closing
  // happened on the frame in between.
  EXPECT_EQ(dialog->m_pOwner, nullptr) << "closed on the frame that crossed 2 s";
}

}  // namespace
}  // namespace award_popup_test
