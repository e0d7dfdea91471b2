// The arena's street put back between rounds: FrontierArena hosted as the
// program hosts it (a listen server on a free port, no one joined), run until
// its team game has taken the street's snapshot, then put back from that
// snapshot again and again with a server frame between, each restore timed
// against the server's frame of 1/60 s. Its times are reported, not judged.
//   zephyrix_frontier_arena_restore_bench [RESTORES]

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/bench_game_reset.h"
#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Network/GameModes/GameModeRounded.h"
#include "platform/engine/core/frame_loop.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/core/process_binding.h"
#include "platform/engine/core/rtti.h"
#include "platform/engine/level/level.h"
#include "platform/engine/model/mesh_description.h"
#include "platform/engine/services/tools.h"
#include "platform/filesystem/fs.h"

extern "C" IScriptManager* InitializeGameScriptDLL();
extern "C" void ShutdownGameScriptDLL();

namespace {

constexpr double kFrameStep = 1.0 / 60.0;
constexpr int kSnapshotFrameLimit = 600;

class Lookup : public IClassLookup {
 public:
  CRTTI* FindClass(const char* className) override { return engine::rtti::ClassLookup().FindClass(className); }
  CRTTI* FindClass(int classId) override { return engine::rtti::ClassLookup().FindClass(classId); }
};

}  // namespace

int main(int argc, char** argv) {
  const int restores = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("zx_arena_restore_" + std::to_string(::getpid()));
  fs::init(dir.string(), fs::kWriteModeEnabled, "out/cache", false, true);
  fs::add_source(ZX_BENCH_DATA_DIR, 2);
  engine::MeshLibrary().SetMeshFolder(ZX_BENCH_DATA_DIR "/Data/Meshes");
  InitializeGameScriptFn(&InitializeGameScriptDLL, &ShutdownGameScriptDLL);
  Lookup lookup;
  g_pTools = &engine::Tools();
  g_pObjectManager = &engine::ObjectManager();
  g_pClassLookup = &lookup;
  engine::FrameLoop().SetStep(kFrameStep);
  IGame* game = CreateGame("KelvoGame", nullptr, 1, "");
  if (game) game->Initialize("--wd -server -level FrontierArena -port 0", 1, nullptr, 0, 0);
  GameModeRounded* mode = nullptr;
  for (int frame = 0; game && frame < kSnapshotFrameLimit && !(mode && mode->HasWorldSnapshot()); ++frame) {
    engine::FrameLoop().RunFrames(1, game);
    mode = dynamic_cast<GameModeRounded*>(CurrentGameMode());
  }
  if (!mode || !mode->HasWorldSnapshot()) {
    std::fprintf(stderr, "FrontierArena's team game took no snapshot of the street\n");
    bench::EndBenchGame(game, dir);
    return 1;
  }
  const auto* level = dynamic_cast<ILevel*>(mode->GetLevel());
  const size_t objects = level ? level->GetObjects().size() : 0;
  double total = 0.0;
  double worst = 0.0;
  for (int i = 0; i < restores; ++i) {
    const auto start = std::chrono::steady_clock::now();
    mode->LoadWorldState();
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    total += ms;
    worst = std::max(worst, ms);
    engine::FrameLoop().RunFrames(1, game);
  }
  std::printf("FrontierArena round restore: %.3f ms on average, %.3f ms at worst over %d restores of %zu objects "
              "(%d put back; a server frame is %.3f ms)\n",
              total / restores, worst, restores, objects, mode->GetWorldLoads(), kFrameStep * 1000.0);
  bench::EndBenchGame(game, dir);
  return 0;
}
