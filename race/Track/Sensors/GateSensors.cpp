/*
 * Implements two track sensors that reward a rider: collectable gates and boost feat zones. Both
 * can queue themselves on a racer as a pending sensor and finish the job in OnSensorHook. A gate
 * is collected there once the racer's path passes close enough to its centre; it then hides its
 * model, stays inactive until Reset and plays the next sound of a combo shared by the gates. A
 * feat zone usually grants its reward on entry, but a landing zone makes a human rider wait for
 * the touchdown.
 */
#include "race/Track/Sensors/GateSensors.h"

#include <algorithm>
#include <cmath>

#include "foundation/ScriptCache.h"
#include "games/GameEngine/EngineServices.h"
#include "games/GameEngine/GameClassLookup.h"
#include "games/RoriRUR/Game/Object/ModelObject.h"
#include "games/RoriRUR/Game/Sound/SoundSystem.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/level/level.h"
#include "race/Game/KelvoGame.h"
#include "scripting/LevelScript/Action.h"

namespace {

struct GateSharedState {
  GateChallengeSettings settings;
  bool settingsRead = false;
  // The sound combo runs across all gates.
  int comboIndex = 0;
  // Updated on each pick-up that plays a sound; PlayCollectSound measures the combo gap from it.
  float lastCollectTime = -1.0f;
};

GateSharedState& GateShared() {
  static GateSharedState state;
  return state;
}

void ReadGateChallengeSettings(GateChallengeSettings& settings) {
  ScriptRef root = LoadScript(sensor_Gate::kSettingsPath);
  for (ScriptRef key = root; key; key = key.Next()) {
    if (key.IsKeyword("CollectSound")) {
      // Sounds add up in script order, and that order is the order of the combo. The other keys
      // overwrite their value.
      settings.collectSounds.emplace_back(key.GetString(0).c_str());
    } else if (key.IsKeyword("CollectableMeshName")) {
      settings.collectableMeshName = key.GetString(0).c_str();
    } else if (key.IsKeyword("CollectableMeshColor")) {
      settings.collectableMeshColor = vec3(key.GetFloat(0), key.GetFloat(1), key.GetFloat(2));
    } else if (key.IsKeyword("CollectableRadius")) {
      settings.collectableRadius = key.GetFloat(0);
    } else if (key.IsKeyword("CollectableScale")) {
      settings.collectableScale = vec3(key.GetFloat(0), key.GetFloat(1), key.GetFloat(2));
    } else if (key.IsKeyword("CollectableOffset")) {
      settings.collectableOffset = vec3(key.GetFloat(0), key.GetFloat(1), key.GetFloat(2));
    } else if (key.IsKeyword("ComboModeTime")) {
      settings.comboModeTime = key.GetFloat(0);
    }
  }
  root.Release();
}

// The local player's racer, as the race mode names it; null for anything else.
ITrackRacer* AsLocalRacer(const ITrackRaceMode* mode, GameObject* object) {
  if (!IsPlayerVehicle(mode, object)) return nullptr;
  return dynamic_cast<ITrackRacer*>(object);
}

// Hides the mesh element by element and leaves the model object itself active, so Reset can bring
// it back by showing the same elements.
void HideAllElements(ModelObject* model) {
  for (int element = 0; element < model->GetElementsNumber(); ++element) {
    model->HideMeshElement(model->GetElementName(element), true);
  }
}

}  // namespace

// Projects the point onto the line, measured from the segment's middle, and clamps to the ends.
// From (0,0,0) to (10,0,0), the point (8,3,0) gives t = 3 within a half length of 5, so the
// distance is 3; for (14,3,0), t = 9 clamps to b and the distance is 5.
float DistancePointToSegment(const vec3& point, const vec3& a, const vec3& b) {
  const vec3 middle = (a + b) * 0.5f;
  vec3 direction = b - a;
  const float half = direction.Length() * 0.5f;
  direction.Normalize();
  const float t = Dot(direction, point - middle);
  // Starting at a covers both a point before the segment and a segment of zero length, where the
  // direction has no meaning.
  vec3 closest = a;
  if (half > 0.0f) {
    if (t >= half) {
      closest = b;
    } else if (t > -half) {
      closest = middle + direction * t;
    }
  }
  return (point - closest).Length();
}

