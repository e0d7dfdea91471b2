/*
 * Flies a free camera by keys, mouse and joystick, follows picked models and shows inspection aids
 * such as info texts, boxes, hulls, a laser and a trace decal. OnPostUpdate turns the gathered
 * input into a pose and then refreshes the aids that trace from that pose, while OnFrame handles
 * depth of field and the decal. The camera looks along its negated forward vector, so view rays
 * run to eye minus forward. Picked models are held as raw pointers and checked against their noted
 * ids before use; boxes, hulls and labels are held by id alone.
 */
#include "race/Cameras/FreeCamera.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "foundation/ScriptCache.h"
#include "games/GameEngine/EngineServices.h"
#include "games/GameEngine/GameClassLookup.h"
#include "games/RoriRUR/Game/Actors/Actor.h"
#include "games/RoriRUR/Game/Object/ControlObject.h"
#include "games/RoriRUR/Game/Object/ModelObject.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "games/RoriRUR/Game/World/LaserPointer.h"
#include "platform/engine/level/level.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/physics/physics_bind.h"
#include "platform/engine/core/rtti.h"
#include "platform/engine/media/fx_manager.h"
#include "platform/engine/services/tools.h"
#include "platform/engine/ui/ui_element.h"
#include "platform/engine/ui/ui_level.h"
#include "platform/filesystem/crash_log.h"
#include "race/Cameras/CameraMath.h"
#include "race/Cameras/FreeCameraKeys.h"

CRTTIGameScript<FreeCamera> FreeCamera::s_RTTI("FreeCamera", FreeCamera::kClassId, &NoRTTIFields, &Camera::s_RTTI);

namespace {

using namespace free_camera_keys;

constexpr int kFcActorClassId = 0x20002;
// Equal to the far clip that OnActivate sets, so these traces reach as far as the camera draws.
constexpr float kFcTraceLength = 10000000.0f;
// The keyboard scan code of the key the Windows virtual key VK_NONCONVERT names.
constexpr int kFcNoConvertScanCode = 0x7B;
// Above the game's own key requests, so that the camera hears its keys first.
constexpr int kFcKeyPriority = 1;

// GetInstance reads the id through this pointer before it can check it, so OnDestroy has to clear
// it when the instance goes.
FreeCamera* g_FreeCameraInstance = nullptr;
// Kept as an id because the level may vanish in between; 0 means there is none.
int g_FreeCameraInfoLevelId = 0;

// A laser pointer in the owner's level (the owner is a level, or an object in
// one), activated there; null when the game has no laser pointer class. The
// class is looked up by name, so a table that names another class for it
// gets a bare object of that class.
IGSObject* CreateLaserPointerByName(IGSObject* owner, float range) {
  ILevel* level = dynamic_cast<ILevel*>(owner);
  if (!level && owner) level = owner->GetLevel();
  CRTTI* record = FindGameClass("LaserPointer");
  if (!level || !record) return nullptr;
  // Only this path uses the range; the bare object below does not get it.
  if (record == &LaserPointer::s_RTTI) return CreateLaserPointer(owner, range);
  return level->CreateObject(record, true, "");
}

IUIText* DebugLabel(int id) {
  return g_pObjectManager ? dynamic_cast<IUIText*>(g_pObjectManager->FindObjectByID(id)) : nullptr;
}

// Compares without regard to case; a null name matches nothing, and wanted must not be null.
bool FcNameIs(const char* name, const char* wanted) {
  if (!name) return false;
  for (; *name && *wanted; ++name, ++wanted) {
    // The casts are needed because tolower is undefined for negative char values.
    if (std::tolower(static_cast<unsigned char>(*name)) != std::tolower(static_cast<unsigned char>(*wanted))) {
      return false;
    }
  }
  // The loop stops at the end of the shorter string, so this is true only if both ended: "abc"
  // against "ab" compares 'c' with the terminator and fails.
  return *name == *wanted;
}

void FreeCameraPostProcess(const char* name, float value) {
  if (g_pTools) g_pTools->SetPostProcessFloat(name, value);
}

// Prefers the first physics body over the model's own position. OnPostUpdate both applies and
// measures the follow offset from this point, and the two must agree or the camera would drift
// from the model.
vec3 FreeCameraModelPosition(ModelObject* model) {
  IOdePhysicsBind* body = model->OdePhysicsBind();
  return body && body->GetBodyCount() > 0 ? body->GetBodyPosition(0) : model->GetWorldPosition();
}

}  // namespace

bool FreeCamera::IsHeld(int key) const { return g_pTools && g_pTools->IsKeyDown(key); }

void FreeCamera::SetFollowElement(const char* name) {
  // The name is kept, not just the index, because each newly followed model has to be searched for
  // it again.
  m_FollowElementName = name ? name : "";
  ResolveFollowElement();
}

// An index of -1 means no element: OnPostUpdate then looks at the model's own position.
void FreeCamera::ResolveFollowElement() {
  m_FollowElement = m_FollowModel && !m_FollowElementName.empty()
                        ? m_FollowModel->GetElementID(m_FollowElementName.c_str())
                        : -1;
}

