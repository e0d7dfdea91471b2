#include "platform/engine/services/profile_service.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <strings.h>

#include "foundation/ScriptCache.h"
#include "platform/engine/core/frame_loop.h"
#include "platform/engine/core/host_call_log.h"
#include "platform/engine/services/data_protection.h"
#include "platform/engine/services/online_service.h"
#include "platform/engine/services/online_store.h"
#include "platform/engine/services/platform_events.h"
#include "platform/engine/services/profile_store.h"

namespace engine::live {

namespace {

void PutWord(uint8_t* at, uint32_t value) { std::memcpy(at, &value, sizeof(value)); }

uint32_t GetWord(const uint8_t* at) {
  uint32_t value = 0;
  std::memcpy(&value, at, sizeof(value));
  return value;
}

bool HasId(const MessageRecord& record, uint32_t idLow, uint32_t idHigh) {
  return GetWord(record.bytes) == idLow && GetWord(record.bytes + 4) == idHigh;
}

}  // namespace

MessageRecord MakeMessage(uint64_t id, int type, const std::string& sender, bool read) {
  MessageRecord record;
  PutWord(record.bytes, static_cast<uint32_t>(id));
  PutWord(record.bytes + 4, static_cast<uint32_t>(id >> 32));
  PutWord(record.bytes + kMessageTypeOffset, static_cast<uint32_t>(type));
  // The name stays ended inside its field, before the read flag.
  const size_t room = static_cast<size_t>(kMessageNickBytes);
  std::memcpy(record.bytes + kMessageSenderOffset, sender.data(), std::min(room, sender.size()));
  record.bytes[kMessageReadOffset] = read ? 1 : 0;
  return record;
}

}  // namespace engine::live

namespace engine {

CProfileService& ProfileService() {
  static CProfileService service;
  return service;
}

}  // namespace engine

void CProfileService::SelectProfileFile(const char* fileName) {
  engine::HostCallLog().Add(std::string("SelectProfileFile ") + (fileName ? fileName : ""));
  engine::Profiles().SetProfileFileName(fileName);
}

bool CProfileService::SignIn(const char* password, bool online) {
  engine::HostCallLog().Add(std::string("SignInProfile online ") + (online ? "1" : "0"));
  onlinePending_ = false;
  if (nextFailure_) {
    signInState_ = *nextFailure_;
    nextFailure_.reset();
    return false;
  }
  CProfileStore& store = engine::Profiles();
  const auto values = store.ReadValuesOf(store.GetProfileFileName().c_str());
  if (values && engine::accounts::HasVerifier(*values)) {
    const auto* verifier = &values->at(engine::accounts::kVerifierValue).text;
    if (!engine::accounts::Verify(*verifier, password ? password : "")) {
      signInState_ = 3;
      return false;
    }
  }
  if (online && !engine::Online().IsEnabled()) {
    signInState_ = 0;
    return false;
  }
  if (!store.LoadProfile(0)) {
    signInState_ = 7;
    return false;
  }
  // An online sign-in takes the service a frame to answer.
  signInState_ = online ? 1 : 2;
  onlinePending_ = online;
  signInFrame_ = engine::FrameLoop().GetFrameCount();
  local_ = true;
  online_ = online;
  ++signIns_;
  handedOut_ = 0;
  LoadInboxFile();
  LoadFriendsFile();
  engine::platform::Event event;
  event.kind = engine::platform::EventKind::kProfileChangedReload;
  engine::Platform().Raise(event);
  return true;
}

int CProfileService::GetSignInState() {
  const uint64_t frame = engine::FrameLoop().GetFrameCount();
  // Only a sign-in that did open its profile is answered; an injected
  // "still signing in" stays so.
  if (signInState_ == 1 && onlinePending_ && frame != signInFrame_) {
    signInState_ = 2;
    onlinePending_ = false;
  }
  if (signInState_ == engine::live::kStateSigningOut && frame != signOutFrame_ && !holdSignOut_) signInState_ = 0;
  if (signInState_ == engine::live::kStateRegistering && registrationPending_ && frame != signInFrame_) {
    registrationPending_ = false;
    signInState_ = FinishRegistration();
  }
  return signInState_;
}

namespace {

// The host's own check of an address: one '@' between a local part and a
// dotted domain, no spaces or control characters.
bool ProfileServiceAcceptsMail(const std::string& mail) {
  const size_t at = mail.find('@');
  if (at == std::string::npos || at == 0 || mail.find('@', at + 1) != std::string::npos) return false;
  const size_t dot = mail.find('.', at + 1);
  if (dot == std::string::npos || dot == at + 1 || dot + 1 >= mail.size()) return false;
  return std::none_of(mail.begin(), mail.end(), [](char c) { return static_cast<unsigned char>(c) <= 0x20; });
}

}  // namespace

