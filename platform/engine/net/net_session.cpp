/*
 * Runs one end of a networked game, server or client, over a transport owned elsewhere. Pump polls
 * that transport, and HandleReceived sorts each frame by its first byte into joining, object
 * messages, replication, time or welcome. Outgoing object messages are built between MessageNew
 * and one of the Send calls, which share a single open message. The table of net ids ties local
 * objects to ids both ends agree on and to the owner whose word counts. Start must come before any
 * of this, and Stop returns the session to offline so that it can start again.
 */
#include "platform/engine/net/net_session.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/engine/core/frame_loop.h"
#include "platform/engine/core/gs_object.h"
#include "platform/engine/net/net_transport.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/services/tools.h"
#include "platform/filesystem/crash_log.h"

namespace {

// The kind is the first byte of a frame, so both ends must agree on these values. Kinds 3 to 6 are
// tested as a range in HandleReceived and HoldsForLevel, so a new kind placed among them would be
// dispatched and held like replication.
constexpr uint8_t kNetKindObjectMessage = 1;
constexpr uint8_t kNetKindWelcome = 2;
constexpr uint8_t kNetKindCreatedFirst = 3;
constexpr uint8_t kNetKindFieldsLast = 6;
constexpr uint8_t kNetKindKeepAlive = 7;
// 8..11 belong to joining (net_join.cpp).
constexpr uint8_t kNetKindTimeProbe = 12;
constexpr uint8_t kNetKindTimeAnswer = 13;

double NetNowSeconds() { return engine::Tools().GetTime(); }

// Sends the exact bit pattern, low word first, so a time comes back unrounded. With IEEE doubles
// 1.0 is 0x3FF0000000000000 and travels as 0 followed by 0x3FF00000.
void WriteSeconds(CNetMessageWriter& frame, double seconds) {
  uint64_t bits = 0;
  static_assert(sizeof(bits) == sizeof(seconds));
  std::memcpy(&bits, &seconds, sizeof(bits));
  frame.WriteUInt32(static_cast<uint32_t>(bits));
  frame.WriteUInt32(static_cast<uint32_t>(bits >> 32));
}

// Must mirror WriteSeconds in word order. Returns false for a short frame and also for NaN or
// infinity, so that such values don't reach the clock arithmetic; in the latter case the output
// has already been written.
bool ReadSeconds(CNetMessageReader& frame, double& seconds) {
  uint32_t low = 0, high = 0;
  if (!frame.ReadUInt32(low) || !frame.ReadUInt32(high)) return false;
  const uint64_t bits = (static_cast<uint64_t>(high) << 32) | low;
  std::memcpy(&seconds, &bits, sizeof(seconds));
  return std::isfinite(seconds);
}

// One byte of kind, four of target, four of type and two of payload size make 11; a welcome is the
// kind plus a four-byte owner id, 5. Changing what TakeOpenFrame or AdmitPeer writes means
// changing these too.
static_assert(net::kObjectMessageHeaderSize == 11);
static_assert(net::kWelcomeMessageSize == 5);
static_assert(net::kMaxPayloadSize <= UINT16_MAX, "the payload size travels as a uint16");

}  // namespace

namespace engine {

namespace {
CNetSession* g_scopedNetSession = nullptr;

// Client levels and the sessions they replicate into.
std::map<const ILevel*, CNetSession*>& LevelSessions() {
  // Allocated once and never deleted, so a session destroyed during static destruction can still
  // remove its entries in ForgetLevelsOf.
  static auto* sessions = new std::map<const ILevel*, CNetSession*>;
  return *sessions;
}

void ForgetLevelsOf(const CNetSession* session) {
  std::erase_if(LevelSessions(), [session](const auto& entry) { return entry.second == session; });
}
}  // namespace

CNetSession& Network() {
  // An open scope wins over the process-wide session, which is how code run from Pump reaches the
  // session that delivered the message.
  if (g_scopedNetSession) return *g_scopedNetSession;
  // Never destroyed: the frame loop and transports may be gone by the time
  // static destructors run.
  static CNetSession* const session = new CNetSession;
  return *session;
}

// Scopes nest like a stack: each remembers the session that was current before it and puts it
// back. They must therefore end in the reverse order of their creation, as local variables do.
CNetworkScope::CNetworkScope(CNetSession& session) : outer_(g_scopedNetSession) { g_scopedNetSession = &session; }

CNetworkScope::~CNetworkScope() { g_scopedNetSession = outer_; }

CNetSession* NetworkOfObject(const IGSObject* object) {
  // With no level registered the answer is known without asking the object for its level. A null
  // level finds nothing either, since SetReplicationLevel doesn't store one.
  if (!object || LevelSessions().empty()) return nullptr;
  const auto found = LevelSessions().find(object->GetLevel());
  return found == LevelSessions().end() ? nullptr : found->second;
}

// An object whose level belongs to no session leaves the current session in place, and entered_
// then keeps the destructor from touching it.
CObjectNetworkScope::CObjectNetworkScope(const IGSObject* object) : outer_(g_scopedNetSession) {
  if (CNetSession* session = NetworkOfObject(object)) {
    g_scopedNetSession = session;
    entered_ = true;
  }
}

CObjectNetworkScope::~CObjectNetworkScope() {
  if (entered_) g_scopedNetSession = outer_;
}

}  // namespace engine