FreeCamera* FreeCamera::GetInstance(ILevel* module) {
  // The stored instance counts only while the object manager still returns it for its id.
  // Otherwise a new one is made in the given module, or null is returned when there is no module.
  if (g_FreeCameraInstance && g_pObjectManager && g_pObjectManager->FindObjectByID(g_FreeCameraInstance->GetID()) == g_FreeCameraInstance) {
    return g_FreeCameraInstance;
  }
  g_FreeCameraInstance = module ? dynamic_cast<FreeCamera*>(module->CreateObject(&s_RTTI, true, "FreeCamera")) : nullptr;
  return g_FreeCameraInstance;
}

void FreeCamera::CopyFromCamera(IBaseCamera* camera) {
  if (!camera) return;
  Camera::CopyFromCamera(camera);
  // OnPostUpdate writes m_Fov to the camera on every update, so without this copy the zoom would
  // jump back.
  m_Fov = camera->GetFOV();
}

void FreeCamera::RegisterInput() {
  RegisterKeyRequest(kFcKeyPriority);
  RegisterMouseButtonRequest();
  RegisterMouseAxisRequest();
  RegisterJoyButtonRequest();
  RegisterJoyAxisRequest();
}

void FreeCamera::UnregisterInput() {
  m_KeysTaken.reset();
  UnregisterKeyRequest();
  UnregisterMouseButtonRequest();
  UnregisterMouseAxisRequest();
  UnregisterJoyButtonRequest();
  UnregisterJoyAxisRequest();
}

void FreeCamera::SuspendInput() {
  // The flag outlasts the unregistering: OnActivate will not register input again until
  // ResumeInput clears it.
  m_InputSuspended = true;
  UnregisterInput();
}

void FreeCamera::ResumeInput() {
  m_InputSuspended = false;
  RegisterInput();
}

void FreeCamera::SetPosition(float x, float y, float z) { IBaseCamera::SetPosition(vec3(x, y, z)); }

void FreeCamera::LevelView() {
  vec3 forward = GetForwardVector();
  // Dropping the height removes the pitch but keeps the heading. m_Roll stays, and OnPostUpdate
  // applies it again.
  forward.y = 0.0f;
  FromForwardUpPos(forward, vec3(0, 1, 0), GetPosition());
}

// Replaces the selection with the models of the listed classes inside a cone around the view axis,
// not a true frustum, and selects the first one found.
void FreeCamera::SelectInFrustum(const std::vector<int>& classIds) {
  m_Selection.clear();
  const vec3 eye = GetPosition();
  const vec3 view = -GetForwardVector();
  // Half the field of view in radians: 90 degrees gives 45, or about 0.785.
  const float halfAngle = GetFOV() * 0.5f * 0.017453292f;
  if (ILevel* level = GetLevel()) {
    for (IGSObject* object : level->GetObjects()) {
      auto* model = dynamic_cast<ModelObject*>(object);
      if (!model || object == static_cast<IGSObject*>(this)) continue;
      const bool listed = std::any_of(classIds.begin(), classIds.end(),
                                      [object](int id) { return object->GetRTTI()->FromClass(id); });
      const vec3 to = model->GetWorldPosition() - eye;
      const float distance = to.Length();
      // The distance test also shields the division by it below from zero.
      if (!listed || distance > GetFarClip() || distance <= 0.0f) continue;
      // Rounding can push the dot product slightly past 1, for which acos returns NaN; the clamp
      // prevents that.
      if (std::acos(std::clamp(Dot(to * (1.0f / distance), view), -1.0f, 1.0f)) <= halfAngle) m_Selection.push_back(model);
    }
  }
  m_SelectionIndex = 0;
  SelectCurrent();
}

void FreeCamera::ClearSelection() {
  m_SelectionIndex = 0;
  m_Selection.clear();
  // With the list empty this picks null, which also takes the box off the highlighted model.
  SelectCurrent();
  m_FollowModel = nullptr;
  m_FollowOffset = vec3();
}

// Selected and followed model move together here. An index outside the list, as with an empty
// selection, makes both null.
void FreeCamera::SelectCurrent() {
  const bool inRange = m_SelectionIndex >= 0 && m_SelectionIndex < static_cast<int>(m_Selection.size());
  m_Selected = m_FollowModel = inRange ? m_Selection[static_cast<size_t>(m_SelectionIndex)] : nullptr;
  ResolveFollowElement();
  Highlight();
}

void FreeCamera::Highlight() {
  // The old box has to go first, since m_Highlighted remembers a single model.
  Unhighlight();
  if (!m_Selected) return;
  m_Selected->ShowCoarseBox(true);
  m_Highlighted = m_Selected;
  m_HighlightTime = static_cast<float>(GetTime());
  LetGoOfGoneModels();  // what was just picked is live: its id is noted now
}

void FreeCamera::Unhighlight() {
  // Runs before the box is switched off, so that no call is made on a model that has been deleted.
  LetGoOfGoneModels();
  if (m_Highlighted) m_Highlighted->ShowCoarseBox(false);
  m_Highlighted = nullptr;
}

