// The brain's enemies and friends: the records its senses fill, the two
// recognition sweeps that turn a seen enemy into a recognised one, the
// scoring that ranks the recognised ones, and the active enemy it fights.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

#include "foundation/Random.h"
#include "games/RoriRUR/Game/AI/AIDifficulty.h"
#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/AI/Controllers/AIController.h"
#include "games/RoriRUR/Game/AI/Controllers/AIPerception.h"
#include "games/RoriRUR/Game/AI/Controllers/EnemyInfo.h"
#include "games/RoriRUR/Game/AI/Senses/ObjectsSense.h"
#include "games/RoriRUR/Game/Actors/Actor.h"
#include "games/RoriRUR/Game/Actors/BrimelActor.h"
#include "games/RoriRUR/Game/Modules/BrimelModuleSingle.h"
#include "games/RoriRUR/Game/Object/WorldQueries.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/core/profiler.h"
#include "platform/engine/level/control_object.h"

extern const CRTTIVoidMethod g_AICCallRequestEventEnemyRecognized;
extern const CRTTIVoidMethod g_AICCallRequestEventEnemyNotRecognized;
extern const CRTTIVoidMethod g_AICCallRequestEventUndefined;

namespace {

// Marks a time that was never set. It is stored and compared as exactly this value, so the
// equality tests on these floats are sound.
constexpr float kNever = -100.0f;
constexpr int kNoticeObserveTimePassed = 114;
constexpr int kNoticeEnemyChanged = 117;
constexpr int kEventActiveEnemyChanged = 4;
constexpr int kEventFreedom = 7;
constexpr int kMissTimeRow = 5;
constexpr int kMinHideTimeRow = 6;

vec3 EnemiesPositionOf(const IGSObject* object) {
  const auto* placed = dynamic_cast<const IControlObject*>(object);
  return placed ? placed->GetWorldPosition() : vec3();
}

float EnemiesDistanceSq(const vec3& a, const vec3& b) {
  const vec3 d = a - b;
  return d.x * d.x + d.y * d.y + d.z * d.z;
}

// 0 at a, 1 at b, linear between and clamped outside (falling when a > b).
float EnemiesRamp(float a, float b, float x) {
  // With equal ends the ramp becomes a step, which also avoids a division by zero.
  if (a == b) return x >= b ? 1.0f : 0.0f;
  return std::clamp((x - a) / (b - a), 0.0f, 1.0f);
}

// Picks the column by difficulty, held to 0 to 2, and takes the middle one when there are no
// settings.
float DifficultyValue(int row) {
  const int difficulty = g_pSettings ? std::clamp(g_pSettings->GetDifficulty(), 0, 2) : 1;
  return AIDifficultyTable[static_cast<size_t>(row)][static_cast<size_t>(difficulty)];
}

// A record's pawn while it still exists: records hold plain references, and
// an object deleted without telling the brain is never reached through one.
// The address is asked of the manager before anything is read through it.
IGSObject* LiveReference(const IGSObject* pawn) {
  if (!pawn || !engine::ObjectManager().IsOwned(pawn)) return nullptr;
  // The id is looked up as well, and the pawn counts as live only if that id leads back to the
  // same object.
  IGSObject* found = engine::ObjectManager().FindObjectByID(pawn->GetID());
  return found == pawn ? found : nullptr;
}

}  // namespace

// ---- bookkeeping ----

bool AIController::IsLevelPlayer(const IGSObject* object) const {
  if (!object) return false;
  const auto* game = dynamic_cast<const GameObject*>(object);
  return (game && game->IsPlayer()) || object == FindLevelPlayer(GetLevel());
}

// Remembers the last player found, so the result can outlast the level's own answer. It is null
// only if none was ever found.
IGSObject* AIController::GetPlayer() {
  if (IGSObject* player = FindLevelPlayer(GetLevel())) m_Player = player;
  return m_Player;
}

// The map serves lookups and m_EnemyOrder keeps the order of arrival; both point to the same
// record, which the brain owns. Insert a pawn only when it has no record yet, or the map would
// lose the older one while the order list kept it.
void AIController::InsertEnemyRecord(EnemyInfo* record) {
  if (!record) return;
  m_Enemies[record->m_Reference] = record;
  m_EnemyOrder.push_back(record);
}

void AIController::InsertFriendRecord(FriendInfo* record) {
  if (!record) return;
  m_Friends[record->m_Reference] = record;
  m_FriendOrder.push_back(record);
}

EnemyInfo* AIController::FindEnemyInfo(const IGSObject* pawn) const {
  if (!pawn) return nullptr;
  auto found = m_Enemies.find(pawn);
  return found == m_Enemies.end() ? nullptr : found->second;
}

FriendInfo* AIController::FindFriendInfo(const IGSObject* pawn) const {
  if (!pawn) return nullptr;
  auto found = m_Friends.find(pawn);
  return found == m_Friends.end() ? nullptr : found->second;
}

bool AIController::HasEnemyInfo(IGSObject* enemy) const { return FindEnemyInfo(enemy) != nullptr; }

