#pragma once
// The rows of the last leaderboard read, kept for the race result and
// loading screens, which listen to it: reads around the player go to one
// list, every other read to the other. A read that does not hold the local
// player's row is kept but told to nobody.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/Object/GameObject.h"
#include "platform/engine/services/online_service.h"
#include "race/Game/KelvoGame.h"
#include "race/Progression/Online/LeaderboardPlayerInfo.h"


struct LeaderboardRowList {
  std::vector<std::unique_ptr<LeaderboardPlayerInfo>> rows;
  int32_t ownRow = -1;
  bool found = false;
  void Clear();
};

class LeaderboardHelper : public GameObject,
                          public IKelvoProfileData,
                          public engine::online::IStatsReadListener {
 public:
  static constexpr int kClassId = 0x2817F;
  static constexpr int kReadAroundPlayer = 1;
  static CRTTIGameScript<LeaderboardHelper> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  bool AddListener(engine::online::IStatsReadListener* screen);
  bool RemoveListener(engine::online::IStatsReadListener* screen);
  void OnStatsRead(int readKind, const engine::online::StatsResults& results) override;

  const LeaderboardRowList& GetGeneralRows() const { return m_General; }
  const LeaderboardRowList& GetAroundPlayerRows() const { return m_AroundPlayer; }
  const LeaderboardRowList* GetLastReadRows() const { return m_LastRead; }
  void ClearRows();

  // IKelvoProfileData: rows of another player's profile mean nothing.
  void LoadProfileData(bool hadProfile) override;
  void SaveProfileData() override {}

 private:
  LeaderboardRowList m_General;
  LeaderboardRowList m_AroundPlayer;
  LeaderboardRowList* m_LastRead = nullptr;
  bool m_LastReadAroundPlayer = false;
  std::vector<engine::online::IStatsReadListener*> m_Listeners;
};
