// The host's messaging between accounts of the online folder: each
// registered account keeps its inbox and its friend list in a folder named
// after its id ("Users/<16 hex digits>/"), so no player-chosen name ever
// becomes a path. A send writes the recipient's files at once; the signed-in
// account's own copies are kept in memory too and written back on change.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <strings.h>

#include "foundation/ScriptCache.h"
#include "foundation/qrv_string.h"
#include "platform/engine/core/frame_loop.h"
#include "platform/engine/core/host_call_log.h"
#include "platform/engine/services/data_protection.h"
#include "platform/engine/services/online_service.h"
#include "platform/engine/services/online_store.h"
#include "platform/engine/services/profile_service.h"
#include "platform/engine/services/profile_store.h"
#include "platform/filesystem/fs_file.h"

namespace {

namespace live = engine::live;

std::string MsgUserFolder(uint64_t id) {
  char hex[17] = {};
  std::snprintf(hex, sizeof(hex), "%016llx", static_cast<unsigned long long>(id));
  return engine::Online().GetFolder() + "/Users/" + hex;
}

std::string MsgQuoted(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out.push_back('\\');
    out.push_back(static_cast<unsigned char>(c) < 0x20 ? ' ' : c);
  }
  out.push_back('"');
  return out;
}

bool MsgWrite(const std::string& path, const std::string& text) {
  fs::file out;
  if (!out.open(path, fs::kModeWrite)) return false;
  if (out.write(text.data(), text.size()) != text.size()) {
    out.abandon();
    return false;
  }
  return out.close();
}

const CWVPARSE_PARAM* MsgParam(const CWVPARSE_KEYWORD* keyword, int n, int kind) {
  const CWVPARSE_PARAM* param = keyword->Param(n);
  return param && param->kind == kind ? param : nullptr;
}

std::string MsgUtf8(const std::wstring& text) {
  const qrv::string narrow = ToAnsiString(text.c_str());
  return std::string(narrow.c_str(), narrow.length());
}

std::wstring MsgWide(const std::string& text) { return std::wstring(ToWideString(text.c_str()).c_str()); }

// One inbox line as the file keeps it.
struct MsgLine {
  int type = 0;
  std::string sender;
  bool read = false;
  std::wstring text;
  bool replied = false;
};

std::vector<MsgLine> MsgLoadLines(const std::string& path) {
  std::vector<MsgLine> lines;
  std::unique_ptr<CWVPARSE_KEYWORD> list = ParseScriptFileToList(path.c_str());
  for (const CWVPARSE_KEYWORD* keyword = list.get(); keyword && lines.size() < live::kMaxInboxMessages;
       keyword = keyword->next) {
    if (strcasecmp(keyword->name, "Message") != 0) continue;
    const auto* type = static_cast<const CWVPARSE_INT*>(MsgParam(keyword, 0, CWVPARSE_KIND_INT));
    const auto* sender = static_cast<const CWVPARSE_STRING*>(MsgParam(keyword, 1, CWVPARSE_KIND_STRING));
    // Type 0 ends the list the game reads: such a line would hide the rest.
    if (!type || !sender || type->value == 0) continue;
    MsgLine line;
    line.type = type->value;
    line.sender = sender->ansi;
    const auto* read = static_cast<const CWVPARSE_INT*>(MsgParam(keyword, 2, CWVPARSE_KIND_INT));
    line.read = read && read->value != 0;
    if (const auto* text = static_cast<const CWVPARSE_STRING*>(MsgParam(keyword, 3, CWVPARSE_KIND_STRING))) {
      line.text = MsgWide(text->ansi).substr(0, live::kMessageTextChars);
    }
    const auto* replied = static_cast<const CWVPARSE_INT*>(MsgParam(keyword, 4, CWVPARSE_KIND_INT));
    line.replied = replied && replied->value != 0;
    lines.push_back(std::move(line));
  }
  return lines;
}

bool MsgSaveLines(const std::string& path, const std::vector<MsgLine>& lines) {
  std::string text = "!Message(i, s, i, s, i)\n";
  for (const MsgLine& line : lines) {
    text += "Message(" + std::to_string(line.type) + ", " + MsgQuoted(line.sender) + ", " + (line.read ? "1" : "0") +
            ", " + MsgQuoted(MsgUtf8(line.text)) + ", " + (line.replied ? "1" : "0") + ")\n";
  }
  return MsgWrite(path, text);
}

