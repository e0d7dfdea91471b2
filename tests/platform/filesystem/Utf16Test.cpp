/*
 * Checks the conversions between wide text and UTF-16 or UTF-8 bytes, on good text and on broken
 * input. The lenient forms put U+FFFD where something cannot be converted, while the strict UTF-8
 * forms report failure instead. The wide literals and casts rely on a wchar_t that holds a whole
 * code point, as on Linux.
 */
#include "platform/filesystem/utf16.h"

#include <gtest/gtest.h>

namespace {

using fs::utf16::decode_le;
using fs::utf16::encode_le;

TEST(Utf16Test, EncodesAndDecodesNonAsciiAndSurrogatePairs) {
  const std::wstring text = L"A\u00E9\u20AC\U0001F600";
  const std::string bytes = encode_le(text);
  // The length is given because the bytes contain zeros. U+1F600 less 0x10000 is 0xF600: its upper
  // ten bits 0x3D give D83D and its lower ten 0x200 give DE00, each stored low byte first.
  EXPECT_EQ(bytes, std::string("A\0\xE9\0\xAC\x20\x3D\xD8\x00\xDE", 10));
  EXPECT_EQ(decode_le(bytes), text);
  EXPECT_EQ(decode_le(encode_le(L"\U0010FFFF")), L"\U0010FFFF");
}

// A broken unit costs one U+FFFD and does not swallow the unit after it: D83D before 0041 still
// yields the "A".
TEST(Utf16Test, LoneSurrogatesAndOutOfRangeBecomeReplacement) {
  const std::vector<std::pair<std::string, std::wstring>> decode_cases = {
      {std::string("\x3D\xD8", 2), L"\uFFFD"},                 // high at the end
      {std::string("\x3D\xD8\x41\x00", 4), L"\uFFFDA"},        // high before a plain unit
      {std::string("\x00\xDE\x41\x00", 4), L"\uFFFDA"},        // low without a high
      {std::string("\x00\xDE\x3D\xD8\x00\xDE", 6), L"\uFFFD\U0001F600"},
  };
  for (const auto& [bytes, expected] : decode_cases) EXPECT_EQ(decode_le(bytes), expected);

  std::wstring lone;
  lone.push_back(static_cast<wchar_t>(0xD800));
  // One past the last code point, 0x10FFFF, so no surrogate pair can express it.
  lone.push_back(static_cast<wchar_t>(0x110000));
  EXPECT_EQ(encode_le(lone), std::string("\xFD\xFF\xFD\xFF", 4));
}

TEST(Utf16Test, TrailingOddByteIsIgnored) {
  // The "B" is half a unit and is dropped without a replacement character.
  EXPECT_EQ(decode_le(std::string("A\0B", 3)), L"A");
  EXPECT_EQ(decode_le(std::string("A", 1)), L"");
  EXPECT_EQ(decode_le(nullptr, 0), L"");
}

}  // namespace

#include "platform/filesystem/utf8.h"

namespace {

// In these bad cases the lenient form gives one U+FFFD for each byte it cannot use, so the three
// bytes of an encoded surrogate become three.
TEST(Utf8Test, LenientAndStrictFormsAgreeOnGoodTextAndDifferOnBad) {
  struct Case {
    std::string bytes;
    std::wstring lenient;
    bool strict_ok;
  };
  const Case cases[] = {
      {"Gr\xC3\xBC\xC3\x9F" "e", L"Gr\u00FC\u00DFe", true},
      {"\xF0\x9F\x8F\x81", std::wstring(1, static_cast<wchar_t>(0x1F3C1)), true},
      {"a\xC0\xAF" "b", L"a\uFFFD\uFFFDb", false},         // overlong "/"
      {"\xED\xA0\x80", L"\uFFFD\uFFFD\uFFFD", false},      // encoded surrogate
      {"x\xE2\x82", L"x\uFFFD\uFFFD", false},              // cut sequence at the end
  };
  for (const Case& c : cases) {
    EXPECT_EQ(fs::utf8::decode(c.bytes), c.lenient) << c.bytes;
    std::wstring strict;
    EXPECT_EQ(fs::utf8::decode_strict(c.bytes, strict), c.strict_ok) << c.bytes;
    // After a refusal the strict output is not looked at, so these cases promise nothing about its
    // content.
    if (c.strict_ok) {
      EXPECT_EQ(fs::utf8::encode(strict), c.bytes);
    }
  }
  std::string out;
  const std::wstring lone_surrogate(1, static_cast<wchar_t>(0xD800));
  EXPECT_FALSE(fs::utf8::encode_strict(lone_surrogate, out));
  // EF BF BD is U+FFFD in UTF-8, the lenient answer to what encode_strict refuses just above.
  EXPECT_EQ(fs::utf8::encode(lone_surrogate), "\xEF\xBF\xBD");
}

}  // namespace
