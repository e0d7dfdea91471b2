#include "foundation/RuntimeRand.h"

namespace {

uint32_t g_runtimeRandState = kRuntimeRandStartSeed;

}  // namespace

void RuntimeSRand(uint32_t seed) { g_runtimeRandState = seed; }

int32_t RuntimeRand() {
  g_runtimeRandState = g_runtimeRandState * 214013u + 2531011u;
  return static_cast<int32_t>((g_runtimeRandState >> 16) & 0x7FFFu);
}
