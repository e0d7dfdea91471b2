// The rifle on the sheriff's desk in the booted Frontier, fired as its
// holder would from the shooting yard's gun place at the plank wall: each
// bullet a traced line whose damage falls off with distance, its muzzle
// light on and then off, single shots, bursts and a held trigger waiting
// out the period, and the ricochet sound of what the bullets meet.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/Actors/MaterialType.h"
#include "games/RoriRUR/Game/Actors/Pawn.h"
#include "games/RoriRUR/Game/Weapons/Classes/WeaponBullet.h"
#include "games/RoriRUR/Game/Weapons/WeaponController.h"
#include "platform/engine/level/level.h"
#include "tests/race/Game/FrontierAimedHolder.h"
#include "tests/race/Game/FrontierGameFixture.h"

namespace frontier_test {
namespace {

// The rifle's holder as the yard's gun place stands for it: aiming along +x.
class RifleYardHolder : public AimedHolder {
 public:
  int events = 0;
  int lastEvent = 0;
  void OnWeaponAttack(int kind, int index) override {
    (void)index;
    ++events;
    lastEvent = kind;
  }
};

class FrontierOfficeRifleGameTest : public FrontierGameFixture {
 protected:
  template <typename T>
  static T* Named(const char* name) {
    ILevel* level = engine::world::RunningLevel();
    return level ? dynamic_cast<T*>(level->GetObjectByName(name)) : nullptr;
  }
  // Frames until the rifle's shots reach the count (at most the frames given).
  void FramesUntilShots(WeaponBullet* rifle, int shots, int most) {
    for (int frame = 0; frame < most && rifle->GetShotsFired() < shots; ++frame) Frames(1);
  }
};

TEST_F(FrontierOfficeRifleGameTest, ASingleShotHitsThePlankWallWithFullDamageAndFlashesTheMuzzleLight) {
  BootFrontier(600);
  auto* rifle = Named<WeaponBullet>("OfficeRifle");
  auto* place = Named<IControlObject>("PropsGunPlace");
  ASSERT_TRUE(rifle && place);
  EXPECT_EQ(rifle->nAmmo, rifle->m_iCapacity);
  EXPECT_EQ(rifle->m_iCapacity, 60);
  WeaponDynLight* light = rifle->GetShotLight();
  ASSERT_NE(light, nullptr);
  EXPECT_FALSE(light->IsOn());
  EXPECT_NE(Lines({"WeaponBullet"}).at("OfficeRifle").find("mag=60/60 fire=0 shots=0"), std::string::npos)
      << Lines({"WeaponBullet"}).at("OfficeRifle");

  // Lying on the desk without a holder it fires nothing.
  rifle->StartFire(WeaponOld::kModeSingle);
  Frames(2);
  EXPECT_EQ(rifle->GetShotsFired(), 0);
  EXPECT_FALSE(rifle->IsFiring()) << Lines({"WeaponBullet"}).at("OfficeRifle") << " state " << rifle->GetFireState();

  RifleYardHolder holder;
  holder.from = place->GetWorldPosition();
  rifle->SetController(&holder);
  rifle->StartFire(WeaponOld::kModeSingle);
  EXPECT_EQ(rifle->GetShotsFired(), 0) << "the shot leaves with the frame's post-update";
  Frames(1);
  ASSERT_EQ(rifle->GetShotsFired(), 1);
  EXPECT_EQ(rifle->nAmmo, 59);
  EXPECT_EQ(holder.lastEvent, WeaponOld::kEventShot);
  ASSERT_GE(rifle->GetBulletHits(), 1);
  // 2 m to the wall: well inside the falloff's start.
  EXPECT_FLOAT_EQ(rifle->GetLastHitDamage(), rifle->m_fDamage);
  EXPECT_TRUE(light->IsOn());
  EXPECT_NE(Lines({"WeaponBullet"}).at("OfficeRifle").find("mag=59/60 fire=1 shots=1"), std::string::npos);
  Frames(30);
  EXPECT_FALSE(light->IsOn());
  rifle->SetController(nullptr);

  // The damage falls from the base to the least between the falloff's ends.
  struct Case {
    float distance;
    float damage;
  };
  const float base = rifle->m_fDamage;
  const float least = rifle->m_MinDamage;
  EXPECT_NEAR(least, base / 3.0f, 1e-4f);
  for (const Case& c : {Case{500.0f, base}, Case{1500.0f, (base + least) * 0.5f}, Case{5000.0f, least}}) {
    EXPECT_FLOAT_EQ(rifle->DamageAtDistance(c.distance), c.damage) << c.distance;
  }
}

TEST_F(FrontierOfficeRifleGameTest, ABurstStopsAtItsCountAndAHeldTriggerWaitsOutThePeriod) {
  BootFrontier(600);
  auto* rifle = Named<WeaponBullet>("OfficeRifle");
  auto* place = Named<IControlObject>("PropsGunPlace");
  ASSERT_TRUE(rifle && place);
  RifleYardHolder holder;
  holder.from = place->GetWorldPosition();
  rifle->SetController(&holder);
  const float period = rifle->GetFirePeriod();
  ASSERT_FLOAT_EQ(period, 6.0f);

  // A burst of three: three shots a period apart, then the holder hears the
  // fire stop.
  rifle->m_iShotsPerBurst = 3;
  rifle->StartFire(WeaponOld::kModeAutomatic);
  FramesUntilShots(rifle, 3, 60 * 20);
  ASSERT_EQ(rifle->GetShotsFired(), 3);
  const int eventsAfterThird = holder.events;
  Frames(static_cast<int>(period * 60.0f) + 30);
  EXPECT_EQ(rifle->GetShotsFired(), 3);
  EXPECT_EQ(rifle->GetFireMode(), WeaponOld::kModeNone);
  EXPECT_FALSE(rifle->IsFiring());
  EXPECT_GT(holder.events, eventsAfterThird);
  EXPECT_EQ(rifle->nAmmo, 57);

  // Half a period after a single shot, a held trigger fires after the other
  // half, not at once.
  rifle->m_iShotsPerBurst = 1;
  rifle->StartFire(WeaponOld::kModeSingle);
  Frames(1);
  ASSERT_EQ(rifle->GetShotsFired(), 4);
  const float fourth = rifle->GetLastShotTime();
  Frames(static_cast<int>(period * 30.0f));
  rifle->StartFire(WeaponOld::kModeAutomatic);
  Frames(2);
  EXPECT_EQ(rifle->GetShotsFired(), 4);
  FramesUntilShots(rifle, 5, static_cast<int>(period * 60.0f));
  EXPECT_EQ(rifle->GetShotsFired(), 5);
  EXPECT_NEAR(rifle->GetLastShotTime() - fourth, period, 0.05f);

  // Cooling, a single pull fires nothing and the holder hears why.
  rifle->StartFire(WeaponOld::kModeSingle);
  Frames(1);
  EXPECT_EQ(rifle->GetShotsFired(), 5);
  EXPECT_EQ(holder.lastEvent, WeaponOld::kFireCooling);
  rifle->SetController(nullptr);
}

TEST_F(FrontierOfficeRifleGameTest, TheMagazineKeepsItsCapacityAndTheHitSoundsFollowTheMaterial) {
  BootFrontier(600);
  auto* rifle = Named<WeaponBullet>("OfficeRifle");
  ASSERT_NE(rifle, nullptr);
  rifle->SetAmmo(12);
  EXPECT_EQ(rifle->nAmmo, 12);
  rifle->SetAmmo(61);
  EXPECT_EQ(rifle->nAmmo, 12);
  EXPECT_TRUE(rifle->CanTopUp());
  rifle->SetAmmo(0);
  EXPECT_TRUE(rifle->IsEmptyReloadable());
  EXPECT_EQ(rifle->GetFireState(), WeaponOld::kFireEmpty);
  RifleYardHolder holder;
  rifle->SetController(&holder);
  rifle->StartFire(WeaponOld::kModeSingle);
  Frames(1);
  EXPECT_EQ(rifle->GetShotsFired(), 0);
  EXPECT_EQ(holder.lastEvent, WeaponOld::kEventDry);
  rifle->SetController(nullptr);

  // The town's water rings of its own file; flesh and what has no sound ring of nothing.
  EXPECT_EQ(rifle->GetHitSoundName(static_cast<int>(EMaterialType::WATER)), "Data/Sounds/Weapon/RicWater_0.wav");
  EXPECT_EQ(rifle->GetHitSoundName(static_cast<int>(EMaterialType::FLESH)), "");
  EXPECT_EQ(rifle->GetHitSoundName(static_cast<int>(EMaterialType::METAL)), "");
  auto* module = Module();
  ASSERT_NE(module, nullptr);
  const vec3 ear = module->GetListenerPosition();
  rifle->PlayBulletHitSound(static_cast<int>(EMaterialType::WATER), ear + vec3(2400.0f, 0.0f, 0.0f), nullptr);
  EXPECT_EQ(rifle->GetLastHitSound(), "Data/Sounds/Weapon/RicWater_0.wav");
  // At the reach itself: far from the origin the sum rounds, so step to the
  // first point the game measures at 25 m or more.
  vec3 reach = ear + vec3(2500.0f, 0.0f, 0.0f);
  while ((reach - ear).Length() < 2500.0f) reach.x = std::nextafter(reach.x, reach.x + 1.0f);
  ASSERT_LT((reach - ear).Length(), 2500.01f);
  rifle->PlayBulletHitSound(static_cast<int>(EMaterialType::WATER), reach, nullptr);
  EXPECT_EQ(rifle->GetLastHitSound(), "");
}

TEST_F(FrontierOfficeRifleGameTest, ASaveAfterTwoShotsLoadsTheRifleWithItsMagazineAndItsOwnLight) {
  BootFrontier(600);
  auto* rifle = Named<WeaponBullet>("OfficeRifle");
  auto* place = Named<IControlObject>("PropsGunPlace");
  ASSERT_TRUE(rifle && place);
  RifleYardHolder holder;
  holder.from = place->GetWorldPosition();
  rifle->SetController(&holder);
  rifle->StartFire(WeaponOld::kModeSingle);
  Frames(1);
  Frames(static_cast<int>(rifle->GetFirePeriod() * 60.0f) + 2);
  rifle->StartFire(WeaponOld::kModeSingle);
  Frames(1);
  ASSERT_EQ(rifle->GetShotsFired(), 2);
  rifle->SetController(nullptr);
  Frames(30);
  const std::string saved = Lines({"WeaponBullet"}).at("OfficeRifle");
  ASSERT_NE(saved.find("mag=58/60 fire=1 shots=2"), std::string::npos) << saved;
  const std::vector<uint8_t> bytes = SaveToBytes("RifleShot");
  ASSERT_FALSE(bytes.empty());
  ASSERT_TRUE(LoadInFreshGame("RifleShot", bytes));
  auto* loaded = Named<WeaponBullet>("OfficeRifle");
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->nAmmo, 58);
  EXPECT_EQ(loaded->GetShotsFired(), 2);
  ASSERT_NE(loaded->GetShotLight(), nullptr);
  EXPECT_FALSE(loaded->GetShotLight()->IsOn());
  // The magazine, the fire state and the light as they were; the hits seen
  // are the saving game's telling, not the rifle's state.
  const auto firearmPart = [](const std::string& line) {
    const size_t from = line.find(" mag=");
    return from == std::string::npos ? std::string() : line.substr(from, line.find(" bullets=") - from);
  };
  EXPECT_EQ(firearmPart(Lines({"WeaponBullet"}).at("OfficeRifle")), firearmPart(saved));
  EXPECT_NE(Lines({"WeaponBullet"}).at("OfficeRifle").find(" light=off"), std::string::npos);
}

}  // namespace
}  // namespace frontier_test