// Finds or creates the record, but only for a hostile, living and active pawn; otherwise it
// returns null even if a record exists. Creating one runs RefreshEnemies, which may delete records
// of other enemies, so do not keep pointers to those across this call.
EnemyInfo* AIController::GetEnemyInfo(IGSObject* pawn) {
  if (!pawn || !LiveReference(pawn) || !IsHostileTo(m_Pawn, pawn, GetLevel()) || IsPawnDead(pawn) ||
      !pawn->IsActiveOnModule())
    return nullptr;
  if (EnemyInfo* existing = FindEnemyInfo(pawn)) return existing;
  auto* record = new EnemyInfo(pawn);
  // The flag decides which of the two pawn lists the newcomer joins, and so which recognition
  // sweep looks at it and how often.
  record->m_bIsPlayer = IsLevelPlayer(pawn);
  InsertEnemyRecord(record);
  (record->m_bIsPlayer ? m_PlayerEnemies : m_NpcEnemies).push_back(pawn);
  RefreshEnemies();
  return record;
}

void AIController::AddEnemyFlagged(IGSObject* pawn, bool flag) {
  if (EnemyInfo* record = GetEnemyInfo(pawn)) record->m_bForced = flag;
}

bool AIController::IsEnemyForced(const EnemyInfo* record) const { return record && record->m_bForced; }

void AIController::ClearForcedEnemies(bool remove) {
  // Works on a copy because RemoveEnemy takes entries out of m_EnemyOrder during the loop.
  const std::vector<EnemyInfo*> records = m_EnemyOrder;
  for (EnemyInfo* record : records) {
    if (!record->m_bForced) continue;
    if (remove) {
      RemoveEnemy(record->m_Reference, true);
    } else {
      record->m_bForced = false;
    }
  }
}

// With erase false the record only leaves the ranking and the recognition slot and stays findable.
// The pawn serves merely as a key and is never read through, so a pointer to a deleted object will
// do.
void AIController::DeleteEnemyRecord(IGSObject* pawn, bool erase) {
  EnemyInfo* record = FindEnemyInfo(pawn);
  if (record && erase) {
    m_Enemies.erase(pawn);
    std::erase(m_EnemyOrder, record);
  }
  if (record) std::erase(m_RankedEnemies, record);
  // Has to happen before the delete below, since it reads through m_RecognizedEntry, which may be
  // that very record.
  if (m_RecognizedEntry && (m_RecognizedEntry == record || m_RecognizedEntry->m_Reference == pawn))
    m_RecognizedEntry = nullptr;
  // A record kept in the map is still the map's to delete.
  if (record && erase) delete record;
}

// Also takes the pawn out of the list its sweep walks, whatever erase says, so a record that is
// kept is no longer swept.
void AIController::RemoveEnemy(IGSObject* pawn, bool erase) {
  DeleteEnemyRecord(pawn, erase);
  auto player = std::find(m_PlayerEnemies.begin(), m_PlayerEnemies.end(), pawn);
  if (player != m_PlayerEnemies.end()) {
    m_PlayerEnemies.erase(player);
  } else {
    std::erase(m_NpcEnemies, pawn);
  }
}

void AIController::DeleteFriendRecord(IGSObject* pawn) {
  FriendInfo* record = FindFriendInfo(pawn);
  if (!record) return;
  m_Friends.erase(pawn);
  std::erase(m_FriendOrder, record);
  std::erase(m_FriendList, record);
  delete record;
}

// Each record is deleted once, through the order list. The other containers hold the same pointers
// and must be emptied along with it.
void AIController::ClearEnemyRecords() {
  for (EnemyInfo* record : m_EnemyOrder) delete record;
  m_EnemyOrder.clear();
  m_Enemies.clear();
  m_RankedEnemies.clear();
  m_NpcEnemies.clear();
  m_PlayerEnemies.clear();
  m_RecognizedEntry = nullptr;
}

void AIController::ClearFriendRecords() {
  for (FriendInfo* record : m_FriendOrder) delete record;
  m_FriendOrder.clear();
  m_Friends.clear();
  m_FriendList.clear();
}

// Keeps a pawn on one side only: hostile ones lose their friend record, allies and neutrals lose
// their enemy record. Calling it again after a change of sides therefore moves the pawn over.
void AIController::RegisterSeenPawn(IGSObject* pawn, float time) {
  (void)time;
  if (!pawn) return;
  if (!IsAllyOf(m_Pawn, pawn, GetLevel()) && !IsNeutralTo(m_Pawn, pawn, GetLevel())) {
    GetEnemyInfo(pawn);
    DeleteFriendRecord(pawn);
    return;
  }
  if (!FindFriendInfo(pawn)) InsertFriendRecord(new FriendInfo(pawn));
  RemoveEnemy(pawn, true);
}

// Leaves the record marked as recognised, with its recognition clock stopped. From then on the
// sweeps pass it over and CanSeeEnemy answers true for it at once.
void AIController::ResetRecognition(EnemyInfo* record) {
  if (!record) return;
  record->m_bRecognized = true;
  StopRecognition(record);
  if (m_RecognizedEntry == record) m_RecognizedEntry = nullptr;
}

// Returns true for any record, even when its pawn is gone; in that case only the last known
// position stays as it was.
bool AIController::NoticeEnemy(EnemyInfo* record) {
  if (!record) return false;
  ResetRecognition(record);
  IGSObject* pawn = LiveReference(record->m_Reference);
  if (pawn && pawn->IsActiveOnModule()) MarkEnemySeen(pawn);
  return true;
}

