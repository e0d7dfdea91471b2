#pragma once
// Faces and enumerations that several parts of the level script share: the
// parameter objects and the player-control actions both reach a horse, and
// the AI parameters and conditions both name alarm levels.

class CRTTIInterface;
class IGSObject;

// A horse: the rider it carries, and the forced speed changes its parameter
// object sets. No class of the game is a horse yet.
class IHorse {
 public:
  static CRTTIInterface s_RTTI;
  virtual ~IHorse() = default;
  virtual IGSObject* GetRider() const = 0;
  virtual void SetForcedAcceleration(float acceleration) = 0;
  virtual void SetForcedDeceleration(float deceleration) = 0;
};

// A switch a level script may also leave as it is.
enum class EEnableDisableLeave : int { _ENABLE = 1, _DISABLE = 2, _LEAVE = 3 };

// _NONE only where a setting may leave the level alone.
enum class EAlarmLevels : int { _NONE = -1, _CALM = 0, _UPSET = 1, _ALARMED = 2 };
