// What the brain does with what its hearing passes on, with a hit its pain
// sense reports, with a dead friend its eyes come upon, and how it winds
// down again once the town has been quiet long enough. Each reaction stamps
// its time, moves the place the enemy was last known at, raises the alarm
// and queues an AI event at the level's noise manager, which hands it to
// the scenario choice spread over the following frames.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "foundation/Random.h"
#include "games/GameEngine/EngineServices.h"
#include "games/GameEngine/KelvoScriptManager.h"
#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/AI/Characters/NewAIData.h"
#include "games/RoriRUR/Game/AI/Controllers/AIController.h"
#include "games/RoriRUR/Game/AI/Controllers/AIPerception.h"
#include "games/RoriRUR/Game/AI/Controllers/EnemyInfo.h"
#include "games/RoriRUR/Game/AI/Controllers/FightData.h"
#include "games/RoriRUR/Game/AI/Placed/TeamScreamManager.h"
#include "games/RoriRUR/Game/AI/Senses/AIWorkQueues.h"
#include "games/RoriRUR/Game/AI/Senses/ObjectsSense.h"
#include "games/RoriRUR/Game/AI/Senses/Sense.h"
#include "games/RoriRUR/Game/AI/Tasks/Task.h"
#include "games/RoriRUR/Game/Actors/BrimelActor.h"
#include "games/RoriRUR/Game/Inventory/InvObject.h"
#include "games/RoriRUR/Game/Weapons/Classes/WeaponExplosive.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/level/level.h"
#include "scripting/LevelScript/Action.h"

// Names ProcessPendingReactions to the timed calls. Scheduling and cancelling pass this same
// address, which is how a cancel finds the call set earlier.
extern const CRTTIVoidMethod g_AICProcessPendingReactions;

namespace {

// A stamp holding exactly this value counts as never set: CalmDown and DescribeReactions compare
// with it by equality, so it must not be changed in one place alone.
constexpr float kReactNever = -100.0f;
constexpr float kReactHeadHeight = 160.0f;
constexpr float kReactBodyAimHeight = 30.0f;

// The heard kinds the brain tells apart.
constexpr int kNoiseSteps = 1;
constexpr int kNoiseShot = 2;
constexpr int kNoiseBulletHit = 3;
constexpr int kNoiseScream = 4;
constexpr int kNoiseDanger = 5;
constexpr int kNoiseDeathScream = 6;
constexpr int kNoiseExplosion = 7;
constexpr int kNoisePassage = 8;
constexpr int kNoiseSuspicious = 12;

// The AI events a reaction raises.
constexpr int kEvBulletHit = 2;
// Event numbers are a separate set from the heard kinds above: 12 is a suspicious noise there and
// a scream here. OnNoise does the mapping, so a kind must not be passed on as an event.
constexpr int kEvScenarioEnd = 8;
constexpr int kEvEnemyShot = 10;
constexpr int kEvFriendShot = 11;
constexpr int kEvScream = 12;
constexpr int kEvDangerousObject = 13;
constexpr int kEvSteps = 14;
constexpr int kEvPassage = 15;
constexpr int kEvExplosion = 18;
constexpr int kEvEnemyInMeleeRange = 22;

float ReactNow(const IGSObject& object) { return static_cast<float>(object.GetTime()); }

// The comparison is strict: with a stamp of 10 and a wait of 3 seconds, 13.0 is still too early
// and 13.1 passes.
bool ReactPast(float now, float stamp, float seconds) { return now - stamp > seconds; }

// A null object, or one without a place in the world, gives the zero vector, which a caller cannot
// tell from a real place at the origin.
vec3 ReactPositionOf(const IGSObject* object) {
  const auto* placed = dynamic_cast<const IControlObject*>(object);
  return placed ? placed->GetWorldPosition() : vec3();
}

float ReactDistanceSq(const vec3& a, const vec3& b) {
  const vec3 d = a - b;
  return d.x * d.x + d.y * d.y + d.z * d.z;
}

// The object behind a pointer the brain keeps without a guard, while it lives.
IGSObject* ReactLive(IGSObject* object) {
  if (!object || !g_pObjectManager) return nullptr;
  IGSObject* found = g_pObjectManager->FindObjectByID(object->GetID());
  return found == object ? found : nullptr;
}

// Who answers for a noise: the actor itself, else the actor owning the
// thing that made it (a weapon's holder).
BrimelActor* ResponsibleActor(IGSObject* source) {
  // The holder decides for an inventory object: if it has none, or one that is not a BrimelActor,
  // the result is null and the private owner is not tried.
  if (!source) return nullptr;
  if (auto* actor = dynamic_cast<BrimelActor*>(source)) return actor;
  if (auto* item = dynamic_cast<InvObject*>(source)) return dynamic_cast<BrimelActor*>(item->GetHolder());
  return dynamic_cast<BrimelActor*>(source->GetPrivateOwner());
}

// A pawn whose brain takes tasks: one that can shoot alongside or at this one.
NewAI* AIShooter(BrimelActor* actor) {
  // Null for an actor that is not a NewAI or is not activated. OnNoise then skips the part that
  // reads what was being said, and a friendly shot leaves no target place.
  auto* ai = dynamic_cast<NewAI*>(actor);
  if (!ai || !ai->IsActivated()) return nullptr;
  return ai;
}

AIController* ControllerOf(const NewAI* ai) {
  return ai ? dynamic_cast<AIController*>(ai->GetAIControllerObject()) : nullptr;
}

bool ScenarioIs(const IAIScenario* scenario, const char* name) {
  return scenario && std::strcmp(scenario->GetScenarioClassName(), name) == 0;
}

// Has the script manager tell the owner, through OnGuardedObjectDestroy, when the source goes
// away. Each pair added for a reference or a waiting reaction is taken off again when that use
// ends; a null source is ignored, so callers need not test for it.
void GuardPair(IGSObject* source, IGSObject* owner, bool on) {
  CKelvoScriptManager* scripts = GetScriptManager();
  if (!source || !scripts) return;
  if (on) {
    scripts->AddGuardedPair(source, owner);
  } else {
    scripts->RemoveGuardedPair(source, owner);
  }
}

}  // namespace