void FreeCamera::UpdateHighlight() {
  // The box of a fresh pick shows for one unit of GetTime; pausing that clock keeps it on.
  if (m_Highlighted && static_cast<float>(GetTime()) - m_HighlightTime > 1.0f) Unhighlight();
}

void FreeCamera::SelectPrevious() {
  // Steps from the first entry to the last. With an empty list the index becomes -1, which
  // SelectCurrent takes as no selection.
  if (--m_SelectionIndex < 0) m_SelectionIndex = static_cast<int>(m_Selection.size()) - 1;
  SelectCurrent();
}

void FreeCamera::SelectNext() {
  if (++m_SelectionIndex >= static_cast<int>(m_Selection.size())) m_SelectionIndex = 0;
  SelectCurrent();
}

bool FreeCamera::LoadScreenshotPose(const char* name) {
  const std::string text = name ? name : "";
  // The name becomes part of a path: it must stay inside the screenshot folder.
  if (text.empty() || text.find('/') != std::string::npos || text.find('\\') != std::string::npos ||
      text.find("..") != std::string::npos) {
    CrashLogWarning("FreeCamera: screenshot name refused: %s\n", text.c_str());
    return false;
  }
  ScriptRef script = LoadScript(("Screenshots/" + text + ".tga.scr").c_str());
  if (!script) return false;
  // Starts from the present pose, so a keyword the script lacks leaves that part unchanged.
  vec3 position = GetPosition();
  vec3 forward = GetForwardVector();
  for (ScriptRef k = script; k; k = k.Next()) {
    const vec3 value(k.GetFloat(0), k.GetFloat(1), k.GetFloat(2));
    if (k.IsKeyword("CameraPos")) position = value;
    // The script holds the direction of view, which is the opposite of the camera's forward
    // vector.
    if (k.IsKeyword("CameraFwd")) forward = -value;
  }
  // The values were copied out in the loop, so the script is no longer needed.
  script.Release();
  FromForwardUpPos(forward, vec3(0, 1, 0), position);
  return true;
}

void FreeCamera::ToggleDepthOfField() {
  m_DofOn = !m_DofOn;
  if (!m_DofOn) {
    // Zero power alone switches the effect off; distance and range stay stored for the next time.
    FreeCameraPostProcess("fDOFPower", 0.0f);
    return;
  }
  FreeCameraPostProcess("fDOFPower", m_DofPower);
  FreeCameraPostProcess("fDOFDistance", m_DofDistance);
  FreeCameraPostProcess("fDOFNearDistance", m_DofNear);
  FreeCameraPostProcess("fDOFFarDistance", m_DofFar);
}

void FreeCamera::ToggleSelectionMode(int key) {
  m_SelectionMode = !m_SelectionMode;
  if (!m_SelectionMode) {
    ClearSelection();
    return;
  }
  // Fills the list that SelectPrevious and SelectNext step through. With P its first entry stays
  // selected; with other keys the pick at the crosshair replaces it, and a failed pick ends the
  // mode.
  SelectInFrustum({kFcActorClassId});
  // J and K take the model under the crosshair; J keeps flying beside it.
  if (key != DIK_P && !PickAtCrosshair(key == DIK_J)) {
    ClearSelection();
    m_SelectionMode = false;
  }
}

void FreeCamera::Turn(const vec3& axis, float degrees) {
  mtx43 m = GetMatrix();
  m.RotateAxis(axis, degrees);
  SetMatrix(m);
}

// A model picked since the last look is live (it was just found); one seen
// before is live only while its id still finds it.
void FreeCamera::LetGoOfGoneModels() {
  // The pointer serves only as a map key and for comparison, never to reach the object, so it may
  // dangle. A model whose id is not noted yet counts as live.
  const auto gone = [this](const ModelObject* model) {
    if (!model) return false;
    const auto known = m_PickedIds.find(model);
    if (known == m_PickedIds.end()) return false;
    IGSObject* found = g_pObjectManager ? g_pObjectManager->FindObjectByID(known->second) : nullptr;
    return dynamic_cast<ModelObject*>(found) != model;
  };
  for (ModelObject** model : {&m_FollowModel, &m_Selected, &m_Highlighted}) {
    if (gone(*model)) *model = nullptr;
  }
  // After an erase the next entry has moved to place i, so i advances only past entries that stay.
  for (size_t i = 0; i < m_Selection.size();) {
    if (!gone(m_Selection[i])) {
      ++i;
      continue;
    }
    m_Selection.erase(m_Selection.begin() + static_cast<std::ptrdiff_t>(i));
    // Keeps the index on the same model: with A, B, C and index 2, losing A moves the index to 1,
    // still C.
    if (m_SelectionIndex > static_cast<int>(i)) --m_SelectionIndex;
  }
  if (m_SelectionIndex >= static_cast<int>(m_Selection.size())) m_SelectionIndex = 0;
  // Rebuilt from the pointers still held. An old entry left behind could make a new model at the
  // same address look gone.
  m_PickedIds.clear();
  for (const ModelObject* model : {m_FollowModel, m_Selected, m_Highlighted}) {
    if (model) m_PickedIds[model] = model->GetID();
  }
  for (const ModelObject* model : m_Selection) {
    if (model) m_PickedIds[model] = model->GetID();
  }
}

