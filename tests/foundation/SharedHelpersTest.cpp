// The small helpers many areas call by name: their argument order and tie
// rules are what callers rely on.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "foundation/SharedHelpers.h"
#include "platform/filesystem/crash_log.h"
#include "foundation/qrv_algorithm.h"
#include "foundation/qrv_hash_map.h"
#include "foundation/qrv_string.h"

namespace {

TEST(SharedHelpersTest, TheStringHashSignExtendsEveryByte) {
  struct Case {
    const char* text;
    uint32_t hash;
  };
  for (const Case& c : {Case{"", 0x100001u}, Case{"a", 0x2100040u}, Case{"abc", 0xC6110C01u}}) {
    EXPECT_EQ(qrv::string(c.text).hash(), c.hash) << c.text;
  }
  EXPECT_EQ(qrv::string().hash(), 0x100001u) << "a string without a buffer hashes as the empty text";
  const char high[] = {static_cast<char>(0xE9), 0};
  EXPECT_EQ(qrv::string(high).hash(), (0x100001u * 33u) ^ 0xFFFFFFE9u);
  EXPECT_EQ(qrv::string("abc").hash(), qrv::string_hash("abc")) << "the member and the map's hash agree";
}

TEST(SharedHelpersTest, CrossProductTakesTheSecondOperandFirst) {
  vec3 out;
  CrossProduct(out, vec3(0, 1, 0), vec3(0, 0, 1));
  EXPECT_EQ(out, Cross(vec3(0, 0, 1), vec3(0, 1, 0))) << "(up, v) gives v x up";
  EXPECT_EQ(out, vec3(-1, 0, 0));
  vec3 aliased(1, 0, 0);
  CrossProduct(aliased, aliased, vec3(0, 1, 0));
  EXPECT_EQ(aliased, vec3(0, 0, -1)) << "the output may be an operand";
}

TEST(SharedHelpersTest, ClampTestsTheLowerBoundFirstAndMinReturnsTheSecondOnATie) {
  struct Case {
    float value, min, max, expected;
  };
  for (const Case& c : {Case{-1, 0, 1, 0}, Case{2, 0, 1, 1}, Case{0.5f, 0, 1, 0.5f}, Case{0.5f, 2, 1, 2},
                        Case{3, 2, 1, 1}}) {
    float v = c.value;
    Clamp(v, c.min, c.max);
    EXPECT_EQ(v, c.expected) << c.value << " in [" << c.min << ", " << c.max << "]";
  }
  float zero = 0.0f;
  float negativeZero = -0.0f;
  EXPECT_TRUE(std::signbit(Min(zero, negativeZero)));
  EXPECT_FALSE(std::signbit(Min(negativeZero, zero)));
  EXPECT_EQ(Min(1.0f, 2.0f), 1.0f);
}

TEST(SharedHelpersTest, LerpAndTransformPointFollowTheRowVectorConvention) {
  vec3 out;
  EXPECT_EQ(&vec3::Lerp(out, vec3(0, 10, 20), vec3(10, 20, 40), 0.25f), &out);
  EXPECT_EQ(out, vec3(2.5f, 12.5f, 25));
  mtx43 m;
  m.SetRow(0, vec3(0, 1, 0));
  m.SetRow(1, vec3(-1, 0, 0));
  m.SetRow(3, vec3(5, 0, 0));
  vec3 p(1, 2, 3);
  TransformPoint(p, m);
  EXPECT_EQ(p, vec3(3, 1, 3));
}

TEST(SharedHelpersTest, TheIdAndNameHalvesOfAColonText) {
  struct Case {
    const char* text;
    int id;
    const char* name;
  };
  for (const Case& c : {Case{"crate:12", 12, "crate"}, Case{"crate: -7x", -7, "crate"}, Case{"crate:", 0, "crate"},
                        Case{"crate", -1, "crate"}, Case{"a:b:3", 0, "a"}, Case{":4", 4, ""}}) {
    EXPECT_EQ(ParseIdAfterColon(c.text), c.id) << c.text;
    qrv::string name;
    EXPECT_STREQ(StripAfterColon(name, c.text).c_str(), c.name) << c.text;
  }
  qrv::vector<qrv::string> texts;
  texts.push_back(qrv::string("a"));
  texts.push_back(qrv::string());
  EXPECT_EQ(FindText(texts, qrv::string("")), 1u) << "an empty text matches the null buffer";
  EXPECT_EQ(FindText(texts, qrv::string("b")), 2u);
}

TEST(SharedHelpersTest, AListIndexPastAnEndWrapsOrStopsAndAnEmptyListHasNone) {
  struct Case {
    int index, count;
    bool wraps;
    int expected;
  };
  const Case cases[] = {
      {0, 3, false, 0}, {2, 3, true, 2},                    // inside: unchanged
      {3, 3, true, 0},  {-1, 3, true, 2},  {7, 3, true, 0},  // wrapping list
      {3, 3, false, 2}, {-1, 3, false, 0}, {-9, 3, false, 0},  // stopping list
      {0, 0, true, -1}, {0, 0, false, -1}, {-1, 0, false, -1}};
  for (const Case& c : cases) {
    EXPECT_EQ(WrapIndex(c.index, c.count, c.wraps), c.expected)
        << "index " << c.index << " of " << c.count << (c.wraps ? " wrapping" : " stopping");
  }
}

TEST(SharedHelpersTest, SortPartitionsOnlyPastThirtyTwoElementsAndReverseSwapsEnds) {
  for (int count : {0, 1, 2, 32, 33, 200}) {
    std::vector<int> values(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) values[static_cast<size_t>(i)] = (i * 37) % 101;
    std::vector<int*> pointers;
    for (int& v : values) pointers.push_back(&v);
    const auto less = [](const int* a, const int* b) { return *a < *b; };
    const int partitions = qrv::sort(pointers.data(), pointers.data() + pointers.size(), less);
    EXPECT_TRUE(std::is_sorted(pointers.begin(), pointers.end(), less)) << count;
    const int expected = count <= 32 ? 0 : count == 33 ? 1 : -1;
    if (expected >= 0) {
      EXPECT_EQ(partitions, expected) << count;
    } else {
      EXPECT_GT(partitions, 1);
    }
  }
  int a = 1, b = 2, c = 3;
  std::vector<int*> three = {&a, &b, &c};
  qrv::reverse(three.data(), three.data() + 3);
  EXPECT_EQ(three, (std::vector<int*>{&c, &b, &a}));
}

TEST(SharedHelpersTest, NearlyEqualNeedsEveryAxisStrictlyInsideTheTolerance) {
  struct Case {
    vec3 b;
    bool nearly;
  };
  const vec3 a(1.0f, 2.0f, 3.0f);
  for (const Case& c : {Case{{1.0f, 2.0f, 3.0f}, true}, Case{{1.25f, 2.25f, 2.75f}, true},
                        Case{{1.5f, 2.0f, 3.0f}, false}, Case{{1.0f, 1.5f, 3.0f}, false},
                        Case{{1.0f, 2.0f, 3.5f}, false}, Case{{1.0f, 2.0f, 4.0f}, false}}) {
    EXPECT_EQ(vec3::IsNearlyEqual(a, c.b, 0.5f), c.nearly) << c.b.x << " " << c.b.y << " " << c.b.z;
  }
}

TEST(SharedHelpersTest, FillArrayStoresAllSevenValuesAndReportsAWrongCountOnceARun) {
  fs::crashlog::Capture log;
  float table[7] = {};
  FillArray(table, 7, 1, 2, 3, 4, 5, 6, 7);
  EXPECT_EQ(log.text(), "");
  EXPECT_EQ(std::vector<float>(table, table + 7), (std::vector<float>{1, 2, 3, 4, 5, 6, 7}));
  FillArray(table, 5, 7, 6, 5, 4, 3, 2, 1);
  EXPECT_EQ(std::vector<float>(table, table + 7), (std::vector<float>{7, 6, 5, 4, 3, 2, 1})) << "whatever the count";
  EXPECT_NE(log.text().find("games\\gameengine\\engine\\tools\\FillArray(306) : \nCondition: iSize == FILL_ARRAY_COUNT\n"),
            std::string::npos)
      << log.text();
  log.clear();
  FillArray(table, 8, 0, 0, 0, 0, 0, 0, 0);
  EXPECT_EQ(log.text(), "") << "later wrong counts are silent";
}

}  // namespace
