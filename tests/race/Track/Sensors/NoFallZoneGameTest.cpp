// A quad tipping onto its side on a booted race level: its own barrier lets
// the rider stay on, a no-fall zone around it that lowers the barrier makes
// the same tip a fall.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "race/Quad/QuadCrashState.h"
#include "tests/race/Quad/QuadHarness.h"

namespace kelvo_test {
namespace {

class NoFallZoneGameTest : public QuadHarness {
 protected:
  RaceCarQuad* BootWith(const std::string& objects) {
    if (!BootQuad("!float(s, f)\n!scale(v3)\n" + objects)) return nullptr;
    harness->SetUpRacer(nullptr, -1, 0, 0);
    mode->SetRaceState(race_mode::kRunning);
    return harness;
  }
  // Rolled by `degrees` about its forward axis, a little above the ground.
  void Tip(float degrees) {
    const float r = degrees / 57.29578f;
    harness->FromUpForwardPos(vec3(std::sin(r), std::cos(r), 0.0f), vec3(0.0f, 0.0f, 1.0f),
                              kHarnessSpot + vec3(0.0f, 60.0f, 0.0f));
  }
};

// The quad rolled 40 degrees lands on the wheels of one side: its own
// barrier (150 degrees) keeps the rider on and the quad rights itself; a
// zone's lower barrier throws the rider off, unless the zone's speed term
// leaves no speed slow enough to fall at.
TEST_F(NoFallZoneGameTest, AZonesBarrierDecidesWhetherATipOntoTheSideIsAFall) {
  struct Case {
    const char* name;
    const char* zone;  // the zone's fields; none without a zone
    bool falls;
  };
  const Case cases[] = {
      {"no zone", nullptr, false},
      {"a barrier above the tip", "  float(\"m_BarrierAngle\", 60)\n", false},
      {"a barrier below the tip", "  float(\"m_BarrierAngle\", 15)\n", true},
      {"below the tip, no speed to fall at",
       "  float(\"m_BarrierAngle\", 15)\n  float(\"m_BarrierSpeed\", -500)\n", false},
  };
  bool first = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (!first) TearDown(), SetUp();
    first = false;
    const std::string where = std::to_string(kHarnessSpot.x) + ", 0, " + std::to_string(kHarnessSpot.z);
    const std::string zone = c.zone ? "object(\"NoFallZone\", \"Zone\") {\n  position([" + where +
                                          "])\n  scale([20, 20, 20])\n" + c.zone + "}\n"
                                    : "";
    ASSERT_NE(BootWith(zone), nullptr);
    // The car looks for its zone every half second.
    Frames(60);
    ASSERT_EQ(harness->m_InArea, c.zone != nullptr);
    ASSERT_EQ(harness->m_Contact.fallType, quad_fall::kNone);
    Tip(40.0f);
    bool fell = false;
    for (int i = 0; i < 120 && !fell; ++i) {
      Frames(1);
      fell = harness->m_Contact.fallType != quad_fall::kNone;
    }
    EXPECT_EQ(fell, c.falls);
    if (!c.falls) {
      EXPECT_GT(harness->GetUpVector().y, 0.95f) << "back on its four wheels";
    }
  }
}

}  // namespace
}  // namespace kelvo_test