// The pose is built in order: carry the eye along with the followed model, add the movement,
// choose the direction, then turn. The aids come last because they trace from the finished pose.
void FreeCamera::OnPostUpdate() {
  LetGoOfGoneModels();
  vec3 eye = GetPosition();
  // A zero offset means the eye is not tied to the model yet; the last line of this method
  // measures one for the next update.
  const bool following = m_FollowModel && m_FollowOffset != vec3();
  if (following) eye = FreeCameraModelPosition(m_FollowModel) + m_FollowOffset;
  const float t = static_cast<float>(g_pTools ? g_pTools->GetTime() : GetTime());
  const float dt = t - m_LastClock;
  // Stored before the early return, so the next step is measured from this call.
  m_LastClock = t;
  if (t == 0.0f) return;
  float k = 1.0f;
  // Right Control and right Alt each cut the speed to a tenth, and together to a hundredth: 100
  // becomes 1. The cruise terms are not slowed.
  if (IsHeld(DIK_RCONTROL)) k *= 0.1f;
  if (IsHeld(DIK_RMENU)) k *= 0.1f;
  vec3 forward = GetForwardVector();
  const vec3 left = GetLeftVector();
  const vec3 up = GetUpVector();
  // Because forward points away from the view, a positive m_MoveForward or m_CruiseForward moves
  // the eye backwards.
  eye += forward * (m_MoveForward * m_Speed * k * dt) + left * ((m_MoveSide + m_MouseSide) * m_Speed * k * dt) +
         up * ((m_MoveUp + m_MouseUp) * m_Speed * k * dt) +
         (forward * m_CruiseForward + left * m_CruiseSide + up * m_CruiseUp) * dt;
  // Mouse movement counts for one update only, while the key amounts last until changed.
  m_MouseSide = m_MouseUp = 0.0f;
  if (m_FollowModel) {
    // Row 3 of the element's world matrix is its position.
    const vec3 looked = m_FollowElement >= 0 ? m_FollowModel->GetElementWorldMatrix(m_FollowElement).GetRow(3)
                                              : m_FollowModel->GetWorldPosition();
    forward = eye - looked - m_LookOffset;
  }
  // Rebuilding from the world's up vector discards any roll but keeps yaw and pitch, which is why
  // the roll below is kept as a total and turned in anew each update, while yaw and pitch are used
  // up once.
  FromForwardUpPos(forward, vec3(0, 1, 0), eye);
  // When a model is followed its position decides the direction, so no turning is applied.
  if (!m_FollowModel) {
    m_Roll += m_RollInput * dt * 20.0f;
    if (m_Roll != 0.0f) Turn(vec3(0, 0, 1), m_Roll);
    // The factor 20 here and 0.1 below make two degrees per second for a rate of 1: half a second
    // adds 10 units, which turn the camera by 1 degree.
    m_YawAccum += m_JoyYawRate * dt * 20.0f;
    m_PitchAccum += m_JoyPitchRate * dt * 20.0f;
    if (m_YawAccum != 0.0f) Turn(vec3(0, 1, 0), 0.1f * m_YawAccum), m_YawAccum = 0.0f;
    if (m_PitchAccum != 0.0f) Turn(vec3(1, 0, 0), 0.1f * m_PitchAccum), m_PitchAccum = 0.0f;
    // These two are degrees per update and are not scaled by dt.
    if (m_TurnRateYaw != 0.0f) Turn(vec3(0, 1, 0), m_TurnRateYaw);
    if (m_TurnRatePitch != 0.0f) Turn(vec3(1, 0, 0), m_TurnRatePitch);
  }
  m_Fov = std::clamp(m_Fov + m_FovInput * dt * 20.0f, kMinFov, kMaxFov);
  SetFOV(m_Fov);
  UpdateLaser();
  RefreshInfo();
  if (m_ShowCoarseBox) RefreshCoarseBoxes();
  if (m_ShowElementBoxes) RefreshElementBoxes();
  if (m_ShowHulls) RefreshHulls();
  UpdateHighlight();
  // Measured after the move, so flying input changes the distance and the next update carries the
  // new offset along.
  if (m_FollowModel) m_FollowOffset = GetPosition() - FreeCameraModelPosition(m_FollowModel);
}

void FreeCamera::OnCreate() {
  Camera::OnCreate();
  RegisterFrameHandler(1);
  SetMarks(SaveMarks::kSaveable);
}

ModelObject* FreeCamera::ModelUnderCrosshair() const {
  ILevel* level = GetLevel();
  if (!level) return nullptr;
  SCollision collision;
  const vec3 from = GetPosition();
  vec3 to = from - GetForwardVector() * 10000.0f;
  // Unlike NearestViewHit this casts a single ray for the whole mask. A hit on something that is
  // not a model gives null as well.
  if (!level->Raytrace(0, &collision, from, to, 14, nullptr, 0, 0)) return nullptr;
  return dynamic_cast<ModelObject*>(collision.object);
}

