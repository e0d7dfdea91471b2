// The dashboard's creation page in the booted race game: reached from the
// sign-in page, it makes a protected local profile by the keys alone (the
// sign-in page then signs it in; the password is in no file), refuses what
// cannot make a profile, and with the online service on registers an online
// profile through the agreement page, a taken name answering so.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <strings.h>
#include <vector>

#include "foundation/ConfigScriptParser.h"
#include "games/RoriRUR/Game/Menu/Screens/MenuDashboardAgreement.h"
#include "tests/ui/Menus/Dashboard/DashboardPagesFixture.h"
#include "tests/ui/Menus/Dashboard/DialogButtons.h"
#include "ui/Menus/Dashboard/MenuDashboardCreateProfile.h"
#include "ui/Menus/Dashboard/MenuDashboardSignIn.h"
#include "ui/Menus/Multiplayer/MenuMultiplayer.h"
#include "ui/Widgets/Controls/UIButton.h"
#include "ui/Widgets/Controls/UIEditBox.h"
#include "ui/Widgets/Controls/UIOptionTextSelect.h"

namespace dashboard_create_profile_test {
namespace {

using namespace dashboard_pages_test;
using Ids = DashboardScreenIds;
using Create = MenuDashboardCreateProfile;

// Drives the creation page through four cases, each starting with Boot and then OpenCreatePage,
// which walks from the main menu over the sign-in page. The form is filled by keys in the first
// test and by Fill in the others, and PressCreate sets the creation going. The page then asks in a
// fixed order, so the helpers must be called in that order too: ConfirmPassword if a password was
// given, then AnswerAgreement for an online profile. Outcomes are read outside the page, from the
// files below dir_, the global settings and the profile service.
class MenuDashboardCreateProfileGameTest : public DashboardPagesFixture {
 protected:
  static Create* CreatePage() { return Page<Create>(Ids::kCreateProfile); }
  static MenuDashboardSignIn* SignInPage() { return Page<MenuDashboardSignIn>(Ids::kSignIn); }
  // The cast gives null for a name the page lacks or a control of another class. Callers use the
  // result at once, so the name has to be one of the page's edit boxes.
  static UIEditBox* Box(Create* page, const char* name) { return dynamic_cast<UIEditBox*>(page->FindElement(name, true)); }
  static UIButton* Button(IUIScreen* page, const char* name) {
    return dynamic_cast<UIButton*>(page->FindElement(name, true));
  }
  // Signed out, the main menu's profile button opens the sign-in page; its
  // "B_CreateProfile" opens the creation page.
  Create* OpenCreatePage(bool namePending = false) {
    // With a profile signed in, the same menu button leads to the dashboard's main page, so the
    // sign-out has to come first.
    g_pTools->SignOutProfile(0);
    Frames(2);
    auto* main = dynamic_cast<UIMainMenuScreen*>(Menu()->GetCurrentMenuScreen(false));
    // Null is returned instead of asserting, because gtest's fatal assertions need a void
    // function. The callers assert on the result.
    if (!main) return nullptr;
    FocusByKeys(main, "B_SelectProfile", kKeyDown);
    Tap(kKeyEnter);
    Frames(90);
    MenuDashboardSignIn* signIn = SignInPage();
    if (!signIn) return nullptr;
    // The start-up could not make a profile name of the user's.
    g_bSettingsSaveSuspended = namePending;
    if (namePending) g_pSettings->m_GamerName = L"AVeryLongUserNameIndeed";
    signIn->OnButtonPressed(Button(signIn, "B_CreateProfile"), UIButton::kPressKeyboard);
    Frames(60);
    return CreatePage();
  }
  // The form filled as the player leaves it; the kind by its value.
  static void Fill(Create* page, const wchar_t* name, int kind, const wchar_t* password, const wchar_t* mail) {
    // The texts go straight into the controls, past the keyboard. Empty strings are written as
    // well, so nothing from an earlier Fill survives.
    Box(page, "E_Name")->SetEditText(name);
    if (auto* kindSelect = dynamic_cast<UIOptionTextSelect*>(page->FindElement("S_Mpl", true))) {
      kindSelect->SelectOptionByValue(kind);
    }
    Box(page, "E_Password")->SetEditText(password);
    Box(page, "E_Email")->SetEditText(mail);
    // No key was pressed for these texts, so the button state is brought up to date by hand before
    // PressCreate.
    page->UpdateButtons();
  }
  // Calls the page's handler directly, without walking the focus to the button. The frames
  // afterwards let the next dialog come up before a caller looks for it.
  void PressCreate(Create* page) {
    page->OnButtonPressed(Button(page, "B_Create"), UIButton::kPressKeyboard);
    Frames(30);
  }
  // Answers the repeated password question. A value unlike the one in the form is allowed and
  // leads to the mismatch dialog. A failed assertion leaves this helper but not the calling test.
  void ConfirmPassword(const char* password) {
    ASSERT_NE(PasswordDialog(), nullptr) << "the password is asked again";
    EXPECT_EQ(PasswordDialog()->m_nType, Create::kDlgConfirmPassword);
    AnswerPassword(password);
  }
  // Takes "B_Accept" or "B_Decline". The note lies over the agreement and must be closed with
  // Enter before the page's own button is pressed.
  void AnswerAgreement(const char* button) {
    auto* agreement = Page<MenuDashboardAgreement>(Ids::kAgreement);
    ASSERT_NE(agreement, nullptr) << "the agreement page opens";
    // The note on the lost password comes first.
    ASSERT_NE(Question(-1), nullptr);
    Tap(kKeyEnter);
    Frames(20);
    EXPECT_TRUE(agreement->IsAcceptUnlocked()) << "the whole text is in view at once";
    agreement->OnButtonPressed(Button(agreement, button), UIButton::kPressKeyboard);
    Frames(60);
  }
};

TEST_F(MenuDashboardCreateProfileGameTest, TheKeysMakeAProtectedLocalProfileThatTheSignInPageSignsIn) {
  ASSERT_TRUE(Boot());
  Create* page = OpenCreatePage();
  ASSERT_NE(page, nullptr) << "the sign-in page's button opens the creation page";
  EXPECT_FALSE(page->IsUpgradeMode());
  EXPECT_EQ(FocusName(page), "E_Name");
  EXPECT_FALSE(Button(page, "B_Create")->IsEnabled()) << "nothing to create without a name";
  // The online service is off: the form starts on a local profile.
  EXPECT_EQ(page->GetSelectedKind(), Create::kKindLocal);
  EXPECT_FALSE(page->FindElement("E_Email", true)->IsVisible());

  // E_Name has the focus from the start and takes the text at once, so a single Enter follows it.
  // E_Password gets one Enter before its text and one after.
  ui_.Type("Ann");
  EXPECT_TRUE(Button(page, "B_Create")->IsEnabled());
  Tap(kKeyEnter);
  FocusByKeys(page, "E_Password", kKeyDown);
  ASSERT_EQ(FocusName(page), "E_Password");
  Tap(kKeyEnter);
  ui_.Type("ab12");
  Tap(kKeyEnter);
  ASSERT_NE(Box(page, "E_Password")->GetTextPresenter(), nullptr);
  // The presenter holds what is drawn, while GetEditText would hold the real text, so the mask can
  // be checked only here.
  EXPECT_EQ(Box(page, "E_Password")->GetTextPresenter()->GetShownText().find(L"ab12"), std::wstring::npos)
      << "the box is masked";
  FocusByKeys(page, "B_Create", kKeyDown);
  ASSERT_EQ(FocusName(page), "B_Create");
  Tap(kKeyEnter);
  Frames(30);
  ConfirmPassword("ab12");
  // Waiting for both pages to be gone covers the whole chain: the creation page closes first, then
  // the sign-in page once it has signed the profile in. The lambda captures nothing because both
  // lookups are static.
  ui_.RunUntil([] { return CreatePage() == nullptr && SignInPage() == nullptr; }, 300);
  Frames(60);

  EXPECT_TRUE(std::filesystem::exists(dir_ / "Profiles/Ann.pro"));
  EXPECT_EQ(engine::ProfileService().IsSignedIn(0), 1) << "the sign-in page signed the new profile in";
  EXPECT_EQ(engine::Profiles().GetCurrentProfilePath(), "out/Profiles/Ann.pro");
  EXPECT_EQ(g_pSettings->m_GamerName, L"Ann");
  EXPECT_EQ(Menu()->GetCurrentScreenId(), Menu()->GetMainMenuScreenId());
  EXPECT_EQ(FilesHolding("ab12"), "") << "the password is in no file";
  EXPECT_TRUE(g_DashboardHandOverPassword.empty());
  // The page is no longer current here but is still read through the old pointer, so this check
  // relies on the page object outliving its time on screen.
  EXPECT_TRUE(Box(page, "E_Password")->GetEditText().empty()) << "the page keeps no password";
  // The next look at the profiles shows Ann locked.
  engine::accounts::Record record;
  bool protectedAnn = false;
  // The first call passes true to start the listing over, later ones pass false to go on, until
  // the call returns false. If Ann.pro never turns up, protectedAnn stays false and the check
  // below fails as well.
  for (bool restart = true; g_pTools->EnumerateProfiles(record, restart); restart = false) {
    if (record.fileName == "Ann.pro") protectedAnn = record.isProtected != 0;
  }
  EXPECT_TRUE(protectedAnn);
  // The running session has to end first, otherwise the two sign-in attempts would say nothing
  // about the lock. The empty password is tried before the right one for the same reason.
  g_pTools->SignOutProfile(0);
  g_pTools->SelectProfileFile("Ann.pro");
  EXPECT_FALSE(g_pTools->SignInProfile("", false)) << "Ann opens only with her password";
  EXPECT_TRUE(g_pTools->SignInProfile("ab12", false));
}

TEST_F(MenuDashboardCreateProfileGameTest, WhatCannotMakeAProfileIsRefusedAndTheFormStays) {
  ASSERT_TRUE(Boot());
  // Ann must exist before the form is submitted, so that "ann" in the second case has something to
  // collide with.
  MakeProfile("Ann.pro", L"Ann", "");
  Create* page = OpenCreatePage();
  ASSERT_NE(page, nullptr);
  struct Case {
    const wchar_t* name;
    int dialog;
    const wchar_t* text;
  } cases[] = {
      {L"   ", Create::kDlgWrongName, L"Give the profile a name."},
      {L"ann", Create::kDlgNameExists, L"A profile with that name exists already."},
  };
  // Three spaces count as no name although the box is not empty, and "ann" collides with Ann.pro
  // although the case differs. The dialog must be closed before the next case fills the form
  // again.
  for (const Case& c : cases) {
    Fill(page, c.name, Create::kKindLocal, L"", L"");
    PressCreate(page);
    MenuYesNoDialog* refusal = Question(c.dialog);
    ASSERT_NE(refusal, nullptr) << static_cast<int>(c.dialog);
    EXPECT_EQ(refusal->m_Question, c.text);
    EXPECT_EQ(dashboard_test::ShownButtons(refusal), "ButtonOk") << "a message, not a question";
    Tap(kKeyEnter);
    Frames(20);
    EXPECT_EQ(Box(page, "E_Name")->GetEditText(), c.name) << "the form stays";
    EXPECT_EQ(CreatePage(), page);
  }
  int annFiles = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir_ / "Profiles")) {
    // The comparison ignores case, so a second file "ann.pro" beside "Ann.pro" would raise the
    // count to 2. A check for one exact spelling would miss it.
    annFiles += strcasecmp(entry.path().filename().c_str(), "ann.pro") == 0 ? 1 : 0;
  }
  EXPECT_EQ(annFiles, 1) << "Ann was not made twice";

