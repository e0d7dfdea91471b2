#pragma once
// Covering fire from the body's fight node: a fire pose with a line to the
// target whose fire clip fires at its shot events, or, with no such pose,
// down behind the cover for a quarter second. TaskCoveringFire is the
// order's way in: the fire sequence at its target, else a second's wait.

#include <vector>

#include "games/RoriRUR/Game/AI/Tasks/Task.h"
#include "games/RoriRUR/Game/Object/LiveObjectRef.h"

class AIController;

class TaskFireSeq : public Task {
 public:
  static constexpr int kClassId = 140598;
  static constexpr int kSaveChunkId = 1109;
  static constexpr int kRapidPose = 17;
  static CRTTINative<TaskFireSeq> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  explicit TaskFireSeq(IGSObject* target = nullptr) { m_Target = target; }
  void Perform() override;
  void OnObjectGone(IGSObject* object) override;
  void GetDescription(std::string& out) const override { out = "TaskFireSeq"; }
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;

  // The pose indices tried, in order, for the body where it stands now.
  std::vector<int> CandidatePoses(AIController& brain);
  bool ChooseSeqPose(std::vector<int> candidates);
  void BuildSeqPlan(IGSObject* target, int pose, bool rapid);
  void SetStandingFire(bool standing) { m_StandingFire = standing; }

 private:
  void Plan(AIController& brain);
  LiveObjectRef<IGSObject> m_Target;
  bool m_ShotFlag = true;
  bool m_CachedTest = false;
  bool m_StandingFire = false;
};

class TaskCoveringFire : public Task {
 public:
  static constexpr int kClassId = 139862;
  static constexpr int kSaveChunkId = 1144;
  static CRTTINative<TaskCoveringFire> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  explicit TaskCoveringFire(IGSObject* target = nullptr) { m_Target = target; }
  void Perform() override;
  void OnObjectGone(IGSObject* object) override;
  void GetDescription(std::string& out) const override { out = "CoveringFire"; }
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;

 private:
  LiveObjectRef<IGSObject> m_Target;
};
