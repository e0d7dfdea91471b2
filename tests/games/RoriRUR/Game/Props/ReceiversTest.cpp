// The receivers in a level of their own: which hits a damage receiver
// answers, how often a collision receiver runs, what an annihilator clears
// and the damage a damaging object deals by speed.
#include <gtest/gtest.h>

#include "games/RoriRUR/Game/Props/Receivers/Receivers.h"
#include "platform/engine/core/frame_loop.h"
#include "games/RoriRUR/Game/Save/SgController.h"
#include "scripting/LevelScript/Action.h"
#include "tests/games/RoriRUR/Game/Save/SaveTestFixture.h"

namespace rorirur_test {

// The tests hit, touch or start a receiver directly and judge it by its effects: how often a
// counting action ran, what health is left, or which objects are still active. A pawn whose player
// flag can be switched drives the filters that ask who caused the contact. SetUp makes one action
// per test, so tests that loop over cases set its run count back to zero before each case. Where a
// delay matters, Run moves the frame loop on.
class ReceiverTestPawn : public Actor {
 public:
  static CRTTIGameScript<ReceiverTestPawn> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  bool IsPawn() const override { return true; }
  bool IsPlayer() const override { return player; }
  bool player = false;
};
CRTTIGameScript<ReceiverTestPawn> ReceiverTestPawn::s_RTTI("ReceiverTestPawn", 0x2F902, &NoRTTIFields, &Actor::s_RTTI);

class ReceiverTestAction : public Action {
 public:
  static CRTTIGameScript<ReceiverTestAction> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  // Only counts, so a run changes nothing else in the level that a test might read.
  void InvokeAction() override { ++runs; }
  int runs = 0;
};
CRTTIGameScript<ReceiverTestAction> ReceiverTestAction::s_RTTI("ReceiverTestAction", 0x2F903, &NoRTTIFields,
                                                               &Action::s_RTTI);

// A receiver whose record is written as saves were before the receiver kept
// its tally: the actor's chunk and nothing after it.
class ReceiverWithOlderSave : public DamageReceiver {
 public:
  static CRTTIGameScript<ReceiverWithOlderSave> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  // Skips DamageReceiver's own Save and writes the actor's part alone. Loading is not overridden,
  // so the inherited code is what meets the shorter record.
  void Save(ISaveFile* file) override { Actor::Save(file); }
};
CRTTIGameScript<ReceiverWithOlderSave> ReceiverWithOlderSave::s_RTTI("ReceiverWithOlderSave", 0x2F904, &NoRTTIFields,
                                                                     &DamageReceiver::s_RTTI);

namespace {

class ReceiversTest : public SaveTest {
 protected:
  void SetUp() override {
    SaveTest::SetUp();
    MakeLevel();
    g_pGame = &game;
    action = Make<ReceiverTestAction>("Count");
  }
  void TearDown() override {
    g_pGame = nullptr;
    SaveTest::TearDown();
  }
  void Run(double seconds) { engine::FrameLoop().RunSeconds(seconds, &game); }
  IGame game;
  ReceiverTestAction* action = nullptr;
};

// The pawn filter covers the two collision types only, so a bullet from the same pawn gets through
// even when the receiver ignores pawn bumps.
TEST_F(ReceiversTest, ADamageReceiverAnswersOnlyTheHitsItsFiltersLetThrough) {
  const struct {
    const char* what;
    EDamageType only;
    bool reactOnPawns;
    bool fromPawn;
    EDamageType type;
    int runs;
  } cases[] = {
      {"bullet-only receiver, knife", EDamageType::BULLET, false, false, EDamageType::KNIFE, 0},
      {"bullet-only receiver, bullet", EDamageType::BULLET, false, false, EDamageType::BULLET, 1},
      {"pawn bumps by script", EDamageType::ALL, false, true, EDamageType::COLLISION_FROM_GAME_SCRIPT, 0},
      {"pawn bumps by physics", EDamageType::ALL, false, true, EDamageType::COLLISION_FROM_PHYSICS, 0},
      {"pawn bumps, receiver reacts", EDamageType::ALL, true, true, EDamageType::COLLISION_FROM_PHYSICS, 1},
      {"the same pawn's bullet", EDamageType::ALL, false, true, EDamageType::BULLET, 1},
  };
  auto* pawn = Make<ReceiverTestPawn>("Pawn");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new receiver for each case starts at full health again; the old one is deleted at the end
    // of the pass, before its name is used again.
    auto* receiver = Make<DamageReceiver>("Receiver");
    receiver->eOnlyDamageType = c.only;
    receiver->bReactOnPawnCollision = c.reactOnPawns;
    receiver->aOnDamage.push_back(action);
    action->runs = 0;
    receiver->TakeDamage(10.0f, static_cast<int>(c.type), c.fromPawn ? pawn : nullptr, vec3(), vec3(), -1);
    EXPECT_EQ(action->runs, c.runs);
    // A hit that is filtered out must cost no health either: 100 stays 100, while an answered hit
    // of 10 leaves 90.
    EXPECT_EQ(receiver->fHealth, c.runs ? 90.0f : 100.0f);
    receiver->DeleteThis();
  }
}

// A load brings back the hits taken with the health; a save from before the
// tally was kept still loads, its health back and the tally left as it is.
TEST_F(ReceiversTest, ADamageReceiversHitsComeBackWithALoadAndAnOlderSaveStillLoads) {
  auto* current = Make<DamageReceiver>("Current");
  auto* older = Make<ReceiverWithOlderSave>("Older");
  // The casts give both pointers one type, which the braced list needs in order to be looped over.
  for (DamageReceiver* receiver : {static_cast<DamageReceiver*>(current), static_cast<DamageReceiver*>(older)}) {
    for (int hit = 0; hit < 2; ++hit)
      receiver->TakeDamage(10.0f, static_cast<int>(EDamageType::BULLET), nullptr, vec3(), vec3(), -1);
  }
  SgMemory image;
  SgController& controller = SgController::GetInstance();
  ASSERT_EQ(controller.SaveGame(level, "", &image, nullptr, L"", nullptr), SgResult::kOk);
  // A third hit after the save makes the live state differ from the saved one. Without it, a load
  // that restored nothing would still show 2 hits and 80 health.
  for (DamageReceiver* receiver : {static_cast<DamageReceiver*>(current), static_cast<DamageReceiver*>(older)})
    receiver->TakeDamage(10.0f, static_cast<int>(EDamageType::BULLET), nullptr, vec3(), vec3(), -1);
  ASSERT_EQ(current->GetHitsTaken(), 3);

  ASSERT_EQ(controller.LoadGame("", &image, level, false, false), SgResult::kOk);
  // The pointers from before the load are still used, so the load has to restore into the existing
  // objects rather than make new ones.
  EXPECT_EQ(current->GetHitsTaken(), 2);
  EXPECT_EQ(current->fHealth, 80.0f);
  EXPECT_EQ(older->fHealth, 80.0f);
  EXPECT_EQ(older->GetHitsTaken(), 3) << "an older save holds no tally to read";
}

// Six rounds of two touches give at most six runs, as the second touch of each round falls within
// the delay. A count of 2 is used up after two rounds and the collisions go off; -1 sets no limit,
// so all six run and the collisions stay on even though the switch-off is asked for.
TEST_F(ReceiversTest, ACollisionReceiverRunsItsCountApartAndOnlyThenTurnsItsCollisionsOff) {
  const struct {
    int calls;
    int expectedRuns;
    bool collisionsAfter;
  } cases[] = {{2, 2, false}, {-1, 6, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.calls);
    auto* receiver = Make<CollisionReceiver>("Receiver");
    // The touches below come from null, which cannot pass as a player, so the player-only default
    // has to be turned off.
    receiver->bReactOnPlayerOnly = false;
    receiver->m_TurnOffCollisionAfterLastCall = true;
    receiver->nCallTimes = c.calls;
    receiver->aOnCollision.push_back(action);
    action->runs = 0;
    for (int i = 0; i < 6; ++i) {
      receiver->ReceiveCollision(nullptr);
      receiver->ReceiveCollision(nullptr);  // within the delay: nothing
      Run(0.25);
    }
    EXPECT_EQ(action->runs, c.expectedRuns);
    // True while any of the collision bits is left, so the limited case passes only when all of
    // them are cleared.
    EXPECT_EQ((receiver->GetFlags() & CollisionReceiver::kCollisionFlags) != 0, c.collisionsAfter);
    receiver->DeleteThis();
  }
}

TEST_F(ReceiversTest, ACollisionReceiverLeftAtItsDefaultWaitsForAPlayer) {
  auto* receiver = Make<CollisionReceiver>("Receiver");
  receiver->aOnCollision.push_back(action);
  auto* pawn = Make<ReceiverTestPawn>("Pawn");
  // No time passes before the second touch, so a refused touch must not start the delay, or the
  // player's touch right after it would be swallowed.
  receiver->ReceiveCollision(pawn);
  EXPECT_EQ(action->runs, 0);
  pawn->player = true;
  receiver->ReceiveCollision(pawn);
  EXPECT_EQ(action->runs, 1);
}

TEST_F(ReceiversTest, AnAnnihilatorClearsOnlyListedClassesInItsBoxAndPutsOutFiresOfTheRest) {
  auto* anihilator = Make<ObjectsAnihilator>("Anihilator");
  auto* inside = Make<ReceiverTestPawn>("Inside");
  auto* outside = Make<ReceiverTestPawn>("Outside");
  outside->SetWorldPosition(vec3(200.0f, 0.0f, 0.0f));
  inside->StartBurning(1, 1, -1);
  ASSERT_TRUE(inside->IsBurning());
  anihilator->sAnihilatedClassesList = "";
  // Turned off so that the class list alone decides what is removed.
  anihilator->m_AnihilateDeadBodies = false;
  // With an empty list nothing is removed, yet the fire inside the box still goes out.
  anihilator->Start();
  EXPECT_FALSE(inside->IsBurning());
  EXPECT_TRUE(inside->IsActiveOnModule()) << "nothing listed, nothing removed";

  // Names are separated by semicolons. The unknown one comes first to show that it is passed over
  // and does not end the search.
  anihilator->sAnihilatedClassesList = "NoSuchClass;ReceiverTestPawn";
  // A null entry among the exclusions must neither crash the pass nor shield anything.
  anihilator->aExclude.push_back(nullptr);
  anihilator->Start();
  EXPECT_FALSE(inside->IsActiveOnModule());
  // Removal here means switched off and no longer drawn; the object itself can still be asked
  // about its state.
  EXPECT_FALSE(inside->IsRenderingEnabled());
  EXPECT_TRUE(outside->IsActiveOnModule()) << "outside the box";
  EXPECT_EQ(anihilator->GetLastRemoved(), 1);
}

// Damage rises in a straight line from 100 at speed 500 to 500 at speed 1000 and stays there: 750
// is halfway, so 100 + 0.5 * 400 = 300.
TEST_F(ReceiversTest, ADamagingObjectDealsNothingAtItsLowestSpeedAndAtMostItsMaximum) {
  auto* hurter = Make<DamagingObject>("Hurter");
  const struct {
    float speed;
    float damage;
  } cases[] = {{500.0f, 100.0f}, {750.0f, 300.0f}, {1000.0f, 500.0f}, {5000.0f, 500.0f}};
  for (const auto& c : cases) EXPECT_FLOAT_EQ(hurter->DamageAtSpeed(c.speed), c.damage) << c.speed;
  auto* player = Make<ReceiverTestPawn>("Player");
  player->player = true;
  // The lower limit is exclusive on contact: DamageAtSpeed gives 100 for a speed of 500, but a
  // touch at exactly that speed deals nothing.
  hurter->OnODECollision(vec3(), vec3(0.0f, 0.0f, -1.0f), 500.0f, player, 0, 0, 0, 0);
  // Gives a hit that is handled on a later frame time to land before the health is read.
  Run(0.1);
  EXPECT_EQ(player->fHealth, 100.0f) << "exactly the lowest speed hurts no one";
}

}  // namespace
}  // namespace rorirur_test
