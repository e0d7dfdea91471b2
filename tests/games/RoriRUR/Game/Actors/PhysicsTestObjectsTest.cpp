// The physics test objects on their own keys: the grab that reaches only
// 200 cm round the point in front of the view camera, the pad steering what
// is held and the fall once it is let go; the plant physics switched on and
// off; the crate whose body G and H take away and give back.
#include "games/RoriRUR/Game/Actors/PhysicsTestObjects.h"

#include <gtest/gtest.h>

#include "games/RoriRUR/Game/Object/Camera.h"
#include "platform/engine/core/frame_loop.h"
#include "platform/engine/physics/ode_physics_bind.h"
#include "tests/games/RoriRUR/Game/Save/SaveTestFixture.h"

namespace rorirur_test {
namespace {

// PlaceCamera, Press and Steps are shared by the tests below, and the numbers here are passed
// straight to OnInputKey.
constexpr int kKeyG = 34, kKeyH = 35, kKeyPadEnter = 156, kKeyPad4 = 75;

class PhysicsTestObjectsTest : public SaveTest {
 protected:
  void SetUp() override {
    SaveTest::SetUp();
    MakeLevel();
  }
  // The object is made uncreated so that its box and position are set before CompleteCreation and
  // InitObject run. The second vector is half the size, so the default gives a box 80 cm along
  // each edge.
  template <typename T>
  T* Place(const char* name, const vec3& where, const vec3& half = vec3(40, 40, 40)) {
    auto* object = dynamic_cast<T*>(level->CreateObjectUncreated(&T::s_RTTI, name));
    object->SetBoxExtents(-half, half);
    object->SetLocalPosition(where);
    object->CompleteCreation(true);
    object->InitObject(nullptr);
    return object;
  }
  // The view camera 5 m up at the origin looking along +z: the grab point
  // is 3 m behind it, at (0, 500, -300).
  void PlaceCamera() {
    auto* eye = dynamic_cast<Camera*>(level->CreateObject(&Camera::s_RTTI, true, "Eye"));
    ASSERT_NE(eye, nullptr);
    eye->FromForwardUpPos(vec3(0, 0, 1), vec3(0, 1, 0), vec3(0, 500, 0));
    ASSERT_EQ(level->AddView("Main", eye, 0, 0, 1, 1), 0);
  }
  // Key down and key up follow each other with no frame between them, which suits keys that act on
  // the press. A key that must stay held is sent through OnInputKey directly, with Steps between
  // down and up.
  static void Press(IGSObject* object, int key) {
    object->OnInputKey(key, true);
    object->OnInputKey(key, false);
  }
  static void Steps(int frames) { engine::FrameLoop().RunFrames(frames, nullptr); }
};

TEST_F(PhysicsTestObjectsTest, TheGrabReachesOnly200CmRoundThePointBeforeTheViewCamera) {
  struct Case {
    const char* name;
    bool camera;
    vec3 centre;
    bool grabbed;
  };
  // Distances from the grab point (0, 500, -300) are 150, 210 and 300 cm. The 210 cm case has its
  // near face only 170 cm away, so the refusal shows that the centre is measured, not the box.
  // Without a camera the distances from the origin are 120 and about 583 cm.
  const Case cases[] = {
      {"beside the grab point", true, vec3(150, 500, -300), true},
      {"just out of reach", true, vec3(0, 500, -510), false},
      {"at the camera itself", true, vec3(0, 500, 0), false},
      {"no camera: the origin is the point", false, vec3(0, 120, 0), true},
      {"no camera, far from the origin", false, vec3(0, 500, -300), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case needs a level without the previous crate and camera. The framework has already
    // called SetUp and will call TearDown at the end, so this order keeps the calls paired.
    TearDown();
    SetUp();
    if (c.camera) PlaceCamera();
    auto* crate = Place<CollisionTest>("Crate", c.centre);
    Press(crate, kKeyPadEnter);
    EXPECT_EQ(crate->IsGrabbed(), c.grabbed);
  }
}

TEST_F(PhysicsTestObjectsTest, AHeldCrateGoesWhereThePadSteersItAndFallsOnceLetGo) {
  PlaceCamera();
  auto* crate = Place<CollisionTest>("Crate", vec3(0, 500, -300));
  Press(crate, kKeyPadEnter);
  ASSERT_TRUE(crate->IsGrabbed());
  Steps(30);
  EXPECT_NEAR(crate->GetWorldPosition().y, 500.0f, 0.5f) << "held up against gravity";
  crate->OnInputKey(kKeyPad4, true);
  Steps(60);  // 50 physics steps of 3 cm
  crate->OnInputKey(kKeyPad4, false);
  // The key is up during these frames. If steering went on, about 8 more steps of 3 cm would add
  // some 25 cm, well outside the 6 cm tolerance on x.
  Steps(10);
  const vec3 moved = crate->GetWorldPosition();
  EXPECT_NEAR(moved.x, 150.0f, 6.0f);
  EXPECT_NEAR(moved.y, 500.0f, 0.5f);
  // The same key that grabbed the crate lets it go, so a second press is a toggle.
  Press(crate, kKeyPadEnter);
  EXPECT_FALSE(crate->IsGrabbed());
  Steps(30);
  EXPECT_LT(crate->GetWorldPosition().y, moved.y - 50.0f) << "let go, it falls";
  // The fall is straight down: letting go must not leave any sideways drift from the steering.
  EXPECT_NEAR(crate->GetWorldPosition().x, moved.x, 1.0f);
}

TEST_F(PhysicsTestObjectsTest, GAndHSwitchThePlantPhysicsAndTheCratesBodyOffAndOn) {
  auto* bush = Place<TestODEPhysicsPlant>("Bush", vec3(300, 0, 0), vec3(30, 60, 30));
  auto* crate = Place<TestAPO>("Crate", vec3(-300, 300, 0));
  // HasPhysicsBind is asked first so that OdePhysicsBind is not followed when there is no bind.
  EXPECT_FALSE(crate->HasPhysicsBind() && crate->OdePhysicsBind()->GetBodyCount() > 0) << "no body to start with";
  for (IGSObject* object : {static_cast<IGSObject*>(bush), static_cast<IGSObject*>(crate)}) Press(object, kKeyH);
  ASSERT_TRUE(bush->HasPhysicsBind());
  EXPECT_EQ(bush->GetPhysicsType(), TestODEPhysicsPlant::kPhysicsTypePlant);
  EXPECT_TRUE(bush->OdePhysicsBind()->IsPlant());
  EXPECT_EQ(bush->OdePhysicsBind()->GetWorldJointType(), SWorldJoint::kUniversal);
  EXPECT_TRUE(crate->OdePhysicsBind()->IsEnabled());
  Steps(30);
  // The crate started at y = 300, so this asks for a drop of more than 50 cm in 30 frames.
  EXPECT_LT(crate->GetWorldPosition().y, 250.0f) << "its body falls";
  EXPECT_NEAR(bush->GetWorldPosition().y, 0.0f, 1.0f) << "rooted where it stands";

  for (IGSObject* object : {static_cast<IGSObject*>(bush), static_cast<IGSObject*>(crate)}) Press(object, kKeyG);
  EXPECT_EQ(bush->GetPhysicsType(), 0);
  EXPECT_FALSE(bush->OdePhysicsBind()->IsPlant());
  EXPECT_FALSE(bush->OdePhysicsBind()->HasWorldJoint());
  EXPECT_FALSE(bush->OdePhysicsBind()->IsEnabled());
  EXPECT_EQ(crate->GetPhysicsType(), 0);
  // The position is taken after G and compared exactly, without a tolerance, because an object
  // that nothing steps keeps the very same coordinates.
  const vec3 stopped = crate->GetWorldPosition();
  Steps(30);
  EXPECT_EQ(crate->GetWorldPosition(), stopped) << "no body steps it any more";
}

}  // namespace
}  // namespace rorirur_test
