// Feeds arbitrary packets to a server hosting the bundled quarry race, as
// one client connection that joins, sends them and leaves: the session's
// reader sees every byte, and whatever it passes on reaches the game's
// handlers (the race mode's among them) with that client as the sender.
// Nothing may read out of bounds, leak, hang or let the client act for
// another racer, whatever the packets claim.
//
// Input: packets, each a little-endian uint16 length and that many bytes
// (cut at the input's end). The server asks for a join first, so the seeds
// start with one (version 10001, no password). An object message (kind 1)
// addressed to network id 0, which no object ever has, is sent to the race
// mode instead, so that short inputs reach its handlers.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "fuzz/booted_game.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Network/Hosting.h"
#include "platform/engine/net/net_host.h"
#include "platform/engine/net/net_session.h"
#include "platform/engine/net/net_transport.h"
#include "race/GameModes/GameModeKelvo.h"

namespace {

// One client connection a run, then it leaves; what the server sends back
// goes nowhere.
class FuzzTransport final : public INetTransport {
 public:
  bool Send(int, const uint8_t*, size_t size) override { return size <= net::kMaxMessageSize; }
  void Disconnect(int connection) override { pending_.push_back({SNetEvent::EKind::Disconnected, connection, {}}); }
  void Poll(std::vector<SNetEvent>& events) override {
    for (SNetEvent& event : pending_) events.push_back(std::move(event));
    pending_.clear();
  }
  void Push(SNetEvent event) { pending_.push_back(std::move(event)); }

 private:
  std::vector<SNetEvent> pending_;
};

FuzzTransport& Transport() {
  static FuzzTransport transport;
  return transport;
}

// Hosts the quarry as the game does once its listener is up, with this
// transport in place of the program's own endpoint.
IGame* BootServer() {
  if (!engine::Network().StartServer(&Transport())) return nullptr;
  engine::Network().AttachToFrameLoop(engine::FrameLoop());
  IGame* game = fuzz_support::BootGame("zx-net-fuzz");
  auto* brimel = dynamic_cast<BrimelGame*>(game);
  if (!brimel || !hosting::HostNetGame(hosting::NetLevelFileOf(brimel->GetLevelPath("Quarry")), false, true, 1, "")) {
    return nullptr;
  }
  // The level and its race mode come a few frames after the start.
  for (int i = 0; i < 100 && !CurrentRaceMode(); ++i) engine::FrameLoop().RunFrames(1, game);
  // Hosting made statics of its own after the boot's teardown was set up:
  // the game goes before them too.
  std::atexit(fuzz_support::ShutDown);
  return game;
}

constexpr size_t kTargetOffset = 1;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static IGame* const game = BootServer();
  static int nextConnection = 1;
  if (!game) std::abort();
  GameModeKelvo* mode = CurrentRaceMode();
  if (!mode || mode->GetNetID() == 0) std::abort();
  // Connection ids are never reused, as a real transport's are not.
  const int connection = nextConnection++;
  Transport().Push({SNetEvent::EKind::Connected, connection, {}});
  size_t at = 0;
  while (at + 2 <= size) {
    size_t length = static_cast<size_t>(data[at]) | (static_cast<size_t>(data[at + 1]) << 8);
    at += 2;
    length = std::min(length, size - at);
    std::vector<uint8_t> packet(data + at, data + at + length);
    at += length;
    int32_t target = 0;
    if (packet.size() >= kTargetOffset + sizeof(target) && packet[0] == 1) {
      std::memcpy(&target, packet.data() + kTargetOffset, sizeof(target));
      if (target == 0) {
        target = mode->GetNetID();
        std::memcpy(packet.data() + kTargetOffset, &target, sizeof(target));
      }
    }
    Transport().Push({SNetEvent::EKind::Received, connection, std::move(packet)});
  }
  engine::FrameLoop().RunFrames(2, game);
  Transport().Push({SNetEvent::EKind::Disconnected, connection, {}});
  engine::FrameLoop().RunFrames(1, game);
  return 0;
}
