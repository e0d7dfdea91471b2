/*
 * Measures a racer's progress along the racing line, counts its laps and, after the finish, has it
 * driven to a parking spot. Each update projects the vehicle onto the segment between the passed
 * and the target point, moves on when the target is behind it, and turns the foot point into lap
 * and race progress. Lap counting uses the progress left by the previous update, so the order of
 * steps in UpdateControls matters. SetVehicle has to come before Start, since without a racer both
 * Reset and UpdateControls return at once. CheckPlayerPath separately finds new points for a human
 * who has strayed.
 */
#include "race/AI/TarskVehicleController.h"

#include <algorithm>
#include <cmath>

#include "games/GameEngine/GameClassLookup.h"
#include "games/RoriRUR/Game/Save/SaveGame.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "games/RoriRUR/Game/Debug/DebugRenderer.h"
#include "platform/engine/level/control_object.h"
#include "platform/engine/level/level.h"
#include "platform/engine/core/object_manager.h"
#include "race/AI/TarskPathManager.h"
#include "race/AI/TarskPathPoint.h"
#include "race/AI/TarskPathPointAverage.h"
#include "race/GameModes/GameModeKelvo.h"
#include "race/Track/Sensors/ArenaGateSensor.h"

CRTTIGameScript<TarskVehicleController> TarskVehicleController::s_RTTI("TarskVehicleController",
                                                                       TarskVehicleController::kClassId,
                                                                       &NoRTTIFields, &GameObject::s_RTTI);

// Names CheckPlayerPath for the timed calls. Reset uses this same object both to cancel the
// repeating call and to start it.
const CRTTIVoidMethod g_TarskCheckPlayerPathMethod(
    &TarskVehicleController::s_RTTI, "CheckPlayerPath",
    &ScriptMethod<TarskVehicleController, &TarskVehicleController::CheckPlayerPath>);

namespace tarsk_line {

// The returned point is held to the segment, but the parameter is not. For a at x = 0, b at x = 10
// and a position at x = 15, the parameter is 1.5 and the result is b. Ends that nearly coincide
// give a and 0, which avoids dividing by almost zero.
vec3 FootOnSegment(const vec3& position, const vec3& a, const vec3& b, float* parameter) {
  const vec3 segment = b - a;
  const float lengthSq = Dot(segment, segment);
  if (lengthSq < 1e-10f) {
    if (parameter) *parameter = 0.0f;
    return a;
  }
  const float t = Dot(position - a, segment) / lengthSq;
  if (parameter) *parameter = t;
  if (t < 0.0f) return a;
  if (t > 1.0f) return b;
  return a + segment * t;
}

// Tests on which side of the line through the point the vehicle lies, with height ignored. The
// direction of travel is the up axis crossed with side: a side of (1, 0, 0) gives (0, 0, -1), so a
// vehicle at smaller z is past. A vehicle exactly at the point, or a point whose side is zero,
// gives false.
bool IsPastPoint(const vec3& position, const vec3& point, const vec3& side) {
  vec3 toVehicle(position.x - point.x, 0.0f, position.z - point.z);
  const float length = toVehicle.Length();
  if (length <= 0.0f) return false;
  toVehicle = toVehicle * (1.0f / length);
  const vec3 travel = Cross(vec3(0.0f, 1.0f, 0.0f), side);
  return Dot(travel, toVehicle) > 0.0f;
}

}  // namespace tarsk_line

namespace {

// Bounds, as factors of the progress due at the end of a lap, within which crossing the finish
// counts as that lap done.
constexpr float kLapWindowLow = 0.7f;
constexpr float kLapWindowHigh = 1.3f;
// Further than this (cm) from its foot point a human racer is looked for again.
constexpr float kOffLineDistance = 1000.0f;

const vec4 kFootColour(0.0f, 1.0f, 0.0f, 1.0f);
const vec4 kPointColour(0.0f, 0.0f, 1.0f, 1.0f);

}  // namespace

