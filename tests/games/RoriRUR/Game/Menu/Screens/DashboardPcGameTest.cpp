// The PC profile dashboard in the booted race game: the game creates it and
// opens it through its dashboard interface; its screens move through the
// real frame (the back stack, pops, a refused return, the message box over a
// page), it takes the mouse cursor over from the menu and gives it back, a
// sign-in through the host's profile service writes the last user, and while
// a user is signed in the host's messages are polled into notifications.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Game/GameWithMenu.h"
#include "games/RoriRUR/Game/Menu/Dialogs/MenuYesNoDialog.h"
#include "games/RoriRUR/Game/Menu/Modules/DashboardPc.h"
#include "games/RoriRUR/Game/Menu/Screens/UIDashboardScreen.h"
#include "games/RoriRUR/Game/Menu/Screens/UIMainMenuScreen.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "platform/engine/core/host_call_log.h"
#include "platform/engine/media/sound_layer.h"
#include "platform/engine/services/devices.h"
#include "platform/engine/services/online_service.h"
#include "platform/engine/services/profile_service.h"
#include "race/Menus/KelvoMenu.h"
#include "tests/games/RoriRUR/Game/Menu/MenuGameFixture.h"
#include "ui/Widgets/UIData.h"

namespace dashboard_pc_test {
namespace {

// The key code PressKey injects when a test goes back a page or leaves the dashboard.
constexpr int kEscape = 1;
using Ids = DashboardScreenIds;

// A dashboard page that keeps what it was shown with and may refuse to be
// returned to.
class RecordingDashboardScreen : public UIDashboardScreen {
 public:
  // The record is a function-local static, so GetRTTI, the load-time constant below and the layout
  // loader share one class record however early the first call comes.
  static CRTTI* GetNativeClass();
  CRTTI* GetRTTI() const override { return GetNativeClass(); }
  // The void pointer must come from an IUIData pointer, because static_cast restores it unchecked
  // and the two dynamic_casts then sort out its kind. Wide text lands in text (the notification
  // strip), narrow text in name (the last user on the sign-in page). Null or another kind of data
  // leaves both at their earlier values, so a test that expects no new showing compares shows
  // instead.
  void Show(void* data) override {
    auto* holder = static_cast<IUIData*>(data);
    if (auto* wide = dynamic_cast<UIDataWString*>(holder)) text = std::wstring(wide->m_Value.c_str());
    if (auto* narrow = dynamic_cast<UIDataString*>(holder)) name = narrow->m_Value.c_str();
    ++shows;
    // The base call must stay: without it the page would record the data but skip the normal
    // showing that the visibility checks rely on.
    UIDashboardScreen::Show(data);
  }
  bool CanReturnTo() const override { return !refuseReturn; }
  std::wstring text;
  std::string name;
  int shows = 0;
  bool refuseReturn = false;
};
// Factory handed to the class record, so that a layout naming the class by its string gets a
// RecordingDashboardScreen, which Recorder can then find by dynamic_cast.
CRTTIObject* CreateRecordingScreen() { return new RecordingDashboardScreen; }
CRTTI* RecordingDashboardScreen::GetNativeClass() {
  // The name must match the one Boot passes to Layout, letter for letter, and the parent record
  // makes the class count as a UIDashboardScreen.
  static CRTTI record("TestRecordingDashboardScreen", 0x2FE7C, nullptr, &UIDashboardScreen::s_RTTI, nullptr, nullptr,
                      false, false, static_cast<int>(sizeof(RecordingDashboardScreen)), &CreateRecordingScreen);
  return &record;
}
// Builds the class record during static initialisation, before a test can load a layout that names
// the class. Nothing reads the constant, hence maybe_unused.
[[maybe_unused]] const CRTTI* const kRecordingAtLoad = RecordingDashboardScreen::GetNativeClass();

// Who answered the dashboard's message box.
class BoxReceiver : public IDashboardMsgBoxOwner {
 public:
  // Keeps each answer in order of arrival as box kind and result, so a test can tell a missing
  // answer from a doubled one by comparing the whole vector.
  void OnMessageBoxResult(int boxKind, int result) override { answers.emplace_back(boxKind, result); }
  std::vector<std::pair<int, int>> answers;
};

// Smallest page the tests need: an in transition from 0 to 12, an out transition from 20 to 32 and
// one button that takes the focus. The class name is the only part that varies.
std::string Layout(const char* screenClass) {
  return std::string("screen(\"") + screenClass +
         "\")\nframe(\"BottomTransIn\", 0.0)\nstopframe(\"EndBottomTransIn\", 12.0)\n"
         "frame(\"BottomTransOut\", 20.0)\nstopframe(\"EndBottomTransOut\", 32.0)\n"
         "element(\"UIButton\", \"B_Back\") {\n size(200.0, 40.0)\n focus()\n}\n";
}

// Boots the race game with the PC dashboard and gives the tests frame stepping, key input and
// views of the host and sound logs. Screen ids, settings and module pointers are globals, so the
// helpers read them afresh on each call instead of caching them.
class DashboardPcGameTest : public menu_test::MenuGameFixture {
 protected:
  // The dashboard's screen ids are process-wide, so they are cleared on both sides of a test; an
  // id left from an earlier boot would make Visible ask about a screen of another game.
  void SetUp() override {
    MenuGameFixture::SetUp();
    DashboardModule::ResetScreenIds();
  }
  // The base teardown runs first and still finds the ids set; they are cleared only after it.
  void TearDown() override {
    MenuGameFixture::TearDown();
    DashboardModule::ResetScreenIds();
  }
  // The race game on the bundled data, its messages page, sign-in page and
  // notification strip recording what they show.
  DashboardPc* Boot(const std::string& switches = "") {
    // Only these three pages record. For any other page, such as the main or friends page,
    // Recorder gives null and the tests go through GetDashboardScreen.
    for (const char* layout : {"DashboardMessages.xui", "DashGameProfileSignIn.xui", "DashboardNotification.xui"}) {
      WriteData(std::string("Data/menu/scr/") + layout, Layout("TestRecordingDashboardScreen"));
    }
    CopyBundledData();
    // Null means the game did not start or its menu did not come up, so each test asserts on the
    // result before using it.
    if (!StartGame("-nologos " + switches) || !StepUntilMenuRuns()) return nullptr;
    return Dashboard();
  }
  // The path is taken below the data folder: "Data/menu/scr/X.xui" ends up as
  // data/Data/menu/scr/X.xui under the test directory.
  void WriteData(const std::string& path, const std::string& text) { WriteOut("data/" + path, text); }
  // A file of the game's write folder ("out/" to the game).
  void WriteOut(const std::string& path, const std::string& text) {
    const std::filesystem::path file = dir_ / path;
    std::filesystem::create_directories(file.parent_path());
    // Binary mode keeps line ends as written, which matters where a test counts newlines or
    // compares a whole file.
    std::ofstream(file, std::ios::binary) << text;
  }
  // A file that does not exist reads as an empty string, so a comparison with expected text fails
  // rather than crashes.
  std::string ReadOut(const std::string& path) const {
    std::ifstream in(dir_ / path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // Null when there is no dashboard or when it is of another kind than the PC one.
  static DashboardPc* Dashboard() { return dynamic_cast<DashboardPc*>(g_GameMenuModules.dashboard); }
  // Looks the page up on each call; the result is null without a dashboard or when the page is not
  // a recording one.
  static RecordingDashboardScreen* Recorder(int index) {
    return Dashboard() ? dynamic_cast<RecordingDashboardScreen*>(Dashboard()->GetDashboardScreen(index, false))
                       : nullptr;
  }
  // The id is tested before it is used, because a screen without a layer has a negative id; such a
  // screen counts as not visible.
  static bool Visible(int index) {
    return Dashboard() && g_DashboardScreenIds[index] >= 0 && Dashboard()->IsUIScreenVisible(g_DashboardScreenIds[index]);
  }
  // 120 frames, two seconds at the 60 frames a second that Seconds reckons with, give page
  // transitions time to finish before visibility is checked.
  void Settle() { Frames(120); }
  // The cast drops fractions, so the extra frame makes up for a product that falls just short of a
  // whole number: 2.0 seconds gives 120 + 1 = 121 frames.
  void Seconds(double seconds) { Frames(static_cast<int>(seconds * 60.0) + 1); }
  // The key is held for one frame and released for another, so the game sees both edges and a
  // second press of the same key counts as new. A call therefore advances the game by two frames.
  void PressKey(int key) {
    engine::Devices().InjectKey(key, true);
    Frames(1);
    engine::Devices().InjectKey(key, false);
    Frames(1);
  }
  // Matches any part of an entry, over everything logged since the last Clear.
  static bool Logged(const std::string& text) {
    const auto& entries = engine::HostCallLog().Entries();
    return std::any_of(entries.begin(), entries.end(),
                       [&text](const std::string& entry) { return entry.find(text) != std::string::npos; });
  }
  // Counts log entries containing the text. The ending keeps the message sounds apart:
  // "incoming_msg.wav" is not part of "incoming_msg_invite.wav", so a plain message sound is not
  // counted for an invitation.
  static size_t SoundsStarted(const std::string& text) {
    const auto& entries = engine::Sound().GetLog();
    return static_cast<size_t>(std::count_if(entries.begin(), entries.end(), [&text](const std::string& entry) {
      return entry.find(text) != std::string::npos;
    }));
  }
  // The player's profile, marked as one that uses the online service, signed
  // in through the dashboard as the sign-in page does; its name.
  std::string SignInOnline(DashboardPc* dashboard) {
    if (!g_pSettings) return std::string();
    g_pSettings->m_LiveProfile = 1;
    g_pSettings->SaveSettings("");
    const std::string profile = g_pSettings->GetProfileFileName();
    dashboard->SignInProfile("Secret-Passw0rd", profile.c_str(), false);
    Frames(2);
    return profile.substr(0, profile.size() - 4);
  }
  // Puts the message into the host's service, not into the dashboard, which gets it with its next
  // poll.
  static void AddMessage(uint64_t id, int type, const std::string& sender, bool read) {
    engine::ProfileService().AddMessage(engine::live::MakeMessage(id, type, sender, read));
  }
};

TEST_F(DashboardPcGameTest, TheGameCreatesThePcDashboardWithItsScreenTableIdleUntilShown) {
  DashboardPc* dashboard = Boot();
  ASSERT_NE(dashboard, nullptr);
  GameMenuModules& modules = g_GameMenuModules;
  EXPECT_NE(modules.internalDashboard, nullptr);
  EXPECT_NE(modules.fullInternalDashboard, nullptr);
  EXPECT_EQ(modules.externalDashboard, nullptr);
  EXPECT_EQ(modules.saveNotificationDashboard, nullptr);
  for (int index = 0; index < Ids::kCount; ++index) {
    // Comparing both ways means the two screens without a layer must have a negative id and every
    // other index a registered one.
    const bool none = index == Ids::kNoScreen || index == Ids::kSaveNotification;
    EXPECT_EQ(g_DashboardScreenIds[index] < 0, none) << "screen " << index;
  }
  EXPECT_FALSE(dashboard->IsActive());
  EXPECT_EQ(dashboard->GetModeFlags(), 0u);
  EXPECT_FALSE(dashboard->ShowSaveNotification()) << "no save notification on the PC";
  // The menu's shared dialogs still belong to the menu.
  ASSERT_NE(Menu(), nullptr);
  // Both modules keep a dialog under entry 0. The menu's must still belong to the menu's level and
  // be a different object from the dashboard's, so creating the dashboard has not taken it over.
  MenuYesNoDialog* menuDialog = Menu()->GetYesNoDialog(0);
  ASSERT_NE(menuDialog, nullptr);
  EXPECT_EQ(menuDialog->GetLevel(), static_cast<ILevel*>(Menu()));
  EXPECT_NE(dashboard->GetYesNoDialog(0), menuDialog);
}

TEST_F(DashboardPcGameTest, PagesPushAndPopThroughTheFrameAndTheLastPopClosesTheDashboard) {
  DashboardPc* dashboard = Boot();
  ASSERT_NE(dashboard, nullptr);
  auto* game = dynamic_cast<BrimelGame*>(g_pGame);
  ASSERT_NE(game, nullptr);
  // A position unlike the dashboard's default, so the later check proves that it was handed over.
  Menu()->SetUICursorPos(vec3(100.0f, 200.0f, 0.0f));

  // The main menu screen calls the dashboard up.
  auto* mainScreen = dynamic_cast<UIMainMenuScreen*>(Menu()->GetCurrentMenuScreen(false));
  ASSERT_NE(mainScreen, nullptr);
  // CallDashboard changes this value for the length of the call; a known one set beforehand shows
  // that it is restored.
  Menu()->SetMenuParam(-1.0f);
  mainScreen->CallDashboard(0);
  EXPECT_FLOAT_EQ(Menu()->GetMenuParam(), -1.0f) << "put back after the call";
  Settle();
  ASSERT_TRUE(Visible(Ids::kSignIn));
  EXPECT_TRUE(dashboard->IsOpen());
  EXPECT_TRUE(dashboard->IsActive());
  EXPECT_TRUE(game->IsDashboardOpen()) << "the owner heard the dashboard open";
  EXPECT_TRUE(Visible(Ids::kBackground));
  EXPECT_TRUE(Visible(Ids::kFade));
  EXPECT_FLOAT_EQ(dashboard->GetUICursorPos().x, 100.0f);
  EXPECT_FLOAT_EQ(dashboard->GetUICursorPos().y, 200.0f);
  // Both modules use the same cursor screen id, so the handover is checked by asking each for it:
  // visible in the dashboard, not in the menu, and the other way round after closing.
  const int cursor = g_MenuModuleScreenIds.cursor;
  ASSERT_GE(cursor, 0);
  EXPECT_TRUE(dashboard->IsUIScreenVisible(cursor));
  EXPECT_FALSE(Menu()->IsUIScreenVisible(cursor));

  // The sign-in page opens the messages page: it waits on the back stack.
  Recorder(Ids::kSignIn)->PushDashboardScreen(Ids::kMessages, nullptr);
  Settle();
  EXPECT_TRUE(Visible(Ids::kMessages));
  EXPECT_FALSE(Visible(Ids::kSignIn));
  // The stack holds pages to return to, not the current one: with messages opened from sign-in it
  // has one entry, and GetCurrentMain gives the messages page.
  ASSERT_EQ(dashboard->GetBackStack().size(), 1u);
  EXPECT_EQ(dashboard->GetCurrentMain(), dashboard->GetDashboardScreen(Ids::kMessages, false));

  // Escape goes back to the sign-in page, then out of the dashboard.
  PressKey(kEscape);
  Settle();
  EXPECT_TRUE(Visible(Ids::kSignIn));
  EXPECT_FALSE(Visible(Ids::kMessages));
  EXPECT_TRUE(dashboard->GetBackStack().empty());
  // Moved away from the 100, 200 it was opened with, so the menu can only get 300, 400 from the
  // dashboard as it closes. The dashboard's own cursor then goes back to the middle of the screen.
  dashboard->SetUICursorPos(vec3(300.0f, 400.0f, 0.0f));
  PressKey(kEscape);
  Settle();
  EXPECT_FALSE(Visible(Ids::kSignIn));
  EXPECT_FALSE(dashboard->IsOpen());
  EXPECT_FALSE(dashboard->IsActive());
  EXPECT_FALSE(game->IsDashboardOpen()) << "the owner heard it close";
  EXPECT_FALSE(Visible(Ids::kBackground));
  EXPECT_FLOAT_EQ(Menu()->GetUICursorPos().x, 300.0f) << "the menu takes the cursor back where it stands";
  EXPECT_FLOAT_EQ(Menu()->GetUICursorPos().y, 400.0f);
  EXPECT_FLOAT_EQ(dashboard->GetUICursorPos().x, static_cast<float>(g_pGame->GetScreenWidth()) * 0.5f);
  EXPECT_FLOAT_EQ(dashboard->GetUICursorPos().y, static_cast<float>(g_pGame->GetScreenHeight()) * 0.5f);
  EXPECT_TRUE(Menu()->IsUIScreenVisible(cursor));
}

TEST_F(DashboardPcGameTest, StackTargetsMainPagesAndARefusedReturn) {
  DashboardPc* dashboard = Boot();
  ASSERT_NE(dashboard, nullptr);
  dashboard->ShowMain(nullptr);
  Settle();
  ASSERT_TRUE(Visible(Ids::kMain));
  dashboard->PushScreenFrom(Ids::kMessages, dashboard->GetDashboardScreen(Ids::kMain, false), nullptr);
  Settle();
  ASSERT_EQ(dashboard->GetBackStack().size(), 1u);

  // A target that is not on the stack empties it and is shown.
  dashboard->PopScreenFrom(Ids::kFriends, Recorder(Ids::kMessages), nullptr);
  Settle();
  EXPECT_TRUE(Visible(Ids::kFriends));
  EXPECT_FALSE(Visible(Ids::kMessages));
  EXPECT_TRUE(dashboard->GetBackStack().empty());

  // A main page shown afresh starts a new stack.
  dashboard->PushScreenFrom(Ids::kMessages, dashboard->GetDashboardScreen(Ids::kFriends, false), nullptr);
  Settle();
  ASSERT_EQ(dashboard->GetBackStack().size(), 1u);
  // The stack is already empty on return from ShowScreen, before any frame has run, which is why
  // no Settle stands between the call and the checks.
  dashboard->ShowScreen(Ids::kPlayers, nullptr);
  EXPECT_TRUE(dashboard->GetBackStack().empty());
  EXPECT_TRUE(Visible(Ids::kPlayers));
  // The pages are closed one by one because showing players does not go through a push or pop that
  // would take the earlier page away. The dashboard closes once none is left.
  for (int page : {Ids::kMessages, Ids::kFriends, Ids::kPlayers}) dashboard->CloseScreenById(page, true);
  Settle();
  EXPECT_FALSE(dashboard->IsOpen()) << "the last page closed at once";

  // A page that refuses the return: nothing shows, and being the last page
  // it closes the dashboard.
  dashboard->ShowMain(nullptr);
  Settle();
  dashboard->PushScreenFrom(Ids::kMessages, dashboard->GetDashboardScreen(Ids::kMain, false), nullptr);
  Settle();
  ASSERT_TRUE(Visible(Ids::kMessages));
  // The flag is set on the messages page, the one the pop starts from; the main page waiting on
  // the stack is not a recording one. With -1 no target page is named, and the null result says
  // that no page was shown.
  Recorder(Ids::kMessages)->refuseReturn = true;
  EXPECT_EQ(dashboard->PopScreenFrom(-1, Recorder(Ids::kMessages), nullptr), nullptr);
  Settle();
  EXPECT_FALSE(Visible(Ids::kMessages));
  EXPECT_FALSE(Visible(Ids::kMain));
  EXPECT_FALSE(dashboard->IsOpen());
  EXPECT_FALSE(dashboard->IsActive());
}

TEST_F(DashboardPcGameTest, TheMessageBoxOverAPageAnswersItsReceiverAndLeavesThePage) {
  DashboardPc* dashboard = Boot();
  ASSERT_NE(dashboard, nullptr);
  dashboard->ShowMain(nullptr);
  Settle();
  BoxReceiver receiver;
  // The kind 42 means nothing to the box; it comes back with the answer so that a receiver can
  // tell its boxes apart. The receiver is held by pointer and must live until it has been
  // answered.
  ASSERT_TRUE(g_GameMenuModules.dashboard->ShowMessageBox(42, L"Title", L"Go on?", L"Yes", L"No", 0, &receiver));
  Settle();
  ASSERT_TRUE(Visible(Ids::kMsgBox));
  MenuYesNoDialog* dialog = nullptr;
  // The entry the box took is not known to the caller, so the entries are searched and the first
  // visible dialog is the one.
  for (int entry = 0; entry < MenuModuleScreenIds::kDialogEntries && !dialog; ++entry) {
    MenuYesNoDialog* each = dashboard->GetYesNoDialog(entry);
    if (each && each->IsVisible()) dialog = each;
  }
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->m_nButtons, MenuYesNoDialogInfo::kTwoButtons);
  // The second button answers 1 and the first answers 0, so the receiver gets 42 with 1.
  dialog->OnNo();
  Settle();
  EXPECT_EQ(receiver.answers, (std::vector<std::pair<int, int>>{{42, 1}}));
  EXPECT_FALSE(Visible(Ids::kMsgBox));
  EXPECT_TRUE(Visible(Ids::kMain));
  EXPECT_TRUE(Visible(Ids::kBackground));
  EXPECT_TRUE(dashboard->IsOpen());

  // One button when there is no second text.
  ASSERT_TRUE(g_GameMenuModules.dashboard->ShowMessageBox(43, L"", L"Done.", L"OK", L"", 0, &receiver));
  Settle();
  for (int entry = 0; entry < MenuModuleScreenIds::kDialogEntries; ++entry) {
    MenuYesNoDialog* each = dashboard->GetYesNoDialog(entry);
    if (each && each->IsVisible()) {
      EXPECT_EQ(each->m_nButtons, MenuYesNoDialogInfo::kOneButton);
    }
  }
}

TEST_F(DashboardPcGameTest, ANotificationWakesTheClosedDashboardOnlyWhileItShows) {
  DashboardPc* dashboard = Boot();
  ASSERT_NE(dashboard, nullptr);
  g_GameMenuModules.internalDashboard->ShowNotification(L"Hello", 1.0f);
  Frames(2);
  EXPECT_TRUE(Visible(Ids::kNotification));
  EXPECT_TRUE(dashboard->IsActive());
  EXPECT_FALSE(dashboard->IsOpen());
  EXPECT_EQ(Recorder(Ids::kNotification)->text, L"Hello");
  // Two seconds cover the one second of showing and the time the strip takes to leave.
  Seconds(2.0);
  EXPECT_FALSE(Visible(Ids::kNotification));
  EXPECT_FALSE(dashboard->IsActive());
  // The fade module's re-activation request reaches a closed dashboard as nothing.
  g_GameMenuModules.internalDashboard->RequestReactivate();
  Frames(2);
  EXPECT_FALSE(dashboard->IsActive());
}

TEST_F(DashboardPcGameTest, TheLastUserIsReadPreselectedAndWrittenBackBySignIn) {
  // Written before the boot with two users in it: the later line wins, so Beta is the last user.
  // The sign-in further down leaves a single line.
  WriteOut("LastUser.scr", "User(\"Alpha\")\nUser(\"Beta\")\n");
  DashboardPc* dashboard = Boot();
  ASSERT_NE(dashboard, nullptr);
  EXPECT_EQ(DashboardPc::ReadLastUser(), "Beta");

  // Cleared so that the checks below see only the calls made from ShowSignIn on, not those of the
  // boot.
  engine::HostCallLog().Clear();
  g_GameMenuModules.dashboard->ShowSignIn(0);
  Settle();
  ASSERT_NE(Recorder(Ids::kSignIn), nullptr);
  EXPECT_EQ(Recorder(Ids::kSignIn)->name, "Beta") << "the sign-in page comes with the last user";
  EXPECT_TRUE(Logged("SelectProfileFile Beta.pro"));
  EXPECT_TRUE(Logged("SignOutProfile 0"));
  EXPECT_FALSE(g_bSignInLastUser) << "restored after the two host calls";

  // A sign-in through the dashboard: the game hears of the new profile and the
  // dashboard writes it back as the one last user.
  dashboard->SignInProfile("Secret-Passw0rd", "Beta.pro", true);
  Frames(3);
  EXPECT_EQ(ReadOut("LastUser.scr"), "User(\"Beta\")");
  EXPECT_EQ(engine::ProfileService().IsSignedIn(0), 1);
  EXPECT_EQ(engine::ProfileService().IsSignedIn(1), 0) << "local only";
  // The password goes through the sign-in call but must not appear in any logged host call.
  for (const std::string& entry : engine::HostCallLog().Entries()) {
    EXPECT_EQ(entry.find("Secret-Passw0rd"), std::string::npos) << entry;
  }
}

TEST_F(DashboardPcGameTest, ALastUserNameStaysOneQuotedArgument) {
  DashboardPc* dashboard = Boot();
  ASSERT_NE(dashboard, nullptr);
  // The name holds a quote and a bracket that would end the argument early, and a last backslash
  // that would swallow the closing quote. Written as it is, the line would read as two commands,
  // so it must be escaped on writing and restored on reading.
  const std::string tricky = "Evil\") Cheat(\"x\\";
  // The ending is cut off before writing, since the name reads back without it; a name without the
  // ending, like Gamma below, is kept whole.
  DashboardPc::WriteLastUser(tricky + ".pro");
  EXPECT_EQ(DashboardPc::ReadLastUser(), tricky);
  const std::string text = ReadOut("LastUser.scr");
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 0);
  EXPECT_EQ(text.rfind("User(", 0), 0u);
  DashboardPc::WriteLastUser("Gamma");
  EXPECT_EQ(DashboardPc::ReadLastUser(), "Gamma") << "a rewrite is read again, not a remembered copy";
}

TEST_F(DashboardPcGameTest, SignedInTheDashboardPollsEveryFiveSecondsIntoNotifications) {
  DashboardPc* dashboard = Boot("-online");
  ASSERT_NE(dashboard, nullptr);
  const std::string profile = SignInOnline(dashboard);
  ASSERT_FALSE(profile.empty());
  ASSERT_TRUE(dashboard->IsUserSignedIn());
  EXPECT_TRUE(dashboard->HasTimedUpdates());
  EXPECT_TRUE(dashboard->IsActive()) << "notification mode keeps the module awake";
  EXPECT_EQ(ReadOut("LastUser.scr"), "User(\"" + profile + "\")");
  Settle();

  struct Case {
    const char* what;
    std::vector<std::tuple<int, std::string, bool>> messages;
    std::wstring text;  // empty: no notification
    const char* sound;
  };
  const std::vector<Case> cases = {
      {"two unread", {{1, "Ann", false}, {1, "Bob", false}}, L"You have 2 new messages.", "incoming_msg.wav"},
      {"a friend request",
       {{2, "Cleo", false}},
       L"Cleo wants to be your friend.\nLook in your inbox.",
       "incoming_msg_friend_request.wav"},
      {"an invitation", {{5, "Dan", false}}, L"Dan invites you to a race.\nLook in your inbox.",
       "incoming_msg_invite.wav"},
      {"a text", {{1, "Eve", false}, {1, "Old", true}}, L"You have a new message from Eve.", "incoming_msg.wav"},
      {"only read ones", {{1, "Fay", true}}, L"", nullptr},
  };
  // Raised before each use, so the first message gets 101 and no two share an id.
  uint64_t id = 100;
  // A running total, because the dashboard keeps the messages of earlier cases. Notifications
  // count only fresh unread ones: Eve's is announced alone although the unread messages of the
  // first three cases are still held.
  size_t held = dashboard->GetMessages().size();
  for (const Case& c : cases) {
    RecordingDashboardScreen* strip = Recorder(Ids::kNotification);
    ASSERT_NE(strip, nullptr);
    const int shows = strip->shows;
    // Cleared for each case, so exactly one start of the expected sound can be demanded.
    engine::Sound().ClearLog();
    for (const auto& [type, sender, read] : c.messages) AddMessage(++id, type, sender, read);
    // Slightly longer than the five-second interval, so at least one poll falls inside wherever
    // the timer stood at the start.
    Seconds(5.2);
    held += c.messages.size();
    EXPECT_EQ(dashboard->GetMessages().size(), held) << c.what;
    if (c.text.empty()) {
      EXPECT_EQ(strip->shows, shows) << c.what;
      continue;
    }
    EXPECT_EQ(strip->shows, shows + 1) << c.what;
    EXPECT_EQ(strip->text, c.text) << c.what;
    EXPECT_EQ(SoundsStarted(c.sound), 1u) << c.what;
  }

  // The pages mark and delete what the module holds.
  DashboardMessage first = dashboard->GetMessages().front();
  dashboard->MarkMessageRead(&first);
  EXPECT_TRUE(first.IsRead());
  EXPECT_TRUE(dashboard->DeleteMessage(&first));
  EXPECT_EQ(dashboard->GetMessages().size(), held - 1);
  EXPECT_FALSE(dashboard->DeleteMessage(&first)) << "no longer held";
  EXPECT_FALSE(dashboard->DeleteMessage(nullptr));

  // Signing out stops the polling; the module sleeps once the strip has gone.
  dashboard->SignOutProfile();
  dashboard->OnSignedOut();
  EXPECT_FALSE(dashboard->HasTimedUpdates());
  // Longer than the six seconds a notification stays by default, so the strip is gone and nothing
  // else keeps the module awake.
  Seconds(8.0);
  EXPECT_FALSE(dashboard->IsActive());
  const int shows = Recorder(Ids::kNotification)->shows;
  AddMessage(++id, 1, "Gus", false);
  Seconds(5.2);
  EXPECT_EQ(Recorder(Ids::kNotification)->shows, shows);
}

TEST_F(DashboardPcGameTest, SentMessagesAndALostConnectionTellThePlayerOrNot) {
  DashboardPc* dashboard = Boot("-online");
  ASSERT_NE(dashboard, nullptr);
  RecordingDashboardScreen* strip = Recorder(Ids::kNotification);
  ASSERT_NE(strip, nullptr);
  // OnMessageSent takes the type by address, so each type needs a variable.
  const int type1 = 1, type5 = 5, type6 = 6, type8 = 8;
  dashboard->OnMessageSent(&type1);
  Frames(2);
  EXPECT_EQ(strip->text, L"Message sent.");
  dashboard->OnMessageSent(&type5);
  Frames(2);
  EXPECT_EQ(strip->text, L"Invitation sent.");
  // The strip keeps its last text, so silence is proved by the count of showings, not by the text.
  const int shows = strip->shows;
  dashboard->OnMessageSent(&type8);
  Frames(2);
  EXPECT_EQ(strip->shows, shows) << "type 8 shows nothing";

  dashboard->ShowMain(nullptr);
  Settle();
  ASSERT_TRUE(dashboard->IsOpen());
  dashboard->OnMessageSent(&type6);
  Settle();
  EXPECT_FALSE(dashboard->IsOpen()) << "an accepted invitation closes the dashboard";
  EXPECT_EQ(strip->shows, shows) << "silently";

  // A lost connection the game itself reports: no notice of the dashboard's,
  // but the polling stops.
  ASSERT_FALSE(SignInOnline(dashboard).empty());
  ASSERT_TRUE(dashboard->HasTimedUpdates());
  auto* game = dynamic_cast<BrimelGame*>(g_pGame);
  ASSERT_NE(game, nullptr);
  // Must come before OnDisconnected: the dashboard stays silent because the game is already
  // reporting the loss.
  game->OnNetworkError(1, "");
  ASSERT_TRUE(game->IsReportingConnectionLoss());
  // Taken after the sign-in, so that anything shown during it does not count.
  const int before = strip->shows;
  dashboard->OnDisconnected();
  EXPECT_FALSE(dashboard->HasTimedUpdates());
  EXPECT_EQ(strip->shows, before);
}

TEST_F(DashboardPcGameTest, FriendStatesComeFromTheHostsListByNameOrById) {
  DashboardPc* dashboard = Boot();
  ASSERT_NE(dashboard, nullptr);
  EXPECT_EQ(dashboard->GetUserState(1, 0, "Ann"), 0) << "an empty list";
  // The id is split into a low and a high word, passed in that order: Ann's 0x0000000700000005 is
  // asked for as 5, 7. Swapped to 7, 5 it is another id and gives 0.
  const uint64_t ann = 0x0000000700000005ull, bob = 0x0000000900000003ull;
  engine::ProfileService().SetFriends({{ann, "Ann", 3}, {bob, "Bob", 1}});
  EXPECT_EQ(dashboard->GetUserState(5, 7, ""), 3);
  EXPECT_EQ(dashboard->GetUserState(0, 0, "Bob"), 1) << "a name wins over the id";
  // The id is Ann's, but a name was given and is not in the list, so the result is 0: an unknown
  // name does not fall back to the id.
  EXPECT_EQ(dashboard->GetUserState(5, 7, "Cleo"), 0);
  EXPECT_EQ(dashboard->GetUserState(7, 5, ""), 0) << "the words in their order";
  EXPECT_EQ(DashboardModule::TranslateUserState(3), L"Friend");
  EXPECT_EQ(DashboardModule::TranslateUserState(6), L"");
  EXPECT_STREQ(DashboardModule::GetMessageKindShortKey(8), "");
  EXPECT_STREQ(DashboardModule::GetDashboardProgressText(8), "&DashboardProgress_SendingMessage&");
  EXPECT_STREQ(DashboardModule::GetMessageKindTitleKey(5), "&Dashboard_MessageType_InviteToGame&");
}

}  // namespace
}  // namespace dashboard_pc_test

