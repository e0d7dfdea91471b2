/*
 * Shows one model in a view that covers part of the screen, with its own camera and lights. The
 * module creates the camera and then the view that looks through it, builds the view anew on
 * activation, and passes mesh and skin names on to the model. The model reloads only what changed,
 * starts its idle animation and waits out a delay before it begins to turn. RotateOn then
 * registers the frame handler, and OnFrame turns the model by the time that has passed. On
 * destruction the view goes before the camera, and objects already deleted are only forgotten.
 */
#include "games/RoriRUR/Game/Menu/Modules/MenuScene3DModule.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Object/Camera.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/level/base_camera.h"

CRTTIGameScript<MenuScene3DModule> MenuScene3DModule::s_RTTI("MenuScene3DModule", MenuScene3DModule::kClassId,
                                                             &NoRTTIFields, &Level::s_RTTI);
CRTTIGameScript<ModelMenuScene3D> ModelMenuScene3D::s_RTTI("ModelMenuScene3D", ModelMenuScene3D::kClassId,
                                                           &NoRTTIFields, &ModelObject::s_RTTI);
const CRTTIVoidMethod g_ModelMenuScene3DRotateOnMethod(&ModelMenuScene3D::s_RTTI, "RotateOn",
                                                       &ScriptMethod<ModelMenuScene3D, &ModelMenuScene3D::RotateOn>);
CRTTIGameScript<LightMenuScene3D> LightMenuScene3D::s_RTTI("LightMenuScene3D", LightMenuScene3D::kClassId,
                                                           &NoRTTIFields, &LightObject::s_RTTI);
CRTTIGameScript<LightMenuScene3DEnvProbe> LightMenuScene3DEnvProbe::s_RTTI("LightMenuScene3DEnvProbe",
                                                                           LightMenuScene3DEnvProbe::kClassId,
                                                                           &NoRTTIFields, &LightMenuScene3D::s_RTTI);

namespace {

// The view's rectangle, in fractions of the screen.
constexpr float kViewX = 0.365f;
constexpr float kViewY = 0.175f;
// The view reaches the right edge of the screen, as 0.365 + 0.635 = 1. From top to bottom it runs
// from 0.175 to 0.81.
constexpr float kViewWidth = 0.635f;
constexpr float kViewHeight = 0.635f;
constexpr float kClipNear = 10.0f;
constexpr float kClipFar = 20000.0f;
constexpr vec3 kSceneUp{0.0f, 1.0f, 0.0f};

// Null becomes an empty string. The lambda takes unsigned char because toupper is undefined for
// negative values other than EOF.
std::string SceneUpper(const char* text) {
  std::string out = text ? text : "";
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::toupper(c); });
  return out;
}

// A zero vector gives the positive z axis instead of a division by zero, so the camera still gets
// a usable direction.
vec3 SceneNormalised(const vec3& v) {
  const float length = v.Length();
  return length > 0.0f ? v * (1.0f / length) : vec3(0.0f, 0.0f, 1.0f);
}

// The level's own unload deletes its objects before the level: what is gone
// already is only forgotten.
template <typename T>
void SceneDeleteAndClear(T*& object) {
  // The caller's pointer is cleared before anything else, so a second call does nothing. The old
  // address is only compared with those of live objects, never followed.
  T* const target = object;
  object = nullptr;
  if (!target) return;
  // Only live objects are asked what they are: a gone one is never touched.
  for (IGSObject* live : engine::ObjectManager().GetObjects()) {
    if (dynamic_cast<T*>(live) != target) continue;
    engine::ObjectManager().DeleteObject(live);
    // Leaves at once, because the deletion may change the list being walked.
    return;
  }
}

}  // namespace

// ---- the scene module -----------------------------------------------------------------------

MenuScene3DModule::MenuScene3DModule() {
  // The scene leaves the game's sound categories to the menus in front of it.
  volumeFactorsEnabled = false;
  // It loads behind the menus whenever they first ask for it, perhaps with a
  // level already running: that level's physics and rider choices go on
  // undisturbed.
  SetStartsRun(false);
}