// At alarm level 2 the stamp stays as it was. OnNoise calls this ahead of its own RaiseAlarm, so
// the level tested is the one from before that raise.
void AIController::NoteSuspicion(float time) {
  if (m_AlarmLevel != 2) m_LastSuspicionTime = time;
}

bool AIController::WasRecentlySuspicious() const {
  return ReactNow(*this) - m_LastSuspicionTime < 1.0f || IsRecognizing();
}

bool AIController::IsAlertOld() const { return ReactPast(ReactNow(*this), m_LastAlertTime, 10.0f); }

// Runs the pawn's heard-noise chain at most once in 3 seconds, however many noises arrive. The
// stamp is set before the chain runs, so a chain that leads back here is turned away instead of
// starting itself again.
void AIController::RunAlertActions() {
  const float now = ReactNow(*this);
  if (!ReactPast(now, m_LastAlertActionsTime, 3.0f)) return;
  m_LastAlertActionsTime = now;
  if (m_Pawn && !m_Pawn->aOnHeardNoise.empty()) RunActionChain(m_Pawn->aOnHeardNoise);
}

// The team's manager must agree for every kind. Kinds 3, 8, 9 and 10 must also wait until 3
// seconds after m_LastScreamNotice, the stamp OnNoise sets when it reacts to another's scream, so
// a brain does not echo at once what it has just heard.
bool AIController::CanScream(int kind) const {
  const float now = ReactNow(*this);
  if (!g_pTeamScreamManager || !g_pTeamScreamManager->CanScream(kind, now)) return false;
  if ((kind == 3 || kind == 8 || kind == 9 || kind == 10) && !ReactPast(now, m_LastScreamNotice, 3.0f)) return false;
  return true;
}

