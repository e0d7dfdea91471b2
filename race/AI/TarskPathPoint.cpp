/*
 * Implements the points of the racing line: which neighbour a racer takes next, which points are
 * barred to it, where it respawns and how much time that costs. A racer's step goes through
 * GetNextPathPoint, which tests the successors with IsBlockedFor and may favour the shortest route
 * for an AI. FindRespawnPoint searches forward before it tries predecessors, and LogInfoOnMapSave
 * feeds its distance to GetRespawnPenalty. Back links, closures and shortest-route flags are not
 * set here, so the methods that choose a neighbour ask the race mode for its path manager first.
 */
#include "race/AI/TarskPathPoint.h"

#include <algorithm>
#include <cstdio>
#include <unordered_set>

#include "foundation/Random.h"
#include "foundation/ScriptCache.h"
#include "race/AI/TarskAIController.h"
#include "race/GameModes/GameModeKelvo.h"
#include "race/RaceCar/RaceCarCasts.h"
#include "race/Track/Script/TrackRaceFaces.h"

// ---- TarskPathPoint ----

CRTTIGameScript<TarskPathPoint> TarskPathPoint::s_RTTI("TarskPathPoint", TarskPathPoint::kClassId,
                                                       &TarskPathPoint::RegisterFields,
                                                       &EditorRenderableObject::s_RTTI);

// The registered fields are the designer's inputs. The state worked out for a race, such as
// m_Prev, m_Closed, the distances and m_PathFraction, is left out on purpose of this list, and so
// are the start and finish flags, which TarskCheckPoint registers.
void TarskPathPoint::RegisterFields() {
  RTTIFields<TarskPathPoint> fields(s_RTTI);
  fields.Pointers<std::vector<TarskPathPoint*>, TarskPathPoint>(
      &TarskPathPoint::m_Next, s_RTTI, "m_Next",
      "f:EDIT;e:EXPANDABLE|BROWSE_OBJECT;c:VEHICLEWAYPOINT;d:Next waypoint on path;");
  fields.Value<CRTTIFieldFloat>(&TarskPathPoint::m_PathWidth, "m_PathWidth", "f:EDIT;c:PARAMS;");
  fields.Value<CRTTIFieldBool>(&TarskPathPoint::m_CanRespawn, "m_CanRespawn", "f:EDIT;e:CHECKBOX;c:PARAMS;")
      .Compress<bool>(4, false, true, 2);
  fields.Value<CRTTIFieldBool>(&TarskPathPoint::m_BlockAI, "m_BlockAI", "f:EDIT;e:CHECKBOX;c:PARAMS;")
      .Compress<bool>(4, false, true, 2);
  fields.Value<CRTTIFieldInt>(&TarskPathPoint::m_MaxSpeedKHM, "m_MaxSpeedKHM", "f:EDIT;c:PARAMS;");
  fields.Value<CRTTIFieldInt>(&TarskPathPoint::m_MinSpeedKHM, "m_MinSpeedKHM", "f:EDIT;c:PARAMS;");
  // The numbers must match EPullPushAction, where PUSH is 1 and PULL is 2; the entries are not
  // listed in numeric order.
  fields.EnumValue(&TarskPathPoint::m_PullPushAction, "m_PullPushAction", "f:EDIT;c:PARAMS;",
                   {{0, "EPullPushAction::NONE", ""}, {2, "EPullPushAction::PULL", ""}, {1, "EPullPushAction::PUSH", ""}});
  fields.Value<CRTTIFieldBool>(&TarskPathPoint::m_AIBackflip, "m_AIBackflip", "f:EDIT;e:CHECKBOX;c:PARAMS;")
      .Compress<bool>(4, false, true, 2);
  fields.Pointers<std::vector<GameObject*>, GameObject>(
      &TarskPathPoint::m_AttachedSensors, GameObject::s_RTTI, "m_AttachedSensors",
      "f:EDIT;e:EXPANDABLE|BROWSE_OBJECT;c:VEHICLEWAYPOINT;d:Attached sensor;");
}

void TarskPathPoint::OnCreate() {
  EditorRenderableObject::OnCreate();
  ClearFlag(0x100000u | 0x10000000u);
  // Points only answer queries in a race; they need no frame updates.
  DeactivateOnModule();
  // Keeps the value from creation, because m_BlockAI can change during a race when a power-play
  // area opens or closes its branch.
  m_SavedBlockAI = m_BlockAI;
}

