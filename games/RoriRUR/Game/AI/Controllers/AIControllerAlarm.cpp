// The brain's alarm level (0 calm, 1 upset, 2 alarmed): how it changes, what
// a change sets off in the body's action lists, and the small questions on
// the reaction times the tasks ask.
#include <algorithm>

#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/AI/Controllers/AIController.h"
#include "games/RoriRUR/Game/AI/Controllers/AIPerception.h"
#include "games/RoriRUR/Game/AI/Controllers/EnemyInfo.h"
#include "games/RoriRUR/Game/AI/Controllers/FightData.h"
#include "games/RoriRUR/Game/Actors/BrimelActor.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "scripting/LevelScript/Action.h"

extern const CRTTIVoidMethod g_AICCallRequestEventUndefined;

namespace {

// Marks a stamp that was never set. IsCalmForLong tests for it with ==, so it must be stored
// exactly as it is.
constexpr float kAlarmNever = -100.0f;
constexpr int kNoticeAlarmIncreased = 111;
constexpr int kNoticeAlarmDecreased = 112;
constexpr int kEventAlarmIncreased = 20;
constexpr int kEventAlarmDecreased = 21;
constexpr int kEventPainHit = 6;
// The speech groups of the alarm's changes.
constexpr int kSpeechUpsetByNotice = 8;
constexpr int kSpeechUpset = 9;
constexpr int kSpeechAlarmed = 10;
constexpr int kSpeechCalmingDown = 11;
constexpr int kSpeechCalmAgain = 12;

// The clamp keeps the result a valid index into the five-entry tables below; without settings it
// is 1.
int AlarmDifficulty() { return g_pSettings ? std::clamp(g_pSettings->GetDifficulty(), 0, 4) : 1; }

void RunIfAny(const ActionList& actions) {
  if (!actions.empty()) RunActionChain(actions);
}

constexpr float kCalmDownAlarmed[] = {11.0f, 11.0f, 14.0f, 16.0f, 18.0f};
constexpr float kCalmDownOther[] = {8.0f, 8.0f, 8.5f, 9.0f, 10.0f};

}  // namespace

float AIController::GetCalmDownDelay() const {
  // At difficulty 3 an alarmed brain gets 16 seconds, while an upset or calm one gets 9.
  const int index = AlarmDifficulty();
  return m_AlarmLevel == 2 ? kCalmDownAlarmed[index] : kCalmDownOther[index];
}

void AIController::SetAlarmLevel(int level) {
  // A blocked or destroyed pawn refuses every change made through here. ForceAlarmLevel lifts the
  // block for its own call, and SetAlarmLevelRaw does not come this way.
  if (m_Pawn && (m_Pawn->bBlockAlarmLevelChange || m_Pawn->IsDestroyed())) return;
  // Repeating the current level does nothing at all: no stamps, no action lists, no weapon or face
  // update.
  if (level == m_AlarmLevel) return;
  const float now = static_cast<float>(GetTime());
  if (level == 0) {
    m_CalmSince = now;
    m_EnemyDetectedActionsPending = false;
    if (m_FightData) m_FightData->m_bFreshFight = true;
  }
  if (level >= 0 && level <= 2) {
    const int old = m_AlarmLevel;
    // Stored before the handlers run, because they read m_AlarmLevel to choose the action list and
    // the speech.
    m_AlarmLevel = level;
    // At most one of the two stamps is live: going from 1 to 2 sets the second to now and puts the
    // first back to never.
    m_Alarm1Since = level == 1 ? now : kAlarmNever;
    m_Alarm2Since = level == 2 ? now : kAlarmNever;
    if (level < old) {
      // The change is passed signed, so a fall from 2 to 0 arrives as -2.
      OnAlarmLevelDecreased(level - old);
    } else {
      OnAlarmLevelIncreased(level - old);
    }
    // Against the player, or against everybody, the player included.
    const int side = m_Pawn ? m_Pawn->GetConflictSide() : 0;
    // The level's handlers have already run at this point. Once the player's record has been
    // reset, the pawn is also barred from forgetting its enemy.
    if (level == 2 && m_Pawn && m_Pawn->bSetPlayerAsActiveEnemyWhenAlarmed &&
        (side == static_cast<int>(EConflictSide::_COUNTER_PLAYER) ||
         side == static_cast<int>(EConflictSide::_COUNTER_ALL))) {
      if (EnemyInfo* record = GetEnemyInfo(GetPlayer())) ResetRecognition(record);
      m_Pawn->bCanForgetAboutEnemy = false;
    }
  }
  if (!m_Pawn) return;
  // Guns come out at the first sign of trouble and go away only once calm.
  if (level > 0) {
    m_Pawn->DrawWeapons(-1);
  } else {
    m_Pawn->HolsterWeapons();
  }
  // The face shows the mood the level leaves.
  m_Pawn->UpdateFaceMimic();
}

void AIController::SpeakForAlarm(int group) {
  // The speech draws run inside m_SpeechRandom, which keeps them apart from the brain's other
  // draws.
  if (m_Pawn) m_SpeechRandom.Run([&] { m_Pawn->Speak(group, false); });
}

