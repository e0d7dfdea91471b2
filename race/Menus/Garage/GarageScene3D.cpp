/*
 * Builds the 3D scene behind the garage screen and moves its camera. Models are created through
 * the scene module, loaded, and then placed at the spawners found in the level, whose transforms
 * also give the base for the quad and the place of the rider. Camera poses are held relative to
 * that base: Update orbits the current and the previous pose, blends them, and turns the result
 * into world space when it hands it to the module. Models from CreateSceneModel are recorded with
 * their object id, and releasing them depends on that record. A null module is tolerated
 * throughout, leaving a scene without models or camera.
 */
#include "race/Menus/Garage/GarageScene3D.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "foundation/Math/Matrix.h"
#include "foundation/ScriptCache.h"
#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Object/Spawner.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/level/base_camera.h"
#include "platform/engine/model/mesh_description.h"
#include "platform/engine/services/tools.h"
#include "race/Menus/KelvoMenuScene3DModule.h"
#include "race/Progression/Garage/GarageDataManager.h"

namespace {

constexpr vec3 kGarageUp{0.0f, 1.0f, 0.0f};
constexpr float kGarageFov = 45.0f;
constexpr float kGarageClipFar = 10000.0f;
constexpr float kGarageClipNear = 5.0f;
constexpr float kTrophyScaleStep = 0.15f;

std::string GarageLower(const char* text) {
  std::string out = text ? text : "";
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

bool GarageContains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

// A vector of zero length gives the fallback instead of a division by zero. Callers that pass a
// zero vector as the fallback can test the result's length to see that there was no direction.
vec3 GarageNormalised(const vec3& v, const vec3& fallback) {
  const float length = v.Length();
  return length > 0.0f ? v * (1.0f / length) : fallback;
}

// A point of `m` applied to a direction only (no translation).
vec3 GarageTurnDirection(const mtx43& m, const vec3& v) { return m.TransformPoint(v) - m.GetRow(3); }

// The order of the operands matters: the model's own matrix goes in first and the spawner's world
// matrix second, so the model is placed by the spawner rather than the other way round.
mtx43 GarageProduct(const mtx43& first, const mtx43& then) {
  mtx43 out = first;
  out *= then;
  return out;
}

vec3 GarageRotateAbout(const vec3& v, const vec3& axis, float degrees) {
  mtx43 turn;
  turn.SetRotationAxis(degrees, axis);
  return turn.TransformPoint(v);
}

// The rotation that looks along the direction with the scene's up.
vec4 GarageLookRotation(const vec3& direction) {
  mtx43 look;
  look.SetFromDirectionUp(GarageNormalised(direction, vec3(0.0f, 0.0f, 1.0f)), kGarageUp, vec3());
  return look.ToQuaternion();
}

// Undoes GarageLookRotation: row 2 of the matrix is the axis that was aimed along the direction,
// so a blended rotation can be read back as a view direction.
vec3 GarageLookDirection(const vec4& rotation) {
  mtx43 look;
  look.FromQuaternion(rotation);
  return look.GetRow(2);
}

// The cast yields null when the game's module is of another type, and the constructor accepts
// that.
KelvoMenuScene3DModule* GarageSceneModule() {
  if (g_pBrimelGame) return dynamic_cast<KelvoMenuScene3DModule*>(g_pBrimelGame->EnsureMenuSceneModule());
  return GetKelvoMenuScene3DModule();
}

}  // namespace

// ---- life -----------------------------------------------------------------------------------

GarageScene3D::GarageScene3D() : GarageScene3D(GarageSceneModule()) {}

// The trophies and the television have to exist with their meshes before PlaceAtSpawners runs,
// because it works on the models' matrices. The base transform it finds is then in place for the
// first Update.
GarageScene3D::GarageScene3D(KelvoMenuScene3DModule* module) {
  m_mBase.SetIdentity();
  m_mDriver.SetIdentity();
  m_fDriverScale = 1.0f;
  m_pGarage = GetGarageDataManager();
  m_pModule = module;
  m_nDriverAnim = -1;
  m_bAllAnimations = false;
  if (m_pModule) m_pModule->EnableWater(false);
  for (const Trophy& trophy : kTrophies) {
    ModelMenuScene3D* model = CreateSceneModel();
    if (!model) continue;
    model->SetMeshName(kTrophyMesh);
    model->LoadMesh();
    model->SetSkinName(trophy.skin);
    model->SetSkin();
    // PlaceAtSpawners pairs this list with kTrophies by index, so the models have to stay in the
    // order of the table.
    m_Trophies.push_back(model);
  }
  m_pTV = CreateSceneModel();
  if (m_pTV) {
    m_pTV->SetMeshName(kTVMesh);
    m_pTV->LoadMesh();
  }
  PlaceAtSpawners();
  if (m_pModule) {
    m_pModule->Activate(true);
    if (IBaseCamera* camera = m_pModule->GetCamera()) {
      camera->SetFOV(kGarageFov);
      camera->SetClipFar(kGarageClipFar);
      camera->SetClipNear(kGarageClipNear);
    }
  }
  m_fOrbitYaw = m_fOrbitPitch = 0.0f;
  // The default pose is pushed without a blend, so the first Update has a defined view even before
  // the screen chooses one.
  PushCameraPose(CameraPose{}, false);
  if (m_pGarage) BuildQuad(m_pGarage->MakeDefaultSetup());
  m_fBlend = 1.0f;
  m_fDriverAnimLength = m_fDriverAnimFrame = m_fDriverAnimStart = 0.0f;
  // No rider is shown until SetDriver gets an index of zero or more. With -1, DriverEntry returns
  // null and the animation code has nothing to do.
  m_nDriver = -1;
  m_pDriver = nullptr;
  m_fBlinkStart = 0.0f;
  m_bBlinks = true;
  m_fBlinkDelay = 0.0f;
}

GarageScene3D::~GarageScene3D() {
  // A game level's load takes the scene with its models: nothing is left to delete.
  if (!m_pModule || GetKelvoMenuScene3DModule() != m_pModule) return;
  // The engine's own teardown is deleting everything: the models went first.
  if (AnySceneModelGone()) return;
  // The loop takes references because ReleaseSceneModel clears the pointer it is given. The
  // module's scene is cleared last, after the models have been handed back one by one.
  for (ModelMenuScene3D*& trophy : m_Trophies) ReleaseSceneModel(trophy);
  m_Trophies.clear();
  ReleaseSceneModel(m_pTV);
  DestroyQuad();
  SetDriver(-1);
  m_pModule->ClearScene();
}

void GarageScene3D::ReleaseSceneModel(ModelMenuScene3D*& model) {
  if (!model) return;
  // Liveness has to be asked before the id is erased: without a record, IsSceneModelLive takes any
  // non-null pointer for live, and an object already deleted would be deleted again.
  const bool live = IsSceneModelLive(model);
  m_SceneModelIds.erase(model);
  if (m_pModule) m_pModule->ForgetSceneModel(model);
  if (live) engine::ObjectManager().DeleteObject(model);
  model = nullptr;
}

// The pointer serves only as a key and for comparison, so a dangling one does no harm here. The
// object is fetched by its recorded id, and comparing addresses rejects an id that now belongs to
// another object. A pointer with no record counts as live if it is not null.
bool GarageScene3D::IsSceneModelLive(const ModelMenuScene3D* model) const {
  const auto made = m_SceneModelIds.find(model);
  if (made == m_SceneModelIds.end()) return model != nullptr;
  IGSObject* found = engine::ObjectManager().FindObjectByID(made->second);
  return found && dynamic_cast<const ModelMenuScene3D*>(found) == model;
}

bool GarageScene3D::AnySceneModelGone() const {
  for (const auto& [model, id] : m_SceneModelIds) {
    if (!IsSceneModelLive(model)) return true;
  }
  return false;
}

ModelMenuScene3D* GarageScene3D::CreateSceneModel() {
  ModelMenuScene3D* model = m_pModule ? m_pModule->CreateSceneModel() : nullptr;
  if (!model) return nullptr;
  // The id is taken while the model certainly exists, since it could not be read from the model
  // after the engine had deleted it.
  m_SceneModelIds[model] = model->GetID();
  model->EnableRendering(true);
  model->SetFlag(KelvoMenuScene3DModule::kSceneModelFlags);
  return model;
}

// Spawners are recognised by parts of their lower-cased names, and the order of the tests decides:
// a name holding both "driver" and "spawner001" places the rider, not the base. Objects that are
// not control objects are passed over.
void GarageScene3D::PlaceAtSpawners() {
  bool driverSeen = false;
  const std::vector<IGSObject*> spawners =
      m_pModule ? m_pModule->GetObjectsOfClass(&Spawner::s_RTTI) : std::vector<IGSObject*>();
  for (IGSObject* object : spawners) {
    auto* spawner = dynamic_cast<IControlObject*>(object);
    if (!spawner) continue;
    const std::string name = GarageLower(object->GetName());
    const mtx43 world = spawner->GetWorldXform();
    if (GarageContains(name, "driver")) {
      m_mDriver = world;
      driverSeen = true;
    } else if (GarageContains(name, "ledtv")) {
      if (!m_pTV) continue;
      mtx43 placed = GarageProduct(m_pTV->GetWorldMatrix(), world);
      placed.RotateY(90.0f);
      m_pTV->SetWorldMatrix(placed);
    } else if (GarageContains(name, "spawner001")) {
      m_mBase = world;
    } else {
      for (size_t k = 0; k < m_Trophies.size(); ++k) {
        if (!GarageContains(name, kTrophies[k].spawnerPart)) continue;
        mtx43 placed = GarageProduct(m_Trophies[k]->GetWorldMatrix(), world);
        // The size steps up along the table: the four trophies get scales of 1.0, 1.15, 1.3 and
        // 1.45.
        const float scale = 1.0f + kTrophyScaleStep * static_cast<float>(k);
        // Rows 0 to 2 are the axes. Bringing them to unit length first discards scale from the
        // model or the spawner, so only the trophy's own factor remains; row 3, the position, is
        // left alone.
        for (int axis = 0; axis < 3; ++axis) placed.SetRow(axis, GarageNormalised(placed.GetRow(axis), vec3()) * scale);
        m_Trophies[k]->SetWorldMatrix(placed);
      }
    }
  }
  // This waits until the loop is over because the base spawner may come after the others. Without
  // a spawner of his own the rider stands at the quad's base.
  if (!driverSeen) m_mDriver = m_mBase;
}

// ---- camera ---------------------------------------------------------------------------------

void GarageScene3D::LoadCameraSettings() {
  // Each keyword is handled independently, and a missing file or an unknown keyword simply leaves
  // the present settings alone.
  ScriptRef script = LoadScript(kCameraSettingsPath);
  for (ScriptRef keyword = script; keyword; keyword = keyword.Next()) {
    const float value = keyword.GetFloat(0);
    if (keyword.IsKeyword("SetPlayerBlur")) {
      if (g_pTools) g_pTools->SetPostProcessFloat("fPlayerBlur", value);
    } else if (keyword.IsKeyword("SetMotionBlur")) {
      if (g_pTools) g_pTools->SetPostProcessFloat("fMotionBlur_Power", value);
    } else if (keyword.IsKeyword("SetFOV")) {
      if (IBaseCamera* camera = m_pModule ? m_pModule->GetCamera() : nullptr) camera->SetFOV(value);
    } else if (keyword.IsKeyword("SetVarFloat")) {
      // Here the first argument is the name of the variable, so the number is read from the second
      // argument and not from the value fetched above.
      const qrv::string name = keyword.GetString(0);
      if (g_pTools && !name.empty()) g_pTools->SetPostProcessFloat(name.c_str(), keyword.GetFloat(1));
    } else if (keyword.IsKeyword("DriverScale")) {
      // The scale is only stored; SetDriver and Update are what apply it to the rider's model.
      m_fDriverScale = value;
    }
  }
  script.Release();
}

// The old target pose becomes the start of the blend. With startFromPrevious the blend begins at 0
// and the caller moves it on through SetCameraBlend; otherwise it is 1 and the new pose shows at
// the next Update.
void GarageScene3D::PushCameraPose(const CameraPose& pose, bool startFromPrevious) {
  m_PreviousPose = m_CurrentPose;
  m_fBlend = startFromPrevious ? 0.0f : 1.0f;
  m_CurrentPose = pose;
}

void GarageScene3D::SetCameraBlend(float blend) { m_fBlend = std::clamp(blend, 0.0f, 1.0f); }

// With both poses equal, a later change of the blend value cannot move the camera until another
// pose is pushed.
void GarageScene3D::SettleCamera() {
  m_PreviousPose = m_CurrentPose;
  m_fBlend = 1.0f;
}

// Turns the offset from the centre and the view direction by the same angles, so the camera
// circles the centre while keeping its framing. Yaw comes first because the pitch axis is derived
// from the yawed direction. With the centre at the origin, a position of (0, 0, -100) looking
// along (0, 0, 1) and a yaw of 180, the result is (0, 0, 100) looking along (0, 0, -1).
GarageScene3D::CameraPose GarageScene3D::OrbitPose(const CameraPose& pose) const {
  CameraPose out = pose;
  vec3 offset = GarageRotateAbout(pose.position - pose.centre, kGarageUp, m_fOrbitYaw);
  out.direction = GarageRotateAbout(pose.direction, kGarageUp, m_fOrbitYaw);
  const vec3 pitchAxis = GarageNormalised(Cross(out.direction, kGarageUp), vec3());
  // A view straight up or down is parallel to the up axis, so the cross product is zero, there is
  // no axis to pitch about, and only the yaw is applied.
  if (pitchAxis.Length() > 0.0f) {
    offset = GarageRotateAbout(offset, pitchAxis, m_fOrbitPitch);
    out.direction = GarageRotateAbout(out.direction, pitchAxis, m_fOrbitPitch);
  }
  out.position = pose.centre + offset;
  return out;
}

void GarageScene3D::Update() {
  if (m_Quad.m_pModel) m_Quad.m_pModel->SetWorldMatrix(m_mBase);
  if (m_pDriver) {
    m_pDriver->SetWorldMatrix(m_mDriver);
    // Set at each update, so a DriverScale read after the rider was made still takes effect.
    m_pDriver->SetLocalScale(vec3(m_fDriverScale, m_fDriverScale, m_fDriverScale));
  }
  const CameraPose current = OrbitPose(m_CurrentPose);
  const CameraPose previous = OrbitPose(m_PreviousPose);
  const float w = m_fBlend;
  // Blended by direction and by distance from the scene's origin, so a move
  // between two poses swings round the quad instead of cutting through it.
  const vec3 way = GarageNormalised(current.position * w + previous.position * (1.0f - w), vec3());
  // Take poses at (100, 0, 0) and (0, 0, 100) with a blend of 0.5 and no orbit. The straight
  // midpoint (50, 0, 50) lies only 70.7 from the origin, but the blended distance is 100, which
  // moves the camera out to (70.7, 0, 70.7).
  const float distance = current.position.Length() * w + previous.position.Length() * (1.0f - w);
  vec3 position = way * distance;
  vec3 direction;
  // At either end the pose's own direction is used without the trip through quaternions, so a
  // settled camera looks exactly where its pose says.
  if (w >= 1.0f) {
    direction = GarageNormalised(current.direction, vec3(0.0f, 0.0f, 1.0f));
  } else if (w <= 0.0f) {
    direction = GarageNormalised(previous.direction, vec3(0.0f, 0.0f, 1.0f));
  } else {
    direction = GarageLookDirection(QuaternionSlerp(GarageLookRotation(previous.direction), GarageLookRotation(current.direction), w));
  }
  const float roll = current.roll * w + previous.roll * (1.0f - w);
  // The limit is applied before the base transform, so the height is measured from the quad's base
  // and not from the world's origin. A blended height of 4 becomes 10.
  position.y = std::max(position.y, kMinCameraHeight);
  if (m_pModule) {
    // The position goes through the full base transform, while the direction is only turned by it;
    // adding the translation to the direction would spoil it.
    m_pModule->SetCameraPose(m_mBase.TransformPoint(position), GarageTurnDirection(m_mBase, direction), roll);
  }
  UpdateDriver(SceneTime());
}

float GarageScene3D::SceneTime() const { return m_pModule ? static_cast<float>(m_pModule->GetLevelTime()) : 0.0f; }

// ---- questions of the garage screen ---------------------------------------------------------

vec3 GarageScene3D::MeasureModel(const ModelObject* model) const {
  if (!model) return vec3();
  // The result is the middle of the world-space box round the elements. A model without elements
  // has no box, so its position stands in.
  const int elements = model->GetElementsNumber();
  if (elements <= 0) return model->GetWorldPosition();
  vec3 low, high;
  for (int e = 0; e < elements; ++e) {
    vec3 minimum, maximum;
    if (!model->GetElementExtentsInWorld(e, minimum, maximum)) continue;
    if (e == 0) {
      low = minimum, high = maximum;
      continue;
    }
    low = vec3(std::min(low.x, minimum.x), std::min(low.y, minimum.y), std::min(low.z, minimum.z));
    high = vec3(std::max(high.x, maximum.x), std::max(high.y, maximum.y), std::max(high.z, maximum.z));
  }
  return (low + high) * 0.5f;
}

// The branches below find a point in world space, and the last step converts it to the base's
// space, the one camera poses use. A slot is looked up first by a camera dummy on the body, then
// by the first part hung for that slot.
vec3 GarageScene3D::GetFocusPoint(int target) {
  vec3 point;
  bool measured = false;
  if (target >= 0 && m_Quad.m_pModel && m_pGarage && static_cast<size_t>(target) < m_pGarage->m_Slots.size()) {
    // A slot named Wheel, for example, looks for the element DCameraWheel on the body.
    const std::string element = "DCamera" + m_pGarage->m_Slots[static_cast<size_t>(target)].name;
    const int id = m_Quad.m_pModel->GetElementID(element.c_str());
    if (id >= 0) {
      point = m_mBase.TransformPoint(m_Quad.m_pModel->GetElementLocalPos(id));
      measured = true;
    } else {
      for (size_t i = 0; i < m_Quad.m_Parts.size() && !measured; ++i) {
        if (m_Quad.m_PartSlots[i] != target) continue;
        point = MeasureModel(m_Quad.m_Parts[i]);
        measured = true;
      }
    }
  } else if (target == kFocusDriver) {
    // A rider may have to be made just to be measured. Remembering whether one was there lets the
    // method remove the temporary one and leave a rider already on show untouched.
    const bool hadDriver = m_pDriver != nullptr;
    if (!hadDriver) SetDriver(0);
    if (m_pDriver) {
      m_pDriver->SetWorldMatrix(m_mDriver);
      const vec3 centre = MeasureModel(m_pDriver);
      point = m_mDriver.TransformPoint(vec3(centre.x + 10.0f, centre.y, centre.z - 50.0f));
      measured = true;
    }
    if (!hadDriver) SetDriver(-1);
  } else if (target == kFocusTV && m_pTV) {
    point = MeasureModel(m_pTV);
    measured = true;
  }
  // A target that gave no point, such as an empty slot, falls back to the centre of the body.
  if (!measured) point = MeasureModel(m_Quad.m_pModel);
  mtx43 inverse;
  m_mBase.GetInverse(inverse);
  return inverse.TransformPoint(point);
}

bool GarageScene3D::GetTVScreenCorners(vec3 corners[4]) const {
  IBaseCamera* camera = m_pModule ? m_pModule->GetCamera() : nullptr;
  if (!m_pTV || !camera) return false;
  const vec3 low = m_pTV->GetMeshDescription() ? m_pTV->GetMeshDescription()->extentsMin : vec3();
  const vec3 high = m_pTV->GetMeshDescription() ? m_pTV->GetMeshDescription()->extentsMax : vec3();
  const vec3 centre = m_pTV->PointLocalToWorld((low + high) * 0.5f);
  // The television is tested as a sphere: half the diagonal of its extents round their centre.
  // Outside the view the method fails before writing to the array.
  if (!camera->IsInFrustum(centre, (high - low).Length() * 0.5f)) return false;
  for (int i = 0; i < 4; ++i) {
    const char name[] = {'c', 'o', 'r', 'n', 'e', 'r', '_', static_cast<char>('a' + i), '\0'};
    const int element = m_pTV->GetElementID(name);
    // A missing corner element leaves the caller's entry as it was, although the method still
    // returns true, so the caller should fill the array beforehand.
    if (element < 0) continue;
    corners[i] = camera->PointToScreen(m_pTV->GetElementWorldPos(element));
  }
  return true;
}

void GarageScene3D::NextTVSkin(const char* suffix) {
  if (!m_pTV) return;
  const std::vector<std::string> skins = m_pTV->GetSkinNames();
  if (skins.size() <= 1) return;
  std::string current = GarageLower(m_pTV->GetSkinName());
  if (current.empty()) current = "default";
  const char first = current[0];
  // Skins are stepped through by their first letter: "b_on" with the suffix "_on" asks for "c_on".
  // An unnamed current skin counts as "default", so the step from it leads to the letter e.
  std::string next = std::string(1, static_cast<char>(first + 1)) + (suffix ? suffix : "");
  const bool exists = std::any_of(skins.begin(), skins.end(), [&](const std::string& s) { return GarageLower(s.c_str()) == next; });
  // With no such skin the sequence starts over at the first one that is not "default". Reading
  // skins[1] is valid because lists of fewer than two skins returned earlier.
  if (!exists) next = GarageLower(skins[0].c_str()) == "default" ? skins[1] : skins[0];
  m_pTV->SetSkinName(next.c_str());
  m_pTV->SetSkin();
}