// Sorts a heard noise by kind. Bullet hits, blasts, suspicious noises, passages and danger are
// dealt with in the switch and return; steps, shots and screams go on below it, where who made the
// noise matters. Stamps are moved for each noise handled, while events are held to one per 3
// seconds.
void AIController::OnNoise(Actor* sourceActor, float loudness, int kind, bool delayed) {
  IGSObject* source = sourceActor;
  // Only a shot heard while wholly calm is put off. ProcessPendingReactions hands it back with
  // delayed false, so it cannot be queued a second time.
  if (delayed && m_AlarmLevel == 0 && kind == kNoiseShot) {
    AddPendingReaction(source, loudness, kind);
    return;
  }
  if (source && source == static_cast<IGSObject*>(m_Pawn)) return;
  const float now = ReactNow(*this);
  // A noise without a source is placed at the body itself. The bullet hit, blast and suspicious
  // cases still react to it; the later ones need a source.
  const vec3 position = source ? ReactPositionOf(source) : ReactPositionOf(m_Pawn);
  NoiseManager* noises = ::GetLevelNoiseManager();
  auto raise = [this, noises](int event) {
    if (noises) noises->AddRequest(this, event);
  };
  // Sends the event when its kind was last sent more than 3 s ago.
  auto raiseEvery3s = [&](float& notice, int event) {
    // The notice moves only when the event goes out, so a steady stream still gets through: noises
    // at 10, 12 and 13.5 seconds send at 10 and 13.5. Had each noise moved it, constant fire would
    // keep the event back.
    if (!ReactPast(now, notice, 3.0f)) return;
    raise(event);
    notice = now;
  };
  switch (kind) {
    case kNoiseBulletHit:
      m_LastBulletHitTime = m_LastAlertTime = now;
      m_LastBulletHitPos = position;
      m_LastBulletHitLoudness = loudness;
      raiseEvery3s(m_LastBulletHitNotice, kEvBulletHit);
      RunAlertActions();
      RaiseAlarm(true);
      return;
    case kNoiseExplosion: {
      m_LastExplosionTime = m_LastAlertTime = now;
      m_LastExplosionPos = position;
      m_LastExplosionLoudness = loudness;
      // A blast with no enemy in sight is something strange to look at.
      if (!GetActiveEnemy()) SetLastSuspectPos(position);
      raiseEvery3s(m_LastExplosionNotice, kEvExplosion);
      RunAlertActions();
      RaiseAlarm(true);
      const auto* actor = dynamic_cast<const BrimelActor*>(source);
      // Only a blast whose source is itself an actor can count as an enemy's here; the holder or
      // owner of a thing is not looked up.
      if (actor && m_Pawn && IsHostileTo(m_Pawn, actor, GetLevel()) && m_Pawn->IsActivated()) {
        if (m_ConfusionState == 1) SetConfusionState(0);
        ScheduleEnemyDetectedActions();
      }
      if (ScenarioIs(GetCurrScenario(), "RunAway")) RequestEvent(kEvScenarioEnd, true);
      return;
    }
    case kNoiseSuspicious:
      m_LastNoiseTime = m_LastAlertTime = now;
      NoteSuspicion(now);
      m_LastNoisePos = position;
      SetLastKnownEnemyPos(position);
      raiseEvery3s(m_LastStepsNotice, kEvSteps);
      RunAlertActions();
      RaiseAlarm(false);
      if (ScenarioIs(GetCurrScenario(), "SeekEnemy")) RequestEvent(kEvScenarioEnd, true);
      return;
    case kNoisePassage:
      OnPassageNoise(source, now);
      return;
    case kNoiseDanger:
      OnDangerNoise(source, position, now);
      return;
    default:
      break;
  }
  // From here on someone must answer for the noise, or it is dropped. The maker may still be this
  // very body, when its weapon was the source, since the earlier test compares the source alone.
  BrimelActor* maker = ResponsibleActor(source);
  if (!maker) return;
  NewAI* shooter = AIShooter(maker);
  const ILevel* level = GetLevel();
  const bool enemy = m_Pawn && IsHostileTo(m_Pawn, maker, level);
  // Shared end of the scream cases. The stamps and the alarm follow every scream, but the event
  // and the enemy's last known place change only once in 3 seconds.
  auto screamTail = [&]() {
    m_LastScreamTime = m_LastAlertTime = now;
    if (ReactPast(now, m_LastScreamNotice, 3.0f)) {
      raise(kEvScream);
      m_LastScreamNotice = now;
      SetLastKnownEnemyPos(position);
    }
    RaiseAlarm(false);
  };
  // What the screamer is saying picks the reaction. Speech not listed here falls through to the
  // general part, where an enemy pawn that screams is still noticed.
  if ((kind == kNoiseScream || kind == kNoiseDeathScream) && shooter) {
    RunAlertActions();
    const int speech = shooter->GetCurrentSpeechEvent();
    if (speech == 2 || kind == kNoiseDeathScream) {
      OnDeathSeen(shooter, false);
      screamTail();
      return;
    }
    if (speech == 1 || speech == 13 || speech == 14 || speech == 15 || speech == 24) {
      screamTail();
      return;
    }
    // A shouting ally passes on its target: the enemy it is fighting is noticed here too, provided
    // this body is also hostile to it. Without such a target only the common scream reaction
    // follows.
    if (speech == 3) {
      m_LastSquadShotTime = now;
      AIController* theirs = ControllerOf(shooter);
      IGSObject* target = theirs ? theirs->GetActiveEnemy() : nullptr;
      if (m_Pawn && IsAllyOf(m_Pawn, maker, level) && target && IsHostileTo(m_Pawn, target, level))
        NoticeEnemy(GetEnemyInfo(target));
      screamTail();
      return;
    }
    if (speech == 8 || speech == 9 || speech == 10) {
      m_LastAlertTime = now;
      NoteSuspicion(now);
      AIController* theirs = ControllerOf(shooter);
      // The shouter's idea of where the enemy is counts only while under a second old. Heard at
      // 20.4, a place stamped 20.0 is taken over; one stamped 18.0 is not, and the shouter's own
      // position is used instead.
      const bool fresh = theirs && now - theirs->GetLastKnownEnemyPosTime() < 1.0f;
      const vec3 known = theirs ? theirs->GetLastKnownEnemyPos() : vec3();
      // The zero vector stands for a place not known, so it is never taken over as the enemy's
      // position.
      const bool zero = known.x == 0.0f && known.y == 0.0f && known.z == 0.0f;
      SetLastKnownEnemyPos(fresh && !zero ? known : ReactPositionOf(shooter));
      if (ReactPast(now, m_LastSquadAlarmTime, 3.0f)) {
        m_LastSquadAlarmTime = now;
        RaiseAlarm(true);
      }
      RunAlertActions();
      return;
    }
  }
  const auto* sourceObject = dynamic_cast<const GameObject*>(source);
  // This needs the source itself to be a pawn. A shot whose source is the weapon passes it by,
  // which is why the enemy shot case below records and notices the maker for itself.
  if (enemy && sourceObject && sourceObject->IsPawn()) {
    NoticeEnemy(GetEnemyInfo(maker));
    if (!GetActiveEnemy()) SelectActiveEnemy();
  }
  if (kind == kNoiseSteps && enemy) {
    m_LastNoiseTime = m_LastAlertTime = now;
    NoteSuspicion(now);
    m_LastNoisePos = position;
    SetLastKnownEnemyPos(position);
    RaiseAlarm(false);
    raiseEvery3s(m_LastStepsNotice, kEvSteps);
    if (ScenarioIs(GetCurrScenario(), "SeekEnemy")) RequestEvent(kEvScenarioEnd, true);
  } else if (kind == kNoiseShot && enemy) {
    // The order matters for suspicion: NoteSuspicion reads the alarm level before this shot raises
    // it. Ending a confusion and sending the event share one 3 second window, while the stamps,
    // the place and the alarm follow every shot.
    m_LastEnemyShotTime = m_LastAlertTime = now;
    NoteSuspicion(now);
    m_LastEnemyShotPos = position;
    m_LastEnemyShotLoudness = loudness;
    SetLastKnownEnemyPos(position);
    AddEnemyFlagged(maker, false);
    NoticeEnemy(FindEnemyInfo(maker));
    if (ReactPast(now, m_LastEnemyShotNotice, 3.0f)) {
      if (m_ConfusionState == 1) SetConfusionState(0);
      raise(kEvEnemyShot);
      m_LastEnemyShotNotice = now;
    }
    RunAlertActions();
    if (m_Pawn && m_Pawn->bMaxAlarmLevelOnShot) {
      RaiseAlarmToMax();
    } else {
      RaiseAlarm(true);
    }
    if (m_Pawn && m_Pawn->IsActivated()) ScheduleEnemyDetectedActions();
    if (ScenarioIs(GetCurrScenario(), "SeekEnemy")) RequestEvent(kEvScenarioEnd, true);
  } else if (kind == kNoiseShot) {
    // A body's own shot is no friend's: a lone gunman firing at a board
    // would alarm himself.
    if (maker == static_cast<const BrimelActor*>(m_Pawn)) return;
    // Reached by a shot from anyone this body is not hostile to, not just from allies.
    m_LastFriendShotTime = now;
    m_LastFriendShotPos = position;
    // Cleared first, so that a shooter without a target does not leave the previous shooter's
    // target place standing.
    m_FriendShotTargetPos.reset();
    if (AIController* theirs = ControllerOf(shooter)) {
      if (IGSObject* target = theirs->GetActiveEnemy()) m_FriendShotTargetPos = ReactPositionOf(target);
    }
    m_LastAlertTime = now;
    // While the body is avoiding a dangerous object the event is held back and its notice left
    // unmoved, so the first shot heard afterwards can send it at once.
    if (ReactPast(now, m_LastFriendShotNotice, 3.0f) && !ScenarioIs(GetCurrScenario(), "AvoidDangerousObject")) {
      raise(kEvFriendShot);
      m_LastFriendShotNotice = now;
    }
    RunAlertActions();
    RaiseAlarm(true);
  }
}

