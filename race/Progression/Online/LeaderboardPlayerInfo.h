#pragma once
// One row of an online leaderboard as the game keeps it after a read: the
// result screens' rows around the player and the leaderboard screens' pages.

#include <cstdint>
#include <string>

class LeaderboardPlayerInfo {
 public:
  virtual ~LeaderboardPlayerInfo() = default;
  uint64_t playerId = 0;
  // Never more than the service's name field.
  std::string name;
  // 1 for the first row.
  int32_t rank = 0;
  // The rating.
  int64_t value = 0;
  int64_t secondValue = 0;
};
