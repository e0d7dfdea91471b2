#pragma once
// One leaderboard read for a list of friends, on behalf of the friends
// screen that filled it: the friends' rows go to the screen, the friend
// being read keeps its rank and name.

#include <cstdint>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/Object/GameObject.h"
#include "platform/engine/services/online_service.h"

class ILeaderboardFriendsScreen;

struct KelvoFriendRecord {
  uint64_t playerId = 0;
  std::string name;
  int32_t rank = 0;
};

class KelvoFriendsStatsMan : public GameObject, public engine::online::IStatsReadListener {
 public:
  static constexpr int kClassId = 0x280A0;
  static constexpr int kReadKindFriends = 2;
  static constexpr int kReadKindOne = 0;
  // A friends read the service never answers ends after this long.
  static constexpr float kReadTimeoutSeconds = 10.0f;
  static CRTTIGameScript<KelvoFriendsStatsMan> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void ReadStatistics();
  void OnStatsRead(int readKind, const engine::online::StatsResults& results) override;
  void OnStatsReadTimeout();

  // What the screen fills before it asks.
  std::vector<KelvoFriendRecord>& Friends() { return m_Friends; }
  void SetFriendIndex(int index) { m_FriendIndex = index; }
  int GetFriendIndex() const { return m_FriendIndex; }
  void SetLeaderboardName(const std::string& name) { m_LeaderboardName = name; }
  const std::string& GetLeaderboardName() const { return m_LeaderboardName; }
  void SetScreen(ILeaderboardFriendsScreen* screen) { m_Screen = screen; }
  bool IsBusy() const { return m_Busy; }
  int32_t GetLeaderboardId() const { return m_LeaderboardId; }
  int GetRowsAdded() const { return m_RowsAdded; }

 private:
  bool HoldsIndex() const { return m_FriendIndex >= 0 && m_FriendIndex < static_cast<int>(m_Friends.size()); }
  int AddRows(int readKind, const engine::online::StatsResultSet& set);
  void Finish();

  std::vector<KelvoFriendRecord> m_Friends;
  int m_FriendIndex = 0;
  bool m_Busy = false;
  std::string m_LeaderboardName = "Map_00";
  int32_t m_LeaderboardId = -1;
  // Kept by index: the screen may grow the friend list while a read is out.
  int m_ReadingFriend = -1;
  ILeaderboardFriendsScreen* m_Screen = nullptr;
  int m_RowsAdded = 0;
};
