// Gate challenges booted through the engine as tournament races with a time
// limit and a gate target: the player's vehicle collects the level's gates
// through the gate sensors, combos grow and are banked, and the countdown
// ends the challenge at the limit.
#include <gtest/gtest.h>

#include "race/HUD/Widgets/Modes/HUDKelvoGCCurrentScore.h"
#include "race/HUD/Widgets/Status/HUDKelvoRank.h"

#include <algorithm>
#include <string>
#include <vector>

#include "ChallengeTestClasses.h"
#include "tests/race/GameModes/RaceModeFixture.h"
#include "platform/engine/media/sound_layer.h"
#include "race/GameModes/Challenges/GameModeKelvoGateChallenge.h"
#include "race/Track/Sensors/GateSensors.h"
#include "tests/race/Track/PassiveTrackRacer.h"

namespace kelvo_test {

// The player's quad as the gate sensors see it.
class TestGateRacer : public track_test::PassiveTrackRacer<TestRacer> {
 public:
  static CRTTIGameScript<TestGateRacer> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  bool IsAI() const override { return ai; }
  bool IsAirborne() const override { return false; }
};
CRTTIGameScript<TestGateRacer> TestGateRacer::s_RTTI("TestGateRacer", 0x7E1A20, &NoRTTIFields, &TestRacer::s_RTTI);

namespace {

constexpr const char* kTuningHeader =
    "!CountdownSound(s)\n!FailSound(s)\n!CountdownTime(f)\n!CollectiblesPerComboLevel(i)\n!ComboModeTime(f)\n"
    "!TimeToComboEndWhenHudFlashingStarts(f)\n!CollectableRadius(f)\nCollectableRadius(170.0)\n"
    "CountdownSound(\"tick.wav\")\nFailSound(\"fail.wav\")\n";

std::string Gates(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) {
    text += "object(\"sensor_Gate\", \"Gate" + std::to_string(i) + "\") {\n  position([" +
            std::to_string(5000 + i * 1000) + ", 0, 5000])\n}\n";
  }
  return text;
}

class GateChallengeScenarioTest : public RaceModeFixture {
 protected:
  void SetUp() override {
    RaceModeFixture::SetUp();
    GameModeKelvoGateChallenge::ResetTuning();
    sensor_Gate::ResetShared();
    const std::pair<const char*, CRTTI*> served[] = {{"RaceCarQuad", &TestGateRacer::s_RTTI},
                                                     {"HUDManagerKelvo", &TestHudManager::s_RTTI},
                                                     {"HUDManager", &TestHudManager::s_RTTI}};
    for (const auto& [name, record] : served) names.names[name] = record;
  }
  void TearDown() override {
    RaceModeFixture::TearDown();
    GameModeKelvoGateChallenge::ResetTuning();
    sensor_Gate::ResetShared();
  }

  // A tournament gate challenge of the given limit and target.
  GameModeKelvoGateChallenge* Boot(const std::string& tuning, int seconds, int target) {
    WriteDataFile("Data/Logic/GateChallenge.scr", kTuningHeader + tuning);
    tournament.mode = 11;
    tournament.minutes = seconds / 60;
    tournament.seconds = seconds % 60;
    tournament.gates = target;
    source.race.mode = 11;
    source.race.opponents = 0;
    source.race.tournament = &tournament;
    WriteDataFile(kRankOnlyHudPath, kChallengeHudLayout);
    auto* mode = dynamic_cast<GameModeKelvoGateChallenge*>(BootRace(10, Gates(6)));
    if (!mode || !mode->GetHUDManager()) return nullptr;
    // The real rank, shown, so that the mode's hiding of it tells.
    rank = mode->GetHUDManager() ? mode->GetHUDManager()->GetRank() : nullptr;
    if (rank) rank->ShowComponent();
    score = mode->GetHUDManager()->GetGCCurrentScore();
    return score ? mode : nullptr;
  }
  sensor_Gate* Gate(int index) const {
    for (IGSObject* object : Module()->GetObjects()) {
      if (std::string(object->GetName()) == "Gate" + std::to_string(index)) return dynamic_cast<sensor_Gate*>(object);
    }
    return nullptr;
  }
  // The player's vehicle passes through the gate.
  void Collect(GameModeKelvoGateChallenge* mode, int index) {
    sensor_Gate* gate = Gate(index);
    ASSERT_NE(gate, nullptr);
    auto* racer = dynamic_cast<TestGateRacer*>(mode->GetLocalRacer());
    ASSERT_NE(racer, nullptr);
    racer->SetWorldPosition(gate->GetWorldPosition());
    gate->OnSensorHook(racer);
  }
  void RunUntilFinished(GameModeKelvo* mode, int seconds) {
    for (int i = 0; i < 60 * seconds && !mode->IsRaceFinished(); ++i) Frames(1);
  }

