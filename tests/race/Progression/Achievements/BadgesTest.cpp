// Badges: the counted ones level up one step per event, the judged ones read
// the race at its end, the race place pays by place, and the experience
// manager makes them from its settings and adds only the race place's pay.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/ScriptCache.h"
#include "foundation/qrv_string.h"
#include "race/Progression/Achievements/Badges.h"
#include "race/Progression/Achievements/ExperienceManager.h"
#include "tests/race/Game/KelvoGameFixture.h"

namespace kelvo_test {
namespace badges_test {

// The race as a test sets it.
class FakeRace : public IBadgeRaceView {
 public:
  // The getters hand out the fields as they stand at the moment of the call, so a test can change
  // the race between two events and the manager sees the new values without being made again.
  bool HasRaceMode() const override { return hasMode; }
  int GetModeType() const override { return mode; }
  bool IsNetworkGame() const override { return network; }
  int GetRacerCount() const override { return racers; }
  Racer GetPlayerRacer() const override { return player; }
  // The viewed racer is the player here, so no case tells the two apart.
  Racer GetViewedRacer() const override { return player; }
  float GetTimeChallengeResult() const override { return challengeResult; }
  int GetTimeChallengeGrade() const override { return challengeGrade; }
  int GetFireGatesPerLap() const override { return fireGates; }
  int GetEventKind() const override { return eventKind; }
  float GetExperienceMultiplier() const override { return multiplier; }
  // Tallied apart from any badge's own counter, which stops once gold is reached while this goes
  // on.
  void CountWheelieStunt() override { ++wheelieStunts; }

  bool hasMode = true;
  int mode = 0;
  bool network = false;
  int racers = 4;
  // Places count from zero. The default player is first, has finished and has 100 seconds of race
  // time, with both trailing flags off, so a test that changes nothing judges a plain win.
  Racer player{true, 0, true, 100.0f, false, false};
  // Below zero means the time ran out. Zero itself still counts as a result: a case below earns
  // gold with 0.0.
  float challengeResult = -1.0f;
  int challengeGrade = 0;
  // Per lap, so the race's total is this times the laps told through OnLap; zero means a track
  // without fire gates.
  int fireGates = 0;
  int eventKind = -1;
  // Scales the race place's pay and the feats' experience, but not the pay of the other badges.
  float multiplier = 1.0f;
  int wheelieStunts = 0;
};

// The signatures of the keywords, put ahead of the badge blocks in the same file. The blocks must
// use exactly these spellings and argument counts.
constexpr const char* kDeclarations =
    "!Badge(i)\n!Level(i)\n!BadgeXPRewards(i, i, i)\n!RewardTresholds(i, i, i)\n"
    "!RewardPercentageTresholds(f, f, f)\n";

// Wraps the child lines in one badge block. Each child brings its own line break, and an empty
// string gives a block without values, so the badge keeps its zeros.
std::string BadgeLine(int type, const char* children) {
  return "Badge(" + std::to_string(type) + ") {\n" + children + "}\n";
}

// Each test writes settings, makes a manager from them, sends it events, ends the race with Finish
// and then reads the levels. The order matters: the judged badges get their level only at the
// race's end, and making a manager again drops all that was counted.
class BadgesTest : public KelvoGameFixture {
 protected:
  // The manager with these badge keywords.
  ExperienceManager& Make(const std::string& badges) {
    WriteDataFile(ExperienceManager::kSettingsPath, (std::string(kDeclarations) + badges).c_str());
    // Each case rewrites the settings: a cache left on would serve the last.
    ClearScriptCache();
    // Replaces the earlier manager, and its badges go with it.
    manager = std::make_unique<ExperienceManager>(race);
    return *manager;
  }
  // Makes a manager with a single badge and returns that badge. The manager owns it, so the
  // reference is good only until the next Make or Only.
  KelvoBadgeBase& Only(int type, const char* children = "") {
    Make(BadgeLine(type, children));
    EXPECT_EQ(manager->GetBadges().size(), 1u);
    return *manager->GetBadges().front();
  }
  // Mode and network flag are taken from the fake race at this moment, so set them before the
  // call. localFinished is separate from the player's own finished flag; a test of an unfinished
  // race sets both.
  void Finish(bool localFinished = true, int feats = 0) {
    manager->OnRaceFinished({race.mode, race.network, localFinished, feats});
  }

