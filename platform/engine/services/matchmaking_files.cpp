/*
 * Runs matchmaking between game processes on one machine through small script files, one per
 * hosted session and named after the host's game port. A host creates its file and sets flags in
 * it; a joining game adds its player id as a member and later as accepted, and each side learns of
 * the other's steps by reading the file again. A search reports these sessions first and then the
 * plain servers that network discovery finds. In memory a port of zero means that no game is
 * hosted, joined or offered.
 */
#include "platform/engine/services/matchmaking_files.h"

#include <algorithm>
#include <cstdio>
#include <strings.h>
#include <memory>
#include <string>
#include <vector>
#include <utility>

#include "foundation/ScriptCache.h"
#include "platform/engine/net/net_program.h"
#include "platform/engine/net/net_session.h"
#include "platform/engine/services/online_service.h"
#include "platform/engine/services/platform_events.h"
#include "platform/filesystem/fs.h"
#include "platform/filesystem/fs_file.h"

namespace engine::matchmaking {
namespace {
namespace dsc = net::discovery;

// SaveSession spells the same words out in its text, so a keyword renamed here must be renamed
// there too.
constexpr const char* kSessionKeyword = "Session";
constexpr const char* kMemberKeyword = "Member";
constexpr const char* kNameKeyword = "Name";
constexpr const char* kMapKeyword = "Map";
constexpr const char* kAcceptedKeyword = "Accepted";
constexpr const char* kTermsKeyword = "Terms";
constexpr size_t kMaxNameBytes = 64;

// A missing parameter or one of another kind reads as 0, so a short line gives zeros instead of
// failing. The kind must be tested before the cast, as the base type alone does not tell which
// class the object has.
int IntParam(const CWVPARSE_KEYWORD& keyword, int n) {
  const CWVPARSE_PARAM* param = keyword.Param(n);
  return param && param->kind == CWVPARSE_KIND_INT ? static_cast<const CWVPARSE_INT*>(param)->value : 0;
}

std::string TextParam(const CWVPARSE_KEYWORD& keyword, int n) {
  const CWVPARSE_PARAM* param = keyword.Param(n);
  if (!param || param->kind != CWVPARSE_KIND_STRING) return std::string();
  return online::BoundName(static_cast<const CWVPARSE_STRING*>(param)->ansi.substr(0, kMaxNameBytes));
}

// Quotes and backslashes get a backslash in front, so that a name cannot end its own string early
// in the script.
std::string Quoted(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out.push_back('\\');
    // Control characters such as line breaks become blanks. Without the unsigned cast, bytes from
    // 128 up could compare as negative and be blanked as well.
    out.push_back(static_cast<unsigned char>(c) < 0x20 ? ' ' : c);
  }
  return out + "\"";
}
}  // namespace

// Port 7777 gives Sessions/7777.scr under the folder. StartSearch finds the files by this folder
// and extension, so they must change together.
std::string SessionPath(const std::string& folder, int port) {
  return folder + "/Sessions/" + std::to_string(port) + ".scr";
}

