/*
 * Turns a password line into the salted argon2id text that is stored for an administrator.
 * AskedToHashAdminPassword judges the arguments, RunHashAdminPassword reads and checks the line,
 * and HashAdminPassword derives the key. A hashing failure travels back as an empty string and
 * becomes exit code 1.
 */
#include "launcher/AdminPassword.h"

#include <sodium.h>

namespace launcher {
namespace {
constexpr size_t kSaltBytes = crypto_pwhash_SALTBYTES;
constexpr size_t kKeyBytes = 32;

// High half first, two digits a byte: 0x3F gives "3f", and the 32-byte key gives 64 digits.
std::string Hex(const unsigned char* bytes, size_t size) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (size_t i = 0; i < size; ++i) {
    hex += kDigits[bytes[i] >> 4];
    hex += kDigits[bytes[i] & 0xF];
  }
  return hex;
}
}  // namespace

std::string HashAdminPassword(const std::string& password) {
  // Only a negative result is a failure; libsodium returns 1 when it was already initialised.
  if (sodium_init() < 0) return std::string();
  const unsigned long long ops = crypto_pwhash_OPSLIMIT_INTERACTIVE;
  const size_t mem = crypto_pwhash_MEMLIMIT_INTERACTIVE;
  unsigned char salt[kSaltBytes];
  unsigned char key[kKeyBytes];
  randombytes_buf(salt, sizeof salt);
  if (crypto_pwhash(key, sizeof key, password.data(), password.size(), salt, ops, mem,
                    crypto_pwhash_ALG_ARGON2ID13) != 0) {
    return std::string();
  }
  // The cost values are stored beside the salt because the same key can be derived again only with
  // all three.
  std::string stored = "argon2id$" + std::to_string(ops) + "$" + std::to_string(mem) + "$" + Hex(salt, sizeof salt) +
                       "$" + Hex(key, sizeof key);
  sodium_memzero(key, sizeof key);
  return stored;
}

int RunHashAdminPassword(std::FILE* in, std::FILE* out, std::FILE* err) {
  std::string password;
  bool overlong = false;
  for (int c = std::fgetc(in); c != EOF && c != '\n'; c = std::fgetc(in)) {
    if (password.size() >= kMaxAdminPasswordBytes) {
      // Reads on to the line end without storing, so memory stays bounded however long the line
      // is.
      overlong = true;
      continue;
    }
    password += static_cast<char>(c);
  }
  // Drops the carriage return of a CR LF line end; a line holding nothing else becomes empty and
  // is refused.
  if (!password.empty() && password.back() == '\r') password.pop_back();
  int code = 1;
  if (password.empty()) {
    std::fputs("Zephyrix: no password on standard input\n", err);
  } else if (overlong) {
    std::fputs("Zephyrix: the password is longer than 256 bytes\n", err);
  } else if (const std::string stored = HashAdminPassword(password); stored.empty()) {
    std::fputs("Zephyrix: the password could not be hashed\n", err);
  } else {
    std::fprintf(out, "%s\n", stored.c_str());
    code = 0;
  }
  sodium_memzero(password.data(), password.size());
  return code;
}
EHashAdminPasswordAsk AskedToHashAdminPassword(const std::vector<std::string_view>& args) {
  bool asked = false;
  bool others = false;
  for (const std::string_view arg : args) {
    if (arg == kHashAdminPasswordSwitch) {
      asked = true;
    } else if (!arg.empty()) {
      // Empty arguments do not count, and a repeated hash switch still counts as alone.
      others = true;
    }
  }
  if (!asked) return EHashAdminPasswordAsk::kNone;
  return others ? EHashAdminPasswordAsk::kMixed : EHashAdminPasswordAsk::kAlone;
}
}  // namespace launcher
