// Invitations, the platform's chat restriction, network errors and the
// single-to-multiplayer switch of the race game object. The dialogs are the
// framework's message boxes and menu dialog; the game picks their texts and
// reacts to their answers here.

#include <cstring>

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Game/FrontEndModules.h"
#include "games/RoriRUR/Game/Intro/IntroGameLink.h"
#include "games/RoriRUR/Game/Intro/IntroModule.h"
#include "games/RoriRUR/Game/Game/PlatformDialogHosts.h"
#include "platform/engine/level/level.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/services/platform_events.h"
#include "platform/engine/ui/presentation_services.h"
#include "platform/engine/core/rtti.h"
#include "platform/engine/services/tools.h"
#include "games/RoriRUR/Game/Network/Hosting.h"
#include "games/RoriRUR/Game/Network/MultiplayerSettings.h"
#include "race/Game/KelvoGame.h"
#include "platform/engine/services/matchmaking.h"
#include "race/Game/KelvoGameHooks.h"
#include "race/Game/NetGameModeNames.h"
#include "race/Network/NetGameInitInfo.h"

namespace {

// The one code for which OnNetworkError leaves a running race alone. Unless the
// single-to-multiplayer manager takes it, the code still sets m_NetworkErrorRaised and reaches the
// base class.
constexpr int kInvitesNoNetworkError = 23;
constexpr int kInvitesYesNoButtons = 0;
constexpr int kInvitesOkButton = 1;
constexpr int kInvitesInfoDialogType = 0;
constexpr int kInvitesInternetMenuStartState = 6;
// Written by position: OnCreateInternetGame stores entry i as setting i, so the order here must
// follow the setting indices. If kValueCount grows, the missing entries become 0 without a compile
// error.
constexpr int32_t kInvitesInternetServerValues[IMultiplayerServerSettings::kValueCount] = {1, 5, 1, 2, 1};
constexpr const char* kInvitesWarningTitle = "&MenuDlg_WarningTitle&";
constexpr const char* kInvitesChatRestrictionText = "&Dlg_ChatRestriction_Info&";
constexpr const char* kInvitesRatingRestrictionText = "&Dlg_RatingRestriction_Info&";
constexpr const char* kInvitesErrorTitle = "&InviteError_Title&";

// Without the tools object the key itself is returned, widened character by character. That is
// enough for plain ASCII keys such as the ones above.
std::wstring InvitesText(const char* key) {
  if (!g_pTools) return std::wstring(key, key + std::strlen(key));
  const qrv::wstring translated = g_pTools->TranslateText(key);
  return std::wstring(translated.c_str(), translated.length());
}

CRTTI* InvitesFindClass(const char* className) {
  return g_pClassLookup ? g_pClassLookup->FindClass(className) : engine::rtti::FindClassByName(className);
}

bool InvitesIsOfClass(const IGSObject* object, const char* className) {
  CRTTI* record = InvitesFindClass(className);
  return object && record && object->GetRTTI()->FromClass(record);
}

// The first live object of the class: the race mode and the modules come and
// go with levels, so they are looked up rather than remembered.
IGSObject* InvitesFindLive(const char* className) {
  // Each call walks the engine's whole object list until the first match. An unregistered class
  // yields null, the same result as a class with no live object.
  CRTTI* record = InvitesFindClass(className);
  if (!record) return nullptr;
  for (IGSObject* object : engine::ObjectManager().GetObjects()) {
    if (object->GetRTTI()->FromClass(record)) return object;
  }
  return nullptr;
}

IKelvoRaceMode* InvitesRaceMode() {
  return dynamic_cast<IKelvoRaceMode*>(InvitesFindLive(kelvo_hooks::kRaceModeClassName));
}

IKelvoMenuScreens* InvitesMenuScreens() { return dynamic_cast<IKelvoMenuScreens*>(g_GameMenuModules.mainMenuModule); }

// The screen must pass the class check by name and also implement the interface. Callers therefore
// treat null as "some other screen is showing".
IKelvoMenuScreen* InvitesScreenOfClass(IGSObject* screen, const char* className) {
  return InvitesIsOfClass(screen, className) ? dynamic_cast<IKelvoMenuScreen*>(screen) : nullptr;
}

bool InvitesLevelRuns() { return g_BrimelGameState.activeGameModule != nullptr; }

// A name the object's class does not register is skipped silently, so a misspelled one cancels
// nothing.
void InvitesCancelMethod(IGSObject* object, const char* name) {
  if (!object) return;
  if (const CRTTIVoidMethod* method = object->GetRTTI()->FindMethod(name)) object->DisableCallMethod(method);
}

}  // namespace

