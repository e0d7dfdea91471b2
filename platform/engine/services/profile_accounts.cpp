#include "platform/engine/services/profile_accounts.h"

#include <sodium.h>

#include "platform/engine/services/data_protection.h"
#include "platform/filesystem/crash_log.h"
#include "platform/filesystem/utf8.h"

namespace engine::accounts {

namespace {

using Values = std::map<std::string, engine::profiles::Value>;

const engine::profiles::Value* FindValue(const Values& values, const char* name, engine::profiles::ValueKind kind) {
  const auto it = values.find(name);
  return it != values.end() && it->second.kind == kind ? &it->second : nullptr;
}

std::string OpenSealed(const Values& values, const char* name) {
  const engine::profiles::Value* sealed = FindValue(values, name, engine::profiles::ValueKind::kText);
  std::string clear;
  if (!sealed || sealed->text.empty() || !engine::protection::Unprotect(sealed->text, clear)) return std::string();
  return clear;
}

// An empty secret removes the value; one that cannot be sealed is dropped,
// never kept in the clear.
bool StoreSealed(CProfileStore& store, const char* name, const std::string& clear) {
  if (clear.empty()) {
    store.Delete(name);
    return true;
  }
  std::string sealed;
  if (clear.size() <= kMaxSecretBytes && engine::protection::Protect(clear, sealed) && store.SetText(name, sealed)) {
    return true;
  }
  store.Delete(name);
  CrashLogWarning("[Profiles] the account value \"%s\" could not be protected and was not stored\n", name);
  return false;
}

}  // namespace

std::optional<std::string> MakeVerifier(std::string_view password) {
  if (password.size() > kMaxSecretBytes || sodium_init() < 0) return std::nullopt;
  char out[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str(out, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                        crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0) {
    return std::nullopt;
  }
  return std::string(out);
}

bool Verify(const std::string& verifier, std::string_view password) {
  if (verifier.empty() || verifier.size() >= crypto_pwhash_STRBYTES || password.size() > kMaxSecretBytes ||
      sodium_init() < 0) {
    return false;
  }
  return crypto_pwhash_str_verify(verifier.c_str(), password.data(), password.size()) == 0;
}

bool HasVerifier(const Values& values) {
  const engine::profiles::Value* verifier = FindValue(values, kVerifierValue, engine::profiles::ValueKind::kText);
  return verifier && !verifier->text.empty();
}

Record ReadRecord(const Values& values, const std::string& fileName) {
  Record record;
  record.fileName = fileName;
  if (const auto* name = FindValue(values, kNameValue, engine::profiles::ValueKind::kWideText)) {
    record.displayName = fs::utf8::encode(name->wideText);
  }
  if (record.displayName.empty()) {
    const size_t extension = fileName.size() >= 4 ? fileName.size() - 4 : fileName.size();
    record.displayName = fileName.substr(0, extension);
  }
  if (const auto* online = FindValue(values, kOnlineValue, engine::profiles::ValueKind::kInt)) {
    record.online = online->intValue != 0 ? 1 : 0;
  }
  record.isProtected = HasVerifier(values) ? 1 : 0;
  record.mail = OpenSealed(values, kMailValue);
  record.rememberedPassword = OpenSealed(values, kRememberedValue);
  return record;
}

bool Apply(CProfileStore& store, const Update& update) {
  store.SetWideText(kNameValue, update.displayName);
  store.SetInt(kOnlineValue, update.online ? 1 : 0);
  bool ok = true;
  if (update.password == PasswordChange::kRemove) {
    store.Delete(kVerifierValue);
  } else if (update.password == PasswordChange::kSet) {
    const std::optional<std::string> verifier = MakeVerifier(update.newPassword);
    if (verifier) {
      store.SetText(kVerifierValue, *verifier);
    } else {
      // The old verifier stays: a profile never loses its protection here.
      CrashLogWarning("[Profiles] the account password could not be set\n");
      ok = false;
    }
  }
  ok = StoreSealed(store, kMailValue, update.mail) && ok;
  ok = StoreSealed(store, kRememberedValue, update.rememberedPassword) && ok;
  return ok;
}

}  // namespace engine::accounts
