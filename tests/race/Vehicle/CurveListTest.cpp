// The curve tool and the shipped curve file: the file is what the tool makes
// of its list, the game reads every curve the cars ask for out of it, and
// the tool refuses curves the game could not read back.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/filesystem/fs.h"
#include "race/Vehicle/Curve.h"
#include "race/Vehicle/CurveManager.h"
#include "tests/support/TestDataDir.h"
#include "tools/CurveTool/CurveList.h"

namespace curve_list_test {
namespace {

// The two string literals are joined when compiling, so the test-data macro must be a literal. The
// path leads from the test data to the game's own data folder.
const std::string kDataDir = ZX_TEST_DATA_DIR "/../../data/Zephyrix";

// Reads in binary so that the bytes of the curve file come through unchanged. A file that cannot
// be opened gives an empty string, which the callers' checks then catch.
std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// What the car, the slip-curve loaders, the arcade set and the race car fetch.
const char* const kCurveNames[] = {
    "car_engine_torque_normal", "car_engine_torque_sport", "car_engine_torque_coeff", "engine_resistance_coeff",
    "car_max_turn_angle_tarmac", "car_max_turn_angle_loose", "car_turn_speed_tarmac", "car_turn_speed_loose",
    "wheel_turn_ratio", "tarmac_car_turn_speed_key", "loose_car_turn_speed_key_2WD", "loose_car_turn_speed_key_4WD",
    "car_brake_strength_key", "loose_slip_ratio_lat_by_long_modifier", "loose_slip_ratio_long_by_lat_modifier",
    "slope_slip", "loose_slip_ratio_long", "tarmac_slip_ratio_long", "tire_resistance_lat",
    "loose_slip_by_speed_modifier", "brake_strength", "engine_pressure_increase_curve", "engine_max_pressure_curve",
    "differ_accel_loose", "differ_accel_tarmac", "differ_speed", "differ_turning", "differ_slide",
    "digital_turning_help_time_loose", "digital_turning_help_time_tarmac", "digital_turning_help_speed_coeff_loose",
    "digital_turning_help_speed_coeff_tarmac", "air_resistance", "air_resistance_mod", "change_to_first_gear_time",
    "arcade_turn_speed_modifier", "engine_load_curve", "tarmac_slip_ratio_lat_by_long_modifier",
    "tarmac_slip_ratio_long_by_lat_modifier", "loose_slip_ratio_lat", "tarmac_slip_ratio_lat",
    "tarmac_slip_by_speed_modifier", "tarmac_slip_ratio_lat_by_long_modifier_arcade",
    "tarmac_slip_ratio_long_by_lat_modifier_arcade", "tarmac_slip_ratio_lat_arcade", "tarmac_slip_ratio_long_arcade",
    "car_engine_torque_slide_coeff", "car_max_ang_vel_y", "drift_power_transfer", "drive_glue"};

// Encodes the text list again and compares the result byte by byte with the shipped file, so an
// edit to the list without remaking the file fails here.
TEST(CurveListTest, TheShippedFileIsWhatTheToolMakesOfItsList) {
  std::vector<curve_tool::CurveRecord> curves;
  std::string errors;
  ASSERT_TRUE(curve_tool::ParseCurveList(ReadText(kDataDir + "/Data/curve_offroad.scr"), "curve_offroad.scr", curves,
                                         errors))
      << errors;
  // The list must hold as many curves as the names above. A curve added to one and not to the
  // other shows up at this line.
  EXPECT_EQ(curves.size(), std::size(kCurveNames));
  const std::vector<uint8_t> made = curve_tool::EncodeCurveFile(curves);
  const std::string shipped = ReadText(kDataDir + "/Data/curve_offroad.dat");
  // The sizes must match before the bytes are compared, because std::equal reads as many bytes
  // from the shipped data as the encoded one has and would run past the end of a shorter file.
  ASSERT_EQ(shipped.size(), made.size()) << "remake the file: cmake --build --preset release --target curve_data";
  EXPECT_TRUE(std::equal(made.begin(), made.end(), reinterpret_cast<const uint8_t*>(shipped.data())));
}

TEST(CurveListTest, TheGameFindsEveryCurveItAsksForInTheShippedFile) {
  // The manager is shared by the whole process, so it is reset on entry and again at the end.
  // Curves from another test cannot leak in, and these do not leak out.
  CurveManager::ResetForTests();
  const auto dir = test_support::MountTestDataDir("zx_curve_list", "", 2);
  ASSERT_TRUE(fs::add_source(kDataDir, 2));
  // The file name is set after the data folder is added and before the manager is fetched, so that
  // the curves come from the shipped file.
  CurveManager::SetCurveFileName("Data\\curve_offroad.dat");
  CurveManager* manager = CurveManager::Get();
  EXPECT_EQ(manager->GetCount(), static_cast<int>(std::size(kCurveNames)));
  for (const char* name : kCurveNames) {
    const Curve* curve = manager->GetCurve(name);
    ASSERT_NE(curve, nullptr) << name;
    // Two samples are the fewest a curve may have, the same lower limit that the tool sets.
    EXPECT_GE(curve->GetTable().size(), 2u) << name;
  }
  // The engine's torque shape stays positive over its whole speed range.
  const Curve* torque = manager->GetCurve("car_engine_torque_normal");
  // The step of 0.125 is exact in binary, so the sum reaches 1.0 without rounding and the end of
  // the range is tested too, nine values in all.
  for (float n = 0.0f; n <= 1.0f; n += 0.125f) EXPECT_GT(torque->GetValue(n), 0.3f) << n;
  CurveManager::ResetForTests();
  test_support::UnmountTestDataDir(dir);
}

TEST(CurveListTest, RefusesCurvesTheGameCouldNotReadBack) {
  // Each list must declare its two forms before it uses them. A curve takes its name, the sample
  // count, the lower and upper x and the lower and upper y; its points follow in braces.
  const std::string header = "!curve(s, i, f, f, f, f)\n!point(f, f)\n";
  struct Case {
    const char* what;
    std::string body;
    const char* fault;
  };
  // The sample count has limits on both sides, as 1 and 70000 are both refused. Points must go up
  // in x, so a point at 1 followed by one at 0 fails whatever their heights.
  const Case cases[] = {
      {"inverted x range", "curve(\"a\", 8, 1, 0, 0, 1) { point(0, 0) }", "inverted range"},
      {"inverted y range", "curve(\"a\", 8, 0, 1, 2, 1) { point(0, 0) }", "inverted range"},
      {"one sample", "curve(\"a\", 1, 0, 1, 0, 1) { point(0, 0) }", "sample count"},
      {"too many samples", "curve(\"a\", 70000, 0, 1, 0, 1) { point(0, 0) }", "sample count"},
      {"no points", "curve(\"a\", 8, 0, 1, 0, 1) {\n}", "points"},
      {"descending points", "curve(\"a\", 8, 0, 1, 0, 1) { point(1, 0)\n point(0, 1) }", "ascending"},
      {"no name", "curve(\"\", 8, 0, 1, 0, 1) { point(0, 0) }", "name"},
      {"a name twice", "curve(\"a\", 8, 0, 1, 0, 1) { point(0, 0) }\ncurve(\"A\", 8, 0, 1, 0, 1) { point(0, 0) }\n"
                        "curve(\"a\", 8, 0, 1, 0, 1) { point(0, 0) }", "listed twice"},
      {"a text that does not parse", "curve(\"a\", 8, 0, 1, 0", "does not parse"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The list and the error text are new for each case, so a message left by one case cannot
    // satisfy the next.
    std::vector<curve_tool::CurveRecord> curves;
    std::string errors;
    EXPECT_FALSE(curve_tool::ParseCurveList(header + c.body + "\n", "list.scr", curves, errors));
    EXPECT_NE(errors.find(c.fault), std::string::npos) << errors;
  }
  std::vector<curve_tool::CurveRecord> curves;
  std::string errors;
  // Equal limits do not count as inverted, and two samples are enough. The one point at height 5
  // lies outside the empty range from 0 to 0, and the curve is accepted all the same.
  EXPECT_TRUE(curve_tool::ParseCurveList(header + "curve(\"a\", 2, 0, 0, 0, 0) { point(0, 5) }\n", "list.scr", curves,
                                         errors))
      << "a single point over an empty range is a flat curve: " << errors;
}

}  // namespace
}  // namespace curve_list_test
