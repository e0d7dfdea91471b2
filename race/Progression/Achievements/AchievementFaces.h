#pragma once
// What the achievements read of managers that live elsewhere: the tournament
// progress and the experience levels. Each manager takes its face as a
// further base; the achievements find them through the game's manager slots
// and treat a missing one as no progress.

class IAchievementTournamentProgress {
 public:
  virtual ~IAchievementTournamentProgress() = default;
  virtual bool IsMedalEarned(int medal) const = 0;
  // Events of the base-game tournaments (group 0), and of those the ones won.
  virtual int CountBaseEvents() const = 0;
  virtual int CountBaseEventsWon() const = 0;
  virtual int CountChallengeEvents() const = 0;
  virtual int CountChallengeEventsWon() const = 0;
  // The first content pack's events and the ones won.
  virtual int CountContentEvents() const = 0;
  virtual int CountContentEventsWon() const = 0;
};

class IAchievementExperience {
 public:
  virtual ~IAchievementExperience() = default;
  virtual int GetSingleLevel() const = 0;
  virtual int GetMultiLevel() const = 0;
};
