// A "load game" reads the save into the level file loaded afresh: everything
// the objects were doing comes back there and goes on as it would have. The
// race game runs as the engine boots it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "games/GameEngine/GameClassLookup.h"
#include "games/RoriRUR/Game/Object/ControlObject.h"
#include "games/RoriRUR/Game/Object/GameObject.h"
#include "games/RoriRUR/Game/Levels/Level.h"
#include "games/RoriRUR/Game/Object/LightObject.h"
#include "games/RoriRUR/Game/Object/ModelObject.h"
#include "games/RoriRUR/Game/Save/SgController.h"
#include "platform/engine/media/fx_manager.h"
#include "platform/engine/core/frame_loop.h"
#include "platform/engine/model/mesh_description.h"
#include "platform/engine/core/main_loop.h"
#include "platform/engine/physics/physics_bind.h"
#include "platform/engine/save/save_manager.h"
#include "tests/race/Game/KelvoGameFixture.h"

// Saves a running test level into memory, loads the level file afresh and checks that loading the
// image brings back what the objects were doing. SetUp binds the script library, creates and
// initialises the game, connects the engine's save manager to the save controller and loads the
// level; LoadFresh later swaps that level for a new copy. Object pointers belong to one copy of
// the level, so the tests look objects up by name again after a swap. Motion is compared through
// samples taken once per frame at a fixed step.
extern "C" IScriptManager* InitializeGameScriptDLL();
extern "C" void ShutdownGameScriptDLL();

namespace kelvo_test {
namespace {

constexpr const char* kMovingWorld = ZX_TEST_DATA_DIR "/levels/moving_world.lvl";

// What a frame shows of the moving things.
struct FreshLevelSample {
  double time;
  vec3 colour;
  // The rider's animation time; it reads -1 on a freshly loaded level, where no animation has been
  // started.
  float walked;
  vec3 cratePlace;
  vec3 crateSpeed;
};

class KelvoGameSaveLoadTest : public KelvoGameFixture {
 protected:
  void SetUp() override {
    KelvoGameFixture::SetUp();
    ASSERT_TRUE(InitializeGameScriptFn(&InitializeGameScriptDLL, &ShutdownGameScriptDLL));
    created = CreateGame("KelvoGame", nullptr, 1, "");
    ASSERT_NE(created, nullptr);
    ASSERT_EQ(created->Initialize("--wd -nologos", 1, nullptr, 0, 0), 0);
    SgController::GetInstance().SetSaveManager(&engine::SaveManager());
    engine::MeshLibrary().SetMeshFolder(ZX_TEST_DATA_DIR "/meshes");
    // The fixed step makes two runs comparable frame by frame: the 50 frames of a Run cover 2.5
    // seconds of game time.
    engine::FrameLoop().SetStep(0.05);
    engine::FrameLoop().RunSeconds(0.5, created);  // the game's own objects stand first
    LoadFresh();
  }
  void TearDown() override {
    // The level is unloaded while the game and the script library still exist, and the save
    // controller lets go of the engine's save manager before the library is unbound. The null
    // checks matter because TearDown also runs when an assertion in SetUp stopped it halfway.
    if (module) engine::UnloadLevel(module);
    module = nullptr;
    SgController::GetInstance().SetSaveManager(nullptr);
    if (created) created->TryQuit();
    UninitializeGameScript();
    KelvoGameFixture::TearDown();
  }
  // As "load game" does: the running level goes, the file is loaded again.
  void LoadFresh() {
    // On the first call there is no level to unload. On later calls the old objects go here, so
    // pointers fetched before the call must not be used after it.
    if (module) engine::UnloadLevel(module);
    module = dynamic_cast<Level*>(engine::LoadLevel("Level", kMovingWorld));
    ASSERT_NE(module, nullptr);
  }
  template <typename T>
  T* Find(const char* name) const {
    // Gives null both for a name the level does not have and for an object of another type.
    return dynamic_cast<T*>(module->GetObjectByName(name));
  }
  // Level scripts mark what they change; the test does as they would.
  void MarkSaveable() {
    // All three objects must still be in the level, since the lookup result is used directly; a
    // test that deletes one calls this first.
    for (const char* name : {"Lamp", "Rider", "Crate"}) Find<GameObject>(name)->SetMarks(SaveMarks::kSaveable);
  }
  FreshLevelSample Sample() const {
    // The objects are looked up on each call, so the same code samples whichever copy of the level
    // is loaded. The crate must exist and have its physics bind.
    IOdePhysicsBind* body = Find<ModelObject>("Crate")->OdePhysicsBind();
    return {engine::Tools().GetTime(), Find<LightObject>("Lamp")->GetColor(), Find<ModelObject>("Rider")->GetAnimTime(),
            body->GetBodyPosition(0), body->GetBodyVelocity(0)};
  }
  std::vector<FreshLevelSample> Run(int frames) {
    std::vector<FreshLevelSample> samples;
    for (int i = 0; i < frames; ++i) {
      engine::FrameLoop().RunFrame(created);
      // Sampled after the frame, so element 0 is the state one frame after the call, not the state
      // at the call.
      samples.push_back(Sample());
    }
    return samples;
  }
  static void ExpectSame(const FreshLevelSample& a, const FreshLevelSample& b) {
    EXPECT_NEAR(a.time, b.time, 1e-6);
    EXPECT_NEAR(a.colour.x, b.colour.x, 1e-5);
    EXPECT_NEAR(a.colour.y, b.colour.y, 1e-5);
    EXPECT_NEAR(a.walked, b.walked, 1e-4);
    // Taking the length of the difference holds all three axes to one limit.
    EXPECT_NEAR((a.cratePlace - b.cratePlace).Length(), 0.0f, 1e-3f);
    EXPECT_NEAR((a.crateSpeed - b.crateSpeed).Length(), 0.0f, 1e-4f);
  }

