// The storekeeper's reactions on the booted Frontier. The level's own squib
// knocks the keg off the hitching rail beside her; its crash startles her
// and she calms down once the street has been quiet long enough. A gunman
// of the player's side shooting near her and then hitting her alarms her,
// and she winds down after the longer delay of an alarm. A townsman of her
// side killed in front of her is spotted once; one killed behind her is not.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/AI/Controllers/AIController.h"
#include "games/RoriRUR/Game/AI/Controllers/EnemyInfo.h"
#include "games/RoriRUR/Game/Actors/Actor.h"
#include "games/RoriRUR/Game/Actors/BrimelActor.h"
#include "tests/race/Game/FrontierGameFixture.h"

namespace frontier_store_reactions_test {
namespace {

constexpr const char* kBrain = "Controller_of_Storekeeper";
constexpr float kFrame = 1.0f / 60.0f;

class FrontierStoreReactionsGameTest : public frontier_test::FrontierGameFixture {
 protected:
  static std::string Brain() {
    const std::map<std::string, std::string> lines = Lines("AIControllerHuman");
    auto found = lines.find(kBrain);
    return found == lines.end() ? std::string() : found->second;
  }
  static AIController* Controller() { return Find<AIController>(kBrain); }
  static float Now() { return static_cast<float>(Module()->GetTime()); }
  // Steps until the brain's line holds the text, at most `limit` frames; the frames taken.
  int FramesUntil(const char* text, int limit) {
    for (int frame = 0; frame < limit; ++frame) {
      if (Has(Brain(), text)) return frame;
      Frames(1);
    }
    return Has(Brain(), text) ? limit : -1;
  }
  // A plain townsman standing at the point on the side given.
  NewAI* PlaceTownsman(const char* name, const vec3& at, EConflictSide side) {
    auto* ai = dynamic_cast<NewAI*>(Module()->CreateObjectUncreated(&NewAI::s_RTTI, name));
    if (!ai) return nullptr;
    ai->m_sMeshName = "frontier_townsman.msh";
    ai->m_sSkinName = "duster";
    ai->bDisappearOnStart = false;
    ai->SetConflictSide(static_cast<int>(side));
    ai->FromUpForwardPos(vec3(0, 1, 0), vec3(0, 0, 1), at);
    ai->CompleteCreation(true);
    ai->Appear(nullptr);
    return ai;
  }
  // Boots the level and waits out the keg, so that the street is quiet.
  NewAI* BootQuietStore() {
    BootFrontier();
    if (FramesUntil("alarm upset", 1500) < 0 || FramesUntil("alarm calm", 900) < 0) return nullptr;
    return Find<NewAI>("Storekeeper");
  }
};

TEST_F(FrontierStoreReactionsGameTest, TheKegKnockedOffTheRailStartlesHerAndSheCalmsDownOnceTheStreetIsQuiet) {
  BootFrontier(60);
  auto* keg = Find<IControlObject>("StoreKeg");
  AIController* brain = Controller();
  ASSERT_TRUE(keg && brain);
  const vec3 onRail = keg->GetWorldPosition();
  EXPECT_TRUE(Has(Brain(), "alarm calm")) << Brain();
  EXPECT_FALSE(Has(Brain(), " stimuli")) << "nothing heard yet: " << Brain();
  ASSERT_GE(FramesUntil("alarm upset", 1500), 0) << Brain();
  const float startled = Now();
  EXPECT_LT(keg->GetWorldPosition().y, onRail.y - 50.0f) << "the squib knocked the keg down";
  // The squib goes off at 12 s; the crash and her reaction time come after.
  EXPECT_GT(brain->GetLastNoiseTime(), 12.0f);
  EXPECT_LE(brain->GetLastNoiseTime(), startled);
  EXPECT_EQ(brain->GetLastSuspicionTime(), brain->GetLastNoiseTime());
  EXPECT_TRUE(Has(Brain(), " stimuli noise ")) << Brain();
  const float delay = brain->GetCalmDownDelay();
  ASSERT_GE(FramesUntil("alarm calm", 1200), 0) << Brain();
  const float calm = Now();
  EXPECT_GT(calm - brain->GetLastNoiseTime(), delay) << "she waits out the whole delay";
  // The sight's refresh, which runs the calm-down, comes within half a second.
  EXPECT_LT(calm - brain->GetLastNoiseTime(), delay + 0.5f + 3 * kFrame);
  EXPECT_FALSE(brain->IsCalmForLong()) << "calm only just now";
}

TEST_F(FrontierStoreReactionsGameTest, AGunmansShotAndHitAlarmHerAndSheCalmsDownAfterTheAlarmsLongerDelay) {
  NewAI* storekeeper = BootQuietStore();
  AIController* brain = Controller();
  ASSERT_TRUE(storekeeper && brain) << Brain();
  // Behind her back, by the store's door: heard, not seen.
  NewAI* gunman = PlaceTownsman("Gunman", storekeeper->GetWorldPosition() + vec3(500, 0, 0), EConflictSide::_PRO_PLAYER);
  ASSERT_NE(gunman, nullptr);
  Frames(5);
  const float before = brain->GetLastEnemyShotTime();
  gunman->MakeNoise(3000.0f, 2, nullptr);
  // Heard after the hearing's reaction time, a shot that finds her calm waits
  // once more in her own list; nothing changes before its time.
  int waited = 0, pendingFrames = 0;
  for (; waited < 240 && brain->GetLastEnemyShotTime() == before; ++waited) {
    EXPECT_LE(brain->GetPendingReactionCount(), 1u);
    if (brain->GetPendingReactionCount() == 1u) ++pendingFrames;
    EXPECT_TRUE(Has(Brain(), "alarm calm")) << Brain();
    Frames(1);
  }
  ASSERT_NE(brain->GetLastEnemyShotTime(), before) << "the shot was reacted to at last";
  EXPECT_GT(pendingFrames, 0) << "the shot waited in her delayed reactions";
  EXPECT_EQ(brain->GetPendingReactionCount(), 0u);
  const float firstShot = brain->GetLastEnemyShotTime();
  EXPECT_EQ(brain->GetLastEnemyShotNotice(), firstShot) << "the first shot raises its event";
  EXPECT_NE(brain->GetAlarmLevel(), 0) << Brain();
  EXPECT_NE(brain->FindEnemyInfo(gunman), nullptr) << "the shooter is an enemy now";
  // A second shot 2 s later is stamped, but its event waits for the 3 s to pass.
  Frames(120);
  gunman->MakeNoise(3000.0f, 2, nullptr);
  Frames(90);
  EXPECT_GT(brain->GetLastEnemyShotTime(), firstShot + 1.9f);
  EXPECT_EQ(brain->GetLastEnemyShotNotice(), firstShot);
  // Then he hits her.
  storekeeper->TakeDamage(5.0f, static_cast<int>(EDamageType::BULLET), gunman, storekeeper->GetWorldPosition(),
                          vec3(-1, 0, 0), 0);
  Frames(2);
  EXPECT_EQ(brain->GetAlarmLevel(), 2) << Brain();
  EXPECT_EQ(brain->GetLastDamageAmount(), 5.0f);
  const std::string alarmed = Brain();
  EXPECT_TRUE(Has(alarmed, "alarm alarmed") && Has(alarmed, " shot ") && Has(alarmed, " hurt ")) << alarmed;
  // The newest of her stimuli and of her alarm's rise, which the delay runs from.
  const float newest = std::max(brain->GetLastEnemyShotTime(), brain->GetAlarm2Since());
  // He leaves; she winds down once nothing new has come for the alarm's delay.
  gunman->SetWorldPosition(vec3(-90000, 0, -90000));
  gunman->DeleteThis();
  const float delay = brain->GetCalmDownDelay();
  EXPECT_GT(delay, 8.9f) << "an alarm waits longer than an upset";
  ASSERT_GE(FramesUntil("alarm calm", 1800), 0) << Brain();
  EXPECT_GT(Now() - newest, delay) << Brain();
  EXPECT_LT(Now() - newest, delay + 0.5f + 3 * kFrame) << Brain();
  EXPECT_EQ(brain->GetAlarmLevel(), 0) << "straight from alarmed to calm";
}

TEST_F(FrontierStoreReactionsGameTest, ATownsmanKilledInFrontOfHerIsSpottedOnceAndOneKilledBehindHerIsNot) {
  NewAI* storekeeper = BootQuietStore();
  AIController* brain = Controller();
  ASSERT_TRUE(storekeeper && brain) << Brain();
  const vec3 at = storekeeper->GetWorldPosition();
  const vec3 ahead = storekeeper->GetForwardVector();
  // Both of her side stand in front of her first. Her sight hands over only
  // the player today, so they are handed to her the way it hands a pawn over.
  NewAI* behind = PlaceTownsman("Porter", at + ahead * 700.0f + vec3(0, 0, 150), EConflictSide::_COUNTER_PLAYER);
  NewAI* front = PlaceTownsman("Clerk", at + ahead * 700.0f - vec3(0, 0, 150), EConflictSide::_COUNTER_PLAYER);
  ASSERT_TRUE(behind && front);
  brain->ProcessSeenObjects({behind, front});
  ASSERT_TRUE(brain->FindFriendInfo(behind) && brain->FindFriendInfo(front)) << Brain();
  // The porter goes round her back and dies there.
  behind->SetWorldPosition(at - ahead * 700.0f);
  behind->TakeDamageToKill();
  Frames(150);
  EXPECT_FALSE(brain->FindFriendInfo(behind)->WasBodySpotted()) << "a body behind her back is not seen";
  EXPECT_TRUE(Has(Brain(), "alarm calm")) << Brain();
  front->TakeDamageToKill();
  ASSERT_GE(FramesUntil("alarm alarmed", 150), 0) << "a body in front of her alarms her: " << Brain();
  FriendInfo* spotted = brain->FindFriendInfo(front);
  ASSERT_NE(spotted, nullptr);
  EXPECT_TRUE(spotted->WasBodySpotted());
  const float spottedAt = spotted->m_fBodySpottedTime;
  EXPECT_EQ(brain->GetLastDeathSeen(), static_cast<IGSObject*>(front));
  EXPECT_EQ(brain->GetDeadFriendSeen(), static_cast<IGSObject*>(front));
  Frames(150);
  EXPECT_EQ(spotted->m_fBodySpottedTime, spottedAt) << "spotted once";
}

TEST_F(FrontierStoreReactionsGameTest, AnEnemyWithinHerReachAndTwentyMoreCountsAsInMeleeRange) {
  NewAI* storekeeper = BootQuietStore();
  AIController* brain = Controller();
  ASSERT_TRUE(storekeeper && brain) << Brain();
  const float reach = storekeeper->GetWeaponReach();
  NewAI* gunman = PlaceTownsman("Gunman", storekeeper->GetWorldPosition() + vec3(0, 0, reach + 20.0f),
                                EConflictSide::_PRO_PLAYER);
  ASSERT_NE(gunman, nullptr);
  brain->SetActiveEnemy(gunman);
  struct Case {
    float offset;
    bool inRange;
  };
  // Half a metre beyond, back to exactly the border, then well within.
  for (const Case& c : {Case{20.0f, true}, Case{70.0f, false}, Case{20.0f, true}, Case{0.0f, true}}) {
    gunman->SetWorldPosition(storekeeper->GetWorldPosition() + vec3(0, 0, reach + c.offset));
    // The check runs on the sight's refresh, at most every 0.3 s.
    Frames(45);
    EXPECT_EQ(brain->IsEnemyInMeleeRange(), c.inRange) << "reach " << reach << " + " << c.offset;
  }
  brain->SetActiveEnemy(nullptr);
  Frames(45);
  EXPECT_FALSE(brain->IsEnemyInMeleeRange()) << "no enemy, nobody in reach";
}

TEST_F(FrontierStoreReactionsGameTest, AQuickSaveTakenWhileSheIsStartledLoadsTheSameBrainAndSheCalmsDownOnTime) {
  BootFrontier();
  ASSERT_GE(FramesUntil("alarm upset", 1500), 0) << Brain();
  Frames(30);
  const std::string saved = Brain();
  int calmAfter = 0;
  {
    const std::vector<uint8_t> bytes = SaveToBytes("store_startled");
    ASSERT_FALSE(bytes.empty());
    calmAfter = FramesUntil("alarm calm", 1200);
    ASSERT_GT(calmAfter, 0);
    ASSERT_TRUE(LoadInFreshGame("store_startled", bytes));
  }
  EXPECT_EQ(Brain(), saved);
  const int loadedCalmAfter = FramesUntil("alarm calm", 1200);
  // The sight's refresh that runs the calm-down keeps its own timer across a load.
  EXPECT_NEAR(loadedCalmAfter, calmAfter, 2) << Brain();
}

}  // namespace
}  // namespace frontier_store_reactions_test