// Keywords may come in any order and unknown ones are skipped. When a single-valued keyword is
// repeated, the last one counts; fields without a keyword keep their defaults.
std::optional<SessionFile> LoadSession(const std::string& path) {
  std::unique_ptr<CWVPARSE_KEYWORD> list = ParseScriptFileToList(path.c_str());
  if (!list) return std::nullopt;
  SessionFile session;
  bool found = false;
  for (const CWVPARSE_KEYWORD* keyword = list.get(); keyword; keyword = keyword->next) {
    const char* name = keyword->name;
    if (strcasecmp(name, kSessionKeyword) == 0) {
      session.port = IntParam(*keyword, 0);
      session.kind = IntParam(*keyword, 1);
      session.value = IntParam(*keyword, 2);
      // The file may hold any number, so counts are bounded on reading as well as where they are
      // set.
      session.expected = std::clamp(IntParam(*keyword, 3), 0, kMaxMembers);
      session.closed = IntParam(*keyword, 4) != 0;
      session.ended = IntParam(*keyword, 5) != 0;
      found = true;
    } else if (strcasecmp(name, kTermsKeyword) == 0) {
      session.terms.gameType = IntParam(*keyword, 0);
      session.terms.map = IntParam(*keyword, 1);
      session.terms.publicSlots = std::clamp(IntParam(*keyword, 2), 0, kMaxMembers);
      session.terms.privateSlots = std::clamp(IntParam(*keyword, 3), 0, kMaxMembers);
    } else if (strcasecmp(name, kNameKeyword) == 0) {
      session.name = TextParam(*keyword, 0);
    } else if (strcasecmp(name, kMapKeyword) == 0) {
      session.map = TextParam(*keyword, 0);
    } else if (strcasecmp(name, kMemberKeyword) == 0 && session.members.size() < static_cast<size_t>(kMaxMembers)) {
      // Entries past the 32nd are ignored, which bounds the list whatever the file holds.
      session.members.push_back(TextParam(*keyword, 0));
    } else if (strcasecmp(name, kAcceptedKeyword) == 0 &&
               session.accepted.size() < static_cast<size_t>(kMaxMembers)) {
      session.accepted.push_back(TextParam(*keyword, 0));
    }
  }
  // A port outside the loopback's usable range names no server to join.
  if (!found || session.port <= 0 || session.port > 65535) return std::nullopt;
  return session;
}

bool SaveSession(const std::string& path, const SessionFile& session) {
  // The lines with an exclamation mark declare each keyword's parameters, i for integers and s for
  // texts. A field added to a line below needs its letter here and a matching read in LoadSession.
  std::string text = "!Session(i, i, i, i, i, i)\n!Terms(i, i, i, i)\n!Name(s)\n!Map(s)\n!Member(s)\n!Accepted(s)\n";
  // Ample for either line: each has four numbers of at most 11 characters, and Session adds two
  // single digits.
  char line[128];
  std::snprintf(line, sizeof(line), "Session(%d, %d, %d, %d, %d, %d)\n", session.port, session.kind, session.value,
                session.expected, session.closed ? 1 : 0, session.ended ? 1 : 0);
  text += line;
  std::snprintf(line, sizeof(line), "Terms(%d, %d, %d, %d)\n", session.terms.gameType, session.terms.map,
                session.terms.publicSlots, session.terms.privateSlots);
  text += line;
  text += "Name(" + Quoted(online::BoundName(session.name)) + ")\n";
  text += "Map(" + Quoted(session.map.substr(0, kMaxNameBytes)) + ")\n";
  for (const std::string& member : session.members) text += "Member(" + Quoted(online::BoundName(member)) + ")\n";
  for (const std::string& member : session.accepted) text += "Accepted(" + Quoted(online::BoundName(member)) + ")\n";
  fs::file out;
  if (!out.open(path, fs::kModeWrite)) return false;
  if (out.write(text.data(), text.size()) != text.size()) {
    // Closing is what completes the file, so after a short write it is abandoned instead.
    out.abandon();
    return false;
  }
  return out.close();
}

// Puts a session into the form of a discovered server, so a listener hears both kinds alike. The
// kind field is what ConnectToServer later tells them apart by.
dsc::Record SessionRecord(const SessionFile& session) {
  dsc::Record record{};
  dsc::PutInt32(record, dsc::kKindOffset, kSessionKind);
  dsc::PutInt32(record, dsc::kAddressOffset, static_cast<int32_t>(dsc::kLoopbackAddress));
  dsc::PutInt32(record, dsc::kGamePortOffset, session.port);
  dsc::PutText(record, dsc::kNameOffset, dsc::kNameSize, session.name);
  dsc::PutInt32(record, dsc::kVersionOffset, kServiceId);
  // The host is not in the member list, hence the one more: three members show as four players.
  // With at most 32 members the sum fits the byte.
  record[dsc::kPlayersOffset] = static_cast<uint8_t>(session.members.size() + 1);
  record[dsc::kSlotsOffset] = static_cast<uint8_t>(std::clamp(session.terms.publicSlots, 0, kMaxMembers));
  dsc::PutInt32(record, dsc::kValueOffset, session.value);
  dsc::PutText(record, dsc::kMapNameOffset, dsc::kMapNameSize, session.map);
  return record;
}
}  // namespace engine::matchmaking

