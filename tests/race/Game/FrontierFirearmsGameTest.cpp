// The hill gun of the booted Frontier fires tracers from the level's pool:
// counted rounds, missiles that fly, land on the yard's plank wall and fade
// back into the pool, the empty trigger's click, a pool that grows when
// every missile is in the air, and a shell that bursts where it lands and
// hurts the yard's crates through the gun's own hits.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/Actors/ActorSinglePhysics.h"
#include "foundation/Random.h"
#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/Actors/Pawn.h"
#include "games/RoriRUR/Game/Modules/BrimelModule.h"
#include "games/RoriRUR/Game/Weapons/Classes/WeaponFire.h"
#include "games/RoriRUR/Game/Weapons/ExplosionDamagerWeapon.h"
#include "games/RoriRUR/Game/Weapons/Params/WpnAttackFire.h"
#include "games/RoriRUR/Game/Weapons/SoundFileSet.h"
#include "games/RoriRUR/Game/Weapons/Projectiles/MissilesManager.h"
#include "games/RoriRUR/Game/Weapons/Projectiles/VisualAmmo.h"
#include "platform/engine/physics/ode_physics_bind.h"
#include "platform/engine/core/rtti.h"
#include "platform/engine/level/level.h"
#include "platform/engine/level/world_dump.h"
#include "platform/engine/media/fx_manager.h"
#include "games/RoriRUR/Game/Weapons/Params/WpnFX.h"
#include "games/RoriRUR/Game/Weapons/Params/WpnLogic.h"
#include "tests/race/AI/OvalRaceFixture.h"
#include "tests/race/Game/FrontierAimedHolder.h"

// A gun whose shell carries a burst, as a weapon definition naming an
// explosion for its attack gives one: the level module's own burst.
class FirearmsShellAttack : public WpnAttackStationaryFire {
 public:
  static CRTTIGameScript<FirearmsShellAttack> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  CRTTI* GetExplodeAttackClass() const override { return &WpnAttackExplode::s_RTTI; }
};
CRTTIGameScript<FirearmsShellAttack> FirearmsShellAttack::s_RTTI("FirearmsShellAttack", 0x2F3D1, &NoRTTIFields,
                                                                 &WpnAttackStationaryFire::s_RTTI);
class FirearmsShellGun : public WeaponStationary {
 public:
  static CRTTIGameScript<FirearmsShellGun> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  CRTTI* GetDefaultAttackClass(int kind, int index) const override {
    return kind == 0 && index == 11 ? &FirearmsShellAttack::s_RTTI : WeaponStationary::GetDefaultAttackClass(kind, index);
  }
};
CRTTIGameScript<FirearmsShellGun> FirearmsShellGun::s_RTTI("FirearmsShellGun", 0x2F3D2, &NoRTTIFields,
                                                           &WeaponStationary::s_RTTI);

