// The small helpers many areas call by name: their argument order and tie
// rules are what callers rely on.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "foundation/Math/MathHelpers.h"
#include "foundation/SharedHelpers.h"
#include "platform/filesystem/crash_log.h"
#include "foundation/qrv_algorithm.h"
#include "foundation/qrv_hash_map.h"
#include "foundation/qrv_string.h"
#include "foundation/qrv_vector.h"

namespace {

// Each character multiplies the hash by 33 and XORs in the byte widened with its sign, starting
// from 0x100001. For "a" that is 0x100001 * 33 = 0x2100021, XOR 0x61, which gives 0x2100040. The
// product wraps at 32 bits, as the third step of "abc" does.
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
  // The byte 0xE9 widens to 0xFFFFFFE9; read as unsigned it would leave the upper 24 bits
  // different.
  EXPECT_EQ(qrv::string(high).hash(), (0x100001u * 33u) ^ 0xFFFFFFE9u);
  EXPECT_EQ(qrv::string("abc").hash(), qrv::string_hash("abc")) << "the member and the map's hash agree";
}

TEST(SharedHelpersTest, CrossProductTakesTheSecondOperandFirst) {
  vec3 out;
  CrossProduct(out, vec3(0, 1, 0), vec3(0, 0, 1));
  EXPECT_EQ(out, Cross(vec3(0, 0, 1), vec3(0, 1, 0))) << "(up, v) gives v x up";
  EXPECT_EQ(out, vec3(-1, 0, 0));
  vec3 aliased(1, 0, 0);
  // The z result needs the first operand's x, 1, after the output's x has come out as 0. Writing
  // each axis straight into the output would give z = 0 here in place of -1.
  CrossProduct(aliased, aliased, vec3(0, 1, 0));
  EXPECT_EQ(aliased, vec3(0, 0, -1)) << "the output may be an operand";
}

TEST(SharedHelpersTest, ClampTestsTheLowerBoundFirstAndMinReturnsTheSecondOnATie) {
  struct Case {
    float value, min, max, expected;
  };
  // The last two cases have crossed bounds. 0.5 in [2, 1] is below 2 and becomes 2 without then
  // being cut to 1, while 3 is not below 2 and reaches the upper test, which gives 1.
  for (const Case& c : {Case{-1, 0, 1, 0}, Case{2, 0, 1, 1}, Case{0.5f, 0, 1, 0.5f}, Case{0.5f, 2, 1, 2},
                        Case{3, 2, 1, 1}}) {
    float v = c.value;
    Clamp(v, c.min, c.max);
    EXPECT_EQ(v, c.expected) << c.value << " in [" << c.min << ", " << c.max << "]";
  }
  float zero = 0.0f;
  float negativeZero = -0.0f;
  // The two zeros compare equal, so only the sign bit tells which argument came back.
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
  // The point multiplies the rows: 1 * (0, 1, 0) + 2 * (-1, 0, 0) gives x = -2 and y = 1, and row
  // 3 adds 5 to x. Row 2 is not set above, so z stays 3 only if construction leaves it as (0, 0,
  // 1).
  TransformPoint(p, m);
  EXPECT_EQ(p, vec3(3, 1, 3));
}

TEST(SharedHelpersTest, TheIdAndNameHalvesOfAColonText) {
  struct Case {
    const char* text;
    int id;
    const char* name;
  };
  // The split is at the first colon, so "a:b:3" parses "b:3" and gets 0. Text without a colon
  // gives -1 and keeps its whole name, whereas a colon with nothing after it gives 0.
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
  // A text that is not in the list gives the list's size, 2 here.
  EXPECT_EQ(FindText(texts, qrv::string("b")), 2u);
}

TEST(SharedHelpersTest, AListIndexPastAnEndWrapsOrStopsAndAnEmptyListHasNone) {
  struct Case {
    int index, count;
    bool wraps;
    int expected;
  };
  // Wrapping jumps to the opposite end and is no modulo: 7 in a list of 3 gives 0, where 7 % 3
  // would give 1.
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
    // Values repeat once i reaches 101, so only the count of 200 sorts duplicates. The pointers
    // taken below point into this vector, so it must not grow afterwards.
    for (int i = 0; i < count; ++i) values[static_cast<size_t>(i)] = (i * 37) % 101;
    std::vector<int*> pointers;
    for (int& v : values) pointers.push_back(&v);
    const auto less = [](const int* a, const int* b) { return *a < *b; };
    const int partitions = qrv::sort(pointers.data(), pointers.data() + pointers.size(), less);
    EXPECT_TRUE(std::is_sorted(pointers.begin(), pointers.end(), less)) << count;
    // -1 marks a count for which no exact number of partitions is demanded.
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
  // These offsets are exact in binary, so a difference of 0.5 lands right on the tolerance and no
  // rounding blurs the strict comparison.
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
  // The report is spent once per process, so this has to be the first wrong count the process
  // passes.
  FillArray(table, 5, 7, 6, 5, 4, 3, 2, 1);
  EXPECT_EQ(std::vector<float>(table, table + 7), (std::vector<float>{7, 6, 5, 4, 3, 2, 1})) << "whatever the count";
  EXPECT_NE(log.text().find("games\\gameengine\\engine\\tools\\FillArray(306) : \nCondition: iSize == FILL_ARRAY_COUNT\n"),
            std::string::npos)
      << log.text();
  log.clear();
  FillArray(table, 8, 0, 0, 0, 0, 0, 0, 0);
  EXPECT_EQ(log.text(), "") << "later wrong counts are silent";
}

