#pragma once
// The engine's message interface over a transport: the connections of a
// server or of a client, owner ids, network ids of objects and
// object-addressed messages.
//
// Owner ids name who holds an object. 0 is the server: on the server it is
// the local process, which no connection can ever be; each client connection
// gets its own id from 1 up, never given out twice in a session. A client
// hears its id from the server when it connects and sees every message from
// the server as coming from 0.
//
// The sender of a message is always the owner id of the connection it came
// on; nothing in a message can claim another. The authority asks
// IsMessageFromOwnerOf before it acts for an object a message names.
//
// Wire form (little-endian), one message per transport packet, at most
// net::kMaxMessageSize bytes:
//   uint8 kind: 1 object message, 2 welcome (server to client), 3 object
//               created, 4 owner changed, 5 object gone, 6 field values,
//               7 keep-alive
//   object message: int32 target network id, int32 message type,
//                   uint16 payload size, the payload (exactly that size)
//   welcome:        int32 the client's owner id (1 and up)
//   created:        int32 network id, int32 owner id, text class, text name
//   owner changed:  int32 network id, int32 owner id
//   object gone:    int32 network id
//   field values:   int32 network id, uint8 field set, the set's values in
//                   the class's field order (net_replication.cpp)
//   keep-alive:     nothing (server to client, once a second, so that a
//                   client can tell a quiet server from a lost one)
//   challenge:      uint8 1 when a password is asked, then 32 fresh random
//                   bytes (server to a joining client, kind 8)
//   join:           int32 version, uint8 1 when a proof follows, then the
//                   32-byte proof (client to server, kind 9)
//   refused:        uint8 answer state (never 1), text reason (kind 10)
//   level:          text level path, uint32 level checksum (kind 11)
//   session data:   uint16 size, then that many bytes of the server's
//                   stream set B (kind 12)
// A server that asks for a join (EnableJoinChallenge) takes no message of a
// new connection but its join, and welcomes it only when the version is
// net::kJoinVersion and, with a password, the proof is the keyed BLAKE2b of
// the challenge under the password. The password itself never crosses.
// A packet that is short, long, oversized or of another kind is dropped
// whole, as is a message for an object this side does not know.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/engine/net/net_attempts.h"
#include "platform/engine/net/net_host.h"
#include "platform/engine/net/net_time.h"
#include "platform/engine/net/net_message.h"

#pragma GCC visibility push(default)

class CFrameLoop;
class CRTTI;
class IGSObject;
class ILevel;
class INetTransport;
struct SNetEvent;