void CProfileService::StartRegistration(int user) {
  engine::HostCallLog().Add("StartOnlineRegistration " + std::to_string(user));
  registrationPending_ = false;
  if (user != 0) {
    signInState_ = 4;
    return;
  }
  if (nextRegistrationFailure_) {
    signInState_ = *nextRegistrationFailure_;
    nextRegistrationFailure_.reset();
    return;
  }
  if (!engine::Online().IsEnabled()) {
    signInState_ = 8;
    return;
  }
  engine::accounts::Record account;
  if (!GetCurrentAccount(account)) {
    signInState_ = 7;
    return;
  }
  const bool mailUsable = ProfileServiceAcceptsMail(account.mail);
  engine::protection::Wipe(account.mail);
  engine::protection::Wipe(account.rememberedPassword);
  if (!mailUsable) {
    signInState_ = 9;
    return;
  }
  // The service answers a frame later; the account is written then.
  signInState_ = engine::live::kStateRegistering;
  registrationPending_ = true;
  signInFrame_ = engine::FrameLoop().GetFrameCount();
}

int CProfileService::FinishRegistration() {
  if (!engine::Online().IsEnabled()) return 8;
  CProfileStore& store = engine::Profiles();
  const std::string& path = store.GetCurrentProfilePath();
  if (path.empty()) return 7;
  const auto values = store.ReadValuesOf(path.substr(path.find_last_of('/') + 1).c_str());
  if (!values) return 7;
  const engine::accounts::Record account =
      engine::accounts::ReadRecord(*values, path.substr(path.find_last_of('/') + 1));
  const std::string name = engine::online::BoundName(account.displayName);
  const auto verifier = values->find(engine::accounts::kVerifierValue);
  const std::string file = engine::online::store::AccountsPath(engine::Online().GetFolder());
  std::vector<engine::online::store::AccountRecord> accounts =
      engine::online::store::LoadAccounts(file, engine::live::kMaxAccounts);
  for (const auto& registered : accounts) {
    if (strcasecmp(registered.name.c_str(), name.c_str()) == 0) return engine::live::kStateNameTaken;
  }
  if (accounts.size() >= engine::live::kMaxAccounts) return 13;
  accounts.push_back({name, verifier != values->end() ? verifier->second.text : std::string()});
  return engine::online::store::SaveAccounts(file, accounts) ? engine::live::kStateRegistered : 13;
}

std::vector<std::string> CProfileService::ReadRegisteredNames() const {
  std::vector<std::string> names;
  if (!engine::Online().IsEnabled()) return names;
  for (const auto& record : engine::online::store::LoadAccounts(
           engine::online::store::AccountsPath(engine::Online().GetFolder()), engine::live::kMaxAccounts)) {
    names.push_back(record.name);
  }
  return names;
}

int CProfileService::RequestProfileData(const char* name, void* buffer, int size, bool start) {
  const uint64_t frame = engine::FrameLoop().GetFrameCount();
  const std::string asked = name ? name : "";
  if (start) {
    dataPending_ = false;
    if (!engine::Online().IsEnabled() || !local_ || asked.empty()) return 1;
    dataPending_ = true;
    dataFrame_ = frame;
    dataName_ = asked;
    return 0;
  }
  if (!dataPending_ || asked != dataName_) return 1;
  if (frame == dataFrame_) return 0;
  dataPending_ = false;
  engine::accounts::Record account;
  if (!buffer || size < engine::live::kProfileDataBytes || !GetCurrentAccount(account)) return 1;
  engine::protection::Wipe(account.mail);
  engine::protection::Wipe(account.rememberedPassword);
  auto* bytes = static_cast<uint8_t*>(buffer);
  std::memset(bytes, 0, engine::live::kProfileDataBytes);
  const std::string online = engine::online::BoundName(account.displayName);
  const size_t room = static_cast<size_t>(engine::live::kProfileDataBytes - engine::live::kProfileDataNameOffset - 1);
  std::memcpy(bytes + engine::live::kProfileDataNameOffset, online.data(), std::min(room, online.size()));
  return 2;
}

bool CProfileService::EnumerateProfiles(engine::accounts::Record& record, bool restart) {
  CProfileStore& store = engine::Profiles();
  if (restart) {
    enumeration_ = store.ListProfiles();
    enumerated_ = 0;
  }
  if (enumerated_ >= enumeration_.size()) return false;
  const std::string& file = enumeration_[enumerated_++];
  const auto values = store.ReadValuesOf(file.c_str());
  // A damaged profile is still listed, so the player can delete it.
  record = engine::accounts::ReadRecord(values ? *values : std::map<std::string, engine::profiles::Value>(), file);
  return true;
}

bool CProfileService::GetCurrentAccount(engine::accounts::Record& record) const {
  const CProfileStore& store = engine::Profiles();
  const std::string& path = store.GetCurrentProfilePath();
  if (path.empty()) return false;
  const std::string file = path.substr(path.find_last_of('/') + 1);
  const auto values = store.ReadValuesOf(file.c_str());
  if (!values) return false;
  record = engine::accounts::ReadRecord(*values, file);
  return true;
}

bool CProfileService::SetCurrentAccount(const engine::accounts::Update& update) {
  if (engine::Profiles().GetCurrentProfilePath().empty()) return false;
  return engine::accounts::Apply(engine::Profiles(), update);
}

