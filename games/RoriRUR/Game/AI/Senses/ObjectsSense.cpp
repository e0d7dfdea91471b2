/*
 * Repeating timed calls drive sight without doing the work themselves: they leave requests at two
 * queues of the level, which later call back into FindTargetsInRadius and
 * RefreshObjectsInformation. The search hands what it finds to the brain, while the refresh lets
 * the brain update itself. Ranges are stored as set, beside their squares, and daylight is applied
 * only when the sight range is read. Freezing and destruction take waiting requests back, death
 * stops the timed calls, and loading rebuilds the squares afterwards.
 */
#include "games/RoriRUR/Game/AI/Senses/ObjectsSense.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "foundation/Random.h"
#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/AI/Controllers/AIController.h"
#include "games/RoriRUR/Game/AI/Controllers/AIPerception.h"
#include "games/RoriRUR/Game/AI/Senses/AIWorkQueues.h"
#include "games/RoriRUR/Game/Levels/Level.h"
#include "games/RoriRUR/Game/Modules/BrimelModuleSingle.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"

CRTTIGameScript<ObjectsSense> ObjectsSense::s_RTTI("ObjectsSense", ObjectsSense::kClassId, &NoRTTIFields,
                                                   &Sense::s_RTTI);

namespace {

template <void (ObjectsSense::*Method)()>
void CallSight(CRTTIObject* object) {
  // An object of another class fails the cast and the call does nothing. The call through the
  // member pointer is virtual, so an override in a derived sense runs.
  if (auto* self = dynamic_cast<ObjectsSense*>(object)) (self->*Method)();
}

constexpr float kSightDegreesToRadians = 0.017453292f;
// Both are shares of the daylight-scaled range. At a range of 100 the search centre lies 40 ahead
// of the body and the reach is at most 75, so before the margin it covers 115 ahead but only 35
// behind.
constexpr float kSightCentreAhead = 0.4f;
constexpr float kSightReachOfRange = 0.75f;

}  // namespace

// The address of this object identifies the timed call, so scheduling and disabling must both use
// it.
const CRTTIVoidMethod g_ObjectsSenseUpdateTargetsInRadiusMethod(&ObjectsSense::s_RTTI, "UpdateTargetsInRadius",
                                                                &CallSight<&ObjectsSense::UpdateTargetsInRadius>);
const CRTTIVoidMethod g_ObjectsSenseUpdateObjectsInformationMethod(&ObjectsSense::s_RTTI, "UpdateObjectsInformation",
                                                                   &CallSight<&ObjectsSense::UpdateObjectsInformation>);

// Each threshold belongs to the brighter step: exactly 0.7 gives 1, exactly 0.35 gives 0.7.
float ObjectsSense::DaylightFactor(float daylight) {
  if (daylight >= 0.7f) return 1.0f;
  if (daylight >= 0.35f) return 0.7f;
  if (daylight >= 0.0f) return 0.25f;
  return 1.0f;
}

void ObjectsSense::SetSightRange(float range) {
  m_SightRange = range;
  m_SightRangeSq = range * range;
}

float ObjectsSense::GetSightRange() const { return DaylightFactor(GetDayLightAmount()) * m_SightRange; }

// The factor is squared too, to match the squared range: a range of 100 at dusk gives 0.49 * 10000
// = 4900, which is 70 squared.
float ObjectsSense::GetSightRangeSq() const {
  const float factor = DaylightFactor(GetDayLightAmount());
  return factor * factor * m_SightRangeSq;
}

void ObjectsSense::SetDeadBodyRange(float range) {
  m_DeadBodyRange = range;
  m_DeadBodyRangeSq = range * range;
}

void ObjectsSense::SetMinRecognitionRange(float range) {
  m_MinRecognitionRange = range;
  m_MinRecognitionRangeSq = range * range;
}

void ObjectsSense::SetMaxRecognitionRange(float range) {
  m_MaxRecognitionRange = range;
  m_MaxRecognitionRangeSq = range * range;
}

void ObjectsSense::SetViewAngle(float degrees) {
  m_ViewAngle = degrees;
  // Kept as a cosine so that a test can compare it with a dot product of unit vectors; 60 degrees
  // gives 0.5.
  m_ViewCosine = std::cos(degrees * kSightDegreesToRadians);
}

