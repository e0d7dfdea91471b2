/*
 * Follows precached resources through their whole life: names are gathered, turned into effect
 * handles or hidden models, and released. The lists and handles are reached through free functions
 * and outlive a test, so results are read from GetPrecacheCounts, the effect log and the level's
 * objects, and TearDown releases what a failed test left behind.
 */
#include <gtest/gtest.h>

#include "tests/games/RoriRUR/Game/Save/SaveTestFixture.h"
#include "games/RoriRUR/Game/Game/GamePrecache.h"
#include "platform/engine/media/game_requests.h"
#include "platform/engine/model/model_object.h"

namespace rorirur_test {
namespace {

// The precache makes models of the class named "ModelObject"; until the game's
// own model class is linked in, a stand-in registers under that name.
class PrecacheModel : public GameObject, public IModelObject {
 public:
  static CRTTI* Record();
  CRTTI* GetRTTI() const override { return Record(); }
};

CRTTI* PrecacheModel::Record() {
  // The static makes the lookup run once per process. A real class wins, and the inner static is
  // constructed only when none was found, so the name is not registered twice.
  static CRTTI* const record = [] {
    if (CRTTI* real = engine::rtti::FindClassByName("ModelObject")) return real;
    static CRTTIGameScript<PrecacheModel> standIn("ModelObject", 0x2F3A1, &NoRTTIFields, &GameObject::s_RTTI);
    return static_cast<CRTTI*>(&standIn);
  }();
  return record;
}

class GamePrecacheTest : public SaveTest {
 protected:
  void TearDown() override {
    // Handles and models are released before the base class takes its own setup down.
    PrecacheReleaseParticleFx();
    PrecacheReleaseEmitterFx();
    PrecacheDeleteMeshes();
    PrecacheDeleteMeshSkinModels();
    PrecacheCreateMeshes(nullptr);
    SaveTest::TearDown();
  }
  IGame game;
};

TEST_F(GamePrecacheTest, NamesAreListedOnceWithoutRegardToCase) {
  PrecacheAddEmitterFx("Sparks");
  PrecacheAddEmitterFx("sparks");
  PrecacheAddEmitterFx("");
  PrecacheAddEmitterFx(nullptr);
  PrecacheAddParticleFx("Smoke");
  // Four calls leave one name: "sparks" repeats "Sparks", and the empty and null names are
  // dropped.
  EXPECT_EQ(GetPrecacheCounts().emitterNames, 1);
  EXPECT_EQ(GetPrecacheCounts().particleNames, 1);

  // Particles load first, which is why the log has Smoke at index 0 and Sparks at 1. Loading also
  // empties the name list, and the path keeps the first spelling given.
  PrecacheLoadParticleFx();
  PrecacheLoadEmitterFx();
  EXPECT_EQ(GetPrecacheCounts().emitterNames, 0);
  ASSERT_EQ(engine::Tools().GetEffectLog().size(), 2u);
  EXPECT_EQ(engine::Tools().GetEffectLog()[0].path, "Smoke_particle.fx");
  EXPECT_EQ(engine::Tools().GetEffectLog()[1].path, "Sparks_emiter.fx");
  const int handle = engine::Tools().GetEffectLog()[1].handle;
  EXPECT_EQ(engine::Tools().GetEffectUseCount(handle), 1);

  PrecacheReleaseEmitterFx();
  PrecacheReleaseEmitterFx();  // a second release does nothing
  PrecacheReleaseParticleFx();
  EXPECT_EQ(engine::Tools().GetEffectUseCount(handle), 0);
  // Two loads and two releases make four entries; the repeated emitter release adds none.
  EXPECT_EQ(engine::Tools().GetEffectLog().size(), 4u);
  EXPECT_EQ(GetPrecacheCounts().emitterHandles, 0);
  EXPECT_EQ(GetPrecacheCounts().particleHandles, 0);
}

TEST_F(GamePrecacheTest, MeshesBecomeHiddenModelsAndGoAgain) {
  MakeLevel();
  // Record has to run before any precache call that creates a model, because it may be what
  // registers the class.
  CRTTI* models = PrecacheModel::Record();
  g_pGame = &game;
  PrecacheAddMesh("Rock01");
  PrecacheAddMesh("ROCK01");
  PrecacheMeshAndSkin(level, "Rider", "RiderSkin");
  PrecacheMeshAndSkin(level, "rider", "riderskin");
  PrecacheMeshAndSkin(level, "Rider", "");
  // Only the first call counts: the second differs just in case, and the third has no skin.
  EXPECT_EQ(GetPrecacheCounts().meshSkinPairs, 1);
  PrecacheCreateMeshes(level);
  EXPECT_EQ(GetPrecacheCounts().meshNames, 0);
  // "Rock01" and "ROCK01" are one name, so a single model is made and the pending list is emptied.
  EXPECT_EQ(GetPrecacheCounts().meshModels, 1);

  // The skinned model comes first because PrecacheMeshAndSkin creates it at once, while plain
  // meshes wait for PrecacheCreateMeshes.
  auto made = level->GetObjectsOfClass(models);
  ASSERT_EQ(made.size(), 2u);
  auto* skinned = dynamic_cast<IModelObject*>(made[0]);
  auto* plain = dynamic_cast<IModelObject*>(made[1]);
  ASSERT_TRUE(skinned && plain);
  EXPECT_STREQ(skinned->GetSkinName(), "RiderSkin");
  EXPECT_STREQ(plain->GetMeshName(), "Rock01");
  EXPECT_FALSE(made[1]->IsActiveOnModule());

  PrecacheDeleteMeshes();
  PrecacheDeleteMeshSkinModels();
  // Deleting again with nothing left must be harmless.
  PrecacheDeleteMeshes();
  EXPECT_TRUE(level->GetObjectsOfClass(models).empty());
  EXPECT_EQ(GetPrecacheCounts().meshSkinPairs, 0);

  // While a resource pack is loaded nothing is announced.
  engine::SetLoadedRPackCountDirect(1);
  PrecacheAddMesh("Tree");
  PrecacheMeshAndSkin(level, "Tree", "Bark");
  // Both kinds of request are dropped rather than put off, so neither count rises.
  EXPECT_EQ(GetPrecacheCounts().meshNames, 0);
  EXPECT_EQ(GetPrecacheCounts().meshSkinPairs, 0);
  EXPECT_TRUE(level->GetObjectsOfClass(models).empty());
  // The global points at a fixture member and must not outlive it.
  g_pGame = nullptr;
}

TEST_F(GamePrecacheTest, RegisteredAsAPlainGameObject) {
  MakeLevel();
  IGSObject* object = level->CreateObject(&GamePrecache::s_RTTI, true, "Precache");
  ASSERT_NE(dynamic_cast<GamePrecache*>(object), nullptr);
  EXPECT_EQ(object->GetClassId(), GamePrecache::kClassId);
}

}  // namespace
}  // namespace rorirur_test
