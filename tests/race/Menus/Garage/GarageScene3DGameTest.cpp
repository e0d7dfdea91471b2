// The garage presenter on the booted game: built on the scene module the
// front-end loaded, from the bundled garage data, it hangs the quad's parts
// on the body's dummies, places the trophies and the television at the scene
// level's spawners, blends the camera between poses into the module's
// camera, walks the rider's idle clips and answers the garage's questions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "foundation/ScriptCache.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "platform/engine/level/base_camera.h"
#include "platform/engine/services/tools.h"
#include "race/Menus/Garage/GarageScene3D.h"
#include "race/Menus/KelvoMenuScene3DModule.h"
#include "race/Progression/Garage/GarageDataManager.h"
#include "tests/games/RoriRUR/Game/Menu/MenuGameFixture.h"

namespace garage_scene_test {
namespace {

constexpr int kFrameSlot = 0, kSuspensionSlot = 1, kHandlebarSlot = 3, kWheelsSlot = 4;

class GarageScene3DGameTest : public menu_test::MenuGameFixture {
 protected:
  void TearDown() override {
    garage.reset();
    MenuGameFixture::TearDown();
  }
  // The game on the bundled data (the test's own files first), stepped until
  // the scene is loaded, and a garage presenter on it.
  GarageScene3D* BootGarage() {
    CopyBundledData();
    if (!StartGame("-nologos") || !StepUntilMenuRuns()) return nullptr;
    for (int i = 0; i < 120 && !GetKelvoMenuScene3DModule(); ++i) Frames(1);
    if (!GetKelvoMenuScene3DModule()) return nullptr;
    garage = std::make_unique<GarageScene3D>();
    return garage.get();
  }
  static KelvoMenuScene3DModule* Scene() { return GetKelvoMenuScene3DModule(); }
  std::vector<int> PartSlots() const { return garage->GetQuad().m_PartSlots; }
  int PartsIn(int slot) const {
    int count = 0;
    for (int s : PartSlots()) count += s == slot;
    return count;
  }
  static float AxisLength(const ModelObject* model, int axis) { return model->GetWorldMatrix().GetRow(axis).Length(); }

