// The duel challenge series: which challenges open, which is current and
// which are shown locked as the story goes on, results and best times kept
// in the profile, and the duel maps found beside their track files.
#include "games/RoriRUR/Game/Campaign/DuelChallengeManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Levels/LevelContent.h"
#include "platform/engine/services/profile_store.h"
#include "tests/games/RoriRUR/Game/Input/InputTestFixture.h"

namespace input_test {
namespace {

// Declares the commands of the script with their argument types, (s) for a string and (i) for a
// whole number. Test scripts start with it.
constexpr const char* kDuelHeader =
    "!DuelChallenge(s)\n!EnabledOnEpisode(i)\n!BackgroundMovie(s)\n";

// Files and profile values have to be written before Make, which creates the manager and at once
// has it work out the state of each challenge.
class DuelChallengeManagerTest : public InputTest {
 protected:
  void TearDown() override {
    // The manager goes back to the object manager that created it, before the base class tears
    // down the rest.
    if (manager_) engine::ObjectManager().DeleteObject(manager_);
    InputTest::TearDown();
  }
  // One challenge a name, each opening on its episode.
  void WriteChallenges(const std::vector<std::pair<std::string, int>>& challenges) {
    std::string text = kDuelHeader;
    for (const auto& [name, episode] : challenges) {
      text += "DuelChallenge(\"" + name + "\") { EnabledOnEpisode(" + std::to_string(episode) +
              ") BackgroundMovie(\"movies/" + name + "\") }\n";
    }
    WriteFile("Data/DuelChallenge.scr", text);
  }
  DuelChallengeManager& Make(int progress) {
    // The story progress comes first because LoadProgress opens challenges by it.
    MakeSettings().m_StoryProgress = progress;
    manager_ = dynamic_cast<DuelChallengeManager*>(
        engine::ObjectManager().CreateObject(&DuelChallengeManager::s_RTTI, "Duels"));
    // EXPECT is used since ASSERT needs a function returning void; a null manager would crash on
    // the next line.
    EXPECT_NE(manager_, nullptr);
    manager_->LoadProgress(true);
    return *manager_;
  }
  // The results read 0 for not shown, 1 for shown but locked, 2 for open, 3 for current and 4 for
  // completed.
  std::vector<int> States() const {
    std::vector<int> states;
    for (int i = 0; i < manager_->GetChallengeCount(); ++i) states.push_back(manager_->GetChallenge(i)->m_Result);
    return states;
  }
  static int32_t Stored(const char* key) {
    const CProfileStore::Value* v = engine::Profiles().Find(key, CProfileStore::ValueKind::kInt);
    // A missing key or one of another kind gives -12345, which matches none of the records
    // expected here.
    return v ? v->intValue : -12345;
  }

