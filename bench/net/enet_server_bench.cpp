// The network race over ENet on 127.0.0.1, as real processes talk: the game
// booted through the engine as the server of a UDP host, clients joining it
// with sessions and transports of their own. Two figures:
//  - join: from a client's connect to its owner id, server and client frames
//    running as fast as they can; each iteration one join (the client then
//    leaves, outside the measurement);
//  - a server frame with twelve ENet clients connected and twelve racers
//    driving, the race mode's and the players' fields sent every frame; the
//    clients read what they were sent between measured frames.
// One game boot serves both: a second game in one process finds the first
// one's managers still named as its own.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "games/RoriRUR/Game/Modules/ModuleGameModeSetup.h"
#include "platform/engine/core/frame_loop.h"
#include "platform/engine/core/process_binding.h"
#include "platform/engine/net/net_enet.h"
#include "platform/engine/net/net_session.h"
#include "platform/engine/services/tools.h"
#include "platform/filesystem/fs.h"
#include "bench/net_race_bench.h"

namespace {

constexpr int kClients = 12;
constexpr int kClientPumpEvery = 16;
// A join or a leave that takes longer than this many frames failed.
constexpr int kMostFrames = 5000;

struct EnetClient {
  std::unique_ptr<CEnetTransport> link;
  CNetSession session;
};

class EnetServer {
 public:
  bool Boot() {
    dir_ = WriteNetBenchLevel();
    // The program runs in its game folder: lookups of names the data lacks
    // then search that small folder, not wherever the bench was started.
    std::filesystem::current_path(dir_);
    SetModuleRaceSource(&source_);
    BindNetBenchGame(dir_, &lookup_);
    link_ = CEnetTransport::Listen(0, kClients + 4);
    if (!link_ || !engine::Network().StartServer(link_.get())) return false;
    engine::Network().AttachToFrameLoop(engine::FrameLoop());
    game_ = CreateGame("KelvoGame", nullptr, 1, "");
    if (!game_ || game_->Initialize("--wd -level NetBench", 1, nullptr, 0, 0) != 0) return false;
    Frame();
    return Mode() != nullptr;
  }
  void Shutdown() {
    for (auto& client : clients_) client->session.Stop();
    clients_.clear();
    engine::Network().DetachFromFrameLoop();
    engine::Network().Stop();
    link_.reset();
    std::filesystem::current_path(dir_.parent_path());
    UnbindNetBenchGame(dir_);
  }

  void Frame() { engine::FrameLoop().RunFrames(1, game_); }
  void PumpClients() {
    for (auto& client : clients_) client->session.Pump();
  }
  GameModeKelvoSimpleRaceMultiplayer* Mode() const {
    return dynamic_cast<GameModeKelvoSimpleRaceMultiplayer*>(CurrentRaceMode());
  }

  // A client connects and runs frames with the server until it has its
  // owner id; null when it never got one.
  EnetClient* Join() {
    joinFrames_ = 0;
    auto client = std::make_unique<EnetClient>();
    client->link = CEnetTransport::Connect(link_->GetPort());
    if (!client->link) return nullptr;
    auto* level =
        dynamic_cast<ILevel*>(engine::ObjectManager().CreateObject(&NetBenchClientLevel::s_RTTI, "ClientLevel"));
    client->session.SetReplicationLevel(level);
    client->session.StartClient(client->link.get());
    for (; joinFrames_ < kMostFrames && client->session.GetLocalOwnerID() <= 0; ++joinFrames_) {
      Frame();
      client->session.Pump();
    }
    if (client->session.GetLocalOwnerID() <= 0) return nullptr;
    clients_.push_back(std::move(client));
    return clients_.back().get();
  }
  // The last client leaves, and the server lets its player go.
  bool LeaveLast() {
    const size_t before = session::GetPlayerList().size();
    clients_.back()->session.Stop();
    clients_.pop_back();
    for (int frame = 0; frame < kMostFrames && session::GetPlayerList().size() >= before; ++frame) Frame();
    return session::GetPlayerList().size() < before;
  }
  size_t Clients() const { return clients_.size(); }
  // The server frames the last join took.
  int JoinFrames() const { return joinFrames_; }

 private:
  std::filesystem::path dir_;
  bench::BenchRaceSource source_{"bench", 3, 0, 0};
  NetBenchLookup lookup_;
  std::unique_ptr<CEnetTransport> link_;
  IGame* game_ = nullptr;
  std::vector<std::unique_ptr<EnetClient>> clients_;
  int joinFrames_ = 0;
};

EnetServer* g_Server = nullptr;

void BM_EnetJoin(benchmark::State& state) {
  double frames = 0.0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    EnetClient* client = g_Server->Join();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    state.SetIterationTime(took.count());
    frames += g_Server->JoinFrames();
    if (!client) {
      state.SkipWithError("a client never got its owner id");
      return;
    }
    state.PauseTiming();
    if (!g_Server->LeaveLast()) state.SkipWithError("the server kept a client that left");
    state.ResumeTiming();
  }
  state.counters["frames"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_EnetJoin)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_EnetServerFrameTwelveClients(benchmark::State& state) {
  while (g_Server->Clients() < kClients) {
    if (!g_Server->Join()) {
      state.SkipWithError("a client never got its owner id");
      return;
    }
  }
  GameModeKelvoSimpleRaceMultiplayer* mode = g_Server->Mode();
  if (static_cast<int>(session::GetPlayerList().size()) < kClients) {
    state.SkipWithError("the network race did not start with its clients");
    return;
  }
  StartNetBenchRace(mode, [] {
    g_Server->Frame();
    g_Server->PumpClients();
  });
  int sincePump = 0;
  for (auto _ : state) {
    g_Server->Frame();
    if (++sincePump < kClientPumpEvery) continue;
    sincePump = 0;
    state.PauseTiming();
    g_Server->PumpClients();
    state.ResumeTiming();
  }
  state.counters["racers"] = static_cast<double>(mode->GetRacerCount());
  state.counters["clients"] = static_cast<double>(g_Server->Clients());
  state.counters["racing"] = mode->IsRacing() ? 1.0 : 0.0;
}
BENCHMARK(BM_EnetServerFrameTwelveClients)->Unit(benchmark::kMicrosecond)->Iterations(3000);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  // Never destroyed: the engine's objects may reach the game at exit.
  g_Server = new EnetServer;
  if (!g_Server->Boot()) {
    std::fprintf(stderr, "the network race server did not boot\n");
    return 1;
  }
  benchmark::RunSpecifiedBenchmarks();
  g_Server->Shutdown();
  benchmark::Shutdown();
  return 0;
}