// The line-of-fire condition that also stamps the notice time comes with
// the fight's lines of fire; until then only the last known place moves.
void AIController::MarkEnemySeen(IGSObject* pawn) {
  EnemyInfo* record = FindEnemyInfo(pawn);
  if (!record) return;
  record->m_fLastKnownPosTime = static_cast<float>(GetTime());
  record->m_vLastKnownPos = EnemiesPositionOf(pawn);
}

void AIController::TargetPlayer() {
  IGSObject* player = GetPlayer();
  if (player && IsHostileTo(m_Pawn, player, GetLevel())) NoticeEnemy(GetEnemyInfo(player));
}

bool AIController::IsOnCombatSide() const {
  const int side = m_Pawn ? m_Pawn->GetConflictSide() : static_cast<int>(EConflictSide::_NEUTRAL);
  return side != static_cast<int>(EConflictSide::_NEUTRAL) && side != static_cast<int>(EConflictSide::_NEUTRAL_TOUCHABLE);
}

void AIController::SetLastKnownEnemyPos(const vec3& position) {
  m_LastKnownEnemyPos = position;
  m_LastKnownEnemyPosTime = static_cast<float>(GetTime());
}

// An all-zero position means none is known, and then, as without a body, the answer is -1.
float AIController::GetDistanceToLastKnownEnemyPos() const {
  if (!m_Pawn || (m_LastKnownEnemyPos.x == 0.0f && m_LastKnownEnemyPos.y == 0.0f && m_LastKnownEnemyPos.z == 0.0f))
    return -1.0f;
  return std::sqrt(EnemiesDistanceSq(m_Pawn->GetWorldPosition(), m_LastKnownEnemyPos));
}

// ---- recognition ----

void AIController::UpdateNpcEnemiesRecognition() { UpdateEnemiesRecognition(m_NpcCursor, false); }

void AIController::UpdatePlayerEnemiesRecognition() {
  UpdateEnemiesRecognition(m_PlayerCursor, true);
  // A dead man's explosive is no longer one to throw back at him.
  if (IGSObject* object = GetObjectToThrowBack(); object && dynamic_cast<Actor*>(object) && IsPawnDead(object))
    SetObjectToThrowBack(nullptr, false);
}

void AIController::SetObjectToThrowBack(IGSObject* object, bool scatter) {
  // Passing null clears the current object but keeps the last one remembered.
  if (object) GuardRef(m_LastObjectToThrowBack, object);
  m_ScatterAim = scatter;
  GuardRef(m_ObjectToThrowBack, object);
}

// Examines at most one due pawn per call and goes round the list across calls. Other pawns are
// seen and noticed in the same check, whereas the player must stay in sight for a while unless he
// is within the near range.
void AIController::UpdateEnemiesRecognition(EnemyCursor& cursor, bool players) {
  static const int counter = engine::Profiler().RegisterCounter("AI/UpdateEnemiesRecognition");
  ProfileScope scope(counter);
  ObjectsSense* sense = GetObjectsSense();
  if (!sense || !cursor.list) return;
  // The cursor holds the list as const, but the sweep has to take dead and deleted pawns out of
  // it.
  auto& list = *const_cast<std::vector<IGSObject*>*>(cursor.list);
  std::erase_if(list, [](IGSObject* pawn) { return !LiveReference(pawn) || IsPawnDead(pawn); });
  if (list.empty()) return;
  const float now = static_cast<float>(GetTime());
  // The list may have become shorter since the last call, by the line above or by RemoveEnemy.
  if (cursor.index >= static_cast<int>(list.size())) cursor.index = 0;
  const int start = cursor.index;
  const int size = static_cast<int>(list.size());
  IGSObject* player = GetPlayer();
  EnemyInfo* noticed = nullptr;
  do {
    IGSObject* pawn = list[static_cast<size_t>(cursor.index)];
    // Moves on before the checks, so the next call starts behind this pawn even when the loop is
    // left early.
    cursor.index = (cursor.index + 1) % size;
    EnemyInfo* record = FindEnemyInfo(pawn);
    // The continue goes to the loop's condition, so pawns that are not due are skipped until one
    // is or the round is complete.
    if (!record || !pawn->IsActiveOnModule() || record->m_bRecognized ||
        !(now - record->m_fLastTraceTimeCheck > GetSightCheckInterval(record->m_bIsPlayer)))
      continue;
    if (pawn == player) {
      if (CanSeeEnemy(record, sense->GetSightRange())) {
        m_RecognizedEntry = record;
        const float d = std::sqrt(EnemiesDistanceSq(EnemiesPositionOf(player), m_Pawn->GetWorldPosition()));
        const float nearRange = sense->GetMinRecognitionRange();
        const float farRange = sense->GetMaxRecognitionRange();
        const bool atOnce = d < nearRange;
        float delay = 0.0f;
        if (!atOnce) {
          // The wait grows with distance. With ranges of 500 and 1500 and the player at 1000, f is
          // 0.5, and a draw of 4 gives 2 seconds. A new draw is made on each check, so recognition
          // comes at the first check where the time passed reaches that check's own delay.
          const float r = RandomFloatInRange(2.0f, 5.0f);
          const float f = farRange != nearRange ? std::clamp((d - nearRange) / (farRange - nearRange), 0.0f, 1.0f)
                                                : 1.0f;
          delay = r * f;
          m_RecognitionDelay = delay;
          // The first sighting only starts the clock; the time is measured from later calls.
          if (record->m_fRecognitionStartTime == kNever) {
            StartRecognition(record);
            break;
          }
        }
        SetLastKnownEnemyPos(EnemiesPositionOf(player));
        if (atOnce || now - record->m_fRecognitionStartTime >= delay) {
          StopRecognition(record);
          // Comes before the alarm is raised, so it does nothing for a brain still at level 0.
          // Such a brain takes the record up through noticed instead, provided the raise brings it
          // to level 2.
          ConfirmRecognition(record);
          CallMethodIn(&g_AICCallRequestEventEnemyRecognized, 0.0f);
          ChangeAlarmLevelBy(2);
          if (m_AlarmLevel == 2) noticed = record;
        }
      } else if (record->m_fRecognitionStartTime != kNever) {
        StopRecognition(record);
        m_RecognitionLostTime = now;
        CallMethodIn(&g_AICCallRequestEventEnemyNotRecognized, 0.0f);
      }
    } else if (CanSeeEnemy(record, sense->GetSightRange())) {
      noticed = record;
    }
    break;
  } while (cursor.index != start);
  if (noticed) {
    // The order matters: NoticeEnemy marks the record as recognised, RefreshEnemies gives a score
    // only to recognised or forced records, and SelectActiveEnemy picks from that ranking.
    NoticeEnemy(noticed);
    m_LastEnemyNoticeTime = now;
    ScheduleEnemyDetectedActions();
    RefreshEnemies();
    SelectActiveEnemy();
  }
  // Three seconds after losing the player a brain still at alarm level 0 gets the notice once; any
  // higher level cancels it.
  if (players && m_RecognitionLostTime != kNever) {
    if (m_AlarmLevel != 0) {
      m_RecognitionLostTime = kNever;
    } else if (now - m_RecognitionLostTime > 3.0f) {
      OnNotice(kNoticeObserveTimePassed);
      m_RecognitionLostTime = kNever;
    }
  }
}

