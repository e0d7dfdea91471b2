/*
 * Checks the narrow and wide qrv strings and the free helpers that convert, duplicate and format
 * text. Many checks rest on one distinction: a string without a buffer returns null from data()
 * but a readable empty text from c_str(), while a reserved string has a buffer even at length
 * zero. Capacity counts characters without the terminator, and growth is expected to be exact, so
 * a change of growth policy fails here. The tests share no state and can run in any order.
 */
#include "foundation/qrv_string.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using qrv::npos;

TEST(QrvString, ConstructionAllocatesExactlyOrNothing) {
  qrv::string abc("abc");
  EXPECT_EQ(abc.length(), 3u);
  EXPECT_EQ(abc.capacity(), 3u);
  EXPECT_STREQ(abc.c_str(), "abc");

  // Null and "" end alike: nothing is allocated, yet c_str() still points at a terminated text, so
  // a caller can read it without a null check.
  for (const char* empty : {static_cast<const char*>(nullptr), ""}) {
    qrv::string s(empty);
    EXPECT_EQ(s.data(), nullptr);
    EXPECT_STREQ(s.c_str(), "");
  }
  qrv::string copy_of_empty{qrv::string("")};
  EXPECT_EQ(copy_of_empty.data(), nullptr);

  qrv::string reserved;
  reserved.reserve(40);
  reserved = "xy";
  qrv::string copy(reserved);
  EXPECT_EQ(copy.capacity(), 2u);  // copies are exact, whatever the source's capacity
}

TEST(QrvString, ConstructionFromAtMostNCharacters) {
  EXPECT_STREQ(qrv::string("abcdef", 3).c_str(), "abc");
  // The count is an upper limit, so npos takes the whole text, and a count of 0 leaves the string
  // without a buffer.
  EXPECT_STREQ(qrv::string("abcdef", npos).c_str(), "abcdef");
  EXPECT_STREQ(qrv::string("ab\0cd", 5).c_str(), "ab");
  EXPECT_EQ(qrv::string("abc", 0).data(), nullptr);
}

TEST(QrvString, AssignmentKeepsCapacityOrReallocatesExactly) {
  qrv::string s;
  s.reserve(10);
  s = "abc";
  EXPECT_EQ(s.capacity(), 10u);
  EXPECT_STREQ(s.c_str(), "abc");

  // 20 characters do not fit the 10 reserved, so the new buffer holds exactly 20 instead of a
  // doubled or rounded size.
  s = qrv::string("abcdefghijklmnopqrst");
  EXPECT_EQ(s.capacity(), 20u);
  EXPECT_EQ(s.length(), 20u);

  // Assigning a string without a buffer drops the old one, so capacity falls from 20 to 0.
  // Shrinking with resize keeps it.
  s = qrv::string();
  EXPECT_EQ(s.data(), nullptr);
  EXPECT_EQ(s.capacity(), 0u);
  EXPECT_STREQ(s.c_str(), "");

  s = "hello";
  // The alias turns the next line into self-assignment. Freeing the old buffer before copying
  // would lose the text.
  const qrv::string& same = s;
  s = same;
  EXPECT_STREQ(s.c_str(), "hello");

  // Source and target overlap here, and the 3 characters fit the capacity of 5, so the text moves
  // to the front of the same buffer.
  s = s.c_str() + 2;  // a text inside the string's own buffer
  EXPECT_STREQ(s.c_str(), "llo");
  EXPECT_EQ(s.capacity(), 5u);
}

TEST(QrvString, ReserveAndResize) {
  qrv::string s("abc");
  // A reserve below the current capacity changes nothing: asking for 2 leaves 3.
  s.reserve(2);
  EXPECT_EQ(s.capacity(), 3u);
  s.reserve(8);
  EXPECT_EQ(s.capacity(), 8u);
  EXPECT_STREQ(s.c_str(), "abc");

  s.resize(6);
  EXPECT_EQ(s.length(), 6u);
  // Seven bytes are compared: the three letters, the three zeros that fill the new length, and the
  // terminator at index 6. A plain text comparison would stop at the first zero.
  EXPECT_EQ(std::memcmp(s.data(), "abc\0\0\0", 7), 0);
  s.resize(2);
  EXPECT_STREQ(s.c_str(), "ab");
  EXPECT_EQ(s.capacity(), 8u);

  qrv::string never;
  never.resize(0);
  EXPECT_EQ(never.data(), nullptr);
  qrv::string empty_reserved;
  // Reserving must also terminate the new buffer, because c_str() reads it before anything is
  // assigned.
  empty_reserved.reserve(4);
  EXPECT_STREQ(empty_reserved.c_str(), "");
}

