// The race's boost-feat manager on a booted simple race: its definitions
// script, timed and zone feats, the repeat penalty, the combo queue and
// what it tells its listeners. The racers are race cars whose reported
// conditions a test sets.

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "race/BoostFeats/BoostFeatManager.h"
#include "tests/race/RaceCar/RaceCarFixture.h"

namespace kelvo_test {
namespace {

// A race car that earns feats at any time and reports the conditions the
// test holds for it.
class TestFeatCar : public RaceCar {
 public:
  // The class needs type information of its own, because the fixture hands it to the game in place
  // of the quad classes and the race then creates its racers from it.
  static CRTTIGameScript<TestFeatCar> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  // Lets feats be earned straight after the boot, without first running the race to its start.
  bool IsBoostFeatClientActive() override { return true; }
  // Reports each held condition once per update and ignores the time step, since adding up the
  // time is the manager's work. A feat left out of an update counts as a broken condition.
  void UpdateBoostFeats(IBoostFeatManagerCalls* manager, float) override {
    for (int feat : holding) manager->TouchFeat(this, feat);
  }
  std::set<int> holding;
};
// Names RaceCar as the parent type and adds no fields, so the car loads as the game's own does.
CRTTIGameScript<TestFeatCar> TestFeatCar::s_RTTI("TestFeatCar", 0x2FE60, &NoRTTIFields, &RaceCar::s_RTTI);

// Keeps two lists, because a feat can be performed long before it is paid: one entry when the
// trick is done and another when its boost is given. Both keep the order of the calls.
class RecordingListener : public IBoostFeatListener {
 public:
  struct Performed {
    IRaceModeRacer* racer;
    int feat;
    int experience;
    bool penalised;
    bool deferred;
  };
  struct Awarded {
    IRaceModeRacer* racer;
    int feat;
    float boost;
    int experience;
  };
  void OnFeat(IRaceModeRacer* racer, int feat, int value, bool penalised, bool deferred) override {
    performed.push_back({racer, feat, value, penalised, deferred});
  }
  void OnFeatScored(IRaceModeRacer* racer, int feat, float score, int points) override {
    awarded.push_back({racer, feat, score, points});
  }
  std::vector<Performed> performed;
  std::vector<Awarded> awarded;
};

// A script has to declare a keyword with its argument kinds before it uses it: f for a float, s
// for a string, i for an integer. The kinds matter, as a value of another kind reads as 0.
constexpr const char* kDeclarations =
    "!RepeatingStuntPenalty(f, f, f)\n!Feat(s, f)\n!Time(f)\n!RepeatTime(f)\n!MinSpeed(f)\n!MaxSpeed(f)\n"
    "!TriggerOnLeave()\n!Disabled()\n!Experience(i)\n!ComboType(s)\n";

class BoostFeatManagerTest : public RaceCarFixture {
 protected:
  // Both quad names lead to the test car, so the player and the AI racers can be cast to it.
  // Taking the manager's entry out leaves the race to make the real manager, which the cast in
  // BootManager needs. All of this must be done before the boot creates the objects.
  void SetUp() override {
    RaceCarFixture::SetUp();
    names.names["RaceCarQuad"] = &TestFeatCar::s_RTTI;
    names.names["TarskAI"] = &TestFeatCar::s_RTTI;
    names.names.erase("BoostFeatManager");
  }
  // The stream is a temporary that closes at the end of the statement, so the file is complete
  // before anything reads it.
  void WriteFeats(const std::string& body) {
    std::ofstream(dir_ / "data" / "BoostFeats.scr") << kDeclarations << body;
  }
  // The race's own manager, its race mode's display taken off so that a
  // closed combo pays out at once.
  BoostFeatManager* BootManager(const std::string& feats) {
    // The script must be on disk before the boot, which is when the race's manager gets its
    // definitions.
    WriteFeats(feats);
    mode = Boot();
    if (!mode) return nullptr;
    auto* manager = dynamic_cast<BoostFeatManager*>(mode->GetBoostFeatManager());
    if (!manager) return nullptr;
    manager->RemoveListener(mode);
    manager->AddListener(&listener);
    player = dynamic_cast<TestFeatCar*>(mode->GetLocalRacer());
    // Keeps the last AI racer found. With none in the race the pointer stays null, so a test that
    // uses it asserts it first.
    for (IRaceModeRacer* racer : mode->GetRacers()) {
      if (racer->IsAIRacer()) ai = dynamic_cast<TestFeatCar*>(racer);
    }
    // Whether repeats are tracked depends on the definitions, so this follows the boot that loaded
    // them.
    manager->PrepareRepeatTracking();
    return manager;
  }
  // One jump: the trick performed, the rider down, the combo closed.
  void Jump(BoostFeatManager* manager, int feat) {
    // A boost of -1 stands for the one in the feat's definition.
    manager->InvokeFeat(player, feat, -1.0f);
    manager->CloseCombo();
  }
  std::vector<int> AwardedExperience() const {
    std::vector<int> values;
    for (const auto& a : listener.awarded) values.push_back(a.experience);
    return values;
  }

