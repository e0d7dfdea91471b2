#pragma once
// A level object that brings taken items back: every pending respawn waits
// for its own due time, then the item (or a new one of its class, when the
// item itself is gone) is put back at the record's place.

#include <string>
#include <vector>

#include "games/RoriRUR/Game/Object/GameObject.h"

class RespawnObjectCopyInfo;

class RespawnManager : public GameObject {
 public:
  static constexpr int kClassId = 140360;
  static constexpr float kUpdatePeriod = 0.1f;
  static CRTTIGameScript<RespawnManager> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  ~RespawnManager() override;
  void OnDestroy() override;
  void DescribeState(std::string& out) override;

  // Drops every pending record and goes idle.
  virtual void ClearRespawns();
  // Takes the record over; it comes due after its delay and `extra` more.
  virtual void AddRespawn(RespawnObjectCopyInfo* record, float extra);
  // The registered "Update": performs the respawns that are due.
  virtual void Update();

  size_t GetPendingCount() const { return m_Respawns.size(); }

 private:
  struct Pending {
    RespawnObjectCopyInfo* record;
    float due;
  };
  void Perform(RespawnObjectCopyInfo* record);
  std::vector<Pending> m_Respawns;
};
