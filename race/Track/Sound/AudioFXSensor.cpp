/*
 * Turns the global audio effects on and off as the local player moves through a group of boxes.
 * The coordinator does the work: its Check asks the group's members whether the player is inside,
 * compares the answer with the previous one, and on a change fires the enter or leave method.
 * Other zones share the same effect state, so GetCurrentAudioFX is read before anything is set.
 * Saving or destroying a coordinator also resets its effects.
 */
#include "race/Track/Sound/AudioFXSensor.h"

#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "games/RoriRUR/Game/Sound/AudioEffects.h"
#include "games/RoriRUR/Game/Sound/AudioFXBeing.h"
#include "race/GameModes/GameModeKelvo.h"
#include "race/RaceCar/RaceCar.h"
#include "race/Track/Sensors/TrackSensorBox.h"
#include "scripting/LevelScript/Action.h"

namespace audio_fx_sensor {

// Null without a race mode or a player vehicle, or when the vehicle is not a RaceCar, so callers
// test the result.
RaceCar* PlayerCar() {
  GameModeKelvo* mode = CurrentRaceMode();
  return mode ? dynamic_cast<RaceCar*>(mode->GetPlayerVehicle()) : nullptr;
}

}  // namespace audio_fx_sensor

CRTTIGameScript<sensor_AudioFX> sensor_AudioFX::s_RTTI("sensor_AudioFX", sensor_AudioFX::kClassId,
                                                       &sensor_AudioFX::RegisterFields, &sensor_Track::s_RTTI);

void sensor_AudioFX::RegisterFields() {
  using S = sensor_AudioFX;
  RTTIFields<S> fields(s_RTTI);
  fields.Value<CRTTIFieldFloat>(&S::fMaxObjectVelocity, "fMaxObjectVelocity",
                                "f:EDIT;e:EDIT|ADVANCED;c:SENSOR;d:Max movement per second (for teleportation "
                                "purposes);");
  fields.Value<CRTTIFieldBool>(&S::m_IsCoordinator, "m_IsCoordinator",
                               "f:EDIT;d:Is this sensor a one and only coordintor;c: SENSOR AUDIOFX;")
      .Compress<bool>(4, false, true, 2);
  fields.Value<CRTTIFieldBool>(&S::m_EchoEnable, "m_EchoEnable", "f:EDIT;d:;c: ECHO;").Compress<bool>(4, false, true, 2);
  fields.Value<CRTTIFieldFloat>(&S::m_EchoFeedback, "m_EchoFeedback", "f:EDIT;d:;c: ECHO;");
  fields.Value<CRTTIFieldFloat>(&S::m_EchoDelay, "m_EchoDelay", "f:EDIT;d:;c: ECHO;");
  fields.Value<CRTTIFieldFloat>(&S::m_EchoPower, "m_EchoPower", "f:EDIT;d:;c: ECHO;");
  // The two categories are crossed as the level editor has always shown them.
  fields.Value<CRTTIFieldFloat>(&S::m_Mute, "m_Mute", "f:EDIT;d:;c: LOPASS;");
  fields.Value<CRTTIFieldFloat>(&S::m_Lopass, "m_Lopass", "f:EDIT;d:;c: MUTE;");
  fields.Value<CRTTIFieldBool>(&S::m_ReverbEnable, "m_ReverbEnable", "f:EDIT;d:;c: REVERB;")
      .Compress<bool>(4, false, true, 2);
  fields.Value<CRTTIFieldFloat>(&S::m_ReverbPower, "m_ReverbPower", "f:EDIT;d:;c: REVERB;");
  fields.EnumValue(&S::m_ReverbPreset, "m_ReverbPreset", "f:EDIT;d:Preset;c:REVERB;",
                   {{9, "EReverbPreset::Cave", ""},
                    {18, "EReverbPreset::Mountains", ""},
                    {8, "EReverbPreset::ConcertHall", ""},
                    {16, "EReverbPreset::Forest", ""},
                    {1, "EReverbPreset::Generic", ""},
                    {0, "EReverbPreset::Default", ""}});
  fields.Pointers<qrv::vector<sensor_AudioFX*>, sensor_AudioFX>(
      &S::m_SensorGroup, s_RTTI, "m_SensorGroup",
      "f:EDIT;d:Sensor list for this coordinator;e:EXPANDABLE|BROWSE_OBJECT;c:COORDINATOR LIST;");
  // Hiding does not switch these off: nOnEnterTimes and nOnLeaveTimes still decide whether
  // m_Entered and m_Left get set.
  for (const char* hidden : {"cSide", "cOnEnter", "cOnLeave", "nOnEnterTimes", "nOnLeaveTimes"}) {
    s_RTTI.HideField(hidden);
  }
}