namespace tarsk_path {

// The race-mode interface is asked first and its answer is final. The track interface serves
// vehicles that lack it, and an object with neither counts as no AI.
bool IsAIVehicle(IGSObject* vehicle) {
  if (const auto* racer = race_casts::LiveCast<const IRaceModeRacer>(vehicle)) return racer->IsAIRacer();
  const auto* racer = race_casts::LiveCast<const ITrackRacer>(vehicle);
  return racer && racer->IsAI();
}

// Returns null for a vehicle without the race-mode interface, even if it is an ITrackRacer, so
// callers must test the result.
TarskVehicleController* ControllerOf(IGSObject* vehicle) {
  auto* racer = race_casts::LiveCast<IRaceModeRacer>(vehicle);
  return racer ? race_casts::LiveCast<TarskVehicleController>(racer->GetController()) : nullptr;
}

// The racing line's users first make sure the race has its path manager.
void EnsurePathManager() {
  if (GameModeKelvo* mode = CurrentRaceMode()) mode->GetPathManager();
}

}  // namespace tarsk_path

// The order of the tests matters. An AI block is checked before the exception for racers inside a
// closed branch, so m_BlockAI bars an AI even there. With no vehicle there is no AI test and no
// exception, and the closure alone decides.
bool TarskPathPoint::IsBlockedFor(IGSObject* vehicle) const {
  if (!vehicle) return m_Closed;
  if (tarsk_path::IsAIVehicle(vehicle) && m_BlockAI) return true;
  // A racer already inside a closed branch may drive on through it.
  const TarskVehicleController* controller = tarsk_path::ControllerOf(vehicle);
  if (controller && controller->GetTargetPoint() && controller->GetTargetPoint()->m_Closed) return false;
  return m_Closed;
}

// Takes the first successor in link order that is flagged as on the shortest route and not barred
// to the vehicle. Null means no successor qualifies, and GetNextPathPoint then goes on to its
// random choice.
TarskPathPoint* TarskPathPoint::GetShortestRouteSuccessor(IGSObject* vehicle) const {
  tarsk_path::EnsurePathManager();
  for (TarskPathPoint* next : m_Next) {
    if (next && next->m_OnShortestRoute && !next->IsBlockedFor(vehicle)) return next;
  }
  return nullptr;
}

// Works in three stages: the shortest route for an AI that draws it, then a random successor that
// is not barred, then a random one of all. The last stage means that a point whose successors are
// all barred still yields a way on. The result is null when there are no successors, and can be
// null when a link itself is null.
TarskPathPoint* TarskPathPoint::GetNextPathPoint(IGSObject* vehicle, bool any) const {
  tarsk_path::EnsurePathManager();
  if (m_Next.empty()) return nullptr;
  const auto count = static_cast<int32_t>(m_Next.size());
  if (any) return m_Next[RaceRandom().Int(count)];
  const auto* ai = dynamic_cast<const TarskAIController*>(tarsk_path::ControllerOf(vehicle));
  if (ai && tarsk_path::IsAIVehicle(vehicle)) {
    const float draw = RaceRandom().FloatInRange(0.0f, 1.0f);
    // The preference acts as a probability: at 0.7 a draw of 0.4 tries the shortest route and a
    // draw of 0.8 does not. At 0 the shortest route is never tried, since the draw is not below 0.
    if (ai->GetBranchPreference(this) > draw) {
      if (TarskPathPoint* shortest = GetShortestRouteSuccessor(vehicle)) return shortest;
    }
  }
  std::vector<TarskPathPoint*> open;
  for (TarskPathPoint* next : m_Next) {
    // With three successors of which one is closed, the draw is between the other two, each
    // equally likely.
    if (!next || !next->IsBlockedFor(vehicle)) open.push_back(next);
  }
  if (!open.empty()) return open[RaceRandom().Int(static_cast<int32_t>(open.size()))];
  return m_Next[RaceRandom().Int(count)];
}

// Looks at closures and not at AI blocks, since no vehicle is given. If every predecessor is
// closed, one is drawn from the full list, so a point with predecessors still gives an answer.
// Repeated calls may return different points, and FindRespawnPoint relies on that.
TarskPathPoint* TarskPathPoint::GetPrevPathPoint() const {
  tarsk_path::EnsurePathManager();
  if (m_Prev.empty()) return nullptr;
  std::vector<TarskPathPoint*> open;
  for (TarskPathPoint* prev : m_Prev) {
    if (prev && !prev->m_Closed) open.push_back(prev);
  }
  if (!open.empty()) return open[RaceRandom().Int(static_cast<int32_t>(open.size()))];
  return m_Prev[RaceRandom().Int(static_cast<int32_t>(m_Prev.size()))];
}

