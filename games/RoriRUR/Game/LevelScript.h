#pragma once
// What game objects share with level scripting: the interfaces scripts call on
// objects, and the runner of the action lists objects keep in their fields.
// The actions themselves (class "Action" and its subclasses) are level
// scripting's own; a list is run through their registration alone: each
// action's "m_Next" field links the chain and its "Invoke" script method
// starts it, so nothing here depends on how actions are built.

#include "foundation/qrv_vector.h"
#include "games/GameEngine/ClassRegistration.h"

class GameObject;

// Scripts switch objects on and off through this interface.
class iact_EnableDisable {
 public:
  static CRTTIInterface s_RTTI;
  virtual ~iact_EnableDisable() = default;
  virtual void Enable() = 0;
  virtual void Disable() = 0;
  virtual bool IsEnabled() const = 0;
};

// An action list as objects register it ("f:EDIT;e:EXPANDABLE;..."); entries may be null.
using ActionList = qrv::vector<GameObject*>;

// The record of level scripting's "Action" when it is registered, else null;
// fields that hold actions accept any game object until then.
CRTTI* FindActionClass();

// Links each non-null action to the next non-null one (the last to none) and
// invokes the first. False when nothing was invoked: an empty list, or a
// first action whose class registers no "Invoke".
bool RunActionChain(const ActionList& actions);
