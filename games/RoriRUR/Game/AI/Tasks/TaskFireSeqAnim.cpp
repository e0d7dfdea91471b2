/*
 * Turns the events of a playing fire clip into shots and tallies them per hand until the sequence
 * is over. OnAnimEvent is the hub: the base class says whether the event belongs to this task,
 * EndIfEnemyLost may end it, and FireHand refills, fires, counts and may hand over to a reload
 * clip. The tally in m_Shots is charged in SettleAmmunition, reached from Stop or from a damage
 * notice, and m_Settled keeps those two from charging the same rounds twice.
 */
#include "games/RoriRUR/Game/AI/Tasks/TaskFireSeqAnim.h"

#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/AI/Controllers/AIController.h"
#include "games/RoriRUR/Game/Actors/BrimelActor.h"
#include "games/RoriRUR/Game/Modules/BrimelModule.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "games/RoriRUR/Game/Weapons/Classes/WeaponOld.h"
#include "games/RoriRUR/Game/Weapons/Weapon.h"

CRTTINative<TaskFireSeqAnim> TaskFireSeqAnim::s_RTTI("TaskFireSeqAnim", TaskFireSeqAnim::kClassId, &NoRTTIFields,
                                                     &TaskPlayAnimWithOffset::s_RTTI);

static_assert(sizeof(TaskFireSeqAnim) <= Task::kPoolItemSizes[2], "a fire sequence fits the largest pool");

namespace {
// More shots than this in one sequence may have emptied the weapons.
constexpr int kShotsBeforeEmptying = 6;

// All the rounds the weapon holds loaded: a classic firearm's one magazine,
// else every ammunition slot's.
int MagazineCapacity(const Weapon* weapon) {
  // A bare hand counts as capacity 0, so it can't pass the two-round test in FireHand.
  if (!weapon) return 0;
  if (const auto* classic = dynamic_cast<const WeaponOld*>(weapon)) return classic->GetMagazineCapacity();
  return weapon->GetTotalMaxAmmo();
}
}  // namespace

TaskFireSeqAnim::TaskFireSeqAnim(int slot, bool shotFlag, bool fastWalk)
    : TaskPlayAnimWithOffset(slot, 1, kPlayFlag | kEndWhenLoopStarts | kEndEarly, -1.0f, 1.0f, 1.0f, true),
      m_ShotFlag(shotFlag),
      m_FastWalk(fastWalk) {}

void TaskFireSeqAnim::Perform() {
  // The sequence's end comes from its timer, never from the clip's end notice.
  m_Flags &= ~kPlayFlag;
  // Settling is opened again for this run, but the shot counts stay, so a cloned or loaded task
  // counts on from the values it brought.
  m_Settled = false;
  TaskPlayAnimWithOffset::Perform();
}

// Returns true whenever the caller must stop handling the event, which includes a missing
// controller or owner, where nothing is played or ended.
bool TaskFireSeqAnim::EndIfEnemyLost(IGSObject* enemy) {
  AIController* brain = GetController();
  if (!brain || !m_Owner) return true;
  const auto* actor = dynamic_cast<const BrimelActor*>(enemy);
  const auto* target = dynamic_cast<const IDestroyTarget*>(enemy);
  const float seen = enemy ? brain->GetLastSeenTime(enemy) : -1.0f;
  // A null enemy fails the actor cast and so counts as lost. With a last sighting at 12.0, level
  // time 21.5 gives 9.5 seconds and the sequence goes on; at 22.5 it is 10.5 and the enemy is
  // lost.
  const bool lost = !actor || (target && target->IsDestroyed()) || seen < 0.0f ||
                    LevelTimeOf(*brain) - seen > kLostEnemySeconds;
  if (!lost) return false;
  m_Owner->PlayAnimByIndex(0, 1, false, -1, "", 0.0f, true, 1.0f);
  EndTask();
  return true;
}

void TaskFireSeqAnim::FireHand(int hand, IGSObject* enemy) {
  AIController* brain = GetController();
  // Without a stance there is nothing to fire with; passing null forces the lost-enemy branch,
  // which plays the stand and ends the task.
  if (!brain || !m_Owner || m_Owner->GetWeaponStance() == -1) {
    EndIfEnemyLost(nullptr);
    return;
  }
  const int stance = m_Owner->GetWeaponStance();
  const bool miss = brain->ShouldMissShot(enemy, stance, false);
  brain->SetTarget(enemy, miss ? 1 : 0);
  if (miss) ++m_AltTargetIndex;
  // A bow nocks its arrows as it shoots; there is no magazine to fill.
  if (stance != kBowStance) m_Owner->RefillWeapon(hand, -1);
  // Only a shot the controller accepts is tallied for its hand. Refusals share one counter for
  // both hands and a later success doesn't reset it, so three from the left and one from the right
  // end the sequence.
  if (brain->FireWeapon(hand, false, miss ? false : m_ShotFlag))
    ++m_Shots[hand];
  else
    ++m_FailedShots;
  if (m_FailedShots >= kMaxFailedShots) {
    EndTask();
    return;
  }
  // Equality starts the reload at the second shot and not again at a third.
  if (MagazineCapacity(m_Owner->GetHandWeapon(hand)) == 2 && m_Shots[hand] == 2) StartReloadClip(*brain, stance);
}