CNetSession::~CNetSession() {
  // Levels go first so that objects no longer resolve to this session, then the frame hooks, whose
  // lambdas hold a raw pointer to it, and last the connections.
  engine::ForgetLevelsOf(this);
  DetachFromFrameLoop();
  Stop();
}

// Refuses a session that is already running; Stop has to come first. A server knows its owner id
// at once, while a client stays at kNoOwner until HandleWelcome accepts the number the server gave
// it.
bool CNetSession::Start(INetTransport* transport, ERole role) {
  if (role_ != ERole::Offline || !transport) return false;
  transport_ = transport;
  role_ = role;
  localOwnerId_ = role == ERole::Server ? net::kServerOwnerID : net::kNoOwner;
  return true;
}

bool CNetSession::StartServer(INetTransport* transport) { return Start(transport, ERole::Server); }

bool CNetSession::StartClient(INetTransport* transport) { return Start(transport, ERole::Client); }

void CNetSession::Stop() {
  if (transport_) {
    for (const auto& [connection, owner] : peers_) transport_->Disconnect(connection);
    if (serverConnection_ != 0) transport_->Disconnect(serverConnection_);
  }
  // Objects outlive the session, so their ids are taken back. The comparison spares an object that
  // has since been given a different net id.
  for (const auto& [netId, entry] : netObjects_) {
    IGSObject* object = engine::ObjectManager().FindObjectByID(entry.objectId);
    if (object && object->GetNetID() == netId) object->SetNetID(0);
  }
  transport_ = nullptr;
  role_ = ERole::Offline;
  standby_ = false;
  peers_.clear();
  nextOwnerId_ = 1;
  serverConnection_ = 0;
  localOwnerId_ = net::kNoOwner;
  netObjects_.clear();
  nextNetId_ = 1;
  // Handlers, counters, the replication level and the join settings survive Stop, so the session
  // can be started again with the same setup; Reset clears those as well.
  outgoing_ = Outgoing{};
  incoming_ = Incoming{};
  lastServerDataTime_ = -1.0;
  lastKeepAliveTime_ = -1.0;
  time_.Reset();
  join_.pending.clear();
  join_.pendingSince.clear();
  join_.pendingAddress.clear();
  join_.heldVerdicts.clear();
  join_.admitted = false;
  budgets_.clear();
  watched_.clear();
  held_.clear();
}

void CNetSession::Reset() {
  DetachFromFrameLoop();
  Stop();
  dropped_ = 0;
  throttled_ = 0;
  joinAttempts_.Clear();
  floodCuts_.Clear();
  joinGate_ = nullptr;
  peerHandler_ = nullptr;
  messageObserver_ = nullptr;
  replicationLevel_ = nullptr;
  engine::ForgetLevelsOf(this);
  host_.Reset();
  // Stop clears the pending joins and the admitted flag; replacing the whole struct also drops the
  // remaining join state, such as enabled and the refusal.
  join_ = Join{};
  levelHandler_ = nullptr;
  sessionDataHandler_ = nullptr;
}

// A session replicates into one level at a time, so the earlier entry is removed first. Passing
// null only unregisters, after which a client with a level handler begins holding replication
// frames.
void CNetSession::SetReplicationLevel(ILevel* level) {
  engine::ForgetLevelsOf(this);
  replicationLevel_ = level;
  if (level) engine::LevelSessions()[level] = this;
}

