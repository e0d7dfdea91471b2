#pragma once
// Per-user data protection for the secrets the game keeps in a profile (the
// stored passwords). A value is sealed with a secret key that only this user
// can read: the key file "<write directory>/userdata.key", 32 random bytes,
// mode 0600, created on first use. The write directory already lies in the
// user's own folder, so the key travels with the profiles it protects and a
// test's scratch write directory gets a key of its own.
//
// Protected text: "zxp1:" followed by base64 of nonce, then the sealed bytes
// with their authentication tag. Anything that does not open with this key
// (written in the clear, damaged, sealed by another user) is refused.

#include <cstddef>
#include <string>
#include <string_view>

#pragma GCC visibility push(default)

namespace engine::protection {

inline constexpr const char* kKeyFileName = "out/userdata.key";
inline constexpr const char* kProtectedPrefix = "zxp1:";

// False when no key can be had (no write directory, a key file that is not a
// regular file of the right size) or sealing fails; out is then untouched.
bool Protect(std::string_view clear, std::string& out);
// False for anything that does not open with the user's key; out is then
// untouched.
bool Unprotect(std::string_view stored, std::string& out);

// The operating-system path of the key file, empty without a write directory.
std::string KeyFilePath();
// Forgets the key held in memory (the file stays).
void Reset();

// Overwrites a secret's bytes in a way the compiler may not drop.
void Wipe(void* data, std::size_t size);
void Wipe(std::string& secret);
void Wipe(std::wstring& secret);

}  // namespace engine::protection

#pragma GCC visibility pop
