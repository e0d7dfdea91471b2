// Wolves, an elephant and hares placed on a booted race level: their
// species' animation sets resolve the animal animations into their meshes'
// clips once per mesh, the animal brain turns the alarm into aggression and
// takes the player it sees as its enemy, and the bodies walk, turn, bite,
// flinch and die as animals in the race's own frames.
#include <gtest/gtest.h>

#include <string>

#include "games/RoriRUR/Game/AI/Animation/AIAnimationsAnimal.h"
#include "games/RoriRUR/Game/AI/Animation/AnimMeasurements.h"
#include "games/RoriRUR/Game/AI/Characters/Animal/NewAIAnimalKinds.h"
#include "games/RoriRUR/Game/AI/Characters/Human/NewAIHuman.h"
#include "games/RoriRUR/Game/AI/Controllers/EnemyInfo.h"
#include "games/RoriRUR/Game/AI/Tasks/Task.h"
#include "games/RoriRUR/Game/AI/Controllers/AIControllerAnimal.h"
#include "games/RoriRUR/Game/AI/Senses/ObjectsSense.h"
#include "games/RoriRUR/Game/Object/TriggerObject.h"
#include "tests/race/AI/Animals/AnimalTestDoubles.h"
#include "platform/engine/model/mesh_description.h"
#include "tests/race/RaceCar/RaceCarFixture.h"