void MenuScene3DModule::OnCreate() {
  Level::OnCreate();
  SetName("MenuScene3DModule");
  TimerStart();
  TimerSetLimitDelta(true);
  // The camera must come before the view, as AddSceneView hands m_pCamera to AddView.
  CreateCamera();
  AddSceneView();
  SetSceneRenderScript(kRenderScript);
  m_Lights.clear();
}

void MenuScene3DModule::OnDestroy() {
  Level::OnDestroy();
  // The view was given the camera, so it is taken down before the camera is deleted. The id -1
  // stands for no view.
  if (m_nViewId != -1) {
    DeactivateView(m_nViewId);
    RemoveView(m_nViewId);
    m_nViewId = -1;
  }
  SceneDeleteAndClear(m_pCamera);
  SceneDeleteAndClear(m_pModel);
  for (LightMenuScene3D*& light : m_Lights) SceneDeleteAndClear(light);
  m_Lights.clear();
}

void MenuScene3DModule::OnActivate() {
  // A repeated activation is ignored, which keeps the key request from being registered twice and
  // the view from being rebuilt.
  if (m_bActive) return;
  Level::OnActivate();
  m_bActive = true;
  RegisterKeyRequest(0);
  RecreateView();
}

void MenuScene3DModule::OnDeactivate() {
  if (!m_bActive) return;
  Level::OnDeactivate();
  m_bActive = false;
  UnregisterKeyRequest();
}

void MenuScene3DModule::SetSceneModel(const char* mesh, const char* skin) {
  if (m_pModel) m_pModel->SetModel(mesh, skin);
}

void MenuScene3DModule::AddSceneView() {
  m_nViewId = AddView(kViewName, m_pCamera, kViewX, kViewY, kViewWidth, kViewHeight);
  ActivateView(m_nViewId);
}

void MenuScene3DModule::CreateCamera() {
  m_pCamera = dynamic_cast<IBaseCamera*>(CreateObject(&Camera::s_RTTI, true, nullptr));
  if (!m_pCamera) return;
  m_pCamera->SetClipNear(kClipNear);
  m_pCamera->SetClipFar(kClipFar);
  // The field of view is set here, from the screen's shape at creation. UpdateCamera handles only
  // position and direction.
  m_pCamera->SetFOV(kBaseFov + GetFovOffset());
  m_pCamera->FromForwardUpPos(vec3(0.0f, 0.0f, -1.0f), kSceneUp, vec3(0.0f, 0.0f, 1500.0f));
  UpdateCamera();
}

// Without a game or a screen height the base aspect is returned, which makes both offsets below
// zero out. The cast comes before the division: 1920 by 1080 gives about 1.78, where integers
// would give 1.
float MenuScene3DModule::ScreenAspect() {
  if (!g_pGame || g_pGame->GetScreenHeight() <= 0) return kBaseAspect;
  return static_cast<float>(g_pGame->GetScreenWidth()) / static_cast<float>(g_pGame->GetScreenHeight());
}

float MenuScene3DModule::GetFovOffset() const { return (ScreenAspect() - kBaseAspect) * kFovPerAspect; }

float MenuScene3DModule::GetCameraXOffset() const { return (ScreenAspect() - kBaseAspect) * kCameraXPerAspect; }

void MenuScene3DModule::RecreateView() {
  if (m_nViewId != -1) {
    DeactivateView(m_nViewId);
    RemoveView(m_nViewId);
    m_nViewId = -1;
  }
  AddSceneView();
}

// Starts from the default position on each call, so repeated calls do not add the offset up.
void MenuScene3DModule::UpdateCamera() {
  if (!m_pCamera) return;
  const vec3 position(m_vDefaultCameraPos.x + GetCameraXOffset(), m_vDefaultCameraPos.y, m_vDefaultCameraPos.z);
  m_pCamera->FromForwardUpPos(SceneNormalised(m_vDefaultCameraDir), kSceneUp, position);
}

