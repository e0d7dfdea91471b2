/*
 * Writes what the sensors and actions do to the race as lines of text in one shared log, which
 * tests then count or compare. The race mode enters itself in the module when created, and the
 * module finds the local racer, and through it the player position, by asking the current mode.
 * Racers and checkpoints are looked up in the level at each call instead of being stored. A racer
 * moves in its frame step, and its post-update runs the pending sensors before the old position is
 * replaced. The log outlives a level, so fixtures have to clear it.
 */
#include "TrackTestClasses.h"

#include <algorithm>

#include "games/RoriRUR/Game/World/Sensor.h"
#include "platform/engine/level/level.h"
#include "race/Track/Sensors/ArenaGateSensor.h"
#include "race/Track/Sensors/TrackSensor.h"

namespace track_test {

// Created at first use and returned by reference, so callers can append to it and clear it.
std::vector<std::string>& TrackLog() {
  static std::vector<std::string> log;
  return log;
}

// Counts whole entries that match exactly, not parts of them.
size_t CountLogged(const std::string& entry) {
  return static_cast<size_t>(std::count(TrackLog().begin(), TrackLog().end(), entry));
}

namespace {

// A null object becomes "nobody", the word tests look for when an action ran without an
// instigator.
std::string NameOf(const IGSObject* object) { return object ? object->GetName() : "nobody"; }

template <typename T>
std::vector<IGSObject*> LevelObjectsOf(const IGSObject* owner) {
  std::vector<IGSObject*> found;
  const ILevel* level = owner->GetLevel();
  // An object that is in no level yields an empty list.
  if (!level) return found;
  for (IGSObject* object : level->GetObjectsOfClass(&T::s_RTTI)) found.push_back(object);
  // Sorting by id makes an index mean the same racer or checkpoint at each call, whatever order
  // the level returns them in.
  std::sort(found.begin(), found.end(), [](IGSObject* a, IGSObject* b) { return a->GetID() < b->GetID(); });
  return found;
}

}  // namespace

// ---- module ----

CRTTIGameScript<TrackTestModule> TrackTestModule::s_RTTI("TrackTestModule", 0x2FB01, &NoRTTIFields,
                                                         &BrimelModule::s_RTTI);

// Falls back to a default vec3 when there is no race mode or no local racer.
vec3 TrackTestModule::GetPlayerPosition() {
  const auto* racer = dynamic_cast<const IControlObject*>(GetPlayerVehicleObject());
  return racer ? racer->GetWorldPosition() : vec3();
}

// Asks for the interface, not the class, so any current mode that implements ITrackRaceMode will
// do.
IGSObject* TrackTestModule::GetPlayerVehicleObject() {
  const auto* mode = dynamic_cast<const ITrackRaceMode*>(GetCurrentGameMode());
  return mode ? mode->GetLocalRacer() : nullptr;
}

// ---- race mode ----

CRTTIGameScript<TrackTestRaceMode> TrackTestRaceMode::s_RTTI("TrackTestRaceMode", 0x2FB02, &NoRTTIFields,
                                                             &GameObject::s_RTTI);

void TrackTestRaceMode::OnCreate() {
  GameObject::OnCreate();
  // Outside a BrimelModule the cast gives null and the mode stays unregistered.
  if (auto* module = dynamic_cast<BrimelModule*>(GetLevel())) module->SetCurrentGameMode(this);
}

void TrackTestRaceMode::OnDestroy() {
  auto* module = dynamic_cast<BrimelModule*>(GetLevel());
  // Clears the entry only if it is still this mode, so a mode set later is not thrown out. This
  // happens before the base class tears the object down.
  if (module && module->GetCurrentGameMode() == this) module->SetCurrentGameMode(nullptr);
  GameObject::OnDestroy();
}

std::vector<IGSObject*> TrackTestRaceMode::Racers() const { return LevelObjectsOf<TrackTestRacer>(this); }
std::vector<IGSObject*> TrackTestRaceMode::PathPoints() const { return LevelObjectsOf<TrackTestCheckPoint>(this); }

// The name decides, not bAI; a level without a racer called "Player" has no local racer.
IGSObject* TrackTestRaceMode::GetLocalRacer() const {
  for (IGSObject* racer : Racers()) {
    if (NameOf(racer) == "Player") return racer;
  }
  return nullptr;
}

// at() throws for an index outside the list, and a negative one turns into a huge unsigned value
// and throws too.
IGSObject* TrackTestRaceMode::GetRacerInAddOrder(int index) const { return Racers().at(static_cast<size_t>(index)); }

bool TrackTestRaceMode::IsGhostRacer(const IGSObject* racer) const { return NameOf(racer) == ghostName; }

void TrackTestRaceMode::OnArenaGatePassed(IGSObject* racer, sensor_ArenaGate* gate) {
  TrackLog().push_back("arena " + NameOf(gate) + " by " + NameOf(racer));
}

void TrackTestRaceMode::OnRacerBadgeEvent(IGSObject* racer, int sensorType) {
  TrackLog().push_back("badge " + std::to_string(sensorType) + " by " + NameOf(racer));
}

// The gate's name is left out, so all collected gates give the same entry and can be counted
// together.
void TrackTestRaceMode::OnGateCollected(sensor_Gate* gate) {
  (void)gate;
  TrackLog().push_back("gate collected");
}

// Only the sign of the duration reaches the log: below zero is "own time", zero and above is
// "timed".
void TrackTestRaceMode::InvokeFeat(IGSObject* client, int featId, float duration) {
  TrackLog().push_back("feat " + std::to_string(featId) + " to " + NameOf(client) +
                       (duration < 0.0f ? " own time" : " timed"));
}

// ---- racer ----

CRTTIGameScript<TrackTestRacer> TrackTestRacer::s_RTTI("TrackTestRacer", 0x2FB03, &TrackTestRacer::RegisterFields,
                                                       &ControlObject::s_RTTI);

// These two can be set in the level file; the racer's other public fields are set from C++ only.
void TrackTestRacer::RegisterFields() {
  RTTIFields<TrackTestRacer> fields(s_RTTI);
  fields.Value<CRTTIFieldBool>(&TrackTestRacer::bAI, "bAI", "");
  fields.Value<CRTTIFieldVec3>(&TrackTestRacer::vVelocity, "vVelocity", "");
}

void TrackTestRacer::OnCreate() {
  ControlObject::OnCreate();
  SetMarks(SaveMarks::kSaveable);
  // Starts at the place where the racer stands, so the first sensor hook does not see a jump from
  // the origin.
  previous = GetWorldPosition();
  RegisterFrameHandler(1);
}

void TrackTestRacer::OnFrame() {
  // A racer without velocity is left alone and stays where a test put it.
  if (vVelocity == vec3()) return;
  SetWorldPosition(GetWorldPosition() + vVelocity * GetTimeDelta());
}

void TrackTestRacer::OnPostUpdate() {
  // Works on a copy because a hook may add or remove pending sensors while the loop runs. A sensor
  // removed by an earlier hook is still called in this round, and one added now waits for the
  // next.
  sensor_Track* held[4];
  std::copy(std::begin(pending), std::end(pending), held);
  for (sensor_Track* sensor : held) {
    if (sensor) sensor->OnSensorHook(this);
  }
  // Must come after the hooks, which can then compare the previous position with the current one.
  previous = GetWorldPosition();
}

// Takes the first empty slot and logs only when one was found. With all four in use, the sensor is
// not kept. A sensor added twice takes two slots.
void TrackTestRacer::AddPendingSensor(sensor_Track* sensor) {
  for (sensor_Track*& entry : pending) {
    if (!entry) {
      entry = sensor;
      TrackLog().push_back(std::string("pending ") + sensor->GetName() + " in " + GetName());
      return;
    }
  }
}

// Empties the first matching slot without moving the others; the gap is filled by a later add. An
// unknown sensor changes nothing.
void TrackTestRacer::RemovePendingSensor(sensor_Track* sensor) {
  for (sensor_Track*& entry : pending) {
    if (entry == sensor) {
      entry = nullptr;
      return;
    }
  }
}

int TrackTestRacer::PendingCount() const {
  return static_cast<int>(std::count_if(std::begin(pending), std::end(pending), [](auto* s) { return s != nullptr; }));
}

// A sensor without an entry counts as having no cooldown.
float TrackTestRacer::GetSensorCooldown(const sensor_Track* sensor) const {
  for (const Cooldown& entry : cooldowns) {
    if (entry.sensor == sensor) return entry.time;
  }
  return 0.0f;
}

// Updates an existing entry in place, so a sensor never takes a second one.
void TrackTestRacer::SetSensorCooldown(sensor_Track* sensor, float time) {
  for (Cooldown& entry : cooldowns) {
    if (entry.sensor == sensor) {
      entry.time = time;
      return;
    }
  }
  // New sensors go round the four entries in turn. After the fourth, (3 + 1) % 4 is 0, so a fifth
  // sensor replaces the first.
  cooldowns[nextCooldown] = Cooldown{sensor, time};
  nextCooldown = (nextCooldown + 1) % 4;
}

// ---- actions ----

CRTTIGameScript<TrackTestAction> TrackTestAction::s_RTTI("TrackTestAction", 0x2FB04, &TrackTestAction::RegisterFields,
                                                         &Action::s_RTTI);

void TrackTestAction::RegisterFields() {
  RTTIFields<TrackTestAction> fields(s_RTTI);
  fields.Pointer<ControlObject>(&TrackTestAction::cSwitchOff, ControlObject::s_RTTI, "cSwitchOff", "");
}

void TrackTestAction::InvokeAction() {
  TrackLog().push_back(std::string(GetName()) + " by " + NameOf(GetInstigator()));
  // Runs after the log entry is written. A cSwitchOff that is null or cannot be switched is
  // skipped.
  if (auto* target = dynamic_cast<iact_EnableDisable*>(cSwitchOff)) target->Disable();
}

CRTTIGameScript<TrackTestAppear> TrackTestAppear::s_RTTI("TrackTestAppear", 0x2FB05, &TrackTestAppear::RegisterFields,
                                                         &Action::s_RTTI);

void TrackTestAppear::RegisterFields() {
  RTTIFields<TrackTestAppear> fields(s_RTTI);
  fields.Pointer<ControlObject>(&TrackTestAppear::cTarget, ControlObject::s_RTTI, "cTarget", "");
  fields.Value<CRTTIFieldInt>(&TrackTestAppear::cType, "cType", "");
}

void TrackTestAppear::InvokeAction() {
  if (!cTarget) return;
  // 1 shows the target; any other value, including the default 2, hides it.
  if (cType == 1) {
    cTarget->Appear(nullptr);
  } else {
    cTarget->Disappear(nullptr);
  }
}

// ---- replay and checkpoints ----

CRTTIGameScript<TrackTestReplay> TrackTestReplay::s_RTTI("TrackTestReplay", 0x2FB06, &NoRTTIFields,
                                                         &GameObject::s_RTTI);

CRTTIGameScript<TrackTestCheckPoint> TrackTestCheckPoint::s_RTTI("TrackTestCheckPoint", 0x2FB07,
                                                                 &TrackTestCheckPoint::RegisterFields,
                                                                 &ControlObject::s_RTTI);

void TrackTestCheckPoint::RegisterFields() {
  RTTIFields<TrackTestCheckPoint> fields(s_RTTI);
  fields.Value<CRTTIFieldBool>(&TrackTestCheckPoint::m_ArenaGate, "m_ArenaGate", "");
}

}  // namespace track_test
