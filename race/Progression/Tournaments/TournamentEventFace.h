#pragma once
// What the experience and the badges read of the tournament event a race was
// started from; the tournament data's events answer it.

class IKelvoTournamentEvent {
 public:
  static constexpr int kKindChallenge = 3;

  virtual ~IKelvoTournamentEvent() = default;
  virtual int GetEventKind() const = 0;
  // The experience multiplier of the event's tournament; 1 when it has none.
  virtual float GetTournamentExperienceMultiplier() const = 0;
};

// The event of the selected race definition, when it was started from one.
const IKelvoTournamentEvent* GetSelectedRaceEvent();
// The selected race's tournament multiplier, else 1.
float GetSelectedRaceExperienceMultiplier();