namespace kelvo_test {
namespace {

using E = EAIAnimationsAnimal;

// A wolf's mesh that lacks the flinch clip: its set keeps no clip there. Its
// walk climbs as it goes; its turns on the spot swing the root helper a
// quarter round each way, and its sniff swings it right round at once, at
// the middle of the clip.
constexpr const char* kWolfWithoutHit =
    "!extents(v3, v3)\n!element(s, v3, v3, v3)\n!anim(s, f, i)\n!key(s, f, v3, f)\n"
    "extents([-18, 0, -60], [18, 80, 60])\n"
    "element(\"Bip01 Head\", [-9, 55, 40], [9, 80, 60], [0, 66, 50])\n"
    "anim(\"idle\", 3.0, 1)\nanim(\"aggression_idle\", 2.0, 1)\n"
    "anim(\"walk\", 1.0, 1) {\n  key(\"OffsetHelper\", 0.0, [0, 0, 0], 0)\n"
    "  key(\"OffsetHelper\", 1.0, [0, 30, 120], 0)\n}\n"
    "anim(\"walk_rotate_left\", 1.0, 1) {\n  key(\"OffsetHelper\", 0.0, [0, 0, 0], 0)\n"
    "  key(\"OffsetHelper\", 1.0, [0, 0, 0], 90)\n}\n"
    "anim(\"walk_rotate_right\", 1.0, 1) {\n  key(\"OffsetHelper\", 0.0, [0, 0, 0], 0)\n"
    "  key(\"OffsetHelper\", 1.0, [0, 0, 0], -90)\n}\n"
    "anim(\"idle_smell\", 1.0, 1) {\n  key(\"OffsetHelper\", 0.0, [0, 0, 0], 0)\n"
    "  key(\"OffsetHelper\", 0.49, [0, 0, 0], 0)\n  key(\"OffsetHelper\", 0.5, [0, 0, 0], 180)\n"
    "  key(\"OffsetHelper\", 1.0, [0, 0, 0], 180)\n}\n";

std::string Animal(const char* cls, const char* name, float x, float z, const std::string& fields = "",
                   const char* side = "_COUNTER_PLAYER") {
  return std::string("object(\"") + cls + "\", \"" + name + "\") {\n  bool(\"bDisappearOnStart\", 0)\n" +
         "  enum(\"cConflictSide\", \"EConflictSide::" + side + "\")\n  position([" + std::to_string(x) + ", 0, " +
         std::to_string(z) + "])\n  forward([0, 0, 1])\n" + fields + "}\n";
}

class AnimalAIGameTest : public RaceCarFixture {
 protected:
  void SetUp() override {
    RaceCarFixture::SetUp();
    // The animals' meshes are the bundled ones.
    engine::MeshLibrary().Reset();
    WriteDataFile("Data/Meshes/WolfNoHit.mdesc", kWolfWithoutHit);
  }
  GameModeKelvoSimpleRace* BootAnimals() {
    source.race.loops = 1;
    source.race.opponents = 0;
    const std::string spawner =
        "object(\"Spawner\", \"Start0\") {\n  int(\"m_SpawnerID\", 0)\n  position([2000, 0, 2000])\n}\n";
    const std::string animals =
        std::string("!enum(s, s)\n!forward(v3)\n") + Animal("NewAIWolfBeast", "Wolf", 3000, 3000) + Animal("NewAIElephant", "Elephant", 7000, 7000) +
        Animal("NewAIHare", "Hare", 5000, 5000) + Animal("NewAIHare", "HareTwo", 5400, 5000) +
        Animal("NewAIWolfBeast", "QuietWolf", 8000, 3000, "  float(\"fMinGrowlDistance\", -1)\n") +
        Animal("NewAIWolfBeast", "HitlessWolf", 8000, 8000, "  text(\"m_sMeshName\", \"WolfNoHit.msh\")\n") +
        Animal("NewAIHare", "Prey", 3000, 3400, "", "_PRO_PLAYER") +
        Animal("NewAIHuman", "Trapper", 8000, 2400,
               "  text(\"m_sMeshName\", \"frontier_townsman_human.msh\")\n  float(\"fHealth\", 1000)\n",
               "_PRO_PLAYER") +
        "object(\"ModelObject\", \"Rock\") {\n  position([3200, 0, 3000])\n}\n";
    lookupsBefore = AIAnimationsAnimal::GetClipLookupCount();
    GameModeKelvoSimpleRace* mode = BootRace(0, FlatTerrain(10000.0f) + spawner + animals);
    // The placed animals come into the level on the first frames.
    Frames(2);
    return mode;
  }
  template <typename T>
  static T* Find(const char* name) {
    for (IGSObject* object : Module()->GetObjects())
      if (std::string(object->GetName()) == name) return dynamic_cast<T*>(object);
    return nullptr;
  }
  static int Clip(NewAIAnimal* animal, const char* name) { return animal->IModelObject::GetAnimID(name); }
  int lookupsBefore = 0;
};

TEST_F(AnimalAIGameTest, EachSpeciesSetResolvesTheAnimalAnimationsOncePerMesh) {
  ASSERT_NE(BootAnimals(), nullptr);
  auto* hare = Find<NewAIHare>("Hare");
  auto* second = Find<NewAIHare>("HareTwo");
  auto* wolf = Find<NewAIWolfBeast>("Wolf");
  auto* hitless = Find<NewAIWolfBeast>("HitlessWolf");
  auto* elephant = Find<NewAIElephant>("Elephant");
  ASSERT_TRUE(hare && second && wolf && hitless && elephant);
  AIAnimations* set = hare->GetAnimations();
  ASSERT_NE(dynamic_cast<AIAnimationsHare*>(set), nullptr);
  EXPECT_NE(dynamic_cast<AIAnimationsWolfBeast*>(wolf->GetAnimations()), nullptr);
  EXPECT_NE(dynamic_cast<AIAnimationsElephant*>(elephant->GetAnimations()), nullptr);

  // The names every animal set answers with, the one S of "AGGRESION" kept.
  EXPECT_EQ(set->GetAnimName(-1), qrv::string("<Unknown value>"));
  EXPECT_EQ(set->GetAnimName(16), qrv::string("<Unknown value>"));
  EXPECT_EQ(set->GetAnimName(11), qrv::string("A_AGGRESION_RUN"));
  EXPECT_EQ(set->GetAnimCount(), 16);

  // The hare stands wherever it has no clip of its own.
  const int stand = Clip(hare, "Hare_Stand");
  const int run = Clip(hare, "Hare_Run");
  ASSERT_GE(stand, 0);
  ASSERT_GE(run, 0);
  for (int index : {0, 1, 2, 6, 7, 9, 10, 12, 13, 14, 15}) EXPECT_EQ(set->GetAnimId(index), stand) << index;
  for (int index : {8, 11}) EXPECT_EQ(set->GetAnimId(index), run) << index;
  EXPECT_EQ(set->GetAnimId(3), Clip(hare, "Hare_Forward"));
  EXPECT_EQ(elephant->GetAnimations()->GetAnimId(14), Clip(elephant, "Elephant_ShotR"));
  EXPECT_EQ(wolf->GetAnimations()->GetAnimId(13), Clip(wolf, "aggression_attack_end"));

  // The hares share their mesh's table: four meshes were looked up for seven animals.
  for (int index = 0; index < 16; ++index) EXPECT_EQ(second->GetAnimations()->GetAnimId(index), set->GetAnimId(index));
  EXPECT_EQ(AIAnimationsAnimal::GetClipLookupCount() - lookupsBefore, 4);

  // Without a flinch clip the wolf keeps no clip for A_HIT, and playing it plays nothing.
  AIAnimations* bare = hitless->GetAnimations();
  EXPECT_LT(bare->GetAnimId(static_cast<int>(E::A_HIT)), 0);
  EXPECT_GE(bare->GetAnimId(static_cast<int>(E::A_IDLE)), 0);
  EXPECT_EQ(bare->PlayAnim(static_cast<int>(E::A_HIT), 0, false, 0.0f, nullptr), -1);

  // What its clips do to the body: the walk carries it on and up; the turns
  // go opposite ways by a quarter; the sudden half turn has no side, nor has
  // a clip that does not turn or that is not in the set.
  vec3 offset(1, 1, 1);
  EXPECT_EQ(GetAnimOffset(Clip(hitless, "walk"), offset, hitless), vec3(0, 30, 120));
  EXPECT_EQ(GetAnimOffset(Clip(hitless, "idle"), offset, hitless), vec3()) << "a clip without a root helper";
  EXPECT_NEAR(GetAnimTurnAngle(Clip(hitless, "walk_rotate_left"), hitless), 1.5707963f, 1e-4f);
  const int left = GetAnimTurnDirection(static_cast<int>(E::A_WALK_LEFT), hitless);
  const int right = GetAnimTurnDirection(static_cast<int>(E::A_WALK_RIGHT), hitless);
  EXPECT_NE(left, 0);
  EXPECT_EQ(right, -left);
  EXPECT_EQ(GetAnimTurnDirection(static_cast<int>(E::A_IDLE_ALT), hitless), 0) << "a half turn at once";
  EXPECT_EQ(GetAnimTurnDirection(static_cast<int>(E::A_WALK), hitless), 0);
  EXPECT_EQ(GetAnimTurnDirection(16, hitless), 0) << "outside the set";
}

TEST_F(AnimalAIGameTest, TheAnimalBrainMirrorsTheAlarmAndTakesEveryHostileAIItSeesAsItsEnemyAtOnce) {
  GameModeKelvoSimpleRace* mode = BootAnimals();
  ASSERT_NE(mode, nullptr);
  Frames(30);
  auto* wolf = Find<NewAIWolfBeast>("Wolf");
  ASSERT_NE(wolf, nullptr);
  AIControllerAnimal* brain = wolf->GetAnimalBrain();
  ASSERT_NE(brain, nullptr);
  // A wild animal starts alarmed, and so aggressive.
  EXPECT_EQ(brain->GetAlarmLevel(), 2);
  EXPECT_TRUE(wolf->IsAggressive());
  ASSERT_NE(brain->GetObjectsSense(), nullptr);
  EXPECT_FLOAT_EQ(brain->GetObjectsSense()->GetSetSightRange(), 4000.0f);
  EXPECT_FLOAT_EQ(brain->GetObjectsSense()->GetMinRecognitionRange(), 4000.0f);
  ASSERT_NE(Find<NewAIHare>("Hare")->GetAnimalBrain(), nullptr);
  EXPECT_FLOAT_EQ(Find<NewAIHare>("Hare")->GetAnimalBrain()->GetObjectsSense()->GetViewAngle(), 90.0f);
  EXPECT_NE(brain->GetHearingSense(), nullptr);
  EXPECT_NE(brain->GetPainSense(), nullptr);

  wolf->bBlockAlarmLevelChange = false;
  brain->SetAlarmLevel(1);
  EXPECT_FALSE(wolf->IsAggressive());
  brain->SetAlarmLevel(2);
  EXPECT_TRUE(wolf->IsAggressive());

  // What sight hands over: the animal itself, a rock and a hare of the
  // player's side; only the hare becomes an enemy, and at once the active one.
  IGSObject* prey = Find<IGSObject>("Prey");
  IGSObject* rock = Find<IGSObject>("Rock");
  ASSERT_TRUE(prey && rock);
  EXPECT_EQ(brain->GetActiveEnemy(), nullptr);
  brain->ProcessSeenObjects({wolf, rock, prey});
  EXPECT_NE(brain->FindEnemyInfo(prey), nullptr);
  EXPECT_EQ(brain->FindEnemyInfo(rock), nullptr);
  EXPECT_EQ(brain->FindEnemyInfo(wolf), nullptr);
  EXPECT_EQ(brain->FindFriendInfo(rock), nullptr);
  EXPECT_EQ(brain->GetActiveEnemy(), prey);
  // Another kind of thing is never reacted to.
  EXPECT_FALSE(brain->ReactToActor(rock));
}

TEST_F(AnimalAIGameTest, SpeedsAnimationsAndTurnsFollowAggressionAndTheSpeedKind) {
  ASSERT_NE(BootAnimals(), nullptr);
  Frames(10);
  auto* elephant = Find<NewAIElephant>("Elephant");
  auto* hare = Find<NewAIHare>("Hare");
  ASSERT_TRUE(elephant && hare);
  const AIMotionState walk(4, 0, 1);
  const AIMotionState run(5, 0, 1);
  struct Case {
    NewAIAnimal* animal;
    bool aggressive;
    const AIMotionState* motion;
    float speed;
    float turn;
    const char* clip;
  };
  const Case cases[] = {
      {elephant, false, &walk, 100.0f, 90.0f, "Elephant_Walk"},
      {elephant, true, &walk, 100.0f, 220.0f, "Elephant_Run"},
      {elephant, false, &run, 423.0f, 220.0f, "Elephant_Run"},
      // A calm hare that runs takes its aggressive speeds, not its calm 500.
      {hare, false, &run, 600.0f, 600.0f, "Hare_Run"},
      {hare, false, &walk, 80.0f, 70.0f, "Hare_Forward"},
  };
  for (const Case& c : cases) {
    c.animal->SetAggressive(c.aggressive);
    c.animal->RequestedMotion() = *c.motion;
    c.animal->UpdateMotion();
    EXPECT_FLOAT_EQ(c.animal->GetMotionSpeed(*c.motion), c.speed) << c.animal->GetName() << " " << c.clip;
    EXPECT_FLOAT_EQ(c.animal->GetTurnSpeed(*c.motion, false), c.turn) << c.animal->GetName() << " " << c.clip;
    EXPECT_EQ(c.animal->GetCurrentAnimId(), Clip(c.animal, c.clip)) << c.animal->GetName() << " " << c.clip;
  }

  // Turning left on the spot while calm plays the left turn once; turning on
  // the same way plays nothing new.
  hare->SetAggressive(false);
  AIMotionState left(4, 0, 0);
  left.Values[0] = 1;
  hare->RequestedMotion() = left;
  hare->UpdateMotion();
  EXPECT_EQ(hare->GetCurrentAnimIndex(), static_cast<int>(E::A_WALK_LEFT));
  const double started = hare->GetAnimStartTime();
  Frames(5);
  left.Values[0] = 2;
  hare->RequestedMotion() = left;
  hare->UpdateMotion();
  EXPECT_EQ(hare->GetCurrentAnimIndex(), static_cast<int>(E::A_WALK_LEFT));
  EXPECT_EQ(hare->GetAnimStartTime(), started) << "the turn's clip was started again";
}

TEST_F(AnimalAIGameTest, HitsFlinchAtTheSpeciesIntervalAndABiteHurtsEveryPawnInReachButTheBiterAndItsAllies) {
  ASSERT_NE(BootAnimals(), nullptr);
  Frames(10);
  auto* wolf = Find<NewAIWolfBeast>("Wolf");
  auto* elephant = Find<NewAIElephant>("Elephant");
  auto* hare = Find<NewAIHare>("Hare");
  auto* second = Find<NewAIHare>("HareTwo");
  ASSERT_TRUE(wolf && elephant && hare && second);
  // Two hits five seconds apart: the wolf (interval 10) flinches at the
  // first only, the elephant (interval 1) at both.
  for (NewAIAnimal* animal : {static_cast<NewAIAnimal*>(wolf), static_cast<NewAIAnimal*>(elephant)})
    animal->TakeDamage(1.0f, 0, nullptr, animal->GetWorldPosition(), vec3(0, 0, 1), -1);
  const float wolfFirst = wolf->GetLastHitReactionTime();
  const float elephantFirst = elephant->GetLastHitReactionTime();
  EXPECT_GT(wolfFirst, 0.0f);
  EXPECT_GT(elephantFirst, 0.0f);
  EXPECT_TRUE(wolf->GetBrain()->IsFrozen()) << "the brain waits while the animal flinches";
  Frames(300);
  EXPECT_FALSE(wolf->GetBrain()->IsFrozen());
  for (NewAIAnimal* animal : {static_cast<NewAIAnimal*>(wolf), static_cast<NewAIAnimal*>(elephant)})
    animal->TakeDamage(1.0f, 0, nullptr, animal->GetWorldPosition(), vec3(0, 0, 1), -1);
  EXPECT_EQ(wolf->GetLastHitReactionTime(), wolfFirst);
  EXPECT_GT(elephant->GetLastHitReactionTime(), elephantFirst + 4.0f);

  // At the wolf's jaws stand a hare and a townsman of the player's side and
  // two hares of the wolf's own: one bite hurts both of the player's side,
  // never the wolf's allies and never the wolf.
  auto* prey = Find<NewAIHare>("Prey");
  auto* trapper = Find<NewAIHuman>("Trapper");
  ASSERT_TRUE(prey && trapper);
  const vec3 head = wolf->GetElementWorldPos(wolf->GetAttackElement());
  const vec3 ground(head.x, wolf->GetWorldPosition().y, head.z);
  prey->SetWorldPosition(head + vec3(20, -20, 0));
  trapper->SetWorldPosition(ground + vec3(0, 0, 60));
  hare->SetWorldPosition(head + vec3(-20, -20, 0));
  second->SetWorldPosition(head + vec3(0, -20, -20));
  const float wolfHealth = wolf->fHealth;
  const float allyHealth = hare->fHealth;
  const float preyHealth = prey->fHealth;
  wolf->EnableBiting(true, 0.0f);
  Frames(2);
  EXPECT_LT(prey->fHealth, preyHealth);
  EXPECT_FLOAT_EQ(trapper->fHealth, 800.0f) << "one bite of 200";
  EXPECT_EQ(hare->fHealth, allyHealth) << "a packmate at the jaws is no prey";
  EXPECT_EQ(second->fHealth, allyHealth);
  EXPECT_EQ(wolf->fHealth, wolfHealth);
  const float bitten = wolf->GetLastBiteTime();
  EXPECT_GT(bitten, 0.0f);
  // Within the bite interval the jaws stay shut; after it they bite again.
  Frames(30);
  EXPECT_EQ(wolf->GetLastBiteTime(), bitten);
  Frames(90);
  EXPECT_GT(wolf->GetLastBiteTime(), bitten);
  wolf->EnableBiting(false, 0.0f);
}

// A townsman of the player's side steps up behind the quiet wolf: his step is
// heard, he is ranked as the enemy he is and taken as the active one; the
// wolf turns, runs at him, and within its reach faces him, opens its jaws
// after its bite delay, plays its attack and then its attack's end, and
// closes them.
TEST_F(AnimalAIGameTest, AWolfRunsAtAHostileTownsmanItHearsAndBitesHimInItsReach) {
  ASSERT_NE(BootAnimals(), nullptr);
  Frames(30);
  auto* wolf = Find<NewAIWolfBeast>("QuietWolf");
  auto* trapper = Find<NewAIHuman>("Trapper");
  ASSERT_TRUE(wolf && trapper);
  AIControllerAnimal* brain = wolf->GetAnimalBrain();
  ASSERT_NE(brain, nullptr);
  EXPECT_FLOAT_EQ(brain->GetAttackRange(), 170.0f);
  EXPECT_FLOAT_EQ(brain->GetBiteDelay(), 0.4f);
  ASSERT_EQ(brain->GetActiveEnemy(), nullptr);

  // One step of his, six metres behind the wolf.
  trapper->MakeNoise(1100.0f, 1, nullptr);
  Frames(90);
  const EnemyInfo* record = brain->FindEnemyInfo(trapper);
  ASSERT_NE(record, nullptr) << "the step was not heard";
  EXPECT_TRUE(record->m_bRecognized);
  EXPECT_GT(record->m_fPriority, 0.0f) << "a heard enemy keeps the rank of an unrecognised one";
  EXPECT_EQ(brain->GetActiveEnemy(), trapper);

  std::string tasks;
  std::string last;
  std::string clips;
  int lastClip = -1;
  float biteOpenedAt = -1.0f;
  // One frame, noting each task and clip the wolf goes on to.
  auto step = [&] {
    Frames(1);
    std::string now;
    if (const Task* task = brain->GetCurrentTask()) task->GetDescription(now);
    if (!now.empty() && now != last) tasks += now.substr(0, now.find('(')) + " ";
    last = now;
    const int clip = wolf->GetCurrentAnimIndex();
    if (clip != lastClip && clip >= 0) clips += GetAnimalAnimationName(clip).c_str() + std::string(" ");
    lastClip = clip;
  };
  for (int frame = 0; frame < 60 * 8 && trapper->fHealth >= 1000.0f; ++frame) {
    step();
    if (biteOpenedAt < 0.0f && wolf->IsBitingEnabled()) biteOpenedAt = static_cast<float>(wolf->GetTime());
  }
  ASSERT_LT(trapper->fHealth, 1000.0f) << "never bitten: " << tasks;
  EXPECT_FLOAT_EQ(trapper->fHealth, 800.0f) << "one bite of 200";
  EXPECT_NE(tasks.find("TurnAtDir"), std::string::npos) << tasks;
  EXPECT_NE(tasks.find("GoToObject"), std::string::npos) << tasks;
  EXPECT_EQ(wolf->GetTrackedObject(), trapper) << "it faces what it bites";
  ASSERT_GE(biteOpenedAt, 0.0f);
  EXPECT_GE(wolf->GetLastBiteTime() - biteOpenedAt, 0.4f - 1e-3f) << "the jaws bite after the delay";
  EXPECT_LE(vec3::DistanceXZ(wolf->GetWorldPosition(), trapper->GetWorldPosition()), 170.0f + 50.0f);

  // The attack plays to its end, the jaws shut and the wolf lets go of him.
  for (int frame = 0; frame < 120 && wolf->IsBitingEnabled(); ++frame) step();
  EXPECT_FALSE(wolf->IsBitingEnabled()) << tasks;
  EXPECT_NE(tasks.find("PlayAnim"), std::string::npos) << tasks;
  EXPECT_NE(clips.find("A_AGGRESION_ATTACK A_AGGRESION_ATTACK_ALT"), std::string::npos) << clips;
  EXPECT_EQ(wolf->GetTrackedObject(), nullptr) << tasks;
}

TEST_F(AnimalAIGameTest, ADeadHareIsAPickUpAndADeadAnimalPlaysNoMore) {
  ASSERT_NE(BootAnimals(), nullptr);
  Frames(10);
  auto* hare = Find<NewAIHare>("Hare");
  auto* wolf = Find<NewAIWolfBeast>("Wolf");
  auto* quiet = Find<NewAIWolfBeast>("QuietWolf");
  ASSERT_TRUE(hare && wolf && quiet);
  animal_test::InstantPicker user;
  EXPECT_FALSE(hare->IsUsableBy(&user));
  EXPECT_EQ(hare->GetIconUse(&user), static_cast<int>(EIconUse::HARE));
  EXPECT_GT(wolf->GetGrowlDistance(), 999.0f);
  EXPECT_LT(wolf->GetGrowlDistance(), 2001.0f);
  EXPECT_EQ(quiet->GetGrowlDistance(), -1.0f) << "a negative distance never growls";

  for (NewAIAnimal* animal : {static_cast<NewAIAnimal*>(hare), static_cast<NewAIAnimal*>(wolf)})
    animal->TakeDamage(500.0f, 0, nullptr, animal->GetWorldPosition(), vec3(0, 0, 1), -1);
  ASSERT_TRUE(hare->IsAnimalDead());
  ASSERT_TRUE(wolf->IsAnimalDead());
  EXPECT_TRUE(hare->IsUsableBy(&user));
  EXPECT_FALSE(wolf->IsUsableBy(&user));
  const int index = wolf->GetCurrentAnimIndex();
  EXPECT_EQ(wolf->PlayAnimation(static_cast<int>(E::A_WALK), 1), 0);
  EXPECT_EQ(wolf->PlayAnimationLooped(static_cast<int>(E::A_WALK)), 0);
  EXPECT_EQ(wolf->GetCurrentAnimIndex(), index);
}

}  // namespace
}  // namespace kelvo_test