  // Declared before the manager, which is built on it, so it is destroyed after it.
  FakeRace race;
  std::unique_ptr<ExperienceManager> manager;
};

TEST_F(BadgesTest, SettingsMakeEveryBadgeButTheBullyAndTheUnknownWithTheirValues) {
  std::string lines;
  // Runs one past the known types at both ends: -1 and 13 must make nothing, and neither does 7,
  // the bully.
  for (int type = -1; type <= 13; ++type) {
    lines += BadgeLine(type, " BadgeXPRewards(1, 2, 3)\n RewardTresholds(4, 5, 6)\n"
                             " RewardPercentageTresholds(0.25, 0.5, 0.75)\n");
  }
  // A missing child leaves zeros.
  lines += BadgeLine(2, " RewardTresholds(4, 5, 6)\n");
  Make(lines);
  std::vector<int> types;
  for (const auto& badge : manager->GetBadges()) types.push_back(badge->GetType());
  // The badges keep the order of the settings, and a type given twice makes two badges: the
  // trailing 2 is the extra block, not a replacement of the first.
  EXPECT_EQ(types, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 2}));
  const KelvoBadgeBase& first = *manager->GetBadges().front();
  EXPECT_EQ(first.xpRewards[2], 3);
  EXPECT_EQ(first.thresholds[0], 4);
  EXPECT_FLOAT_EQ(first.percentageThresholds[1], 0.5f);
  EXPECT_EQ(first.level, badge::kNone);
  const KelvoBadgeBase& last = *manager->GetBadges().back();
  EXPECT_EQ(last.xpRewards[2], 0);
  EXPECT_EQ(last.thresholds[2], 6);
  EXPECT_FLOAT_EQ(last.percentageThresholds[2], 0.0f);
  EXPECT_STREQ(badge::TypeName(7), "BULLY");
  EXPECT_STREQ(badge::TypeName(13), "UNKNOWN");
  EXPECT_STREQ(badge::LevelName(3), "UNKNOWN");
}