namespace net {
inline constexpr int kServerOwnerID = 0;
inline constexpr int kNoOwner = -1;

// A client makes the copy the server names only of a class that derives from
// (or implements) one of these bases and is not a game: the class name comes
// from the wire, and without the list any peer could make any registered
// class here. Process-wide, like the class registry; a base is added once.
void AllowCreatedClass(const CRTTI* base);
bool IsCreatedClassAllowed(const CRTTI* record);
inline constexpr size_t kObjectMessageHeaderSize = 1 + 4 + 4 + 2;
inline constexpr size_t kWelcomeMessageSize = 1 + 4;
inline constexpr size_t kMaxPayloadSize = kMaxMessageSize - kObjectMessageHeaderSize;
// Seconds between the server's keep-alives. A client judges its connection
// by how long the server has been quiet, from a quarter of a second on, so
// a quiet server must still speak more often than that.
inline constexpr double kKeepAliveInterval = 0.2;
inline constexpr int32_t kJoinVersion = 10001;
inline constexpr size_t kChallengeSize = 32;
// Answer states of a refused join (1 would be an admitted one).
inline constexpr uint8_t kRefusedVersion = 2;
inline constexpr uint8_t kRefusedPassword = 3;
inline constexpr uint8_t kRefusedFull = 4;
inline constexpr uint8_t kRefusedHeldOff = 5;
inline constexpr uint8_t kRefusedTimedOut = 6;
// Engine-clock seconds a new connection has to answer the challenge, and
// how many may wait at once, in all and from one address. When one more
// comes the oldest silent one is forgotten without a word, so that it
// cannot be back at once, and the newest, which may be a player about to
// answer, keeps its place. Both bounds stay well under the transport's
// spare peers, so a new connect always finds a free one.
inline constexpr double kJoinDeadline = 3.0;
inline constexpr size_t kMaxPendingJoins = 256;
inline constexpr size_t kMaxPendingPerAddress = 192;
// A joined peer must play: one that sends nothing of the level's objects
// within kLoadDeadline engine-clock seconds of its welcome (or of the
// session's next level) has not loaded it, and one that has played and then
// says nothing at all for kSilentPeerSeconds is gone or idle; either is
// closed with a line, so that it cannot hold a player slot for ever. The
// silence is the server's default idle time, which is also as long as a race
// waits for a player's answers before it starts without them; an honest
// client probes the server's clock every second. One address
// holds at most kMaxPeersPerAddress places, so that a crowd from one machine
// leaves the rest of a full server to others.
inline constexpr double kLoadDeadline = 20.0;
inline constexpr double kSilentPeerSeconds = 60.0;
inline constexpr size_t kMaxPeersPerAddress = 6;
// What one connection may send the server: a steady rate with a burst
// above it, in messages and in bytes. A racing player sends well under a
// quarter of either. What comes beyond is dropped unread; a connection
// over its budget in kFloodSeconds seconds in a row is disconnected.
inline constexpr double kBudgetMessagesPerSecond = 400.0;
inline constexpr double kBudgetMessageBurst = 800.0;
inline constexpr double kBudgetBytesPerSecond = 96.0 * 1024.0;
inline constexpr double kBudgetByteBurst = 192.0 * 1024.0;
inline constexpr int kFloodSeconds = 3;
// A torrent is cut off sooner: this many packets dropped since the budget
// was last full close the connection at once.
inline constexpr int kFloodDrops = 2000;
// An address whose connection was cut for flooding is refused its joins
// for a while, longer with every cut, so that a flooder cannot come back
// at once with a fresh budget.
inline constexpr double kFloodHoldOff = 15.0;
inline constexpr double kLongestFloodHoldOff = 240.0;
// The keyed BLAKE2b of the challenge under the password.
void ComputeJoinProof(const std::string& password, const uint8_t (&challenge)[kChallengeSize],
                      uint8_t (&proof)[kChallengeSize]);
}  // namespace net

class CNetSession {
 public:
  enum class ERole { Offline, Server, Client };
  // Owner id and whether it joined (true) or left (false).
  using PeerHandler = std::function<void(int ownerId, bool connected)>;

  CNetSession() = default;
  CNetSession(const CNetSession&) = delete;
  CNetSession& operator=(const CNetSession&) = delete;
  ~CNetSession();

  // The transport is not owned and must outlive the session or its Stop.
  // Both answer false when the session already runs or without a transport.
  bool StartServer(INetTransport* transport);
  bool StartClient(INetTransport* transport);
  // Closes every connection and forgets peers and network ids; offline again.
  void Stop();

  ERole GetRole() const { return role_; }
  bool IsNetGame() const { return role_ != ERole::Offline; }
  // A session opened on the player's behalf in the background (a lone race
  // waiting to be taken online) is no network game for the game yet: the
  // game's IsNetGame answers false until it takes the session over. Ends
  // with the session.
  void SetStandby(bool standby) { standby_ = standby && role_ != ERole::Offline; }
  bool IsStandby() const { return standby_ && role_ != ERole::Offline; }
  // The local game decides alone when offline, so it is its own server.
  bool IsServer() const { return role_ != ERole::Client; }
  bool IsConnectedToServer() const { return role_ == ERole::Client && serverConnection_ != 0; }
  // 0 on a server or offline; a client's id once welcomed, kNoOwner before.
  int GetLocalOwnerID() const;
  // The connected clients' owner ids, ascending (server only).
  std::vector<int> GetPeerOwnerIDs() const;
  void SetPeerHandler(PeerHandler handler) { peerHandler_ = std::move(handler); }

