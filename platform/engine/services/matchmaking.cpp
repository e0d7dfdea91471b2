#include "platform/engine/services/matchmaking.h"

#include <atomic>

#include "platform/engine/services/matchmaking_files.h"
#include "platform/engine/services/online_service.h"

namespace engine::matchmaking {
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
  bool StartSearch(IServerSearchListener*, int, int, const Filter&, int) override { return false; }
  void CancelSearch(const IServerSearchListener*) override {}
  bool JoinSession(const Record&, int, int) override { return false; }
  bool ConnectToServer(const Record&, const std::string&, int, int, int, int, int) override { return false; }
  void NetworkGameStarted() override {}
  bool IsServerUp() const override { return false; }
  bool IsServerRunning() const override { return false; }
  void StopServer() override {}
  bool HasSession() const override { return false; }
  bool CreateSession() override { return false; }
  bool IsSessionCreated() const override { return false; }
  void SetPlayersToWaitFor(int) override {}
  void SetSessionValue(int32_t, int32_t) override {}
  void RefreshMembers() override {}
  int GetMemberCount() const override { return 0; }
  int GetJoinedCount() const override { return 0; }
  int GetExpectedCount() const override { return 0; }
  void CloseForTakeover() override {}
  void EndSession() override {}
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

std::atomic<IMatchmaking*>& Installed() {
  static std::atomic<IMatchmaking*> installed{nullptr};
  return installed;
}
}  // namespace

namespace engine {
IMatchmaking& Matchmaking() {
  static auto* unavailable = new CUnavailableMatchmaking;
  IMatchmaking* installed = Installed().load();
  if (installed) return *installed;
  if (Online().IsEnabled()) return FileMatchmaking();
  return *unavailable;
}

void SetMatchmaking(IMatchmaking* service) { Installed() = service; }
}  // namespace engine
