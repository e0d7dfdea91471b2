// A vehicle's geoms ride its bodies: whatever puts a body somewhere else (a
// step, the binding's setters, the object moved by the game, a grab) must
// not leave a trace looking for them where they were. Every trace here is
// held against a walk of every geom of both spaces.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/level/level.h"
#include "platform/engine/physics/collision_world.h"
#include "platform/engine/physics/physics_bind.h"
#include "platform/engine/physics/physics_world.h"
#include "tests/platform/engine/physics/PhysicsWorldFixture.h"
#include "tests/platform/engine/physics/TraceReference.h"

namespace engine_test {
namespace {

constexpr const char* kVehicleTracesCar = ZX_TEST_DATA_DIR "/../../data/Zephyrix/Data/Physics/Vehicle/Car.phx";

class VehicleGeomTracesTest : public PhysicsWorldFixture {
 protected:
  CPhysicsBind& MakeCar(TestPlaced& car, const vec3& at) {
    car.SetLevel(level);
    car.SetLocalPosition(at);
    auto& bind = static_cast<CPhysicsBind&>(*car.OdePhysicsBind());
    EXPECT_TRUE(bind.CreateVehicle(kVehicleTracesCar));
    return bind;
  }

  // Short rays down onto each body and across it, and one along the ground
  // between both cars; the number that hit.
  int TraceRound(const std::vector<CPhysicsBind*>& binds, const IControlObject* ignored) {
    CCollisionWorld& world = level->GetCollisionWorld();
    int hits = 0;
    for (const CPhysicsBind* bind : binds) {
      for (int body = 0; body < bind->GetBodyCount(); ++body) {
        const vec3 p = bind->GetBodyPosition(body);
        hits += trace_reference::ExpectSameAsWalk(world, *level, p + vec3(0, 40, 0), p - vec3(0, 40, 0), 3, nullptr);
        hits += trace_reference::ExpectSameAsWalk(world, *level, p - vec3(40, 0, 1), p + vec3(40, 0, 1), 3, ignored);
        hits += trace_reference::ExpectSameAsWalk(world, *level, p + vec3(3, 5, -40), p + vec3(-3, 5, 40), 1, nullptr);
      }
    }
    const vec3 a = binds.front()->GetBodyPosition(0), b = binds.back()->GetBodyPosition(0);
    hits += trace_reference::ExpectSameAsWalk(world, *level, a, b, 3, nullptr);
    return hits;
  }
};

TEST_F(VehicleGeomTracesTest, TracesFindTheGeomsWhereverTheirBodiesWereMoved) {
  TestPlaced carA, carB, crate;
  CPhysicsBind& a = MakeCar(carA, vec3(0, 500, 0));
  CPhysicsBind& b = MakeCar(carB, vec3(600, 500, 0));
  // A box of its own beside them: no body, its kept box stands still.
  Place(crate, vec3(300, 500, 0), 20.0f);
  const std::vector<CPhysicsBind*> binds = {&a, &b};
  const auto shift = [](CPhysicsBind& bind, int body, const vec3& by) {
    ASSERT_TRUE(bind.SetBodyPosition(body, bind.GetBodyPosition(body) + by));
  };
  const std::vector<std::pair<const char*, std::function<void()>>> moves = {
      {"as made", [] {}},
      {"the chassis set aside", [&] { shift(a, 0, vec3(0, 0, 700)); }},
      {"a wheel set aside", [&] { shift(b, b.GetWheelBody(2), vec3(-500, 0, 300)); }},
      {"a body turned and set elsewhere", [&] {
         mtx43 frame = a.GetBodyTransform(0);
         frame.SetRow(3, frame.GetRow(3) + vec3(-900, 0, 0));
         ASSERT_TRUE(a.SetBodyTransform(0, frame));
       }},
      {"the game moved the car, the step put the bodies there", [&] {
         carB.SetLocalPosition(vec3(2000, 500, 2000));
         engine::PhysicsWorld().Step();
       }},
      {"a step carried them at speed", [&] {
         a.AddVelocityToAll(vec3(40000, 0, 0));
         engine::PhysicsWorld().Step();
       }},
      {"a grabbed car dragged", [&] {
         ASSERT_TRUE(b.Grab(b.GetBodyPosition(0)));
         ASSERT_TRUE(b.MoveGrabTo(b.GetBodyPosition(0) + vec3(0, 0, -1500)));
         b.Release();
       }},
      {"a frame of the loop", [&] {
         a.AddVelocityToAll(vec3(0, 0, -30000));
         Frames(2);
       }},
  };
  int hits = 0;
  for (const auto& [name, move] : moves) {
    SCOPED_TRACE(name);
    move();
    // Twice: the first round takes the boxes the second one reads.
    hits += TraceRound(binds, &carA);
    hits += TraceRound(binds, &carB);
    ASSERT_FALSE(HasFailure()) << name;
  }
  EXPECT_GT(hits, 300);
}

// The wheels' ground traces share one walk of the region round them: a body
// moved into it mid-region is met there.
TEST_F(VehicleGeomTracesTest, ATraceRegionLooksAgainOnceABodyMoved) {
  TestPlaced carA, carB;
  MakeCar(carA, vec3(0, 500, 0));
  CPhysicsBind& b = MakeCar(carB, vec3(3000, 500, 0));
  CCollisionWorld& world = level->GetCollisionWorld();
  const vec3 spot(0, 500, 0);
  world.BeginTraceRegion(*level, vec3(300, 300, 300), 3, &carA);
  SCollision hit;
  EXPECT_TRUE(trace_reference::ExpectSameAsWalk(world, *level, spot + vec3(0, 200, 0), spot - vec3(0, 600, 0), 3,
                                                &carA, kAllCollisionMask, &hit));
  EXPECT_EQ(hit.object, nullptr) << "the floor below the ignored car";
  const uint64_t walks = world.GetRegionWalks();
  EXPECT_TRUE(trace_reference::ExpectSameAsWalk(world, *level, spot + vec3(5, 200, 5), spot - vec3(0, 600, 0), 3,
                                                &carA, kAllCollisionMask, &hit));
  EXPECT_EQ(world.GetRegionWalks(), walks) << "a trace inside the region meets what it took";
  // The other car's chassis goes under the spot.
  ASSERT_TRUE(b.SetBodyPosition(0, spot + vec3(0, 100, 0)));
  EXPECT_TRUE(trace_reference::ExpectSameAsWalk(world, *level, spot + vec3(0, 200, 0), spot - vec3(0, 600, 0), 3,
                                                &carA, kAllCollisionMask, &hit));
  EXPECT_EQ(hit.object, &carB);
  world.EndTraceRegion();
}

}  // namespace
}  // namespace engine_test
