// What an AI perceives: hearing waits each kind of noise's reaction time and
// keeps one guard per source, pain forwards hits unless frozen and dead, the
// position tracker keeps the newest thirty places, the human brain makes its
// senses from its body's fields and hears only within the body's range, and
// sight scales with the daylight and reaches three quarters of its range.
#include "games/RoriRUR/Game/AI/Senses/Sense.h"

#include <gtest/gtest.h>

#include <cmath>

#include "games/GameEngine/KelvoScriptManager.h"
#include "games/RoriRUR/Game/Save/SgController.h"
#include "platform/engine/media/game_requests.h"
#include "tests/games/RoriRUR/Game/AI/Senses/SensesFixture.h"

namespace senses_test {
namespace {

// Sets the engine variable that sight scales its range by. The tests read the range straight after
// this call, with no frame between.
void SetDaylight(float amount) {
  EngineVariable value;
  value.kind = EngineVariable::Kind::Float;
  value.floatValue = amount;
  engine::SetEngineVariableDirect("daylightamount", value);
}

// A's brain is a probe that writes down what its senses pass on, and both senses are created by
// hand so that a test can drive them directly. A noise given to the hearing waits there for its
// reaction time and then reaches the brain's OnNoise; damage to the body goes through the pain
// sense to OnDamagedBy. Both end as lines in heard.
class SensesUnitTest : public SensesTest {
 protected:
  // Probe brains for A, B and C in a row; A's own hearing and pain made here.
  void LoadListeners() {
    ASSERT_TRUE(LoadSensing({{"A", vec3(0, 0, 0)}, {"B", vec3(300, 0, 0)}, {"C", vec3(600, 0, 0)}}, "ProbeBrain"));
    ProbeBrain::s_Heard = &heard;
    brain = dynamic_cast<AIController*>(Person("A")->GetAIControllerObject());
    ASSERT_NE(brain, nullptr);
    hearing = dynamic_cast<HearingSense*>(level->CreateObject(&HearingSense::s_RTTI, true, "Ears"));
    pain = dynamic_cast<PainSense*>(level->CreateObject(&PainSense::s_RTTI, true, "Skin"));
    ASSERT_NE(hearing, nullptr);
    ASSERT_NE(pain, nullptr);
    // Owning ties a sense to the brain and also to its body: after this the body returns this
    // hearing as its own, and damage to the body reaches this pain sense.
    hearing->SetOwner(brain);
    pain->SetOwner(brain);
  }
  // Calls the sense directly, without the engine's noise delivery, so a test chooses just the
  // source and the type, and the type selects the reaction delay.
  void Hear(const char* from, int type) { hearing->OnHearNoise(Person(from), nullptr, 100.0f, type, 0.0f, nullptr); }
  // Counts the script manager's guarded pairs of this source and this hearing; one is expected
  // however many noises of that source wait.
  size_t Guards(const char* source) const {
    return GetScriptManager()->CountGuardedPairs(Person(source), hearing);
  }
  std::vector<std::string> heard;
  AIController* brain = nullptr;
  HearingSense* hearing = nullptr;
  PainSense* pain = nullptr;
};

TEST_F(SensesUnitTest, NoisesComeAtTheirReactionTimeInTheOrderTheyWereHeardAndTheOwnBodysAreNotHeard) {
  LoadListeners();
  EXPECT_EQ(Person("A")->GetHearingSense(), hearing) << "the body hears through it";
  Hear("A", 0);
  EXPECT_EQ(hearing->GetPendingCount(), 0u) << "the body's own noise";
  Hear("B", 0);
  EXPECT_EQ(hearing->GetPendingCount(), 1u);
  EXPECT_TRUE(heard.empty()) << "not inside the call that heard it";
  Frames(1);
  EXPECT_EQ(heard, std::vector<std::string>{"noise B 0"}) << "a kind without delay comes at the next update";
  heard.clear();
  // Equal lower and upper bounds fix the delay at 0.5 s, so 0.4 s is too early and 0.6 s is
  // enough. C is heard before B, so an order by name would be noticed.
  hearing->SetReactionDelays(5, 0.5f, 0.5f);
  Hear("C", 5);
  Hear("B", 5);
  Seconds(0.4f);
  EXPECT_TRUE(heard.empty());
  // Finding the text at position 0 is a prefix check; whatever the description adds after the
  // source is left open.
  EXPECT_EQ(Describe(hearing).rfind("pending=2 next=type5 from=C", 0), 0u) << Describe(hearing);
  Seconds(0.2f);
  const std::vector<std::string> order = {"noise C 5", "noise B 5"};
  EXPECT_EQ(heard, order) << "equal reaction times keep the order heard";
  EXPECT_EQ(Describe(hearing), "pending=0");
  // The expected delays are half-open ranges: type 1 in [0.5, 1), type 18 in [1, 3) and type 23 in
  // [0, 0.25).
  for (int type : {1, 18, 23}) {
    const float delay = hearing->GetReactionDelay(type);
    EXPECT_GE(delay, type == 18 ? 1.0f : type == 1 ? 0.5f : 0.0f) << type;
    EXPECT_LT(delay, type == 18 ? 3.0f : type == 1 ? 1.0f : 0.25f) << type;
  }
  EXPECT_EQ(hearing->GetReactionDelay(40), 0.0f) << "a kind past the table comes at once";
}

TEST_F(SensesUnitTest, OneGuardPerSourceEndsWithItsLastNoiseAndADestroyedSourceTakesOnlyItsOwnNoises) {
  LoadListeners();
  // Two seconds keep the noises waiting while the test pops them by hand, and no frame runs before
  // the deletion of B.
  hearing->SetReactionDelays(5, 2.0f, 2.0f);
  Hear("B", 5);
  Hear("B", 5);
  Hear("C", 5);
  EXPECT_EQ(Guards("B"), 1u);
  // A popped noise is out of the queue but in the caller's hands until it goes back through
  // ReleaseNoise. One of B's and C's remain here.
  HeardNoise* first = hearing->PopEarliestNoise();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->source, Person("B"));
  EXPECT_EQ(Guards("B"), 1u) << "another of B's noises waits";
  hearing->ReleaseNoise(first);
  Hear("B", 5);
  // Waiting now are B's second noise, C's, and B's third, so deleting B must remove two from
  // around C's.
  engine::ObjectManager().DeleteObject(Person("B"));
  EXPECT_EQ(hearing->GetPendingCount(), 1u) << "B's went, C's stays";
  EXPECT_EQ(hearing->PeekEarliest()->source, Person("C"));
  Seconds(2.1f);
  EXPECT_EQ(heard, std::vector<std::string>{"noise C 5"});
  Hear("C", 5);
  Hear("C", 5);
  // The guard count is read before either noise is released: taking the last one out of the queue
  // ends the guard, not releasing it.
  HeardNoise* one = hearing->PopEarliestNoise();
  HeardNoise* two = hearing->PopEarliestNoise();
  EXPECT_EQ(Guards("C"), 0u) << "the last of C's noises ends its guard";
  hearing->ReleaseNoise(one);
  hearing->ReleaseNoise(two);
  EXPECT_EQ(hearing->PopEarliestNoise(), nullptr);
}

TEST_F(SensesUnitTest, FrozenHearingHearsNothingWhileFrozenPainFeelsUnlessAlsoDead) {
  LoadListeners();
  hearing->Freeze();
  // A noise heard while frozen is dropped, not held back until Unfreeze.
  Hear("B", 0);
  EXPECT_EQ(hearing->GetPendingCount(), 0u);
  hearing->Unfreeze();
  hearing->SetDead();
  Hear("B", 0);
  EXPECT_EQ(hearing->GetPendingCount(), 0u) << "nor a dead one";
  // Hearing stops on either flag alone, whereas pain stops only on both together, so all four
  // combinations are tried.
  struct Case {
    bool frozen;
    bool dead;
    bool felt;
  };
  for (const Case& c : {Case{false, false, true}, Case{true, false, true}, Case{false, true, true},
                        Case{true, true, false}}) {
    // Both flags are set or cleared explicitly in each round, because one pain sense serves all
    // the cases and would otherwise keep the previous round's state.
    c.frozen ? pain->Freeze() : pain->Unfreeze();
    c.dead ? pain->SetDead() : pain->ClearDead();
    heard.clear();
    Person("A")->OnTakeDamage(10.0f, 2, Person("C"), vec3(), vec3(0, 0, 1), 0);
    EXPECT_EQ(heard == std::vector<std::string>{"hit 10"}, c.felt) << "frozen " << c.frozen << " dead " << c.dead;
  }
}

TEST_F(SensesUnitTest, TheTrackerKeepsTheNewestThirtyPlacesFirst) {
  LoadListeners();
  auto* tracker = dynamic_cast<ObjectPositionTracker*>(level->CreateObject(&ObjectPositionTracker::s_RTTI, true, "T"));
  ASSERT_NE(tracker, nullptr);
  NewAI* b = Person("B");
  tracker->StartTracking(b);
  // B's x is the frame number, so each stored place tells when it was taken. In 720 frames 36
  // samples come 20 frames apart, and the six oldest must have been dropped.
  for (int frame = 0; frame < 12 * 60; ++frame) {
    b->SetWorldPosition(vec3(static_cast<float>(frame), 0, 0));
    Frames(1);
  }
  const std::vector<vec3>& places = tracker->GetPositions();
  ASSERT_EQ(places.size(), 30u) << "36 samples were taken";
  // The last x is 719 and the bound is 698, which leaves one sampling step of 20 frames and a
  // little slack.
  EXPECT_GT(places.front().x, 12 * 60 - 22.0f) << "the newest is at most a sample old";
  // Strictly falling x values show both the newest-first order and that no sample was stored
  // twice.
  for (size_t i = 1; i < places.size(); ++i) EXPECT_GT(places[i - 1].x, places[i].x) << i;
  tracker->StopTracking();
  EXPECT_TRUE(tracker->GetPositions().empty());
}

TEST_F(SensesTest, TheHumanBrainMakesItsBodysSensesFromTheBodysFieldsAndTakesThemAlongWhenItGoes) {
  ASSERT_TRUE(LoadSensing({{"A", vec3(0, 0, 0)}}));
  AIControllerHuman* brain = Human("A");
  ASSERT_NE(brain, nullptr);
  SensingTownsman* body = Body("A");
  ObjectsSense* sight = brain->GetObjectsSense();
  ASSERT_NE(sight, nullptr);
  ASSERT_NE(brain->GetHearingSense(), nullptr);
  ASSERT_NE(brain->GetPainSense(), nullptr);
  EXPECT_EQ(body->GetHearingSense(), brain->GetHearingSense());
  EXPECT_EQ(body->GetPainSense(), brain->GetPainSense());
  EXPECT_STREQ(sight->GetName(), "Sight_of_A");
  EXPECT_EQ(sight->GetPrivateOwner(), brain);
  EXPECT_EQ(sight->GetSetSightRange(), 7000.0f);
  EXPECT_EQ(sight->GetMinRecognitionRange(), 4000.0f);
  EXPECT_EQ(sight->GetMaxRecognitionRange(), 6000.0f);
  EXPECT_EQ(sight->GetDeadBodyRange(), 2500.0f) << "a field the body lacks reads its default";
  EXPECT_EQ(sight->GetCloseRange(), 150.0f);
  EXPECT_NEAR(sight->GetViewCosine(), 0.5f, 1e-6f) << "cos 60";
  // The Apply calls carry the changed fields over to sight. The 900 arrives as given although it
  // lies below the minimum recognition range of 4000 read above.
  body->fSightRange = 1234.0f;
  body->fMaxRecognitionRange = 900.0f;
  brain->ApplySightRange();
  brain->ApplyMaxRecognitionRange();
  EXPECT_EQ(sight->GetSetSightRange(), 1234.0f);
  EXPECT_EQ(sight->GetMaxRecognitionRange(), 900.0f);
  // Freezing and death are set on the brain and must reach the sense it owns, in both directions.
  brain->Freeze();
  EXPECT_TRUE(sight->IsFrozen());
  brain->Unfreeze();
  EXPECT_FALSE(sight->IsFrozen());
  brain->SetDead();
  EXPECT_TRUE(sight->IsDead());
  brain->ClearDead();
  EXPECT_FALSE(sight->IsDead());
  // The senses go with the brain, so from here sight and brain are not used and the checks ask the
  // body and the level. A is the only person, so no sense of these classes may remain.
  body->DestroyAIController();
  EXPECT_EQ(body->GetHearingSense(), nullptr);
  EXPECT_EQ(body->GetPainSense(), nullptr);
  for (CRTTI* record : std::initializer_list<CRTTI*>{&HearingSense::s_RTTI, &PainSense::s_RTTI, &ObjectsSense::s_RTTI})
    EXPECT_TRUE(level->GetObjectsOfClass(record).empty()) << record->GetClassNameA();
}

TEST_F(SensesTest, ANoiseExactlyAtTheHearingRangeIsHeardAndOneACentimetreBeyondIsNot) {
  // Edge stands exactly at the body's default range of 8000, which counts as inside. Floats near
  // 8000 are about 0.0005 apart, so 8000.01 remains a distinct distance.
  ASSERT_TRUE(LoadSensing({{"A", vec3(0, 0, 0)}, {"Edge", vec3(8000, 0, 0)}, {"Beyond", vec3(0, 0, 8000.01f)}}));
  AIControllerHuman* brain = Human("A");
  ASSERT_NE(brain, nullptr);
  EXPECT_TRUE(brain->IsWithinHearingRange(Person("Edge")));
  EXPECT_FALSE(brain->IsWithinHearingRange(Person("Beyond")));
  EXPECT_FALSE(brain->IsWithinHearingRange(nullptr));
  // No Apply call follows: hearing range is read from the body at each question, unlike the sight
  // ranges copied into their sense.
  Body("A")->fHearingRange = 9000.0f;
  EXPECT_TRUE(brain->IsWithinHearingRange(Person("Beyond"))) << "the body's range as it is now";
  // The engine's delivery reaches the body, which hands the noise to its hearing.
  Hearing("A")->SetReactionDelays(12, 1.0f, 1.0f);
  // The fixed delay of one second for type 12 keeps the noise waiting long enough to be described.
  Person("Beyond")->MakeNoise(10000.0f, 12, nullptr);
  EXPECT_EQ(Describe(Hearing("A")).rfind("pending=1 next=type12 from=Beyond", 0), 0u) << Describe(Hearing("A"));
  Seconds(1.1f);
  EXPECT_EQ(Describe(Hearing("A")), "pending=0");
}

TEST_F(SensesTest, SightScalesWithTheDaylightAndReachesThreeQuartersOfItsRangeWithNoPlayerHandedOverWithoutOne) {
  struct Case {
    float daylight;
    float factor;
  };
  // Each step includes its lower bound: from 0.7 the factor is 1, from 0.35 it is 0.7, from 0 it
  // is 0.25. A negative amount counts as full daylight.
  for (const Case& c : {Case{1.0f, 1.0f}, Case{0.7f, 1.0f}, Case{0.69f, 0.7f}, Case{0.35f, 0.7f}, Case{0.34f, 0.25f},
                        Case{0.0f, 0.25f}, Case{-0.1f, 1.0f}})
    EXPECT_EQ(ObjectsSense::DaylightFactor(c.daylight), c.factor) << c.daylight;
  ASSERT_TRUE(LoadSensing({{"A", vec3(0, 0, 0)}}));
  ObjectsSense* sight = Human("A")->GetObjectsSense();
  ASSERT_NE(sight, nullptr);
  sight->SetSightRange(1000.0f);
  // Only the daylight changes between the reads, so the range is worked out when asked: 1000 * 0.7
  // = 700, squared 490000.
  SetDaylight(0.35f);
  EXPECT_NEAR(sight->GetSightRange(), 700.0f, 1e-3f);
  EXPECT_NEAR(sight->GetSightRangeSq(), 490000.0f, 0.5f);
  SetDaylight(0.34f);
  EXPECT_NEAR(sight->GetSightRange(), 250.0f, 1e-3f);
  // Full daylight is restored before the search, so its reach is 1000 * 0.75 = 750 with no
  // darkness in it.
  SetDaylight(1.0f);
  sight->FindTargetsInRadius();
  EXPECT_EQ(sight->GetLastReach(), 750.0f);
  EXPECT_EQ(sight->GetLastHandedOver(), 0) << "a level without a player";
}

TEST_F(SensesTest, ASecondSenseSharesTheLevelsQueuesAndOneInTheNextLevelMakesNewOnes) {
  ASSERT_TRUE(LoadSensing({{"A", vec3(0, 0, 0)}, {"B", vec3(500, 0, 0)}}));
  EXPECT_EQ(level->GetObjectsOfClass(&GridManager::s_RTTI).size(), 1u);
  EXPECT_EQ(level->GetObjectsOfClass(&CalcManager::s_RTTI).size(), 1u);
  GridManager* first = GetLevelGridManager();
  ASSERT_NE(first, nullptr);
  const ILevel* firstLevel = level;
  Seconds(2.5f);
  EXPECT_GT(first->GetServedInPeriod(), 0) << "both senses' searches were served";
  engine::UnloadLevel(level);
  // Cleared so that the fixture holds no pointer to the unloaded level; LoadSensing sets it again.
  level = nullptr;
  EXPECT_EQ(GetLevelGridManager(), nullptr) << "gone with its level";
  ASSERT_TRUE(LoadSensing({{"C", vec3(0, 0, 0)}}));
  GridManager* next = GetLevelGridManager();
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->GetLevel(), level);
  // The new level may be allocated at the old one's address, so equal addresses are no failure;
  // the check then only asks that the level is not null.
  EXPECT_NE(static_cast<const ILevel*>(level), firstLevel == level ? nullptr : firstLevel);
  ASSERT_NE(GetLevelCalcManager(), nullptr);
  EXPECT_EQ(GetLevelCalcManager()->GetLevel(), level);
}

