#pragma once
// The host's sign-in, message and friend services for a machine without an
// online account service of its own, standing on the profile store.
//
// Sign-in: the game selects a profile file and signs in with a password and
// whether it wants the online service too. A profile whose account record
// (profile_accounts.h) holds a password verifier opens only with that
// password; the password is neither kept nor logged. The sign-in state
// answers 2 at once for a local sign-in, 1 for the frame of an online one and
// 2 from the next, 3 for a wrong password, 0 when the online service was
// asked for while it is off, 7 when the profile cannot be read. A test may
// have the next sign-in answer a code of its choice and sign nothing in (4,
// 7, 8, 9, or 1: an online service that never answers).
// The sign-in query answers 1 for kind 0 (a local profile is
// signed in) and for kind 1 (that sign-in asked for the online service and
// the online services are on, "-online"); 0 otherwise. A profile the game
// loads at start-up counts as a sign-in that asks for the online service.
//
// Messages: the inbox holds records of kMessageRecordBytes bytes in the
// layout the game reads (id at 0 and 4, type at 8, the sender's id at 12 and
// 16, the sender's name from 28 (16 bytes at most, ended), the text from 48
// as UTF-16LE (160 characters at most, ended), the read flag at 1068, the
// replied flag at 1069). "Next message" hands each record once per sign-in,
// in arrival order, and then a record of type 0. While the online services
// are on, a sign-in fills the inbox from the signed-in account's own
// "Messages.scr" (profile_messaging.cpp names its folder), and every change
// to the inbox (a delivery, a deletion, a read or replied mark) is written
// back there, so another profile's sends wait for its next sign-in:
//
//   !Message(i, s, i, s, i)     type, sender, read, text (UTF-8), replied
//   Message(1, "Tomas", 0, "See you at the oval", 0)
//
// Sign-out: the state answers 14 for the frame of a sign-out of a signed-in
// profile, then 0.
//
// Registration: while the online services are on, the current profile's
// account is registered in "Accounts.scr" of their folder under its name with
// its password verifier (never the password; the address is checked and not
// kept there):
//
//   !Account(s, s)        name, verifier
//   Account("Ann", "$argon2id$...")
//
// The state answers 12 for the frame of the request, then 11 registered, or
// 10 when an account of that name (ignoring case) is registered already. Off,
// it answers 8 at once; 4 for another user, 7 without a readable profile, 9
// for an address that cannot serve. A test may have the next registration
// answer a code of its choice (4, 7, 8, 13).
//
// Profile data: a request for the signed-in profile's online data fills a
// buffer of kProfileDataBytes a frame after it started: the account's online
// name from kProfileDataNameOffset, ended inside the buffer. The answer is 0
// while waiting, 2 once filled, 1 with nothing to fill (services off, another
// name, no request).
//
// Friends: the friend list answers kFriendsNeedBuffer to a query without a
// buffer large enough (and the count it needs), then kFriendsDone with the
// records filled. Empty by default; while the online services are on, each
// account's list is kept in "Friends.scr" beside its messages:
//
//   !Friend(s, i)         name, state (1 request pending, 2 reply pending, 3 friend, 4 ignored, 5 rejected)
//
// Sending (profile_messaging.cpp) needs the online services and an online
// sign-in; the recipient is a registered account found by its id. Each kind
// lands in the recipient's inbox; requests and answers change both lists.

#include <cstdint>
#include <optional>
#include <utility>
#include <string>
#include <vector>

#include "platform/engine/services/profile_accounts.h"

#pragma GCC visibility push(default)

