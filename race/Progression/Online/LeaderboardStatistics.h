#pragma once
// The player's rank on the leaderboard chosen in the settings and on the
// boards it is chained to: the last rank read, the rank at the start of the
// day, week and month, and the best rank with its date. One rank read is out
// at a time; one that gets no answer ends after kReadTimeoutMs.

#include <cstdint>
#include <vector>

#include "games/RoriRUR/Game/Object/GameObject.h"
#include "platform/engine/services/online_service.h"
#include "race/Game/KelvoGame.h"
#include "race/Game/KelvoPresenceHooks.h"

class ILeaderboardRankScreen;
class Leaderboard;

struct LeaderboardDate {
  int32_t year = 0;  // low 4 bits only
  int32_t month = 0;
  int32_t day = 0;
  int32_t week = 0;
  bool operator==(const LeaderboardDate&) const = default;
};

struct LeaderboardRankEntry {
  int32_t onlineId = 0;
  int32_t lastRank = -1;
  int32_t monthStartRank = -1;
  int32_t weekStartRank = -1;
  int32_t dayStartRank = -1;
  int32_t bestRank = -1;
  LeaderboardDate bestDate;
  LeaderboardDate monthStart;
  LeaderboardDate weekStart;
  LeaderboardDate dayStart;
};

class LeaderboardStatistics : public GameObject,
                              public IKelvoProfileData,
                              public IKelvoFrameManager,
                              public engine::online::IStatsReadListener {
 public:
  static constexpr int kClassId = 0x28164;
  static constexpr uint32_t kReadTimeoutMs = 10000;
  static constexpr int kReadingRank = 2;
  static constexpr int kReadKindRank = 1;
  static CRTTIGameScript<LeaderboardStatistics> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void Reset();
  // The personal-best screen and the rank-changes screen ask the same read.
  void RequestBestRead(int32_t onlineId, ILeaderboardRankScreen* screen);
  void RequestChangesRead(int32_t onlineId, ILeaderboardRankScreen* screen);
  // A screen that goes away while a read is out is forgotten.
  void ForgetScreen(const ILeaderboardRankScreen* screen);
  void OnStatsRead(int readKind, const engine::online::StatsResults& results) override;
  void OnStatsReadTimeout();
  void CheckTimeout();

  const std::vector<LeaderboardRankEntry>& GetEntries() const { return m_Entries; }
  const LeaderboardRankEntry* FindEntry(int32_t onlineId) const;
  const std::vector<Leaderboard*>& GetFollowed() const { return m_Followed; }
  bool IsReadPending() const { return m_ReadPending; }
  bool IsResetDone() const { return m_ResetDone; }
  bool IsNewDay() const { return m_NewDay; }
  bool IsNewWeek() const { return m_NewWeek; }
  bool IsNewMonth() const { return m_NewMonth; }
  bool IsProfileSaved() const { return m_ProfileSaved; }

  // IKelvoProfileData: a loaded profile follows its own choice anew.
  void LoadProfileData(bool hadProfile) override;
  void SaveProfileData() override { m_ProfileSaved = true; }
  void UpdateFrame() override { CheckTimeout(); }

 private:
  void RequestRankRead(int32_t onlineId);
  LeaderboardRankEntry* FindEntryToUpdate(int32_t onlineId);
  void MarkPeriods(LeaderboardRankEntry& entry);
  void TellScreens(bool timedOut);

  std::vector<LeaderboardRankEntry> m_Entries;
  std::vector<Leaderboard*> m_Followed;
  bool m_ReadPending = false;
  int32_t m_PendingId = -1;
  uint32_t m_RequestTime = 0;
  bool m_NewMonth = false;
  bool m_NewWeek = false;
  bool m_NewDay = false;
  bool m_ResetDone = false;
  int32_t m_ReadingState = 0;
  LeaderboardDate m_Today;
  ILeaderboardRankScreen* m_BestScreen = nullptr;
  ILeaderboardRankScreen* m_ChangesScreen = nullptr;
  bool m_ProfileSaved = false;
};