std::vector<live::Friend> MsgLoadFriends(const std::string& path) {
  std::vector<live::Friend> friends;
  std::unique_ptr<CWVPARSE_KEYWORD> list = ParseScriptFileToList(path.c_str());
  for (const CWVPARSE_KEYWORD* keyword = list.get(); keyword && friends.size() < live::kMaxFriends;
       keyword = keyword->next) {
    if (strcasecmp(keyword->name, "Friend") != 0) continue;
    const auto* name = static_cast<const CWVPARSE_STRING*>(MsgParam(keyword, 0, CWVPARSE_KIND_STRING));
    const auto* state = static_cast<const CWVPARSE_INT*>(MsgParam(keyword, 1, CWVPARSE_KIND_INT));
    if (!name || !state || name->ansi.empty() || state->value < 1 || state->value > 5) continue;
    live::Friend entry;
    entry.name = engine::online::BoundName(name->ansi).substr(0, live::kMessageNickBytes);
    entry.playerId = COnlineService::PlayerIdFor(entry.name);
    entry.state = state->value;
    friends.push_back(std::move(entry));
  }
  return friends;
}

bool MsgSaveFriends(const std::string& path, const std::vector<live::Friend>& friends) {
  std::string text = "!Friend(s, i)\n";
  for (const live::Friend& entry : friends) {
    text += "Friend(" + MsgQuoted(entry.name) + ", " + std::to_string(entry.state) + ")\n";
  }
  return MsgWrite(path, text);
}

// The state `who` has in a list; 0 when not listed.
int MsgStateOf(const std::vector<live::Friend>& list, uint64_t who) {
  for (const live::Friend& entry : list) {
    if (entry.playerId == who) return entry.state;
  }
  return 0;
}

void MsgSetState(std::vector<live::Friend>& list, uint64_t who, const std::string& name, int state) {
  auto found = std::find_if(list.begin(), list.end(), [who](const live::Friend& entry) { return entry.playerId == who; });
  if (state == 0) {
    if (found != list.end()) list.erase(found);
    return;
  }
  if (found != list.end()) {
    found->state = state;
    return;
  }
  if (list.size() >= live::kMaxFriends) return;
  live::Friend entry;
  entry.playerId = who;
  entry.name = name;
  entry.state = state;
  list.push_back(std::move(entry));
}

// The registered account of that id; empty when none.
std::string MsgRegisteredName(uint64_t id) {
  for (const auto& record : engine::online::store::LoadAccounts(
           engine::online::store::AccountsPath(engine::Online().GetFolder()), live::kMaxAccounts)) {
    if (COnlineService::PlayerIdFor(record.name) == id) return record.name;
  }
  return std::string();
}

// The new states of sender and recipient in each other's list for a
// friend kind, or false when the kind does not fit where they stand.
bool MsgFriendStates(int kind, int answer, int mine, int theirs, int& newMine, int& newTheirs) {
  (void)theirs;
  if (kind == 2) {
    if (mine == 3 || mine == 1) return false;
    newMine = 1, newTheirs = 2;
  } else if (answer == 3) {
    if (mine != 2) return false;
    newMine = 3, newTheirs = 3;
  } else if (answer == 4) {
    if (mine != 2) return false;
    newMine = 0, newTheirs = 5;
  } else if (answer == 9) {
    if (mine != 3) return false;
    newMine = 0, newTheirs = 0;
  } else if (answer == 10) {
    if (mine != 1) return false;
    newMine = 0, newTheirs = 0;
  } else {
    return false;
  }
  return true;
}

}  // namespace

namespace engine::live {

MessageRecord MakeMessage(uint64_t id, int type, const std::string& sender, bool read, uint64_t senderId,
                          const std::wstring& text, bool replied) {
  MessageRecord record = MakeMessage(id, type, sender, read);
  const uint32_t low = static_cast<uint32_t>(senderId), high = static_cast<uint32_t>(senderId >> 32);
  std::memcpy(record.bytes + kMessageSenderIdOffset, &low, sizeof(low));
  std::memcpy(record.bytes + kMessageSenderIdOffset + 4, &high, sizeof(high));
  const size_t chars = std::min(text.size(), static_cast<size_t>(kMessageTextChars));
  for (size_t i = 0; i < chars; ++i) {
    // One UTF-16 unit per character: a character past the first plane is
    // kept as the replacement mark rather than split.
    const uint16_t unit = text[i] > 0xFFFF ? 0xFFFD : static_cast<uint16_t>(text[i]);
    record.bytes[kMessageTextOffset + 2 * i] = static_cast<uint8_t>(unit & 0xFF);
    record.bytes[kMessageTextOffset + 2 * i + 1] = static_cast<uint8_t>(unit >> 8);
  }
  record.bytes[kMessageRepliedOffset] = replied ? 1 : 0;
  return record;
}

std::wstring MessageText(const MessageRecord& record) {
  std::wstring text;
  for (int i = 0; i < kMessageTextChars; ++i) {
    const uint16_t unit = static_cast<uint16_t>(record.bytes[kMessageTextOffset + 2 * i] |
                                                (record.bytes[kMessageTextOffset + 2 * i + 1] << 8));
    if (unit == 0) break;
    text.push_back(static_cast<wchar_t>(unit));
  }
  return text;
}

}  // namespace engine::live

