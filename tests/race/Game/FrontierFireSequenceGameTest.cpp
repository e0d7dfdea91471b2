// The deputy of the shooting yard leans out from behind his bales, and his
// own lean plan plays the lean-out clip as a fire sequence in the running
// race; an enemy he last saw long ago ends it at the clip's first shot
// event, with nothing fired by the clip.
#include <gtest/gtest.h>

#include "games/RoriRUR/Game/AI/Characters/Human/NewAIHuman.h"
#include "games/RoriRUR/Game/AI/Controllers/AIControllerHuman.h"
#include "games/RoriRUR/Game/AI/Controllers/EnemyInfo.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskFireSeqAnim.h"
#include "games/RoriRUR/Game/Weapons/Classes/WeaponBullet.h"
#include "tests/race/Game/FrontierGameFixture.h"

namespace frontier_fire_sequence_test {
namespace {

class FrontierFireSequenceGameTest : public frontier_test::FrontierGameFixture {
 protected:
  static AIControllerHuman* Brain() { return Find<AIControllerHuman>("Controller_of_Deputy"); }
  static NewAIHuman* Body() { return Find<NewAIHuman>("Deputy"); }
  static WeaponBullet* Gun() { return Find<WeaponBullet>("DeputysRevolver"); }
  static TaskFireSeqAnim* Sequence() { return dynamic_cast<TaskFireSeqAnim*>(Brain()->GetCurrentTask()); }
  float Now() const { return static_cast<float>(Brain()->GetTime()); }
  // His record of the enemy he fires at reads as a sighting `age` seconds
  // old leaves it (his sight takes in no straw dummy).
  void Sighted(float age) {
    IGSObject* dummy = Brain()->GetActiveEnemy();
    if (!dummy) return;
    if (EnemyInfo* record = Brain()->GetEnemyInfo(dummy))
      StoreEnemySighting(*record, Now() - age, Body()->GetWorldPosition(), 1.0f, 0.0f, 1000.0f);
  }
};

TEST_F(FrontierFireSequenceGameTest, AnEnemyLastSeenElevenSecondsAgoEndsTheClipAtItsFirstShotEvent) {
  BootFrontier(1);
  ASSERT_TRUE(Brain() && Body() && Gun());
  for (int f = 0; f < 600 && Body()->GetHandWeapon(0) != Gun(); ++f) Frames(1);
  ASSERT_EQ(Body()->GetHandWeapon(0), Gun()) << "the level's script hands him his revolver";
  for (int f = 0; f < 60 * 30 && !Sequence(); ++f) {
    Sighted(11.0f);
    Frames(1);
  }
  const TaskFireSeqAnim* sequence = Sequence();
  ASSERT_NE(sequence, nullptr) << "his own lean plan plays the lean-out clip as a fire sequence";
  EXPECT_STREQ(Body()->GetAnimName(), "U_P_W_BackLeanRightShootSeq1");
  const float start = Now();
  const int fired = Gun()->GetShotsFired();
  int shots = 0;
  for (int f = 0; f < 60 * 3 && Sequence() == sequence; ++f) {
    shots = sequence->GetShots(0) + sequence->GetShots(1);
    Sighted(11.0f);
    Frames(1);
  }
  EXPECT_NE(Sequence(), sequence);
  EXPECT_NEAR(Now() - start, 0.4f, 0.05f) << "the clip's first shot event is 0.4 s in";
  EXPECT_EQ(shots, 0) << "the clip's shot events fire nothing";
  // His brain's own timed shot goes on beside the clip, his line to the
  // dummy being clear over the bales: once at most in those 0.4 s, and
  // never the clip's pair.
  EXPECT_LE(Gun()->GetShotsFired(), fired + 1) << Lines("AIControllerHuman")["Controller_of_Deputy"];
}

}  // namespace
}  // namespace frontier_fire_sequence_test