// ---- the scene model ------------------------------------------------------------------------

void ModelMenuScene3D::OnCreate() {
  if (!HasMarks(SaveMarks::kSaveable) && IsObjectOnSomeMovie()) SetMarks(SaveMarks::kSaveable);
  ChangePhysicsType(0);
  SetFlag(kMenuModelFlag);
  SetName("Mesh3DModule");
  ActivateOnModule();
  ClearFlag(kClearedFlag);
}

void ModelMenuScene3D::OnFrame() {
  if (!m_bRotating) return;
  const float now = static_cast<float>(GetTime());
  // The angle follows the time passed, not the number of frames. From 10.0 to 10.5 at a speed of
  // 30 it is (10.0 - 10.5) * 30 = -15, so a positive speed turns by a negative angle.
  RotateLocal(m_vRotateAxis, (m_fLastRotateTime - now) * m_fRotateSpeed);
  m_fLastRotateTime = now;
}

// An empty or null name leaves the current model as it is. Names are compared without regard to
// case, and asking for the same model again returns early, so neither the animation nor the
// turning restarts.
void ModelMenuScene3D::SetModel(const char* mesh, const char* skin) {
  if (!mesh || !*mesh || !skin || !*skin) return;
  const bool skinChanged = SceneUpper(GetSkinName()) != SceneUpper(skin);
  // Set before the mesh is loaded, so that the new skin name already stands when LoadMesh runs.
  if (skinChanged) SetSkinName(skin);
  const bool meshChanged = SceneUpper(GetMeshName()) != SceneUpper(mesh);
  if (meshChanged) SetMeshName(mesh);
  if (meshChanged) {
    LoadMesh();
  } else if (skinChanged) {
    SetSkinName(skin);
    SetSkin();
  } else {
    return;
  }
  const int id = GetAnimID(0, m_IdleAnimName.c_str());
  // A model without the idle animation skips this and still goes on to OnModelChanged.
  if (id >= 0) {
    SetAnimMorphTime(0, 0.0f, true, 1);
    ModelPlayAnimLooped(this, -1, id);
    UpdateAnimations();
  }
  OnModelChanged();
}

// Stops the turning and starts the wait again. The earlier RotateOn call is dropped first: with a
// delay of 3, changes at 0 and 2 start the turning at 5, not at 3. A negative delay means that the
// model does not turn by itself.
void ModelMenuScene3D::OnModelChanged() {
  if (m_bFaceForward) SetWorldDir(vec3(0.0f, 0.0f, 1.0f));
  m_bRotating = false;
  UnregisterFrameHandler();
  if (m_bAutoRotate && m_fRotateDelay >= 0.0f) {
    DisableCallMethod(&g_ModelMenuScene3DRotateOnMethod);
    CallMethodIn(&g_ModelMenuScene3DRotateOnMethod, m_fRotateDelay);
  }
}

int ModelMenuScene3D::GetScreenWidth() const { return g_pGame ? g_pGame->GetScreenWidth() : 0; }

void ModelMenuScene3D::RotateOn() {
  m_bRotating = true;
  // Taken now, so that the first frame turns the model only by the time since this call and not by
  // the whole wait.
  m_fLastRotateTime = static_cast<float>(GetTime());
  // Only a turning model needs the frame.
  RegisterFrameHandler(0);
}

// ---- the scene lights -----------------------------------------------------------------------

void LightMenuScene3D::OnCreate() {
  LightObject::OnCreate();
  // Lights get this mark in every case, while the model gets it only when it is on a movie.
  SetMarks(SaveMarks::kSaveable);
}

void LightMenuScene3DEnvProbe::OnCreate() {
  // The light is created and marked first; the probe is generated after that.
  LightMenuScene3D::OnCreate();
  GenEnvProbe(kCubemap);
}
