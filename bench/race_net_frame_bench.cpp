// A network race server's frame: the game booted through the engine as the
// server of an in-process network, eleven client machines joined, twelve
// racers driving at their own pace, and the race mode's and the players'
// replicated fields sent every frame. Each iteration is one server frame;
// the clients read what they were sent between measured frames.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Object/ControlObject.h"
#include "games/RoriRUR/Game/Object/GameObject.h"
#include "games/RoriRUR/Game/Modules/ModuleGameModeSetup.h"
#include "games/RoriRUR/Game/Network/NetFaces.h"
#include "games/RoriRUR/Game/Network/Session.h"
#include "platform/engine/core/frame_loop.h"
#include "platform/engine/level/level.h"
#include "platform/engine/net/net_inprocess.h"
#include "platform/engine/net/net_session.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/core/process_binding.h"
#include "platform/engine/core/rtti.h"
#include "platform/engine/core/rtti_field.h"
#include "platform/engine/services/tools.h"
#include "platform/filesystem/fs.h"
#include "race/GameModes/Multiplayer/GameModeKelvoSimpleRaceMultiplayer.h"
#include "race/GameModes/RaceNetPlayer.h"
#include "race/RaceCar/RaceCarServiceFaces.h"
#include "bench/bench_racer.h"
#include "bench/net_race_bench.h"

namespace {

constexpr int kClients = 11;
// Client machines read their queues this often, outside the measurement.
constexpr int kClientPumpEvery = 16;

void BM_NetRaceServerFrameTwelveRacers(benchmark::State& state) {
  const std::filesystem::path dir = WriteNetBenchLevel();
  bench::BenchRaceSource source{"bench", 3, 0, 0};
  SetModuleRaceSource(&source);
  NetBenchLookup lookup;
  BindNetBenchGame(dir, &lookup);
  CInProcessNetwork network;
  std::unique_ptr<INetTransport> serverLink = network.Listen("server");
  engine::Network().StartServer(serverLink.get());
  engine::Network().AttachToFrameLoop(engine::FrameLoop());
  IGame* game = CreateGame("KelvoGame", nullptr, 1, "");
  if (game) game->Initialize("--wd -level NetBench", 1, nullptr, 0, 0);
  engine::FrameLoop().RunFrames(1, game);
  std::vector<std::unique_ptr<NetBenchClient>> clients;
  const auto pumpClients = [&] {
    for (auto& client : clients) client->session.Pump();
  };
  for (int i = 0; i < kClients; ++i) {
    clients.push_back(std::make_unique<NetBenchClient>());
    NetBenchClient& client = *clients.back();
    client.link = network.Connect("server");
    auto* level = dynamic_cast<ILevel*>(engine::ObjectManager().CreateObject(&NetBenchClientLevel::s_RTTI, "ClientLevel"));
    client.session.SetReplicationLevel(level);
    client.session.StartClient(client.link.get());
    for (int frame = 0; frame < 3; ++frame) {
      engine::FrameLoop().RunFrames(1, game);
      pumpClients();
    }
  }
  auto* mode = dynamic_cast<GameModeKelvoSimpleRaceMultiplayer*>(CurrentRaceMode());
  if (!mode || static_cast<int>(session::GetPlayerList().size()) < kClients) {
    state.SkipWithError("the network race did not start with its clients");
  } else {
    StartNetBenchRace(mode, [&] {
      engine::FrameLoop().RunFrames(1, game);
      pumpClients();
    });
    int sincePump = 0;
    for (auto _ : state) {
      engine::FrameLoop().RunFrames(1, game);
      if (++sincePump < kClientPumpEvery) continue;
      sincePump = 0;
      state.PauseTiming();
      pumpClients();
      state.ResumeTiming();
    }
    state.counters["racers"] = static_cast<double>(mode->GetRacerCount());
    state.counters["clients"] = static_cast<double>(clients.size());
    state.counters["racing"] = mode->IsRacing() ? 1.0 : 0.0;
  }
  for (auto& client : clients) client->session.Stop();
  engine::Network().DetachFromFrameLoop();
  engine::Network().Stop();
  UnbindNetBenchGame(dir);
}
// One boot per run: a second game in the same process finds the first
// game's managers still named as its own.
BENCHMARK(BM_NetRaceServerFrameTwelveRacers)->Unit(benchmark::kNanosecond)->Iterations(3000);

}  // namespace
