// Accelerator zones placed in a race level file, met by the race cars of the
// real simple race.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/physics/ode_physics_bind.h"
#include "race/RaceCar/CarAccelerator.h"
#include "tests/race/RaceCar/RaceCarFixture.h"

namespace kelvo_test {
namespace {

// Speeds here are in hundredths of a metre per second: 100 km/h is 27.777779 m/s, or 2777.7779.
constexpr float kUnitsPer100Kmh = 2777.7779f;

class CarAcceleratorTest : public RaceCarFixture {
 protected:
  // Writes two spawners, at x 2000 and 2400, for the player and the one opponent, then appends the
  // zone text to the level. Returns what BootRace returns, so a test must check for null first.
  GameModeKelvoSimpleRace* BootWithZones(const std::string& zones) {
    source.race.loops = 1;
    source.race.opponents = 1;
    std::string spawners;
    for (int i = 0; i < 2; ++i) {
      spawners += "object(\"Spawner\", \"Start" + std::to_string(i) + "\") {\n  int(\"m_SpawnerID\", " +
                  std::to_string(i) + ")\n  position([" + std::to_string(2000 + i * 400) + ", 0, 2000])\n}\n";
    }
    return BootRace(0, FlatTerrain(10000.0f) + spawners + zones);
  }
  // Walks the module's objects on each call and returns the first accelerator with exactly this
  // name, or null. An object of another class that shares the name is passed over.
  CarAccelerator* Zone(const char* name) const {
    for (IGSObject* object : Module()->GetObjects()) {
      auto* zone = dynamic_cast<CarAccelerator*>(object);
      if (zone && std::string(zone->GetName()) == name) return zone;
    }
    return nullptr;
  }
};

// The extra fields go in verbatim ahead of the position, so each must be a whole line ending in a
// newline. With none the zone keeps its class defaults.
std::string ZoneText(const char* name, float x, float z, const std::string& fields = "") {
  return std::string("object(\"CarAccelerator\", \"") + name + "\") {\n" + fields + "  position([" +
         std::to_string(x) + ", 0, " + std::to_string(z) + "])\n}\n";
}

TEST_F(CarAcceleratorTest, LevelZoneKeepsDefaultsAndPushesAlongItsLeftVector) {
  ASSERT_NE(BootWithZones(ZoneText("Boost", 5000.0f, 5000.0f)), nullptr);
  CarAccelerator* zone = Zone("Boost");
  ASSERT_NE(zone, nullptr);
  EXPECT_FLOAT_EQ(zone->m_Radius, 1500.0f);
  EXPECT_FLOAT_EQ(zone->m_MaxSpeed, 155.0f);
  EXPECT_EQ(zone->m_CarAcceleratorPowerFunc, ECarAcceleratorPowerFunc::SQRT);
  EXPECT_EQ(zone->m_CarAcceleratorTarget, ECarAcceleratorTarget::PLAYER);
  EXPECT_TRUE(zone->m_Enabled);

  const vec3 centre = zone->GetWorldPosition();
  const vec3 push = CarAccelerator::ComputeAcceleration(centre, vec3(kUnitsPer100Kmh, 0.0f, 0.0f), false);
  EXPECT_NEAR(std::sqrt(Dot(push, push)), 621.5f, 0.5f);
  const vec3 left = zone->GetLeftVector();
  // Length and projection onto the left vector are both 621.5, which can only hold when the whole
  // push points along that vector.
  EXPECT_NEAR(Dot(push, left), 621.5f, 0.5f);
  // At rest, or for an AI car in a player zone, nothing.
  const vec3 rest = CarAccelerator::ComputeAcceleration(centre, vec3(0.0f, 0.0f, 0.0f), false);
  EXPECT_FLOAT_EQ(Dot(rest, rest), 0.0f);
  const vec3 ai = CarAccelerator::ComputeAcceleration(centre, vec3(kUnitsPer100Kmh, 0.0f, 0.0f), true);
  EXPECT_FLOAT_EQ(Dot(ai, ai), 0.0f);
  // A car exactly on the sphere is inside.
  const vec3 rim = CarAccelerator::ComputeAcceleration(centre + vec3(1500.0f, 0.0f, 0.0f),
                                                       vec3(kUnitsPer100Kmh, 0.0f, 0.0f), false);
  EXPECT_GT(Dot(rim, rim), 1.0f);
  const vec3 out = CarAccelerator::ComputeAcceleration(centre + vec3(1501.0f, 0.0f, 0.0f),
                                                       vec3(kUnitsPer100Kmh, 0.0f, 0.0f), false);
  EXPECT_FLOAT_EQ(Dot(out, out), 0.0f);
}

TEST_F(CarAcceleratorTest, FirstQualifyingZoneWinsAndStopToggleSwitchIt) {
  const std::string magnet = "  int(\"m_CarAcceleratorType\", 1)\n  int(\"m_CarAcceleratorPowerFunc\", 0)\n"
                             "  int(\"m_CarAcceleratorTarget\", 0)\n";
  ASSERT_NE(BootWithZones(ZoneText("Force", 5000.0f, 5000.0f) + ZoneText("Magnet", 5000.0f, 5000.0f, magnet)),
            nullptr);
  CarAccelerator* force = Zone("Force");
  CarAccelerator* pull = Zone("Magnet");
  ASSERT_NE(force, nullptr);
  ASSERT_NE(pull, nullptr);
  ASSERT_EQ(pull->m_CarAcceleratorType, ECarAcceleratorType::MAGNET);
  // Halfway out of the 1500 radius and offset along z only, so the magnet's pull must show up as a
  // negative z.
  const vec3 car = force->GetWorldPosition() + vec3(0.0f, 0.0f, 750.0f);
  const vec3 v(kUnitsPer100Kmh, 0.0f, 0.0f);
  // Only the first zone acts: the force zone, along its left vector.
  const vec3 first = CarAccelerator::ComputeAcceleration(car, v, false);
  EXPECT_NEAR(Dot(first, force->GetLeftVector()), std::sqrt(Dot(first, first)), 0.5f);
  // With it stopped the magnet pulls the car back to the centre (constant: f = 1).
  force->Stop();
  const vec3 second = CarAccelerator::ComputeAcceleration(car, v, false);
  // Worked out, -8000 * 2777.7779 * 0.02 / 1500 * 2 is about -592.6; the minus sign is the pull
  // from z + 750 back to the centre.
  EXPECT_NEAR(second.z, -8000.0f * kUnitsPer100Kmh * 0.02f / 1500.0f * 2.0f, 0.5f);
  // Toggle after stop: enabled again; start on an enabled zone changes nothing.
  force->Toggle();
  force->Start();
  EXPECT_TRUE(force->m_Enabled);
}

TEST_F(CarAcceleratorTest, ZoneCreatedAfterTheFirstQueryIsFound) {
  ASSERT_NE(BootWithZones(""), nullptr);
  const vec3 v(kUnitsPer100Kmh, 0.0f, 0.0f);
  // The order matters: this query on a level without zones builds the index first, so the later
  // zone is found only if the index takes in zones created afterwards.
  const vec3 none = CarAccelerator::ComputeAcceleration(vec3(3000.0f, 0.0f, 3000.0f), v, false);
  EXPECT_FLOAT_EQ(Dot(none, none), 0.0f);
  EXPECT_TRUE(CarAccelerator::IsIndexBuilt());
  auto* late = dynamic_cast<CarAccelerator*>(Module()->CreateObject(&CarAccelerator::s_RTTI, true, "Late"));
  ASSERT_NE(late, nullptr);
  late->SetWorldPosition(vec3(3000.0f, 0.0f, 3000.0f));
  // The query point is the new zone's centre and its fields are defaults, so the push equals the
  // one measured for the level-file zone.
  const vec3 found = CarAccelerator::ComputeAcceleration(vec3(3000.0f, 0.0f, 3000.0f), v, false);
  EXPECT_NEAR(std::sqrt(Dot(found, found)), 621.5f, 0.5f);
}

TEST_F(CarAcceleratorTest, ARaceCarMovingThroughAZoneIsPushedOnItsPhysicsSteps) {
  // A radius of 4000 around x 2200 covers both starting places, each 200 units from the centre, so
  // no car has to drive into the zone.
  const std::string all = "  int(\"m_CarAcceleratorTarget\", 0)\n  float(\"m_Radius\", 4000.0)\n";
  GameModeKelvoSimpleRace* mode = BootWithZones(ZoneText("Wide", 2200.0f, 2000.0f, all));
  ASSERT_NE(mode, nullptr);
  RaceCar* car = Player(mode);
  ASSERT_NE(car, nullptr);
  ASSERT_TRUE(car->HasPhysicsBind());
  for (int i = 0; i < 5; ++i) {
    // The velocity is set again before each frame because a zone gives a resting car nothing, and
    // the simulation may change the speed during a step.
    car->OdePhysicsBind()->SetBodyVelocity(car->m_hChassisBody, vec3(kUnitsPer100Kmh, 0.0f, 0.0f));
    Frames(1);
  }
  EXPECT_GT(Dot(car->m_AcceleratorAccel, car->m_AcceleratorAccel), 1.0f);
  EXPECT_GT(car->m_AcceleratorTimer, 2.5f);
}

}  // namespace
}  // namespace kelvo_test
