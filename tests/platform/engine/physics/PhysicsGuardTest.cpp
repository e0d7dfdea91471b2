// The gate in front of ODE: a value ODE would end the process on, or one
// that would spoil the world a step later, is refused with one crash-log line
// and changes nothing; a valid one passes untouched and quietly.

#include "platform/engine/physics/physics_guard.h"

#include <gtest/gtest.h>

#include <ode/ode.h>

#include <bit>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "tests/foundation/Math/MathExpect.h"
#include "tests/platform/engine/physics/PhysicsWorldFixture.h"
#include "platform/engine/core/world_limits.h"
#include "platform/engine/physics/collision_world.h"
#include "platform/engine/physics/physics_bind.h"
#include "platform/engine/save/save_chunks.h"
#include "platform/filesystem/crash_log.h"

namespace engine_test {
namespace {

// Quiet NaN and infinity stand for the values that spread through a solver step: once one of them
// is in a body's state, arithmetic on it gives no usable number back.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr const char* kCarPath = ZX_TEST_DATA_DIR "/../../data/Zephyrix/Data/Physics/Vehicle/Car.phx";

// The rows are the object's axes in its parent's space and the fourth is its place, at the origin
// unless given.
mtx43 Axes(const vec3& x, const vec3& y, const vec3& z, const vec3& at = vec3()) {
  return zxtest::MatrixFromRows(x, y, z, at);
}

// Our axis rows in ODE's layout, as the binding hands them over.
void ToOde(const mtx43& frame, dMatrix3 out) {
  for (int i = 0; i < 3; ++i) {
    // Our axes are rows and ODE's are columns, so the indices swap: the x part of our y axis,
    // m[1][0], lands in out[1]. A dMatrix3 row is four numbers wide, and the fourth is padding,
    // set to zero.
    for (int j = 0; j < 3; ++j) out[i * 4 + j] = frame.m[j][i];
    out[i * 4 + 3] = 0;
  }
}

// RotationFault answers null for a frame it accepts. The cases show that direction counts and
// length hardly does: an axis 1e-4 long passes, one of 1e-9 does not. Scaled to unit length, the
// axis a thousandth off the plane at scale 2 still stands about 7e-4 out of it, while the refused
// one stands only about 7e-8 out.
TEST(PhysicsGuardTest, RotationsAreRefusedWhenNotFiniteOrDegenerate) {
  const struct {
    const char* name;
    mtx43 frame;
    bool accepted;
  } cases[] = {
      {"identity", Axes({1, 0, 0}, {0, 1, 0}, {0, 0, 1}), true},
      {"a quarter turn", Axes({0, 0, -1}, {0, 1, 0}, {1, 0, 0}), true},
      {"scaled axes", Axes({2, 0, 0}, {0, 0.5f, 0}, {0, 0, 3}), true},
      {"a mirror", Axes({-1, 0, 0}, {0, 1, 0}, {0, 0, 1}), true},
      {"not quite square", Axes({1, 0.01f, 0}, {0, 1, 0}, {0, 0, 1}), true},
      {"NaN", Axes({kNaN, 0, 0}, {0, 1, 0}, {0, 0, 1}), false},
      {"+infinity", Axes({1, 0, 0}, {0, kInf, 0}, {0, 0, 1}), false},
      {"-infinity", Axes({1, 0, 0}, {0, 1, 0}, {0, 0, -kInf}), false},
      {"all zero", Axes({}, {}, {}), false},
      {"a zero axis", Axes({1, 0, 0}, {0, 0, 0}, {0, 0, 1}), false},
      {"an axis of a billionth", Axes({1, 0, 0}, {0, 1e-9f, 0}, {0, 0, 1}), false},
      {"two equal axes", Axes({1, 0, 0}, {1, 0, 0}, {0, 0, 1}), false},
      {"axes in a plane", Axes({1, 0, 0}, {0, 1, 0}, {1, 1, 0}), false},
      // Near the borders of the quick acceptance for turns of modest scale.
      {"NaN off the diagonal", Axes({1, 0, 0}, {kNaN, 1, 0}, {0, 0, 1}), false},
      {"a ten-millionth off a plane", Axes({1, 0, 0}, {0, 1, 0}, {1, 1, 1e-7f}), false},
      {"a flat but sound axis", Axes({1, 0, 0}, {0, 1, 0}, {0, 0, 1e-4f}), true},
      {"a long axis", Axes({100, 0, 0}, {0, 1, 0}, {0, 0, 1}), true},
      {"a thousandth off a plane at twice the scale", Axes({2, 0, 0}, {0, 2, 0}, {2, 2, 2e-3f}), true},
      {"a huge finite scale", Axes({3e38f, 0, 0}, {0, 3e38f, 0}, {0, 0, 3e38f}), true},
      {"two unit axes a ten-thousandth apart", Axes({0.7f, 0.7f, 0}, {0.7f, 0.7001f, 0}, {0, 0, 1}), true},
      {"two unit axes a ten-millionth apart", Axes({0.7f, 0.7f, 0}, {0.7f, 0.7000001f, 0}, {0, 0, 1}), false},
  };
  for (const auto& c : cases) {
    dMatrix3 rotation;
    ToOde(c.frame, rotation);
    // Comparing the two truth values covers accepted and refused frames with one check, and the
    // case name tells which row failed.
    EXPECT_EQ(engine::physics::RotationFault(rotation) == nullptr, c.accepted) << c.name;
  }
}

// Length does not matter as long as there is some. The value 1e-30 is the telling one: its square,
// 1e-60, is zero in a float, so a length test done in floats would refuse it.
TEST(PhysicsGuardTest, QuaternionsOnlyNeedToBeFiniteAndNotZero) {
  const struct {
    const char* name;
    dQuaternion q;
    bool accepted;
  } cases[] = {
      {"unit", {1, 0, 0, 0}, true},
      {"a half turn", {0, 0, 1, 0}, true},
      {"not unit (ODE normalises it)", {2, 0, 0, 0}, true},
      {"tiny but not zero", {1e-30, 0, 0, 0}, true},
      {"zero", {0, 0, 0, 0}, false},
      {"NaN", {kNaN, 0, 0, 0}, false},
      {"+infinity", {1, kInf, 0, 0}, false},
      {"-infinity", {1, 0, 0, -kInf}, false},
  };
  for (const auto& c : cases) EXPECT_EQ(engine::physics::QuaternionFault(c.q) == nullptr, c.accepted) << c.name;
}

TEST(PhysicsGuardTest, MassesAreCheckedAsDBodySetMassChecksThem) {
  dMass box;
  // A sound box of mass 2 that the cases spoil one value at a time. Its inertia diagonal is about
  // 217, 167 and 83, from 2 / 12 times the sums of the squared sides.
  dMassSetBoxTotal(&box, 2.0, 10.0, 20.0, 30.0);
  // Works on a copy, so the shared box stays sound for the next case. The inertia matrix has four
  // numbers to a row: 0, 5 and 10 are the diagonal, and 1 and 4 are a mirrored pair. With 1e6 in
  // that pair, 217 * 167 - 1e12 is negative, so the matrix is not positive definite.
  const auto changed = [&box](auto change) {
    dMass mass = box;
    change(mass);
    return mass;
  };
  const struct {
    const char* name;
    dMass mass;
    bool accepted;
  } cases[] = {
      {"a box", box, true},
      {"zero mass", changed([](dMass& m) { m.mass = 0; }), false},
      {"negative mass", changed([](dMass& m) { m.mass = -1; }), false},
      {"NaN mass", changed([](dMass& m) { m.mass = kNaN; }), false},
      {"infinite mass", changed([](dMass& m) { m.mass = kInf; }), false},
      {"NaN inertia", changed([](dMass& m) { m.I[5] = kNaN; }), false},
      {"infinite inertia", changed([](dMass& m) { m.I[10] = kInf; }), false},
      {"negative inertia", changed([](dMass& m) { m.I[0] = -1; }), false},
      {"inertia not positive definite", changed([](dMass& m) { m.I[1] = m.I[4] = 1e6; }), false},
      {"centre off the origin", changed([](dMass& m) { m.c[1] = 1; }), false},
      {"centre not finite", changed([](dMass& m) { m.c[2] = kNaN; }), false},
  };
  for (const auto& c : cases) EXPECT_EQ(engine::physics::MassFault(c.mass) == nullptr, c.accepted) << c.name;

  // The second form takes a mass and a scale for the inertia along each axis; every part of the
  // scale has to be finite and above zero, and so has the mass.
  EXPECT_EQ(engine::physics::MassFault(1.0f, vec3(1, 2, 3)), nullptr);
  for (const vec3& scale : {vec3(0, 1, 1), vec3(1, -1, 1), vec3(1, 1, kNaN), vec3(kInf, 1, 1)}) {
    EXPECT_NE(engine::physics::MassFault(1.0f, scale), nullptr);
  }
  for (float mass : {0.0f, -1.0f, kNaN, kInf, -kInf}) EXPECT_NE(engine::physics::MassFault(mass, vec3(1, 1, 1)), nullptr);
}

// Adds a downward probe to the world fixture, which tells where fixed geometry really stands in
// the collision world and not where the object says it is.
class PhysicsGuardBindTest : public PhysicsWorldFixture {
 protected:
  // A straight trace down through (x, z): the height it stops at, or -1000.
  float TraceDown(float x, float z) {
    SCollision hit;
    vec3 to(x, -20, z);
    // The trace moves `to` to the point it hit, so its height is the answer. It runs only from 80
    // down to -20, so -1000 can't be mistaken for a hit.
    return level->Raytrace(10, &hit, vec3(x, 80, z), to, kTraceControlObjects, nullptr, 0, 0) ? to.y : -1000.0f;
  }
};

// Each refused call leaves one line naming the setter, the object and (where
// the call names one) the body, answers false and leaves the body as it was.
void ExpectRefused(CPhysicsBind& bind, int body, const std::string& setter, const std::string& why,
                   const std::function<bool()>& call) {
  SCOPED_TRACE(setter + ": " + why);
  // State and mass are taken before the log capture starts, so only lines written by the call
  // itself are counted.
  const std::vector<double> before = BodyState(bind, body);
  const float mass = bind.GetMass();
  fs::crashlog::Capture log;
  EXPECT_FALSE(call());
  const std::vector<std::string> lines = log.lines();
  // Has to be an ASSERT, because the checks below read the first line. It leaves only this helper,
  // and the calling test goes on with its next case.
  ASSERT_EQ(lines.size(), 1u) << log.text();
  // Searching backwards from position 0 can match only at the start of the line, so this tests the
  // prefix.
  EXPECT_EQ(lines[0].rfind("[CPhysicsBind::" + setter + "] object ", 0), 0u) << lines[0];
  EXPECT_NE(lines[0].find("refused"), std::string::npos) << lines[0];
  // The state is compared exactly, without a tolerance: a refusal may not even write back a
  // rounded copy.
  EXPECT_EQ(BodyState(bind, body), before);
  EXPECT_EQ(bind.GetMass(), mass);
}

TEST_F(PhysicsGuardBindTest, TheBindingsSettersRefuseValuesThatAreNotFiniteAndChangeNothing) {
  TestPlaced box;
  box.SetName("crate");
  CPhysicsBind& bind = Live(box, vec3(30, 50, 30));
  // Speed, spin and force are all set beforehand, so a setter that cleared one of them while
  // refusing would be caught by the state comparison.
  bind.SetBodyVelocity(0, vec3(1, 2, 3));
  bind.SetBodyAngularVelocity(0, vec3(0.5f, 0, 0));
  bind.AddBodyForce(0, vec3(0, 10, 0));

  using VectorSetter = bool (*)(CPhysicsBind&, const vec3&);
  // Setters with two vector arguments appear twice, so each argument is spoilt on its own while
  // the other stays sound. The AddVelocityToAll entry answers false by itself after the call, so
  // for that one the log line and the unchanged body are the real proof.
  const struct {
    const char* setter;
    VectorSetter call;
  } setters[] = {
      {"SetBodyPosition", [](CPhysicsBind& b, const vec3& v) { return b.SetBodyPosition(0, v); }},
      {"SetBodyVelocity", [](CPhysicsBind& b, const vec3& v) { return b.SetBodyVelocity(0, v); }},
      {"AddBodyVelocity", [](CPhysicsBind& b, const vec3& v) { return b.AddBodyVelocity(0, v); }},
      {"SetBodyAngularVelocity", [](CPhysicsBind& b, const vec3& v) { return b.SetBodyAngularVelocity(0, v); }},
      {"AddVelocityToAll", [](CPhysicsBind& b, const vec3& v) { return b.AddVelocityToAll(v), false; }},
      {"AddBodyForce", [](CPhysicsBind& b, const vec3& v) { return b.AddBodyForce(0, v); }},
      {"AddBodyForceAtPoint", [](CPhysicsBind& b, const vec3& v) { return b.AddBodyForceAtPoint(0, v, vec3()); }},
      {"AddBodyForceAtPoint", [](CPhysicsBind& b, const vec3& v) { return b.AddBodyForceAtPoint(0, vec3(), v); }},
      {"AddBodyTorque", [](CPhysicsBind& b, const vec3& v) { return b.AddBodyTorque(0, v); }},
      {"SetBodyTransform",
       [](CPhysicsBind& b, const vec3& v) { return b.SetBodyTransform(0, Axes(v, {0, 1, 0}, {0, 0, 1})); }},
      {"SetBodyTransform",
       [](CPhysicsBind& b, const vec3& v) { return b.SetBodyTransform(0, Axes({1, 0, 0}, {0, 1, 0}, {0, 0, 1}, v)); }},
      {"SetMass", [](CPhysicsBind& b, const vec3& v) { return b.SetMass(1.0f, v, vec3()); }},
      {"SetMass", [](CPhysicsBind& b, const vec3& v) { return b.SetMass(1.0f, vec3(1, 1, 1), v); }},
      {"Grab", [](CPhysicsBind& b, const vec3& v) { return b.Grab(v); }},
  };
  for (float bad : {kNaN, kInf, -kInf}) {
    for (const auto& s : setters) {
      // Only the middle part is bad and the two others are plain 1, so a check that looked at the
      // first part alone would fail here.
      ExpectRefused(bind, 0, s.setter, std::to_string(bad), [&] { return s.call(bind, vec3(1, bad, 1)); });
    }
  }
  // Finite, but one step of such a speed, force or torque overflows the
  // solver's integration. (A frame's axes may be that long: ODE makes them unit.)
  for (float huge : {1e30f, -1e20f}) {
    for (const auto& s : setters) {
      const std::string name = s.setter;
      // Picks the setters by name, so one added to the table joins this round only if its name
      // holds Velocity, Force or Torque. Angular velocity matches the first, and both forms of
      // AddBodyForceAtPoint match the second, so a point that far away is refused even with no
      // force.
      if (name.find("Velocity") == std::string::npos && name.find("Force") == std::string::npos &&
          name.find("Torque") == std::string::npos) {
        continue;
      }
      ExpectRefused(bind, 0, s.setter, std::to_string(huge), [&] { return s.call(bind, vec3(1, huge, 1)); });
    }
  }

  // The place in each frame is the one the box was given, so the axes alone are the reason for
  // refusing.
  const struct {
    const char* why;
    mtx43 frame;
  } degenerate[] = {
      {"all zero", Axes({}, {}, {}, vec3(30, 50, 30))},
      {"a zero axis", Axes({1, 0, 0}, {0, 0, 0}, {0, 0, 1}, vec3(30, 50, 30))},
      {"two equal axes", Axes({0, 1, 0}, {0, 1, 0}, {0, 0, 1}, vec3(30, 50, 30))},
  };
  for (const auto& d : degenerate) {
    ExpectRefused(bind, 0, "SetBodyTransform", d.why, [&] { return bind.SetBodyTransform(0, d.frame); });
  }
  // Finite but far out: the colliders assert on such extents.
  for (const vec3& far : {vec3(1e20f, 0, 0), vec3(0, -1e30f, 0), vec3(0, 0, 1.1e7f)}) {
    ExpectRefused(bind, 0, "SetBodyPosition", "far", [&] { return bind.SetBodyPosition(0, far); });
    ExpectRefused(bind, 0, "SetBodyTransform", "far", [&] { return bind.SetBodyTransform(0, Axes({1, 0, 0}, {0, 1, 0}, {0, 0, 1}, far)); });
  }
  // Being positive and finite is not enough: 1e-45, which is the smallest float above zero, and
  // the two large values are refused too. In the trace the tiny one reads 0.000000, as to_string
  // prints six decimals.
  for (float mass : {0.0f, -1.0f, kNaN, kInf, 1e-45f, 1e30f, 2147483647.0f}) {
    ExpectRefused(bind, 0, "SetMass", std::to_string(mass), [&] { return bind.SetMass(mass); });
    ExpectRefused(bind, 0, "SetMass", std::to_string(mass), [&] { return bind.SetMass(mass, vec3(1, 1, 1), vec3()); });
  }
  for (const vec3& scale : {vec3(0, 1, 1), vec3(1, -2, 1)}) {
    ExpectRefused(bind, 0, "SetMass", "inertia scale", [&] { return bind.SetMass(1.0f, scale, vec3()); });
  }
  // The grab must succeed first. With nothing held MoveGrabTo answers false anyway, and the
  // refusal would prove nothing about the NaN.
  ASSERT_TRUE(bind.Grab(vec3(30, 51, 30)));
  ExpectRefused(bind, 0, "MoveGrabTo", "NaN", [&] { return bind.MoveGrabTo(vec3(kNaN, 0, 0)); });
  bind.Release();

  // A fresh capture over two real frames shows that the refused calls left nothing behind for the
  // solver to trip over.
  fs::crashlog::Capture log;
  Frames(2);
  EXPECT_TRUE(log.text().empty()) << log.text();
  EXPECT_NEAR(box.GetWorldPosition().y, 50.0f, 2.0f) << "the world steps on from where the body was";
}

// What reaches a body past the setters (a force summed from many accepted
// calls, a state the solver spoilt): the step never sees it, the body goes
// back to its last sound place at rest, and the binding says so once.
TEST_F(PhysicsGuardBindTest, ABodyGoneUnsoundBetweenStepsIsPutBackAtRestWithOneLine) {
  // Each case pairs a way to spoil the ODE body directly, past the binding's own checks, with
  // words the log line must contain.
  struct Case {
    const char* why;
    void (*spoil)(dBodyID);
    const char* line;
  };
  // ODE sums forces until the next step, so three of 9e11 reach it as 2.7e12. Too large a load and
  // a state that is no longer usable are reported in different words.
  const Case cases[] = {
      {"summed force", [](dBodyID b) { for (int i = 0; i < 3; ++i) dBodyAddForce(b, 0, 9e11, 0); }, "too large to step"},
      {"huge torque", [](dBodyID b) { dBodyAddTorque(b, 1e30, 0, 0); }, "too large to step"},
      {"NaN spin", [](dBodyID b) { dBodySetAngularVel(b, kNaN, 0, 0); }, "stopped being finite"},
      {"place far out", [](dBodyID b) { dBodySetPosition(b, 1e20, 0, 0); }, "stopped being finite"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    TestPlaced box;
    // A new object for each case, because a binding reports only once: the next case would stay
    // silent on a binding that had already spoken.
    CPhysicsBind& bind = Live(box, vec3(30, 50, 30));
    Frames(1);
    // Taken after one ordinary frame, so the binding has seen a good state to go back to.
    const vec3 sound = bind.GetBodyPosition(0);
    fs::crashlog::Capture log;
    // The second round spoils the body again. It has to be put back again, but the log must still
    // hold one line at the end.
    for (int round = 0; round < 2; ++round) {
      c.spoil(bind.GetBodyHandle(0));
      Frames(1);
      EXPECT_TRUE(engine::IsWorldVector(bind.GetBodyPosition(0)));
      EXPECT_TRUE(engine::IsWorldVector(bind.GetBodyVelocity(0)));
      EXPECT_TRUE(engine::IsWorldVector(bind.GetBodyAngularVelocity(0)));
      // The margin of 10 leaves room for what the body moves in the frames themselves.
      EXPECT_LT((bind.GetBodyPosition(0) - sound).Length(), 10.0f) << "stands where it stood";
    }
    ASSERT_EQ(log.lines().size(), 1u) << log.text();
    EXPECT_NE(log.text().find(c.line), std::string::npos) << log.text();
  }
}

// The counterpart to the refusals: the same setters with ordinary numbers have to answer true and
// write nothing to the log, also while the grabbed box is moved by its world matrix.
TEST_F(PhysicsGuardBindTest, ValidValuesPassQuietly) {
  TestPlaced box;
  CPhysicsBind& bind = Live(box, vec3(30, 50, 30));
  fs::crashlog::Capture log;
  mtx43 turned;
  turned.SetRotationY(0.5f);
  turned.SetRow(3, vec3(30, 55, 30));
  EXPECT_TRUE(bind.SetBodyTransform(0, turned));
  EXPECT_TRUE(bind.SetBodyPosition(0, vec3(31, 55, 30)));
  EXPECT_TRUE(bind.SetBodyVelocity(0, vec3(1, 2, 3)));
  EXPECT_TRUE(bind.AddBodyVelocity(0, vec3(1, 2, 3)));
  EXPECT_TRUE(bind.SetBodyAngularVelocity(0, vec3(0, 1, 0)));
  EXPECT_TRUE(bind.AddBodyForce(0, vec3(0, 1, 0)));
  EXPECT_TRUE(bind.AddBodyForceAtPoint(0, vec3(0, 1, 0), vec3(31, 55, 31)));
  EXPECT_TRUE(bind.AddBodyTorque(0, vec3(0, 1, 0)));
  EXPECT_TRUE(bind.SetMass(3.0f, vec3(1, 2, 1), vec3(0, 1, 0)));
  // Comes after the longer form and replaces its mass of 3; the last line of the test checks that
  // 4 reached the body.
  EXPECT_TRUE(bind.SetMass(4.0f));
  EXPECT_TRUE(bind.Grab(vec3(31, 56, 30)));
  EXPECT_TRUE(bind.MoveGrabTo(vec3(31, 57, 30)));
  box.SetWorldMatrix(turned);
  Frames(4);
  EXPECT_TRUE(log.text().empty()) << log.text();
  EXPECT_FLOAT_EQ(bind.GetBodyMass(0), 4.0f);
}

// What CPhysicsBind::SaveState writes of a plain binding with one body, with
// the body's orientation as given (w, x, y, z); the reader reads the writer's bytes.
struct SOneBodySave {
  // The reader works on the writer's bytes, so the writer has to live longer. Members are
  // destroyed in reverse order, so the reader goes first. Moving the struct moves only the
  // pointers, and the bytes stay where they are.
  std::unique_ptr<ISGChunk> writer;
  std::unique_ptr<ISGChunk> reader;
};

// The exact blocks a save of one body carries after its float fields: the
// body's doubles (place, w x y z, velocities, force, torque), its mass and
// inertia (mass, the diagonal, then the upper three) and its rotation.
struct SExactSave {
  // By index: 0 to 2 place, 3 to 6 the quaternion with w first, 7 to 9 velocity, 10 to 12 spin, 13
  // to 15 force, 16 to 18 torque. The entries not listed are zero, so this body is at rest and
  // unturned.
  double values[19] = {30, 40, 30, 1, 0, 0, 0};
  // Index 0 is the mass, 1 to 3 the inertia diagonal and 4 to 6 the values above it.
  double mass[7] = {5, 10, 10, 10, 0, 0, 0};
};

void WriteExactBlocks(ISGChunk* c, const SExactSave& exact) {
  const auto doubles = [](ISGChunk* chunk, const double* v, int n) {
    // The bits of each double travel as a 64-bit integer, so nothing is rounded, and a value such
    // as 1e300, which no float can hold, arrives as it is.
    for (int i = 0; i < n; ++i) chunk->WriteInt64(std::bit_cast<int64_t>(v[i]));
  };
  {
    // The braces delete this child chunk before the next one is created under the same parent.
    std::unique_ptr<ISGChunk> bodies(c->CreateChunk(1));
    bodies->WriteInt(1);
    doubles(bodies.get(), exact.values, 19);
  }
  {
    std::unique_ptr<ISGChunk> making(c->CreateChunk(4));
    making->WriteInt64(1);
    // Three unit axes and a zero place: an identity frame, which gives a load no reason of its own
    // to refuse.
    for (const vec3& row : {vec3(1, 0, 0), vec3(0, 1, 0), vec3(0, 0, 1), vec3()}) making->WriteVec3(row);
    making->WriteInt(1);
    doubles(making.get(), exact.mass, 7);
  }
  std::unique_ptr<ISGChunk> rotation(c->CreateChunk(5));
  rotation->WriteInt(1);
  const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  doubles(rotation.get(), identity, 9);
}

// Writes the fields one after another without names, so their order and number are the format: a
// field added, left out or moved shifts what is read after it. The quaternion and the place are
// narrowed to floats, which keeps NaN and infinity. Without `exact` the save ends after the float
// fields.
SOneBodySave OneBodySave(const vec3& position, const dQuaternion q, const vec3& velocity,
                         const SExactSave* exact = nullptr) {
  SOneBodySave save{std::unique_ptr<ISGChunk>(engine::savechunks::CreateGrowingRootChunk()), nullptr};
  ISGChunk* c = save.writer.get();
  c->WriteBool(true);  // enabled
  c->WriteFloat(5.0f);  // mass
  c->WriteInt(1);
  c->WriteInt(-1);
  // The number of switches comes from the interface, as does the number of body parameters further
  // down, so this save grows along with them.
  for (int i = 0; i < IOdePhysicsBind::kSwitchCount; ++i) c->WriteBool(false);
  c->WriteInt(0);
  c->WriteVec3(vec3());
  for (int i = 0; i < 6; ++i) c->WriteFloat(1.0f);  // detail distances, coefficients, speed limit
  c->WriteBool(false);  // no ragdoll
  c->WriteInt(0);  // bones
  c->WriteInt(1);  // bodies
  c->WriteVec3(position);
  c->WriteFloat(static_cast<float>(q[0]));
  c->WriteVec3(vec3(static_cast<float>(q[1]), static_cast<float>(q[2]), static_cast<float>(q[3])));
  c->WriteVec3(velocity);
  c->WriteVec3(vec3());  // angular velocity
  c->WriteVec3(vec3());  // offset
  c->WriteInt(0);
  for (int i = 0; i < IOdePhysicsBind::kBodyParamCount; ++i) c->WriteFloat(0.0f);
  c->WriteBool(false);  // no vehicle
  if (exact) WriteExactBlocks(c, *exact);
  // Opened only after the last write, when size and bytes are final.
  save.reader.reset(engine::savechunks::OpenRootChunk(c->GetSize(), engine::savechunks::GetRootBytes(c)));
  return save;
}

TEST_F(PhysicsGuardBindTest, ASavedBodyODECannotTakeFailsTheLoadBeforeAnythingChanges) {
  TestPlaced box;
  CPhysicsBind& bind = Live(box, vec3(30, 50, 30));
  const dQuaternion unit = {1, 0, 0, 0};
  // Shows first that the hand-made layout is readable. Otherwise the refusals below could come
  // from a misplaced field and not from the bad value.
  ASSERT_TRUE(bind.LoadState(OneBodySave(vec3(30, 40, 30), unit, vec3()).reader.get())) << "the hand-made save reads";
  EXPECT_EQ(bind.GetBodyPosition(0), vec3(30, 40, 30));
  EXPECT_FLOAT_EQ(bind.GetMass(), 5.0f);
  // The saves carry a mass of 5. With 2 in the body, a load that set the mass before finding the
  // bad value would be noticed.
  bind.SetMass(2.0f);

  // One quaternion for each way to be unusable: no length, not a number, and infinite in a part
  // other than w.
  const dQuaternion zero = {0, 0, 0, 0}, notFinite = {kNaN, 0, 0, 0}, infinite = {1, 0, kInf, 0};
  const struct {
    const char* why;
    SOneBodySave save;
  } cases[] = {
      {"a zero quaternion", OneBodySave(vec3(0, 10, 0), zero, vec3())},
      {"a NaN quaternion", OneBodySave(vec3(0, 10, 0), notFinite, vec3())},
      {"an infinite quaternion", OneBodySave(vec3(0, 10, 0), infinite, vec3())},
      {"a NaN place", OneBodySave(vec3(kNaN, 10, 0), unit, vec3())},
      {"an infinite velocity", OneBodySave(vec3(0, 10, 0), unit, vec3(0, -kInf, 0))},
  };
  for (const auto& c : cases) {
    ExpectRefused(bind, 0, "LoadState", c.why, [&] { return bind.LoadState(c.save.reader.get()); });
  }
}

// The exact doubles and the making's mass go into the body as they are, so
// they are held to what a setter would accept: a finite double far past any
// world or a next-to-nothing inertia would end the process at the next step.
TEST_F(PhysicsGuardBindTest, ASavesExactBodyAndMassAreCheckedAsTheSettersCheckThem) {
  TestPlaced box;
  CPhysicsBind& bind = Live(box, vec3(30, 50, 30));
  const dQuaternion unit = {1, 0, 0, 0};
  const SExactSave sound;
  // The unspoilt save has to load and then step for 30 frames, so each failure below can be put
  // down to the one value changed.
  ASSERT_TRUE(bind.LoadState(OneBodySave(vec3(30, 40, 30), unit, vec3(), &sound).reader.get()));
  Frames(30);
  EXPECT_TRUE(engine::IsWorldVector(bind.GetBodyPosition(0)));

  // Both helpers copy the sound save and replace one double by its index, so with(7, 1e200) is a
  // speed along x and withMass(0, 1e-30) the mass itself.
  const auto with = [&](int at, double value) {
    SExactSave exact = sound;
    exact.values[at] = value;
    return exact;
  };
  const auto withMass = [&](int at, double value) {
    SExactSave exact = sound;
    exact.mass[at] = value;
    return exact;
  };
  const struct {
    const char* why;
    SExactSave exact;
  } cases[] = {
      {"a place of 1e300", with(1, 1e300)},
      {"a place past the world", with(0, 2.0e7)},
      {"a speed of 1e200", with(7, 1e200)},
      {"a spin of 1e30", with(11, 1e30)},
      {"a torque of 1e40", with(18, -1e40)},
      {"a zero quaternion", [&] {
         // The other three parts are zero already, so clearing w leaves a quaternion with no
         // length.
         SExactSave e = sound;
         e.values[3] = 0;
         return e;
       }()},
      {"a near-zero inertia", [&] {
         SExactSave e = sound;
         // The whole diagonal shrinks together, so the inertia is still positive definite and is
         // refused for its size alone.
         e.mass[1] = e.mass[2] = e.mass[3] = 1e-12;
         return e;
       }()},
      {"a mass of 1e-30", withMass(0, 1e-30)},
  };
  for (const auto& c : cases) {
    // The float fields are the same sound ones each time, so only the exact blocks can be the
    // reason to refuse.
    const SOneBodySave save = OneBodySave(vec3(30, 40, 30), unit, vec3(), &c.exact);
    ExpectRefused(bind, 0, "LoadState", c.why, [&] { return bind.LoadState(save.reader.get()); });
  }
  // After all the refused loads the body must still step like any other.
  Frames(30);
  EXPECT_TRUE(engine::IsWorldVector(bind.GetBodyPosition(0)));
}

TEST_F(PhysicsGuardBindTest, AVehicleSetOnACollapsedPlaceKeepsItsBodiesAndItsWheelsRefuseNonFiniteSpins) {
  TestPlaced car;
  car.SetName("quad");
  car.SetLevel(level);
  car.SetLocalPosition(vec3(30, 50, 30));
  auto& bind = static_cast<CPhysicsBind&>(*car.OdePhysicsBind());
  ASSERT_TRUE(bind.CreateVehicle(kCarPath));
  // Kept to show later that the bodies did not follow the object to its collapsed place.
  const vec3 chassis = bind.GetBodyPosition(0);

  // The way a respawn once ended the process: the game puts the car on a
  // place without axes, then sets its mass, which first hands the bodies the
  // place the game gave.
  car.SetWorldMatrix(Axes({}, {}, {}, vec3(0, 50, 0)));
  {
    fs::crashlog::Capture log;
    // The mass call itself succeeds. The one log line comes from the placing it does first, and it
    // names that step and the object, not SetMass.
    EXPECT_TRUE(bind.SetMass(800.0f, vec3(1, 1, 1), vec3()));
    const std::vector<std::string> lines = log.lines();
    ASSERT_EQ(lines.size(), 1u) << log.text();
    EXPECT_EQ(lines[0].rfind("[CPhysicsBind::PlaceBodiesAtOwner] object ", 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find("\"quad\""), std::string::npos) << lines[0];
  }
  EXPECT_NEAR((bind.GetBodyPosition(0) - chassis).Length(), 0.0f, 1e-3f) << "the car stays where its bodies were";
  // The object is brought back to its bodies at (30, 50, 30), not the other way round, so the two
  // agree again although the game had asked for (0, 50, 0).
  EXPECT_NEAR((car.GetWorldPosition() - vec3(30, 50, 30)).Length(), 0.0f, 1e-3f) << "the object follows them";
  EXPECT_FLOAT_EQ(bind.GetMass(), 800.0f);

  // The wheel calls count wheels, while the state comparison needs the body's index, so the first
  // wheel is translated here.
  const int wheel = bind.GetWheelBody(0);
  for (float bad : {kNaN, kInf, -kInf}) {
    ExpectRefused(bind, wheel, "SetWheelAngularVelocity", std::to_string(bad),
                  [&] { return bind.SetWheelAngularVelocity(0, bad); });
    ExpectRefused(bind, wheel, "AddWheelTorque", std::to_string(bad), [&] { return bind.AddWheelTorque(0, bad); });
  }
  fs::crashlog::Capture log;
  Frames(4);
  EXPECT_TRUE(log.text().empty()) << log.text();
}

TEST_F(PhysicsGuardBindTest, FixedGeometryMovedOntoAPlaceODECannotTakeStaysWhereItWas) {
  TestPlaced box, late;
  // Switched off, the box is no longer moved by the solver but still stops traces. Its middle is
  // at 10 and its half size is 2, so its top is at 12.
  Live(box, vec3(30, 10, 30), 2.0f).Enable(false);
  Frames(2);
  ASSERT_NEAR(TraceDown(30, 30), 12.0f, 1e-3f);
  {
    fs::crashlog::Capture log;
    box.SetWorldMatrix(Axes({1, 0, 0}, {0, 1, 0}, {0, 0, 1}, vec3(kNaN, 10, 30)));
    Frames(2);
    // Traced in the collision world itself: a top still at 12 means that the old geometry was
    // kept, neither lost nor moved.
    EXPECT_NEAR(TraceDown(30, 30), 12.0f, 1e-3f) << "the box stays where it was";
    const std::vector<std::string> lines = log.lines();
    ASSERT_EQ(lines.size(), 1u) << log.text();
    EXPECT_EQ(lines[0].rfind("[PlaceGeom] object ", 0), 0u) << lines[0];
  }
  // An object whose first place is unusable has no boxes until it moves again.
  {
    fs::crashlog::Capture log;
    Live(late, vec3(-30, 10, 30), 2.0f).Enable(false);
    // Set before the first frame, so the collision world has no earlier good place to keep. The
    // trace then passes through and answers -1000.
    late.SetWorldMatrix(Axes({1, 0, 0}, {1, 0, 0}, {0, 0, 1}, vec3(-30, 10, 30)));
    Frames(2);
    EXPECT_EQ(TraceDown(-30, 30), -1000.0f);
    EXPECT_EQ(log.lines().size(), 1u) << log.text();
  }
  // The capture is new, so a line left from the refusal does not count, and a good place has to
  // bring the box back without a word.
  fs::crashlog::Capture log;
  late.SetWorldMatrix(Axes({1, 0, 0}, {0, 1, 0}, {0, 0, 1}, vec3(-30, 10, 30)));
  Frames(2);
  EXPECT_NEAR(TraceDown(-30, 30), 12.0f, 1e-3f);
  EXPECT_TRUE(log.text().empty()) << log.text();
}

}  // namespace
}  // namespace engine_test