namespace dashboard_pc_test {
namespace {

// Gives the first visible dialog of the dashboard's entries, skipping empty ones, or null when no
// box is up.
MenuYesNoDialog* VisibleDashboardDialog(DashboardPc* dashboard) {
  for (int entry = 0; entry < MenuModuleScreenIds::kDialogEntries; ++entry) {
    MenuYesNoDialog* each = dashboard->GetYesNoDialog(entry);
    if (each && each->IsVisible()) return each;
  }
  return nullptr;
}

TEST_F(DashboardPcGameTest, ABoxThatCannotShowKeepsTheEarlierReceiverAndAnEngineAnswerReportsOnce) {
  DashboardPc* dashboard = Boot();
  ASSERT_NE(dashboard, nullptr);
  BoxReceiver first;
  BoxReceiver second;
  ASSERT_TRUE(g_GameMenuModules.dashboard->ShowMessageBox(7, L"", L"Keep?", L"OK", L"", 0, &first));
  Settle();
  // Without its layer the box cannot show: nothing changes hands.
  const int layer = g_DashboardScreenIds[Ids::kMsgBox];
  // A negative id takes the layer away for one call. The real id is put back at once, because the
  // first box is still up and has to be answered and closed through it.
  g_DashboardScreenIds.ids[Ids::kMsgBox] = -1;
  EXPECT_FALSE(g_GameMenuModules.dashboard->ShowMessageBox(8, L"", L"Lost", L"OK", L"No", 0, &second));
  g_DashboardScreenIds.ids[Ids::kMsgBox] = layer;
  EXPECT_EQ(dashboard->GetMessageBoxOwner(), &first);
  MenuYesNoDialog* dialog = VisibleDashboardDialog(dashboard);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->m_nButtons, MenuYesNoDialogInfo::kOneButton);
  dialog->OnYes();
  Settle();
  EXPECT_EQ(first.answers, (std::vector<std::pair<int, int>>{{7, 0}}));
  EXPECT_TRUE(second.answers.empty());
  EXPECT_FALSE(Visible(Ids::kMsgBox));