// ---- sensor_Gate ----

CRTTIGameScript<sensor_Gate> sensor_Gate::s_RTTI("sensor_Gate", sensor_Gate::kClassId, &NoRTTIFields,
                                                 &sensor_TrackBoxWithAI::s_RTTI);

const GateChallengeSettings& sensor_Gate::GetSettings() {
  GateSharedState& shared = GateShared();
  if (!shared.settingsRead) {
    // Marked before reading, so an unsuccessful read is not repeated for each gate.
    shared.settingsRead = true;
    ReadGateChallengeSettings(shared.settings);
  }
  return shared.settings;
}

void sensor_Gate::ResetShared() { GateShared() = GateSharedState{}; }

// Loads the shared settings with the first gate constructed, ahead of any OnCreate.
sensor_Gate::sensor_Gate() { GetSettings(); }

void sensor_Gate::OnCreate() {
  sensor_TrackBoxWithAI::OnCreate();
  // An existing model is kept, so a second OnCreate does not make another one.
  if (!m_Model) {
    const GateChallengeSettings& settings = GetSettings();
    m_Model = dynamic_cast<ModelObject*>(CreateObject(&ModelObject::s_RTTI, false, nullptr));
    if (m_Model) {
      m_ModelId = m_Model->GetID();
      m_Model->SetMeshName(settings.collectableMeshName.c_str());
      m_Model->LoadMesh();
      m_Model->EnableRendering(true);
      m_Model->InitObject(this);
      m_Model->ClearFlag(kControlFlagCollision);
      m_Model->ActivateOnModule();
      const vec3& colour = settings.collectableMeshColor;
      m_Model->SetMeshAttribute(0, vec4(colour.x, colour.y, colour.z, 1.0f));
      // The pick-up hovers in the sensor, scaled with it; the offset is
      // taken in that scaled frame.
      const vec3 sensorScale = GetLocalScale();
      // Multiplied axis by axis, and the offset below uses the product: a sensor scale of 2 and a
      // collectable scale of 1.5 give 3, so an offset of 4 moves the model by 12 along the
      // sensor's own axis.
      const vec3 scale(sensorScale.x * settings.collectableScale.x, sensorScale.y * settings.collectableScale.y,
                       sensorScale.z * settings.collectableScale.z);
      mtx43 world = GetWorldMatrix();
      const vec3& offset = settings.collectableOffset;
      world.TranslateLocal(vec3(offset.x * scale.x, offset.y * scale.y, offset.z * scale.z));
      m_Model->SetWorldMatrix(world);
      m_Model->SetLocalScale(scale);
      m_Model->ActivateOnModule();
    }
  }
  m_Cooldown = 0.0f;
  // Set even when no model could be created; the gate can then still be collected.
  m_Active = true;
}

void sensor_Gate::OnDestroy() {
  // The level may have taken the model down first: it is found by its id.
  if (m_Model) engine::ObjectManager().DeleteObject(engine::ObjectManager().FindObjectByID(m_ModelId));
  m_Model = nullptr;
  m_Active = false;
  sensor_TrackBoxWithAI::OnDestroy();
}

// Entering the box only queues the gate; whether it is collected is decided in OnSensorHook. A
// gate already collected is not queued again.
void sensor_Gate::FireEnter(GameObject* object) {
  if (!m_Active) return;
  if (ITrackRacer* racer = AsLocalRacer(GetRaceMode(), object)) racer->AddPendingSensor(this);
}

// m_Active is not tested here, so leaving takes the gate off the racer's list whatever its state.
void sensor_Gate::FireLeave(GameObject* object) {
  if (ITrackRacer* racer = AsLocalRacer(GetRaceMode(), object)) racer->RemovePendingSensor(this);
}