  // Network ids. The server gives them out (1 and up); a client registers
  // the copies it creates under the id the server named. Both answer 0 / false
  // when not allowed or the id is taken.
  int AssignNetID(IGSObject* object, int ownerId = net::kServerOwnerID);
  bool RegisterNetObject(IGSObject* object, int netId, int ownerId);
  // A level-file object of a class whose record carries kLevelNetClassFlag:
  // every peer loads the same file, so its place among such objects gives
  // it the same id everywhere, in a range CreateObjectNet never reaches. The
  // server owns it. False offline.
  static constexpr uint32_t kLevelNetClassFlag = 0x10;
  static constexpr int kLevelNetIdBase = 1 << 24;
  // The role a client's copy of a placed object takes (a created copy's).
  static constexpr int kLevelCopyRole = 2;
  bool RegisterLevelNetObject(IGSObject* object, int index);
  void ForgetNetObject(IGSObject* object);
  // Null for an unknown id and for an object that was destroyed since.
  IGSObject* FindObjectByNetID(int netId) const;
  // The owning connection's owner id; kNoOwner for an object without a
  // network id here.
  int GetOwner(const IGSObject* object) const;
  bool SetOwner(IGSObject* object, int ownerId);

  // Outgoing: one message is open at a time; a send closes it, sent or not.
  // MessageNew answers false offline or for an object without a network id.
  bool MessageNew(const IGSObject* target, int type);
  bool IsMessageOpen() const { return outgoing_.open; }
  // The open message's payload; writes past net::kMaxPayloadSize fail and
  // spoil the message.
  CNetMessageWriter& GetMessageWriter() { return outgoing_.payload; }
  bool SendToServer();
  bool SendToClient(int ownerId);
  bool SendToAll();
  bool SendToAllBut(int ownerId);

  // Incoming, while an object's OnMessage runs.
  bool IsReadingMessage() const { return incoming_.active; }
  int GetMessageType() const { return incoming_.active ? incoming_.type : -1; }
  // The owner id of the connection the message came on.
  int GetMessageSender() const { return incoming_.active ? incoming_.sender : net::kNoOwner; }
  CNetMessageReader& GetMessageReader() { return incoming_.reader; }
  // Skips the rest; true when every byte was read and no read failed.
  bool EndMessageRead();
  // True only when the message being read came from the object's owner.
  bool IsMessageFromOwnerOf(const IGSObject* object) const;
  // Sees every object message this machine takes, before its object reads
  // it: the sender as the connection names it, the object's network id, the
  // type and the payload. A scripted client prints what reached it this way.
  using MessageObserver =
      std::function<void(int sender, int netId, int type, const std::vector<uint8_t>& payload)>;
  void SetMessageObserver(MessageObserver observer) { messageObserver_ = std::move(observer); }
  bool HasMessageObserver() const { return static_cast<bool>(messageObserver_); }

  // Delivers what the transport holds: connections, leavings and messages,
  // in arrival order.
  void Pump();
  // Pumps in the input stage of every frame of the loop.
  void AttachToFrameLoop(CFrameLoop& loop);
  void DetachFromFrameLoop();

  // ---- objects created over the network (net_replication.cpp) ----
  // Server: creates the object of the class in the level, gives it a network
  // id and the owner, and every client creates a copy of the same class
  // under the same id and owner (clients joining later too). Null on a
  // client, offline, for an unknown class or an owner that is not there.
  IGSObject* CreateObjectNet(ILevel* level, CRTTI* record, int ownerId, const char* name);
  // Client: the level the copies are created in.
  // Work for the objects of that level (their frames, timers and end-of-frame
  // calls) runs in this session, as it would on the client's own engine.
  // A client that joins a server's level keeps what the server sends about
  // its objects until that level is set: the level file's objects must
  // exist, and the copies need a level to live in.
  void SetReplicationLevel(ILevel* level);
  ILevel* GetReplicationLevel() const { return replicationLevel_; }
  // Sends the replicated fields that changed (server: S_REPLICATE to all,
  // S_NOTOWNER_REPLICATE to all but the owner; client: C_OWNER_REPLICATE of
  // the objects it owns, to the server) and the objects deleted since. Runs
  // at the end of every frame of the loop; at most as often as the object's
  // level's high replication rate allows (server) or its low one (client).
  void Replicate();
  // Objects created here by CreateObjectNet or as their copies.
  bool IsNetCreated(const IGSObject* object) const;

