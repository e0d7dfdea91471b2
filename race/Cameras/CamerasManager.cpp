/*
 * Creates one camera object per class name and keeps each under its index, so a camera's number is
 * its position in CameraClassNames. Three parallel vectors hold the pointer, the engine object and
 * the id, and GetCamera checks them before it hands a camera out. Activating a camera first
 * deactivates the current one, then ties the viewed being, the level's view and the force feedback
 * owner to the new one. CamerasManagerKelvo adds cameras 5 and 6 and shares them through
 * file-level pointers, which Publish sets after creation or a load and DeleteCameras clears.
 */
#include "race/Cameras/CamerasManager.h"

#include "games/GameEngine/EngineServices.h"
#include "games/GameEngine/GameClassLookup.h"
#include "games/RoriRUR/Game/Object/Camera.h"
#include "games/RoriRUR/Game/Input/ForceFeedbackManager.h"
#include "games/RoriRUR/Game/Game/Game.h"
#include "games/RoriRUR/Game/Modules/BrimelModule.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "platform/engine/core/object_manager.h"
#include "race/Cameras/BeingCameras.h"
#include "race/Cameras/CameraHooks.h"
#include "race/Cameras/CarCameraOffRoad.h"
#include "race/HUD/HUDManager.h"

CRTTIGameScript<CamerasManager> CamerasManager::s_RTTI("CamerasManager", CamerasManager::kClassId, &NoRTTIFields,
                                                       &GameObject::s_RTTI);
CRTTIGameScript<CamerasManagerKelvo> CamerasManagerKelvo::s_RTTI("CamerasManagerKelvo", CamerasManagerKelvo::kClassId,
                                                                 &NoRTTIFields, &CamerasManager::s_RTTI);

namespace {

CarCameraOffRoad* g_RaceCamera = nullptr;
// The manager that made the race camera: who shows that camera in the view.
CamerasManagerKelvo* g_RaceCamerasManager = nullptr;
CarCameraOffRoad* g_SecondRaceCamera = nullptr;

}  // namespace

// The position in this list is the camera number, 0 to 4 here. Adding or removing a name shifts
// the derived manager's two cameras away from kRaceCameraNumber 5 and kSecondRaceCameraNumber 6.
std::vector<const char*> CamerasManager::CameraClassNames() const {
  return {"FPPCamera", "TPPCamera", "TPPDeadCamera", "FPPCameraViewNetPlayer", "CarCameraMercenary"};
}

BrimelModule* CamerasManager::Module() const { return dynamic_cast<BrimelModule*>(GetLevel()); }

SimpleCamera* CamerasManager::CreateCamera(const char* className) {
  CRTTI* record = FindGameClass(className);
  auto* camera = record ? dynamic_cast<SimpleCamera*>(CreateObject(record, true, nullptr)) : nullptr;
  if (!camera) return nullptr;
  camera->DeactivateOnModule();
  if (const auto* level = dynamic_cast<const Level*>(GetLevel())) {
    camera->SetClipFar(level->m_CameraFar);
  }
  return camera;
}

void CamerasManager::OnCreate() {
  GameObject::OnCreate();
  SetMarks(SaveMarks::kSaveable);
  // A camera that could not be created still takes a slot, as null, so the numbers after it stay
  // right. The name list is virtual, so the derived manager's cameras are made in this same loop.
  for (const char* name : CameraClassNames()) KeepCamera(CreateCamera(name));
}

// The three vectors must grow together, because GetCamera uses one index for all of them. The id
// is taken now, while the camera lives; a null camera gets id 0.
void CamerasManager::KeepCamera(SimpleCamera* camera) {
  m_Cameras.push_back(camera);
  m_CameraObjects.push_back(camera);
  m_CameraIds.push_back(camera ? camera->GetID() : 0);
}

void CamerasManager::Save(ISaveFile* file) {
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  GameObject::Save(&chunk);
  chunk.GetChunk()->WriteInt(GetCameraCount());
  // A slot whose camera is gone is written as null rather than skipped, so the references match
  // the count and the numbers survive a load.
  for (int i = 0; i < GetCameraCount(); ++i) SgSaveObjectRef(&chunk, GetCamera(i));
}

void CamerasManager::Load(ISaveFile* file) {
  FileChunk chunk(SgOpenChunk(file));
  if (chunk.GetID() != kSaveChunkId) return;
  GameObject::Load(&chunk);
  constexpr int kMostCameras = 64;
  const int count = chunk.GetChunk()->ReadInt();
  // A count outside 0 to 64 is refused before anything is cleared, so the manager keeps its
  // present cameras.
  if (count < 0 || count > kMostCameras) return;
  // The cameras this manager made before the load are the loader's to
  // delete; from now on the numbers name the restored ones.
  m_Cameras.clear();
  m_CameraObjects.clear();
  m_CameraIds.clear();
  m_ActiveIndex = -1;
  m_ViewedBeing = nullptr;
  for (int i = 0; i < count; ++i) KeepCamera(dynamic_cast<SimpleCamera*>(SgLoadObjectRef(&chunk)));
}

