// The dashboard's password change in the booted race game, signed in online
// to a protected account: the checks before anything is sent, the service's
// answers (done, the old password wrong, silence), what a success leaves
// remembered, and that the new password lands nowhere but as a one-way hash.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/engine/core/host_call_log.h"
#include "platform/engine/services/profile_accounts.h"
#include "platform/filesystem/crash_log.h"
#include "tests/ui/Menus/Dashboard/DashboardMessagingFixture.h"
#include "ui/Menus/Dashboard/MenuDashboardEditProfile.h"
#include "ui/Menus/Dashboard/MenuDashboardMain.h"
#include "ui/Widgets/UIData.h"

namespace dashboard_edit_profile_test {
namespace {

using namespace dashboard_messaging_test;
using EditPage = MenuDashboardEditProfile;

// Runs the password change against an account whose verifier is written by the fixture itself, so
// the old password is known to be "old1". The tests begin with OpenAsAnn, which boots, writes the
// account, signs in and opens the page. TypeNew then fills the new password, and Change presses
// Apply, answers the two password questions and lets time pass. The result shows up as one of the
// page's four dialogs, which Question or AnyQuestion finds, and behind them in the account file,
// the settings and the logs.
class MenuDashboardEditProfileGameTest : public DashboardMessagingFixture {
 protected:
  // Ann's online account protected with "old1", signed in, her edit page
  // open from her main page's button.
  EditPage* OpenAsAnn() {
    if (!BootOnline({})) return nullptr;
    const std::optional<std::string> verifier = engine::accounts::MakeVerifier("old1");
    if (!verifier) return nullptr;
    // The script declares a row of two strings and then gives Ann's name and verifier. It has to
    // be on disk before SignInAs, which is checked against it.
    WriteOnline("Accounts.scr", "!Account(s, s)\nAccount(\"Ann\", \"" + *verifier + "\")\n");
    SignInAs("Ann", "old1");
    if (!Open<MenuDashboardMain>(Ids::kMain, nullptr)) return nullptr;
    Press(Button(Page<MenuDashboardMain>(Ids::kMain), "B_EditProfile"));
    Frames(40);
    return Page<EditPage>(Ids::kEditProfile);
  }
  void TypeNew(EditPage* page, const char* password) {
    // Emptied first, so text left by an earlier attempt cannot mix with the new password.
    Edit(page, "E_Password")->Clear();
    TypeInto(Edit(page, "E_Password"), password);
  }
  // Apply, the confirmation typed, then the old password; the progress runs.
  void Change(EditPage* page, const char* confirm, const char* old, double seconds = 3.0) {
    // Both early returns are normal ends: without a new password no question comes, and after a
    // wrong confirmation the old password is not asked for. In these cases no time passes, and the
    // caller looks for the dialog.
    Press(Button(page, "B_Apply"));
    Frames(20);
    if (!PasswordDialog()) return;
    AnswerPassword(confirm);
    if (!PasswordDialog()) return;
    AnswerPassword(old);
    ui_.Advance(seconds);
  }
  // Gives the first of the page's dialogs that is up, or null. It serves to show that none has
  // come yet and to name an unexpected one in a failure text.
  static MenuYesNoDialog* AnyQuestion() {
    for (int type : {EditPage::kDlgNoNewPassword, EditPage::kDlgPasswordsDiffer, EditPage::kDlgSuccess, EditPage::kDlgFailure}) {
      if (MenuYesNoDialog* dialog = Question(type)) return dialog;
    }
    return nullptr;
  }
};

TEST_F(MenuDashboardEditProfileGameTest, NothingIsSentWithoutANewPasswordOrWithADifferentConfirmation) {
  EditPage* page = OpenAsAnn();
  ASSERT_NE(page, nullptr) << "the main page's edit button";
  EXPECT_EQ(Shown(page, "T_PlayerName"), L"Ann");
  EXPECT_FALSE(page->FindElement("E_Email", true)->IsVisible());
  EXPECT_EQ(FocusName(page), "E_Password");
  Press(Button(page, "B_Apply"));
  Frames(20);
  ASSERT_NE(Question(EditPage::kDlgNoNewPassword), nullptr);
  EXPECT_EQ(PasswordDialog(), nullptr) << "only the no-new-password question";
  Tap(kKeyEnter);
  Frames(20);
  EXPECT_EQ(FocusName(page), "E_Password");

  TypeNew(page, "new2");
  // "new3" does not match "new2", so Change ends after the confirmation and "old1" is never typed.
  Change(page, "new3", "old1");
  MenuYesNoDialog* differ = Question(EditPage::kDlgPasswordsDiffer);
  ASSERT_NE(differ, nullptr);
  EXPECT_EQ(differ->m_Question, Translated("&DashboardDlg_PasswordNotMatch_Info&"));
  EXPECT_EQ(Edit(page, "E_Password")->GetEditText(), L"");
  // The log of host calls shows whether an update was started, which the dialog alone could not
  // prove.
  const auto& calls = engine::HostCallLog().Entries();
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "StartProfileUpdate"), 0) << "nothing was sent";
}

