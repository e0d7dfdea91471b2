#pragma once
// What the game sees of the profile dashboard: the front-end object that opens
// message boxes and shows the player's profile. Which dashboard runs depends
// on the platform; the game creates it by class name and reaches it only
// through these interfaces, asking for each kind with dynamic_cast.

#include <cstdint>
#include <string>

class IDashboardMsgBoxOwner {
 public:
  virtual ~IDashboardMsgBoxOwner() = default;
  // A box the dashboard opened for this owner was closed with a result; an
  // owner that opened none has nothing to do.
  virtual void OnMessageBoxResult(int boxKind, int result) {
    (void)boxKind;
    (void)result;
  }
};

class IDashboardOwner : public IDashboardMsgBoxOwner {
 public:
  // The dashboard opened for the user; true when the owner handled it.
  virtual bool OnSystemUiOpened(int userIndex) = 0;
  virtual void OnSystemUiClosed() = 0;
};

class IDashboard {
 public:
  virtual ~IDashboard() = default;
  // Boxes and notices of the dashboard go to this owner.
  virtual void SetOwner(IDashboardOwner* owner) = 0;
  // A box of the caller's type with its texts; no second button text: one
  // button. The answer goes to the receiver. False when none could open.
  virtual bool ShowMessageBox(int type, const std::wstring& title, const std::wstring& text,
                          const std::wstring& firstButton, const std::wstring& secondButton, int kind,
                          IDashboardMsgBoxOwner* receiver) {
    (void)type, (void)title, (void)text, (void)firstButton, (void)secondButton, (void)kind, (void)receiver;
    return false;
  }
  virtual void ShowSignIn(int value) { (void)value; }
  virtual void ShowGamerProfile(uint32_t idLow, uint32_t idHigh) { (void)idLow, (void)idHigh; }
  // A request only the platform's own dashboards serve.
  virtual void ShowPlatformUi(int value) { (void)value; }
};

// A dashboard drawn by the platform over the game: it must know when the
// platform's own overlay comes and goes.
class IExternalDashboard {
 public:
  virtual ~IExternalDashboard() = default;
  virtual void OnSystemUiOpened() = 0;
  virtual void OnSystemUiClosed() = 0;
};

// The kinds below are drawn by the game itself; the game keeps a view of each
// so the screens that use them need no cast of their own. A dashboard
// without some of the operations leaves them doing nothing.
class IInternalDashboard {
 public:
  virtual ~IInternalDashboard() = default;
  // The notification strip with the text for that long (6 s when negative).
  virtual void ShowNotification(const std::wstring& text, float seconds) { (void)text, (void)seconds; }
  // Runs the dashboard's "Reactivate" when it is open; nothing when closed.
  virtual void RequestReactivate() = 0;
  virtual void UpdateScreenSize() {}
  // The screens are laid out again for a new resolution.
  virtual void RescaleUi() {}
};

class IFullInternalDashboard {
 public:
  virtual ~IFullInternalDashboard() = default;
  // The dashboard's first screen: the player's own when signed in, else the sign-in.
  virtual void OpenDashboard() {}
};

// The game tells the dashboard that another profile became the active one.
class IDashboardProfileEvents {
 public:
  virtual ~IDashboardProfileEvents() = default;
  virtual void OnProfileChanged() = 0;
};

// A dashboard that shows the "saving, do not switch off" layer while any
// timed request stands. Save code may call from its own thread; handles are
// never reused.
class ISaveNotificationDashboard {
 public:
  virtual ~ISaveNotificationDashboard() = default;
  // 0 s or less: stands until updated or cleared.
  virtual uint32_t AddSaveNotification(float seconds) {
    (void)seconds;
    return 0;
  }
  virtual void ClearSaveNotifications() {}
  // A time already past (or 0) removes the request.
  virtual void UpdateSaveNotification(uint32_t handle, float seconds) { (void)handle, (void)seconds; }
  virtual void UpdateNotificationState() {}
  virtual void OnSaveNotificationIdle() {}
};

// A dashboard that opens a player's gamer profile ("DashboardGamerProfile.xui").
class IGamerProfileDashboard {
 public:
  virtual ~IGamerProfileDashboard() = default;
  virtual void ShowGamerProfile(uint64_t playerId) = 0;
};
