/*
 * Gives the dashboard its screen layouts, opens it on the main or the sign-in screen, and turns
 * message and connection events into notifications. Screens are found through
 * g_DashboardScreenIds, so RegisterUiElements has to run before a show can reach them. The last
 * user's name makes a round trip through a small script file: a profile change writes it, and the
 * next sign-in screen reads it back as its data. Some overrides extend the FullInternalDashboard
 * behaviour, while OnDisconnected, PollMessages and OnMessageSent do their work without calling
 * it.
 */
#include "games/RoriRUR/Game/Menu/Modules/DashboardPc.h"

#include <cstring>
#include <memory>
#include <strings.h>

#include "foundation/ConfigScriptParser.h"
#include "foundation/ScriptCache.h"
#include "foundation/ScriptFileSource.h"
#include "foundation/TextUtils.h"
#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Game/GameWithMenu.h"
#include "games/RoriRUR/Game/Menu/Modules/MainMenuModule.h"
#include "games/RoriRUR/Game/Menu/Screens/UIDashboardScreen.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "platform/engine/services/tools.h"
#include "platform/filesystem/fs.h"
#include "ui/Widgets/UIData.h"

CRTTIGameScript<DashboardPc> DashboardPc::s_RTTI("DashboardPc", DashboardPc::kClassId, &NoRTTIFields,
                                                 &FullInternalDashboard::s_RTTI);

// Raised only while SignInLastUser makes its profile calls, so code running inside them can tell
// that case apart.
bool g_bSignInLastUser = false;

namespace {

constexpr const char* PckScreenFolder = "data\\menu\\scr\\";
// ReadLastUser puts this in front of the file's text before parsing; WriteLastUser saves the User
// line without it.
constexpr const char* PckLastUserPrefix = "!User(s)\n";
constexpr const char* PckProfileExtension = ".pro";
constexpr const char* PckMainMenuRefreshMethod = "RefreshUnlockMessages";
constexpr const char* PckMainMenuAnnounceMethod = "TryShowTutorialAnnounce";

// One screen to register: index is its role in DashboardScreenIds and must lie in 0 to 18, as it
// is used to write the id array unchecked.
struct PcScreenRow {
  int index;
  const char* layout;
  int layer;
  const char* name;
};
// Sign-in and reconnect share one layout, and the second has its own name. The roles kNoScreen and
// kSaveNotification have no row, so their ids stay as they were before this table is applied.
constexpr PcScreenRow PckScreenRows[] = {
    {DashboardScreenIds::kBackground, "MenuBackground.xui", 0, "MenuDashboardBackground"},
    {DashboardScreenIds::kMain, "DashboardMain.xui", 1, ""},
    {DashboardScreenIds::kSignIn, "DashGameProfileSignIn.xui", 1, ""},
    {DashboardScreenIds::kCreateProfile, "DashboardCreateProfile.xui", 1, ""},
    {DashboardScreenIds::kEditProfile, "DashboardEditProfile.xui", 1, ""},
    {DashboardScreenIds::kAgreement, "DashboardAgreement.xui", 1, ""},
    {DashboardScreenIds::kMyProfile, "DashboardMyProfile.xui", 1, ""},
    {DashboardScreenIds::kGamerProfile, "DashboardGamerProfile.xui", 1, ""},
    {DashboardScreenIds::kMessages, "DashboardMessages.xui", 1, ""},
    {DashboardScreenIds::kFriends, "DashboardFriends.xui", 1, ""},
    {DashboardScreenIds::kPlayers, "DashboardPlayers.xui", 1, ""},
    {DashboardScreenIds::kReconnect, "DashGameProfileSignIn.xui", 1, "MenuDashboardReconnect"},
    {DashboardScreenIds::kMessage, "DashboardMessage.xui", 1, ""},
    {DashboardScreenIds::kMessageCompose, "DashboardMessageCompose.xui", 1, ""},
    {DashboardScreenIds::kMsgBox, "DashboardMsgBox.xui", 3, ""},
    {DashboardScreenIds::kNotification, "DashboardNotification.xui", 7, ""},
    {DashboardScreenIds::kFade, "DashboardFade.xui", 8, ""},
};

// Without the engine tools the result is empty text, not the raw key.
std::wstring PcTranslated(const char* key) {
  return g_pTools ? std::wstring(g_pTools->TranslateText(key).c_str()) : std::wstring();
}

std::wstring PcWithArgument(const char* key, const std::wstring& value) {
  if (!g_pTools) return std::wstring();
  return std::wstring(ReplaceTextArgument(g_pTools->TranslateText(key), qrv::wstring(value.c_str())).c_str());
}

std::wstring PcWidened(const std::string& text) { return std::wstring(ToWideString(text.c_str()).c_str()); }

// Looks the method up by name in the screen's runtime type, so a null screen or one without that
// method is passed over quietly.
void PcRunScreenMethod(IUIScreen* screen, const char* name) {
  if (!screen) return;
  if (const CRTTIVoidMethod* method = screen->GetRTTI()->FindMethod(name)) CRTTIVoidFunctor(screen, method).Invoke();
}

}  // namespace