void AIController::SetAlarmLevelRaw(int level) {
  // Sets the level directly: there is no test for a blocked or destroyed pawn, and no action
  // lists, speech, weapons or face update follow. The stamps of levels 1 and 2 are left alone.
  if (level < 0 || level > 2) return;
  m_AlarmLevel = level;
  // Level 0 ends here, before any stamp is set and without the OnAlarmLevelChanged call.
  if (level == 0) return;
  const float now = static_cast<float>(GetTime());
  m_CalmSince = now;
  m_AlarmSetTime = now;
  if (m_Pawn && m_Pawn->bSetPlayerAsActiveEnemyWhenAlarmed &&
      m_Pawn->GetConflictSide() == static_cast<int>(EConflictSide::_COUNTER_PLAYER)) {
    ResetRecognition(GetEnemyInfo(GetPlayer()));
    m_Pawn->bCanForgetAboutEnemy = false;
  }
  OnAlarmLevelChanged();
}

void AIController::ForceAlarmLevel(int level) {
  if (m_Pawn && m_Pawn->IsDestroyed()) return;
  // SetAlarmLevel refuses a blocked pawn, so the block is remembered, lifted and put back at the
  // end. A return added in between would leave the pawn unblocked.
  const bool blocked = m_Pawn && m_Pawn->bBlockAlarmLevelChange;
  if (m_Pawn) m_Pawn->bBlockAlarmLevelChange = false;
  IGSObject* player = GetPlayer();
  const bool hostile = player && IsHostileTo(m_Pawn, player, GetLevel());
  const float now = static_cast<float>(GetTime());
  if (level == 0 || level == 1) {
    if (m_AlarmLevel == 2 && GetActiveEnemy()) {
      // The enemy in focus is forgotten; its record stays.
      if (EnemyInfo* record = FindEnemyInfo(GetActiveEnemy())) {
        // With its priority and recognition cleared first, the old focus no longer carries them
        // into the SelectActiveEnemy call that follows.
        record->m_fPriority = 0.0f;
        record->m_bRecognized = false;
        record->m_bTraceVisible = false;
      }
      SelectActiveEnemy();
    }
    if (level == 1) {
      if (hostile) {
        EnemyInfo* record = FindEnemyInfo(player);
        if (!record) {
          // AddEnemyFlagged's result is not used here, so the record is looked up again; it may
          // still be null, which is why it is tested below.
          AddEnemyFlagged(player, true);
          record = FindEnemyInfo(player);
        }
        StartRecognition(record);
        if (record) {
          if (const auto* placed = dynamic_cast<const IControlObject*>(player))
            SetLastKnownEnemyPos(placed->GetWorldPosition());
        }
      }
      CallMethodIn(&g_AICCallRequestEventUndefined, 0.0f);
      // If the brain is already upset, SetAlarmLevel returns early below, and this line alone
      // restarts the upset clock.
      m_Alarm1Since = now;
    } else {
      // As if upset just long enough ago for the calming to be due.
      m_Alarm1Since = now - kCalmDownOther[AlarmDifficulty()] - 0.1f;
    }
  } else if (level == 2 && !GetActiveEnemy() && hostile) {
    // A hostile player becomes the enemy before the level is raised, so an alarm forced without an
    // active enemy has someone to be about.
    if (EnemyInfo* record = FindEnemyInfo(player)) {
      NoticeEnemy(record);
    } else {
      AddEnemyFlagged(player, true);
    }
  }
  SetAlarmLevel(level);
  if (m_Pawn) m_Pawn->bBlockAlarmLevelChange = blocked;
}

void AIController::RaiseAlarm(bool force) {
  if (m_AlarmLevel == 2 || (m_bUpsetNeedsForce && m_AlarmLevel == 1 && !force)) return;
  const float now = static_cast<float>(GetTime());
  // At most one step a second: after a raise at 10.0 a call at 10.5 is dropped and one at 11.2
  // goes through.
  if (!(now - m_LastAlarmRaise > 1.0f)) return;
  // Stamped before the change, since OnAlarmLevelIncreased compares this time with the current one
  // to pick the speech.
  m_LastAlarmRaise = now;
  ChangeAlarmLevelBy(1);
}

void AIController::RaiseAlarmToMax() {
  if (m_AlarmLevel == 2) return;
  // Not held back by the one-second limit, but the stamp does delay a later RaiseAlarm.
  m_LastAlarmRaise = static_cast<float>(GetTime());
  ChangeAlarmLevelBy(2);
}

bool AIController::IsCalmForLong() const {
  // A brain that has never calmed down since it began counts as calm for long.
  return m_CalmSince == kAlarmNever || static_cast<float>(GetTime()) - m_CalmSince > 60.0f;
}

// The clamp lets callers overshoot: from level 1 a change of 2 gives 3 and ends at 2.
void AIController::ChangeAlarmLevelBy(int delta) { SetAlarmLevel(std::clamp(m_AlarmLevel + delta, 0, 2)); }