namespace tarsk_path {

// Depth-first along open successors. The points on the current walk are
// remembered so a loop without a respawn point or the finish ends instead
// of recursing for ever; acyclic graphs give the same answer as without.
TarskPathPoint* ForwardRespawnSearch(TarskPathPoint* point, float& value,
                                     std::unordered_set<const TarskPathPoint*>& onWalk) {
  // The finish ends the search even when it is no respawn point itself. A null point also stops
  // here, giving null with a value of 0, so callers must go by the returned pointer and not by the
  // value.
  if (!point || point->m_CanRespawn || point->IsFinishPoint()) {
    value = 0.0f;
    return point;
  }
  value = -1.0f;
  // The insert fails when the point is already on the current walk, which means the walk has come
  // round a loop; this branch then ends without a result.
  if (point->m_Next.empty() || !onWalk.insert(point).second) return nullptr;
  TarskPathPoint* best = nullptr;
  float bestValue = -1.0f;
  for (TarskPathPoint* next : point->m_Next) {
    if (!next || next->m_Closed) continue;
    float found = -1.0f;
    TarskPathPoint* reached = ForwardRespawnSearch(next, found, onWalk);
    // The comparison is strict, so of two equal branches the one linked first is kept.
    if (reached && (!best || found < bestValue)) {
      best = reached;
      bestValue = found;
    }
  }
  // Taken off again on the way out, so that another branch that joins the line at this point can
  // still search through it. If it stayed in the set, the second branch would be mistaken for a
  // loop.
  onWalk.erase(point);
  if (best) value = (best->GetWorldPosition() - point->GetWorldPosition()).Length() + bestValue;
  return best;
}

}  // namespace tarsk_path

// A point that is itself a respawn point returns itself at once. If the way forward finds nothing,
// each further attempt starts from a randomly drawn direct predecessor, which is why one failure
// does not settle the matter. A point without predecessors falls back to itself, and null is
// returned when 128 attempts fail.
TarskPathPoint* TarskPathPoint::FindRespawnPoint(float& distance) {
  std::unordered_set<const TarskPathPoint*> onWalk;
  if (TarskPathPoint* found = tarsk_path::ForwardRespawnSearch(this, distance, onWalk)) return found;
  if (m_Prev.empty()) return this;
  for (int attempt = 0; attempt < 128; ++attempt) {
    distance = 0.0f;
    onWalk.clear();
    if (TarskPathPoint* found = tarsk_path::ForwardRespawnSearch(GetPrevPathPoint(), distance, onWalk)) {
      return found;
    }
  }
  return nullptr;
}

// When it returns false, text is left untouched. The distance stays in centimetres for
// GetRespawnPenalty and is scaled for the printed line alone, so 12345 prints as 123.45[m].
bool TarskPathPoint::LogInfoOnMapSave(qrv::string& text) {
  if (m_CanRespawn) return false;
  float distance = 0.0f;
  FindRespawnPoint(distance);
  const float penalty = GetRespawnPenalty(distance);
  const vec3 position = GetWorldPosition();
  char numbers[160];
  std::snprintf(numbers, sizeof(numbers), "[%.4f %.4f %.4f] distance: %.2f[m] time: %.2f[s];", position.x,
                position.y, position.z, distance * 0.01f, penalty);
  text = qrv::string("[TarskPathPoint] Respawn penalty for point: ") + GetName() + " World position " + numbers;
  return true;
}

// ---- TarskCheckPoint ----

CRTTIGameScript<TarskCheckPoint> TarskCheckPoint::s_RTTI("TarskCheckPoint", TarskCheckPoint::kClassId,
                                                         &TarskCheckPoint::RegisterFields, &TarskPathPoint::s_RTTI);

