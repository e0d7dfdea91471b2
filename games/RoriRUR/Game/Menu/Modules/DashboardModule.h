#pragma once
// The menu module that hosts the profile dashboard: its screens sorted into
// groups by drawing layer, the main screens' back stack, the message box and
// the notification strip. It is active only while the dashboard is open or a
// notification may show; while open it holds the mouse cursor and tells its
// owner (the game). It also answers the dashboard screens' questions about
// the profile and the online service: sign-in, the gamer name, messages and
// friends. The platform's variant supplies the owner and the screens.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/Game/Dashboard.h"
#include "games/RoriRUR/Game/Game/FrontEndModules.h"
#include "games/RoriRUR/Game/Menu/Screens/DashboardScreenLinks.h"
#include "games/RoriRUR/Game/Menu/Modules/MenuModule.h"

class IUIData;
class IUIScreen;
class UIDashboardScreen;
class UIScreen;

// The dashboard's screens by role; -1 until the variant registers them.
struct DashboardScreenIds {
  static constexpr int kCount = 19;
  static constexpr int kBackground = 0, kMain = 1, kSignIn = 2, kCreateProfile = 3, kEditProfile = 4,
                       kAgreement = 5, kMyProfile = 6, kGamerProfile = 7, kMessages = 8, kFriends = 9,
                       kPlayers = 10, kReconnect = 11, kMessage = 12, kMessageCompose = 13, kMsgBox = 14,
                       kNoScreen = 15, kNotification = 16, kSaveNotification = 17, kFade = 18;
  std::array<int, kCount> ids;
  DashboardScreenIds() { ids.fill(-1); }
  int operator[](int index) const { return index >= 0 && index < kCount ? ids[static_cast<size_t>(index)] : -1; }
};
extern DashboardScreenIds g_DashboardScreenIds;

// A message of the host's message service, copied whole.
struct DashboardMessage {
  static constexpr int kBytes = 1072;
  static constexpr int kTypeOffset = 8, kSenderOffset = 28, kReadOffset = 1068;
  static constexpr int kSenderIdOffset = 12, kTextOffset = 48, kTextChars = 160, kRepliedOffset = 1069;
  uint8_t bytes[kBytes] = {};
  uint32_t IdLow() const;
  uint32_t IdHigh() const;
  int Type() const;
  bool IsRead() const { return bytes[kReadOffset] != 0; }
  uint32_t SenderIdLow() const;
  uint32_t SenderIdHigh() const;
  bool IsReplied() const { return bytes[kRepliedOffset] != 0; }
  void SetReplied() { bytes[kRepliedOffset] = 1; }
  // The text, UTF-16LE in the record, ended by a zero unit or its room.
  std::wstring Text() const;
  // The sender's name, ended by its terminator or by the record's end.
  std::string Sender() const;
};

// Timed save-notification requests, each call whole under the list's lock.
class SaveNotificationQueue {
 public:
  int Add(float duration);
  void SetDuration(int id, float duration);
  void SetText(int id, const std::string& text);
  void RemoveExpired();
  bool GetFirst(std::string& text) const;
  // Seconds until the first timed entry runs out; -1 when none is timed.
  float GetShortestRemaining() const;
  void Clear();
  size_t Size() const;

 private:
  struct Entry {
    float start = 0.0f;
    float duration = 0.0f;
    std::string text;
  };
  static float Now();
  mutable std::mutex m_Lock;
  std::map<int, Entry> m_Entries;
  int m_nNextId = 1;
};

