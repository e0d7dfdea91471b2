// The host services that stand on the profile store, data protection, the
// devices and the sound layer: each forwards to its engine-side owner.

#include <climits>
#include <cstring>
#include <cwchar>

#include "platform/engine/media/video_settings.h"
#include "platform/engine/services/data_protection.h"
#include "platform/engine/services/devices.h"
#include "platform/engine/core/gs_object.h"
#include "platform/engine/core/host_call_log.h"
#include "platform/engine/core/process_binding.h"
#include "platform/engine/services/online_service.h"
#include "platform/engine/services/profile_service.h"
#include "platform/engine/services/profile_store.h"
#include "platform/engine/media/sound_layer.h"
#include "platform/engine/services/tools.h"

namespace engine {

// Puts the engine-side owners back to their starting state in one call. Clearing the identifiers
// makes the next NewIdentifier for a class return 1 again. The host call log is not among the
// things reset here.
void ResetHostServices() {
  Profiles().Reset();
  ProfileService().Reset();
  Online().Reset();
  protection::Reset();
  Devices().Reset();
  Sound().Reset();
  ResetIdentifiers();
}

}  // namespace engine

// The log needs a real string, so null is written there as empty text, while the profile store
// receives the pointer exactly as the caller gave it. The save, create and delete calls below do
// the same.
void CTools::SetProfileFileName(const char* name) {
  engine::HostCallLog().Add(std::string("SetProfileFileName ") + (name ? name : ""));
  engine::Profiles().SetProfileFileName(name);
}

// Works in a fixed order: the store reads the profile, then the profile service is told, then the
// game. When the read fails, neither of the other two hears of it. With no game bound the load
// still succeeds.
bool CTools::LoadProfile(int user) {
  engine::HostCallLog().Add("LoadProfile " + std::to_string(user));
  if (!engine::Profiles().LoadProfile(user)) return false;
  // Comes before the game's callback, so that a game asking for profile state from inside
  // OnProfileSignedIn finds the service already notified.
  engine::ProfileService().OnProfileLoaded();
  // The headless host signs the player in as soon as the profile is read.
  if (IGame* game = engine::GetGame()) game->OnProfileSignedIn();
  return true;
}

void CTools::UseScratchProfile() {
  engine::HostCallLog().Add("UseScratchProfile");
  engine::Profiles().SetScratch(true);
}

int CTools::GetProfileStatus() { return static_cast<int>(engine::Profiles().GetStatus()); }

qrv::string CTools::GetCurrentProfilePath() {
  return qrv::string(engine::Profiles().GetCurrentProfilePath().c_str());
}

bool CTools::SaveProfile(const char* path) {
  engine::HostCallLog().Add(std::string("SaveProfile ") + (path ? path : ""));
  return engine::Profiles().SaveProfile(path);
}

bool CTools::CreateProfile(const char* name) {
  engine::HostCallLog().Add(std::string("CreateProfile ") + (name ? name : ""));
  return engine::Profiles().CreateProfile(name);
}

bool CTools::DeleteProfile(const char* name) {
  engine::HostCallLog().Add(std::string("DeleteProfile ") + (name ? name : ""));
  return engine::Profiles().DeleteProfile(name);
}

// Appends to the list without clearing it, so a caller that reuses a vector keeps its older names
// in front of the new ones.
void CTools::ListProfiles(qrv::vector<qrv::string>& out) {
  for (const std::string& name : engine::Profiles().ListProfiles()) out.push_back(qrv::string(name.c_str()));
}

bool CTools::ProfileValueExists(const char* name) { return engine::Profiles().Exists(name); }

// Returns the store's value kind as a number, or -1 when there is no such value. The typed getters
// below pass the kind they want to Find instead, and leave the caller's output unchanged when it
// gives nothing.
int CTools::GetProfileValueKind(const char* name) {
  const CProfileStore::Value* value = engine::Profiles().Find(name);
  return value ? static_cast<int>(value->kind) : -1;
}

bool CTools::GetProfileValueInt(const char* name, int& value) {
  const CProfileStore::Value* found = engine::Profiles().Find(name, CProfileStore::ValueKind::kInt);
  if (!found) return false;
  value = found->intValue;
  return true;
}

bool CTools::GetProfileValueText(const char* name, qrv::string& value) {
  const CProfileStore::Value* found = engine::Profiles().Find(name, CProfileStore::ValueKind::kText);
  if (!found) return false;
  // qrv strings end at the first zero; stored text is cut there too.
  value = qrv::string(found->text.c_str());
  return true;
}

bool CTools::GetProfileValueWText(const char* name, qrv::wstring& value) {
  const CProfileStore::Value* found = engine::Profiles().Find(name, CProfileStore::ValueKind::kWideText);
  if (!found) return false;
  value = qrv::wstring(found->wideText.c_str());
  return true;
}

