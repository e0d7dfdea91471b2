// A level with a very long racing line loads through the game: every one of
// its respawn points is dropped onto the ground. How long it takes is the
// benchmark's business; this only holds that it loads whole.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "race/AI/TarskPathManager.h"
#include "race/AI/TarskPathPoint.h"
#include "tests/race/Track/Sensors/OvalZoneFixture.h"

namespace ai_test {
namespace {

constexpr int kLongPathPoints = 200000;

// A chain of points 1 m apart in rows across the Oval's ground, each 1 m
// above it, the last leading back to the first.
std::string LongPath(int count) {
  std::ostringstream out;
  for (int i = 0; i < count; ++i) {
    out << "object(\"TarskPathPoint\", \"Long" << i << "\") {\n  position([" << -15000 + (i % 400) * 100 << ", 100, "
        << -15000 + (i / 400) * 100 << "])\n  ref(\"m_Next\", \"Long" << (i + 1) % count << "\")\n}\n";
  }
  return out.str();
}

class LongPathLoadGameTest : public track_test::OvalZoneFixture {};

TEST_F(LongPathLoadGameTest, TwoHundredThousandPathPointsLoadAndLieOnTheGround) {
  GameModeKelvo* mode = BootOvalWith(LongPath(kLongPathPoints));
  ASSERT_NE(mode, nullptr);
  TarskPathManager* path = Path(mode);
  ASSERT_NE(path, nullptr);
  ASSERT_GE(path->GetPathPointCount(), kLongPathPoints);
  int added = 0;
  for (int i = 0; i < path->GetPathPointCount(); ++i) {
    auto* point = dynamic_cast<TarskPathPoint*>(path->GetPathPoint(i));
    ASSERT_NE(point, nullptr);
    if (std::string(point->GetName()).rfind("Long", 0) != 0) continue;
    ++added;
    ASSERT_FLOAT_EQ(point->GetWorldPosition().y, 0.0f) << point->GetName();
  }
  EXPECT_EQ(added, kLongPathPoints);
}

}  // namespace
}  // namespace ai_test