// The squares are not in the save, so they are derived again from the loaded ranges. The view
// cosine is saved and needs no such step.
void ObjectsSense::RecomputeSquares() {
  m_SightRangeSq = m_SightRange * m_SightRange;
  m_DeadBodyRangeSq = m_DeadBodyRange * m_DeadBodyRange;
  m_CloseRangeSq = m_CloseRange * m_CloseRange;
  m_MinRecognitionRangeSq = m_MinRecognitionRange * m_MinRecognitionRange;
  m_MaxRecognitionRangeSq = m_MaxRecognitionRange * m_MaxRecognitionRange;
}

void ObjectsSense::OnCreate() {
  Sense::OnCreate();
  // Passing each field through its own setter brings the squares and the cosine in line with the
  // values the fields hold by now.
  SetSightRange(m_SightRange);
  SetDeadBodyRange(m_DeadBodyRange);
  SetViewAngle(m_ViewAngle);
  SetMinRecognitionRange(m_MinRecognitionRange);
  SetMaxRecognitionRange(m_MaxRecognitionRange);
  // The queues are made before the timers start, so the first request finds one waiting.
  EnsureLevelGridManager(*this);
  EnsureLevelCalcManager(*this);
  Schedule(true);
}

// Random first offsets, so that the sight timers of a crowd made in one
// frame do not line up: [0, 2) s for the search, [0, 0.3) s for the refresh.
void ObjectsSense::Schedule(bool firstSearch) {
  CallMethodEvery(&g_ObjectsSenseUpdateTargetsInRadiusMethod, kSearchPeriod, RandomFloat(2.0f));
  // An extra single search, because the repeating one may not come for almost 2 s. A sense brought
  // back from death goes without it.
  if (firstSearch) CallMethodIn(&g_ObjectsSenseUpdateTargetsInRadiusMethod, kFirstSearchDelay);
  CallMethodEvery(&g_ObjectsSenseUpdateObjectsInformationMethod, kRefreshPeriod, RandomFloat(kRefreshPeriod));
}

void ObjectsSense::StopSchedules() {
  DisableCallMethod(&g_ObjectsSenseUpdateTargetsInRadiusMethod);
  DisableCallMethod(&g_ObjectsSenseUpdateObjectsInformationMethod);
}

void ObjectsSense::OnDestroy() {
  // Queued requests name the body; a sense that goes takes them along, so a
  // queue never reaches for it afterwards.
  if (GridManager* grid = GetLevelGridManager()) grid->RemoveRequests(this);
  if (CalcManager* calc = GetLevelCalcManager()) calc->RemoveRequests(this);
  Sense::OnDestroy();
}

void ObjectsSense::UpdateTargetsInRadius() {
  // With no queue in the level the request is dropped, and the next period asks again.
  if (GridManager* grid = GetLevelGridManager()) grid->AddRequest(this);
}

void ObjectsSense::UpdateObjectsInformation() {
  if (CalcManager* calc = GetLevelCalcManager()) calc->AddRequest(this);
}

void ObjectsSense::RefreshObjectsInformation() {
  if (AIController* owner = GetOwner()) owner->UpdateSenses();
}