sensor_AudioFX::sensor_AudioFX() {
  editorMeshName = qrv::string("SensorBox.msh");
  cOnEnter.push_back(nullptr);
  cOnLeave.push_back(nullptr);
  // A coordinator counts its own box as part of the zone, so one with no other members still
  // works.
  m_SensorGroup.push_back(this);
}

// A disabled member contains nothing, which takes its box out of the zone without a change to the
// group.
bool sensor_AudioFX::IsPointInside(const vec3& point) {
  return bEnabled && track_box::ContainsPoint(m_BoxCentre, m_BoxHalfExtents, ToSensorSpace(point));
}

void sensor_AudioFX::Check() {
  if (!m_IsCoordinator || !bEnabled || m_SideState != kSidePlayer) return;
  const vec3 player = GetPlayerPosition();
  // The group's boxes are one zone: moving from one into another is no leave.
  for (sensor_AudioFX* member : m_SensorGroup) {
    if (!member) continue;
    // The first hit ends the loop, or a later member would overwrite it: with the player only in
    // the second of three boxes, the flag goes false, then true, and stops there.
    m_Inside = member->IsPointInside(player);
    if (m_Inside) break;
  }
  // Only a change counts: false then true enters, true then false leaves, and true twice does
  // nothing.
  const bool enter = m_Inside && !m_PreviousInside;
  const bool leave = !m_Inside && m_PreviousInside;
  m_PreviousInside = m_Inside;
  if (enter) FireEnterNoObject();
  if (leave && bEnabled) FireLeaveNoObject();
}

void sensor_AudioFX::FireEnterNoObject() {
  if (nOnEnterTimes != 0) m_Entered = true;
  if (!m_IsCoordinator) return;
  if (RaceCar* car = audio_fx_sensor::PlayerCar()) car->SetSoundZoneSensor(this);
  // Without a current effects object nothing counts as on, and whatever this zone uses is set. A
  // level of 0 means the zone does not use mute or low-pass. With m_Mute at 0.5 and a mute of 0.2
  // already on, 0.2 stays.
  AudioFXBeing* now = GetCurrentAudioFX();
  // An effect another zone switched on stays as that zone set it.
  if (m_EchoEnable && !(now && now->IsEchoEnabled())) AudioFXSetEcho(true, m_EchoFeedback, m_EchoDelay, m_EchoPower);
  if (m_Mute > 0.0f && !(now && now->GetMute() > 0.0f)) AudioFXSetMute(m_Mute);
  if (m_Lopass > 0.0f && !(now && now->GetLopass() > 0.0f)) AudioFXSetLopass(m_Lopass);
  if (m_ReverbEnable && !(now && now->IsReverbEnabled())) AudioFXSetReverb(true, m_ReverbPreset, m_ReverbPower);
}

void sensor_AudioFX::FireLeaveNoObject() {
  if (nOnLeaveTimes != 0) m_Left = true;
  if (!m_IsCoordinator) return;
  if (RaceCar* car = audio_fx_sensor::PlayerCar()) car->SetSoundZoneSensor(nullptr);
  ResetEffects();
}

void sensor_AudioFX::ResetEffects() {
  if (!m_IsCoordinator) return;
  AudioFXBeing* now = GetCurrentAudioFX();
  if (!now) return;
  if (m_EchoEnable && now->IsEchoEnabled()) AudioFXSetEcho(false, 0.0f, 0.0f, 0.0f);
  if (m_Mute > 0.0f && now->GetMute() > 0.0f) AudioFXSetMute(0.0f);
  if (m_Lopass > 0.0f && now->GetLopass() > 0.0f) AudioFXSetLopass(0.0f);
  if (m_ReverbEnable && now->IsReverbEnabled()) AudioFXSetReverb(false, 0, 0.0f);
}

void sensor_AudioFX::OnDestroy() {
  // The effects are global and would otherwise outlive the zone that set them.
  ResetEffects();
  sensor_Track::OnDestroy();
}

void sensor_AudioFX::Save(ISaveFile* file) {
  sensor_Track::Save(file);
  {
    FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
    if (chunk) {
      // Load reads the two flags in this same order, so the writes cannot be swapped on their own.
      chunk.GetChunk()->WriteBool(m_PreviousInside);
      chunk.GetChunk()->WriteBool(m_Inside);
    }
  }
  ResetEffects();
}

void sensor_AudioFX::Load(ISaveFile* file) {
  sensor_Track::Load(file);
  FileChunk chunk(SgOpenChunk(file));
  // Without this zone's chunk both flags keep their present values.
  if (chunk.GetID() != kSaveChunkId) return;
  m_PreviousInside = chunk.GetChunk()->ReadBool();
  m_Inside = chunk.GetChunk()->ReadBool();
}
