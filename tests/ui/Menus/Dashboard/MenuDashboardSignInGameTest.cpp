// The dashboard's sign-in page in the booted race game: the main menu calls
// it up, it lists the profiles of the write folder, signs one in (the page
// closes and the last user is written) and deletes one with its save folder
// after the player confirms; save-folder names from odd profile file names
// never reach past "out/save/".
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/Game/GameWithMenu.h"
#include "games/RoriRUR/Game/Menu/Dialogs/MenuYesNoDialog.h"
#include "games/RoriRUR/Game/Menu/Modules/DashboardPc.h"
#include "games/RoriRUR/Game/Menu/Screens/UIMainMenuScreen.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "games/RoriRUR/Game/Menu/Dialogs/MenuProgressDialog.h"
#include "platform/engine/services/devices.h"
#include "platform/engine/services/online_service.h"
#include "platform/engine/services/tools.h"
#include "platform/engine/services/profile_service.h"
#include "platform/engine/services/profile_store.h"
#include "race/Menus/KelvoMenu.h"
#include "tests/games/RoriRUR/Game/Menu/MenuGameFixture.h"
#include "tests/ui/Menus/Dashboard/DialogButtons.h"
#include "ui/Menus/Dashboard/MenuDashboardSignIn.h"
#include "ui/Widgets/Lists/UIListBox.h"
#include "ui/Widgets/Controls/UIButton.h"
#include "ui/Widgets/UIData.h"