// The start and stop times take turns: setting one puts the other back to kNever, and
// IsRecognizing depends on that.
void AIController::StartRecognition(EnemyInfo* record) {
  if (!record) return;
  record->m_fRecognitionStartTime = static_cast<float>(GetTime());
  record->m_fRecognitionStopTime = kNever;
  m_RecognitionLostTime = kNever;
}

void AIController::StopRecognition(EnemyInfo* record) {
  if (!record) return;
  record->m_fRecognitionStartTime = kNever;
  record->m_fRecognitionStopTime = static_cast<float>(GetTime());
}

// Stays true for three seconds after the clock stops, so a short loss of sight does not end it. A
// confirmed recognition ends it at once, because ResetRecognition empties the slot.
bool AIController::IsRecognizing() const {
  if (!m_RecognizedEntry) return false;
  if (m_RecognizedEntry->m_fRecognitionStartTime != kNever) return true;
  return m_RecognizedEntry->m_fRecognitionStopTime != kNever &&
         static_cast<float>(GetTime()) - m_RecognizedEntry->m_fRecognitionStopTime <= 3.0f;
}

void AIController::ConfirmRecognition(EnemyInfo* record) {
  if (m_AlarmLevel < 1) return;
  ResetRecognition(record);
  m_LastEnemyNoticeTime = static_cast<float>(GetTime());
  RefreshEnemies();
}

// A recognised enemy passes without any look. For the others the cheap distance test comes before
// the view cone and the ray.
bool AIController::CanSeeEnemy(EnemyInfo* record, float range) {
  if (!record) return false;
  if (record->m_bRecognized) return true;
  IGSObject* enemy = LiveReference(record->m_Reference);
  if (!enemy || !m_Pawn) return false;
  if (enemy == GetPlayer()) {
    const auto* visibility = dynamic_cast<const IAIPlayerVisibility*>(enemy);
    // Concealment shortens the range for the player only: with a range of 2000, level 1 leaves
    // 1600, level 2 leaves 1400, 3 to 5 leave 1000, and 6 or more 800.
    const int k = visibility ? visibility->GetConcealmentLevel() : 0;
    if (k >= 6) {
      range *= 0.4f;
    } else if (k >= 3) {
      range *= 0.5f;
    } else if (k == 2) {
      range *= 0.7f;
    } else if (k == 1) {
      range *= 0.8f;
    }
  }
  const float sight = GetSightRange(range, enemy);
  if (!(sight * sight > EnemiesDistanceSq(EnemiesPositionOf(enemy), m_Pawn->GetWorldPosition()))) return false;
  // At full alarm the brain notices in all directions, so only the line of sight counts.
  if (m_AlarmLevel == 2) return HasSightOfPawn(record);
  return IsInViewCone(record) && HasSightOfPawn(record);
}

// The actors' own visible distance and factor for an observer come with
// their visibility settings; the level's sight distance and factor cap it.
float AIController::GetSightRange(float range, const IGSObject* enemy) const {
  (void)enemy;
  float sight = range;
  // Both caps can only shorten the range. With a range of 2000, a limit of 1500 and a multiplier
  // of 0.5 the result is 1000.
  if (const auto* single = dynamic_cast<const BrimelModuleSingle*>(GetLevel())) {
    sight = std::min(sight, single->GetAISightLimit());
    sight = std::min(sight, range * single->GetAISightMultiplier());
  }
  return sight;
}