  // The host's services for this instance.
  CNetHost& Host() { return host_; }
  const CNetHost& Host() const { return host_; }
  // Client: engine-clock seconds since the server last sent anything; 0 on
  // a server, -1 before anything came.
  double GetTimeSinceServerData() const;
  // Client: the server's clock as probed from here (see CNetTimeService).
  CNetTimeService& Time() { return time_; }
  const CNetTimeService& Time() const { return time_; }
  // Client: a server packet came within CNetTimeService::kRecentAnswer.
  bool HasServerRespondedRecently() const;
  // Client: the round-trip estimate to the server in seconds (0 before one).
  double GetNetworkTime() const { return role_ == ERole::Client ? time_.GetRoundTrip() : 0.0; }
  // Client: milliseconds since the server's last packet (0 on a server, -1
  // before anything came).
  int GetConnectionValue() const;
  // Server: closes the owner's connection (it leaves at the next pump).
  bool DisconnectOwner(int ownerId);
  // Server: sends the open message to the clients of the owner ids.
  bool SendToOwners(const std::vector<int>& ownerIds);

  // Packets dropped as malformed or for unknown objects, since the start.
  uint64_t GetDroppedCount() const { return dropped_; }
  // Server: packets dropped unread because their connection was over its
  // budget, since the start.
  uint64_t GetThrottledCount() const { return throttled_; }
  // Server: the connections the session still keeps anything of (a player,
  // a pending join, a budget, a watch, a held verdict). A closed connection
  // leaves none behind.
  size_t GetKnownConnectionCount() const;
  // Server: where the owner's machine sends from (for limits that outlast
  // a reconnect); empty for the server itself and when unknown.
  std::string GetPeerAddress(int ownerId) const;

  // Back to a fresh, offline session (and off its frame loop).
  void Reset();

  // ---- joining (net_join.cpp) ----
  // Server: new connections must join first; an empty password asks none.
  void EnableJoinChallenge(const std::string& password);
  bool IsJoinChallengeEnabled() const { return join_.enabled; }
  // Client: what it answers a challenge with.
  void SetJoinCredentials(int32_t version, const std::string& password);
  // Server: the level every client is to play and its checksum; sent to the
  // clients there now and to each one that joins later.
  void SetSessionLevel(const std::string& levelPath, uint32_t checksum);
  const std::string& GetSessionLevel() const { return join_.levelPath; }
  uint32_t GetSessionLevelChecksum() const { return join_.levelChecksum; }
  // Client: told the level the server names.
  using LevelHandler = std::function<void(const std::string& levelPath, uint32_t checksum)>;
  void SetLevelHandler(LevelHandler handler) { levelHandler_ = std::move(handler); }
  // The server's answer to this machine's join: 1 once it admitted the
  // client (a server answers itself), 2 when it refused, 0 while none came
  // and offline.
  int GetServerAnswerState() const;
  // Client: why the server refused the join; empty when it did not.
  const std::string& GetRefusalReason() const { return join_.refusal; }
  // Client: whether the server welcomed this machine since it connected
  // (still true while its leaving is handled).
  bool WasAdmitted() const { return join_.admitted; }
  // Client: the refusal's answer state (net::kRefused...); 0 when none came.
  int GetRefusalState() const { return join_.refusal.empty() ? 0 : join_.refusalState; }
  // Server: asked once a client has proved itself, before its welcome:
  // false refuses it as full. Without a gate every proved client comes in.
  using JoinGate = std::function<bool()>;
  void SetJoinGate(JoinGate gate) { joinGate_ = std::move(gate); }

  // ---- stream set B (net_join.cpp) ----
  // The session's second stream, beside the one of the current message: the
  // server writes what every client is to hold while it plays here (the
  // server's rules), and SendSessionData hands it to the clients there now
  // and to each one that joins later, after its welcome and before the
  // level. False when the stream is spoilt or empty.
  CNetMessageWriter& GetSessionDataWriter() { return join_.sessionData; }
  bool SendSessionData();
  // Client: the bytes the server sent last, read while the handler runs.
  using SessionDataHandler = std::function<void()>;
  void SetSessionDataHandler(SessionDataHandler handler) { sessionDataHandler_ = std::move(handler); }
  bool IsReadingSessionData() const { return join_.readingSessionData; }
  CNetMessageReader& GetSessionDataReader() { return join_.sessionDataReader; }