// The start and finish flags are members of TarskPathPoint, so their addresses have that class in
// their type. The casts turn them into members of TarskCheckPoint, the class this field list is
// built for.
void TarskCheckPoint::RegisterFields() {
  RTTIFields<TarskCheckPoint> fields(s_RTTI);
  fields.Value<CRTTIFieldBool>(static_cast<bool TarskCheckPoint::*>(&TarskCheckPoint::m_StartPoint), "m_StartPoint", "f:EDIT;e:CHECKBOX;c:PARAMS;")
      .template Compress<bool>(4, false, true, 2);
  fields.Value<CRTTIFieldBool>(static_cast<bool TarskCheckPoint::*>(&TarskCheckPoint::m_FinishPoint), "m_FinishPoint", "f:EDIT;e:CHECKBOX;c:PARAMS;")
      .template Compress<bool>(4, false, true, 2);
  fields.Value<CRTTIFieldBool>(static_cast<bool TarskCheckPoint::*>(&TarskCheckPoint::m_ArenaGate), "m_ArenaGate", "f:EDIT;e:CHECKBOX;c:PARAMS;")
      .Compress<bool>(4, false, true, 2);
  // An entry's index is the difficulty level, and it matches both the number in the field's name
  // and the case in GetTimeGain. Keep the three in step.
  const char* descriptors[6] = {
      "f:EDIT;d:Time gain in seconds when passing checkpoint at difficulty level 0 (EASY WITH BOOST MADNESS);",
      "f:EDIT;d:Time gain in seconds when passing checkpoint at difficulty level 1 (NORMAL WITH BOOST MADNESS);",
      "f:EDIT;d:Time gain in seconds when passing checkpoint at difficulty level 2 (HARD WITH BOOST MADNESS);",
      "f:EDIT;d:Time gain in seconds when passing checkpoint at difficulty level 3 (EASY);",
      "f:EDIT;d:Time gain in seconds when passing checkpoint at difficulty level 4 (NORMAL);",
      "f:EDIT;d:Time gain in seconds when passing checkpoint at difficulty level 5 (HARD);"};
  fields.Value<CRTTIFieldFloat>(&TarskCheckPoint::m_TimeGain0, "m_TimeGain0", descriptors[0]);
  fields.Value<CRTTIFieldFloat>(&TarskCheckPoint::m_TimeGain1, "m_TimeGain1", descriptors[1]);
  fields.Value<CRTTIFieldFloat>(&TarskCheckPoint::m_TimeGain2, "m_TimeGain2", descriptors[2]);
  fields.Value<CRTTIFieldFloat>(&TarskCheckPoint::m_TimeGain3, "m_TimeGain3", descriptors[3]);
  fields.Value<CRTTIFieldFloat>(&TarskCheckPoint::m_TimeGain4, "m_TimeGain4", descriptors[4]);
  fields.Value<CRTTIFieldFloat>(&TarskCheckPoint::m_TimeGain5, "m_TimeGain5", descriptors[5]);
}

// Level 0 and every value outside 1 to 5, negative ones included, give m_TimeGain0.
float TarskCheckPoint::GetTimeGain(int difficulty) const {
  switch (difficulty) {
    case 1: return m_TimeGain1;
    case 2: return m_TimeGain2;
    case 3: return m_TimeGain3;
    case 4: return m_TimeGain4;
    case 5: return m_TimeGain5;
    default: return m_TimeGain0;
  }
}

// ---- respawn penalty ----

namespace {

struct RespawnPenaltySettings {
  bool read = false;
  float perMetre = 0.0f;
  float delayMin = 0.0f;
  float delayMax = 0.0f;
  float delayAdd = 0.0f;
};

// The one shared copy, built on first use, which both the reader and the reset work on.
RespawnPenaltySettings& PenaltySettings() {
  static RespawnPenaltySettings settings;
  return settings;
}

// A keyword whose first parameter is no number counts as 0.
float PenaltyValue(const ScriptRef& key) {
  const CWVPARSE_PARAM* param = key.Get()->Param(0);
  return param && param->kind == CWVPARSE_KIND_FLOAT ? key.GetFloat(0) : 0.0f;
}

}  // namespace

// Replacing the whole struct also clears its read flag, which is what triggers the next reading.
void ResetRespawnPenaltySettings() { PenaltySettings() = RespawnPenaltySettings{}; }

float GetRespawnPenalty(float distance) {
  RespawnPenaltySettings& settings = PenaltySettings();
  if (!settings.read) {
    // Set before loading, so a script that yields no keys is not loaded again on each call. The
    // values then stay 0 and so does the penalty.
    settings.read = true;
    ScriptRef root = LoadScript("Respawns.scr");
    for (ScriptRef key = root; key; key = key.Next()) {
      if (key.IsKeyword("RepawnPenaltyPerM")) settings.perMetre = PenaltyValue(key);
      else if (key.IsKeyword("RespawnDelayMin")) settings.delayMin = PenaltyValue(key);
      else if (key.IsKeyword("RespawnDelayMax")) settings.delayMax = PenaltyValue(key);
      else if (key.IsKeyword("RespawnDelayAdd")) settings.delayAdd = PenaltyValue(key);
    }
    root.Release();
  }
  // The factor 0.01 turns centimetres into metres. With 0.02 per metre and 1 added, a distance of
  // 5000 gives 0.02 * 50 + 1 = 2 seconds.
  float penalty = settings.perMetre * distance * 0.01f + settings.delayAdd;
  if (penalty < settings.delayMin) penalty = settings.delayMin;
  // The upper limit is counted on top of delayAdd, while the lower one is absolute. It is applied
  // last, so it wins if the two conflict.
  if (penalty > settings.delayAdd + settings.delayMax) penalty = settings.delayAdd + settings.delayMax;
  return penalty;
}
