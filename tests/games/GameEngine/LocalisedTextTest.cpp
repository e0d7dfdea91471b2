/*
 * Checks the functions that build texts for time, money and version numbers, take an argument from
 * a command line and evaluate expressions. They reach translations and the evaluator through the
 * global tools pointer, so the fixture fills a local tools object and points the global at it.
 * Some tests clear the pointer midway to see what is answered without the services.
 */
#include "games/GameEngine/LocalisedText.h"

#include <gtest/gtest.h>

#include <string>

#include "games/GameEngine/EngineServices.h"
#include "platform/engine/services/tools.h"

namespace game_engine_test {
namespace {

std::wstring Text(const qrv::wstring& text) { return std::wstring(text.c_str(), text.length()); }

class LocalisedTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_pTools = &tools;
    // An empty entry is not the same as a missing one: it gives empty text, while a missing key
    // comes back as the key between & signs.
    const struct {
      const char* key;
      const wchar_t* text;
    } texts[] = {
        {"TimeInfo_Hours_Prefix", L""},          {"TimeInfo_Hours_Postfix", L" hours"},
        {"TimeInfo_Minutes_Prefix", L""},        {"TimeInfo_Minutes_Postfix", L" min"},
        {"TimeInfo_Seconds_Prefix", L""},        {"TimeInfo_Seconds_Postfix", L" s"},
        {"TimeInfo_HoursMinutes_Link", L", "},   {"TimeInfo_MinutesSeconds_Link", L" and "},
        {"TimeInfo_Hours_Postfix_Symbol", L""},  {"TimeInfo_Minutes_Postfix_Symbol", L""},
        {"TimeInfo_Seconds_Postfix_Symbol", L""}, {"TimeInfo_HoursMinutes_Link_Symbol", L":"},
        {"TimeInfo_MinutesSeconds_Link_Symbol", L":"}, {"TimeInfo_Hours_Prefix_Symbol", L""},
        {"TimeInfo_Minutes_Prefix_Symbol", L""}, {"TimeInfo_Seconds_Prefix_Symbol", L""},
        {"Money_Format", L"$%s"},                {"GameVersionShort", L"Ver."},
    };
    for (const auto& entry : texts) tools.Texts().Set(entry.key, entry.text);
  }
  // The tools object ends with the fixture, so the global must not keep pointing to it.
  void TearDown() override { g_pTools = nullptr; }

  CTools tools;
};

TEST_F(LocalisedTextTest, FormatTimeInfo) {
  // 3725 seconds are 1 hour, 2 minutes and 5 seconds. Hours are left out when zero and are not
  // padded; minutes and seconds always have two digits. Styles 0 and 7 give the same symbol form
  // as 3.
  const struct {
    unsigned int seconds;
    int style;
    const wchar_t* expected;
  } cases[] = {
      {59, 1, L"00 min and 59 s"},
      {3600, 1, L"1 hours, 00 min and 00 s"},
      {3725, 3, L"1:02:05"},
      {600, 0, L"10:00"},
      {0, 7, L"00:00"},
      // The short keys have no translation here: the engine answers the keys.
      {61, 2, L"&TimeInfo_Minutes_Prefix_Short&01&TimeInfo_Minutes_Postfix_Short&"
              L"&TimeInfo_MinutesSeconds_Link_Short&&TimeInfo_Seconds_Prefix_Short&01"
              L"&TimeInfo_Seconds_Postfix_Short&"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Text(FormatTimeInfo(c.seconds, c.style)), c.expected) << c.seconds << " style " << c.style;
  }
}

TEST_F(LocalisedTextTest, FormatMoney) {
  EXPECT_EQ(Text(FormatMoney(100000.0f)), L"$100000");
  // Here the amount is shortened to thousands with one decimal, while 100000 above is still
  // written in full.
  EXPECT_EQ(Text(FormatMoney(150000.0f)), L"$150.0k");
  // The amount is rounded, not cut: 99.6 becomes 100.
  EXPECT_EQ(Text(FormatMoney(99.6f)), L"$100");
  // The sign belongs to the number put into the $%s format, so it follows the currency sign.
  EXPECT_EQ(Text(FormatMoneyInt(-25)), L"$-25");
  EXPECT_STREQ(FormatMoneyNarrow(1250).c_str(), "$1250");
}

TEST_F(LocalisedTextTest, VersionTexts) {
  const std::wstring build = L".1207r";
  // The number holds two decimal digits for each of the lower parts: 10203 is 1, 02 and 03,
  // written without leading zeros.
  EXPECT_EQ(Text(FormatVersionNumber(10203)), L"1.2.3" + build);
  EXPECT_EQ(Text(FormatVersionNumber(10001)), L"1.0.1" + build);
  tools.SetLanguageCode("de");
  EXPECT_EQ(Text(GetGameVersionText(10001)), L"Ver. 1.0.1" + build + L"-de");
  EXPECT_EQ(GetBuildNumber(), 0u);
  g_pTools = nullptr;
  // Without the tools the build part is missing, but the dot before it stays.
  EXPECT_EQ(Text(FormatVersionNumber(10203)), L"1.2.3.");
}

TEST_F(LocalisedTextTest, SlashArgument) {
  // A slash with only blanks after it is passed over, so the second line gives "all". Without a
  // slash the answer is empty.
  const struct {
    const wchar_t* line;
    const wchar_t* expected;
  } cases[] = {
      {L"kick /Player2 now", L"Player2"},
      {L"  kick  /  /all", L"all"},
      {L"kick Player2", L""},
      {L"", L""},
  };
  for (const auto& c : cases) EXPECT_EQ(Text(GetSlashArgument(c.line)), c.expected) << std::wstring(c.line).size();
  g_pTools = nullptr;
  // The line does hold an argument, but without the tools the answer is empty.
  EXPECT_EQ(Text(GetSlashArgument(L"kick /Player2")), L"");
}

// The engine's evaluator answers numbers; whatever it cannot read answers zero.
TEST_F(LocalisedTextTest, ExpressionsAnswerTheEnginesNumberOrZero) {
  // The result is not used; the call only has to run through.
  EvaluateExpression("1 + 2");
  EXPECT_EQ(EvaluateExpressionFloat("1 + 2"), 3.0f);
  // An unfinished expression and null both give 0, so a caller cannot tell a failure from a true
  // zero.
  EXPECT_EQ(EvaluateExpressionFloat("1 +"), 0.0f);
  EXPECT_EQ(EvaluateExpressionFloat(nullptr), 0.0f);
}

}  // namespace
}  // namespace game_engine_test