// An existing but empty value gives 0, while -1 means that none was found, so the two must not be
// treated alike. The result is the capacity GetProfileValueBinary needs.
int CTools::GetProfileValueBinarySize(const char* name) {
  const CProfileStore::Value* found = engine::Profiles().Find(name, CProfileStore::ValueKind::kBinary);
  return found ? static_cast<int>(found->bytes.size()) : -1;
}

int CTools::GetProfileValueBinary(const char* name, void* buffer, int capacity) {
  const CProfileStore::Value* found = engine::Profiles().Find(name, CProfileStore::ValueKind::kBinary);
  // A value is copied whole or not at all: 16 stored bytes with a capacity of 8 give -1 and leave
  // the buffer untouched. The negative test must come before the cast, which would turn -1 into a
  // huge size that passes the comparison.
  if (!found || capacity < 0 || found->bytes.size() > static_cast<size_t>(capacity)) return -1;
  // An empty value needs no buffer, so a null one is accepted and the answer is 0. This also keeps
  // null pointers away from memcpy, which does not allow them even for zero bytes.
  if (!found->bytes.empty()) {
    if (!buffer) return -1;
    std::memcpy(buffer, found->bytes.data(), found->bytes.size());
  }
  return static_cast<int>(found->bytes.size());
}

bool CTools::SetProfileValueInt(const char* name, int value) { return engine::Profiles().SetInt(name, value); }

// A null value is passed on as empty text. It does not remove the entry; DeleteProfileValue is the
// call for that.
bool CTools::SetProfileValueText(const char* name, const char* value) {
  return engine::Profiles().SetText(name, value ? value : "");
}

bool CTools::SetProfileValueWText(const char* name, const wchar_t* value) {
  return engine::Profiles().SetWideText(name, value ? value : L"");
}

bool CTools::SetProfileValueBinary(const char* name, const void* data, int size) {
  // Refused before the cast to size_t, where a size of -1 would become the largest possible
  // length.
  if (size < 0) return false;
  return engine::Profiles().SetBinary(name, data, static_cast<size_t>(size));
}

bool CTools::DeleteProfileValue(const char* name) { return engine::Profiles().Delete(name); }

// The output is written only after sealing succeeded, so on false the caller still has its old
// string. Null input is sealed as empty text.
bool CTools::ProtectData(const char* clear, qrv::string& out) {
  std::string sealed;
  if (!engine::protection::Protect(clear ? clear : "", sealed)) return false;
  out = qrv::string(sealed.c_str());
  return true;
}

bool CTools::UnprotectData(const char* stored, qrv::string& out) {
  std::string clear;
  if (!engine::protection::Unprotect(stored ? stored : "", clear)) return false;
  // A secret with a zero inside would be cut short as a qrv string; such a
  // value was never sealed by the game and is refused whole.
  if (clear.find('\0') != std::string::npos) return false;
  out = qrv::string(clear.c_str());
  return true;
}

// The input queries keep no state in CTools. They ask the shared device object, so what
// InjectKeyEvent and SetInputBlocked hand to it goes to the same place these read from.
bool CTools::IsKeyDown(int scanCode) { return engine::Devices().IsKeyDown(scanCode); }
bool CTools::IsMouseButtonDown(int button) { return engine::Devices().IsMouseButtonDown(button); }
bool CTools::IsJoyButtonDown(int pad, int code) { return engine::Devices().IsJoyButtonDown(pad, code); }
bool CTools::InjectKeyEvent(int code, bool pressed, int source) {
  // Logged before the device layer decides, so refused events appear in the log too. Code 30
  // pressed from source 1 reads "ITools::InjectKeyEvent 30 down 1".
  engine::HostCallLog().Add("ITools::InjectKeyEvent " + std::to_string(code) + (pressed ? " down " : " up ") +
                            std::to_string(source));
  return engine::Devices().InjectKey(code, pressed, source);
}
void CTools::SetPadKeysConverted(bool on) { engine::Devices().SetPadKeysConverted(on); }
float CTools::GetJoyAxisState(int pad, int axis) { return engine::Devices().GetJoyAxis(pad, axis); }
bool CTools::IsAnyJoyButtonDown() { return engine::Devices().IsAnyJoyButtonDown(); }
bool CTools::IsInputBlocked() { return engine::Devices().IsInputBlocked(); }
void CTools::SetInputBlocked(bool blocked) {
  engine::HostCallLog().Add(std::string("SetInputBlocked ") + (blocked ? "1" : "0"));
  engine::Devices().SetInputBlocked(blocked);
}
int CTools::GetAssignedPad() { return engine::Devices().GetAssignedPad(); }
void CTools::SetInputScale(float x, float y, float z) { engine::Devices().SetInputScale(x, y, z); }
void CTools::SetPadMotors(int pad, float low, float high) { engine::Devices().SetPadMotors(pad, low, high); }
void CTools::StopPadMotors(int pad) { engine::Devices().StopPadMotors(pad); }
// The call is recorded in the host call log and does not reach the sound layer.
void CTools::SetSoundSlotState(int slot, int value) {
  engine::HostCallLog().Add("SetSoundSlotState " + std::to_string(slot) + " " + std::to_string(value));
}
void CTools::SetGamma(float gamma) { engine::Devices().SetGamma(gamma); }
float CTools::GetGamma() { return engine::Devices().GetGamma(); }

