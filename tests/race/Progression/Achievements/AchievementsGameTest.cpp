// The achievements on the bundled Oval, raced by the game's own quads: the
// race's end checks the progress, an unlock reaches the online service's
// file on the next frame, and a new start reads the state back.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "games/RoriRUR/Game/Settings/Settings.h"
#include "platform/engine/core/frame_loop.h"
#include "platform/engine/core/host_call_log.h"
#include "platform/engine/services/devices.h"
#include "platform/engine/services/online_service.h"
#include "platform/filesystem/crash_log.h"
#include "race/Game/KelvoGame.h"
#include "race/Progression/DLCManager.h"
#include "race/Progression/RaceInfo.h"
#include "race/Progression/Tournaments/TournamentManager.h"
#include "race/Progression/Achievements/AchievementsManager.h"
#include "race/Progression/Stats/KelvoStatisticsManager.h"
#include "race/RaceCar/RaceCar.h"
#include "tests/race/AI/OvalRaceFixture.h"
#include "tests/race/GameModes/Challenges/ChallengeTestClasses.h"

namespace ai_test {
namespace {

class AchievementsGameTest : public OvalRaceFixture {
 protected:
  void SetUp() override {
    OvalRaceFixture::SetUp();
    UseGameRace();
    names.names.erase("KelvoStatisticsManager");
    // One lap against one rider keeps the race short.
    std::string races = BundledDataText("Data/Logic/Modes/SimpleRace/races.scr");
    for (const auto& [from, to] : {std::pair{"AICount(9)", "AICount(1)"}, std::pair{"Loops(3)", "Loops(1)"}}) {
      const size_t at = races.find(from);
      ASSERT_NE(at, std::string::npos) << from;
      races.replace(at, std::string(from).size(), to);
    }
    ownDataFiles.push_back({"Data/Logic/Modes/SimpleRace/races.scr", races});
  }
  static CAchievementsManager* Achievements() {
    return dynamic_cast<CAchievementsManager*>(g_KelvoManagers.achievementsManager);
  }
  static KelvoStatisticsManager* Statistics() {
    return dynamic_cast<KelvoStatisticsManager*>(g_KelvoManagers.statisticsManager);
  }
};

// The hands-off player does not outrun the AI, so the win is an earlier
// race's, kept in the statistics: the check waits for this race's end.
TEST_F(AchievementsGameTest, ARacesEndUnlocksAnEarnedWinFirstOnTheServiceAndAcrossARestart) {
  engine::Online().Enable(engine::online::kDefaultFolder);
  GameModeKelvo* mode = BootGameOval(1);
  ASSERT_NE(mode, nullptr);
  CAchievementsManager* achievements = Achievements();
  ASSERT_NE(achievements, nullptr) << "the game made the real manager";
  EXPECT_EQ(achievements->GetLoadedCount(), 15u) << "the bundled script lists fifteen";
  engine::Tools().SetProfileFileName("rider.pro");
  ASSERT_TRUE(engine::Tools().LoadProfile(0));
  achievements->LoadAll(true);
  // The rider keeps this race to himself: with the service on, it would
  // otherwise go looking for an online session and host one.
  ASSERT_NE(g_pSettings, nullptr);
  g_pSettings->m_MpFromSpOptionSet = 1;
  g_pSettings->m_MpFromSpOption = 0;
  CKelvoAchievementNumber* winFirst = achievements->FindByPlatformId(126);
  ASSERT_NE(winFirst, nullptr);
  EXPECT_EQ(winFirst->GetState(), CAchievementBase::kLocked);

  Statistics()->UpdateMapStatistic(1, STAT_RACES_WON, "", kStatisticAll, kSinglePlayer, false);
  RunToStart(mode);
  ASSERT_TRUE(mode->IsRacing());
  Frames(200);
  EXPECT_FALSE(winFirst->IsUnlocked()) << "a running race checks nothing of the race's end";
  fs::crashlog::Capture log;
  RunRace(mode, 400.0f);
  ASSERT_TRUE(mode->GetLocalRacer()->HasFinished());
  ASSERT_TRUE(mode->IsRaceFinished());
  // The race's end unlocked it; the service's answer came a frame later.
  EXPECT_TRUE(winFirst->IsUnlocked());
  Frames(2);
  EXPECT_EQ(winFirst->GetState(), CAchievementBase::kOnPlatform);
  // The service names it by the title's table, as the platform shows it.
  const std::vector<std::string> lines = log.lines();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "[Online] achievement 126 unlocked: &Ach_126_Name&"), 1) << log.text();
  // An id the title does not list is no achievement of the service's.
  EXPECT_FALSE(engine::Online().RequestUnlock(engine::Online().GetLocalPlayerId(), 138, nullptr));
  EXPECT_FALSE(engine::Online().RequestUnlock(engine::Online().GetLocalPlayerId(), 0, nullptr));
  EXPECT_GE(achievements->GetPendingUnlockAnswers(), 1);
  const uint64_t rider = engine::Online().GetLocalPlayerId();
  EXPECT_TRUE(engine::Online().IsAchievementUnlocked(rider, 126));
  EXPECT_FALSE(engine::Online().IsAchievementUnlocked(rider, 129));