// Offline play answers as the server, so code that compares owners treats a local game like a
// hosting one. A client that hasn't been welcomed yet gets kNoOwner.
int CNetSession::GetLocalOwnerID() const {
  return role_ == ERole::Client ? localOwnerId_ : net::kServerOwnerID;
}

std::vector<int> CNetSession::GetPeerOwnerIDs() const {
  std::vector<int> owners;
  for (const auto& [connection, owner] : peers_) owners.push_back(owner);
  std::sort(owners.begin(), owners.end());
  return owners;
}

// Returns 0 when no peer has this owner id, so 0 can't serve as a real connection number. The
// server's own id isn't among the peers either, which is why callers test for it separately.
int CNetSession::ConnectionOfOwner(int ownerId) const {
  for (const auto& [connection, owner] : peers_) {
    if (owner == ownerId) return connection;
  }
  return 0;
}

// ---- network ids and owners ----

const CNetSession::NetObject* CNetSession::FindNetObject(const IGSObject* object) const {
  if (!object) return nullptr;
  // Both sides of the link must match. An object still carrying an id whose entry now names
  // another object counts as unregistered.
  const auto found = netObjects_.find(object->GetNetID());
  if (found == netObjects_.end() || found->second.objectId != object->GetID()) return nullptr;
  return &found->second;
}

// Only the server hands out ids, counting up from 1 within a session: the first object gets 1, the
// next 2, and a forgotten id isn't given out again before Stop. Returns 0 if the object already
// has an entry or the owner isn't connected.
int CNetSession::AssignNetID(IGSObject* object, int ownerId) {
  if (role_ != ERole::Server || !object || FindNetObject(object)) return 0;
  if (ownerId != net::kServerOwnerID && ConnectionOfOwner(ownerId) == 0) return 0;
  const int netId = nextNetId_++;
  netObjects_[netId] = MakeNetObject(object->GetID(), ownerId);
  object->SetNetID(netId);
  return netId;
}

// The client's counterpart to AssignNetID: it records an id the server chose. An id still held by
// a live object is refused, while one left behind by a destroyed object is overwritten.
bool CNetSession::RegisterNetObject(IGSObject* object, int netId, int ownerId) {
  if (role_ != ERole::Client || !object || netId <= 0 || ownerId < 0) return false;
  if (FindNetObject(object) || FindObjectByNetID(netId)) return false;
  netObjects_[netId] = MakeNetObject(object->GetID(), ownerId);
  object->SetNetID(netId);
  return true;
}

// Placed objects need no announcement of their ids: both ends add the same index to the same base,
// so index 3 becomes kLevelNetIdBase + 3 on each. This relies on server and client numbering the
// level's objects alike.
bool CNetSession::RegisterLevelNetObject(IGSObject* object, int index) {
  if (role_ == ERole::Offline || !object || index < 0 || FindNetObject(object)) return false;
  const int netId = kLevelNetIdBase + index;
  // A level loaded again takes the ids its earlier copy held.
  if (FindObjectByNetID(netId)) return false;
  netObjects_[netId] = MakeNetObject(object->GetID(), net::kServerOwnerID);
  object->SetNetID(netId);
  // A client's copy of a placed object follows the server's, as a created one does.
  if (role_ == ERole::Client) object->SetRole(kLevelCopyRole);
  return true;
}

void CNetSession::ForgetNetObject(IGSObject* object) {
  if (!FindNetObject(object)) return;
  // The entry is erased before the id is zeroed, because the object's net id is the key to it.
  netObjects_.erase(object->GetNetID());
  object->SetNetID(0);
}

// Goes through the object manager by object id instead of keeping a pointer, so a destroyed object
// yields null and not a dangling address.
IGSObject* CNetSession::FindObjectByNetID(int netId) const {
  const auto found = netObjects_.find(netId);
  if (found == netObjects_.end()) return nullptr;
  IGSObject* object = engine::ObjectManager().FindObjectByID(found->second.objectId);
  if (!object || object->GetNetID() != netId) return nullptr;
  return object;
}

int CNetSession::GetOwner(const IGSObject* object) const {
  const NetObject* entry = FindNetObject(object);
  return entry ? entry->ownerId : net::kNoOwner;
}

