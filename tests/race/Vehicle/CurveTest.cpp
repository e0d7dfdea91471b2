// Tuning curves: the binary curve file as the manager reads it, the sorted
// list it hands curves out of, and the spline with its sampled table.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "platform/filesystem/crash_log.h"
#include "platform/filesystem/fs_file.h"
#include "race/Vehicle/Curve.h"
#include "race/Vehicle/CurveManager.h"
#include "tests/support/TestDataDir.h"

namespace curve_test {
namespace {

using Points = std::vector<std::pair<float, float>>;

// The casts keep only the low 16 bits, so a name length or count passed here must not exceed
// 65535, which goes out as FF FF.
void PutU16(std::vector<uint8_t>& out, unsigned value) {
  out.push_back(static_cast<uint8_t>(value >> 8));
  out.push_back(static_cast<uint8_t>(value));
}

// Copying the bits through memcpy gives the exact IEEE pattern, NaN and infinity included, and the
// shifts 24, 16, 8, 0 emit the highest byte first: 0.5f is 0x3F000000 and goes out as 3F 00 00 00.
// The shift has to be signed, because the loop ends when it reaches -8.
void PutFloat(std::vector<uint8_t>& out, float value) {
  uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof(bits));
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(bits >> shift));
}

// One record as the file holds it; the range runs over the points unless given.
std::vector<uint8_t> Record(const std::string& name, const Points& points, unsigned samples = 8,
                            std::vector<float> range = {}, uint8_t type = 1) {
  // This default reads the first and last point, so a record without points must bring its own
  // range. The x bounds come out the right way round only if the points ascend; kLine gives 0, 3,
  // 0, 100.
  if (range.empty()) range = {points.front().first, points.back().first, 0.0f, 100.0f};
  // The braces make a vector of one byte holding the type; parentheses would make one of that many
  // zero bytes.
  std::vector<uint8_t> out{type};
  PutU16(out, static_cast<unsigned>(name.size()));
  out.insert(out.end(), name.begin(), name.end());
  PutU16(out, samples);
  // The order in the file is lowest x, highest x, lowest y, highest y, which is how the tests
  // below spell an inverted range.
  for (float value : range) PutFloat(out, value);
  PutU16(out, static_cast<unsigned>(points.size()));
  for (const auto& [x, y] : points) {
    PutFloat(out, x);
    PutFloat(out, y);
  }
  return out;
}

// Records follow each other with no header or count in front, so joining nothing gives an empty
// file and the reader learns of the end only by running out of bytes.
std::vector<uint8_t> Join(std::initializer_list<std::vector<uint8_t>> records) {
  std::vector<uint8_t> out;
  for (const auto& record : records) out.insert(out.end(), record.begin(), record.end());
  return out;
}

// Collinear on y = 10x, so a test can tell the exact value wherever the spline keeps to the line.
const Points kLine = {{0, 0}, {1, 10}, {2, 20}, {3, 30}};

class CurveTest : public ::testing::Test {
 protected:
  // The manager reads its file once and is then kept, so one left over from another test has to go
  // before this test writes its own file.
  void SetUp() override {
    CurveManager::ResetForTests();
    dir_ = test_support::MountTestDataDir("zx_curves", "data", 2);
  }
  void TearDown() override {
    CurveManager::ResetForTests();
    test_support::UnmountTestDataDir(dir_);
  }
  // The path is taken below the mounted "data" folder. The stream is a temporary that closes at
  // the end of its statement, so the bytes are on disk before a manager is asked to read them.
  void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    const std::filesystem::path full = dir_ / "data" / path;
    std::filesystem::create_directories(full.parent_path());
    std::ofstream(full, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
  }
  // The manager over a default-named file holding these bytes.
  CurveManager* Load(const std::vector<uint8_t>& bytes) {
    // This takes effect only while no manager exists, since Get reads the file on creation. A test
    // that loads twice therefore calls ResetForTests in between, or it would get the first list
    // back.
    WriteFile("Data/curve.dat", bytes);
    return CurveManager::Get();
  }
  static std::vector<std::string> Names(const CurveManager* manager) {
    std::vector<std::string> names;
    for (int i = 0; i < manager->GetCount(); ++i) names.emplace_back(manager->GetAt(i)->GetName().c_str());
    return names;
  }
  std::filesystem::path dir_;
};

