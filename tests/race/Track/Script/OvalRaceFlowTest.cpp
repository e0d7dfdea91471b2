// The bundled Oval raced from its level file: its script takes the race from
// preparation to the finish, its boost gates fire for every racer on every
// lap, and a race run twice ends alike, down to the saved sensor states.
// The racers are the line-following doubles of the AI tests, made racers the
// track's sensors recognise; everything else is the game's own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "games/RoriRUR/Game/Save/SgController.h"
#include "platform/engine/core/frame_loop.h"
#include "platform/engine/core/main_loop.h"
#include "race/Game/RaceResultsReport.h"
#include "race/Track/Sensors/GateSensors.h"
#include "tests/race/AI/OvalRaceFixture.h"
#include "tests/race/Track/PassiveTrackRacer.h"

namespace ai_test {
namespace {

// A line racer the track sensors take for a racer: it has no boost feats,
// skills or jumps of its own.
class GateLineRacer : public track_test::PassiveTrackRacer<TestLineRacer> {
 public:
  static CRTTIGameScript<GateLineRacer> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  bool IsAI() const override { return ai; }
  bool IsAirborne() const override { return airborne; }
};
CRTTIGameScript<GateLineRacer> GateLineRacer::s_RTTI("GateLineRacer", 0x7E35A1, &NoRTTIFields,
                                                     &TestLineRacer::s_RTTI);

constexpr int kLaps = 3;  // the Oval's last-lap hint is for three laps
constexpr int kOpponents = 3;
constexpr int kGateBudget = 1000;  // each gate's nOnEnterTimes in the level file

class OvalRaceFlowTest : public OvalRaceFixture {
 protected:
  void SetUp() override {
    OvalRaceFixture::SetUp();
    names.names["RaceCarQuad"] = &GateLineRacer::s_RTTI;
    names.names["TarskAI"] = &GateLineRacer::s_RTTI;
    engine::FrameLoop().SetStep(0.02);
  }
  static std::vector<sensor_BoostFeat*> Gates() {
    std::vector<sensor_BoostFeat*> gates;
    for (IGSObject* object : Module()->GetObjects()) {
      if (auto* gate = dynamic_cast<sensor_BoostFeat*>(object)) gates.push_back(gate);
    }
    return gates;
  }

