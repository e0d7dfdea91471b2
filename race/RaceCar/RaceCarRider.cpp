// The rider's seat and dress, the shadow under the car and the ground probe
// the quad's suspension leans on. The rider and the race camera belong to
// other areas of the game; each is tested for null, so a car without them
// simply skips the step.

#include <strings.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "foundation/Random.h"
#include "games/RoriRUR/Game/Object/ModelObject.h"
#include "platform/engine/core/run_report.h"
#include "platform/engine/physics/collision_world.h"
#include "platform/engine/level/level.h"
#include "race/Cameras/CameraHooks.h"
#include "race/Cameras/CamerasManager.h"
#include "race/Cameras/CarCameraOffRoad.h"
#include "race/Quad/Rider/RaceCarDriver.h"
#include "race/RaceCar/RaceCar.h"

namespace race_car_rider {

constexpr float kPartLodDistance = 10000.0f;
constexpr uint32_t kShadowFlags = 0x18000;
constexpr const char* kShadowElement = "DBody";
constexpr float kProbeLift = 30.0f;
constexpr float kProbeReach = 20.0f;
constexpr uint32_t kProbeClearedFlag = 8;
constexpr int kChaseView = 0;
constexpr int kFullSoundDetail = 2;
constexpr float kTppCameraDelay = 0.03f;
constexpr int kRiderIdleState = 71;
constexpr float kMaxHeightShare = 0.99f;


bool IsFirstPersonForced() {
  const ICameraRaceMode* mode = camera_hooks::FindRaceMode();
  return mode && mode->IsFirstPersonForced();
}

// The view goes to the race camera, which turns to its own view.
void SetRaceView(int view) {
  if (CarCameraOffRoad* camera = CamerasManagerKelvo::GetRaceCamera()) camera->SetView(view);
}

void SetTppCameraEntry(CRTTIObject* object) {
  if (auto* car = dynamic_cast<RaceCar*>(object)) car->SetTppCamera();
}

}  // namespace race_car_rider

const CRTTIVoidMethod g_RaceCarSetTppCameraMethod(&RaceCar::s_RTTI, "SetTppCamera",
                                                  &race_car_rider::SetTppCameraEntry);

void SetHeightKeepLength(vec3& v, float x, float y, float z, float h) {
  v = vec3(x, y, z);
  const float length = v.Length();
  const float limit = race_car_rider::kMaxHeightShare * length;
  const float height = std::clamp(h, -limit, limit);
  const float horizontal = std::sqrt(std::max(0.0f, length * length - height * height));
  if (z == 0.0f) {
    v = vec3(x < 0.0f ? -horizontal : horizontal, height, 0.0f);
    return;
  }
  const float oldHorizontal = std::sqrt(x * x + z * z);
  const float scale = horizontal / oldHorizontal;
  v = vec3(x * scale, height, z * scale);
}

void RaceCar::SetPartsLodDistance() {
  for (const PartRecord& record : m_Parts) {
    auto* model = dynamic_cast<IModelObject*>(record.part);
    if (!model) continue;
    model->SetLodDistance(0, race_car_rider::kPartLodDistance);
    model->SetLodDistance(1, race_car_rider::kPartLodDistance);
  }
}

void RaceCar::CreateShadowMesh() {
  using namespace race_car_rider;
  auto* shadow = dynamic_cast<ModelObject*>(CreateObject(&ModelObject::s_RTTI, false, nullptr));
  if (!shadow) return;
  m_OwnedObjectIds.push_back(shadow->GetID());
  m_ShadowMesh = shadow;
  shadow->SetMeshName(kShadowMeshName);
  shadow->InitObject(nullptr);
  shadow->LoadMesh();
  shadow->ActivateOnModule();
  shadow->EnableRendering(true);
  shadow->SetFlag(kShadowFlags);
  const int body = GetElementID(kShadowElement);
  if (body < 1) {
    shadow->SetWorldMatrix(GetWorldMatrix());
    return;
  }
  // The shadow rides on the body element: it takes no physics of its own and
  // sits exactly on the element; the car keeps its own physics and place.
  shadow->SetPhysicsType(0, "", true);
  shadow->SetPivotPointFromElement(shadow->GetElementID(kShadowElement));
  AttachChildToMeshElement(shadow, body, false);
  shadow->SetLocalMatrix(mtx43().SetIdentity());
  // Drawn only: the car's own ground probes would otherwise find it under
  // the body and take it for the ground.
  shadow->ClearFlag(kControlFlagCollision);
}

bool RaceCar::HitsRiderOrBody(const SCollision& hit) {
  const char* element = hit.object ? hit.object->GetParentMeshElementName() : nullptr;
  return element && (strcasecmp(element, "thd") == 0 || strcasecmp(element, "dbody") == 0);
}

