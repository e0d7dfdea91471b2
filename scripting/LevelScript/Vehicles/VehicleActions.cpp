/*
 * Carries out four script actions on trolleys, enterable vehicles, cars and attached objects. Each
 * registers its object references through a small shared helper, and its InvokeAction checks that
 * its target is set, then turns an enum or a speed into calls on that target. Without the target
 * an action does nothing and reports nothing. The trolley action alone makes two decisions, a
 * control mode and then an action, and can also run a nested action list.
 */
#include "scripting/LevelScript/Vehicles/VehicleActions.h"

#include "games/GameEngine/ClassRegistration.h"
#include "games/RoriRUR/Game/Actors/Actor.h"
#include "games/RoriRUR/Game/Object/ControlObject.h"
#include "scripting/LevelScript/FieldHelpers.h"
#include "scripting/LevelScript/Vehicles/VehicleFaces.h"

CRTTIGameScript<act_RailTrolleyControl> act_RailTrolleyControl::s_RTTI("act_RailTrolleyControl",
                                                                       act_RailTrolleyControl::kClassId,
                                                                       &act_RailTrolleyControl::RegisterFields,
                                                                       &Action::s_RTTI);
CRTTIGameScript<act_ActorGetInOut> act_ActorGetInOut::s_RTTI("act_ActorGetInOut", act_ActorGetInOut::kClassId,
                                                             &act_ActorGetInOut::RegisterFields, &Action::s_RTTI);
CRTTIGameScript<act_CarControl> act_CarControl::s_RTTI("act_CarControl", act_CarControl::kClassId,
                                                       &act_CarControl::RegisterFields, &Action::s_RTTI);
CRTTIGameScript<act_Attach> act_Attach::s_RTTI("act_Attach", act_Attach::kClassId, &act_Attach::RegisterFields,
                                               &Action::s_RTTI);

namespace vehicle_actions {

// Repeats the helper of the aiming actions in a namespace of its own, which keeps the two
// definitions apart when linked. The object-reference fields here get the same compression
// arguments through it.
template <typename Owner, typename T>
void Reference(RTTIFields<Owner>& fields, T* Owner::*member, CRTTI& target, const char* name,
               const char* descriptor) {
  fields.Pointer(member, target, name, descriptor).template Compress<int>(1, -1, 1000, 0, "int");
}

}  // namespace vehicle_actions

// ---- act_RailTrolleyControl ----