  // What a whole race leaves behind.
  struct Outcome {
    std::vector<int> states;
    int lastLapShows = 0;
    std::vector<float> finishTimes;
    std::vector<int> laps;
    std::vector<int> gateRuns;
    std::string results;
    std::vector<uint8_t> save;
  };
  // Boots the Oval and lets its level script run the race to its end.
  Outcome RaceOnce() {
    RandomSetSeed(1);
    Outcome outcome;
    TestRecordingRace* mode = BootOval(kLaps, kOpponents);
    if (!mode) return outcome;
    TestLineRacer* player = Racer(mode->GetLocalRacer());
    if (!player) return outcome;
    player->cruise = 1500.0f;
    // The game itself began the preparation when the level was ready.
    outcome.states.push_back(mode->GetRaceState());
    std::string hint;
    const auto allFinished = [&] {
      for (IRaceModeRacer* racer : mode->GetRacers()) {
        if (!racer->HasFinished()) return false;
      }
      return true;
    };
    for (int i = 0; i < 30000 && !(mode->IsRaceFinished() && allFinished()); ++i) {
      Frames(1);
      if (mode->GetRaceState() != outcome.states.back()) outcome.states.push_back(mode->GetRaceState());
      const std::string& shown = Module()->GetHintText();
      if (shown != hint && shown == "&Hint_LastLap&") ++outcome.lastLapShows;
      hint = shown;
    }
    for (IRaceModeRacer* racer : mode->GetRacers()) {
      outcome.finishTimes.push_back(racer->GetFinishTime());
      outcome.laps.push_back(racer->GetController() ? racer->GetController()->GetLapCount() : -1);
    }
    for (sensor_BoostFeat* gate : Gates()) outcome.gateRuns.push_back(kGateBudget - gate->nOnEnterTimes);
    outcome.results = race_results::FormatResults(*mode);
    SgMemory image;
    EXPECT_EQ(SgController::GetInstance().SaveGame(Module(), "", &image, nullptr, L"", nullptr), SgResult::kOk);
    outcome.save = image.bytes;
    return outcome;
  }
};

TEST_F(OvalRaceFlowTest, TheOvalsGatesSpanTheLapWithinTheTestedRangeAndEachRunsItsList) {
  ASSERT_NE(BootOval(kLaps, kOpponents), nullptr);
  const std::vector<sensor_BoostFeat*> gates = Gates();
  ASSERT_GE(gates.size(), 4u);
  for (sensor_BoostFeat* gate : gates) {
    SCOPED_TRACE(gate->GetName());
    EXPECT_EQ(gate->GetSensorType(), sensor_BoostFeat::GATE);
    EXPECT_FALSE(gate->cOnEnter.empty());
    EXPECT_EQ(gate->nOnEnterTimes, kGateBudget);
    const vec3 at = gate->GetWorldPosition();
    // Without a local racer the distance gate measures from the origin.
    EXPECT_LE(Dot(at, at), sensor_TrackBoxWithAI::kPlayerRangeSquared);
  }
}

TEST_F(OvalRaceFlowTest, TheLevelScriptRunsTheWholeRaceThroughEveryGateAndTheRaceRepeatsBitForBit) {
  // The first game booted in a process hands out a few more object ids than
  // later boots, and object ids are in the save: both races follow a boot.
  ASSERT_NE(BootOval(kLaps, kOpponents), nullptr);
  TearDown();
  SetUp();
  const Outcome first = RaceOnce();
  EXPECT_EQ(first.states, (std::vector<int>{race_mode::kPreparing, race_mode::kCountdown,
                                            race_mode::kFinalCountdown, race_mode::kRunning,
                                            race_mode::kFinishing, race_mode::kFinished}));
  ASSERT_EQ(first.finishTimes.size(), static_cast<size_t>(kOpponents + 1));
  for (size_t i = 0; i < first.finishTimes.size(); ++i) {
    EXPECT_GT(first.finishTimes[i], 0.0f) << "racer " << i;
    EXPECT_EQ(first.laps[i], kLaps) << "racer " << i;
  }
  ASSERT_GE(first.gateRuns.size(), 4u);
  for (int runs : first.gateRuns) EXPECT_GE(runs, (kOpponents + 1) * kLaps);
  EXPECT_EQ(first.lastLapShows, 1);
  EXPECT_NE(first.results.find("Race results: 3 laps, 4 racers\n"), std::string::npos) << first.results;
  EXPECT_EQ(first.results.find("race not over"), std::string::npos);
  EXPECT_FALSE(first.save.empty());

  TearDown();
  SetUp();
  const Outcome second = RaceOnce();
  EXPECT_EQ(second.finishTimes, first.finishTimes);
  EXPECT_EQ(second.gateRuns, first.gateRuns);
  EXPECT_EQ(second.results, first.results);
  EXPECT_TRUE(second.save == first.save) << "the saved race differs";
}

TEST_F(OvalRaceFlowTest, ARunOfTheRaceEndsWithItsStandingsInPlaceOrder) {
  TestRecordingRace* mode = BootOval(kLaps, 1);
  ASSERT_NE(mode, nullptr);
  EXPECT_EQ(engine::GetRunReporter(), &race_results::ReportCurrentRace) << "the race game reports its race";
  TestLineRacer* player = Racer(mode->GetLocalRacer());
  TestLineRacer* ai = AI(mode, 0);
  ASSERT_TRUE(player && ai);
  player->name = L"Player";  // the profile's name otherwise
  // Before the start nobody is placed, timed or put back: joined order.
  EXPECT_EQ(engine::RunReport(),
            "Race results: 3 laps, 2 racers (race not over)\n"
            "place  racer                 laps      time  respawns\n"
            "    -  Player                   0         -         0\n"
            "    -  AI0                      0         -         0\n");
  // Respawns count as the race cars report them done: a reset to the start
  // is none, and neither is one after the racer's finish.
  for (int i = 0; i < 12; ++i) mode->OnRacerRespawn(ai, true);
  mode->OnRacerRespawn(player, false);
  ai->place = 0;
  ai->finishTime = 61.25f;
  mode->OnRacerRespawn(ai, true);
  player->place = 1;
  mode->OnRacerRespawn(player, true);
  EXPECT_EQ(engine::RunReport(),
            "Race results: 3 laps, 2 racers (race not over)\n"
            "place  racer                 laps      time  respawns\n"
            "    1  AI0                      0    61.250        12\n"
            "    2  Player                   0         -         1\n");
}

}  // namespace
}  // namespace ai_test