  // A confirmation that differs clears the password and asks again.
  Fill(page, L"Bob", Create::kKindLocal, L"pw12", L"");
  PressCreate(page);
  // The form holds "pw12", so "pw13" differs in its last character alone.
  ConfirmPassword("pw13");
  ASSERT_NE(Question(Create::kDlgPasswordMismatch), nullptr);
  EXPECT_EQ(dashboard_test::ShownButtons(Question(Create::kDlgPasswordMismatch)), "ButtonOk");
  EXPECT_TRUE(Box(page, "E_Password")->GetEditText().empty());
  EXPECT_FALSE(std::filesystem::exists(dir_ / "Profiles/Bob.pro"));
  Tap(kKeyEnter);
  Frames(20);

  // Without a password nothing more is asked: the profile is made at once.
  Fill(page, L"Bob", Create::kKindLocal, L"", L"");
  PressCreate(page);
  EXPECT_EQ(PasswordDialog(), nullptr);
  ui_.RunUntil([] { return CreatePage() == nullptr && SignInPage() == nullptr; }, 300);
  EXPECT_TRUE(std::filesystem::exists(dir_ / "Profiles/Bob.pro"));
  EXPECT_EQ(engine::Profiles().GetCurrentProfilePath(), "out/Profiles/Bob.pro");
}

