/*
 * Checks the services that CTools offers to game code: text translation, the clock, effect and
 * file handles, post-process parameters and the logs of such calls. Each test calls the tools and
 * then reads back a value, a handle or a log. These logs, tables and handles belong to engine-wide
 * objects, so the fixture resets the engine on both sides of each test; the exact counts and first
 * log entries checked here depend on that.
 */
#include "platform/engine/services/tools.h"

#include <gtest/gtest.h>

#include "platform/engine/core/host_call_log.h"
#include "platform/engine/core/process_binding.h"
#include "platform/filesystem/crash_log.h"

namespace {

class ToolsTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::ResetEngine(); }
  void TearDown() override { engine::ResetEngine(); }
  CTools& tools = engine::Tools();
};

TEST_F(ToolsTest, TranslatesKeysBetweenAmpersands) {
  tools.Texts().Set("PleaseWait", L"Please wait\u2026");
  tools.Texts().Set("NetError_Unknown_$", L"Unknown network error %s");
  tools.Texts().Set("Money_Format", L"$%s");
  // Keys match without regard to case, and an unknown key stays as written, ampersands included.
  // In "Tom & Jerry &Money_Format&" the text between the first two ampersands is no key, so the
  // second one is free to open the next key. The stray byte FF is not valid UTF-8 and becomes
  // U+FFFD.
  struct Case {
    const char* text;
    const wchar_t* expected;
  } const cases[] = {
      {"&PleaseWait&", L"Please wait\u2026"},
      {"&pleasewait&", L"Please wait\u2026"},
      {"&NetError_Unknown_$&", L"Unknown network error %s"},
      {"&Missing_Key&", L"&Missing_Key&"},
      {"Lap 2: &PleaseWait&!", L"Lap 2: Please wait\u2026!"},
      {"Tom & Jerry &Money_Format&", L"Tom & Jerry $%s"},
      {"&&", L"&&"},
      {"&Unclosed", L"&Unclosed"},
      {"caf\xc3\xa9 \xff", L"caf\u00e9 \ufffd"},
      {"", L""},
  };
  for (const Case& c : cases) {
    EXPECT_STREQ(tools.TranslateText(c.text).c_str(), c.expected) << c.text;
  }
  // A null text is taken as an empty one.
  EXPECT_STREQ(tools.TranslateText(nullptr).c_str(), L"");
}

TEST_F(ToolsTest, TextsTableReadsTextKeywordsOfAScript) {
  // Lines starting with "!" declare a keyword and its argument types. "other" is declared, so it
  // parses, but it adds no text, which leaves a count of 2.
  const std::wstring script =
      L"!text(s, s)\n!other(i)\ntext(\"PleaseWait\", \"Please wait\")\nother(3)\ntext(\"Laps_$\", \"%s laps\")\n";
  ASSERT_TRUE(engine::texts::LoadTextsFromText(tools.Texts(), script.c_str(), script.size(), "Texts.scr"));
  EXPECT_EQ(tools.Texts().GetCount(), 2u);
  EXPECT_STREQ(tools.TranslateText("&PleaseWait& &Laps_$&").c_str(), L"Please wait %s laps");
  fs::crashlog::Capture capture;  // the parser reports the broken line
  const std::wstring broken = L"text(\"A\", \"B\")\n";  // undeclared keyword
  // The failed load adds nothing, and the two texts loaded before stay.
  EXPECT_FALSE(engine::texts::LoadTextsFromText(tools.Texts(), broken.c_str(), broken.size(), "Bad.scr"));
  EXPECT_EQ(tools.Texts().GetCount(), 2u);
}

