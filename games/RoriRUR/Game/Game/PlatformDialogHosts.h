#pragma once
// What the game object needs of the front end, the game modules and the
// dashboard while it answers platform events: message boxes, the menu's
// current screen, pausing for the dashboard, the confirm dialog of an
// invitation. The classes that offer these come with their own code; the game
// finds them (by class name or through the module set) and asks for each
// interface with dynamic_cast, so a missing one is skipped. Operations a
// class does not need answer false or do nothing.

#include <string>

inline constexpr const char* kNetGameModuleClassName = "BrimelModuleNet";

// Bits of IMenuScreenPlatform::GetScreenState.
inline constexpr int kScreenStateSettled = 0x2;
inline constexpr int kScreenStateChanging = 0x4;

class CRTTIVoidMethod;
class IDashboardMsgBoxOwner;
class IGSObject;

// A dashboard that opens message boxes for its owner.
class IDashboardMessageBoxes {
 public:
  virtual ~IDashboardMessageBoxes() = default;
  virtual bool OpenMessageBox(int boxKind, const std::wstring& title, const std::wstring& text,
                              const std::wstring& firstButton, const std::wstring& secondButton, int flag,
                              IDashboardMsgBoxOwner* owner) = 0;
  virtual void OpenSignInScreen() {}
};

// The save-state listener the game registers with the save manager.
class ISaveStateListener {
 public:
  virtual ~ISaveStateListener() = default;
  virtual bool HasActiveSave() const { return false; }
  virtual void SelectStorageDevice() {}
  // Writes the save it holds, if any.
  virtual void SaveHeld() {}
};

// The save-notification dashboard's notice.
class ISaveNotice {
 public:
  virtual ~ISaveNotice() = default;
  virtual void ShowSaveNotice(bool show, float time) = 0;
};

// The menu module's part in the platform dialogs.
class IMenuPlatformDialogs {
 public:
  virtual ~IMenuPlatformDialogs() = default;
  virtual IGSObject* GetCurrentMenuScreen() const { return nullptr; }
  virtual IGSObject* GetMainMenuScreen() const { return nullptr; }
  virtual bool IsMessageWindowVisible() const { return false; }
  virtual void CloseMessageWindow() {}
  virtual bool HasModalWindow() const { return false; }
  virtual bool IsProgressWindowVisible() const { return false; }
  virtual void ResetProgressWindowTimeout() {}
  virtual void OnSignInResult(int value) { (void)value; }
  virtual void RefreshProfile() {}
  virtual void Refresh() {}
  virtual void ReleaseCursor() {}
  virtual void SwitchToMainMenuScreen() {}
  virtual void SetBackgroundMode(int mode) { (void)mode; }
  virtual bool IsProfileUiAvailable() const { return false; }
  // The two-button dialog of an invitation: `shown` runs when it appears,
  // `yes` and `no` with the answer, each on `owner`. False when none opened.
  virtual bool ShowYesNoDialog(int type, const std::wstring& title, const std::wstring& text, IGSObject* owner,
                               const CRTTIVoidMethod* shown, const CRTTIVoidMethod* yes, const CRTTIVoidMethod* no) {
    (void)type, (void)title, (void)text, (void)owner, (void)shown, (void)yes, (void)no;
    return false;
  }
  virtual void CloseDialog() {}
  virtual void ClearDialogState() {}
  virtual void ShowPendingDialogAgain() {}
  // One of the menu's own prompts by number; false when it has none such or
  // cannot show it now.
  virtual bool ShowMenuBox(int box) { return (void)box, false; }
  // The platform's overlay closed; the main menu may go on with a choice
  // that waited for a sign-in.
  virtual void OnSystemUIClosed() {}
};

// A screen of the menu, as the platform dialogs see it.
class IMenuScreenPlatform {
 public:
  virtual ~IMenuScreenPlatform() = default;
  // Screen state: bit 1 settled, bit 2 changing; a screen in its transition
  // cannot take a network error yet.
  virtual int GetScreenState() const { return kScreenStateSettled; }
  virtual bool AcceptsNetworkErrors() const { return false; }
  virtual void ShowNetworkError(int code, const std::string& textKey) { (void)code, (void)textKey; }
  virtual void OnUnhandledNetworkError() {}
  virtual bool IsOnlineScreen() const { return false; }
  virtual void StartJoinCountdown(float seconds) { (void)seconds; }
  virtual void OnProfileChanged(bool changed) { (void)changed; }
  // The screen deals with a sign-in change itself (the menu stays on it).
  virtual bool HandlesProfileChange() const { return false; }
  virtual void CloseSelf() {}
  // The screen may be closed from outside (CloseSelf) when the game pauses.
  virtual bool AcceptsClose() const { return false; }
  virtual bool IsVisible() const { return false; }
  virtual bool IsShowingBox(int boxKind) const { return (void)boxKind, false; }
  virtual void ShowBox(int boxKind, const std::wstring& text) { (void)boxKind, (void)text; }
  virtual void HideProgressDialog() {}
  virtual void ShowTip(const std::wstring& text) { (void)text; }
};

// A process-wide manager that keeps per-profile state (the achievements):
// told when another profile has been loaded.
class IProfileRefreshedManager {
 public:
  virtual ~IProfileRefreshedManager() = default;
  virtual void RefreshForProfile() = 0;
};

// A game module that the dashboard pauses.
class IDashboardPausable {
 public:
  virtual ~IDashboardPausable() = default;
  virtual void RequestPause(bool pause) = 0;
  virtual void FreezeVehicleCamera(bool freeze) { (void)freeze; }
};

// The network game module's side of a lost connection.
class INetModuleErrors {
 public:
  virtual ~INetModuleErrors() = default;
  virtual void OnConnectionGone() {}
  virtual void OnNetworkError(int code, bool showDialog) { (void)code, (void)showDialog; }
};

// The fade-out module's fades.
class IFadeControl {
 public:
  virtual ~IFadeControl() = default;
  virtual void StopFade() {}
  virtual void ResetFade() {}
  // Fades out and then calls back the menu.
  virtual void FadeToMenu() {}
};

// The menu module's part when the player leaves for the main menu screen.
class IMenuLeaveHost {
 public:
  virtual ~IMenuLeaveHost() = default;
  // Kept on the main menu screen while it is hidden.
  virtual void KeepLeaveFlag(bool flag) = 0;
  // In the menus: the front end's packs, then the main menu screen (the
  // current screen leaves for it when it can).
  virtual void LeaveForMainMenuScreen() = 0;
  // The quit fade of a single-player level ends on the main menu screen.
  virtual void ShowMainMenuAfterQuit() = 0;
  // No fade to wait for: the quit fade's end at once.
  virtual void QuitLevelNow() = 0;
};