// On a client this changes only the local record. On the server, objects marked as created also
// have the change announced to every peer, as the kind 4 that HandleReceived passes to
// HandleOwnerChanged.
bool CNetSession::SetOwner(IGSObject* object, int ownerId) {
  const NetObject* entry = FindNetObject(object);
  if (!entry || ownerId < 0) return false;
  // The server hands objects only to itself or to a client that is there.
  if (role_ == ERole::Server && ownerId != net::kServerOwnerID && ConnectionOfOwner(ownerId) == 0) return false;
  NetObject& changed = netObjects_[object->GetNetID()];
  changed.ownerId = ownerId;
  if (role_ == ERole::Server && changed.created) {
    object->ChangeNetOwner(ownerId);
    CNetMessageWriter frame;
    frame.WriteUInt8(4);
    frame.WriteInt32(object->GetNetID());
    frame.WriteInt32(ownerId);
    for (const auto& [connection, owner] : peers_) transport_->Send(connection, frame.GetBytes().data(), frame.GetSize());
    // The new owner gets the whole state again, the others what it lacks.
    for (auto& sent : changed.lastSent) sent.clear();
  }
  return true;
}

// ---- outgoing ----

bool CNetSession::MessageNew(const IGSObject* target, int type) {
  // Any unfinished message is discarded first, even when this call then fails. Writes after a
  // failed MessageNew thus end in an unopened message, which TakeOpenFrame turns into nothing.
  outgoing_ = Outgoing{};
  if (!IsNetGame() || !FindNetObject(target)) return false;
  outgoing_.open = true;
  outgoing_.target = target->GetNetID();
  outgoing_.type = type;
  return true;
}

// Empties the open message whether or not it can be sent, so each message goes out at most once. A
// 5-byte payload gives a 16-byte frame. An empty result means there was no open message or it
// didn't fit.
std::vector<uint8_t> CNetSession::TakeOpenFrame() {
  const Outgoing message = std::move(outgoing_);
  outgoing_ = Outgoing{};
  if (!message.open || !message.payload.IsValid()) return {};
  CNetMessageWriter frame;
  frame.WriteUInt8(kNetKindObjectMessage);
  frame.WriteInt32(message.target);
  frame.WriteInt32(message.type);
  frame.WriteUInt16(static_cast<uint16_t>(message.payload.GetSize()));
  frame.WriteBytes(message.payload.GetBytes().data(), message.payload.GetSize());
  if (!frame.IsValid()) return {};
  return frame.GetBytes();
}

bool CNetSession::SendToServer() {
  // Taken before the role is checked, as in the other Send calls, so that a refused send doesn't
  // leave its message open for the next one.
  const std::vector<uint8_t> frame = TakeOpenFrame();
  if (frame.empty() || role_ != ERole::Client || serverConnection_ == 0) return false;
  return transport_->Send(serverConnection_, frame.data(), frame.size());
}

bool CNetSession::SendToClient(int ownerId) {
  const std::vector<uint8_t> frame = TakeOpenFrame();
  if (frame.empty() || role_ != ERole::Server) return false;
  const int connection = ConnectionOfOwner(ownerId);
  if (connection == 0) return false;
  return transport_->Send(connection, frame.data(), frame.size());
}

bool CNetSession::SendToAll() { return SendToAllBut(net::kNoOwner); }

bool CNetSession::SendToAllBut(int ownerId) {
  const std::vector<uint8_t> frame = TakeOpenFrame();
  if (frame.empty() || role_ != ERole::Server) return false;
  const std::vector<int>& connections = ConnectionsBut(ownerId);
  // True only if every addressed connection took the frame; with nobody to address, 0 equals 0 and
  // the call succeeds.
  return transport_->SendToEach(connections, frame.data(), frame.size()) == connections.size();
}

// ---- incoming ----

bool CNetSession::EndMessageRead() {
  if (!incoming_.active) return false;
  const bool complete = incoming_.reader.IsComplete();
  incoming_.reader.SkipAll();
  return complete;
}

// The sender comes from the connection the frame arrived on, not from its contents, so a client
// can't claim another's object by what it writes.
bool CNetSession::IsMessageFromOwnerOf(const IGSObject* object) const {
  if (!incoming_.active) return false;
  const NetObject* entry = FindNetObject(object);
  return entry && entry->ownerId == incoming_.sender;
}

void CNetSession::Pump() {
  if (!transport_) return;
  // Whatever the delivered messages make objects do happens in this session.
  engine::CNetworkScope scope(*this);
  // Held until the level was set; replayed once it has finished loading.
  if (replicationLevel_ && !held_.empty()) ReplayHeld();
  AnswerArbitration();
  std::vector<SNetEvent> events;
  transport_->Poll(events);
  for (const SNetEvent& event : events) {
    // A handler may have stopped the session.
    if (!transport_) return;
    HandleEvent(event);
  }
  ExpirePendingJoins();
  ExpireIdlePeers();
}

