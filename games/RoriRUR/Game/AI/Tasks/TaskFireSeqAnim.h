#pragma once
// A fire animation that carries the AI by its own motion and fires at the
// clip's shot events: event 0 fires the left hand, event 1 the right, 213
// and 214 start and stop tracking the enemy. A lost enemy or four refused
// shots end it; what was fired is taken from the weapons when it ends.

#include <cstdint>

#include "games/RoriRUR/Game/AI/Tasks/TaskPlayAnimWithOffset.h"

class TaskFireSeqAnim : public TaskPlayAnimWithOffset {
 public:
  static constexpr int kClassId = 140599;
  static constexpr int kSaveChunkId = 1109;
  static constexpr int kFireLeftEvent = 0;
  static constexpr int kFireRightEvent = 1;
  static constexpr int kTrackStartEvent = 213;
  static constexpr int kTrackStopEvent = 214;
  static constexpr int kMaxFailedShots = 4;
  // An enemy not seen for longer is lost to the sequence.
  static constexpr float kLostEnemySeconds = 10.0f;
  static constexpr int kNoticeTakeDamage = 116;
  static constexpr int kNoticeEnemyChanged = 117;
  static constexpr int kBowStance = 3;
  static CRTTINative<TaskFireSeqAnim> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  TaskFireSeqAnim() : TaskFireSeqAnim(-1, false, false) {}
  TaskFireSeqAnim(int slot, bool shotFlag, bool fastWalk);

  void Perform() override;
  void Cancel(int reason) override;
  void OnNotice(int notice) override;
  void Stop() override;
  bool OnAnimEvent(int animKey, float time, int event) override;
  void GetDescription(std::string& out) const override { out = "FireSeqAnim"; }
  Task* Clone() const override;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;

  int GetShots(int hand) const { return hand == 0 ? m_Shots[0] : m_Shots[1]; }
  int GetFailedShots() const { return m_FailedShots; }
  bool IsHeadTracking() const { return m_HeadTracking; }

 private:
  // Ends with the neutral stand when the enemy is gone or long unseen.
  bool EndIfEnemyLost(IGSObject* enemy);
  void FireHand(int hand, IGSObject* enemy);
  // A two-round gun fired empty: the level's reload clip for this fire clip
  // and stance takes the rest of the sequence.
  void StartReloadClip(AIController& brain, int stance);
  void SettleAmmunition();
  void StopHeadTracking();

  int16_t m_AltTargetIndex = 0;
  int16_t m_Shots[2] = {0, 0};
  int16_t m_FailedShots = 0;
  bool m_ShotFlag = false;
  bool m_FollowNewEnemy = true;
  bool m_FastWalk = false;
  bool m_HeadTracking = false;
  bool m_Settled = false;
};