void FreeCamera::ClearCoarseBoxes() {
  for (int id : m_CoarseBoxIds) {
    auto* model = g_pObjectManager ? dynamic_cast<ModelObject*>(g_pObjectManager->FindObjectByID(id)) : nullptr;
    // The highlighted model keeps its box, which Unhighlight takes off in its own time.
    if (model && model != m_Highlighted) model->ShowCoarseBox(false);
  }
  m_CoarseBoxIds.clear();
}

void FreeCamera::RefreshCoarseBoxes() {
  // The box follows the crosshair: every refresh removes the last one before showing the next.
  ClearCoarseBoxes();
  ModelObject* model = ModelUnderCrosshair();
  if (!model) return;
  model->ShowCoarseBox(true);
  m_CoarseBoxIds.push_back(model->GetID());
}

void FreeCamera::OnFrame() {
  Camera::OnFrame();
  if (m_DofOn) UpdateDepthOfField();
  // Called even when tracing is off, since that is how an existing decal gets removed.
  UpdateTraceDecal();
}

// Casts one ray per mask along the view and keeps the nearest hit. If nothing is hit it returns
// false and leaves hit as it was.
bool FreeCamera::NearestViewHit(float length, std::initializer_list<uint32_t> masks, SCollision& hit) const {
  ILevel* level = GetLevel();
  if (!level) return false;
  const vec3 from = GetPosition();
  bool found = false;
  for (uint32_t mask : masks) {
    SCollision collision;
    vec3 to = from - GetForwardVector() * length;
    if (!level->Raytrace(0, &collision, from, to, mask, nullptr, 0, 0)) continue;
    // Measured from the eye for each ray, so that hits of different masks compare on the same
    // scale.
    collision.distance = (collision.position - from).Length();
    // On equal distances the mask listed first wins.
    if (!found || collision.distance < hit.distance) hit = collision, found = true;
  }
  return found;
}

void FreeCamera::UpdateDepthOfField() {
  SCollision hit;
  // Nothing under the crosshair keeps the last focus.
  if (!NearestViewHit(kFcTraceLength, {17, 4, 2}, hit)) return;
  // Stored as well as sent, so that ToggleDepthOfField starts from the last focus when switched on
  // again.
  m_DofDistance = hit.distance;
  FreeCameraPostProcess("fDOFDistance", m_DofDistance);
}

void FreeCamera::UpdateTraceDecal() {
  SCollision hit;
  IFXManager& effects = engine::FXManager();
  // With tracing off or nothing in view the decal is removed, and -1 marks that there is none.
  if (!m_TraceOn || !NearestViewHit(kFcTraceLength, {1, 16, 4, 2}, hit)) {
    if (m_TraceDecal != -1) effects.RemoveDecal(m_TraceDecal);
    m_TraceDecal = -1;
    return;
  }
  // Created on first use, and again if the effects manager no longer knows it; otherwise the same
  // decal is just moved.
  if (m_TraceDecal == -1 || !effects.FindDecal(m_TraceDecal)) {
    const float parameters[3] = {10.0f, 10.0f, 10.0f};
    const float colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    m_TraceDecal = effects.CreateDecal(kTraceDecalTexture, 8.0f, 4.0f, parameters, colour);
  }
  effects.PlaceDecal(m_TraceDecal, hit.position, GetForwardVector());
}

// Answers like the Windows function of this name, with the high bit set for a held key.
// VK_NONCONVERT is the one key it maps; others read as not held.
short FreeCamera::GetKeyState(int virtualKey) {
  // The engine's keyboard is the only one there is; it answers by scan code.
  const int scanCode = virtualKey == VK_NONCONVERT ? kFcNoConvertScanCode : -1;
  return scanCode >= 0 && g_pTools && g_pTools->IsKeyDown(scanCode) ? static_cast<short>(0x8000) : 0;
}

// Finds the level by id and creates it only when a module is given. OnDeactivate passes null, so
// that hiding the texts never makes a level.
ILevel* FreeCamera::GetInfoLevel(ILevel* module) {
  if (g_FreeCameraInfoLevelId != 0 && g_pObjectManager) {
    if (auto* level = dynamic_cast<ILevel*>(g_pObjectManager->FindObjectByID(g_FreeCameraInfoLevelId))) return level;
  }
  g_FreeCameraInfoLevelId = 0;
  if (!module) return nullptr;
  auto* level = dynamic_cast<ILevel*>(module->CreateObject(CUILevel::GetNativeClass(), true, "FreeCameraInfo"));
  if (!level) return nullptr;
  level->InitUIManager();
  level->ShowUIManager(true);
  g_FreeCameraInfoLevelId = level->GetID();
  return level;
}

void FreeCamera::HideInfoTexts() {
  if (g_pObjectManager) {
    // Labels are found both by name and through m_DebugTextIds. They are only hidden, so
    // ShowObjectInfo can use them again.
    for (IGSObject* object : engine::ObjectManager().GetObjects()) {
      auto* text = dynamic_cast<IUIText*>(object);
      if (text && FcNameIs(object->GetName(), kInfoTextName)) text->Hide();
    }
  }
  for (const auto& entry : m_DebugTextIds) {
    if (IUIText* label = DebugLabel(entry.second)) label->Hide();
  }
}