TEST(QrvString, AppendAndConcatenation) {
  qrv::string s("ab");
  s.append(qrv::string());
  EXPECT_EQ(s.capacity(), 2u);
  s += qrv::string("cd");
  EXPECT_STREQ(s.c_str(), "abcd");
  EXPECT_EQ(s.capacity(), 4u);

  s.append(s);  // the growth frees the buffer being read
  EXPECT_STREQ(s.c_str(), "abcdabcd");

  qrv::string x("x");
  EXPECT_STREQ((x + qrv::string("yz")).c_str(), "xyz");
  EXPECT_STREQ(("w" + x).c_str(), "wx");
  EXPECT_STREQ((x + "!").c_str(), "x!");
  // The result is sized by the sum of both lengths, here 1 + 0. Two strings without buffers give a
  // sum of 0 and so no buffer.
  EXPECT_EQ((x + "").capacity(), 1u);
  EXPECT_EQ((qrv::string() + qrv::string()).data(), nullptr);
}

// One row of the search table. The same pos goes to all three searches, and the last three fields
// are the expected indexes, with npos for no match.
struct QrvSearchCase {
  const char* text;
  const char* needle;
  uint32_t pos;
  uint32_t find;
  uint32_t rfind;
  uint32_t first_of;
};

TEST(QrvString, SearchesByTable) {
  // For find and find_first_of, pos is the first index looked at; for rfind it is the last index
  // where a match may begin. So "cd" in "abcdef" at 3 is npos forwards but 2 backwards.
  // find_first_of accepts any single character of the needle: "zb" is not in "aXbX", yet 'b' gives
  // 2.
  const QrvSearchCase cases[] = {
      {"abcdef", "cd", 0, 2, npos, 2},   {"abcdef", "cd", 3, npos, 2, 3},
      {"abcdef", "cd", npos, npos, 2, npos}, {"abcabc", "bc", 1, 1, 1, 1},
      {"abcabc", "bc", 2, 4, 1, 2},      {"abcabc", "abc", 5, npos, 3, 5},
      {"abc", "abcd", 0, npos, npos, 0}, {"", "a", 0, npos, npos, npos},
      {"aXbX", "X", 0, 1, npos, 1},      {"aXbX", "zb", 0, npos, npos, 2},
  };
  for (const QrvSearchCase& c : cases) {
    qrv::string s(c.text);
    SCOPED_TRACE(::testing::Message() << '"' << c.text << "\" / \"" << c.needle << "\" @" << c.pos);
    EXPECT_EQ(s.find(c.needle, c.pos), c.find);
    EXPECT_EQ(s.rfind(c.needle, c.pos), c.rfind);
    EXPECT_EQ(s.find_first_of(c.needle, c.pos), c.first_of);
  }
  EXPECT_EQ(qrv::string("aXbX").rfind("X"), 3u);
}

TEST(QrvString, Substrings) {
  qrv::string s("abcdef");
  EXPECT_STREQ(s.substr(2, npos).c_str(), "cdef");
  EXPECT_STREQ(s.substr(2, 2).c_str(), "cd");
  // The count is cut to what remains, so 100 from index 4 gives two characters. A start at or past
  // the length gives a string without a buffer.
  EXPECT_STREQ(s.substr(4, 100).c_str(), "ef");
  EXPECT_EQ(s.substr(6).data(), nullptr);
  EXPECT_EQ(s.substr(npos, 1).data(), nullptr);
}

struct QrvCompareCase {
  const char* left;  // null: a string that never had a buffer
  const char* right;
  int expected;
};