void DashboardPc::RegisterUiElements() {
  FullInternalDashboard::RegisterUiElements();
  for (const PcScreenRow& row : PckScreenRows) {
    const std::string path = std::string(PckScreenFolder) + row.layout;
    // Runs after the base registration, so for the roles in the table the id stored here is the
    // one that stands.
    g_DashboardScreenIds.ids[static_cast<size_t>(row.index)] = RegisterUIScreen(path.c_str(), row.layer, 0, row.name, -1);
  }
}

// The argument is ignored; the name given to the screen comes from the last-user file and may be
// empty.
void DashboardPc::ShowSignIn(int value) {
  (void)value;
  const std::string name = SignInLastUser();
  auto* holder = new UIDataString(name.c_str());
  // The holder must outlive this call because the screen reads it as it shows; KeepHolder keeps it
  // until the module next shows that screen.
  ShowScreen(DashboardScreenIds::kSignIn, KeepHolder(DashboardScreenIds::kSignIn, holder));
  const int fade = g_DashboardScreenIds[DashboardScreenIds::kFade];
  // The fade is shown by its id directly, not through ShowScreen; a role that was never registered
  // has id -1 and is skipped.
  if (fade >= 0) ShowUIScreen(fade, nullptr);
}

void DashboardPc::OpenDashboard() {
  if (IsSignedInForDashboard()) {
    ShowMain(nullptr);
  } else {
    ShowSignIn(0);
  }
}

// The sign-in state is brought up to date after the box is requested, whether or not it was shown;
// the result is the base method's alone.
bool DashboardPc::ShowMessageBox(int type, const std::wstring& title, const std::wstring& text,
                             const std::wstring& firstButton, const std::wstring& secondButton, int kind,
                             IDashboardMsgBoxOwner* receiver) {
  const bool shown = FullInternalDashboard::ShowMessageBox(type, title, text, firstButton, secondButton, kind, receiver);
  UpdateSignInState(true);
  return shown;
}

void DashboardPc::ShowMain(IUIData* data) {
  ShowScreen(DashboardScreenIds::kMain, data);
  const int fade = g_DashboardScreenIds[DashboardScreenIds::kFade];
  if (fade >= 0) ShowUIScreen(fade, data);
}

// Only closing has extra work here: the main menu may be visible again and needs its contents
// renewed.
void DashboardPc::OnDashboardOpened(bool open) {
  FullInternalDashboard::OnDashboardOpened(open);
  if (open) return;
  auto* menu = dynamic_cast<MainMenuModule*>(g_GameMenuModules.mainMenuModule);
  if (!menu) return;
  const int current = menu->GetCurrentScreenId();
  const int mainId = menu->GetMainMenuScreenId();
  // A negative id means no current screen. Screens other than the main menu and the options are
  // left alone.
  if (current < 0 || (current != mainId && current != menu->GetOptionsScreenId())) return;
  // The main menu's own operations, when the screen shown is one that has them.
  IUIScreen* screen = menu->GetMenuScreen(current, true);
  PcRunScreenMethod(screen, PckMainMenuRefreshMethod);
  if (current == mainId) PcRunScreenMethod(screen, PckMainMenuAnnounceMethod);
}

// Saves the new profile's name at once, so the next ShowSignIn offers it.
void DashboardPc::OnProfileChanged() {
  FullInternalDashboard::OnProfileChanged();
  if (g_pSettings) WriteLastUser(g_pSettings->GetProfileFileName());
  if (auto* menu = dynamic_cast<MainMenuModule*>(g_GameMenuModules.mainMenuModule)) menu->HandleNetworkErrorScreen(true);
}

// The state, background and notification mode are settled before the early return, so they are
// handled even when the game reports the loss itself and no notice is shown here.
void DashboardPc::OnDisconnected() {
  UpdateSignInState(false);
  RefreshBackground();
  StopNotificationMode();
  auto* game = dynamic_cast<BrimelGame*>(g_pGame);
  if (game && game->IsReportingConnectionLoss()) return;
  ShowNotificationWithSound(PcTranslated("&Dashboard_Message_Disconnected&"), std::string(), -1.0f);
  // A menu screen that cannot go on offline says so and leads back to the main menu.
  if (auto* menu = dynamic_cast<MainMenuModule*>(g_GameMenuModules.mainMenuModule)) menu->ShowNetworkErrorOnScreen();
}

