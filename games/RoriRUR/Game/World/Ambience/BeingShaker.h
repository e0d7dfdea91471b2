#pragma once
// What shakes the player's view: the armed player pawn answers it. Props
// that rumble (a fire bursting into flame) ask the level's player for it.

class IBeingShaker {
 public:
  virtual ~IBeingShaker() = default;
  // Shakes the view by `amount` for `seconds`.
  virtual void Shake(float amount, float seconds) = 0;
  // Ends a shake that still runs.
  virtual void StopShake() = 0;
};
