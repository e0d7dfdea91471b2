// Bodies at rest leave the solver and the contact pass until something
// wakes them, and the solver's random stream of a step does not hang on
// what other steps (or other islands) drew from it.
#include <gtest/gtest.h>

#include <ode/ode.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/physics/physics_bind.h"
#include "platform/engine/physics/physics_world.h"
#include "tests/platform/engine/physics/PhysicsWorldFixture.h"

namespace engine_test {
namespace {

class PhysicsRestTest : public PhysicsWorldFixture {
 protected:
  // A fixed slab off the terrain, its top at 0, from 10 to 50 in x and z.
  void SetUp() override {
    PhysicsWorldFixture::SetUp();
    floor = std::make_unique<TestPlaced>();
    Live(*floor, vec3(30, -20, 30), 20.0f).Enable(false);
  }
  void TearDown() override {
    floor.reset();
    PhysicsWorldFixture::TearDown();
  }
  // A fresh engine and level, as a new run of the program would have.
  void Restart() {
    TearDown();
    SetUp();
  }
  // Steps until the binding rests; the frames it took, or -1.
  static int FramesUntilAsleep(const CPhysicsBind& bind, int limit) {
    for (int i = 1; i <= limit; ++i) {
      Frames(1);
      if (bind.IsAsleep()) return i;
    }
    return -1;
  }
  static bool MadeContactFor(int id) {
    const std::vector<SContactRecord>& contacts = engine::PhysicsWorld().GetLastContacts();
    return std::any_of(contacts.begin(), contacts.end(),
                       [id](const SContactRecord& c) { return c.objectA == id || c.objectB == id; });
  }
  // A box dropped on the floor, left until it rests.
  CPhysicsBind& RestingBox(TestPlaced& box, const vec3& at, float half = 1.0f) {
    CPhysicsBind& bind = Live(box, at, half);
    EXPECT_GT(FramesUntilAsleep(bind, 600), 0) << "a box on the floor comes to rest";
    return bind;
  }
  std::unique_ptr<TestPlaced> floor;
};

TEST_F(PhysicsRestTest, ABoxOnTheFloorRestsThenMakesNoContactsAndStaysExactlyWhereItLies) {
  TestPlaced box;
  CPhysicsBind& bind = Live(box, vec3(30, 4, 30));
  Frames(2);
  EXPECT_FALSE(bind.IsAsleep()) << "a falling box is awake";
  ASSERT_GT(FramesUntilAsleep(bind, 600), 0);
  EXPECT_LT(box.GetWorldPosition().y, 4.0f) << "it fell before it rested";
  const std::vector<double> rest = BodyState(bind, 0);
  const uint64_t steps = engine::PhysicsWorld().GetStepCount();
  Frames(3);  // past the step it came to rest in, whose contacts still stand
  for (int i = 0; i < 120; ++i) {
    Frames(1);
    ASSERT_FALSE(MadeContactFor(box.GetID())) << "frame " << i << ": a resting box meets nothing fixed";
  }
  EXPECT_GT(engine::PhysicsWorld().GetStepCount(), steps) << "the world went on stepping";
  EXPECT_TRUE(bind.IsAsleep());
  EXPECT_EQ(BodyState(bind, 0), rest) << "a resting body does not creep";
}

TEST_F(PhysicsRestTest, AForceAVelocityAPlaceOrTheGameMovingItWakesARestingBox) {
  const struct {
    const char* what;
    std::function<void(TestPlaced&, CPhysicsBind&)> wake;
  } cases[] = {
      {"a force", [](TestPlaced&, CPhysicsBind& b) { b.AddBodyForce(0, vec3(0, 50000, 0)); }},
      {"a force at a point", [](TestPlaced&, CPhysicsBind& b) { b.AddBodyForceAtPoint(0, vec3(0, 50000, 0), vec3(31, 1, 30)); }},
      {"a torque", [](TestPlaced&, CPhysicsBind& b) { b.AddBodyTorque(0, vec3(0, 500, 0)); }},
      {"a velocity", [](TestPlaced&, CPhysicsBind& b) { b.SetBodyVelocity(0, vec3(0, 200, 0)); }},
      {"a spin", [](TestPlaced&, CPhysicsBind& b) { b.SetBodyAngularVelocity(0, vec3(0, 3, 0)); }},
      {"a body place", [](TestPlaced&, CPhysicsBind& b) { b.SetBodyPosition(0, vec3(30, 40, 30)); }},
      {"the game moving the object", [](TestPlaced& o, CPhysicsBind&) { o.SetWorldPosition(vec3(30, 40, 30)); }},
  };
  for (const auto& c : cases) {
    TestPlaced box;
    CPhysicsBind& bind = RestingBox(box, vec3(30, 4, 30));
    const vec3 before = box.GetWorldPosition();
    c.wake(box, bind);
    Frames(3);
    EXPECT_FALSE(bind.IsAsleep()) << c.what;
    const bool moved = (box.GetWorldPosition() - before).Length() > 1e-3f || bind.GetBodyAngularVelocity(0).Length() > 0.1f;
    EXPECT_TRUE(moved) << c.what << ": the woken body answered it";
  }
}

TEST_F(PhysicsRestTest, SomethingMovingThatMeetsARestingBoxWakesItButAnotherRestingBoxDoesNot) {
  TestPlaced low, side;
  CPhysicsBind& lowBind = RestingBox(low, vec3(30, 6, 30), 5.0f);
  CPhysicsBind& sideBind = RestingBox(side, vec3(40.5f, 6, 30), 5.0f);
  Frames(60);
  EXPECT_TRUE(lowBind.IsAsleep()) << "a resting neighbour made no difference";
  EXPECT_TRUE(sideBind.IsAsleep());
  const float restY = low.GetWorldPosition().y;
  TestPlaced dropped;
  Live(dropped, vec3(30.5f, 18, 30), 5.0f);
  bool woke = false;
  for (int i = 0; i < 60 && !woke; ++i) {
    Frames(1);
    woke = !lowBind.IsAsleep();
  }
  ASSERT_TRUE(woke) << "the falling box woke the one it landed on";
  EXPECT_TRUE(MadeContactFor(low.GetID()));
  Frames(60);
  EXPECT_NEAR(low.GetWorldPosition().y, restY, 0.5f) << "the woken box still stands on the floor";
  EXPECT_NEAR(dropped.GetWorldPosition().y, restY + 10.0f, 0.5f) << "the dropped box lies on top of it";
  EXPECT_TRUE(sideBind.IsAsleep()) << "nothing reached the box beside them";
}

TEST_F(PhysicsRestTest, AVehicleOrAWalkerNeverRestsByTheLooseBodiesTestButTheGameCanRestAndWakeIt) {
  TestPlaced walker;
  CPhysicsBind& bind = Live(walker, vec3(30, 4, 30));
  bind.CreateWalk();
  EXPECT_EQ(FramesUntilAsleep(bind, 300), -1) << "a walker stands still without resting";
  bind.Sleep();
  EXPECT_TRUE(bind.IsAsleep());
  EXPECT_EQ(bind.GetBodyVelocity(0).Length(), 0.0f) << "rest leaves no motion to wake with";
  Frames(30);
  EXPECT_TRUE(bind.IsAsleep()) << "the game's rest lasts until something wakes it";
  bind.Wake();
  EXPECT_FALSE(bind.IsAsleep());
  // A binding switched off is not resting: it takes no part at all.
  bind.Sleep();
  bind.Enable(false);
  EXPECT_FALSE(bind.IsAsleep());
  bind.Wake();
  EXPECT_EQ(dBodyIsEnabled(bind.GetBodyHandle(0)), 0) << "waking does not switch a binding on";
}

// ODE solves the island of the newest bodies first, so the stack, made
// after the other island, draws first from each step's stream: what the
// other island drew (while it was there) never reaches the stack's steps.
std::vector<double> StackAfter(bool withOtherIsland, const std::function<void(int)>& frames,
                               const std::function<CPhysicsBind&(TestPlaced&, const vec3&)>& live) {
  auto a = std::make_unique<TestPlaced>();
  auto b = std::make_unique<TestPlaced>();
  if (withOtherIsland) {
    live(*a, vec3(45, 1.2f, 45)).SetBodyAngularVelocity(0, vec3(0.5f, 2.0f, 0.0f));
    live(*b, vec3(45.4f, 3.4f, 44.8f));
  }
  TestPlaced base, top;
  CPhysicsBind& baseBind = live(base, vec3(30, 1.2f, 30));
  live(top, vec3(30.4f, 3.4f, 30.3f));
  baseBind.SetBodyAngularVelocity(0, vec3(0.3f, 1.0f, 0.2f));
  frames(12);
  a.reset();
  b.reset();
  frames(30);
  return BodyState(baseBind, 0);
}

TEST_F(PhysicsRestTest, AnIslandThatCameAndWentDoesNotShiftTheSolverStreamOfTheStepsAfterIt) {
  const auto frames = [](int n) { Frames(n); };
  const auto live = [this](TestPlaced& o, const vec3& at) -> CPhysicsBind& { return Live(o, at); };
  const std::vector<double> alone = StackAfter(false, frames, live);
  Restart();
  const std::vector<double> again = StackAfter(false, frames, live);
  Restart();
  const std::vector<double> withOther = StackAfter(true, frames, live);
  EXPECT_EQ(alone, again) << "a level runs the same every time it is loaded";
  EXPECT_EQ(alone, withOther);
  EXPECT_EQ(engine::PhysicsWorld().GetSteppingState().solverSteps, engine::PhysicsWorld().GetStepCount())
      << "one draw of the stream for each step of the level";
}

}  // namespace
}  // namespace engine_test
