#pragma once
// Faces and enumerations that several parts of the level script share: the
// parameter objects and the player-control actions both reach a horse, and
// the AI parameters and conditions both name alarm levels.

#include "foundation/Math/MathTypes.h"

class CRTTIInterface;
class IControlObject;
class IGSObject;

// A horse: the rider it carries, and the forced speed changes its parameter
// object sets. A stable's horse that no wagon drives is one.
class IHorse {
 public:
  static CRTTIInterface s_RTTI;
  virtual ~IHorse() = default;
  virtual IGSObject* GetRider() const = 0;
  virtual void SetForcedAcceleration(float acceleration) = 0;
  virtual void SetForcedDeceleration(float deceleration) = 0;

  // What a rider asks of its horse; a horse that is only led answers with
  // these. The horse's own control object carries its body, its stirrups
  // and its animations.
  virtual IControlObject* GetHorseControlObject() { return nullptr; }
  virtual void SetRider(IGSObject* rider) { (void)rider; }
  virtual void RemoveRider() {}
  virtual void RiderApproaches(IGSObject* rider) { (void)rider; }
  virtual void DismountComplete(IGSObject* rider) { (void)rider; }
  virtual void PauseRider() {}
  virtual void ResumeRider() {}
  virtual void StopWithBrake() {}
  virtual void SetSpeed(float speed) { (void)speed; }
  virtual void SetGait(int gait) { (void)gait; }
  // The horse's turn value for a motion type of its rider.
  virtual float GetTurnValue(int motionType) const { return (void)motionType, 0.0f; }
  // The pace, in cm/s, the horse goes at for a motion type of its rider.
  virtual float GetSpeedValue(int motionType) const { return (void)motionType, 0.0f; }
  virtual void SetSprint(bool sprint) { (void)sprint; }
  virtual bool GetSprint() const { return false; }
  // The steering object: where the horse heads and where it is led, and
  // a turn towards a direction at a rate.
  virtual void GetSteeringDirections(vec3& heading, vec3& wanted) const { heading = wanted = vec3(); }
  virtual void SteerTowards(const vec3& direction, float turnRate) { (void)direction, (void)turnRate; }
  // The rider hanging by a foot from a stirrup, or none.
  virtual void SetDraggedRider(IGSObject* rider) { (void)rider; }
  virtual IGSObject* GetDraggedRider() const { return nullptr; }
  // The clip of the horse's gait playing now, -1 for none.
  virtual int GetGaitAnimation() const { return -1; }
  // How long the horse takes to reach its pace; -1 leaves it its own.
  virtual void SetAccelerationTime(float seconds) { (void)seconds; }
  // Whether a rider may get on now.
  virtual bool AcceptsRider() const { return false; }
};

// A switch a level script may also leave as it is.
enum class EEnableDisableLeave : int { _ENABLE = 1, _DISABLE = 2, _LEAVE = 3 };

// _NONE only where a setting may leave the level alone.
enum class EAlarmLevels : int { _NONE = -1, _CALM = 0, _UPSET = 1, _ALARMED = 2 };
