#pragma once
// Finding servers on this machine. A hosted server answers on the first free
// UDP port of a small range on 127.0.0.1 (the discovery range, beside its game
// port); a search sends one query to every port of the range and hears one
// answer per server: its 432-byte description record. Answers are gathered
// for a window of engine time, each handed to the listener as it arrives,
// and the window's end is told once.
//
// Query (searcher to server), 36 bytes: "ZXQ1", then the eight 32-bit values
// of the search filter, little-endian. Answer: exactly the record.
// Both sides drop any other datagram, and anything from outside 127.0.0.1;
// a searcher takes at most one answer per port and search, and writes the
// address the datagram came from into the record, whatever the record said.
//
// Record layout (little-endian). The first 76 bytes are the address block:
//   0 int32 kind (kPlainServerKind, or kMatchmakingSessionKind for a server
//           behind a matchmaking session), 4 int32 content packs required,
//   8 uint32 IPv4 address, lowest byte first (the first octet at byte 8),
//   12 int32 game port.
// Then: 76 name (zero-terminated within 96 bytes; a server writes at most
// 63 bytes, as a browser reads 64), 140 the map's short name for a browser
// that does not know the map (at most 31 bytes, zero-terminated within 32),
// 172 float ping in
// milliseconds (the searcher's), 180 int32 version, 184 uint8 players,
// 185 uint8 slots, 188 int32 level identifier, 192 int32 race number,
// 196 uint8 mutator bits, 200 int32 level checksum, 204 int32 network game type (0-6),
// 208 int32 track value (the race number again, what a search's track entry is matched with),
// 224/228 two int32 of the session's 64-bit value, 236 map name
// (zero-terminated within 64 bytes); every other byte zero.
//
// Filter entries: 1 the game type, 2 the level identifier, 3 the track value, 7 the content
// packs the searcher has (a server requiring others does not answer); -1 is
// "any". The other entries belong to the platform's searches and match all.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#pragma GCC visibility push(default)

namespace net::discovery {
inline constexpr size_t kRecordSize = 432;
inline constexpr size_t kFilterSize = 8;
using Record = std::array<uint8_t, kRecordSize>;
using Filter = std::array<int32_t, kFilterSize>;

inline constexpr size_t kKindOffset = 0;
inline constexpr size_t kContentOffset = 4;
inline constexpr size_t kAddressOffset = 8;
inline constexpr size_t kGamePortOffset = 12;
inline constexpr size_t kNameOffset = 76;
inline constexpr size_t kNameSize = 96;
inline constexpr size_t kBrowserNameSize = 64;
inline constexpr size_t kShortMapNameOffset = 140;
inline constexpr size_t kShortMapNameSize = 32;
static_assert(kNameOffset + kBrowserNameSize == kShortMapNameOffset);
inline constexpr size_t kPingOffset = 172;
inline constexpr size_t kVersionOffset = 180;
inline constexpr size_t kPlayersOffset = 184;
inline constexpr size_t kSlotsOffset = 185;
inline constexpr size_t kLevelIdOffset = 188;
inline constexpr size_t kRaceNumberOffset = 192;
inline constexpr size_t kMutatorsOffset = 196;
inline constexpr size_t kChecksumOffset = 200;
inline constexpr size_t kGameTypeOffset = 204;
inline constexpr size_t kTrackOffset = 208;
inline constexpr size_t kValueOffset = 224;
inline constexpr size_t kMapNameOffset = 236;
inline constexpr size_t kMapNameSize = 64;
static_assert(kMapNameOffset + kMapNameSize <= kRecordSize);

inline constexpr int32_t kPlainServerKind = 1;
inline constexpr int32_t kMatchmakingSessionKind = 10001;
inline constexpr int32_t kAny = -1;
inline constexpr size_t kFilterGameTypeEntry = 1;
inline constexpr size_t kFilterMapEntry = 2;
inline constexpr size_t kFilterTrackEntry = 3;
inline constexpr size_t kFilterContentEntry = 7;
inline constexpr uint32_t kLoopbackAddress = 0x0100007Fu;  // 127.0.0.1, lowest byte first

inline constexpr int kDefaultFirstPort = 10101;
inline constexpr int kDefaultPortCount = 8;
// Engine seconds a search waits for answers unless its caller says otherwise.
inline constexpr double kSearchWindow = 1.0;
inline constexpr size_t kQuerySize = 4 + 4 * kFilterSize;

Filter AnyFilter();
int32_t GetInt32(const Record& record, size_t offset);
void PutInt32(Record& record, size_t offset, int32_t value);
// Text fields: read up to the terminator or the field's end; written cut to
// the field less one byte, so a terminator always follows.
std::string GetText(const Record& record, size_t offset, size_t size);
void PutText(Record& record, size_t offset, size_t size, const std::string& text);
bool Matches(const Filter& filter, const Record& record);
}  // namespace net::discovery

// Hears a search's answers on the main thread, in the frames after it began.
class IServerSearchListener {
 public:
  virtual void OnServerFound(const net::discovery::Record& record) = 0;
  virtual void OnServerFoundEnd() = 0;

 protected:
  IServerSearchListener() = default;
  IServerSearchListener(const IServerSearchListener&) = default;
  IServerSearchListener& operator=(const IServerSearchListener&) = default;
  // Withdraws from the engine's search, so a listener that goes first hears nothing.
  ~IServerSearchListener();
};

// One process's side of discovery: at most one announced server and one search.
class CServerDiscovery {
 public:
  CServerDiscovery() = default;
  CServerDiscovery(const CServerDiscovery&) = delete;
  CServerDiscovery& operator=(const CServerDiscovery&) = delete;
  ~CServerDiscovery();

  // The range both sides use; tests take one of their own.
  void SetPortRange(int firstPort, int count);
  int GetFirstPort() const { return firstPort_; }
  int GetPortCount() const { return portCount_; }

  // Answers queries with the record from the first free port of the range
  // (again, when already announcing, with the new record). False when every
  // port is taken.
  bool Announce(const net::discovery::Record& record);
  void StopAnnouncing();
  int GetAnnouncePort() const { return announcePort_; }
  // What a query is answered with while announcing.
  const net::discovery::Record& GetAnnouncedRecord() const { return record_; }

  // Replaces a running search, which ends `window` engine seconds after its
  // first poll. False (and nothing is heard) without a listener or when no
  // socket can be had.
  bool StartSearch(IServerSearchListener* listener, const net::discovery::Filter& filter,
                   double window = net::discovery::kSearchWindow);
  void CancelSearch(const IServerSearchListener* listener);
  bool IsSearching() const { return listener_ != nullptr; }

  // Answers queries, gathers answers, ends the window; the frame loop runs it
  // in the input stage.
  void Poll(double now);

  // Datagrams dropped as malformed or foreign since the start.
  uint64_t GetDroppedCount() const { return dropped_; }

  void Reset();

 private:
  void AnswerQueries();
  void GatherAnswers(double now);
  void EndSearch();

  int firstPort_ = net::discovery::kDefaultFirstPort;
  int portCount_ = net::discovery::kDefaultPortCount;
  int announceSocket_ = -1;
  int announcePort_ = 0;
  net::discovery::Record record_{};
  int searchSocket_ = -1;
  IServerSearchListener* listener_ = nullptr;
  net::discovery::Filter filter_{};
  double searchStart_ = -1.0;
  double searchWindow_ = net::discovery::kSearchWindow;
  std::vector<int> answeredPorts_;
  uint64_t dropped_ = 0;
};

namespace engine {
CServerDiscovery& Discovery();
}

#pragma GCC visibility pop