// The lookups come first, so each early return leaves the running fire clip and its timer
// untouched.
void TaskFireSeqAnim::StartReloadClip(AIController& brain, int stance) {
  auto* module = dynamic_cast<BrimelModule*>(brain.GetLevel());
  if (!module) return;
  const int reload = module->GetFirePoseTable().GetReloadAnim(stance, m_Slot);
  // A body whose set lacks the clip goes on with the fire clip.
  if (reload < 0 || m_Owner->GetSlotAnimId(reload) < 0) return;
  m_Owner->StopCurrentAnimation(false);
  // The sequence ends by its timer, so the fire clip's time must give way to the reload clip's
  // length, or the reload would be cut short or overrun.
  brain.CancelTaskTimer();
  brain.SetTaskTimer(m_Owner->GetSlotAnimLength(reload));
  m_Owner->PlayAnimByIndex(reload, 1, false, -1, "", 0.0f, true, 1.0f);
}

bool TaskFireSeqAnim::OnAnimEvent(int animKey, float time, int event) {
  const bool own = TaskPlayAnimWithOffset::OnAnimEvent(animKey, time, event);
  AIController* brain = GetController();
  if (!own || !brain || !m_Owner) return own;
  IGSObject* enemy = brain->GetActiveEnemy();
  // The enemy is checked on each event of the task's own, tracking events included, before a shot
  // is made.
  if (EndIfEnemyLost(enemy)) return own;
  if (event == kFireLeftEvent) FireHand(1, enemy);
  if (event == kFireRightEvent) FireHand(0, enemy);
  if (event == kTrackStartEvent) {
    m_Owner->TrackObject(enemy, 0, false, 0.1f, false);
    m_HeadTracking = true;
  }
  if (event == kTrackStopEvent) StopHeadTracking();
  return own;
}

void TaskFireSeqAnim::OnNotice(int notice) {
  TaskPlayAnimWithOffset::OnNotice(notice);
  AIController* brain = GetController();
  if (!brain || !m_Owner) return;
  if (notice == kNoticeTakeDamage && m_Owner->GetAnimHitReactionFlag()) {
    // Settled before the task ends; a Stop that follows finds m_Settled raised and charges nothing
    // more.
    SettleAmmunition();
    EndTask();
  }
  if (notice == kNoticeEnemyChanged && m_FollowNewEnemy)
    m_Owner->TrackObject(brain->GetActiveEnemy(), 0, true, 0.1f, false);
}

// Seven shots, say four and three, pass the limit of six; on a draw of 0, two six-round weapons
// are then charged 6 each instead of 4 and 3. A hand without a weapon keeps its count.
void TaskFireSeqAnim::SettleAmmunition() {
  if (m_Settled || !m_Owner) return;
  m_Settled = true;
  AIController* brain = GetController();
  // A long burst empties the weapons half the time.
  if (m_Shots[0] + m_Shots[1] > kShotsBeforeEmptying && brain && brain->ChoiceRandom().Int(2) == 0) {
    for (int hand = 0; hand < 2; ++hand)
      if (const Weapon* weapon = m_Owner->GetHandWeapon(hand)) m_Shots[hand] = static_cast<int16_t>(MagazineCapacity(weapon));
  }
  for (int hand : {1, 0}) m_Owner->UseRounds(hand, m_Shots[hand]);
}

// Lets go only of tracking noted in m_HeadTracking; clearing the flag makes repeated calls do
// nothing.
void TaskFireSeqAnim::StopHeadTracking() {
  if (m_HeadTracking && m_Owner) m_Owner->StopTrackingObject();
  m_HeadTracking = false;
}

void TaskFireSeqAnim::Stop() {
  SettleAmmunition();
  StopHeadTracking();
  TaskPlayAnimWithOffset::Stop();
}

void TaskFireSeqAnim::Cancel(int reason) {
  TaskPlayAnimWithOffset::Cancel(reason);
  StopHeadTracking();
}

Task* TaskFireSeqAnim::Clone() const {
  auto* copy = new TaskFireSeqAnim();
  if (!copy) return nullptr;
  copy->CopyOffsetFrom(*this);
  copy->m_AltTargetIndex = m_AltTargetIndex;
  copy->m_Shots[0] = m_Shots[0];
  copy->m_Shots[1] = m_Shots[1];
  copy->m_FailedShots = m_FailedShots;
  copy->m_ShotFlag = m_ShotFlag;
  copy->m_FollowNewEnemy = m_FollowNewEnemy;
  copy->m_FastWalk = m_FastWalk;
  copy->m_HeadTracking = m_HeadTracking;
  return copy;
}

// The base class's data goes first, nested in this chunk. Load reads the values in this same
// order, left hand before right, so both must change together.
void TaskFireSeqAnim::Save(ISaveFile* file) {
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  TaskPlayAnimWithOffset::Save(&chunk);
  ISGChunk& out = *chunk.GetChunk();
  out.WriteInt(m_AltTargetIndex);
  out.WriteBool(m_ShotFlag);
  out.WriteInt(m_Shots[1]);
  out.WriteInt(m_Shots[0]);
  out.WriteInt(m_FailedShots);
  out.WriteBool(m_FollowNewEnemy);
  out.WriteBool(m_FastWalk);
  out.WriteBool(m_HeadTracking);
}

void TaskFireSeqAnim::Load(ISaveFile* file) {
  FileChunk chunk(SgOpenChunk(file));
  // A chunk with another id is left unread and the members keep their values.
  if (chunk.GetID() != kSaveChunkId) return;
  TaskPlayAnimWithOffset::Load(&chunk);
  ISGChunk& in = *chunk.GetChunk();
  m_AltTargetIndex = static_cast<int16_t>(in.ReadInt());
  m_ShotFlag = in.ReadBool();
  m_Shots[1] = static_cast<int16_t>(in.ReadInt());
  m_Shots[0] = static_cast<int16_t>(in.ReadInt());
  m_FailedShots = static_cast<int16_t>(in.ReadInt());
  m_FollowNewEnemy = in.ReadBool();
  m_FastWalk = in.ReadBool();
  m_HeadTracking = in.ReadBool();
}