TEST_F(SensesTest, ASavedHearingGivesItsWaitingNoisesAndTheirGuardsBackAndSightItsRanges) {
  ASSERT_TRUE(LoadSensing({{"A", vec3(0, 0, 0)}, {"B", vec3(300, 0, 0)}}));
  // A fixed delay of two seconds makes sure the noise is still waiting when the game is saved.
  Hearing("A")->SetReactionDelays(18, 2.0f, 2.0f);
  Person("B")->MakeNoise(1000.0f, 18, nullptr);
  // 4321 differs from the body's field of 7000, so finding it after the load shows that the
  // sense's own value was saved and not read from the body again.
  Human("A")->GetObjectsSense()->SetSightRange(4321.0f);
  ASSERT_EQ(Hearing("A")->GetPendingCount(), 1u);
  SgMemory image;
  ASSERT_EQ(SgController::GetInstance().SaveGame(level, "", &image, nullptr, L"", nullptr), SgResult::kOk);
  // The live noise is delivered and gone before the load, so the one found afterwards comes from
  // the image.
  Seconds(2.5f);
  ASSERT_EQ(Hearing("A")->GetPendingCount(), 0u);
  ASSERT_EQ(SgController::GetInstance().LoadGame("", &image, level, false, false), SgResult::kOk);
  HearingSense* loaded = Hearing("A");
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(Person("A")->GetHearingSense(), loaded);
  ASSERT_EQ(loaded->GetPendingCount(), 1u);
  EXPECT_EQ(loaded->PeekEarliest()->source, Person("B"));
  EXPECT_EQ(GetScriptManager()->CountGuardedPairs(Person("B"), loaded), 1u);
  EXPECT_EQ(Human("A")->GetObjectsSense()->GetSetSightRange(), 4321.0f);
  // At most the full two seconds were left at the save, so 2.5 s is enough for the restored
  // delivery to run.
  Seconds(2.5f);
  EXPECT_EQ(loaded->GetPendingCount(), 0u) << "its delivery was loaded with it";
}

}  // namespace
}  // namespace senses_test