void TarskVehicleController::OnCreate() {
  GameObject::OnCreate();
  SetMarks(SaveMarks::kSaveable);
  m_PathManager = FindPathManager();
  RegisterKeyRequest(0);
  RegisterFrameHandler(0x2000000);
}

// The order of the writes is the record's format, and Load must read the same values in the same
// order. Without a chunk nothing is written.
void TarskVehicleController::Save(ISaveFile* file) {
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  GameObject::Save(&chunk);
  ISGChunk* data = chunk.GetChunk();
  SgSaveObjectRef(&chunk, dynamic_cast<ISaveGame*>(m_TargetPoint));
  SgSaveObjectRef(&chunk, dynamic_cast<ISaveGame*>(m_PassedPoint));
  data->WriteVec3(m_PathPosition);
  data->WriteFloat(m_Progress);
  data->WriteFloat(m_LapProgress);
  data->WriteInt(m_LapsDone);
  data->WriteBool(m_Finished);
  data->WriteFloat(m_ProgressAtPoint);
  SaveRunState(&chunk);
}

// The values go into locals first and reach the members once the whole record has passed its
// checks, so a bad one cannot leave half of the race state replaced. Point references that are
// missing or of another type become null, which the update methods test for.
void TarskVehicleController::Load(ISaveFile* file) {
  FileChunk chunk(SgOpenChunk(file));
  if (chunk.GetID() != kSaveChunkId) return;
  GameObject::Load(&chunk);
  ISGChunk* data = chunk.GetChunk();
  auto* target = dynamic_cast<TarskPathPoint*>(SgLoadObjectRef(&chunk));
  auto* passed = dynamic_cast<TarskPathPoint*>(SgLoadObjectRef(&chunk));
  const vec3 position = data->ReadVec3();
  const float progress = data->ReadFloat();
  const float lapProgress = data->ReadFloat();
  const int laps = data->ReadInt();
  const bool finished = data->ReadBool();
  const float atPoint = data->ReadFloat();
  const bool finite = std::isfinite(position.x) && std::isfinite(position.y) && std::isfinite(position.z) &&
                      std::isfinite(progress) && std::isfinite(lapProgress) && std::isfinite(atPoint);
  // A damaged record leaves the racer where the level put it.
  if (data->Failed() || !finite || laps < 0) return;
  m_TargetPoint = target;
  m_PassedPoint = passed;
  m_PathPosition = position;
  m_Progress = progress;
  m_LapProgress = lapProgress;
  m_LapsDone = laps;
  m_Finished = finished;
  m_ProgressAtPoint = atPoint;
  LoadRunState(&chunk);
}

void TarskVehicleController::OnDestroy() {
  DeleteFinishDriver();
  GameObject::OnDestroy();
}

void TarskVehicleController::DeleteFinishDriver() {
  // Compared as engine objects, never through the pointer: the level may
  // have deleted the driver already.
  IGSObject* live = m_FinishDriver ? engine::ObjectManager().FindObjectByID(m_FinishDriverId) : nullptr;
  // Both the id and the address must match, so neither a deleted driver nor another object found
  // under its id is deleted here.
  if (live && live == m_FinishDriverObject) engine::ObjectManager().DeleteObject(live);
  m_FinishDriver = nullptr;
  m_FinishDriverObject = nullptr;
}

void TarskVehicleController::OnPostUpdate() {
  GameObject::OnPostUpdate();
  // The race car measures its racer every frame; while a developer freezes
  // the timers it does not, so the controller keeps measuring itself.
  ILevel* level = GetLevel();
  if (level && level->IsTimerFreezed()) UpdateControls();
}

// Returns null outside a race mode or when the mode's manager is of another class. OnCreate may
// run too early to find it, so Reset looks again.
TarskPathManager* TarskVehicleController::FindPathManager() {
  GameModeKelvo* mode = CurrentRaceMode();
  return mode ? dynamic_cast<TarskPathManager*>(mode->GetPathManager()) : nullptr;
}

IControlObject* TarskVehicleController::GetVehicleBody() const {
  return m_Vehicle ? m_Vehicle->GetRacerBody() : nullptr;
}

