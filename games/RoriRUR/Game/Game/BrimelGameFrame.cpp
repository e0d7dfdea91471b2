// The game object's frame: the overlay queue, the frame time, a multiplayer
// map the platform asked for, and the prompts that platform events left
// behind. Events only set flags; the frame opens the boxes, where the menu
// and the dashboard can take them, and a box that cannot open now is tried
// again next frame.

#include <string>

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Game/FrontEndModules.h"
#include "games/RoriRUR/Game/Levels/LevelContentInfo.h"
#include "games/RoriRUR/Game/Game/PlatformDialogHosts.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "platform/engine/media/game_requests.h"
#include "platform/engine/services/platform_events.h"
#include "platform/engine/level/level.h"
#include "platform/engine/services/tools.h"

namespace {

// These are keys, not texts: FrameTranslate resolves them again at each try to open a box, so no
// translated text is kept from one frame to the next.
constexpr const char* kStorageUnpluggedTitle = "&X_StorageDevice_UnpluggedTitle&";
constexpr const char* kWarningTitle = "&MenuDlg_WarningTitle&";
constexpr const char* kProfileRetry = "&X_StorageDeviceProfile_NotPresent_Retry&";
constexpr const char* kProfileContinue = "&X_StorageDeviceProfile_NotPresent_Cont&";
constexpr const char* kNetErrorTitle = "&NetError_Title&";

// Requested game-mode numbers by mode index; the first match counts.
constexpr int kFrameModeNumbers[] = {0, 1, 0, 2, 3, 0, 0};
// Lies past the last index of the table, 6, so callers can tell it from a real match.
constexpr int kFrameUnknownModeIndex = 8;

// A null key gives an empty text. Before the tools exist the key itself is widened character by
// character, so a box opened that early shows the raw key instead of failing.
std::wstring FrameTranslate(const char* key) {
  if (!key) return {};
  if (!g_pTools) return std::wstring(key, key + std::char_traits<char>::length(key));
  const qrv::wstring text = g_pTools->TranslateText(key);
  return std::wstring(text.c_str(), text.length());
}

}  // namespace

// A level counts as running while a game module is active; the storage prompts choose their
// wording by this.
bool BrimelGame::IsLevelRunning() { return g_BrimelGameState.activeGameModule != nullptr; }

bool BrimelGame::IsInNetworkGame() const { return IsNetGame(); }

// Searches the table from the front, so mode 2 gives index 3 and mode 3 gives index 4. Mode 0
// stands at four places and gives index 0. A number that is not in the table, such as 5 or the
// cleared value -1, gives 8.
int BrimelGame::MpModeIndexOfGameMode(int gameMode) {
  for (int index = 0; index < static_cast<int>(std::size(kFrameModeNumbers)); ++index) {
    if (kFrameModeNumbers[index] == gameMode) return index;
  }
  return kFrameUnknownModeIndex;
}

// A game without the content service knows no map by id.
std::string BrimelGame::LookUpMapName(int mapId) const {
  if (!g_pSettings || !g_pSettings->m_ContentService) return {};
  return g_pSettings->m_ContentService->GetMapName(mapId);
}

