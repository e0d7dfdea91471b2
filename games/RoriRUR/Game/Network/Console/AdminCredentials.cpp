/*
 * Makes, writes and reads salted argon2id password keys and computes the proof that a login sends.
 * MakeStoredKey and ParseStoredKey both fill a StoredKey, one from a password and one from its
 * text form, and both pass its cost limits through AcceptableLimits. ComputeProof then needs only
 * the key and a nonce, so the costly hash is not repeated for each check.
 */
#include "games/RoriRUR/Game/Network/Console/AdminCredentials.h"

#include <sodium.h>

#include <charconv>
#include <vector>

namespace admin_credentials {
namespace {
constexpr const char* kPrefix = "argon2id$";
// No account is worth more memory than the moderate limit on a client.
constexpr uint64_t kMaxMem = crypto_pwhash_MEMLIMIT_MODERATE;
constexpr uint64_t kMaxOps = crypto_pwhash_OPSLIMIT_SENSITIVE;

// The whole text must be digits: an empty text, a sign, a trailing character or a number too large
// for 64 bits fails.
bool ParseNumber(const std::string& text, uint64_t& value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return !text.empty() && error == std::errc() && end == text.data() + text.size();
}

// Keeps empty parts, so "a$$b" gives three. Stopping at eight bounds the work on long input and
// still leaves a count that ParseStoredKey refuses.
std::vector<std::string> SplitDollars(const std::string& text) {
  std::vector<std::string> parts;
  size_t at = 0;
  while (parts.size() < 8) {
    const size_t end = text.find('$', at);
    parts.push_back(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return parts;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

uint64_t DefaultOps() { return crypto_pwhash_OPSLIMIT_INTERACTIVE; }
uint64_t DefaultMem() { return crypto_pwhash_MEMLIMIT_INTERACTIVE; }

bool AcceptableLimits(uint64_t ops, uint64_t mem) {
  return ops >= crypto_pwhash_OPSLIMIT_MIN && ops <= kMaxOps && mem >= crypto_pwhash_MEMLIMIT_MIN && mem <= kMaxMem;
}

// Blocks for the full cost of the hash, and also fails when the memory for it cannot be had.
bool DeriveKey(const std::string& password, const uint8_t (&salt)[kSaltBytes], uint64_t ops, uint64_t mem,
               uint8_t (&key)[kKeyBytes]) {
  static_assert(kSaltBytes == crypto_pwhash_SALTBYTES);
  if (sodium_init() < 0 || !AcceptableLimits(ops, mem)) return false;
  return crypto_pwhash(key, sizeof key, password.data(), password.size(), salt, ops, static_cast<size_t>(mem),
                       crypto_pwhash_ALG_ARGON2ID13) == 0;
}

// The fresh salt makes two keys of one password differ. On failure the output may already hold the
// limits and salt, so use it only after true.
bool MakeStoredKey(const std::string& password, StoredKey& out) {
  if (sodium_init() < 0) return false;
  out.ops = DefaultOps();
  out.mem = DefaultMem();
  randombytes_buf(out.salt, sizeof out.salt);
  return DeriveKey(password, out.salt, out.ops, out.mem, out.key);
}

std::string FormatStoredKey(const StoredKey& stored) {
  return std::string(kPrefix) + std::to_string(stored.ops) + "$" + std::to_string(stored.mem) + "$" +
         ToHex(stored.salt, sizeof stored.salt) + "$" + ToHex(stored.key, sizeof stored.key);
}

bool IsStoredKeyText(const std::string& text) { return text.rfind(kPrefix, 0) == 0; }

// Fills a local first, so the output stays untouched unless every field is valid.
bool ParseStoredKey(const std::string& text, StoredKey& out) {
  if (!IsStoredKeyText(text)) return false;
  const std::vector<std::string> parts = SplitDollars(text);
  if (parts.size() != 5) return false;
  StoredKey parsed;
  if (!ParseNumber(parts[1], parsed.ops) || !ParseNumber(parts[2], parsed.mem)) return false;
  if (!AcceptableLimits(parsed.ops, parsed.mem)) return false;
  if (!FromHex(parts[3], parsed.salt, sizeof parsed.salt) || !FromHex(parts[4], parsed.key, sizeof parsed.key)) {
    return false;
  }
  out = parsed;
  sodium_memzero(&parsed, sizeof parsed);
  return true;
}

// The nonce is the message and the stored key is the hash key; both ends must keep these roles or
// their proofs differ.
void ComputeProof(const uint8_t (&key)[kKeyBytes], const uint8_t (&nonce)[kNonceBytes],
                  uint8_t (&proof)[kProofBytes]) {
  crypto_generichash(proof, sizeof proof, nonce, sizeof nonce, key, sizeof key);
}

std::string ToHex(const uint8_t* bytes, size_t size) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(size * 2);
  for (size_t i = 0; i < size; ++i) {
    hex += kDigits[bytes[i] >> 4];
    hex += kDigits[bytes[i] & 0xF];
  }
  return hex;
}

// The length check keeps the indexing in range. "a7" becomes 10 << 4 | 7 = 167; at a bad digit the
// bytes before it are already written.
bool FromHex(const std::string& text, uint8_t* bytes, size_t size) {
  if (text.size() != size * 2) return false;
  for (size_t i = 0; i < size; ++i) {
    const int high = HexValue(text[2 * i]);
    const int low = HexValue(text[2 * i + 1]);
    if (high < 0 || low < 0) return false;
    bytes[i] = static_cast<uint8_t>(high << 4 | low);
  }
  return true;
}

}  // namespace admin_credentials
