#pragma once
// What the leaderboard readers need of the menu screens they feed. The
// screens come with the menus; the readers hold them only while a read is
// out and forget them when it ends.

#include "platform/engine/services/online_service.h"

// The personal-best and rank-changes screens: told when a rank read ends,
// with a result or without one.
class ILeaderboardRankScreen {
 public:
  virtual ~ILeaderboardRankScreen() = default;
  virtual bool IsScreenVisible() const = 0;
  virtual void OnRankRead() = 0;
  virtual void OnRankReadTimeout() = 0;
};

// The friends screen a friends read fills.
class ILeaderboardFriendsScreen {
 public:
  virtual ~ILeaderboardFriendsScreen() = default;
  // The screen builds its own row object from the platform's row.
  virtual void AddFriendRow(const engine::online::StatsRow& row) = 0;
  virtual void SortFriendRows() = 0;
  virtual void SetFriendRowCount(int count, int total) = 0;
  virtual void ResetListPosition() = 0;
  virtual void RefreshFriends() = 0;
  virtual void HideLoading() = 0;
  virtual void FocusFriendList() = 0;
  virtual void OnFriendRowsReady() = 0;
  virtual void OnFriendsReadTimeout() = 0;
};
