#include "platform/engine/net/net_program.h"

#include <cstdio>
#include <memory>

#include "platform/engine/core/frame_loop.h"
#include "platform/engine/core/main_loop.h"
#include "platform/engine/net/net_discovery.h"
#include "platform/engine/net/net_enet.h"
#include "platform/engine/net/net_session.h"
#include "platform/filesystem/crash_log.h"

namespace engine {
namespace {
std::unique_ptr<CEnetTransport>& ProgramTransport() {
  // Never destroyed: the session may still point at it while statics go.
  static auto* transport = new std::unique_ptr<CEnetTransport>;
  return *transport;
}

// A paced run's game clock may run faster than the wall clock: the link's
// patience goes with the game's, so a lost peer is given up after the game
// seconds it would be in play. A run at full speed has no fixed pace and
// keeps ENet's wall-clock seconds.
double TransportTimeScale() {
  const EngineSwitches& switches = GetEngineSwitches();
  return switches.realtime ? switches.realtimeScale : 1.0;
}

bool Attach(std::unique_ptr<CEnetTransport> transport, bool server) {
  CNetSession& session = Network();
  if (!transport) return false;
  const bool started = server ? session.StartServer(transport.get()) : session.StartClient(transport.get());
  if (!started) return false;
  ProgramTransport() = std::move(transport);
  session.AttachToFrameLoop(FrameLoop());
  return true;
}
}  // namespace

bool ListenForPeers(int port, int maxClients) {
  if (port < 0 || port > 65535 || Network().IsNetGame()) return false;
  std::unique_ptr<CEnetTransport> transport = CEnetTransport::Listen(static_cast<uint16_t>(port), maxClients, TransportTimeScale());
  if (!transport) {
    CrashLogWarning("[ListenForPeers] port %d cannot be had\n", port);
    return false;
  }
  const uint16_t bound = transport->GetPort();
  if (!Attach(std::move(transport), true)) return false;
  std::printf("LISTENING %u\n", static_cast<unsigned>(bound));
  std::fflush(stdout);
  return true;
}

bool JoinServer(int port) {
  if (port <= 0 || port > 65535 || Network().IsNetGame()) return false;
  return Attach(CEnetTransport::Connect(static_cast<uint16_t>(port), TransportTimeScale()), false);
}

int GetListenPort() {
  const auto& transport = ProgramTransport();
  return transport && Network().GetRole() == CNetSession::ERole::Server ? transport->GetPort() : 0;
}

bool HasProgramNetwork() { return ProgramTransport() != nullptr; }

void CloseProgramNetwork() {
  Discovery().StopAnnouncing();
  Network().DetachFromFrameLoop();
  Network().Stop();
  ProgramTransport().reset();
}
}  // namespace engine