// The session must point to at least kSessionRecordSize bytes: no length comes with it and the
// whole record is copied. A null session, or a user outside 0..kUserCount-1, is dropped before
// anything is queued or stored.
void KelvoGame::OnInviteAccepted(const uint8_t* session, int userIndex) {
  if (!session || userIndex < 0 || userIndex >= engine::platform::kUserCount) return;
  engine::platform::Event event;
  event.kind = engine::platform::EventKind::kInviteAccepted;
  event.a = userIndex;
  event.session.assign(session, session + kSessionRecordSize);
  // A true return ends this call, so the invitation members below are written only when the event
  // was not queued. The event carries its own copy of the session and does not depend on the
  // caller's buffer.
  if (PostToMainThread(event)) return;
  // Until the start screen is done the invitation is only parked, and OnFrame replays it later.
  // There is one slot: a second invitation arriving meanwhile overwrites the first.
  if (!g_bIntroStartScreenDone) {
    std::memcpy(m_PendingInvite.data(), session, kSessionRecordSize);
    m_PendingInviteUser = userIndex;
    m_InvitationPending = true;
    if (auto* intro = dynamic_cast<IntroModule*>(g_BrimelGameState.introModule)) {
      intro->SetInvitationUser(userIndex);
      intro->OnInitialSequenceBreak();
    }
    return;
  }
  // Cleared before anything else is tried, because OnFrame replays the parked invitation in every
  // frame in which this flag is still set.
  m_InvitationPending = false;
  std::memcpy(m_InviteSession.data(), session, kSessionRecordSize);
  m_InviteUserIndex = userIndex;
  m_InvitePending = true;
  m_InviteReady = false;
  LoadGameTexts();
  const CPlatformService& platform = engine::Platform();
  // With nobody signed in this is -1. As userIndex was checked to be 0 or more, the two can never
  // match and the question is asked.
  const int current = platform.IsCurrentUserValid() ? platform.GetCurrentUser() : -1;
  // Nobody signed in, or somebody else: the player chooses first.
  if (current != userIndex) {
    AskInvitationQuestion();
    return;
  }
  // A running level asks for confirmation first. After a sign-in change that step is skipped and
  // the invitation goes on below.
  if (InvitesLevelRuns() && !m_SignInChanged) {
    ShowConfirmInvitationDialog();
    return;
  }
  if (g_GameMenuModules.mainMenuModule) {
    IKelvoMenuScreens* screens = InvitesMenuScreens();
    IKelvoMenuScreen* garage =
        screens ? InvitesScreenOfClass(screens->GetCurrentScreen(), kelvo_hooks::kGarageMenuClassName) : nullptr;
    // An open garage is closed before the invitation is confirmed. The early return after the menu
    // refresh then keeps OnInvitationConfirmed from running a second time at the end of the
    // method.
    if (garage) {
      garage->CloseScreen();
      OnInvitationConfirmed();
    }
    RefreshCommonMenu();
    if (garage) return;
    // The running level waits behind the menu while the invitation is taken.
    if (!g_GameMenuModules.mainMenuModule->IsActiveOnModule()) PauseActiveGame(false);
  }
  OnInvitationConfirmed();
}

void KelvoGame::ReplayPendingInvitation() {
  // OnInviteAccepted may copy its argument back into m_PendingInvite. Passing a local copy keeps
  // source and destination of that memcpy apart.
  const SessionRecord record = m_PendingInvite;
  OnInviteAccepted(record.data(), m_PendingInviteUser);
}

void KelvoGame::AskInvitationQuestion() {
  const char* text = "&X_ConfirmInvitationProfileMMenu_Dlg&";
  if (InvitesLevelRuns()) {
    text = IsNetGame() ? "&X_ConfirmInvitationProfileM_DlgQuestion&" : "&X_ConfirmInvitationProfileS_DlgQuestion&";
  }
  // Stays set when the box could not be shown, and OnFrame then asks again each frame until it is.
  // The text is chosen anew each time, so a level that starts or ends in between changes the
  // wording as well.
  m_InvitationQuestionPending =
      !ShowMessageBox(0, kInviteQuestionBoxKind, kInvitesWarningTitle, text, kInvitesYesNoButtons);
}

// What an earlier sign-in change, lost connection or network error left behind is cleared first,
// so AcceptInvitation starts without it.
void KelvoGame::OnInvitationConfirmed() {
  m_SignInChanged = false;
  m_ConnectionLostPending = false;
  ResetNetworkErrorState(true);
  AcceptInvitation();
}

