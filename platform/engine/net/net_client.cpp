/*
 * Keeps the single client's state behind free functions and passes the work on to discovery and
 * the program network. A client must be open before SearchServers or JoinFoundServer does more
 * than log. The joined flag marks a connection begun here and decides whether closing or
 * disconnecting may shut the program network down. The state has no lock, so calls belong on one
 * thread.
 */
#include "platform/engine/net/net_client.h"

#include "platform/engine/core/host_call_log.h"
#include "platform/engine/net/net_program.h"
#include "platform/engine/net/net_session.h"

namespace engine {
namespace {
struct ClientState {
  int handle = -1;
  int nextHandle = 0;
  bool joined = false;
  LocalNetworkProfile profile;
};

ClientState& Client() {
  static auto* state = new ClientState;
  return *state;
}

void Log(const std::string& entry) { HostCallLog().Add("network client: " + entry); }

// A join still waiting for the server's answer belongs to the client that
// asked; one the server let in belongs to the game now.
void DropPendingJoin() {
  ClientState& client = Client();
  if (client.joined && !Network().WasAdmitted() && HasProgramNetwork()) CloseProgramNetwork();
  client.joined = false;
}
}  // namespace

// The version is checked before the old client is closed, so a wrong one leaves an open client
// running. Here lan, first and second only reach the log.
int OpenNetworkClient(int version, bool lan, int first, int second) {
  Log("open " + std::to_string(version) + (lan ? " lan " : " online ") + std::to_string(first) + " " +
      std::to_string(second));
  if (version != kNetworkClientVersion) return -1;
  ClientState& client = Client();
  if (client.handle >= 0) CloseNetworkClient(client.handle);
  client.handle = client.nextHandle++;
  return client.handle;
}

void CloseNetworkClient(int handle) {
  ClientState& client = Client();
  // An old handle cannot close its successor: after 0 is replaced by 1, closing 0 does nothing.
  if (handle < 0 || handle != client.handle) return;
  Log("close " + std::to_string(handle));
  DropPendingJoin();
  client.handle = -1;
}

int GetNetworkClientHandle() { return Client().handle; }

// Both lan and flags are logged but do not alter the search.
bool SearchServers(IServerSearchListener* listener, bool lan, double timeLimit, const net::discovery::Filter& filter,
                   int flags) {
  std::string entry = std::string("search ") + (lan ? "lan " : "online ") + std::to_string(timeLimit);
  for (int32_t value : filter) entry += " " + std::to_string(value);
  Log(entry + " " + std::to_string(flags));
  if (Client().handle < 0) return false;
  return Discovery().StartSearch(listener, filter, timeLimit);
}

bool JoinFoundServer(const net::discovery::Record& server, int first, int second) {
  namespace dsc = net::discovery;
  const int port = dsc::GetInt32(server, dsc::kGamePortOffset);
  Log("join " + std::to_string(port) + " " + std::to_string(first) + " " + std::to_string(second));
  ClientState& client = Client();
  if (client.handle < 0) return false;
  if (static_cast<uint32_t>(dsc::GetInt32(server, dsc::kAddressOffset)) != dsc::kLoopbackAddress) return false;
  // JoinServer runs last, once handle, address and port have passed, and joined is set only when
  // it succeeds.
  if (port <= 0 || port > 65535 || !JoinServer(port)) return false;
  client.joined = true;
  return true;
}

void AfterJoinRequest() { Log("after join"); }

void DisconnectNetworkClient(int how) {
  Log("disconnect " + std::to_string(how));
  ClientState& client = Client();
  // Unlike DropPendingJoin this also ends a join the server admitted; the role test keeps a hosted
  // game from being closed.
  if (client.joined && HasProgramNetwork() && Network().GetRole() == CNetSession::ERole::Client) CloseProgramNetwork();
  client.joined = false;
}

void SetLocalNetworkProfile(const std::string& nick, int logicIndex, int bestTime, int rankingPoints, int extra,
                            int team) {
  Client().profile = {nick, logicIndex, bestTime, rankingPoints, extra, team};
  // The nick is the player's own: the log keeps its length only.
  Log("profile " + std::to_string(nick.size()) + " " + std::to_string(logicIndex) + " " + std::to_string(bestTime) +
      " " + std::to_string(rankingPoints) + " " + std::to_string(extra) + " " + std::to_string(team));
}

const LocalNetworkProfile& GetLocalNetworkProfile() { return Client().profile; }

void ResetNetworkClient() {
  // Handles start again at 0, and the program network is not closed here.
  ClientState& client = Client();
  client = ClientState{};
}
}  // namespace engine