namespace mm = engine::matchmaking;
namespace dsc = net::discovery;

// Discovery talks to the relay and not to the game's listener, which lets the service put sessions
// first, leave out servers and drop the listener at any time.
void CFileMatchmaking::Relay::OnServerFound(const dsc::Record& record) {
  owner->Deliver(record);
}

void CFileMatchmaking::Relay::OnServerFoundEnd() { owner->EndRelay(); }

std::string CFileMatchmaking::Folder() const { return engine::Online().GetFolder(); }

// Sixteen hex digits with leading zeros, plus the terminator: id 255 gives 00000000000000ff.
// Member and accepted entries are compared as this text, so its form must be the same in every
// process.
std::string CFileMatchmaking::Me() const {
  char id[17];
  std::snprintf(id, sizeof(id), "%016llx", static_cast<unsigned long long>(engine::Online().GetLocalPlayerId()));
  return id;
}

bool CFileMatchmaking::IsServiceAvailable() const { return engine::Online().IsEnabled(); }
bool CFileMatchmaking::IsOnlineRestricted() const { return engine::Platform().IsRatingRestricted(); }

bool CFileMatchmaking::HasClient() const {
  std::lock_guard<std::mutex> hold(lock_);
  return client_;
}

bool CFileMatchmaking::CreateClient(int32_t serviceId, int, int, int) {
  std::lock_guard<std::mutex> hold(lock_);
  // A wrong service id, or the service being off, also drops a client that existed before.
  client_ = serviceId == mm::kServiceId && engine::Online().IsEnabled();
  return client_;
}

void CFileMatchmaking::DestroyClient(int) {
  std::lock_guard<std::mutex> hold(lock_);
  client_ = false;
}

bool CFileMatchmaking::StartSearch(IServerSearchListener* listener, int, int, const Filter& filter, int,
                                   const SearchRecord& search) {
  // Refused before any state is touched, so a search already running keeps its listener.
  if (!listener || !IsServiceAvailable() || !mm::IsSearchRecord(search)) return false;
  std::lock_guard<std::mutex> hold(lock_);
  // There is one listener at a time; a new search takes the place of the one before.
  listener_ = listener;
  // Sessions first: a host also answers as a plain server, and the session
  // is the way into its game.
  pending_.clear();
  sessionPorts_.clear();
  for (const std::string& path : fs::search(Folder() + "/Sessions", "*.scr")) {
    if (pending_.size() >= mm::kMaxSessions) break;
    const std::optional<mm::SessionFile> session = mm::LoadSession(path);
    // Sessions that are closed or ended take no more players, and the game's own session is not
    // offered to itself.
    if (!session || session->closed || session->ended || session->port == hostPort_) continue;
    const dsc::Record record = mm::SessionRecord(*session);
    // A session's host also answers as a plain server: it is heard as the
    // session or not at all.
    sessionPorts_.push_back(session->port);
    // Two tests apply: the filter looks at the discovery record, the search at the session's
    // terms.
    if (dsc::Matches(filter, record) && mm::MeetsSearch(session->terms, search)) pending_.push_back(record);
  }
  // The sessions found above wait in pending_ until discovery first calls the relay, with a server
  // or with the end of its search.
  return engine::Discovery().StartSearch(&relay_, filter);
}

void CFileMatchmaking::Deliver(const dsc::Record& record) {
  IServerSearchListener* listener = nullptr;
  std::vector<dsc::Record> sessions;
  {
    // The lock covers only the copying. The listener is called without it, since a listener that
    // cancels from inside the call would otherwise block on the same mutex.
    std::lock_guard<std::mutex> hold(lock_);
    listener = listener_;
    // The swap leaves pending_ empty, so the sessions go out ahead of the first server and are not
    // repeated with the next.
    sessions.swap(pending_);
  }
  if (!listener) return;
  for (const dsc::Record& session : sessions) listener->OnServerFound(session);
  const int port = dsc::GetInt32(record, dsc::kGamePortOffset);
  if (std::find(sessionPorts_.begin(), sessionPorts_.end(), port) != sessionPorts_.end()) return;
  if (port == hostPort_) return;
  listener->OnServerFound(record);
}