void ObjectsSense::FindTargetsInRadius() {
  AIController* owner = GetOwner();
  NewAI* pawn = owner ? owner->GetPawn() : nullptr;
  if (!pawn) return;
  const float range = GetSightRange();
  vec3 look = pawn->GetForwardVector();
  const float length = std::sqrt(look.x * look.x + look.y * look.y + look.z * look.z);
  // A zero look vector stays zero, which avoids the division and puts the search centre on the
  // body itself.
  if (length > 0.0f) look = look * (1.0f / length);
  const vec3 centre = pawn->GetWorldPosition() + look * (kSightCentreAhead * range);
  float reach = range;
  const auto* single = dynamic_cast<const BrimelModuleSingle*>(GetLevel());
  // The level can stretch the reach, but its limit and then the share of the range cap it. Range
  // 100, multiplier 1.5 and limit 60 give min(150, 60) = 60, below the cap of 75; with a limit of
  // 90 the cap decides.
  if (single) reach = std::min(range * single->GetAISightMultiplier(), single->GetAISightLimit());
  reach = std::min(reach, kSightReachOfRange * range);
  m_LastReach = reach;
  std::vector<IGSObject*> targets;
  // In a race the player is the local racer's quad.
  IGSObject* player = FindLevelPlayer(GetLevel());
  if (const auto* placed = dynamic_cast<const IControlObject*>(player)) {
    const vec3 d = placed->GetWorldPosition() - centre;
    // The margin widens only this test and is not part of the reach kept for the dump: a reach of
    // 60 accepts a player up to 560 from the centre.
    const float limit = reach + kHandOverMargin;
    if (d.x * d.x + d.y * d.y + d.z * d.z <= limit * limit) targets.push_back(player);
  }
  // An empty list is handed over as well, so the brain also hears of a search that found nobody.
  HandOverTargets(targets);
}

void ObjectsSense::HandOverTargets(const std::vector<IGSObject*>& targets) {
  m_LastHandedOver = static_cast<int>(targets.size());
  if (AIController* owner = GetOwner()) owner->ProcessSeenObjects(targets);
}

void ObjectsSense::Freeze() {
  // A second freeze must stop here: FreezeTimedCalls would clear the list it kept and find nothing
  // left on the clock, and the timers would be lost.
  if (m_Frozen) return;
  Sense::Freeze();
  FreezeTimedCalls();
  // Requests already waiting would still be served during the freeze. They are not put back on
  // thawing; the resumed timers ask anew.
  if (GridManager* grid = GetLevelGridManager()) grid->RemoveRequests(this);
  if (CalcManager* calc = GetLevelCalcManager()) calc->RemoveRequests(this);
}

void ObjectsSense::Unfreeze() {
  if (!m_Frozen) return;
  Sense::Unfreeze();
  ThawTimedCalls();
}

void ObjectsSense::SetDead() {
  Sense::SetDead();
  StopSchedules();
}

void ObjectsSense::ClearDead() {
  Sense::ClearDead();
  // The timers start over with new random offsets instead of resuming where death stopped them.
  Schedule(false);
}

void ObjectsSense::Save(ISaveFile* file) {
  Sense::Save(file);
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  ISGChunk* out = chunk.GetChunk();
  if (!out) return;
  // Load reads these values back by position, so the order must stay the same in both.
  for (float value : {m_SightRange, m_DeadBodyRange, m_CloseRange, m_MinRecognitionRange, m_MaxRecognitionRange,
                      m_ViewAngle, m_ViewCosine})
    out->WriteFloat(value);
  out->WriteFloat(m_LastReach);
  out->WriteInt(m_LastHandedOver);
}

void ObjectsSense::Load(ISaveFile* file) {
  Sense::Load(file);
  FileChunk chunk(SgOpenChunk(file));
  ISGChunk* in = chunk.GetChunk();
  if (!in || chunk.GetID() != kSaveChunkId) return;
  // Read into a buffer first, so that a chunk cut short leaves every range as it was.
  float values[7];
  for (float& value : values) value = in->ReadFloat();
  if (in->Failed()) return;
  m_SightRange = values[0];
  m_DeadBodyRange = values[1];
  m_CloseRange = values[2];
  m_MinRecognitionRange = values[3];
  m_MaxRecognitionRange = values[4];
  m_ViewAngle = values[5];
  m_ViewCosine = values[6];
  // A chunk that ends after the seven values is accepted; the two dump values then keep what they
  // had.
  if (in->DataRemaining() <= 0) return;
  m_LastReach = in->ReadFloat();
  m_LastHandedOver = in->ReadInt();
}

void ObjectsSense::PostLoad() {
  Sense::PostLoad();
  RecomputeSquares();
}

void ObjectsSense::DescribeState(std::string& out) {
  char text[160];
  std::snprintf(text, sizeof text, "range=%.0f sight=%.0f reach=%.0f handed=%d", m_SightRange, GetSightRange(),
                m_LastReach, m_LastHandedOver);
  out += text;
  if (m_Frozen) out += " frozen";
  if (m_Dead) out += " dead";
}
