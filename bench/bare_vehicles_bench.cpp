// The physics library on its own, as a yardstick for the race benches: eight
// four-wheeled vehicles (a box chassis, sphere wheels on hinge-2 joints with
// suspension, front wheels steered, rear wheels driven) circling on a flat
// heightfield in one hash space, stepped by quickstep at 0.02 s. Nothing of
// the engine or the game runs. Every iteration is one 0.02 s step; the figure
// that counts is simulated seconds per wall-clock second. The arguments are
// quickstep's iterations and the contacts asked per geom pair, so the bare
// scene can be set up the way the engine's world is.
#include <benchmark/benchmark.h>
#include <ode/ode.h>

#include <algorithm>

#include "bench/bare_vehicles_scene.h"

namespace {

using bench::kStep;
using bench::SBareScene;
using bench::SVehicle;
constexpr int kStepsPerScene = 1000;

void BM_BareEightHinge2Vehicles(benchmark::State& state) {
  dInitODE2(0);
  const int iterations = static_cast<int>(state.range(0));
  const int contactsPerPair = static_cast<int>(state.range(1));
  int64_t steps = 0;
  double lowest = 1e9;
  while (state.KeepRunningBatch(kStepsPerScene)) {
    state.PauseTiming();
    {
      SBareScene scene(iterations, contactsPerPair);
      state.ResumeTiming();
      for (int i = 0; i < kStepsPerScene; ++i) scene.Step();
      state.PauseTiming();
      for (const SVehicle& v : scene.vehicles) lowest = std::min(lowest, dBodyGetPosition(v.chassis)[1]);
    }
    state.ResumeTiming();
    steps += kStepsPerScene;
  }
  dCloseODE();
  state.counters["sim_s_per_wall_s"] = benchmark::Counter(static_cast<double>(steps) * kStep, benchmark::Counter::kIsRate);
  // A vehicle that fell through the ground would make the figure meaningless.
  if (lowest < 0.0) state.SkipWithError("a vehicle fell through the ground");
}
BENCHMARK(BM_BareEightHinge2Vehicles)
    ->ArgNames({"iterations", "contacts"})
    ->Args({10, 4})
    ->Args({10, 8})
    ->Args({20, 4})
    ->Args({20, 8})
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

}  // namespace