class DashboardModule : public MenuModule,
                        public IDashboardScreenHost,
                        public IDashboardProfileEvents,
                        public IUIResourceSource {
 public:
  static constexpr int kClassId = 0x22090;
  // Above the menus, below background loading and the fades.
  static constexpr int kUIOrder = 20;
  static constexpr uint32_t kModeNotification = 1u << 0;
  static constexpr uint32_t kModeOpen = 1u << 4;
  static constexpr int kTransitionNone = 0, kTransitionPush = 1, kTransitionPop = 2, kTransitionClose = 3,
                       kTransitionCloseAtOnce = 4;
  static constexpr int kGroupMain = 0, kGroupOverlay = 1, kGroupNotification = 2, kGroupOther = 3, kGroupNone = -1;
  static CRTTIGameScript<DashboardModule> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  DashboardModule();

  // Level and menu-module operations.
  void OnCreate() override;
  void OnActivate() override;
  void OnDeactivate() override;
  void RegisterUiElements() override;
  void OnUIPackLoading() override;
  void BindUIScreens() override;
  void OnUIUnloaded() override;
  int GetCursorLayer() const override { return 5; }
  int GetDialogLayer() const override { return 4; }
  void GetPasswordDialogLayout(std::string& out) const override { out = "MenuPasswordDialogGame.xui"; }
  // IUIResourceSource: the main-menu module asks for each kind.
  void GatherUIResources(std::vector<std::string>& list, int kind) override;

  // Own operations.
  virtual IDashboardOwner* GetOwner() const { return nullptr; }
  virtual IDashboardMsgBoxOwner* GetMessageBoxOwner() const { return nullptr; }
  virtual void OnDashboardOpened(bool open);
  virtual UIDashboardScreen* ShowScreen(int index, IUIData* data);
  virtual UIDashboardScreen* PushScreenFrom(int index, UIDashboardScreen* from, IUIData* data);
  virtual UIDashboardScreen* PopScreenFrom(int index, UIDashboardScreen* from, IUIData* data);
  virtual UIDashboardScreen* CloseScreen(UIDashboardScreen* screen, bool immediate);
  virtual void CloseScreenById(int index, bool immediate);
  virtual void CloseDashboard(bool immediate);
  virtual bool IsScreenVisible(int index) const;
  void OnMessageBoxFirstButton(int type) override;
  void OnMessageBoxSecondButton(int type) override;
  virtual void HideNotificationUi() { CloseScreenById(DashboardScreenIds::kNotification, false); }
  virtual void HideNotificationNow() { CloseScreenById(DashboardScreenIds::kNotification, true); }
  virtual bool ShowSaveNotification();
  virtual void HideSaveNotificationUi(int ignored);
  virtual void DelayedHideSaveNotificationUi();
  // Script method "HideSaveNotificationUi".
  void HideSaveNotificationUiScript() { HideSaveNotificationUi(0); }
  virtual void HideSaveNotificationNow() { CloseScreenById(DashboardScreenIds::kSaveNotification, true); }
  virtual bool IsSaveNotificationVisible() const { return IsScreenVisible(DashboardScreenIds::kSaveNotification); }
  virtual void Reactivate();
  virtual void RefreshBackground();
  void OnProfileChanged() override;
  virtual void OnSignedOut();
  virtual void OnSignedIn();
  virtual void OnDisconnected() { OnSignedOut(); }
  virtual void StartLive();
  // The sign-in state and the background brought up to date, then live updates.
  virtual void RefreshAndStartLive();
  virtual void StopNotificationMode();
  virtual void UpdateLive();
  virtual void UpdateSignInState(bool notifyDisconnect);
  virtual void PollMessages() {}
  virtual void OnMessageSent(const void* result) { (void)result; }
  // The dashboard's background screen; null when it has none.
  virtual IUIScreen* GetBackgroundScreen() const;

  // IDashboardScreenHost: what the dashboard screens report.
  void PushScreen(int id, IUIScreen* from, void* data) override;
  void PopScreen(int target, IUIScreen* from, void* data) override;
  void OnScreenTransOutStart(IUIScreen* screen) override;
  void OnScreenTransOutEnd(IUIScreen* screen) override;

  // What the dashboard screens use of the profile and the online service.
  void SignInProfile(const char* password, const char* profileFile, bool localOnly);
  void SignOutProfile();
  bool IsProfileSignedIn() const { return HasSignedInGamer(0); }
  // A sign-in answer that overrides the engine's when opening the dashboard
  // (1 signed in, 0 not); -1 asks the engine.
  void SetForcedSignIn(int value) { m_nForcedSignIn = value < 0 ? -1 : (value != 0); }
  int GetForcedSignIn() const { return m_nForcedSignIn; }
  bool HasSignedInGamer(int kind) const;
  bool IsUserSignedIn() const;
  std::wstring GetGamerName() const;
  bool DeleteMessage(const DashboardMessage* message);
  // The held message of that id; null when it is gone. Pages keep ids, not
  // pointers: the list moves its records when it grows or loses one.
  DashboardMessage* FindMessage(uint32_t idLow, uint32_t idHigh);
  void MarkMessageRead(DashboardMessage* message);
  int GetUserState(uint32_t idLow, uint32_t idHigh, const std::string& name) const;
  static const char* GetMessageKindShortKey(int type);
  static const char* GetMessageKindTitleKey(int type);
  static const char* GetDashboardProgressText(int type);
  static const char* GetUserStateKey(int state);
  static std::wstring TranslateUserState(int state);
  void HideSignInBackground();

  // State the screens and the tests read.
  uint32_t GetModeFlags() const { return m_nModeFlags; }
  bool IsOpen() const { return (m_nModeFlags & kModeOpen) != 0; }
  int GetTransitionKind() const { return m_nTransitionKind; }
  UIDashboardScreen* GetCurrentMain() const { return m_pCurrentMain; }
  const std::vector<UIDashboardScreen*>& GetBackStack() const { return m_BackStack; }
  const std::vector<DashboardMessage>& GetMessages() const { return m_Messages; }
  bool HasTimedUpdates() const { return m_bTimedUpdates; }
  float GetUpdatePeriod() const { return m_fUpdatePeriod; }
  int GetGroup(const UIDashboardScreen* screen) const;
  UIDashboardScreen* GetDashboardScreen(int index, bool force) const;
  static void ResetScreenIds() { g_DashboardScreenIds = DashboardScreenIds(); }

 protected:
  void Transition(UIDashboardScreen* show, UIDashboardScreen* hide, IUIData* data, int kind);
  // Seconds between two live updates; takes effect at the next start.
  void SetUpdatePeriod(float seconds) { m_fUpdatePeriod = seconds; }
  void SetModeFlag(uint32_t bit, bool on);
  void SetupBottomTransitions(UIScreen* screen);
  void AppendMessage(const DashboardMessage& message);
  // A holder the module made for a screen it shows: kept until that screen's
  // next show made by the module (screens read their data as they show).
  IUIData* KeepHolder(int index, IUIData* holder);

  std::vector<DashboardMessage> m_Messages;

 private:
  bool IsInGroup(const UIDashboardScreen* screen, int group) const;
  std::vector<UIDashboardScreen*>& Group(int group);
  const std::vector<UIDashboardScreen*>& Group(int group) const;
  void ClearGroups();
  bool IsVisibleInGroups(const UIDashboardScreen* except, int group, bool countLeaving) const;

  uint32_t m_nModeFlags = 0;
  std::vector<UIDashboardScreen*> m_BackStack;
  UIDashboardScreen* m_pCurrentMain = nullptr;
  int m_nTransitionKind = kTransitionNone;
  // The groups by layer: 1 main, 3 overlay (the message box), 7 notification,
  // 0, 2 and 6 other (the background).
  std::vector<UIDashboardScreen*> m_MainScreens;
  std::vector<UIDashboardScreen*> m_OverlayScreens;
  std::vector<UIDashboardScreen*> m_NotificationScreens;
  std::vector<UIDashboardScreen*> m_OtherScreens;
  bool m_bTimedUpdates = false;
  float m_fUpdatePeriod = 5.0f;
  int m_nForcedSignIn = -1;
  bool m_bLastLiveProfile = false;
  bool m_bLastSignedIn = false;
  std::map<int, std::unique_ptr<IUIData>> m_Holders;
};

extern const CRTTIVoidMethod g_DashboardModuleUpdateLiveMethod;
extern const CRTTIVoidMethod g_DashboardModuleHideNotificationUiMethod;
extern const CRTTIVoidMethod g_DashboardModuleReactivateMethod;
extern const CRTTIVoidMethod g_DashboardModuleHideSaveNotificationUiMethod;
extern const CRTTIVoidMethod g_DashboardModuleDelayedHideSaveNotificationUiMethod;
