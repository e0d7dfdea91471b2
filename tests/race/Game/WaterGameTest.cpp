// Water in a booted race level: the level's plane, placed current boxes (one
// turned 45 degrees), a river model traces meet as water, and the rings and
// splashes an owner keeps at the surface.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/Modules/BrimelModule.h"
#include "games/RoriRUR/Game/Object/ModelObject.h"
#include "games/RoriRUR/Game/World/FXWaterGenerator.h"
#include "games/RoriRUR/Game/World/Water.h"
#include "platform/engine/media/fx_manager.h"
#include "platform/engine/physics/collision_world.h"
#include "tests/race/RaceCar/RaceCarFixture.h"

namespace water_game_test {
namespace {

// The current box is 10 m across (x), 80 cm deep (y -40..40) and 80 m along
// its flow (z); the turned one flows towards (1, 0, 1).
const char* const kWaterObjects =
    "!forward(v3)\n"
    "object(\"WaterCurrent\", \"Straight\") {\n  text(\"m_sMeshName\", \"water_current.msh\")\n"
    "  float(\"m_fSpeed\", 150)\n  position([-5000, 0, -5000])\n}\n"
    "object(\"WaterCurrent\", \"Turned\") {\n  text(\"m_sMeshName\", \"water_current.msh\")\n"
    "  position([5000, 100, -5000])\n  forward([1, 0, 1])\n}\n"
    "object(\"River\", \"Ford\") {\n  text(\"m_sMeshName\", \"water_bed.msh\")\n  position([0, 200, -8000])\n}\n"
    "object(\"ModelObject\", \"DryBed\") {\n  text(\"m_sMeshName\", \"water_bed.msh\")\n"
    "  position([3000, 200, -8000])\n}\n"
    "object(\"ModelObject\", \"Float\") {\n  text(\"m_sMeshName\", \"float.msh\")\n"
    "  position([0, 90, 0])\n}\n"
    "object(\"ModelObject\", \"HighFloat\") {\n  text(\"m_sMeshName\", \"float.msh\")\n"
    "  position([500, 140, 0])\n}\n";

// Base of the tests below. BootWater starts the level with kWaterObjects placed in it, and Named
// then finds one of those objects by its name. The module pointer is null until BootWater has run,
// so a test calls that before anything else.
class WaterGameTest : public kelvo_test::RaceCarFixture {
 protected:
  // Hands the module over through the field because gtest's ASSERT macros need a function that
  // returns void. A failed ASSERT ends this method, not its caller.
  void BootWater() {
    ASSERT_NE(Boot(0, kWaterObjects), nullptr);
    module = Module();
    ASSERT_NE(module, nullptr);
  }
  // Walks the module's list and stops at the first object of that name. Null means either that no
  // object has the name or that the one found is not a T, which is why callers assert on the
  // result before using it.
  template <typename T>
  T* Named(const char* name) const {
    for (IGSObject* object : module->GetObjects()) {
      if (std::string(object->GetName()) == name) return dynamic_cast<T*>(object);
    }
    return nullptr;
  }
  BrimelModule* module = nullptr;
};

TEST_F(WaterGameTest, TheLevelsPlaneHoldsWhatLiesAtOrBelowIt) {
  BootWater();
  module->SetWaterLevel(100.0f);
  const struct {
    float y;
    bool in;
  } cases[] = {{100.0f, true}, {99.0f, true}, {100.5f, false}, {400.0f, false}};
  for (const auto& c : cases) {
    // A marker no surface here has, so a miss that wrote to the height would show.
    float height = -7.0f;
    EXPECT_EQ(IsPointInWater(vec3(0.0f, c.y, 0.0f), module, &height), c.in) << c.y;
    EXPECT_EQ(height, c.in ? 100.0f : -7.0f) << "the height is left alone outside: " << c.y;
  }
  EXPECT_FALSE(IsPointInWater(vec3(), nullptr, nullptr)) << "no object, no level";
}

TEST_F(WaterGameTest, AVolumeTestsInItsOwnAxesAndGivesItsTopAboveThePoint) {
  BootWater();
  // Puts the plane under every point tested, the lowest being at y 40, so that a hit can come from
  // a volume alone.
  module->SetWaterLevel(-1.0f);
  // Makes (r, 0, r) a unit vector along the turned box's flow and (r, 0, -r) one across it. The
  // box reaches 500 to each side and 4000 each way along the flow, so 3000 along is inside while
  // 3000 across is not. That second point is about 2121 off in x and z, and the world box reaches
  // about 3182.
  const float r = std::sqrt(0.5f);
  const vec3 turned(5000.0f, 100.0f, -5000.0f);
  const struct {
    vec3 point;
    bool in;
    const char* why;
  } cases[] = {
      {turned + vec3(r, 0.0f, r) * 3000.0f + vec3(0.0f, -30.0f, 0.0f), true, "30 m down its flow, under its top"},
      {turned + vec3(r, 0.0f, -r) * 3000.0f, false, "30 m across it: inside its world box, outside its own"},
      {turned + vec3(r, 0.0f, -r) * 499.0f, true, "just inside its side"},
      {turned + vec3(0.0f, 41.0f, 0.0f), false, "over its top"},
      {vec3(-5000.0f, 40.0f, -1000.0f), true, "the straight one's top edge counts"},
  };
  for (const auto& c : cases) {
    float height = -7.0f;
    EXPECT_EQ(IsPointInWater(c.point, module, &height), c.in) << c.why;
    if (c.in) {
      // The sign of x tells the boxes apart: the straight one is centred at y 0 with its top at
      // 40, the turned one at y 100 with its top at 140.
      EXPECT_NEAR(height, c.point.x < 0.0f ? 40.0f : 140.0f, 1e-2f) << c.why;
    }
  }
}

TEST_F(WaterGameTest, OnlyVolumesWhoseBoundsMeetThePointsUnitBoxAreTested) {
  BootWater();
  auto* straight = Named<WaterCurrent>("Straight");
  ASSERT_NE(straight, nullptr);
  vec3 low, high;
  straight->GetMeshExtentsInWorld(low, high);
  std::vector<IGSObject*> near;
  const vec3 unit(1.0f, 1.0f, 1.0f);
  // Half a unit past the side, the unit box around the point still overlaps the volume by 0.5. At
  // 1.5 past, further down, it starts 0.5 beyond the side and misses.
  const vec3 touching(high.x + 0.5f, 0.0f, -5000.0f);
  EXPECT_TRUE(module->GetWaterVolumes(touching - unit, touching + unit, near));
  ASSERT_EQ(near.size(), 1u);
  EXPECT_EQ(near[0], straight);
  const vec3 away(high.x + 1.5f, 0.0f, -5000.0f);
  EXPECT_FALSE(module->GetWaterVolumes(away - unit, away + unit, near));
  // The list still held the straight volume from the first query, so this also shows that a query
  // without a result empties it.
  EXPECT_TRUE(near.empty());
  EXPECT_FALSE(IsPointInWater(away, module, nullptr));
}

TEST_F(WaterGameTest, AVanishedVolumeHoldsNoWaterUntilItAppearsAgain) {
  BootWater();
  auto* straight = Named<WaterCurrent>("Straight");
  ASSERT_NE(straight, nullptr);
  const vec3 inside(-5000.0f, 0.0f, -5000.0f);
  ASSERT_TRUE(IsPointInWater(inside, module, nullptr));
  straight->Disappear(nullptr);
  EXPECT_FALSE(IsPointInWater(inside, module, nullptr));
  std::string state;
  straight->DescribeState(state);
  // The speed stays in the state while the volume is gone, and it is still 150 after Appear.
  EXPECT_EQ(state, "current=150.0 gone");
  straight->Appear(nullptr);
  EXPECT_TRUE(IsPointInWater(inside, module, nullptr));
  EXPECT_FLOAT_EQ(straight->GetWaterCurrentSpeed(), 150.0f);
  module->DeleteObject(straight);
  // The pointer to the volume is not used after the delete; the last check asks about the point
  // alone.
  Frames(1);
  EXPECT_FALSE(IsPointInWater(inside, module, nullptr)) << "a deleted volume is skipped, not followed";
}

TEST_F(WaterGameTest, TracesThatMeetARiverModelReportWater) {
  BootWater();
  // Both beds use the same mesh at the same height, so the object's class is what makes the
  // difference between water and a dry hit.
  for (const auto& [x, water] : {std::pair{0.0f, true}, std::pair{3000.0f, false}}) {
    SCollision hit;
    vec3 to(x, -100.0f, -8000.0f);
    ASSERT_TRUE(module->Raytrace(0, &hit, vec3(x, 600.0f, -8000.0f), to, kTraceControlObjects | kTraceStatic, nullptr,
                                 0, 0));
    EXPECT_NEAR(hit.position.y, 195.0f, 1.0f) << "the bed's top, not the ground";
    EXPECT_EQ(hit.water, water) << x;
    if (water) {
      EXPECT_EQ(hit.material, kWaterSurface);
    }
  }
}

// Adds an owner for the effects and a plane at 100. Float sits at y 90, 10 under the plane, and
// HighFloat at 140, 40 over it.
class WaterEffectsTest : public WaterGameTest {
 protected:
  void SetUp() override {
    WaterGameTest::SetUp();
    BootWater();
    owner = Named<ModelObject>("Float");
    ASSERT_NE(owner, nullptr);
    // A fatal failure in SetUp keeps gtest from running the test body, so the tests can rely on
    // the effects being loaded.
    ASSERT_TRUE(WaterRingsFX().Loaded() && WaterSplashFX().Loaded()) << "the level's manager loaded the shipped pairs";
    module->SetWaterLevel(100.0f);
  }
  ModelObject* owner = nullptr;
};

TEST_F(WaterEffectsTest, APositionUpTo25AboveThePlaneCountsAsInWater) {
  FXWaterGenerator water;
  vec3 surface;
  EXPECT_FALSE(water.IsInWater(vec3(0.0f, 0.0f, 0.0f), surface)) << "no owner yet";
  water.Init(owner, {0});
  for (const auto& [y, in] : {std::pair{125.0f, true}, std::pair{60.0f, true}, std::pair{125.5f, false}}) {
    // Cleared on each pass so that a surface from the pass before cannot satisfy the check. A hit
    // keeps x and z and takes its y from the plane.
    surface = vec3();
    EXPECT_EQ(water.IsInWater(vec3(10.0f, y, 20.0f), surface), in) << y;
    if (in) {
      EXPECT_EQ(surface, vec3(10.0f, 100.0f, 20.0f)) << y;
    }
  }
}

TEST_F(WaterEffectsTest, RingsLieOnASurfaceFacingUpAndGoWhereItTilts) {
  FXWaterGenerator water;
  water.Init(owner, {0});
  water.SetRingsHidden(false);
  const vec3 point(0.0f, 100.0f, 0.0f);
  water.SetRings(&point, vec3(0.0f, 2.0f, 0.0f), 0.45f);
  const int rings = water.GetRingInstance();
  ASSERT_NE(rings, 0);
  const IFXManager::SAttached* instance = engine::FXManager().FindAttached(rings);
  ASSERT_NE(instance, nullptr);
  EXPECT_TRUE(instance->enabled);
  EXPECT_EQ(instance->objectId, owner->GetID());
  // The instance is attached to its owner, so its position is in the owner's space and the world
  // point has to be converted before comparing.
  EXPECT_NEAR((instance->position - owner->PointWorldToLocal(point)).Length(), 0.0f, 1e-3f);
  EXPECT_FLOAT_EQ(instance->scale.x, 0.45f);
  // A normal whose height is 0.97 once made unit is too steep for rings.
  const float side = std::sqrt(1.0f - 0.97f * 0.97f);
  // Tripled, the normal has a height of 2.91, which would pass as upright if its length were not
  // taken out first.
  water.SetRings(&point, vec3(side, 0.97f, 0.0f) * 3.0f, 1.0f);
  // Looked up again by handle instead of through the earlier pointer, so the check reads the
  // manager's present entry.
  EXPECT_FALSE(engine::FXManager().FindAttached(rings)->enabled);
  water.SetRings(&point, vec3(0.0f, 1.0f, 0.0f), 1.0f);
  EXPECT_TRUE(engine::FXManager().FindAttached(rings)->enabled);
  EXPECT_EQ(water.GetRingInstance(), rings) << "the instance is kept and moved";
}

TEST_F(WaterEffectsTest, SplashesShowAboveTheirStrengthOrWhenRaised) {
  auto* high = Named<ModelObject>("HighFloat");
  ASSERT_NE(high, nullptr);
  const struct {
    float strength;
    // The limit lies between 55 and 56; raising shows the splash even at a strength of 10.
    bool raise;
    bool shown;
  } cases[] = {{55.0f, false, false}, {56.0f, false, true}, {10.0f, true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.strength);
    // A new generator for each case, so no instance carries over from the one before.
    FXWaterGenerator water;
    water.Init(high, {0, 0, 0});
    water.PlaceSplashes(high->GetWorldPosition(), c.strength, false, false, vec3(), c.raise, true);
    ASSERT_EQ(water.GetSplashInstances().size(), 3u);
    // 40 over the plane: the first two elements reach 25 down, short of the
    // water; the third reaches 31 further.
    EXPECT_EQ(water.GetSplashInstances()[0], 0);
    EXPECT_EQ(water.GetSplashInstances()[1], 0);
    // From y 140 a reach of 25 ends at 115, above the plane, while the third element's 56 ends at
    // 84, below it.
    const IFXManager::SAttached* splash = engine::FXManager().FindAttached(water.GetSplashInstances()[2]);
    ASSERT_NE(splash, nullptr) << "made even while it stays off";
    EXPECT_EQ(splash->enabled, c.shown);
    // Raising also lifts the splash 20 over the plane, to y 120.
    const vec3 surface(500.0f, 100.0f + (c.raise ? 20.0f : 0.0f), 0.0f);
    EXPECT_NEAR((splash->position - high->PointWorldToLocal(surface)).Length(), 0.0f, 1e-3f);
  }
}

}  // namespace
}  // namespace water_game_test
