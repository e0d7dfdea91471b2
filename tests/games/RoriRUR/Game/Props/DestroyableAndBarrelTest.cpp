// The demolishable crate and the leaking barrel in a level of their own:
// what a hit does to each, the chain through a crate's children, the
// barrel's drain and fade, and what a save keeps of both.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "games/RoriRUR/Game/Props/Explosives/Barrel.h"
#include "games/RoriRUR/Game/Props/Explosives/Destroyable.h"
#include "platform/engine/core/frame_loop.h"
#include "platform/engine/model/mesh_description.h"
#include "platform/engine/save/save_chunks.h"
#include "tests/games/RoriRUR/Game/Save/SaveTestFixture.h"

namespace rorirur_test {
namespace {

constexpr int kBullet = static_cast<int>(EDamageType::BULLET);

class DestroyableAndBarrelTest : public SaveTest {
 protected:
  void SetUp() override {
    SaveTest::SetUp();
    // The process id in the name keeps test processes that run at the same time out of each
    // other's folders.
    dir = std::filesystem::temp_directory_path() / ("destroyable_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // A crate with a demolished mesh, a keg without one, a barrel 100 high.
    for (const char* name : {"crate", "cratedem00", "keg"}) {
      // The extents give the lowest and the highest corner, so these boxes are 80 high. The
      // demolished mesh is found by name, "dem00" after the base name, which is why the keg,
      // lacking such a file, cannot be demolished.
      std::ofstream(dir / (std::string(name) + ".mdesc")) << "!extents(v3, v3)\nextents([-40, 0, -40], [40, 80, 40])\n";
    }
    std::ofstream(dir / "barrel.mdesc") << "!extents(v3, v3)\nextents([-30, 0, -30], [30, 100, 30])\n";
    engine::MeshLibrary().SetMeshFolder(dir.string().c_str());
    MakeLevel();
    g_pGame = &game;
  }
  void TearDown() override {
    // The global points at a member of this fixture, so it is cleared before that member goes
    // away. The folder is removed last, after the level has been taken down.
    g_pGame = nullptr;
    SaveTest::TearDown();
    std::filesystem::remove_all(dir);
  }
  Destroyable* Crate(const char* name, const char* mesh = "crate.msh") {
    auto* object = level->CreateObjectUncreated(&Destroyable::s_RTTI, name);
    auto* crate = dynamic_cast<Destroyable*>(object);
    crate->SetMeshName(mesh);
    // The mesh is loaded before creation completes, and the tests read health and demolish
    // threshold that fit the mesh straight afterwards.
    crate->LoadMesh();
    crate->CompleteCreation(true);
    return crate;
  }
  ::Barrel* MakeBarrel() {
    auto* barrel = Make<::Barrel>("WaterBarrel");
    barrel->SetMeshName("barrel.msh");
    barrel->LoadMesh();
    return barrel;
  }
  void Run(double seconds) { engine::FrameLoop().RunSeconds(seconds, &game); }
  // What one object saves, loaded into another.
  static void RoundTrip(ISaveGame* from, ISaveGame* to) {
    FileChunk file(engine::savechunks::CreateGrowingRootChunk());
    from->Save(&file);
    ISGChunk* written = file.GetChunk();
    FileChunk read(engine::savechunks::OpenRootChunk(written->GetSize(), engine::savechunks::GetRootBytes(written)));
    to->Load(&read);
    to->PostLoad();
  }

  std::filesystem::path dir;
  IGame game;
};

TEST_F(DestroyableAndBarrelTest, AHitOfExactlyTheBlowThresholdKillsQuietlyOneJustAboveBlowsUp) {
  const struct {
    float hit;
    bool blown;
  } cases[] = {{50.0f, false}, {50.01f, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.hit);
    Destroyable* crate = Crate(c.blown ? "Blown" : "Quiet");
    EXPECT_EQ(crate->fHealth, 300.0f) << "a small mesh's health";
    // With 40 health both hits kill, so the cases differ in the size of the hit alone: 50 is not
    // above the threshold, 50.01 is.
    crate->fHealth = 40.0f;
    crate->TakeDamage(c.hit, kBullet, nullptr, vec3(), vec3(), -1);
    EXPECT_TRUE(crate->IsDead());
    EXPECT_EQ(crate->IsActiveOnModule(), !c.blown) << "only a blow-up takes it off the module";
  }
}

TEST_F(DestroyableAndBarrelTest, ScriptCollisionsNeverTouchItAndADemolishedMeshShowsBelowTheThreshold) {
  Destroyable* crate = Crate("Crate");
  // Damage type 7 is ignored whatever its amount: 1000 would otherwise empty 300 health.
  crate->TakeDamage(1000.0f, 7, nullptr, vec3(), vec3(), -1);
  EXPECT_EQ(crate->fHealth, 300.0f);
  crate->fHealth = 60.0f;
  // 60 - 20 leaves 40, which is below the crate's threshold but above zero, so it changes its mesh
  // without dying.
  crate->TakeDamage(20.0f, kBullet, nullptr, vec3(), vec3(), -1);
  EXPECT_TRUE(crate->IsDemolished());
  EXPECT_STREQ(crate->GetMeshName(), "cratedem00.msh");
  Destroyable* keg = Crate("Keg", "keg.msh");
  EXPECT_EQ(keg->fDemolishThreshold, 0.0f) << "no demolished mesh, no demolishing";
}

TEST_F(DestroyableAndBarrelTest, KillingAParentKillsEachChildWhichBlastsAfterItsOwnDelay) {
  Destroyable* parent = Crate("Parent");
  Destroyable* left = Crate("Left");
  Destroyable* right = Crate("Right");
  for (Destroyable* child : {left, right}) {
    child->fBlastDamage = 10.0f;
    child->fBlastRange = 100.0f;
    parent->AttachChild(child);
  }
  parent->fHealth = 10.0f;
  parent->TakeDamage(100.0f, kBullet, nullptr, vec3(), vec3(), -1);
  // The children die within the parent's TakeDamage call, before any time passes. Their blasts are
  // put off and have both happened after 0.6 seconds.
  EXPECT_TRUE(left->IsDead() && right->IsDead());
  EXPECT_TRUE(left->bDeleteAfterDestroy && right->bDeleteAfterDestroy);
  parent->DieAllDestroyableChildren();  // the dead are skipped: the chain ends
  Run(0.6);
  EXPECT_TRUE(left->HasBlasted() && right->HasBlasted());
}

TEST_F(DestroyableAndBarrelTest, ASaveBelowTheThresholdLoadsTheDemolishedMeshWithoutEffects) {
  Destroyable* crate = Crate("Crate");
  // Set directly and not through a hit, so the low health is all the save has to go by. The copy
  // starts out whole and must work out the demolished state while loading.
  crate->fHealth = 20.0f;
  Destroyable* copy = Crate("Copy");
  RoundTrip(crate, copy);
  EXPECT_TRUE(copy->IsDemolished());
  EXPECT_EQ(copy->GetBlowEffect(), 0) << "a quiet demolish plays nothing";
  EXPECT_EQ(copy->fHealth, 20.0f);
}

TEST_F(DestroyableAndBarrelTest, OnlyHitsAboveFifteenOfBladesBulletsAndArrowsHoleTheBarrel) {
  const struct {
    // The limit is exclusive: 15 makes no hole and 15.01 does. The type is checked too, since 500
    // from a blast or fire leaves the barrel whole.
    float damage;
    EDamageType type;
    size_t holes;
  } cases[] = {{15.0f, EDamageType::BULLET, 0},  {15.01f, EDamageType::BULLET, 1}, {500.0f, EDamageType::BLAST, 0},
               {500.0f, EDamageType::FIRE, 0},   {20.0f, EDamageType::KNIFE, 1},   {20.0f, EDamageType::ARROW, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    ::Barrel* barrel = MakeBarrel();
    barrel->TakeDamage(c.damage, static_cast<int>(c.type), nullptr, vec3(30.0f, 50.0f, 0.0f), vec3(), -1);
    EXPECT_EQ(barrel->GetHoles().size(), c.holes) << c.damage;
    EXPECT_FALSE(barrel->IsDead()) << "a barrel only leaks";
    barrel->DeleteThis();
  }
}

TEST_F(DestroyableAndBarrelTest, OneHoleAtHalfHeightDrainsToHalfInTwentySecondsAndTwoHolesTwiceAsFast) {
  ::Barrel* barrel = MakeBarrel();
  barrel->TakeDamage(20.0f, kBullet, nullptr, vec3(30.0f, 50.0f, 0.0f), vec3(), -1);
  ASSERT_EQ(barrel->GetHoles().size(), 1u);
  // The barrel is 100 high, so a hit at y = 50 makes a hole at height 0.5.
  EXPECT_NEAR(barrel->HoleHeight(barrel->GetHoles()[0]), 0.5f, 1e-4f);
  Run(10.0);
  // One hole drains 0.025 a second: 10 seconds take 0.25 from a full barrel and leave 0.75.
  EXPECT_NEAR(barrel->m_FluidLevel, 0.75f, 0.01f);
  // This hole is at height 0.2. With both under the surface the rate doubles, and 2 seconds take
  // 0.1, leaving 0.65.
  barrel->TakeDamage(20.0f, kBullet, nullptr, vec3(-30.0f, 20.0f, 0.0f), vec3(), -1);
  Run(2.0);
  EXPECT_NEAR(barrel->m_FluidLevel, 0.75f - 2.0f * 2.0f * 0.025f, 0.01f) << "two holes under the surface";
  // At these rates 0.65 falls to 0.5 in 3 seconds; then the upper hole runs dry and the lower one
  // needs 12 more to reach 0.2. That is 15 of the 30 seconds, so the level has settled by the
  // check.
  Run(30.0);
  EXPECT_LT(barrel->m_FluidLevel, 0.5f);
  EXPECT_NEAR(barrel->m_FluidLevel, 0.2f, 0.005f) << "past half only the low hole leaks, down to its own height";

  ::Barrel* copy = MakeBarrel();
  RoundTrip(barrel, copy);
  EXPECT_FLOAT_EQ(copy->m_FluidLevel, barrel->m_FluidLevel);
  ASSERT_EQ(copy->GetHoles().size(), 2u);
  // The second hole is compared by index, so a save must keep the holes in their order as well as
  // their positions.
  EXPECT_FLOAT_EQ(copy->GetHoles()[1].position.y, barrel->GetHoles()[1].position.y);
}

}  // namespace
}  // namespace rorirur_test