// Runs the frame's work in a fixed order: time first, then a requested map, then the prompts, and
// after them the flags that live for one frame. Code that reads those flags has to run before they
// are cleared in the middle of this method.
void BrimelGame::OnFrame() {
  ProcessPauseQueue();
  const uint32_t tick = GetTickCount();
  const EngineVariable timeScale = engine::GetEngineVariable("TimeScale");
  // Time stands still for a float variable of exactly zero; a variable of another kind leaves the
  // clock running.
  const bool stopped = timeScale.kind == EngineVariable::Kind::Float && timeScale.floatValue == 0.0f;
  // The subtraction is unsigned, so a tick count that wrapped round has to give 0 and not a huge
  // step. From 1000 to 1016 the frame takes 16 ms; from 1000 to 5 it takes 0.
  m_FrameTimeMs = (tick < m_LastFrameTickMs || stopped) ? 0 : tick - m_LastFrameTickMs;
  // Stored while time is stopped too, so the first frame after a stop measures one frame and not
  // the whole pause.
  m_LastFrameTickMs = tick;
  if (HasPendingMultiplayerMap()) StartRequestedMultiplayerMap();
  ShowStoragePrompts();
  ShowProfilePrompts();
  if (m_SettingsSaveRequested) SaveSettingsWhenIdle();
  if (m_ConfirmDialogOpen) RepeatConfirmInvitationDialog();
  // Events of one frame.
  m_SignInChanged = false;
  m_CableUnpluggedEvent = false;
  m_NetErrorRaised = false;
  m_HandlingProfileChange = false;
  if (m_SwitchMenuOnUserStateChange) SwitchMenuOnUserStateChangedNoDialog();
  if (m_PendingNetErrorDialog && !IsMenuScreenInTransition()) HandleNetworkError();
  // The flag is cleared even when the dashboard module offers no save notice, so hiding is tried
  // once.
  if (m_SaveNotificationShown) {
    if (auto* notice = dynamic_cast<ISaveNotice*>(g_GameMenuModules.saveNotificationDashboard)) {
      notice->ShowSaveNotice(false, 0.0f);
    }
    m_SaveNotificationShown = false;
  }
  if (HasLoadingInfoChanged()) RefreshLoadingInfo();
  if (m_DashboardPausePending) PauseForDashboard();
  // Zero means that no retry is scheduled; otherwise the tick has to be past the stored one, not
  // equal to it.
  if (m_ContentCorruptedRetryTick != 0 && tick > m_ContentCorruptedRetryTick) OnContentCorrupted();
  if (m_FullSettingsLoadPending) {
    // Cleared before the load, so a request raised while the settings load stays set for the next
    // frame.
    m_FullSettingsLoadPending = false;
    if (g_pSettings) g_pSettings->LoadSettings(true);
  }
  // The flag holds the outcome of the last try: it stays set while the box cannot open and drops
  // once it does.
  if (m_ConnectionLostDialogFailed) {
    m_ConnectionLostDialogFailed =
        !ShowMessageBox(1, 0, kNetErrorTitle, "&NetError_ConnToXboxLiveHasBeenLost&", 1);
  }
}

// Takes the request apart into map, track and mode. The three values must be read before the loop
// below overwrites them.
void BrimelGame::StartRequestedMultiplayerMap() {
  const int mapId = m_PendingMpMap[0];
  const int track = m_PendingMpMap[1];
  const int modeIndex = MpModeIndexOfGameMode(m_PendingMpMap[2]);
  const std::string mapName = LookUpMapName(mapId);
  // The request is wiped before the map name is checked, so a map that cannot be found raises one
  // error and not one in each frame. A missing content service also ends in that error, because
  // the name is then empty.
  for (int32_t& value : m_PendingMpMap) value = -1;
  if (mapName.empty()) {
    OnNetworkError(11, "[BrimelGame::OnFrame] Wrong map");
    return;
  }
  // Starting the map needs the multiplayer session framework's server
  // description and the level loading of a network game.
  (void)track;
  (void)modeIndex;
}