void CamerasManager::OnFrame() {
  if (m_Flags & kFlagDeactivate) DeactivateCamera();
}

void CamerasManager::ReleaseBeing(IGSObject* being) {
  if (!being || being != m_ViewedBeing) return;
  if (g_pGame && g_pGame->IsNetGame()) {
    RequestDeactivate();
  } else {
    DeactivateCamera();
  }
}

void CamerasManager::DeactivateCamera() {
  m_Flags &= static_cast<uint8_t>(~kFlagDeactivate);
  // Taken from the index, not from the camera pointer, so the view still goes back to the free
  // camera when the active camera object has already been deleted.
  const bool wasActive = m_ActiveIndex >= 0;
  if (SimpleCamera* camera = GetActiveCamera()) {
    if (auto* being = dynamic_cast<BeingCamera*>(camera)) being->SetBeing(nullptr, nullptr);
    camera->DeactivateOnModule();
    camera->OnDeactivate();
  }
  m_ActiveIndex = -1;
  m_ViewedBeing = nullptr;
  // With nothing shown there is nothing to hand back; a level on its way out
  // may already have deleted its own helpers.
  BrimelModule* module = Module();
  if (!module || !wasActive) return;
  if (auto* fallback = dynamic_cast<IBaseCamera*>(module->GetFreeCamera())) module->SetViewCamera(fallback);
  IGSObject* feedback = camera_hooks::LiveInLevel(module, module->GetForceFeedbackManager());
  if (auto* rumble = dynamic_cast<CForceFeedbackManager*>(feedback)) rumble->SetOwner(nullptr);
}

// The forwarders' numbers run one behind the camera's: ForwardHUDHook1 calls HUDHook2, and so on
// up to ForwardHUDHook7 calling HUDHook8. HUDHook1 is sent by RefreshAllCameras. Without an active
// camera the request is dropped, except in ForwardHUDHook7.
void CamerasManager::ForwardHUDHook1(int value) {
  if (SimpleCamera* camera = GetActiveCamera()) camera->HUDHook2(value);
}
void CamerasManager::ForwardHUDHook2(int value) {
  if (SimpleCamera* camera = GetActiveCamera()) camera->HUDHook3(value);
}
void CamerasManager::ForwardHUDHook3(int value) {
  if (SimpleCamera* camera = GetActiveCamera()) camera->HUDHook4(value);
}
void CamerasManager::ForwardHUDHook4() {
  if (SimpleCamera* camera = GetActiveCamera()) camera->HUDHook5();
}
void CamerasManager::ForwardHUDHook5() {
  if (SimpleCamera* camera = GetActiveCamera()) camera->HUDHook6();
}
void CamerasManager::ForwardHUDHook6() {
  if (SimpleCamera* camera = GetActiveCamera()) camera->HUDHook7();
}
void CamerasManager::ForwardHUDHook7() {
  if (SimpleCamera* camera = GetActiveCamera()) {
    camera->HUDHook8();
  } else if (HUDManager* hud = camera_hooks::FindHUD(this)) {
    hud->ShowAllScreens();
  }
}

void CamerasManager::RefreshAllCameras() {
  for (int i = 0; i < GetCameraCount(); ++i) {
    if (SimpleCamera* camera = GetCamera(i)) camera->HUDHook1();
  }
}

IBaseCamera* CamerasManager::GetActiveBaseCamera() const {
  if (SimpleCamera* camera = GetActiveCamera()) return camera;
  const BrimelModule* module = Module();
  return module ? module->GetMainCamera() : nullptr;
}

SimpleCamera* CamerasManager::GetCamera(int number) const {
  if (number < 0 || number >= GetCameraCount()) return nullptr;
  const auto i = static_cast<size_t>(number);
  return camera_hooks::IsLive(m_CameraObjects[i], m_CameraIds[i]) ? m_Cameras[i] : nullptr;
}

void CamerasManager::DeleteCameras() {
  // Must come before the deletions: it detaches the being and hands the view back while the active
  // camera can still be reached.
  DeactivateCamera();
  for (int i = 0; i < GetCameraCount(); ++i) {
    if (SimpleCamera* camera = GetCamera(i); camera && g_pObjectManager) g_pObjectManager->DeleteObject(camera);
  }
  m_Cameras.clear();
  m_CameraIds.clear();
  m_CameraObjects.clear();
}