TEST_F(MenuDashboardCreateProfileGameTest, AnOnlineProfileIsRegisteredAfterTheAgreementAndATakenNameIsRefused) {
  // The switch turns the online service on for this boot. The next assertion stops the test if it
  // did not, since the rest would then test the local path.
  ASSERT_TRUE(Boot("-nologos -online"));
  ASSERT_TRUE(engine::Online().IsEnabled());
  Create* page = OpenCreatePage();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->GetSelectedKind(), Create::kKindOnline) << "online is offered first while the service is on";
  EXPECT_TRUE(page->FindElement("E_Email", true)->IsVisible());

  // An online profile needs a password and a usable address.
  struct Case {
    const wchar_t* password;
    const wchar_t* mail;
    int dialog;
  } refusals[] = {{L"", L"cleo@example.com", Create::kDlgNoPassword},
                  {L"pw12", L"", Create::kDlgNoEmail},
                  {L"pw12", L"cleo@", Create::kDlgInvalidEmail}};
  // Each row breaks one rule: no password with a good address, a password without an address, and
  // "cleo@", which has nothing after the sign. The refusal comes before the password is asked
  // again, so the loop answers no confirmation.
  for (const Case& c : refusals) {
    Fill(page, L"Cleo", Create::kKindOnline, c.password, c.mail);
    PressCreate(page);
    ASSERT_NE(Question(c.dialog), nullptr) << c.dialog;
    EXPECT_EQ(dashboard_test::ShownButtons(Question(c.dialog)), "ButtonOk") << c.dialog;
    Tap(kKeyEnter);
    Frames(20);
  }

  // The password first, then the agreement; declining keeps the form.
  Fill(page, L"Cleo", Create::kKindOnline, L"pw12", L"cleo@example.com");
  PressCreate(page);
  ConfirmPassword("pw12");
  AnswerAgreement("B_Decline");
  ASSERT_EQ(CreatePage(), page);
  ASSERT_NE(Question(Create::kDlgAgreementDeclined), nullptr);
  EXPECT_EQ(dashboard_test::ShownButtons(Question(Create::kDlgAgreementDeclined)), "ButtonOk");
  Tap(kKeyEnter);
  Frames(20);
  EXPECT_EQ(Box(page, "E_Name")->GetEditText(), L"Cleo");
  EXPECT_EQ(Box(page, "E_Email")->GetEditText(), L"cleo@example.com");
  EXPECT_FALSE(std::filesystem::exists(dir_ / "Profiles/Cleo.pro"));

  // Accepted, the profile is made and registered, then signed in.
  PressCreate(page);
  ConfirmPassword("pw12");
  AnswerAgreement("B_Accept");
  ui_.RunUntil([] { return CreatePage() == nullptr && SignInPage() == nullptr; }, 300);
  Frames(30);
  EXPECT_EQ(engine::Profiles().GetCurrentProfilePath(), "out/Profiles/Cleo.pro");
  EXPECT_EQ(g_pSettings->m_LiveProfile, 1);
  // Signed in online under the profile's name: the multiplayer choice opens online play.
  EXPECT_EQ(ScriptWideToAnsi(g_pSettings->m_GamerName), "Cleo");
  EXPECT_TRUE(MenuMultiplayer::IsSignedInOnline());
  EXPECT_EQ(engine::ProfileService().ReadRegisteredNames(), std::vector<std::string>{"Cleo"});
  // FilesHolding names what it finds, so an empty result means no file contains the text.
  EXPECT_EQ(FilesHolding("pw12"), "") << "only a verifier of the password is kept";
  EXPECT_EQ(ReadOut("Online/Accounts.scr").find("example.com"), std::string::npos) << "the address stays home";

  // The same name from another machine (its local file gone here) is taken.
  g_pTools->SignOutProfile(0);
  // This removes the local profile but not the registration, which is what makes the name count as
  // taken below.
  g_pTools->DeleteProfile("Cleo.pro");
  Frames(2);
  page = OpenCreatePage();
  ASSERT_NE(page, nullptr);
  Fill(page, L"Cleo", Create::kKindOnline, L"pw34", L"cleo@example.org");
  PressCreate(page);
  ConfirmPassword("pw34");
  AnswerAgreement("B_Accept");
  // The wait is for the dialog, not for the pages to close, because a refused registration keeps
  // the creation page open.
  ui_.RunUntil([] { return Question(Create::kDlgNotCreated) != nullptr; }, 120);
  MenuYesNoDialog* taken = Question(Create::kDlgNotCreated);
  ASSERT_NE(taken, nullptr);
  EXPECT_EQ(taken->m_Question, L"That name is taken online. Choose another name.");
  EXPECT_EQ(dashboard_test::ShownButtons(taken), "ButtonOk");
  EXPECT_FALSE(std::filesystem::exists(dir_ / "Profiles/Cleo.pro")) << "the new file goes with the failure";
  // Still one name, so the refused attempt added no second entry.
  EXPECT_EQ(engine::ProfileService().ReadRegisteredNames().size(), 1u);
}