// Drains the host's queue into the module's list, then gives at most one notification per poll,
// however many messages arrived.
void DashboardPc::PollMessages() {
  if (!g_pTools) return;
  int unread = 0;
  int unreadType = 0;
  std::wstring sender;
  for (;;) {
    // A new zeroed record each turn keeps data of the previous message from showing through; type
    // 0 marks the end of the queue.
    DashboardMessage message;
    g_pTools->GetNextMessage(message.bytes, DashboardMessage::kBytes);
    if (message.Type() == 0) break;
    AppendMessage(message);
    // Messages already read are still kept in the list but do not count towards the notice.
    if (message.IsRead()) continue;
    ++unread;
    sender = PcWidened(message.Sender());
    unreadType = message.Type();
  }
  if (unread == 0) return;
  std::string sound = kSoundMessage;
  std::wstring text;
  // The sender and type are those of the last unread message, so they are used only when there is
  // exactly one. Two unread and one read give the count text with 2; a single unread of type 5
  // gives the invitation text and sound.
  if (unread > 1) {
    text = std::wstring(ReplaceTextArgumentInt(g_pTools->TranslateText("&Dashboard_YouHaveXNewEmails&"), unread).c_str());
  } else if (unreadType == 2) {
    text = PcWithArgument("&Dashboard_PlayerWantsToBeYourFriend&", sender) + PcTranslated("\n&Dashboard_CheckYourInbox&");
    sound = kSoundFriendRequest;
  } else if (unreadType == 5) {
    text = PcWithArgument("&Dashboard_PlayerWantsToPlayGame&", sender) + PcTranslated("\n&Dashboard_CheckYourInbox&");
    sound = kSoundInvite;
  } else {
    text = PcWithArgument("&Dashboard_YouHaveNewEmailFrom&", sender);
  }
  ShowNotificationWithSound(text, sound, -1.0f);
}

void DashboardPc::OnMessageSent(const void* result) {
  if (!result) return;
  int type = 0;
  // The result begins with an int type; copying its bytes puts no alignment demand on the pointer,
  // but at least that many bytes must be readable.
  std::memcpy(&type, result, sizeof(type));
  const char* key = nullptr;
  switch (type) {
    case 1: case 2: case 3: case 4: case 7: case 9: case 10:
      key = "&Dashboard_MessageSent&";
      break;
    case 5:
      key = "&Dashboard_InviteSent&";
      break;
    case 6:
      // Type 6 closes the dashboard and gives no notice; types not listed, such as 8, do nothing.
      CloseDashboard(false);
      return;
    default:
      return;
  }
  ShowNotificationWithSound(PcTranslated(key), std::string(), kSentNoticeSeconds);
}

// Returns an empty name when the file cannot be loaded or holds no User entry. With several
// entries the last one wins, even if its parameter is missing or not a string, which makes the
// name empty.
std::string DashboardPc::ReadLastUser() {
  // Read past the script cache: the file changes while the game runs.
  std::wstring fileText;
  if (!script_files::LoadWide(kLastUserFile, fileText)) return std::string();
  const std::wstring text = std::wstring(ToWideString(PckLastUserPrefix).c_str()) + fileText;
  std::unique_ptr<CWVPARSE_KEYWORD> list(ParseScriptBuffer(text.data(), text.size(), kLastUserFile));
  std::string name;
  for (const CWVPARSE_KEYWORD* keyword = list.get(); keyword; keyword = keyword->next) {
    if (strcasecmp(keyword->name, "User") != 0) continue;
    const CWVPARSE_PARAM* param = keyword->Param(0);
    name = param && param->kind == CWVPARSE_KIND_STRING ? static_cast<const CWVPARSE_STRING*>(param)->ansi
                                                        : std::string();
  }
  return name;
}

// Makes text fit for a quoted script parameter: a"b becomes "a\"b", and a tab turns into a space,
// so control characters do not survive a round trip.
std::string DashboardPc::QuotedScriptText(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out.push_back('\\');
    // A line break or other control character would end the line early.
    out.push_back(static_cast<unsigned char>(c) < 0x20 ? ' ' : c);
  }
  out.push_back('"');
  return out;
}

// Stores the name without its extension: Anna.pro is written as User("Anna"), and SignInLastUser
// adds the extension again.
void DashboardPc::WriteLastUser(const std::string& profileFileName) {
  std::string name = profileFileName;
  const size_t pro = name.find(PckProfileExtension);
  if (pro != std::string::npos) name.resize(pro);
  // The file system writes beside the file and renames it into place.
  const fs::handle file = fs::open(kLastUserFile, 1);
  if (!file) return;
  const std::string line = "User(" + QuotedScriptText(name) + ")";
  fs::write(file, line.data(), line.size());
  fs::close(file);
}

std::string DashboardPc::SignInLastUser() {
  const std::string name = ReadLastUser();
  // Without the tools the name is still returned, so the sign-in screen can show it.
  if (name.empty() || !g_pTools) return name;
  const bool was = g_bSignInLastUser;
  g_bSignInLastUser = true;
  g_pTools->SelectProfileFile((name + PckProfileExtension).c_str());
  g_pTools->SignOutProfile(0);
  // Puts back the earlier value instead of false, so a nested call does not lower the flag for the
  // outer one.
  g_bSignInLastUser = was;
  return name;
}