  // A new start: the service knows it, so the load reads state 2.
  ASSERT_NE(g_pSettings, nullptr);
  g_pSettings->SaveSettings("");
  auto fresh = std::make_unique<CAchievementsManager>();
  fresh->OnCreate();
  fresh->LoadAll(true);
  EXPECT_EQ(fresh->FindByPlatformId(126)->GetState(), CAchievementBase::kOnPlatform);
  EXPECT_EQ(fresh->FindByPlatformId(129)->GetState(), CAchievementBase::kLocked);
  // Without the service an unlock stays the game's own (state 1), and the
  // profile value carries it into the next start.
  engine::Online().Disable();
  fresh->FindByPlatformId(129)->SetUnlocked(true);
  fresh->SaveAll();
  int stored = -1;
  EXPECT_TRUE(engine::Tools().GetProfileValueInt("Achievement_Gate Master_ID_129G", stored));
  EXPECT_EQ(stored, CAchievementBase::kUnlocked);
  auto next = std::make_unique<CAchievementsManager>();
  next->OnCreate();
  next->LoadAll(true);
  EXPECT_EQ(next->FindByPlatformId(129)->GetState(), CAchievementBase::kUnlocked);
  next->LoadAll(false);
  EXPECT_EQ(next->FindByPlatformId(129)->GetState(), CAchievementBase::kLocked);
  next->OnDestroy();
  fresh->OnDestroy();
}

// Offline, at the game's own frame: the race's end unlocks "Win First" (the
// win an earlier race's, kept in the statistics) after the statistics are
// in, and the one profile write of that end carries both, so a new start
// reads the unlock back from the file.
TEST_F(AchievementsGameTest, AnUnlockOfflineReachesTheProfileInTheRaceEndsOneWrite) {
  engine::FrameLoop().SetStep(1.0 / 60.0);
  engine::Online().Disable();
  GameModeKelvo* mode = BootGameOval(1);
  ASSERT_NE(mode, nullptr);
  engine::Tools().SetProfileFileName("rider.pro");
  ASSERT_TRUE(engine::Tools().LoadProfile(0));
  CAchievementsManager* achievements = Achievements();
  ASSERT_NE(achievements, nullptr);
  achievements->LoadAll(true);
  ASSERT_NE(g_pSettings, nullptr);
  g_pSettings->m_MpFromSpOptionSet = 1;
  g_pSettings->m_MpFromSpOption = 0;
  CKelvoAchievementNumber* winFirst = achievements->FindByPlatformId(126);
  ASSERT_NE(winFirst, nullptr);
  ASSERT_FALSE(winFirst->IsUnlocked());
  Statistics()->UpdateMapStatistic(1, STAT_RACES_WON, "", kStatisticAll, kSinglePlayer, false);

  RunToStart(mode);
  ASSERT_TRUE(mode->IsRacing());
  RunRaceDriven(mode, 400.0f);
  ASSERT_TRUE(mode->IsRaceFinished());
  ASSERT_TRUE(mode->GetLocalRacer()->HasFinishedOnTrack()) << "the player rode home";
  EXPECT_TRUE(winFirst->IsUnlocked());
  engine::HostCallLog().Clear();
  Frames(3);
  const auto& calls = engine::HostCallLog().Entries();
  EXPECT_EQ(std::count_if(calls.begin(), calls.end(),
                          [](const std::string& call) { return call.rfind("SaveProfile", 0) == 0; }),
            1)
      << "one write for the statistics and every unlock of the race's end";

  // A new start: the profile read from its file.
  ASSERT_TRUE(engine::Tools().LoadProfile(0));
  auto fresh = std::make_unique<CAchievementsManager>();
  fresh->OnCreate();
  fresh->LoadAll(true);
  EXPECT_EQ(fresh->FindByPlatformId(126)->GetState(), CAchievementBase::kUnlocked);
  EXPECT_EQ(fresh->FindByPlatformId(129)->GetState(), CAchievementBase::kLocked);
  auto stats = std::make_unique<KelvoStatisticsManager>();
  stats->OnCreate();
  stats->LoadProfileData(true);
  EXPECT_EQ(stats->GetStatistic(STAT_RACES_FINISHED, kStatisticAll), 1u);
  stats->OnDestroy();
  fresh->OnDestroy();
}

