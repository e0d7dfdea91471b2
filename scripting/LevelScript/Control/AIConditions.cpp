/*
 * Answers yes/no questions for the level script about AI characters and team scores, through Test.
 * cnd_Synchronized and cnd_Once change their own state while being tested, so how often they are
 * asked matters; the other tests work out their answer afresh from the target or the game mode.
 * Arm gives cnd_Synchronized its step and starts its wait, so it belongs before the tests. Classes
 * that carry something into a save game write one chunk after the base class's data, and Load
 * reads it back in the same order.
 */
#include "scripting/LevelScript/Control/AIConditions.h"

#include <cmath>
#include <limits>
#include <vector>

#include "games/GameEngine/LocalisedText.h"
#include "games/RoriRUR/Game/Network/GameModes/GameMode.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "platform/engine/level/level.h"
#include "scripting/LevelScript/Control/ControlFaces.h"

namespace {

// Gives the AI pointer fields here one common set of Compress arguments. The extra template
// keyword is needed because the type of fields depends on Owner; without it the compiler would
// read the < as less-than.
template <typename Owner, typename T>
void AIReference(RTTIFields<Owner>& fields, T* Owner::*member, CRTTI& target, const char* name, const char* descriptor) {
  fields.template Pointer<T>(member, target, name, descriptor).template Compress<int>(1, -1, 1000, 0, "int");
}

// Shared by cnd_ActiveAINum and cndnet_TeamPoints. As a named constant at namespace scope the list
// keeps its backing array for the whole run. The numbers must agree with ERelation, whose values
// Relate switches on.
const std::initializer_list<RTTIEnumValue> kRelations = {
    {3, "ERelation::_EQUAL", ""}, {2, "ERelation::_GREATER", ""}, {1, "ERelation::_LESS", ""}};

template <typename T>
bool Relate(ERelation relation, T left, T right) {
  // The order of the operands matters: _GREATER with left 5 and right 3 holds. A value outside the
  // three cases leaves the switch and gives false.
  switch (relation) {
    case ERelation::_LESS: return left < right;
    case ERelation::_GREATER: return left > right;
    case ERelation::_EQUAL: return left == right;
  }
  return false;
}

}  // namespace

// ---- cnd_Synchronized ----

CRTTIGameScript<cnd_Synchronized> cnd_Synchronized::s_RTTI("cnd_Synchronized", cnd_Synchronized::kClassId,
                                                           &cnd_Synchronized::RegisterFields, &Condition::s_RTTI);

// Only the settings are registered. The step, the two times and the latch are runtime state, which
// Save and Load carry.
void cnd_Synchronized::RegisterFields() {
  RTTIFields<cnd_Synchronized> fields(s_RTTI);
  fields.Pointers<qrv::vector<INewAI*>, INewAI>(&cnd_Synchronized::m_Targets, INewAI::s_RTTI, "m_Targets",
                                               "f:EDIT;e:EXPANDABLE;");
  AIReference(fields, &cnd_Synchronized::m_Group, IAIGroup::s_RTTI, "m_Group", "f:EDIT;e:BROWSE_OBJECT;");
  fields.Value<CRTTIFieldFloat>(&cnd_Synchronized::m_MaxTimeToWaitForSynchro, "m_MaxTimeToWaitForSynchro",
                                "f:EDIT;e:EDIT;");
  fields.Value<CRTTIFieldFloat>(&cnd_Synchronized::m_TimeToWaitAsSynchronized, "m_TimeToWaitAsSynchronized",
                                "f:EDIT;e:EDIT;");
}

cnd_Synchronized::cnd_Synchronized() { SetMarks(SaveMarks::kSaveable); }

// Begins a new round. The latch and the pause time of an earlier round must go, or Test would take
// the old agreement for the new step. Each call restarts the waiting time too, so the limit counts
// from the last arming.
void cnd_Synchronized::Arm(IGSObject* step) {
  m_SynchronizedTime = -1.0f;
  m_Step = step;
  m_Synchronized = false;
  m_WaitStartTime = static_cast<float>(GetLevel() ? GetLevel()->GetTime() : GetTime());
}