namespace frontier_test {
namespace {

// Aims the gun from the yard's gun place along +x, as its mount will.
class FirearmsYardAim : public AimedHolder {
 public:
  int kind = 3;
  int GetWeaponControllerKind() const override { return kind; }
};

class FrontierFirearmsGameTest : public ai_test::OvalRaceFixture {
 protected:
  void SetUp() override {
    OvalRaceFixture::SetUp();
    UseTheProgramsGame();
  }
  static IGSObject* Named(const char* name) {
    ILevel* level = engine::world::RunningLevel();
    return level ? level->GetObjectByName(name) : nullptr;
  }
  static std::vector<std::string> DumpLines(const char* className) {
    std::vector<std::string> lines;
    const ILevel* level = engine::world::RunningLevel();
    if (!level) return lines;
    std::istringstream in(engine::world::DumpObjects(*level, {engine::rtti::FindClassByName(className)}));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  static int CountContaining(const std::vector<std::string>& lines, const std::string& text) {
    int count = 0;
    for (const std::string& line : lines) count += line.find(text) != std::string::npos ? 1 : 0;
    return count;
  }
};

TEST_F(FrontierFirearmsGameTest, TheHillGunsTracersFlyLandOnThePlankWallAndFadeBackIntoThePool) {
  CopyBundledData();
  BootWithLevel("Frontier");
  Frames(540);
  auto* module = dynamic_cast<BrimelModule*>(engine::world::RunningLevel());
  auto* gun = dynamic_cast<WeaponStationary*>(Named("HillGun"));
  auto* place = dynamic_cast<IControlObject*>(Named("PropsGunPlace"));
  ASSERT_TRUE(module && gun && place);
  auto* manager = dynamic_cast<MissilesManager*>(module->GetMissilesManager());
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(manager->GetFreeCount(), 16u);
  EXPECT_EQ(manager->GetActiveCount(), 0u);
  const std::vector<std::string> before = DumpLines("MissilesManager");
  EXPECT_EQ(CountContaining(before, "active=0 free=16"), 1);

  // One slot keyed by the stationary ammunition, filled to its capacity;
  // the second counter is never used.
  EXPECT_EQ(gun->GetAmmoSlotCount(), 1);
  EXPECT_EQ(gun->GetAmmo(0), gun->GetMaxAmmo(0));
  EXPECT_GT(gun->GetMaxAmmo(0), 0);
  EXPECT_EQ(gun->m_iAmmo1Count, 0);
  auto* attack = dynamic_cast<WpnAttackFire*>(gun->GetAttack(false, 11));
  ASSERT_NE(attack, nullptr);
  EXPECT_TRUE(attack->GetRTTI()->FromClass(engine::rtti::FindClassByName("WpnAttackStationaryFire")));
  EXPECT_TRUE(gun->GetAttack(true, 14)->GetRTTI()->FromClass(engine::rtti::FindClassByName("WpnAttackStationaryFireAlt")));
  EXPECT_EQ(gun->GetAttack(false, 3), nullptr);

  FirearmsYardAim aim;
  aim.from = place->GetWorldPosition();
  gun->SetController(&aim);
  // A slow tracer so the dump catches it in the air.
  const float speed = attack->m_fSpeed;
  const int ammoIdx = attack->m_iAmmoIdx;
  attack->m_fSpeed = 3000.0f;
  attack->m_iAmmoIdx = 0;
  // The level's weapons name no missile look for the gun: its tracers fly
  // without effects or sound of their own.
  EXPECT_EQ(attack->GetMissileFX(), nullptr);
  const int rounds = gun->GetAmmo(0);
  gun->StartAttack(false, 11, false);
  EXPECT_EQ(gun->GetAmmo(0), rounds - 1);
  EXPECT_EQ(manager->GetActiveCount(), 1u);
  EXPECT_EQ(manager->GetFreeCount(), 15u);
  ASSERT_EQ(manager->GetActive().size(), 1u);
  Missile* tracer = manager->GetActive().front();
  EXPECT_EQ(tracer->GetFlySound(), -1);
  EXPECT_TRUE(tracer->GetEffects().empty());
  // A missile component's set gives the flight a looping sound, one file of
  // the set; an empty set attaches nothing.
  SoundFileSetRef none;
  tracer->AttachFlySound(none, true);
  EXPECT_EQ(tracer->GetFlySound(), -1);
  SoundFileSetRef whiz;
  whiz.Set("Sounds/AI", "man_hit");
  ASSERT_FALSE(whiz.IsEmpty());
  tracer->AttachFlySound(whiz, true);
  const int flySound = tracer->GetFlySound();
  EXPECT_GE(flySound, 0);
  EXPECT_TRUE(tracer->SoundIsPlaying(flySound));
  Frames(1);
  std::vector<std::string> flying = DumpLines("Missile");
  EXPECT_EQ(CountContaining(flying, "flying t="), 1) << testing::PrintToString(flying);
  EXPECT_EQ(CountContaining(flying, "pooled"), 15);
  // 2 m at 30 m/s: the wall is reached within a few frames.
  std::vector<std::string> landed;
  for (int frame = 0; frame < 30 && CountContaining(landed, "landed hit=PropsPlankWall") == 0; ++frame) {
    Frames(1);
    landed = DumpLines("Missile");
  }
  EXPECT_EQ(CountContaining(landed, "landed hit=PropsPlankWall"), 1) << testing::PrintToString(landed);
  EXPECT_EQ(gun->GetProjectileHits(), 1);
  // Landed, it falls silent.
  EXPECT_EQ(tracer->GetFlySound(), -1);
  EXPECT_FALSE(tracer->SoundIsPlaying(flySound));
  // The trail shrinks away and the missile goes back to the pool.
  Frames(120);
  EXPECT_EQ(manager->GetActiveCount(), 0u);
  EXPECT_EQ(manager->GetFreeCount(), 16u);
  EXPECT_EQ(CountContaining(DumpLines("MissilesManager"), "active=0 free=16"), 1);

  // The empty trigger clicks: no round, no missile.
  gun->StartAttack(false, 14, false);
  EXPECT_EQ(gun->GetDryFires(), 1);
  EXPECT_EQ(gun->GetAmmo(0), rounds - 1);
  EXPECT_EQ(manager->GetActiveCount(), 0u);

  attack->m_fSpeed = speed;
  attack->m_iAmmoIdx = ammoIdx;
  gun->SetController(nullptr);
}

// A round that lands on an object without a name says what kind of object
// it struck, never a bare dash.
TEST_F(FrontierFirearmsGameTest, ATracerLandingOnAnUnnamedObjectNamesItsClass) {
  CopyBundledData();
  BootWithLevel("Frontier");
  Frames(540);
  auto* gun = dynamic_cast<WeaponStationary*>(Named("HillGun"));
  auto* place = dynamic_cast<IControlObject*>(Named("PropsGunPlace"));
  IGSObject* wall = Named("PropsPlankWall");
  ASSERT_TRUE(gun && place && wall);
  wall->SetName("");
  FirearmsYardAim aim;
  aim.from = place->GetWorldPosition();
  gun->SetController(&aim);
  auto* attack = dynamic_cast<WpnAttackFire*>(gun->GetAttack(false, 11));
  ASSERT_NE(attack, nullptr);
  attack->m_iAmmoIdx = 0;
  gun->StartAttack(false, 11, false);
  const std::string expected = std::string("landed hit=") + wall->GetRTTI()->GetClassNameA() + " ";
  std::vector<std::string> landed;
  for (int frame = 0; frame < 60 && CountContaining(landed, " landed ") == 0; ++frame) {
    Frames(1);
    landed = DumpLines("Missile");
  }
  EXPECT_EQ(CountContaining(landed, expected), 1) << testing::PrintToString(landed);
  EXPECT_EQ(CountContaining(landed, "landed hit=- "), 0) << testing::PrintToString(landed);
  EXPECT_EQ(gun->GetProjectileHits(), 1) << "it struck the wall, not the ground";
}

TEST_F(FrontierFirearmsGameTest, AmmunitionClampsAndThePoolGrowsBeyondSixteenAndKeepsTheNewMissile) {
  CopyBundledData();
  BootWithLevel("Frontier");
  Frames(60);
  auto* module = dynamic_cast<BrimelModule*>(engine::world::RunningLevel());
  auto* gun = dynamic_cast<WeaponStationary*>(Named("HillGun"));
  ASSERT_TRUE(module && gun);
  auto* manager = dynamic_cast<MissilesManager*>(module->GetMissilesManager());
  ASSERT_NE(manager, nullptr);

  const int capacity = gun->GetMaxAmmo(0);
  struct Case {
    int set;
    int stored;
  };
  for (const Case& c : {Case{1000, capacity}, Case{-5, 0}, Case{7, 7}}) {
    gun->SetAmmo(0, c.set);
    EXPECT_EQ(gun->GetAmmo(0), c.stored) << c.set;
  }
  gun->SetAmmo(1, 50);
  EXPECT_EQ(gun->GetAmmo(1), 0);
  gun->nStartAmmoCount = 0;
  gun->FillStartAmmo();
  EXPECT_EQ(gun->GetAmmo(0), 0);
  gun->nStartAmmoCount = -1;
  gun->FillStartAmmo();
  EXPECT_EQ(gun->GetAmmo(0), capacity);

  std::vector<Missile*> taken;
  for (int i = 0; i < 17; ++i) taken.push_back(manager->AcquireMissile());
  EXPECT_EQ(manager->GetCreatedCount(), 17);
  EXPECT_EQ(manager->GetFreeCount(), 0u);
  Missile* seventeenth = taken.back();
  ASSERT_NE(seventeenth, nullptr);
  manager->Release(seventeenth, true);
  EXPECT_EQ(manager->GetFreeCount(), 1u);
  EXPECT_EQ(manager->AcquireMissile(), seventeenth);
  EXPECT_EQ(manager->GetCreatedCount(), 17);
  // Without a hit and with gravity 0 a missile flies straight and goes back
  // at exactly its lifetime.
  Missile* lone = taken.front();
  lone->position = lone->previousPosition = vec3(0.0f, 50000.0f, 0.0f);
  lone->velocity = vec3(100.0f, 0.0f, 0.0f);
  lone->tracerPosition = lone->position;
  lone->tracerVelocity = lone->velocity;
  float flown = 0.0f;
  while (lone->elapsed < lone->m_LifeTime) flown += lone->FlightStep(0.3f, 2280.0f);
  EXPECT_FLOAT_EQ(lone->elapsed, 5.0f);
  EXPECT_NEAR(flown, 5.0f, 1e-4f);
  EXPECT_NEAR(lone->position.y, 50000.0f, 1e-3f);
  EXPECT_NEAR(lone->position.x, 500.0f, 1e-2f);
  manager->DeactivateAll();
  EXPECT_EQ(manager->GetFreeCount(), 17u);
}


TEST_F(FrontierFirearmsGameTest, EachShotThrowsAShellFromTheLevelsPoolThatRetiresFifteenSecondsLater) {
  CopyBundledData();
  BootWithLevel("Frontier");
  Frames(540);
  auto* gun = dynamic_cast<WeaponStationary*>(Named("HillGun"));
  auto* pool = dynamic_cast<VisualAmmoManager*>(Named("ShellPool"));
  ASSERT_TRUE(gun && pool);
  // The whole pool is made with the level and starts hidden: per cartridge
  // its six plain shells, then its twelve that fall with a body.
  const int kinds[] = {0, 16, 1, 17, 2, 18};
  for (int index = 0; index < VisualAmmoManager::kShells; ++index) {
    VisualAmmo* shell = pool->GetShell(index);
    ASSERT_NE(shell, nullptr) << index;
    const int block = index / 18 * 2 + (index % 18 < 6 ? 0 : 1);
    EXPECT_EQ(shell->kind, kinds[block]) << index;
    EXPECT_FALSE(shell->IsActive());
    EXPECT_FALSE(shell->IsRenderingEnabled());
    EXPECT_EQ(std::string(shell->GetMeshName()), VisualAmmo::GetShellMeshName(shell->kind));
  }
  EXPECT_EQ(CountContaining(DumpLines("VisualAmmoManager"), "active=0 shells=54"), 1);
  EXPECT_EQ(CountContaining(DumpLines("VisualAmmo"), " hidden"), 54);

  // A retired shell that was not in play is only hidden.
  VisualAmmo* idle = pool->GetShell(0);
  idle->EnableRendering(true);
  idle->slots[0] = 7;
  idle->Retire();
  EXPECT_FALSE(idle->IsRenderingEnabled());
  EXPECT_FALSE(idle->IsActive());
  EXPECT_EQ(idle->slots[0], 7);

  // The gun stands still: its shell leaves the breech with spin only.
  FirearmsYardAim aim;
  aim.from = gun->GetWorldPosition();
  aim.direction = vec3(-1.0f, 0.0f, 0.0f);
  gun->SetController(&aim);
  gun->StartAttack(false, 11, false);
  gun->SetController(nullptr);
  ASSERT_EQ(pool->CountActive(), 1);
  VisualAmmo* shell = nullptr;
  for (int index = 0; index < VisualAmmoManager::kShells; ++index) {
    if (pool->GetShell(index)->IsActive()) shell = pool->GetShell(index);
  }
  ASSERT_NE(shell, nullptr);
  EXPECT_EQ(shell->kind, WeaponFire::kRifleShellKind);
  EXPECT_TRUE(shell->IsRenderingEnabled());
  EXPECT_EQ(std::string(shell->GetPhysicsScript()), "AmmoShell_Long.phx");
  IOdePhysicsBind* body = shell->OdePhysicsBind();
  ASSERT_GT(body->GetBodyCount(), 0);
  EXPECT_LT(body->GetBodyVelocity(0).Length(), 1e-3f);
  const vec3 spin = body->GetBodyAngularVelocity(0);
  EXPECT_GT(spin.Length(), 0.0f);
  EXPECT_LE(std::fabs(spin.x), 10.0f);
  EXPECT_EQ(CountContaining(DumpLines("VisualAmmo"), "kind=17 active"), 1);
  const float thrown = shell->GetWorldPosition().y;
  const double ejectedAt = shell->GetTime();

  // It falls, and 15 s on it goes back to the pool, moving or not.
  Frames(30);
  EXPECT_LT(shell->GetWorldPosition().y, thrown);
  int frames = 0;
  while (shell->IsActive() && frames < 3000) {
    Frames(1);
    ++frames;
  }
  EXPECT_FALSE(shell->IsActive());
  EXPECT_FALSE(shell->IsRenderingEnabled());
  EXPECT_NEAR(shell->GetTime() - ejectedAt, 15.0, 0.1);
  EXPECT_EQ(shell->slots[0], -1);
  // Meanwhile the level's script has fired the gun's own burst: every round
  // of it threw out a shell that is still in play.
  EXPECT_GE(gun->GetLaunched(), 2);
  EXPECT_EQ(pool->CountActive(), gun->GetLaunched() - 1);
}

TEST_F(FrontierFirearmsGameTest, AShellBurstsWhereItLandsAndItsBlastHurtsBothCratesThroughTheGun) {
  CopyBundledData();
  BootWithLevel("Frontier");
  Frames(540);
  ILevel* level = engine::world::RunningLevel();
  auto* nearCrate = dynamic_cast<ActorSinglePhysics*>(Named("PropsCrateNear"));
  auto* farCrate = dynamic_cast<ActorSinglePhysics*>(Named("PropsCrateFar"));
  ASSERT_TRUE(level && nearCrate && farCrate);
  ASSERT_FLOAT_EQ(nearCrate->fHealth, 500.0f);
  ASSERT_FLOAT_EQ(farCrate->fHealth, 500.0f);
  auto* gun = dynamic_cast<FirearmsShellGun*>(level->CreateObject(&FirearmsShellGun::s_RTTI, true, "YardShellGun"));
  ASSERT_NE(gun, nullptr);
  auto* attack = dynamic_cast<FirearmsShellAttack*>(gun->GetAttack(false, 11));
  ASSERT_NE(attack, nullptr);
  WpnAttackExplode* burst = attack->GetExplodeAttack();
  ASSERT_NE(burst, nullptr);
  // Straight down from 6 m over the ground between the crates, slow enough
  // for the dump to see the shell fly.
  FirearmsYardAim aim;
  aim.from = vec3(37100.0f, 600.0f, 30100.0f);
  aim.direction = vec3(0.0f, -1.0f, 0.0f);
  gun->SetWorldPosition(aim.from);
  gun->SetController(&aim);
  attack->m_fSpeed = 3000.0f;
  attack->m_iAmmoIdx = 0;
  gun->StartAttack(false, 11, false);
  EXPECT_TRUE(level->GetObjectsOfClass(&ExplosionDamagerWeapon::s_RTTI).empty()) << "nothing bursts in the air";
  std::vector<std::string> blasts;
  for (int frame = 0; frame < 30 && blasts.empty(); ++frame) {
    Frames(1);
    blasts = DumpLines("ExplosionDamagerWeapon");
  }
  ASSERT_EQ(blasts.size(), 1u) << "one burst where the shell met the ground";
  char expected[96];
  std::snprintf(expected, sizeof expected, "blast r=%.1f targets=", static_cast<double>(burst->m_fRadius));
  EXPECT_EQ(CountContaining(blasts, expected), 1) << blasts[0];
  EXPECT_EQ(CountContaining(blasts, "weapon=YardShellGun"), 1) << blasts[0];
  EXPECT_EQ(gun->GetProjectileHits(), 1);
  Frames(60);
  // Both crates took the blast, and the burst's damage is the most either
  // took; the blast's damager is gone.
  EXPECT_LT(nearCrate->fHealth, 500.0f);
  EXPECT_LT(farCrate->fHealth, 500.0f);
  EXPECT_GE(nearCrate->fHealth, 500.0f - burst->m_fDamage);
  EXPECT_GE(farCrate->fHealth, 500.0f - burst->m_fDamage);
  EXPECT_TRUE(level->GetObjectsOfClass(&ExplosionDamagerWeapon::s_RTTI).empty());
  gun->SetController(nullptr);
}

TEST_F(FrontierFirearmsGameTest, EachShotFlashesAtTheMuzzleAndTheLastShotsFlashFadesOutInAThirdOfASecond) {
  CopyBundledData();
  BootWithLevel("Frontier");
  Frames(60);
  auto* gun = dynamic_cast<WeaponStationary*>(Named("HillGun"));
  ASSERT_NE(gun, nullptr);
  IFXManager* fx = engine::world::RunningLevel()->GetFXManager();
  ASSERT_NE(fx, nullptr);
  auto* attack = dynamic_cast<WpnAttackFire*>(gun->GetAttack(false, 11));
  ASSERT_TRUE(attack && attack->GetFireFX());
  // The mounted gun's flash and smoke, loaded from the level's effects.
  const int perShot = attack->GetFireFX()->GetFireFX(0).Count() + attack->GetFireFX()->GetBarrelFX(0).Count();
  ASSERT_GT(perShot, 0);

  FirearmsYardAim aim;
  aim.from = gun->GetWorldPosition();
  aim.direction = vec3(-1.0f, 0.0f, 0.0f);
  gun->SetController(&aim);
  EXPECT_TRUE(gun->GetMuzzleEffects().empty());
  gun->StartAttack(false, 11, false);
  const std::vector<int> first = gun->GetMuzzleEffects();
  ASSERT_EQ(static_cast<int>(first.size()), perShot);
  for (const int effect : first) {
    const IFXManager::SAttached* instance = fx->FindAttached(effect);
    ASSERT_NE(instance, nullptr);
    EXPECT_LT((instance->position - gun->GetWorldPosition()).Length(), 500.0f);
  }
  EXPECT_EQ(gun->GetFadingMuzzleGroups(), 0u);
  EXPECT_EQ(CountContaining(DumpLines("WeaponStationary"), "flash=" + std::to_string(perShot)), 1);

  // The next round's flash takes over; the first one fades, then goes.
  for (int frame = 0; frame < 600 && gun->GetAttackTimer() > 0.0f; ++frame) Frames(1);
  gun->StartAttack(false, 11, false);
  ASSERT_EQ(gun->GetLaunched(), 2);
  EXPECT_EQ(gun->GetFadingMuzzleGroups(), 1u);
  EXPECT_NE(gun->GetMuzzleEffects(), first);
  Frames(6);
  for (const int effect : first) {
    const IFXManager::SAttached* instance = fx->FindAttached(effect);
    ASSERT_NE(instance, nullptr);
    const float alpha = instance->values.at("alpha");
    EXPECT_GT(alpha, 0.2f);
    EXPECT_LT(alpha, 0.95f);
  }
  Frames(20);
  EXPECT_EQ(gun->GetFadingMuzzleGroups(), 0u);
  for (const int effect : first) EXPECT_EQ(fx->FindAttached(effect), nullptr);
  for (const int effect : gun->GetMuzzleEffects()) EXPECT_NE(fx->FindAttached(effect), nullptr);
  gun->SetController(nullptr);
}

TEST_F(FrontierFirearmsGameTest, AGunThatCatchesFireGoesOffOnceThenDropsFromTheSheriffsHandAndBurns) {
  CopyBundledData();
  BootWithLevel("Frontier");
  Frames(600);
  auto* hillGun = dynamic_cast<WeaponStationary*>(Named("HillGun"));
  auto* sheriff = dynamic_cast<NewAI*>(Named("Sheriff"));
  auto* sheriffsGun = dynamic_cast<WeaponStationary*>(Named("SheriffsGun"));
  ASSERT_TRUE(hillGun && sheriff && sheriffsGun);

  // Fire reaching the hill gun, as the level's ignite instant sets it: one
  // round leaves the barrel, then the gun burns.
  const int rounds = hillGun->GetAmmo(0);
  hillGun->IgniteAt(hillGun->GetWorldPosition());
  EXPECT_EQ(hillGun->GetLaunched(), 1);
  EXPECT_EQ(hillGun->GetAmmo(0), rounds - 1);
  EXPECT_TRUE(hillGun->IsBurning());
  // Already burning: no second round.
  hillGun->IgniteAt(hillGun->GetWorldPosition());
  EXPECT_EQ(hillGun->GetLaunched(), 1);

  // The sheriff's gun in his hand: its attack goes first, then it leaves him.
  ASSERT_EQ(sheriffsGun->GetHolder(), static_cast<IGSObject*>(sheriff));
  const int attacks = sheriffsGun->GetLaunched() + sheriffsGun->GetDryFires();
  sheriffsGun->IgniteAt(sheriffsGun->GetWorldPosition());
  EXPECT_EQ(sheriffsGun->GetLaunched() + sheriffsGun->GetDryFires(), attacks + 1);
  EXPECT_TRUE(sheriffsGun->IsBurning());
  EXPECT_EQ(sheriffsGun->GetHolder(), nullptr);
  Frames(2);
  std::vector<std::string> ai = DumpLines("NewAI");
  EXPECT_EQ(CountContaining(ai, " right=SheriffsGun"), 0) << testing::PrintToString(ai);
}

TEST_F(FrontierFirearmsGameTest, TheGunASheriffDropsAtHisDeathTakesAFreshWearAndItsQualityBack) {
  CopyBundledData();
  BootWithLevel("Frontier");
  Frames(600);
  auto* sheriff = dynamic_cast<NewAI*>(Named("Sheriff"));
  auto* gun = dynamic_cast<WeaponStationary*>(Named("SheriffsGun"));
  ASSERT_TRUE(sheriff && gun);
  ASSERT_EQ(gun->GetHolder(), static_cast<IGSObject*>(sheriff));
  const auto* logic = dynamic_cast<const WpnLogicFire*>(gun->GetLogicParams());
  ASSERT_NE(logic, nullptr);
  const int limit = logic->GetShotsLimit();

  // Equal bounds: the bound itself, and no draw of the shared numbers.
  const uint64_t state = rnd::GetState();
  gun->RandomizeCondition(limit);
  EXPECT_EQ(gun->GetShotCount(), limit);
  EXPECT_EQ(rnd::GetState(), state);

  gun->SetShotCount(-3);
  for (int i = 0; i < 3; ++i) gun->SetQualityMultiplier(i, 0.25f * static_cast<float>(i + 1));
  static_cast<Pawn*>(sheriff)->ApplyDamage(1.0e6f, 0, -1, nullptr);
  Frames(2);
  ASSERT_TRUE(sheriff->IsDead());
  EXPECT_EQ(gun->GetHolder(), nullptr);
  EXPECT_GE(gun->GetShotCount(), 0);
  EXPECT_LT(gun->GetShotCount(), limit);
  for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(gun->GetQualityMultiplier(i), 1.0f) << i;
}

}  // namespace
}  // namespace frontier_test
