/*
 * Two world queries of game objects are checked here: a ray trace that can leave one object out,
 * and the clipping of a segment at the level's water surface. Each test gets a new level and one
 * object in it from which to ask; boxes are then laid along a line so that the expected hit
 * follows from their faces. Both queries answer with a bool and fill a hit record only when given
 * one. Both fail for an object that is in no level.
 */
#include <gtest/gtest.h>

#include "tests/games/RoriRUR/Game/Save/SaveTestFixture.h"
#include "platform/engine/physics/collision_world.h"
#include "platform/engine/level/control_object.h"

namespace rorirur_test {
namespace {

// A 2 x 2 x 2 box that takes part in traces.
class WorldBox final : public IControlObject, public IGSObject {
 public:
  CRTTI* GetRTTI() const override { return IControlObject::GetNativeClass(); }
};

class GameObjectWorldTest : public SaveTest {
 protected:
  void SetUp() override {
    SaveTest::SetUp();
    MakeLevel();
    tracer = Make<Barrel>("Tracer");
  }
  // The box reaches one unit to each side of its position, so a box placed at z 10 has its near
  // face at z 9.
  void Place(WorldBox& box, const vec3& position) {
    box.SetLevel(level);
    box.SetBoxExtents(vec3(-1, -1, -1), vec3(1, 1, 1));
    box.SetLocalPosition(position);
  }

  Barrel* tracer = nullptr;
};

TEST_F(GameObjectWorldTest, RaytraceIgnoringSkipsOnlyTheIgnoredObject) {
  WorldBox nearBox, farBox;
  Place(nearBox, vec3(0, 20, 10));
  Place(farBox, vec3(0, 20, 20));
  // The ray runs through the middle of both boxes, so it enters them at z 9 and z 19.
  const vec3 from(0, 20, 0), to(0, 20, 40);

  SCollision hit;
  ASSERT_TRUE(tracer->RaytraceIgnoring(nullptr, from, to, &hit));
  EXPECT_EQ(hit.object, &nearBox);
  EXPECT_NEAR(hit.position.z, 9.0f, 1e-4f);

  ASSERT_TRUE(tracer->RaytraceIgnoring(&nearBox, from, to, &hit));
  EXPECT_EQ(hit.object, &farBox);
  EXPECT_NEAR(hit.position.z, 19.0f, 1e-4f);
  EXPECT_FALSE(hit.water);
  // No record asked for: the answer alone.
  EXPECT_TRUE(tracer->RaytraceIgnoring(&nearBox, from, to, nullptr));

  // The near box is still ignored, so with the far one out of collision nothing is left to hit.
  farBox.ClearFlag(kControlFlagCollision);
  EXPECT_FALSE(tracer->RaytraceIgnoring(&nearBox, from, to, &hit));
}

TEST_F(GameObjectWorldTest, RaytraceIgnoringSeesTheLevelsStaticBoxesAndNeedsALevel) {
  ASSERT_TRUE(level->AddSimpleObject({7, 0, vec3(-5, 0, -5), vec3(5, 2, 5)}));
  SCollision hit;
  // The ray falls from y 10 and enters the box at its top, y 2.
  ASSERT_TRUE(tracer->RaytraceIgnoring(nullptr, vec3(0, 10, 0), vec3(0, -10, 0), &hit));
  EXPECT_EQ(hit.simpleObjectId, 7);
  EXPECT_NEAR(hit.position.y, 2.0f, 1e-4f);

  Barrel loose;  // in no level
  EXPECT_FALSE(loose.RaytraceIgnoring(nullptr, vec3(0, 10, 0), vec3(0, -10, 0), &hit));
}

TEST_F(GameObjectWorldTest, ClipToWaterSurfaceMovesTheLowerEndToTheCrossing) {
  level->SetWaterLevel(10.0f);
  const vec3 upper(0, 20, 0);
  // The water at 10 lies halfway between y 20 and y 0, so the crossing is the midpoint: x 5, z
  // -10.
  vec3 lower(10, 0, -20);
  WorldBox stale;
  SCollision hit;
  hit.object = &stale;  // old content the clip must replace
  hit.element = 3;
  ASSERT_TRUE(GameObject::ClipToWaterSurface(tracer, lower, upper, &hit));
  EXPECT_NEAR(lower.x, 5.0f, 1e-5f);
  EXPECT_NEAR(lower.y, 10.0f, 1e-5f);
  EXPECT_NEAR(lower.z, -10.0f, 1e-5f);
  EXPECT_TRUE(hit.water);
  EXPECT_EQ(hit.normal, vec3(0, 1, 0));
  // A water hit belongs to no object, so the record must say so in each of its identifying fields.
  EXPECT_EQ(hit.object, nullptr);
  EXPECT_EQ(hit.element, -1);
  EXPECT_EQ(hit.simpleObjectId, 0);
  EXPECT_NEAR(hit.position.y, 10.0f, 1e-5f);

  // A lower end right on the surface counts as under it and stays put; no record is needed.
  vec3 onSurface(3, 10, 4);
  ASSERT_TRUE(GameObject::ClipToWaterSurface(tracer, onSurface, upper, nullptr));
  EXPECT_NEAR(onSurface.x, 3.0f, 1e-5f);
  EXPECT_NEAR(onSurface.y, 10.0f, 1e-5f);
  EXPECT_NEAR(onSurface.z, 4.0f, 1e-5f);
}

TEST_F(GameObjectWorldTest, ClipToWaterSurfaceChangesNothingWhenTheSegmentDoesNotCrossDown) {
  struct Case {
    const char* what;
    float water;
    vec3 lower;
    vec3 upper;
  };
  // In the case without water the segment does pass y -1, so it is refused only because a negative
  // level means no water.
  const Case cases[] = {
      {"both above", 10.0f, vec3(0, 12, 0), vec3(0, 20, 0)},
      {"both under", 10.0f, vec3(0, 2, 0), vec3(0, 8, 0)},
      {"upper end on the surface", 10.0f, vec3(0, 2, 0), vec3(0, 10, 0)},
      {"ends swapped", 10.0f, vec3(0, 20, 0), vec3(0, 2, 0)},
      {"no water", -1.0f, vec3(0, -5, 0), vec3(0, 20, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    level->SetWaterLevel(c.water);
    vec3 lower = c.lower;
    SCollision hit;
    // A successful clip would write -1 here, so a surviving 4 shows that the record was left
    // alone.
    hit.element = 4;
    EXPECT_FALSE(GameObject::ClipToWaterSurface(tracer, lower, c.upper, &hit));
    EXPECT_EQ(lower, c.lower);
    EXPECT_EQ(hit.element, 4);
    EXPECT_FALSE(hit.water);
  }
  // Without an object, or one outside any level.
  level->SetWaterLevel(10.0f);
  // This segment does cross the water, so only the missing object or level can make the calls
  // fail.
  vec3 lower(0, 0, 0);
  Barrel loose;
  EXPECT_FALSE(GameObject::ClipToWaterSurface(nullptr, lower, vec3(0, 20, 0), nullptr));
  EXPECT_FALSE(GameObject::ClipToWaterSurface(&loose, lower, vec3(0, 20, 0), nullptr));
  EXPECT_EQ(lower, vec3(0, 0, 0));
}

}  // namespace
}  // namespace rorirur_test