// Achievements of a script of the test's own, on a running Oval race: the
// race mode's seconds raise the progress notices, a tutorial event lets only
// its listed achievements unlock, and without the first pack its
// achievements never complete.
TEST_F(AchievementsGameTest, NoticesTutorialEventsAndThePackFollowTheRunningRace) {
  ownDataFiles.push_back({"Data/Logic/Achievements.scr",
                          "!Achievement(i, i, i, s)\n"
                          "Achievement(138, 1, 1, \"none\")\n"
                          "Achievement(129, 100, 25, \"gates\")\n"
                          "Achievement(131, 3, 0, \"stunts\")\n"
                          "Achievement(141, 1, 0, \"shared\")\n"});
  ownDataFiles.push_back({"Data/Logic/Tutorial_achievements.scr",
                          "!EnableAchievementInTutorial(i)\nEnableAchievementInTutorial(5)\n"
                          "EnableAchievementInTutorial(99)\n"});
  GameModeKelvo* mode = BootGameOval(1);
  ASSERT_NE(mode, nullptr);
  CAchievementsManager* achievements = Achievements();
  ASSERT_NE(achievements, nullptr);
  ASSERT_EQ(achievements->GetLoadedCount(), 3u) << "identifier 138 makes nothing";
  EXPECT_EQ(achievements->FindByPlatformId(138), nullptr);
  ASSERT_EQ(DLCManager::GetInstalledMask() & kAchievementPackBit, 0u);
  EXPECT_EQ(achievements->GetAchievementCount(), kAchievementCountBase);
  KelvoStatisticsManager* stats = Statistics();
  auto setTotal = [&](int statistic, uint32_t value) {
    stats->UpdateMapStatistic(value, statistic, "", kStatisticAll, kStatisticAll, false);
  };
  setTotal(STAT_GATES, 20);
  achievements->LoadAll(false);  // existing progress raises no notice
  RunToStart(mode);
  ASSERT_TRUE(mode->IsRacing());
  // The countdown's "GO" starts the race in the frame's HUD pass, after the
  // race's own update: its seconds count from the next frame.
  Frames(1);

  // Gate Master: 20 -> 30 -> 49 -> 50, a second each.
  const std::vector<std::pair<uint32_t, size_t>> steps = {{30, 1}, {49, 1}, {50, 2}};
  for (const auto& [gates, notices] : steps) {
    setTotal(STAT_GATES, gates);
    Frames(50);
    SCOPED_TRACE(gates);
    EXPECT_EQ(mode->GetPendingAchievements().size(), notices);
  }
  for (int id : mode->GetPendingAchievements()) EXPECT_EQ(id, 129);

  // A tutorial event: the gates' target passes without an unlock; the
  // listed Stunt Master unlocks when the stunts change.
  ASSERT_NE(g_KelvoLogic.currentRace, nullptr);
  g_KelvoLogic.currentRace->m_FromEvent = 1;
  g_KelvoLogic.currentRace->m_Tutorial = 1;
  setTotal(STAT_GATES, 100);
  achievements->OnGatesChanged();
  EXPECT_FALSE(achievements->FindByPlatformId(129)->IsUnlocked());
  setTotal(STAT_STUNTS, 3);
  achievements->OnStuntsChanged();
  EXPECT_TRUE(achievements->FindByPlatformId(131)->IsUnlocked());
  g_KelvoLogic.currentRace->m_Tutorial = 0;
  achievements->OnGatesChanged();
  EXPECT_TRUE(achievements->FindByPlatformId(129)->IsUnlocked()) << "outside the tutorial it counts";

  // Keep On Sharing needs the pack: past its target it stays locked.
  setTotal(STAT_NET_RACES_WON_FROM_DLC, 5);
  RunRace(mode, 400.0f);
  ASSERT_TRUE(mode->IsRaceFinished());
  CKelvoAchievementNumber* sharing = achievements->FindByPlatformId(141);
  EXPECT_GE(sharing->GetValue(), sharing->GetTarget());
  EXPECT_FALSE(sharing->IsComplete());
  EXPECT_FALSE(sharing->IsUnlocked());
}

