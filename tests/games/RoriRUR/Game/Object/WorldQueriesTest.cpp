/*
 * Checks the world queries (traces, ground and water heights, blocked ways, elapsed time and box
 * hulls) against a small level built from text, with test boxes and trees placed as needed. Traces
 * depend on a registered world object, while objects are skipped by clearing their collision flag
 * for the length of a query. The tests therefore check both the answer and that the flags are put
 * back. The registered object and the way ignore list are shared state that outlives a test, so
 * teardown resets both.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/games/RoriRUR/Game/Save/SaveTestFixture.h"
#include "games/RoriRUR/Game/Game/Game.h"
#include "games/RoriRUR/Game/Object/WorldQueries.h"
#include "platform/engine/level/control_object.h"
#include "platform/engine/core/profiler.h"

namespace rorirur_test {
namespace {

// A placed box the traces see, 2 x 2 x 2 around its position unless resized.
class WqBox : public GameObject, public IControlObject {
 public:
  static CRTTIGameScript<WqBox> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
};
CRTTIGameScript<WqBox> WqBox::s_RTTI("WorldQueryTestBox", 0x2F3A2, &NoRTTIFields, &GameObject::s_RTTI);

// A tree whose trunk element stays solid while its crown bends.
class WqTree : public WqBox, public IPhysicsTreeSolidity {
 public:
  static CRTTIGameScript<WqTree> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  uint32_t GetTreeFlags() const override { return flags; }
  // Element -1, which a plain box hit reports, is not solid by this answer; the tree trace test
  // relies on that.
  bool IsSolidElement(int element) const override { return element == 0; }
  // Starts without the solid flag, so a new tree does not block until a test sets it.
  uint32_t flags = 0;
};
CRTTIGameScript<WqTree> WqTree::s_RTTI("WorldQueryTestTree", 0x2F3A3, &NoRTTIFields, &WqBox::s_RTTI);

// Flat ground at height 0 over [-100, 100]; a blocking wall box (id 7) and a
// bridge deck (id 9, not blocking) at height 20 over x in [40, 60]; water at 10.
const wchar_t kWorldLevel[] =
    L"!water(f)\n!simple(i, i, v3, v3)\n!terrain(v3, f, f, i, i)\n!row(s)\n"
    L"water(10.0)\n"
    L"simple(7, 4, [-5, 0, 30], [5, 100, 32])\n"
    L"simple(9, 0, [40, 19, -10], [60, 20, 10])\n"
    L"terrain([-100, 0, -100], 200.0, 200.0, 2, 2) {\n  row(\"0 0\")\n  row(\"0 0\")\n}\n";

class WorldQueriesTest : public SaveTest {
 protected:
  void SetUp() override {
    SaveTest::SetUp();
    level = static_cast<TestLevel*>(
        engine::LoadLevelFromText("TestSaveLevel", kWorldLevel, std::wcslen(kWorldLevel), "world_queries.lvl"));
    ASSERT_NE(level, nullptr);
    worldObject = dynamic_cast<GameObject*>(level->CreateObject(&GameObject::s_RTTI, true, "WorldQuery"));
    SetWorldQueryObject(worldObject);
  }
  void TearDown() override {
    SetWorldQueryObject(nullptr);
    // Way queries leave their ignore list set after they return, so it is emptied here for the
    // next test.
    SetWayIgnoreList({});
    SaveTest::TearDown();
  }

  // The half sizes reach both ways from the position: half (40, 40, 2) at (-80, 40, -50) spans y
  // 0..80 and z -52..-48.
  template <typename T = WqBox>
  T* Place(const vec3& position, const vec3& half = vec3(1, 1, 1)) {
    auto* box = dynamic_cast<T*>(level->CreateObject(&T::s_RTTI, true, nullptr));
    box->SetBoxExtents(-half, half);
    box->SetLocalPosition(position);
    return box;
  }

  GameObject* worldObject = nullptr;
};

TEST_F(WorldQueriesTest, WithoutTheWorldObjectTracesHitNothingButGroundStillFollowsTerrain) {
  Place(vec3(0, 5, 10));
  SetWorldQueryObject(nullptr);
  vec3 to(0, 5, 20);
  // The box spans z 9..11, right across this trace, so the miss comes from the absent world
  // object. The end point stays untouched on a miss.
  EXPECT_FALSE(RaytraceIgnoring({}, vec3(0, 5, 0), to, 0, nullptr, 0, 255));
  EXPECT_EQ(to, vec3(0, 5, 20));
  EXPECT_FALSE(RaytestIgnoring(nullptr, vec3(0, 5, 0), vec3(0, 5, 20), 0));
  // With no world object the terrain is reached through the current level. It is global, so it is
  // set back to null after the query.
  g_GameDeveloperState.currentLevel = level;
  EXPECT_FLOAT_EQ(GetGroundPosition(vec3(0, 50, 0)).y, 0.0f);
  g_GameDeveloperState.currentLevel = nullptr;
}

TEST_F(WorldQueriesTest, IgnoreListSkipsObjectsAndRestoresOnlyTheFlagsItCleared) {
  WqBox* nearBox = Place(vec3(0, 5, 10));
  WqBox* farBox = Place(vec3(0, 5, 20));
  WqBox* offBox = Place(vec3(0, 5, 15));
  // Cleared before the query, so restoring flags blindly afterwards would wrongly switch this box
  // on.
  offBox->ClearFlag(kControlFlagCollision);
  // Listed twice: cleared once, set again once.
  IControlObject* const ignored[] = {nearBox, offBox, nearBox, nullptr};
  SCollision hit;
  vec3 to(0, 5, 25);
  ASSERT_TRUE(RaytraceIgnoring(ignored, vec3(0, 5, 0), to, 0, &hit, 0, 255));
  EXPECT_EQ(hit.object, farBox);
  // The far box is centred at z = 20 with half size 1, so its near face is at 19.
  EXPECT_NEAR(to.z, 19.0f, 1e-3f);
  EXPECT_TRUE(nearBox->IsFlagSet(kControlFlagCollision));
  EXPECT_FALSE(offBox->IsFlagSet(kControlFlagCollision));
  // With just the far box ignored, the near one still stands in the way and the test reports a
  // hit.
  EXPECT_TRUE(RaytestIgnoring(farBox, vec3(0, 5, 0), vec3(0, 5, 25), 0));
  EXPECT_TRUE(farBox->IsFlagSet(kControlFlagCollision));

  // Every query ran inside one closed profiler section.
  const int counter = GetWorldQueryProfileCounter();
  // The two queries above account for both openings; equal closings and zero depth show that each
  // section was closed again.
  EXPECT_EQ(engine::Profiler().GetOpenCount(counter), 2);
  EXPECT_EQ(engine::Profiler().GetCloseCount(counter), 2);
  EXPECT_EQ(engine::Profiler().GetDepth(), 0);
}

TEST_F(WorldQueriesTest, IgnoreListHonoursAtMostItsCapacity) {
  std::vector<IControlObject*> ignored(WorldQuery::kMaxIgnoredObjects, nullptr);
  // These fillers stand around x = 90, far from the trace along x = 0, and serve just to use up
  // the list.
  for (size_t i = 0; i < ignored.size(); ++i) ignored[i] = Place(vec3(90, 5, -90 + static_cast<float>(i) * 0.1f));
  WqBox* past = Place(vec3(0, 5, 10));
  // One entry beyond the capacity is not ignored, so the trace must hit this box although it is
  // listed.
  ignored.push_back(past);
  vec3 to(0, 5, 25);
  SCollision hit;
  ASSERT_TRUE(RaytraceIgnoring(ignored, vec3(0, 5, 0), to, 0, &hit, 0, 255));
  EXPECT_EQ(hit.object, past);
  for (IControlObject* object : ignored) EXPECT_TRUE(object->IsFlagSet(kControlFlagCollision));
}

TEST_F(WorldQueriesTest, GroundUnderABridgeIsTheDeckAndBesideItTheTerrain) {
  // The query point is at height 5, below the deck, yet the answer is the deck's top at 20. A deck
  // that does not block ways still counts as ground.
  EXPECT_NEAR(GetGroundPosition(vec3(50, 5, 0)).y, 20.0f, 1e-3f);
  EXPECT_NEAR(GetGroundPosition(vec3(-50, 5, 0)).y, 0.0f, 1e-3f);
}

TEST_F(WorldQueriesTest, WayBlockedByWallsAndBoxesButNotByTheIgnoredObject) {
  // The wall (blocking simple object) stands across z = 30..32.
  EXPECT_TRUE(IsWayBlocked(vec3(0, 0, 0), vec3(0, 0, 60), nullptr));
  EXPECT_GT(GetWayHitDistance(vec3(0, 0, 0), vec3(0, 0, 1), 60.0f), 0.0f);
  // This way runs along x = -80, outside the wall's x range of -5..5. It is the free stretch that
  // the crate blocks next.
  EXPECT_FALSE(IsWayBlocked(vec3(-80, 0, -80), vec3(-80, 0, -20), nullptr));

  WqBox* crate = Place(vec3(-80, 40, -50), vec3(40, 40, 2));
  EXPECT_TRUE(IsWayBlocked(vec3(-80, 0, -80), vec3(-80, 0, -20), nullptr));
  EXPECT_FALSE(IsWayBlocked(vec3(-80, 0, -80), vec3(-80, 0, -20), crate));
  EXPECT_TRUE(crate->IsFlagSet(kControlFlagCollision));

  // The ignore list outlives the call by id only: a deleted object is simply gone.
  g_pObjectManager->DeleteObject(crate);
  EXPECT_TRUE(GetWayIgnoreList().empty());
  // A distance of -1 means that nothing was hit.
  EXPECT_EQ(GetWayHitDistance(vec3(-80, 0, -80), vec3(0, 0, 1), 60.0f), -1.0f);
}

TEST_F(WorldQueriesTest, NonBlockingSimpleObjectsAndBendingTreesDoNotBlock) {
  EXPECT_FALSE(IsSimpleObjectBlocking(0));
  EXPECT_TRUE(IsSimpleObjectBlocking(7));
  EXPECT_FALSE(IsSimpleObjectBlocking(9));

  auto* tree = Place<WqTree>(vec3(-50, 50, 0), vec3(2, 50, 2));
  EXPECT_FALSE(IsBlockingObject(tree));
  tree->flags = IPhysicsTreeSolidity::kFlagSolid;
  EXPECT_TRUE(IsBlockingObject(tree));
  // The collision flag is checked as well as solidity: a solid tree with collision off does not
  // block. It is set again because the trace below has to hit the tree.
  tree->ClearFlag(kControlFlagCollision);
  EXPECT_FALSE(IsBlockingObject(tree));
  tree->SetFlag(kControlFlagCollision);
  // A box hit has element -1, which counts even for a tree.
  vec3 to(-50, 50, 20);
  EXPECT_TRUE(RaytraceIgnoring({}, vec3(-50, 50, -20), to, WorldQuery::kTraceSolidTreesOnly, nullptr, 0, 255));
}

TEST_F(WorldQueriesTest, WaterSurfaceClimbsInBoundedStepsFromBelow) {
  EXPECT_FLOAT_EQ(GetWaterSurfaceHeight(vec3(0, 15, 0)), 10.0f);
  // 5 -> 55 is above 10: 55 - 25.
  EXPECT_FLOAT_EQ(GetWaterSurfaceHeight(vec3(0, 5, 0)), 30.0f);
  // Beyond float steps of 50 the climb would never end; the bound answers the level.
  level->SetWaterLevel(1e30f);
  // Adding 50 to 1e29 gives the same float, so stepping alone could not reach the surface.
  EXPECT_FLOAT_EQ(GetWaterSurfaceHeight(vec3(0, 1e29f, 0)), 1e30f);
}

TEST_F(WorldQueriesTest, TimeElapsedFollowsTheWorldClock) {
  EXPECT_TRUE(HasTimeElapsed(0.0f, 100.0f));
  // A start time of zero or less counts as elapsed whatever the duration, even a negative one.
  EXPECT_TRUE(HasTimeElapsed(-3.0f, -1.0f));
  engine::Tools().SetTime(10.0);
  // With a positive start, a negative duration does not elapse, although 5 seconds have passed.
  EXPECT_FALSE(HasTimeElapsed(5.0f, -1.0f));
  // Exactly 5 seconds have passed since the start, and reaching the duration is enough.
  EXPECT_TRUE(HasTimeElapsed(5.0f, 5.0f));
  EXPECT_FALSE(HasTimeElapsed(5.0f, 6.0f));
}

TEST_F(WorldQueriesTest, BoxCornersOfObjectsInWorldSpaceAndTheSnappedHull) {
  WqBox* box = Place(vec3(10, 3, 0), vec3(1, 2, 1));
  std::vector<vec3> corners;
  // The null entry is skipped, leaving eight corners from one box. The returned lowest height is 3
  // - 2 = 1.
  const float lowest = CollectPawnBoxCorners(corners, {box, nullptr});
  ASSERT_EQ(corners.size(), 8u);
  // Corner 0 is the box's minimum and corner 6 its maximum, so the order of the corners is checked
  // too.
  EXPECT_EQ(corners[0], vec3(9, 1, -1));
  EXPECT_EQ(corners[6], vec3(11, 5, 1));
  EXPECT_FLOAT_EQ(lowest, 1.0f);

  std::vector<vec3> hull;
  BuildConvexHullXZ(corners, hull, 0.0f, 0.0f, true, 30.0f);
  // The eight corners lie over four points in XZ, so the hull keeps four, all at one height.
  ASSERT_EQ(hull.size(), 4u);
  for (const vec3& p : hull) EXPECT_FLOAT_EQ(p.y, 35.0f);
  BuildConvexHullXZ(corners, hull, 0.0f, 0.0f, true, 10.0f);
  for (const vec3& p : hull) EXPECT_FLOAT_EQ(p.y, 5.0f);
}

}  // namespace
}  // namespace rorirur_test
