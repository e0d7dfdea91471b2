/*
 * Holds the server's administrator accounts and decides who is logged in, by connection owner.
 * Accounts come from a script file when the object is created and are kept as derived keys. A
 * login takes two steps: BeginLogin hands out a nonce with the salt and cost limits of the
 * account, then Login checks the proof computed from them and records the owner, whose rights
 * GetRights reports. Failures feed three records, two of which can make both steps refuse an owner
 * for a while.
 */
#include "games/RoriRUR/Game/Network/Console/AdminsManager.h"

#include <sodium.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "foundation/ScriptCache.h"
#include "games/GameEngine/ClassRegistration.h"
#include "games/RoriRUR/Game/Network/NetDataContainer.h"
#include "platform/engine/net/net_session.h"
#include "platform/filesystem/crash_log.h"
#include "platform/filesystem/fs.h"
#include "platform/filesystem/fs_file.h"

CRTTIGameScript<AdminsManager> AdminsManager::s_RTTI("AdminsManager", AdminsManager::kClassId,
                                                     &AdminsManager::RegisterFields, &GameObject::s_RTTI);

void AdminsManager::RegisterFields() {
  RTTIFields<AdminsManager> fields(s_RTTI);
  fields.Interface(IAdminsManager::s_RTTI);
}

namespace {
// The first line declares the argument types of the Admin keyword, in the order LoadAdmins reads
// them: login, password, rights.
constexpr const char* kTemplateLines[] = {
    "!Admin( s, s, i )",
    "",
    "// Admin( sUserName, sPassword, iRights )",
    "// iRights:",
    "// 0 - standard",
    "// 1 - full",
    "// for example:",
    "// Admin( \"nick\", \"gryk\", 0 )",
    "",
};
// The template's example: copied in as it stands it would open the server
// to anyone who read the template.
constexpr const char* kExampleLogin = "nick";
constexpr const char* kExamplePassword = "gryk";
constexpr size_t kMaxLoggedLoginBytes = 64;
// The same value as "full" in the template's text.
constexpr int32_t kServerPlayerRights = 1;
}  // namespace

bool admins::WriteTemplate(const std::string& path) {
  const fs::handle file = fs::open(path, fs::kModeWrite);
  if (!file) return false;
  for (const char* line : kTemplateLines) {
    const std::string text = std::string(line) + "\r\n";
    fs::write(file, text.data(), text.size());
  }
  // The mode is set only after a successful close; a failed close reports false and leaves it as
  // it was.
  if (!fs::close(file)) return false;
  // The file will hold account keys: only its user reads it.
  const std::string osPath = fs::full_path(path);
  if (!osPath.empty()) ::chmod(osPath.c_str(), S_IRUSR | S_IWUSR);
  return true;
}

// Drawn once per object, so the salts of SaltOfUnknown stay the same for its lifetime and differ
// between objects.
AdminsManager::AdminsManager() { randombytes_buf(m_Secret, sizeof m_Secret); }

AdminsManager::~AdminsManager() {
  Forget();
  sodium_memzero(m_Secret, sizeof m_Secret);
}

void AdminsManager::OnCreate() {
  GameObject::OnCreate();
  Forget();
  LoadDefault();
}

void AdminsManager::OnDestroy() {
  Forget();
  GameObject::OnDestroy();
}

// Keys are wiped before the lists are cleared, because clear() alone would leave their bytes in
// the released memory.
void AdminsManager::Forget() {
  for (UserInfo& user : m_Users) sodium_memzero(&user.key, sizeof user.key);
  for (LoggedUserInfo& user : m_LoggedUsers) sodium_memzero(&user.key, sizeof user.key);
  m_Users.clear();
  m_LoggedUsers.clear();
  m_Challenges.clear();
  m_Failures.Clear();
  m_AddressFailures.Clear();
  m_HotOwnerFailures.Clear();
}

// Replaces the accounts but not the logins: an owner already logged in keeps the rights copied at
// that time. The old list goes first, so a missing or unreadable file leaves no accounts.
void AdminsManager::LoadAdmins(const std::string& path) {
  for (UserInfo& user : m_Users) sodium_memzero(&user.key, sizeof user.key);
  m_Users.clear();
  if (!fs::exists(path)) {
    if (!admins::WriteTemplate(path)) CrashLogWarning("[AdminsManager] cannot write %s\n", path.c_str());
    return;
  }
  // Read past the script cache: accounts edited between games count in the
  // next one, and no key stays cached after the server ends.
  std::unique_ptr<CWVPARSE_KEYWORD> list = ParseScriptFileToList(path.c_str());
  if (!list) {
    CrashLogWarning("[AdminsManager] %s cannot be read; the server has no administrators\n", path.c_str());
    return;
  }
  for (ScriptRef keyword(list.get()); keyword; keyword = keyword.Next()) {
    if (!keyword.IsKeyword("Admin")) continue;
    const std::string password = keyword.GetString(1).c_str();
    AddAccount(keyword.GetString(0).c_str(), password, keyword.GetInt(2));
    std::string wipe = password;
    sodium_memzero(wipe.data(), wipe.size());
  }
}

