#pragma once
// The platform's events and dialogs as the headless engine offers them: the
// sign-in, storage, invitation and network reports a console or an online
// service would raise, the platform's message boxes, and the session, sign-in
// and profile operations the game calls in answer.
//
// Events may be raised from any thread. They wait in a queue and reach the
// game (through IPlatformEvents) on the main thread, in the order raised, in
// the input stage of the next frame (engine::platform::DeliverPending). A
// handler that raises an event sees it delivered in the next frame.
//
// Message boxes: one box is open at a time; opening another while one is open
// (or while a test marks the platform busy) fails. The headless platform
// answers a box in the input stage of the next frame: with the next scripted
// answer, else with the first button (result 0). The answer goes to the box's
// owner (kept by id, so a deleted owner hears nothing) through
// IMessageBoxOwner::OnMessageBoxClosed. Every box is recorded for tests.
//
// Session, sign-in and profile operations answer from values tests set and
// write one line each to the host-call log ("platform: ...").

#include <array>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#pragma GCC visibility push(default)

class IGame;
class IGSObject;

namespace engine::platform {

inline constexpr int kUserCount = 4;
// Bytes of the server description an invitation carries.
inline constexpr size_t kSessionRecordSize = 432;
// Fields of that record the game reads, little-endian 32-bit: the record's
// kind and the content packs the server requires (bit n: pack n).
inline constexpr size_t kSessionRecordKindOffset = 0;
inline constexpr size_t kSessionRequiredContentOffset = 4;

enum class EventKind {
  kStorageDeviceChanged,
  kStorageDeviceSelectionCompleted,  // a: ok (0/1)
  kReadErrorException,
  kContentCorrupted,
  kSignInResult,
  kReadProfileError,                 // a: storage full (0/1)
  kWriteProfileError,
  kWriteProfileSuccess,
  kProfileChangedReload,
  kProfileSignedIn,
  kBlockInputProcessing,
  kDeleteSaveGameUtilityFinished,
  kForceProgressDialogTimeoutReset,
  kLoadMultiplayerMap,               // a..d: map id, track, game-mode number, extra
  kNetworkError,                     // a: code, text
  kNetworkCableUnplugged,
  kSignInUserStateChanged,
  kLiveConnectionChanged,
  kInviteAccepted,                   // a: user index, session: the record
  kInviteRejected,                   // a: reason
  kMpFromSpSessionParamsModified,
  kProfileMissing,
  kNoStorageDevice,
  kProfileStorageFull,
  kProfileDamaged,
  kReloadConfigurationAndNotify,
  kMakeMpFromSpDecision,             // the host of the joined session asks its members
};

struct Event {
  EventKind kind = EventKind::kStorageDeviceChanged;
  int a = 0, b = 0, c = 0, d = 0;
  std::string text;
  std::vector<uint8_t> session;
};

struct MessageBoxRecord {
  int ownerId = 0;
  int kind = 0;
  std::wstring title;
  std::wstring text;
  std::wstring firstButton;
  std::wstring secondButton;
  int flag = 0;
  bool answered = false;
  int result = 0;
};

}  // namespace engine::platform

// What the game object hears of the platform. Every operation does nothing
// unless the game overrides it.
class IPlatformEvents {
 public:
  virtual ~IPlatformEvents() = default;
  virtual void OnStorageDeviceChanged() {}
  virtual void OnStorageDeviceSelectionCompleted(bool ok) { (void)ok; }
  virtual void OnReadErrorException() {}
  virtual void OnContentCorrupted() {}
  virtual void OnSignInResult() {}
  virtual void OnReadProfileError(bool full) { (void)full; }
  virtual void OnWriteProfileError() {}
  virtual void OnWriteProfileSuccess() {}
  virtual void OnProfileChangedReload() {}
  virtual void OnProfileSignedIn() {}
  virtual void OnBlockInputProcessing() {}
  virtual void OnDeleteSaveGameUtilityFinished() {}
  virtual void ForceProgressDialogTimeoutReset() {}
  virtual void OnLoadMultiplayerMap(int mapId, int track, int gameMode, int extra) {
    (void)mapId, (void)track, (void)gameMode, (void)extra;
  }
  virtual void OnNetworkError(int code, const char* text) { (void)code, (void)text; }
  virtual void OnNetworkCableUnplugged() {}
  virtual void OnXSignInUserStateChanged() {}
  virtual void OnLiveConnectionChanged() {}
  // The record is exactly engine::platform::kSessionRecordSize bytes.
  virtual void OnInviteAccepted(const uint8_t* session, int userIndex) { (void)session, (void)userIndex; }
  virtual void OnInviteRejected(int reason) { (void)reason; }
  virtual void OnMpFromSpsessionParamsModified() {}
  virtual void OnProfileMissing() {}
  virtual void OnNoStorageDevice() {}
  virtual void OnProfileStorageFull() {}
  virtual void OnProfileDamaged() {}
  // Profiles or installed content may have changed: the game reads its
  // configuration again and tells its menus.
  virtual void ReloadConfigurationAndNotify() {}
  virtual void OnMakeMpFromSpDecision(int unused) { (void)unused; }
};

