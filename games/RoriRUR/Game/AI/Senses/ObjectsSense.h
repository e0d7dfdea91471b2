#pragma once
// The sight of an AI: the distances and the view angle its brain's sight
// tests read, scaled down at dusk and at night. Sight does no work on its own
// timers: every second it queues a search for targets in reach at the level's
// GridManager, and three times a second a refresh of what it knows at the
// CalcManager; the queues run the work a few AIs at a time.

#include <string>
#include <vector>

#include "games/RoriRUR/Game/AI/Senses/Sense.h"

class ObjectsSense : public Sense {
 public:
  static constexpr int kClassId = 0x22232;
  static constexpr int kSaveChunkId = 1158;
  static constexpr float kCloseRange = 150.0f;
  static constexpr float kSearchPeriod = 1.0f;
  static constexpr float kRefreshPeriod = 0.3f;
  static constexpr float kFirstSearchDelay = 0.2f;
  // Far beyond the eyes' reach a target still counts as near enough to be handed over.
  static constexpr float kHandOverMargin = 500.0f;
  static CRTTIGameScript<ObjectsSense> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  virtual void SetSightRange(float range);
  // The set range scaled by the daylight.
  virtual float GetSightRange() const;
  virtual float GetSightRangeSq() const;
  virtual void SetDeadBodyRange(float range);
  virtual void SetMinRecognitionRange(float range);
  virtual void SetMaxRecognitionRange(float range);
  virtual void SetViewAngle(float degrees);
  // Script method: queues a search at the level's GridManager.
  virtual void UpdateTargetsInRadius();
  // What the GridManager runs: the player, when near the eyes' reach.
  virtual void FindTargetsInRadius();
  // Script method: queues a refresh at the level's CalcManager.
  virtual void UpdateObjectsInformation();
  // What the CalcManager runs: the brain's per-refresh update.
  virtual void RefreshObjectsInformation();
  virtual void HandOverTargets(const std::vector<IGSObject*>& targets);

  void OnCreate() override;
  void OnDestroy() override;
  void Freeze() override;
  void Unfreeze() override;
  void SetDead() override;
  void ClearDead() override;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  void PostLoad() override;
  void DescribeState(std::string& out) override;

  // 1 in daylight, 0.7 at dusk, 0.25 at night; 1 when the engine gives a
  // negative amount.
  static float DaylightFactor(float daylight);
  // How far the last search reached from its centre.
  float GetLastReach() const { return m_LastReach; }
  int GetLastHandedOver() const { return m_LastHandedOver; }
  float GetViewCosine() const { return m_ViewCosine; }
  float GetCloseRange() const { return m_CloseRange; }
  float GetDeadBodyRange() const { return m_DeadBodyRange; }
  float GetMinRecognitionRange() const { return m_MinRecognitionRange; }
  float GetMaxRecognitionRange() const { return m_MaxRecognitionRange; }
  float GetViewAngle() const { return m_ViewAngle; }
  float GetSetSightRange() const { return m_SightRange; }

 private:
  void Schedule(bool firstSearch);
  void StopSchedules();
  void RecomputeSquares();

  float m_SightRange = 0.0f, m_SightRangeSq = 0.0f;
  float m_DeadBodyRange = 0.0f, m_DeadBodyRangeSq = 0.0f;
  float m_CloseRange = kCloseRange, m_CloseRangeSq = kCloseRange * kCloseRange;
  float m_MinRecognitionRange = 0.0f, m_MinRecognitionRangeSq = 0.0f;
  float m_MaxRecognitionRange = 0.0f, m_MaxRecognitionRangeSq = 0.0f;
  float m_ViewAngle = 60.0f, m_ViewCosine = 60.0f;
  // What the last search found, for the dump: how far it reached and how
  // many targets it handed over (both saved, so a loaded game shows the same).
  float m_LastReach = 0.0f;
  int m_LastHandedOver = 0;
};