void CFileMatchmaking::EndRelay() {
  IServerSearchListener* listener = nullptr;
  std::vector<dsc::Record> sessions;
  {
    std::lock_guard<std::mutex> hold(lock_);
    listener = listener_;
    // Cleared before the listener is told, so it can start a new search from within
    // OnServerFoundEnd without losing it.
    listener_ = nullptr;
    sessions.swap(pending_);
  }
  if (!listener) return;
  // Reached with sessions still waiting when discovery found no plain server at all.
  for (const dsc::Record& session : sessions) listener->OnServerFound(session);
  listener->OnServerFoundEnd();
}

void CFileMatchmaking::CancelSearch(const IServerSearchListener* listener) {
  std::lock_guard<std::mutex> hold(lock_);
  // A listener whose search was already replaced must not stop the search of its successor.
  if (!listener || listener != listener_) return;
  listener_ = nullptr;
  pending_.clear();
  engine::Discovery().CancelSearch(&relay_);
}

// Loads the file, applies the change and writes the whole file back. Without a readable session
// the change is not run and the answer is false. Port 0 names a file that CreateSession does not
// write, so callers without a session may pass it.
bool CFileMatchmaking::ChangeSession(int port, const std::function<void(mm::SessionFile&)>& change) {
  const std::string path = mm::SessionPath(Folder(), port);
  std::optional<mm::SessionFile> session = mm::LoadSession(path);
  if (!session) return false;
  change(*session);
  return mm::SaveSession(path, *session);
}

bool CFileMatchmaking::JoinSession(const Record& server, int, int) {
  const int port = dsc::GetInt32(server, dsc::kGamePortOffset);
  const std::string me = Me();
  const bool joined = ChangeSession(port, [&me](mm::SessionFile& session) {
    if (session.members.size() < static_cast<size_t>(mm::kMaxMembers) &&
        std::find(session.members.begin(), session.members.end(), me) == session.members.end()) {
      session.members.push_back(me);
    }
  });
  std::lock_guard<std::mutex> hold(lock_);
  // A failed join also forgets the session joined before. Clearing asked_ lets Poll put its
  // question for the new one.
  joinedPort_ = joined ? port : 0;
  asked_ = false;
  return joined;
}

bool CFileMatchmaking::ConnectToServer(const Record& server, const std::string&, int, int, int, int, int) {
  // Only a game server on this machine is ever joined.
  if (static_cast<uint32_t>(dsc::GetInt32(server, dsc::kAddressOffset)) != dsc::kLoopbackAddress) return false;
  const int port = dsc::GetInt32(server, dsc::kGamePortOffset);
  if (port <= 0 || port > 65535) return false;
  // The kind tells a session from a plain server: a session is connected to at once, a plain
  // server is only remembered as an offer until Notify receives the accept.
  if (dsc::GetInt32(server, dsc::kKindOffset) != mm::kSessionKind) {
    // A plain server runs its game already: joining it is the takeover
    // itself, so it waits for the player's yes.
    std::lock_guard<std::mutex> hold(lock_);
    offeredPort_ = port;
    asked_ = false;
    return true;
  }
  return engine::JoinServer(port);
}

void CFileMatchmaking::NetworkGameStarted() {
  std::lock_guard<std::mutex> hold(lock_);
  // The list only records which notifications arrived, for GetCalls to return.
  calls_.push_back("NetworkGameStarted");
}

// Looks at the listening port itself, whereas IsServerRunning answers from a flag that
// CreateSession sets and StopServer clears.
bool CFileMatchmaking::IsServerUp() const { return engine::GetListenPort() != 0; }
bool CFileMatchmaking::IsServerRunning() const {
  std::lock_guard<std::mutex> hold(lock_);
  return serverRunning_;
}

void CFileMatchmaking::StopServer() {
  std::lock_guard<std::mutex> hold(lock_);
  serverRunning_ = false;
}

bool CFileMatchmaking::HasSession() const {
  std::lock_guard<std::mutex> hold(lock_);
  return hostPort_ != 0;
}

