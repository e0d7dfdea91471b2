// The level's radius and box queries answer from the spatial index: the same
// objects in the same order as a walk over every object of the class, while
// objects move, ride parents, come, go, change level and change id; and a
// query in a quiet corner of a crowded level weighs only what stands near.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <vector>

#include "platform/engine/core/object_manager.h"
#include "platform/engine/level/level.h"
#include "platform/engine/level/placed_index.h"
#include "tests/platform/engine/WorldLevelFixture.h"
#include "tests/platform/engine/WorldTestClasses.h"

namespace engine_test {
namespace {

class PlacedIndexTest : public WorldLevelFixture {
 protected:
  // The answer a walk over the level's objects of the class gives.
  std::vector<IGSObject*> WalkRadius(const CRTTI* record, const vec3& centre, float radius) const {
    std::vector<IGSObject*> found;
    for (IGSObject* object : level->GetObjectsOfClass(record)) {
      const auto* placed = dynamic_cast<const IControlObject*>(object);
      if (placed && (placed->GetWorldPosition() - centre).Length() <= radius) found.push_back(object);
    }
    return found;
  }
  std::vector<IGSObject*> WalkBox(const CRTTI* record, const vec3& low, const vec3& high) const {
    std::vector<IGSObject*> found;
    for (IGSObject* object : level->GetObjectsOfClass(record)) {
      const auto* placed = dynamic_cast<const IControlObject*>(object);
      if (!placed) continue;
      const vec3 at = placed->GetWorldPosition();
      if (at.x >= low.x && at.x <= high.x && at.y >= low.y && at.y <= high.y && at.z >= low.z && at.z <= high.z) {
        found.push_back(object);
      }
    }
    return found;
  }
  const CPlacedIndex::SQueryCost& Cost() const { return engine::PlacedIndex().GetLastQueryCost(); }
};

TEST_F(PlacedIndexTest, AnswersAsAWalkDoesWhileObjectsMoveRideComeGoAndChangeLevelOrId) {
  std::mt19937 random(20270102u);
  auto coordinate = [&](float span) { return std::uniform_real_distribution<float>(-span, span)(random); };
  auto chance = [&](int percent) { return std::uniform_int_distribution<int>(0, 99)(random) < percent; };
  std::vector<std::unique_ptr<TestPlaced>> objects;
  auto make = [&]() {
    std::unique_ptr<TestPlaced> object = chance(50) ? std::make_unique<TestModel>() : std::make_unique<TestPlaced>();
    Place(*object, vec3(coordinate(6000.0f), coordinate(300.0f), coordinate(6000.0f)));
    objects.push_back(std::move(object));
  };
  for (int i = 0; i < 300; ++i) make();

  const CRTTI* const records[] = {IControlObject::GetNativeClass(), IModelObject::GetNativeClass()};
  int compared = 0, nonEmpty = 0;
  for (int round = 0; round < 60; ++round) {
    // Queries first, so that every change below waits for the next one.
    for (int ask = 0; ask < 12; ++ask) {
      const CRTTI* record = records[ask % 2];
      const vec3 centre(coordinate(6500.0f), coordinate(300.0f), coordinate(6500.0f));
      const float radius = ask % 3 == 0 ? std::uniform_real_distribution<float>(0.0f, 200.0f)(random)
                                        : std::uniform_real_distribution<float>(200.0f, 2500.0f)(random);
      const std::vector<IGSObject*> walked = WalkRadius(record, centre, radius);
      ASSERT_EQ(level->FindObjectsInRadius(record, centre, radius), walked) << "round " << round << " ask " << ask;
      ASSERT_FALSE(Cost().walked);
      const vec3 half(std::uniform_real_distribution<float>(50.0f, 2000.0f)(random), 250.0f,
                      std::uniform_real_distribution<float>(50.0f, 2000.0f)(random));
      const std::vector<IGSObject*> boxed = WalkBox(record, centre - half, centre + half);
      ASSERT_EQ(level->FindObjectsInExtents(record, centre - half, centre + half), boxed)
          << "round " << round << " ask " << ask;
      compared += 2;
      nonEmpty += (walked.empty() ? 0 : 1) + (boxed.empty() ? 0 : 1);
    }
    for (size_t i = 0; i < objects.size(); ++i) {
      TestPlaced& object = *objects[i];
      if (chance(40)) {
        // Small steps mostly stay in their cell; some cross into the next.
        object.SetLocalPosition(object.GetLocalPosition() + vec3(coordinate(300.0f), 0.0f, coordinate(300.0f)));
      } else if (chance(5)) {
        object.SetWorldPosition(vec3(coordinate(6000.0f), coordinate(300.0f), coordinate(6000.0f)));
      } else if (chance(4) && object.GetChildren().empty()) {
        // Hung on another object: it rides wherever that one goes.
        TestPlaced& carrier = *objects[std::uniform_int_distribution<size_t>(0, objects.size() - 1)(random)];
        if (&carrier != &object) carrier.AttachChild(&object);
      } else if (chance(3)) {
        object.DetachFromParent();
      } else if (chance(2)) {
        object.SetLevel(object.GetLevel() ? nullptr : level);
      } else if (chance(1)) {
        const int highest = engine::ObjectManager().GetObjects().back()->GetID();
        ASSERT_TRUE(engine::ObjectManager().MoveToID(&object, highest + 1));
      }
    }
    if (round % 7 == 3) {
      objects[std::uniform_int_distribution<size_t>(0, objects.size() - 1)(random)]->SetLocalPosition(
          vec3(std::numeric_limits<float>::quiet_NaN(), 0.0f, 0.0f));
    }
    for (int gone = 0; gone < 4; ++gone) {
      objects.erase(objects.begin() + std::uniform_int_distribution<long>(0, static_cast<long>(objects.size()) - 1)(random));
    }
    for (int come = 0; come < 4; ++come) make();
  }
  EXPECT_EQ(compared, 60 * 12 * 2);
  // The comparison means something only if the queries found things.
  EXPECT_GT(nonEmpty, compared / 2);
}

TEST_F(PlacedIndexTest, BordersOfTheRadiusTheBoxAndTheCellsCountAsTheWalkCountsThem) {
  struct SCase {
    vec3 at;
    bool inRadius;  // of (512, 0, 0), radius 100
    bool inBox;     // (412, -10, -100) .. (612, 10, 100)
  };
  const SCase cases[] = {
      {vec3(612.0f, 0.0f, 0.0f), true, true},       // exactly at the radius, and at the box's border
      {vec3(612.01f, 0.0f, 0.0f), false, false},    // just beyond both
      {vec3(412.0f, 0.0f, 0.0f), true, true},       // the other side, in the cell before
      {vec3(511.999f, 0.0f, 0.0f), true, true},     // either side of a cell's edge
      {vec3(512.0f, 0.0f, 0.0f), true, true},
      {vec3(512.0f, 0.0f, -100.0f), true, true},    // a cell of negative z
      {vec3(512.0f, 11.0f, 0.0f), true, false},     // above the box
      {vec3(582.0f, 0.0f, 72.0f), false, true},     // the box's corner, beyond the radius
      {vec3(-512.0f, 0.0f, 0.0f), false, false},
  };
  std::vector<std::unique_ptr<TestPlaced>> objects;
  for (const SCase& c : cases) {
    objects.push_back(std::make_unique<TestPlaced>());
    Place(*objects.back(), c.at);
  }
  const CRTTI* record = IControlObject::GetNativeClass();
  const std::vector<IGSObject*> near = level->FindObjectsInRadius(record, vec3(512.0f, 0.0f, 0.0f), 100.0f);
  const std::vector<IGSObject*> boxed =
      level->FindObjectsInExtents(record, vec3(412.0f, -10.0f, -100.0f), vec3(612.0f, 10.0f, 100.0f));
  for (size_t i = 0; i < objects.size(); ++i) {
    const bool inRadius = std::find(near.begin(), near.end(), objects[i].get()) != near.end();
    const bool inBox = std::find(boxed.begin(), boxed.end(), objects[i].get()) != boxed.end();
    EXPECT_EQ(inRadius, cases[i].inRadius) << "case " << i;
    EXPECT_EQ(inBox, cases[i].inBox) << "case " << i;
  }
  EXPECT_EQ(near, WalkRadius(record, vec3(512.0f, 0.0f, 0.0f), 100.0f));
  EXPECT_EQ(boxed, WalkBox(record, vec3(412.0f, -10.0f, -100.0f), vec3(612.0f, 10.0f, 100.0f)));
  // No class, an inverted box, a radius that is no number: nothing, as the walk finds.
  EXPECT_TRUE(level->FindObjectsInRadius(nullptr, vec3(512.0f, 0.0f, 0.0f), 100.0f).empty());
  EXPECT_TRUE(level->FindObjectsInExtents(record, vec3(612.0f, 10.0f, 100.0f), vec3(412.0f, -10.0f, -100.0f)).empty());
  EXPECT_TRUE(level->FindObjectsInRadius(record, vec3(512.0f, 0.0f, 0.0f), std::nanf("")).empty());
}

TEST_F(PlacedIndexTest, AQueryWeighsWhatStandsNearItNotTheWholeLevel) {
  // A crowded level: 40 x 40 objects, one every 250 units.
  std::vector<std::unique_ptr<TestPlaced>> objects;
  for (int x = 0; x < 40; ++x) {
    for (int z = 0; z < 40; ++z) {
      objects.push_back(std::make_unique<TestPlaced>());
      Place(*objects.back(), vec3(250.0f * x + 10.0f, 0.0f, 250.0f * z + 10.0f));
    }
  }
  const CRTTI* record = IControlObject::GetNativeClass();
  const size_t all = level->GetObjectsOfClass(record).size();
  ASSERT_GE(all, 1600u);
  // A search of 300 units in a corner covers 2 x 2 cells of at most 3 x 3 objects each.
  const vec3 corner(100.0f, 0.0f, 100.0f);
  EXPECT_EQ(level->FindObjectsInRadius(record, corner, 300.0f), WalkRadius(record, corner, 300.0f));
  EXPECT_FALSE(Cost().walked);
  EXPECT_LE(Cost().weighed, 4u * 9u + (all - objects.size()));
  // Moving one object there costs the next query nothing more than its new neighbour.
  objects.back()->SetLocalPosition(vec3(120.0f, 0.0f, 120.0f));
  const std::vector<IGSObject*> after = level->FindObjectsInRadius(record, corner, 300.0f);
  EXPECT_EQ(after, WalkRadius(record, corner, 300.0f));
  EXPECT_NE(std::find(after.begin(), after.end(), objects.back().get()), after.end());
  EXPECT_LE(Cost().weighed, 4u * 9u + 1u + (all - objects.size()));
  // A query over far more of the level than any search walks it, with the same answer.
  const vec3 middle(5000.0f, 0.0f, 5000.0f);
  EXPECT_EQ(level->FindObjectsInRadius(record, middle, 40000.0f), WalkRadius(record, middle, 40000.0f));
  EXPECT_TRUE(Cost().walked);
}

}  // namespace
}  // namespace engine_test
