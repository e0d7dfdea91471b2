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

// An action list as objects register it ("f:EDIT;e:EXPANDABLE;..."); entries may be null.
using ActionList = qrv::vector<Action*>;
