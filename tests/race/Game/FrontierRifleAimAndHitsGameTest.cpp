// The sheriff's rifle in the booted Frontier, held at the shooting yard's gun
// place: what its bullets throw up from each surface and the marks they leave,
// the line each shot lays, the pointer that follows its aim to the plank wall,
// and the weapon letting go of its light and its beams when they are gone.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/Actors/MaterialType.h"
#include "games/RoriRUR/Game/Weapons/Classes/WeaponBullet.h"
#include "games/RoriRUR/Game/Weapons/WeaponController.h"
#include "games/RoriRUR/Game/World/LaserPointer.h"
#include "platform/engine/level/base_camera.h"
#include "platform/engine/level/level.h"
#include "platform/engine/media/fx_manager.h"
#include "tests/race/Game/FrontierAimedHolder.h"
#include "tests/race/Game/FrontierGameFixture.h"

namespace frontier_test {
namespace {

// The rifle's holder as the yard's gun place stands for it.
using AimYardHolder = AimedHolder;

int Material(EMaterialType type) { return static_cast<int>(type); }

class FrontierRifleAimAndHitsGameTest : public FrontierGameFixture {
 protected:
  template <typename T>
  static T* Named(const char* name) {
    ILevel* level = engine::world::RunningLevel();
    return level ? dynamic_cast<T*>(level->GetObjectByName(name)) : nullptr;
  }
  static IFXManager* Effects() {
    ILevel* level = engine::world::RunningLevel();
    return level ? level->GetFXManager() : nullptr;
  }
  // Boots the level and hands the rifle to a holder at the gun place.
  WeaponBullet* HeldRifle(AimYardHolder& holder) {
    BootFrontier(600);
    auto* rifle = Named<WeaponBullet>("OfficeRifle");
    auto* place = Named<IControlObject>("PropsGunPlace");
    if (!rifle || !place) return nullptr;
    holder.from = place->GetWorldPosition();
    rifle->SetController(&holder);
    return rifle;
  }
};

TEST_F(FrontierRifleAimAndHitsGameTest, EachSurfaceThrowsUpWhatItsHitListNamesAndTheWoodTakesItsMark) {
  AimYardHolder holder;
  WeaponBullet* rifle = HeldRifle(holder);
  ASSERT_NE(rifle, nullptr);
  ASSERT_NE(rifle->GetEffectDatabase(), nullptr);

  // What each surface's entry names, with the kind and the suffix after it:
  // only the files the town has load, and a surface the list leaves out has none.
  struct Case {
    EMaterialType material;
    bool smoke, dirt, spark, mark;
  };
  const Case cases[] = {
      {EMaterialType::WOOD, true, true, false, true},     {EMaterialType::GROUND, true, true, false, true},
      {EMaterialType::METAL, true, false, true, true},    {EMaterialType::WATER, false, true, false, false},
      {EMaterialType::FLESH, false, false, false, false}, {EMaterialType::RUBBER, false, false, false, false},
  };
  for (const Case& c : cases) {
    const int m = Material(c.material);
    const bool expected[3] = {c.smoke, c.dirt, c.spark};
    for (int kind = 0; kind < 3; ++kind) {
      EXPECT_EQ(rifle->GetHitEffect(kind * 2, m) != 0, expected[kind]) << "material " << m << " kind " << kind;
      EXPECT_EQ(rifle->GetHitEffect(kind * 2 + 1, m) != 0, expected[kind]) << "material " << m << " kind " << kind;
    }
    EXPECT_EQ(rifle->GetTraceId(m) != 0, c.mark) << "material " << m;
  }
  EXPECT_EQ(rifle->GetHitEffect(WeaponOld::kHitEffectTables, Material(EMaterialType::WOOD)), 0);
  EXPECT_EQ(rifle->GetHitEffect(0, -1), 0);

  // A shot into the plank wall seen from the race's camera out on the
  // plain: too far to show anything.
  IFXManager* fx = Effects();
  ASSERT_NE(fx, nullptr);
  rifle->m_bLaserTrace = false;
  rifle->StartFire(WeaponOld::kModeSingle);
  Frames(1);
  ASSERT_EQ(rifle->GetShotsFired(), 1);
  ASSERT_GE(rifle->GetBulletHits(), 1);
  EXPECT_EQ(rifle->GetHitEffectsShown(), 0);
  EXPECT_EQ(rifle->GetHitMarksLeft(), 0);

  // Watched from the gun place: the wood's smoke and chips, and one mark.
  Frames(static_cast<int>(rifle->GetFirePeriod() * 60.0f) + 2);
  auto* module = Module();
  ASSERT_NE(module, nullptr);
  IBaseCamera* camera = module->GetViewCamera(0);
  ASSERT_NE(camera, nullptr);
  const int effectsBefore = fx->GetEffectCount();
  const int freeBefore = fx->CountAttachedTo(0);
  camera->SetPosition(holder.from);
  rifle->StartFire(WeaponOld::kModeSingle);
  Frames(1);
  ASSERT_EQ(rifle->GetShotsFired(), 2);
  EXPECT_EQ(rifle->GetHitEffectsShown(), 2);
  EXPECT_EQ(fx->CountAttachedTo(0) - freeBefore, 2);
  EXPECT_EQ(rifle->GetHitMarksLeft(), 1);
  EXPECT_EQ(fx->GetEffectCount() - effectsBefore, 1);
  rifle->SetController(nullptr);

  // Seen only from near enough; a body takes no mark; a hit told to leave
  // none leaves none but still throws up its dust.
  const vec3 eye = module->GetListenerPosition();
  struct Far {
    float distance;
    IControlObject* victim;
    bool noMark;
    int shown, marks;
  };
  const Far far[] = {{2900.0f, nullptr, false, 2, 1}, {3100.0f, nullptr, false, 0, 0}, {100.0f, nullptr, true, 2, 0}};
  for (const Far& f : far) {
    const int shown = rifle->GetHitEffectsShown();
    const int marks = rifle->GetHitMarksLeft();
    rifle->ShowBulletHitEffects(Material(EMaterialType::GROUND), eye + vec3(f.distance, 0.0f, 0.0f),
                                vec3(0.0f, 1.0f, 0.0f), f.victim, f.noMark);
    EXPECT_EQ(rifle->GetHitEffectsShown() - shown, f.shown) << f.distance;
    EXPECT_EQ(rifle->GetHitMarksLeft() - marks, f.marks) << f.distance;
  }
}

TEST_F(FrontierRifleAimAndHitsGameTest, TheShotLaysItsLineAndThePointerFollowsTheAimToThePlankWall) {
  AimYardHolder holder;
  WeaponBullet* rifle = HeldRifle(holder);
  ASSERT_NE(rifle, nullptr);
  auto* wall = Named<IControlObject>("PropsPlankWall");
  ASSERT_NE(wall, nullptr);
  EXPECT_EQ(rifle->GetLaserLine(), nullptr);
  EXPECT_EQ(rifle->GetLaserPointer(), nullptr);

  rifle->StartFire(WeaponOld::kModeSingle);
  Frames(1);
  ASSERT_EQ(rifle->GetShotsFired(), 1);
  LaserPointer* line = rifle->GetLaserLine();
  ASSERT_NE(line, nullptr);
  EXPECT_NEAR((line->GetStart() - holder.from).Length(), 0.0f, 0.01f);
  EXPECT_NEAR(line->GetDirection().x, 1.0f, 1e-4f);
  EXPECT_NEAR(line->GetLength(), 10000.0f, 0.01f);

  // The aim meets the wall 200 ahead; up into the sky it meets nothing.
  EXPECT_EQ(rifle->TraceAimTarget(), wall);
  LaserPointer* pointer = rifle->EnsureLaserPointer();
  ASSERT_NE(pointer, nullptr);
  EXPECT_EQ(rifle->EnsureLaserPointer(), pointer);
  Frames(1);
  const float toWall = pointer->GetLength();
  EXPECT_GT(toWall, 0.0f);
  EXPECT_LT(toWall, (wall->GetWorldPosition() - holder.from).Length() + 1.0f);
  holder.direction = vec3(0.0f, 1.0f, 0.0f);
  EXPECT_EQ(rifle->TraceAimTarget(), nullptr);
  Frames(1);
  EXPECT_NEAR(pointer->GetLength(), rifle->m_fRange, 0.5f);
  EXPECT_NEAR(pointer->GetDirection().y, 1.0f, 1e-4f);
  holder.direction = vec3(1.0f, 0.0f, 0.0f);
  Frames(1);
  rifle->SetController(nullptr);

  // Loaded, the rifle has its pointer again; the shot's line comes with
  // the next shot.
  const std::vector<uint8_t> bytes = SaveToBytes("RifleBeams");
  ASSERT_FALSE(bytes.empty());
  ASSERT_TRUE(LoadInFreshGame("RifleBeams", bytes));
  auto* loaded = Named<WeaponBullet>("OfficeRifle");
  ASSERT_NE(loaded, nullptr);
  ASSERT_NE(loaded->GetLaserPointer(), nullptr);
  EXPECT_EQ(loaded->GetLaserLine(), nullptr);
  AimYardHolder first;
  first.from = holder.from;
  loaded->SetController(&first);
  Frames(static_cast<int>(loaded->GetFirePeriod() * 60.0f) + 2);
  loaded->StartFire(WeaponOld::kModeSingle);
  Frames(1);
  ASSERT_NE(loaded->GetLaserLine(), nullptr);
  EXPECT_NE(loaded->GetLaserLine(), loaded->GetLaserPointer());
  EXPECT_NEAR(loaded->GetLaserPointer()->GetLength(), toWall, 0.5f) << "laid to the wall again";
  loaded->SetController(nullptr);

  // The beams and the light deleted under it: the rifle lets go of each and
  // still fires, laying a new line.
  loaded->GetLaserPointer()->DeleteThis();
  loaded->GetLaserLine()->DeleteThis();
  ASSERT_NE(loaded->GetShotLight(), nullptr);
  loaded->GetShotLight()->DeleteThis();
  Frames(1);
  EXPECT_EQ(loaded->GetLaserPointer(), nullptr);
  EXPECT_EQ(loaded->GetLaserLine(), nullptr);
  EXPECT_EQ(loaded->GetShotLight(), nullptr);
  AimYardHolder again;
  again.from = holder.from;
  loaded->SetController(&again);
  Frames(static_cast<int>(loaded->GetFirePeriod() * 60.0f) + 2);
  const int shots = loaded->GetShotsFired();
  loaded->StartFire(WeaponOld::kModeSingle);
  Frames(1);
  EXPECT_EQ(loaded->GetShotsFired(), shots + 1);
  EXPECT_NE(loaded->GetLaserLine(), nullptr);
  loaded->SetController(nullptr);
}

}  // namespace
}  // namespace frontier_test