 private:
  struct NetObject {
    int objectId = 0;
    int ownerId = 0;
    // Created by CreateObjectNet or as a copy of such an object.
    bool created = false;
    // What was last sent of each field set, and when.
    std::vector<uint8_t> lastSent[4];
    double lastSentTime = -1.0;
  };
  static NetObject MakeNetObject(int objectId, int ownerId) {
    NetObject entry;
    entry.objectId = objectId;
    entry.ownerId = ownerId;
    return entry;
  }
  struct Outgoing {
    bool open = false;
    int target = 0;
    int type = 0;
    CNetMessageWriter payload{net::kMaxPayloadSize};
  };
  struct Incoming {
    bool active = false;
    int type = -1;
    int sender = net::kNoOwner;
    CNetMessageReader reader;
  };

  bool Start(INetTransport* transport, ERole role);
  void HandleEvent(const SNetEvent& event);
  void AnswerArbitration();
  void HandleConnected(int connection);
  void HandleDisconnected(int connection);
  void HandleReceived(int connection, const std::vector<uint8_t>& bytes);
  void HandleObjectMessage(int sender, CNetMessageReader& frame);
  bool HandleWelcome(int connection, CNetMessageReader& frame);
  // The finished frame of the open message (closing it); empty when spoilt.
  std::vector<uint8_t> TakeOpenFrame();
  int ConnectionOfOwner(int ownerId) const;
  // net_replication.cpp
  void HandleCreated(CNetMessageReader& frame);
  void HandleOwnerChanged(CNetMessageReader& frame);
  void HandleGone(CNetMessageReader& frame);
  void HandleFieldValues(int sender, CNetMessageReader& frame);
  void SendCreationTo(int connection, int netId, const NetObject& entry);
  void SendKnownObjectsTo(int connection);
  void SendFrameToAll(const std::vector<uint8_t>& frame, int exceptOwner);
  // The linked connections, but the owner's; refilled at each call.
  const std::vector<int>& ConnectionsBut(int exceptOwner);
  void ReplicateObject(int netId, NetObject& entry, IGSObject* object, double now);
  void NotifyConnection(int ownerId, bool connected);
  void SendKeepAlive(double now);
  void SendTimeProbe(double now);
  bool HandleTimeKind(int connection, uint8_t kind, CNetMessageReader& frame);
  // net_join.cpp
  void AdmitPeer(int connection);
  void SendChallenge(int connection);
  bool HandleJoinKind(int connection, uint8_t kind, CNetMessageReader& frame);
  void HandleJoin(int connection, CNetMessageReader& frame);
  void HandleChallenge(CNetMessageReader& frame);
  void HandleRefused(CNetMessageReader& frame);
  void HandleLevel(CNetMessageReader& frame);
  void Refuse(int connection, uint8_t state, const std::string& reason);
  // The refusal without a log line.
  void SendRefusal(int connection, uint8_t state, const std::string& reason);
  void SendLevelTo(int connection);
  void SendSessionDataTo(int connection);
  void HandleSessionData(CNetMessageReader& frame);
  const NetObject* FindNetObject(const IGSObject* object) const;
  // net_guard.cpp
  struct Budget {
    double messages = net::kBudgetMessageBurst;
    double bytes = net::kBudgetByteBurst;
    double refilledAt = -1.0;
    double secondStart = -1.0;
    bool overThisSecond = false;
    int secondsOver = 0;
    int dropsSinceFull = 0;
  };
  // False when the packet is to be dropped unread (and the connection may
  // have been closed for flooding).
  bool TakeBudget(int connection, size_t size);
  // True (and the connection refused) when its address is held off after
  // a flood.
  bool RefuseIfHeldOff(int connection);
  void OpenPendingJoin(int connection);
  void ForgetOldestPending(const std::string& address);
  void ClosePending(int connection);
  void ExpirePendingJoins();
  void HoldWrongAnswer(int connection, double until);
  bool AdmitIfRoom(int connection);
  bool AddressHasRoom(int connection) const;
  void WatchPeer(int connection, bool aboutObjects);
  void ExpireIdlePeers();
  std::string AttemptKey(int connection) const;
  void Flush();

