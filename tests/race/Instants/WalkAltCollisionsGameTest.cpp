// A walker's alternate collisions on a booted race level, from its level
// file: a level script locks a walking body in place and switches it into
// the shapes of a description file, a broken file changes nothing, a second
// script lets it go again, and a save brings the locks and shapes back into
// the level loaded afresh.
#include <gtest/gtest.h>

#include <string>

#include "games/RoriRUR/Game/Object/ModelObject.h"
#include "games/RoriRUR/Game/Save/SgController.h"
#include "platform/engine/physics/collision_world.h"
#include "platform/engine/physics/ode_physics_bind.h"
#include "platform/filesystem/crash_log.h"
#include "scripting/LevelScript/Instants/ObjectStateInstants.h"
#include "scripting/LevelScript/Trigger.h"
#include "tests/race/RaceCar/RaceCarFixture.h"

namespace kelvo_test {
namespace {

std::string Script(const char* name, const char* instants) {
  return std::string("object(\"act_InstantActions\", \"") + name + "Actions\") {\n" + instants +
         "}\nobject(\"Trigger\", \"" + name + "\") {\n  ref(\"aActions\", \"" + name +
         "Actions\")\n  int(\"nTimes\", 1)\n  bool(\"bEnabled\", 0)\n}\n";
}

const std::string kWalkerLevel =
    std::string("!ref(s, s)\n") +
    "object(\"Actor\", \"Walker\") {\n  text(\"m_sMeshName\", \"box40.msh\")\n  position([3000, 600, 3000])\n}\n"
    "object(\"ModelObject\", \"Statue\") {\n  text(\"m_sMeshName\", \"box40.msh\")\n  position([3600, 20, 3000])\n}\n"
    "object(\"InstantPhysicsWalkAltCollisions\", \"Crouch\") {\n  ref(\"cObjectWithPhysicsWalk\", \"Walker\")\n"
    "  text(\"sAlternateCollisionsScript\", \"Crouch.scr\")\n}\n"
    "object(\"InstantPhysicsWalkAltCollisions\", \"NotAWalker\") {\n  ref(\"cObjectWithPhysicsWalk\", \"Statue\")\n"
    "  text(\"sAlternateCollisionsScript\", \"Crouch.scr\")\n}\n"
    "object(\"InstantPhysicsWalkAltCollisions\", \"Broken\") {\n  ref(\"cObjectWithPhysicsWalk\", \"Walker\")\n"
    "  bool(\"bLockRotation\", 0)\n  text(\"sAlternateCollisionsScript\", \"Broken.scr\")\n}\n"
    "object(\"InstantPhysicsWalkAltCollisions\", \"StandUp\") {\n  ref(\"cObjectWithPhysicsWalk\", \"Walker\")\n"
    "  bool(\"bOn\", 0)\n  bool(\"bLockPosition\", 0)\n  bool(\"bLockRotation\", 0)\n}\n" +
    Script("CrouchScript", "  ref(\"aInstantActions\", \"Crouch\")\n  ref(\"aInstantActions\", \"NotAWalker\")\n") +
    Script("BrokenScript", "  ref(\"aInstantActions\", \"Broken\")\n") +
    Script("StandUpScript", "  ref(\"aInstantActions\", \"StandUp\")\n");

class WalkAltCollisionsGameTest : public RaceCarFixture {
 protected:
  void TearDown() override {
    SgController::GetInstance().SetSaveManager(nullptr);
    RaceCarFixture::TearDown();
  }
  // The walking classes of the action framework are not in this game yet:
  // an actor (saved with the level, as they are) is given walk physics the
  // way they give it to themselves.
  ModelObject* BootWalker() {
    // Crouched: a flat box under the body, and a sphere 2 m to its left.
    WriteDataFile("Data/Physics/WalkFly/Crouch.scr",
                  "!box(v3, v3)\n!sphere(v3, f)\nbox([-30, -20, -30], [30, 0, 30])\nsphere([200, 0, 0], 30)\n");
    WriteDataFile("Data/Physics/WalkFly/Broken.scr", "!box(v3, v3)\nbox([30, 0, 30], [-30, 20, -30])\n");
    if (!BootRace(1, FlatTerrain(10000.0f) + kWalkerLevel)) return nullptr;
    return Walk(Find<ModelObject>("Walker"));
  }
  static ModelObject* Walk(ModelObject* walker) {
    if (walker) walker->SetPhysicsType(IControlObject::kPhysicsTypeWalk, "Data/Physics/WalkFly/Walker.scr", true);
    return walker;
  }
  template <typename T>
  static T* Find(const char* name) {
    for (IGSObject* object : Module()->GetObjects()) {
      if (std::string(object->GetName()) == name) return dynamic_cast<T*>(object);
    }
    return nullptr;
  }
  void RunScript(const char* name) {
    auto* script = Find<Trigger>(name);
    ASSERT_NE(script, nullptr);
    script->Enable();
    Frames(30);
  }
  // The placed object a ray straight down at (x, z) meets first, null for none.
  static IControlObject* Below(float x, float z) {
    SCollision hit;
    vec3 to(x, -100, z);
    if (!Module()->Raytrace(255, &hit, vec3(x, 2000, z), to, kTraceControlObjects, nullptr, 0, 0)) return nullptr;
    return hit.object;
  }
  static IControlObject* LeftOf(const ModelObject* walker) {
    const vec3 at = walker->GetWorldPosition();
    return Below(at.x + 200, at.z);
  }
};

TEST_F(WalkAltCollisionsGameTest, TheScriptLocksTheWalkerInItsAlternateShapesAndTheSecondLetsItGo) {
  ModelObject* walker = BootWalker();
  ASSERT_NE(walker, nullptr);
  auto* statue = Find<ModelObject>("Statue");
  ASSERT_NE(statue, nullptr);
  IOdePhysicsBind* bind = walker->OdePhysicsBind();
  Frames(10);
  ASSERT_LT(walker->GetWorldPosition().y, 600.0f) << "a walker falls like any body";
  EXPECT_EQ(LeftOf(walker), nullptr);

  RunScript("CrouchScript");
  EXPECT_TRUE(bind->IsPositionLocked());
  EXPECT_TRUE(bind->IsRotationLocked());
  EXPECT_TRUE(bind->AreAlternateCollisionsOn());
  const vec3 held = walker->GetWorldPosition();
  EXPECT_GT(held.y, 100.0f) << "locked in the air";
  Frames(60);
  EXPECT_EQ(walker->GetWorldPosition(), held);
  EXPECT_EQ(LeftOf(walker), static_cast<IControlObject*>(walker)) << "the sphere stands for it";
  EXPECT_FALSE(statue->HasPhysicsBind()) << "no walk physics: the instant leaves it alone";

  // The broken file: the locks are set as asked, the shapes stay as they were.
  fs::crashlog::Capture log;
  RunScript("BrokenScript");
  EXPECT_NE(log.text().find("Broken.scr"), std::string::npos) << log.text();
  EXPECT_TRUE(bind->IsPositionLocked());
  EXPECT_FALSE(bind->IsRotationLocked());
  EXPECT_TRUE(bind->AreAlternateCollisionsOn());
  EXPECT_EQ(LeftOf(walker), static_cast<IControlObject*>(walker));

  RunScript("StandUpScript");
  EXPECT_FALSE(bind->IsPositionLocked());
  EXPECT_FALSE(bind->AreAlternateCollisionsOn());
  Frames(120);
  EXPECT_NEAR(walker->GetWorldPosition().y, 20.0f, 1.0f) << "it falls onto the ground in its own box";
  EXPECT_EQ(LeftOf(walker), nullptr);
}

TEST_F(WalkAltCollisionsGameTest, AWalkerWithItsPhysicsOffIsLeftAlone) {
  ModelObject* walker = BootWalker();
  ASSERT_NE(walker, nullptr);
  walker->OdePhysicsBind()->Enable(false);
  ASSERT_EQ(walker->GetWorkingPhysicsType(), 0);
  RunScript("CrouchScript");
  EXPECT_FALSE(walker->OdePhysicsBind()->IsPositionLocked());
  EXPECT_FALSE(walker->OdePhysicsBind()->AreAlternateCollisionsOn());
}

TEST_F(WalkAltCollisionsGameTest, ALockedCrouchedWalkerComesBackSoInAFreshLevel) {
  ModelObject* walker = BootWalker();
  ASSERT_NE(walker, nullptr);
  Frames(10);
  RunScript("CrouchScript");
  const vec3 held = walker->GetWorldPosition();
  SgMemory image;
  BrimelModule* fresh = SaveAndLoadFreshTrack(image);
  ASSERT_NE(fresh, nullptr);
  auto* standing = Find<ModelObject>("Walker");
  ASSERT_NE(standing, nullptr);
  ASSERT_NE(standing->GetPhysicsType(), IControlObject::kPhysicsTypeWalk);
  ASSERT_EQ(SgController::GetInstance().LoadGame("", &image, fresh, false, false), SgResult::kOk);
  auto* loaded = Find<ModelObject>("Walker");
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->GetWorkingPhysicsType(), IControlObject::kPhysicsTypeWalk);
  IOdePhysicsBind* bind = loaded->OdePhysicsBind();
  EXPECT_TRUE(bind->IsPositionLocked());
  EXPECT_TRUE(bind->IsRotationLocked());
  EXPECT_TRUE(bind->AreAlternateCollisionsOn());
  Frames(60);
  EXPECT_EQ(loaded->GetWorldPosition(), held) << "still held where it was saved";
  EXPECT_EQ(LeftOf(loaded), static_cast<IControlObject*>(loaded));
  engine::UnloadLevel(fresh);
}

}  // namespace
}  // namespace kelvo_test