void AIController::OnAlarmLevelIncreased(int change) {
  m_AlarmRaisedFlag = static_cast<uint8_t>(change);
  OnAlarmLevelChanged();
  if (m_Pawn) {
    // The general list runs before the level's own. m_AlarmLevel is read again after each list, so
    // if an action changes the level, the new one decides what follows.
    RunIfAny(m_Pawn->aOnAlarmLevel_Increased);
    if (m_AlarmLevel == 1) {
      RunIfAny(m_Pawn->aOnAlarmLevel_Medium);
      // Upset by what it noticed this instant, or by something else.
      SpeakForAlarm(static_cast<float>(GetTime()) == m_LastAlarmRaise ? kSpeechUpsetByNotice : kSpeechUpset);
    }
    if (m_AlarmLevel == 2) {
      RunIfAny(m_Pawn->aOnAlarmLevel_High);
      SpeakForAlarm(kSpeechAlarmed);
    }
  }
  // Notice and event go out without a pawn too; only lists and speech need one.
  OnNotice(kNoticeAlarmIncreased);
  RequestEvent(kEventAlarmIncreased, true);
}

void AIController::OnAlarmLevelDecreased(int change) {
  // The cast wraps a negative change: a fall of 1 is stored as 255 and a fall of 2 as 254, while
  // rises are stored as 1 or 2.
  m_AlarmRaisedFlag = static_cast<uint8_t>(change);
  OnAlarmLevelChanged();
  if (m_Pawn) {
    RunIfAny(m_Pawn->aOnAlarmLevel_Decreased);
    if (m_AlarmLevel == 0) {
      RunIfAny(m_Pawn->aOnAlarmLevel_Low);
      SpeakForAlarm(kSpeechCalmAgain);
    }
    if (m_AlarmLevel == 1) {
      RunIfAny(m_Pawn->aOnAlarmLevel_Medium);
      SpeakForAlarm(kSpeechCalmingDown);
    }
  }
  OnNotice(kNoticeAlarmDecreased);
  RequestEvent(kEventAlarmDecreased, true);
}

void AIController::OnDamageFromEnemy(EnemyInfo* record, float damage) {
  const float now = static_cast<float>(GetTime());
  m_LastDamageTime = now;
  if (record) {
    record->m_fDamageFromThis += damage;
    record->m_fLastDamageFromThisTime = now;
    // A hit gives its source away: the last known position is refreshed even if the enemy was not
    // seen.
    record->m_fLastKnownPosTime = now;
    if (const auto* placed = dynamic_cast<const IControlObject*>(record->m_Reference))
      record->m_vLastKnownPos = placed->GetWorldPosition();
  }
  // Pain skips the upset level and the one-second limit, and it does so even without a record; a
  // blocked pawn can still refuse.
  if (m_AlarmLevel < 2) SetAlarmLevel(2);
  ScheduleEnemyDetectedActions();
  RequestEvent(kEventPainHit, false);
}

namespace {

// The two tests differ only at the edge: with a stamp of 10 and a time of 15, five seconds is
// outside AlarmWithin but inside AlarmAtMost.
bool AlarmWithin(double now, float stamp, float seconds) { return static_cast<float>(now) - stamp < seconds; }
bool AlarmAtMost(double now, float stamp, float seconds) { return !(static_cast<float>(now) - stamp > seconds); }

}  // namespace

bool AIController::EnemyShotWithin5s() const { return AlarmWithin(GetTime(), m_LastEnemyShotTime, 5.0f); }
bool AIController::EnemyShotWithin10s() const { return AlarmWithin(GetTime(), m_LastEnemyShotTime, 10.0f); }
bool AIController::EnemyShotWithin30s() const { return AlarmWithin(GetTime(), m_LastEnemyShotTime, 30.0f); }
bool AIController::FriendShotWithin5s() const { return AlarmWithin(GetTime(), m_LastFriendShotTime, 5.0f); }
bool AIController::FriendShotWithin30s() const { return AlarmWithin(GetTime(), m_LastFriendShotTime, 30.0f); }
bool AIController::BulletHitWithin5s() const { return AlarmAtMost(GetTime(), m_LastBulletHitTime, 5.0f); }
bool AIController::ExplosionWithin5s() const { return AlarmAtMost(GetTime(), m_LastExplosionTime, 5.0f); }
bool AIController::DangerWithin5s() const { return AlarmWithin(GetTime(), m_LastDangerTime, 5.0f); }
bool AIController::NoiseWithin5s() const { return AlarmWithin(GetTime(), m_LastNoiseTime, 5.0f); }
bool AIController::ScreamWithin5s() const { return AlarmWithin(GetTime(), m_LastScreamTime, 5.0f); }
bool AIController::DamagedWithin5s() const { return AlarmWithin(GetTime(), m_LastDamageTime, 5.0f); }
bool AIController::EnemyNoticedWithin2s() const { return AlarmWithin(GetTime(), m_LastEnemyNoticeTime, 2.0f); }
bool AIController::SquadShotWithin60s() const {
  // The first test rules out a stamp that was never set, whatever the clock shows.
  return m_LastSquadShotTime > kAlarmNever && AlarmAtMost(GetTime(), m_LastSquadShotTime, 60.0f);
}