  std::unique_ptr<GarageScene3D> garage;
};

TEST_F(GarageScene3DGameTest, TheDefaultQuadHangsItsPartsOnTheBodysDummies) {
  ASSERT_NE(BootGarage(), nullptr);
  EXPECT_TRUE(Scene()->IsActive()) << "the garage shows the scene";
  EXPECT_FALSE(Scene()->IsWaterEnabled());
  const GarageScene3D::Quad& quad = garage->GetQuad();
  ASSERT_NE(quad.m_pModel, nullptr);
  EXPECT_STREQ(quad.m_pModel->GetMeshName(), "atv_default.msh");
  EXPECT_EQ(PartSlots(), (std::vector<int>{0, 1, 2, 3, 3, 4}));
  // The handlebar's second copy hangs at its "Mirror" dummy, mirrored along x.
  ModelObject* bar = quad.m_Parts[3];
  ModelObject* mirrored = quad.m_Parts[4];
  EXPECT_STREQ(bar->GetMeshName(), "quad_handlebar.msh");
  EXPECT_STREQ(mirrored->GetSkin(), "mirror");
  EXPECT_LT(mirrored->GetLocalMatrix().m[0][0], 0.0f);
  EXPECT_GT(bar->GetLocalMatrix().m[0][0], 0.0f);
  EXPECT_EQ(mirrored->GetParent(), quad.m_pModel);
  // Paint: the painted frame wears the paint job's skin; the unpainted
  // suspension takes its slot's colour (0.2 grey) in attributes 0 to 2.
  EXPECT_STREQ(quad.m_Parts[0]->GetSkin(), "default");
  const vec4 grey = quad.m_Parts[1]->GetMeshAttribute(1);
  EXPECT_NEAR(grey.x, 51.0f / 255.0f, 1e-6f);
  EXPECT_FLOAT_EQ(grey.w, 1.0f);
  EXPECT_EQ(quad.m_Parts[1]->GetMeshAttribute(2), grey);
}

TEST_F(GarageScene3DGameTest, TrophiesAndTheTelevisionStandAtTheirSpawners) {
  ASSERT_NE(BootGarage(), nullptr);
  const std::vector<ModelMenuScene3D*>& trophies = garage->GetTrophies();
  ASSERT_EQ(trophies.size(), 4u);
  const char* skins[] = {"Bronze", "Silver", "Default", "Platinum"};
  const float x[] = {140.0f, 220.0f, 180.0f, 260.0f};  // trophy_c, _b, _a, _d
  for (size_t k = 0; k < 4; ++k) {
    EXPECT_STREQ(trophies[k]->GetSkin(), skins[k]);
    EXPECT_STREQ(trophies[k]->GetMeshName(), "trophy_a.msh");
    EXPECT_NEAR(AxisLength(trophies[k], 0), 1.0f + 0.15f * static_cast<float>(k), 1e-5f) << k;
    EXPECT_NEAR(AxisLength(trophies[k], 1), 1.0f + 0.15f * static_cast<float>(k), 1e-5f) << k;
    EXPECT_NEAR(trophies[k]->GetWorldPosition().x, x[k], 1e-3f) << k;
  }
  ModelMenuScene3D* tv = garage->GetTV();
  ASSERT_NE(tv, nullptr);
  EXPECT_NEAR(tv->GetWorldPosition().x, -220.0f, 1e-3f);
  // The spawner's frame turned a quarter about y.
  EXPECT_NEAR(std::fabs(tv->GetWorldMatrix().GetRow(2).x), 1.0f, 1e-5f);
  // The rider's spawner is the rider's place, the base spawner the quad's.
  EXPECT_NEAR(garage->GetDriverTransform().GetRow(3).x, 110.0f, 1e-3f);
  EXPECT_EQ(garage->GetBase().GetRow(3), vec3());
}

TEST_F(GarageScene3DGameTest, TheCameraBlendsBetweenPosesIntoTheScenesCamera) {
  ASSERT_NE(BootGarage(), nullptr);
  GarageScene3D::CameraPose low;
  low.position = vec3(0.0f, 2.0f, 300.0f);
  low.direction = vec3(0.0f, 0.0f, -1.0f);
  garage->PushCameraPose(low, false);
  garage->Update();
  EXPECT_NEAR(Scene()->GetCameraPos().y, 10.0f, 1e-4f) << "raised to the floor height";
  EXPECT_NEAR(Scene()->GetCameraPos().z, 300.0f, 1e-3f);
  Frames(1);
  IBaseCamera* camera = Scene()->GetCamera();
  ASSERT_NE(camera, nullptr);
  EXPECT_NEAR(camera->GetPosition().z, 300.0f, 1e-3f) << "the scene's frame takes the pose up";
  EXPECT_NEAR(camera->GetForwardVector().z, -1.0f, 1e-5f);

  GarageScene3D::CameraPose side;
  side.position = vec3(300.0f, 100.0f, 0.0f);
  side.direction = vec3(-1.0f, 0.0f, 0.0f);
  side.roll = 20.0f;
  garage->PushCameraPose(side, true);
  garage->Update();
  EXPECT_NEAR(Scene()->GetCameraPos().z, 300.0f, 1e-3f) << "the flag starts at the previous pose";
  EXPECT_NEAR(Scene()->GetCameraDir().z, -1.0f, 1e-5f);
  struct Case {
    float blend;
    vec3 position;
    vec3 direction;
    float roll;
  };
  for (const Case& c : {Case{2.0f, side.position, side.direction, 20.0f}, Case{-1.0f, vec3(0, 10, 300), low.direction, 0.0f}}) {
    garage->SetCameraBlend(c.blend);
    garage->Update();
    EXPECT_NEAR(Scene()->GetCameraPos().x, c.position.x, 1e-3f) << c.blend;
    EXPECT_NEAR(Scene()->GetCameraPos().y, c.position.y, 1e-3f) << c.blend;
    EXPECT_NEAR(Scene()->GetCameraDir().x, c.direction.x, 1e-5f) << c.blend;
    EXPECT_NEAR(Scene()->GetCameraRoll(), c.roll, 1e-5f) << c.blend;
  }
  // Halfway: the distance from the origin blends on its own, the look turns between.
  garage->SetCameraBlend(0.5f);
  garage->Update();
  const float halfway = (std::sqrt(300.0f * 300.0f + 100.0f * 100.0f) + std::sqrt(100.0f + 300.0f * 300.0f)) * 0.5f;
  EXPECT_NEAR(Scene()->GetCameraPos().Length(), halfway, 0.5f);
  EXPECT_NEAR(Scene()->GetCameraDir().x, -std::sqrt(0.5f), 1e-3f);
  EXPECT_NEAR(Scene()->GetCameraDir().z, -std::sqrt(0.5f), 1e-3f);
}

TEST_F(GarageScene3DGameTest, AColourChangeRepaintsAndAPartChangeRebuilds) {
  ASSERT_NE(BootGarage(), nullptr);
  GarageDataManager* data = GetGarageDataManager();
  ASSERT_NE(data, nullptr);
  const int bodyId = garage->GetQuad().m_pModel->GetID();
  const int suspensionId = garage->GetQuad().m_Parts[1]->GetID();
  VehicleSetup setup = garage->GetQuad().m_Setup;
  setup.SetPartColour(kSuspensionSlot, 0.0f, 1.0f, 0.0f);
  garage->SetQuadSetup(setup);
  EXPECT_EQ(garage->GetQuad().m_pModel->GetID(), bodyId) << "not rebuilt";
  EXPECT_EQ(garage->GetQuad().m_Parts[1]->GetID(), suspensionId);
  EXPECT_FLOAT_EQ(garage->GetQuad().m_Parts[1]->GetMeshAttribute(0).y, 1.0f);

  setup.parts[kHandlebarSlot].partIndex = 1;
  garage->SetQuadSetup(setup);
  EXPECT_NE(garage->GetQuad().m_pModel->GetID(), bodyId) << "a new part builds the quad again";
  EXPECT_EQ(PartsIn(kHandlebarSlot), 2);

  // A part outside its slot's list builds nothing there; a vehicle outside
  // the list takes the first one.
  setup.parts[kWheelsSlot].partIndex = 99;
  setup.baseMeshId = 42;
  garage->SetQuadSetup(setup);
  EXPECT_EQ(PartsIn(kWheelsSlot), 0);
  EXPECT_EQ(PartsIn(kFrameSlot), 1);
  EXPECT_STREQ(garage->GetQuad().m_pModel->GetMeshName(), data->m_BaseMeshes[0].name.c_str());
}

TEST_F(GarageScene3DGameTest, TheRiderWalksItsIdleClipsSkippingTheExcludedOne) {
  ASSERT_NE(BootGarage(), nullptr);
  garage->SetDriver(0);
  ModelMenuScene3D* rider = garage->GetDriverModel();
  ASSERT_NE(rider, nullptr);
  EXPECT_STREQ(rider->GetMeshName(), "quad_male_01.msh");
  // Of the mesh's heads only the rider's own shows.
  EXPECT_FALSE(rider->IsMeshElementHidden("head_kai_01"));
  EXPECT_TRUE(rider->IsMeshElementHidden("head_kai_02"));
  EXPECT_TRUE(rider->IsMeshElementHidden("head_mira_01"));
  std::vector<std::string> played{rider->GetAnimName()};
  for (int i = 0; i < 60 * 12 && played.size() < 4; ++i) {
    Frames(1);
    garage->Update();
    if (played.back() != rider->GetAnimName()) played.emplace_back(rider->GetAnimName());
  }
  EXPECT_EQ(played, (std::vector<std::string>{"garage_idle_03", "garage_idle_01", "garage_idle_03", "garage_idle_01"}));
  EXPECT_GT(garage->GetBlinkCount(), 0) << "this rider blinks";

  // The second rider does not blink; the same index again changes nothing.
  garage->SetDriver(1);
  ASSERT_EQ(garage->GetDriverModel(), rider) << "the model is reused";
  EXPECT_FALSE(rider->IsMeshElementHidden("head_mira_01"));
  EXPECT_TRUE(rider->IsMeshElementHidden("head_kai_01"));
  const int blinks = garage->GetBlinkCount();
  for (int i = 0; i < 60 * 6; ++i) {
    Frames(1);
    garage->Update();
  }
  EXPECT_EQ(garage->GetBlinkCount(), blinks);
  garage->SetDriver(-1);
  EXPECT_EQ(garage->GetDriverModel(), nullptr);
}

TEST_F(GarageScene3DGameTest, FocusPointsTelevisionCornersAndSkins) {
  ASSERT_NE(BootGarage(), nullptr);
  // The handlebar has a camera dummy on the body; other slots are measured.
  const vec3 bar = garage->GetFocusPoint(kHandlebarSlot);
  EXPECT_NEAR(bar.y, 120.0f, 1e-3f);
  EXPECT_NEAR(bar.z, 30.0f, 1e-3f);
  const vec3 tv = garage->GetFocusPoint(GarageScene3D::kFocusTV);
  EXPECT_NEAR(tv.x, -220.0f, 1.0f);
  EXPECT_NEAR(tv.y, 130.0f, 1.0f);
  // The rider is made for the measure and gone again.
  const vec3 rider = garage->GetFocusPoint(GarageScene3D::kFocusDriver);
  EXPECT_GT(rider.x, 110.0f);
  EXPECT_EQ(garage->GetDriverModel(), nullptr);

  // Looking away the screen is not seen; looking at it gives four corners. A
  // pose's direction is the camera's forward, which points back at the eye.
  vec3 corners[4];
  GarageScene3D::CameraPose look;
  look.position = vec3(0.0f, 130.0f, 300.0f);
  look.direction = vec3(-220.0f, 0.0f, -560.0f);
  garage->PushCameraPose(look, false);
  garage->Update();
  Frames(1);
  EXPECT_FALSE(garage->GetTVScreenCorners(corners));
  look.direction = vec3(220.0f, 0.0f, 560.0f);
  garage->PushCameraPose(look, false);
  garage->Update();
  Frames(1);
  ASSERT_TRUE(garage->GetTVScreenCorners(corners));
  EXPECT_LT(corners[0].y, corners[3].y) << "a is above d on the screen";
  EXPECT_NE(corners[0].x, corners[1].x);

  const char* expected[] = {"a", "b", "a", "b", "c", "a"};
  const char* suffixes[] = {nullptr, nullptr, "g", nullptr, nullptr, nullptr};
  for (int i = 0; i < 6; ++i) {
    garage->NextTVSkin(suffixes[i]);
    EXPECT_STREQ(garage->GetTV()->GetSkin(), expected[i]) << i;
  }
}

TEST_F(GarageScene3DGameTest, TheCameraSettingsFileSetsTheLensAndAMissingOneChangesNothing) {
  ASSERT_NE(BootGarage(), nullptr);
  IBaseCamera* camera = Scene()->GetCamera();
  ASSERT_NE(camera, nullptr);
  EXPECT_FLOAT_EQ(camera->GetFOV(), 45.0f);
  garage->LoadCameraSettings();
  EXPECT_FLOAT_EQ(camera->GetFOV(), 42.0f);
  EXPECT_FLOAT_EQ(g_pTools->GetPostProcessFloat("fDOF_FocusDistance"), 380.0f);
  EXPECT_FLOAT_EQ(garage->GetDriverScale(), 1.0f);

  camera->SetFOV(45.0f);
  std::filesystem::remove(dir_ / "data" / "Menu" / "Garage" / "MenuCamera.scr");
  ClearScriptCache();
  garage->LoadCameraSettings();
  EXPECT_FLOAT_EQ(camera->GetFOV(), 45.0f);
}

TEST_F(GarageScene3DGameTest, TheGarageGoesWithTheSceneClearedAndDeactivated) {
  ASSERT_NE(BootGarage(), nullptr);
  garage->SetDriver(0);
  EXPECT_EQ(Scene()->GetSceneModels().size(), 7u) << "four trophies, the television, the body, the rider";
  garage.reset();
  EXPECT_TRUE(Scene()->GetSceneModels().empty());
  EXPECT_FALSE(Scene()->IsActive());
}

TEST_F(GarageScene3DGameTest, TheSceneNamesTheGaragesMeshesAndSkinsInOrder) {
  ASSERT_NE(BootGarage(), nullptr);
  std::vector<std::string> used;
  Scene()->GetResourcesUsed(used);
  ASSERT_FALSE(used.empty());
  // Painted frames with every paint job's skin first, the mirrored bar with
  // its mirror skin, each rider mesh once, the bodies, the trophies, the set.
  EXPECT_EQ(used.front().rfind("quad_frame.msh;skins=default,Flames", 0), 0u) << used.front();
  EXPECT_NE(std::find(used.begin(), used.end(), "quad_handlebar.msh;skins=Default,mirror"), used.end());
  EXPECT_EQ(std::count(used.begin(), used.end(), "quad_male_01.msh;skins=default,rider_b"), 1);
  const auto body = std::find(used.begin(), used.end(), "atv_default.msh");
  const auto trophies = std::find(used.begin(), used.end(), "trophy_a.msh;skins=Bronze,Silver,Default,Platinum");
  ASSERT_NE(body, used.end());
  ASSERT_NE(trophies, used.end());
  EXPECT_LT(body, trophies);
  EXPECT_EQ(used.back(), "led_tv.msh;skins=default,a,b,c");
}

// A body of the test's own: four copies of the wheels, two mirrored ones,
// and no place for the frame.
class GarageDummiesGameTest : public GarageScene3DGameTest {};

TEST_F(GarageDummiesGameTest, CopiesFollowTheBodysNumberedDummies) {
  WriteDataFile("Data/Meshes/atv_default.mdesc",
                "!element(s, v3, v3, v3)\n"
                "element(\"Root\", [-70, 0, -100], [70, 130, 100], [0, 0, 0])\n"
                "element(\"Dslot_wheels00\", [-1, -1, -1], [1, 1, 1], [-50, 0, 60])\n"
                "element(\"Dslot_wheels01\", [-1, -1, -1], [1, 1, 1], [50, 0, 60])\n"
                "element(\"Dslot_wheels02\", [-1, -1, -1], [1, 1, 1], [-50, 0, -60])\n"
                "element(\"Dslot_wheels03\", [-1, -1, -1], [1, 1, 1], [50, 0, -60])\n"
                "element(\"Dslot_wheelsMirror00\", [-1, -1, -1], [1, 1, 1], [-80, 0, 0])\n"
                "element(\"Dslot_wheelsMirror01\", [-1, -1, -1], [1, 1, 1], [80, 0, 0])\n"
                "element(\"Dslot_suspension00\", [-1, 14, -1], [1, 16, 1], [0, 15, 0])\n");
  ASSERT_NE(BootGarage(), nullptr);
  EXPECT_EQ(PartsIn(kWheelsSlot), 6);
  EXPECT_EQ(PartsIn(kFrameSlot), 0) << "no frame dummy: the frame's model is deleted";
  EXPECT_EQ(PartsIn(kSuspensionSlot), 1);
  int mirrored = 0;
  for (size_t i = 0; i < garage->GetQuad().m_Parts.size(); ++i) {
    if (std::string(garage->GetQuad().m_Parts[i]->GetSkin()) == "mirror") ++mirrored;
  }
  EXPECT_EQ(mirrored, 2);
}

// A scene level without spawners: the transforms stay identity.
TEST_F(GarageDummiesGameTest, WithoutSpawnersTheBaseAndTheRiderStayAtTheOrigin) {
  WriteDataFile("Kelvo/Data/Maps/menu_scene_level/menu_scene_level.map",
                "!module(s)\nmodule(\"KelvoMenuScene3DModule\")\n");
  ASSERT_NE(BootGarage(), nullptr);
  EXPECT_EQ(garage->GetBase(), mtx43());
  EXPECT_EQ(garage->GetDriverTransform(), mtx43());
  EXPECT_EQ(garage->GetTrophies()[3]->GetWorldMatrix(), mtx43()) << "no trophy spawner, no scale";
}

}  // namespace
}  // namespace garage_scene_test
