#include "platform/engine/physics/solver_order.h"

#include <cstdint>

namespace engine::ode {
namespace {
uint64_t g_orderSeed = 0;
}  // namespace

void SetSolverOrderSeed(unsigned long seed) { g_orderSeed = seed; }

}  // namespace engine::ode

// ODE's quick step asks dRandInt(i + 1) for each constraint i of an island
// it reorders, through the library's procedure linkage, so this definition,
// loaded before the physics library's, answers it. The answer is a hash of
// the step's seed and the bound: equal within an island wherever the island
// comes in the step, never a shared stream's next value. Nothing else in
// the physics library draws integers.
extern "C" __attribute__((visibility("default"))) int dRandInt(int n) {
  if (n <= 1) return 0;
  uint64_t z = engine::ode::g_orderSeed ^ (static_cast<uint64_t>(n) * 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  return static_cast<int>(z % static_cast<uint64_t>(n));
}
