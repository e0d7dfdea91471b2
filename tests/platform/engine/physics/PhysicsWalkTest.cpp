// Walk physics: the walking body's separate locks on its place and its
// turning, and the alternate collision shapes it is switched into from a
// description file, in contacts, traces and saves.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/physics/collision_world.h"
#include "platform/engine/physics/physics_walk_shapes.h"
#include "platform/engine/save/save_chunks.h"
#include "platform/filesystem/crash_log.h"
#include "tests/platform/engine/physics/PhysicsWorldFixture.h"

namespace engine_test {
namespace {

// Widening char by char is enough because the bodies here are plain ASCII. mass is declared so
// that the mass(10) case is refused as a keyword that shapes do not know, not as an undeclared
// one.
bool ParseShapes(const std::string& body, std::vector<SWalkShape>& out) {
  const std::wstring text = L"!box(v3, v3)\n!sphere(v3, f)\n!mass(f)\n" + std::wstring(body.begin(), body.end());
  return engine::LoadWalkShapesFromText(text.c_str(), text.size(), "test.scr", out);
}

TEST(PhysicsWalkShapesTest, BoxesAndSpheresAreReadInFileOrder) {
  std::vector<SWalkShape> shapes;
  ASSERT_TRUE(ParseShapes("box([-30, 0, -20], [30, 60, 20])\nsphere([0, 90, 5], 25)\nsphere([1, 2, 3], 0.5)\n", shapes));
  ASSERT_EQ(shapes.size(), 3u);
  EXPECT_EQ(shapes[0].kind, SWalkShape::kBox);
  EXPECT_EQ(shapes[0].boxMin, vec3(-30, 0, -20));
  // The middle of the box: y runs from 0 to 60, so the centre is at 30, while x and z are
  // symmetric about 0.
  EXPECT_EQ(shapes[0].Centre(), vec3(0, 30, 0));
  EXPECT_EQ(shapes[1].kind, SWalkShape::kSphere);
  EXPECT_EQ(shapes[1].Centre(), vec3(0, 90, 5));
  EXPECT_FLOAT_EQ(shapes[1].radius, 25.0f);
  EXPECT_FLOAT_EQ(shapes[2].radius, 0.5f);
  // As with vehicles, a bare name is looked up in a fixed folder and a name with a folder is kept.
  // The fixture's full temporary paths rely on the second.
  EXPECT_EQ(engine::WalkShapesPath("Crouch.scr"), "Data/Physics/WalkFly/Crouch.scr");
  EXPECT_EQ(engine::WalkShapesPath("Mods/Crouch.scr"), "Mods/Crouch.scr");
}

TEST(PhysicsWalkShapesTest, ABadDescriptionFailsWholeAndHandsNothingBack) {
  std::string tooMany;
  // The <= makes one sphere more than the limit, each valid by itself, so only the count can fail
  // the load.
  for (size_t i = 0; i <= engine::kMaxWalkShapes; ++i) tooMany += "sphere([0, 0, 0], 10)\n";
  const struct {
    const char* why;
    std::string body;
  } cases[] = {
      {"no shapes", ""},
      {"an unknown keyword", "box([-1, -1, -1], [1, 1, 1])\nmass(10)\n"},
      {"a flat box", "box([-1, 0, -1], [1, 0, 1])\n"},
      {"a box inside out", "box([1, 1, 1], [-1, -1, -1])\n"},
      {"a sphere of no size", "sphere([0, 0, 0], 0)\n"},
      {"a negative radius", "sphere([0, 0, 0], -4)\n"},
      {"a centre too far out", "sphere([0, 20000, 0], 4)\n"},
      {"a radius too big", "sphere([0, 0, 0], 1e6)\n"},
      {"a missing parameter", "sphere([0, 0, 0])\n"},
      {"a wrong parameter", "box(3, [1, 1, 1])\n"},
      {"too many shapes", tooMany},
      {"text that does not parse", "box([0, 0\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    fs::crashlog::Capture log;
    // Two default shapes stand in for earlier contents: a failed load must neither clear them nor
    // append to them.
    std::vector<SWalkShape> out(2);
    EXPECT_FALSE(ParseShapes(c.body, out));
    EXPECT_EQ(out.size(), 2u) << "the output is left alone";
    EXPECT_NE(log.text().find("[LoadWalkShapes] test.scr"), std::string::npos) << log.text();
  }
  std::vector<SWalkShape> out;
  // These go through the loader that takes a file name: an empty name and a missing file both fail
  // and add nothing.
  EXPECT_FALSE(engine::LoadWalkShapes("", out));
  EXPECT_FALSE(engine::LoadWalkShapes("NoSuchShapes.scr", out));
  EXPECT_TRUE(out.empty());
}

class PhysicsWalkTest : public PhysicsWorldFixture {
 protected:
  void SetUp() override {
    PhysicsWorldFixture::SetUp();
    std::string pattern = (std::filesystem::temp_directory_path() / "zx_walk_XXXXXX").string();
    // mkdtemp writes the unique name over the X's in place, so it needs the string's own buffer,
    // and pattern holds the real directory afterwards.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    PhysicsWorldFixture::TearDown();
    std::error_code ec;
    // The error_code overload does not throw, so a directory that cannot be removed does not break
    // the teardown.
    std::filesystem::remove_all(dir_, ec);
  }
  std::string WriteShapes(const char* name, const std::string& body) {
    const std::filesystem::path path = dir_ / name;
    // The temporary stream closes at the end of this statement, so the file is complete before its
    // path is returned. mass is not declared here, unlike in ParseShapes.
    std::ofstream(path) << "!box(v3, v3)\n!sphere(v3, f)\n" << body;
    return path.string();
  }
  // A walker: a 2 m box in the air, on walk physics.
  CPhysicsBind& Walker(TestPlaced& walker, const vec3& at) {
    Place(walker, at, 1.0f);
    walker.SetPhysicsType(IControlObject::kPhysicsTypeWalk, "Walker.scr", true);
    return static_cast<CPhysicsBind&>(*walker.OdePhysicsBind());
  }
  // The first object a ray straight down at (x, z) meets, null for none.
  IControlObject* Below(float x, float z) {
    SCollision hit;
    vec3 to(x, -1, z);
    // The ray runs from y 40 down to y -1, so a test object has to stand between those heights to
    // be found.
    if (!level->Raytrace(255, &hit, vec3(x, 40, z), to, kTraceControlObjects, nullptr, 0, 0)) return nullptr;
    return hit.object;
  }
  std::filesystem::path dir_;
};

TEST_F(PhysicsWalkTest, EachLockHoldsOnlyWhatItLocks) {
  const struct {
    bool position, rotation;
  } cases[] = {{false, false}, {true, false}, {false, true}, {true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.position) + " " + std::to_string(c.rotation));
    // A new walker for each case, so no lock, speed or tilt carries over from the one before.
    TestPlaced walker;
    CPhysicsBind& bind = Walker(walker, vec3(30, 20, 30));
    ASSERT_TRUE(bind.IsWalk());
    ASSERT_EQ(bind.GetBodyCount(), 1);
    ASSERT_TRUE(bind.SetLockPosition(c.position));
    ASSERT_TRUE(bind.SetLockRotation(c.rotation));
    // Taken before the first frame, so the fall under gravity counts as movement as well as the
    // shove.
    const vec3 at = walker.GetWorldPosition();
    const mtx43 turned = walker.GetWorldMatrix();
    // A shove above the centre both pushes the body and turns it.
    for (int i = 0; i < 10; ++i) {
      // The force is along z and its point lies 1 above the starting centre, so it turns the body
      // about the x axis. It is added again each frame because a force lasts one step.
      bind.AddBodyForceAtPoint(0, vec3(0, 0, 500), at + vec3(0, 1, 0));
      Frames(1);
    }
    const vec3 now = walker.GetWorldPosition();
    // Comparing with the flag checks both directions: a locked walker must stay within 1e-5 and an
    // unlocked one must leave that range, so a lock that also held the other kind of motion would
    // fail.
    EXPECT_EQ((now - at).Length() < 1e-5f, c.position) << "moved to " << now.x << " " << now.y << " " << now.z;
    // Row 1 is enough to see the turn, since turning about x tilts it.
    EXPECT_EQ((walker.GetWorldMatrix().GetRow(1) - turned.GetRow(1)).Length() < 1e-5f, c.rotation);
    if (c.position) {
      // The lock must leave the speed at exactly zero; a speed still building up behind it would
      // burst out when the lock is let go.
      EXPECT_EQ(bind.GetBodyVelocity(0), vec3());
    }
    if (c.rotation) {
      EXPECT_EQ(bind.GetBodyAngularVelocity(0), vec3());
    }
  }
}

TEST_F(PhysicsWalkTest, ALockedWalkerStaysWhereTheGameMovesItAndOtherKindsRefuseTheLocks) {
  TestPlaced walker;
  CPhysicsBind& bind = Walker(walker, vec3(30, 20, 30));
  bind.SetLockPosition(true);
  Frames(5);
  walker.SetWorldPosition(vec3(40, 25, 30));
  Frames(5);
  // Exact equality after five frames: the lock holds the new place, with no drift and no pull back
  // to (30, 20, 30).
  EXPECT_EQ(walker.GetWorldPosition(), vec3(40, 25, 30));
  bind.SetLockPosition(false);
  Frames(5);
  EXPECT_LT(walker.GetWorldPosition().y, 25.0f) << "let go, it falls";

  // Leaving walk physics drops the locks; other bindings never had them.
  bind.SetLockPosition(true);
  walker.SetPhysicsType(4, "", true);
  EXPECT_FALSE(bind.IsWalk());
  EXPECT_FALSE(bind.IsPositionLocked());
  // Off walk physics both setters report failure instead of remembering the lock for later.
  EXPECT_FALSE(bind.SetLockPosition(true));
  EXPECT_FALSE(bind.SetLockRotation(true));
  const float y = walker.GetWorldPosition().y;
  Frames(3);
  // The fall shows that the lock is gone from the stepping too, not just from what the getter
  // reports.
  EXPECT_LT(walker.GetWorldPosition().y, y);
  TestPlaced plain;
  CPhysicsBind& plainBind = Live(plain, vec3(60, 20, 30));
  // The file itself is valid, so the refusal can only come from the binding not being on walk
  // physics.
  EXPECT_FALSE(plainBind.SetAlternateCollisions(true, WriteShapes("ok.scr", "sphere([0, 0, 0], 5)\n").c_str()));
}

TEST_F(PhysicsWalkTest, AlternateShapesReplaceTheWalkersOwnAndABadFileChangesNothing) {
  TestPlaced walker;
  CPhysicsBind& bind = Walker(walker, vec3(30, 20, 30));
  // With both locks on, the walker neither falls nor turns, so the sphere stays exactly 10 along x
  // from it and the traces can use fixed places.
  bind.SetLockPosition(true);
  bind.SetLockRotation(true);
  // A sphere 10 to the side: where the walker's own box never reaches.
  const std::string side = WriteShapes("side.scr", "sphere([10, 0, 0], 2)\nbox([-1, -1, -1], [1, 1, 1])\n");
  Frames(1);
  ASSERT_EQ(Below(30, 30), &walker);
  // The walker's own box covers x 29 to 31, so nothing is met at 40 until the sphere is there.
  ASSERT_EQ(Below(40, 30), nullptr);

  // No frame runs between this call and the trace, so the switch must reach the collision world by
  // itself.
  ASSERT_TRUE(bind.SetAlternateCollisions(true, side.c_str()));
  EXPECT_TRUE(bind.AreAlternateCollisionsOn());
  EXPECT_EQ(Below(40, 30), &walker) << "the sphere stands for the walker at once";
  walker.SetWorldPosition(vec3(30, 20, 35));
  EXPECT_EQ(Below(40, 35), &walker) << "and moves with it";

  // A file that fails leaves the shapes as they were, on or off.
  fs::crashlog::Capture log;
  const std::string bad = WriteShapes("bad.scr", "sphere([0, 0, 0], 0)\n");
  // Three ways to fail: a shape refused for its zero radius, a file that does not exist and an
  // empty name. After each one the shapes from side.scr must still be in use.
  for (const std::string& file : {bad, (dir_ / "missing.scr").string(), std::string()}) {
    EXPECT_FALSE(bind.SetAlternateCollisions(true, file.c_str())) << file;
    EXPECT_TRUE(bind.AreAlternateCollisionsOn());
    EXPECT_EQ(Below(40, 35), &walker);
  }
  EXPECT_NE(log.text().find("[LoadWalkShapes]"), std::string::npos);

  ASSERT_TRUE(bind.SetAlternateCollisions(false, bad.c_str())) << "off reads no file";
  EXPECT_EQ(Below(40, 35), nullptr);
  EXPECT_EQ(Below(30, 35), &walker) << "its own box again";
  // From the off state a failed switch must neither turn the shapes on nor bring back the sphere
  // loaded earlier.
  EXPECT_FALSE(bind.SetAlternateCollisions(true, bad.c_str()));
  EXPECT_EQ(Below(40, 35), nullptr);
}

TEST_F(PhysicsWalkTest, AWalkerStandsOnItsAlternateShapes) {
  TestPlaced floor, walker;
  // Centre -5 and half size 5 put the floor's top at y 0, so the resting heights below are simply
  // the distance from the walker's centre to its lowest point.
  Place(floor, vec3(30, -5, 30), 5.0f);
  CPhysicsBind& bind = Walker(walker, vec3(30, 5, 30));
  // Legs a metre below the body's own box: it comes to rest that much higher.
  ASSERT_TRUE(bind.SetAlternateCollisions(true, WriteShapes("legs.scr", "box([-1, -4, -1], [1, 1, 1])\n").c_str()));
  // Without this lock the walker could tip over on its tall shape and come to rest at another
  // height.
  bind.SetLockRotation(true);
  Frames(120);
  // The alternate box reaches 4 below the centre, so the centre rests near 4. The tolerance leaves
  // room for the contact to give a little.
  EXPECT_NEAR(walker.GetWorldPosition().y, 4.0f, 0.2f);
  ASSERT_TRUE(bind.SetAlternateCollisions(false, ""));
  Frames(120);
  // Its own box reaches 1 below the centre, so once the shapes are off the walker drops from about
  // 4 to about 1.
  EXPECT_NEAR(walker.GetWorldPosition().y, 1.0f, 0.2f);
}

TEST_F(PhysicsWalkTest, LocksAndShapesComeBackFromASaveAndAPlainSaveDropsThem) {
  engine::FrameLoop().SetStep(0.02);
  TestPlaced walker;
  CPhysicsBind& bind = Walker(walker, vec3(30, 20, 30));
  const std::string side = WriteShapes("side.scr", "sphere([10, 0, 0], 2)\n");
  ASSERT_TRUE(bind.SetAlternateCollisions(true, side.c_str()));
  bind.SetLockPosition(true);
  Frames(2);
  std::unique_ptr<ISGChunk> saved(engine::savechunks::CreateGrowingRootChunk());
  // Only the engine state is saved here, not the object's matrix, so the objects loaded into are
  // placed by the test itself.
  walker.SaveEngineState(saved.get());
  // Opens a new reader over the same bytes on each call, so every load starts at the beginning of
  // the save.
  const auto load = [&](TestPlaced& into) {
    std::unique_ptr<ISGChunk> reader(
        engine::savechunks::OpenRootChunk(saved->GetSize(), engine::savechunks::GetRootBytes(saved.get())));
    return into.LoadEngineState(reader.get());
  };

  // Into a fresh object that never walked.
  TestPlaced fresh;
  // Placed without making a body or choosing walk physics: both must come from the save.
  Place(fresh, vec3(30, 20, 30));
  ASSERT_TRUE(load(fresh));
  IOdePhysicsBind* loaded = fresh.OdePhysicsBind();
  EXPECT_TRUE(loaded->IsWalk());
  EXPECT_EQ(fresh.GetWorkingPhysicsType(), IControlObject::kPhysicsTypeWalk);
  EXPECT_TRUE(loaded->IsPositionLocked());
  // The rotation lock was never set, so the two locks must be stored separately and not as one
  // flag.
  EXPECT_FALSE(loaded->IsRotationLocked());
  EXPECT_TRUE(loaded->AreAlternateCollisionsOn());
  walker.SetWorldPosition(vec3(80, 20, 80));  // out of the way of the traces
  Frames(3);
  // The fresh box is at x 30, so meeting it at 40 means the side sphere was loaded with it.
  EXPECT_EQ(Below(40, 30), &fresh);
  EXPECT_NEAR(fresh.GetWorldPosition().y, 20.0f, 1e-4f) << "still locked";

  // A save whose shapes cannot be read any more fails and changes nothing.
  std::filesystem::remove(side);
  TestPlaced other;
  // Already walking, but with no locks and no shapes: a load that applied the saved position lock
  // before finding the file gone would show up here.
  CPhysicsBind& otherBind = Walker(other, vec3(60, 20, 60));
  EXPECT_FALSE(load(other));
  EXPECT_FALSE(otherBind.IsPositionLocked());
  EXPECT_FALSE(otherBind.AreAlternateCollisionsOn());

  // A binding saved without walk physics loads without it.
  TestPlaced plain;
  Live(plain, vec3(60, 20, 30));
  std::unique_ptr<ISGChunk> plainSave(engine::savechunks::CreateGrowingRootChunk());
  plain.SaveEngineState(plainSave.get());
  std::unique_ptr<ISGChunk> reader(
      engine::savechunks::OpenRootChunk(plainSave->GetSize(), engine::savechunks::GetRootBytes(plainSave.get())));
  // Loaded over an object that has walk physics, a lock and shapes, so a save without them must
  // actively clear them. The binding stays the same object, which is why loaded can still be used.
  ASSERT_TRUE(fresh.LoadEngineState(reader.get()));
  EXPECT_FALSE(loaded->IsWalk());
  EXPECT_FALSE(loaded->AreAlternateCollisionsOn());
  Frames(1);
  // Read back rather than assumed, because the object is no longer locked and may have moved
  // during the frame.
  const vec3 p = fresh.GetWorldPosition();
  EXPECT_EQ(Below(p.x, p.z), &fresh);
  EXPECT_EQ(Below(p.x + 10, p.z), nullptr) << "the sphere went with the walk physics";
}

}  // namespace
}  // namespace engine_test
