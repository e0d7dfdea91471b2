// The level's lists of its objects (all of them, of a class, within a
// radius) follow objects coming, going, changing level and changing id,
// however often they are asked for in between.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/engine/core/object_manager.h"
#include "platform/engine/level/level.h"
#include "tests/platform/engine/WorldLevelFixture.h"
#include "tests/platform/engine/WorldTestClasses.h"

namespace engine_test {
namespace {

class LevelObjectListsTest : public WorldLevelFixture {
 protected:
  std::vector<IGSObject*> Models() const { return level->GetObjectsOfClass(IModelObject::GetNativeClass()); }
  std::vector<IGSObject*> Placed() const { return level->GetObjectsOfClass(IControlObject::GetNativeClass()); }
  std::vector<IGSObject*> Near(const vec3& at, float radius) const {
    return level->FindObjectsInRadius(IControlObject::GetNativeClass(), at, radius);
  }
  // Only the objects placed by the test: the level file brings its own.
  static std::vector<IGSObject*> Of(const std::vector<IGSObject*>& list, const std::vector<IGSObject*>& ours) {
    std::vector<IGSObject*> kept;
    for (IGSObject* object : list) {
      for (IGSObject* mine : ours) {
        if (object == mine) kept.push_back(object);
      }
    }
    return kept;
  }
};

TEST_F(LevelObjectListsTest, ListsFollowObjectsComingGoingAndChangingLevelOrId) {
  TestPlaced a;
  auto b = std::make_unique<TestPlaced>();
  TestModel model;
  Place(a, vec3(0, 20, 10));
  Place(*b, vec3(40, 20, 10));
  model.SetLevel(level);
  model.SetLocalPosition(vec3(0, 20, 30));
  const std::vector<IGSObject*> ours = {&a, b.get(), &model};
  // Asked twice over before anything changes, and again after each change.
  for (int ask = 0; ask < 2; ++ask) {
    EXPECT_EQ(Of(Placed(), ours), (std::vector<IGSObject*>{&a, b.get(), &model}));
    EXPECT_EQ(Of(Models(), ours), std::vector<IGSObject*>{&model});
  }

  TestModel late;
  late.SetLevel(level);
  late.SetLocalPosition(vec3(5, 20, 10));
  const std::vector<IGSObject*> withLate = {&a, b.get(), &model, &late};
  EXPECT_EQ(Of(Models(), withLate), (std::vector<IGSObject*>{&model, &late})) << "one came";
  EXPECT_EQ(Of(Near(vec3(0, 20, 10), 6.0f), withLate), (std::vector<IGSObject*>{&a, &late}));
  // A move changes no list, but the radius reads where each stands now.
  late.SetLocalPosition(vec3(0, 20, 60));
  EXPECT_EQ(Of(Near(vec3(0, 20, 10), 6.0f), withLate), std::vector<IGSObject*>{&a}) << "one moved away";

  late.SetLevel(nullptr);
  EXPECT_EQ(Of(Models(), withLate), std::vector<IGSObject*>{&model}) << "one left the level";
  EXPECT_TRUE(Of(level->GetObjects(), withLate) == (std::vector<IGSObject*>{&a, b.get(), &model}));

  b.reset();
  const std::vector<IGSObject*> left = {&a, &model, &late};
  EXPECT_EQ(Of(Placed(), left), (std::vector<IGSObject*>{&a, &model})) << "one went";

  // Lists run in id order: a moved to the highest id comes last.
  const int highest = engine::ObjectManager().GetObjects().back()->GetID();
  ASSERT_TRUE(engine::ObjectManager().MoveToID(&a, highest + 1));
  EXPECT_EQ(Of(Placed(), left), (std::vector<IGSObject*>{&model, &a})) << "one changed id";
  EXPECT_EQ(level->GetObjects().back(), &a);
}

}  // namespace
}  // namespace engine_test