// The refusals come before DeactivateCamera, so a null or unviewable being, or a number without a
// live camera, leaves the current camera showing. A pending deactivate request is cancelled even
// then.
void CamerasManager::ActivateCamera(int number, IGSObject* being) {
  m_Flags &= static_cast<uint8_t>(~kFlagDeactivate);
  const auto* viewable = dynamic_cast<const ICameraBeing*>(being);
  if (!viewable || !viewable->IsViewableBeing()) return;
  SimpleCamera* camera = GetCamera(number);
  if (!camera) return;
  // This clears m_ViewedBeing, yet switching cameras for the same being works, because
  // ActivateByIndex and ActivateNextCamera pass that pointer by value.
  DeactivateCamera();
  m_ActiveIndex = number;
  m_ViewedBeing = being;
  BrimelModule* module = Module();
  if (auto* beingCamera = dynamic_cast<BeingCamera*>(camera)) beingCamera->SetBeing(being, module);
  camera->ActivateOnModule();
  camera->OnActivate();
  if (!module) return;
  module->SetViewCamera(camera);
  camera->ForceFrame();
  IGSObject* feedback = camera_hooks::LiveInLevel(module, module->GetForceFeedbackManager());
  if (auto* rumble = dynamic_cast<CForceFeedbackManager*>(feedback)) rumble->SetOwner(being);
}

void CamerasManager::ActivateNextCamera() {
  // Wraps at the end: with 5 cameras, 4 goes to 0, and -1 (nothing active) also goes to 0. With no
  // viewed being, ActivateCamera refuses and no camera is switched.
  const int next = m_ActiveIndex + 1 < GetCameraCount() ? m_ActiveIndex + 1 : 0;
  ActivateCamera(next, m_ViewedBeing);
}

void CamerasManager::UpdateActiveCamera() {
  SimpleCamera* camera = GetActiveCamera();
  if (camera && camera->active) camera->LateUpdate();
}

std::vector<const char*> CamerasManagerKelvo::CameraClassNames() const {
  std::vector<const char*> names = CamerasManager::CameraClassNames();
  names.push_back("CarCameraOffRoad");
  names.push_back("CarCameraOffRoad");
  return names;
}

CarCameraOffRoad* CamerasManagerKelvo::GetRaceCamera() { return g_RaceCamera; }
CarCameraOffRoad* CamerasManagerKelvo::GetSecondRaceCamera() { return g_SecondRaceCamera; }

void CamerasManagerKelvo::ForgetRaceCamera(const CarCameraOffRoad* camera) {
  if (!camera) return;
  if (g_RaceCamera == camera) g_RaceCamera = nullptr;
  if (g_SecondRaceCamera == camera) g_SecondRaceCamera = nullptr;
}

void CamerasManagerKelvo::OnCreate() {
  CamerasManager::OnCreate();
  Publish();
}

// Needs the slots filled first, so it runs after the base OnCreate and again after a load. A slot
// that is empty or holds another class publishes null.
void CamerasManagerKelvo::Publish() {
  g_RaceCamerasManager = this;
  g_RaceCamera = dynamic_cast<CarCameraOffRoad*>(GetCamera(kRaceCameraNumber));
  g_SecondRaceCamera = dynamic_cast<CarCameraOffRoad*>(GetCamera(kSecondRaceCameraNumber));
}

void CamerasManagerKelvo::OnPostUpdate() {
  CamerasManager::OnPostUpdate();
  BrimelModule* module = Module();
  CarCameraOffRoad* race = dynamic_cast<CarCameraOffRoad*>(GetCamera(kRaceCameraNumber));
  // SetViewCamera puts the race camera in the view without making it the active number, so the
  // base update does not reach it that way and its frame is run here.
  if (race && module && module->GetMainCamera() == race) race->LateUpdate();
}

void CamerasManagerKelvo::DeleteCameras() {
  // The shared pointers are cleared before the cameras are deleted, so nothing can fetch a race
  // camera that is being destroyed.
  if (g_RaceCamerasManager == this) g_RaceCamerasManager = nullptr;
  g_RaceCamera = nullptr;
  g_SecondRaceCamera = nullptr;
  CamerasManager::DeleteCameras();
}

void CamerasManagerKelvo::ShowRaceCamera() {
  if (g_RaceCamerasManager) g_RaceCamerasManager->SetViewCamera(0);
}

// Reached from ActivateByIndex too, where the argument is therefore no camera number:
// ActivateByIndex(3) does nothing, while ActivateByIndex(0) asks for camera 5.
void CamerasManagerKelvo::SetViewCamera(int flag) {
  if (g_GameDeveloperState.freeCameraSwitchedIn || flag != 0) return;
  BrimelModule* module = Module();
  auto* race = dynamic_cast<CarCameraOffRoad*>(GetCamera(kRaceCameraNumber));
  if (module && race) module->SetViewCamera(race);
}
