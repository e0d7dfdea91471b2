// From the load of the bundled Meadow level to its first frame, with the
// game library bound as the launcher binds it and the level on the race
// game's single-player module. Each iteration loads the level afresh. The
// long-path benchmark loads the Oval with a racing line of N more points, to
// show that a level's load grows linearly with its path.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/engine/core/frame_loop.h"
#include "platform/engine/core/gs_object.h"
#include "platform/engine/level/level.h"
#include "platform/engine/core/process_binding.h"
#include "platform/filesystem/fs.h"

extern "C" IScriptManager* InitializeGameScriptDLL();
extern "C" void ShutdownGameScriptDLL();

namespace {

// The game booted as the launcher boots it, for the length of one benchmark.
class BootedGame {
 public:
  BootedGame() : writeDir_(std::filesystem::temp_directory_path() / ("zx_bench_level_" + std::to_string(::getpid()))) {
    fs::init(writeDir_.string(), fs::kWriteModeEnabled, "out/cache", false, true);
    fs::add_source(ZX_BENCH_DATA_DIR, 2);
    if (!InitializeGameScriptFn(&InitializeGameScriptDLL, &ShutdownGameScriptDLL)) {
      error_ = "the game library did not load";
      return;
    }
    game_ = CreateGame("KelvoGame", nullptr, 1, "");
    if (!game_ || game_->Initialize("--wd -nologos", 1, nullptr, 0, 0) != 0) {
      error_ = "the game did not start";
      game_ = nullptr;
      return;
    }
    engine::FrameLoop().RunFrames(2, game_);
  }
  ~BootedGame() {
    if (game_) game_->TryQuit();
    UninitializeGameScript();
    fs::shutdown();
    std::filesystem::remove_all(writeDir_);
  }
  BootedGame(const BootedGame&) = delete;
  BootedGame& operator=(const BootedGame&) = delete;

  IGame* game() const { return game_; }
  const char* error() const { return error_; }
  const std::filesystem::path& writeDir() const { return writeDir_; }

 private:
  std::filesystem::path writeDir_;
  IGame* game_ = nullptr;
  const char* error_ = nullptr;
};

void LoadToFirstFrame(benchmark::State& state, IGame* game, const char* path) {
  for (auto _ : state) {
    ILevel* level = engine::LoadModule(path);
    engine::FrameLoop().RunFrame(game);
    benchmark::DoNotOptimize(level);
    if (!level) {
      state.SkipWithError("the level did not load");
      break;
    }
    state.PauseTiming();
    engine::UnloadLevel(level);
    state.ResumeTiming();
  }
}

void BM_MeadowLoadToFirstFrame(benchmark::State& state) {
  BootedGame booted;
  if (booted.error()) return state.SkipWithError(booted.error());
  LoadToFirstFrame(state, booted.game(), "Data/Maps/Meadow/Meadow.exp");
}
BENCHMARK(BM_MeadowLoadToFirstFrame)->Unit(benchmark::kMillisecond);

// The Oval with a chain of `count` more path points in rows over its ground.
void WriteLongPathOval(const std::filesystem::path& file, int count) {
  std::ifstream in(std::string(ZX_BENCH_DATA_DIR) + "/Data/Maps/Oval/Oval.exp");
  std::ostringstream out;
  out << in.rdbuf();
  for (int i = 0; i < count; ++i) {
    out << "object(\"TarskPathPoint\", \"Long" << i << "\") {\n  position([" << -15000 + (i % 400) * 100 << ", 100, "
        << -15000 + (i / 400) * 100 << "])\n  ref(\"m_Next\", \"Long" << (i + 1) % count << "\")\n}\n";
  }
  std::ofstream(file, std::ios::binary) << out.str();
}

void BM_LongPathLoadToFirstFrame(benchmark::State& state) {
  BootedGame booted;
  if (booted.error()) return state.SkipWithError(booted.error());
  const int count = static_cast<int>(state.range(0));
  WriteLongPathOval(booted.writeDir() / "LongPath.exp", count);
  LoadToFirstFrame(state, booted.game(), "out/LongPath.exp");
  state.counters["points"] = count;
}
BENCHMARK(BM_LongPathLoadToFirstFrame)->Arg(20000)->Arg(200000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