TEST(QrvString, CompareWithTextByTable) {
  const QrvCompareCase cases[] = {
      {nullptr, nullptr, 0}, {nullptr, "", 0},  {nullptr, "a", -1}, {"a", nullptr, 1},
      {"abc", "abd", -1},    {"abd", "abc", 1}, {"abc", "abc", 0},  {"ab", "abc", -1},
      {"\xE9", "z", 1},  // bytes compare unsigned
  };
  for (const QrvCompareCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << (c.left ? c.left : "(null)") << " vs " << (c.right ? c.right : "(null)"));
    // The result is tested for equality, so comparing with text must return exactly -1, 0 or 1 and
    // not just the right sign.
    EXPECT_EQ(qrv::string(c.left).compare(c.right), c.expected);
  }
  qrv::string kept_buffer("abc");
  kept_buffer.resize(0);
  EXPECT_EQ(kept_buffer.compare(static_cast<const char*>(nullptr)), 0);
}

// When either side has no buffer the result is the length difference, 0 - 4 = -4 or 3 - 0 = 3.
// With two buffers the characters decide: "b" against "abcd" gives 1, where the lengths would give
// -3.
TEST(QrvString, CompareStringsFallsBackToLengthsWithoutBuffers) {
  EXPECT_EQ(qrv::string().compare(qrv::string("abcd")), -4);
  EXPECT_EQ(qrv::string("abc").compare(qrv::string()), 3);
  EXPECT_EQ(qrv::string("b").compare(qrv::string("abcd")), 1);
  EXPECT_EQ(qrv::string("HeLLo").icompare(qrv::string("hello")), 0);
  EXPECT_LT(qrv::string("Apple").icompare(qrv::string("banana")), 0);
  EXPECT_EQ(qrv::string().icompare(qrv::string("ab")), -2);
  EXPECT_TRUE(qrv::string("ab") == "ab");
  EXPECT_FALSE(qrv::string("ab") == qrv::string("abc"));
  EXPECT_TRUE(qrv::string() == "");
}

TEST(QrvString, LowerCase) {
  qrv::string s("MiXeD 42");
  qrv::string lowered = s.to_lower_copy();
  EXPECT_STREQ(lowered.c_str(), "mixed 42");
  EXPECT_STREQ(s.c_str(), "MiXeD 42");
  s.to_lower();
  EXPECT_STREQ(s.c_str(), "mixed 42");
  qrv::string empty;
  empty.to_lower();
  EXPECT_EQ(empty.data(), nullptr);
}

TEST(QrvString, WideStringsShareTheRules) {
  qrv::wstring w(L"Wide");
  EXPECT_EQ(w.capacity(), 4u);
  w.reserve(10);
  w = L"ab";
  EXPECT_EQ(w.capacity(), 10u);
  w.resize(4);
  EXPECT_EQ(w[3], L'\0');
  EXPECT_EQ(qrv::wstring(L"abc").compare(qrv::wstring(L"abd")), -1);
  EXPECT_EQ(qrv::wstring(L"\x20AC").compare(L"z"), 1);
  EXPECT_EQ(qrv::wstring(L"xyzyz").rfind(L"yz"), 3u);
  w = qrv::wstring();
  EXPECT_EQ(w.data(), nullptr);
  EXPECT_EQ(w.c_str()[0], L'\0');
}

TEST(QrvString, WideAndNarrowConversion) {
  // The narrow side is UTF-8, with characters of one to four bytes. Each wide literal holds a
  // whole code point in one element, so the last row needs a 32-bit wchar_t.
  const struct {
    const char* narrow;
    const wchar_t* wide;
  } round_trips[] = {
      {"plain", L"plain"},
      {"caf\xC3\xA9", L"caf\x00E9"},
      {"\xE2\x82\xAC 5", L"\x20AC 5"},
      {"\xF0\x9F\x98\x80", L"\x1F600"},
  };
  for (const auto& c : round_trips) {
    EXPECT_TRUE(ToWideString(c.narrow) == c.wide) << c.narrow;
    EXPECT_STREQ(ToAnsiString(c.wide).c_str(), c.narrow);
  }

  // In order: a lead byte with nothing after it, one followed by a non-continuation byte, an
  // overlong form, an encoded surrogate, a value above 0x10FFFF, and a byte UTF-8 does not use.
  for (const char* bad : {"\xC3", "ok\xC3(", "\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xFF"}) {
    EXPECT_EQ(ToWideString(bad).data(), nullptr) << "bad input must not convert partly";
  }
  const wchar_t lone_surrogate[] = {L'a', static_cast<wchar_t>(0xD800), 0};
  const wchar_t beyond_range[] = {static_cast<wchar_t>(0x110000), 0};
  EXPECT_EQ(ToAnsiString(lone_surrogate).data(), nullptr);
  EXPECT_EQ(ToAnsiString(beyond_range).data(), nullptr);
  // Null and empty input also give a string without a buffer, so data() alone does not tell a
  // failed conversion from an empty one.
  EXPECT_EQ(ToWideString(nullptr).data(), nullptr);
  EXPECT_EQ(ToAnsiString(L"").data(), nullptr);
}