// An object that opened a platform message box hears its answer here.
class IMessageBoxOwner {
 public:
  virtual ~IMessageBoxOwner() = default;
  virtual void OnMessageBoxClosed(int boxKind, int result) = 0;
};

class CPlatformService {
 public:
  using Event = engine::platform::Event;
  using EventKind = engine::platform::EventKind;
  using MessageBoxRecord = engine::platform::MessageBoxRecord;

  // Any thread. An invitation whose record is not exactly the record size or
  // whose user index is outside 0..3 is refused (false, nothing queued).
  bool Raise(const Event& event);
  bool RaiseNetworkError(int code, const char* text);
  bool RaiseInviteAccepted(const std::vector<uint8_t>& session, int userIndex);
  int GetPendingCount() const;

  // Main thread: hands the queued events to the game (null: the engine's
  // game), then answers the open box. Answers the number of events delivered.
  int DeliverPending(IGame* game);
  // True on the thread that is handing events to the game, while it does.
  bool IsDelivering() const;

  // Message boxes. False while a box is open or the platform is busy.
  bool OpenMessageBox(IGSObject* owner, int kind, const std::wstring& title, const std::wstring& text,
                      const std::wstring& firstButton, const std::wstring& secondButton, int flag);
  bool IsMessageBoxOpen() const;
  // Test seams: answers taken in order (then the first button); a held box
  // waits for AnswerMessageBox; a busy platform opens nothing.
  void QueueMessageBoxAnswer(int result);
  void SetHoldMessageBoxes(bool hold) { holdBoxes_ = hold; }
  void SetBusy(bool busy) { busy_ = busy; }
  // Answers the open box at the next delivery; false when none is open.
  bool AnswerMessageBox(int result);
  const std::vector<MessageBoxRecord>& GetMessageBoxes() const { return boxes_; }

  // Sign-in and profiles of the platform's users.
  bool IsSignedIn(int user) const;
  void SetSignedIn(int user, bool signedIn);
  bool IsOnline() const { return online_; }
  void SetOnline(bool online) { online_ = online; }
  bool IsOfflineMode() const { return offline_; }
  void SetOfflineMode(bool offline) { offline_ = offline; }
  int GetCurrentUser() const { return currentUser_; }
  bool IsCurrentUserValid() const { return currentUser_ >= 0 && currentUser_ < engine::platform::kUserCount; }
  void SetCurrentUser(int user) { currentUser_ = user; }
  std::string GetProfileName(int user) const;
  uint64_t GetProfileId(int user) const;
  void SetProfile(int user, const char* name, uint64_t id);
  // Signs the user in (and makes it current) unless a test refuses it.
  bool SignInUser(int user);
  // Whether the platform sends invitations itself, with the game's text, or
  // only through its own invitation interface (a PC: the interface).
  bool CanSendInvitesDirectly() const { return directInvites_; }
  void SetCanSendInvitesDirectly(bool direct) { directInvites_ = direct; }
  // Sends the user's invitation to its current session with the text;
  // headless it is only logged. False for a user the platform does not know.
  bool SendInvitation(int user, const std::wstring& text);
  void SetSignInAnswer(bool ok) { signInAnswer_ = ok; }
  // Online play: the multiplayer privilege (granted unless a test takes it),
  // invitations (sending allowed, none received by default), the online
  // menu's notice, the network check (passes) and the sign-in user interface
  // and continue call of the online menus. Headless, each call is logged.
  bool HasMultiplayerPrivilege() const { return multiplayerPrivilege_; }
  void SetMultiplayerPrivilege(bool granted) { multiplayerPrivilege_ = granted; }
  bool CanSendInvites() const { return invitesAllowed_; }
  void SetCanSendInvites(bool allowed) { invitesAllowed_ = allowed; }
  int GetReceivedInviteCount() const { return receivedInvites_; }
  void SetReceivedInviteCount(int count) { receivedInvites_ = count < 0 ? 0 : count; }
  void ShowSendInvites(const std::wstring& title, const std::wstring& text, int kind);
  void ShowReceivedInvites();
  void NotifyOnlineMenu();
  bool IsNetworkCheckFailing() const { return networkCheckFailing_; }
  void SetNetworkCheckFailing(bool failing) { networkCheckFailing_ = failing; }
  void ShowSignInUI(bool online);
  void ContinueAfterSignIn(int value);
  bool IsUserChangingStatus() const { return changingStatus_; }
  void SetUserChangingStatus(bool changing) { changingStatus_ = changing; }
  bool IsRankedGame() const { return ranked_; }
  void SetRankedGame(bool ranked) { ranked_ = ranked; }
  // A private session: its players' presence shows no mode or track.
  bool IsPrivateSession() const { return privateSession_; }
  // Parental controls of the signed-in player: online play refused by the
  // content rating, or voice and text chat refused.
  bool IsRatingRestricted() const { return ratingRestricted_; }
  void SetRatingRestricted(bool restricted) { ratingRestricted_ = restricted; }
  bool IsChatRestricted() const { return chatRestricted_; }
  void SetChatRestricted(bool restricted) { chatRestricted_ = restricted; }
  void SetPrivateSession(bool privateSession) { privateSession_ = privateSession; }
  // The platform's answer to a query by number; headless a PC answers false
  // to every one unless a test says otherwise.
  bool QueryPlatform(int what) const { return what == 1 && platformQueryAnswer_; }
  void SetPlatformQueryAnswer(bool answer) { platformQueryAnswer_ = answer; }
  // The installation's content check: word 2 non-zero means damaged content.
  std::array<uint32_t, 4> GetContentStatus() const { return contentStatus_; }
  void SetContentStatus(const std::array<uint32_t, 4>& status) { contentStatus_ = status; }
  bool IsProfileStorageReady() const { return storageReady_; }
  void SetProfileStorageReady(bool ready) { storageReady_ = ready; }
  bool IsProfileReadFailing() const { return profileReadFailing_; }
  void SetProfileReadFailing(bool failing) { profileReadFailing_ = failing; }
  bool IsProfileReadEnabled() const { return profileReadEnabled_; }