namespace engine::live {

inline constexpr int kMessageRecordBytes = 1072;
inline constexpr int kMessageTypeOffset = 8;
inline constexpr int kMessageSenderOffset = 28;
inline constexpr int kMessageReadOffset = 1068;
inline constexpr int kMessageRepliedOffset = 1069;
inline constexpr int kMessageSenderIdOffset = 12;
inline constexpr int kMessageNickBytes = 16;
inline constexpr int kMessageTextOffset = 48;
inline constexpr int kMessageTextChars = 160;
static_assert(kMessageTextOffset + 2 * (kMessageTextChars + 1) <= kMessageReadOffset);
static_assert(kMessageSenderOffset + kMessageNickBytes < kMessageTextOffset);
inline constexpr const char* kFriendsFile = "Friends.scr";
inline constexpr size_t kMaxFriends = 256;
// What the send calls answer: 0 sent; an invite to a player already in an
// online game answers kInviteInOnlineGame.
inline constexpr int kSendDone = 0, kSendRefused = 1;
inline constexpr int kInviteInOnlineGame = static_cast<int>(0x89ABCDEFu);
// The nick lookup: 0 still running, 1 no such user, 2 found, 3 failed.
inline constexpr int kLookupRunning = 0, kLookupNoUser = 1, kLookupFound = 2, kLookupFailed = 3;
// The user-profile fetch: 0 waiting, 2 filled, 1 failed.
inline constexpr int kFetchWaiting = 0, kFetchFailed = 1, kFetchDone = 2;
// The profile update: 0 done, 42 running, 1 failed with a detail code.
inline constexpr int kUpdateDone = 0, kUpdateRunning = 42, kUpdateFailed = 1;
inline constexpr int kUpdateDetailWrongPassword = 30, kUpdateDetailUnusable = 31;
// Why an invite cannot be sent: 0 it can; 3 this player hosts no game.
inline constexpr int kInviteAllowed = 0, kInviteNoHost = 3;
inline constexpr int kFriendsNeedBuffer = 4;
inline constexpr int kFriendsDone = 2;
inline constexpr const char* kMessagesFile = "Messages.scr";
// Messages a sign-in takes from the file at most.
inline constexpr size_t kMaxInboxMessages = 256;
inline constexpr const char* kAccountsFile = "Accounts.scr";
inline constexpr size_t kMaxAccounts = 4096;
inline constexpr int kStateSigningOut = 14;
inline constexpr int kStateRegistered = 11, kStateRegistering = 12, kStateNameTaken = 10;
inline constexpr int kProfileDataBytes = 36;
inline constexpr int kProfileDataNameOffset = 8;

struct MessageRecord {
  uint8_t bytes[kMessageRecordBytes] = {};
};

// A friend record of the host's list, made by the caller and filled here.
// The same record answers the user-profile fetch, with the user's two
// statistics (the races won and the gamer score).
struct Friend {
  uint64_t playerId = 0;
  std::string name;
  int state = 0;
  int32_t firstStatistic = 0;
  uint32_t secondStatistic = 0;
};

// A record of the layout above: id, type, sender (cut to fit, always ended),
// read flag, and optionally the sender's id, the text (cut to fit) and the
// replied flag.
MessageRecord MakeMessage(uint64_t id, int type, const std::string& sender, bool read);
MessageRecord MakeMessage(uint64_t id, int type, const std::string& sender, bool read, uint64_t senderId,
                          const std::wstring& text, bool replied);
std::wstring MessageText(const MessageRecord& record);

}  // namespace engine::live

class CProfileService {
 public:
  using MessageRecord = engine::live::MessageRecord;
  using Friend = engine::live::Friend;

  void SelectProfileFile(const char* fileName);
  // Loads the selected profile; false (nothing signed in) when the store
  // cannot read it. On success the game hears the profile changed.
  bool SignIn(const char* password, bool online);
  void SignOut(int user);
  int IsSignedIn(int kind) const;
  // 2 after a sign-in that opened its profile, 7 after one that could not,
  // 0 before any and after a sign-out.
  int GetSignInState();
  // Registers the current profile's account with the online service.
  void StartRegistration(int user);
  // The online data of the named profile into buffer (size bytes).
  int RequestProfileData(const char* name, void* buffer, int size, bool start);
  // The registered names, in file order.
  std::vector<std::string> ReadRegisteredNames() const;
  // The profile the game loaded itself at start-up.
  void OnProfileLoaded();

  // Each profile's account record in the store's order; restart begins
  // again. False when no record is left.
  bool EnumerateProfiles(engine::accounts::Record& record, bool restart);
  // The current profile's record; false without a current profile.
  bool GetCurrentAccount(engine::accounts::Record& record) const;
  bool SetCurrentAccount(const engine::accounts::Update& update);

  // Copies the next record not handed out yet; type 0 when none is left.
  void NextMessage(void* record, int size);
  void DeleteMessage(uint32_t idLow, uint32_t idHigh);
  void MarkMessageRead(uint32_t idLow, uint32_t idHigh, int flag);
  // count in: the records the buffer holds; out: the records of the list.
  int GetFriends(Friend* records, int& count) const;

