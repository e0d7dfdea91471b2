/*
 * Tests one target against a sphere or cylinder and runs action lists when it crosses the edge.
 * OnCreate settles who is tested; the scheduled Check then compares the new inside state with the
 * stored one and hands a change to the fire methods, which all end in Fire. Fire needs a race mode
 * and a budget that is not spent, and StopWhenSpent ends the periodic check once nothing is left
 * to run. Two free functions stand beside the class: one finds the race mode, the other tells
 * whether a replay is playing.
 */
#include "race/Track/Sensors/TrackSensor.h"

#include <cmath>
#include <cstdint>

#include "games/GameEngine/EngineServices.h"
#include "games/GameEngine/GameClassLookup.h"
#include "games/RoriRUR/Game/Modules/BrimelModule.h"
#include "games/RoriRUR/Game/Modules/ModulePlayerPosition.h"
#include "games/RoriRUR/Game/Network/GameModes/GameMode.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "race/GameModes/GameModeKelvo.h"
#include "race/RaceCar/RaceCarCasts.h"
#include "platform/engine/level/level.h"
#include "scripting/LevelScript/Action.h"

CRTTIGameScript<sensor_Track> sensor_Track::s_RTTI("sensor_Track", sensor_Track::kClassId,
                                                   &sensor_Track::RegisterFields, &Sensor::s_RTTI);

void sensor_Track::RegisterFields() {
  RTTIFields<sensor_Track> fields(s_RTTI);
  CRTTI& actions = Action::s_RTTI;
  fields.EnumValue(&sensor_Track::cSide, "cSide", "f:EDIT;e:COMBO;c:SENSOR;",
                   {{kSidePlayer, "ESides::_PLAYER", ""},
                    {kSideTeamRed, "ESensorType::_NET_TEAM_RED", ""},
                    {kSideTeamBlue, "ESensorType::_NET_TEAM_BLUE", ""}});
  fields.Pointer<ControlObject>(&sensor_Track::cObject, ControlObject::s_RTTI, "cObject",
                                "f:EDIT;e:BROWSE_OBJECT|ADVANCED;c:SENSOR;")
      .Compress<int>(1, -1, 1000, 0, "int");
  fields.Pointers<ActionList, Action>(&sensor_Track::cOnEnter, actions, "cOnEnter", "f:EDIT;e:EXPANDABLE;c:SENSOR;");
  fields.Pointers<ActionList, Action>(&sensor_Track::cOnLeave, actions, "cOnLeave", "f:EDIT;e:EXPANDABLE;c:SENSOR;");
  fields.Pointers<ActionList, Action>(&sensor_Track::cOnInit, actions, "cOnInit", "f:EDIT;e:EXPANDABLE;c:SENSOR;");
  fields.Value<CRTTIFieldInt>(&sensor_Track::nOnEnterTimes, "nOnEnterTimes", "f:EDIT;e:EDIT;c:SENSOR;");
  fields.Value<CRTTIFieldInt>(&sensor_Track::nOnLeaveTimes, "nOnLeaveTimes", "f:EDIT;e:EDIT;c:SENSOR;");
  fields.Value<CRTTIFieldFloat>(&sensor_Track::m_WalletForInvoking, "m_WalletForInvoking",
                                "f:EDIT;e:EDIT|ADVANCED;c:SENSOR;");
}

// The schedule itself is Sensor's; this makes "Check" a method of the class too.
const CRTTIVoidMethod g_TrackSensorCheckMethod(&sensor_Track::s_RTTI, "Check",
                                               &ScriptMethod<sensor_Track, &sensor_Track::Check>);

// Asks the mode of the object's own level module first and falls back to the current game mode
// when that one is missing or is neither accepted type. A null object is allowed and goes straight
// to the fallback. The result can be null, so callers must check it.
ITrackRaceMode* FindTrackRaceMode(const IGSObject* object) {
  auto* module = object ? dynamic_cast<BrimelModule*>(object->GetLevel()) : nullptr;
  IGSObject* mode = module ? module->GetCurrentGameMode() : nullptr;
  if (!dynamic_cast<ITrackRaceMode*>(mode) && !dynamic_cast<GameModeKelvo*>(mode)) mode = CurrentGameMode();
  // The race game's own mode answers through its link; other modes (tests)
  // may speak the sensors' interface themselves.
  if (auto* race = dynamic_cast<GameModeKelvo*>(mode)) return race->GetTrackRaceMode();
  return dynamic_cast<ITrackRaceMode*>(mode);
}