void KelvoGame::DeclineInvitation() {
  BrimelGame::DeclineInvitation();
  m_InvitationQuestionPending = false;
  m_InvitationPending = false;
}

// Uses the same base-class decline as DeclineInvitation, but resets the ready flag instead of the
// question still waiting to be shown.
void KelvoGame::CancelInvitation() {
  BrimelGame::DeclineInvitation();
  m_InviteReady = false;
  m_InvitationPending = false;
}

void KelvoGame::SetServerDescription(const uint8_t* session) {
  // The old record is freed before the new one is copied, so the argument must not point into the
  // current description. Null simply leaves no description.
  m_ServerDescription.reset();
  if (!session) return;
  m_ServerDescription = std::make_unique<SessionRecord>();
  std::memcpy(m_ServerDescription->data(), session, kSessionRecordSize);
}

void KelvoGame::OnServerFound(const uint8_t* session) {
  if (!session) return;
  int32_t kind = 0;
  // The record starts with its kind as a 32-bit integer. It is copied out because a byte pointer
  // need not be aligned for an int32_t. A record of another kind is ignored and the earlier
  // description stays.
  std::memcpy(&kind, session, sizeof(kind));
  if (kind != kServerFoundRecordKind) return;
  SetServerDescription(session);
  // Hands over the copy kept in m_ServerDescription, not the caller's buffer. The pointer is valid
  // here because session was checked above.
  engine::HandFoundServer(m_ServerDescription->data(), kSessionRecordSize, 0, 0);
}

void KelvoGame::ReleaseMpFromSpManagerForMultiplayer() {
  // Only an existing manager is stopped and announced. Without one, neither the presentation
  // service nor matchmaking hears of an end.
  if (!FindMpFromSpManager()) return;
  StopMpFromSpManager(false);
  engine::NotifyPresentationService("MpFromSpStopped");
  engine::Matchmaking().Notify(engine::matchmaking::Notice::kTakeoverEnd);
}

void KelvoGame::OnLoadMultiplayerMap(int mapId, int track, int gameMode, int extra) {
  // Runs ahead of the base class, so that the manager is already stopped when the map load begins.
  // OnServerLevel keeps the same order.
  ReleaseMpFromSpManagerForMultiplayer();
  BrimelGame::OnLoadMultiplayerMap(mapId, track, gameMode, extra);
}

void KelvoGame::OnServerLevel(const std::string& levelPath, uint32_t checksum) {
  ReleaseMpFromSpManagerForMultiplayer();
  BrimelGame::OnServerLevel(levelPath, checksum);
}

// A client's game is the server's one level: its own copy must never
// overwrite the map list the player's own server rotates through.
IGSObject* KelvoGame::MakeJoinedGameInfo(const std::string& levelPath) {
  return NetGameInitInfo::FromSingleLevel(levelPath, kNetGameModeNone, 0);
}

void KelvoGame::OnNetworkError(int code, const char* text) {
  engine::platform::Event event;
  event.kind = engine::platform::EventKind::kNetworkError;
  event.a = code;
  // A null text becomes an empty one, since a string cannot be assigned from a null pointer.
  event.text = text ? text : "";
  if (PostToMainThread(event)) return;
  IMpFromSpManager* manager = FindMpFromSpManager();
  // A manager that has started (main state not 0) but is not yet in multiplayer (state 1) takes
  // the error alone: the race, the raised flag and the base class see nothing of it. With states 2
  // and 0 the manager gets it; with 2 and 1 the race does.
  if (manager && manager->GetMainState() != 0 && manager->GetMultiplayerState() != 1) {
    manager->OnNetworkEvent(code);
    return;
  }
  IKelvoRaceMode* mode = code != kInvitesNoNetworkError ? InvitesRaceMode() : nullptr;
  if (mode) {
    // The code is stored before the race is ended, so it is already in place while EndNetworkRace
    // runs.
    mode->SetNetworkErrorCode(code);
    mode->EndNetworkRace(0);
    // Cancels the level change that may still be due after the race end. The spelling must match
    // the registered method name, or the lookup finds nothing and the call stays scheduled.
    InvitesCancelMethod(dynamic_cast<IGSObject*>(mode), "DefferedNextLevelAfterRaceEnd");
    mode->ClearOnlineFlag();
    ILevel* module = g_BrimelGameState.activeGameModule;
    if (InvitesIsOfClass(module, kelvo_hooks::kNetModuleClassName)) InvitesCancelMethod(module, "LevelEnd");
  }
  m_NetworkErrorRaised = true;
  BrimelGame::OnNetworkError(code, text);
}