void AdminsManager::AddAccount(const std::string& login, const std::string& password, int32_t rights) {
  // Only the log text is shortened; the account keeps its full login.
  const std::string shown = login.substr(0, kMaxLoggedLoginBytes);
  if (password.empty() || (login == kExampleLogin && password == kExamplePassword)) {
    CrashLogWarning("[AdminsManager] account \"%s\" refused: its password is empty or the template's example\n",
                    shown.c_str());
    return;
  }
  UserInfo user;
  user.login = login;
  user.rights = rights;
  // The prefix alone decides the kind. A damaged key entry is therefore refused instead of being
  // hashed as if it were a clear password.
  if (admin_credentials::IsStoredKeyText(password)) {
    if (!admin_credentials::ParseStoredKey(password, user.key)) {
      CrashLogWarning("[AdminsManager] account \"%s\" refused: its key is not a usable argon2id entry\n",
                      shown.c_str());
      return;
    }
  } else {
    CrashLogWarning(
        "[AdminsManager] warning: account \"%s\" has a clear password; store its hashed form "
        "(Zephyrix -hash-admin-password)\n",
        shown.c_str());
    // A clear password is hashed at every load, which costs one full key derivation per such
    // account and gives a new salt each time.
    if (!admin_credentials::MakeStoredKey(password, user.key)) return;
  }
  m_Users.push_back(user);
  sodium_memzero(&user.key, sizeof user.key);
}

// With duplicate logins the first account in the file wins. The pointer is good only until m_Users
// changes.
const UserInfo* AdminsManager::FindUser(const std::string& login) const {
  for (const UserInfo& user : m_Users) {
    if (user.login == login) return &user;
  }
  return nullptr;
}

LoggedUserInfo* AdminsManager::FindLogged(int ownerId) {
  for (LoggedUserInfo& user : m_LoggedUsers) {
    if (user.ownerId == ownerId) return &user;
  }
  return nullptr;
}

// -1 means not logged in, which differs from 0, the standard rights of a logged-in account. The
// server's own player needs no login.
int AdminsManager::GetRights(int ownerId) {
  if (ownerId == net::kServerOwnerID) return kServerPlayerRights;
  const LoggedUserInfo* user = FindLogged(ownerId);
  return user ? user->rights : -1;
}

// A keyed hash of the login gives an unknown name a salt that looks random yet repeats on every
// request, just as a real account's salt does.
void AdminsManager::SaltOfUnknown(const std::string& login, uint8_t (&salt)[admin_credentials::kSaltBytes]) const {
  crypto_generichash(salt, sizeof salt, reinterpret_cast<const uint8_t*>(login.data()), login.size(), m_Secret,
                     sizeof m_Secret);
}

// Failures count per owner and login together, as in "owner 3|bob", so a hold on one login leaves
// the owner's other logins alone.
std::string AdminsManager::OwnerKey(int ownerId, const std::string& login) {
  return "owner " + std::to_string(ownerId) + "|" + login;
}

std::string AdminsManager::AddressKey(int ownerId, const std::string& login) {
  // Without an address (the server's own player, a transport that knows
  // none) the owner stands for itself.
  const std::string address = engine::Network().GetPeerAddress(ownerId);
  return address.empty() ? OwnerKey(ownerId, login) : address + "|" + login;
}

// The address record is not asked here; it acts only through Fail, which then also counts the
// failure in m_HotOwnerFailures.
bool AdminsManager::IsHeld(int ownerId, const std::string& login) const {
  const std::string key = OwnerKey(ownerId, login);
  return m_Failures.HoldOff(key, GetTime()) > 0.0 || m_HotOwnerFailures.HoldOff(key, GetTime()) > 0.0;
}