  // Sending, as the signed-in account (user 0) to a registered account.
  int SendText(int user, uint64_t to, const std::wstring& body);
  int SendFriendRequest(int user, uint64_t to, const std::wstring& body);
  int SendFriendAnswer(int user, uint64_t to, const std::wstring& body, int answer);
  int SendInvite(int user, uint64_t to, const std::wstring& body);
  int SendInviteAnswer(int user, uint64_t to, const std::wstring& body, int answer);
  // A registered account's id by its name, answered a frame after the start.
  int LookUpUser(const char* nick, uint64_t& id, bool start);
  // A registered account's record, answered a frame after the start; the
  // friend state is left 0 (the friend list has it).
  int FetchUserProfile(const char* nick, Friend& record, bool start);
  int GetInviteAvailability(int user) const { return (void)user, inviteAvailability_; }
  bool InviterGameExists(uint64_t inviter) const;
  // A change of the signed-in account's password: the old one is checked
  // against the account's one-way verifier and only the new verifier is
  // stored. The status answers a frame after the start.
  void StartProfileUpdate(const std::string& mail, const std::string& newPassword, const std::string& oldPassword);
  int GetProfileUpdateStatus(int& detail);
  // 0 while signed in with the online services on, 1 otherwise.
  int GetOnlineState() const;
  void MarkMessageReplied(uint32_t idLow, uint32_t idHigh);

  // Test seams.
  void AddMessage(const MessageRecord& record) { inbox_.push_back(record); }
  const std::vector<MessageRecord>& GetInbox() const { return inbox_; }
  void SetFriends(std::vector<Friend> friends) { friends_ = std::move(friends); }
  void SetInviteAvailability(int reason) { inviteAvailability_ = reason; }
  void SetInviterGameExists(uint64_t inviter, bool exists);
  // The statistics a fetch answers for an account (0 and 0 by default).
  void SetUserStatistics(uint64_t id, int32_t first, uint32_t second);
  // While held, profile updates and nick lookups never answer.
  void HoldProfileUpdate(bool hold) { holdUpdate_ = hold; }
  void HoldLookups(bool hold) { holdLookups_ = hold; }
  // An invite to this player answers kInviteInOnlineGame.
  void SetPlayerInOnlineGame(uint64_t id) { inOnlineGame_.push_back(id); }
  int GetSignInCount() const { return signIns_; }
  // The next sign-in answers this state and signs nothing in.
  void FailNextSignIn(int state) { nextFailure_ = state; }
  void FailNextRegistration(int state) { nextRegistrationFailure_ = state; }
  // While held, a sign-out never ends (the state stays 14).
  void HoldSignOut(bool hold) { holdSignOut_ = hold; }

  void Reset();

 private:
  void LoadInboxFile();
  void SaveInboxFile() const;
  void LoadFriendsFile();
  int FinishRegistration();
  // The signed-in account's name and id; empty and 0 unless signed in online.
  std::string OwnName() const;
  int Deliver(int user, uint64_t to, int kind, const std::wstring& body, int answer);
  bool ChangeFriends(uint64_t to, int kind, int answer);

  bool local_ = false;
  int signInState_ = 0;
  uint64_t signInFrame_ = 0;
  bool onlinePending_ = false;
  std::optional<int> nextFailure_;
  std::optional<int> nextRegistrationFailure_;
  bool registrationPending_ = false;
  bool holdSignOut_ = false;
  uint64_t signOutFrame_ = 0;
  bool dataPending_ = false;
  uint64_t dataFrame_ = 0;
  std::string dataName_;
  std::vector<std::string> enumeration_;
  size_t enumerated_ = 0;
  bool online_ = false;
  int signIns_ = 0;
  size_t handedOut_ = 0;
  uint64_t nextId_ = 1;
  std::vector<MessageRecord> inbox_;
  std::vector<Friend> friends_;
  int inviteAvailability_ = engine::live::kInviteNoHost;
  std::vector<uint64_t> liveInviters_;
  std::vector<std::pair<uint64_t, std::pair<int32_t, uint32_t>>> statistics_;
  bool lookupPending_ = false;
  uint64_t lookupFrame_ = 0;
  std::string lookupNick_;
  bool fetchPending_ = false;
  uint64_t fetchFrame_ = 0;
  std::string fetchNick_;
  bool updatePending_ = false;
  bool holdUpdate_ = false;
  bool holdLookups_ = false;
  std::vector<uint64_t> inOnlineGame_;
  uint64_t updateFrame_ = 0;
  int updateStatus_ = engine::live::kUpdateFailed;
  int updateDetail_ = 0;
};

namespace engine {
CProfileService& ProfileService();
}

#pragma GCC visibility pop