// Never creates the manager; null means there is none, or that the object lacks the interface. Use
// GetMpFromSpManager where it should come into being.
IMpFromSpManager* KelvoGame::FindMpFromSpManager() const { return dynamic_cast<IMpFromSpManager*>(m_MpFromSpManager); }

// Creates the manager on first use and keeps it. An unknown class leaves the slot empty, so the
// next call tries again; callers must still expect null.
IMpFromSpManager* KelvoGame::GetMpFromSpManager() {
  if (!m_MpFromSpManager) {
    if (CRTTI* record = InvitesFindClass(kelvo_hooks::kMpFromSpManagerClassName)) {
      m_MpFromSpManager = CreateObject(record, true, nullptr);
    }
  }
  return FindMpFromSpManager();
}

void KelvoGame::StopMpFromSpManager(bool reload) {
  if (IMpFromSpManager* manager = FindMpFromSpManager()) manager->Stop(reload);
}

void KelvoGame::OnMakeMpFromSpDecision(int unused) {
  (void)unused;
  IMpFromSpManager* manager = FindMpFromSpManager();
  // The decision only advances while a race mode object is alive.
  if (manager && InvitesRaceMode()) manager->DecisionStep();
}

void KelvoGame::OnMpFromSpServerReload() {
  // The reload is scheduled by method name after a delay, not done here.
  // ForceReloadMpFromSpManager looks the manager up again when it runs, as it may be gone by then.
  if (const CRTTIVoidMethod* method = GetRTTI()->FindMethod("ForceReloadMpFromSpManager")) {
    CallMethodIn(method, kMpFromSpReloadDelaySeconds);
  }
}

void KelvoGame::ForceReloadMpFromSpManager() {
  IMpFromSpManager* manager = FindMpFromSpManager();
  if (!manager) return;
  // Set before Stop, so the flag already holds when the manager shuts down.
  manager->SetReloadFlag(true);
  manager->Stop(true);
}

void KelvoGame::HandleMpFromSpNotEnoughPlayers() {
  if (IMpFromSpManager* manager = FindMpFromSpManager()) manager->NotEnoughPlayersStep();
}

void KelvoGame::SetMpFromSpGameMode(int mode) {
  if (IMpFromSpManager* manager = FindMpFromSpManager()) manager->SetGameMode(mode);
}

// Asking does not create the manager, unlike IsMpFromSpSystemInMPMode and GetMpFromSpOption.
bool KelvoGame::IsMpFromSpSystemStarted() {
  IMpFromSpManager* manager = FindMpFromSpManager();
  return manager && manager->GetMainState() != 0;
}

bool KelvoGame::IsMpFromSpSystemInMPMode() {
  IMpFromSpManager* manager = GetMpFromSpManager();
  // Without the manager nothing can hold the game back in single player.
  if (!manager) return true;
  return manager->GetMainState() != 0 && manager->GetMultiplayerState() == 1;
}

int KelvoGame::GetMpFromSpOption() {
  if (!GetMpFromSpManager()) return 0;
  return g_pSettings ? g_pSettings->m_MpFromSpOption : 0;
}

void KelvoGame::ResumeMpFromSpDecision() {
  IMpFromSpManager* manager = FindMpFromSpManager();
  // An answer is passed on only while the manager waits for one, so a late or repeated box result
  // does nothing.
  if (manager && manager->IsWaitingForDecision()) manager->OnDecision(1);
}

void KelvoGame::ShowChatRestrictionMessage() {
  ShowMessageBox(0, kChatRestrictionBoxKind, kInvitesWarningTitle, kInvitesChatRestrictionText, kInvitesOkButton);
}

void KelvoGame::ShowParentalMessage() {
  // An information only: nobody answers it.
  auto* menu = dynamic_cast<IMenuPlatformDialogs*>(g_GameMenuModules.mainMenuModule);
  if (!menu) return;
  // The rating restriction wins when both apply. The chat text is the fallback for every other
  // case.
  const bool rating = engine::Platform().IsRatingRestricted();
  const char* textKey = rating ? kInvitesRatingRestrictionText : kInvitesChatRestrictionText;
  const char* titleKey = rating ? kInvitesErrorTitle : "";
  menu->ShowYesNoDialog(kInvitesInfoDialogType, InvitesText(titleKey), InvitesText(textKey), this, nullptr, nullptr,
                        nullptr);
}

// A rating restriction refuses everything online, while a chat restriction counts only if chat is
// needed. A player restricted in chat alone gets true for needChat false and false for needChat
// true.
bool KelvoGame::HasOnlinePermission(bool needChat) const {
  const CPlatformService& platform = engine::Platform();
  if (platform.IsRatingRestricted()) return false;
  return !(needChat && platform.IsChatRestricted());
}

