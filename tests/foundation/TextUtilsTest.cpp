/*
 * Runs the text helpers over inputs paired with the exact text or index they must give. Some
 * helpers return a new text, while StripFilePath, SplitString and AddEffectFileNames change an
 * argument passed to them. Results in the engine's string types are turned into standard ones
 * where whole texts or lists are compared. The row template is shared state, so the test that
 * writes it sets it back to empty at its end.
 */
#include "foundation/TextUtils.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/Math/MathTypes.h"

namespace {

// Passing the length along makes a text whose length disagrees with its terminator fail the
// comparison.
std::wstring Text(const qrv::wstring& text) { return std::wstring(text.c_str(), text.length()); }

std::vector<std::string> Pieces(const qrv::vector<qrv::string>& pieces) {
  std::vector<std::string> out;
  for (const qrv::string& piece : pieces) out.emplace_back(piece.c_str(), piece.length());
  return out;
}

TEST(TextUtilsTest, ReplaceTextArgument) {
  const struct {
    const wchar_t* text;
    const wchar_t* value;
    const wchar_t* expected;
  } cases[] = {
      {L"Lap %s of 3", L"2", L"Lap 2 of 3"},
      {L"%s and %s", L"a", L"a and %s"},
      {L"Lap %[skip]s done", L"2", L"Lap  done"},
      {L"%1s then %0s", L"first", L"%1s then first"},
      {L"%0[skip]s%1s", L"x", L"%1s"},
      {L"only %9s here", L"x", L"only %9s here"},
      {L"no placeholder", L"x", L"no placeholder"},
      {L"%2s %s", L"v", L"%2s v"},  // "%s" wins over numbered ones
  };
  // One value fills the first %s, or %0s if there is no %s; other numbers stay as text. A
  // bracketed form such as %[skip]s is removed without the value going in.
  for (const auto& c : cases) EXPECT_EQ(Text(ReplaceTextArgument(c.text, c.value)), c.expected) << c.text;

  EXPECT_EQ(Text(ReplaceTextArguments2(L"%1s then %0s", L"first", L"second")), L"second then first");
  EXPECT_EQ(Text(ReplaceTextArgumentInts3(L"%s/%s/%s", 1, -2, 3)), L"1/-2/3");
  qrv::vector<qrv::wstring> values;
  values.push_back(L"a");
  values.push_back(L"b");
  EXPECT_EQ(Text(ReplaceTextArgumentList(L"%0s-%1s-%2s", values)), L"a-b-%2s");
}

TEST(TextUtilsTest, FillResultsRowTemplateFillsTheNumberedColumnsInOrder) {
  ResultsRowTemplate() = L"%4s|%0s  %1s %2s   %3s";
  qrv::vector<int> values;
  for (int v : {1, 22, -3, 400, 5}) values.push_back(v);
  // The number picks the value, not the position: %4s stands first and takes the fifth value, 5.
  EXPECT_EQ(Text(FillResultsRowTemplate(values)), L"5|1  22 -3   400");
  values.clear();
  EXPECT_EQ(Text(FillResultsRowTemplate(values)), L"%4s|%0s  %1s %2s   %3s");
  ResultsRowTemplate() = qrv::wstring();
}

TEST(TextUtilsTest, NumberTextsAreBoundedAndTerminated) {
  EXPECT_STREQ(Vec3ToString(vec3(1.0f, -2.5f, 0.125f)).c_str(), "[1.0000 -2.5000 0.1250]");
  EXPECT_STREQ(Vec2ToString(vec2(1.0f, 2.0f)).c_str(), "[1.0000 2.0000]");
  EXPECT_STREQ(FloatToString2(3.14159f).c_str(), "3.14");
  // 2.25 lies exactly between 2.2 and 2.3 and rounds to the even digit. A negative precision, as
  // in the next check, falls back to six decimals.
  EXPECT_STREQ(FloatToStringPrecision(1, 2.25f).c_str(), "2.2");
  EXPECT_STREQ(FloatToStringPrecision(-3, 1.5f).c_str(), "1.500000");
  // 400 decimals would need 402 characters. The text is cut at 255, and the two checks make sure
  // that the stored length and the terminator agree.
  const qrv::string longText = FloatToStringPrecision(400, 1.0f);
  EXPECT_EQ(longText.length(), 255u);
  EXPECT_EQ(std::string(longText.c_str()).size(), 255u);
}

TEST(TextUtilsTest, FilePaths) {
  EXPECT_STREQ(ExtractFilePath("data\\levels/track.lvl").c_str(), "data\\levels/");
  EXPECT_STREQ(ExtractFilePath("data/levels\\track.lvl").c_str(), "data/levels\\");
  EXPECT_TRUE(ExtractFilePath("track.lvl").empty());
  qrv::string backslashes = "data\\levels\\track.lvl";
  // Only a forward slash counts as a separator here, unlike in ExtractFilePath, so this path stays
  // whole.
  StripFilePath(backslashes);
  EXPECT_STREQ(backslashes.c_str(), "data\\levels\\track.lvl");
  qrv::string slashes = "data/levels/track.lvl";
  StripFilePath(slashes);
  EXPECT_STREQ(slashes.c_str(), "track.lvl");
  EXPECT_STREQ(ExtractFileBaseName("data\\levels/track.final.lvl").c_str(), "track.final");
  // The dot belongs to the folder; an extension is cut only after the last separator.
  EXPECT_STREQ(ExtractFileBaseName("data.v2/track").c_str(), "track");
  EXPECT_TRUE(ExtractFileBaseName("data/levels/").empty());
  qrv::vector<qrv::string> names;
  AddEffectFileNames(names, "fx/dust");
  ASSERT_EQ(names.size(), 2u);
  EXPECT_STREQ(names[0].c_str(), "fx/dust_particle.fx");
  EXPECT_STREQ(names[1].c_str(), "fx/dust_emiter.fx");
}

TEST(TextUtilsTest, CommandLineTokens) {
  const struct {
    const wchar_t* text;
    const wchar_t* expected;
  } cases[] = {
      {L"   \"C:\\Race Games\\Zephyrix.exe\" -window -nosound", L"C:\\Race Games\\Zephyrix.exe"},
      {L"Zephyrix.exe -window", L"Zephyrix.exe"},
      {L"single", L"single"},
      {L"  \"unterminated quote", L"unterminated quote"},
      {L"", L""},
  };
  for (const auto& c : cases) EXPECT_EQ(Text(GetFirstToken(c.text)), c.expected) << c.text;

  EXPECT_EQ(Text(RemoveSwitch(L"game.exe -window -log", L"-WINDOW")), L"game.exe -log");
  // A switch that is not found gives an empty text and not the unchanged line, so a caller must
  // keep the original.
  EXPECT_EQ(Text(RemoveSwitch(L"game.exe -log", L"-window")), L"");
  EXPECT_EQ(Text(RemoveSwitch(L"", L"-window")), L"");
  // The space before the switch stays; only one that follows it is removed with it.
  EXPECT_EQ(Text(RemoveSwitch(L"game.exe -window", L"-window")), L"game.exe ");
}

TEST(TextUtilsTest, SplitString) {
  const struct {
    const char* text;
    const char* separators;
    bool keep;
    bool stringMode;
    bool oneByOne;
    std::vector<std::string> expected;
  } cases[] = {
      {"a,,b,", ",", false, true, false, {"a", "", "b", ""}},
      {"a::b::c", "::", false, true, false, {"a", "b", "c"}},
      {"a::b::", "::", true, true, false, {"a::", "b::"}},
      {"a::b", "::", true, true, false, {"a::", "b"}},
      {"", ",", false, true, false, {}},
      {"  a b  c ", " ", false, false, false, {"a", "b", "c"}},
      {" ,, ", " ,", false, false, false, {}},
      {" ,, ", " ,", true, false, false, {}},
      {"  a b  c ", " ", true, false, false, {"  ", "a", " ", "b", "  ", "c", " "}},
      {"  a b  c  ", " ", true, false, true, {"  ", "a", " ", "b", " ", " ", "c", " ", " "}},
      {"x=1;y=2", "=;", false, false, false, {"x", "1", "y", "2"}},
  };
  // String mode treats the separators as one marker, otherwise each character separates. Keeping
  // them attaches the marker to the piece before it in string mode, but makes each run a piece of
  // its own in the other. The one-by-one case splits the runs after the first word into single
  // characters and leaves the leading run whole.
  for (const auto& c : cases) {
    qrv::vector<qrv::string> pieces;
    // This entry must be gone afterwards, which shows that the output is emptied first.
    pieces.push_back("stale");
    SplitString(pieces, c.text, c.separators, c.keep, c.stringMode, c.oneByOne);
    EXPECT_EQ(Pieces(pieces), c.expected) << '"' << c.text << "\" keep " << c.keep << " string " << c.stringMode;
  }
}

TEST(TextUtilsTest, FindFirstOfAndNotOf) {
  EXPECT_EQ(FindFirstOf(0, "key = value", "= "), 3);
  EXPECT_EQ(FindFirstOf(4, "key = value", "="), 4);
  EXPECT_EQ(FindFirstOf(5, "key = value", "="), -1);
  EXPECT_EQ(FindFirstNotOf(3, "key = value", " ="), 6);
  // An empty set excludes nothing, so the start index itself comes back.
  EXPECT_EQ(FindFirstNotOf(7, "key = value", ""), 7);
  EXPECT_EQ(FindFirstNotOf(0, "   ", " "), -1);
}

}  // namespace
