#pragma once
// The platform's matchmaking as the game calls it: a client of the online
// service, sessions that a host creates and others join, and the
// notifications of a single-player race moving into an online game. This
// machine has none: while the online service is off ("-online" turns it on)
// the engine's answers "unavailable" to everything; on, sessions are files in
// the service's folder (matchmaking_files.h). A test may put its own in place.
//
// Calls may come from the game's worker threads (client destruction, server
// stop, network reset) as well as the main thread; a service takes them from
// both.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/net/net_discovery.h"

#pragma GCC visibility push(default)

namespace engine::matchmaking {
inline constexpr int32_t kServiceId = 10001;
inline constexpr int32_t kSessionKind = 10001;
inline constexpr int kMaxMembers = 32;
inline constexpr size_t kMaxSessions = 64;
enum class Notice { kAccept, kStopAndReload, kCancel, kTakeoverStop, kTakeoverEnd, kHostStop };
const char* NoticeName(Notice notice);

// The records the session services take from the game, 32-bit
// little-endian words. A host's session record (84 bytes): word 4 the
// record's version 1, 8 the game type, 20 the map, 32 the public and 36 the
// private slots. A search record (32 bytes): word 0 the version 1, 4 the game
// type, 8 the map, 16 the fewest and 20 the most slots a session may offer;
// -1 asks for any.
inline constexpr size_t kHostRecordSize = 84;
inline constexpr size_t kSearchRecordSize = 32;
inline constexpr int32_t kRecordVersion = 1;
using HostRecord = std::array<uint8_t, kHostRecordSize>;
using SearchRecord = std::array<uint8_t, kSearchRecordSize>;
struct SessionTerms {
  int32_t gameType = -1;
  int32_t map = -1;
  int32_t publicSlots = 0;
  int32_t privateSlots = 0;
};
// False for a record of another version; slots are bounded by kMaxMembers.
bool ReadHostRecord(const HostRecord& record, SessionTerms& terms);
bool IsSearchRecord(const SearchRecord& search);
bool MeetsSearch(const SessionTerms& terms, const SearchRecord& search);
// A search for any session.
SearchRecord AnySearch();
}  // namespace engine::matchmaking

class IMatchmaking {
 public:
  using Record = net::discovery::Record;
  using Filter = net::discovery::Filter;
  using HostRecord = engine::matchmaking::HostRecord;
  using SearchRecord = engine::matchmaking::SearchRecord;
  virtual ~IMatchmaking() = default;

  virtual bool IsServiceAvailable() const = 0;
  virtual bool IsOnlineRestricted() const = 0;

  // The client of the service.
  virtual bool HasClient() const = 0;
  virtual bool CreateClient(int32_t serviceId, int a, int b, int c) = 0;
  virtual void DestroyClient(int how) = 0;

  // The sessions that meet the search record, then the plain servers that
  // answer on this machine, each once. A search record of another version
  // starts no search.
  virtual bool StartSearch(IServerSearchListener* listener, int a, int b, const Filter& filter, int c,
                           const SearchRecord& search) = 0;
  // The listener hears nothing more of its search (it may be going away).
  virtual void CancelSearch(const IServerSearchListener* listener) = 0;
  virtual bool JoinSession(const Record& server, int a, int b) = 0;
  // The game server of the record: its game port on 127.0.0.1 only.
  virtual bool ConnectToServer(const Record& server, const std::string& nick, int vehicle, int bestTime,
                               int rankingPoints, int a, int joinOptions) = 0;
  virtual void NetworkGameStarted() = 0;

  // Host side.
  virtual bool IsServerUp() const = 0;
  virtual bool IsServerRunning() const = 0;
  virtual void StopServer() = 0;
  virtual bool HasSession() const = 0;
  // Advertises the game's session record; one of another version creates none.
  virtual bool CreateSession(const HostRecord& record) = 0;
  virtual bool IsSessionCreated() const = 0;
  virtual void SetPlayersToWaitFor(int count) = 0;
  virtual void SetSessionValue(int32_t id, int32_t value) = 0;
  virtual void RefreshMembers() = 0;
  virtual int GetMemberCount() const = 0;
  virtual int GetJoinedCount() const = 0;
  virtual int GetExpectedCount() const = 0;
  virtual void CloseForTakeover() = 0;
  virtual void EndSession() = 0;
  virtual bool IsSessionEnded() const = 0;
  virtual void DeleteSession() = 0;
  virtual bool IsSessionDeleted() const = 0;
  // Client side: leaves the joined session.
  virtual void LeaveSession() = 0;
  virtual void ResetNetworkLayer() = 0;

  virtual void Notify(engine::matchmaking::Notice notice) = 0;
  virtual void RefreshSessions() = 0;
  virtual bool HasPendingSystemRequest() const = 0;
  virtual void CancelSystemRequest() = 0;
};

namespace engine {
// The service the game uses; a test may put its own in place (null: back
// to the engine's).
IMatchmaking& Matchmaking();
void SetMatchmaking(IMatchmaking* service);
}  // namespace engine

#pragma GCC visibility pop