// Cosine of the angle between the pawn's forward vector and the object, height included. It is 0,
// as for a right angle, when either vector has no length.
float AIController::GetFacingCos(const IGSObject* object) const {
  if (!m_Pawn || !object) return 0.0f;
  vec3 forward = m_Pawn->GetForwardVector();
  vec3 to = EnemiesPositionOf(object) - m_Pawn->GetWorldPosition();
  const float lf = std::sqrt(EnemiesDistanceSq(forward, vec3()));
  const float lt = std::sqrt(EnemiesDistanceSq(to, vec3()));
  if (lf <= 0.0f || lt <= 0.0f) return 0.0f;
  return (forward.x * to.x + forward.y * to.y + forward.z * to.z) / (lf * lt);
}

// Only the sign on the ground plane matters, so neither vector needs normalising.
bool AIController::IsInFrontHalf(const IGSObject* object) const {
  if (!m_Pawn || !object) return false;
  const vec3 forward = m_Pawn->GetForwardVector();
  const vec3 to = EnemiesPositionOf(object) - m_Pawn->GetWorldPosition();
  return forward.x * to.x + forward.z * to.z > 0.0f;
}

bool AIController::IsInViewAngle(const IGSObject* object) const {
  const ObjectsSense* sense = GetObjectsSense();
  return sense && GetFacingCos(object) > sense->GetViewCosine();
}

bool AIController::IsInViewCone(EnemyInfo* record) {
  ObjectsSense* sense = GetObjectsSense();
  IGSObject* enemy = record ? LiveReference(record->m_Reference) : nullptr;
  if (!sense || !enemy || !m_Pawn) return false;
  const float now = static_cast<float>(GetTime());
  // Within a tenth of a second the stored answer is reused. Both ways of passing have to be kept
  // for this: the near-range flag and the cosine.
  if (now - record->m_fLastInConeCheckTime < 0.1f)
    return record->m_bInNearRange || record->m_fLastAngleCos > sense->GetViewCosine();
  record->m_fLastInConeCheckTime = now;
  record->m_fLastAngleCos = GetFacingCos(enemy);
  const float nearSq = sense->GetMinRecognitionRange() * sense->GetMinRecognitionRange();
  // Closer than the minimum recognition range the whole front half counts as in view, not just the
  // view angle.
  if (EnemiesDistanceSq(EnemiesPositionOf(enemy), m_Pawn->GetWorldPosition()) < nearSq && IsInFrontHalf(enemy)) {
    record->m_bInNearRange = true;
    return true;
  }
  record->m_bInNearRange = false;
  if (record->m_fLastAngleCos > sense->GetViewCosine()) {
    record->m_fLastInConeTime = now;
    return true;
  }
  return false;
}

vec3 AIController::SightPointOf(const IGSObject* object) {
  if (const auto* pawn = dynamic_cast<const Pawn*>(object)) return pawn->GetEyePosition();
  return EnemiesPositionOf(object) + vec3(0.0f, 60.0f, 0.0f);
}

bool AIController::IsLineToObjectClear(IGSObject* object, const vec3& from, const vec3& to) {
  IControlObject* ignored[2] = {dynamic_cast<IControlObject*>(object), m_Pawn};
  return !RaytestIgnoringList(ignored, from, to, 0, 0);
}

namespace {

// The stamp and the result live in the record and are shared by all callers, so a trace made for
// one postpones the next for the others. Until the caller's period has passed, the previous result
// is returned.
bool TraceSight(AIController& brain, EnemyInfo* record, float period) {
  IGSObject* enemy = LiveReference(record->m_Reference);
  NewAI* pawn = brain.GetPawn();
  const float now = static_cast<float>(brain.GetTime());
  if (!(now - record->m_fLastTraceTimeCheck > period)) return record->m_bTraceVisible;
  record->m_fLastTraceTimeCheck = now;
  if (!enemy || !pawn) return record->m_bTraceVisible = false;
  const vec3 aim = AIController::SightPointOf(enemy);
  if (brain.IsLineToObjectClear(enemy, pawn->GetEyePosition(), aim)) {
    // The visible flag is not written here on a clear line; the record goes to StoreSighting, and
    // the flag is read again at the end.
    brain.StoreSighting(record, now, aim);
  } else {
    record->m_bTraceVisible = false;
  }
  return record->m_bTraceVisible;
}

}  // namespace

bool AIController::HasSightOf(EnemyInfo* record) {
  if (!record) return false;
  return TraceSight(*this, record, GetSightCheckInterval(record->m_bIsPlayer));
}

// Unlike HasSightOf, this also asks how well the player is lit. At a light value of 0.3 or less he
// is unseen without a trace, and as the trace stamp is left alone, stepping into light does not
// start a new wait.
bool AIController::HasSightOfPawn(EnemyInfo* record) {
  if (!record) return false;
  if (record->m_Reference == GetPlayer()) {
    const auto* visibility = dynamic_cast<const IAIPlayerVisibility*>(record->m_Reference);
    if (visibility && visibility->GetLightValue() <= 0.3f) {
      record->m_bTraceVisible = false;
      return false;
    }
  }
  return TraceSight(*this, record, GetSightCheckPeriod(record));
}