  IGame* created = nullptr;
  Level* module = nullptr;
};

TEST_F(KelvoGameSaveLoadTest, AFadeAWalkAndASlideGoOnAfterALoadIntoTheLevelLoadedAgain) {
  auto* lamp = Find<LightObject>("Lamp");
  auto* rider = Find<ModelObject>("Rider");
  auto* crate = Find<ModelObject>("Crate");
  ASSERT_TRUE(lamp && rider && crate);
  MarkSaveable();
  lamp->SetColor(vec3());
  lamp->SetColorFade(vec3(1, 0.5f, 0), 2.0f);
  rider->SetSkinName("default_highlight");
  rider->SetSkin();
  rider->HideMeshElement("cape", true);
  ASSERT_TRUE(rider->PlayAnim("walk", 1.5f));
  crate->SetLocalScale(vec3(2, 2, 2));
  IOdePhysicsBind* body = crate->OdePhysicsBind();
  body->CreateBody();
  body->SetMass(40.0f);
  ASSERT_TRUE(body->SetBodyVelocity(0, vec3(30, 0, -10)));
  ASSERT_TRUE(body->SetBodyAngularVelocity(0, vec3(0, 2, 0)));
  // The save falls 0.5 seconds into the 2 second fade, so 1.5 seconds, or 30 frames of 0.05,
  // remain. The 50 frames compared below therefore cover the fade's end as well as its middle.
  engine::FrameLoop().RunSeconds(0.5, created);
  const int lampId = lamp->GetID();

  SgMemory image;
  ASSERT_EQ(SgController::GetInstance().SaveGame(module, "", &image, nullptr, L"", nullptr), SgResult::kOk);
  // No frame runs between the save and this sample, so it describes the moment the image holds.
  // The level then runs on to give the reference for the restored run.
  const FreshLevelSample atSave = Sample();
  const std::vector<FreshLevelSample> goingOn = Run(50);
  EXPECT_EQ(goingOn.back().colour, vec3(1, 0.5f, 0)) << "the fade ended while the level ran on";

  LoadFresh();
  lamp = Find<LightObject>("Lamp");
  rider = Find<ModelObject>("Rider");
  crate = Find<ModelObject>("Crate");
  // Together with the next check this shows that the new copy starts without the saved state, so
  // the matches after LoadGame come from the image.
  EXPECT_NE(lamp->GetID(), lampId) << "a level loaded again numbers its objects anew";
  EXPECT_EQ(rider->GetAnimTime(), -1.0f);
  ASSERT_EQ(SgController::GetInstance().LoadGame("", &image, module, false, false), SgResult::kOk);

  EXPECT_EQ(lamp->GetID(), lampId) << "the save finds its lamp in the new level";
  EXPECT_EQ(module->GetObjectsOfClass(&LightObject::s_RTTI).size(), 1u) << "and makes no second one";
  EXPECT_EQ(module->GetObjectsOfClass(&ModelObject::s_RTTI).size(), 2u);
  // Compared before another frame runs, so a state that would only settle later is caught here.
  ExpectSame(Sample(), atSave);
  EXPECT_STREQ(rider->GetSkin(), "default_highlight");
  EXPECT_TRUE(rider->IsMeshElementHidden("cape"));
  EXPECT_STREQ(rider->GetAnimName(), "walk");
  EXPECT_EQ(crate->GetLocalScale(), vec3(2, 2, 2));
  EXPECT_FLOAT_EQ(crate->OdePhysicsBind()->GetMass(), 40.0f);
  EXPECT_NEAR(crate->OdePhysicsBind()->GetBodyAngularVelocity(0).y, 2.0f, 1e-5f);

  const std::vector<FreshLevelSample> restored = Run(50);
  for (size_t i = 0; i < restored.size(); ++i) {
    SCOPED_TRACE("frame " + std::to_string(i));
    // Both runs are counted from the saved moment, so equal indices mean equal game time, which
    // the sample compares too.
    ExpectSame(restored[i], goingOn[i]);
    // The fade ends on the same frame as it would have, at its colour.
    EXPECT_EQ(restored[i].colour == vec3(1, 0.5f, 0), goingOn[i].colour == vec3(1, 0.5f, 0));
  }
}

TEST_F(KelvoGameSaveLoadTest, ALevelObjectGoneAtTheSaveIsGoneAfterTheLoadAndEffectsDoNotOutliveIt) {
  MarkSaveable();
  // Deleted before the save, so the image lacks the crate while the level file still places one.
  engine::ObjectManager().DeleteObject(Find<GameObject>("Crate"));
  SgMemory image;
  ASSERT_EQ(SgController::GetInstance().SaveGame(module, "", &image, nullptr, L"", nullptr), SgResult::kOk);

  LoadFresh();
  // Made after the swap, so unloading the old level cannot be what removes it.
  const int effect = engine::FXManager().CreateEffect(3, 0, 0, 0, 0);
  ASSERT_NE(engine::FXManager().FindEffect(effect), nullptr);
  ASSERT_EQ(SgController::GetInstance().LoadGame("", &image, module, false, false), SgResult::kOk);
  EXPECT_EQ(Find<GameObject>("Crate"), nullptr);
  EXPECT_NE(Find<GameObject>("Rider"), nullptr);
  EXPECT_EQ(engine::FXManager().FindEffect(effect), nullptr) << "the load clears the effects of the moment before";
}

TEST_F(KelvoGameSaveLoadTest, ASavedObjectTakesItsIdBackFromAnObjectTheLevelDoesNotList) {
  CRTTI* record = FindGameClass("GameObject");
  ASSERT_NE(record, nullptr);
  auto* made = dynamic_cast<GameObject*>(module->CreateObject(record, true, "Made"));
  ASSERT_NE(made, nullptr);
  made->SetMarks(SaveMarks::kSaveable);
  const int savedId = made->GetID();
  SgMemory image;
  ASSERT_EQ(SgController::GetInstance().SaveGame(module, "", &image, nullptr, L"", nullptr), SgResult::kOk);

  LoadFresh();
  // A manager the game made outside the level, numbered onto the saved id.
  IGSObject* outsider = created->CreateObject(record, true, "Outsider");
  ASSERT_NE(outsider, nullptr);
  // The id is free at this point because the object that held it went with the old level.
  ASSERT_TRUE(engine::ObjectManager().MoveToID(outsider, savedId));
  ASSERT_EQ(SgController::GetInstance().LoadGame("", &image, module, false, false), SgResult::kOk);
  auto* loaded = Find<GameObject>("Made");
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->GetID(), savedId) << "what holds the saved object's id by number must find it";
  EXPECT_EQ(engine::ObjectManager().FindObjectByID(savedId), static_cast<IGSObject*>(loaded));
  EXPECT_NE(outsider->GetID(), savedId);
  EXPECT_EQ(engine::ObjectManager().FindObjectByID(outsider->GetID()), outsider) << "the outsider lives on";
  // The outsider was made by the game and not by the level, so unloading the level does not cover
  // it and the test deletes it.
  engine::ObjectManager().DeleteObject(outsider);
}

}  // namespace
}  // namespace kelvo_test