// The career achievements read the game's own tournament progress: the
// tournament menu's completion of the base group wins every event and the
// challenge, and earns the silver medal.
TEST_F(AchievementsGameTest, CompletingTheBaseGroupUnlocksTheCareerAchievements) {
  names.names.erase("TournamentManager");
  GameModeKelvo* mode = BootGameOval(1);
  ASSERT_NE(mode, nullptr);
  CAchievementsManager* achievements = Achievements();
  ASSERT_NE(achievements, nullptr);
  engine::Tools().SetProfileFileName("rider.pro");
  ASSERT_TRUE(engine::Tools().LoadProfile(0));
  achievements->LoadAll(true);
  TournamentManager* tournaments = GetTournamentManager();
  ASSERT_NE(tournaments, nullptr);
  const int career[] = {127, 128, 135};  // finish, win all, every challenge won
  for (int id : career) {
    ASSERT_NE(achievements->FindByPlatformId(id), nullptr) << id;
    int value = 0, target = 0;
    achievements->FindByPlatformId(id)->GetProgress(value, target);
    EXPECT_LT(target, 1000) << id << ": the target comes from the tournaments";
    EXPECT_FALSE(achievements->FindByPlatformId(id)->IsUnlocked()) << id;
  }
  tournaments->CompleteCurrentGroup();
  for (int id : career) EXPECT_TRUE(achievements->FindByPlatformId(id)->IsUnlocked()) << id;
}

}  // namespace
}  // namespace ai_test

namespace ai_test {
namespace {

// The achievements manager's jump hook, heard through the race mode's own
// distance statistics: the player's quad, dropped from above the track in a
// running race, lands and the jump is told once with its distance.
class AchievementsJumpGameTest : public OvalRaceFixture {
 protected:
  void SetUp() override {
    OvalRaceFixture::SetUp();
    UseGameRace();
    names.names["CAchievementsManager"] = &kelvo_test::TestAchievements::s_RTTI;
  }
};

TEST_F(AchievementsJumpGameTest, ALandedJumpOfThePlayerReachesTheAchievements) {
  GameModeKelvo* mode = BootGameOval(1);
  ASSERT_NE(mode, nullptr);
  auto* achievements = dynamic_cast<kelvo_test::TestAchievements*>(g_KelvoManagers.achievementsManager);
  ASSERT_NE(achievements, nullptr);
  RunToStart(mode);
  ASSERT_TRUE(mode->IsRacing());
  auto* player = dynamic_cast<RaceCar*>(mode->GetLocalRacer());
  ASSERT_NE(player, nullptr);
  Frames(50);
  EXPECT_TRUE(achievements->jumps.empty()) << "a quad standing on its wheels has not jumped";
  player->SetWorldPosition(player->GetWorldPosition() + vec3(0.0f, 300.0f, 0.0f));
  bool flew = false;
  for (int i = 0; i < 300 && !(flew && !player->IsInAir()); ++i) {
    Frames(1);
    flew = flew || player->IsInAir();
  }
  ASSERT_TRUE(flew);
  Frames(5);
  ASSERT_EQ(achievements->jumps.size(), 1u);
  EXPECT_GT(achievements->jumps[0], 0.0f);
}

}  // namespace
}  // namespace ai_test
