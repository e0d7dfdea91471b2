#pragma once
// The boost feats a racer can earn, and what the race's boost-feat manager
// and the career need of a racer and give it. The manager and the career
// records come with their own areas and take these interfaces as bases.

#include "games/GameEngine/ClassRegistration.h"

enum EBoostFeat : int {
  MONSTER_MTX = 0,
  TERMINATOR = 1,
  SWEET_REVENGE = 2,
  LOOKING_DOWN_ON_THEM = 3,
  BOOST_MANIAC = 4,
  PUNCH_BAG = 5,
  SNAIL = 6,
  SMASH_MASTER = 7,
  SNIPER = 8,
  ANTI_AIR = 9,
  PRO = 10,
  SLIDER = 11,
  WHEELIE = 12,
  FRONT_FLIP = 13,
  BACK_FLIP = 14,
  FREESTYLE_FLIP = 15,
  WHIP = 16,
  PERFECT_LANDING = 17,
  TRICK_COMBO_X2 = 18,
  TRICK_COMBO_X3 = 19,
  MULTI_TRICK_COMBO = 20,
};

class IGSObject;

// The race's boost-feat manager as a racer calls it.
class IBoostFeatManagerCalls {
 public:
  virtual ~IBoostFeatManagerCalls() = default;
  // The feat keeps running while it is touched every frame.
  virtual void TouchFeat(IGSObject* client, int feat) = 0;
  virtual void RestartRepeatTimer(int feat) = 0;
  // A negative duration: the feat's own.
  virtual void InvokeFeat(IGSObject* client, int feat, float duration) = 0;
  // The feat's tuning values (seconds, km/h).
  virtual float GetFeatTime(int feat) const = 0;
  virtual float GetFeatMinSpeed(int feat) const = 0;
  virtual float GetFeatMaxSpeed(int feat) const = 0;
  // The combo: the local player's air feats held back until the rider has
  // landed. Closing pays it out, discarding drops it; its bonus is weighed
  // once, when the evaluated flag is clear.
  virtual bool IsComboQueueEmpty() const = 0;
  virtual bool IsComboEvaluated() const = 0;
  virtual void SetComboEvaluated(bool evaluated) = 0;
  virtual void CloseCombo() = 0;
  virtual void DiscardCombo() = 0;
};

class IBoostFeatClient {
 public:
  static CRTTIInterface s_RTTI;
  virtual ~IBoostFeatClient() = default;
  virtual bool IsBoostFeatClientActive() = 0;
  // Once a frame from the manager, with the frame's step.
  virtual void UpdateBoostFeats(IBoostFeatManagerCalls* manager, float timeStep) = 0;
};

class IBoostFeatClientEx : public IBoostFeatClient {
 public:
  static CRTTIInterface s_RTTI;
};

// The career's unlock flags of feats and skills.
class ICareerUnlocks {
 public:
  virtual ~ICareerUnlocks() = default;
  virtual bool IsBoostFeatUnlocked(int feat) const = 0;
  virtual bool IsSkillUnlocked(int skill) const = 0;
};

// The nitro ratings of the player's selected vehicle record.
class IVehicleNitroLevels {
 public:
  virtual ~IVehicleNitroLevels() = default;
  virtual int GetNitroCapacityLevel() const = 0;
  virtual int GetNitroRegenerationLevel() const = 0;
};

// The values a racer's network player record replicates for it.
class IRacerReplicatedValues {
 public:
  virtual ~IRacerReplicatedValues() = default;
  virtual float GetRepliNitroLevel() const = 0;
  virtual float GetReplicatedNitroCapacity() const = 0;
  virtual int GetReplPowerPoints() const = 0;
  virtual int GetPassedGates() const = 0;
  virtual void SetPassedGates(int gates) = 0;
};

class RaceCar;
// Whether the racer may earn the feat, and may use the skill (0 is the
// nitro boost itself).
bool IsBoostFeatAvailable(RaceCar* racer, int feat);
bool IsSkillAvailable(RaceCar* racer, int skill);
