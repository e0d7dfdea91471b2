#pragma once
// What the waypoint, alarm and scream actions ask of AI characters, their
// brains and their speech. No AI character stands in this game yet: a class
// that arrives later offers these, and an object without them is left alone.

#include "foundation/qrv_string.h"

class CRTTIInterface;
class IWaypoint;
class ModelObject;

// An AI character that walks to waypoints; also its activation, which
// decides whether its brain takes orders yet.
class iact_ChangeWaypoint {
 public:
  static CRTTIInterface s_RTTI;
  virtual ~iact_ChangeWaypoint() = default;
  virtual void SetWaypoint(IWaypoint* waypoint, bool stopActivity, bool instant) = 0;
  virtual void OverwriteWaypoint(IWaypoint* waypoint) = 0;
  virtual bool IsActivated() const = 0;
  // Whether a change a group hands on to its members reaches this one.
  virtual bool AcceptsWaypointChange() const { return true; }
};

// The brain's alarm, as a script sets it.
class IAIAlarmController {
 public:
  virtual ~IAIAlarmController() = default;
  virtual void SetAlarmLevel(int level) = 0;
  // A script's or task's level, which holds even against the AI's own block.
  virtual void ForceAlarmLevel(int level) { SetAlarmLevel(level); }
  // The level alone, without what a change sets off.
  virtual void SetAlarmLevelRaw(int level) { SetAlarmLevel(level); }
  virtual void ClearAlarmReason() = 0;
};

// An AI character's own alarm level, kept until its brain wakes.
class IAIPendingAlarm {
 public:
  virtual ~IAIPendingAlarm() = default;
  virtual void SetPendingAlarmLevel(int level) = 0;
};

// An AI character's voice: a file it says from its head, and the switch of
// its other speech.
class IAISpeaker {
 public:
  virtual ~IAISpeaker() = default;
  virtual void Say(const qrv::string& path, float fadeStartDistance, float volume, float last) = 0;
  virtual void SetSpeechEnabled(bool enabled) = 0;
};

// An object notified that a lock was opened; nothing in the game offers it.
class iact_LockOpened {
 public:
  static CRTTIInterface s_RTTI;
  virtual ~iact_LockOpened() = default;
  virtual void LockOpened() = 0;
};

// An object that turns to look at another (none: it looks at nothing).
// Nothing in the game offers it yet; the look-at action tells whatever does.
class iact_LookAt {
 public:
  static CRTTIInterface s_RTTI;
  virtual ~iact_LookAt() = default;
  virtual void SetLookAtObject(ModelObject* object) = 0;
};
