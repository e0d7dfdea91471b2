// Vehicle descriptions: the authored car reads as the physics wants it, bad
// descriptions fail whole with a line in the crash log, bare names live in
// the vehicle folder.

#include "platform/engine/physics/physics_vehicle.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/filesystem/crash_log.h"

namespace engine_test {
namespace {

// Keywords are declared with their parameter types before the body uses them. horn is declared
// too, so the horn(1) case below is not refused merely for lacking a declaration.
constexpr const wchar_t* kVehicleHead =
    L"!chassis(f)\n!box(v3, v3)\n!rider(f, v3, v3)\n!wheel(v3, f, f)\n!suspension(f, f, f)\n!horn(i)\n";
// Hubs run front left, front right, rear left, rear right, each with radius 5 and mass 2. A case
// that puts this block beside one more wheel therefore has five.
constexpr const wchar_t* kVehicleWheels =
    L"wheel([1, 0, 1], 5.0, 2.0) wheel([-1, 0, 1], 5.0, 2.0) wheel([1, 0, -1], 5.0, 2.0) "
    L"wheel([-1, 0, -1], 5.0, 2.0)\n";

// Joins the head to a test body and hands the text to the loader under the name test.phx, which is
// the name the log check in the failure test looks for. The body must not declare the keywords
// again.
bool ParseVehicle(const std::wstring& body, SVehicleDescription& out) {
  const std::wstring text = std::wstring(kVehicleHead) + body;
  return engine::LoadVehicleDescriptionFromText(text.c_str(), text.size(), "test.phx", out);
}

TEST(PhysicsVehicleTest, TheAuthoredCarHasAChassisARiderAndFourWheelsInWheelOrder) {
  SVehicleDescription car;
  // This reads the game's own data file, not a test copy, so an edit to Car.phx that changes its
  // rider, wheel count or wheel order shows up here.
  ASSERT_TRUE(engine::LoadVehicleDescription(ZX_TEST_DATA_DIR "/../../data/Zephyrix/Data/Physics/Vehicle/Car.phx", car));
  EXPECT_GT(car.chassisMass, 0.0f);
  EXPECT_TRUE(car.hasRider);
  // Fatal on purpose: the lines below index the wheels, which would read past the end of a shorter
  // vector.
  ASSERT_EQ(car.wheels.size(), 4u);
  // Front left is +x (left) and +z (forward); the right-hand wheels mirror it.
  EXPECT_GT(car.wheels[0].hub.x, 0.0f);
  EXPECT_GT(car.wheels[0].hub.z, 0.0f);
  // Compared exactly: front right must be front left with x negated and the same y and z.
  EXPECT_EQ(car.wheels[1].hub, vec3(-car.wheels[0].hub.x, car.wheels[0].hub.y, car.wheels[0].hub.z));
  EXPECT_LT(car.wheels[2].hub.z, 0.0f);
  EXPECT_GT(car.suspensionTravel, 0.0f);

  SVehicleDescription generic;
  // A second shipped description, without a rider, shows that the rider is optional while the four
  // wheels are still read.
  ASSERT_TRUE(engine::LoadVehicleDescription(
      ZX_TEST_DATA_DIR "/../../data/Zephyrix/Data/Physics/Generic/ODEPhysicsVehicle.scr", generic));
  EXPECT_FALSE(generic.hasRider);
  EXPECT_EQ(generic.wheels.size(), 4u);
}

TEST(PhysicsVehicleTest, ABadDescriptionFailsWholeAndSaysWhy) {
  const std::wstring box = L"chassis(100.0) box([-1, 0, -1], [1, 1, 1])\n";
  SVehicleDescription good;
  // The baseline for the cases below: this box, these wheels and this suspension load together, so
  // a case that alters one value fails because of that value.
  ASSERT_TRUE(ParseVehicle(box + kVehicleWheels + L"suspension(0.5, 0.001, 10.0)", good));
  EXPECT_FLOAT_EQ(good.suspensionErp, 0.5f);
  EXPECT_FALSE(good.hasRider);
  // The centre is the middle of the box: from [-1, 0, -1] to [1, 1, 1] gives (0, 0.5, 0).
  EXPECT_EQ(engine::VehicleChassisCentre(good), vec3(0, 0.5f, 0));

  // Each body goes through ParseVehicle, so it holds only what follows the declarations. The name
  // is printed with a failure to tell which case broke.
  const struct {
    const char* why;
    std::wstring body;
  } cases[] = {
      {"no chassis mass", L"box([-1, 0, -1], [1, 1, 1])\n" + std::wstring(kVehicleWheels)},
      {"no box", L"chassis(100.0)\n" + std::wstring(kVehicleWheels)},
      {"three wheels", box + L"wheel([1, 0, 1], 5.0, 2.0) wheel([-1, 0, 1], 5.0, 2.0) wheel([1, 0, -1], 5.0, 2.0)"},
      {"five wheels", box + kVehicleWheels + L"wheel([0, 0, 0], 5.0, 2.0)"},
      {"a box inside out", L"chassis(100.0) box([1, 0, -1], [-1, 1, 1])\n" + std::wstring(kVehicleWheels)},
      {"a wheel without radius", box + L"wheel([0, 0, 0], 0.0, 2.0)" + kVehicleWheels},
      {"no error reduction", box + kVehicleWheels + L"suspension(0.0, 0.001, 10.0)"},
      {"error reduction above 1", box + kVehicleWheels + L"suspension(1.5, 0.001, 10.0)"},
      {"no travel", box + kVehicleWheels + L"suspension(0.5, 0.001, 0.0)"},
      {"two riders", box + kVehicleWheels + L"rider(1.0, [0, 0, 0], [1, 1, 1]) rider(1.0, [0, 0, 0], [1, 1, 1])"},
      {"an unknown keyword", box + kVehicleWheels + L"horn(1)"},
      {"a text that does not parse", box + L"wheel("},
      // Finite but beyond anything the solver can step; the text has no
      // exponent form, so huge and tiny values come written out.
      {"a chassis of 1e30 kg", L"chassis(1000000000000000000000000000000.0) box([-1, 0, -1], [1, 1, 1])\n" +
                                   std::wstring(kVehicleWheels)},
      {"a chassis of 1e-45 kg", L"chassis(0.000000000000000000000000000000000000000000001) box([-1, 0, -1], [1, 1, 1])\n" +
                                    std::wstring(kVehicleWheels)},
      {"a chassis of INT_MAX kg", L"chassis(2147483647) box([-1, 0, -1], [1, 1, 1])\n" + std::wstring(kVehicleWheels)},
      {"a chassis of INT_MIN kg", L"chassis(-2147483648) box([-1, 0, -1], [1, 1, 1])\n" + std::wstring(kVehicleWheels)},
      {"a box of 1e30", L"chassis(100.0) box([-1, 0, -1], [1000000000000000000000000000000.0, 1, 1])\n" +
                            std::wstring(kVehicleWheels)},
      {"a wheel of 1e30 kg", box + L"wheel([0, 0, 0], 5.0, 1000000000000000000000000000000.0)" + kVehicleWheels},
      {"a hub 1e30 away", box + L"wheel([1000000000000000000000000000000.0, 0, 0], 5.0, 2.0)" + kVehicleWheels},
      {"a rider of 1e-45 kg", box + kVehicleWheels +
                                  L"rider(0.000000000000000000000000000000000000000000001, [0, 0, 0], [1, 1, 1])"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    // Made anew for each case, so a line logged for an earlier case cannot satisfy the check
    // below.
    fs::crashlog::Capture log;
    SVehicleDescription out;
    // A marker value: a loader that filled the output before finishing its checks would overwrite
    // the 42.
    out.chassisMass = 42.0f;
    EXPECT_FALSE(ParseVehicle(c.body, out));
    EXPECT_FLOAT_EQ(out.chassisMass, 42.0f) << "the output is left alone";
    EXPECT_NE(log.text().find("[LoadVehicleDescription] test.phx"), std::string::npos) << log.text();
  }
}

TEST(PhysicsVehicleTest, BareNamesAreLookedUpInTheVehicleFolder) {
  // A name without a folder gets the vehicle folder put in front; one that already has a folder
  // comes back unchanged.
  EXPECT_EQ(engine::VehicleDescriptionPath("Car.phx"), "Data/Physics/Vehicle/Car.phx");
  EXPECT_EQ(engine::VehicleDescriptionPath("Data/Physics/Generic/ODEPhysicsVehicle.scr"),
            "Data/Physics/Generic/ODEPhysicsVehicle.scr");
  // A backslash counts as a folder separator too, and is not turned into a slash.
  EXPECT_EQ(engine::VehicleDescriptionPath("Mods\\Buggy.phx"), "Mods\\Buggy.phx");
}

}  // namespace
}  // namespace engine_test