  ERole role_ = ERole::Offline;
  bool standby_ = false;
  INetTransport* transport_ = nullptr;
  // Server: transport connection -> owner id.
  std::map<int, int> peers_;
  std::vector<int> fanout_;
  int nextOwnerId_ = 1;
  int serverConnection_ = 0;
  int localOwnerId_ = net::kNoOwner;
  std::map<int, NetObject> netObjects_;
  int nextNetId_ = 1;
  Outgoing outgoing_;
  Incoming incoming_;
  uint64_t dropped_ = 0;
  uint64_t throttled_ = 0;
  std::map<int, Budget> budgets_;
  // Server: what each joined connection last did; see net::kLoadDeadline.
  struct PeerWatch {
    double heardAt = 0.0;
    double levelSince = 0.0;
    bool playing = false;
  };
  std::map<int, PeerWatch> watched_;
  net::CAttemptLimiter joinAttempts_{3, 1.0, 30.0};
  net::CAttemptLimiter floodCuts_{1, net::kFloodHoldOff, net::kLongestFloodHoldOff};
  JoinGate joinGate_;
  PeerHandler peerHandler_;
  MessageObserver messageObserver_;
  CFrameLoop* loop_ = nullptr;
  int loopHook_ = 0;
  int replicateHook_ = 0;
  ILevel* replicationLevel_ = nullptr;
  struct HeldFrame {
    int connection = 0;
    std::vector<uint8_t> bytes;
  };
  std::vector<HeldFrame> held_;
  static constexpr size_t kMaxHeldFrames = 8192;
  bool HoldsForLevel(uint8_t kind) const;
  void ReplayHeld();
  CNetHost host_;
  double lastServerDataTime_ = -1.0;
  double lastKeepAliveTime_ = -1.0;
  CNetTimeService time_;
  struct Join {
    bool enabled = false;
    std::string password;
    // Server: connections that have not joined yet, with their challenge
    // and when it was sent.
    std::map<int, std::vector<uint8_t>> pending;
    std::map<int, double> pendingSince;
    std::map<int, std::string> pendingAddress;
    // Wrong answers whose verdict is held back until then: the guesser
    // waits, and its connection keeps a place of its address's bound.
    std::map<int, double> heldVerdicts;
    uint64_t forgotten = 0;
    uint64_t forgottenReported = 0;
    double forgottenReportedAt = -1.0;
    int32_t version = net::kJoinVersion;
    std::string credentials;
    std::string levelPath;
    uint32_t levelChecksum = 0;
    std::string refusal;
    uint8_t refusalState = 0;
    bool admitted = false;
    // Server: stream set B as written and as last sent.
    CNetMessageWriter sessionData{net::kMaxPayloadSize};
    std::vector<uint8_t> sentSessionData;
    // Client: what the server sent, while its handler reads it.
    std::vector<uint8_t> receivedSessionData;
    CNetMessageReader sessionDataReader;
    bool readingSessionData = false;
  };
  Join join_;
  LevelHandler levelHandler_;
  SessionDataHandler sessionDataHandler_;
};

namespace engine {
// The session of this engine instance, behind IGame::IsNetGame and
// IGSObject::MessageNew.
CNetSession& Network();

// Stands in for a second engine instance in one process: while a scope lives,
// Network() answers its session (scopes nest). Tests use it to act as a
// client and a server in turn over the in-process transport.
class CNetworkScope {
 public:
  explicit CNetworkScope(CNetSession& session);
  CNetworkScope(const CNetworkScope&) = delete;
  CNetworkScope& operator=(const CNetworkScope&) = delete;
  ~CNetworkScope();

 private:
  CNetSession* outer_;
};
}  // namespace engine

namespace engine {
// The session whose replication level holds the object; null when none does
// (the object belongs to this process's own instance).
CNetSession* NetworkOfObject(const IGSObject* object);

// Enters the object's session for the engine's calls on it (none for an
// object of this process's own instance).
class CObjectNetworkScope {
 public:
  explicit CObjectNetworkScope(const IGSObject* object);
  CObjectNetworkScope(const CObjectNetworkScope&) = delete;
  CObjectNetworkScope& operator=(const CObjectNetworkScope&) = delete;
  ~CObjectNetworkScope();

 private:
  CNetSession* outer_ = nullptr;
  bool entered_ = false;
};
}  // namespace engine

#pragma GCC visibility pop