void CNetSession::AnswerArbitration() {
  // Registrations made during the last frame are answered in this one.
  const bool accepted = host_.GetArbitrationAnswer();
  for (int netId : host_.TakeArbitrationRegistrations()) {
    if (IGSObject* object = FindObjectByNetID(netId)) object->OnClientArbitrated(localOwnerId_, accepted);
  }
}

void CNetSession::HandleEvent(const SNetEvent& event) {
  switch (event.kind) {
    case SNetEvent::EKind::Connected:
      HandleConnected(event.connection);
      return;
    case SNetEvent::EKind::Disconnected:
      HandleDisconnected(event.connection);
      return;
    case SNetEvent::EKind::Received:
      HandleReceived(event.connection, event.bytes);
      return;
  }
}

void CNetSession::HandleConnected(int connection) {
  if (role_ == ERole::Client) {
    // A client talks to one server only.
    if (serverConnection_ != 0) {
      transport_->Disconnect(connection);
      return;
    }
    // The client's peer handler hears of the connection here, but NotifyConnection waits for the
    // welcome, when the owner id is known.
    serverConnection_ = connection;
    join_.refusal.clear();
    join_.admitted = false;
    if (peerHandler_) peerHandler_(net::kServerOwnerID, true);
    return;
  }
  if (RefuseIfHeldOff(connection)) return;
  if (join_.enabled) {
    OpenPendingJoin(connection);
    return;
  }
  AdmitIfRoom(connection);
}

// The peer is entered before anything is sent or any handler runs, so a handler can already use
// SendToClient with the new id. The welcome leads because the client needs its owner id before the
// objects and session data that follow. Ids count up and aren't reused when a peer leaves.
void CNetSession::AdmitPeer(int connection) {
  const int owner = nextOwnerId_++;
  peers_[connection] = owner;
  const double now = engine::Tools().GetTime();
  watched_[connection] = PeerWatch{now, now, false};
  CNetMessageWriter welcome;
  welcome.WriteUInt8(kNetKindWelcome);
  welcome.WriteInt32(owner);
  transport_->Send(connection, welcome.GetBytes().data(), welcome.GetSize());
  SendKnownObjectsTo(connection);
  if (peerHandler_) peerHandler_(owner, true);
  NotifyConnection(owner, true);
  SendSessionDataTo(connection);
  SendLevelTo(connection);
}

void CNetSession::HandleDisconnected(int connection) {
  if (role_ == ERole::Client) {
    // The close of a surplus connection, turned away in HandleConnected, must not end the real
    // one.
    if (connection != serverConnection_) return;
    if (localOwnerId_ != net::kNoOwner) CrashLogWarning("[CNetSession] the server closed the connection\n");
    serverConnection_ = 0;
    localOwnerId_ = net::kNoOwner;
    if (peerHandler_) peerHandler_(net::kServerOwnerID, false);
    NotifyConnection(net::kServerOwnerID, false);
    return;
  }
  ClosePending(connection);
  watched_.erase(connection);
  const auto found = peers_.find(connection);
  if (found == peers_.end()) return;
  const int owner = found->second;
  // Removed before the handlers run, so they see the peer as gone: GetPeerOwnerIDs omits it and
  // SendToClient returns false.
  peers_.erase(found);
  if (peerHandler_) peerHandler_(owner, false);
  NotifyConnection(owner, false);
}