void act_RailTrolleyControl::RegisterFields() {
  using A = act_RailTrolleyControl;
  RTTIFields<A> f(s_RTTI);
  vehicle_actions::Reference(f, &A::cTrolley, IRailTrolley::s_RTTI, "cTrolley",
                             "f:EDIT;e:BROWSE_OBJECT;d:trolley to control;");
  vehicle_actions::Reference(f, &A::cStartWaypoint, IWaypoint::s_RTTI, "cStartWaypoint",
                             "f:EDIT;e:BROWSE_OBJECT;d:waypoint to go;");
  f.Value<CRTTIFieldFloat>(&A::fSpeed, "fSpeed",
                           "f:EDIT;e:EDIT;d:speed of trolley or spped of push depends on eAction;");
  f.Value<CRTTIFieldFloat>(
      &A::fAccelDistance, "fAccelDistance",
      "f:EDIT;e:EDIT|ADVANCED;d:distance on which trolley will accelerate/deccelerate (0 - immediately change speed);");
  // These numbers matter beyond the field: InvokeAction casts the chosen mode to int and hands it
  // to the trolley, so they must agree with what SetControlMode takes. LEAVE, 0, is not sent.
  f.EnumValue<ERailTrolleyControlMode>(&A::eControlMode, "eControlMode", "f:EDIT;e:COMBO;d:Set control mode;",
                                       {{2, "ERailTrolleyControlMode::FREE_NO_PATH", ""},
                                        {0, "ERailTrolleyControlMode::LEAVE", ""},
                                        {3, "ERailTrolleyControlMode::ON_PATH_FREE", ""},
                                        {4, "ERailTrolleyControlMode::ON_PATH_MOTORED_BY_PHYSICS", ""},
                                        {5, "ERailTrolleyControlMode::ON_PATH_MOTORED_BY_POSITION", ""},
                                        {1, "ERailTrolleyControlMode::STATIC", ""}});
  f.EnumValue<ERailTrolleyAction>(&A::eAction, "eAction", "f:EDIT;e:COMBO;d:Action;",
                                  {{3, "ERailTrolleyAction::ACCEL_TO_WAYPOINT", ""},
                                   {2, "ERailTrolleyAction::GOTO_PATH", ""},
                                   {0, "ERailTrolleyAction::PUSH", ""},
                                   {4, "ERailTrolleyAction::SET_GRAVITY_COEFF", ""},
                                   {1, "ERailTrolleyAction::SET_SPEED", ""},
                                   {5, "ERailTrolleyAction::INVOKE_ACTION", ""}});
  vehicle_actions::Reference(f, &A::cPusher, ControlObject::s_RTTI, "cPusher",
                             "f:EDIT;e:BROWSE_OBJECT|ADVANCED;d:pushing object;");
  f.Value<CRTTIFieldFloat>(&A::fGravityCoeff, "fGravityCoeff",
                           "f:EDIT;e:EDIT;d:Gravity 'acceleration' (<=0 - gravity doesn't affect trolley) - Set only "
                           "for _SET_GRAVITY_COEFF action;");
  f.Pointers<ActionList, Action>(&A::m_Actions, Action::s_RTTI, "m_Actions",
                                 "f:EDIT;e:BROWSE_OBJECT;d:actions to invoke if INVOKE_ACTION is choosen;");
}

void act_RailTrolleyControl::InvokeAction() {
  // Applies to INVOKE_ACTION as well: its list runs only if a trolley is set, though the trolley
  // is not passed to it.
  if (!cTrolley) return;
  // Comes before the action, so that the push, speed or path request meets the new mode. With
  // STATIC and GOTO_PATH the trolley gets mode 1 and then 5, and 5 is the last it is given.
  if (eControlMode != ERailTrolleyControlMode::LEAVE) cTrolley->SetControlMode(static_cast<int>(eControlMode));
  switch (eAction) {
    // cPusher is optional here: it is handed on as it stands, null included.
    case ERailTrolleyAction::PUSH: cTrolley->Push(fSpeed, cPusher); break;
    case ERailTrolleyAction::SET_SPEED:
      // Both calls get the same fSpeed: with 200 and a distance of 500, the trolley is told a
      // target of 200, then asked for 200 over 500.
      cTrolley->SetTargetSpeed(fSpeed);
      cTrolley->SetSpeed(fSpeed, fAccelDistance);
      break;
    case ERailTrolleyAction::GOTO_PATH:
      // Following a path is done by position, whatever mode was asked first.
      cTrolley->SetControlMode(static_cast<int>(ERailTrolleyControlMode::ON_PATH_MOTORED_BY_POSITION));
      cTrolley->GoToPath(cStartWaypoint);
      break;
    case ERailTrolleyAction::ACCEL_TO_WAYPOINT: cTrolley->AccelerateToWaypoint(fSpeed, cStartWaypoint); break;
    case ERailTrolleyAction::SET_GRAVITY_COEFF: cTrolley->SetGravityCoeff(fGravityCoeff); break;
    // The one case that makes no call on the trolley beyond the mode change above; the work is
    // done by the actions in the list.
    case ERailTrolleyAction::INVOKE_ACTION: RunActionChain(m_Actions); break;
  }
}

// ---- act_ActorGetInOut ----

