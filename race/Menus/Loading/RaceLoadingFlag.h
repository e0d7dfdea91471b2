#pragma once
// The race game's background loading screen is told when the load it covers
// is a race's: only then does it show the race's region, track and hints.

class IRaceLoadingFlag {
 public:
  virtual ~IRaceLoadingFlag() = default;
  virtual void SetRaceLoading(bool raceLoading) = 0;
};