bool IsReplayPlayingBack() {
  // Every racer, rider and wheel asks this several times a frame. Which object
  // is the replay changes only with the object set (or another class table),
  // so the name is looked up again only then; whether it plays is asked live.
  struct SKnown {
    bool valid = false;
    uint64_t generation = 0;
    const IClassLookup* lookup = nullptr;
    const ITrackReplay* replay = nullptr;
  };
  static SKnown known;
  const uint64_t now = race_casts::ObjectGeneration();
  // The valid flag forces the first lookup, since the initial generation 0 and null lookup could
  // match real values. A failed search is stored as well: a null replay stays the answer until the
  // object set or the class table changes.
  if (!known.valid || known.generation != now || known.lookup != g_pClassLookup) {
    known = {true, now, g_pClassLookup,
             dynamic_cast<const ITrackReplay*>(FindLiveObjectOfClass(track_faces::kReplayClassName))};
  }
  return known.replay && known.replay->IsPlayingBack();
}

void sensor_Track::OnCreate() {
  Sensor::OnCreate();
  // A placed object wins over cSide, and m_Module stays null in that case. With no object and an
  // unknown cSide the state stays kSideNobody, and the first enabled Check on the authority takes
  // the sensor off the schedule.
  if (cObject) {
    m_SideState = kSideObject;
    return;
  }
  m_Module = dynamic_cast<IModulePlayerPosition*>(GetLevel());
  if (cSide == kSidePlayer || cSide == kSideTeamBlue || cSide == kSideTeamRed) m_SideState = cSide;
}

// The start list runs without a budget and without asking for a race mode, unlike the enter and
// leave lists.
void sensor_Track::OnActivateOnModule() {
  if (!cOnInit.empty()) RunActionChain(cOnInit);
}

vec3 sensor_Track::GetPlayerPosition() const { return m_Module ? m_Module->GetPlayerPosition() : vec3(); }

GameObject* sensor_Track::GetPlayerVehicleObject() const {
  return m_Module ? dynamic_cast<GameObject*>(m_Module->GetPlayerVehicleObject()) : nullptr;
}

// Dividing by the scale lets the box tests use unscaled extents: with a scale of 2, a point 3
// units along x becomes 1.5, so a half extent of 1.5 reaches 3 units in the world. The scale
// components are divisors and must not be zero.
vec3 sensor_Track::ToSensorSpace(const vec3& point) const {
  const vec3 local = PointWorldToLocal(point);
  const vec3 scale = GetLocalScale();
  return vec3(local.x / scale.x, local.y / scale.y, local.z / scale.z);
}

// Compares squares to avoid a root. The surface belongs to the sphere: with m_RadiusSquared at 25,
// a point exactly 5 away is inside.
bool sensor_Track::IsPointInside(const vec3& point) {
  const vec3 offset = point - GetWorldPosition();
  const float distanceSquared = Dot(offset, offset);
  // Written so that a NaN distance counts as outside.
  return distanceSquared <= m_RadiusSquared;
}

void sensor_Track::Check() {
  const ILevel* level = GetLevel();
  // Only the level with the authority role evaluates the sensor, so other roles neither fire nor
  // change the inside flag.
  if (!level || level->GetRole() != kRoleAuthority) return;
  if (!bEnabled) return;
  bool inside = false;
  switch (m_SideState) {
    case kSideObject:
      inside = cObject && IsPointInside(cObject->GetWorldPosition());
      break;
    case kSidePlayer:
      inside = m_Module && IsPointInside(m_Module->GetPlayerPosition());
      break;
    case kSideTeamBlue:
    case kSideTeamRed:
      // Team sensors belong to network games; single player has no teams.
      if (!g_pGame || !g_pGame->IsNetGame()) {
        DisableCallMethod(&g_SensorCheckMethod);
        return;
      }
      break;
    default:
      DisableCallMethod(&g_SensorCheckMethod);
      return;
  }
  if (inside && !m_InsideFlag) FireEnterNoObject();
  // An enter action switched the sensor off: this check ends here.
  if (!bEnabled) return;
  // The return above leaves m_InsideFlag as it was before the entry. If the sensor is enabled
  // again while the target is still inside, the next check sees a new entry.
  if (!inside && m_InsideFlag) FireLeaveNoObject();
  m_InsideFlag = inside;
  StopWhenSpent();
}