  GameModeKelvoSimpleRace* mode = nullptr;
  TestFeatCar* player = nullptr;
  TestFeatCar* ai = nullptr;
  RecordingListener listener;
};

TEST_F(BoostFeatManagerTest, TheScriptKeepsTheFirstDefinitionAndReadsOnlyExactValues) {
  // A keyword declared again takes the kinds of its latest declaration.
  std::ofstream(dir_ / "data" / "BoostFeats.scr")
      << kDeclarations
      << "!RepeatingStuntPenalty(f, f, i)\nRepeatingStuntPenalty(0.6, 0.3, 7)\n"
         "!RepeatingStuntPenalty(f, f, f)\nRepeatingStuntPenalty(1.0, 0.5, 0.25)\n"
         "Feat(\"PRO\", 0.2) { Experience(10) Time(-1.0) RepeatTime(2.0) ComboType(\"air\") }\n"
         "Feat(\"PRO\", 0.9) { Experience(99) }\n"
         "Feat(\"pro\", 0.7) { Experience(70) }\n"
         "!Feat(s, i)\n!Experience(f)\n"
         "Feat(\"WHIP\", 1) { Experience(2.5) MinSpeed(30.0) TriggerOnLeave() Disabled() ComboType(\"AirRepeatable\") }\n";
  // Read directly, without booting a race, so the result is the plain outcome of the parsing.
  const BoostFeatScript script = ReadBoostFeatScript("BoostFeats.scr");
  // The first use is declared with an integer in third place, so its 7 becomes 0. The second use
  // adds its three values behind the first three instead of replacing them.
  EXPECT_EQ(script.repeatPenalties, (std::vector<float>{0.6f, 0.3f, 0.0f, 1.0f, 0.5f, 0.25f}))
      << "a penalty that is no float counts 0, and each keyword appends three";
  // Of the four Feat entries the second PRO is a repeat and the lower-case one matches no feat,
  // which leaves PRO and WHIP in script order.
  ASSERT_EQ(script.definitions.size(), 2u) << "the lower-case name is no feat";
  const BoostFeatDefinition& pro = script.definitions[0];
  EXPECT_EQ(pro.feat, PRO);
  EXPECT_FLOAT_EQ(pro.boost, 0.2f) << "the first keyword of a feat wins";
  EXPECT_EQ(pro.experience, 10);
  EXPECT_FLOAT_EQ(pro.time, 0.0f) << "a negative time becomes 0";
  EXPECT_FLOAT_EQ(pro.repeatTime, 2.0f);
  EXPECT_EQ(pro.comboType, BoostFeatCombo_None) << "combo types match exactly";
  const BoostFeatDefinition& whip = script.definitions[1];
  EXPECT_EQ(whip.feat, WHIP);
  // Feat and Experience were declared again just before WHIP, with the kinds swapped. Its 1 is
  // therefore an integer boost and its 2.5 a float experience, and neither is converted.
  EXPECT_FLOAT_EQ(whip.boost, 0.0f) << "an integer where a float belongs reads 0";
  EXPECT_EQ(whip.experience, 0) << "a float where an integer belongs reads 0";
  EXPECT_FLOAT_EQ(whip.minSpeed, 30.0f);
  EXPECT_TRUE(whip.triggerOnLeave);
  EXPECT_TRUE(whip.disabled);
  EXPECT_EQ(whip.comboType, BoostFeatCombo_AirRepeatable);
}

TEST_F(BoostFeatManagerTest, NamesAndQueriesAnswerForMissingAndDisabledFeats) {
  // A number without a feat gives UNKNOWN, above the range as well as below it. The lookup by name
  // is exact and answers a wrong case or an empty name with kNoBoostFeat.
  EXPECT_EQ(GetBoostFeatName(4), "BOOST_MANIAC");
  EXPECT_EQ(GetBoostFeatSoundName(4), "THUNDERBOLT");
  EXPECT_EQ(GetBoostFeatName(21), "UNKNOWN");
  EXPECT_EQ(GetBoostFeatSoundName(-1), "UNKNOWN");
  EXPECT_EQ(GetBoostFeatByName("MULTI_TRICK_COMBO"), MULTI_TRICK_COMBO);
  EXPECT_EQ(GetBoostFeatByName("multi_trick_combo"), kNoBoostFeat);
  EXPECT_EQ(GetBoostFeatByName(""), kNoBoostFeat);

  // SNAIL has a time and a minimum speed in the script, so the zeros read back below come from its
  // being disabled and not from missing values.
  BoostFeatManager* manager = BootManager(
      "Feat(\"WHEELIE\", 0.3) { Time(2.0) MinSpeed(20.0) MaxSpeed(90.0) }\n"
      "Feat(\"SNAIL\", 0.5) { Time(4.0) MinSpeed(5.0) Disabled() }\n");
  ASSERT_NE(manager, nullptr);
  // A missing definition answers -1, which keeps it apart from a feat that is worth 0.
  EXPECT_FLOAT_EQ(manager->GetBoost(PRO), -1.0f) << "no definition";
  EXPECT_FLOAT_EQ(manager->GetBoost(SNAIL), 0.5f) << "a disabled feat keeps its boost";
  EXPECT_FLOAT_EQ(manager->GetFeatTime(SNAIL), 0.0f);
  EXPECT_FLOAT_EQ(manager->GetFeatMinSpeed(SNAIL), 0.0f);
  EXPECT_FLOAT_EQ(manager->GetFeatTime(WHEELIE), 2.0f);
  EXPECT_FLOAT_EQ(manager->GetFeatMinSpeed(WHEELIE), 20.0f);
  EXPECT_FLOAT_EQ(manager->GetFeatMaxSpeed(WHEELIE), 90.0f);
  // Neither a disabled feat nor one without a definition is ever awarded.
  manager->InvokeFeat(player, SNAIL, -1.0f);
  manager->InvokeFeat(player, PRO, -1.0f);
  // Such feats are not even reported as performed, so a listener hears nothing at all of them.
  EXPECT_TRUE(listener.performed.empty());
  EXPECT_TRUE(listener.awarded.empty());
}

// The three lists hold one entry for each of the four jumps, in order.
struct RepeatCase {
  const char* penalties;
  bool twoAirFeats;  // a second air-repeatable feat is available
  std::vector<int> experience;
  std::vector<float> boost;
  // What the listeners hear of each jump: was its worth cut?
  std::vector<bool> penalised;
};

class BoostFeatRepeatTest : public BoostFeatManagerTest, public ::testing::WithParamInterface<RepeatCase> {};

TEST_P(BoostFeatRepeatTest, RepeatingOneStuntInSeparateJumpsLowersItsWorth) {
  const RepeatCase& c = GetParam();
  std::string feats = std::string("RepeatingStuntPenalty(") + c.penalties + ")\n" +
                      "Feat(\"FRONT_FLIP\", 1.0) { Experience(25) ComboType(\"AirRepeatable\") }\n";
  // The second flip is not performed in this test. Its definition alone turns the tracking on,
  // because repeats count only when there is another air-repeatable trick to choose.
  if (c.twoAirFeats) feats += "Feat(\"BACK_FLIP\", 1.0) { ComboType(\"AirRepeatable\") }\n";
  BoostFeatManager* manager = BootManager(feats);
  ASSERT_NE(manager, nullptr);
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(manager->IsAirRepeatTracking(), c.twoAirFeats);
  // Four jumps against three penalties: the first pays in full and each later one uses the next
  // penalty in the list.
  for (int jump = 0; jump < 4; ++jump) {
    manager->InvokeFeat(player, FRONT_FLIP, -1.0f);
    // Asserted, not just expected, because the lines below read the last entry and must not do so
    // on an empty list.
    ASSERT_EQ(listener.performed.size(), static_cast<size_t>(jump + 1));
    EXPECT_TRUE(listener.performed.back().deferred) << "held back until the landing";
    EXPECT_EQ(listener.performed.back().penalised, c.penalised[static_cast<size_t>(jump)]) << "jump " << jump;
    EXPECT_EQ(listener.awarded.size(), static_cast<size_t>(jump));
    // Closing the combo pays the jump and adds it to the history, which is what makes the next
    // jump a repeat.
    manager->CloseCombo();
  }
  EXPECT_EQ(AwardedExperience(), c.experience);
  ASSERT_EQ(listener.awarded.size(), 4u);
  for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(listener.awarded[i].boost, c.boost[i], 1e-5f) << "jump " << i;
  EXPECT_EQ(manager->GetAwardCount(FRONT_FLIP), 4);
}

// With 0.6, 0.3, 0.3 the second jump pays 25 * 0.6 = 15. The third comes to 7.5 and is paid as 10,
// and the boost follows the paid experience: 10 / 25 = 0.4. In the second set the first penalty is
// 1.0, so that repeat loses nothing and is not reported as penalised. The last set has no second
// air feat, so nothing is cut.
INSTANTIATE_TEST_SUITE_P(Penalties, BoostFeatRepeatTest,
                         ::testing::Values(RepeatCase{"0.6, 0.3, 0.3", true, {25, 15, 10, 10}, {1.0f, 0.6f, 0.4f, 0.4f},
                                                      {false, true, true, true}},
                                           RepeatCase{"1.0, 0.6, 0.3", true, {25, 25, 15, 10}, {1.0f, 1.0f, 0.6f, 0.4f},
                                                      {false, false, true, true}},
                                           RepeatCase{"0.6, 0.3, 0.3", false, {25, 25, 25, 25}, {1.0f, 1.0f, 1.0f, 1.0f},
                                                      {false, false, false, false}}));

TEST_F(BoostFeatManagerTest, AComboMixingTricksIsNotPenalisedButACrashStillCountsItsRepeats) {
  BoostFeatManager* manager = BootManager(
      "RepeatingStuntPenalty(0.6, 0.3, 0.3)\n"
      "Feat(\"FRONT_FLIP\", 1.0) { Experience(25) ComboType(\"AirRepeatable\") }\n"
      "Feat(\"BACK_FLIP\", 1.0) { Experience(25) ComboType(\"AirRepeatable\") }\n"
      "Feat(\"TRICK_COMBO_X2\", 1.0) { Experience(30) ComboType(\"Air\") }\n");
  ASSERT_NE(manager, nullptr);
  Jump(manager, FRONT_FLIP);
  // Second jump: another trick first, then the repeat in the same combo.
  manager->InvokeFeat(player, BACK_FLIP, -1.0f);
  // This flip repeats the one from the first jump and would pay 15 on its own. The back flip in
  // the same combo is what saves its worth.
  manager->InvokeFeat(player, FRONT_FLIP, -1.0f);
  manager->CloseCombo();
  EXPECT_EQ(AwardedExperience(), (std::vector<int>{25, 25, 25})) << "a combo mixing tricks keeps full worth";
  ASSERT_EQ(listener.awarded.size(), 3u);
  EXPECT_EQ(listener.awarded[1].feat, FRONT_FLIP) << "the newest award of a combo comes first";
  EXPECT_EQ(manager->GetAirRepeatHistory(), (std::vector<int>{FRONT_FLIP, BACK_FLIP, FRONT_FLIP}));

  // A crash with three air feats queued: no boost, but the repeats count.
  listener.awarded.clear();
  // The middle feat has the combo type Air and not AirRepeatable, so it waits in the queue with
  // the others but does not enter the repeat history.
  manager->InvokeFeat(player, BACK_FLIP, -1.0f);
  manager->InvokeFeat(player, TRICK_COMBO_X2, -1.0f);
  manager->InvokeFeat(player, FRONT_FLIP, -1.0f);
  // Without this check an empty queue after the crash would prove nothing.
  ASSERT_FALSE(manager->IsComboQueueEmpty());
  manager->DiscardCombo();
  EXPECT_TRUE(manager->IsComboQueueEmpty());
  EXPECT_TRUE(manager->IsComboEvaluated());
  EXPECT_TRUE(listener.awarded.empty()) << "nothing of a crashed combo is paid";
  // The crash puts a front flip and a back flip ahead of the three entries already there. The five
  // are then cut to three, one for each penalty.
  EXPECT_EQ(manager->GetAirRepeatHistory(), (std::vector<int>{FRONT_FLIP, BACK_FLIP, FRONT_FLIP}))
      << "most recent first, cut to the penalties";
  // The history now starts with a front flip followed by a back flip. Only the unbroken run at its
  // front counts, so this is a first repeat at 25 * 0.6 = 15, although an older front flip is
  // still listed.
  Jump(manager, FRONT_FLIP);
  EXPECT_EQ(AwardedExperience(), (std::vector<int>{15})) << "the crashed flip was a repeat";
}

TEST_F(BoostFeatManagerTest, AnotherRacerEarnsNoExperienceNoPenaltyAndNeverWaits) {
  BoostFeatManager* manager = BootManager(
      "RepeatingStuntPenalty(0.6, 0.3, 0.3)\n"
      "Feat(\"FRONT_FLIP\", 0.4) { Experience(25) ComboType(\"AirRepeatable\") }\n"
      "Feat(\"BACK_FLIP\", 0.4) { Experience(25) ComboType(\"AirRepeatable\") }\n");
  ASSERT_NE(manager, nullptr);
  ASSERT_NE(ai, nullptr);
  // The same three flips by the player would wait for the landing and lose worth from the second
  // on.
  for (int i = 0; i < 3; ++i) manager->InvokeFeat(ai, FRONT_FLIP, -1.0f);
  ASSERT_EQ(listener.awarded.size(), 3u) << "given at once";
  for (const auto& award : listener.awarded) {
    EXPECT_EQ(award.racer, static_cast<IRaceModeRacer*>(ai));
    EXPECT_EQ(award.experience, 0);
    EXPECT_FLOAT_EQ(award.boost, 0.4f);
  }
  EXPECT_TRUE(manager->IsComboQueueEmpty());
  EXPECT_EQ(manager->GetAwardCount(FRONT_FLIP), 0) << "only the player's awards are counted";
  // A given boost replaces the definition's; an object that is no racer of
  // the race earns nothing, nor does a racer that left it.
  manager->InvokeFeat(ai, BACK_FLIP, 0.9f);
  EXPECT_FLOAT_EQ(listener.awarded.back().boost, 0.9f);
  // The race mode is passed as an object that is not among the racers. The call must do nothing,
  // as must the one for the removed racer.
  manager->InvokeFeat(mode, BACK_FLIP, -1.0f);
  manager->RemoveRacer(ai);
  manager->InvokeFeat(ai, BACK_FLIP, -1.0f);
  // Three flips and the one with the given boost make four, so the last two calls added nothing.
  EXPECT_EQ(listener.awarded.size(), 4u);
}

TEST_F(BoostFeatManagerTest, ATimedFeatIsAwardedOncePerRunAndCountsNothingWhileItCoolsDown) {
  // 1/15 s steps: reached in the second update; then 0.15 s of cooldown.
  BoostFeatManager* manager = BootManager(
      "Feat(\"WHEELIE\", 0.3) { Experience(15) Time(0.1) }\n"
      "Feat(\"SNAIL\", 0.5) { Experience(10) Time(0.1) RepeatTime(0.15) }\n");
  ASSERT_NE(manager, nullptr);
  // Both feats need 0.1 s. They differ in that SNAIL has a repeat time, so one held condition
  // shows both behaviours side by side.
  player->holding = {WHEELIE, SNAIL};
  std::vector<std::pair<int, int>> awards;  // (update, feat)
  for (int update = 1; update <= 8; ++update) {
    const size_t before = listener.awarded.size();
    // One step is about 0.067 s, so two steps reach 0.133 and pass the 0.1 needed. SNAIL's 0.15 s
    // of cooldown is over in update 5, which counts as the first step of a new run, and update 6
    // completes it.
    manager->Update(BoostFeatManager::kUpdateStep);
    for (size_t i = before; i < listener.awarded.size(); ++i) awards.emplace_back(update, listener.awarded[i].feat);
  }
  EXPECT_EQ(awards, (std::vector<std::pair<int, int>>{{2, WHEELIE}, {2, SNAIL}, {6, SNAIL}}))
      << "an unbroken run counts once; the cooldown holds the count at 0 until it is over";
  // A break resets the run.
  player->holding = {};
  // One update without the condition is enough to end the run, which allows WHEELIE to be earned
  // again.
  manager->Update(BoostFeatManager::kUpdateStep);
  player->holding = {WHEELIE};
  const size_t before = listener.awarded.size();
  manager->Update(BoostFeatManager::kUpdateStep);
  EXPECT_EQ(listener.awarded.size(), before);
  // One step of 0.067 s out of 0.1 s is a progress of about 0.67.
  EXPECT_GT(manager->GetProgress(WHEELIE, player), 0.6f);
  manager->Update(BoostFeatManager::kUpdateStep);
  EXPECT_EQ(listener.awarded.size(), before + 1);
}

TEST_F(BoostFeatManagerTest, ALeaveTriggeredZoneFeatNeedsItsConditionFromEntryToExit) {
  BoostFeatManager* manager =
      BootManager("Feat(\"LOOKING_DOWN_ON_THEM\", 0.3) { Experience(20) Time(0.1) TriggerOnLeave() }\n");
  ASSERT_NE(manager, nullptr);
  const int feat = LOOKING_DOWN_ON_THEM;
  // The cases are a held condition, one that breaks in the middle, and a condition held without
  // entering the zone. Only the first is to be paid.
  struct Case {
    bool enter;
    std::vector<bool> updates;  // the condition in each update inside the zone
    size_t awards;
  } cases[] = {
      {true, {true, true, true}, 1},
      {true, {true, false, true}, 0},
      {false, {true, true, true}, 0},
  };
  size_t awards = 0;
  for (const Case& c : cases) {
    if (c.enter) manager->EnterZone(player, feat, 50.0f, 0.0f);
    EXPECT_EQ(manager->IsInZone(player, feat), c.enter);
    for (bool holds : c.updates) {
      // Set anew before each update, so a false entry leaves out exactly one report and breaks the
      // run there.
      player->holding = holds ? std::set<int>{feat} : std::set<int>{};
      manager->Update(BoostFeatManager::kUpdateStep);
    }
    // In the first case the time is already reached in the second of the three updates, yet the
    // award has to wait for the exit.
    EXPECT_EQ(listener.awarded.size(), awards) << "nothing while inside";
    manager->LeaveZone(player, feat);
    // The listener is not emptied between cases, so the expected number is a running total.
    awards += c.awards;
    EXPECT_EQ(listener.awarded.size(), awards);
    EXPECT_FALSE(manager->IsInZone(player, feat));
    // An update without the condition ends the run, so time gathered in one case cannot carry over
    // into the next.
    player->holding = {};
    manager->Update(BoostFeatManager::kUpdateStep);
  }
}

}  // namespace
}  // namespace kelvo_test