float AIController::GetSightCheckPeriod(const EnemyInfo* record) const {
  return record && record->m_bIsPlayer ? 0.1f : 0.5f;
}

void AIController::StoreSighting(EnemyInfo* record, float time, const vec3& position) {
  if (!record) return;
  const float deviation = m_Pawn ? m_Pawn->fShotDeviation : 1.0f;
  StoreEnemySighting(*record, time, position, deviation, DifficultyValue(kMissTimeRow), DifficultyValue(kMinHideTimeRow));
}

bool AIController::CheckSightOfObject(IGSObject* object) {
  return object && m_Pawn && IsLineToObjectClear(object, m_Pawn->GetEyePosition(), SightPointOf(object));
}

// Applies to the player alone; other targets have no grace period.
bool AIController::IsInMissGracePeriod(const IGSObject* target) const {
  if (!target || target != m_Player) return false;
  const EnemyInfo* record = FindEnemyInfo(target);
  return record && record->m_fMissUntilTime != kNever && static_cast<float>(GetTime()) < record->m_fMissUntilTime;
}

vec3 AIController::GetLastKnownEnemyPosOfTarget() const {
  const EnemyInfo* record = GetTargetInfo();
  return record ? record->m_vLastKnownPos : vec3();
}

// ---- target choice ----

void AIController::RefreshEnemies() {
  m_RankedEnemies.clear();
  // A copy, because RemoveEnemy erases from m_EnemyOrder while the loop runs.
  const std::vector<EnemyInfo*> records = m_EnemyOrder;
  for (EnemyInfo* record : records) {
    IGSObject* pawn = LiveReference(record->m_Reference);
    const bool gone = !pawn || IsPawnDead(pawn) || !pawn->IsActiveOnModule() ||
                      IsNeutralTo(m_Pawn, pawn, GetLevel()) || IsAllyOf(m_Pawn, pawn, GetLevel());
    if (gone) {
      RemoveEnemy(record->m_Reference, true);
      continue;
    }
    m_RankedEnemies.push_back(record);
  }
  ScoreEnemies();
  std::sort(m_RankedEnemies.begin(), m_RankedEnemies.end(),
            [](const EnemyInfo* a, const EnemyInfo* b) { return a->m_fPriority > b->m_fPriority; });
}

void AIController::ScoreEnemies() {
  const float now = static_cast<float>(GetTime());
  EnemyInfo* hurtMost = nullptr;
  IGSObject* player = GetPlayer();
  for (EnemyInfo* record : m_RankedEnemies) {
    // Zero means not to be chosen. A record that leaves the loop through a continue keeps it, and
    // FindBestEnemy passes it over.
    record->m_fPriority = 0.0f;
    IGSObject* pawn = LiveReference(record->m_Reference);
    if (!pawn || !pawn->IsActiveOnModule() || IsPawnDead(pawn) || IsNeutralTo(m_Pawn, pawn, GetLevel()) ||
        IsAllyOf(m_Pawn, pawn, GetLevel()))
      continue;
    float score = 0.0f;
    const float d = m_Pawn ? std::sqrt(EnemiesDistanceSq(EnemiesPositionOf(pawn), m_Pawn->GetWorldPosition())) : 0.0f;
    // A forced enemy needs neither recognition nor the attack distance, and its last known
    // position is kept up to date without being seen.
    if (record->m_bForced) {
      score += 15.0f;
      MarkEnemySeen(pawn);
    } else if (!record->m_bRecognized ||
               (m_Pawn && m_Pawn->m_MaxDistFromEnemyToAttack > 0.0f && d > m_Pawn->m_MaxDistFromEnemyToAttack)) {
      continue;
    }
    if (const auto* actor = dynamic_cast<const Actor*>(pawn); actor && actor->fHealth < 0.1f * actor->fMaxHealth)
      score += 1.0f;
    if (GetObjectsSense()) {
      // Closeness earns points in three bands. At 300, f is 0.12 and the score 0.88 * 10 = 8.8; at
      // 1000 it is 0.6 * 7 = 4.2; at 2000 it is 0.2 * 2 = 0.4; from 2500 on nothing is added.
      const float f = std::clamp(d * 0.0004f, 0.0f, 1.0f);
      score += d < 400.0f ? (1.0f - f) * 10.0f : (d < 1500.0f ? (1.0f - f) * 7.0f : (1.0f - f) * 2.0f);
      if (pawn == GetActiveEnemy()) {
        // The trace comes before the cone here, the reverse of CheckEnemyVisible, so the active
        // enemy's trace result stays fresh even while he is outside the view.
        if (HasSightOf(record) && IsInViewCone(record)) {
          ScheduleEnemyDetectedActions();
          score += 7.0f;
          MarkEnemySeen(pawn);
        }
      } else if (CheckEnemyVisible(record)) {
        score += 7.0f;
        ScheduleEnemyDetectedActions();
      }
    }
    // Adds up to 3 points for an enemy straight ahead. With a frontal cosine of 0.9, a stored
    // cosine of 0.95 gives half of that, 1.5.
    if (record->m_fLastAngleCos > m_FrontalCosine)
      score += (record->m_fLastAngleCos - m_FrontalCosine) / (1.0f - m_FrontalCosine) * 3.0f;
    if (const auto* actor = dynamic_cast<const BrimelActor*>(pawn)) score += 0.15f * actor->fTargetImportance;
    // Finds the one who did the most damage among those who hurt this brain in the last five
    // seconds. Records skipped earlier never get here and so cannot win the bonus.
    if (now - record->m_fLastDamageFromThisTime < 5.0f &&
        (!hurtMost || record->m_fDamageFromThis > hurtMost->m_fDamageFromThis))
      hurtMost = record;
    score += GetExtraEnemyScore(record);
    // Raises the player's whole score by a tenth, but not the damage bonus, which is added after
    // the loop.
    if (pawn == player) score *= 1.1f;
    record->m_fPriority = score;
  }
  if (hurtMost) hurtMost->m_fPriority += 6.0f;
}