// Runs one list against its budget. The fired flag is set even for an empty list, but an empty
// list costs nothing. A budget of 2 goes to 1, then 0, and the third call is refused at the top.
void sensor_Track::Fire(const ActionList& actions, int& budget, bool& fired, GameObject* object, bool withObject) {
  if (!GetRaceMode() || budget == 0) return;
  fired = true;
  if (actions.empty()) return;
  if (withObject) {
    RunActionChainWithParam(actions, object);
  } else {
    RunActionChain(actions);
  }
  // Counted down after the actions have run. The test leaves negative, unlimited budgets alone and
  // keeps a 0 from turning into -1, which would mean unlimited.
  if (budget > 0) --budget;
}

// The two enter variants share one budget and one flag, and the two leave variants another pair,
// so firing with or without an object spends the same count.
void sensor_Track::FireEnter(GameObject* object) { Fire(cOnEnter, nOnEnterTimes, m_Entered, object, true); }
void sensor_Track::FireEnterNoObject() { Fire(cOnEnter, nOnEnterTimes, m_Entered, nullptr, false); }
void sensor_Track::FireLeave(GameObject* object) { Fire(cOnLeave, nOnLeaveTimes, m_Left, object, true); }
void sensor_Track::FireLeaveNoObject() { Fire(cOnLeave, nOnLeaveTimes, m_Left, nullptr, false); }

// A list can still run only if it has both actions and budget. A sensor with two empty lists
// therefore leaves the schedule at the end of its first full check.
void sensor_Track::StopWhenSpent() {
  const bool canEnter = nOnEnterTimes != 0 && !cOnEnter.empty();
  const bool canLeave = nOnLeaveTimes != 0 && !cOnLeave.empty();
  if (!canEnter && !canLeave) DisableCallMethod(&g_SensorCheckMethod);
}

void sensor_Track::Save(ISaveFile* file) {
  Sensor::Save(file);
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  chunk.GetChunk()->WriteBool(m_InsideFlag);
  chunk.GetChunk()->WriteInt(nOnEnterTimes);
  chunk.GetChunk()->WriteInt(nOnLeaveTimes);
}

// Reads in exactly the order Save writes; a change to one needs the same change in the other. With
// a different chunk id the flag and budgets keep their present values.
void sensor_Track::Load(ISaveFile* file) {
  Sensor::Load(file);
  FileChunk chunk(SgOpenChunk(file));
  if (chunk.GetID() != kSaveChunkId) return;
  m_InsideFlag = chunk.GetChunk()->ReadBool();
  nOnEnterTimes = chunk.GetChunk()->ReadInt();
  nOnLeaveTimes = chunk.GetChunk()->ReadInt();
}

// ---- sensor_TrackCylinder ----

CRTTIGameScript<sensor_TrackCylinder> sensor_TrackCylinder::s_RTTI("sensor_TrackCylinder",
                                                                   sensor_TrackCylinder::kClassId,
                                                                   &sensor_TrackCylinder::RegisterFields,
                                                                   &sensor_Track::s_RTTI);

void sensor_TrackCylinder::RegisterFields() {
  RTTIFields<sensor_TrackCylinder> fields(s_RTTI);
  fields.Value<CRTTIFieldFloat>(&sensor_TrackCylinder::fMaxHeight, "fMaxHeight", "f:EDIT;e:EDIT;c:SENSOR;");
  fields.Value<CRTTIFieldFloat>(&sensor_TrackCylinder::fMinHeight, "fMinHeight", "f:EDIT;e:EDIT;c:SENSOR;");
}

// Height is measured from the sensor's centre, not from the ground. The wall itself is outside
// here, while the sphere test counts its surface as inside.
bool sensor_TrackCylinder::IsPointInside(const vec3& point) {
  const vec3 centre = GetWorldPosition();
  const float dx = point.x - centre.x;
  const float dz = point.z - centre.z;
  return dx * dx + dz * dz < m_RadiusSquared && IsWithinHeight(point.y - centre.y);
}

// With fMinHeight 0 and fMaxHeight -1 only the lower limit counts: 5 passes and -0.5 fails. When
// set, both limits are inclusive.
bool sensor_TrackCylinder::IsWithinHeight(float height) const {
  // Only exactly -1 means no limit; a NaN height meets no limit.
  const bool hasMax = fMaxHeight != -1.0f;
  const bool hasMin = fMinHeight != -1.0f;
  if (hasMax && hasMin) return fMinHeight <= height && height <= fMaxHeight;
  if (hasMax) return height <= fMaxHeight;
  if (hasMin) return height >= fMinHeight;
  return true;
}