  // The engine's answer to a box reaches the receiver once, then nobody.
  ASSERT_TRUE(g_GameMenuModules.dashboard->ShowMessageBox(9, L"", L"Again?", L"Yes", L"No", 0, &second));
  // Answers the box directly, without a button. The first call hands over the result and drops the
  // receiver, so the second finds nobody and its 0 is lost.
  dashboard->OnMessageBoxClosed(9, 1);
  dashboard->OnMessageBoxClosed(9, 0);
  EXPECT_EQ(second.answers, (std::vector<std::pair<int, int>>{{9, 1}}));
  EXPECT_EQ(dashboard->GetMessageBoxOwner(), nullptr);
}

TEST_F(DashboardPcGameTest, ANotificationStaysSixSecondsByDefaultAndASecondOneRestartsTheTime) {
  DashboardPc* dashboard = Boot();
  ASSERT_NE(dashboard, nullptr);
  // A negative time selects the default of six seconds.
  g_GameMenuModules.internalDashboard->ShowNotification(L"One", -1.0f);
  // Checked on both sides of the limit: still there at about 5.8 seconds, gone by about 6.2.
  Seconds(5.8);
  EXPECT_TRUE(Visible(Ids::kNotification));
  Seconds(0.4);
  EXPECT_FALSE(Visible(Ids::kNotification)) << "gone after 6 s";

  g_GameMenuModules.internalDashboard->ShowNotification(L"One", -1.0f);
  Seconds(4.0);
  g_GameMenuModules.internalDashboard->ShowNotification(L"Two", -1.0f);
  Seconds(4.0);
  EXPECT_TRUE(Visible(Ids::kNotification)) << "8 s after the first, 4 s after the second";
  ASSERT_NE(Recorder(Ids::kNotification), nullptr);
  EXPECT_EQ(Recorder(Ids::kNotification)->text, L"Two");
  // Brings the time since the second notification to about 6.2 seconds, past its own six.
  Seconds(2.2);
  EXPECT_FALSE(Visible(Ids::kNotification));
}

TEST_F(DashboardPcGameTest, AForcedSignInChoosesTheFirstPageOverTheEnginesAnswer) {
  DashboardPc* dashboard = Boot();
  ASSERT_NE(dashboard, nullptr);
  // Read before any value is forced, so it is the engine's own answer and gives the page expected
  // for -1.
  const bool engineSignedIn = dashboard->IsProfileSignedIn();
  struct Case {
    int forced;
    int page;
  };
  const Case cases[] = {{1, Ids::kMain}, {0, Ids::kSignIn}, {-1, engineSignedIn ? Ids::kMain : Ids::kSignIn}};
  for (const Case& c : cases) {
    // Set before opening, because the first page is chosen then: 1 leads to the main page, 0 to
    // sign-in and -1 leaves it to the engine. The last case thus also ends the forcing.
    dashboard->SetForcedSignIn(c.forced);
    g_GameMenuModules.fullInternalDashboard->OpenDashboard();
    Settle();
    EXPECT_TRUE(Visible(c.page)) << "forced " << c.forced;
    EXPECT_FALSE(Visible(c.page == Ids::kMain ? Ids::kSignIn : Ids::kMain)) << "forced " << c.forced;
    // Closed after each case, so the next one opens from a closed dashboard and chooses its first
    // page again.
    dashboard->CloseDashboard(true);
    Settle();
  }
}

}  // namespace
}  // namespace dashboard_pc_test