// A texts file may say which language it is in; the last file that says so
// wins, a tag too long for a language is no language, and Clear forgets it.
TEST_F(ToolsTest, TextsTableTakesTheLanguageAFileDeclares) {
  struct Case {
    const wchar_t* line;
    const char* language;
  };
  const Case cases[] = {{L"", ""},
                        {L"language(\"en\")\n", "en"},
                        {L"language(\"De\")\nlanguage(\"fr\")\n", "fr"},
                        {L"language(\"notalanguage\")\n", ""},
                        {L"language(\"\")\n", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    // Without this the "fr" of the third case would still be there in the fourth, which expects no
    // language.
    tools.Texts().Clear();
    // The keyword is declared even for the case that has no language line, so the cases differ
    // only in the line under test.
    const std::wstring script = std::wstring(L"!text(s, s)\n!language(s)\n") + c.line + L"text(\"A\", \"B\")\n";
    ASSERT_TRUE(engine::texts::LoadTextsFromText(tools.Texts(), script.c_str(), script.size(), "Texts.scr"));
    EXPECT_EQ(tools.Texts().GetLanguage(), c.language);
    EXPECT_EQ(tools.Texts().GetCount(), 1u) << "the language line is no text";
  }
  tools.Texts().Clear();
  EXPECT_EQ(tools.Texts().GetLanguage(), "");
}

TEST_F(ToolsTest, ClockMovesOnlyWhenStepped) {
  EXPECT_EQ(tools.GetTime(), 0.0);
  tools.AdvanceTime(1.0f / 60.0f);
  tools.AdvanceTime(1.0f / 60.0f);
  // The expected sum uses the float step widened to double, as the clock adds it; 2.0 / 60.0 would
  // be a slightly different number.
  EXPECT_DOUBLE_EQ(tools.GetTime(), 2.0 * static_cast<double>(1.0f / 60.0f));
  EXPECT_EQ(tools.GetTimeDelta(), 1.0f / 60.0f);
  tools.SetTime(1234.5);
  EXPECT_EQ(tools.GetTime(), 1234.5);
}

TEST_F(ToolsTest, EffectFilesAreSharedByPathAndLogged) {
  const int label = tools.LoadEffectFile("Data/FX/label.fx");
  const int again = tools.LoadEffectFile("Data/FX/label.fx");
  const int other = tools.LoadEffectFile("Data/FX/smoke_particle.fx");
  EXPECT_NE(label, 0);
  EXPECT_EQ(again, label);
  EXPECT_NE(other, label);
  // An empty path gives handle 0 and leaves no entry in the effect log.
  EXPECT_EQ(tools.LoadEffectFile(""), 0);
  EXPECT_EQ(tools.GetEffectUseCount(label), 2);

  tools.ReleaseEffectFile(label);
  EXPECT_EQ(tools.GetEffectUseCount(label), 1);
  tools.ReleaseEffectFile(label);
  EXPECT_EQ(tools.GetEffectUseCount(label), 0);
  // The use count stays at 0, though the call is still logged, with an empty path because the
  // handle no longer names a file.
  tools.ReleaseEffectFile(label);  // already gone: logged, nothing else

  const auto& log = tools.GetEffectLog();
  // Three loads and three releases: entries 0 to 2 are the loads, 3 to 5 the releases.
  ASSERT_EQ(log.size(), 6u);
  EXPECT_TRUE(log[0].load);
  EXPECT_EQ(log[2].path, "Data/FX/smoke_particle.fx");
  EXPECT_FALSE(log[4].load);
  EXPECT_EQ(log[4].path, "Data/FX/label.fx");
  EXPECT_EQ(log[5].path, "");
  EXPECT_EQ(engine::HostCallLog().Entries().front(), "LoadEffectFile Data/FX/label.fx");
  EXPECT_EQ(engine::HostCallLog().Entries().back(), "ReleaseEffectFile " + std::to_string(label));
}

TEST_F(ToolsTest, TheHostCallLogKeepsOnlyItsNewestEntriesInALongRun) {
  // More than three times the capacity, so the log has to drop old entries repeatedly.
  const size_t calls = 3 * CHostCallLog::kCapacity + 5;
  // None of these handles was ever loaded; each release is logged all the same, and its number
  // shows its place in the run.
  for (size_t i = 0; i < calls; ++i) tools.ReleaseEffectFile(static_cast<int>(i));
  const auto& entries = engine::HostCallLog().Entries();
  EXPECT_LE(entries.size(), CHostCallLog::kCapacity);
  // The log may drop many entries at once, so its size is checked as a range from half the
  // capacity to all of it.
  EXPECT_GE(entries.size(), CHostCallLog::kCapacity / 2);
  EXPECT_EQ(entries.back(), "ReleaseEffectFile " + std::to_string(calls - 1));
  EXPECT_EQ(entries.front(), "ReleaseEffectFile " + std::to_string(calls - entries.size())) << "oldest first, none lost between";
}

// The cameras write their post-process parameters every frame of a race:
// the log takes a write only when it changes the value, each kind spelled as
// it was given, and holds only the newest writes of a long run.
TEST_F(ToolsTest, ThePostProcessLogTakesChangesOnlyAndKeepsTheNewest) {
  tools.SetPostProcessFloat("f_blur", 0.5f);
  tools.SetPostProcessFloat("f_blur", 0.5f);
  // 16777217 is 2^24 + 1, the first whole number a float cannot hold; passed through a float it
  // would be logged as 16777216.
  tools.SetPostProcessInt("i_samples", 16777217);
  tools.SetPostProcessInt("i_samples", 16777217);
  tools.SetPostProcessVector("v_tint", vec4(1.0f, 2.0f, 3.0f, 4.0f));
  tools.SetPostProcessVec3("v_dir", vec3(0.0f, 1.0f, 0.0f));
  tools.SetPostProcessString("s_lut", "dusk");
  tools.SetPostProcessString("s_lut", "dusk");
  tools.SetPostProcessFloat("f_blur", 0.25f);
  // Nine writes give six entries, as the three repeats are left out. The second f_blur entry is
  // there because 0.25 differs from 0.5.
  EXPECT_EQ(tools.GetPostProcessLog(),
            (std::vector<std::string>{"f_blur=0.500000", "i_samples=16777217",
                                      "v_tint=(1.000000,2.000000,3.000000,4.000000)", "v_dir=(0.000000,1.000000,0.000000)",
                                      "s_lut=\"dusk\"", "f_blur=0.250000"}));
  EXPECT_FLOAT_EQ(tools.GetPostProcessFloat("f_blur"), 0.25f);
  EXPECT_EQ(tools.GetPostProcessString("s_lut"), "dusk");

  // Each write has a new value, so none is left out as a repeat.
  for (size_t i = 0; i < 3 * CTools::kPostProcessLogLimit; ++i) {
    tools.SetPostProcessFloat("f_speed", static_cast<float>(i));
  }
  const std::vector<std::string>& log = tools.GetPostProcessLog();
  // Unlike the host call log, this one holds exactly its limit: of 3 * limit writes numbered from
  // 0, the numbers from 2 * limit to 3 * limit - 1 remain.
  ASSERT_EQ(log.size(), CTools::kPostProcessLogLimit);
  EXPECT_EQ(log.back(), "f_speed=" + std::to_string(static_cast<float>(3 * CTools::kPostProcessLogLimit - 1)));
  EXPECT_EQ(log.front(), "f_speed=" + std::to_string(static_cast<float>(2 * CTools::kPostProcessLogLimit)));
}

TEST_F(ToolsTest, BuildTextsAndLanguageCode) {
  EXPECT_STREQ(tools.GetBuildText(), "1207");
  EXPECT_STREQ(tools.GetConfigurationText(), "r");
  EXPECT_STREQ(tools.GetLanguageCode(), "");
  tools.SetLanguageCode("de");
  EXPECT_STREQ(tools.GetLanguageCode(), "de");
}

TEST_F(ToolsTest, FilesOpenByHandleUntilReleasedAndMissingFilesGiveNone) {
  const char* file = ZX_TEST_DATA_DIR "/ui/fader.xui";
  // Opening one file twice gives two handles, each released on its own, whereas effect files share
  // one handle per path.
  const int first = tools.OpenFile(file, 4);
  const int second = tools.OpenFile(file, 4);
  ASSERT_NE(first, 0);
  ASSERT_NE(second, 0);
  EXPECT_NE(first, second);
  EXPECT_EQ(tools.GetOpenFilePath(first), file);
  // Handle 0 means no file, so a missing, empty or null path leaves nothing to release and does
  // not count as open.
  EXPECT_EQ(tools.OpenFile(ZX_TEST_DATA_DIR "/ui/no_such_picture.dds", 4), 0);
  EXPECT_EQ(tools.OpenFile("", 4), 0);
  EXPECT_EQ(tools.OpenFile(nullptr, 4), 0);
  EXPECT_EQ(tools.GetOpenFileCount(), 2);
  tools.ReleaseFile(first);
  // A second release and an unknown handle are ignored; the count drops by one only, and the other
  // handle to the same file stays open.
  tools.ReleaseFile(first);
  tools.ReleaseFile(12345);
  EXPECT_EQ(tools.GetOpenFilePath(first), "");
  EXPECT_EQ(tools.GetOpenFilePath(second), file);
  EXPECT_EQ(tools.GetOpenFileCount(), 1);
  tools.Reset();
  EXPECT_EQ(tools.GetOpenFileCount(), 0);
}

}  // namespace
