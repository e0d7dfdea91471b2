#pragma once
// The upgrades of the character classes in an action network game: one
// record per class the player may play, with the prices of its two levels;
// the class choice asks which upgrade is affordable and whether one was just
// requested. Records keep the class id, the two (id, price) entries, the
// level reached and the time of the last request (-1 before any).

#include <vector>

#include "games/RoriRUR/Game/Network/Framework/UpgradeCharacterInfo.h"
#include "games/RoriRUR/Game/Network/Menus/MenuNetSelectClass.h"
#include "games/RoriRUR/Game/Object/GameObject.h"

class UpgradeCharacterManager : public GameObject, public INetUpgradeBook {
 public:
  static constexpr int kClassId = 0x22404;
  static constexpr float kPendingWindow = 2.5f;
  static CRTTIGameScript<UpgradeCharacterManager> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void OnCreate() override;

  void FillUpgradeInfos();
  UpgradeCharacterInfo* FindUpgradeInfo(int classId);
  const UpgradeCharacterInfo* FindUpgradeInfo(int classId) const;
  static bool IsUpgradeInfoUsable(const UpgradeCharacterInfo* record);
  bool CanAffordUpgrade(const UpgradeCharacterInfo* record, int targetLevel) const;
  bool CanAffordUpgradeFor(int targetLevel, int classId) const {
    return CanAffordUpgrade(FindUpgradeInfo(classId), targetLevel);
  }
  static bool IsUpgradePending(int targetLevel, const UpgradeCharacterInfo* record, float now);
  bool RequestUpgrade(int classId, int targetLevel, float now);

  float GetCash() const { return m_Cash; }
  void SetCash(float cash) { m_Cash = cash; }
  const std::vector<UpgradeCharacterInfo>& GetInfos() const { return m_Infos; }

  // What the class choice asks.
  int GetBoughtLevel(int classIndex) const override;
  bool IsAffordable(int classIndex, int level) const override { return CanAffordUpgradeFor(level, classIndex); }
  bool IsPending(int classIndex, int level, float now) const override {
    return IsUpgradePending(level, FindUpgradeInfo(classIndex), now);
  }
  bool Request(int classIndex, int level, float now) override { return RequestUpgrade(classIndex, level, now); }

 private:
  float m_Cash = 0.0f;
  std::vector<UpgradeCharacterInfo> m_Infos;
};

// The network level's manager, made in it on the first request; null
// outside a network game or without a level.
UpgradeCharacterManager* GetUpgradeCharacterManager();
