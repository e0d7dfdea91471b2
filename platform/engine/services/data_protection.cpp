/*
 * Seals texts with libsodium's secretbox under a key kept in a file, and opens them again. Protect
 * and Unprotect both get the key through UserKeyLocked, which takes it from memory, then from the
 * file, and creates the file when there is none. They hold the lock until the cipher call is done,
 * since the key pointer leads into the shared state that Reset clears.
 */
#include "platform/engine/services/data_protection.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/filesystem/crash_log.h"
#include "platform/filesystem/fs.h"

namespace engine::protection {
namespace {

using UserKey = std::array<unsigned char, crypto_secretbox_KEYBYTES>;

// The lock guards both other fields; key and path are set and cleared together.
struct KeyState {
  std::mutex lock;
  std::optional<UserKey> key;
  std::string path;  // of the file the key came from
};

KeyState& Keys() {
  static KeyState state;
  return state;
}

bool ReadKeyFile(const std::string& path, UserKey& key) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info {};
  // The checks run on the open descriptor, so they describe the very file that is read. A file one
  // byte too short or too long is refused.
  bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size == static_cast<off_t>(key.size());
  ok = ok && ::read(fd, key.data(), key.size()) == static_cast<ssize_t>(key.size());
  ::close(fd);
  if (!ok) sodium_memzero(key.data(), key.size());
  return ok;
}

// Writes the new key beside its place and links it in, so the key file is
// either whole or absent, and a key made at the same moment elsewhere wins.
bool CreateKeyFile(const std::string& path) {
  UserKey key;
  crypto_secretbox_keygen(key.data());
  const std::string temp = path + ".new" + std::to_string(::getpid());
  // A leftover of an earlier run of this process id holds no key anyone uses.
  ::unlink(temp.c_str());
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) {
    sodium_memzero(key.data(), key.size());
    return false;
  }
  // The mode given to open passes through the umask; say it once more.
  bool ok = ::fchmod(fd, 0600) == 0;
  ok = ok && ::write(fd, key.data(), key.size()) == static_cast<ssize_t>(key.size());
  ok = ok && ::fsync(fd) == 0;
  ::close(fd);
  sodium_memzero(key.data(), key.size());
  // Unlike a rename, link fails with EEXIST instead of replacing a key already there.
  const bool linked = ok && ::link(temp.c_str(), path.c_str()) == 0;
  // errno is read before unlink can change it. A lost race counts as success because the caller
  // then reads the winner's file.
  const bool lostRace = ok && !linked && errno == EEXIST;
  ::unlink(temp.c_str());
  return linked || lostRace;
}

// The user's key, read or made on first use; null when there is none.
const UserKey* UserKeyLocked(KeyState& state) {
  const std::string path = KeyFilePath();
  if (path.empty()) return nullptr;
  // The cached key serves only the path it came from, so a changed write directory leads to a
  // fresh read.
  if (state.key && state.path == path) return &*state.key;
  if (sodium_init() < 0) return nullptr;
  UserKey key;
  if (!ReadKeyFile(path, key)) {
    // Only an absent file leads to a new key. Replacing one that exists but cannot be read would
    // leave every value sealed with it impossible to open.
    if (::access(path.c_str(), F_OK) == 0 || !CreateKeyFile(path) || !ReadKeyFile(path, key)) {
      CrashLogWarning("[Protection] the user key file %s cannot be used\n", path.c_str());
      return nullptr;
    }
  }
  state.key = key;
  state.path = path;
  sodium_memzero(key.data(), key.size());
  return &*state.key;
}

}  // namespace

std::string KeyFilePath() { return fs::full_path(kKeyFileName); }

bool Protect(std::string_view clear, std::string& out) {
  KeyState& state = Keys();
  std::lock_guard<std::mutex> guard(state.lock);
  const UserKey* key = UserKeyLocked(state);
  if (!key) return false;
  // Layout is nonce, tag, sealed text: 10 bytes of text make 24 + 16 + 10 = 50, which become 68
  // base64 characters.
  std::vector<unsigned char> sealed(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + clear.size());
  unsigned char* nonce = sealed.data();
  // A fresh nonce for each call, as one must not repeat under the same key; equal texts therefore
  // seal differently.
  randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
  if (crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES, reinterpret_cast<const unsigned char*>(clear.data()),
                            clear.size(), nonce, key->data()) != 0) {
    return false;
  }
  const int variant = sodium_base64_VARIANT_ORIGINAL;
  std::string encoded(sodium_base64_ENCODED_LEN(sealed.size(), variant), '\0');
  sodium_bin2base64(encoded.data(), encoded.size(), sealed.data(), sealed.size(), variant);
  encoded.resize(encoded.size() - 1);  // the terminating zero
  out = kProtectedPrefix + encoded;
  return true;
}

bool Unprotect(std::string_view stored, std::string& out) {
  const std::string_view prefix = kProtectedPrefix;
  if (stored.substr(0, prefix.size()) != prefix) return false;
  stored.remove_prefix(prefix.size());
  if (stored.empty()) return false;
  KeyState& state = Keys();
  std::lock_guard<std::mutex> guard(state.lock);
  const UserKey* key = UserKeyLocked(state);
  if (!key) return false;
  // Decoded base64 is never longer than its text, so this size is enough.
  std::vector<unsigned char> sealed(stored.size());
  size_t sealedSize = 0;
  // With no end pointer given, decoding fails unless the whole text is consumed, and no characters
  // are skipped.
  if (sodium_base642bin(sealed.data(), sealed.size(), stored.data(), stored.size(), nullptr, &sealedSize, nullptr,
                        sodium_base64_VARIANT_ORIGINAL) != 0) {
    return false;
  }
  // Keeps the unsigned subtractions below from wrapping. Exactly 40 bytes is valid and opens to an
  // empty text.
  if (sealedSize < crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES) return false;
  const unsigned char* nonce = sealed.data();
  const size_t boxSize = sealedSize - crypto_secretbox_NONCEBYTES;
  std::string clear(boxSize - crypto_secretbox_MACBYTES, '\0');
  if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(clear.data()), nonce + crypto_secretbox_NONCEBYTES,
                                 boxSize, nonce, key->data()) != 0) {
    return false;
  }
  out = std::move(clear);
  return true;
}

void Reset() {
  KeyState& state = Keys();
  std::lock_guard<std::mutex> guard(state.lock);
  // Resetting the optional would not clear its bytes, so they are overwritten first.
  if (state.key) sodium_memzero(state.key->data(), state.key->size());
  state.key.reset();
  state.path.clear();
}

void Wipe(void* data, std::size_t size) {
  if (data && size) sodium_memzero(data, size);
}

// The whole capacity: text that was longer before a shortening still lies
// past the end.
void Wipe(std::string& secret) {
  // Growing to the present capacity does not reallocate, so the old buffer itself is overwritten.
  secret.resize(secret.capacity());
  Wipe(secret.data(), secret.size());
  secret.clear();
}

void Wipe(std::wstring& secret) {
  secret.resize(secret.capacity());
  // Wipe counts bytes, not characters.
  Wipe(secret.data(), secret.size() * sizeof(wchar_t));
  secret.clear();
}

}  // namespace engine::protection