int AdminsManager::Fail(int ownerId, const std::string& login) {
  const double now = GetTime();
  const std::string owner = OwnerKey(ownerId, login);
  const std::string address = AddressKey(ownerId, login);
  // Read before this failure is recorded, so the failure that starts an address hold does not
  // itself count as made during one. Equal keys mean there is no address, and the failure is then
  // counted once.
  const bool addressHeld = address != owner && m_AddressFailures.HoldOff(address, now) > 0.0;
  const int count = m_Failures.Failed(owner, now);
  if (address != owner) m_AddressFailures.Failed(address, now);
  if (addressHeld) m_HotOwnerFailures.Failed(owner, now);
  CrashLogWarning("[AdminsManager] failed administrator login from owner %d (%d in a row)\n", ownerId, count);
  return admins::kResultWrongLogin;
}

int AdminsManager::BeginLogin(const std::string& login, int ownerId, NetDataContainer& challenge) {
  if (FindLogged(ownerId)) return admins::kResultAlreadyLoggedIn;
  // A held owner gets the same answer as for a wrong login, and the refusal is not counted as
  // another failure.
  if (IsHeld(ownerId, login)) return admins::kResultWrongLogin;
  Challenge issued;
  issued.login = login;
  randombytes_buf(issued.nonce, sizeof issued.nonce);
  uint8_t salt[admin_credentials::kSaltBytes];
  // An unknown login gets the default limits and a made-up salt, so the reply has the same form
  // whether or not the account exists.
  uint64_t ops = admin_credentials::DefaultOps();
  uint64_t mem = admin_credentials::DefaultMem();
  if (const UserInfo* user = FindUser(login)) {
    std::copy(std::begin(user->key.salt), std::end(user->key.salt), salt);
    ops = user->key.ops;
    mem = user->key.mem;
  } else {
    SaltOfUnknown(login, salt);
  }
  // The reader must take the fields in this order: ops, mem, 32 nonce bytes, 16 salt bytes. Both
  // limits fit an int32 because AcceptableLimits bounds those of every stored account.
  challenge.AddInt(static_cast<int32_t>(ops));
  challenge.AddInt(static_cast<int32_t>(mem));
  for (const uint8_t byte : issued.nonce) challenge.AddByte(byte);
  for (const uint8_t byte : salt) challenge.AddByte(byte);
  // One challenge per owner: a new request replaces the nonce of the one before.
  m_Challenges[ownerId] = issued;
  return 0;
}

// Succeeds only for the login the challenge was issued to. A missing challenge, another login, an
// unknown account and malformed hex all count as failures, just like a wrong proof.
int AdminsManager::Login(const std::string& login, const std::string& proof, int ownerId) {
  if (FindLogged(ownerId)) return admins::kResultAlreadyLoggedIn;
  // A challenge serves one try, whatever its outcome.
  const auto found = m_Challenges.find(ownerId);
  const bool issued = found != m_Challenges.end();
  Challenge challenge = issued ? found->second : Challenge();
  if (issued) m_Challenges.erase(found);
  if (IsHeld(ownerId, login)) return admins::kResultWrongLogin;
  const UserInfo* user = FindUser(login);
  uint8_t given[admin_credentials::kProofBytes];
  if (!issued || challenge.login != login || !user || !admin_credentials::FromHex(proof, given, sizeof given)) {
    return Fail(ownerId, login);
  }
  uint8_t expected[admin_credentials::kProofBytes];
  admin_credentials::ComputeProof(user->key.key, challenge.nonce, expected);
  // Compares in constant time, so the duration does not tell how many bytes matched.
  if (sodium_memcmp(expected, given, sizeof expected) != 0) return Fail(ownerId, login);
  LoggedUserInfo logged;
  // Copies the account part, so the login stands on its own and does not point into m_Users.
  static_cast<UserInfo&>(logged) = *user;
  logged.ownerId = ownerId;
  m_LoggedUsers.push_back(logged);
  // Success is reported to the two owner records only; the address record keeps its count.
  m_Failures.Succeeded(OwnerKey(ownerId, login));
  m_HotOwnerFailures.Succeeded(OwnerKey(ownerId, login));
  return 0;
}

// Drops a pending challenge even when the owner was not logged in, so its nonce cannot be used
// afterwards.
int AdminsManager::Logout(int ownerId) {
  m_Challenges.erase(ownerId);
  const auto found = std::find_if(m_LoggedUsers.begin(), m_LoggedUsers.end(),
                                  [ownerId](const LoggedUserInfo& user) { return user.ownerId == ownerId; });
  if (found == m_LoggedUsers.end()) return admins::kResultNotLoggedIn;
  sodium_memzero(&found->key, sizeof found->key);
  m_LoggedUsers.erase(found);
  return 0;
}