bool CFileMatchmaking::CreateSession(const HostRecord& record) {
  const int port = engine::GetListenPort();
  mm::SessionFile session;
  // The server must be listening already, because its port names the file and is where others
  // connect.
  if (port == 0 || !IsServiceAvailable() || !mm::ReadHostRecord(record, session.terms)) return false;
  session.port = port;
  session.kind = mm::kSessionKind;
  session.name = engine::Online().GetLocalPlayerId() ? Me() : "Host";
  // The file is saved before hostPort_ is set, so HasSession does not turn true for a session that
  // could not be written.
  if (!mm::SaveSession(mm::SessionPath(Folder(), port), session)) return false;
  std::lock_guard<std::mutex> hold(lock_);
  hostPort_ = port;
  serverRunning_ = true;
  ended_ = false;
  return true;
}

bool CFileMatchmaking::IsSessionCreated() const { return HasSession(); }

void CFileMatchmaking::SetPlayersToWaitFor(int count) {
  ChangeSession(hostPort_, [count](mm::SessionFile& session) { session.expected = std::clamp(count, 0, mm::kMaxMembers); });
}

void CFileMatchmaking::SetSessionValue(int32_t, int32_t value) {
  // A member's value stays its own; only the host's reaches the file.
  if (hostPort_ != 0) ChangeSession(hostPort_, [value](mm::SessionFile& session) { session.value = value; });
}

// The counts are a snapshot: GetMemberCount and GetJoinedCount answer from the last call of this,
// so it must run again before new joins or accepts show. A missing file counts as no members.
void CFileMatchmaking::RefreshMembers() {
  const std::optional<mm::SessionFile> session = mm::LoadSession(mm::SessionPath(Folder(), hostPort_));
  std::lock_guard<std::mutex> hold(lock_);
  members_ = session ? static_cast<int>(session->members.size()) : 0;
  accepted_ = 0;
  if (!session) return;
  // Only a member's own accept counts, and each once.
  for (const std::string& member : session->members) {
    // With members A and B and accepts from B and C, the count is 1.
    if (std::find(session->accepted.begin(), session->accepted.end(), member) != session->accepted.end()) ++accepted_;
  }
}

int CFileMatchmaking::GetMemberCount() const {
  std::lock_guard<std::mutex> hold(lock_);
  return members_;
}

int CFileMatchmaking::GetJoinedCount() const {
  const int connected = static_cast<int>(engine::Network().GetPeerOwnerIDs().size());
  std::lock_guard<std::mutex> hold(lock_);
  // An accept without a connection does not count, nor does a connection without an accept: three
  // accepts and two connected peers give 2.
  return std::min(accepted_, connected);
}

int CFileMatchmaking::GetExpectedCount() const { return GetMemberCount(); }

void CFileMatchmaking::CloseForTakeover() {
  // Closing hides the session from new searches and is also the sign Poll waits for in the games
  // that joined.
  ChangeSession(hostPort_, [](mm::SessionFile& session) { session.closed = true; });
}

void CFileMatchmaking::EndSession() {
  // The file stays in place so that members can read the flag; DeleteSession removes it.
  ChangeSession(hostPort_, [](mm::SessionFile& session) { session.ended = true; });
  std::lock_guard<std::mutex> hold(lock_);
  ended_ = true;
}

bool CFileMatchmaking::IsSessionEnded() const {
  std::lock_guard<std::mutex> hold(lock_);
  // Without a hosted session the answer is true, so waiting for the end does not hang.
  return ended_ || hostPort_ == 0;
}

void CFileMatchmaking::DeleteSession() {
  // The file goes first, since its name comes from the port that is cleared next.
  if (hostPort_ != 0) fs::rem_file(mm::SessionPath(Folder(), hostPort_));
  std::lock_guard<std::mutex> hold(lock_);
  hostPort_ = 0;
  members_ = 0;
}

bool CFileMatchmaking::IsSessionDeleted() const {
  std::lock_guard<std::mutex> hold(lock_);
  // Both roles must be over: a host gets there through DeleteSession, a joined game through
  // LeaveSession.
  return hostPort_ == 0 && joinedPort_ == 0;
}