void CProfileService::SignOut(int user) {
  engine::HostCallLog().Add("SignOutProfile " + std::to_string(user));
  const bool wasSignedIn = local_;
  local_ = false;
  online_ = false;
  onlinePending_ = false;
  registrationPending_ = false;
  dataPending_ = false;
  // The host takes a frame to let a signed-in profile go.
  signInState_ = wasSignedIn ? engine::live::kStateSigningOut : 0;
  signOutFrame_ = engine::FrameLoop().GetFrameCount();
}

int CProfileService::IsSignedIn(int kind) const {
  if (kind == 0) return local_ ? 1 : 0;
  if (kind == 1) return local_ && online_ && engine::Online().IsEnabled() ? 1 : 0;
  return 0;
}

void CProfileService::OnProfileLoaded() {
  if (local_) return;
  local_ = true;
  online_ = true;
  handedOut_ = 0;
  LoadInboxFile();
  LoadFriendsFile();
}

void CProfileService::NextMessage(void* record, int size) {
  if (!record || size < engine::live::kMessageRecordBytes) return;
  if (handedOut_ < inbox_.size()) {
    std::memcpy(record, inbox_[handedOut_++].bytes, engine::live::kMessageRecordBytes);
    return;
  }
  std::memset(record, 0, engine::live::kMessageRecordBytes);
}

void CProfileService::DeleteMessage(uint32_t idLow, uint32_t idHigh) {
  engine::HostCallLog().Add("DeleteMessage " + std::to_string(idLow) + " " + std::to_string(idHigh));
  for (size_t i = 0; i < inbox_.size(); ++i) {
    if (!engine::live::HasId(inbox_[i], idLow, idHigh)) continue;
    inbox_.erase(inbox_.begin() + static_cast<std::ptrdiff_t>(i));
    if (i < handedOut_) --handedOut_;
    SaveInboxFile();
    return;
  }
}

void CProfileService::MarkMessageRead(uint32_t idLow, uint32_t idHigh, int flag) {
  engine::HostCallLog().Add("MarkMessageRead " + std::to_string(idLow) + " " + std::to_string(idHigh));
  for (MessageRecord& record : inbox_) {
    if (engine::live::HasId(record, idLow, idHigh)) record.bytes[engine::live::kMessageReadOffset] = flag ? 1 : 0;
  }
  SaveInboxFile();
}

void CProfileService::StartProfileUpdate(const std::string& mail, const std::string& newPassword,
                                         const std::string& oldPassword) {
  // The passwords are used here and never kept: the answer is ready now and
  // is only handed out a frame later, as a real service would take.
  engine::HostCallLog().Add("StartProfileUpdate");
  (void)mail;
  updatePending_ = true;
  updateFrame_ = engine::FrameLoop().GetFrameCount();
  updateStatus_ = engine::live::kUpdateFailed;
  updateDetail_ = engine::live::kUpdateDetailUnusable;
  const std::string own = OwnName();
  CProfileStore& store = engine::Profiles();
  if (own.empty() || newPassword.empty() || store.GetCurrentProfilePath().empty()) return;
  const std::string file = engine::online::store::AccountsPath(engine::Online().GetFolder());
  std::vector<engine::online::store::AccountRecord> accounts =
      engine::online::store::LoadAccounts(file, engine::live::kMaxAccounts);
  auto account = std::find_if(accounts.begin(), accounts.end(), [&own](const auto& record) {
    return strcasecmp(record.name.c_str(), own.c_str()) == 0;
  });
  if (account == accounts.end()) return;
  // An account registered without a password takes any old password.
  if (!account->verifier.empty() && !engine::accounts::Verify(account->verifier, oldPassword)) {
    updateDetail_ = engine::live::kUpdateDetailWrongPassword;
    return;
  }
  const std::optional<std::string> verifier = engine::accounts::MakeVerifier(newPassword);
  if (!verifier) return;
  account->verifier = *verifier;
  if (!engine::online::store::SaveAccounts(file, accounts)) return;
  // The profile opens with the new password too.
  store.SetText(engine::accounts::kVerifierValue, *verifier);
  store.SaveProfile("");
  updateStatus_ = engine::live::kUpdateDone;
  updateDetail_ = 0;
}

int CProfileService::GetProfileUpdateStatus(int& detail) {
  detail = 0;
  if (!updatePending_) return engine::live::kUpdateFailed;
  if (holdUpdate_ || engine::FrameLoop().GetFrameCount() == updateFrame_) return engine::live::kUpdateRunning;
  detail = updateDetail_;
  return updateStatus_;
}

int CProfileService::GetFriends(Friend* records, int& count) const {
  const int needed = static_cast<int>(friends_.size());
  if (!records || count < needed) {
    count = needed;
    return engine::live::kFriendsNeedBuffer;
  }
  std::copy(friends_.begin(), friends_.end(), records);
  count = needed;
  return engine::live::kFriendsDone;
}

void CProfileService::Reset() { *this = CProfileService(); }