// With no vehicle this is false, so a false answer does not prove that the racer is an AI.
bool TarskVehicleController::IsHumanVehicle() const { return m_Vehicle && !m_Vehicle->IsAIRacer(); }

// The foot point must be found before the progress, which is computed from it. Driving comes last,
// so a racer that finishes in this update can start towards its parking spot at once.
void TarskVehicleController::UpdateControls() {
  if (!m_Vehicle || !m_PathManager) return;
  PreUpdate();
  UpdatePathPosition();
  UpdateProgress();
  DriveToFinishTarget();
}

// Keeps the engine object and its racer interface side by side, since the path points take the one
// and the race mode the other. An object that is no racer leaves m_Vehicle null, and the
// controller then measures nothing.
void TarskVehicleController::SetVehicle(IGSObject* vehicle) {
  m_VehicleObject = vehicle;
  m_Vehicle = dynamic_cast<IRaceModeRacer*>(vehicle);
}

void TarskVehicleController::Start() {
  Reset();
  UpdateControls();
}

// Puts the racer at the start point with its first target ahead. Without a racer, a race mode or a
// start point it returns early and leaves the remaining state as it was.
void TarskVehicleController::Reset() {
  GameModeKelvo* mode = CurrentRaceMode();
  if (!m_Vehicle || !mode) return;
  if (!m_PathManager) m_PathManager = FindPathManager();
  m_LapsDone = 0;
  m_ProgressAtPoint = 0.0f;
  m_PassedPoint = m_PathManager ? m_PathManager->m_Start : nullptr;
  if (!m_PassedPoint) return;
  TarskPathPoint* target = m_PassedPoint->GetNextPathPoint(m_VehicleObject, false);
  if (!target) target = m_PassedPoint->GetNextPathPoint(m_VehicleObject, false);
  SetTargetPoint(target);
  m_TrackAverage = false;
  m_AverageTarget = nullptr;
  m_AveragePassed = m_PathManager->m_AverageStart;
  if (m_AveragePassed) {
    // The race begins in lap 1, so the first successor allowed in that lap becomes the target. The
    // averaged line is followed only if both a start and such a successor exist.
    for (TarskPathPointAverage* next : m_AveragePassed->m_Next) {
      if (next && next->m_Loop1) {
        m_AverageTarget = next;
        break;
      }
    }
  }
  m_TrackAverage = m_AveragePassed && m_AverageTarget;
  m_Finished = false;
  m_Progress = 0.0f;
  m_LapProgress = 0.0f;
  if (IsHumanVehicle() && mode->GetGameModeType() != race_mode::kModeArena) {
    // Cancelled before it is set up again, so that repeated resets do not stack several repeating
    // checks.
    DisableCallMethod(&g_TarskCheckPlayerPathMethod);
    CallMethodEvery(&g_TarskCheckPlayerPathMethod, 2.0f, 0.0f);
  }
  ReleaseFinishTarget();
}

// Follows the averaged line in the same way as the racing line, but without touching laps or
// progress. The caller must have checked m_PathManager, which is used here untested.
void TarskVehicleController::UpdateAveragePosition() {
  IControlObject* body = GetVehicleBody();
  if (!m_AverageTarget || !body) return;
  const vec3 position = body->GetWorldPosition();
  if (tarsk_line::IsPastPoint(position, m_AverageTarget->GetWorldPosition(), m_AverageTarget->m_Side)) {
    m_AveragePassed = m_AverageTarget;
    m_AverageTarget = nullptr;
    for (TarskPathPointAverage* next : m_AveragePassed->m_Next) {
      // The lap being driven is one more than the laps done. If no successor is allowed in it, the
      // target stays null and the averaged position is no longer updated until Reset.
      if (next && next->IsOnLap(m_LapsDone + 1)) {
        m_AverageTarget = next;
        break;
      }
    }
  }
  if (!m_AverageTarget || !m_AveragePassed) return;
  m_AveragePosition = tarsk_line::FootOnSegment(position, m_AverageTarget->GetWorldPosition(),
                                                m_AveragePassed->GetWorldPosition());
  if (m_PathManager->m_RenderMode == 2) {
    DebugRenderer::DrawLine(position, m_AveragePosition, kFootColour);
    DebugRenderer::DrawLine(position, m_AverageTarget->GetWorldPosition(), kPointColour);
    DebugRenderer::DrawLine(position, m_AveragePassed->GetWorldPosition(), kPointColour);
  }
}

