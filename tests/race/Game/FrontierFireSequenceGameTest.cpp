// The deputy of the shooting yard leans out from behind his bales, and his
// own lean plan plays the lean-out clip as a fire sequence in the running
// race; an enemy he last saw long ago ends it at the clip's first shot
// event, with nothing fired by the clip; with the enemy in sight the clip's
// two shots empty a two-round gun and the sequence goes on to the reload.
#include <gtest/gtest.h>

#include <string>

#include "games/RoriRUR/Game/AI/Characters/Human/NewAIHuman.h"
#include "games/RoriRUR/Game/AI/Controllers/AIControllerHuman.h"
#include "games/RoriRUR/Game/AI/Controllers/EnemyInfo.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskFireSeqAnim.h"
#include "games/RoriRUR/Game/Weapons/Classes/WeaponBullet.h"
#include "tests/race/Game/FrontierGameFixture.h"

namespace frontier_fire_sequence_test {
namespace {

// A gun's pause between shots, which no level sets.
struct QuickGun : WeaponOld {
  static void SetFirePeriod(WeaponOld& gun, float seconds) { gun.*(&QuickGun::m_FirePeriod) = seconds; }
};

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

  struct Burst {
    int shots = 0;
    int failed = 0;
    int spareUsed = 0;
    std::string afterSecondShot, lastWhileCurrent;
    bool ended = false;
  };
  // The deputy's revolver given that capacity (0 leaves its own) and him a
  // dozen spare rounds beside his box, then his lean-out clip played through with the
  // dummy freshly seen.
  Burst FireLeanBurst(int capacity) {
    Burst burst;
    BootFrontier(1);
    if (!Brain() || !Body() || !Gun()) return burst;
    for (int f = 0; f < 600 && Body()->GetHandWeapon(0) != Gun(); ++f) Frames(1);
    // A gun quick enough for both of the clip's shots, whatever his
    // brain's own timed shot took just before.
    QuickGun::SetFirePeriod(*Gun(), 0.1f);
    if (capacity > 0) {
      Gun()->m_iCapacity = capacity;
      Gun()->SetAmmo(capacity);
    }
    Body()->SetSpareAmmoPool(12);
    // His reserve is the pool and his cartridge box.
    const int spareStart = Body()->GetSpareAmmo();
    for (int f = 0; f < 60 * 30 && !Sequence(); ++f) {
      Sighted(0.0f);
      Frames(1);
    }
    TaskFireSeqAnim* sequence = Sequence();
    if (!sequence || std::string(Body()->GetAnimName()) != "U_P_W_BackLeanRightShootSeq1") return burst;
    for (int f = 0; f < 60 * 4; ++f) {
      Sighted(0.0f);
      Frames(1);
      if (Sequence() != sequence) {
        burst.ended = true;
        break;
      }
      const int shots = sequence->GetShots(0);
      if (shots == 2 && burst.shots < 2) burst.afterSecondShot = Body()->GetAnimName();
      burst.shots = shots;
      burst.failed = sequence->GetFailedShots();
      burst.lastWhileCurrent = Body()->GetAnimName();
      burst.spareUsed = spareStart - Body()->GetSpareAmmo();
    }
    return burst;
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

// His lean-out clip fires at 0.4 and 1.0 s. The second shot of a two-round
// gun puts the reload clip in the fire clip's place, and the sequence lasts
// as long as the reload; his own six-shooter plays the fire clip out.
TEST_F(FrontierFireSequenceGameTest, ATwoRoundGunGoesOnToTheReloadClipAfterTheClipsSecondShot) {
  const Burst burst = FireLeanBurst(2);
  EXPECT_EQ(burst.shots, 2) << "refused: " << burst.failed;
  EXPECT_EQ(burst.spareUsed, 2) << "each shot event first loads the gun from his own rounds, his brain's shot "
                                   "before the clip having half emptied it";
  EXPECT_EQ(burst.afterSecondShot, "U_P_W_Reload");
  EXPECT_EQ(burst.lastWhileCurrent, "U_P_W_Reload") << "the reload runs to the sequence's end";
  EXPECT_TRUE(burst.ended);
}

TEST_F(FrontierFireSequenceGameTest, AFullerGunPlaysTheFireClipOutAfterItsSecondShot) {
  const Burst burst = FireLeanBurst(0);
  EXPECT_EQ(burst.shots, 2) << "refused: " << burst.failed;
  EXPECT_EQ(burst.spareUsed, 2);
  EXPECT_EQ(burst.afterSecondShot, "U_P_W_BackLeanRightShootSeq1");
  EXPECT_EQ(burst.lastWhileCurrent, "U_P_W_BackLeanRightShootSeq1");
  EXPECT_TRUE(burst.ended);
}

}  // namespace
}  // namespace frontier_fire_sequence_test