// The order of the checks matters. The budget is charged first, for every connection. Join frames
// come next, because a connection still joining has no entry in peers_ and would be dropped by the
// sender test. Holding comes before dispatch, so that replication doesn't reach a client without a
// level.
void CNetSession::HandleReceived(int connection, const std::vector<uint8_t>& bytes) {
  if (!TakeBudget(connection, bytes.size())) return;
  if (bytes.size() <= net::kMaxMessageSize && !bytes.empty()) {
    CNetMessageReader joinFrame(bytes.data(), bytes.size());
    uint8_t joinKind = 0;
    joinFrame.ReadUInt8(joinKind);
    if (HandleJoinKind(connection, joinKind, joinFrame)) return;
  }
  int sender = net::kNoOwner;
  if (role_ == ERole::Server) {
    const auto found = peers_.find(connection);
    if (found != peers_.end()) sender = found->second;
  } else if (connection == serverConnection_) {
    sender = net::kServerOwnerID;
  }
  if (sender == net::kNoOwner || bytes.size() > net::kMaxMessageSize) {
    ++dropped_;
    return;
  }
  // Noted before the frame is examined, so even a held or dropped one counts as a sign that the
  // server is there.
  if (sender == net::kServerOwnerID) lastServerDataTime_ = engine::Tools().GetTime();
  CNetMessageReader frame(bytes.data(), bytes.size());
  uint8_t kind = 0;
  frame.ReadUInt8(kind);
  if (role_ == ERole::Server) WatchPeer(connection, kind == kNetKindObjectMessage || kind == kNetKindFieldsLast);
  if (HoldsForLevel(kind)) {
    if (held_.size() < kMaxHeldFrames) {
      held_.push_back({connection, bytes});
    } else {
      ++dropped_;
    }
    return;
  }
  if (kind == kNetKindObjectMessage) {
    HandleObjectMessage(sender, frame);
    return;
  }
  if (kind >= kNetKindCreatedFirst && kind <= kNetKindFieldsLast) {
    // Only the server announces objects, owners and their ends.
    if (kind != kNetKindFieldsLast && sender != net::kServerOwnerID) {
      ++dropped_;
      return;
    }
    if (kind == 3) HandleCreated(frame);
    if (kind == 4) HandleOwnerChanged(frame);
    if (kind == 5) HandleGone(frame);
    if (kind == kNetKindFieldsLast) HandleFieldValues(sender, frame);
    return;
  }
  if (HandleTimeKind(connection, kind, frame)) return;
  // A keep-alive only says the server is there (noted above).
  if (kind == kNetKindKeepAlive && sender == net::kServerOwnerID && frame.IsComplete()) return;
  if (kind != kNetKindWelcome || !HandleWelcome(connection, frame)) ++dropped_;
}

// Only object messages and kinds 3 to 6 wait; welcome, keep-alive and time frames pass, so a
// client stays connected while it loads. Without a level handler nothing starts to be held.
bool CNetSession::HoldsForLevel(uint8_t kind) const {
  if (role_ != ERole::Client || !(kind == kNetKindObjectMessage || (kind >= kNetKindCreatedFirst && kind <= kNetKindFieldsLast))) {
    return false;
  }
  // What comes after held frames waits behind them, in the server's order.
  return !held_.empty() || (!replicationLevel_ && levelHandler_);
}

void CNetSession::ReplayHeld() {
  std::vector<HeldFrame> held;
  // The swap empties held_ first; otherwise HoldsForLevel would see frames waiting and put each
  // replayed one back in the queue.
  held.swap(held_);
  for (const HeldFrame& frame : held) {
    // A handler may have stopped the session.
    if (!transport_) return;
    HandleReceived(frame.connection, frame.bytes);
  }
}

void CNetSession::SendKeepAlive(double now) {
  if (role_ != ERole::Server || now - lastKeepAliveTime_ < net::kKeepAliveInterval) return;
  lastKeepAliveTime_ = now;
  const uint8_t frame[1] = {kNetKindKeepAlive};
  transport_->SendToEach(ConnectionsBut(net::kNoOwner), frame, sizeof(frame));
}

void CNetSession::SendTimeProbe(double now) {
  if (role_ != ERole::Client || serverConnection_ == 0 || localOwnerId_ == net::kNoOwner) return;
  if (!time_.TakeProbeDue(now)) return;
  CNetMessageWriter frame;
  frame.WriteUInt8(kNetKindTimeProbe);
  WriteSeconds(frame, now);
  transport_->Send(serverConnection_, frame.GetBytes().data(), frame.GetBytes().size());
}

// A probe is answered with its own send time and the server's clock; only
// the server answers, and only its answers count.
bool CNetSession::HandleTimeKind(int connection, uint8_t kind, CNetMessageReader& frame) {
  if (kind != kNetKindTimeProbe && kind != kNetKindTimeAnswer) return false;
  double sentAt = 0.0;
  const bool read = ReadSeconds(frame, sentAt);
  if (kind == kNetKindTimeProbe) {
    if (role_ != ERole::Server || !read || !frame.IsComplete()) {
      ++dropped_;
      return true;
    }
    CNetMessageWriter answer;
    answer.WriteUInt8(kNetKindTimeAnswer);
    WriteSeconds(answer, sentAt);
    WriteSeconds(answer, NetNowSeconds());
    transport_->Send(connection, answer.GetBytes().data(), answer.GetBytes().size());
    return true;
  }
  double serverTime = 0.0;
  if (role_ != ERole::Client || connection != serverConnection_ || !read || !ReadSeconds(frame, serverTime) ||
      !frame.IsComplete()) {
    ++dropped_;
    return true;
  }
  time_.AddSample(sentAt, serverTime, NetNowSeconds());
  return true;
}