  DuelChallengeManager* manager_ = nullptr;
};

const std::vector<std::pair<std::string, int>> kEightDuels = {
    {"Ford", 0}, {"Stable", 1}, {"Bank", 2}, {"Saloon", 3}, {"Chapel", 5}, {"Mine", 6}, {"Tower", 7}, {"Hill", 9}};

TEST_F(DuelChallengeManagerTest, TheStoryOpensChallengesOneCurrentAndThreeShownLocked) {
  WriteChallenges(kEightDuels);
  DuelChallengeManager& duels = Make(3);
  // Progress 3 opens the episodes 0 to 3: Ford is current and three more are open. The next three
  // are shown locked and Hill stays hidden.
  EXPECT_EQ(States(), (std::vector<int>{3, 2, 2, 2, 1, 1, 1, 0}));
  EXPECT_EQ(duels.FindCurrentChallenge(), 0);
  EXPECT_EQ(duels.FindLastCompleted(), -1);
  EXPECT_EQ(duels.GetBackgroundMovie(), "Data/menu/movies/flaga0.ogg") << "nothing completed yet";

  // Results of challenges that are not yet current change nothing.
  duels.ReportResult("Stable", 10.0f);
  // Stable is open but not current, Chapel is locked and the last name is unknown; all three are
  // ignored.
  duels.ReportResult("Chapel", 10.0f);
  duels.ReportResult("NoSuchDuel", 10.0f);
  EXPECT_EQ(States(), (std::vector<int>{3, 2, 2, 2, 1, 1, 1, 0}));

  duels.ReportResult("Ford", 20.0f);
  EXPECT_EQ(States(), (std::vector<int>{4, 3, 2, 2, 1, 1, 1, 0})) << "the next open one becomes current";
  EXPECT_EQ(duels.FindLastCompleted(), 0);
  EXPECT_EQ(duels.GetBackgroundMovie(), "movies/Ford.ogg");

  // Further on in the story more open, and the locked row moves along.
  g_pSettings->m_StoryProgress = 6;
  duels.Refresh(false);
  // Progress 6 opens Chapel and Mine. Only Tower and Hill are left to show as locked, so the row
  // has two instead of three. Ford and Stable keep their results.
  EXPECT_EQ(States(), (std::vector<int>{4, 3, 2, 2, 2, 2, 1, 1}));
}

TEST_F(DuelChallengeManagerTest, ABetterTimeIsKeptInWholeMillisecondsAndAWorseOneIsNot) {
  WriteChallenges(kEightDuels);
  DuelChallengeManager& duels = Make(3);
  duels.ReportResult("Ford", 20.0f);
  EXPECT_FLOAT_EQ(duels.GetChallenge(0)->m_BestTime, 20.0f);
  // The record packs the result into the low eight bits and the best time in milliseconds above
  // them: 20 s becomes 20000 << 8, joined with 4 for completed.
  EXPECT_EQ(Stored("Duel_Ford"), 4 | (20000 << 8)) << "the result saves the profile at once";

  // 12.3456 s is 12345.6 ms and is cut to 12345, not rounded up. The time in memory is cut too, so
  // it agrees with the record.
  duels.ReportResult("Ford", 12.3456f);
  EXPECT_NEAR(duels.GetChallenge(0)->m_BestTime, 12.345f, 1e-5f);
  EXPECT_EQ(Stored("Duel_Ford"), 4 | (12345 << 8));

  duels.ReportResultAt(0, 30.0f);
  EXPECT_NEAR(duels.GetChallenge(0)->m_BestTime, 12.345f, 1e-5f) << "a slower win keeps the best time";
  EXPECT_EQ(States()[0], 4);
  // An index outside the list changes nothing, and the record stays as it was.
  duels.ReportResultAt(42, 1.0f);
  EXPECT_EQ(Stored("Duel_Ford"), 4 | (12345 << 8));
}

TEST_F(DuelChallengeManagerTest, TheProfileRecordGivesBackStateAndBestTime) {
  WriteChallenges(kEightDuels);
  // The record has to be in the profile before Make loads it. 15000 ms come back as 15 s, and Ford
  // being completed makes Stable the current one.
  engine::Profiles().SetInt("Duel_Ford", 4 | (15000 << 8));
  DuelChallengeManager& duels = Make(3);
  EXPECT_EQ(States(), (std::vector<int>{4, 3, 2, 2, 1, 1, 1, 0}));
  EXPECT_FLOAT_EQ(duels.GetChallenge(0)->m_BestTime, 15.0f);

  // Without a profile nothing is read back.
  duels.LoadProgress(false);
  EXPECT_EQ(States()[0], 3);
  // The result falls back to current, and -1 stands for no best time.
  EXPECT_FLOAT_EQ(duels.GetChallenge(0)->m_BestTime, -1.0f);
}

TEST_F(DuelChallengeManagerTest, ListAndDuelMapsLeaveOutRepeatsAndIncompleteMaps) {
  // Ford is listed twice, Other is a different command, and Bank has no episode. Two challenges
  // come out of it.
  WriteFile("Data/DuelChallenge.scr", std::string(kDuelHeader) +
                                          "DuelChallenge(\"Ford\") { EnabledOnEpisode(0) }\n"
                                          "duelchallenge(\"Ford\") { EnabledOnEpisode(4) }\n"
                                          "!Other(s)\nOther(\"Ford\")\nDuelChallenge(\"Bank\")\n");
  WriteFile("Data/MapsDuel/Canyon.map", "map");
  // Each group in the track file becomes a duel level of its own, so the one Canyon map gives two.
  WriteFile("Data/MapsDuel/Canyon.trk", "!Group(s)\nGroup(\"CanyonNoon\")\nGroup(\"CanyonDusk\")\n");
  WriteFile("Data/MapsDuel/Canyon_StartProp.scr", "!MapTitle(s)\nMapTitle(\"Canyon\")\n");
  WriteFile("Data/MapsDuel/Lonely.map", "map");
  WriteFile("Data/MapsDuel/Lonely_StartProp.scr", "!MapTitle(s)\n");
  DuelChallengeManager& duels = Make(0);

  ASSERT_EQ(duels.GetChallengeCount(), 2);
  EXPECT_EQ(duels.GetChallenge(0)->m_EnabledOnEpisode, 0) << "the first of a name stays";
  EXPECT_EQ(duels.FindChallenge("Bank"), duels.GetChallenge(1));
  EXPECT_EQ(duels.FindChallenge(""), nullptr);
  EXPECT_EQ(duels.GetChallenge(2), nullptr);
  EXPECT_EQ(States(), (std::vector<int>{3, 1})) << "a challenge without an episode is never opened";

  ASSERT_EQ(duels.GetDuelLevelCount(), 2) << "a map without its track file is no duel map";
  EXPECT_EQ(duels.GetDuelLevel(0)->GetGroupName(), "CanyonNoon");
  // Level names are found without regard to case.
  EXPECT_EQ(duels.FindDuelLevel("canyondusk"), duels.GetDuelLevel(1));
  EXPECT_EQ(duels.FindDuelLevel("Lonely"), nullptr);
  EXPECT_EQ(duels.GetDuelLevel(-1), nullptr);
}

TEST_F(DuelChallengeManagerTest, WithoutAListThereIsNothingToOpen) {
  DuelChallengeManager& duels = Make(17);
  EXPECT_EQ(duels.GetChallengeCount(), 0);
  EXPECT_EQ(duels.FindCurrentChallenge(), -1);
  EXPECT_EQ(duels.GetDuelLevelCount(), 0);
  // With an empty list even index 0 is out of range, so the report is ignored.
  duels.ReportResultAt(0, 5.0f);
  EXPECT_EQ(duels.FindLastCompleted(), -1);
}

TEST_F(DuelChallengeManagerTest, TheDevelopersSwitchCompletesTheFirstThree) {
  WriteChallenges(kEightDuels);
  g_DeveloperOptions.UseDeveloperKeys = true;
  g_BrimelGameState.debug.EnableAllDuels = true;
  DuelChallengeManager& duels = Make(0);
  // The switch has been read by the time Make returns, so it can be cleared at once and does not
  // reach later tests.
  g_BrimelGameState.debug.EnableAllDuels = false;
  // Progress 0 alone would open only Ford. The switch completes three with a time of 25 s each,
  // makes Saloon current and also opens Chapel and Mine; Tower and Hill stay locked.
  EXPECT_EQ(States(), (std::vector<int>{4, 4, 4, 3, 2, 2, 1, 1}));
  EXPECT_FLOAT_EQ(duels.GetChallenge(2)->m_BestTime, 25.0f);
}

}  // namespace
}  // namespace input_test