void BrimelGame::ShowStoragePrompts() {
  // The two load errors share one slot per frame, and the save error goes first. If both are
  // pending, the level error waits at least until the frame after the first box has opened.
  if (m_SaveLoadErrorPending) {
    if (ShowMessageBox(0, 4, kStorageUnpluggedTitle, "&ERROR_LOADING_SG_FROM_STORAGEDEVICE&", 1)) {
      m_SaveLoadErrorPending = false;
    }
  } else if (m_LevelLoadErrorPending) {
    if (ShowMessageBox(0, 8, kStorageUnpluggedTitle, "&ERROR_LOADING_LEVEL_FROM_STORAGEDEV&", 1)) {
      m_LevelLoadErrorPending = false;
    }
  }
  // ProfileSpaceCheck answers -1 when nobody is signed in, so the result has to be compared with
  // zero; used as a plain condition, -1 would count as enough room.
  if (m_ProfileSaveRetry &&
      (engine::Platform().IsProfileStorageReady() || ProfileSpaceCheck(m_ProfileSaveToDevice) > 0)) {
    m_ProfileSaveRetry = false;
  }
  if (m_StorageRemovedPending) {
    // In a network game, or with an invitation ready, the prompt is dropped and not postponed: it
    // does not come back when the session ends.
    if (IsInNetworkGame() || IsInviteReady()) {
      m_StorageRemovedPending = false;
    } else {
      const char* text = IsLevelRunning() ? "&X_StorageDevice_UnpluggedMsg_2&" : "&X_StorageDevice_UnpluggedMsg&";
      if (ShowMessageBox3(kProfileContinue, 1, kStorageUnpluggedTitle, text, "&MenuYes&")) {
        m_StorageRemovedPending = false;
      }
    }
  }
  // A choice asked for while a dialog closed opens once the dialog is gone;
  // a platform with nothing to choose from forgets it.
  if (m_DeviceSelectionPending && !IsLevelLoading()) {
    // Cleared before the platform is asked, so the choice is requested once; unlike the boxes, it
    // is not repeated if nothing comes of it.
    m_DeviceSelectionPending = false;
    if (CanSelectStorageDevice()) engine::Platform().ReselectStorageDevice();
  }
  if (m_NoDevicePending && ShowMessageBox(0, 0, kWarningTitle, "&StorageDevice_NoDevice_$&", 1)) {
    m_NoDevicePending = false;
  }
  if (m_NoStorageSelectedPending) {
    if (IsInNetworkGame() || IsInviteReady()) {
      m_NoStorageSelectedPending = false;
    } else if (ShowMessageBox3(kProfileContinue, 2, kWarningTitle, "&X_StorageDevice_SelectedNoDevice&",
                               "&MenuYes&")) {
      m_NoStorageSelectedPending = false;
    }
  }
}

// Both prompts read m_ProfileFull. The missing-profile prompt comes first and leaves the flag
// alone, so the read-error prompt can still choose its text by it and reset it.
void BrimelGame::ShowProfilePrompts() {
  if (m_ProfileMissingPending) {
    std::wstring text = FrameTranslate("&X_StorageDeviceProfile_NotPresent&");
    // Damage outranks a full device when both flags are set. The damage flag outlives the opening
    // of the box, since the answer still depends on it.
    if (m_ProfileDamaged) {
      text = FrameTranslate("&X_StorageDeviceProfile_Damaged&") + FrameTranslate("&X_StorageDeviceProfile_DamagedSignIn&");
    } else if (m_ProfileFull) {
      text = FrameTranslate("&X_StorageDeviceProfile_Full&");
    }
    // The box kind carries the situation to OnMessageBoxResult: 9 for a network game or offline
    // mode, 3 otherwise. The two kinds are handled differently there.
    const bool offline = IsInNetworkGame() || engine::Platform().IsOfflineMode();
    if (OpenMessageBox(0, FrameTranslate(kProfileContinue), offline ? 9 : 3, FrameTranslate(kWarningTitle), text,
                       FrameTranslate(kProfileRetry))) {
      m_ProfileMissingPending = false;
    }
  }
  if (m_ProfileReadErrorPending) {
    const char* text = m_ProfileFull ? "&X_StorageDeviceProfile_Full&" : "&StorageDevice_ReadProfileError_$&";
    if (ShowMessageBox3("&X_StorageDeviceProfile_NotPresent_Cont2&", 10, kWarningTitle, text,
                        "&X_StorageDeviceProfile_NotPresent_Retr2&")) {
      m_ProfileReadErrorPending = false;
      m_ProfileFull = false;
    }
  }
}

bool BrimelGame::ShowMessageBox(int flag, int boxKind, const char* titleKey, const char* textKey, int buttonSet) {
  return ShowMessageBoxTexts(buttonSet, boxKind, FrameTranslate(titleKey), FrameTranslate(textKey), flag);
}

