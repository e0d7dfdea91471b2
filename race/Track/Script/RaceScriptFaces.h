#pragma once
// What the race's own level-script vocabulary needs of parts of the game that
// come with their own code: the slow-motion controller of the level module,
// the power-play sensor and the game logic's answers
// on the selected race. Those classes implement these interfaces; the script
// objects reach them through the objects that hold them and ask with
// dynamic_cast, so a game without one of them skips the step.

#include "games/RoriRUR/Game/Modules/BulletTimeFaces.h"

class IGSObject;
class RaceInfo;
struct vec3;

// A power-play zone that tracks one racer's run at a time.
class IRacePowerPlaySensor {
 public:
  virtual ~IRacePowerPlaySensor() = default;
  // Ends the current run when `racer` is the one being tracked.
  virtual void OnRacerFinishedPowerPlay(IGSObject* racer) = 0;
};

// The current game-logic record's answers on the selected race and the
// player's set-up.
class IRaceScriptLogic {
 public:
  virtual ~IRaceScriptLogic() = default;
  // The tournament entry the race was started from has "IsTutorial" set.
  virtual bool IsTutorialRace(const RaceInfo* race) const = 0;
  // The tournament menu started the race in its mode 0.
  virtual bool IsTournamentStart(const RaceInfo* race) const = 0;
  virtual bool IsBoostFeatUnlocked(int feat) const = 0;
  // The rider chosen in the player's vehicle set-up is of driver kind 1.
  virtual bool IsPlayerDriverKind1() const = 0;
};

// A rider that carries a second model beside its own (its shadow caster).
class IRaceRiderModels {
 public:
  virtual ~IRaceRiderModels() = default;
  // Null when the rider has none.
  virtual IGSObject* GetSecondModel() const = 0;
};

// The achievements manager's count of hidden places found.
class IRaceHiddenPlaces {
 public:
  static constexpr const char* kClassName = "CAchievementsManager";
  virtual ~IRaceHiddenPlaces() = default;
  virtual void OnHiddenPlaceFound() = 0;
};
