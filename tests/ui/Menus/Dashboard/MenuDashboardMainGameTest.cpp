// The dashboard's main page in the booted race game: the main menu's profile
// button opens it for a signed-in player with the name on show; signing out
// after the question lands on the sign-in page with that profile chosen; a
// local profile's edit button opens the creation page in upgrade mode, and a
// failed upgrade leaves the profile local with the password it had.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "games/RoriRUR/Game/Menu/Screens/MenuDashboardAgreement.h"
#include "platform/engine/ui/ui_snapshot.h"
#include "platform/filesystem/crash_log.h"
#include "tests/ui/Menus/Dashboard/DashboardPagesFixture.h"
#include "tests/ui/Menus/Dashboard/DialogButtons.h"
#include "ui/Menus/Dashboard/DashboardTextTables.h"
#include "ui/Menus/Dashboard/MenuDashboardCreateProfile.h"
#include "ui/Menus/Dashboard/MenuDashboardMain.h"
#include "ui/Menus/Dashboard/MenuDashboardSignIn.h"
#include "ui/Widgets/Controls/UIButton.h"
#include "ui/Widgets/UIData.h"
#include "ui/Widgets/Controls/UIEditBox.h"

namespace dashboard_main_test {
namespace {

using namespace dashboard_pages_test;
using Ids = DashboardScreenIds;

// The tests drive the pages in two ways: FocusByKeys and Tap go through the keyboard and so test
// the focus as well, while OnButtonPressed reaches the handler directly. Button() searches through
// the page pointer without a check, so a page must be asserted non-null before it is passed.
class MenuDashboardMainGameTest : public DashboardPagesFixture {
 protected:
  // Null once the page is no longer on show, which the sign-out test uses as a check. A pointer
  // taken earlier still answers then: that test reads GetSignedOutName() from it after the page
  // has closed.
  static MenuDashboardMain* MainPage() { return Page<MenuDashboardMain>(Ids::kMain); }
  static UIButton* Button(IUIScreen* page, const char* name) {
    return dynamic_cast<UIButton*>(page->FindElement(name, true));
  }
  // Ann made and signed in (with her password, when she has one), then the
  // main menu's profile button pressed.
  MenuDashboardMain* OpenAsAnn(const char* password) {
    // SignInProfile takes a password and no name, so the file selected just before decides who
    // signs in. The sign-out comes first so that slot 0 is free whatever the steps before left in
    // it.
    MakeProfile("Ann.pro", L"Ann", password);
    g_pTools->SignOutProfile(0);
    g_pTools->SelectProfileFile("Ann.pro");
    // EXPECT rather than ASSERT: a fatal gtest assertion returns without a value, which a method
    // that returns a pointer cannot do.
    EXPECT_TRUE(g_pTools->SignInProfile(password, false));
    Frames(10);
    auto* main = dynamic_cast<UIMainMenuScreen*>(Menu()->GetCurrentMenuScreen(false));
    if (!main) return nullptr;
    FocusByKeys(main, "B_SelectProfile", kKeyDown);
    Tap(kKeyEnter);
    Frames(90);
    return MainPage();
  }
  static std::wstring Shown(IUIScreen* page, const char* name) {
    auto* text = dynamic_cast<IUIText*>(page->FindElement(name, true));
    return text ? text->GetShownText() : L"<none>";
  }
  static std::wstring Label(UIButton* button) {
    IUIText* text = button ? button->FindTextPresenter(0, true) : nullptr;
    return text ? text->GetShownText() : L"<none>";
  }
};

TEST_F(MenuDashboardMainGameTest, ThePlayersPageShowsTheNameAndASignOutLandsOnTheSignInPageWithTheProfileChosen) {
  ASSERT_TRUE(Boot());
  MenuDashboardMain* page = OpenAsAnn("");
  ASSERT_NE(page, nullptr) << "signed in, the profile button opens the player's own page";
  EXPECT_EQ(Shown(page, "T_PlayerName"), L"Ann");
  EXPECT_NE(engine::ui::DumpUI().find("T_PlayerName"), std::string::npos);
  EXPECT_EQ(page->GetStatNames().size(), 6u);
  EXPECT_EQ(page->GetStatValues().size(), 6u);
  EXPECT_EQ(FocusName(page), "B_Ok");
  EXPECT_TRUE(Button(page, "B_SignOut")->IsEnabled()) << "no level is loaded";
  EXPECT_FALSE(Button(page, "B_Connect")->IsVisible()) << "a local profile has nothing to connect";
  EXPECT_TRUE(Button(page, "B_EditProfile")->IsEnabled());
  EXPECT_EQ(Label(Button(page, "B_EditProfile")), L"Make it an online profile");

  // "No" keeps the player; "Yes" signs out.
  FocusByKeys(page, "B_SignOut", kKeyUp);
  ASSERT_EQ(FocusName(page), "B_SignOut");
  Tap(kKeyEnter);
  Frames(20);
  MenuYesNoDialog* question = Question(MenuDashboardMain::kDlgSignOut);
  ASSERT_NE(question, nullptr);
  EXPECT_EQ(question->m_Question, L"Sign out of this profile?");
  EXPECT_EQ(dashboard_test::ShownButtons(question), "ButtonYes ButtonNo") << "no Cancel beside the answers";
  FocusByKeys(question, MenuYesNoDialog::kButtonNo, kKeyRight);
  Tap(kKeyEnter);
  Frames(20);
  EXPECT_EQ(engine::ProfileService().IsSignedIn(0), 1);
  EXPECT_EQ(FocusName(page), "B_Ok") << "the focus leaves the sign-out button";
  FocusByKeys(page, "B_SignOut", kKeyUp);
  Tap(kKeyEnter);
  Frames(20);
  question = Question(MenuDashboardMain::kDlgSignOut);
  ASSERT_NE(question, nullptr);
  FocusByKeys(question, MenuYesNoDialog::kButtonYes, kKeyLeft);
  Tap(kKeyEnter);
  // The host takes a frame to sign out: the page waits for it.
  ui_.RunUntil([] { return Page<MenuDashboardSignIn>(Ids::kSignIn) != nullptr; }, 120);
  Frames(30);
  auto* signIn = Page<MenuDashboardSignIn>(Ids::kSignIn);
  ASSERT_NE(signIn, nullptr) << "the sign-in page follows";
  EXPECT_EQ(engine::ProfileService().IsSignedIn(0), 0);
  // The page keeps the name itself, so it can still be told after the service has dropped the
  // player. It is the file "Ann.pro", not the shown name "Ann", and the sign-in page reports its
  // selection in the same form.
  EXPECT_EQ(page->GetSignedOutName(), "Ann.pro");
  EXPECT_EQ(signIn->GetSelectedProfileFile(), "Ann.pro") << "with the profile that signed out chosen";
  EXPECT_EQ(MainPage(), nullptr);
}

TEST_F(MenuDashboardMainGameTest, ASignOutTheHostNeverEndsIsTakenAsDoneAfterTwentySeconds) {
  ASSERT_TRUE(Boot());
  MenuDashboardMain* page = OpenAsAnn("");
  ASSERT_NE(page, nullptr);
  // The held service does not report the sign-out as done, so the page's own time limit is left as
  // the way forward.
  engine::ProfileService().HoldSignOut(true);
  page->OnButtonPressed(Button(page, "B_SignOut"), UIButton::kPressKeyboard);
  Frames(20);
  MenuYesNoDialog* question = Question(MenuDashboardMain::kDlgSignOut);
  ASSERT_NE(question, nullptr);
  FocusByKeys(question, MenuYesNoDialog::kButtonYes, kKeyLeft);
  Tap(kKeyEnter);
  // 600 frames are 10 s at 60 frames a second. The wait below adds at most 720 more, or 12 s, so
  // the test accepts an end anywhere between about 10 s and 22 s after the answer.
  Frames(60 * 10);
  EXPECT_TRUE(page->IsProgressDialogShown()) << "still signing out after ten seconds";
  EXPECT_EQ(Page<MenuDashboardSignIn>(Ids::kSignIn), nullptr);
  ui_.RunUntil([] { return Page<MenuDashboardSignIn>(Ids::kSignIn) != nullptr; }, 60 * 12);
  EXPECT_FALSE(page->IsProgressDialogShown());
  auto* signIn = Page<MenuDashboardSignIn>(Ids::kSignIn);
  ASSERT_NE(signIn, nullptr) << "the time-out finishes the sign-out";
  EXPECT_EQ(signIn->GetSelectedProfileFile(), "Ann.pro");
  engine::ProfileService().HoldSignOut(false);
}

TEST_F(MenuDashboardMainGameTest, ALocalProfilesEditButtonOpensTheUpgradeAndAFailedOneKeepsItsPassword) {
  ASSERT_TRUE(Boot("-nologos -online"));
  // Another machine has the name Ann online already.
  std::filesystem::create_directories(dir_ / "Online");
  std::ofstream(dir_ / "Online/Accounts.scr") << "!Account(s, s)\nAccount(\"Ann\", \"x\")\n";
  MenuDashboardMain* page = OpenAsAnn("ab12");
  ASSERT_NE(page, nullptr);
  EXPECT_FALSE(page->IsLiveProfile());
  EXPECT_FALSE(Button(page, "B_Connect")->IsVisible());
  // Were it an online profile signed in locally only, there would be nothing
  // to edit until it connects, which the page offers while the service is on.
  g_pSettings->m_LiveProfile = 1;
  // Setting the field changes nothing on the page by itself; RefreshDashboard works the buttons
  // out from it. With the flag at 1 and no online sign-in, edit is off and connect is on show;
  // with 0 it is the other way round.
  page->RefreshDashboard();
  EXPECT_FALSE(page->IsOnlineSignedIn());
  EXPECT_FALSE(Button(page, "B_EditProfile")->IsEnabled());
  EXPECT_TRUE(Button(page, "B_Connect")->IsVisible());
  g_pSettings->m_LiveProfile = 0;
  page->RefreshDashboard();
  ASSERT_TRUE(Button(page, "B_EditProfile")->IsEnabled());
  page->OnButtonPressed(Button(page, "B_EditProfile"), UIButton::kPressKeyboard);
  Frames(60);
  auto* create = Page<MenuDashboardCreateProfile>(Ids::kCreateProfile);
  ASSERT_NE(create, nullptr) << "the creation page opens in upgrade mode";
  EXPECT_TRUE(create->IsUpgradeMode());
  auto* name = dynamic_cast<UIEditBox*>(create->FindElement("E_Name", true));
  EXPECT_EQ(name->GetEditText(), L"Ann") << "the name, not the file";
  EXPECT_FALSE(name->IsEnabled()) << "the name is not editable";
  EXPECT_FALSE(name->CanFocus());
  EXPECT_EQ(create->GetSelectedKind(), MenuDashboardCreateProfile::kKindOnline);
  // The disabled name box cannot take the focus, so it starts on the next box to fill in.
  EXPECT_EQ(FocusName(create), "E_Password");

  auto* password = dynamic_cast<UIEditBox*>(create->FindElement("E_Password", true));
  auto* mail = dynamic_cast<UIEditBox*>(create->FindElement("E_Email", true));
  // A password other than "ab12", so the sign-ins at the end can tell whether the old or the new
  // one survived.
  password->SetEditText(L"new9");
  mail->SetEditText(L"ann@example.com");
  create->OnButtonPressed(Button(create, "B_Create"), UIButton::kPressKeyboard);
  Frames(30);
  // The creation does not go ahead at once: the password is asked for a second time, then the
  // agreement must be accepted, and the refusal comes after that.
  ASSERT_NE(PasswordDialog(), nullptr);
  AnswerPassword("new9");
  auto* agreement = Page<MenuDashboardAgreement>(Ids::kAgreement);
  ASSERT_NE(agreement, nullptr);
  Tap(kKeyEnter);
  Frames(20);
  agreement->OnButtonPressed(Button(agreement, "B_Accept"), UIButton::kPressKeyboard);
  ui_.RunUntil([] { return Question(MenuDashboardCreateProfile::kDlgNotCreated) != nullptr; }, 180);
  MenuYesNoDialog* taken = Question(MenuDashboardCreateProfile::kDlgNotCreated);
  ASSERT_NE(taken, nullptr);
  EXPECT_EQ(taken->m_Question, L"That name is taken online. Choose another name.");
  // The name box unlocks when the dialog is closed, not when it opens, so the state is checked on
  // both sides of the Enter.
  EXPECT_FALSE(create->IsNameEditableInUpgrade());
  Tap(kKeyEnter);
  Frames(20);
  EXPECT_TRUE(create->IsNameEditableInUpgrade()) << "once told, the player may choose another name";
  EXPECT_TRUE(name->IsEnabled());
  EXPECT_EQ(FocusName(create), "E_Name");

  // The profile is local again and opens with its old password only.
  EXPECT_EQ(g_pSettings->m_LiveProfile, 0);
  EXPECT_TRUE(std::filesystem::exists(dir_ / "Profiles/Ann.pro"));
  // Signed out and selected afresh, because the sign-in works on the selected file. The wrong
  // password goes first, while nobody is signed in, so its failure cannot be hidden by an earlier
  // success.
  g_pTools->SignOutProfile(0);
  g_pTools->SelectProfileFile("Ann.pro");
  EXPECT_FALSE(g_pTools->SignInProfile("new9", false));
  EXPECT_TRUE(g_pTools->SignInProfile("ab12", false)) << "the failed upgrade kept the password";
  EXPECT_EQ(FilesHolding("new9"), "");
}

TEST_F(MenuDashboardMainGameTest, TheStatisticsTextsEndAtTheFirstGapAndTheShowDataSetsTheEntryMode) {
  // The bundled data goes in first and the short layout then replaces its page; both must be in
  // place before the game starts.
  CopyBundledData();
  // One name more than values: the second value is missing.
  WriteDataFile("Data/menu/scr/DashboardMain.xui",
                "screen(\"MenuDashboardMain\")\n"
                "element(\"IUIText\", \"T_PlayerName\") { size(300.0, 40.0) }\n"
                "element(\"IUIText\", \"T_Stat1\") { size(300.0, 40.0) }\n"
                "element(\"IUIText\", \"T_Stat1_val\") { size(300.0, 40.0) }\n"
                "element(\"IUIText\", \"T_Stat2\") { size(300.0, 40.0) }\n"
                "element(\"IUIText\", \"T_Stat3\") { size(300.0, 40.0) }\n"
                "element(\"IUIText\", \"T_Stat3_val\") { size(300.0, 40.0) }\n"
                "element(\"UIButton\", \"B_Ok\") { size(200.0, 40.0) }\n");
  ASSERT_TRUE(StartGame("-nologos -online") && StepUntilMenuRuns());
  Frames(60);
  MenuDashboardMain* page = OpenAsAnn("");
  ASSERT_NE(page, nullptr);
  // Row 1 gives a name and a value. Row 2 gives its name, but T_Stat2_val is missing and the
  // search stops there, so T_Stat3 is not reached although both of its elements exist: 2 names, 1
  // value.
  EXPECT_EQ(page->GetStatNames().size(), 2u);
  EXPECT_EQ(page->GetStatValues().size(), 1u);
  // The online data came a frame after the page asked for it.
  EXPECT_EQ(page->GetProfileDataText(), "Ann");

  // A value the page does not know is logged and taken as mode 2.
  struct Case {
    int value;
    int mode;
    const char* line;
  } cases[] = {{1, 1, nullptr}, {5, 2, "MenuDashboardMain::Show Unknown data value on Show menu (5)."},
               {0, 0, nullptr}};
  // The last case leaves the page in mode 0, which is the mode the null-data check after the loop
  // expects to find kept.
  for (const Case& c : cases) {
    fs::crashlog::Capture log;
    UIDataInt value(c.value);
    page->Show(static_cast<IUIData*>(&value));
    EXPECT_EQ(page->GetEntryMode(), c.mode) << c.value;
    if (c.line) {
      EXPECT_NE(log.text().find(c.line), std::string::npos) << log.text();
    }
  }
  {
    fs::crashlog::Capture log;
    page->Show(nullptr);
    EXPECT_EQ(page->GetEntryMode(), 0) << "no data keeps the mode";
    EXPECT_NE(log.text().find("MenuDashboardMain::Show Empty data on Show menu."), std::string::npos);
  }

  // Hidden at once, the page asks no more: the buffer stays as it was.
  page->GetProfileData().fill(0);
  page->HideScreen(true);
  // The 20 frames give a request still running time to write "Ann" into the zeroed buffer again;
  // the empty text shows that none did.
  Frames(20);
  EXPECT_EQ(page->GetProfileDataText(), "");
  // A text the engine did not end stops at the buffer's end.
  page->GetProfileData().fill('x');
  // With no zero byte in the buffer, the text runs from kProfileDataNameOffset to the last byte,
  // so its length is the buffer size less that offset. A reader that waited for a terminator would
  // run past the end.
  EXPECT_EQ(page->GetProfileDataText(),
            std::string(MenuDashboardMain::kProfileDataBytes - MenuDashboardMain::kProfileDataNameOffset, 'x'));
}

// Plain table lookups, so no game is booted. Codes 0 and 11 lie just outside the tested range of 1
// to 10, and 8 lies inside it without a key of its own; all three give empty message texts but
// still get the generic progress key.
TEST(DashboardTextTables, TheTypeCodesPickTheirKeysAndUnknownOnesGiveTheGenericProgress) {
  struct Case {
    int code;
    const char* full;
    const char* shortKey;
    const char* progress;
  } cases[] = {
      {1, "&Dashboard_MessageType_Text&", "&Dashboard_MessageTypeShrt_Text&", "&DashboardProgress_SendingTextMessage&"},
      {3, "&Dashboard_MessageType_FriendAccept&", "&Dashboard_MessageTypeShrt_FriendAccept&",
       "&DashboardProgress_SendingFriendAccept&"},
      {7, "&Dashboard_MessageType_InviteDecline&", "&Dashboard_MessageTypeShrt_InviteDecline&",
       "&DashboardProgress_SendingInviteDecline&"},
      {9, "&Dashboard_MessageType_FriendRemove&", "&Dashboard_MessageTypeShrt_FriendRemove&",
       "&DashboardProgress_SendingFriendRemove&"},
      {10, "&Dashboard_MessageType_FriendCancel&", "&Dashboard_MessageTypeShrt_FriendCancel&",
       "&DashboardProgress_SendingFriendCancel&"},
      {8, "", "", "&DashboardProgress_SendingMessage&"},
      {0, "", "", "&DashboardProgress_SendingMessage&"},
      {11, "", "", "&DashboardProgress_SendingMessage&"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GetDashboardMessageTypeText(c.code), c.full) << c.code;
    EXPECT_EQ(GetDashboardMessageTypeShortText(c.code), c.shortKey) << c.code;
    EXPECT_EQ(GetDashboardProgressText(c.code), c.progress) << c.code;
  }
  // States 1 and 5 give a key, while their outer neighbours 0 and 6 give an empty string, so an
  // index that is one off at either end shows up.
  EXPECT_EQ(GetDashboardUserStateText(1), "&Dashboard_UserState_RequestPending&");
  EXPECT_EQ(GetDashboardUserStateText(5), "&Dashboard_UserState_RejectedFriend&");
  EXPECT_EQ(GetDashboardUserStateText(0), "");
  EXPECT_EQ(GetDashboardUserStateText(6), "");
  const std::wstring& table = GetDashboardStatisticsTemplate();
  size_t rows = 0;
  // Each search starts one character past the last hit; starting at the hit itself would find the
  // same row for ever. A row tag with attributes would not be counted.
  for (size_t at = table.find(L"<tr>"); at != std::wstring::npos; at = table.find(L"<tr>", at + 1)) ++rows;
  EXPECT_EQ(rows, 5u);
  EXPECT_NE(table.find(L"width=\"45%\"><p align=\"right\">STATS_0"), std::wstring::npos);
  EXPECT_NE(table.find(L"Dashboard_Gamer_Gamerscore"), std::wstring::npos);
  EXPECT_LT(table.find(L"STATS_3"), table.find(L"STATS_4"));
}

}  // namespace
}  // namespace dashboard_main_test