std::string CProfileService::OwnName() const {
  if (IsSignedIn(1) != 1) return std::string();
  engine::accounts::Record account;
  if (!GetCurrentAccount(account)) return std::string();
  engine::protection::Wipe(account.mail);
  engine::protection::Wipe(account.rememberedPassword);
  return engine::online::BoundName(account.displayName).substr(0, live::kMessageNickBytes);
}

void CProfileService::LoadInboxFile() {
  const std::string own = OwnName();
  if (own.empty()) return;
  const uint64_t ownId = COnlineService::PlayerIdFor(own);
  inbox_.clear();
  for (const MsgLine& line : MsgLoadLines(MsgUserFolder(ownId) + "/" + live::kMessagesFile)) {
    inbox_.push_back(live::MakeMessage(nextId_++, line.type, line.sender, line.read,
                                       COnlineService::PlayerIdFor(line.sender), line.text, line.replied));
  }
}

void CProfileService::SaveInboxFile() const {
  const std::string own = OwnName();
  if (own.empty()) return;
  std::vector<MsgLine> lines;
  for (const MessageRecord& record : inbox_) {
    MsgLine line;
    std::memcpy(&line.type, record.bytes + live::kMessageTypeOffset, sizeof(line.type));
    const char* sender = reinterpret_cast<const char*>(record.bytes + live::kMessageSenderOffset);
    line.sender.assign(sender, strnlen(sender, live::kMessageNickBytes));
    line.read = record.bytes[live::kMessageReadOffset] != 0;
    line.replied = record.bytes[live::kMessageRepliedOffset] != 0;
    line.text = live::MessageText(record);
    lines.push_back(std::move(line));
  }
  MsgSaveLines(MsgUserFolder(COnlineService::PlayerIdFor(own)) + "/" + live::kMessagesFile, lines);
}

void CProfileService::LoadFriendsFile() {
  const std::string own = OwnName();
  if (own.empty()) return;
  friends_ = MsgLoadFriends(MsgUserFolder(COnlineService::PlayerIdFor(own)) + "/" + live::kFriendsFile);
}

int CProfileService::GetOnlineState() const { return OwnName().empty() ? 1 : 0; }

int CProfileService::SendText(int user, uint64_t to, const std::wstring& body) { return Deliver(user, to, 1, body, 0); }

int CProfileService::SendFriendRequest(int user, uint64_t to, const std::wstring& body) {
  return Deliver(user, to, 2, body, 0);
}

int CProfileService::SendFriendAnswer(int user, uint64_t to, const std::wstring& body, int answer) {
  if (answer != 3 && answer != 4 && answer != 9 && answer != 10) return live::kSendRefused;
  return Deliver(user, to, answer, body, answer);
}

int CProfileService::SendInvite(int user, uint64_t to, const std::wstring& body) { return Deliver(user, to, 5, body, 0); }

int CProfileService::SendInviteAnswer(int user, uint64_t to, const std::wstring& body, int answer) {
  return Deliver(user, to, answer != 0 ? 6 : 7, body, answer);
}

int CProfileService::Deliver(int user, uint64_t to, int kind, const std::wstring& body, int answer) {
  engine::HostCallLog().Add("SendMessage " + std::to_string(kind));
  const std::string own = OwnName();
  if (user != 0 || own.empty() || to == 0) return live::kSendRefused;
  const uint64_t ownId = COnlineService::PlayerIdFor(own);
  const std::string recipient = MsgRegisteredName(to);
  if (recipient.empty() || to == ownId) return live::kSendRefused;
  if (kind == 5 && std::find(inOnlineGame_.begin(), inOnlineGame_.end(), to) != inOnlineGame_.end()) {
    return live::kInviteInOnlineGame;
  }
  if ((kind == 2 || (kind >= 3 && kind <= 4) || kind >= 9) && !ChangeFriends(to, kind, answer)) {
    return live::kSendRefused;
  }
  const std::string path = MsgUserFolder(to) + "/" + live::kMessagesFile;
  std::vector<MsgLine> lines = MsgLoadLines(path);
  if (lines.size() >= live::kMaxInboxMessages) return live::kSendRefused;
  MsgLine line;
  line.type = kind;
  line.sender = own;
  line.text = body.substr(0, live::kMessageTextChars);
  lines.push_back(std::move(line));
  return MsgSaveLines(path, lines) ? live::kSendDone : live::kSendRefused;
}

