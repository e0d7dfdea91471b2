// From the load of the bundled Meadow level to its first frame, with the
// game library bound as the launcher binds it and the level on the race
// game's single-player module. Each iteration loads the level afresh.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/engine/core/frame_loop.h"
#include "platform/engine/core/gs_object.h"
#include "platform/engine/level/level.h"
#include "platform/engine/core/process_binding.h"
#include "platform/filesystem/fs.h"

extern "C" IScriptManager* InitializeGameScriptDLL();
extern "C" void ShutdownGameScriptDLL();

namespace {

void BM_MeadowLoadToFirstFrame(benchmark::State& state) {
  const std::filesystem::path writeDir =
      std::filesystem::temp_directory_path() / ("zx_bench_level_" + std::to_string(::getpid()));
  fs::init(writeDir.string(), fs::kWriteModeEnabled, "out/cache", false, true);
  fs::add_source(ZX_BENCH_DATA_DIR, 2);
  if (!InitializeGameScriptFn(&InitializeGameScriptDLL, &ShutdownGameScriptDLL)) {
    state.SkipWithError("the game library did not load");
    return;
  }
  IGame* game = CreateGame("KelvoGame", nullptr, 1, "");
  if (!game || game->Initialize("--wd -nologos", 1, nullptr, 0, 0) != 0) {
    state.SkipWithError("the game did not start");
    UninitializeGameScript();
    return;
  }
  engine::FrameLoop().RunFrames(2, game);
  for (auto _ : state) {
    ILevel* level = engine::LoadModule("Data/Maps/Meadow/Meadow.exp");
    engine::FrameLoop().RunFrame(game);
    benchmark::DoNotOptimize(level);
    state.PauseTiming();
    if (level) engine::UnloadLevel(level);
    state.ResumeTiming();
  }
  game->TryQuit();
  UninitializeGameScript();
  fs::shutdown();
  std::filesystem::remove_all(writeDir);
}
BENCHMARK(BM_MeadowLoadToFirstFrame)->Unit(benchmark::kMillisecond);

}  // namespace