void sensor_Gate::OnSensorHook(GameObject* object) {
  ITrackRaceMode* mode = GetRaceMode();
  ITrackRacer* racer = AsLocalRacer(mode, object);
  const auto* placed = dynamic_cast<const IControlObject*>(object);
  if (!racer || !placed) return;
  // Measures against the path since the previous position, so a fast racer cannot jump over the
  // gate. Moving from x = -30 to x = 30 past a gate 5 units to the side gives a distance of 5,
  // though both end points are over 30 away.
  const float distance = DistancePointToSegment(GetWorldPosition(), racer->GetPreviousPosition(),
                                                placed->GetWorldPosition());
  // The radius is exclusive: a pass at exactly collectableRadius does not collect.
  if (distance >= GetSettings().collectableRadius || !m_Active) return;
  // A mode without this interface is not told, but the gate is still hidden and its sound played.
  // m_Active is still true during the call.
  if (auto* challenge = dynamic_cast<ITrackGateChallenge*>(mode)) challenge->OnGateCollected(this);
  if (m_Model) HideAllElements(m_Model);
  m_Active = false;
  racer->RemovePendingSensor(this);
  PlayCollectSound();
}

// Each pick-up within comboModeTime of the last one plays the next sound, and the last sound
// repeats. With three sounds and a time of 2, pick-ups at 10, 11, 12 and 13 play sounds 0, 1, 2
// and 2; one at 16 starts again at 0.
void sensor_Gate::PlayCollectSound() {
  const GateChallengeSettings& settings = GetSettings();
  if (settings.collectSounds.empty()) return;
  GateSharedState& shared = GateShared();
  const float now = static_cast<float>(GetTime());
  if (shared.lastCollectTime + settings.comboModeTime < now) shared.comboIndex = 0;
  const int last = static_cast<int>(settings.collectSounds.size()) - 1;
  // comboIndex is one past the sound just played, so it must be clamped before it is used as an
  // index.
  shared.comboIndex = std::min(shared.comboIndex, last);
  SoundPlayEnvironment2D(settings.collectSounds[shared.comboIndex].c_str());
  ++shared.comboIndex;
  shared.lastCollectTime = now;
}

// Undoes a collection by showing the elements again and arming the gate; a gate that is still
// active is left alone.
void sensor_Gate::Reset() {
  if (!m_Model || m_Active) return;
  for (int element = 0; element < m_Model->GetElementsNumber(); ++element) {
    m_Model->HideMeshElement(m_Model->GetElementName(element), false);
  }
  m_Active = true;
}

void sensor_Gate::GetResourcesUsed(std::vector<std::string>& resources) const {
  const GateChallengeSettings& settings = GetSettings();
  resources.insert(resources.end(), settings.collectSounds.begin(), settings.collectSounds.end());
  resources.push_back(settings.collectableMeshName);
}

// ---- sensor_BoostFeat ----

CRTTIGameScript<sensor_BoostFeat> sensor_BoostFeat::s_RTTI("sensor_BoostFeat", sensor_BoostFeat::kClassId,
                                                           &sensor_BoostFeat::RegisterFields,
                                                           &sensor_TrackBoxWithAI::s_RTTI);

void sensor_BoostFeat::RegisterFields() {
  RTTIFields<sensor_BoostFeat> fields(s_RTTI);
  fields.EnumValue(&sensor_BoostFeat::m_SensorType, "m_SensorType", "f:EDIT;d:Sensor type;",
                   {{GATE, "EBoostFeatSensor::GATE", ""},
                    {FIRE_RING, "EBoostFeatSensor::FIRE_RING", ""},
                    {LANDING_ZONE, "EBoostFeatSensor::LANDING_ZONE", ""},
                    {ANTI_AIR, "EBoostFeatSensor::ANTI_AIR", ""},
                    {ACE_PLAY, "EBoostFeatSensor::ACE_PLAY", ""}});
  fields.Value<CRTTIFieldBool>(&sensor_BoostFeat::m_ForcedBoost, "m_ForcedBoost", "f:EDIT;d:Forced boost;")
      .Compress<bool>(4, false, true, 2, "bool");
  fields.Value<CRTTIFieldFloat>(&sensor_BoostFeat::m_ForcedBoostTime, "m_ForcedBoostTime",
                                "f:EDIT;d:Forced boost time;");
}