  TestTournamentRace tournament;
  HUDKelvoRank* rank = nullptr;
  HUDKelvoGCCurrentScore* score = nullptr;
};

TEST_F(GateChallengeScenarioTest, EachGateOfAComboCountsItsMultiplierAndTheCombosAreBankedAtTheEnd) {
  struct Case {
    const char* tuning;
    int gates;
    int target;
    int banked;
    bool completed;
  };
  const Case cases[] = {
      {"CollectiblesPerComboLevel(1)\n", 4, 10, 10, true},
      {"CollectiblesPerComboLevel(2)\n", 6, 13, 12, false},
      // A level below one (or a mistyped value, read as 0) counts as one.
      {"CollectiblesPerComboLevel(0)\n", 4, 10, 10, true},
      {"CollectiblesPerComboLevel(2.0)\n", 4, 10, 10, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tuning);
    GameModeKelvoGateChallenge* mode = Boot(c.tuning, 20, c.target);
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ(mode->GetGameModeType(), 11);
    EXPECT_EQ(mode->GetLoopsToFinish(), 1000);
    EXPECT_EQ(mode->GetTargetGates(), c.target);
    RunToStart(mode);
    Frames(30);
    for (int i = 0; i < c.gates; ++i) Collect(mode, i);
    EXPECT_FALSE(Gate(0)->IsActive());
    // Without a combo time the whole race is one combo.
    EXPECT_EQ(mode->GetComboCount(), c.gates);
    EXPECT_EQ(mode->GetComboTotal(), c.banked);
    EXPECT_EQ(score->GetCurrentScore(), c.banked);
    EXPECT_EQ(score->GetCombo(), mode->GetMultiplier());
    EXPECT_EQ(mode->GetScore(), 0);
    RunUntilFinished(mode, 25);
    ASSERT_TRUE(mode->IsRaceFinished());
    EXPECT_NEAR(mode->GetRaceTime(), 20.0f, 0.05f);
    EXPECT_TRUE(mode->IsRaceFinishForced());
    // The result screens ask for the times: the open combo is banked.
    mode->SimulateAITimes();
    EXPECT_EQ(mode->GetScore(), c.banked);
    EXPECT_EQ(mode->IsRaceFinishForced(), !c.completed);
    EXPECT_FALSE(Racer(mode->GetLocalRacer())->simulated);
    TearDown();
    SetUp();
  }
}

TEST_F(GateChallengeScenarioTest, AComboStaysOpenWhileGatesComeWithinItsTimeAndIsBankedWhenItRunsOut) {
  GameModeKelvoGateChallenge* mode =
      Boot("ComboModeTime(3.0)\nTimeToComboEndWhenHudFlashingStarts(1.0)\n", 60, 10);
  ASSERT_NE(mode, nullptr);
  RunToStart(mode);
  Frames(30);
  Collect(mode, 0);
  EXPECT_FLOAT_EQ(mode->GetComboTimer(), 3.0f);
  Frames(60 * 2);
  EXPECT_NEAR(score->GetProgress(), 0.5f, 0.02f) << "the bar shows the combo's last two seconds";
  Collect(mode, 1);
  EXPECT_FLOAT_EQ(mode->GetComboTimer(), 3.0f) << "a gate restarts the combo time";
  Frames(60 * 2 + 30);
  EXPECT_TRUE(score->IsBlinking());
  // The blink began half a second ago, as the window's last second started.
  EXPECT_NEAR(static_cast<float>(mode->GetTime()) - score->GetBlinkStart(), 0.5f, 0.05f);
  EXPECT_EQ(mode->GetScore(), 0);
  Frames(60);
  EXPECT_EQ(mode->GetScore(), 3);
  EXPECT_EQ(mode->GetMultiplier(), 1);
  EXPECT_EQ(mode->GetComboCount(), 0);
  EXPECT_EQ(score->GetUpdateText()->GetShownText(), L"3") << "the banked combo flies up";
  EXPECT_FALSE(score->IsBlinking());
  // A new combo starts from the first multiplier again.
  Collect(mode, 2);
  EXPECT_EQ(mode->GetComboTotal(), 1);
  EXPECT_TRUE(score->IsVisible());
  ASSERT_NE(rank, nullptr);
  EXPECT_FALSE(rank->IsVisible());
}

TEST_F(GateChallengeScenarioTest, TheCountdownCoversTheLastSecondsOfTheLimitAndTheCaptionsAreSwapped) {
  GameModeKelvoGateChallenge* mode = Boot("CountdownTime(5.7)\n", 150, 3);
  ASSERT_NE(mode, nullptr);
  EXPECT_EQ(mode->GetRaceTimeCaption(), "&HUD_REPLAY_TIME_GATE_CHALLENGE&");
  EXPECT_EQ(mode->GetReplayTimeCaption(), "&HUD_RACE_TIME_GATE_CHALLENGE&");
  std::vector<std::string> resources;
  mode->GetResourcesUsed(resources);
  EXPECT_NE(std::find(resources.begin(), resources.end(), "tick.wav"), resources.end());
  RunToStart(mode);
  EXPECT_TRUE(Racer(mode->GetLocalRacer())->simulated) << "the finish alone does not rank";
  Frames(60 * 144 + 54);
  EXPECT_NEAR(mode->GetRaceTimeAgain(), 150.0f - mode->GetRaceTime(), 1e-3f);
  EXPECT_FALSE(mode->IsForcedFinishCountdownRunning());
  engine::Sound().ClearLog();
  Frames(12);
  EXPECT_TRUE(mode->IsForcedFinishCountdownRunning());
  RunUntilFinished(mode, 10);
  ASSERT_TRUE(mode->IsRaceFinished());
  EXPECT_NEAR(mode->GetRaceTime(), 150.0f, 0.05f);
  int ticks = 0;
  for (const std::string& line : engine::Sound().GetLog()) ticks += line.find("tick.wav") != std::string::npos;
  // One at each whole second of the countdown, the last as it runs out.
  EXPECT_EQ(ticks, 6);
  EXPECT_FALSE(score->IsVisible());
}

TEST_F(GateChallengeScenarioTest, ARestartShowsEveryGateAgainAndClearsTheScore) {
  GameModeKelvoGateChallenge* mode = Boot("ComboModeTime(1.0)\n", 60, 2);
  ASSERT_NE(mode, nullptr);
  RunToStart(mode);
  Collect(mode, 0);
  Collect(mode, 1);
  Frames(90);
  EXPECT_EQ(mode->GetScore(), 3);
  mode->ResetForRestart();
  EXPECT_EQ(mode->GetScore(), 0);
  EXPECT_TRUE(Gate(0)->IsActive());
  EXPECT_TRUE(Gate(1)->IsActive());
  // The restarted race prepares again.
  mode->StartPreparing();
  RunToStart(mode);
  Frames(30);
  // The developer key completes the challenge at once.
  g_DeveloperOptions.EnableDebugKeys = true;
  EXPECT_TRUE(mode->OnInputKey(0x04, true));
  EXPECT_EQ(mode->GetScore(), 2);
  EXPECT_TRUE(mode->IsRaceFinished());
  // A finished race collects nothing more.
  mode->OnGateCollected();
  EXPECT_EQ(mode->GetComboCount(), 0);
}

TEST_F(GateChallengeScenarioTest, WithoutATimeLimitTheCountdownKeepsItsUsualStart) {
  GameModeKelvoGateChallenge* mode = Boot("", 0, 2);
  ASSERT_NE(mode, nullptr);
  RunToStart(mode);
  // No limit: the countdown begins at once and runs its five seconds.
  Frames(60 * 5 + 30);
  EXPECT_TRUE(mode->IsRaceFinished());
  EXPECT_NEAR(mode->GetRaceTime(), 5.0f, 0.05f);
}

TEST_F(GateChallengeScenarioTest, TwoRunsGiveTheSameEvents) {
  std::vector<std::string> logs[2];
  for (auto& log : logs) {
    GameModeKelvoGateChallenge* mode = Boot("ComboModeTime(2.0)\n", 20, 4);
    ASSERT_NE(mode, nullptr);
    RunToStart(mode);
    for (int i = 0; i < 5; ++i) {
      Frames(60);
      Collect(mode, i);
    }
    RunUntilFinished(mode, 25);
    mode->SimulateAITimes();
    LogRaceEvent("score " + std::to_string(mode->GetScore()));
    log = RaceTestLog();
    TearDown();
    SetUp();
  }
  EXPECT_GT(logs[0].size(), 2u);
  EXPECT_EQ(logs[0], logs[1]);
}

}  // namespace
}  // namespace kelvo_test
