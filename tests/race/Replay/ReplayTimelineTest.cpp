// The timelines' arithmetic and file forms, away from a level: decaying
// throws, wheel angles across the wrap, animation frames, the sample search
// at and past the ends, truncation, and what a damaged section does to the
// reader.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "race/Replay/CarTimeline.h"
#include "race/Replay/MovieTimeline.h"
#include "race/Replay/ReplayTimelines.h"

namespace replay_test {
namespace {

using car_timeline::Frame;
using car_timeline::RiderRecord;

TEST(ReplayTimelineMath, AThrownObjectDecaysTowardsItsLimit) {
  const vec3 velocity(100.0f, 0.0f, 0.0f);
  struct Case {
    float base, seconds, expected, tolerance;
  };
  const Case cases[] = {
      {0.5f, 1.0f, 72.13f, 0.01f},     // (0.5 - 1) / ln 0.5 * 100
      {0.5f, 60.0f, 144.27f, 0.01f},   // 100 / ln 2, the farthest it ever goes
      {0.5f, 0.0f, 0.0f, 0.0f},
      {1.0f, 2.5f, 250.0f, 0.0f},      // no decay: it keeps its speed
      {0.0f, 3.0f, 0.0f, 0.0f},        // no meaningful decay: it stays put
      {-0.5f, 3.0f, 0.0f, 0.0f},
      {std::numeric_limits<float>::quiet_NaN(), 3.0f, 0.0f, 0.0f},
      {std::numeric_limits<float>::infinity(), 3.0f, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    const vec3 offset = replay_timeline::DecayedOffset(velocity, c.base, c.seconds);
    EXPECT_NEAR(offset.x, c.expected, c.tolerance) << c.base << " " << c.seconds;
    EXPECT_TRUE(std::isfinite(offset.x)) << c.base;
  }
  for (float t = 0.0f; t < 200.0f; t += 7.5f) {
    EXPECT_LE(replay_timeline::DecayedOffset(velocity, 0.5f, t).x, 144.2696f) << t;
  }
}

TEST(ReplayTimelineMath, WheelAnglesBlendForwardAcrossTheWrap) {
  struct Case {
    float current, next, u, expected;
  };
  const Case cases[] = {
      {6.0f, 0.2f, 0.5f, 6.2416f},  // half the forward way, not back through pi
      {6.2f, 0.3f, 0.5f, 0.1084f},  // wrapped once more after the blend
      {1.0f, 2.0f, 0.25f, 1.25f},
      {-0.5f, 0.5f, 0.5f, 0.0f},    // -0.5 is 5.78: forward to 0.5 passes 0 halfway
      {7.0f, 7.0f, 0.5f, 7.0f - 6.2831855f},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(car_timeline::InterpolateAngle(c.current, c.next, c.u), c.expected, 0.0005f)
        << c.current << " -> " << c.next;
  }
}

TEST(ReplayTimelineMath, AnimationFramesLoopClampOrStandStill) {
  struct Case {
    float elapsed, length, span;
    bool looping;
    float expected;
  };
  const Case cases[] = {
      {5.0f, 2.0f, 30.0f, true, 15.0f},   // 2.5 lengths on: half its span
      {5.0f, 2.0f, 30.0f, false, 30.0f},  // a clip that does not loop stays on its last frame
      {-1.0f, 2.0f, 30.0f, false, 0.0f},
      {1.0f, 2.0f, 30.0f, true, 15.0f},
      {3.0f, 0.0f, 30.0f, true, 0.0f},    // no length: the first frame
      {3.0f, 0.0f, 30.0f, false, 0.0f},
  };
  for (const Case& c : cases) {
    const float frame = replay_timeline::AnimationFrame(c.elapsed, c.length, c.span, c.looping);
    EXPECT_FLOAT_EQ(frame, c.expected) << c.elapsed << " " << c.length << " " << c.looping;
  }
}

TEST(ReplayTimelineMath, AMovieStandsWhereItsElapsedTimeFallsInItsLength) {
  struct Case {
    float elapsed, length;
    bool looping;
    float expected;
  };
  const Case cases[] = {
      {5.0f, 2.0f, true, 1.0f},    // 2.5 lengths on: half way through
      {5.0f, 2.0f, false, 5.0f},   // a movie that does not loop is never wrapped
      {4.0f, 2.0f, true, 0.0f},    // a whole number of lengths: its start
      {2.5f, 0.0f, true, 0.5f},    // no length counts as one second
      {0.75f, 3.0f, true, 0.75f},  // within its first run
  };
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(replay_timeline::MovieLocalTime(c.elapsed, c.length, c.looping), c.expected)
        << c.elapsed << " " << c.length << " " << c.looping;
  }
}

std::vector<Frame> FramesAt(std::initializer_list<float> times) {
  std::vector<Frame> frames;
  for (float t : times) {
    Frame f;
    f.time = t;
    f.position[0] = t * 10.0f;
    frames.push_back(f);
  }
  return frames;
}

TEST(ReplayTimelineMath, TheSampleSearchClampsAtBothEnds) {
  const std::vector<Frame> frames = FramesAt({1.0f, 2.0f, 4.0f});
  struct Case {
    float t;
    int kind, current;
    float u;
  };
  const Case cases[] = {
      {0.0f, 1, 0, 0.0f}, {1.0f, 2, 0, 0.0f}, {1.5f, 2, 0, 0.5f},
      {2.0f, 2, 1, 0.0f}, {3.0f, 2, 1, 0.5f}, {4.0f, 1, 2, 0.0f}, {9.0f, 1, 2, 0.0f},
  };
  for (const Case& c : cases) {
    const replay_timeline::SampleSpan span = replay_timeline::FindSpanOf(frames, c.t);
    EXPECT_EQ(span.kind, c.kind) << c.t;
    EXPECT_EQ(span.current, c.current) << c.t;
    EXPECT_FLOAT_EQ(span.u, c.u) << c.t;
  }
  EXPECT_EQ(replay_timeline::FindSpanOf(std::vector<Frame>{}, 1.0f).kind, 0);

  CarTimeline timeline(nullptr);
  timeline.Frames() = frames;
  EXPECT_FLOAT_EQ(timeline.PositionAt(0.0f).x, 10.0f);
  EXPECT_FLOAT_EQ(timeline.PositionAt(3.0f).x, 30.0f);
  EXPECT_FLOAT_EQ(timeline.PositionAt(50.0f).x, 40.0f);
}

TEST(ReplayTimelineMath, TruncatingKeepsTheFramesUpToTheTime) {
  struct Case {
    float t;
    size_t kept;
  };
  const Case cases[] = {{1.5f, 1}, {0.5f, 3}, {2.0f, 1}, {3.0f, 2}, {4.0f, 2}, {10.0f, 3}};
  for (const Case& c : cases) {
    CarTimeline timeline(nullptr);
    timeline.Frames() = FramesAt({1.0f, 2.0f, 4.0f});
    timeline.TruncateAfter(c.t);
    EXPECT_EQ(timeline.Frames().size(), c.kept) << c.t;
  }
}

TEST(ReplayTimelineMath, OnlyTheListedTypesAreMadeByIdForAFile) {
  for (int id : {1, 2, 3, 4, 5, 6}) {
    std::unique_ptr<ReplayTimeline> made(replay_timeline::CreateTimeline(id));
    ASSERT_NE(made, nullptr) << id;
    EXPECT_EQ(made->GetTypeId(), id);
    EXPECT_EQ(made->GetLastRecordTime(), 0.0f);
    EXPECT_EQ(made->GetRecordInterval(), 0.0f);
  }
  for (int id : {-1, 0, 7, 8}) {
    std::unique_ptr<ReplayTimeline> made(replay_timeline::CreateTimeline(id));
    EXPECT_EQ(made, nullptr) << id;
  }
}

// A car section: player flag, frames, rider records.
std::vector<uint8_t> CarSection(const std::vector<Frame>& frames, int32_t riderCount,
                                const std::vector<RiderRecord>& riders) {
  std::vector<uint8_t> bytes;
  fs::vectorfile out(bytes);
  out.put_bool(false);
  out.put_int(static_cast<int32_t>(frames.size()));
  for (const Frame& f : frames) car_timeline::WriteFrame(out, f);
  out.put_int(riderCount);
  for (const RiderRecord& r : riders) car_timeline::WriteRider(out, r);
  return bytes;
}

TEST(ReplayTimelineFile, FramesAndRiderRecordsKeepTheirFixedSizes) {
  std::vector<RiderRecord> riders(2);
  riders[1].time = 0.5f;
  const std::vector<uint8_t> bytes = CarSection(FramesAt({0.0f, 0.1f, 0.2f}), 2, riders);
  EXPECT_EQ(bytes.size(), 1u + 4u + 3u * 112u + 4u + 2u * 24u);
  std::vector<uint8_t> copy = bytes;
  fs::vectorfile in(copy);
  bool player = true;
  ASSERT_TRUE(in.get_bool(player));
  int32_t count = 0;
  ASSERT_TRUE(in.get_int(count));
  Frame frame;
  ASSERT_TRUE(car_timeline::ReadFrame(in, frame));
  EXPECT_EQ(frame.orientation[3], 1.0f);
  EXPECT_EQ(in.position(), 1u + 4u + 112u);
}

TEST(ReplayTimelineFile, AnUnboundCarSectionIsReadWholeAndADamagedOneFails) {
  // Without a race there is no racer to bind: the load fails, yet a sound
  // section is read to its end so the entries after it stay in step.
  std::vector<RiderRecord> riders(1);
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    bool readsWhole;
  };
  std::vector<Case> cases = {
      {"sound", CarSection(FramesAt({0.0f, 0.1f}), 1, riders), true},
      {"negative rider count", CarSection(FramesAt({0.0f, 0.1f}), -1, {}), false},
      {"rider count past the end", CarSection(FramesAt({0.0f}), 1000000, riders), false},
      {"times going back", CarSection(FramesAt({0.5f, 0.1f}), 1, riders), false},
  };
  std::vector<uint8_t> negative;
  {
    fs::vectorfile out(negative);
    out.put_bool(false);
    out.put_int(-3);
  }
  cases.push_back({"negative frame count", negative, false});
  for (Case& c : cases) {
    const size_t size = c.bytes.size();
    c.bytes.push_back(0x5A);  // what the next entry would start with
    fs::vectorfile in(c.bytes);
    CarTimeline timeline(nullptr);
    replay_timeline::LoadContext context;
    EXPECT_FALSE(timeline.Load(nullptr, in, context)) << c.what;
    if (c.readsWhole) {
      EXPECT_EQ(in.position(), size) << c.what;
      EXPECT_EQ(timeline.Frames().size(), 2u);
    }
  }
}

TEST(ReplayTimelineFile, PersistentSectionsRoundTripAndRefuseNegativeCounts) {
  SimpleMovementTimeline movement;
  movement.AddMovementFrom(nullptr, vec3(1, 2, 3), vec3(4, 5, 6), 0.5f, 0.25f);
  std::vector<uint8_t> bytes;
  fs::vectorfile out(bytes);
  movement.Save(out);
  EXPECT_EQ(bytes.size(), 4u + 6u * 4u + 4u + 4u + 4u);
  for (int32_t count : {-1, 5}) {
    std::vector<uint8_t> damaged = bytes;
    fs::vectorfile rewrite(damaged);
    rewrite.put_int(count);
    fs::vectorfile in(damaged);
    SimpleMovementTimeline loaded;
    replay_timeline::LoadContext context;
    EXPECT_FALSE(loaded.Load(nullptr, in, context)) << count;
    EXPECT_TRUE(loaded.GetMovements().empty()) << count;
  }
}

}  // namespace
}  // namespace replay_test