// The first match is the best one, since the list is sorted. Passing an enemy as excluded gives
// the next best.
EnemyInfo* AIController::FindBestEnemy(const IGSObject* excluded) const {
  for (EnemyInfo* record : m_RankedEnemies) {
    if (record->m_fPriority != 0.0f && record->m_Reference != excluded) return record;
  }
  return nullptr;
}

void AIController::SelectActiveEnemy() {
  EnemyInfo* best = FindBestEnemy(nullptr);
  SetActiveEnemy(best ? best->m_Reference : nullptr);
  if (!best && GetActiveEnemy()) RequestEvent(kEventFreedom, false);
}

bool AIController::IsTargetVisible() { return CheckPawnVisible(GetActiveEnemy()); }

bool AIController::CheckPawnVisible(IGSObject* pawn) { return CheckEnemyVisible(FindEnemyInfo(pawn)); }

// The cone is tested first, so no ray is spent on an enemy outside the view. Success also updates
// the last known position.
bool AIController::CheckEnemyVisible(EnemyInfo* record) {
  IGSObject* pawn = record ? LiveReference(record->m_Reference) : nullptr;
  if (!pawn || !pawn->IsActiveOnModule() || !IsInViewCone(record) || !HasSightOf(record)) return false;
  MarkEnemySeen(pawn);
  return true;
}

float AIController::GetTargetLastSeenTime() const {
  const EnemyInfo* record = GetTargetInfo();
  return record ? record->m_fLastKnownPosTime : kNever;
}

bool AIController::HasSightOfTarget() { return HasSightOf(GetEnemyInfo(GetActiveEnemy())); }

float AIController::GetEnemyTraceTime(const IGSObject* pawn) const {
  const EnemyInfo* record = FindEnemyInfo(pawn);
  return record ? record->m_fLastTraceVisibilityTime : -1.0f;
}

// Gives kNever without an active enemy, but -1 when there is one without a record.
float AIController::GetTargetTraceTime() const {
  if (!GetActiveEnemy()) return kNever;
  return GetEnemyTraceTime(GetActiveEnemy());
}

float AIController::GetLastSeenTime(IGSObject* enemy) const {
  const EnemyInfo* record = FindEnemyInfo(enemy);
  return record ? record->m_fLastSeenTime : -1.0f;
}

// ---- the active enemy ----

void AIController::SetActiveEnemy(IGSObject* enemy) {
  IGSObject* old = GetActiveEnemy();
  if (enemy == old) return;
  GuardRef(m_PrevActiveEnemy, old);
  GuardRef(m_ActiveEnemy, enemy);
  if (!enemy) {
    m_ActiveEnemyLostTime = static_cast<float>(GetTime());
    if (m_AlarmLevel > 1) SetAlarmLevel(1);
    return;
  }
  SetAlarmLevel(2);
  if (enemy != old) {
    OnNotice(kNoticeEnemyChanged);
    // The second argument is true when there was no enemy before or the former one is dead.
    RequestEvent(kEventActiveEnemyChanged, !old || IsPawnDead(old));
  }
}

// Returns -1 without an enemy or a body. The three tests below check for that first; otherwise a
// missing enemy would count as near and close. Between 1500 and 2500 an enemy is neither near nor
// far.
float AIController::GetDistance2ToActiveEnemy() const {
  IGSObject* enemy = GetActiveEnemy();
  if (!enemy || !m_Pawn) return -1.0f;
  return EnemiesDistanceSq(EnemiesPositionOf(enemy), m_Pawn->GetWorldPosition());
}

bool AIController::IsActiveEnemyFar() const {
  const float d2 = GetDistance2ToActiveEnemy();
  return d2 >= 0.0f && d2 > 2500.0f * 2500.0f;
}

bool AIController::IsActiveEnemyNear() const {
  const float d2 = GetDistance2ToActiveEnemy();
  return d2 >= 0.0f && d2 < 1500.0f * 1500.0f;
}

bool AIController::IsActiveEnemyClose() const {
  const float d2 = GetDistance2ToActiveEnemy();
  return d2 >= 0.0f && d2 < 800.0f * 800.0f;
}

// Fills out and returns the same vector. It is zero without an enemy, and also when the enemy
// stands exactly on the pawn.
vec3 AIController::GetDirectionToActiveEnemy(vec3& out, bool normalise) const {
  IGSObject* enemy = GetActiveEnemy();
  out = vec3();
  if (!enemy || !m_Pawn) return out;
  out = EnemiesPositionOf(enemy) - m_Pawn->GetWorldPosition();
  const float length = std::sqrt(EnemiesDistanceSq(out, vec3()));
  if (normalise && length > 0.0f) out = out * (1.0f / length);
  return out;
}