bool CNetSession::HasServerRespondedRecently() const {
  const double quiet = GetTimeSinceServerData();
  return role_ == ERole::Client && quiet >= 0.0 && quiet <= CNetTimeService::kRecentAnswer;
}

// Yields 1 for a server or a welcomed client, 2 for a client whose join was refused, and 0 while
// offline or still waiting. The refusal outlasts the disconnect and is cleared by the next
// connection.
int CNetSession::GetServerAnswerState() const {
  if (role_ == ERole::Server) return 1;
  if (role_ != ERole::Client) return 0;
  if (localOwnerId_ != net::kNoOwner) return 1;
  return join_.refusal.empty() ? 0 : 2;
}

// Milliseconds since the server was last heard, so 0.25 seconds gives 250; -1 stands for a
// negative quiet time, meaning there is nothing to measure.
int CNetSession::GetConnectionValue() const {
  const double quiet = GetTimeSinceServerData();
  return quiet < 0.0 ? -1 : static_cast<int>(quiet * 1000.0);
}

bool CNetSession::HandleWelcome(int connection, CNetMessageReader& frame) {
  // A welcome counts once per connection: after the owner id is set, a second one is refused and
  // ends up among the dropped frames.
  if (role_ != ERole::Client || connection != serverConnection_ || localOwnerId_ != net::kNoOwner) return false;
  int32_t owner = 0;
  frame.ReadInt32(owner);
  if (!frame.IsComplete() || owner <= net::kServerOwnerID) return false;
  localOwnerId_ = owner;
  join_.admitted = true;
  CrashLog("[CNetSession::Join] joined the server as client %d\n", owner);
  NotifyConnection(owner, true);
  return true;
}

void CNetSession::HandleObjectMessage(int sender, CNetMessageReader& frame) {
  int32_t target = 0;
  int32_t type = 0;
  uint16_t size = 0;
  frame.ReadInt32(target);
  frame.ReadInt32(type);
  frame.ReadUInt16(size);
  // The stated size must equal what is left: a 16-byte frame has 5 bytes after its 11-byte header
  // and must say 5. Trailing bytes, a short frame or an unknown target all count as dropped.
  IGSObject* object = frame.IsValid() && frame.GetRemaining() == size ? FindObjectByNetID(target) : nullptr;
  if (!object) {
    ++dropped_;
    return;
  }
  // The frame reader stands at the payload, and the payload runs to the end
  // of the frame: OnMessage reads exactly its bytes.
  if (messageObserver_) {
    // The observer reads from a copy, so the reader handed to OnMessage still stands at the start
    // of the payload.
    CNetMessageReader copy = frame;
    std::vector<uint8_t> payload(size);
    copy.ReadBytes(payload.data(), payload.size());
    messageObserver_(sender, target, type, payload);
  }
  // Saved and restored so that a message handled inside another's OnMessage leaves the outer one
  // readable where it stopped.
  const Incoming outer = incoming_;
  incoming_ = Incoming{true, type, sender, frame};
  object->OnMessage();
  incoming_ = outer;
}

// Detaching first keeps a second call from running Pump and Replicate twice a frame. The loop is
// held as a raw pointer, so it must outlive the attachment or be detached from before it goes.
void CNetSession::AttachToFrameLoop(CFrameLoop& loop) {
  DetachFromFrameLoop();
  loop_ = &loop;
  loopHook_ = loop.AddStageHook(EFrameStage::Input, [this] { Pump(); });
  replicateHook_ = loop.AddStageHook(EFrameStage::UITimelines, [this] { Replicate(); });
}

void CNetSession::DetachFromFrameLoop() {
  if (loop_) {
    loop_->RemoveStageHook(loopHook_);
    loop_->RemoveStageHook(replicateHook_);
  }
  loop_ = nullptr;
  loopHook_ = 0;
  replicateHook_ = 0;
}
