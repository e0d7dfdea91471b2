/*
 * Watches one drive-by at a time and plays a single pass sound for it. Start measures the camera
 * distance and, if the camera is near and not already receding, Activate has Update called
 * periodically through the script method. Update measures again and ends the watch when the sound
 * has been played, the camera is out of reach or the vehicle is gone. Start and Update share
 * m_CameraDistance and m_MovingAwayCount, both maintained by Measure.
 */
#include "race/Track/Sound/SpeedSoundObject.h"

#include "foundation/Math/MathHelpers.h"
#include "foundation/qrv_string.h"
#include "foundation/qrv_vector.h"
#include "games/RoriRUR/Game/Modules/BrimelModule.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "games/RoriRUR/Game/Sound/SoundSystem.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/level/base_camera.h"
#include "race/RaceCar/RaceCar.h"

CRTTIGameScript<SpeedSoundObject> SpeedSoundObject::s_RTTI("SpeedSoundObject", SpeedSoundObject::kClassId,
                                                           &SpeedSoundObject::RegisterFields,
                                                           &EditorRenderableObject::s_RTTI);

void SpeedSoundObject::RegisterFields() {
  RTTIFields<SpeedSoundObject> fields(s_RTTI);
  fields.Value<CRTTIFieldFloat>(&SpeedSoundObject::m_MinSpeed, "m_MinSpeed",
                                "f:EDIT;e:EDIT;c:SPEEDSOUNDOBJECT;d:Min speed to play sound (volume 0.5);");
  fields.Value<CRTTIFieldFloat>(&SpeedSoundObject::m_MaxSpeed, "m_MaxSpeed",
                                "f:EDIT;e:EDIT;c:SPEEDSOUNDOBJECT;d:Speed for max sound volume (volume 1.0);");
}

const CRTTIVoidMethod g_SpeedSoundObjectUpdateMethod(&SpeedSoundObject::s_RTTI, "Update",
                                                     &ScriptMethod<SpeedSoundObject, &SpeedSoundObject::Update>);

namespace {

// The vehicle may have left the level since it woke the object; only a live
// one is asked for its speed.
RaceCar* LiveVehicle(RaceCar* vehicle, int id) {
  if (!vehicle || !id) return nullptr;
  // Comparing the found object with the pointer also covers an id that now belongs to a different
  // object.
  return engine::ObjectManager().FindObjectByID(id) == static_cast<IGSObject*>(vehicle) ? vehicle : nullptr;
}

int IdOf(RaceCar* vehicle) { return vehicle ? vehicle->GetID() : 0; }

}  // namespace

SpeedSoundObject::SpeedSoundObject() {
  editorMeshName = "marker.msh";
  cRenderType = 0;
  editorMeshColor = vec3(0.0f, 1.0f, 0.01f);
}

void SpeedSoundObject::OnCreate() {
  EditorRenderableObject::OnCreate();
  // On any other kind of level this is null. Measure then leaves the distance at 100000, beyond
  // the reach of 1000, so Start never activates the object.
  m_Module = dynamic_cast<BrimelModule*>(GetLevel());
  ClearFlag(1u | 32u);
  SetFlag(4u);
  SetPhysicsType(0, nullptr, true);
}

void SpeedSoundObject::Start(IGSObject* vehicle) {
  if (m_Active) return;
  m_Vehicle = dynamic_cast<RaceCar*>(vehicle);
  m_VehicleId = IdOf(m_Vehicle);
  // Has to be read before Measure overwrites it. With 80 stored, a new distance of 90 or of
  // exactly 80 counts as receding, while 70 starts the watch.
  const float before = m_CameraDistance;
  Measure();
  // A camera already going away has had its pass: waking up now would play
  // the sound again for the same approach. Nor has one that has not moved
  // since the point last looked (a racer's call in the very frame of the
  // pass sound).
  const bool receding = m_MovingAwayCount > 0 || m_CameraDistance == before;
  m_MovingAwayCount = 0;
  if (m_CameraDistance <= kHearingReach && !receding) Activate();
}

void SpeedSoundObject::Activate() {
  m_Active = true;
  CallMethodEvery(&g_SpeedSoundObjectUpdateMethod, kWatchPeriod, 0.0f);
}

void SpeedSoundObject::Deactivate() {
  m_Active = false;
  m_MovingAwayCount = 0;
  DisableCallMethod(&g_SpeedSoundObjectUpdateMethod);
}

void SpeedSoundObject::Measure() {
  if (!m_Module) return;
  const IBaseCamera* camera = m_Module->GetMainCamera();
  const vec3 eye = camera ? camera->GetPosition() : vec3();
  // A camera at exactly the world origin is treated as no camera. The distance is then beyond the
  // hearing reach, and the moving-away count stays as it was.
  if (eye.x == 0.0f && eye.y == 0.0f && eye.z == 0.0f) {
    m_CameraDistance = kNoCameraDistance;
    return;
  }
  const float distance = (GetWorldPosition() - eye).Length();
  if (distance > m_CameraDistance) ++m_MovingAwayCount;
  m_CameraDistance = distance;
}

void SpeedSoundObject::Update() {
  RaceCar* vehicle = LiveVehicle(m_Vehicle, m_VehicleId);
  if (!vehicle) {
    m_Vehicle = nullptr;
    Deactivate();
    return;
  }
  const float speed = vehicle->GetSpeedKmh();
  Measure();
  // The count is not reset during a watch, so one step away from the camera is enough. A vehicle
  // too slow at that moment still triggers the sound if it exceeds m_MinSpeed before the camera is
  // out of reach.
  if (speed > m_MinSpeed && m_MovingAwayCount > 0) {
    SoundAttachToObject(this, kSoundName, false, LinearStep(m_MinSpeed, m_MaxSpeed, speed), -1.0f, 0,
                        SoundGroups::kEnvironmentSfx);
    Deactivate();
    return;
  }
  if (m_CameraDistance > kHearingReach) Deactivate();
}

void SpeedSoundObject::GetResourcesUsed(qrv::vector<qrv::string>& resources) const {
  resources.push_back(qrv::string(kSoundName));
}

void SpeedSoundObject::Save(ISaveFile* file) {
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  ControlObject::Save(&chunk);
  // Only a vehicle still in the level is written as a reference; a stale pointer is saved as none.
  SgSaveObjectRef(&chunk, LiveVehicle(m_Vehicle, m_VehicleId));
}

void SpeedSoundObject::Load(ISaveFile* file) {
  FileChunk chunk(SgOpenChunk(file));
  // A chunk with another id leaves the object unchanged. The reads below must keep the order in
  // which Save writes.
  if (chunk.GetID() != kSaveChunkId) return;
  ControlObject::Load(&chunk);
  m_Vehicle = dynamic_cast<RaceCar*>(SgLoadObjectRef(&chunk));
  // The id is taken from the loaded vehicle, because LiveVehicle accepts the pointer only together
  // with its matching id.
  m_VehicleId = IdOf(m_Vehicle);
}
