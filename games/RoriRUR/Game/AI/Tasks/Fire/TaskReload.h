#pragma once
// Reloads the gun in one hand with the reload animation: the rounds go in
// 0.2 s before the clip ends, or at once when told to be instant. A reload
// in the background lets the body go on and fills the gun when the body's
// "FinishReload" comes; a reload cut short still fills it.

#include "games/RoriRUR/Game/AI/Tasks/Task.h"

class TaskReload : public Task {
 public:
  static constexpr int kClassId = 140587;
  static constexpr int kSaveChunkId = 1106;
  static constexpr int kReloadSlot = 45;
  static constexpr int kHorseReloadSlot = 294;
  // The notice that ends the reload without filling the gun.
  static constexpr int kNoticeAbort = 110;
  static CRTTINative<TaskReload> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  // For a load: kept, as the reloads the plans make mostly are.
  TaskReload() { SetKept(); }
  // minAmmo -1: always; otherwise only with at most that many rounds loaded.
  TaskReload(int hand, bool ignoreEmpty, bool background, bool instant, int minAmmo);

  void Perform() override;
  void Stop() override;
  void Cancel(int reason) override;
  void OnNotice(int notice) override;
  void GetDescription(std::string& out) const override { out = "Reload"; }
  Task* Clone() const override;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;

  int GetHand() const { return m_Hand; }
  int GetMinAmmo() const { return m_MinAmmo; }
  int GetState() const { return m_State; }

 private:
  int m_Hand = 0;
  bool m_IgnoreEmpty = false;
  bool m_Background = false;
  bool m_Instant = false;
  int m_MinAmmo = 0;
  // 0 while the clip plays, 1 in its last 0.2 s; not saved.
  int m_State = 0;
};