TEST(QrvString, DuplicatesAndNumberText) {
  EXPECT_EQ(DuplicateText(nullptr), nullptr);
  EXPECT_EQ(DuplicateWideText(nullptr), nullptr);
  const char* source = "dup";
  // The copy is a new array owned by the caller, who frees it with delete[]. A null source gives
  // null.
  char* copy = DuplicateText(source);
  EXPECT_NE(copy, source);
  EXPECT_STREQ(copy, "dup");
  delete[] copy;
  wchar_t* wide = DuplicateWideText(L"w\x20AC");
  EXPECT_STREQ(wide, L"w\x20AC");
  delete[] wide;

  qrv::string target("old");
  // The old text is replaced, not extended, and the third argument follows the number as a suffix.
  AssignNumberText(target, -12, qrv::string(" km"));
  EXPECT_STREQ(target.c_str(), "-12 km");
  AssignNumberText(target, 2147483647, qrv::string());
  EXPECT_STREQ(target.c_str(), "2147483647");
}

}  // namespace

TEST(QrvWideString, CompareAndInequalityOfNullAndAllocatedBuffers) {
  const qrv::wstring null;
  const qrv::wstring abc(L"abc");
  EXPECT_EQ(null.compare(abc), -3) << "a null buffer compares by the length difference";
  EXPECT_EQ(abc.compare(null), 3);
  EXPECT_EQ(abc.compare(qrv::wstring(L"abd")), -1);
  EXPECT_EQ(qrv::wstring(L"abd").compare(abc), 1);
  EXPECT_EQ(abc.compare(qrv::wstring(L"abc")), 0);

  // This string has length 0 but owns a buffer. It must equal one without a buffer in both operand
  // orders, so inequality cannot rest on the pointers.
  qrv::wstring allocatedEmpty;
  allocatedEmpty.reserve(4);
  ASSERT_NE(allocatedEmpty.data(), nullptr);
  EXPECT_FALSE(null != allocatedEmpty);
  EXPECT_FALSE(allocatedEmpty != null);
  EXPECT_TRUE(abc != qrv::wstring(L"abd"));
  EXPECT_FALSE(abc != qrv::wstring(L"abc"));
}

TEST(QrvWideString, AppendOfTextGrowsExactlyAndAnEmptyTextAllocatesNothing) {
  qrv::wstring text;
  text.append(L"");
  text.append(static_cast<const wchar_t*>(nullptr));
  EXPECT_EQ(text.data(), nullptr);
  EXPECT_EQ(text.capacity(), 0u);
  // Each append grows to the exact new length: 2, then 3, then 5.
  text.append(L"12");
  text.append(L":");
  text.append(L"05");
  EXPECT_EQ(std::wstring(text.c_str()), L"12:05");
  EXPECT_EQ(text.length(), 5u);
  EXPECT_EQ(text.capacity(), 5u);
  // Its own text appended reads before the buffer moves.
  text.append(text.c_str() + 3);
  EXPECT_EQ(std::wstring(text.c_str()), L"12:0505");
}

TEST(QrvWideString, UpperCase) {
  qrv::wstring null;
  null.make_upper();
  EXPECT_EQ(null.data(), nullptr);
  // assign_upper returns a new string and leaves its argument alone, while make_upper changes the
  // string in place. Neither allocates for a string without a buffer.
  EXPECT_EQ(qrv::wstring::assign_upper(null).data(), nullptr);

  const qrv::wstring source(L"Go, 3 laps!");
  const qrv::wstring upper = qrv::wstring::assign_upper(source);
  EXPECT_EQ(std::wstring(upper.c_str()), L"GO, 3 LAPS!");
  EXPECT_EQ(std::wstring(source.c_str()), L"Go, 3 laps!") << "the source stays as it was";
  qrv::wstring inPlace(L"abc");
  inPlace.make_upper();
  EXPECT_EQ(std::wstring(inPlace.c_str()), L"ABC");
}