void KelvoGame::RefreshCommonMenu() {
  IKelvoMenuScreens* screens = InvitesMenuScreens();
  if (!screens) return;
  if (IKelvoMenuScreen* common = InvitesScreenOfClass(screens->GetCommonScreen(), kelvo_hooks::kCommonMenuClassName)) {
    common->Refresh();
  }
}

void KelvoGame::OnMessageBoxResult(int boxKind, int result) {
  switch (boxKind) {
    case kInviteQuestionBoxKind:
      if (result == 0) {
        OnYesFromConfirmInvitationDialog();
      } else if (result == 1 || result == -1) {
        OnNoFromConfirmInvitationDialog();
      }
      break;
    case kContentAddedBoxKind:
      if (result == 0) {
        if (const CRTTIVoidMethod* method = GetRTTI()->FindMethod("SwitchMenuOnUserStateChangedNoDialog")) {
          // The menu switch is put off to the end of the frame instead of running inside this
          // handler.
          CallOnFrameEnd(CRTTIVoidFunctor(static_cast<IGSObject*>(this), method));
        }
      }
      break;
    case kMpFromSpDecisionBoxKind:
      if (result == 0) {
        ResumeMpFromSpDecision();
      } else if (IMpFromSpManager* manager = FindMpFromSpManager(); manager && manager->IsWaitingForDecision()) {
        manager->OnDecision(0);
      }
      break;
    case kChatRestrictionBoxKind:
      // The result is not looked at: closing this box in any way lets a waiting decision go on.
      ResumeMpFromSpDecision();
      break;
    default:
      break;
  }
  // The base class gets every result, including the kinds handled above.
  BrimelGame::OnMessageBoxResult(boxKind, result);
}

void KelvoGame::OnCreateInternetGame() {
  auto* serverSettings = dynamic_cast<IMultiplayerServerSettings*>(m_ServerSettings);
  // The order matters: the fixed values go into the server settings first, are then copied to the
  // profile's rules and handed to the menu, and only then saved. Hosting comes last, when all of
  // these agree.
  if (serverSettings) {
    for (int i = 0; i < IMultiplayerServerSettings::kValueCount; ++i) {
      serverSettings->SetValue(i, kInvitesInternetServerValues[i]);
    }
  }
  // The hosted server plays by the profile's rules: these become them.
  if (MultiplayerServerSettings* rules = ProfileServerSettings()) {
    rules->CopyFrom(dynamic_cast<const MultiplayerServerSettings*>(m_ServerSettings));
  }
  auto* hosting = dynamic_cast<IKelvoMenuHosting*>(g_GameMenuModules.mainMenuModule);
  if (hosting) hosting->TakeServerSettings(serverSettings);
  SaveSettingsNow();
  SetMenuStartState(kInvitesInternetMenuStartState);
  // The game hosts itself: the menu only shows what comes of it.
  hosting::HostNetGame("", false, true, 1, "");
}

void KelvoGame::OnFrame() {
  BrimelGame::OnFrame();
  UpdateFrameManagers(g_KelvoManagers.achievementsManager);
  // Both conditions are needed: replaying before the start screen is done would only park the same
  // invitation again.
  if (m_InvitationPending && g_bIntroStartScreenDone) ReplayPendingInvitation();
  UpdateFrameManagers(g_KelvoManagers.leaderboardStatistics);
  // Made only once the platform offers matchmaking: without it a race stays
  // single-player and nothing need look for sessions.
  IMpFromSpManager* manager = FindMpFromSpManager();
  // A manager made here gets its first Update in this same frame. Once it exists it is updated
  // every frame, whether or not the service is still available.
  if (!manager && engine::Matchmaking().IsServiceAvailable()) manager = GetMpFromSpManager();
  if (manager) manager->Update();
  if (m_InvitationQuestionPending) AskInvitationQuestion();
  if (m_RouteRecording) RecordRoute();
}

// True means the manager has taken the error. Unlike OnNetworkError, this refuses types 19 and 21:
// with main state 2 and multiplayer state 0, type 5 goes to the manager and type 19 returns false.
bool KelvoGame::TakeNetworkErrorForMpFromSp(int type) {
  // Errors 19 and 21 are the menus' own; a manager inside a multiplayer race
  // leaves its errors to the race.
  IMpFromSpManager* manager = FindMpFromSpManager();
  if (!manager || manager->GetMainState() == 0 || manager->GetMultiplayerState() == 1 || type == 19 || type == 21) {
    return false;
  }
  manager->OnNetworkEvent(type);
  return true;
}