void act_ActorGetInOut::RegisterFields() {
  using A = act_ActorGetInOut;
  RTTIFields<A> f(s_RTTI);
  vehicle_actions::Reference(f, &A::cVehicle, IGetInOutVehicle::s_RTTI, "cVehicle",
                             "f:EDIT;e:BROWSE_OBJECT;d:vehicle to get in/out;");
  vehicle_actions::Reference(f, &A::cActor, Actor::s_RTTI, "cActor",
                             "f:EDIT;e:BROWSE_OBJECT;d:actor to get in vehicle;");
  f.EnumValue<EGetInOut>(&A::eAction, "eAction", "f:EDIT;d:type of action;",
                         {{1, "EGetInOut::_GET_IN", ""},
                          {2, "EGetInOut::_GET_OUT", ""},
                          {3, "EGetInOut::_TOGGLE_GET_IN_OUT", ""},
                          {4, "EGetInOut::_LEAVE", ""}});
}

void act_ActorGetInOut::InvokeAction() {
  // Both are needed, so GetIn, GetOut and ToggleGetInOut can count on a non-null actor when called
  // from here.
  if (!cVehicle || !cActor) return;
  switch (eAction) {
    case EGetInOut::_GET_IN: GetIn(); break;
    case EGetInOut::_GET_OUT: GetOut(); break;
    case EGetInOut::_TOGGLE_GET_IN_OUT: ToggleGetInOut(); break;
    // Means no change, not that the actor leaves the vehicle.
    case EGetInOut::_LEAVE: break;
  }
}

void act_ActorGetInOut::GetIn() {
  if (cVehicle) cVehicle->GetIn(cActor);
}

void act_ActorGetInOut::GetOut() {
  if (cVehicle) cVehicle->GetOut(cActor);
}

void act_ActorGetInOut::ToggleGetInOut() {
  if (!cVehicle) return;
  // Compares with this actor, not with "occupied": while another actor is the occupant, or nobody
  // is, the toggle asks for cActor to get in. GetOut is not called for the other one.
  if (cVehicle->GetOccupant() == cActor) {
    GetOut();
  } else {
    GetIn();
  }
}

// ---- act_CarControl ----

void act_CarControl::RegisterFields() {
  using A = act_CarControl;
  RTTIFields<A> f(s_RTTI);
  vehicle_actions::Reference(f, &A::cCar, IJeep::s_RTTI, "cCar", "f:EDIT;e:BROWSE_OBJECT;d:Car;");
  f.Value<CRTTIFieldFloat>(&A::fMoveSpeed, "fMoveSpeed",
                           "f:EDIT;d:Move speed that Ai will try to maintain (can't be greater than car's max "
                           "speed)[cm/s](-1 - don't change speed params);");
}

// Hands the speed on as given; a limit from the car's own maximum is not applied at this point.
// Without a car nothing happens.
void act_CarControl::InvokeAction() {
  // Only the exact marker leaves the driver alone: 0 is a real speed, a stop.
  if (cCar && fMoveSpeed != kLeaveSpeed) cCar->SetMoveSpeed(fMoveSpeed);
}

// ---- act_Attach ----

void act_Attach::RegisterFields() {
  using A = act_Attach;
  RTTIFields<A> f(s_RTTI);
  vehicle_actions::Reference(f, &A::cChild, ControlObject::s_RTTI, "cChild",
                             "f:EDIT;e:BROWSE_OBJECT;d:Child object to attach to Parent;");
  vehicle_actions::Reference(f, &A::cParent, ControlObject::s_RTTI, "cParent",
                             "f:EDIT;e:BROWSE_OBJECT;d:Parent object;");
  f.EnumValue<EAttach>(&A::cType, "cType", "f:EDIT;d:Type of action;",
                       {{1, "EAttach::_ATTACH", ""}, {2, "EAttach::_DETACH", ""}});
}

void act_Attach::InvokeAction() {
  // The engine keeps the world placement on both: the child stays where it is.
  switch (cType) {
    case EAttach::_ATTACH:
      // Attaching needs both objects and is asked of the parent.
      if (cParent && cChild) cParent->AttachChild(cChild);
      break;
    case EAttach::_DETACH:
      // Detaching needs the child alone: it is taken from whatever parent it has, so cParent is
      // not looked at even when it names another object.
      if (cChild) cChild->DetachFromParent();
      break;
  }
}