// Looks for a living enemy around the thing that made the noise and reacts to the first one found.
// The check stamp moves with each search, the notice stamp only on a find, so an empty search
// delays the next by the check period alone.
void AIController::OnPassageNoise(IGSObject* source, float now) {
  auto* placed = dynamic_cast<IControlObject*>(source);
  if (!placed || !m_Pawn) return;
  if (!ReactPast(now, m_LastPassageCheck, m_PassageCheckPeriod) ||
      !ReactPast(now, m_LastPassageNotice, m_PassageNoticePeriod))
    return;
  m_LastPassageCheck = now;
  ILevel* level = GetLevel();
  if (!level) return;
  vec3 low, high;
  placed->GetMeshExtentsInWorld(low, high);
  // The box is widened on every side, to catch an actor standing beside the object as well as one
  // inside its extents.
  const vec3 margin(m_PassageExtentMargin, m_PassageExtentMargin, m_PassageExtentMargin);
  for (IGSObject* object : level->FindObjectsInExtents(&BrimelActor::s_RTTI, low - margin, high + margin)) {
    auto* actor = dynamic_cast<BrimelActor*>(object);
    if (!actor || actor == m_Pawn || IsPawnDead(actor) || !IsHostileTo(m_Pawn, actor, level)) continue;
    // The enemy's record gets the actor's own position, while the brain's last known place, set
    // below, is that of the passage.
    if (EnemyInfo* record = GetEnemyInfo(actor)) {
      record->m_fLastKnownPosTime = now;
      record->m_vLastKnownPos = ReactPositionOf(actor);
    }
    m_LastAlertTime = m_LastPassageNotice = now;
    m_LastPassagePos = placed->GetWorldPosition();
    SetLastKnownEnemyPos(m_LastPassagePos);
    RunAlertActions();
    RaiseAlarm(false);
    if (NoiseManager* noises = ::GetLevelNoiseManager()) noises->AddRequest(this, kEvPassage);
    return;
  }
}