void FreeCamera::ShowObjectInfo(bool show, int flags) {
  m_InfoShown = show ? flags : 0;
  if (!show) {
    HideInfoTexts();
    return;
  }
  std::vector<ControlObject*> objects;
  // With this key held only the object under the crosshair gets a label, else every control object
  // within m_InfoRadius.
  if (GetKeyState(VK_NONCONVERT) & 0x8000) {
    SCollision hit;
    if (NearestViewHit(m_InfoRadius, {14}, hit)) {
      if (auto* object = dynamic_cast<ControlObject*>(hit.object)) objects.push_back(object);
    }
  } else if (ILevel* level = GetLevel()) {
    const vec3 eye = GetPosition();
    for (IGSObject* candidate : level->GetObjects()) {
      auto* object = dynamic_cast<ControlObject*>(candidate);
      if (object && (object->GetWorldPosition() - eye).Length() <= m_InfoRadius) objects.push_back(object);
    }
  }
  for (ControlObject* object : objects) {
    auto cached = std::find_if(m_DebugTextIds.begin(), m_DebugTextIds.end(),
                               [object](const auto& entry) { return entry.first == object->GetID(); });
    // A cached label may have been deleted since, so its id is checked before reuse.
    if (cached == m_DebugTextIds.end() || !DebugLabel(cached->second)) {
      IUIText* label = object->CreateDebugText();
      if (!label) continue;
      // The old pair goes before the new one is added, which keeps one entry per object.
      if (cached != m_DebugTextIds.end()) m_DebugTextIds.erase(cached);
      m_DebugTextIds.emplace_back(object->GetID(), label->GetID());
      // The erase and the insertion invalidate the iterator, so it is taken again.
      cached = m_DebugTextIds.end() - 1;
    }
    object->UpdateDebugText(DebugLabel(cached->second), true, (flags & kFcInfoFlagB) != 0, this);
  }
}

void FreeCamera::RefreshInfo() {
  const vec3 position = GetPosition();
  const vec3 forward = GetForwardVector();
  // Nothing is redone while flags and pose are exactly the same, so the labels are refreshed by
  // camera movement, not by movement of the objects.
  if (m_InfoFlags == m_InfoShown && position == m_InfoPosition && forward == m_InfoForward) return;
  // Hiding first removes the labels of objects that the new pose leaves out of range.
  if (m_InfoShown != 0) ShowObjectInfo(false, m_InfoShown);
  if (m_InfoFlags != 0) ShowObjectInfo(true, m_InfoFlags);
  m_InfoPosition = position;
  m_InfoForward = forward;
}

IGSObject* FreeCamera::LiveLaserPointer() const {
  if (!m_LaserPointer || !g_pObjectManager) return nullptr;
  // Compares without going through the stored pointer, which may already be deleted.
  return g_pObjectManager->FindObjectByID(m_LaserPointerId) == m_LaserPointer ? m_LaserPointer : nullptr;
}

void FreeCamera::SetLaserOwner(IGSObject* owner) {
  m_LaserOwner = owner;
  owner ? CreateLaser() : ReleaseLaser();
}

void FreeCamera::CreateLaser() {
  // A live pointer is kept even if the owner has changed; setting a null owner first releases it.
  if (!m_LaserOwner || LiveLaserPointer()) return;
  m_LaserPointer = CreateLaserPointerByName(m_LaserOwner, m_LaserRange);
  m_LaserPointerId = m_LaserPointer ? m_LaserPointer->GetID() : 0;
}

void FreeCamera::ReleaseLaser() {
  // A live pointer implies an object manager, since LiveLaserPointer returns null without one.
  if (IGSObject* pointer = LiveLaserPointer()) g_pObjectManager->DeleteObject(pointer);
  m_LaserPointer = nullptr;
  m_LaserPointerId = 0;
  m_AimName.clear();
}

// The models may be on their way out with their level: let go of them
// without touching them.
void FreeCamera::ForgetPickedModels() {
  // The fields are cleared directly because ClearSelection would switch off the highlighted
  // model's box and so call into it.
  m_Selection.clear();
  m_SelectionIndex = 0;
  m_SelectionMode = false;
  m_Selected = m_FollowModel = m_Highlighted = nullptr;
  m_PickedIds.clear();
  m_FollowElement = -1;
  m_FollowOffset = vec3();
}

bool FreeCamera::HasLaser() const { return m_LaserOwner && LiveLaserPointer(); }