bool BrimelGame::ShowMessageBoxTexts(int buttonSet, int boxKind, const std::wstring& title, const std::wstring& text,
                                     int flag) {
  std::wstring first;
  std::wstring second;
  // Button sets: 0 is yes and no, 2 is OK and cancel, 3 has no buttons, and other numbers give a
  // single OK. An empty text stands for a button that is not there.
  if (buttonSet == 0) {
    first = FrameTranslate("&MenuYes&");
    second = FrameTranslate("&MenuNo&");
  } else if (buttonSet == 2) {
    first = FrameTranslate("&MenuOK&");
    second = FrameTranslate("&MenuCancel&");
  } else if (buttonSet != 3) {
    first = FrameTranslate("&MenuOK&");
  }
  return OpenMessageBox(flag, second, boxKind, title, text, first);
}

bool BrimelGame::ShowMessageBox3(const char* secondKey, int boxKind, const char* titleKey, const char* textKey,
                                 const char* firstKey) {
  return OpenMessageBox(0, FrameTranslate(secondKey), boxKind, FrameTranslate(titleKey), FrameTranslate(textKey),
                        FrameTranslate(firstKey));
}

// The parameter order differs from that of both hosts: here the second button comes before the
// kind and the first one last. All the texts have the same type, so the compiler does not notice a
// swap. True means that a host took the box; callers keep their pending flag on false.
bool BrimelGame::OpenMessageBox(int flag, const std::wstring& second, int boxKind, const std::wstring& title,
                                const std::wstring& text, const std::wstring& first) {
  // A dashboard that draws the game's boxes itself takes them; the others
  // leave them to the platform.
  if (auto* boxes = dynamic_cast<IDashboardMessageBoxes*>(g_GameMenuModules.dashboard)) {
    return boxes->OpenMessageBox(boxKind, title, text, first, second, flag, this);
  }
  return engine::Platform().OpenMessageBox(this, boxKind, title, text, first, second, flag);
}

void BrimelGame::OnMessageBoxClosed(int boxKind, int result) { OnMessageBoxResult(boxKind, result); }

// Box kinds tie an answer to the prompt that asked: the number given at opening selects the case
// here. A new prompt that needs its answer handled needs its own number and case.
void BrimelGame::OnMessageBoxResult(int boxKind, int result) {
  // Results 0 and -1 are treated alike in the cases that test this.
  const bool first = result == 0 || result == -1;
  CPlatformService& platform = engine::Platform();
  switch (boxKind) {
    case 1:
      if (first) {
        PrepareProfileSave(true);
        // Cleared after PrepareProfileSave, so a prompt flag set during that call does not survive
        // it.
        m_StorageRemovedPending = false;
      } else if (auto* listener = dynamic_cast<ISaveStateListener*>(m_SaveStateListener)) {
        listener->SelectStorageDevice();
      }
      break;
    case 2:
      if (first) {
        PrepareProfileSave(true);
        m_NoStorageSelectedPending = false;
      }
      break;
    case 3:
    case 9: {
      // Read before the reset, because the branch below still needs it. The flag is reset for
      // whichever answer was given.
      const bool wasDamaged = m_ProfileDamaged;
      m_ProfileDamaged = false;
      if (!first) break;
      if (boxKind == 3 && wasDamaged) {
        if (auto* boxes = dynamic_cast<IDashboardMessageBoxes*>(g_GameMenuModules.dashboard)) boxes->OpenSignInScreen();
      } else if ((boxKind == 9 || !IsNetGame()) && g_pSettings) {
        SaveSettingsNow();
      }
      break;
    }
    case 4: m_SaveLoadErrorPending = false; break;
    case kSpaceCheckBoxKind: OnInsufficientSpaceDialogResult(result); break;
    case 7: OnNetworkErrorDialogClosed(); break;
    case 8: m_LevelLoadErrorPending = false; break;
    case 10:
      if (!first) break;
      if (m_ProfileResetDone) {
        platform.RetryProfileRead();
      } else {
        platform.SetProfileReadEnabled(false);
        // If reading still fails after being switched off, it is switched on again and the prompt
        // is raised anew, so the question returns in a later frame.
        if (platform.IsProfileReadFailing()) {
          platform.SetProfileReadEnabled(true);
          m_ProfileReadErrorPending = true;
        }
      }
      break;
    default: break;
  }
  // Applies to all box kinds, after their own case. It does not undo the switch-off of kind 10,
  // which happens for results 0 and -1.
  if (result == 1) platform.SetProfileReadEnabled(true);
}
