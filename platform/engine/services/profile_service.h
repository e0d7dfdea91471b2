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
// layout the game reads (id at 0 and 4, type at 8, the sender's name from 28,
// the read flag at 1068). "Next message" hands each record once per sign-in,
// in arrival order, and then a record of type 0. While the online services
// are on, a sign-in fills the inbox from "Messages.scr" in their folder:
//
//   !Message(i, s, i)     type, sender, read (0 or 1)
//   Message(1, "Tomas", 0)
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
// records filled. Empty by default.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/services/profile_accounts.h"

#pragma GCC visibility push(default)

namespace engine::live {

inline constexpr int kMessageRecordBytes = 1072;
inline constexpr int kMessageTypeOffset = 8;
inline constexpr int kMessageSenderOffset = 28;
inline constexpr int kMessageReadOffset = 1068;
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
struct Friend {
  uint64_t playerId = 0;
  std::string name;
  int state = 0;
};

// A record of the layout above: id, type, sender (cut to fit, always ended)
// and read flag.
MessageRecord MakeMessage(uint64_t id, int type, const std::string& sender, bool read);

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

  // Test seams.
  void AddMessage(const MessageRecord& record) { inbox_.push_back(record); }
  const std::vector<MessageRecord>& GetInbox() const { return inbox_; }
  void SetFriends(std::vector<Friend> friends) { friends_ = std::move(friends); }
  int GetSignInCount() const { return signIns_; }
  // The next sign-in answers this state and signs nothing in.
  void FailNextSignIn(int state) { nextFailure_ = state; }
  void FailNextRegistration(int state) { nextRegistrationFailure_ = state; }
  // While held, a sign-out never ends (the state stays 14).
  void HoldSignOut(bool hold) { holdSignOut_ = hold; }

  void Reset();

 private:
  void LoadInboxFile();
  int FinishRegistration();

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
};

namespace engine {
CProfileService& ProfileService();
}

#pragma GCC visibility pop
