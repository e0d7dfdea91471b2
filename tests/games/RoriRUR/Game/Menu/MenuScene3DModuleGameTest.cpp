// The 3D menu scene on the booted game: the front-end pack loads the scene
// level from the bundled data as the race's scene module, with its camera
// and its view; the base module's lens and camera follow the screen's
// aspect; the scene model changes mesh and skin only when they differ, plays
// its idle clip and turns once "RotateOn" runs; the lights switch and build
// their probe; a game level's load takes the scene away, and the scene
// asked for again while that level runs leaves its physics, its rider's
// choices and the run's level file as they were.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "foundation/RuntimeRand.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Menu/Modules/MenuScene3DModule.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/level/base_camera.h"
#include "platform/engine/media/game_requests.h"
#include "platform/engine/physics/physics_world.h"
#include "platform/filesystem/crash_log.h"
#include "race/Menus/KelvoMenuScene3DModule.h"
#include "tests/games/RoriRUR/Game/Menu/MenuGameFixture.h"

namespace menu_scene_test {
namespace {

constexpr const char* kSceneMesh =
    "!element(s, v3, v3, v3)\n!anim(s, f, i)\n!skin(s)\n"
    "element(\"Root\", [-10, 0, -10], [10, 20, 10], [0, 0, 0])\n"
    "anim(\"Driver_MENU_IDLE_stand\", 2.0, 1)\nskin(\"Red\")\nskin(\"Blue\")\n";

class MenuScene3DModuleGameTest : public menu_test::MenuGameFixture {
 protected:
  void TearDown() override {
    engine::SetScreenSizeDirect(1280, 720);
    MenuGameFixture::TearDown();
  }
  // The game on the bundled data, stepped until the menus stand and the
  // scene is loaded; null when either never happens.
  KelvoMenuScene3DModule* BootToScene() {
    CopyBundledData();
    WriteDataFile("Data/Meshes/scene_probe.mdesc", kSceneMesh);
    if (!StartGame("-nologos") || !StepUntilMenuRuns()) return nullptr;
    for (int i = 0; i < 120 && !GetKelvoMenuScene3DModule(); ++i) Frames(1);
    return GetKelvoMenuScene3DModule();
  }
  // A plain scene module of the base class, as a level of its own.
  static MenuScene3DModule* LoadBaseModule() {
    const std::wstring text = L"!object(s, s)\n";
    return dynamic_cast<MenuScene3DModule*>(
        engine::LoadLevelFromText("MenuScene3DModule", text.c_str(), text.size(), "base_scene.map"));
  }
  static ModelMenuScene3D* MakeModel(ILevel* level) {
    return dynamic_cast<ModelMenuScene3D*>(level->CreateObject(&ModelMenuScene3D::s_RTTI, true, nullptr));
  }
};

TEST_F(MenuScene3DModuleGameTest, TheFrontEndLoadsTheSceneLevelWithItsCameraAndView) {
  fs::crashlog::Capture log;
  KelvoMenuScene3DModule* scene = BootToScene();
  ASSERT_NE(scene, nullptr) << "the front-end pack loads the scene from the data";
  for (const std::string& line : log.lines()) EXPECT_EQ(line.find("menu_scene"), std::string::npos) << line;
  EXPECT_STREQ(scene->GetName(), "MenuScene3DModule");
  EXPECT_EQ(scene->GetSceneRenderScript(), "clear_z.ppfx");
  EXPECT_TRUE(scene->IsTimerStarted());
  ASSERT_NE(scene->GetViewId(), -1);
  EXPECT_EQ(scene->FindView("Model3D"), scene->GetViewId());
  EXPECT_EQ(scene->GetViewCamera(scene->GetViewId()), scene->GetCamera());
  ASSERT_NE(scene->GetCamera(), nullptr);
  EXPECT_FLOAT_EQ(scene->GetCamera()->GetNearClip(), 10.0f);
  EXPECT_FLOAT_EQ(scene->GetCamera()->GetFarClip(), 20000.0f);
  // The race scene's own pose: looking from (0, 250, 700) along (0, 5, 25).
  EXPECT_NEAR(scene->GetCamera()->GetPosition().y, 250.0f, 1e-3f);
  EXPECT_NEAR(scene->GetCamera()->GetForwardVector().y, 5.0f / std::sqrt(650.0f), 1e-4f);
  EXPECT_FALSE(scene->IsActive()) << "the scene waits for the garage";

  // A level load from the menu takes the scene away.
  BrimelGame::LoadLevel("Oval", nullptr);
  for (int i = 0; i < 600 && GetKelvoMenuScene3DModule(); ++i) Frames(1);
  EXPECT_EQ(GetKelvoMenuScene3DModule(), nullptr);
}

// The garage may ask for the scene while a level runs (the level's load took
// the scene away): loading it then is no start of a run.
TEST_F(MenuScene3DModuleGameTest, TheSceneLoadedBesideARunningLevelLeavesItsPhysicsAndRiderStream) {
  ASSERT_NE(BootToScene(), nullptr);
  // A race started from the menu takes the scene away.
  BrimelGame::LoadLevel("Oval", nullptr);
  for (int i = 0; i < 600 && (GetKelvoMenuScene3DModule() || !g_BrimelGameState.activeGameModule); ++i) Frames(1);
  ASSERT_EQ(GetKelvoMenuScene3DModule(), nullptr);
  ASSERT_NE(g_BrimelGameState.activeGameModule, nullptr);
  Frames(30);
  // A state no level start would leave: half a step pending, a solver seed,
  // a drawn-on rider stream, a gravity of the race's own.
  CPhysicsWorld& physics = engine::PhysicsWorld();
  const CPhysicsWorld::SSteppingState running = physics.GetSteppingState();
  physics.SetSteppingState({0.0125, 4321, running.steps, running.bodiesMade, true});
  physics.SetGravity(1500.0f);
  RuntimeSRand(4321);
  (void)RuntimeRand();
  const uint32_t riderStream = RuntimeRandState();
  const std::string raceFile = engine::GetLastLoadedLevelFile();
  ASSERT_NE(raceFile.find("Data/Maps/"), std::string::npos) << raceFile;

  ASSERT_NE(g_pBrimelGame->EnsureMenuSceneModule(), nullptr);
  ASSERT_NE(GetKelvoMenuScene3DModule(), nullptr);
  const CPhysicsWorld::SSteppingState after = physics.GetSteppingState();
  EXPECT_EQ(after.pending, 0.0125);
  EXPECT_EQ(after.solverSteps, 4321u);
  EXPECT_EQ(after.steps, running.steps);
  EXPECT_EQ(physics.GetGravity(), 1500.0f);
  EXPECT_EQ(RuntimeRandState(), riderStream);
  EXPECT_EQ(engine::GetLastLoadedLevelFile(), raceFile) << "the run's level is still the race's";
}

TEST_F(MenuScene3DModuleGameTest, TheLensAndTheDefaultCameraFollowTheAspect) {
  ASSERT_NE(BootToScene(), nullptr);
  struct Case {
    int width, height;
    float fov, cameraX;
  };
  for (const Case& c : {Case{1280, 720, 31.666668f, -72.77778f}, Case{1024, 768, 25.0f, -55.0f}}) {
    engine::SetScreenSizeDirect(c.width, c.height);
    MenuScene3DModule* module = LoadBaseModule();
    ASSERT_NE(module, nullptr);
    ASSERT_NE(module->GetCamera(), nullptr);
    EXPECT_NEAR(module->GetCamera()->GetFOV(), c.fov, 1e-3f) << c.width;
    EXPECT_NEAR(module->GetCamera()->GetPosition().x, c.cameraX, 1e-3f) << c.width;
    EXPECT_NEAR(module->GetCamera()->GetPosition().z, 610.0f, 1e-3f);
    engine::UnloadLevel(module);
  }
}

TEST_F(MenuScene3DModuleGameTest, ActivationRebuildsTheViewOnceAndAsksForKeys) {
  ASSERT_NE(BootToScene(), nullptr);
  MenuScene3DModule* module = LoadBaseModule();
  ASSERT_NE(module, nullptr);
  module->Activate(false);
  module->Activate(true);
  const int rebuilt = module->GetViewId();
  EXPECT_TRUE(module->IsActive());
  EXPECT_NE(rebuilt, -1);
  EXPECT_TRUE(module->IsViewActive(rebuilt));
  EXPECT_EQ(module->FindView("Model3D"), rebuilt);
  EXPECT_LE(module->GetViewCount(), 1) << "the old view went";
  // A second activation while active keeps the view.
  module->OnActivate();
  EXPECT_EQ(module->GetViewId(), rebuilt);
  module->Activate(false);
  EXPECT_FALSE(module->IsActive());
  engine::UnloadLevel(module);
}

TEST_F(MenuScene3DModuleGameTest, TheModelChangesOnlyWhatDiffersAndTurnsAfterItsDelay) {
  KelvoMenuScene3DModule* scene = BootToScene();
  ASSERT_NE(scene, nullptr);
  ModelMenuScene3D* model = MakeModel(scene);
  ASSERT_NE(model, nullptr);
  EXPECT_STREQ(model->GetName(), "Mesh3DModule");
  model->m_bAutoRotate = true;
  model->m_fRotateDelay = 1.0f;
  model->SetModel("scene_probe.msh", "Red");
  EXPECT_STREQ(model->GetMeshName(), "scene_probe.msh");
  ASSERT_TRUE(model->IsAnimPlaying());
  EXPECT_STREQ(model->GetAnimName(), "Driver_MENU_IDLE_stand");
  const double started = model->GetAnimStartTime();

  Frames(30);
  // Another letter case is the same model: nothing restarts.
  model->SetModel("SCENE_PROBE.MSH", "red");
  EXPECT_EQ(model->GetAnimStartTime(), started);
  EXPECT_STREQ(model->GetSkinName(), "Red");

  // Past the delay the model turns, the negative way about its axis.
  Frames(60);
  ASSERT_TRUE(model->IsRotating());
  const vec3 facing = model->GetForwardVector();
  Frames(6);
  const vec3 turned = model->GetForwardVector();
  EXPECT_LT(Cross(facing, turned).y, 0.0f);

  // A new skin alone: the same mesh in that skin, the idle clip again, the turning stopped.
  model->SetModel("scene_probe.msh", "Blue");
  EXPECT_STREQ(model->GetMeshName(), "scene_probe.msh");
  EXPECT_STREQ(model->GetSkin(), "Blue");
  EXPECT_GT(model->GetAnimStartTime(), started);
  EXPECT_FALSE(model->IsRotating());
  EXPECT_NEAR(model->GetForwardVector().z, 1.0f, 1e-5f) << "turned to face forward again";

  // Empty names change nothing.
  model->SetModel("", "Blue");
  model->SetModel("scene_probe.msh", "");
  EXPECT_STREQ(model->GetMeshName(), "scene_probe.msh");
  engine::ObjectManager().DeleteObject(model);
}

TEST_F(MenuScene3DModuleGameTest, TheSceneLightsSwitchAndTheProbeLightBuildsItsProbe) {
  KelvoMenuScene3DModule* scene = BootToScene();
  ASSERT_NE(scene, nullptr);
  auto* plain = dynamic_cast<LightMenuScene3D*>(scene->CreateObject(&LightMenuScene3D::s_RTTI, true, nullptr));
  auto* probe = dynamic_cast<LightMenuScene3DEnvProbe*>(
      scene->CreateObject(&LightMenuScene3DEnvProbe::s_RTTI, true, nullptr));
  ASSERT_NE(plain, nullptr);
  ASSERT_NE(probe, nullptr);
  EXPECT_TRUE(plain->HasMarks(SaveMarks::kSaveable));
  EXPECT_EQ(plain->GetEnvProbeBuildCount(), 0);
  EXPECT_EQ(probe->GetEnvProbeCubemap(), "DefaultCubemap.dds");
  EXPECT_EQ(probe->GetEnvProbeBuildCount(), 1);
  iact_EnableDisable* sw = probe;
  sw->Disable();
  EXPECT_FALSE(sw->IsEnabled());
  EXPECT_FALSE(probe->IsDynLightEnabled());
  sw->Enable();
  EXPECT_TRUE(probe->IsDynLightEnabled());
  engine::ObjectManager().DeleteObject(plain);
  engine::ObjectManager().DeleteObject(probe);
}

}  // namespace
}  // namespace menu_scene_test
