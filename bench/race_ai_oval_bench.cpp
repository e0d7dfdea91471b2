// AI riders on real quads racing the bundled Oval (bench/oval_race.h).
// Every iteration is one 0.02 s frame; the figure that counts is simulated
// seconds per wall-clock second. BM_OvalAIQuads takes the number of AI.
#include <benchmark/benchmark.h>

#include "bench/oval_race.h"

namespace {

void RunOval(benchmark::State& state, int aiCount, int staticBoxes = 0) {
  bench::OvalRace race(aiCount, staticBoxes);
  if (!race.error.empty()) {
    state.SkipWithError(race.error.c_str());
    return;
  }
  for (auto _ : state) race.Frames(1);
  state.counters["sim_s_per_wall_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * bench::kOvalFrameStep, benchmark::Counter::kIsRate);
  state.counters["racers"] = static_cast<double>(race.Mode()->GetRacerCount());
  state.counters["part_meshes"] = static_cast<double>(race.PartMeshes());
  if (staticBoxes > 0) state.counters["static_boxes"] = staticBoxes;
}

void BM_OvalEightAIQuads(benchmark::State& state) { RunOval(state, 8); }
BENCHMARK(BM_OvalEightAIQuads)->Unit(benchmark::kMicrosecond)->UseRealTime()->Iterations(15000);

void BM_OvalAIQuads(benchmark::State& state) { RunOval(state, static_cast<int>(state.range(0))); }
BENCHMARK(BM_OvalAIQuads)->ArgName("ai")->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Arg(16)->Arg(32)
    ->Unit(benchmark::kMicrosecond)->UseRealTime()->Iterations(3000);

// The same race on a level of a thousand fixed boxes and on one of a hundred
// thousand, strewn where no quad goes: a frame should cost about the same.
void BM_OvalEightAIStaticBoxes(benchmark::State& state) { RunOval(state, 8, static_cast<int>(state.range(0))); }
BENCHMARK(BM_OvalEightAIStaticBoxes)->ArgName("boxes")->Arg(1000)->Arg(100000)
    ->Unit(benchmark::kMicrosecond)->UseRealTime()->Iterations(3000);

}  // namespace