void FreeCamera::GetAimPoint(vec3& out) {
  const vec3 eye = GetPosition();
  out = eye - GetForwardVector() * m_LaserRange;
  ILevel* level = GetLevel();
  if (!level) return;
  SCollision hit;
  bool found = false;
  for (uint32_t mask : {17u, 4u, 2u}) {
    SCollision collision;
    // Each ray ends at the nearest point so far, so a later hit can only be closer. With a range
    // of 1000 and a first hit at 400, the next ray reaches just 400.
    vec3 to = out;
    if (!level->Raytrace(0, &collision, eye, to, mask, nullptr, 0, 0)) continue;
    out = collision.position;
    hit = collision, found = true;
    // Only a hit with this mask changes m_AimName.
    if (mask == 2u) {
      const auto* named = dynamic_cast<const IGSObject*>(collision.object);
      m_AimName = named ? named->GetName() : "";
    }
  }
  const vec3 n = hit.normal;
  // Without a hit, or with a normal too small to give a direction, the aim point stands but no
  // marker is drawn.
  if (!found || !(std::fabs(n.x) > 0.1f || std::fabs(n.y) > 0.1f || std::fabs(n.z) > 0.1f)) return;
  IOdeManagerBind* physics = OdeManagerBind();
  if (!physics) return;
  float fade = 1.0f;
  for (int i = 0; i < 10; ++i, fade -= 0.1f) {
    const float green = std::max(0.0f, 1.0f - static_cast<float>(i) / 14.0f);
    // The colour dims along the normal: segment 0 is 0xffffff00, and segment 5, with fade 0.5 and
    // green 0.643, is 0xff7fa300.
    const uint32_t colour = 0xff000000u | (static_cast<uint32_t>(fade * 255.0f) << 16) |
                            (static_cast<uint32_t>(green * 255.0f) << 8);
    physics->DrawDebugLine(out + n * static_cast<float>(i), out + n * static_cast<float>(i + 1), colour, 1.0f);
  }
  // The cross product of parallel vectors is zero, so a normal close to the y axis is crossed with
  // x instead.
  vec3 across = Cross(n, std::fabs(n.y) < 0.9f ? vec3(0, 1, 0) : vec3(1, 0, 0));
  across.Normalize();
  physics->DrawDebugLine(out, out + across * 1.5f, 0xffffffffu, 1.0f);
  physics->DrawDebugLine(out, out - across * 1.5f, 0xffffffffu, 1.0f);
}

void FreeCamera::UpdateLaser() {
  IGSObject* pointer = LiveLaserPointer();
  auto* laser = dynamic_cast<IControlObject*>(pointer);
  // Covers both a missing pointer and a bare object that is not a control object.
  if (!laser) return;
  const double ownerTime = m_LaserOwner ? m_LaserOwner->GetTime() : GetTime();
  const float bob1 = std::sin(static_cast<float>(ownerTime) * 5.0f) * m_LaserBobA;
  const float bob2 = std::sin(static_cast<float>(ownerTime) + 0.2f) * m_LaserBobB;
  const vec3 up = GetUpVector();
  const vec3 position = GetPosition() + up * m_LaserDrop + GetLeftVector() * bob1 + up * bob2 +
                        GetForwardVector() * m_LaserAhead;
  vec3 aim;
  GetAimPoint(aim);
  // The laser's forward points at its target, the reverse of the camera's convention.
  vec3 forward = aim - position;
  forward.Normalize();
  laser->FromUpForwardPos(up, forward, position);
}

bool FreeCamera::PickAtCrosshair(bool keepOffset) {
  if (!m_LaserOwner) return false;
  // Cleared before the tests below, so a failed pick also drops the old offset.
  m_FollowOffset = vec3();
  // The world in front limits the pick: only a model nearer than it counts.
  SCollision world;
  const float limit = NearestViewHit(kFcPickLength, {2}, world) ? world.distance : kFcPickLength;
  SCollision hit;
  // With the world at 40, a model at 50 is refused, and so is one at exactly 40.
  if (!NearestViewHit(kFcPickLength, {17, 4}, hit) || hit.distance >= limit) return false;
  auto* model = dynamic_cast<ModelObject*>(hit.object);
  if (!model) return false;
  m_Selected = m_FollowModel = model;
  // The view then aims at the very element hit, not at the one named by SetFollowElement.
  m_FollowElement = hit.element;
  Highlight();
  if (keepOffset) m_FollowOffset = GetPosition() - model->GetWorldPosition();
  return true;
}

void FreeCamera::ClearElementBoxes() {
  for (int id : m_ElementBoxIds) {
    auto* model = g_pObjectManager ? dynamic_cast<ModelObject*>(g_pObjectManager->FindObjectByID(id)) : nullptr;
    if (model) model->ShowElementBoxes(false, -1);
  }
  m_ElementBoxIds.clear();
}

void FreeCamera::RefreshElementBoxes() {
  ClearElementBoxes();
  SCollision hit;
  auto* model = NearestViewHit(kFcPickLength, {14}, hit) ? dynamic_cast<ModelObject*>(hit.object) : nullptr;
  if (!model) return;
  // With a Shift key only the element hit, else every element of the model.
  model->ShowElementBoxes(true, ShiftHeld() ? hit.element : -1);
  m_ElementBoxIds.push_back(model->GetID());
}

