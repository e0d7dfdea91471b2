#include <gtest/gtest.h>

#include <ode/ode.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "tests/platform/engine/FrameTestClasses.h"
#include "tests/platform/engine/WorldTestClasses.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/media/debug_draw.h"
#include "platform/engine/level/level.h"
#include "platform/engine/physics/collision_geom.h"
#include "platform/engine/physics/collision_world.h"
#include "platform/engine/physics/physics_world.h"
#include "platform/engine/model/mesh_description.h"
#include "platform/engine/core/process_binding.h"
#include "platform/filesystem/crash_log.h"
#include "tests/platform/engine/WorldLevelFixture.h"
#include "tests/foundation/Math/MathExpect.h"
#include "tests/platform/engine/physics/GridMesh.h"
#include "tests/platform/engine/physics/TraceReference.h"

namespace engine_test {
namespace {

class LevelWorldTest : public WorldLevelFixture {
 protected:
  // The crate model (a body and a lid, stacked) standing in the level.
  bool PlaceCrate(TestModel& crate, const vec3& at) {
    crate.SetLevel(level);
    crate.SetMeshName("crate.msh");
    if (!crate.LoadMesh()) return false;
    crate.SetLocalPosition(at);
    return true;
  }
  // Two boxes on the line FirstAlongZ traces, the near one first.
  void PlaceAlongZ(TestPlaced& nearBox, TestPlaced& farBox) {
    Place(nearBox, vec3(0, 20, 10));
    Place(farBox, vec3(0, 20, 20));
  }
  // What a trace along z from the level's middle meets first.
  IControlObject* FirstAlongZ(SCollision& hit, uint32_t flags = 3) {
    vec3 to(0, 20, 40);
    return level->Raytrace(255, &hit, vec3(0, 20, 0), to, flags, nullptr, 0, 0) ? hit.object : nullptr;
  }
};

TEST_F(LevelWorldTest, RayHitsTheClosestBoxAndSkipsIgnoredOnes) {
  TestPlaced nearBox, farBox;
  PlaceAlongZ(nearBox, farBox);
  SCollision hit;
  vec3 to(0, 20, 40);
  ASSERT_TRUE(level->Raytrace(255, &hit, vec3(0, 20, 0), to, 3, nullptr, 0, 0));
  EXPECT_EQ(hit.object, &nearBox);
  EXPECT_EQ(hit.element, -1);
  EXPECT_NEAR(hit.position.z, 9.0f, 1e-4f);
  EXPECT_NEAR(to.z, 9.0f, 1e-4f);
  EXPECT_NEAR(hit.distance, 9.0f, 1e-4f);

  to = vec3(0, 20, 40);
  ASSERT_TRUE(level->Raytrace(255, &hit, vec3(0, 20, 0), to, 3, &nearBox, 0, 0));
  EXPECT_EQ(hit.object, &farBox);
  // A cleared collision flag takes an object out of every trace.
  farBox.ClearFlag(kControlFlagCollision);
  to = vec3(0, 20, 40);
  EXPECT_FALSE(level->Raytrace(255, &hit, vec3(0, 20, 0), to, 3, &nearBox, 0, 0));
  EXPECT_EQ(to, vec3(0, 20, 40));
  // Moving an object moves its geometry.
  nearBox.SetLocalPosition(vec3(30, 20, 10));
  EXPECT_FALSE(level->Raytest(255, vec3(0, 20, 0), vec3(0, 20, 40), 3, nullptr, 0, 0));
  farBox.SetFlag(kControlFlagCollision);
  EXPECT_TRUE(level->Raytest(255, vec3(0, 20, 0), vec3(0, 20, 40), 3, nullptr, 0, 0));
  EXPECT_FALSE(level->Raytest(255, vec3(0, 20, 0), vec3(0, 20, 40), kTraceStatic, nullptr, 0, 0));
}

// Two boxes on one spot: the trace answers with the lower id, as it stands
// now. The network moves objects to other ids while their boxes live on.
TEST_F(LevelWorldTest, EquallyNearBoxesGoToTheLowerIdAsTheIdsMove) {
  TestPlaced first, second;
  Place(first, vec3(0, 20, 10));
  Place(second, vec3(0, 20, 10));
  ASSERT_LT(first.GetID(), second.GetID());
  CObjectManager& objects = engine::ObjectManager();
  const struct {
    const char* step;
    std::function<void()> move;
    const TestPlaced* expected;
  } cases[] = {
      {"as made", [] {}, &first},
      {"the first moved above", [&] { ASSERT_TRUE(objects.MoveToID(&first, second.GetID() + 50)); }, &second},
      {"the second given a new id", [&] { objects.AssignNewID(&second); }, &first},
      {"the first moved below", [&] { ASSERT_TRUE(objects.MoveToID(&first, 1)); }, &first},
  };
  for (const auto& c : cases) {
    c.move();
    SCollision hit;
    ASSERT_EQ(FirstAlongZ(hit), c.expected) << c.step;
    EXPECT_NEAR(hit.position.z, 9.0f, 1e-4f) << c.step;
  }
}

// A moving object's boxes follow it, and one whose collision flag comes and
// goes keeps them: only a new shape makes boxes anew.
TEST_F(LevelWorldTest, MovedAndSwitchedObjectsKeepTheirBoxesAndANewShapeMakesThemAnew) {
  TestPlaced box;
  Place(box, vec3(0, 20, 10));
  const auto hits = [this](float z) { return level->Raytest(255, vec3(0, 20, z - 5), vec3(0, 20, z + 5), 3, nullptr, 0, 0); };
  ASSERT_TRUE(hits(10.0f));
  CCollisionWorld& world = level->GetCollisionWorld();
  const uint64_t made = world.GetBoxesMade();
  for (int step = 1; step <= 20; ++step) {
    box.SetLocalPosition(vec3(0, 20, 10.0f + 5.0f * static_cast<float>(step)));
    EXPECT_TRUE(hits(10.0f + 5.0f * static_cast<float>(step))) << step;
  }
  EXPECT_FALSE(hits(10.0f)) << "the box left its first place";
  // Turned a quarter about y, the 2 x 2 x 2 box stretched along x now spans z.
  box.SetLocalScale(vec3(8, 1, 1));
  const uint64_t reshaped = world.GetBoxesMade();
  mtx43 turned;
  turned.SetFromDirectionUp(vec3(1, 0, 0), vec3(0, 1, 0), vec3(0, 20, 200));
  box.SetLocalMatrix(turned);
  SCollision hit;
  vec3 to(0, 20, 260);
  ASSERT_TRUE(level->Raytrace(255, &hit, vec3(0, 20, 150), to, 3, nullptr, 0, 0));
  EXPECT_NEAR(hit.position.z, 192.0f, 1e-3f) << "the new shape, turned";
  EXPECT_GT(world.GetBoxesMade(), made) << "a new shape makes its box anew";
  box.ClearFlag(kControlFlagCollision);
  to = vec3(0, 20, 260);
  EXPECT_FALSE(level->Raytrace(255, &hit, vec3(0, 20, 150), to, 3, nullptr, 0, 0));
  box.SetFlag(kControlFlagCollision);
  to = vec3(0, 20, 260);
  EXPECT_TRUE(level->Raytrace(255, &hit, vec3(0, 20, 150), to, 3, nullptr, 0, 0));
  // As scenery does each frame: its own scale set again, then traced against.
  for (int frame = 0; frame < 5; ++frame) {
    box.SetLocalScale(vec3(8, 1, 1));
    to = vec3(0, 20, 260);
    ASSERT_TRUE(level->Raytrace(255, &hit, vec3(0, 20, 150), to, 3, nullptr, 0, 0));
    EXPECT_NEAR(hit.position.z, 192.0f, 1e-3f) << "still the stretched shape";
  }
  EXPECT_EQ(world.GetBoxesMade() - reshaped, 1u) << "moving, switching and the same scale again made no further box";
  EXPECT_EQ(reshaped, made) << "moving alone made none";
}

// An object whose collision flag is clear is met by nothing, so the space
// does not carry it: one that starts so has no geoms at all, one switched off
// is neither moved nor reshaped however often it changes, and with the flag
// back it stands where and as it now is.
TEST_F(LevelWorldTest, ObjectsWithTheirCollisionFlagClearAreNeitherMadeNorMovedUntilItIsBack) {
  CCollisionWorld& world = level->GetCollisionWorld();
  const auto hits = [this](float z) { return level->Raytest(255, vec3(0, 20, z - 5), vec3(0, 20, z + 5), 3, nullptr, 0, 0); };
  const int emptyGeoms = world.GetGeomCount();
  TestPlaced hidden;
  hidden.ClearFlag(kControlFlagCollision);
  Place(hidden, vec3(0, 20, 10));
  EXPECT_FALSE(hits(10.0f));
  engine::PhysicsWorld().Step();
  EXPECT_EQ(world.GetGeomCount(), emptyGeoms) << "never shown, it has no geoms";
  hidden.SetFlag(kControlFlagCollision);
  EXPECT_TRUE(hits(10.0f));
  EXPECT_EQ(world.GetGeomCount(), emptyGeoms + 1);

  hidden.ClearFlag(kControlFlagCollision);
  EXPECT_FALSE(hits(10.0f));
  const uint64_t made = world.GetBoxesMade();
  for (int step = 1; step <= 10; ++step) {
    hidden.SetLocalScale(vec3(1.0f + 0.1f * static_cast<float>(step), 1, 1));
    hidden.SetLocalPosition(vec3(0, 20, 10.0f + 10.0f * static_cast<float>(step)));
    EXPECT_FALSE(hits(10.0f + 10.0f * static_cast<float>(step))) << step;
    engine::PhysicsWorld().Step();
  }
  EXPECT_EQ(world.GetBoxesMade(), made) << "no box made while nothing could meet it";
  hidden.SetFlag(kControlFlagCollision);
  SCollision hit;
  vec3 to(0, 20, 130);
  ASSERT_TRUE(level->Raytrace(255, &hit, vec3(0, 20, 90), to, 3, nullptr, 0, 0));
  EXPECT_EQ(hit.object, &hidden);
  EXPECT_NEAR(hit.position.z, 109.0f, 1e-3f) << "where it went while off";
  to = vec3(10, 20, 110);
  ASSERT_TRUE(level->Raytrace(255, &hit, vec3(-10, 20, 110), to, 3, nullptr, 0, 0));
  EXPECT_NEAR(hit.position.x, -2.0f, 1e-3f) << "with the shape it took while off";
  EXPECT_EQ(world.GetBoxesMade(), made + 1);
}

// Traces read an object's collision flag as they meet it: stepping objects
// out of a trace and back in leaves the others' geoms as they stand, and only
// an object whose geoms left the sweep meanwhile brings a new sync.
TEST_F(LevelWorldTest, ObjectsSteppedOutOfATraceAndBackBringNoNewSync) {
  CCollisionWorld& world = level->GetCollisionWorld();
  TestPlaced nearBox, farBox;
  PlaceAlongZ(nearBox, farBox);
  SCollision hit;
  const auto first = [&] { return FirstAlongZ(hit); };
  ASSERT_EQ(first(), &nearBox);
  // The first syncs make the boxes, which is a change of its own.
  engine::PhysicsWorld().Step();
  ASSERT_EQ(first(), &nearBox);
  const uint64_t synced = world.GetSyncs();
  for (int round = 0; round < 5; ++round) {
    nearBox.ClearFlag(kControlFlagCollision);
    EXPECT_EQ(first(), &farBox) << round;
    nearBox.SetFlag(kControlFlagCollision);
    EXPECT_EQ(first(), &nearBox) << round;
  }
  EXPECT_EQ(world.GetSyncs(), synced) << "nothing any trace sees moved";
  // Out of the trace, then moved and swept while out: back in, it is met where it went.
  nearBox.ClearFlag(kControlFlagCollision);
  nearBox.SetLocalPosition(vec3(0, 20, 15));
  engine::PhysicsWorld().Step();
  EXPECT_EQ(first(), &farBox);
  nearBox.SetFlag(kControlFlagCollision);
  ASSERT_EQ(first(), &nearBox);
  EXPECT_NEAR(hit.position.z, 14.0f, 1e-4f);
}

// A trace brings up to date only what changed since the last sync: the one
// box that moved is met at its new place, and the others are not walked.
TEST_F(LevelWorldTest, ATraceSyncsOnlyTheObjectsThatMoved) {
  CCollisionWorld& world = level->GetCollisionWorld();
  TestPlaced boxes[6];
  for (int i = 0; i < 6; ++i) Place(boxes[i], vec3(10.0f * static_cast<float>(i), 20, 10));
  SCollision hit;
  const auto column = [&](float x) {
    vec3 to(x, 20, 80);
    return level->Raytrace(255, &hit, vec3(x, 20, 0), to, 3, nullptr, 0, 0) ? hit.object : nullptr;
  };
  ASSERT_EQ(column(20), &boxes[2]);
  engine::PhysicsWorld().Step();
  ASSERT_EQ(column(20), &boxes[2]);
  const uint64_t fullSyncs = world.GetSyncs();
  const uint64_t objectSyncs = world.GetObjectSyncs();
  for (int round = 0; round < 10; ++round) {
    boxes[2].SetLocalPosition(vec3(20, 20, 12.0f + static_cast<float>(round)));
    ASSERT_EQ(column(20), &boxes[2]) << round;
    EXPECT_NEAR(hit.position.z, 11.0f + static_cast<float>(round), 1e-4f) << round;
    EXPECT_EQ(column(40), &boxes[4]) << round;
  }
  EXPECT_EQ(world.GetObjectSyncs() - objectSyncs, 10u) << "the moved box, once a move";
  EXPECT_EQ(world.GetSyncs(), fullSyncs) << "no trace walked every object";
  // A box moved and stepped out of the traces waits, unseen, until it is back.
  boxes[3].ClearFlag(kControlFlagCollision);
  boxes[3].SetLocalPosition(vec3(30, 20, 50));
  const uint64_t beforeOut = world.GetObjectSyncs();
  EXPECT_EQ(column(30), nullptr);
  EXPECT_EQ(column(30), nullptr);
  EXPECT_EQ(world.GetObjectSyncs(), beforeOut) << "no trace places a box it passes over";
  boxes[3].SetFlag(kControlFlagCollision);
  ASSERT_EQ(column(30), &boxes[3]);
  EXPECT_NEAR(hit.position.z, 49.0f, 1e-4f);
}

// Objects stepped out that keep moving (the parts a quad carries) cost the
// traces and steps nothing: no sync meets them until their flag is back, and
// then each is met where and as it now is, once.
TEST_F(LevelWorldTest, ObjectsSteppedOutCostNoSyncWhileTheyMove) {
  CCollisionWorld& world = level->GetCollisionWorld();
  constexpr int kBoxes = 4;
  TestPlaced boxes[kBoxes];
  for (int i = 0; i < kBoxes; ++i) Place(boxes[i], vec3(10.0f * static_cast<float>(i), 20, 10));
  SCollision hit;
  const auto column = [&](int i) -> IControlObject* {
    const float x = 10.0f * static_cast<float>(i);
    vec3 to(x, 20, 90);
    return level->Raytrace(255, &hit, vec3(x, 20, 0), to, 3, nullptr, 0, 0) ? hit.object : nullptr;
  };
  ASSERT_EQ(column(0), &boxes[0]);
  engine::PhysicsWorld().Step();
  for (int i = 1; i < kBoxes; ++i) boxes[i].ClearFlag(kControlFlagCollision);
  const uint64_t synced = world.GetObjectSyncs();
  for (int round = 1; round <= 5; ++round) {
    const float z = 10.0f + 5.0f * static_cast<float>(round);
    for (int i = 1; i < kBoxes; ++i) {
      boxes[i].SetLocalPosition(vec3(10.0f * static_cast<float>(i), 20, z));
      EXPECT_EQ(column(i), nullptr) << round << i;
    }
    EXPECT_TRUE(SyncQueue().empty()) << round;
    engine::PhysicsWorld().Step();
  }
  EXPECT_EQ(world.GetObjectSyncs(), synced) << "neither a trace nor a step synced a box stepped out";
  boxes[2].SetLocalScale(vec3(1, 1, 3));
  for (int i = 1; i < kBoxes; ++i) boxes[i].SetFlag(kControlFlagCollision);
  EXPECT_EQ(SyncQueue().size(), 3u) << "each box back is due for the moves it missed";
  for (int i = 1; i < kBoxes; ++i) {
    ASSERT_EQ(column(i), &boxes[i]) << i;
    EXPECT_NEAR(hit.position.z, i == 2 ? 32.0f : 34.0f, 1e-4f) << i;
  }
  EXPECT_EQ(world.GetObjectSyncs() - synced, 3u);
}

// Stepped out of the traces by their own mark, objects keep their collision
// flag, their place in the sweep and their geoms where they were: stepping
// them out and back in costs no sync, and a trace passes over them as over
// an object whose flag is clear.
TEST_F(LevelWorldTest, ObjectsOutOfTheTracesArePassedOverWithoutASync) {
  CCollisionWorld& world = level->GetCollisionWorld();
  TestPlaced near, far;
  PlaceAlongZ(near, far);
  SCollision hit;
  const auto first = [&](uint32_t flags) { return FirstAlongZ(hit, flags); };
  ASSERT_EQ(first(3), &near);
  const uint64_t synced = world.GetObjectSyncs();
  for (int round = 0; round < 3; ++round) {
    near.StepOutOfTraces(true);
    EXPECT_EQ(first(3), &far) << round;
    EXPECT_EQ(first(kTraceControlObjects), &far) << round;
    far.StepOutOfTraces(true);
    EXPECT_EQ(first(3), nullptr) << round;
    trace_reference::ExpectSameAsWalk(world, *level, vec3(0, 30, 10), vec3(0, -1, 10), 3, nullptr);
    near.StepOutOfTraces(false);
    far.StepOutOfTraces(false);
    EXPECT_EQ(first(3), &near) << round;
    EXPECT_TRUE(near.IsFlagSet(kControlFlagCollision));
    EXPECT_TRUE(SyncQueue().empty()) << round;
  }
  EXPECT_EQ(world.GetObjectSyncs(), synced) << "stepping out and back in synced nothing";
  // Moved while out, it is met where it went once it is back.
  near.StepOutOfTraces(true);
  near.SetLocalPosition(vec3(0, 20, 25));
  EXPECT_EQ(first(3), &far);
  near.StepOutOfTraces(false);
  EXPECT_EQ(first(3), &far);
  near.SetLocalPosition(vec3(0, 20, 5));
  EXPECT_EQ(first(3), &near);
  EXPECT_NEAR(hit.position.z, 4.0f, 1e-4f);
}

// An object that moves and goes before any sync leaves nothing behind for the
// next trace or step to meet: one due for a sync, and one stepped out that a
// trace passed over, which waits for the step.
TEST_F(LevelWorldTest, AnObjectDestroyedWhileDueForASyncIsForgotten) {
  for (const bool steppedOut : {false, true}) {
    TestPlaced stays;
    Place(stays, vec3(0, 20, 20));
    auto leaves = std::make_unique<TestPlaced>();
    Place(*leaves, vec3(0, 20, 10));
    ASSERT_TRUE(level->Raytest(255, vec3(0, 20, 0), vec3(0, 20, 40), 3, nullptr, 0, 0));
    if (steppedOut) leaves->ClearFlag(kControlFlagCollision);
    leaves->SetLocalPosition(vec3(0, 20, 12));
    SCollision hit;
    vec3 to(0, 20, 40);
    if (steppedOut) {
      ASSERT_TRUE(level->Raytrace(255, &hit, vec3(0, 20, 0), to, 3, nullptr, 0, 0));
      EXPECT_EQ(hit.object, &stays) << "the trace passes over the box stepped out";
    }
    leaves.reset();
    for (int trace = 0; trace < 2; ++trace) {
      to = vec3(0, 20, 40);
      ASSERT_TRUE(level->Raytrace(255, &hit, vec3(0, 20, 0), to, 3, nullptr, 0, 0)) << steppedOut << trace;
      EXPECT_EQ(hit.object, &stays) << steppedOut << trace;
      stays.SetLocalPosition(vec3(0, 20, 20.0f + static_cast<float>(trace)));
    }
    engine::PhysicsWorld().Step();
  }
}

TEST_F(LevelWorldTest, ObjectsOutliveTheirLevelsWorldAndJoinTheNextOne) {
  TestPlaced box;
  Place(box, vec3(0, 20, 10));
  EXPECT_TRUE(level->Raytest(255, vec3(0, 20, 0), vec3(0, 20, 40), 3, nullptr, 0, 0));
  box.SetLevel(nullptr);
  EXPECT_FALSE(level->Raytest(255, vec3(0, 20, 0), vec3(0, 20, 40), 3, nullptr, 0, 0));
  box.SetLevel(level);
  engine::UnloadLevel(level);
  box.SetLevel(nullptr);
  level = engine::LoadLevel("RecorderLevel", ZX_TEST_DATA_DIR "/levels/world.lvl");
  ASSERT_NE(level, nullptr);
  EXPECT_FALSE(level->Raytest(255, vec3(0, 20, 0), vec3(0, 20, 40), 3, nullptr, 0, 0));
  box.SetLevel(level);
  EXPECT_TRUE(level->Raytest(255, vec3(0, 20, 0), vec3(0, 20, 40), 3, nullptr, 0, 0));
}

TEST_F(LevelWorldTest, ModelElementsAreHitOneByOne) {
  TestModel crate;
  ASSERT_TRUE(PlaceCrate(crate, vec3(0, 20, 0)));
  SCollision hit;
  vec3 to(0, 0, 0);
  ASSERT_TRUE(level->Raytrace(2, &hit, vec3(0, 40, 0), to, 1, nullptr, 0, 0));
  EXPECT_EQ(hit.object, &crate);
  EXPECT_EQ(hit.element, 1);
  EXPECT_NEAR(to.y, 23.0f, 1e-4f);
}

// A model's element boxes move with it, turned as it turns; a place ODE must
// not get is refused once for the whole object, and every box stays put.
TEST_F(LevelWorldTest, ModelElementBoxesTurnWithTheirModelAndABadTurnLeavesThemAll) {
  TestModel crate;
  ASSERT_TRUE(PlaceCrate(crate, vec3(0, 20, 0)));
  SCollision hit;
  const auto down = [&](float x) {
    vec3 to(x, 0, 0);
    return level->Raytrace(2, &hit, vec3(x, 40, 0), to, 1, nullptr, 0, 0) ? hit.element : -2;
  };
  ASSERT_EQ(down(0), 1);
  engine::PhysicsWorld().Step();
  // On its side, the lid towards +x: the body spans x 10..12, the lid 12..13.
  crate.SetWorldMatrix(zxtest::MatrixFromRows(vec3(0, -1, 0), vec3(1, 0, 0), vec3(0, 0, 1), vec3(10, 20, 0)));
  for (const auto& [x, element] : {std::pair{11.0f, 0}, std::pair{12.5f, 1}, std::pair{13.5f, -2}, std::pair{0.0f, -2}}) {
    EXPECT_EQ(down(x), element) << x;
    if (element >= 0) {
      EXPECT_NEAR(hit.position.y, 21.0f, 1e-4f) << x;
    }
  }
  fs::crashlog::Capture log;
  crate.SetWorldMatrix(zxtest::MatrixFromRows(vec3(1, 0, 0), vec3(1, 0, 0), vec3(0, 0, 1), vec3(-10, 20, 0)));
  EXPECT_EQ(down(11.0f), 0) << "the body stays where it was";
  EXPECT_EQ(down(12.5f), 1) << "and so does the lid";
  EXPECT_EQ(down(-10.0f), -2);
  const std::vector<std::string> lines = log.lines();
  ASSERT_EQ(lines.size(), 1u) << log.text();
  EXPECT_EQ(lines[0].rfind("[PlaceGeom] object ", 0), 0u) << lines[0];
}

TEST_F(LevelWorldTest, TerrainHeightMatchesTheHeightfieldTheRaysHit) {
  EXPECT_FLOAT_EQ(level->TerrainHeight(0, 0), 4.0f);
  EXPECT_FLOAT_EQ(level->TerrainHeight(0, 10), 8.0f);
  EXPECT_FLOAT_EQ(level->TerrainHeight(10, 0), 0.0f);
  EXPECT_FLOAT_EQ(level->TerrainHeight(50, 0), 0.0f);  // outside
  // Points in both triangles of cells, away from the bridge deck.
  const float points[][2] = {{4, 4}, {6, 6}, {-6, 7}, {-3, -8}, {8, -2}};
  for (const auto& p : points) {
    SCollision hit;
    vec3 to(p[0], -20, p[1]);
    ASSERT_TRUE(level->Raytrace(10, &hit, vec3(p[0], 50, p[1]), to, 3, nullptr, 0, 0)) << p[0] << "," << p[1];
    EXPECT_EQ(hit.object, nullptr);
    EXPECT_EQ(hit.simpleObjectId, 0);
    EXPECT_NEAR(to.y, level->TerrainHeight(p[0], p[1]), 1e-3f) << p[0] << "," << p[1];
  }
}

// A box holds a terrain face when the surface over its ground rectangle
// reaches into its height range: the peak of a cell counts even where the
// box's corners all lie lower, and ground wholly above, below or beside the
// box does not.
TEST_F(LevelWorldTest, ATerrainFaceIsInABoxWhenTheSurfaceOverItReachesItsHeights) {
  const struct {
    vec3 low, high;
    bool inside;
  } cases[] = {
      {{-2, 5, -2}, {2, 20, 2}, false},    // over the peak of 4
      {{-2, 3, -2}, {2, 20, 2}, true},     // the peak reaches into it
      {{-2, 3.5f, -2}, {2, 20, 0}, true},  // the corners lie lower, the peak on its side
      {{-10, 9, -10}, {10, 20, 10}, false},  // over the whole terrain
      {{-1, 7, 9}, {1, 9, 10}, true},      // the far ridge of 8
      {{-10, -5, -10}, {10, -1, 10}, false},  // under it
      {{50, -5, 50}, {60, 50, 60}, false},    // beside it
      {{2, 20, 2}, {-2, 3, -2}, false},       // a box turned inside out
  };
  for (const auto& c : cases) {
    EXPECT_EQ(level->AreTerrainFacesInExtents(c.low, c.high), c.inside)
        << c.low.x << "," << c.low.y << "," << c.low.z << " .. " << c.high.x << "," << c.high.y << "," << c.high.z;
  }
}

TEST_F(LevelWorldTest, SimpleObjectsWaterAndTheLevelFileKeywords) {
  ASSERT_EQ(level->GetSimpleObjectBoxes().size(), 1u);
  EXPECT_EQ(level->GetSimpleObjectFlags(7), 4u);
  EXPECT_EQ(level->GetSimpleObjectFlags(8), 0u);
  SCollision hit;
  vec3 to(0, -20, 0);
  // The deck above the terrain is hit first.
  ASSERT_TRUE(level->Raytrace(10, &hit, vec3(0, 50, 0), to, 3, nullptr, 0, 0));
  EXPECT_EQ(hit.simpleObjectId, 7);
  EXPECT_NEAR(to.y, 6.0f, 1e-4f);

  EXPECT_FLOAT_EQ(level->GetWaterLevel(), 3.5f);
  EXPECT_TRUE(level->IsUnderWater(vec3(0, 3, 0)));
  EXPECT_FALSE(level->IsUnderWater(vec3(0, 3.5f, 0)));
  level->SetWaterLevel(-1.0f);
  EXPECT_FALSE(level->IsUnderWater(vec3(0, -100, 0)));

  const std::wstring head = L"!water(f)\n!simple(i, i, v3, v3)\n!terrain(v3, f, f, i, i)\n!row(s)\n!gravity(f)\n";
  const std::wstring huge = L"100000000000000000000.0";  // 1e20: finite, beyond the world
  const std::wstring bad[] = {
      L"simple(0, 1, [0, 0, 0], [1, 1, 1])",
      L"simple(3, 1, [0, 0, 0], [1, 1, 1]) simple(3, 1, [0, 0, 0], [1, 1, 1])",
      L"simple(3, 1, [2, 0, 0], [1, 1, 1])",
      L"terrain([0, 0, 0], 10.0, 10.0, 2, 2) { row(\"0 0\") }",
      L"terrain([0, 0, 0], 10.0, 10.0, 2, 2) { row(\"0 0\") row(\"0 0 0\") }",
      L"terrain([0, 0, 0], 10.0, 10.0, 2, 2) { row(\"0 0\") row(\"0 x\") }",
      L"terrain([0, 0, 0], 10.0, 10.0, 1, 2) { row(\"0\") row(\"0\") }",
      L"terrain([0, 0, 0], 10.0, 10.0, 99999, 2) { }",
      L"terrain([0, 0, 0], 0.0, 10.0, 2, 2) { row(\"0 0\") row(\"0 0\") }",
      L"terrain([0, 0, 0], -10.0, 10.0, 2, 2) { row(\"0 0\") row(\"0 0\") }",
      L"terrain([" + huge + L", 0, 0], 10.0, 10.0, 2, 2) { row(\"0 0\") row(\"0 0\") }",
      L"terrain([0, 0, 0], " + huge + L", 10.0, 2, 2) { row(\"0 0\") row(\"0 0\") }",
      L"terrain([0, 0, 0], 10.0, 10.0, 2, 2) { row(\"0 1e20\") row(\"0 0\") }",
      L"simple(3, 1, [0, 0, 0], [" + huge + L", 1, 1])",
      L"water(" + huge + L")",
      L"gravity(" + huge + L")",
      L"gravity(98101.0)",
  };
  for (const std::wstring& body : bad) {
    const std::wstring text = head + body;
    EXPECT_EQ(engine::LoadLevelFromText("RecorderLevel", text.c_str(), text.size(), "bad.lvl"), nullptr)
        << std::string(body.begin(), body.end());
  }
}

TEST_F(LevelWorldTest, ViewsFollowTheirCamerasAndLightsAreListed) {
  auto* camera = new TestCamera;
  camera->SetLevel(level);
  TestLight light;
  light.SetLevel(level);
  const int view = level->AddView("MovieView", camera, 0, 0, 1, 1);
  EXPECT_EQ(level->GetViewCamera(view), camera);
  EXPECT_EQ(camera->attached, 1);
  EXPECT_EQ(level->FindView("MovieView"), view);
  ASSERT_EQ(level->GetLights().size(), 1u);
  EXPECT_EQ(level->GetLights()[0], &light);
  EXPECT_EQ(level->GetCameras().size(), 1u);
  delete camera;
  // The view outlives its camera without a dangling pointer.
  EXPECT_EQ(level->GetViewCamera(view), nullptr);
  EXPECT_TRUE(level->RemoveView(view));
  EXPECT_FALSE(level->RemoveView(view));
  EXPECT_EQ(level->GetViewCount(), 0);
}

// The view's camera is asked for many times a frame; whatever happened to the
// camera since, the answer is the object the view holds now.
TEST_F(LevelWorldTest, AViewAnswersWithTheCameraItHoldsNow) {
  auto* first = new TestCamera;
  const int view = level->AddView("Main", first, 0, 0, 1, 1);
  ASSERT_EQ(level->GetViewCamera(view), first);
  auto* second = new TestCamera;
  ASSERT_TRUE(level->SetViewCamera(view, second));
  EXPECT_EQ(level->GetViewCamera(view), second);
  delete second;
  EXPECT_EQ(level->GetViewCamera(view), nullptr);
  // A camera made where the last one lived is the view's only once given to it.
  auto* third = new TestCamera;
  EXPECT_EQ(level->GetViewCamera(view), nullptr);
  ASSERT_TRUE(level->SetViewCamera(view, third));
  EXPECT_EQ(level->GetViewCamera(view), third);
  ASSERT_TRUE(level->SetViewCamera(view, first));
  EXPECT_EQ(level->GetViewCamera(view), first);
  delete third;
  delete first;
  EXPECT_EQ(level->GetViewCamera(view), nullptr);
}

TEST(BaseCameraTest, ProjectsToTheScreenAndClampsToItsEdges) {
  TestCamera camera;
  // Forward points from what the camera looks at back to it: this one looks along +z.
  camera.FromForwardUpPos(vec3(0, 0, -1), vec3(0, 1, 0), vec3(0, 0, 0));
  camera.SetFOV(90.0f);
  EXPECT_FALSE(camera.SetScreenSize(0.0f, 100.0f));
  ASSERT_TRUE(camera.SetScreenSize(200.0f, 100.0f));
  const vec3 centre = camera.PointToScreenClampToFrustum(vec3(0, 0, 50));
  EXPECT_NEAR(centre.x, 100.0f, 1e-3f);
  EXPECT_NEAR(centre.y, 50.0f, 1e-3f);
  EXPECT_NEAR(centre.z, 50.0f, 1e-3f);
  // Up is towards the top; at 45 degrees up the point is on the top edge.
  EXPECT_NEAR(camera.PointToScreenClampToFrustum(vec3(0, 50, 50)).y, 0.0f, 1e-3f);
  EXPECT_NEAR(camera.PointToScreenClampToFrustum(vec3(0, 25, 50)).y, 25.0f, 1e-3f);
  EXPECT_TRUE(camera.IsInFrustum(vec3(0, 0, 50), 1.0f));
  EXPECT_FALSE(camera.IsInFrustum(vec3(0, 0, -50), 1.0f)) << "behind the camera";
  // Built as any object's frame, a camera's left row is the viewer's right:
  // facing +z with y up, +x is on the viewer's left and the screen's left.
  EXPECT_LT(camera.PointToScreenClampToFrustum(vec3(10, 0, 50)).x, 100.0f);
  EXPECT_GT(camera.PointToScreenClampToFrustum(camera.GetLeftVector() * 10.0f + vec3(0, 0, 50)).x, 100.0f);
  const vec3 behind = camera.PointToScreenClampToFrustum(vec3(1000, 0, -50));
  EXPECT_TRUE(behind.x == 0.0f || behind.x == 200.0f);
}

TEST(DebugDrawTest, RecordsLinesAndRotatesAboutAnAxis) {
  engine::ResetEngine();
  engine::DebugDraw().DrawLine(vec3(0, 0, 0), vec3(1, 0, 0), vec4(1, 0, 0, 1));
  ASSERT_EQ(engine::DebugDraw().GetLines().size(), 1u);
  EXPECT_EQ(engine::DebugDraw().GetLines()[0].to, vec3(1, 0, 0));
  const vec3 turned = CDebugDraw::RotateVectorAxis(vec3(1, 0, 0), vec3(0, 2, 0), 90.0f);
  EXPECT_NEAR(turned.x, 0.0f, 1e-5f);
  EXPECT_NEAR(turned.z, -1.0f, 1e-5f);
  EXPECT_EQ(CDebugDraw::RotateVectorAxis(vec3(1, 2, 3), vec3(), 45.0f), vec3(1, 2, 3));
  engine::ResetEngine();
  EXPECT_TRUE(engine::DebugDraw().GetLines().empty());
}

// Traces sharing a region answer as ODE's own walk does, whether the geoms
// they meet were taken for an earlier trace or, after a change or out of
// the box, taken anew; traces that ask otherwise walk everything.
TEST_F(LevelWorldTest, TracesInARegionMeetWhatAWalkMeetsAndChangesMakeThemLookAgain) {
  CCollisionWorld& world = level->GetCollisionWorld();
  TestPlaced a, b, c, far;
  Place(a, vec3(0, 20, 10));
  Place(b, vec3(2, 20, 20));
  Place(c, vec3(-2, 20, 30), 2.0f);
  Place(far, vec3(0, 20, 90));
  auto late = std::make_unique<TestPlaced>();
  const uint32_t flags = 3;
  const struct {
    const char* name;
    std::function<void()> change;
    bool looksAgain;
  } cases[] = {
      {"nothing changed", [] {}, false},
      {"stepped out as it was", [&] { c.StepOutOfTraces(false); }, false},
      {"a flag went", [&] { b.ClearFlag(kControlFlagCollision); }, true},
      {"the flag came back", [&] { b.SetFlag(kControlFlagCollision); }, true},
      {"stepped out", [&] { a.StepOutOfTraces(true); }, true},
      {"stepped back", [&] { a.StepOutOfTraces(false); }, true},
      {"moved", [&] { a.SetLocalPosition(vec3(1, 20, 14)); }, true},
      {"the step ran", [] { engine::PhysicsWorld().Step(); }, true},
      {"one came", [&] { Place(*late, vec3(0, 20, 24)); }, true},
      {"reshaped", [&] { c.SetLocalScale(vec3(1, 3, 1)); }, true},
      {"one went", [&] { late.reset(); }, true},
  };
  const auto same = [&](const vec3& from, const vec3& to, uint32_t traceFlags, const IControlObject* ignored) {
    return trace_reference::ExpectSameAsWalk(world, *level, from, to, traceFlags, ignored) ? 1 : 0;
  };
  for (const auto& step : cases) {
    level->BeginTraceRegion(vec3(20, 40, 50), flags, &far);
    const uint64_t walks = world.GetRegionWalks(), traces = world.GetRegionTraces();
    int hits = same(vec3(0, 20, 0), vec3(0, 20, 45), flags, &far);
    EXPECT_EQ(world.GetRegionWalks(), walks + 1) << step.name << ": the first trace takes the geoms";
    step.change();
    for (int i = -3; i <= 3; ++i) {
      const float x = static_cast<float>(i);
      hits += same(vec3(x, 20, 0), vec3(x * 0.5f, 20.5f, 45), flags, &far);
      // Down onto the floor through the boxes.
      hits += same(vec3(x, 30, 12), vec3(x, -1, 12), flags, &far);
      // Asking otherwise: walked in full.
      same(vec3(x, 20, 0), vec3(x, 20, 45), flags, nullptr);
      same(vec3(x, 20, 0), vec3(x, 20, 45), kTraceStatic, &far);
    }
    EXPECT_EQ(world.GetRegionTraces(), traces + 15) << step.name;
    EXPECT_EQ(world.GetRegionWalks(), walks + (step.looksAgain ? 2 : 1)) << step.name;
    // Out of the box: the geoms are taken for it.
    same(vec3(0, 20, 0), vec3(0, 20, 300), flags, &far);
    EXPECT_EQ(world.GetRegionWalks(), walks + (step.looksAgain ? 3 : 2)) << step.name;
    level->EndTraceRegion();
    EXPECT_GE(hits, 5) << step.name;
    ASSERT_FALSE(HasFailure()) << step.name;
  }
  const uint64_t ended = world.GetRegionTraces();
  same(vec3(0, 20, 0), vec3(0, 20, 45), flags, &far);
  EXPECT_EQ(world.GetRegionTraces(), ended) << "an ended region serves nothing";
}

// A model of many boxes and a row of many simple objects are met through
// trees over their boxes: each trace meets exactly what a walk of every geom
// would, as the model moves, turns, steps out and back, and inside a trace
// region, while looking at a few boxes rather than all of them.
TEST_F(LevelWorldTest, ManyBoxesAreMetThroughTheirTreesAsAWalkOfEveryGeomMeetsThem) {
  CCollisionWorld& world = level->GetCollisionWorld();
  const std::filesystem::path meshes = WriteGridMesh(30, 3.0f);
  TestModel grid;
  grid.SetLevel(level);
  grid.SetMeshName("grid.msh");
  ASSERT_TRUE(grid.LoadMesh());
  grid.SetLocalPosition(vec3(0, 20, 0));
  for (int id = 1; id <= 40; ++id) {
    const float x = -60.0f + 3.0f * static_cast<float>(id);
    ASSERT_TRUE(world.AddSimpleObject(SSimpleObject{1000 + id, 0, vec3(x, 30, 50), vec3(x + 1, 31, 51)}));
  }
  TestPlaced lone;
  Place(lone, vec3(0.2f, 24, 0.3f));
  const std::vector<std::pair<const char*, std::function<void()>>> changes = {
      {"as placed", [] {}},
      {"moved", [&] { grid.SetLocalPosition(vec3(1.5f, 20, -1)); }},
      {"the step ran", [] { engine::PhysicsWorld().Step(); }},
      {"turned", [&] {
         grid.SetWorldMatrix(zxtest::MatrixFromRows(vec3(0.6f, 0, 0.8f), vec3(0, 1, 0), vec3(-0.8f, 0, 0.6f),
                                                    vec3(0, 20, 0)));
       }},
      {"stepped out", [&] { grid.ClearFlag(kControlFlagCollision); }},
      {"moved while out", [&] { grid.SetLocalPosition(vec3(-2, 19, 2)); }},
      {"stepped back", [&] { grid.SetFlag(kControlFlagCollision); }},
      {"reshaped", [&] { grid.SetLocalScale(vec3(1, 2, 1)); }},
  };
  int hits = 0;
  for (const auto& [name, change] : changes) {
    change();
    const uint64_t looksBefore = world.GetTraceLooks();
    int traces = 0;
    for (int i = -8; i <= 8; ++i) {
      const float x = 2.7f * static_cast<float>(i);
      // Down through the grid, along a row of it, and along the simple objects.
      hits += trace_reference::ExpectSameAsWalk(world, *level, vec3(x, 40, 0.4f * x), vec3(x, 10, 0.4f * x), 3,
                                                nullptr) ? 1 : 0;
      hits += trace_reference::ExpectSameAsWalk(world, *level, vec3(-50, 20.5f, x), vec3(50, 20.6f, x), 3, &lone)
                  ? 1 : 0;
      hits += trace_reference::ExpectSameAsWalk(world, *level, vec3(x, 30.5f, 40), vec3(x, 30.5f, 60),
                                                kTraceStatic, nullptr) ? 1 : 0;
      traces += 3;
    }
    level->BeginTraceRegion(vec3(4, 4, 4), 3, nullptr);
    for (int i = 0; i < 6; ++i) {
      const float x = 0.5f * static_cast<float>(i);
      hits += trace_reference::ExpectSameAsWalk(world, *level, vec3(x, 24, x), vec3(x, 15, x), 3, nullptr) ? 1 : 0;
      ++traces;
    }
    level->EndTraceRegion();
    ASSERT_FALSE(HasFailure()) << name;
    // 900 boxes and 40 simple objects: a walk would look at every one each trace.
    EXPECT_LT(world.GetTraceLooks() - looksBefore, static_cast<uint64_t>(traces) * 80u) << name;
  }
  EXPECT_GT(hits, 100);
  std::filesystem::remove_all(meshes);
}

}  // namespace
}  // namespace engine_test

