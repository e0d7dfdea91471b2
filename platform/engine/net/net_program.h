#pragma once
// The program's own network endpoint: the ENet transport behind the
// session of this engine instance when the game hosts or joins over
// loopback. The session pumps it in the input stage of every frame.

#include <cstdint>

#pragma GCC visibility push(default)

namespace engine {
// The port a hosted server takes when the command line names none.
inline constexpr int kDefaultGamePort = 10001;
// Hosts on 127.0.0.1 at the port (0: a free one) and prints "LISTENING
// <port>" on standard output once bound. False when the session already
// runs or the port cannot be had.
bool ListenForPeers(int port, int maxClients);
// Joins the server at 127.0.0.1 and the port.
bool JoinServer(int port);
// The bound port of a hosted server; 0 when none.
int GetListenPort();
// Stops the session and drops the transport: every peer is told at once.
void CloseProgramNetwork();
// Whether this process hosts or joins over ENet now.
bool HasProgramNetwork();
}  // namespace engine

#pragma GCC visibility pop
