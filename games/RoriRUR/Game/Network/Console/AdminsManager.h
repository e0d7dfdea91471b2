#pragma once
// The server's administrator accounts, read from the file its operator
// edits, and the logins of the players who proved one. An account holds a
// key of its password (admin_credentials); a login answers a one-time
// challenge with a proof of that key.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/engine/net/net_attempts.h"

#include "games/RoriRUR/Game/Network/Console/AdminCredentials.h"
#include "games/RoriRUR/Game/Network/NetFaces.h"
#include "games/RoriRUR/Game/Object/GameObject.h"

namespace admins {
// The write directory's profile folder: the path both the server and the
// game's start-up name it by.
inline constexpr const char* kAdminsFile = "Out/Profiles/ServerAdmins.scr";
// Failed logins of one connection for one login before that connection is
// held off. Its address keeps a count too, which outlives the connection:
// once the address is held, every further connection from it is held after
// its first wrong try, so a guesser gains nothing by reconnecting, while a
// right password on another connection is still taken.
inline constexpr int kFailuresBeforeHold = 3;
inline constexpr double kFirstHoldSeconds = 10.0;
inline constexpr double kLongestHoldSeconds = 600.0;
inline constexpr int kResultAlreadyLoggedIn = 50;
inline constexpr int kResultWrongLogin = 51;
inline constexpr int kResultNotLoggedIn = 52;

// Writes the commented template; false when it could not be written.
bool WriteTemplate(const std::string& path);
}  // namespace admins

struct UserInfo {
  std::string login;
  admin_credentials::StoredKey key;
  // 0 standard, 1 full.
  int32_t rights = 0;
};

struct LoggedUserInfo : UserInfo {
  int32_t ownerId = 0;
};

class AdminsManager : public GameObject, public IAdminsManager {
 public:
  static constexpr int kClassId = 0x22452;
  static CRTTIGameScript<AdminsManager> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  AdminsManager();
  ~AdminsManager() override;

  void OnCreate() override;
  void OnDestroy() override;

  const std::vector<LoggedUserInfo>& GetLoggedUsers() const { return m_LoggedUsers; }
  int GetUserCount() const { return static_cast<int>(m_Users.size()); }
  int GetRights(int ownerId) override;
  int BeginLogin(const std::string& login, int ownerId, NetDataContainer& challenge) override;
  int Login(const std::string& login, const std::string& proof, int ownerId) override;
  // Also forgets a challenge the owner was given.
  int Logout(int ownerId) override;
  // A file that exists but does not parse leaves no accounts and is kept:
  // only a missing file is replaced by the template.
  void LoadAdmins(const std::string& path);
  void LoadDefault() { LoadAdmins(admins::kAdminsFile); }

 private:
  struct Challenge {
    std::string login;
    uint8_t nonce[admin_credentials::kNonceBytes] = {};
  };

  void AddAccount(const std::string& login, const std::string& password, int32_t rights);
  const UserInfo* FindUser(const std::string& login) const;
  LoggedUserInfo* FindLogged(int ownerId);
  // A login without an account gets a salt that repeats, so a challenge
  // does not tell which logins exist.
  void SaltOfUnknown(const std::string& login, uint8_t (&salt)[admin_credentials::kSaltBytes]) const;
  // Who tries: the owner (or its address) and the login it tries.
  static std::string OwnerKey(int ownerId, const std::string& login);
  static std::string AddressKey(int ownerId, const std::string& login);
  bool IsHeld(int ownerId, const std::string& login) const;
  int Fail(int ownerId, const std::string& login);
  void Forget();

  std::vector<UserInfo> m_Users;
  std::vector<LoggedUserInfo> m_LoggedUsers;
  std::map<int, Challenge> m_Challenges;
  net::CAttemptLimiter m_Failures{admins::kFailuresBeforeHold, admins::kFirstHoldSeconds,
                                  admins::kLongestHoldSeconds};
  net::CAttemptLimiter m_AddressFailures{admins::kFailuresBeforeHold, admins::kFirstHoldSeconds,
                                         admins::kLongestHoldSeconds};
  // Owners of a held address: no free tries.
  net::CAttemptLimiter m_HotOwnerFailures{1, admins::kFirstHoldSeconds, admins::kLongestHoldSeconds};
  uint8_t m_Secret[32] = {};
};