namespace engine_test {
namespace {

TEST_F(LevelWorldTest, ATerrainValueMapAnswersPerCellAndABadFileGivesNoMap) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                    ("zx_value_map_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const auto write = [&dir](const std::string& name, const std::string& text) {
    std::ofstream((dir / name).string()) << text;
    return (dir / name).string();
  };
  const std::string header = "!valuemap(f, f, i, i)\n!row(s)\n";
  const std::string good = write("good.srf", header + "valuemap(200.0, 100.0, 2, 2) {\n  row(\"0 1\")\n  row(\"5 255\")\n}\n");
  const int id = level->InitTerrainMap(good.c_str());
  ASSERT_NE(id, 0);
  const struct {
    float x, z;
    int value;
  } cells[] = {{0, 0, 0}, {150, 10, 1}, {10, 60, 5}, {199.9f, 99.9f, 255}, {200, 50, 0}, {-1, 50, 0}, {50, 100, 0}};
  for (const auto& cell : cells) EXPECT_EQ(level->GetTerrainMapValue(id, cell.x, cell.z), cell.value) << cell.x;
  EXPECT_EQ(level->GetTerrainMapValue(id + 1, 150, 10), 0) << "an unknown id";
  level->ReleaseTerrainMap(id);
  EXPECT_EQ(level->GetTerrainMapValue(id, 150, 10), 0);