bool CProfileService::ChangeFriends(uint64_t to, int kind, int answer) {
  const std::string own = OwnName();
  const uint64_t ownId = COnlineService::PlayerIdFor(own);
  const std::string theirPath = MsgUserFolder(to) + "/" + live::kFriendsFile;
  std::vector<live::Friend> theirs = MsgLoadFriends(theirPath);
  int newMine = 0, newTheirs = 0;
  if (!MsgFriendStates(kind, answer, MsgStateOf(friends_, to), MsgStateOf(theirs, ownId), newMine, newTheirs)) {
    return false;
  }
  MsgSetState(friends_, to, MsgRegisteredName(to), newMine);
  MsgSetState(theirs, ownId, own, newTheirs);
  const bool saved = MsgSaveFriends(MsgUserFolder(ownId) + "/" + live::kFriendsFile, friends_);
  return MsgSaveFriends(theirPath, theirs) && saved;
}

int CProfileService::LookUpUser(const char* nick, uint64_t& id, bool start) {
  const uint64_t frame = engine::FrameLoop().GetFrameCount();
  const std::string asked = nick ? nick : "";
  if (start) {
    lookupPending_ = !OwnName().empty() && !asked.empty();
    lookupFrame_ = frame;
    lookupNick_ = asked;
    return lookupPending_ ? live::kLookupRunning : live::kLookupFailed;
  }
  if (!lookupPending_ || asked != lookupNick_) return live::kLookupFailed;
  if (frame == lookupFrame_ || holdLookups_) return live::kLookupRunning;
  lookupPending_ = false;
  for (const std::string& name : ReadRegisteredNames()) {
    if (strcasecmp(name.c_str(), asked.c_str()) != 0) continue;
    id = COnlineService::PlayerIdFor(name);
    return live::kLookupFound;
  }
  return live::kLookupNoUser;
}

int CProfileService::FetchUserProfile(const char* nick, Friend& record, bool start) {
  const uint64_t frame = engine::FrameLoop().GetFrameCount();
  const std::string asked = nick ? nick : "";
  if (start) {
    fetchPending_ = !OwnName().empty() && !asked.empty();
    fetchFrame_ = frame;
    fetchNick_ = asked;
    return fetchPending_ ? live::kFetchWaiting : live::kFetchFailed;
  }
  if (!fetchPending_ || asked != fetchNick_) return live::kFetchFailed;
  if (frame == fetchFrame_) return live::kFetchWaiting;
  fetchPending_ = false;
  for (const std::string& name : ReadRegisteredNames()) {
    if (strcasecmp(name.c_str(), asked.c_str()) != 0) continue;
    record = Friend();
    record.playerId = COnlineService::PlayerIdFor(name);
    record.name = name.substr(0, live::kMessageNickBytes);
    for (const auto& [id, values] : statistics_) {
      if (id != record.playerId) continue;
      record.firstStatistic = values.first;
      record.secondStatistic = values.second;
    }
    return live::kFetchDone;
  }
  return live::kFetchFailed;
}

void CProfileService::SetUserStatistics(uint64_t id, int32_t first, uint32_t second) {
  statistics_.push_back({id, {first, second}});
}

bool CProfileService::InviterGameExists(uint64_t inviter) const {
  return std::find(liveInviters_.begin(), liveInviters_.end(), inviter) != liveInviters_.end();
}

void CProfileService::SetInviterGameExists(uint64_t inviter, bool exists) {
  liveInviters_.erase(std::remove(liveInviters_.begin(), liveInviters_.end(), inviter), liveInviters_.end());
  if (exists) liveInviters_.push_back(inviter);
}

void CProfileService::MarkMessageReplied(uint32_t idLow, uint32_t idHigh) {
  engine::HostCallLog().Add("MarkMessageReplied " + std::to_string(idLow) + " " + std::to_string(idHigh));
  for (MessageRecord& record : inbox_) {
    uint32_t low = 0, high = 0;
    std::memcpy(&low, record.bytes, sizeof(low));
    std::memcpy(&high, record.bytes + 4, sizeof(high));
    if (low == idLow && high == idHigh) record.bytes[live::kMessageRepliedOffset] = 1;
  }
  SaveInboxFile();
}