// Answers an explosive of a hostile owner, or one with no owner at all; anything else returns
// before a stamp is touched. The alarm is set to 2 directly, but the event waits a second between
// notices and is not sent while the current scenario already deals with a danger.
void AIController::OnDangerNoise(IGSObject* source, const vec3& position, float now) {
  auto* explosive = dynamic_cast<WeaponExplosive*>(source);
  if (!explosive || !m_Pawn) return;
  const ILevel* level = GetLevel();
  IGSObject* owner = explosive->GetThrowerOwner();
  if (owner && !IsHostileTo(m_Pawn, owner, level)) return;
  const float height = position.y - m_Pawn->GetWorldPosition().y;
  if (height < 100.0f || height > 400.0f) return;
  m_LastAlertTime = m_LastDangerTime = m_LastNoiseTime = now;
  m_LastNoisePos = position;
  // The coin is tossed once for each new object, so repeated noises from the same explosive keep
  // the same answer.
  if (source != m_DangerousObject.Get()) {
    m_DangerCoinFlip = RandomIntInRange(0, 100) < 50;
    // Index -1 stands for the current task, which is held outside the queue. Every task is told to
    // let go of the old object before the reference moves to the new one.
    for (int i = -1; i < m_Tasks.Size(); ++i) {
      Task* task = i < 0 ? m_CurrentTask : m_Tasks.At(i);
      if (task && m_DangerousObject.Get()) task->OnObjectGone(m_DangerousObject.Get());
    }
    GuardRef(m_DangerousObject, source);
  }
  RunAlertActions();
  SetAlarmLevel(2);
  const IAIScenario* scenario = GetCurrScenario();
  const bool busy = ScenarioIs(scenario, "RunAway") || ScenarioIs(scenario, "AvoidDangerousObject") ||
                    ScenarioIs(scenario, "ThrowBack") || ScenarioIs(scenario, "ShootDownObject");
  const bool own = owner == static_cast<IGSObject*>(m_Pawn) || explosive->GetHolder() == static_cast<IGSObject*>(m_Pawn);
  if (ReactPast(now, m_LastDangerNotice, 1.0f) && !busy && !own) {
    m_LastDangerNotice = now;
    OnDangerNoticed();
    RequestEvent(kEvDangerousObject, false);
  }
  RunAlertActions();
}

