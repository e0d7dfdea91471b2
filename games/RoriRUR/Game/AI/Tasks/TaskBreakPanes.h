#pragma once
// Smashes the window panes in front of the AI with one blow of its
// break-panes animation. The panes break on the clip's blow event, not
// when the task starts, so an AI cut short before the blow breaks nothing.
// Which panes have been broken is kept in the save: a task loaded after
// the blow never breaks them a second time.

#include <vector>

#include "games/RoriRUR/Game/AI/Tasks/Task.h"
#include "games/RoriRUR/Game/Object/LiveObjectRef.h"

class TaskBreakPanes : public Task {
 public:
  static constexpr int kClassId = 139858;
  static constexpr int kSaveChunkId = 1092;
  static constexpr int kAnimSlot = 195;  // A_BREAK_PANES
  static constexpr int kBlowEvent = 2;
  static constexpr float kDamage = 100.0f;
  static constexpr int kDamageType = 1;
  static CRTTINative<TaskBreakPanes> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  TaskBreakPanes() = default;
  explicit TaskBreakPanes(const std::vector<IGSObject*>& panes);

  void Perform() override;
  void OnNotice(int notice) override { EndOnTimer(notice); }
  void OnObjectGone(IGSObject* object) override;
  bool OnAnimEvent(int animKey, float time, int event) override;
  void GetDescription(std::string& out) const override { out = "BreakPanes"; }
  Task* Clone() const override;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;

  size_t GetPaneCount() const { return m_Panes.size(); }
  int GetNextPane() const { return m_NextPane; }

 private:
  // Every pane from the next one on takes the blow; then none is left.
  void BreakRemainingPanes();

  std::vector<LiveObjectRef<IGSObject>> m_Panes;
  int m_NextPane = 0;
};
