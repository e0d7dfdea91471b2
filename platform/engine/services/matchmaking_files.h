#pragma once
// Matchmaking over the online service's folder: each hosted session is one
// file "Sessions/<game port>.scr" (host 127.0.0.1 and the game port, kind
// 10001, the session value, the members that joined and the count the host
// waits for, closed and ended marks, and the terms of the host's session
// record: game type, map, public and private slots), so programs on this machine that share
// the folder find and join each other. Files are replaced atomically and read
// bounded: a file that does not parse, or names no usable port, is no
// session; names are cut and members capped.
//
// A search lists the sessions whose terms meet its search record first, then the plain servers that answer the
// engine's discovery (those behind a listed session only once, as the
// session), then ends when the discovery's window does.
//
// A host's closing the session for the takeover asks each member (the
// platform's decision event); a member's accept is marked in the file, and
// the host counts as joined the members that accepted and are connected.

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/services/matchmaking.h"

#pragma GCC visibility push(default)

namespace engine::matchmaking {
struct SessionFile {
  int port = 0;
  int kind = kSessionKind;
  int value = 0;
  int expected = 0;
  bool closed = false;
  bool ended = false;
  SessionTerms terms;
  std::string name;
  std::string map;
  std::vector<std::string> members;
  // Members that accepted moving into the host's game.
  std::vector<std::string> accepted;
};
std::string SessionPath(const std::string& folder, int port);
std::optional<SessionFile> LoadSession(const std::string& path);
bool SaveSession(const std::string& path, const SessionFile& session);
net::discovery::Record SessionRecord(const SessionFile& session);
}  // namespace engine::matchmaking

class CFileMatchmaking final : public IMatchmaking {
 public:
  CFileMatchmaking() { relay_.owner = this; }
  bool IsServiceAvailable() const override;
  bool IsOnlineRestricted() const override;
  bool HasClient() const override;
  bool CreateClient(int32_t serviceId, int a, int b, int c) override;
  void DestroyClient(int how) override;
  bool StartSearch(IServerSearchListener* listener, int a, int b, const Filter& filter, int c,
                   const SearchRecord& search) override;
  void CancelSearch(const IServerSearchListener* listener) override;
  bool JoinSession(const Record& server, int a, int b) override;
  bool ConnectToServer(const Record& server, const std::string& nick, int vehicle, int bestTime, int rankingPoints,
                       int a, int joinOptions) override;
  void NetworkGameStarted() override;
  bool IsServerUp() const override;
  bool IsServerRunning() const override;
  void StopServer() override;
  bool HasSession() const override;
  bool CreateSession(const HostRecord& record) override;
  bool IsSessionCreated() const override;
  void SetPlayersToWaitFor(int count) override;
  void SetSessionValue(int32_t id, int32_t value) override;
  void RefreshMembers() override;
  int GetMemberCount() const override;
  int GetJoinedCount() const override;
  int GetExpectedCount() const override;
  void CloseForTakeover() override;
  void EndSession() override;
  bool IsSessionEnded() const override;
  void DeleteSession() override;
  bool IsSessionDeleted() const override;
  void LeaveSession() override;
  void ResetNetworkLayer() override;
  void Notify(engine::matchmaking::Notice notice) override;
  void RefreshSessions() override;
  bool HasPendingSystemRequest() const override { return false; }
  void CancelSystemRequest() override {}

  // What was told the platform, in order ("Notify accept", ...).
  std::vector<std::string> GetCalls() const;
  void Reset();
  // Each engine frame: a member whose host closed the session for the
  // takeover is asked, once per session, whether to follow it; a plain
  // server (one without a session) is offered at once.
  void Poll();

 private:
  struct Relay : IServerSearchListener {
    void OnServerFound(const net::discovery::Record& record) override;
    void OnServerFoundEnd() override;
    CFileMatchmaking* owner = nullptr;
  };
  std::string Folder() const;
  // This player's id on the service, as a member name.
  std::string Me() const;
  bool ChangeSession(int port, const std::function<void(engine::matchmaking::SessionFile&)>& change);
  void Deliver(const net::discovery::Record& record);
  void EndRelay();

  mutable std::mutex lock_;
  bool client_ = false;
  bool serverRunning_ = false;
  bool ended_ = false;
  int hostPort_ = 0;
  int joinedPort_ = 0;
  // A plain server is offered, not joined: the player's accept connects.
  int offeredPort_ = 0;
  int members_ = 0;
  int accepted_ = 0;
  bool asked_ = false;
  IServerSearchListener* listener_ = nullptr;
  Relay relay_;
  std::vector<net::discovery::Record> pending_;
  std::vector<int> sessionPorts_;
  std::vector<std::string> calls_;
};

namespace engine {
// The engine's own service when the online service is on.
CFileMatchmaking& FileMatchmaking();
}  // namespace engine

#pragma GCC visibility pop