// The amount is kept for any damage, even on a dead body. The rest needs an attacker that is
// itself a hostile actor: the recognition of it starts afresh and the hit is passed on with its
// record.
void AIController::OnDamagedBy(float amount, int damageType, IGSObject* attacker, const vec3& point,
                               const vec3& direction, int element) {
  (void)damageType, (void)point, (void)direction, (void)element;
  m_LastDamageAmount = amount;
  if (m_Dead) return;
  auto* actor = dynamic_cast<BrimelActor*>(attacker);
  if (!actor || !m_Pawn || !IsHostileTo(m_Pawn, actor, GetLevel())) return;
  EnemyInfo* record = GetEnemyInfo(actor);
  if (record) ResetRecognition(record);
  OnDamageFromEnemy(record, amount);
}

// Stamps the sight or sound of a death and looks up the killer in the dead body's data. Only with
// markKiller is the killer's present position written to its record; otherwise the brain learns of
// the death without learning where the killer stands.
void AIController::OnDeathSeen(IGSObject* object, bool markKiller) {
  m_LastScreamTime = m_LastAlertTime = ReactNow(*this);
  m_LastDeathSeen = object;
  auto* dead = dynamic_cast<NewAI*>(object);
  auto* data = dead ? dynamic_cast<NewAIHumanData*>(dead->GetAIData()) : nullptr;
  IGSObject* killer = data ? ReactLive(data->KilledBy) : nullptr;
  if (!killer || !m_Pawn || !IsHostileTo(m_Pawn, killer, GetLevel())) return;
  EnemyInfo* record = GetEnemyInfo(killer);
  if (!record || !killer->IsActiveOnModule() || !markKiller) return;
  ResetRecognition(record);
  record->m_vLastKnownPos = ReactPositionOf(killer);
  record->m_fLastKnownPosTime = m_LastScreamTime;
}

// Runs at most once a second and reacts to at most one body per pass; further bodies wait for
// later passes. The cheap tests of state, range and view angle come first, and the line of sight
// is tried last.
void AIController::CheckForAnyDying() {
  ObjectsSense* sense = GetObjectsSense();
  if (!sense || !m_Pawn) return;
  const float now = ReactNow(*this);
  if (!ReactPast(now, m_LastDyingCheck, 1.0f)) return;
  m_LastDyingCheck = now;
  // The loop walks a copy, so a change to m_FriendOrder along the way cannot upset it.
  m_FriendList.assign(m_FriendOrder.begin(), m_FriendOrder.end());
  const vec3 at = m_Pawn->GetWorldPosition();
  vec3 eye = m_Pawn->GetEyePosition();
  // A body without a camera box keeps its eyes at its feet, where every line
  // grazes the ground; it looks from head height instead.
  if (eye.x == at.x && eye.y == at.y && eye.z == at.z) eye.y += kReactHeadHeight;
  const vec3 forward = m_Pawn->GetForwardVector();
  for (FriendInfo* record : m_FriendList) {
    IGSObject* body = ReactLive(record ? record->m_Reference : nullptr);
    if (!body || !body->IsActiveOnModule() || !IsPawnDead(body) || record->WasBodySpotted()) continue;
    const vec3 to = ReactPositionOf(body);
    const float distanceSq = ReactDistanceSq(to, at);
    if (distanceSq > sense->GetSightRangeSq()) continue;
    const float distance = std::sqrt(distanceSq);
    // At zero distance there is no direction to normalise; the zero vector avoids the division and
    // gives a dot of 0. Otherwise the dot is the cosine of the angle off the view: 0.5 means 60
    // degrees to the side.
    const vec3 toward = distance > 0.0f ? (to - at) * (1.0f / distance) : vec3();
    const float dot = forward.x * toward.x + forward.y * toward.y + forward.z * toward.z;
    if (dot < sense->GetViewCosine()) continue;
    if (!ReactPast(now, record->m_fLastCheckTime, 1.0f)) continue;
    // Stamped before the line test, so a body behind a wall costs one such test a second and is
    // tried again later.
    record->m_fLastCheckTime = now;
    // A body lies on the ground: the eyes look for it a little above its place.
    const vec3 aim = to + vec3(0.0f, kReactBodyAimHeight, 0.0f);
    if (!IsLineToObjectClear(body, eye, aim)) continue;
    // Marks this body as found, so that later passes skip it and the alarm is not raised again for
    // it.
    record->m_fBodySpottedTime = now;
    IGSObject* stored = ReactLive(m_DeadFriendSeen);
    // A nearer body replaces an active one already stored: with one at 500 units, a new one at 300
    // takes over, as 90000 is less than 250000.
    if (!stored || (stored->IsActiveOnModule() && distanceSq < ReactDistanceSq(ReactPositionOf(stored), at)))
      m_DeadFriendSeen = body;
    if (m_AlarmLevel < 2) SetAlarmLevel(2);
    OnDeathSeen(body, false);
    // From then on CalmDown returns at once, so this body does not wind down by itself.
    if (m_Pawn->bBlockAlarmLevelChangeAfterBodySpotted) m_Pawn->bBlockAlarmLevelChange = true;
    ScheduleEnemyDetectedActions();
    return;
  }
}

