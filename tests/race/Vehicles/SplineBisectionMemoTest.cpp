// The halves a mover's bisections keep for the next: every answer is the very
// float a fresh bisection gives, while a mover steps along a segment, looks
// ahead for its horse, crosses onto the next segment and comes back to one
// it left, and the kept halves are really taken again.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "games/RoriRUR/Game/Vehicles/Spline/ObjectMovedAlongSpline.h"

namespace vehicles_test {
namespace {

uint32_t BisectionBits(float value) {
  uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

struct SBisectionAsk {
  int segment;  // into the case's segments
  float distance;
};

struct SBisectionCase {
  const char* name;
  std::vector<SSplineSegment> segments;
  std::vector<SBisectionAsk> asks;
};

// A wagon creeping on one segment with its horse 250 ahead: two asks a frame.
std::vector<SBisectionAsk> CreepWithLead(int segment, float from, float step, int frames) {
  std::vector<SBisectionAsk> asks;
  for (int i = 0; i < frames; ++i) {
    asks.push_back({segment, from + step * i});
    asks.push_back({segment, from + step * i + 250.0f});
  }
  return asks;
}

std::vector<SBisectionCase> BisectionCases() {
  const SSplineSegment straight{{0, 0, -1000}, {0, 0, 0}, {0, 0, 1000}, {0, 0, 2000}};
  const SSplineSegment bend{{-800, 0, -300}, {0, 10, 0}, {900, 40, 700}, {1000, 40, 1900}};
  const SSplineSegment hairpin{{500, 0, -500}, {0, 0, 0}, {0, 0, 600}, {500, 0, 1100}};
  const SSplineSegment climb{{0, -200, -1200}, {0, 0, 0}, {300, 400, 1300}, {700, 900, 2300}};
  std::vector<SBisectionCase> cases;
  cases.push_back({"creeping on a bend with its lead", {bend}, CreepWithLead(0, 5.0f, 3.7f, 60)});
  cases.push_back({"a straight at walking pace", {straight}, CreepWithLead(0, 0.5f, 0.9f, 40)});
  // Crossing from one segment to the next while the lead is already on it.
  std::vector<SBisectionAsk> crossing = CreepWithLead(0, 600.0f, 11.0f, 20);
  for (int i = 0; i < 20; ++i) {
    crossing.push_back({1, 10.0f + 11.0f * i});
    crossing.push_back({0, 900.0f + 2.0f * i});
  }
  cases.push_back({"crossing onto a hairpin", {bend, hairpin}, crossing});
  // Three segments in turn: the first is no longer kept when it comes back.
  std::vector<SBisectionAsk> rotating;
  for (int round = 0; round < 6; ++round) {
    for (int segment = 0; segment < 3; ++segment) rotating.push_back({segment, 40.0f + 97.0f * round + segment});
  }
  cases.push_back({"three segments in turn", {bend, hairpin, climb}, rotating});
  // The same distance asked again and again, and the ends of the segment.
  cases.push_back({"asked again, and the ends", {climb},
                   {{0, 333.0f}, {0, 333.0f}, {0, 0.0f}, {0, 333.0f}, {0, 1.0e6f}, {0, 333.0f}, {0, 0.001f}}});
  return cases;
}

TEST(SplineBisectionMemoTest, AnswersAsAFreshBisectionAcrossStepsLeadsAndSegments) {
  for (const SBisectionCase& c : BisectionCases()) {
    SCOPED_TRACE(c.name);
    std::vector<float> lengths;
    for (const SSplineSegment& s : c.segments) lengths.push_back(spline_curve::IntegrateLength(0.0f, 1.0f, s));
    spline_curve::BisectionMemo memo;
    for (size_t i = 0; i < c.asks.size(); ++i) {
      const SBisectionAsk& ask = c.asks[i];
      const SSplineSegment& s = c.segments[static_cast<size_t>(ask.segment)];
      const float length = lengths[static_cast<size_t>(ask.segment)];
      const float fresh = spline_curve::ParameterAtDistance(ask.distance, s, length, 0.001f, 200.0f);
      const float kept = spline_curve::ParameterAtDistance(ask.distance, s, length, 0.001f, 200.0f, &memo);
      ASSERT_EQ(BisectionBits(fresh), BisectionBits(kept)) << "ask " << i << " at " << ask.distance;
    }
  }
}

TEST(SplineBisectionMemoTest, AStepAlongTheSegmentTakesItsFirstTurnsFromTheMemo) {
  const SSplineSegment bend{{-800, 0, -300}, {0, 10, 0}, {900, 40, 700}, {1000, 40, 1900}};
  const float length = spline_curve::IntegrateLength(0.0f, 1.0f, bend);
  spline_curve::BisectionMemo memo;
  spline_curve::ParameterAtDistance(400.0f, bend, length, 0.001f, 200.0f, &memo);
  EXPECT_EQ(memo.GetHits(), 0u);
  // A step of 2 along a segment of some 1,500 shares its first several turns.
  spline_curve::ParameterAtDistance(402.0f, bend, length, 0.001f, 200.0f, &memo);
  EXPECT_GE(memo.GetHits(), 5u);
  // Another segment's halves are not this one's.
  const uint64_t before = memo.GetHits();
  SSplineSegment moved = bend;
  moved.p3.x += 1.0f;
  spline_curve::ParameterAtDistance(402.0f, moved, length, 0.001f, 200.0f, &memo);
  EXPECT_EQ(memo.GetHits(), before);
  // The first segment is still kept beside it.
  spline_curve::ParameterAtDistance(402.0f, bend, length, 0.001f, 200.0f, &memo);
  EXPECT_GE(memo.GetHits(), before + 5u);
}

// A segment's length is Simpson's rule over 64 intervals of the speed at each
// point: whatever way the points are taken, each integral is the very float
// of the point-by-point sum, so the movers' travel and the runs stay the same.
TEST(SplineBisectionMemoTest, ALengthIsThePointByPointSimpsonSumToTheBit) {
  const SSplineSegment bend{{-800, 0, -300}, {0, 10, 0}, {900, 40, 700}, {1000, 40, 1900}};
  const SSplineSegment hairpin{{500, 0, -500}, {0, 0, 0}, {0, 0, 600}, {500, 0, 1100}};
  const SSplineSegment still{{7, 7, 7}, {7, 7, 7}, {7, 7, 7}, {7, 7, 7}};
  const SSplineSegment far{{1.0e5f, 0, 3.0e5f}, {1.00013e5f, 5, 3.0e5f}, {1.0e5f, 5, 3.00021e5f}, {0, 0, 0}};
  struct SRange {
    float t0, t1;
  };
  const SRange ranges[] = {{0.0f, 1.0f}, {0.0f, 0.3f}, {0.3f, 0.6f}, {0.6f, 1.0f}, {0.5f, 0.25f}, {0.123f, 0.1231f}};
  for (const SSplineSegment& s : {bend, hairpin, still, far}) {
    for (const SRange& r : ranges) {
      const float h = (r.t1 - r.t0) / 64;
      float sum = spline_curve::SegmentSpeed(r.t0, s) + spline_curve::SegmentSpeed(r.t1, s);
      for (int i = 1; i < 64; ++i) sum += (i % 2 ? 4.0f : 2.0f) * spline_curve::SegmentSpeed(r.t0 + h * i, s);
      const float expected = sum * h / 3.0f;
      EXPECT_EQ(BisectionBits(spline_curve::IntegrateLength(r.t0, r.t1, s)), BisectionBits(expected))
          << "from " << r.t0 << " to " << r.t1 << " of a segment from " << s.p1.x;
    }
  }
  EXPECT_EQ(spline_curve::IntegrateLength(0.0f, 1.0f, still), 0.0f) << "a segment that goes nowhere";
}

}  // namespace
}  // namespace vehicles_test
