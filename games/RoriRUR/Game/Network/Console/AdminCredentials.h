#pragma once
// Administrator keys and login proofs. An account stores an argon2id key of
// its password under a salt of its own, written
// "argon2id$<ops>$<mem>$<salt hex>$<key hex>"; a login proves knowledge of
// the key by the keyed BLAKE2b of a one-time nonce, so neither the password
// nor the key ever crosses the wire.

#include <cstddef>
#include <cstdint>
#include <string>

namespace admin_credentials {
inline constexpr size_t kSaltBytes = 16;
inline constexpr size_t kKeyBytes = 32;
inline constexpr size_t kNonceBytes = 32;
inline constexpr size_t kProofBytes = 32;

struct StoredKey {
  uint64_t ops = 0;
  uint64_t mem = 0;
  uint8_t salt[kSaltBytes] = {};
  uint8_t key[kKeyBytes] = {};
};

// The limits new keys are made with.
uint64_t DefaultOps();
uint64_t DefaultMem();
// Whether a peer's or a file's limits are ones this side will spend: a
// server could otherwise have its clients hash with a gigabyte each.
bool AcceptableLimits(uint64_t ops, uint64_t mem);

bool DeriveKey(const std::string& password, const uint8_t (&salt)[kSaltBytes], uint64_t ops, uint64_t mem,
               uint8_t (&key)[kKeyBytes]);
// A key of the password under a fresh random salt and the default limits.
bool MakeStoredKey(const std::string& password, StoredKey& out);
std::string FormatStoredKey(const StoredKey& stored);
bool IsStoredKeyText(const std::string& text);
// False for anything but the whole form with acceptable limits.
bool ParseStoredKey(const std::string& text, StoredKey& out);

void ComputeProof(const uint8_t (&key)[kKeyBytes], const uint8_t (&nonce)[kNonceBytes], uint8_t (&proof)[kProofBytes]);

std::string ToHex(const uint8_t* bytes, size_t size);
// Exactly `size` bytes of lower- or upper-case hex digits.
bool FromHex(const std::string& text, uint8_t* bytes, size_t size);
}  // namespace admin_credentials