vec3 RaceCar::ProbeGround(const vec3& point, const mtx43& transform, float length, int probe, bool& hit) {
  using namespace race_car_rider;
  (void)point;
  hit = false;
  const vec3 position = transform.GetRow(3);
  const vec3 up = GetUpVector();
  ILevel* level = GetLevel();
  ClearFlag(kProbeClearedFlag);
  const vec3 from = position + up * kProbeLift;
  vec3 to = position - up * (length + kProbeReach);
  SCollision collision;
  if (level && level->Raytrace(255, &collision, from, to, kTraceControlObjects | kTraceStatic, this, 41, 768)) {
    hit = true;
    // The rider or the car's own body under the probe: no ground there.
    if (HitsRiderOrBody(collision)) return position;
  }
  const bool finite = std::isfinite(to.x) && std::isfinite(to.y) && std::isfinite(to.z);
  float distance = finite ? (to - from).Length() : 1.0f;
  if (std::isnan(distance)) distance = 1.0f;
  if (probe >= 0) {
    if (m_SuspensionProbeLengths.size() <= static_cast<size_t>(probe)) m_SuspensionProbeLengths.resize(probe + 1, 0.0f);
    m_SuspensionProbeLengths[static_cast<size_t>(probe)] = distance;
  }
  if (!finite) return vec3();
  vec3 local = PointWorldToLocal(to);
  local.y += length;
  return PointLocalToWorld(local);
}

void RaceCar::SetGarageDrivers(const std::vector<GarageDriver>& drivers, int selected) {
  m_GarageDrivers = drivers;
  m_SelectedDriver = selected;
}

void RaceCar::SetDriverRecord(int driver) {
  m_SelectedDriver = driver;
  SetRiderModel(false);
}

void RaceCar::ShowGhostSkin() {
  m_GhostSkinTried = true;
  m_GhostApplied = ApplySkin("ghost");
  ApplyGhostSkinToRider();
}

void RaceCar::SetRiderModel(bool firstPerson) {
  auto* rider = dynamic_cast<IModelObject*>(GetDriver());
  if (!rider || m_GarageDrivers.empty()) return;
  const int count = static_cast<int>(m_GarageDrivers.size());
  int index = 0;
  if (IsAI()) {
    index = RaceRandom().IntInRange(0, count);
  } else {
    if (m_SelectedDriver < 0 || m_SelectedDriver >= count || !m_GarageDrivers[m_SelectedDriver].available) {
      m_SelectedDriver = 0;
    }
    index = m_SelectedDriver;
  }
  const GarageDriver& driver = m_GarageDrivers[static_cast<size_t>(index)];
  const std::string& mesh = firstPerson ? driver.fppMesh : IsAI() ? driver.aiMesh : driver.playerMesh;
  const std::string& skin = firstPerson ? driver.fppSkin : driver.skin;
  rider->SetMeshName(mesh.c_str());
  rider->LoadMesh();
  rider->SetSkinName(skin.c_str());
  rider->SetSkin();
  m_RiderMesh = rider;
  if (m_GhostApplied) ApplyGhostSkinToRider();
}

void RaceCar::SeatRiderForView() {
  using namespace race_car_rider;
  SetRiderModel(false);
  auto* rider = dynamic_cast<RaceCarDriver*>(GetDriver());
  if (!rider) return;
  const CarCameraOffRoad* camera = CamerasManagerKelvo::GetRaceCamera();
  if (camera && camera->GetTarget() == static_cast<IGSObject*>(this) && GetSoundDetail(false) == kFullSoundDetail) {
    rider->SetLocalPosition(vec3());
  }
  rider->AttachToVehicle();
}

bool RaceCar::SwitchToFirstPersonView() {
  if (!m_RiderSwapEnabled) return false;
  SeatRiderForView();
  // The race comes back to the first-person view after every cinematic too.
  if (CarCameraOffRoad* camera = CamerasManagerKelvo::GetRaceCamera()) {
    camera->m_ReturnView = CarCameraOffRoad::kFirstPersonView;
    camera->SetView(CarCameraOffRoad::kFirstPersonView);
  }
  return true;
}

// The change-camera key: the rider's own view flips between riding behind
// the quad and riding on it, and the race comes back to that view after a
// cinematic. A forced first-person race keeps its view.
void RaceCar::ToggleRaceView() {
  using namespace race_car_rider;
  CarCameraOffRoad* camera = CamerasManagerKelvo::GetRaceCamera();
  if (!camera || camera->GetTarget() != static_cast<IGSObject*>(this) || IsFirstPersonForced()) return;
  const int view = camera->GetRaceView() == CarCameraOffRoad::kFirstPersonView ? kChaseView : CarCameraOffRoad::kFirstPersonView;
  camera->m_ReturnView = view;
  camera->SetView(view);
  if (m_RiderSwapEnabled) SeatRiderForView();
  engine::run_report::Note(view == CarCameraOffRoad::kFirstPersonView ? "view changed to first person (on the quad)"
                                                                     : "view changed to chase (behind the quad)");
}

void RaceCar::ResetDriverForCamera() {
  if (!m_RiderSwapEnabled || race_car_rider::IsFirstPersonForced()) return;
  SeatRiderForView();
  CallMethodIn(&g_RaceCarSetTppCameraMethod, race_car_rider::kTppCameraDelay);
}

void RaceCar::SetTppCamera() {
  using namespace race_car_rider;
  // An intro begun since the rider was reseated keeps the camera.
  const CarCameraOffRoad* camera = CamerasManagerKelvo::GetRaceCamera();
  if (camera && !camera->IsIntroPlaying()) SetRaceView(IsFirstPersonForced() ? CarCameraOffRoad::kFirstPersonView : kChaseView);
  auto* rider = dynamic_cast<RaceCarDriver*>(GetDriver());
  DriverAnimGraph* graph = rider ? rider->GetAnimGraph() : nullptr;
  if (!graph) return;
  const int state = rider->GetAnimStateId();
  graph->SetState(state != RaceCarDriver::kNoState ? state : kRiderIdleState, 2, true);
}