  // Operations the game asks for; each is logged.
  void LeaveSession();
  void CloseConnection(bool flag);
  void EndNetworkGame();
  void MarkNetworkDestroyed();
  // The platform forgets the network error it last reported.
  void ResetNetworkErrorState();
  // Opens the platform's device selector; false where it has none to offer.
  bool ReselectStorageDevice();
  // Whether the player may choose where saves go; a PC has only its disk.
  bool SupportsStorageDevices() const { return storageDevices_; }
  void SetSupportsStorageDevices(bool on) { storageDevices_ = on; }
  void SetProfileReadEnabled(bool enabled);
  void RetryProfileRead();
  // Joins the server the record describes; false for a record of another size.
  bool JoinServer(const std::vector<uint8_t>& session, bool flag, int value);
  void SetSessionProfile(const std::wstring& nickName, int statistic1, int statistic2, int ranking);
  // Multiplayer from single player: the platform is asked to open the
  // session (true when it accepts; a test may refuse) and later to start it.
  bool OpenMpFromSpSession();
  void SetMpFromSpSessionAnswer(bool accept) { mpFromSpAnswer_ = accept; }
  void StartMpFromSpSession();
  // The system's store page for the item; headless it is only logged.
  void ShowShop(int item);
  // The platform's card of a player, and its system request by number (two
  // texts beside it). A PC has neither: logged, and false.
  bool ShowGamerCard(uint64_t playerId);
  bool ShowPlatformRequest(int value, const std::wstring& first, const std::wstring& second);
  // A system overlay (store, guide, keyboard) covers the game; false until a
  // test opens one.
  bool IsSystemOverlayOpen() const { return systemOverlayOpen_; }
  void SetSystemOverlayOpen(bool open) { systemOverlayOpen_ = open; }
  // A profile write still running on the platform's storage; headless the
  // writes end at once, so false unless a test holds one.
  bool IsProfileSaving() const { return profileSaving_; }
  void SetProfileSaving(bool saving) { profileSaving_ = saving; }

  void Reset();

 private:
  void Log(const std::string& entry);
  std::vector<Event> TakePending();
  void AnswerOpenBox();

  mutable std::mutex lock_;
  std::vector<Event> pending_;
  std::vector<MessageBoxRecord> boxes_;
  bool boxOpen_ = false;
  bool holdBoxes_ = false;
  bool busy_ = false;
  bool answerGiven_ = false;
  int givenAnswer_ = 0;
  std::deque<int> answers_;
  std::array<bool, engine::platform::kUserCount> signedIn_{};
  std::array<std::string, engine::platform::kUserCount> profileNames_{};
  std::array<uint64_t, engine::platform::kUserCount> profileIds_{};
  bool online_ = false;
  bool offline_ = true;
  int currentUser_ = 0;
  bool signInAnswer_ = true;
  bool changingStatus_ = false;
  bool ranked_ = false;
  bool privateSession_ = false;
  bool storageReady_ = true;
  bool storageDevices_ = false;
  bool profileReadFailing_ = false;
  bool profileReadEnabled_ = true;
  bool mpFromSpAnswer_ = true;
  bool ratingRestricted_ = false;
  bool chatRestricted_ = false;
  bool multiplayerPrivilege_ = true;
  bool invitesAllowed_ = true;
  int receivedInvites_ = 0;
  bool directInvites_ = false;
  bool networkCheckFailing_ = false;
  bool platformQueryAnswer_ = false;
  bool systemOverlayOpen_ = false;
  bool profileSaving_ = false;
  std::array<uint32_t, 4> contentStatus_{};
};

namespace engine {
CPlatformService& Platform();
}

#pragma GCC visibility pop