TEST_F(MenuDashboardEditProfileGameTest, TheServicesAnswersEndInTheirDialogs) {
  EditPage* page = OpenAsAnn();
  ASSERT_NE(page, nullptr);
  // The old password wrong.
  TypeNew(page, "new2");
  // The confirmation matches here, so the wrong old password gets as far as the service, whose
  // answer brings the failure dialog.
  Change(page, "new2", "nope");
  MenuYesNoDialog* failed = Question(EditPage::kDlgFailure);
  ASSERT_NE(failed, nullptr);
  EXPECT_EQ(failed->m_Question, Translated("&DashboardCreateProfile_PasswordNotMatch&"));
  Tap(kKeyEnter);
  Frames(20);

  // No answer in 20 s: code 43, the generic failure.
  engine::ProfileService().HoldProfileUpdate(true);
  TypeNew(page, "new2");
  // 19 seconds stay inside the limit and the progress dialog must still be up. The 3 more below
  // make 22 and pass it.
  Change(page, "new2", "old1", 19.0);
  EXPECT_EQ(AnyQuestion(), nullptr) << "still waiting: " << QuestionText(AnyQuestion());
  EXPECT_TRUE(page->IsProgressDialogShown());
  ui_.Advance(3.0);
  failed = Question(EditPage::kDlgFailure);
  ASSERT_NE(failed, nullptr);
  EXPECT_EQ(failed->m_Question, Translated("&DashboardDlg_EditProfile_Failed_Info&"));
}

TEST_F(MenuDashboardEditProfileGameTest, ASuccessWithoutRememberClearsTheRememberedPasswordAndStoresOnlyAHash) {
  EditPage* page = OpenAsAnn();
  ASSERT_NE(page, nullptr);
  // Gives the success something to clear. Without it the empty string checked at the end could
  // have been there from the start.
  g_pSettings->SetRememberedPassword("old1");
  // Started before the password is typed, so log lines from the whole change are captured.
  fs::crashlog::Capture capture;
  TypeNew(page, "FreshPass9");
  Change(page, "FreshPass9", "old1");
  MenuYesNoDialog* done = Question(EditPage::kDlgSuccess);
  ASSERT_NE(done, nullptr) << QuestionText(AnyQuestion());
  EXPECT_FALSE(page->GetRemember());
  Tap(kKeyEnter);
  Frames(60);
  EXPECT_NE(Page<MenuDashboardMain>(Ids::kMain), nullptr) << "success goes back to the main page";
  EXPECT_EQ(g_pSettings->m_RememberedPassword, "") << "not remembered: the old one is gone";

  const std::string accounts = ReadOnline("Accounts.scr");
  const size_t start = accounts.find("$argon2id$");
  ASSERT_NE(start, std::string::npos);
  // The verifier runs from "$argon2id$" up to the closing quote of its string. Since the file was
  // written with Ann's account alone, the first match is hers.
  EXPECT_TRUE(engine::accounts::Verify(accounts.substr(start, accounts.find('"', start) - start), "FreshPass9"));
  EXPECT_EQ(FilesHolding("FreshPass9"), "") << "in no file in the clear";
  EXPECT_EQ(capture.text().find("FreshPass9"), std::string::npos) << "and in no log line";
  EXPECT_EQ(capture.text().find("old1"), std::string::npos);
}

}  // namespace
}  // namespace dashboard_edit_profile_test