// Once the racer has finished, its points and foot point stay as they were.
void TarskVehicleController::UpdatePathPosition() {
  IControlObject* body = GetVehicleBody();
  if (!m_PathManager || !body || !m_TargetPoint || m_Finished) return;
  // Runs before the target point is handled, so the averaged line still sees the lap count from
  // before a lap that ends in this update.
  if (m_TrackAverage) UpdateAveragePosition();
  const vec3 position = body->GetWorldPosition();
  if (tarsk_line::IsPastPoint(position, m_TargetPoint->GetWorldPosition(), m_TargetPoint->m_Side)) {
    OnTargetPointReached();
  }
  // Tested again because OnTargetPointReached may have replaced the target, possibly with null.
  if (!m_TargetPoint || !m_PassedPoint) return;
  m_PathPosition =
      tarsk_line::FootOnSegment(position, m_TargetPoint->GetWorldPosition(), m_PassedPoint->GetWorldPosition());
  if (m_PathManager->m_RenderMode == 1) {
    DebugRenderer::DrawLine(position, m_PathPosition, kFootColour);
    DebugRenderer::DrawLine(position, m_TargetPoint->GetWorldPosition(), kPointColour);
    DebugRenderer::DrawLine(position, m_PassedPoint->GetWorldPosition(), kPointColour);
  }
}

// Blends the path fractions of the passed and the target point by the vehicle's place between
// them, and adds the laps done. With 3 laps, 1 done, fractions 0.4 and 0.5 and the vehicle
// halfway, the lap stands at 0.45 and the race at (1 + 0.45) / 3, about 0.483.
void TarskVehicleController::UpdateProgress() {
  if (m_Finished) {
    m_Progress = 1.0f;
    m_LapProgress = 0.0f;
    return;
  }
  GameModeKelvo* mode = CurrentRaceMode();
  if (!m_PassedPoint || !m_TargetPoint || !mode || mode->GetLoopsToFinish() <= 0 || !m_PathManager) return;
  const float laps = static_cast<float>(mode->GetLoopsToFinish());
  const float lapsDone = static_cast<float>(m_LapsDone) / laps;
  // Between the finish and the start lies the link that closes the loop. It belongs to no lap, so
  // the progress rests at the laps done.
  if (m_TargetPoint == m_PathManager->m_Start && m_PassedPoint == m_PathManager->m_Finish) {
    m_Progress = lapsDone;
    m_LapProgress = 0.0f;
    return;
  }
  float t = 0.0f;
  // The ends are given from passed to target, so t grows in the direction of travel;
  // UpdatePathPosition passes them the other way round because it needs only the point.
  tarsk_line::FootOnSegment(m_PathPosition, m_PassedPoint->GetWorldPosition(), m_TargetPoint->GetWorldPosition(),
                            &t);
  // The finish counts as 0 when left behind and the start as 1 when ahead, so the fraction does
  // not jump backwards where one lap meets the next.
  const float passed = m_PassedPoint == m_PathManager->m_Finish ? 0.0f : m_PassedPoint->m_PathFraction;
  const float next = m_TargetPoint == m_PathManager->m_Start ? 1.0f : m_TargetPoint->m_PathFraction;
  float c = std::clamp(lapsDone + ((1.0f - t) * passed + t * next) / laps, 0.0f, 1.0f);
  // A human racer does not gain most of a lap in one step (a cut across
  // the start area, a respawn further on).
  if (IsHumanVehicle() && c - 0.9f / laps > m_Progress) c = lapsDone;
  m_Progress = c;
  // Undoes the division by laps: 0.483 with 1 of 3 laps done gives back 0.45.
  m_LapProgress = std::clamp((c - lapsDone) * laps, 0.0f, 1.0f);
}