// Points away from the object towards the pawn, and has length 1 unless the two share a position.
vec3 AIController::GetDirectionFrom(vec3& out, const IGSObject* object) const {
  out = vec3();
  if (!m_Pawn || !object) return out;
  out = m_Pawn->GetWorldPosition() - EnemiesPositionOf(object);
  const float length = std::sqrt(EnemiesDistanceSq(out, vec3()));
  if (length > 0.0f) out = out * (1.0f / length);
  return out;
}

// Seconds between two sight traces, shorter for closer enemies. With a near range of 400 and the
// player at 600 it is 0.05 + 0.15 * 0.5 = 0.125. For others the active enemy's squared distance
// sets the pace, and without one it is 0.4.
float AIController::GetSightCheckInterval(bool player) const {
  const ObjectsSense* sense = GetObjectsSense();
  const float nearRange = sense ? sense->GetMinRecognitionRange() : 0.0f;
  if (player) {
    const IGSObject* target = m_Player ? LiveReference(m_Player) : nullptr;
    if (target && m_Pawn) {
      const float d = std::sqrt(EnemiesDistanceSq(EnemiesPositionOf(target), m_Pawn->GetWorldPosition()));
      return 0.05f + 0.15f * EnemiesRamp(nearRange, 2.0f * nearRange, d);
    }
  } else if (GetActiveEnemy()) {
    const float rangeSq = sense ? sense->GetSightRangeSq() : 0.0f;
    return 0.05f + 0.35f * EnemiesRamp(0.0f, rangeSq, GetDistance2ToActiveEnemy());
  }
  return 0.4f;
}

// Between 0.05 and 0.5 seconds for the active enemy, growing with the square of the distance: at
// half the sight range it is 0.05 + 0.25 * 0.45 = 0.1625.
float AIController::GetShotReactionDelay(const IGSObject* target) const {
  if (!target) return 0.5f;
  const float base = target == GetActiveEnemy() ? 0.05f : 0.2f;
  const ObjectsSense* sense = GetObjectsSense();
  const float rangeSq = sense ? sense->GetSightRangeSq() : 0.0f;
  return base + EnemiesRamp(0.0f, rangeSq, GetDistance2ToActiveEnemy()) * (0.5f - base);
}

// A negative count means there is no limit, and INT_MAX lets callers compare it like any other
// number.
int AIController::GetGrenadesLeft() const {
  if (!m_Pawn) return 0;
  return m_Pawn->nGrenades < 0 ? INT_MAX : m_Pawn->nGrenades;
}

float AIController::GetHealth() const { return m_Pawn ? m_Pawn->fHealth : 0.0f; }

float AIController::GetMaxHealth() const { return m_Pawn ? m_Pawn->fMaxHealth : 0.0f; }

// Also 0 without a body or a maximum health, so the boxing factors then take their full reduction.
float AIController::GetHealthFraction() const {
  const float max = GetMaxHealth();
  return max > 0.0f ? std::clamp(GetHealth() / max, 0.0f, 1.0f) : 0.0f;
}

// Rises in a straight line from low at the near range to 1 at the far range. With the default
// numbers a target at 800 gives 0.2 + 0.5 * 0.8 = 0.6; for class 1 a target at 2100 gives 0.75.
float AIController::GetHitDistanceFactor(int weaponClass, const AIController& controller, const IGSObject* target) {
  float nearRange = 400.0f, farRange = 1200.0f, low = 0.2f;
  if (weaponClass == 1) {
    nearRange = 600.0f;
    farRange = 3600.0f;
    low = 0.5f;
  }
  const NewAI* pawn = controller.GetPawn();
  if (!pawn || !target) return low;
  const float d = std::sqrt(EnemiesDistanceSq(EnemiesPositionOf(target), pawn->GetWorldPosition()));
  if (d < nearRange) return low;
  if (d < farRange) return low + (d - nearRange) / (farRange - nearRange) * (1.0f - low);
  return d / (farRange - nearRange);
}

// ---- the dump ----

void AIController::DescribeEnemies(std::string& out) const {
  char text[160];
  const IGSObject* enemy = GetActiveEnemy();
  out += " enemy ";
  // An object with an empty name appears under its class name.
  out += enemy ? (*enemy->GetName() ? enemy->GetName() : enemy->GetClassNameA()) : "none";
  if (const EnemyInfo* entry = m_RecognizedEntry; entry && entry->m_fRecognitionStartTime != kNever) {
    // When it is due, not the time left: a loaded level stands behind its
    // loading screen while the clock runs, and its dump shows the save's.
    const float due = entry->m_fRecognitionStartTime + m_RecognitionDelay;
    std::snprintf(text, sizeof text, " recognising until %.2fs", static_cast<double>(due));
    out += text;
  } else if (const EnemyInfo* record = FindEnemyInfo(enemy); record && record->m_bRecognized) {
    out += " recognised";
  }
  std::snprintf(text, sizeof text, " enemies %zu friends %zu", m_EnemyOrder.size(), m_FriendOrder.size());
  out += text;
}
