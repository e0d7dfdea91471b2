// Boat physics: a hull on a still water volume floats, the engine drives it
// along its keel, the rudder turns it while it moves and straightened stops
// the turn; out of water neither does anything. A binding that is no boat
// answers every boat call with false or 0, and a bad hull changes nothing.

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/engine/level/control_object.h"
#include "tests/platform/engine/physics/PhysicsWorldFixture.h"

namespace engine_test {
namespace {

// Lies in the data tree two folders above the test data, so these tests depend on its values,
// among them the hull mass of 40 checked below.
const std::string kHull = ZX_TEST_DATA_DIR "/../../data/Zephyrix/Data/Physics/Generic/ODEPhysicsBoat.scr";
// Lengths are in centimetres, so this is one metre above the pond's floor at 0.
constexpr float kPondTop = 100.0f;

// Adds the pond to the world fixture. The pond is a member, so it outlives the hulls, which are
// locals of the test bodies and go first.
class PhysicsBoatTest : public PhysicsWorldFixture {
 protected:
  void SetUp() override {
    PhysicsWorldFixture::SetUp();
    // A still pond 100 m across over the floor, its surface 1 m up.
    pond.SetLevel(level);
    // The box stands on its own origin, so with the pond placed at (0, 0, 0) the top extent is the
    // water surface.
    pond.SetBoxExtents(vec3(-5000, 0, -5000), vec3(5000, kPondTop, 5000));
    pond.SetLocalPosition(vec3(0, 0, 0));
    pond.SetFlag(kControlFlagWaterVolume);
    pond.ActivateOnModule();
  }
  // A 1.2 m by 3 m hull, 60 cm deep, floating level on the pond.
  CPhysicsBind& Boat(TestPlaced& hull, const vec3& at, const vec3& forward = vec3(0, 0, 1)) {
    hull.SetLevel(level);
    hull.SetBoxExtents(vec3(-60, -30, -150), vec3(60, 30, 150));
    hull.FromUpForwardPos(vec3(0, 1, 0), forward, at);
    hull.ActivateOnModule();
    // The hull already has its box, place and level when it becomes a boat. The binding returned
    // belongs to the hull object, so the reference is good only as long as that object lives.
    hull.SetPhysicsType(IControlObject::kPhysicsTypeBoat, kHull.c_str(), true);
    return static_cast<CPhysicsBind&>(*hull.OdePhysicsBind());
  }
  // Degrees from +z towards +x, read from the body's forward row. A right turn swings towards -x
  // and so counts down: forward (-0.5, 0, 0.866) gives -30. The result jumps at 180, so comparing
  // two headings by size works only for turns short of half a circle.
  static float Heading(const CPhysicsBind& bind) {
    const vec3 f = bind.GetBodyTransform(0).GetRow(2);
    return std::atan2(f.x, f.z) * 180.0f / 3.14159265f;
  }
  TestModel pond;
};

TEST_F(PhysicsBoatTest, TheHullFloatsLevelAtItsWaterlineAndStaysPutWithoutTheEngine) {
  TestPlaced hull;
  // The hull is 60 deep, so with its middle at 140 its underside starts at 110, 10 above the
  // water. It has to drop in and come to rest, which the 600 frames allow for.
  CPhysicsBind& bind = Boat(hull, vec3(0, kPondTop + 40, 0));
  ASSERT_TRUE(bind.IsBoat());
  EXPECT_FLOAT_EQ(bind.GetMass(), 40.0f) << "the hull's mass is the description's";
  Frames(600);
  EXPECT_TRUE(bind.IsBoatAfloat());
  EXPECT_NEAR(bind.GetBodyPosition(0).y, kPondTop, 3.0f) << "floats half sunk, its middle at the surface";
  EXPECT_LT(bind.GetBodyVelocity(0).Length(), 2.0f) << bind.GetBodyVelocity(0).y;
  EXPECT_NEAR(bind.GetBodyPosition(0).x, 0.0f, 1.0f);
  EXPECT_NEAR(bind.GetBodyPosition(0).z, 0.0f, 1.0f);
  EXPECT_NEAR(bind.GetBodyTransform(0).GetRow(1).y, 1.0f, 1e-3f) << "stays level";
}

TEST_F(PhysicsBoatTest, TheEngineDrivesAlongTheKeelAheadFasterThanAsternAndOnlyWhileOn) {
  const struct {
    float thrust;
    float sign;
  } cases[] = {{8000.0f, 1.0f}, {-3000.0f, -1.0f}};
  float speeds[2] = {};
  for (int i = 0; i < 2; ++i) {
    TestPlaced hull;
    CPhysicsBind& bind = Boat(hull, vec3(0, kPondTop, 0), vec3(1, 0, 0));
    // Gives the hull time to settle in the water before the engine starts, so the speed measured
    // comes from the thrust.
    Frames(30);
    ASSERT_TRUE(bind.SetBoatEngine(true));
    ASSERT_TRUE(bind.SetBoatThrust(cases[i].thrust));
    Frames(300);
    const vec3 v = bind.GetBodyVelocity(0);
    EXPECT_GT(v.x * cases[i].sign, 50.0f) << "along its forward axis, x: " << cases[i].thrust;
    EXPECT_LT(std::fabs(v.z), 2.0f) << "nothing across the keel";
    speeds[i] = std::fabs(v.x);
    // The thrust is left as set, so the loss of speed must come from the switch alone. The hull
    // has to fall below a fifth of its driven speed: from 100 to under 20, for example.
    bind.SetBoatEngine(false);
    Frames(300);
    EXPECT_LT(bind.GetBodyVelocity(0).Length(), speeds[i] * 0.2f) << "the water stops it with the engine off";
  }
  EXPECT_GT(speeds[0], speeds[1] * 1.2f) << "ahead is faster than astern";
}

TEST_F(PhysicsBoatTest, ARightRudderTurnsTheMovingHullRightAndStraightenedTheTurnStops) {
  TestPlaced hull;
  CPhysicsBind& bind = Boat(hull, vec3(0, kPondTop, 0));
  bind.SetBoatEngine(true);
  bind.SetBoatThrust(8000.0f);
  ASSERT_TRUE(bind.SetBoatRudder(60.0f));
  EXPECT_FLOAT_EQ(bind.GetBoatRudder(), 60.0f);
  // After one frame the hull has hardly any way on, and the rudder works only through movement.
  Frames(1);
  EXPECT_NEAR(Heading(bind), 0.0f, 0.5f) << "at rest the rudder does not turn it";
  Frames(180);
  // Read before the rudder is straightened, as the later check compares the settled heading with
  // it. Right turns are negative, so turning on a little makes the settled value smaller.
  const float turned = Heading(bind);
  // Forward (0, 0, 1) turned to the right swings towards -x (x is left).
  EXPECT_LT(turned, -20.0f);
  bind.SetBoatRudder(0.0f);
  Frames(60);
  const float settled = Heading(bind);
  Frames(60);
  EXPECT_NEAR(Heading(bind), settled, 1.0f) << "rudder straight, the heading holds";
  EXPECT_LT(settled, turned) << "it turned on a little while the turn died away";
}

TEST_F(PhysicsBoatTest, OutOfWaterNeitherEngineNorRudderDoesAnything) {
  TestPlaced floor, hull;
  Place(floor, vec3(7000, -500, 0), 500.0f);  // dry ground beside the pond, its top at 0
  // The pond ends at x 5000, well short of the hull. With a half height of 30 the hull starts with
  // its underside exactly on the ground.
  CPhysicsBind& bind = Boat(hull, vec3(7000, 30, 0));
  Frames(60);
  // The resting place is taken after the hull has settled, so that settling does not count as
  // movement caused by engine or rudder.
  const vec3 rest = bind.GetBodyPosition(0);
  bind.SetBoatEngine(true);
  bind.SetBoatThrust(8000.0f);
  bind.SetBoatRudder(60.0f);
  Frames(120);
  EXPECT_FALSE(bind.IsBoatAfloat());
  EXPECT_LT((bind.GetBodyPosition(0) - rest).Length(), 1.0f);
}

TEST_F(PhysicsBoatTest, BoatCallsAreRefusedWhereTheyMakeNoSense) {
  TestPlaced plain;
  CPhysicsBind& other = Live(plain, vec3(0, 200, 0));
  EXPECT_FALSE(other.IsBoat());
  EXPECT_FALSE(other.SetBoatEngine(true));
  EXPECT_FALSE(other.SetBoatThrust(8000.0f));
  EXPECT_FALSE(other.SetBoatRudder(10.0f));
  EXPECT_FALSE(other.SetBoatParam(0, 200.0f));
  EXPECT_EQ(other.GetBoatThrust(), 0.0f);

  TestPlaced hull;
  CPhysicsBind& bind = Boat(hull, vec3(0, kPondTop, 0));
  const struct {
    int index;
    float value;
    bool taken;
  } params[] = {{0, 150.0f, true}, {0, 0.0f, false}, {0, -5.0f, false}, {1, 0.1f, true},
                {2, -0.1f, false}, {3, 1.0f, false}, {-1, 1.0f, false}, {1, NAN, false}};
  for (const auto& p : params) {
    // Read before each call, because accepted values stay: after the first row index 0 holds 150,
    // and the refused 0 and -5 must leave it at that. Indices 3 and -1 are out of range and must
    // answer the same number before and after.
    const float before = bind.GetBoatParam(p.index);
    EXPECT_EQ(bind.SetBoatParam(p.index, p.value), p.taken) << p.index << " " << p.value;
    EXPECT_EQ(bind.GetBoatParam(p.index), p.taken ? p.value : before) << p.index << " " << p.value;
  }
  bind.SetBoatRudder(500.0f);
  // A finite rudder angle out of range is clamped and not refused, unlike a thrust that is not
  // finite.
  EXPECT_FLOAT_EQ(bind.GetBoatRudder(), 90.0f) << "a rudder stops at a right angle";
  EXPECT_FALSE(bind.SetBoatThrust(INFINITY));
}

TEST_F(PhysicsBoatTest, ABadHullLeavesTheBindingAsItWasAndAnotherTypeDropsTheBoat) {
  const std::filesystem::path bad = std::filesystem::temp_directory_path() / "zx_boat_bad_hull.scr";
  const struct {
    const char* text;
  } hulls[] = {
      {"!hull(f)\nhull(-4.0)\n"}, {"!mast(f)\nmast(4.0)\n"}, {"// nothing\n"}, {"!hull(f)\nhull(40.0)\nhull(50.0)\n"}};
  for (const auto& h : hulls) {
    // The temporary stream closes at the end of this statement, so the text is on disk before
    // SetPhysicsType reads the file.
    std::ofstream(bad) << h.text;
    TestPlaced hull;
    CPhysicsBind& bind = Live(hull, vec3(0, 300, 0));
    // A mass unlike the 40 of the good hull, so a bad description applied in part would show. The
    // four texts are a negative mass, an unknown entry, no entry and a doubled one.
    bind.SetMass(7.0f);
    hull.SetPhysicsType(IControlObject::kPhysicsTypeBoat, bad.string().c_str(), true);
    EXPECT_FALSE(bind.IsBoat()) << h.text;
    EXPECT_FLOAT_EQ(bind.GetMass(), 7.0f) << h.text;
  }
  std::filesystem::remove(bad);
  TestPlaced hull;
  CPhysicsBind& bind = Boat(hull, vec3(0, kPondTop, 0));
  ASSERT_TRUE(bind.IsBoat());
  // The binding itself survives the change of type, so the same reference can be asked again; only
  // its boat part goes.
  hull.SetPhysicsType(0, "", true);
  EXPECT_FALSE(bind.IsBoat());
  EXPECT_FALSE(bind.SetBoatEngine(true));
}

}  // namespace
}  // namespace engine_test