namespace dashboard_sign_in_test {
namespace {

using Ids = DashboardScreenIds;

class MenuDashboardSignInGameTest : public menu_test::MenuGameFixture {
 protected:
  void SetUp() override {
    MenuGameFixture::SetUp();
    DashboardModule::ResetScreenIds();
  }
  void TearDown() override {
    MenuGameFixture::TearDown();
    DashboardModule::ResetScreenIds();
    g_bSettingsSaveSuspended = false;
  }
  // The race game on the bundled data with the profiles Ann and Bob in its
  // write folder, Ann with a save folder; the sign-in page called up by the
  // main menu.
  MenuDashboardSignIn* OpenSignIn() {
    CopyBundledData();
    if (!StartGame("-nologos") || !StepUntilMenuRuns()) return nullptr;
    Frames(60);
    for (const char* name : {"Ann", "Bob"}) engine::Profiles().CreateProfile(name);
    std::filesystem::create_directories(dir_ / "save/Ann");
    std::ofstream(dir_ / "save/Ann/slot0.sav") << "race";
    auto* mainScreen = dynamic_cast<UIMainMenuScreen*>(Menu()->GetCurrentMenuScreen(false));
    if (!mainScreen) return nullptr;
    mainScreen->CallDashboard(0);
    Frames(120);
    return Screen();
  }
  static DashboardPc* Dashboard() { return dynamic_cast<DashboardPc*>(g_GameMenuModules.dashboard); }
  static MenuDashboardSignIn* Screen() {
    return Dashboard() ? dynamic_cast<MenuDashboardSignIn*>(Dashboard()->GetDashboardScreen(Ids::kSignIn, false))
                       : nullptr;
  }
  static std::vector<std::string> ListedFiles(const MenuDashboardSignIn* screen) {
    std::vector<std::string> files;
    UIListBox* list = screen->GetProfileList();
    for (int i = 0; list && i < list->GetCount(); ++i) {
      const auto* holder = dynamic_cast<UIDataString*>(list->GetItemData(i));
      files.emplace_back(holder ? holder->m_Value.c_str() : "");
    }
    return files;
  }
  static int IndexOf(const MenuDashboardSignIn* screen, const std::string& file) {
    const std::vector<std::string> files = ListedFiles(screen);
    for (size_t i = 0; i < files.size(); ++i) {
      if (files[i] == file) return static_cast<int>(i);
    }
    return -1;
  }
  static UIButton* Button(MenuDashboardSignIn* screen, const char* name) {
    return dynamic_cast<UIButton*>(screen->FindElement(name, true));
  }
  // The dashboard's question of that id on show, or null.
  static MenuYesNoDialog* DashboardDialog(int typeCode) {
    for (int entry = 0; entry < MenuModuleScreenIds::kDialogEntries; ++entry) {
      MenuYesNoDialog* dialog = Dashboard()->GetYesNoDialog(entry);
      if (dialog && dialog->IsVisible() && dialog->m_nType == typeCode) return dialog;
    }
    return nullptr;
  }
  bool Exists(const std::string& path) const { return std::filesystem::exists(dir_ / path); }
  std::string ReadOut(const std::string& path) const {
    std::ifstream in(dir_ / path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
};

TEST_F(MenuDashboardSignInGameTest, TheMainMenuOpensTheListAndASignInClosesItAndWritesTheLastUser) {
  MenuDashboardSignIn* screen = OpenSignIn();
  ASSERT_NE(screen, nullptr) << "the layout names the sign-in class";
  ASSERT_TRUE(Dashboard()->IsUIScreenVisible(g_DashboardScreenIds[Ids::kSignIn]));
  // The sign-in is the machine's first: it writes the first-start marker.
  ForgetFirstStart();
  const std::vector<std::string> files = ListedFiles(screen);
  EXPECT_NE(IndexOf(screen, "Ann.pro"), -1);
  EXPECT_NE(IndexOf(screen, "Bob.pro"), -1);
  screen->FillProfileList("Bob");
  EXPECT_EQ(screen->GetSelectedProfileFile(), "Bob.pro") << "the name given selects its row";
  // Nothing selected yet: only a new profile can be made.
  screen->GetProfileList()->SetSelected(-1, true);
  screen->UpdateButtons();
  EXPECT_FALSE(Button(screen, "B_SignIn")->IsEnabled());
  EXPECT_FALSE(Button(screen, "B_DeleteProfile")->IsEnabled());
  EXPECT_EQ(FocusName(screen), "B_CreateProfile");

  // Picking Bob's row selects it; picking it again signs it in.
  UIButton* bobRow = screen->GetProfileList()->GetItem(IndexOf(screen, "Bob.pro"));
  screen->OnButtonPressed(bobRow, 2);
  EXPECT_EQ(screen->GetSelectedProfileFile(), "Bob.pro");
  EXPECT_TRUE(Button(screen, "B_SignIn")->IsEnabled());
  screen->OnButtonPressed(bobRow, 2);
  Frames(120);
  EXPECT_EQ(engine::ProfileService().IsSignedIn(0), 1);
  EXPECT_EQ(engine::Profiles().GetCurrentProfilePath(), "out/Profiles/Bob.pro");
  EXPECT_EQ(ReadOut("LastUser.scr"), "User(\"Bob\")");
  EXPECT_TRUE(Exists("FirstRun.scr"));
  EXPECT_FALSE(Dashboard()->IsUIScreenVisible(g_DashboardScreenIds[Ids::kSignIn])) << "the page closed";
  EXPECT_FALSE(screen->IsReturningToMainMenu());
  EXPECT_EQ(Menu()->GetCurrentScreenId(), Menu()->GetMainMenuScreenId()) << "back on the main menu";
}

TEST_F(MenuDashboardSignInGameTest, DeletingAfterTheQuestionRemovesTheProfileAndItsSaveFolder) {
  MenuDashboardSignIn* screen = OpenSignIn();
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(Exists("save/Ann/slot0.sav"));
  const int ann = IndexOf(screen, "Ann.pro");
  ASSERT_NE(ann, -1);
  screen->GetProfileList()->SetSelected(ann, true);
  screen->OnButtonPressed(Button(screen, "B_DeleteProfile"), 1);
  Frames(30);
  MenuYesNoDialog* question = DashboardDialog(MenuDashboardSignIn::kDlgDelete);
  ASSERT_NE(question, nullptr) << "the player is asked first";
  EXPECT_EQ(dashboard_test::ShownButtons(question), "ButtonYes ButtonNo");
  EXPECT_TRUE(Exists("Profiles/Ann.pro")) << "nothing removed before the answer";

  screen->OnYesNoDialogYes(MenuDashboardSignIn::kDlgDelete, question);
  Frames(30);
  EXPECT_FALSE(Exists("Profiles/Ann.pro"));
  EXPECT_FALSE(Exists("save/Ann"));
  EXPECT_EQ(IndexOf(screen, "Ann.pro"), -1);
  EXPECT_TRUE(Exists("Profiles/Bob.pro"));
  EXPECT_EQ(screen->GetSelectedProfileFile(), ListedFiles(screen).empty() ? "" : ListedFiles(screen)[static_cast<size_t>(
                                                   std::min(ann, static_cast<int>(ListedFiles(screen).size()) - 1))]);
}

TEST_F(MenuDashboardSignInGameTest, OddProfileFileNamesNeverRemoveTheSaveFolderItself) {
  MenuDashboardSignIn* screen = OpenSignIn();
  ASSERT_NE(screen, nullptr);
  std::filesystem::create_directories(dir_ / "save/Cy");
  struct Case {
    const char* file;
    bool removes;
  };
  for (const Case& c : {Case{"..pro", false}, Case{".pro", false}, Case{"", false}, Case{"../save.pro", false},
                        Case{"dir/Ann.pro", true}, Case{"dir\\Cy.pro", true}}) {
    EXPECT_EQ(MenuDashboardSignIn::RemoveProfileSaveFolder(c.file), c.removes) << c.file;
    EXPECT_TRUE(Exists("save")) << c.file;
  }
  EXPECT_FALSE(Exists("save/Ann"));
  EXPECT_FALSE(Exists("save/Cy"));
}

TEST_F(MenuDashboardSignInGameTest, WithoutAProfileNameThePlayerMakesOneAndTheLastProfileGoesCleanly) {
  CopyBundledData();
  ASSERT_TRUE(StartGame("-nologos") && StepUntilMenuRuns());
  Frames(60);
  for (const std::string& file : engine::Profiles().ListProfiles()) engine::Profiles().DeleteProfile(file.c_str());
  auto* mainScreen = dynamic_cast<UIMainMenuScreen*>(Menu()->GetCurrentMenuScreen(false));
  ASSERT_NE(mainScreen, nullptr);
  // The user name made no profile name and no profile exists: the page
  // hands over to the creation page at once.
  g_bSettingsSaveSuspended = true;
  mainScreen->CallDashboard(0);
  Frames(120);
  EXPECT_TRUE(Dashboard()->IsUIScreenVisible(g_DashboardScreenIds[Ids::kCreateProfile]));
  EXPECT_FALSE(g_bSettingsSaveSuspended) << "the creation page took the name to give over";

  // With a profile there the flag goes and the page stays.
  Dashboard()->CloseDashboard(true);
  Frames(60);
  g_bSettingsSaveSuspended = true;
  engine::Profiles().CreateProfile("Bob");
  mainScreen->CallDashboard(0);
  Frames(120);
  MenuDashboardSignIn* screen = Screen();
  ASSERT_NE(screen, nullptr);
  EXPECT_FALSE(g_bSettingsSaveSuspended);
  ASSERT_TRUE(Dashboard()->IsUIScreenVisible(g_DashboardScreenIds[Ids::kSignIn]));
  ASSERT_EQ(ListedFiles(screen), std::vector<std::string>{"Bob.pro"});

  // Deleting the last one leaves only a new profile to make.
  screen->GetProfileList()->SetSelected(0, true);
  screen->OnButtonPressed(Button(screen, "B_DeleteProfile"), 1);
  Frames(30);
  MenuYesNoDialog* question = DashboardDialog(MenuDashboardSignIn::kDlgDelete);
  ASSERT_NE(question, nullptr);
  screen->OnYesNoDialogYes(MenuDashboardSignIn::kDlgDelete, question);
  Frames(30);
  EXPECT_EQ(screen->GetProfileList()->GetCount(), 0);
  EXPECT_FALSE(Button(screen, "B_SignIn")->IsEnabled());
  EXPECT_FALSE(Button(screen, "B_DeleteProfile")->IsEnabled());
  EXPECT_EQ(FocusName(screen), "B_CreateProfile");
  EXPECT_FALSE(Exists("Profiles/Bob.pro"));
}

TEST_F(MenuDashboardSignInGameTest, TheReconnectPageListsOnlyTheNamedProfileAndSignsItInAtOnce) {
  ASSERT_NE(OpenSignIn(), nullptr);
  ForgetFirstStart();
  UIDataString named("Bob");
  Dashboard()->ShowScreen(Ids::kReconnect, &named);
  auto* reconnect = dynamic_cast<MenuDashboardReconnect*>(Dashboard()->GetDashboardScreen(Ids::kReconnect, false));
  ASSERT_NE(reconnect, nullptr) << "the layout's second registration names the reconnect class";
  EXPECT_EQ(ListedFiles(reconnect), std::vector<std::string>{"Bob.pro"});
  auto* content = reconnect->FindElement("G_Content", true);
  ASSERT_NE(content, nullptr);
  EXPECT_FALSE(content->IsVisible()) << "only the sign-in's own dialogs show";
  // No press: Bob is signed in, and the page hands back to the dashboard's
  // main page, not to the main menu.
  EXPECT_EQ(engine::ProfileService().IsSignedIn(0), 1);
  EXPECT_EQ(engine::Profiles().GetCurrentProfilePath(), "out/Profiles/Bob.pro");
  Frames(60);
  EXPECT_FALSE(Dashboard()->IsUIScreenVisible(g_DashboardScreenIds[Ids::kReconnect]));
  EXPECT_FALSE(reconnect->IsReturningToMainMenu());
  EXPECT_FALSE(Exists("FirstRun.scr")) << "a reconnect is no first sign-in";
}

// How a sign-in ends with the online service on or off, an online answer
// that failed (retried locally), and the engine's other failures.
struct SignInCase {
  const char* name;
  bool onlineProfile;
  bool serviceOn;
  int failure;             // the engine's answer to the first sign-in, -1 none
  const char* progress;    // the progress text on show right after the press, "" none
  bool signedIn;
  bool signedInOnline;
  bool cantConnectShown;   // "you are signed in locally"
  const wchar_t* error;    // the login error's text, null when none shows
};

class MenuDashboardSignInFlowGameTest : public MenuDashboardSignInGameTest,
                                        public ::testing::WithParamInterface<SignInCase> {};

TEST_P(MenuDashboardSignInFlowGameTest, TheSignInEndsSignedInOrWithItsMessage) {
  const SignInCase& c = GetParam();
  MenuDashboardSignIn* screen = OpenSignIn();
  ASSERT_NE(screen, nullptr);
  // Ann's account as the settings store it.
  g_pTools->SelectProfileFile("Ann.pro");
  ASSERT_TRUE(g_pTools->LoadProfile(0));
  engine::accounts::Update account;
  account.displayName = L"Ann";
  account.online = c.onlineProfile;
  ASSERT_TRUE(g_pTools->SetProfileAccount(account));
  ASSERT_TRUE(g_pTools->SaveProfile(""));
  g_pTools->SignOutProfile(0);
  if (c.serviceOn) engine::Online().Enable(engine::online::kDefaultFolder);
  if (c.failure >= 0) engine::ProfileService().FailNextSignIn(c.failure);

  screen->GetProfileList()->SetSelected(IndexOf(screen, "Ann.pro"), true);
  screen->OnButtonPressed(Button(screen, "B_SignIn"), 2);
  auto* progress = dynamic_cast<MenuProgressDialog*>(Dashboard()->GetProgressDialog());
  const bool progressShown = progress && progress->IsVisible();
  EXPECT_EQ(progressShown ? std::wstring(progress->m_Question) : std::wstring(),
            *c.progress ? std::wstring(g_pTools->TranslateText(c.progress).c_str()) : std::wstring());
  // Past the 20 s a sign-in may take.
  Frames(c.failure == 1 ? 1300 : 120);
  MenuYesNoDialog* cantConnect = DashboardDialog(MenuDashboardSignIn::kDlgCantConnect);
  EXPECT_EQ(cantConnect != nullptr, c.cantConnectShown);
  if (cantConnect) {
    EXPECT_EQ(cantConnect->m_Question, L"The online service cannot be reached. You are signed in locally.");
    EXPECT_EQ(dashboard_test::ShownButtons(cantConnect), "ButtonOk");
    screen->OnYesNoDialogYes(MenuDashboardSignIn::kDlgCantConnect, cantConnect);
    Frames(60);
  }
  MenuYesNoDialog* error = DashboardDialog(MenuDashboardSignIn::kDlgLoginError);
  ASSERT_EQ(error != nullptr, c.error != nullptr);
  if (error) {
    EXPECT_EQ(error->m_Question, c.error);
    EXPECT_EQ(dashboard_test::ShownButtons(error), "ButtonOk");
  }
  EXPECT_EQ(engine::ProfileService().IsSignedIn(0), c.signedIn ? 1 : 0);
  EXPECT_EQ(engine::ProfileService().IsSignedIn(1), c.signedInOnline ? 1 : 0);
  EXPECT_EQ(Dashboard()->IsUIScreenVisible(g_DashboardScreenIds[Ids::kSignIn]), !c.signedIn);
  if (c.signedIn) {
    EXPECT_EQ(ReadOut("LastUser.scr"), "User(\"Ann\")");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MenuDashboardSignInFlowGameTest,
    ::testing::Values(
        SignInCase{"LocalProfile", false, true, -1, "", true, false, false, nullptr},
        // Off: signed in locally at once, and nobody is told.
        SignInCase{"OnlineProfileServiceOff", true, false, -1, "", true, false, false, nullptr},
        SignInCase{"OnlineProfileServiceOn", true, true, -1, "&DashboardProgress_SigningIntoLive&", true, true, false,
                   nullptr},
        // The online part failed: retried locally, which completes at once.
        SignInCase{"OnlineAnswered9", true, true, 9, "&DashboardProgress_SigningIntoLive&", true, false, true,
                   nullptr},
        // No answer within 20 s: retried locally.
        SignInCase{"OnlineNeverAnswers", true, true, 1, "&DashboardProgress_SigningIntoLive&", true, false, true,
                   nullptr},
        SignInCase{"OnlineAnswered0", true, true, 0, "&DashboardProgress_SigningIntoLive&", true, false, true,
                   nullptr},
        SignInCase{"BadUser", false, false, 4, "&DashboardProgress_SigningIn&", false, false, false,
                   L"Internal error: bad user index."},
        SignInCase{"NoGamerProfile", false, false, 7, "&DashboardProgress_SigningIn&", false, false, false,
                   L"Internal error: no gamer profile."},
        SignInCase{"OnlineLayerNotReady", false, false, 8, "&DashboardProgress_SigningIn&", false, false, false,
                   L"Internal error: the online layer is not ready."}),
    [](const ::testing::TestParamInfo<SignInCase>& info) { return std::string(info.param.name); });

TEST(MenuDashboardSignInNames, TheUserNameBecomesAProfileFileName) {
  struct Case {
    const char* user;
    const char* file;
  };
  for (const Case& c : {Case{"J. Doe", "J_ Doe.pro"}, Case{"Zo\xc3\xab", "Zo_.pro"}, Case{nullptr, "default.pro"},
                        Case{"a/b\\c", "a_b_c.pro"}, Case{"Tomas_Wirth-2(x)", "Tomas_Wirth-2(x).pro"}}) {
    EXPECT_EQ(MenuDashboardSignIn::ProfileFileFromUserName(c.user), c.file) << (c.user ? c.user : "(none)");
  }
}

}  // namespace
}  // namespace dashboard_sign_in_test