// Reports the fixed limits from the input constants, whatever gamma is currently set.
void CTools::GetGammaRange(float& min, float& max) {
  min = engine::input::kGammaMin;
  max = engine::input::kGammaMax;
}

int CTools::GetDisplayDeviceType() { return engine::video::GetDisplayDevice(); }

void CTools::SetSoundVolume(int handle, float volume) { engine::Sound().SetVolume(handle, volume); }
void CTools::SetSoundPitch(int handle, float pitch) { engine::Sound().SetPitch(handle, pitch); }
bool CTools::IsSoundValid(int handle) { return engine::Sound().IsKnown(handle); }
bool CTools::IsSoundPlaying(int handle) { return engine::Sound().IsPlaying(handle); }
float CTools::GetSoundPosition(int handle) { return engine::Sound().GetPosition(handle); }
void CTools::SetChannelVolume(int channel, float volume) { engine::Sound().SetChannelVolume(channel, volume); }

// The pointer and count travel on together without a check here, so the array must really hold
// that many records. The same goes for the filters below.
void CTools::SetChannelEffects(int channel, const engine::sound::EffectRecord* records, int count) {
  engine::Sound().SetChannelEffects(channel, records, count);
}

void CTools::SetChannelFilters(int channel, const engine::sound::Filter* filters, int count) {
  engine::Sound().SetChannelFilters(channel, filters, count);
}

void CTools::SetMusicVolume(float volume) { engine::Sound().SetMusicVolume(volume); }
void CTools::SetVoiceChatVolume(float volume) { engine::Sound().SetVoiceChatVolume(volume); }
void CTools::SetSoundOutputHighCut(float cutoffHz) { engine::Sound().SetOutputHighCut(cutoffHz); }
void CTools::ForceSoundEnvironment(int preset, float amount) { engine::Sound().ForceEnvironment(preset, amount); }
void CTools::ReleaseForcedSoundEnvironment() { engine::Sound().ReleaseForcedEnvironment(); }
void CTools::SetGlobalSoundPitch(float pitch) { engine::Sound().SetGlobalPitch(pitch); }
bool CTools::IsMusicEnabled() { return engine::Sound().IsMusicEnabled(); }

void CTools::SelectProfileFile(const char* fileName) { engine::ProfileService().SelectProfileFile(fileName); }

bool CTools::SignInProfile(const char* password, bool online) {
  return engine::ProfileService().SignIn(password, online);
}

void CTools::SignOutProfile(int user) { engine::ProfileService().SignOut(user); }

int CTools::IsProfileSignedIn(int kind) { return engine::ProfileService().IsSignedIn(kind); }

// Only user 0 has a state of its own; any other index gets the fixed answer 4 without asking the
// service. The detail is set to 0 in both cases.
int CTools::GetSignInState(int user, int& detail) {
  detail = 0;
  return user == 0 ? engine::ProfileService().GetSignInState() : 4;
}

void CTools::StartOnlineRegistration(int user) { engine::ProfileService().StartRegistration(user); }

// The time-out has no effect here. The start flag is handed on unchanged, so the service is what
// tells a new request from a repeated poll.
int CTools::RequestProfileData(const char* name, void* buffer, int size, int timeoutMs, bool start) {
  (void)timeoutMs;
  return engine::ProfileService().RequestProfileData(name, buffer, size, start);
}

bool CTools::EnumerateProfiles(engine::accounts::Record& record, bool restart) {
  return engine::ProfileService().EnumerateProfiles(record, restart);
}

bool CTools::GetProfileAccount(engine::accounts::Record& record) {
  return engine::ProfileService().GetCurrentAccount(record);
}

bool CTools::SetProfileAccount(const engine::accounts::Update& update) {
  // Records only that an update was made, not what it contains.
  engine::HostCallLog().Add("SetProfileAccount");
  return engine::ProfileService().SetCurrentAccount(update);
}

void CTools::GetNextMessage(void* record, int size) { engine::ProfileService().NextMessage(record, size); }