TEST_F(CurveTest, ReadsARecordByteForByteBigEndian) {
  // "ab", 4 samples, x 0.5 .. 2, y -1 .. 3, points (0.5, 1) and (2, -0.25).
  const std::vector<uint8_t> bytes = {
      0x01, 0x00, 0x02, 'a',  'b',  0x00, 0x04, 0x3F, 0x00, 0x00, 0x00, 0x40, 0x00, 0x00, 0x00, 0xBF, 0x80, 0x00, 0x00,
      0x40, 0x40, 0x00, 0x00, 0x00, 0x02, 0x3F, 0x00, 0x00, 0x00, 0x3F, 0x80, 0x00, 0x00, 0x40, 0x00, 0x00, 0x00, 0xBE,
      0x80, 0x00, 0x00};
  CurveManager* manager = Load(bytes);
  ASSERT_EQ(manager->GetCount(), 1);
  // Asking for "AB" while the record says "ab" also checks that the look-up ignores case. The cast
  // is needed for the point accessors used below.
  auto* curve = dynamic_cast<CurveSpline*>(manager->GetCurve("AB"));
  ASSERT_NE(curve, nullptr);
  EXPECT_EQ(curve->GetSampleCount(), 4);
  EXPECT_EQ(curve->GetMinY(), -1.0f);
  EXPECT_EQ(curve->GetMaxY(), 3.0f);
  ASSERT_EQ(curve->GetPointCount(), 2) << "the file's points replace the three a new spline starts with";
  EXPECT_EQ(curve->GetPointX(0), 0.5f);
  EXPECT_EQ(curve->GetPointY(0), 1.0f);
  EXPECT_EQ(curve->GetPointX(1), 2.0f);
  EXPECT_EQ(curve->GetPointY(1), -0.25f);
  EXPECT_EQ(curve->GetTable().size(), 4u) << "sampled once after reading";
  EXPECT_STREQ(curve->GetTypeName(), "SPLINE");
}

TEST_F(CurveTest, ListsCurvesSortedByFoldedNameAndFindsTheFirstMatch) {
  struct Case {
    // The last field is the place in fileOrder, not in the sorted list, with -1 for a name that
    // must not be found. In the third case "B" is asked for: "b" is listed second but was record 0
    // of the file, so 0 is expected.
    std::vector<std::string> fileOrder;
    std::vector<std::string> listed;
    const char* asked;
    int fileIndexFound;
  };
  const Case cases[] = {
      {{}, {}, "a", -1},
      {{"only"}, {"only"}, "ONLY", 0},
      {{"b", "A", "c"}, {"A", "b", "c"}, "B", 0},
      // Equal names never trade places with each other: the file's order stands.
      {{"X", "x", "A"}, {"A", "x", "X"}, "X", 1},
      // "_" sorts before the letters once they are folded to lower case.
      {{"b", "_z", "B_"}, {"_z", "b", "B_"}, "b_", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.fileOrder));
    // Without this the second case would still see the list read for the first.
    CurveManager::ResetForTests();
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i < c.fileOrder.size(); ++i) {
      // Each record's first y tells which record of the file it was.
      const auto record = Record(c.fileOrder[i], {{0, static_cast<float>(i)}, {1, 1}});
      bytes.insert(bytes.end(), record.begin(), record.end());
    }
    CurveManager* manager = Load(bytes);
    EXPECT_EQ(Names(manager), c.listed);
    Curve* found = manager->GetCurve(c.asked);
    if (c.fileIndexFound < 0) {
      EXPECT_EQ(found, nullptr);
      continue;
    }
    ASSERT_NE(found, nullptr);
    // At x = 0 the spline sits on its first point, whose y was set to the record's index, so the
    // value names the record that was found.
    EXPECT_EQ(found->Evaluate(0.0f), static_cast<float>(c.fileIndexFound));
  }
}