TEST_F(BadgesTest, CountedBadgesRiseOneLevelPerMatchingEventAndStopPastGold) {
  const struct {
    int type;
    // The first must raise the badge; the second is a near miss that must leave it alone, such as
    // the front flip's feat 13 for the back flip badge.
    std::function<void(ExperienceManager&)> counted, other;
  } cases[] = {
      {badge::kBoostFeat, [](ExperienceManager& m) { m.OnBoostFeat(3, 1.0f); }, nullptr},
      {badge::kStuntBackFlip, [](ExperienceManager& m) { m.OnBoostFeat(14, 1.0f); },
       [](ExperienceManager& m) { m.OnBoostFeat(13, 1.0f); }},
      {badge::kStuntFrontFlip, [](ExperienceManager& m) { m.OnBoostFeat(13, 1.0f); },
       [](ExperienceManager& m) { m.OnBoostFeat(14, 1.0f); }},
      {badge::kWheelieUser, [](ExperienceManager& m) { m.OnBoostFeat(12, 1.0f); },
       [](ExperienceManager& m) { m.OnBoostFeat(11, 1.0f); }},
      {badge::kPilot, [](ExperienceManager& m) { m.OnBoostFeatSensor(2); },
       [](ExperienceManager& m) { m.OnBoostFeatSensor(1); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    KelvoBadgeBase& counted = Only(c.type, " RewardTresholds(1, 1, 2)\n");
    // The boost feat badge takes any feat, so its row has no near miss. An empty std::function
    // tests false, and calling it would throw.
    if (c.other) {
      c.other(*manager);
      EXPECT_EQ(counted.GetLevel(), badge::kNone);
    }
    // Four events for three levels: the last one must change neither the level nor the counter,
    // which therefore ends at 3.
    for (int expected : {badge::kBronze, badge::kSilver, badge::kGold, badge::kGold}) {
      c.counted(*manager);
      EXPECT_EQ(counted.GetLevel(), expected);
    }
    EXPECT_EQ(counted.counter, 3) << "past gold nothing more is counted";
    manager->ResetRace();
    EXPECT_EQ(counted.counter, 0);
    EXPECT_FALSE(counted.HasBadge());
  }
  EXPECT_EQ(race.wheelieStunts, 4) << "every wheelie is a stunt, counted or not";
  // A gold threshold of 0 (no settings) earns bronze at once.
  KelvoBadgeBase& bare = Only(badge::kBoostFeat);
  // No thresholds were given, so all three are zero; a single event still gives bronze and does
  // not jump to gold.
  manager->OnBoostFeat(0, 1.0f);
  EXPECT_EQ(bare.GetLevel(), badge::kBronze);
}

// Gold needs a race without a fault, silver a fault but at least one clean lap, and with no clean
// lap there is no badge. Of the respawn reasons tried, 5 and 8 are faults, 4 and 9 are not. A
// fault spoils the lap it falls in, even if that lap is never completed.
TEST_F(BadgesTest, FlawlessLapIsSpoiltByCrashesAndTheFaultReasonsOnly) {
  const struct {
    const char* name;
    std::function<void(ExperienceManager&)> race;
    int level;
  } cases[] = {
      {"no lap, no fault", [](ExperienceManager&) {}, badge::kGold},
      {"asked respawn", [](ExperienceManager& m) { m.OnRespawn(4), m.OnLap(); }, badge::kGold},
      {"reason past the faults", [](ExperienceManager& m) { m.OnRespawn(9); }, badge::kGold},
      {"blown up, no clean lap", [](ExperienceManager& m) { m.OnRespawn(5), m.OnLap(); }, badge::kNone},
      {"damage then a clean lap", [](ExperienceManager& m) { m.OnRespawn(8), m.OnLap(), m.OnLap(); },
       badge::kSilver},
      {"crash in the last lap", [](ExperienceManager& m) { m.OnLap(), m.OnCrash(); }, badge::kSilver},
      {"crash every lap", [](ExperienceManager& m) { m.OnCrash(), m.OnLap(), m.OnPlayerBombed(), m.OnLap(); },
       badge::kNone},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    KelvoBadgeBase& flawless = Only(badge::kFlawlessLap, " BadgeXPRewards(10, 20, 30)\n");
    // The events go between making the badge and Finish, so each row starts from an unspoilt race.
    c.race(*manager);
    Finish();
    EXPECT_EQ(flawless.GetLevel(), c.level);
  }
}

// Offline the level follows the place and picks the pay. In a network game the level is gold
// throughout and the place alone sets the pay: 300, then 250 halfway to silver, 200, then 150
// halfway to bronze, 101, and half of bronze, 50. The odd 101 shows that halves are dropped: (200
// + 101) / 2 gives 150, and 101 / 2 gives 50.
TEST_F(BadgesTest, RacePlaceLevelsByModeAndPlaceAndPaysByPlaceInANetworkGame) {
  const IBadgeRaceView::Racer first{true, 0, true, 90.0f, false, false};
  const struct {
    const char* name;
    int mode;
    bool network;
    IBadgeRaceView::Racer player;
    float challengeResult;
    int grade;
    int eventKind;
    float multiplier;
    int level;
    int reward;
  } cases[] = {
      {"won", 0, false, first, -1.0f, 0, -1, 1.0f, badge::kGold, 300},
      {"second, tournament times 1.5", 0, false, {true, 1, true, 90.0f}, -1.0f, 0, -1, 1.5f, badge::kSilver, 300},
      {"third", 0, false, {true, 2, true, 90.0f}, -1.0f, 0, -1, 1.0f, badge::kBronze, 101},
      {"fourth", 0, false, {true, 3, true, 90.0f}, -1.0f, 0, -1, 1.0f, badge::kNone, 0},
      {"first but unfinished", 0, false, {true, 0, false, 90.0f}, -1.0f, 0, -1, 1.0f, badge::kNone, 0},
      {"network first", 0, true, first, -1.0f, 0, -1, 1.0f, badge::kGold, 300},
      {"network second", 0, true, {true, 1, true, 90.0f}, -1.0f, 0, -1, 1.0f, badge::kGold, 250},
      {"network third", 0, true, {true, 2, true, 90.0f}, -1.0f, 0, -1, 1.0f, badge::kGold, 200},
      {"network fourth", 0, true, {true, 3, true, 90.0f}, -1.0f, 0, -1, 1.0f, badge::kGold, 150},
      {"network fifth", 0, true, {true, 4, true, 90.0f}, -1.0f, 0, -1, 1.0f, badge::kGold, 101},
      {"network sixth", 0, true, {true, 5, true, 90.0f}, -1.0f, 0, -1, 1.0f, badge::kGold, 50},
      {"network unfinished", 0, true, {true, 0, false, 90.0f}, -1.0f, 0, -1, 1.0f, badge::kGold, 0},
      {"time attack first, unfinished", 5, false, {true, 0, false, 90.0f}, -1.0f, 0, -1, 1.0f, badge::kGold, 300},
      {"ghost challenge third", 12, false, {true, 2, true, 90.0f}, -1.0f, 0, -1, 1.0f, badge::kNone, 0},
      {"time challenge ran out", 3, false, first, -1.0f, 3, 3, 1.0f, badge::kNone, 0},
      {"time challenge two stars", 3, false, first, 4.0f, 2, -1, 1.0f, badge::kSilver, 200},
      {"time challenge of a challenge event", 3, false, first, 0.0f, 1, 3, 1.0f, badge::kGold, 300},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Every field a row depends on is set anew, since the fake race lives through the whole loop
    // and would carry over the last row's values.
    race.mode = c.mode, race.network = c.network, race.player = c.player;
    race.challengeResult = c.challengeResult, race.challengeGrade = c.grade;
    race.eventKind = c.eventKind, race.multiplier = c.multiplier;
    KelvoBadgeBase& place = Only(badge::kRacePlace, " BadgeXPRewards(101, 200, 300)\n");
    Finish();
    EXPECT_EQ(place.GetLevel(), c.level);
    EXPECT_EQ(place.GetReward(), c.reward);
  }
  // The other fields still hold the last row, which earned gold, so the missing race mode alone
  // takes the badge away.
  race.hasMode = false;
  KelvoBadgeBase& place = Only(badge::kRacePlace, " BadgeXPRewards(101, 200, 300)\n");
  Finish();
  EXPECT_FALSE(place.HasBadge()) << "no race mode, no place";
}

TEST_F(BadgesTest, JudgedBadgesTakeTheFirstLevelWhoseShareAndCountTheRaceReaches) {
  // Fire rings: two gates a lap, three laps; five passed is 5/6 of them.
  race.fireGates = 2;
  // The total is 2 gates times 3 laps, 6. Sensors 0 and 1 are fire gates and 2 and 3 are not, so
  // five of the seven events count. 5/6 is about 0.83 and passes gold's 0.8, but gold also asks
  // for a count of 6; silver asks for 0.8 and 1.
  KelvoBadgeBase& rings = Only(badge::kFireRing, " RewardTresholds(1, 1, 6)\n RewardPercentageTresholds(0.5, 0.8, 0.8)\n");
  for (int lap = 0; lap < 3; ++lap) manager->OnLap();
  for (int sensor : {0, 1, 0, 1, 0, 2, 3}) manager->OnBoostFeatSensor(sensor);
  Finish();
  EXPECT_EQ(rings.GetLevel(), badge::kSilver) << "gold's share is met, its count is not";

  race.fireGates = 0;
  // With all shares at zero any result would reach gold, so what refuses the badge is the lack of
  // gates, not a threshold.
  KelvoBadgeBase& noGates = Only(badge::kFireRing, " RewardPercentageTresholds(0, 0, 0)\n");
  manager->OnLap();
  manager->OnBoostFeatSensor(0);
  Finish();
  EXPECT_FALSE(noGates.HasBadge()) << "a race without fire gates has nothing to share";

  // Nitro: 30 of 100 seconds burnt, ten more while the controls were held.
  KelvoBadgeBase& nitro = Only(badge::kNitroUser, " RewardPercentageTresholds(0.1, 0.3, 0.35)\n");
  race.player.nitroInUse = true;
  for (int i = 0; i < 30; ++i) manager->OnRaceFrame(1.0f);
  // If these ten seconds counted, the share would be 40/100 and pass gold's 0.35; without them it
  // is 0.3, exactly silver's threshold, which is enough.
  race.player.blocked = true;
  for (int i = 0; i < 10; ++i) manager->OnRaceFrame(1.0f);
  Finish();
  EXPECT_EQ(nitro.GetLevel(), badge::kSilver);
}

TEST_F(BadgesTest, SafeVictoryNeedsARaceAgainstOthersWithTimeInTheLead) {
  const struct {
    const char* name;
    int mode;
    int racers;
    int level;
  } cases[] = {
      {"simple race", 0, 4, badge::kGold},  {"alone", 0, 1, badge::kNone},
      {"time challenge", 3, 4, badge::kNone}, {"time attack", 5, 4, badge::kNone},
      {"gate challenge", 11, 4, badge::kNone},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    race.mode = c.mode, race.racers = c.racers;
    // The row before left the player in second place, so the lead has to be given back before the
    // frames are counted.
    race.player = {true, 0, true, 100.0f};
    KelvoBadgeBase& safe = Only(badge::kSafeVictory, " RewardPercentageTresholds(0.3, 0.6, 0.9)\n");
    for (int i = 0; i < 95; ++i) manager->OnRaceFrame(1.0f);
    // 95 of 100 seconds in the lead pass gold's 0.9. The player ends the race second, and the
    // badge is still gold: it weighs the time in front, not the final place.
    race.player.place = 1;
    for (int i = 0; i < 5; ++i) manager->OnRaceFrame(1.0f);
    Finish();
    EXPECT_EQ(safe.GetLevel(), c.level);
  }
}

TEST_F(BadgesTest, BombDisposalAndRoadChooser) {
  race.mode = 1;
  // Needs no thresholds: a race of this mode without being blown up is gold, and a single bombing
  // leaves nothing.
  KelvoBadgeBase& bombs = Only(badge::kBombDisposal);
  Finish();
  EXPECT_EQ(bombs.GetLevel(), badge::kGold);
  manager->ResetRace();
  manager->OnPlayerBombed();
  Finish();
  EXPECT_FALSE(bombs.HasBadge()) << "blown up once";

  race.mode = 0;
  // Two plays meet silver's threshold of 2 and miss gold's 3.
  KelvoBadgeBase& road = Only(badge::kRoadChooser, " RewardTresholds(1, 2, 3)\n");
  manager->OnAcePlay();
  manager->OnAcePlay();
  Finish();
  EXPECT_EQ(road.GetLevel(), badge::kSilver);
}

TEST_F(BadgesTest, OnlyTheRacePlacePaysIntoTheRaceAndEveryEarnedBadgeIsListed) {
  // The feats give 40 * 2 = 80 and the race place 30 * 2 = 60, together 140. The second badge is
  // listed with its 500, neither doubled nor added, and the third stays unearned because its
  // thresholds of 5 see no event.
  race.multiplier = 2.0f;
  Make(BadgeLine(0, " BadgeXPRewards(10, 20, 30)\n") + BadgeLine(1, " BadgeXPRewards(1, 2, 500)\n") +
       BadgeLine(2, " BadgeXPRewards(7, 8, 9)\n RewardTresholds(5, 5, 5)\n"));
  Finish(true, 40);
  EXPECT_EQ(manager->GetRaceExperience(), 40 * 2 + 30 * 2);
  ASSERT_EQ(manager->GetRaceResults().size(), 2u) << "the unearned feat badge is not listed";
  EXPECT_EQ(manager->GetRaceResults()[0].reward, 60);
  EXPECT_EQ(manager->GetRaceResults()[1].reward, 500);
  EXPECT_EQ(manager->GetRaceResults()[1].level, badge::kGold);
  EXPECT_EQ(manager->GetSingleExperience(), 140);

  // Unfinished: the feats count nothing; a time attack's first place still pays.
  race.mode = 5;
  race.multiplier = 1.0f;
  race.player = {true, 0, false, 90.0f};
  // Clears the first race's 140, so the next result is the second race's alone: 30 for the place
  // and nothing for the 40 feats.
  manager->ResetRace();
  Finish(false, 40);
  EXPECT_EQ(manager->GetRaceExperience(), 30);
}

// A tournament's multiplier large enough to wrap a 32-bit product saturates
// the race, and the total still stops at the cap.
TEST_F(BadgesTest, AHugeTournamentMultiplierSaturatesTheRaceInsteadOfWrappingIt) {
  // The feats alone come to 50000 * 1e6 = 5e10, far above INT32_MAX, and the place's pay to 2e15.
  // Both parts and their sum have to be clamped.
  race.multiplier = 1.0e6f;
  Make(BadgeLine(0, " BadgeXPRewards(10, 20, 2000000000)\n"));
  Finish(true, 50000);
  EXPECT_EQ(manager->GetRaceExperience(), INT32_MAX);
  EXPECT_EQ(manager->GetSingleExperience(), ExperienceManager::kExperienceCap);
  // The overflow is what the total could not take: it starts from zero, so all of the race's
  // experience above the cap is left over.
  EXPECT_EQ(manager->GetOverflow(), INT32_MAX - ExperienceManager::kExperienceCap);
  ASSERT_EQ(manager->GetRaceResults().size(), 1u);
  EXPECT_EQ(manager->GetRaceResults()[0].reward, INT32_MAX) << "the badge's own pay saturates too";
}

// An unearned badge still needs a text, so each type falls back on a level of its own: silver for
// the flawless lap, gold for bomb disposal, bronze for the pilot.
TEST_F(BadgesTest, TextKeysNameTheBadgeAndItsLevelOrTheUnearnedDefault) {
  engine::Tools().SetProfileFileName("rider.pro");
  const struct {
    int type;
    const char* unearned;
  } cases[] = {{badge::kFlawlessLap, "SILVER"}, {badge::kBombDisposal, "GOLD"}, {badge::kPilot, "BRONZE"}};
  for (const auto& c : cases) {
    // The variable shares its name with the namespace. Lookup before :: skips variables, so
    // badge::TypeName below still finds the namespace.
    KelvoBadgeBase& badge = Only(c.type);
    qrv::wstring title, description;
    badge.GetTitleText(title);
    badge.GetDescriptionText(description);
    const std::string name = badge::TypeName(c.type);
    EXPECT_EQ(std::string(ToAnsiString(title.c_str()).c_str()), "&Badge_" + name + "_" + c.unearned + "_title&");
    EXPECT_EQ(std::string(ToAnsiString(description.c_str()).c_str()), "&Badge_" + name + "_" + c.unearned + "_desc&");
  }
  race.mode = 0;
  // The cast is unchecked and relies on the type asked for in the same line.
  auto& flawless = static_cast<BadgeFlawlessLap&>(Only(badge::kFlawlessLap));
  qrv::wstring title;
  // The race title follows the running race, before Finish: a crash with no clean lap yet gives
  // the error text. The first OnLap then closes the spoilt lap and the second a clean one, which
  // brings silver within reach.
  manager->OnCrash();
  flawless.GetRaceTitleText(title);
  EXPECT_EQ(std::string(ToAnsiString(title.c_str()).c_str()), "&Badge_FLAWLESS_LAP_ERROR_title&");
  manager->OnLap();
  manager->OnLap();
  flawless.GetRaceTitleText(title);
  EXPECT_EQ(std::string(ToAnsiString(title.c_str()).c_str()), "&Badge_FLAWLESS_LAP_SILVER_title&");
  Finish();
  flawless.GetTitleText(title);
  EXPECT_EQ(std::string(ToAnsiString(title.c_str()).c_str()), "&Badge_FLAWLESS_LAP_SILVER_title&");
}

}  // namespace badges_test
}  // namespace kelvo_test
