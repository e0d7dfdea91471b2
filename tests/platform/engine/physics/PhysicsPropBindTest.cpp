// What a placed prop asks of its body: a joint to the world, a round
// shape to roll on and rolling friction.

#include <cmath>

#include "tests/platform/engine/physics/PhysicsWorldFixture.h"
#include "platform/engine/physics/physics_world.h"

namespace engine_test {
namespace {

class PhysicsPropBindTest : public PhysicsWorldFixture {};

SWorldJoint Joint(int type, const vec3& anchor, const vec3& axis = vec3(0, 1, 0)) {
  SWorldJoint joint;
  joint.type = type;
  joint.anchor = anchor;
  joint.axis = axis;
  return joint;
}

// Under gravity for 0.25 s a free body falls about 71 cm; each kind holds it
// its own way.
struct HoldCase {
  const char* name;
  SWorldJoint joint;
  float lowestY;  // the body's centre never goes below this
  float restY;    // and comes to rest here, within a centimetre
};

TEST_F(PhysicsPropBindTest, EachKindHoldsABodyUnderGravityItsOwnWay) {
  SWorldJoint slider = Joint(SWorldJoint::kSlider, vec3(), vec3(0, 1, 0));
  slider.low = -5.0f, slider.high = 0.0f;
  SWorldJoint hangingBall = Joint(SWorldJoint::kBall, vec3(0, 230, 0));
  SWorldJoint hinge = Joint(SWorldJoint::kHinge, vec3(-10, 200, 0), vec3(0, 0, 1));
  hinge.low = -30.0f, hinge.high = 30.0f;
  const HoldCase cases[] = {
      {"fixed", Joint(SWorldJoint::kFixed, vec3(0, 200, 0)), 199.0f, 200.0f},
      {"slider stops 5 cm down", slider, 194.0f, 195.0f},
      // Hanging 30 cm under its anchor, the ball's body stays where it hangs.
      {"ball", hangingBall, 199.0f, 200.0f},
      // Swinging down about its left edge, the box's centre drops
      // 10 sin 30 = 5 cm before the stop holds it.
      {"hinge with stops", hinge, 194.0f, 195.0f},
      {"dig-in", Joint(SWorldJoint::kDigIn, vec3(0, 190, 0)), 199.0f, 200.0f},
  };
  for (const HoldCase& c : cases) {
    SCOPED_TRACE(c.name);
    TestPlaced box;
    CPhysicsBind& bind = Live(box, vec3(0, 200, 0), 10.0f);
    ASSERT_TRUE(bind.SetWorldJoint(c.joint));
    EXPECT_TRUE(bind.HasWorldJoint());
    EXPECT_EQ(bind.GetWorldJointType(), c.joint.type);
    float lowest = 1e9f;
    for (int frame = 0; frame < 60; ++frame) {
      Frames(1);
      lowest = std::min(lowest, bind.GetBodyPosition(0).y);
    }
    EXPECT_GE(lowest, c.lowestY);
    EXPECT_NEAR(bind.GetBodyPosition(0).y, c.restY, 1.0f);
  }
}

TEST_F(PhysicsPropBindTest, AHingeTurnsOnlyBetweenItsLimitsAndItsMotorDrivesIt) {
  engine::PhysicsWorld().SetGravity(0.0f);
  TestPlaced gate, driven;
  CPhysicsBind& g = Live(gate, vec3(0, 200, 0), 10.0f);
  SWorldJoint hinge = Joint(SWorldJoint::kHinge, vec3(-10, 200, 0));
  hinge.low = -20.0f, hinge.high = 40.0f;
  ASSERT_TRUE(g.SetWorldJoint(hinge));
  // Spun hard both ways, the gate turns as far as each limit and no further,
  // about its post.
  for (float spin : {6.0f, -6.0f}) {
    g.SetBodyAngularVelocity(0, vec3(0, spin, 0));
    float lowest = 1e9f, highest = -1e9f;
    for (int frame = 0; frame < 60; ++frame) {
      Frames(1);
      lowest = std::min(lowest, g.GetWorldJointPosition());
      highest = std::max(highest, g.GetWorldJointPosition());
      ASSERT_NEAR((g.GetBodyPosition(0) - vec3(-10, 200, 0)).Length(), 10.0f, 0.2f) << "turns about its anchor";
    }
    EXPECT_GE(lowest, -20.0f - 2.0f);
    EXPECT_LE(highest, 40.0f + 2.0f);
    EXPECT_GT(spin > 0 ? highest : -lowest, spin > 0 ? 35.0f : 15.0f) << "it reached the limit";
  }

  CPhysicsBind& d = Live(driven, vec3(100, 200, 0), 10.0f);
  SWorldJoint motor = Joint(SWorldJoint::kHinge, vec3(90, 200, 0));
  motor.motorVelocity = 90.0f, motor.motorForce = 1.0e6f;
  ASSERT_TRUE(d.SetWorldJoint(motor));
  Frames(30);  // half a second at 90 degrees a second
  EXPECT_NEAR(d.GetWorldJointPosition(), 45.0f, 3.0f);
}

// A door's hinge is retuned while it swings: new stops and a new motor take
// hold on the joint as made, which goes on measuring its turn from where it
// was made; its axis turns with nothing but the body it holds.
TEST_F(PhysicsPropBindTest, AHingeRetunedInPlaceKeepsItsZeroAndTakesItsNewStopsAndMotor) {
  engine::PhysicsWorld().SetGravity(0.0f);
  TestPlaced leaf;
  CPhysicsBind& bind = Live(leaf, vec3(0, 200, 0), 10.0f);
  EXPECT_FALSE(bind.SetWorldJointLimits(-90.0f, 90.0f)) << "no joint yet";
  EXPECT_FALSE(bind.SetWorldJointMotor(10.0f, 1.0f));
  EXPECT_EQ(bind.GetWorldJointAxis(), vec3());
  SWorldJoint shut = Joint(SWorldJoint::kHinge, vec3(-10, 200, 0));
  shut.low = shut.high = 0.0f;
  shut.motorForce = 1.0e6f;
  ASSERT_TRUE(bind.SetWorldJoint(shut));
  bind.SetBodyAngularVelocity(0, vec3(0, 3.0f, 0));
  Frames(30);
  EXPECT_NEAR(bind.GetWorldJointPosition(), 0.0f, 1.0f) << "held shut by its stops";

  ASSERT_TRUE(bind.SetWorldJointLimits(-90.0f, 90.0f));
  ASSERT_TRUE(bind.SetWorldJointMotor(60.0f, 1.0e6f));
  EXPECT_FLOAT_EQ(bind.GetWorldJointMotorVelocity(), 60.0f);
  Frames(30);  // half a second at 60 degrees a second
  EXPECT_NEAR(bind.GetWorldJointPosition(), 30.0f, 3.0f);
  ASSERT_TRUE(bind.SetWorldJointMotorVelocity(-60.0f));
  Frames(60);  // back through the zero it was made at
  EXPECT_NEAR(bind.GetWorldJointPosition(), -30.0f, 3.0f);
  EXPECT_NEAR((bind.GetWorldJointAxis() - vec3(0, 1, 0)).Length(), 0.0f, 1e-3f);

  // Stops past where the leaf stands bring it back to them.
  ASSERT_TRUE(bind.SetWorldJointMotor(0.0f, 0.0f));
  ASSERT_TRUE(bind.SetWorldJointLimits(0.0f, 0.0f));
  Frames(60);
  EXPECT_NEAR(bind.GetWorldJointPosition(), 0.0f, 2.0f);
  EXPECT_FALSE(bind.SetWorldJointLimits(10.0f, -10.0f)) << "a low stop above the high one";
  EXPECT_FALSE(bind.SetWorldJointMotorVelocity(NAN));

  bind.RemoveWorldJoint();
  EXPECT_FALSE(bind.SetWorldJointMotorVelocity(10.0f)) << "the joint is gone";
  EXPECT_FLOAT_EQ(bind.GetWorldJointMotorVelocity(), 0.0f);
}

TEST_F(PhysicsPropBindTest, ADugInPostIsBrakedWhereABallTurnsFreely) {
  engine::PhysicsWorld().SetGravity(0.0f);
  TestPlaced post, ball;
  CPhysicsBind& p = Live(post, vec3(0, 200, 0), 10.0f);
  CPhysicsBind& b = Live(ball, vec3(100, 200, 0), 10.0f);
  ASSERT_TRUE(p.SetWorldJoint(Joint(SWorldJoint::kDigIn, vec3(0, 190, 0))));
  ASSERT_TRUE(b.SetWorldJoint(Joint(SWorldJoint::kBall, vec3(100, 190, 0))));
  for (CPhysicsBind* bind : {&p, &b}) bind->SetBodyAngularVelocity(0, vec3(0, 2, 0));
  Frames(12);
  EXPECT_LT(p.GetBodyAngularVelocity(0).Length(), 0.05f);
  EXPECT_NEAR(b.GetBodyAngularVelocity(0).y, 2.0f, 0.05f);
}

TEST_F(PhysicsPropBindTest, RemovedTheBodyFallsAndBodiesMadeAnewKeepTheJoint) {
  TestPlaced sign;
  CPhysicsBind& bind = Live(sign, vec3(0, 200, 0), 10.0f);
  ASSERT_TRUE(bind.SetWorldJoint(Joint(SWorldJoint::kFixed, vec3(0, 200, 0))));
  bind.Reset();
  EXPECT_TRUE(bind.HasWorldJoint()) << "a reset makes the body anew, in its joint";
  Frames(15);
  EXPECT_NEAR(bind.GetBodyPosition(0).y, 200.0f, 1.0f);
  bind.RemoveWorldJoint();
  EXPECT_FALSE(bind.HasWorldJoint());
  EXPECT_EQ(bind.GetWorldJointType(), SWorldJoint::kNone);
  Frames(15);
  EXPECT_LT(bind.GetBodyPosition(0).y, 180.0f) << "let go, it falls";
  bind.Reset();
  EXPECT_FALSE(bind.HasWorldJoint()) << "a removed joint does not come back";
}

// The physics library says on standard error when it is handed two axes
// along one line; a joint set up on any axis, with a second axis of its
// own, none, or one along the first, gives it no cause.
TEST_F(PhysicsPropBindTest, AUniversalJointOnAnyAxisIsSetUpWithoutALibraryComplaint) {
  const vec3 axes[] = {vec3(1, 0, 0), vec3(0, 1, 0), vec3(0, 0, 1), vec3(0, 0.6f, 0.8f)};
  for (const vec3& axis : axes) {
    for (const vec3& second : {vec3(), axis, axis * -2.0f}) {
      SCOPED_TRACE(testing::Message() << "axis (" << axis.x << "," << axis.y << "," << axis.z << ") second ("
                                      << second.x << "," << second.y << "," << second.z << ")");
      TestPlaced box;
      CPhysicsBind& bind = Live(box, vec3(0, 200, 0), 10.0f);
      SWorldJoint joint = Joint(SWorldJoint::kUniversal, vec3(0, 230, 0), axis);
      joint.axis2 = second;
      testing::internal::CaptureStderr();
      const bool set = bind.SetWorldJoint(joint);
      const vec3 across = Cross(axis, std::fabs(axis.x) < 0.9f ? vec3(1, 0, 0) : vec3(0, 0, 1));
      const bool reframed = bind.SetWorldJointFrame(vec3(0, 230, 0), across, axis);
      EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
      EXPECT_TRUE(set);
      EXPECT_TRUE(reframed);
      Frames(20);
      EXPECT_NEAR(bind.GetBodyPosition(0).y, 200.0f, 2.0f) << "the joint holds the body where it hangs";
    }
  }
}

TEST_F(PhysicsPropBindTest, AJointWithoutABodyOrOfNoKnownKindIsRefused) {
  CPhysicsBind bare;
  EXPECT_FALSE(bare.SetWorldJoint(Joint(SWorldJoint::kFixed, vec3())));
  EXPECT_FALSE(bare.HasWorldJoint());
  TestPlaced box;
  CPhysicsBind& bind = Live(box, vec3(0, 200, 0), 10.0f);
  SWorldJoint nan = Joint(SWorldJoint::kBall, vec3(NAN, 0, 0));
  for (const SWorldJoint& bad : {Joint(SWorldJoint::kNone, vec3()), Joint(7, vec3()), nan,
                                 Joint(SWorldJoint::kHinge, vec3(), vec3(0, 0, 0))}) {
    EXPECT_FALSE(bind.SetWorldJoint(bad));
    EXPECT_FALSE(bind.HasWorldJoint());
  }
}

TEST_F(PhysicsPropBindTest, RollingFrictionTakesSpinAwayAtItsRate) {
  engine::PhysicsWorld().SetGravity(0.0f);
  TestPlaced rolling, free;
  CPhysicsBind& r = Live(rolling, vec3(0, 200, 0), 10.0f);
  CPhysicsBind& f = Live(free, vec3(100, 200, 0), 10.0f);
  r.SetRollingFriction(350.0f);
  EXPECT_FLOAT_EQ(r.GetRollingFriction(), 350.0f);
  for (CPhysicsBind* bind : {&r, &f}) bind->SetBodyAngularVelocity(0, vec3(0, 0, 10));
  Frames(60);  // 3.5 rad/s taken in a second
  EXPECT_NEAR(r.GetBodyAngularVelocity(0).z, 6.5f, 0.05f);
  EXPECT_NEAR(f.GetBodyAngularVelocity(0).z, 10.0f, 1e-3f);
  Frames(120);
  EXPECT_NEAR(r.GetBodyAngularVelocity(0).Length(), 0.0f, 1e-4f) << "down to none, never backwards";
  r.SetRollingFriction(-1.0f);
  EXPECT_FLOAT_EQ(r.GetRollingFriction(), 0.0f);
}

TEST_F(PhysicsPropBindTest, ARoundVolumeRollsAlongTheFloorWhereTheBoxTumblesToAStop) {
  // A floor of its own: the level's terrain is too small to roll on.
  TestPlaced floor, barrel, crate;
  Place(floor, vec3(0, -1000, 1000), 1000.0f);
  CPhysicsBind& b = Live(barrel, vec3(0, 11, 500), 10.0f);
  CPhysicsBind& c = Live(crate, vec3(0, 11, 1500), 10.0f);
  b.SetVolumeType(IOdePhysicsBind::kVolumeCylinder);
  EXPECT_EQ(b.GetVolumeType(), IOdePhysicsBind::kVolumeCylinder);
  Frames(30);  // both settle on the floor
  for (CPhysicsBind* bind : {&b, &c}) bind->SetBodyAngularVelocity(0, vec3(0, 0, -8));
  Frames(60);
  // Rolling at 8 rad/s on a 10 cm radius, slipping as it meets the floor,
  // it covers a good part of 80 cm; the box tips over an edge or two.
  EXPECT_GT(barrel.GetWorldPosition().x, 25.0f);
  EXPECT_GT(barrel.GetWorldPosition().x, 2.0f * std::fabs(crate.GetWorldPosition().x));
  b.SetVolumeType(IOdePhysicsBind::kVolumeBox);
  EXPECT_EQ(b.GetVolumeType(), IOdePhysicsBind::kVolumeBox);
}

}  // namespace
}  // namespace engine_test