// The value operations every subsystem shares: the normalising threshold,
// MaxFloat's tie and NaN rule, string comparisons where a buffer is null,
// and which strings a shrinking vector lets go, in which order.
std::vector<std::string>* g_released = nullptr;
struct Released {
  std::string name;
  explicit Released(std::string n) : name(std::move(n)) {}
  // Declaring this and the destructor leaves the type without a move constructor, so an element
  // built in a new buffer is a copy and the old one still reports its name.
  Released(const Released&) = default;
  ~Released() {
    // Skipping empty names keeps the fill values passed to resize out of the list.
    if (g_released && !name.empty()) g_released->push_back(name);
  }
};

TEST(SharedHelpersTest, TheValueOperationsKeepTheirThresholdsTiesAndOrder) {
  const struct {
    float x;
    bool scaled;
  } lengths[] = {{0.0f, false}, {1e-6f, false}, {1.1e-6f, true}, {3.0f, true}};
  // The length comes back in each case, but the vector is scaled only above 1e-6; at 1e-6 itself
  // it stays as it was.
  for (const auto& c : lengths) {
    vec3 v(c.x, 0.0f, 0.0f);
    EXPECT_FLOAT_EQ(v.Normalize(), c.x) << c.x;
    EXPECT_FLOAT_EQ(v.x, c.scaled ? 1.0f : c.x) << c.x;
  }

  const float nan = std::numeric_limits<float>::quiet_NaN();
  const struct {
    float a, b;
    bool second;
  } maxima[] = {{2.0f, 1.0f, false}, {1.0f, 2.0f, true}, {-0.0f, 0.0f, true}, {nan, 1.0f, true}, {1.0f, nan, true}};
  for (const auto& c : maxima) {
    const float got = MaxFloat(c.a, c.b);
    const float want = c.second ? c.b : c.a;
    // NaN never equals itself and 0 equals -0, so both need their own check. A NaN on either side
    // makes the second argument come back: (nan, 1) gives 1 and (1, nan) gives nan.
    EXPECT_TRUE(std::isnan(want) ? std::isnan(got) : (got == want && std::signbit(got) == std::signbit(want)))
        << c.a << " " << c.b;
  }

  qrv::string emptyBuffer("abc");
  emptyBuffer.resize(0);
  ASSERT_GT(emptyBuffer.capacity(), 0u) << "an empty text that keeps its buffer";
  const qrv::string none;
  // The temporaries bound to these references live as long as the array because the struct is an
  // aggregate; giving it a constructor would end that.
  const struct {
    const qrv::string& a;
    const qrv::string& b;
    bool differ;
    bool less;
  } texts[] = {{none, emptyBuffer, false, false},   {emptyBuffer, none, false, false},
               {qrv::string("abc"), qrv::string("abd"), true, true},
               {qrv::string("ab"), qrv::string("abc"), true, true},
               {qrv::string("abc"), qrv::string("ab"), true, false},
               {none, qrv::string("a"), true, true}};
  for (const auto& c : texts) {
    EXPECT_EQ(c.a != c.b, c.differ) << c.a.c_str() << " / " << c.b.c_str();
    EXPECT_EQ(c.a < c.b, c.less) << c.a.c_str() << " / " << c.b.c_str();
  }
  const qrv::wstring wide(L"");
  EXPECT_EQ(wide.length(), 0u);
  EXPECT_EQ(wide.capacity(), 0u) << "no buffer for an empty wide text";

  std::vector<std::string> released;
  g_released = &released;
  {
    qrv::vector<Released> items;
    for (const char* name : {"first", "second", "third"}) items.push_back(Released(name));
    // The temporaries pushed above recorded their names when they were destroyed, so the list is
    // emptied before the resizes are watched.
    released.clear();
    items.resize(3, Released(""));
    EXPECT_TRUE(released.empty()) << "the same count changes nothing";
    items.resize(1, Released(""));
    EXPECT_EQ(released, (std::vector<std::string>{"third", "second"}));
    const uint32_t grown = items.capacity() + 2;
    items.resize(grown, Released(""));
    EXPECT_EQ(items.size(), grown);
    EXPECT_EQ(items.capacity(), grown) << "grown to exactly the count asked";
    EXPECT_EQ(items[0].name, "first");
    EXPECT_EQ(items[grown - 1].name, "");
    released.clear();
  }
  // The list is a local, so the pointer must be cleared before the function ends. The inner block
  // has already destroyed the items while the list still existed.
  g_released = nullptr;
}

}  // namespace