  const std::string bad[] = {
      header + "valuemap(200.0, 100.0, 2, 2) {\n  row(\"0 1\")\n}\n",               // a row short
      header + "valuemap(200.0, 100.0, 2, 1) {\n  row(\"0 256\")\n}\n",             // a value too big
      header + "valuemap(200.0, 100.0, 2, 1) {\n  row(\"0 1 1\")\n}\n",             // a value too many
      header + "valuemap(0.0, 100.0, 1, 1) {\n  row(\"1\")\n}\n",                   // no size
      header + "valuemap(200.0, 100.0, 5000, 1) {\n  row(\"1\")\n}\n",              // too many cells
  };
  for (size_t i = 0; i < std::size(bad); ++i) {
    EXPECT_EQ(level->InitTerrainMap(write("bad" + std::to_string(i) + ".srf", bad[i]).c_str()), 0) << i;
  }
  EXPECT_EQ(level->InitTerrainMap((dir / "missing.srf").string().c_str()), 0);
  std::filesystem::remove_all(dir);
}

// A trace walks the objects holding geoms rather than every geom of the
// spaces: as boxes move, appear, leave, step out and back, change shape or
// stand on one another, each trace meets exactly the geoms ODE's walk of
// both spaces would hand on, and answers as it would.
TEST_F(LevelWorldTest, TracesMeetWhatAWalkOfEveryGeomMeetsAsObjectsChange) {
  CCollisionWorld& world = level->GetCollisionWorld();
  TestPlaced a, b, c;
  Place(a, vec3(0, 20, 10));
  Place(b, vec3(2, 20, 20));
  Place(c, vec3(-2, 20, 30), 2.0f);
  auto late = std::make_unique<TestPlaced>();
  auto crate = std::make_unique<TestModel>();
  const std::vector<std::pair<const char*, std::function<void()>>> changes = {
      {"as placed", [] {}},
      {"moved", [&] { a.SetLocalPosition(vec3(1, 20, 12)); }},
      {"stepped out", [&] { b.ClearFlag(kControlFlagCollision); }},
      {"moved while out", [&] { b.SetLocalPosition(vec3(0, 20, 16)); }},
      {"stepped back", [&] { b.SetFlag(kControlFlagCollision); }},
      {"the step ran", [] { engine::PhysicsWorld().Step(); }},
      {"one more came", [&] { Place(*late, vec3(0, 20, 24)); }},
      {"a model came", [&] { ASSERT_TRUE(PlaceCrate(*crate, vec3(0, 20, 35))); }},
      {"the model moved across the traces", [&] { crate->SetLocalPosition(vec3(2.5f, 20, 33)); }},
      {"reshaped", [&] { c.SetLocalScale(vec3(1, 3, 1)); }},
      {"two on one spot", [&] { late->SetLocalPosition(vec3(1, 20, 12)); }},
      {"out and moved, then the step", [&] {
         a.ClearFlag(kControlFlagCollision);
         a.SetLocalPosition(vec3(0, 20, 5));
         engine::PhysicsWorld().Step();
       }},
      {"back after the step", [&] { a.SetFlag(kControlFlagCollision); }},
      {"one left the level", [&] { late->SetLevel(nullptr); }},
      {"one went", [&] { late.reset(); }},
      {"the model went while out", [&] {
         crate->ClearFlag(kControlFlagCollision);
         crate.reset();
       }},
  };
  int hits = 0;
  for (const auto& [name, change] : changes) {
    change();
    for (int i = -3; i <= 3; ++i) {
      const float x = static_cast<float>(i);
      const vec3 from(x, 20, 0), to(x * 0.5f, 20.5f, 45);
      for (const uint32_t flags : {3u, static_cast<uint32_t>(kTraceControlObjects), static_cast<uint32_t>(kTraceStatic)}) {
        hits += trace_reference::ExpectSameAsWalk(world, *level, from, to, flags, nullptr) ? 1 : 0;
      }
      hits += trace_reference::ExpectSameAsWalk(world, *level, from, to, 3, &a) ? 1 : 0;
      // Down onto the floor through the boxes.
      hits += trace_reference::ExpectSameAsWalk(world, *level, vec3(x, 30, 12), vec3(x, -1, 12), 3, &b) ? 1 : 0;
    }
    ASSERT_FALSE(HasFailure()) << name;
  }
  EXPECT_GT(hits, 100);
  // An object without a box is held, and no trace walks it: levels hold
  // hundreds of thousands of path points.
  TestPlaced point;
  Place(point, vec3(0, 20, 40), 0.0f);
  trace_reference::ExpectSameAsWalk(world, *level, vec3(0, 20, 0), vec3(0, 20, 45), 3, nullptr);
  EXPECT_EQ(world.GetHolderCount(), 4u) << "those that went hold nothing";
  EXPECT_EQ(world.GetTracedCount(), 3u);
}

}  // namespace
}  // namespace engine_test