// Drops the alarm straight to 0, from level 2 as well as 1, once everything has been quiet for the
// whole delay. With a delay of 30, an alarm from second 100 and a noise at 120, it ends only after
// 150. An active enemy or a recognition under way holds it up.
void AIController::CalmDown() {
  if (m_AlarmLevel == 0 || (m_Pawn && m_Pawn->bBlockAlarmLevelChange)) return;
  const float since = m_AlarmLevel == 1 ? m_Alarm1Since : m_Alarm2Since;
  if (since == kReactNever) return;
  const float delay = GetCalmDownDelay();
  if (GetActiveEnemy() || IsRecognizing()) return;
  const float now = ReactNow(*this);
  if (!ReactPast(now, since, delay)) return;
  // One recent stamp is enough to keep the alarm. A new kind of stimulus that should delay calming
  // needs its stamp in this list.
  for (float stamp : {m_LastEnemyShotTime, m_LastFriendShotTime, m_LastBulletHitTime, m_LastExplosionTime,
                      m_LastDangerTime, m_LastNoiseTime, m_LastSuspicionTime, m_LastScreamTime, m_AlarmSetTime}) {
    if (!ReactPast(now, stamp, delay)) return;
  }
  SetAlarmLevel(0);
}

// The event is sent only when the answer changes, on leaving the range as well as on entering it;
// losing the enemy counts as leaving.
void AIController::UpdateMeleeRange() {
  const float now = ReactNow(*this);
  if (!ReactPast(now, m_LastMeleeRangeCheck, m_MeleeRangeCheckPeriod)) return;
  m_LastMeleeRangeCheck = now;
  const bool before = m_EnemyInMeleeRange;
  IGSObject* enemy = GetActiveEnemy();
  if (!enemy || !m_Pawn) {
    m_EnemyInMeleeRange = false;
  } else {
    // Both sides are compared squared, which spares a root: a reach of 100 becomes 120, so an
    // enemy within 14400 squared units is in range.
    const float reach = m_Pawn->GetWeaponReach() + 20.0f;
    m_EnemyInMeleeRange = reach * reach >= ReactDistanceSq(m_Pawn->GetWorldPosition(), ReactPositionOf(enemy));
  }
  if (m_EnemyInMeleeRange != before) RequestEvent(kEvEnemyInMeleeRange, false);
}

void AIController::UpdateSenses() {
  // Bodies come first, so an alarm they raise is already set when the fight is updated.
  CheckForAnyDying();
  UpdateFight();
  UpdateMeleeRange();
  UpdateFightNode();
}

// ---- delayed reactions ----

void AIController::AddPendingReaction(IGSObject* source, float loudness, int kind) {
  // The queue keeps a bare pointer to the source. The guard lets OnGuardedObjectDestroy take the
  // entry out if the source goes before its time.
  GuardPair(source, this, true);
  IAIHearingSense* hearing = GetHearingSense();
  const float delay = hearing ? hearing->GetReactionDelay(kind) : 0.0f;
  const float now = ReactNow(*this);
  m_PendingReactions.push_back({source, loudness, kind, now + delay});
  // Earliest first, and the stable sort keeps noises due together in the order they were heard.
  // With one due at 10.8, a noise heard at 10.0 with a delay of 0.3 goes in front.
  std::stable_sort(m_PendingReactions.begin(), m_PendingReactions.end(),
                   [](const PendingReaction& a, const PendingReaction& b) { return a.due < b.due; });
  // Only one call is kept, set for the front entry; the old one is dropped because a newcomer may
  // be due sooner.
  DisableCallMethod(&g_AICProcessPendingReactions);
  const float wait = m_PendingReactions.front().due - now;
  CallMethodIn(&g_AICProcessPendingReactions, wait > 0.0f ? wait : 0.0f);
}