// The third record's x range runs from 3 down to 0. Reading leaves at once without the final sort,
// so the list keeps the file's order b, a; "a" is still found, which means the look-up must not
// count on a sorted list. The record "c" behind the bad one is not reached.
TEST_F(CurveTest, AnInvertedRangeEndsReadingUnsortedAndTheCurvesBeforeItStay) {
  CurveManager* manager = Load(Join({Record("b", kLine), Record("a", kLine),
                                     Record("bad", kLine, 8, {3, 0, 0, 1}), Record("c", kLine)}));
  EXPECT_EQ(Names(manager), (std::vector<std::string>{"b", "a"}));
  EXPECT_NE(manager->GetCurve("a"), nullptr);
  EXPECT_EQ(manager->GetCurve("c"), nullptr);
  CurveManager::ResetForTests();
  // Here x runs properly from 0 to 3, but y runs from 5 down to 1.
  manager = Load(Join({Record("a", kLine), Record("bad", kLine, 8, {0, 3, 5, 1})}));
  EXPECT_EQ(Names(manager), (std::vector<std::string>{"a"})) << "an inverted y range too";
}

TEST_F(CurveTest, ARecordTheReaderCannotUseEndsReadingWithOneLogLineAndKeepsTheEarlierCurves) {
  std::vector<uint8_t> cut = Record("cut", kLine);
  // Three bytes less leave the last y with one of its four bytes.
  for (int i = 0; i < 3; ++i) cut.pop_back();
  // The length field promises nine characters and only two follow.
  std::vector<uint8_t> cutName = {1, 0x00, 0x09, 'c', 'u'};
  // A cut record ends the file; the others have a good record after them.
  struct Case {
    const char* what;
    std::vector<uint8_t> record;
  };
  const std::vector<uint8_t> late = Record("late", kLine);
  // The "late" record is good, so if the reader skipped a bad record instead of stopping, "late"
  // would turn up among the names and fail the case. The empty spline passes its range by hand
  // because Record cannot derive one from no points.
  const Case cases[] = {
      {"a record of another type", Join({Record("odd", kLine, 8, {}, 2), late})},
      {"a record cut in its points", cut},
      {"a record cut in its name", cutName},
      {"one sample", Join({Record("one", kLine, 1), late})},
      {"no sample", Join({Record("none", kLine, 0), late})},
      {"a spline without points", Join({Record("empty", {}, 8, {0, 1, 0, 1}), late})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CurveManager::ResetForTests();
    fs::crashlog::Capture log;
    // "z" stands before "y" in the file and the list is expected as y, z: unlike after an inverted
    // range, the curves read so far are still sorted.
    CurveManager* manager = Load(Join({Record("z", kLine), Record("y", kLine), c.record}));
    EXPECT_EQ(Names(manager), (std::vector<std::string>{"y", "z"}));
    EXPECT_EQ(log.lines().size(), 1u) << log.text();
    EXPECT_NE(log.text().find("CurveManager"), std::string::npos);
  }
}

// A doctored curve (a torque of -1e19) would make a car finish a race in a
// second: the whole file is refused, as for an inverted range.
TEST_F(CurveTest, AValueNoCurveCanMeanRefusesTheFile) {
  // A NaN fails every ordered comparison, so a limit check written as "greater than the bound"
  // would let it pass. These cases hold the reader to rejecting it.
  const float kNaN = std::numeric_limits<float>::quiet_NaN();
  const float kInf = std::numeric_limits<float>::infinity();
  const struct {
    const char* what;
    std::vector<uint8_t> record;
  } cases[] = {
      {"a point's y of -1e19", Record("torque", {{0, 0}, {1, -1e19f}}, 8, {0, 1, -1e20f, 1})},
      {"a point's x of 1e7", Record("torque", {{0, 0}, {1e7f, 1}}, 8, {0, 1, 0, 1})},
      {"a NaN point", Record("torque", {{0, kNaN}, {1, 1}}, 8, {0, 1, 0, 1})},
      {"an infinite range", Record("torque", kLine, 8, {0, kInf, 0, 1})},
      {"a range of -1e19", Record("torque", kLine, 8, {0, 3, -1e19f, 1})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CurveManager::ResetForTests();
    fs::crashlog::Capture log;
    CurveManager* manager = Load(Join({Record("a", kLine), c.record, Record("b", kLine)}));
    // Reading ends at the bad record: "a", read before it, stays in the list, and "b" behind it is
    // not reached.
    EXPECT_EQ(Names(manager), (std::vector<std::string>{"a"}));
    EXPECT_EQ(manager->GetCurve("torque"), nullptr);
    EXPECT_NE(log.text().find("holds a value no curve can mean"), std::string::npos) << log.text();
  }
  CurveManager::ResetForTests();
  // Together with the refused x of 1e7 above, this pins the limit from both sides: an x of 50000
  // and a y of 40000 either way must still load.
  CurveManager* manager = Load(Record("big", {{0, -40000}, {50000, 40000}}, 8, {0, 50000, -40000, 40000}));
  EXPECT_NE(manager->GetCurve("big"), nullptr) << "the largest authored values stay well inside";
}

// The counts a file holds ask for tables nothing in it backs: the tables of
// one file stay within a bound, and reading stops at the curve past it.
TEST_F(CurveTest, ManyCurvesAtTheLargestSampleCountStopAtTheFilesBound) {
  std::vector<uint8_t> bytes;
  for (int i = 0; i < 40; ++i) {
    const auto record = Record("c" + std::to_string(i), kLine, 65535);
    bytes.insert(bytes.end(), record.begin(), record.end());
  }
  fs::crashlog::Capture log;
  CurveManager* manager = Load(bytes);
  EXPECT_EQ(manager->GetCount(), 16) << "16 tables of 65535 fit in 2^20 samples, a 17th does not";
  EXPECT_EQ(log.lines().size(), 1u) << log.text();
  EXPECT_NE(log.text().find("samples; reading stops there"), std::string::npos);
}

// Sorting stays n log n: 200,000 curves in reverse order (a quadratic sort
// takes minutes on them), with the duplicates kept in file order.
TEST_F(CurveTest, AFileOfManyCurvesSortsInOrderKeepingTheFilesOrderOfEqualNames) {
  // Two samples per curve, the fewest the reader accepts, make 400,000 in all and stay under the
  // bound of 2^20 samples per file. A count above 524,288 would be cut short by that bound instead
  // of testing the sort.
  constexpr int kCount = 200000;
  std::vector<uint8_t> bytes;
  for (int i = kCount - 1; i >= 0; --i) {
    char name[16];
    // Halving i gives each name to two neighbouring records: i = 1 and i = 0 both become
    // "k0000000". The zero padding makes text order equal number order.
    std::snprintf(name, sizeof(name), "k%07d", i / 2);
    // The first y is 0 for an odd i and 1 for an even one, which is what tells the two curves of
    // one name apart after sorting.
    const auto record = Record(name, {{0, static_cast<float>(i % 2 == 0)}, {1, 1}}, 2);
    bytes.insert(bytes.end(), record.begin(), record.end());
  }
  CurveManager* manager = Load(bytes);
  ASSERT_EQ(manager->GetCount(), kCount);
  for (int i = 0; i + 1 < kCount; ++i) {
    // A plain strcmp is enough here, as the names are lower case already and folding changes
    // nothing.
    ASSERT_LE(std::strcmp(manager->GetAt(i)->GetName().c_str(), manager->GetAt(i + 1)->GetName().c_str()), 0) << i;
  }
  // Of each pair the odd one came first in the file.
  EXPECT_EQ(manager->GetAt(0)->Evaluate(0.0f), 0.0f);
  EXPECT_EQ(manager->GetAt(1)->Evaluate(0.0f), 1.0f);
}

TEST_F(CurveTest, TheFileIsReadOnceUnderTheNameSetBeforeTheManagerExists) {
  // Both files exist with one differently named curve each, so the curve that is found shows which
  // file was read.
  WriteFile("Data/curve_offroad.dat", Record("offroad", kLine));
  WriteFile("Data/curve.dat", Record("plain", kLine));
  EXPECT_STREQ(CurveManager::GetCurveFileName(), "Data\\curve.dat");
  CurveManager::SetCurveFileName("Data\\curve_offroad.dat");
  CurveManager* manager = CurveManager::Get();
  EXPECT_NE(manager->GetCurve("offroad"), nullptr);
  CurveManager::SetCurveFileName("Data\\curve.dat");
  EXPECT_STREQ(CurveManager::GetCurveFileName(), "Data\\curve_offroad.dat") << "too late: the file was read";
  EXPECT_EQ(CurveManager::Get(), manager);
  EXPECT_EQ(manager->GetCurve("plain"), nullptr);

  // Dropping the manager makes the file name settable again; otherwise the next call would be
  // ignored like the one above.
  CurveManager::ResetForTests();
  CurveManager::SetCurveFileName("Data\\missing.dat");
  EXPECT_EQ(CurveManager::Get()->GetCount(), 0) << "a missing file leaves the manager empty";
  EXPECT_EQ(CurveManager::Get()->GetCurve("offroad"), nullptr);
}

TEST_F(CurveTest, TheListTakesACurveOnceAndResamplesEveryCurveByItsOwnCount) {
  CurveManager* manager = Load(Record("read", kLine, 4));
  // Made with new because the list owns what it is given until the curve is removed.
  auto* added = new CurveSpline;
  added->SetName("Added");
  manager->Add(added);
  manager->Add(added);
  manager->Add(nullptr);
  ASSERT_EQ(manager->GetCount(), 2);
  // "Added" would sort before "read", yet it sits at 1: Add appends and does not sort. The second
  // Add of the same pointer and the null one leave the count at 2.
  EXPECT_EQ(manager->IndexOf("added"), 1);
  EXPECT_EQ(manager->GetAt(2), nullptr);
  EXPECT_EQ(manager->GetAt(-1), nullptr);
  EXPECT_TRUE(added->GetTable().empty()) << "nothing to look up before sampling";
  manager->GetCurve("read")->SetSampleCount(6);
  manager->ResampleAll();
  EXPECT_EQ(added->GetTable().size(), 10u) << "a new spline's own count";
  EXPECT_EQ(manager->GetCurve("read")->GetTable().size(), 6u);
  EXPECT_EQ(manager->GetCurves().size(), 2u);
  // An index past the end is ignored. RemoveAt takes the curve out without destroying it, so the
  // pointer stays valid and the test has to free it.
  manager->RemoveAt(5);
  manager->RemoveAt(1);
  EXPECT_EQ(manager->GetCount(), 1);
  delete added;  // the list no longer owns it
}

TEST_F(CurveTest, TheSplineIsACatmullRomCurveClampedAtItsEnds) {
  CurveSpline line;
  // A new spline starts with three points. Removing index 0 three times empties it, since the rest
  // move down each time.
  for (int i = 0; i < 3; ++i) line.RemovePoint(0);
  for (const auto& [x, y] : kLine) line.AddPoint(x, y);
  // Inside, the segment through collinear points stays on the line; the
  // first segment bends, its missing neighbour being the first point again.
  const std::pair<float, float> cases[] = {{-5, 0}, {0, 0}, {1.5f, 15}, {2.5f, 25.625f}, {0.5f, 4.375f}, {3, 30}, {9, 30}};
  for (const auto& [x, expected] : cases) EXPECT_FLOAT_EQ(line.Evaluate(x), expected) << "x " << x;

  // Before the second point the first one stands in for the missing neighbour:
  // p0 = p1 = 0, p2 = 1, p3 = 0 at t = 0.5.
  CurveSpline hump;
  for (int i = 0; i < 3; ++i) hump.RemovePoint(0);
  for (const auto& [x, y] : Points{{0, 0}, {1, 1}, {2, 0}}) hump.AddPoint(x, y);
  // By the same midpoint weights only p2 counts: 9 / 16 = 0.5625.
  EXPECT_FLOAT_EQ(hump.Evaluate(0.5f), 0.5625f);
}

TEST_F(CurveTest, SamplingStepsByAnNthOfTheRangeWhileTheLookUpSpreadsOverNMinusOne) {
  CurveManager* manager = Load(Record("two", {{0, 0}, {1, 10}}, 2, {0, 1, 0, 10}));
  Curve* curve = manager->GetCurve("two");
  ASSERT_NE(curve, nullptr);
  // Samples at x = 0 and x = 0.5 only; the spline is 5 at 0.5.
  ASSERT_EQ(curve->GetTable().size(), 2u);
  EXPECT_FLOAT_EQ(curve->GetTable()[0], 0.0f);
  EXPECT_FLOAT_EQ(curve->GetTable()[1], 5.0f);
  // With two samples the look-up places x = 0.25 a quarter of the way from sample 0 to sample 1,
  // giving 1.25, although sample 1 was taken at x = 0.5. The table is thus read stretched over the
  // whole range, and changing either spacing alone would shift the looked-up values.
  EXPECT_FLOAT_EQ(curve->GetValue(0.25f), 0.75f * 0.0f + 0.25f * 5.0f);
  EXPECT_FLOAT_EQ(curve->GetValue(1.0f), 5.0f) << "the last sample, not the curve's end value 10";
  EXPECT_FLOAT_EQ(curve->GetValue(7.0f), 5.0f);
  EXPECT_FLOAT_EQ(curve->GetValue(-1.0f), 0.0f);
}

TEST_F(CurveTest, PointEditingKeepsAscendingXAndIgnoresIndexesOutsideThePoints) {
  CurveSpline spline;  // (0, 0), (0.5, 0.5), (1, 1)
  EXPECT_STREQ(spline.GetName().c_str(), "curve");
  // A point of equal x goes in front of the one already there, so after both additions the y
  // values run 0, 7, 0.5, 1, 2.
  spline.AddPoint(0.5f, 7.0f);
  spline.AddPoint(2.0f, 2.0f);
  ASSERT_EQ(spline.GetPointCount(), 5);
  EXPECT_EQ(spline.GetPointY(1), 7.0f) << "inserted before the first point of equal x";
  EXPECT_EQ(spline.GetPointY(2), 0.5f);
  CurveSpline pair;
  for (int i = 0; i < 3; ++i) pair.RemovePoint(0);
  pair.AddPoint(0.0f, 0.0f);
  pair.AddPoint(0.0f, 10.0f);
  // The point added last is now at index 0 with y = 10, and both lie 5 away from (0, 5). A tie
  // must not replace the nearest point found so far.
  ASSERT_EQ(pair.FindNearestPoint(0.0, 5.0), 0) << "the first of two equally near points wins";
  EXPECT_EQ(pair.GetPointY(0), 10.0f);
  // With five points, 5 is the first index past the end. None of these three calls may change
  // anything.
  spline.RemovePoint(5);
  spline.RemovePoint(-1);
  spline.SetPoint(9, 1.0f, 1.0f);
  EXPECT_EQ(spline.GetPointCount(), 5);
  spline.RemovePoint(1);
  EXPECT_EQ(spline.GetPointY(1), 0.5f);
  // With x = -1 the point is still the lowest, so it keeps index 0.
  EXPECT_EQ(spline.SetPoint(0, -1.0f, 3.0f), 0);
  EXPECT_EQ(spline.GetPointX(0), -1.0f);
  CurveSpline none;
  for (int i = 0; i < 3; ++i) none.RemovePoint(0);
  EXPECT_EQ(none.FindNearestPoint(0.0, 0.0), -1);
}

}  // namespace
}  // namespace curve_test
