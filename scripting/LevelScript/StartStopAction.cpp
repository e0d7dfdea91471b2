/*
 * Switches a single target and a list of further targets on or off, or flips them, when its chain
 * reaches it. InvokeAction passes each target to Apply, which picks the call from cType, so one
 * operation serves them all.
 */
#include "scripting/LevelScript/StartStopAction.h"

#include "games/GameEngine/ClassRegistration.h"

CRTTIGameScript<act_StartStop> act_StartStop::s_RTTI("act_StartStop", act_StartStop::kClassId,
                                                     &act_StartStop::RegisterFields, &Action::s_RTTI);

void act_StartStop::RegisterFields() {
  RTTIFields<act_StartStop> fields(s_RTTI);
  // The numbers must match EStartStop, which begins at 1.
  fields.EnumValue<EStartStop>(&act_StartStop::cType, "cType", "f:EDIT;",
                               {{1, "EStartStop::_START", ""}, {2, "EStartStop::_STOP", ""},
                                {3, "EStartStop::_TOGGLE", ""}});
  fields.Pointer<iact_StartStop>(&act_StartStop::cTarget, iact_StartStop::s_RTTI, "cTarget",
                                 "f:EDIT;e:BROWSE_OBJECT;")
      .Compress<int>(1, -1, 1000, 0, "int");
  fields.Pointers<qrv::vector<iact_StartStop*>, iact_StartStop>(&act_StartStop::aTargets, iact_StartStop::s_RTTI,
                                                                "aTargets", "f:EDIT;e:EXPANDABLE|BROWSE_OBJECT;");
}

// The single target goes first: an object named in both gets the operation
// twice, so a toggle on it cancels out.
void act_StartStop::InvokeAction() {
  Apply(cTarget);
  for (size_t i = 0; i < aTargets.size(); ++i) Apply(aTargets[i]);
}

// An empty target slot is allowed and skipped, so cTarget and entries of aTargets may stay null. A
// cType outside the three values does nothing.
void act_StartStop::Apply(iact_StartStop* target) const {
  if (!target) return;
  switch (cType) {
    case EStartStop::_START: target->Start(); break;
    case EStartStop::_STOP: target->Stop(); break;
    case EStartStop::_TOGGLE: target->Toggle(); break;
  }
}
