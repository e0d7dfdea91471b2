// "Load game" reads a save into the level loaded afresh: the chase camera's
// view records (chunk 123) and the free camera's state (chunk 124) come back
// in the cameras the new level made.

#include <gtest/gtest.h>

#include "games/RoriRUR/Game/Save/SgController.h"
#include "platform/engine/save/save_manager.h"
#include "race/Cameras/FreeCamera.h"
#include "tests/race/Cameras/CameraGameFixture.h"

namespace camera_test {
namespace {

// Changes the chase camera's views and the free camera in a booted race, saves into memory,
// unloads the level, loads it afresh and reads the save into it. Objects of the first level are
// gone after the unload, so the test carries only the image and an object id across and looks
// everything else up again. The fresh camera is checked before the load too, which shows that the
// values seen later came from the save.
class CameraSaveGameTest : public CameraGameFixture {
 protected:
  // The controller is a single shared instance, so the save manager set by the test is taken out
  // again before the fixture shuts down, or it would carry over into the next test.
  void TearDown() override {
    SgController::GetInstance().SetSaveManager(nullptr);
    CameraGameFixture::TearDown();
  }
  static BrimelModule* LoadFresh() {
    return dynamic_cast<BrimelModule*>(engine::LoadModule("Data/Maps/Oval/Oval.exp"));
  }
};

TEST_F(CameraSaveGameTest, ViewRecordsAndFreeCameraStateComeBackInAFreshLevel) {
  BrimelModule* module = BootRace();
  ASSERT_NE(module, nullptr);
  SgController::GetInstance().SetSaveManager(&engine::SaveManager());
  CamStateParams* back = camera->GetViewParams(0);
  back->Loaded = true;
  back->Offset = vec3(1, 150, 420);
  back->AngleH = 3, back->AngleV = -4, back->FOV = 72;
  back->HideTarget = true;
  back->DirInterpolation = 0.002f, back->MinAngleToModifyInterpolation = 12, back->FollowCarLinVel = 0.3f;
  // Set to a value other than the default, so that reading -1 after the load proves it was not
  // saved.
  back->Speed = 9;  // kept in memory only
  camera->GetViewParams(4)->FOV = 101;
  FreeCamera* free = FreeCamera::GetInstance(module);
  ASSERT_NE(free, nullptr);
  free->m_FollowModel = quad;
  free->m_FollowOffset = vec3(0, 200, -500);
  free->m_Speed = 2000, free->m_Fov = 33, free->m_CruiseForward = -100, free->m_TurnRateYaw = 0.1f;
  free->m_MoveSide = 8, free->m_RollInput = 1;
  free->m_ModifierRAlt[0] = free->m_ModifierRAlt[1] = true;
  // Noted before the unload, because free can't be used after it. The restored camera is found
  // again under this same id.
  const int freeId = free->GetID();

  SgMemory image;
  ASSERT_EQ(SgController::GetInstance().SaveGame(module, "", &image, nullptr, L"", nullptr), SgResult::kOk);
  engine::UnloadLevel(module);
  BrimelModule* fresh = LoadFresh();
  ASSERT_NE(fresh, nullptr);
  CarCameraOffRoad* freshCamera = CamerasManagerKelvo::GetRaceCamera();
  ASSERT_NE(freshCamera, nullptr);
  EXPECT_FALSE(freshCamera->GetViewParams(0)->Loaded) << "a fresh level starts from the built-in values";
  ASSERT_EQ(SgController::GetInstance().LoadGame("", &image, fresh, false, false), SgResult::kOk);

  // Fetched again rather than reused, since the load may change which camera is current. The
  // manager's list and the static race pointer must then agree on it.
  freshCamera = CamerasManagerKelvo::GetRaceCamera();
  ASSERT_NE(freshCamera, nullptr);
  auto* freshManager = dynamic_cast<CamerasManagerKelvo*>(fresh->GetCamerasManager());
  ASSERT_NE(freshManager, nullptr);
  EXPECT_EQ(freshManager->GetCamera(CamerasManagerKelvo::kRaceCameraNumber), freshCamera)
      << "the manager's numbers and the race pointer name the restored camera";
  EXPECT_EQ(freshManager->GetCameraCount(), 7);
  const CamStateParams* loaded = freshCamera->GetViewParams(0);
  EXPECT_TRUE(loaded->Loaded);
  EXPECT_EQ(loaded->Offset, vec3(1, 150, 420));
  EXPECT_EQ(loaded->AngleH, 3.0f);
  EXPECT_EQ(loaded->AngleV, -4.0f);
  EXPECT_EQ(loaded->FOV, 72.0f);
  EXPECT_TRUE(loaded->HideTarget);
  EXPECT_EQ(loaded->DirInterpolation, 0.002f);
  EXPECT_EQ(loaded->MinAngleToModifyInterpolation, 12.0f);
  EXPECT_EQ(loaded->FollowCarLinVel, 0.3f);
  EXPECT_EQ(loaded->Speed, -1.0f) << "the keys nothing consults stay out of the save";
  EXPECT_EQ(freshCamera->GetViewParams(4)->FOV, 101.0f);
  EXPECT_TRUE(freshCamera->m_SplatsEnabled);

  auto* loadedFree = dynamic_cast<FreeCamera*>(fresh->GetObjectByID(freeId));
  ASSERT_NE(loadedFree, nullptr);
  // A pointer can't survive in a save. The reference must resolve to the quad of the fresh level,
  // not to the unloaded one that was assigned.
  EXPECT_EQ(loadedFree->m_FollowModel, fresh->GetObjectByName("Quad")) << "the reference finds the new level's quad";
  EXPECT_EQ(loadedFree->m_FollowOffset, vec3(0, 200, -500));
  EXPECT_EQ(loadedFree->m_Speed, 2000.0f);
  EXPECT_EQ(loadedFree->m_Fov, 33.0f);
  EXPECT_EQ(loadedFree->m_CruiseForward, -100.0f);
  EXPECT_EQ(loadedFree->m_TurnRateYaw, 0.1f);
  EXPECT_EQ(loadedFree->m_MoveSide, 8);
  EXPECT_EQ(loadedFree->m_RollInput, 1);
  EXPECT_TRUE(loadedFree->m_ModifierRAlt[0] && loadedFree->m_ModifierRAlt[1]);
  // A modifier that was never set stays false, so the load doesn't simply switch them all on.
  EXPECT_FALSE(loadedFree->m_ModifierLShift);
  engine::UnloadLevel(fresh);
}

}  // namespace
}  // namespace camera_test