TEST_F(MenuDashboardCreateProfileGameTest, ANameThePlayerStillHasToGiveIsOfferedAndCancellingARegistrationDropsTheFile) {
  ASSERT_TRUE(Boot("-nologos -online"));
  Create* page = OpenCreatePage(true);
  ASSERT_NE(page, nullptr);
  // The pending name has 23 characters and is cut after the 15th, in the middle of "Name".
  EXPECT_EQ(Box(page, "E_Name")->GetEditText(), L"AVeryLongUserNa") << "at most 15 characters of the name";
  EXPECT_FALSE(page->FindElement("ID_BACK", true)->IsVisible()) << "no way back without a profile";
  // The service is on here too, yet the form starts on local, unlike the online test, because the
  // name is pending.
  EXPECT_EQ(page->GetSelectedKind(), Create::kKindLocal);
  EXPECT_FALSE(g_bSettingsSaveSuspended);

  // A registration the player gives up on takes its new file with it.
  engine::ProfileService().FailNextRegistration(12);
  Fill(page, L"Dora", Create::kKindOnline, L"pw56", L"dora@example.com");
  PressCreate(page);
  ConfirmPassword("pw56");
  AnswerAgreement("B_Accept");
  // The file is written before the registration ends, so a cancel has something to remove. Without
  // this check the later one for a missing file would prove nothing.
  EXPECT_TRUE(std::filesystem::exists(dir_ / "Profiles/Dora.pro"));
  ASSERT_TRUE(page->IsProgressDialogShown()) << "the registration runs";
  Tap(kKeyEsc);
  Frames(30);
  EXPECT_FALSE(page->IsProgressDialogShown());
  EXPECT_FALSE(std::filesystem::exists(dir_ / "Profiles/Dora.pro"));
  EXPECT_EQ(Question(Create::kDlgNotCreated), nullptr) << "a cancel is not told as a failure";
}

}  // namespace
}  // namespace dashboard_create_profile_test
