// The race game's player at the profile page, by the keys alone: the main
// menu's profile button opens it over the profiles the settings made, a
// protected profile asks its password (a wrong one is refused, the right one
// signs in), and a protected profile is deleted only after its password and
// the question.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "games/RoriRUR/Game/Menu/Dialogs/MenuPasswordDialog.h"
#include "games/RoriRUR/Game/Menu/Modules/DashboardPc.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "platform/engine/core/host_call_log.h"
#include "platform/engine/services/devices.h"
#include "platform/engine/services/profile_service.h"
#include "platform/engine/services/profile_store.h"
#include "platform/engine/services/tools.h"
#include "platform/engine/ui/ui_snapshot.h"
#include "race/Menus/FrontEnd/KelvoMainMenu.h"
#include "tests/games/RoriRUR/Game/Menu/MenuGameFixture.h"
#include "tests/support/ui/UIDriver.h"
#include "tests/ui/Menus/Dashboard/DialogButtons.h"
#include "ui/Menus/Dashboard/MenuDashboardSignIn.h"
#include "ui/Widgets/Lists/UIListBox.h"
#include "ui/Widgets/Race/KelvoTextButtons.h"
#include "ui/Widgets/Controls/UIEditBox.h"

namespace dashboard_sign_in_keys_test {
namespace {

constexpr int kKeyEnter = 28, kKeyEsc = 1, kKeyUp = 200, kKeyDown = 208, kKeyLeft = 203, kKeyRight = 205;

class MenuDashboardSignInKeysGameTest : public menu_test::MenuGameFixture {
 protected:
  void SetUp() override {
    MenuGameFixture::SetUp();
    DashboardModule::ResetScreenIds();
  }
  void TearDown() override {
    MenuGameFixture::TearDown();
    DashboardModule::ResetScreenIds();
  }
  void Tap(int key) {
    ui_driver::WaitUntilMenusListen([this](int frames) { Frames(frames); });
    engine::Devices().InjectKey(key, true);
    Frames(1);
    engine::Devices().InjectKey(key, false);
    Frames(1);
  }
  // A profile as the game makes one: selected and loaded, named and given
  // its password by the settings, saved.
  void MakeProfile(const char* file, const wchar_t* name, const char* password) {
    ASSERT_NE(g_pSettings, nullptr);
    g_pTools->SelectProfileFile(file);
    ASSERT_TRUE(g_pTools->LoadProfile(0));
    Frames(2);
    g_pSettings->m_GamerName = name;
    if (*password) g_pSettings->SetPassword(password);
    g_pSettings->m_Dirty = 1;
    g_pSettings->SaveSettings("");
    ASSERT_TRUE(std::filesystem::exists(dir_ / "Profiles" / file)) << file;
  }
  // The race game booted to its main menu with Ann (password "ab12") and
  // Bob made through the settings, Bob the last user; the profile page opened
  // by the keys.
  MenuDashboardSignIn* OpenByKeys() {
    CopyBundledData();
    if (!StartGame("-nologos") || !StepUntilMenuRuns()) return nullptr;
    Frames(60);
    MakeProfile("Ann.pro", L"Ann", "ab12");
    MakeProfile("Bob.pro", L"Bob", "");
    g_pTools->SignOutProfile(0);
    // Bob played last.
    DashboardPc::WriteLastUser("Bob.pro");
    auto* main = dynamic_cast<KelvoMainMenu*>(Menu()->GetCurrentMenuScreen(false));
    if (!main) return nullptr;
    Tap(kKeyUp);
    Tap(kKeyDown);
    EXPECT_EQ(FocusName(main), "B_SelectProfile");
    Tap(kKeyEnter);
    Frames(90);
    return Screen();
  }
  static DashboardPc* Dashboard() { return dynamic_cast<DashboardPc*>(g_GameMenuModules.dashboard); }
  static MenuDashboardSignIn* Screen() {
    DashboardPc* dashboard = Dashboard();
    auto* screen = dashboard ? dynamic_cast<MenuDashboardSignIn*>(
                                   dashboard->GetDashboardScreen(DashboardScreenIds::kSignIn, false))
                             : nullptr;
    return screen && dashboard->IsUIScreenVisible(g_DashboardScreenIds[DashboardScreenIds::kSignIn]) ? screen
                                                                                                     : nullptr;
  }
  static MenuPasswordDialog* PasswordDialog() {
    auto* dialog = Dashboard() ? dynamic_cast<MenuPasswordDialog*>(Dashboard()->GetPasswordDialog()) : nullptr;
    return dialog && dialog->IsVisible() ? dialog : nullptr;
  }
  static MenuYesNoDialog* Question(int typeCode) {
    for (int entry = 0; entry < MenuModuleScreenIds::kDialogEntries; ++entry) {
      MenuYesNoDialog* dialog = Dashboard()->GetYesNoDialog(entry);
      if (dialog && dialog->IsVisible() && dialog->m_nType == typeCode) return dialog;
    }
    return nullptr;
  }
  // Moves the list's selection by the arrows to the profile (bounded).
  void SelectByKeys(MenuDashboardSignIn* screen, const std::string& file) {
    for (int i = 0; i < 6 && screen->GetSelectedProfileFile() != file; ++i) Tap(kKeyDown);
  }
  // Moves the focus by the arrows onto the named control (bounded).
  void FocusByKeys(IUIElementControl* owner, const std::string& name, int key) {
    for (int i = 0; i < 6 && FocusName(owner) != name; ++i) Tap(key);
  }
  // Types into the password question and answers OK.
  void AnswerPassword(const char* password) {
    ui_.Type(password);
    Tap(kKeyEnter);
    Tap(kKeyEnter);
    Frames(40);
  }
  // Everything the player and the logs can see.
  static std::string Seen() {
    std::string all = engine::ui::DumpUI();
    for (const std::string& entry : engine::HostCallLog().Entries()) all += entry + "\n";
    return all;
  }
  std::string ReadOut(const std::string& path) const {
    std::ifstream in(dir_ / path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  ui_driver::UIDriver ui_{[this](int frames) { Frames(frames); }};
};

TEST_F(MenuDashboardSignInKeysGameTest, AWrongPasswordIsRefusedAndTheRightOneSignsTheProtectedProfileIn) {
  MenuDashboardSignIn* screen = OpenByKeys();
  ASSERT_NE(screen, nullptr) << "the main menu's profile button opens the page";
  ASSERT_EQ(screen->GetProfileList()->GetCount(), 2);
  // Each row is the layout's profile row: the name and the lock mark.
  auto* annRow = dynamic_cast<KelvoProfileListButton*>(screen->GetProfileList()->GetItem(0));
  ASSERT_NE(annRow, nullptr);
  auto* annName = dynamic_cast<IUIText*>(annRow->FindElement("T_Name", true));
  ASSERT_NE(annName, nullptr);
  EXPECT_EQ(annName->GetShownText(), L"Ann");
  EXPECT_TRUE(annRow->FindElement("I_Lock", true)->IsVisible());
  EXPECT_FALSE(annRow->FindElement("I_Internet", true)->IsVisible());
  auto* bobRow = dynamic_cast<KelvoProfileListButton*>(screen->GetProfileList()->GetItem(1));
  ASSERT_NE(bobRow, nullptr);
  EXPECT_FALSE(bobRow->FindElement("I_Lock", true)->IsVisible());
  EXPECT_TRUE(screen->IsProfileProtected("Ann.pro"));
  EXPECT_FALSE(screen->IsProfileProtected("bob.PRO"));
  EXPECT_EQ(screen->GetSelectedProfileFile(), "Bob.pro") << "the page opens on the last user's row";
  engine::HostCallLog().Clear();

  // Onto Ann's row and pick it: its password is asked.
  Tap(kKeyLeft);
  for (int i = 0; i < 4 && screen->GetProfileList()->GetFocused() != 0; ++i) Tap(kKeyUp);
  EXPECT_EQ(screen->GetSelectedProfileFile(), "Bob.pro") << "the arrows alone pick nothing";
  Tap(kKeyEnter);
  ASSERT_EQ(screen->GetSelectedProfileFile(), "Ann.pro");
  Tap(kKeyEnter);
  Frames(30);
  ASSERT_NE(PasswordDialog(), nullptr);
  EXPECT_EQ(PasswordDialog()->m_nType, MenuDashboardSignIn::kDlgPassword);
  AnswerPassword("wrong9");
  // The progress of the sign-in is checked a moment later.
  ui_.RunUntil([] { return Question(MenuDashboardSignIn::kDlgLoginError) != nullptr; }, 180);
  MenuYesNoDialog* error = Question(MenuDashboardSignIn::kDlgLoginError);
  ASSERT_NE(error, nullptr) << "the wrong password is refused" << Seen();
  EXPECT_EQ(error->m_Question, L"The password is wrong.");
  EXPECT_EQ(dashboard_test::ShownButtons(error), "ButtonOk");
  EXPECT_EQ(engine::ProfileService().IsSignedIn(0), 0);
  Tap(kKeyEnter);
  Frames(30);
  EXPECT_EQ(Question(MenuDashboardSignIn::kDlgLoginError), nullptr);
  ASSERT_NE(Screen(), nullptr) << "the page stays";

  // The right one signs Ann in: the page closes onto the main menu.
  FocusByKeys(screen, "B_SignIn", kKeyRight);
  Tap(kKeyEnter);
  Frames(30);
  ASSERT_NE(PasswordDialog(), nullptr);
  AnswerPassword("ab12");
  ui_.RunUntil([] { return Screen() == nullptr; }, 180);
  Frames(30);
  EXPECT_EQ(engine::ProfileService().IsSignedIn(0), 1);
  EXPECT_EQ(engine::Profiles().GetCurrentProfilePath(), "out/Profiles/Ann.pro");
  EXPECT_EQ(Screen(), nullptr);
  EXPECT_EQ(Menu()->GetCurrentScreenId(), Menu()->GetMainMenuScreenId());
  EXPECT_EQ(ReadOut("LastUser.scr"), "User(\"Ann\")");
  EXPECT_EQ(g_pSettings->m_GamerName, L"Ann");
  // Nothing typed reached what the player, the logs or the files can see.
  const std::string seen = Seen();
  EXPECT_EQ(seen.find("wrong9"), std::string::npos);
  EXPECT_EQ(seen.find("ab12"), std::string::npos);
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir_)) {
    if (!entry.is_regular_file()) continue;
    EXPECT_EQ(ReadOut(std::filesystem::relative(entry.path(), dir_).string()).find("ab12"), std::string::npos)
        << entry.path();
  }
}

TEST_F(MenuDashboardSignInKeysGameTest, AProtectedProfileGoesOnlyWithItsPasswordAndTheQuestion) {
  MenuDashboardSignIn* screen = OpenByKeys();
  ASSERT_NE(screen, nullptr);
  std::filesystem::create_directories(dir_ / "save/Ann");
  Tap(kKeyLeft);
  for (int i = 0; i < 4 && screen->GetProfileList()->GetFocused() != 0; ++i) Tap(kKeyUp);
  Tap(kKeyEnter);
  ASSERT_EQ(screen->GetSelectedProfileFile(), "Ann.pro");
  FocusByKeys(screen, "B_SignIn", kKeyRight);
  FocusByKeys(screen, "B_DeleteProfile", kKeyDown);
  ASSERT_EQ(FocusName(screen), "B_DeleteProfile");

  // A wrong password: told so, and Ann stays.
  Tap(kKeyEnter);
  Frames(30);
  ASSERT_NE(PasswordDialog(), nullptr);
  EXPECT_EQ(PasswordDialog()->m_nType, MenuDashboardSignIn::kDlgDeletePassword);
  AnswerPassword("nope1");
  MenuYesNoDialog* mismatch = Question(MenuDashboardSignIn::kDlgBadDeletePassword);
  ASSERT_NE(mismatch, nullptr);
  EXPECT_EQ(mismatch->m_Title, L"The password does not match.");
  EXPECT_EQ(dashboard_test::ShownButtons(mismatch), "ButtonOk");
  Tap(kKeyEnter);
  Frames(30);
  EXPECT_TRUE(std::filesystem::exists(dir_ / "Profiles/Ann.pro"));
  EXPECT_EQ(screen->GetProfileList()->GetCount(), 2);

  // The right one asks the question; yes removes the profile and its saves.
  FocusByKeys(screen, "B_DeleteProfile", kKeyDown);
  Tap(kKeyEnter);
  Frames(30);
  ASSERT_NE(PasswordDialog(), nullptr);
  AnswerPassword("ab12");
  MenuYesNoDialog* question = Question(MenuDashboardSignIn::kDlgDelete);
  ASSERT_NE(question, nullptr);
  EXPECT_EQ(dashboard_test::ShownButtons(question), "ButtonYes ButtonNo");
  EXPECT_TRUE(std::filesystem::exists(dir_ / "Profiles/Ann.pro")) << "nothing goes before the answer";
  for (int i = 0; i < 4 && FocusName(question) != MenuYesNoDialog::kButtonYes; ++i) Tap(i < 2 ? kKeyLeft : kKeyRight);
  ASSERT_EQ(FocusName(question), MenuYesNoDialog::kButtonYes);
  Tap(kKeyEnter);
  Frames(30);
  EXPECT_FALSE(std::filesystem::exists(dir_ / "Profiles/Ann.pro"));
  EXPECT_FALSE(std::filesystem::exists(dir_ / "save/Ann"));
  EXPECT_TRUE(std::filesystem::exists(dir_ / "Profiles/Bob.pro"));
  ASSERT_EQ(screen->GetProfileList()->GetCount(), 1);
  EXPECT_EQ(screen->GetSelectedProfileFile(), "Bob.pro");
}

TEST_F(MenuDashboardSignInKeysGameTest, EscapeAsksToQuitWithYesAndNoOnlyAndNoKeepsThePage) {
  MenuDashboardSignIn* screen = OpenByKeys();
  ASSERT_NE(screen, nullptr);
  Tap(kKeyEsc);
  Frames(30);
  MenuYesNoDialog* quit = Question(MenuDashboardSignIn::kDlgQuit);
  ASSERT_NE(quit, nullptr) << Seen();
  EXPECT_EQ(dashboard_test::ShownButtons(quit), "ButtonYes ButtonNo") << "a question without a Cancel";
  FocusByKeys(quit, MenuYesNoDialog::kButtonNo, kKeyRight);
  ASSERT_EQ(FocusName(quit), MenuYesNoDialog::kButtonNo);
  Tap(kKeyEnter);
  Frames(30);
  EXPECT_EQ(Question(MenuDashboardSignIn::kDlgQuit), nullptr);
  EXPECT_EQ(Screen(), screen) << "No keeps the profile page";
}

}  // namespace
}  // namespace dashboard_sign_in_keys_test
