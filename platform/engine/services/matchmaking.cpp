/*
 * Reads and compares the fixed-layout session records and picks the matchmaking service that
 * answers the game. The record functions share two helpers for little-endian words, so the layout
 * lives in the byte offsets they are called with. The service is chosen anew at each call: an
 * installed one first, then the file-based one while the online service is enabled, else one that
 * refuses everything. Two calls may therefore reach different services.
 */
#include "platform/engine/services/matchmaking.h"

#include <algorithm>
#include <atomic>

#include "platform/engine/services/matchmaking_files.h"
#include "platform/engine/services/online_service.h"

namespace engine::matchmaking {
// The file-based service puts these names into its call list, so renaming one changes what
// GetCalls returns.
const char* NoticeName(Notice notice) {
  switch (notice) {
    case Notice::kAccept: return "accept";
    case Notice::kStopAndReload: return "stop-and-reload";
    case Notice::kCancel: return "cancel";
    case Notice::kTakeoverStop: return "takeover-stop";
    case Notice::kTakeoverEnd: return "takeover-end";
    case Notice::kHostStop: return "host-stop";
  }
  return "";
}

namespace {
// Assembles the bytes lowest first, which gives the same result on any host byte order. offset + 3
// must lie inside the record. Four bytes of 255 read as -1, the search wildcard.
template <size_t N>
int32_t Word(const std::array<uint8_t, N>& record, size_t offset) {
  uint32_t value = 0;
  for (size_t i = 0; i < 4; ++i) value |= static_cast<uint32_t>(record[offset + i]) << (8 * i);
  return static_cast<int32_t>(value);
}
template <size_t N>
void PutWord(std::array<uint8_t, N>& record, size_t offset, int32_t value) {
  for (size_t i = 0; i < 4; ++i) record[offset + i] = static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i));
}
}  // namespace

bool ReadHostRecord(const HostRecord& record, SessionTerms& terms) {
  // Checked before anything is stored, so terms keeps its old contents when the version differs.
  if (Word(record, 4) != kRecordVersion) return false;
  terms.gameType = Word(record, 8);
  terms.map = Word(record, 20);
  // A count of 100 becomes 32 and a negative one 0.
  terms.publicSlots = std::clamp(Word(record, 32), 0, kMaxMembers);
  terms.privateSlots = std::clamp(Word(record, 36), 0, kMaxMembers);
  return true;
}

bool IsSearchRecord(const SearchRecord& search) { return Word(search, 0) == kRecordVersion; }

bool MeetsSearch(const SessionTerms& terms, const SearchRecord& search) {
  if (!IsSearchRecord(search)) return false;
  const auto any = [](int32_t wanted) { return wanted == -1; };
  const int32_t gameType = Word(search, 4), map = Word(search, 8);
  const int32_t fewest = Word(search, 16), most = Word(search, 20);
  // Each condition passes when its word is -1 or it holds. With fewest 4 and most 8, a session of
  // 6 public slots meets the search and one of 10 does not. Private slots play no part.
  return (any(gameType) || gameType == terms.gameType) && (any(map) || map == terms.map) &&
         (any(fewest) || terms.publicSlots >= fewest) && (any(most) || terms.publicSlots <= most);
}

SearchRecord AnySearch() {
  SearchRecord search{};
  PutWord(search, 0, kRecordVersion);
  for (size_t offset : {4u, 8u, 16u, 20u}) PutWord(search, offset, -1);
  return search;
}
}  // namespace engine::matchmaking

namespace {
// No service on this machine: every query answers "unavailable" and every
// request is refused, so the game never leaves its single-player race.
class CUnavailableMatchmaking final : public IMatchmaking {
 public:
  bool IsServiceAvailable() const override { return false; }
  bool IsOnlineRestricted() const override { return false; }
  bool HasClient() const override { return false; }
  bool CreateClient(int32_t, int, int, int) override { return false; }
  void DestroyClient(int) override {}
  bool StartSearch(IServerSearchListener*, int, int, const Filter&, int, const SearchRecord&) override { return false; }
  void CancelSearch(const IServerSearchListener*) override {}
  bool JoinSession(const Record&, int, int) override { return false; }
  bool ConnectToServer(const Record&, const std::string&, int, int, int, int, int) override { return false; }
  void NetworkGameStarted() override {}
  bool IsServerUp() const override { return false; }
  bool IsServerRunning() const override { return false; }
  void StopServer() override {}
  bool HasSession() const override { return false; }
  bool CreateSession(const HostRecord&) override { return false; }
  bool IsSessionCreated() const override { return false; }
  void SetPlayersToWaitFor(int) override {}
  void SetSessionValue(int32_t, int32_t) override {}
  void RefreshMembers() override {}
  int GetMemberCount() const override { return 0; }
  int GetJoinedCount() const override { return 0; }
  int GetExpectedCount() const override { return 0; }
  void CloseForTakeover() override {}
  void EndSession() override {}
  // With no session there is nothing to wait for, so a caller waiting for the end or the deletion
  // is finished at once.
  bool IsSessionEnded() const override { return true; }
  void DeleteSession() override {}
  bool IsSessionDeleted() const override { return true; }
  void LeaveSession() override {}
  void ResetNetworkLayer() override {}
  void Notify(engine::matchmaking::Notice) override {}
  void RefreshSessions() override {}
  bool HasPendingSystemRequest() const override { return false; }
  void CancelSystemRequest() override {}
};

// Atomic because the service may be looked up from worker threads while another thread installs
// one.
std::atomic<IMatchmaking*>& Installed() {
  static std::atomic<IMatchmaking*> installed{nullptr};
  return installed;
}
}  // namespace

namespace engine {
IMatchmaking& Matchmaking() {
  // Never freed, so the reference handed out stays valid while statics are destroyed.
  static auto* unavailable = new CUnavailableMatchmaking;
  // Loaded once, so that the null test and the dereference see the same pointer.
  IMatchmaking* installed = Installed().load();
  if (installed) return *installed;
  if (Online().IsEnabled()) return FileMatchmaking();
  return *unavailable;
}

// Ownership stays with the caller, who must keep the service alive while it is installed.
void SetMatchmaking(IMatchmaking* service) { Installed() = service; }
}  // namespace engine