// With no members at all, or only ones that are skipped, the loop finds nobody missing and the
// answer is true.
bool cnd_Synchronized::AllMembersAtStep() const {
  std::vector<IGSObject*> members;
  if (m_Group) {
    for (int i = 0; i < m_Group->GetMemberCount(); ++i) members.push_back(m_Group->GetMember(i));
  }
  // A cast across to another base: a null entry, or an AI that is no IGSObject, becomes null and
  // is skipped below.
  for (INewAI* target : m_Targets) members.push_back(dynamic_cast<IGSObject*>(target));
  for (IGSObject* member : members) {
    // Absent, inactive and destroyed members are left out rather than counted as missing, so they
    // cannot hold up the others.
    if (!member || !member->IsActiveOnModule()) continue;
    const auto* destroyable = dynamic_cast<const IDestroyTarget*>(member);
    if (destroyable && destroyable->IsDestroyed()) continue;
    const auto* ai = dynamic_cast<const INewAI*>(member);
    const IAIController* controller = ai ? ai->GetAIController() : nullptr;
    // A remaining member without an AI controller counts as not arrived, so the rest then wait for
    // the time limit.
    if (!controller || controller->GetCurrentStep() != m_Step) return false;
  }
  return true;
}

// The framework's shared timer test, on the level's own clock: no module
// of this game installs the world-query clock object, which would leave the
// shared one stopped at 0 and every wait endless.
bool cnd_Synchronized::HasElapsed(float start, float duration) const {
  // A start that was never set is -1 and counts as long past. PauseOver relies on this after a
  // time-out, when no common arrival was recorded.
  if (start <= 0.0f) return true;
  const auto now = static_cast<float>(GetLevel() ? GetLevel()->GetTime() : GetTime());
  // With a start above 0, a negative duration never elapses.
  return duration >= 0.0f && now - start >= duration;
}

// A negative pause means none. It has to be checked here, since HasElapsed would answer false to
// it for good.
bool cnd_Synchronized::PauseOver() const {
  return m_TimeToWaitAsSynchronized < 0.0f || HasElapsed(m_SynchronizedTime, m_TimeToWaitAsSynchronized);
}

bool cnd_Synchronized::Test() {
  // A limit of 0 or less waits without end. Armed at 20 with a limit of 5, the condition gives up
  // from 25 on.
  const bool gaveUp = m_MaxTimeToWaitForSynchro > 0.0f && HasElapsed(m_WaitStartTime, m_MaxTimeToWaitForSynchro);
  // The latch keeps the result once the members have met, even if they move on to other steps.
  // After giving up without a meeting m_SynchronizedTime is still -1, so PauseOver is true at
  // once.
  if (m_Synchronized || gaveUp) return PauseOver();
  if (!AllMembersAtStep()) return false;
  m_Synchronized = true;
  // The pause counts from the test that first finds everyone present. Met at 22 with a pause of 2,
  // this test and later ones answer false until 24. A pause of 0 still costs one false answer, as
  // only a negative one returns true here.
  m_SynchronizedTime = static_cast<float>(GetLevel() ? GetLevel()->GetTime() : GetTime());
  return m_TimeToWaitAsSynchronized < 0.0f;
}

void cnd_Synchronized::Save(ISaveFile* file) {
  Condition::Save(file);
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  // The chunk has no field names, so these writes and the reads in Load must keep the same order
  // and types.
  ISGChunk* data = chunk.GetChunk();
  data->WriteFloat(m_SynchronizedTime);
  data->WriteFloat(m_WaitStartTime);
  SgSaveObjectRef(&chunk, dynamic_cast<ISaveGame*>(m_Step));
  data->WriteBool(m_Synchronized);
}

void cnd_Synchronized::Load(ISaveFile* file) {
  Condition::Load(file);
  FileChunk chunk(SgOpenChunk(file));
  // A chunk with another id is left unread, and the members keep the values they had.
  if (chunk.GetID() != kSaveChunkId) return;
  ISGChunk* data = chunk.GetChunk();
  m_SynchronizedTime = data->ReadFloat();
  m_WaitStartTime = data->ReadFloat();
  m_Step = dynamic_cast<IGSObject*>(SgLoadObjectRef(&chunk));
  m_Synchronized = data->ReadBool();
}

// ---- cnd_Once ----

CRTTIGameScript<cnd_Once> cnd_Once::s_RTTI("cnd_Once", cnd_Once::kClassId, &cnd_Once::RegisterFields,
                                           &Condition::s_RTTI);