void sensor_BoostFeat::OnCreate() {
  switch (m_SensorType) {
    case LANDING_ZONE:
      m_FeatId = kFeatSniper;
      break;
    case ANTI_AIR:
      m_FeatId = kFeatAntiAir;
      break;
    case ACE_PLAY:
      m_FeatId = kFeatNone;
      break;
    // Gates and fire rings both end up here.
    default:
      m_FeatId = kFeatPro;
      break;
  }
  // Must come before the availability check, which hides the model found here.
  FindModel();
  if (m_SensorType == ACE_PLAY) CheckAcePlayAvailability();
  sensor_TrackBoxWithAI::OnCreate();
}

// Takes the model from the first enter action of the appear class whose cTarget is a ModelObject.
// The field is read through RTTI because the class is known here only by name.
void sensor_BoostFeat::FindModel() {
  CRTTI* appear = FindGameClass(track_faces::kAppearActionClassName);
  if (!appear) return;
  for (Action* action : cOnEnter) {
    if (!action || !action->GetRTTI()->FromClass(appear)) continue;
    const auto* field = dynamic_cast<const CRTTIFieldPtr*>(action->GetRTTI()->FindField("cTarget"));
    auto* model = field ? dynamic_cast<ModelObject*>(field->GetObject(action)) : nullptr;
    if (model) {
      m_Model = model;
      return;
    }
  }
}

// The zone is removed only if none of the early returns applies: it stays in a net game, in a
// listed race of kind 1 or 2, or when unlock 22 or 23 is stored.
void sensor_BoostFeat::CheckAcePlayAvailability() {
  IKelvoLogicRecord* record = KelvoGame::GetKelvoLogic();
  // Without a logic record (no career) the zone stays.
  if (!record) return;
  if (g_pGame && g_pGame->IsNetGame()) return;
  const auto* tournament = dynamic_cast<const ITrackTournament*>(KelvoGame::GetTournamentManager());
  if (tournament && (tournament->IsListedRace(2) || tournament->IsListedRace(1))) return;
  const auto* unlocks = dynamic_cast<const ITrackBoostFeatUnlocks*>(record);
  if (unlocks && (unlocks->IsBoostFeatUnlockStored(23) || unlocks->IsBoostFeatUnlockStored(22))) return;
  if (m_Model) m_Model->Disappear(nullptr);
  // Forgetting the model also keeps RespawnModel from making it appear again.
  m_Model = nullptr;
  Disable();
}

void sensor_BoostFeat::FireEnter(GameObject* object) {
  ITrackRaceMode* mode = GetRaceMode();
  IGSObject* vehicle = dynamic_cast<ITrackRacer*>(object) ? static_cast<IGSObject*>(object) : nullptr;
  // An object that is not a racer is replaced by the mode's local racer; without one the entry is
  // ignored.
  if (!vehicle && mode) vehicle = mode->GetLocalRacer();
  auto* racer = dynamic_cast<ITrackRacer*>(vehicle);
  if (!racer) return;
  const int type = mode ? mode->GetGameModeType() : -1;
  if (type == track_faces::kModeTimeAttack && mode->IsGhostRacer(vehicle)) return;
  if (type == track_faces::kModeStuntChallenge) {
    const float now = static_cast<float>(GetTime());
    const float until = racer->GetSensorCooldown(this);
    // The stored value is the time at which the zone opens again for this racer, so an earlier
    // entry returns before anything is set or granted.
    if (until > 0.0f && until > now) return;
    racer->SetSensorCooldown(this, now + kStuntRepeatSeconds);
  }
  // In this multiplayer mode only the local player's own vehicle is handled.
  if (type == track_faces::kModeFreeRaceMultiplayer && !IsPlayerVehicle(mode, vehicle)) return;
  racer->SetCurrentSensor(this);
  // AI riders get a landing zone's feat at once. A human rider already on the ground gets nothing
  // from it, since there is no landing to wait for.
  if (m_SensorType != LANDING_ZONE || racer->IsAI()) {
    Grant(vehicle, *racer);
  } else if (racer->IsAirborne()) {
    // The feat waits for the landing.
    racer->AddPendingSensor(this);
  }
  sensor_Track::FireEnterNoObject();
}

