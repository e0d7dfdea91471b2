#pragma once
// What game objects share with level scripting: the interface scripts switch
// objects with, and the type of the action lists objects keep in their
// fields. Running a list is level scripting's (scripting/LevelScript/Action.h).

#include "foundation/qrv_vector.h"
#include "games/GameEngine/ClassRegistration.h"

class Action;

// Scripts switch objects on and off through this interface.
class iact_EnableDisable {
 public:
  static CRTTIInterface s_RTTI;
  virtual ~iact_EnableDisable() = default;
  virtual void Enable() = 0;
  virtual void Disable() = 0;
  virtual bool IsEnabled() const = 0;
};

// Scripts start, stop or toggle an object through this interface.
class iact_StartStop {
 public:
  static CRTTIInterface s_RTTI;
  virtual ~iact_StartStop() = default;
  virtual void Start() = 0;
  virtual void Stop() = 0;
  virtual void Toggle() = 0;
};

// Scripts poke an object through this interface; what it does is the object's.
class iact_Invoke {
 public:
  static CRTTIInterface s_RTTI;
  virtual ~iact_Invoke() = default;
  virtual void Invoke() = 0;
};

// Scripts lock and unlock an object (a door) through this interface.
class iact_LockUnlock {
 public:
  static CRTTIInterface s_RTTI;
  virtual ~iact_LockUnlock() = default;
  virtual void Lock() = 0;
  virtual void Unlock() = 0;
  virtual void Toggle() = 0;
  virtual bool IsLocked() const = 0;
};

// The way a door or a locker swings. LEFT and RIGHT are the level
// designer's names for the same two turns.
enum class EOpenDirection : int { AUTO = 0, CLOCKWISE = 1, COUNTER_CLOCKWISE = 2, LEAVE = 3 };

// Scripts open and close an object through this interface.
class iact_OpenClose {
 public:
  static CRTTIInterface s_RTTI;
  virtual ~iact_OpenClose() = default;
  virtual void Open(EOpenDirection direction) = 0;
  virtual void Close(EOpenDirection direction) = 0;
  virtual void Toggle(EOpenDirection direction) = 0;
  virtual bool IsOpened() const = 0;
};

// Scripts freeze an object (an AI, its senses) through this interface.
class iact_Freeze {
 public:
  static CRTTIInterface s_RTTI;
  virtual ~iact_Freeze() = default;
  virtual void Freeze() = 0;
  virtual void Unfreeze() = 0;
  virtual void FreezePhysicsOnly() = 0;
  virtual void UnfreezePhysicsOnly() = 0;
};

// Scripts mark an objective done, or not done, through this interface.
class iact_Accomplish {
 public:
  static CRTTIInterface s_RTTI;
  virtual ~iact_Accomplish() = default;
  virtual void Accomplish() = 0;
  virtual void Unaccomplish() = 0;
};

// An action list as objects register it ("f:EDIT;e:EXPANDABLE;..."); entries may be null.
using ActionList = qrv::vector<Action*>;
