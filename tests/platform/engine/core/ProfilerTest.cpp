#include "platform/engine/core/profiler.h"

#include <gtest/gtest.h>

#include "platform/engine/core/process_binding.h"

namespace engine_test {
namespace {

// Game code registers a counter once and keeps its id in a static, so the
// engine's reset between two games in one process must leave every name with
// the id it had: only the counts start again.
TEST(ProfilerTest, ACounterKeepsItsIdAcrossAnEngineResetAndCountsAfreshOnIt) {
  CProfiler& profiler = engine::Profiler();
  const int kept = profiler.RegisterCounter("BeingPerformance/Kept");
  const int other = profiler.RegisterCounter("BeingPerformance/Other");
  ASSERT_NE(kept, other);
  profiler.OpenSection(kept);
  profiler.CloseSection(kept);
  profiler.PublishValue("Speed", 3.0);
  engine::ResetEngine();
  EXPECT_EQ(profiler.GetOpenCount(kept), 0);
  EXPECT_EQ(profiler.GetCloseCount(kept), 0);
  EXPECT_FALSE(profiler.HasPublishedValue("Speed"));
  EXPECT_EQ(profiler.RegisterCounter("BeingPerformance/Other"), other) << "registered again after the reset";
  EXPECT_EQ(profiler.RegisterCounter("BeingPerformance/Kept"), kept);
  EXPECT_NE(profiler.RegisterCounter("BeingPerformance/New"), kept) << "a new name never takes a kept id";
  profiler.OpenSection(kept);
  EXPECT_EQ(profiler.GetOpenCount(profiler.RegisterCounter("BeingPerformance/Kept")), 1);
}

}  // namespace
}  // namespace engine_test