// Handles a lap end, then moves a human on to the next point, then reports the sensors attached to
// the point. For an AI the target is not changed here. Reading the target into a local first
// matters, because the steps below replace m_TargetPoint while still needing the old one.
void TarskVehicleController::OnTargetPointReached() {
  GameModeKelvo* mode = CurrentRaceMode();
  TarskPathPoint* point = m_TargetPoint;
  if (!m_Vehicle || !point || !mode) return;
  const int modeType = mode->GetGameModeType();
  const bool human = IsHumanVehicle();
  if (human && modeType == race_mode::kModeArena && point->IsArenaGate()) {
    auto* gate = dynamic_cast<sensor_ArenaGate*>(point->GetGateObject());
    // Returning keeps the gate as the target, so the test is repeated on the next update until the
    // gate has been reached.
    if (gate && !gate->IsReached()) return;
  }
  const float x = m_Progress;
  m_ProgressAtPoint = x;
  const int laps = mode->GetLoopsToFinish();
  if (m_PathManager && point == m_PathManager->m_Finish && laps > 0) {
    const float lapEnd = static_cast<float>(m_LapsDone + 1) / static_cast<float>(laps);
    // Crossing the finish with too little progress, as after turning round near the start, counts
    // no lap. For the first of 3 laps the end is at 0.333, so the progress must lie between about
    // 0.233 and 0.433.
    if (lapEnd * kLapWindowLow < x && x < lapEnd * kLapWindowHigh) {
      ++m_LapsDone;
      mode->OnRacerLap(m_Vehicle);
      // In these modes the lap count alone does not end the race for the racer; laps are still
      // counted and reported to the mode.
      const bool mayFinish = modeType != race_mode::kModeFreeRace && modeType != race_mode::kModeEliminator &&
                             (modeType != race_mode::kModeArena || !human);
      if (mayFinish && m_LapsDone >= laps) Finish();
    }
  }
  if (human) {
    if (point->IsCheckPoint()) mode->OnRacerPathEvent(m_Vehicle, point);
    m_PassedPoint = point;
    TarskPathPoint* next = point->GetNextPathPoint(m_VehicleObject, false);
    SetTargetPoint(next);
    if (!next) SetTargetPoint(point->GetNextPathPoint(nullptr, false));
  }
  for (GameObject* sensor : point->m_AttachedSensors) {
    if (sensor) mode->OnRacerSensor(m_Vehicle, sensor);
  }
}

// The race mode is told while m_Finished is still false. Setting it afterwards stops the path
// updates and fixes the progress at 1.
void TarskVehicleController::Finish() {
  if (GameModeKelvo* mode = CurrentRaceMode()) mode->OnRacerFinished(m_Vehicle, -1.0f);
  m_Finished = true;
  if (m_Vehicle) AcquireFinishTarget();
}

// Gives a human who has left the line a new pair of points. Laps and progress are not changed
// here; the next update derives the progress from the new pair.
void TarskVehicleController::CheckPlayerPath() {
  IControlObject* body = GetVehicleBody();
  if (!body || !m_PathManager || !m_TargetPoint || !m_PassedPoint) return;
  const vec3 position = body->GetWorldPosition();
  if ((position - m_PathPosition).Length() < kOffLineDistance) return;
  TarskPathPoint* nearest = m_PathManager->FindNearestPathPoint(position);
  if (!nearest || nearest->IsBlockedFor(m_VehicleObject)) return;
  // The nearest point must be strictly closer than the current target. This also covers the case
  // where the two are the same point, which would otherwise reset the passed point for nothing.
  if ((nearest->GetWorldPosition() - position).Length() >= (m_TargetPoint->GetWorldPosition() - position).Length()) {
    return;
  }
  // The nearest point becomes the target, with its first predecessor as the passed point. Without
  // a predecessor it can only be the passed point, and the target is its first successor or null.
  if (!nearest->m_Prev.empty()) {
    m_PassedPoint = nearest->m_Prev.front();
    SetTargetPoint(nearest);
  } else {
    m_PassedPoint = nearest;
    SetTargetPoint(nearest->m_Next.empty() ? nullptr : nearest->m_Next.front());
  }
}