void sensor_BoostFeat::FireLeave(GameObject* object) {
  // A rider who entered another zone meanwhile keeps that one.
  auto* rider = dynamic_cast<ITrackRacer*>(object);
  if (rider && rider->GetCurrentSensor() == this) rider->SetCurrentSensor(nullptr);
  // Leaving the zone in the air loses a waiting landing.
  if (ITrackRacer* racer = AsLocalRacer(GetRaceMode(), object)) racer->RemovePendingSensor(this);
}

// The index is the zone's place in the level's list of such sensors and is kept after the first
// success. The -1 result is not kept, so a later call searches again.
int sensor_BoostFeat::GetSensorIndex() const {
  if (m_SensorIndex >= 0) return m_SensorIndex;
  const ILevel* level = GetLevel();
  if (!level) return -1;
  int index = 0;
  for (IGSObject* object : level->GetObjectsOfClass(&sensor_BoostFeat::s_RTTI)) {
    if (object == this) return m_SensorIndex = index;
    ++index;
  }
  return -1;
}

void sensor_BoostFeat::OnSensorHook(GameObject* object) {
  ITrackRacer* racer = AsLocalRacer(GetRaceMode(), object);
  // While the racer is airborne the zone stays pending; the first call after touchdown removes it
  // and grants the feat once.
  if (!racer || racer->IsAirborne()) return;
  racer->RemovePendingSensor(this);
  Grant(object, *racer);
}

void sensor_BoostFeat::Grant(IGSObject* vehicle, ITrackRacer& racer) {
  ITrackRaceMode* mode = GetRaceMode();
  // A forced boost replaces everything else: no feat, no badge event and no airborne gate count.
  if (m_ForcedBoost) {
    racer.AddForcedBoostTime(m_ForcedBoostTime);
    return;
  }
  const bool stunts = mode && mode->GetGameModeType() == track_faces::kModeStuntChallenge;
  if (m_SensorType == ACE_PLAY) {
    if (racer.IsSkillAvailable(2) || racer.IsSkillAvailable(1)) racer.AddPowerPlayLevel(1, false);
  } else if (m_FeatId != kFeatNone && racer.IsBoostFeatAvailable(m_FeatId) && !(racer.IsAI() && stunts)) {
    // The badge event is sent even if the mode has no feat manager to invoke the feat.
    if (mode) mode->OnRacerBadgeEvent(vehicle, m_SensorType);
    auto* manager = mode ? dynamic_cast<ITrackBoostFeatManager*>(mode->GetBoostFeatManager()) : nullptr;
    if (manager) manager->InvokeFeat(racer.GetBoostFeatClient(), m_FeatId, -1.0f);
  }
  // Counted apart from the feat, so a player's gate counts even when the feat itself was not
  // available.
  if (IsPlayerVehicle(mode, vehicle) && m_FeatId == kFeatPro) racer.CountAirborneGate();
}

void sensor_BoostFeat::Check() {
  sensor_TrackBoxWithAI::Check();
  RespawnModel();
}

// Brings back a hidden model once the local racer is near but outside the zone and the cooldown is
// over. A trigger at 20 with a cooldown of 5 allows it from 25 on.
void sensor_BoostFeat::RespawnModel() {
  if (!m_Model || m_Model->IsRenderable()) return;
  const ITrackRaceMode* mode = GetRaceMode();
  IGSObject* local = mode ? mode->GetLocalRacer() : nullptr;
  const auto* placed = dynamic_cast<const IControlObject*>(local);
  if (!placed) return;
  // Capped at kRacerSlots so that a larger field of racers cannot index past m_Slots.
  const int count = std::min(kRacerSlots, mode->GetRacerCount());
  for (int slot = 0; slot < count; ++slot) {
    // Slots follow the order in which racers were added, so the local racer's place in that order
    // selects its entry.
    if (mode->GetRacerInAddOrder(slot) != local) continue;
    const float now = static_cast<float>(GetTime());
    // Height is ignored, so a racer jumping high above the model still counts as near.
    const bool near = vec3::DistanceXZ(placed->GetWorldPosition(), m_Model->GetWorldPosition()) < kRespawnDistance;
    if (near && !m_Slots[slot].inside && now >= m_Slots[slot].lastTriggerTime + m_Cooldown) m_Model->Appear(nullptr);
    return;
  }
}