void cnd_Once::RegisterFields() {
  RTTIFields<cnd_Once> fields(s_RTTI);
  // m_Reset is the only setting; m_Fired is runtime state and goes through Save.
  fields.Value<CRTTIFieldBool>(&cnd_Once::m_Reset, "m_Reset", "f:EDIT;e:CHECKBOX;c:CND_ONCE;")
      .Compress<bool>(4, false, true, 2, "bool");
}

cnd_Once::cnd_Once() { SetMarks(SaveMarks::kSaveable); }

// Answers with the old value of m_Fired, which is also what TestQuiet returns without changing it.
// Successive tests give false, true, true, true, or with m_Reset false, true, false, true.
bool cnd_Once::Test() {
  if (!m_Fired) {
    m_Fired = true;
    return false;
  }
  if (m_Reset) m_Fired = false;
  return true;
}

void cnd_Once::Save(ISaveFile* file) {
  Condition::Save(file);
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  // Without the latch a loaded game would answer false once more.
  chunk.GetChunk()->WriteBool(m_Fired);
}

void cnd_Once::Load(ISaveFile* file) {
  Condition::Load(file);
  FileChunk chunk(SgOpenChunk(file));
  if (chunk.GetID() != kSaveChunkId) return;
  m_Fired = chunk.GetChunk()->ReadBool();
}

// ---- cnd_AIAlarmLevel, cnd_HasNoActiveEnemy, cnd_ActiveAINum ----

CRTTIGameScript<cnd_AIAlarmLevel> cnd_AIAlarmLevel::s_RTTI("cnd_AIAlarmLevel", cnd_AIAlarmLevel::kClassId,
                                                           &cnd_AIAlarmLevel::RegisterFields, &Condition::s_RTTI);
CRTTIGameScript<cnd_HasNoActiveEnemy> cnd_HasNoActiveEnemy::s_RTTI("cnd_HasNoActiveEnemy",
                                                                   cnd_HasNoActiveEnemy::kClassId,
                                                                   &cnd_HasNoActiveEnemy::RegisterFields,
                                                                   &Condition::s_RTTI);
CRTTIGameScript<cnd_ActiveAINum> cnd_ActiveAINum::s_RTTI("cnd_ActiveAINum", cnd_ActiveAINum::kClassId,
                                                         &cnd_ActiveAINum::RegisterFields, &Condition::s_RTTI);

void cnd_AIAlarmLevel::RegisterFields() {
  RTTIFields<cnd_AIAlarmLevel> fields(s_RTTI);
  AIReference(fields, &cnd_AIAlarmLevel::cTarget, INewAI::s_RTTI, "cTarget", "f:EDIT;e:BROWSE_OBJECT;d:AI to check;");
  // The numbers must be those GetAlarmLevel returns, since Test compares the two as plain ints.
  fields.EnumValue<EAlarmLevels>(&cnd_AIAlarmLevel::cAlarmLevel, "cAlarmLevel", "f:EDIT;d:alarm level to compare;",
                                 {{0, "EAlarmLevels::_CALM", ""},
                                  {1, "EAlarmLevels::_UPSET", ""},
                                  {2, "EAlarmLevels::_ALARMED", ""}});
}

// Only the exact level matches, so _UPSET does not hold for an alarmed AI. Without a target the
// answer is false.
bool cnd_AIAlarmLevel::Test() { return cTarget && cTarget->GetAlarmLevel() == static_cast<int>(cAlarmLevel); }

void cnd_HasNoActiveEnemy::RegisterFields() {
  RTTIFields<cnd_HasNoActiveEnemy> fields(s_RTTI);
  AIReference(fields, &cnd_HasNoActiveEnemy::cTarget, INewAI::s_RTTI, "cTarget",
            "f:EDIT;e:BROWSE_OBJECT;d:Conditions target object;");
}

cnd_HasNoActiveEnemy::cnd_HasNoActiveEnemy() { SetMarks(SaveMarks::kSaveable); }