// Any spot held before is given up first, so a racer does not own two.
void TarskVehicleController::AcquireFinishTarget() {
  GameModeKelvo* mode = CurrentRaceMode();
  if (!m_Vehicle || !mode) return;
  ReleaseFinishTarget();
  m_FinishTarget = mode->FindParkingSpotAhead(GetVehicleBody());
  if (auto* spot = dynamic_cast<IRaceParkingSpot*>(m_FinishTarget)) {
    spot->SetSpotOwner(m_VehicleObject);
    // The id is kept so that ReleaseFinishTarget can tell whether the spot still exists before
    // using the pointer.
    m_FinishTargetId = m_FinishTarget->GetID();
  }
}

// Gives the spot back if the engine still knows it under the stored id, and removes the helper
// that was driving to it. Calling it with no spot held does no harm.
void TarskVehicleController::ReleaseFinishTarget() {
  if (m_FinishTarget && engine::ObjectManager().FindObjectByID(m_FinishTargetId) == m_FinishTarget) {
    if (auto* spot = dynamic_cast<IRaceParkingSpot*>(m_FinishTarget)) spot->SetSpotOwner(nullptr);
  }
  m_FinishTarget = nullptr;
  DeleteFinishDriver();
}

// Progress covers the whole race, so it is scaled by all laps: 3 laps of 100000 at a progress of
// 0.5 give 150000. Without a manager or a race mode the result is 0.
float TarskVehicleController::GetCoveredDistance() const {
  GameModeKelvo* mode = CurrentRaceMode();
  if (!m_PathManager || !mode) return 0.0f;
  return static_cast<float>(mode->GetLoopsToFinish()) * m_PathManager->m_OpenRouteLength * m_Progress;
}

// Gives 0 until the AI manager has a start time and the race time is above 0, which also rules out
// a division by zero.
float TarskVehicleController::GetAverageSpeed() const {
  GameModeKelvo* mode = CurrentRaceMode();
  if (!mode || !mode->GetAIManager() || mode->GetAIManager()->GetStartTime() == 0.0f) return 0.0f;
  const float raceTime = mode->GetRaceTime();
  if (raceTime <= 0.0f) return 0.0f;
  return GetCoveredDistance() / raceTime;
}

// Hands the wheel to a second controller of the AI class, created on the first call and then kept.
// It receives this racer's vehicle, points and spot and is marked finished.
void TarskVehicleController::DriveToFinishTarget() {
  IControlObject* body = GetVehicleBody();
  if (!m_Finished || !m_FinishTarget || !body) return;
  if (!m_FinishDriver) {
    CRTTI* record = FindGameClass("TarskAIController");
    m_FinishDriverObject = record ? CreateObject(record, true, nullptr) : nullptr;
    m_FinishDriver = dynamic_cast<TarskVehicleController*>(m_FinishDriverObject);
    if (!m_FinishDriver) return;
    m_FinishDriverId = m_FinishDriverObject->GetID();
    m_FinishDriver->SetVehicle(m_VehicleObject);
    m_FinishDriver->m_FinishTarget = m_FinishTarget;
    m_FinishDriver->SetTargetPoint(GetTargetPoint());
    m_FinishDriver->m_PassedPoint = m_PassedPoint;
    m_FinishDriver->m_Progress = 1.0f;
    m_FinishDriver->m_LapProgress = 1.0f;
    m_FinishDriver->m_Finished = true;
  }
  auto* spot = dynamic_cast<IControlObject*>(m_FinishTarget);
  if (!spot) return;
  const vec3 toSpot = spot->GetWorldPosition() - body->GetWorldPosition();
  // The helper is no longer updated once the spot lies behind the vehicle or less than 100 units
  // away; the squared distance is compared with 100 * 100, which saves a square root.
  if (Dot(body->GetForwardVector(), toSpot) < 0.0f || Dot(toSpot, toSpot) < 10000.0f) return;
  m_FinishDriver->UpdateControls();
}