void FreeCamera::ClearHulls() {
  for (int id : m_HullIds) {
    auto* model = g_pObjectManager ? dynamic_cast<ModelObject*>(g_pObjectManager->FindObjectByID(id)) : nullptr;
    if (model) model->ShowCollisionHull(false);
  }
  m_HullIds.clear();
  // Simple objects are known to the level alone, so without a level their ids are just dropped.
  if (ILevel* level = GetLevel()) {
    for (int id : m_SimpleObjectIds) level->HighlightSimpleObject(id, false);
  }
  m_SimpleObjectIds.clear();
}

void FreeCamera::RefreshHulls() {
  ClearHulls();
  SCollision hit;
  if (!NearestViewHit(kFcPickLength, {6}, hit)) return;
  if (auto* model = dynamic_cast<ModelObject*>(hit.object)) {
    model->ShowCollisionHull(true);
    m_HullIds.push_back(model->GetID());
  }
  // One hit may name a model, a simple object or both; id 0 means no simple object.
  if (hit.simpleObjectId != 0 && GetLevel()) {
    GetLevel()->HighlightSimpleObject(hit.simpleObjectId, true);
    m_SimpleObjectIds.push_back(hit.simpleObjectId);
  }
}

void FreeCamera::OnActivate() {
  if (!m_InputSuspended) RegisterInput();
  // A key released while the camera was inactive would otherwise keep it flying.
  m_MoveForward = m_MoveSide = m_MoveUp = 0;
  m_MouseSide = m_MouseUp = 0.0f;
  ReleaseLaser();
  // The owner does not outlast an activation, so SetLaserOwner has to be called again after each
  // one.
  m_LaserOwner = nullptr;
  SetClipFar(10000000.0f);
  if (ILevel* info = GetInfoLevel(GetLevel())) info->ActivateOnModule(), info->ShowUIManager(true);
}

void FreeCamera::OnDeactivate() {
  UnregisterInput();
  ClearCoarseBoxes();
  ClearElementBoxes();
  ClearHulls();
  // Needed after ClearCoarseBoxes, which leaves the highlighted model's box on.
  Unhighlight();
  ReleaseLaser();
  if (ILevel* info = GetInfoLevel(nullptr)) info->DeactivateOnModule(), info->ShowUIManager(false);
}

void FreeCamera::OnDestroy() {
  ReleaseLaser();
  HideInfoTexts();
  Unhighlight();
  if (g_FreeCameraInstance == this) g_FreeCameraInstance = nullptr;
  Camera::OnDestroy();
}

// The values carry no names, so Load must read them in this same order and with the same types; a
// change here needs the same change there.
void FreeCamera::Save(ISaveFile* file) {
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  ISGChunk* c = chunk.GetChunk();
  SgSaveObjectRef(&chunk, m_FollowModel);
  for (int value : {m_MoveForward, m_MoveSide, m_MoveUp}) c->WriteInt(value);
  c->WriteFloat(m_MouseSide);
  c->WriteFloat(m_MouseUp);
  c->WriteInt(m_RollInput);
  c->WriteInt(m_FovInput);
  for (float value : {m_YawAccum, m_PitchAccum, m_Roll, m_Speed, m_Fov, m_MouseSensitivity, m_CruiseSide,
                      m_CruiseForward, m_CruiseStep, m_TurnRatePitch, m_TurnRateYaw, m_TurnStep}) {
    c->WriteFloat(value);
  }
  c->WriteVec3(m_FollowOffset);
  for (bool value : {m_ModifierLShift, m_ModifierRShift, m_ModifierRCtrl[0], m_ModifierRCtrl[1], m_ModifierRAlt[0],
                     m_ModifierRAlt[1]}) {
    c->WriteByte(value ? 1 : 0);
  }
}

void FreeCamera::Load(ISaveFile* file) {
  FileChunk chunk(SgOpenChunk(file));
  // A chunk with another id is left alone and the camera keeps its state.
  if (chunk.GetID() != kSaveChunkId) return;
  ISGChunk* c = chunk.GetChunk();
  m_FollowModel = dynamic_cast<ModelObject*>(SgLoadObjectRef(&chunk));
  for (int* value : {&m_MoveForward, &m_MoveSide, &m_MoveUp}) *value = c->ReadInt();
  m_MouseSide = c->ReadFloat();
  m_MouseUp = c->ReadFloat();
  m_RollInput = c->ReadInt();
  m_FovInput = c->ReadInt();
  for (float* value : {&m_YawAccum, &m_PitchAccum, &m_Roll, &m_Speed, &m_Fov, &m_MouseSensitivity, &m_CruiseSide,
                       &m_CruiseForward, &m_CruiseStep, &m_TurnRatePitch, &m_TurnRateYaw, &m_TurnStep}) {
    *value = c->ReadFloat();
  }
  m_FollowOffset = c->ReadVec3();
  for (bool* value : {&m_ModifierLShift, &m_ModifierRShift, &m_ModifierRCtrl[0], &m_ModifierRCtrl[1],
                      &m_ModifierRAlt[0], &m_ModifierRAlt[1]}) {
    *value = c->ReadByte() != 0;
  }
  // The element index is not saved; it is looked up again in the loaded model from the name this
  // camera holds.
  ResolveFollowElement();
}