// This call and MarkMessageRead and MarkMessageReplied pass the two id halves on separately, while
// the send calls below join them first through ToolsId.
void CTools::DeleteMessage(uint32_t idLow, uint32_t idHigh) { engine::ProfileService().DeleteMessage(idLow, idHigh); }

void CTools::MarkMessageRead(uint32_t idLow, uint32_t idHigh, int flag) {
  engine::ProfileService().MarkMessageRead(idLow, idHigh, flag);
}

namespace {
// Joins the halves into one 64-bit id: high 1 and low 2 give 0x100000002. The cast has to come
// before the shift, because shifting a 32-bit value by 32 is undefined.
uint64_t ToolsId(uint32_t idLow, uint32_t idHigh) { return (static_cast<uint64_t>(idHigh) << 32) | idLow; }
// A missing body becomes an empty one, since a wstring cannot be built from a null pointer.
std::wstring ToolsBody(const wchar_t* body) { return body ? std::wstring(body) : std::wstring(); }
}  // namespace

int CTools::SendTextMessage(int user, uint32_t idLow, uint32_t idHigh, const wchar_t* body) {
  return engine::ProfileService().SendText(user, ToolsId(idLow, idHigh), ToolsBody(body));
}

int CTools::SendFriendRequest(int user, uint32_t idLow, uint32_t idHigh, const wchar_t* body) {
  return engine::ProfileService().SendFriendRequest(user, ToolsId(idLow, idHigh), ToolsBody(body));
}

// The answer value goes through unchanged, and so does the service's result, so both keep the
// meaning ProfileService gives them.
int CTools::SendFriendAnswer(int user, uint32_t idLow, uint32_t idHigh, const wchar_t* body, int answer) {
  return engine::ProfileService().SendFriendAnswer(user, ToolsId(idLow, idHigh), ToolsBody(body), answer);
}

int CTools::SendGameInvite(int user, uint32_t idLow, uint32_t idHigh, const wchar_t* body) {
  return engine::ProfileService().SendInvite(user, ToolsId(idLow, idHigh), ToolsBody(body));
}

int CTools::SendInviteAnswer(int user, uint32_t idLow, uint32_t idHigh, const wchar_t* body, int answer) {
  return engine::ProfileService().SendInviteAnswer(user, ToolsId(idLow, idHigh), ToolsBody(body), answer);
}

void CTools::MarkMessageReplied(uint32_t idLow, uint32_t idHigh) {
  engine::ProfileService().MarkMessageReplied(idLow, idHigh);
}

int CTools::LookUpUser(const char* nick, uint32_t& idLow, uint32_t& idHigh, int timeoutMs, bool start) {
  // The stand-in answers a frame after the start, well inside any time-out.
  (void)timeoutMs;
  uint64_t id = 0;
  const int answer = engine::ProfileService().LookUpUser(nick, id, start);
  // The halves are written only for a found user. On any other answer the caller's ids keep their
  // old values and must not be read as a result.
  if (answer == engine::live::kLookupFound) {
    // Splits the id the opposite way to ToolsId: 0x100000002 gives low 2 and high 1.
    idLow = static_cast<uint32_t>(id);
    idHigh = static_cast<uint32_t>(id >> 32);
  }
  return answer;
}

int CTools::FetchUserProfile(const char* nick, engine::live::Friend& record, int timeoutMs, bool start) {
  (void)timeoutMs;
  return engine::ProfileService().FetchUserProfile(nick, record, start);
}

int CTools::GetInviteAvailability(int user) { return engine::ProfileService().GetInviteAvailability(user); }

bool CTools::DoesInviterGameExist(uint32_t idLow, uint32_t idHigh) {
  return engine::ProfileService().InviterGameExists(ToolsId(idLow, idHigh));
}

int CTools::GetOnlineState() { return engine::ProfileService().GetOnlineState(); }

void CTools::StartProfileUpdate(const char* mail, const char* newPassword, const char* oldPassword) {
  // Both passwords are copied into local strings so that these copies can be wiped afterwards. The
  // caller's own buffers are not touched.
  std::string next = newPassword ? newPassword : "";
  std::string old = oldPassword ? oldPassword : "";
  engine::ProfileService().StartProfileUpdate(mail ? mail : "", next, old);
  // Wiping must follow the call above, which still reads the strings. The service cannot keep
  // references to them, as they end with this function.
  engine::protection::Wipe(next);
  engine::protection::Wipe(old);
}

int CTools::GetProfileUpdateStatus(int& detail) { return engine::ProfileService().GetProfileUpdateStatus(detail); }

int CTools::GetFriendList(engine::live::Friend* records, int& count) {
  // The count is passed by reference, so the service can change it; callers should not assume it
  // still holds the number they put in.
  return engine::ProfileService().GetFriends(records, count);
}