void CFileMatchmaking::LeaveSession() {
  const std::string me = Me();
  ChangeSession(joinedPort_, [&me](mm::SessionFile& session) {
    // An accept by this player may stay in the file, but RefreshMembers counts accepts of current
    // members only.
    session.members.erase(std::remove(session.members.begin(), session.members.end(), me), session.members.end());
  });
  std::lock_guard<std::mutex> hold(lock_);
  joinedPort_ = 0;
  offeredPort_ = 0;
  asked_ = false;
}

// Withdraws the offer of a plain server and leaves a joined session as it is.
void CFileMatchmaking::ResetNetworkLayer() {
  std::lock_guard<std::mutex> hold(lock_);
  offeredPort_ = 0;
}
// Every notice is recorded, but only the accept has an effect: it joins an offered plain server,
// and it enters this player as accepted in the joined session's file, where the host counts it.
void CFileMatchmaking::Notify(mm::Notice notice) {
  int port = 0;
  int offered = 0;
  {
    std::lock_guard<std::mutex> hold(lock_);
    calls_.push_back(std::string("Notify ") + mm::NoticeName(notice));
    port = joinedPort_;
    // Taking the offer and clearing it in one step under the lock means that a second accept
    // cannot join the same server again.
    if (notice == mm::Notice::kAccept) std::swap(offered, offeredPort_);
  }
  if (offered != 0) engine::JoinServer(offered);
  if (notice != mm::Notice::kAccept || port == 0) return;
  const std::string me = Me();
  ChangeSession(port, [&me](mm::SessionFile& session) {
    const bool member = std::find(session.members.begin(), session.members.end(), me) != session.members.end();
    const bool already = std::find(session.accepted.begin(), session.accepted.end(), me) != session.accepted.end();
    // Only a listed member can accept, and repeated accepts leave a single entry.
    if (member && !already && session.accepted.size() < static_cast<size_t>(mm::kMaxMembers)) {
      session.accepted.push_back(me);
    }
  });
}

// Asks the player once whether to move into the online game. asked_ keeps later polls quiet until
// a new join or offer clears it.
void CFileMatchmaking::Poll() {
  int port = 0;
  bool offered = false;
  {
    std::lock_guard<std::mutex> hold(lock_);
    if ((joinedPort_ == 0 && offeredPort_ == 0) || asked_) return;
    port = joinedPort_;
    offered = offeredPort_ != 0;
  }
  // An offered plain server is asked about at once. For a joined session the question waits until
  // the host has closed it, and it is dropped if the session is gone or has ended.
  if (!offered) {
    const std::optional<mm::SessionFile> session = mm::LoadSession(mm::SessionPath(Folder(), port));
    if (!session || !session->closed || session->ended) return;
  }
  {
    std::lock_guard<std::mutex> hold(lock_);
    asked_ = true;
  }
  engine::platform::Event event;
  event.kind = engine::platform::EventKind::kMakeMpFromSpDecision;
  // Raised without the lock, so a handler that answers directly through Notify can take it.
  engine::Platform().Raise(event);
}
void CFileMatchmaking::RefreshSessions() {}

// Hands out a copy made under the lock, so later notices do not change the caller's list.
std::vector<std::string> CFileMatchmaking::GetCalls() const {
  std::lock_guard<std::mutex> hold(lock_);
  return calls_;
}

void CFileMatchmaking::Reset() {
  // Cancelled before the fields are cleared, so that discovery is told to drop the relay first.
  // The file of a hosted session is not removed here.
  engine::Discovery().CancelSearch(&relay_);
  std::lock_guard<std::mutex> hold(lock_);
  client_ = false;
  serverRunning_ = false;
  ended_ = false;
  hostPort_ = 0;
  joinedPort_ = 0;
  offeredPort_ = 0;
  members_ = 0;
  accepted_ = 0;
  asked_ = false;
  listener_ = nullptr;
  pending_.clear();
  sessionPorts_.clear();
  calls_.clear();
}

namespace engine {
CFileMatchmaking& FileMatchmaking() {
  // Never destroyed: a search may still name its relay while statics go.
  static auto* service = new CFileMatchmaking;
  return *service;
}
}  // namespace engine
