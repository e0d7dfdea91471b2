// The AI manager of a race on the booted Oval: its presets from "GameAi.scr",
// the AI's skill from the race's reference time, the rival's handicap, the
// pack behind it and the streak of races off the podium.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <new>
#include <vector>

#include "OvalRaceFixture.h"
#include "platform/engine/core/profiler.h"

namespace ai_test {
namespace {

// An AI racer double that is placed below every one made before it, so
// that the racers' order in memory runs against the order they were made.
class DescendingLineRacer : public TestLineRacer {
 public:
  static CRTTIGameScript<DescendingLineRacer> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  // Class-level allocation puts these racers in the static slots below rather than on the heap,
  // which is what gives the test control over their addresses.
  static void* operator new(std::size_t size);
  static void operator delete(void* memory) noexcept;
  static int s_Made;
};
CRTTIGameScript<DescendingLineRacer> DescendingLineRacer::s_RTTI("DescendingLineRacer", 0x7E3106, &NoRTTIFields,
                                                                 &TestLineRacer::s_RTTI);
int DescendingLineRacer::s_Made = 0;
constexpr int kDescendingSlots = 8;
// Every slot is sizeof(DescendingLineRacer) bytes, a multiple of the class's alignment, so
// aligning the whole array aligns each slot in it.
alignas(std::max_align_t) unsigned char g_DescendingSlots[kDescendingSlots][sizeof(DescendingLineRacer)];

// Slots are handed out from the end of the array: the first racer gets slot 7, the second slot 6,
// the eighth slot 0. A ninth request, or one for a larger derived class, throws bad_alloc instead
// of running outside the array.
void* DescendingLineRacer::operator new(std::size_t size) {
  if (size > sizeof(DescendingLineRacer) || s_Made >= kDescendingSlots) throw std::bad_alloc();
  return g_DescendingSlots[kDescendingSlots - 1 - s_Made++];
}
// The slots are static storage, so there is nothing to free. A slot can be handed out again only
// after s_Made is set back.
void DescendingLineRacer::operator delete(void*) noexcept {}

// Holds the booted race for the tests. Boot has to run first: mode and player are null until then,
// and the other helpers use them without a check.
class AIManagerTest : public OvalRaceFixture {
 protected:
  // A race against `opponents`, with the presets below in place of the
  // bundled ones, started.
  TarskAIManager* Boot(int opponents) {
    // Copying comes first, because the GameAi.scr written next has to replace the bundled one.
    CopyBundledData();
    // "test" gives its acceleration as an integer and has no traction row.
    WriteDataFile("GameAi.scr",
                  "!Preset(s)\n!AllowedSpeeds(f, f)\n!SetDifficulty(f, f, f)\n!CarAcceleration(i)\n"
                  "!UseHandicap(i)\n"
                  "Preset(\"test\") {\n  AllowedSpeeds(100.0, 140.0)\n  CarAcceleration(1)\n  UseHandicap(0)\n}\n"
                  "Preset(\"race\") {\n  AllowedSpeeds(100.0, 140.0)\n  SetDifficulty(0.25, 0.5, 0.75)\n}\n");
    TarskAIManager::ResetPresets();
    // The reference time test counts on these two laps when it works out the length of the race.
    source.race.loops = 2;
    source.race.opponents = opponents;
    SetModuleRaceSource(&source);
    BootSingle("Oval");
    mode = dynamic_cast<TestRecordingRace*>(CurrentRaceMode());
    // A null result, here or from the cast at the end, stops each test at its first ASSERT_NE,
    // before player or mode is used.
    if (!mode) return nullptr;
    RunToStart(mode);
    player = Racer(mode->GetLocalRacer());
    return dynamic_cast<TarskAIManager*>(mode->GetAIManager());
  }
  TarskAIController* Controller(int index) { return dynamic_cast<TarskAIController*>(AI(mode, index)->Tarsk()); }
  TestAIRaceInfo* RaceInfo() {
    return dynamic_cast<TestAIRaceInfo*>(Module()->CreateObject(&TestAIRaceInfo::s_RTTI, true, "RaceInfo"));
  }
  // Sets every racer's progress and lets the race mode place them.
  void Progress(float playerProgress, std::initializer_list<float> ai) {
    // Values go to the AIs in index order, so the list may not hold more entries than there are
    // opponents. Places are worked out only after every progress is set; a test that needs the
    // player's place reads it after this call.
    player->Tarsk()->m_Progress = playerProgress;
    int index = 0;
    for (float value : ai) Controller(index++)->m_Progress = value;
    mode->UpdatePlaces(false);
  }
  TestRecordingRace* mode = nullptr;
  TestLineRacer* player = nullptr;
};

TEST_F(AIManagerTest, PresetsComeFromTheFileWithTheirDefaults) {
  TarskAIManager* manager = Boot(1);
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(manager->m_PresetName, "race") << "a simple race plays with the race type's preset";
  EXPECT_TRUE(manager->m_PresetsApplied);
  EXPECT_FLOAT_EQ(AI(mode, 0)->difficulty, 0.25f) << "the easy level of the preset";
  EXPECT_FLOAT_EQ(Controller(0)->m_MaxSpeed, 140.0f);
  EXPECT_FLOAT_EQ(Controller(0)->m_MinSpeed, 100.0f);
  const TarskAIPreset& test = TarskAIManager::FindPreset("test");
  EXPECT_FLOAT_EQ(test.carTuning[0], 0.0f) << "an integer where a float belongs reads as 0";
  EXPECT_FLOAT_EQ(test.carTuning[4], 0.0f) << "traction is low unless the preset says otherwise";
  EXPECT_FLOAT_EQ(test.carTuning[2], 0.5f) << "the other tunings sit in the middle";
  EXPECT_FALSE(test.useHandicap);
  const TarskAIPreset& missing = TarskAIManager::FindPreset("no such preset");
  EXPECT_EQ(missing.name, "default") << "the built-in defaults stand in";
  EXPECT_FLOAT_EQ(missing.maxSpeed, 140.0f);
  // The same type, 9, appears in both calls, so the second one shows that a given name wins over
  // the type's own.
  EXPECT_EQ(TarskAIManager::PresetNameFor("", 9), "eliminator");
  EXPECT_EQ(TarskAIManager::PresetNameFor("canyon", 9), "canyon");
}

TEST_F(AIManagerTest, TheReferenceTimeSetsTheAIsSkill) {
  TarskAIManager* manager = Boot(2);
  ASSERT_NE(manager, nullptr);
  TestAIRaceInfo* race = RaceInfo();
  ASSERT_NE(race, nullptr);
  // Two laps of the open route, matching the loops set in Boot.
  const float length = 2.0f * Path(mode)->m_OpenRouteLength;
  struct Case {
    float kmh;
    float difficulty;
  };
  // The "test" preset allows 100 to 140 km/h, and the difficulty is the position within that
  // range: 120 gives 20 / 40 = 0.5. 150 would give 1.25 and 90 would give -0.25, so these two
  // check the clamping to 1 and 0.
  for (const Case& c : {Case{120.0f, 0.5f}, Case{150.0f, 1.0f}, Case{90.0f, 0.0f}}) {
    race->preset = "test";
    // Lengths are in centimetres, and 1 cm/s is 0.036 km/h. A race of 100000 cm at 120 km/h
    // therefore takes 100000 * 0.036 / 120 = 30 seconds.
    race->fixedTime = length * 0.036f / c.kmh;
    manager->SetupForRace(race);
    EXPECT_NEAR(manager->m_ReferenceTime, race->fixedTime, 1e-3f);
    for (int i = 0; i < 2; ++i) {
      EXPECT_NEAR(AI(mode, i)->difficulty, c.difficulty, 1e-4f) << c.kmh << " km/h";
      EXPECT_NEAR(Controller(i)->m_TargetTime, race->fixedTime, 1e-3f);
    }
  }
  // Three races off the podium with a step of 5 % lengthen the AI's time.
  race->hasRecord = true;
  // All three times are equal, so the expected result does not depend on which of them is picked.
  race->record.fixedReferenceTime = {100.0f, 100.0f, 100.0f};
  race->record.timeStep = 0.05f;
  race->record.stepCount = 5;
  manager->SetupForRace(race);
  // Places count from zero, so 3 is fourth, just off the podium.
  player->SetPlace(3);
  for (int i = 0; i < 3; ++i) manager->OnRaceEnd();
  manager->SetReferenceTimes();
  // The steps add up rather than compound: 100 * (1 + 3 * 0.05) = 115, where compounding would
  // give about 115.76. Three steps also stay below the step count of 5.
  EXPECT_NEAR(Controller(0)->m_TargetTime, 115.0f, 1e-3f);
}

TEST_F(AIManagerTest, TheRivalIsSpedUpWhenLateAndSlowedGentlyEarly) {
  TarskAIManager* manager = Boot(1);
  ASSERT_NE(manager, nullptr);
  manager->m_PresetName = "test";  // no holding back: only the bonus acts
  manager->m_StartTime = 1.0f;
  TarskAIController* rival = Controller(0);
  struct Case {
    float progress;
    float raceTime;
    float targetTime;
    float bonus;
  };
  // Predicted finish = race time / progress at the same average speed.
  const Case cases[] = {{0.9f, 90.0f, 98.0f, 65.023f}, {0.1f, 10.0f, 102.0f, -19.507f}};
  // Both cases predict a finish at 100 seconds, 90 / 0.9 and 10 / 0.1. Against a target of 98 the
  // rival is two seconds late and gains speed; against 102 it is two seconds early and loses less
  // than a third as much.
  for (const Case& c : cases) {
    Progress(c.progress * 0.5f, {c.progress});
    // The manager keeps the player's place in a field of its own, so the new place is copied over
    // by hand before UpdateRival is called directly.
    manager->m_PlayerPlace = player->GetPlace();
    ASSERT_EQ(manager->GetRivalAI(), AI(mode, 0));
    rival->m_StartDistance = 0.0f;
    rival->m_TargetTime = c.targetTime;
    mode->m_AccumulatedRaceTime = c.raceTime;
    manager->UpdateRival();
    EXPECT_NEAR(rival->m_HandicapSpeedBonus, c.bonus, 0.01f) << "at " << c.progress;
  }
}

TEST_F(AIManagerTest, ARivalPullingAwayFromAStrugglingPlayerIsHeld) {
  TarskAIManager* manager = Boot(3);
  ASSERT_NE(manager, nullptr);
  manager->m_PresetName = "race";
  manager->m_StartTime = 1.0f;
  mode->m_AccumulatedRaceTime = 30.0f;
  // The player fourth at half the race: limit 3, not held; at 30 %: limit 6, held.
  Progress(0.5f, {0.7f, 0.6f, 0.55f});
  manager->m_PlayerPlace = player->GetPlace();
  ASSERT_EQ(player->GetPlace(), 3);
  EXPECT_FALSE(manager->ShouldRivalHold());
  // Only the player's progress changes. At 0.5 and at 0.3 alike the player is behind all three
  // AIs, so the place stays 3 and the different outcome comes from the progress.
  Progress(0.3f, {0.7f, 0.6f, 0.55f});
  manager->m_PlayerPlace = player->GetPlace();
  Controller(1)->m_TargetTime = 50.0f;
  manager->m_ReferenceTime = 50.0f;
  manager->Update();
  EXPECT_FLOAT_EQ(Controller(0)->m_ForcedSpeed, 170.0f);
  // The time shrinks by 0.04 per second, about 0.00067 for one frame. The tolerance is smaller
  // than that, so an unchanged 50 would fail.
  EXPECT_NEAR(Controller(1)->m_TargetTime, 50.0f - 0.04f * (1.0f / 60.0f), 1e-4f) << "reference times shrink";
}

TEST_F(AIManagerTest, EachUpdateIsOneProfilerZone) {
  TarskAIManager* manager = Boot(2);
  ASSERT_NE(manager, nullptr);
  CProfiler& profiler = engine::Profiler();
  const int zone = profiler.RegisterCounter(TarskAIManager::kUpdateProfilerZone);
  // Booting has already run frames, so the test compares against this starting count instead of
  // zero.
  const int opened = profiler.GetOpenCount(zone);
  Frames(3);
  EXPECT_EQ(profiler.GetOpenCount(zone), opened + 3) << "the race mode updates the manager every frame";
  EXPECT_EQ(profiler.GetCloseCount(zone), profiler.GetOpenCount(zone));
  manager->m_Enabled = false;
  manager->Update();
  EXPECT_EQ(profiler.GetOpenCount(zone), opened + 3) << "a disabled manager does no work";
}

TEST_F(AIManagerTest, ThePackKeepsItsSpacingBehindTheRival) {
  TarskAIManager* manager = Boot(3);
  ASSERT_NE(manager, nullptr);
  // The jitter can be as large as 0.01, the same size as the spacing tested here, so it is cleared
  // to keep the gaps exact.
  for (int i = 0; i < 3; ++i) Controller(i)->m_PaceJitter = 0.0f;
  // Rival at half the race: spacing 0.01. Right behind it: held at 70;
  // dropped back: pushed at 180; early in the race: pushed too.
  Progress(0.05f, {0.5f, 0.495f, 0.3f});
  manager->m_PlayerPlace = player->GetPlace();
  manager->UpdatePack();
  // The gap to the rival is 0.5 - 0.495 = 0.005, under the spacing of 0.01.
  EXPECT_FLOAT_EQ(Controller(1)->m_ForcedSpeed, 70.0f);
  EXPECT_FLOAT_EQ(Controller(2)->m_ForcedSpeed, 180.0f);
  EXPECT_FLOAT_EQ(Controller(0)->m_ForcedSpeed, -1.0f) << "the rival itself is left alone";
  // Racer 1 still carries the 70 from the first call, so this also shows that a new update
  // replaces an earlier forced speed. The player stays last, which keeps the copied place valid.
  Progress(0.05f, {0.5f, 0.12f, 0.11f});
  manager->UpdatePack();
  EXPECT_FLOAT_EQ(Controller(1)->m_ForcedSpeed, 180.0f);
}


class AIManagerOrderTest : public AIManagerTest {
 protected:
  void SetUp() override {
    AIManagerTest::SetUp();
    // Deleting a racer gives no slot back, so without this reset later tests would go on down the
    // array and run out after eight racers.
    DescendingLineRacer::s_Made = 0;
    // Registers the double under the name the race creates its AI racers by, so it has to be in
    // place before Boot.
    names.names["TarskAI"] = &DescendingLineRacer::s_RTTI;
  }
};

TEST_F(AIManagerOrderTest, ThePaceJitterIsDrawnInTheOrderTheRacersWereMade) {
  TarskAIManager* manager = Boot(3);
  ASSERT_NE(manager, nullptr);
  std::vector<TestLineRacer*> made;
  for (int i = 0; i < 3; ++i) made.push_back(AI(mode, i));
  for (size_t i = 1; i < made.size(); ++i) {
    // Identifiers rise while addresses fall, so a container ordered by pointer would list the
    // racers exactly backwards and fail the comparison below.
    ASSERT_GT(made[i]->GetID(), made[i - 1]->GetID());
    ASSERT_LT(static_cast<void*>(made[i]), static_cast<void*>(made[i - 1])) << "each racer sits below the last";
  }
  std::vector<IRaceModeRacer*> held;
  for (const auto& [racer, label] : manager->m_Racers) held.push_back(racer);
  EXPECT_EQ(held, std::vector<IRaceModeRacer*>(made.begin(), made.end()));

  // A separate stream with the same seed predicts the jitters, one draw per racer in the order
  // they were made.
  RandomStream race(rnd::SeedState(7));
  std::vector<float> draws;
  for (size_t i = 0; i < made.size(); ++i) draws.push_back(race.FloatInRange(-0.01f, 0.01f));
  // Reseeding comes right before StartRace, so that the jitters are the first values drawn. Any
  // draw in between would shift them all.
  RaceRandom() = RandomStream(rnd::SeedState(7));
  manager->StartRace();
  for (size_t i = 0; i < made.size(); ++i) {
    // Exact equality is intended: the same seed and the same range give identical floats, so a
    // mismatch means the draws went to the racers in another order.
    EXPECT_EQ(Controller(static_cast<int>(i))->m_PaceJitter, draws[i]) << "racer made " << i;
  }
}

}  // namespace
}  // namespace ai_test
