/*
 * Steps one file-local stream that the free functions seed, read and draw from.
 */
#include "foundation/RuntimeRand.h"

namespace {

RuntimeRandStream g_runtimeRand;

}  // namespace

int32_t RuntimeRandStream::Next() {
  state = state * 214013u + 2531011u;
  // From state 1 the step gives 2745024, whose bits 16 to 30 are 41.
  return static_cast<int32_t>((state >> 16) & 0x7FFFu);
}

void RuntimeSRand(uint32_t seed) { g_runtimeRand.state = seed; }

uint32_t RuntimeRandState() { return g_runtimeRand.state; }

int32_t RuntimeRand() { return g_runtimeRand.Next(); }
