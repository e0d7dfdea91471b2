#pragma once
// The race game's leaderboards as the menu screens reach them: the front end
// asks for the player's rows of one unread board after another, and the
// screen hands the rows back when they arrive. The leaderboards register
// themselves when their library loads; without them the screens skip the read.

#include "platform/engine/services/online_service.h"

class IMenuLeaderboards {
 public:
  virtual ~IMenuLeaderboards() = default;
  virtual void RequestInitialRead(engine::online::IStatsReadListener* listener) = 0;
  virtual void ApplyReadOffsets(const engine::online::StatsResults& results) = 0;
};

// Null until the leaderboards registered.
IMenuLeaderboards*& MenuLeaderboards();