namespace engine_test {
namespace {

// Objects strewn over the ground, on the edges of the cells the traces file
// them by and across them, small and spanning the level, answer every trace
// as a walk of every geom does as they move from cell to cell, step out,
// leave and come.
TEST_F(LevelWorldTest, TracesMeetWhatAWalkMeetsWhereverObjectsStandOnTheGround) {
  CCollisionWorld& world = level->GetCollisionWorld();
  // Along x and z, on cell edges (multiples of 512), just either side of
  // them, and far out on the negative side.
  const float spots[] = {-4096.0f, -1024.0f, -512.5f, -512.0f, -1.0f, 0.0f, 511.0f, 512.0f, 513.0f, 1535.9f, 3000.0f};
  std::vector<std::unique_ptr<TestPlaced>> boxes;
  for (size_t i = 0; i < std::size(spots); ++i) {
    for (size_t j = 0; j < std::size(spots); j += 2) {
      boxes.push_back(std::make_unique<TestPlaced>());
      // Half widths of 1 and of 0.5: each box's edge meets a cell's edge somewhere.
      Place(*boxes.back(), vec3(spots[i], 20, spots[j]), (i + j) % 2 == 0 ? 1.0f : 0.5f);
    }
  }
  TestPlaced wide;  // over more cells than a box is filed in
  Place(wide, vec3(0, 60, 0), 3000.0f);
  const auto traceAll = [&](const char* name) {
    int hits = 0;
    for (const float x : spots) {
      for (const float z : spots) {
        // Down onto each spot, across it along x and z, and along one cell edge.
        hits += trace_reference::ExpectSameAsWalk(world, *level, vec3(x, 30, z), vec3(x, 10, z), 3, nullptr) ? 1 : 0;
        hits += trace_reference::ExpectSameAsWalk(world, *level, vec3(x - 3, 20, z), vec3(x + 3, 20.2f, z), 3,
                                                  nullptr) ? 1 : 0;
        hits += trace_reference::ExpectSameAsWalk(world, *level, vec3(x, 20.1f, z + 2), vec3(x, 19.9f, z - 2), 3,
                                                  boxes[0].get()) ? 1 : 0;
      }
      hits += trace_reference::ExpectSameAsWalk(world, *level, vec3(512, 20, x), vec3(512, 20, x + 40), 3, nullptr)
                  ? 1 : 0;
    }
    // Across the whole level, over more cells than are worth looking through.
    hits += trace_reference::ExpectSameAsWalk(world, *level, vec3(-5000, 20, 0.5f), vec3(5000, 20.1f, 0.5f), 3,
                                              nullptr) ? 1 : 0;
    EXPECT_FALSE(HasFailure()) << name;
    return hits;
  };
  int hits = traceAll("as placed");
  // Each box one cell on, some onto an edge; then a step; then some out.
  for (size_t i = 0; i < boxes.size(); ++i) {
    const vec3 at = boxes[i]->GetWorldPosition();
    boxes[i]->SetLocalPosition(vec3(at.x + (i % 3 == 0 ? 512.0f : 1.0f), 20, at.z - (i % 2 == 0 ? 512.0f : 0.5f)));
  }
  hits += traceAll("moved across cells");
  engine::PhysicsWorld().Step();
  hits += traceAll("after a step");
  for (size_t i = 0; i < boxes.size(); i += 4) boxes[i]->ClearFlag(kControlFlagCollision);
  engine::PhysicsWorld().Step();
  hits += traceAll("a quarter stepped out, then the step");
  for (size_t i = 0; i < boxes.size(); i += 4) boxes[i]->SetFlag(kControlFlagCollision);
  hits += traceAll("back");
  for (size_t i = 1; i < boxes.size(); i += 5) boxes[i].reset();
  wide.SetLocalPosition(vec3(4000, 60, -4000));
  hits += traceAll("some went, the wide one moved");
  auto late = std::make_unique<TestPlaced>();
  Place(*late, vec3(-512, 20, -512));
  hits += traceAll("one came on a corner");
  EXPECT_GT(hits, 1000);
}

// A trace region takes what lies in every cell its box reaches, not only in
// the cells of the trace that took it: the wheels of a quad standing on a
// cell's corner look down into four.
TEST_F(LevelWorldTest, ARegionTakesTheObjectsOfEveryCellItReaches) {
  CCollisionWorld& world = level->GetCollisionWorld();
  const float offsets[] = {-290.0f, -200.0f, -1.0f, 1.0f, 200.0f, 290.0f};
  std::vector<std::unique_ptr<TestPlaced>> boxes;
  for (const float dx : offsets) {
    for (const float dz : offsets) {
      boxes.push_back(std::make_unique<TestPlaced>());
      Place(*boxes.back(), vec3(512 + dx, 20, 512 + dz), 0.5f);
    }
  }
  // Traces before the region take the boxes and file them by their cells.
  for (const auto& box : boxes) {
    const vec3 at = box->GetWorldPosition();
    trace_reference::ExpectSameAsWalk(world, *level, at + vec3(0, 10, 0), at - vec3(0, 10, 0), 3, nullptr);
  }
  level->BeginTraceRegion(vec3(300, 300, 300), 3, nullptr);
  const uint64_t walks = world.GetRegionWalks();
  int hits = 0;
  hits += trace_reference::ExpectSameAsWalk(world, *level, vec3(512, 30, 512), vec3(512, 10, 512), 3, nullptr);
  for (const auto& box : boxes) {
    const vec3 at = box->GetWorldPosition();
    hits += trace_reference::ExpectSameAsWalk(world, *level, at + vec3(0, 10, 0), at - vec3(0, 10, 0), 3, nullptr);
    hits += trace_reference::ExpectSameAsWalk(world, *level, at - vec3(2, 0, 0.2f), at + vec3(2, 0, 0.2f), 3,
                                              nullptr);
  }
  EXPECT_EQ(world.GetRegionWalks(), walks + 1) << "one walk served every trace";
  level->EndTraceRegion();
  EXPECT_EQ(hits, 2 * static_cast<int>(boxes.size()));
}

}  // namespace
}  // namespace engine_test
