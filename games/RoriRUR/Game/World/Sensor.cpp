/*
 * Schedules a repeated Check for derived sensors, works out their radius and saves their switch
 * and latches. OnCreate starts the timer, and the timer goes on while the sensor is disabled:
 * bEnabled is only a flag, so a Check that should respect it must read it.
 */
#include "games/RoriRUR/Game/World/Sensor.h"

#include <algorithm>

#include "foundation/Random.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"

CRTTIInterface IEnterLeave::s_RTTI("IEnterLeave");

CRTTIAbstract<Sensor> Sensor::s_RTTI("Sensor", Sensor::kClassId, &Sensor::RegisterFields,
                                     &EditorRenderableObject::s_RTTI);

void Sensor::RegisterFields() {
  RTTIFields<Sensor> fields(s_RTTI);
  fields.Interface(iact_EnableDisable::s_RTTI);
  fields.Interface(IEnterLeave::s_RTTI);
  fields.Value<CRTTIFieldFloat>(&Sensor::fCheckInterval, "fCheckInterval", "f:EDIT;e:EDIT|ADVANCED;c:SENSOR;");
  fields.Value<CRTTIFieldBool>(&Sensor::bEnabled, "bEnabled", "f:EDIT;e:CHECKBOX;c:SENSOR;")
      .Compress<bool>(4, false, true, 2, "bool");
}

// Like a trigger, a sensor asks who is inside now: once a frame is enough.
const CRTTIVoidMethod g_SensorCheckMethod(&Sensor::s_RTTI, "Check", &ScriptMethod<Sensor, &Sensor::Check>,
                                          EMethodPacing::OncePerFrame);

Sensor::Sensor() { editorMeshName = qrv::string("dot.msh"); }

void Sensor::OnCreate() {
  EditorRenderableObject::OnCreate();
  SetMarks(SaveMarks::kSaveable);
  // A random phase, so that many sensors of one interval do not all check
  // in the same frame.
  CallMethodEvery(&g_SensorCheckMethod, fCheckInterval, RandomFloat(fCheckInterval));
  const vec3 scale = GetLocalScale();
  // A scale of (2, 3, 1) gives a radius of 300 and a square of 90000; z plays no part. Scaling the
  // object later does not change either value.
  m_Radius = std::max(scale.x, scale.y) * 100.0f;
  m_RadiusSquared = m_Radius * m_Radius;
}

void Sensor::Save(ISaveFile* file) {
  ControlObject::Save(file);
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  chunk.GetChunk()->WriteBool(bEnabled);
  chunk.GetChunk()->WriteBool(m_Entered);
  chunk.GetChunk()->WriteBool(m_Left);
}

void Sensor::Load(ISaveFile* file) {
  ControlObject::Load(file);
  FileChunk chunk(SgOpenChunk(file));
  // With another chunk id the three flags keep their present values. The reads below must stay in
  // the order Save writes them.
  if (chunk.GetID() != kSaveChunkId) return;
  bEnabled = chunk.GetChunk()->ReadBool();
  m_Entered = chunk.GetChunk()->ReadBool();
  m_Left = chunk.GetChunk()->ReadBool();
}