void AIController::ProcessPendingReactions() {
  const float now = ReactNow(*this);
  while (!m_PendingReactions.empty() && now >= m_PendingReactions.front().due) {
    // Copied and taken off the queue before OnNoise runs, since erasing ends any reference to the
    // front and the reaction may itself change the queue.
    const PendingReaction reaction = m_PendingReactions.front();
    m_PendingReactions.erase(m_PendingReactions.begin());
    GuardPair(reaction.source, this, false);
    OnNoise(dynamic_cast<Actor*>(reaction.source), reaction.loudness, reaction.kind, false);
  }
  DisableCallMethod(&g_AICProcessPendingReactions);
  if (!m_PendingReactions.empty())
    CallMethodIn(&g_AICProcessPendingReactions, std::max(0.0f, m_PendingReactions.front().due - now));
}

// Swaps the guard along with the reference: the old object is released, the new one watched.
// Passing null just clears it, and passing the same object changes nothing. Setting the reference
// without this would leave the guards out of step with it.
void AIController::GuardRef(LiveObjectRef<IGSObject>& ref, IGSObject* object) {
  IGSObject* old = ref.Get();
  if (old == object) return;
  GuardPair(old, this, false);
  ref = object;
  GuardPair(object, this, true);
}

// Clears every hold this brain has on the object before the base class has its turn: the guarded
// references, the fight data, the current and queued tasks, and the waiting reactions.
void AIController::OnGuardedObjectDestroy(IGSObject* object) {
  if (!object) return;
  // Handled apart from the other references because the coin toss belongs to this object and goes
  // with it.
  if (m_DangerousObject.Get() == object) {
    GuardRef(m_DangerousObject, nullptr);
    m_DangerCoinFlip = false;
  }
  for (LiveObjectRef<IGSObject>* ref : {&m_ThrowableObject, &m_ObjectBeingThrown, &m_ObjectToThrowBack,
                                        &m_LastObjectToThrowBack, &m_ActiveEnemy}) {
    if (ref->Get() == object) GuardRef(*ref, nullptr);
  }
  m_FightData->ForgetObject(object);
  if (m_CurrentTask) m_CurrentTask->OnObjectGone(object);
  for (int i = 0; i < m_Tasks.Size(); ++i) {
    if (Task* task = m_Tasks.At(i)) task->OnObjectGone(object);
  }
  // Entries hold bare pointers, so one left here would later be replayed with an object that no
  // longer exists.
  std::erase_if(m_PendingReactions, [object](const PendingReaction& entry) { return entry.source == object; });
  GameObject::OnGuardedObjectDestroy(object);
}

// " stimuli <name> <time> ..." for each stimulus the brain has had, the
// seconds of level time it came at; nothing for a brain that has had none.
void AIController::DescribeReactions(std::string& out) const {
  const struct {
    const char* name;
    float stamp;
  } stimuli[] = {{"noise", m_LastNoiseTime},      {"shot", m_LastEnemyShotTime},   {"friendshot", m_LastFriendShotTime},
                 {"hit", m_LastBulletHitTime},    {"blast", m_LastExplosionTime},  {"danger", m_LastDangerTime},
                 {"scream", m_LastScreamTime},    {"hurt", m_LastDamageTime},      {"suspicion", m_LastSuspicionTime}};
  std::string text;
  char item[48];
  for (const auto& stimulus : stimuli) {
    if (stimulus.stamp == kReactNever) continue;
    std::snprintf(item, sizeof item, " %s %.2f", stimulus.name, static_cast<double>(stimulus.stamp));
    text += item;
  }
  // Waiting reactions are counted even when no stimulus has a stamp yet. A full text might read "
  // stimuli shot 12.50 danger 14.00 delayed 1".
  if (!m_PendingReactions.empty()) text += " delayed " + std::to_string(m_PendingReactions.size());
  if (!text.empty()) out += " stimuli" + text;
}
