#pragma once
// The account record each profile carries beside its values: the name the
// player gave it, whether it is an online profile, a one-way verifier of its
// password, and its e-mail address and remembered password sealed with the
// user's data protection. The record is kept in the profile file under
// names of its own, so deleting the profile deletes its account too.
//
// The verifier is an Argon2id string (libsodium's crypto_pwhash_str): the
// password itself is never stored, in the clear or sealed. A record whose
// verifier cannot be read refuses every password.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/services/profile_store.h"

#pragma GCC visibility push(default)

namespace engine::accounts {

inline constexpr const char* kNameValue = "Account.Name";
inline constexpr const char* kOnlineValue = "Account.Online";
inline constexpr const char* kVerifierValue = "Account.Verifier";
inline constexpr const char* kMailValue = "Account.Mail";
inline constexpr const char* kRememberedValue = "Account.Remembered";
// Longest password or address the record takes.
inline constexpr size_t kMaxSecretBytes = 256;

// What the profile enumeration gives of one profile.
struct Record {
  std::string displayName;  // UTF-8; the file's stem when the account has no name
  std::string fileName;     // "<stem>.pro"
  std::string rememberedPassword;
  std::string mail;
  uint8_t online = 0;
  uint8_t isProtected = 0;
};

// What the settings hand in when they store the profile's account values.
enum class PasswordChange { kKeep, kSet, kRemove };
struct Update {
  std::wstring displayName;
  bool online = false;
  PasswordChange password = PasswordChange::kKeep;
  std::string newPassword;  // with kSet
  std::string mail;
  std::string rememberedPassword;
};

// An Argon2id verifier string of the password; nothing when hashing fails or
// the password is too long.
std::optional<std::string> MakeVerifier(std::string_view password);
// Whether the password matches the verifier; false for a damaged verifier.
bool Verify(const std::string& verifier, std::string_view password);

// The record of a profile's values; the file name is the caller's.
Record ReadRecord(const std::map<std::string, engine::profiles::Value>& values, const std::string& fileName);
// Whether the values carry a password verifier (the profile is protected).
bool HasVerifier(const std::map<std::string, engine::profiles::Value>& values);

// Writes the update into the current profile of the store (saved with its
// next save). False when a secret could not be sealed or hashed; that value
// is then left out rather than written in the clear.
bool Apply(CProfileStore& store, const Update& update);

}  // namespace engine::accounts

#pragma GCC visibility pop
