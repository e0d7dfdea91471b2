#pragma once
// The network client a server browser works through: opened for one network
// version, it runs the browser's searches and joins the server a found
// record names, and carries the profile the local player shows the servers
// it joins. One client at a time; every call adds a line to the host-call
// log, so a test can follow what the browser asked.

#include <string>

#include "platform/engine/net/net_discovery.h"

#pragma GCC visibility push(default)

namespace engine {
// The only network version this engine's client speaks.
inline constexpr int kNetworkClientVersion = 10001;

struct LocalNetworkProfile {
  std::string nick;
  int logicIndex = 0;
  int bestTime = 0;
  int rankingPoints = 0;
  int extra = 0;
  int team = -1;
};

// A handle >= 0; -1 for another version. Opening again replaces the client
// (its search ends).
int OpenNetworkClient(int version, bool lan, int first, int second);
// A handle that is not the open client's changes nothing. A join the
// client started and the server has not yet let in goes with it.
void CloseNetworkClient(int handle);
int GetNetworkClientHandle();
// False without an open client; otherwise the engine's search, ending
// `timeLimit` engine seconds after it began.
bool SearchServers(IServerSearchListener* listener, bool lan, double timeLimit,
                   const net::discovery::Filter& filter, int flags);
// Joins the server the record names: only one on this machine, at the game
// port the record carries. False without an open client or for any other
// record.
bool JoinFoundServer(const net::discovery::Record& server, int first, int second);
// What the browser calls after every join request.
void AfterJoinRequest();
// Drops a connection the client made (the game it joined is left).
void DisconnectNetworkClient(int how);
void SetLocalNetworkProfile(const std::string& nick, int logicIndex, int bestTime, int rankingPoints, int extra,
                            int team);
const LocalNetworkProfile& GetLocalNetworkProfile();
void ResetNetworkClient();
}  // namespace engine

#pragma GCC visibility pop