// Each missing link, be it target, controller or enemy, means there is no active enemy and gives
// true.
bool cnd_HasNoActiveEnemy::Test() {
  const IAIController* controller = cTarget ? cTarget->GetAIController() : nullptr;
  if (!controller) return true;
  IGSObject* enemy = controller->GetEnemy();
  if (!enemy) return true;
  const float seen = controller->GetLastSeenTime(enemy);
  // A negative time is taken as never seen; used in the subtraction below it would give a
  // meaningless age.
  if (seen < 0.0f) return true;
  const auto* self = dynamic_cast<const IGSObject*>(cTarget);
  // The target's own clock is preferred, and the condition's serves when the target is no
  // IGSObject.
  const auto now = static_cast<float>(self ? self->GetTime() : GetTime());
  // Strictly greater: an enemy seen at 100 is still active at 110 and no longer just after.
  return now - seen > kEnemyMemory;
}

void cnd_HasNoActiveEnemy::Save(ISaveFile* file) {
  Condition::Save(file);
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  SgSaveObjectRef(&chunk, dynamic_cast<ISaveGame*>(cTarget));
}

void cnd_HasNoActiveEnemy::Load(ISaveFile* file) {
  Condition::Load(file);
  FileChunk chunk(SgOpenChunk(file));
  if (chunk.GetID() != kSaveChunkId) return;
  // Replaces the target from the level data; a reference that is no INewAI leaves it null, and
  // Test then answers true.
  cTarget = dynamic_cast<INewAI*>(SgLoadObjectRef(&chunk));
}

void cnd_ActiveAINum::RegisterFields() {
  RTTIFields<cnd_ActiveAINum> fields(s_RTTI);
  fields.Value<CRTTIFieldInt>(&cnd_ActiveAINum::m_Count, "m_Count", "f:EDIT;d:AI count;");
  fields.EnumValue<EConflictSide>(&cnd_ActiveAINum::m_ConflictSide, "m_ConflictSide",
                                  "f:EDIT;d:conflict side of counting AI;",
                                  {{1, "EConflictSide::_PRO_PLAYER", ""},
                                   {2, "EConflictSide::_NEUTRAL", ""},
                                   {3, "EConflictSide::_COUNTER_PLAYER", ""},
                                   {4, "EConflictSide::_COUNTER_ALL", ""},
                                   {5, "EConflictSide::_NEUTRAL_TOUCHABLE", ""}});
  fields.EnumValue<ERelation>(&cnd_ActiveAINum::m_Relation, "m_Relation", "f:EDIT;", kRelations);
}

// ---- cndnet_TeamPoints ----

CRTTIGameScript<cndnet_TeamPoints> cndnet_TeamPoints::s_RTTI("cndnet_TeamPoints", cndnet_TeamPoints::kClassId,
                                                             &cndnet_TeamPoints::RegisterFields, &Condition::s_RTTI);

void cndnet_TeamPoints::RegisterFields() {
  RTTIFields<cndnet_TeamPoints> fields(s_RTTI);
  fields.String<qrv::string, &cndnet_TeamPoints::sValue>("sValue",
                                                         "f:EDIT;d:Float value to be compared to team poitns;");
  fields.EnumValue<ERelation>(&cndnet_TeamPoints::cRelation, "cRelation", "f:EDIT;", kRelations);
  fields.EnumValue<ETeam>(&cndnet_TeamPoints::eTeam, "eTeam", "f:EDIT;d:Team shich points will be compared;",
                          {{1, "ETeam::BLUE", ""}, {0, "ETeam::NONE", ""}, {2, "ETeam::RED", ""}});
}

int cndnet_TeamPoints::PointsOf(const char* text) {
  const float value = EvaluateExpressionFloat(text);
  // A float beyond the int range has no defined truncation.
  if (std::isnan(value)) return 0;
  // As a float the largest int rounds up to 2147483648, which no int can hold, so equality must be
  // caught as well. The next float below, 2147483520, fits.
  if (value >= static_cast<float>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (value <= static_cast<float>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(value);
}

bool cndnet_TeamPoints::Test() {
  const int wanted = PointsOf(sValue.c_str());
  const auto* teams = dynamic_cast<const IGameModeTeam*>(CurrentGameMode());
  const ITeamPoints* team = teams ? teams->FindTeam(static_cast<int>(eTeam)) : nullptr;
  // Without a team mode or a matching team the points count as 0 and are still compared: _LESS
  // against a wanted 5 then holds.
  const int points = team ? team->GetPoints() : 0;
  return Relate(cRelation, points, wanted);
}
