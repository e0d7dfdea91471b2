// Duel challenges: what a challenge's block sets, how its best result packs
// into the profile value, and the result kept through the profile file
// across a restart.
#include "games/RoriRUR/Game/Campaign/DuelChallenge.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/ScriptCache.h"
#include "platform/engine/services/profile_store.h"
#include "platform/engine/services/tools.h"
#include "tests/games/RoriRUR/Game/Input/InputTestFixture.h"

namespace input_test {
namespace {

class DuelChallengeTest : public InputTest {
 protected:
  // The first challenge of a configuration text.
  DuelChallenge Read(const std::string& text) {
    WriteFile("Duels.scr",
              "!DuelChallenge(s)\n!Description(s)\n!DescriptionNotAvailable(s)\n!DescriptionUnknown(s)\n!Picture(s)\n"
              "!Icon(s)\n!BackgroundMovie(s)\n!EnabledOnEpisode(i)\n!EnabledOnEpisodeF(f)\n" + text);
    // Read writes the same file name on each call, and some tests call it more than once, so the
    // cached script has to go first or a later call could get the earlier text.
    ClearScriptCache();
    ScriptRef root = LoadScript("Duels.scr");
    EXPECT_TRUE(root);
    DuelChallenge challenge(root);
    root.Release();
    return challenge;
  }
  // Looks past the class at the raw packed integer. 12345678 stands for a key without a value; it
  // matches none of the expected numbers, so a result that was never stored fails the comparison.
  static int32_t Stored(const DuelChallenge& challenge) {
    const CProfileStore::Value* v = engine::Profiles().Find(challenge.ProfileKey().c_str(), CProfileStore::ValueKind::kInt);
    return v ? v->intValue : 12345678;
  }
};

TEST_F(DuelChallengeTest, TheBlockSetsTheTextsAndAMissingEpisodeNeverEnables) {
  const DuelChallenge full = Read(
      "DuelChallenge(\"Gunsmith\") { description(\"DUEL_GUNSMITH\") DescriptionNotAvailable(\"DUEL_NA\") "
      "DescriptionUnknown(\"DUEL_UNK\") Picture(\"duel_gunsmith.dds\") Icon(\"icon_gun.dds\") "
      "BackgroundMovie(\"duel_bg\") EnabledOnEpisode(3) }\n");
  EXPECT_EQ(full.m_Name, "Gunsmith");
  EXPECT_EQ(full.m_Description, "DUEL_GUNSMITH") << "keywords in any case";
  EXPECT_EQ(full.m_DescriptionNotAvailable, "DUEL_NA");
  EXPECT_EQ(full.m_DescriptionUnknown, "DUEL_UNK");
  EXPECT_EQ(full.m_Picture, "duel_gunsmith.dds");
  EXPECT_EQ(full.m_Icon, "icon_gun.dds");
  EXPECT_EQ(full.m_BackgroundMovie, "duel_bg.ogg");
  EXPECT_EQ(full.m_EnabledOnEpisode, 3);
  EXPECT_EQ(full.ProfileKey(), "Duel_Gunsmith");
  EXPECT_EQ(full.m_Result, 0);
  EXPECT_EQ(full.m_BestTime, -1.0f);

  // A block without EnabledOnEpisode leaves the largest 32-bit integer, a threshold that no
  // smaller episode number reaches.
  EXPECT_EQ(Read("DuelChallenge(\"Plain\")\n").m_EnabledOnEpisode, 2147483647);
}

TEST_F(DuelChallengeTest, TheResultPacksTheTimeOnlyFromResultFourAndUnpacksIt) {
  DuelChallenge duel = Read("DuelChallenge(\"Bridge\")\n");
  // The result fills the low byte and the time, cut to whole milliseconds, sits above it: 12.3456
  // s is 12345 ms, so result 5 stores 5 + 12345 * 256 = 3160325 and reads back as 12.345. Below
  // result 4 the given time is replaced by -1 s, so 3 stores 3 - 256000 = -255997; as 256000 is a
  // multiple of 256, the low byte still holds 3.
  const struct {
    int32_t result;
    float time;
    int32_t stored;
    int32_t loadedResult;
    float loadedTime;
  } cases[] = {
      {5, 12.3456f, 5 + 12345 * 256, 5, 12.345f},
      {3, 12.3456f, 3 - 1000 * 256, 3, -1.0f},
      {0, 99.0f, -1000 * 256, 0, -1.0f},
      {4, 0.5f, 4 + 500 * 256, 4, 0.5f},
  };
  for (const auto& c : cases) {
    duel.m_Result = c.result;
    duel.m_BestTime = c.time;
    duel.SaveResult();
    EXPECT_EQ(Stored(duel), c.stored) << c.result;
    // A value no case expects, so the check fails unless LoadResult really writes the field.
    duel.m_Result = 77;
    duel.LoadResult(true);
    EXPECT_EQ(duel.m_Result, c.loadedResult);
    EXPECT_FLOAT_EQ(duel.m_BestTime, c.loadedTime);
  }
  duel.LoadResult(false);
  EXPECT_EQ(duel.m_Result, 0) << "without the flag only the reset";
  EXPECT_EQ(duel.m_BestTime, -1.0f);
  DuelChallenge never = Read("DuelChallenge(\"NeverRun\")\n");
  never.m_Result = 9;
  never.LoadResult(true);
  EXPECT_EQ(never.m_Result, 0) << "nothing stored: reset";

  // Packing cuts the time but the text rounds it to two places, so 12.3456 shows as 12.35.
  EXPECT_EQ(DuelChallenge::FormatTime(12.3456f), "12.35");
  EXPECT_EQ(DuelChallenge::FormatTime(7.0f), "7.00");
  EXPECT_EQ(DuelChallenge::FormatTime(1.0099f), "1.01") << "1.009 s";
}

TEST_F(DuelChallengeTest, TheBestResultSurvivesARestartThroughTheProfileFile) {
  DuelChallenge duel = Read("DuelChallenge(\"Canyon\")\n");
  duel.m_Result = 6;
  // 31.25 s is exactly 31250 ms, so the packed value 6 + 31250 * 256 = 8000006 gives the time back
  // without loss.
  duel.m_BestTime = 31.25f;
  duel.SaveResult();
  ASSERT_TRUE(engine::Tools().SaveProfile(""));

  engine::ResetEngine();  // a new process
  ResetGlobals();
  UseProfile("rider.pro");
  // A new object with the same name builds the same key, Duel_Canyon, which is what ties it to the
  // result stored before the restart.
  DuelChallenge again = Read("DuelChallenge(\"Canyon\")\n");
  again.LoadResult(true);
  EXPECT_EQ(again.m_Result, 6);
  EXPECT_FLOAT_EQ(again.m_BestTime, 31.25f);
}

}  // namespace
}  // namespace input_test
