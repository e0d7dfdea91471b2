// A mesh's animation-id table: built from its animation list (the few hundred
// thousand name lookups of every prefix and suffix) against loaded from the
// cache file a first build left, side by side in one run. The load is the
// price every later run pays per mesh, and should stay well under a tenth
// of the build.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/AI/Animation/AnimatedMeshProperties.h"
#include "games/RoriRUR/Game/AI/Animation/HumanAIAnimations.h"
#include "platform/engine/core/process_binding.h"
#include "platform/engine/services/tools.h"
#include "platform/filesystem/fs.h"

namespace {

namespace stdfs = std::filesystem;

// A man with every weapon family at every alarm level and the usual moves.
std::string BigAnimationList() {
  const char* families[] = {"N_", "P_", "R_", "2P_", "Bow_", "G_"};
  const char* moves[] = {"W_", "R_", "C_", "D_"};
  const char* suffixes[] = {"Forward1", "Stand3", "Stand", "backward1", "strafe_left1", "strafe_right1",
                            "aim1",     "Aim1_Shot", "Reload", "MeleeHit", "RotateL", "RotateR"};
  std::string list = "!anim(s, i)\n";
  int number = 0;
  for (int32_t alarm = 0; alarm < 3; ++alarm) {
    for (const char* family : families) {
      for (const char* move : moves) {
        for (const char* suffix : suffixes) {
          list += std::string("anim(\"") + GetHumanAIAlarmPrefix(alarm).c_str() + family + move + suffix + "\", " +
                  std::to_string(number++ % 32768) + ")\n";
        }
      }
    }
  }
  return list;
}

class AnimIdBench {
 public:
  AnimIdBench() {
    dir_ = stdfs::temp_directory_path() / ("zx_anim_ids_bench_" + std::to_string(::getpid()));
    stdfs::remove_all(dir_);
    stdfs::create_directories(dir_ / "data" / "data" / "player" / "animations");
    std::ofstream(dir_ / "data" / "data" / "player" / "animations" / "cowboy.scr") << BigAnimationList();
    engine::ResetEngine();
    fs::init(dir_.string(), fs::kWriteModeEnabled, "out/cache", false, true);
    fs::add_source((dir_ / "data").string(), 2);
    g_pTools = &engine::Tools();
    g_pTools->SetAnimationFolders("data/player/", "animations/");
    hash_ = g_pTools->GetAnimHashOfScript("cowboy.scr");
  }
  ~AnimIdBench() {
    fs::shutdown();
    stdfs::remove_all(dir_);
    engine::ResetEngine();
    g_pTools = nullptr;
  }
  uint32_t Hash() const { return hash_; }
  void DropCacheFile() const { stdfs::remove(dir_ / "cache" / "animations" / "cowboy.aid"); }

 private:
  stdfs::path dir_;
  uint32_t hash_ = 0;
};

void BM_AnimIdTableBuilt(benchmark::State& state) {
  AnimIdBench bench;
  for (auto _ : state) {
    state.PauseTiming();
    bench.DropCacheFile();
    state.ResumeTiming();
    AnimatedMeshProperties properties("Data/Models/Cowboy.msh", bench.Hash());
    if (properties.GetOrigin() != AnimatedMeshProperties::Origin::kBuilt) state.SkipWithError("no table built");
    state.counters["ids"] = properties.GetIdCount();
  }
}
BENCHMARK(BM_AnimIdTableBuilt)->Unit(benchmark::kMillisecond);

void BM_AnimIdTableLoaded(benchmark::State& state) {
  AnimIdBench bench;
  { AnimatedMeshProperties first("Data/Models/Cowboy.msh", bench.Hash()); }
  for (auto _ : state) {
    AnimatedMeshProperties properties("Data/Models/Cowboy.msh", bench.Hash());
    if (properties.GetOrigin() != AnimatedMeshProperties::Origin::kLoaded) state.SkipWithError("no table loaded");
  }
}
BENCHMARK(BM_AnimIdTableLoaded)->Unit(benchmark::kMillisecond);

}  // namespace
