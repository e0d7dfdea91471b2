/*
 * Turns an object's gaze towards another object and tests the turn of a looped animation. Both
 * pieces reach their target through an interface, so any class that implements it can be named in
 * a level, and both do nothing or fail the test when no target is set.
 */
#include "scripting/LevelScript/LookAndCycle.h"

CRTTIGameScript<act_SetLookAtObject> act_SetLookAtObject::s_RTTI("act_SetLookAtObject", act_SetLookAtObject::kClassId,
                                                                 &act_SetLookAtObject::RegisterFields, &Action::s_RTTI);
CRTTIGameScript<cnd_AnimCycle> cnd_AnimCycle::s_RTTI("cnd_AnimCycle", cnd_AnimCycle::kClassId,
                                                     &cnd_AnimCycle::RegisterFields, &Condition::s_RTTI);

void act_SetLookAtObject::RegisterFields() {
  RTTIFields<act_SetLookAtObject> fields(s_RTTI);
  fields.Pointer<iact_LookAt>(&act_SetLookAtObject::cTarget, iact_LookAt::s_RTTI, "cTarget",
                              "f:EDIT;e:BROWSE_OBJECT;d:Looking object;")
      .Compress<int>(1, -1, 1000, 0, "int");
  fields.Pointer<ModelObject>(&act_SetLookAtObject::cDestinationObject, ModelObject::s_RTTI, "cDestinationObject",
                              "f:EDIT;e:BROWSE_OBJECT;d:Destination object;")
      .Compress<int>(1, -1, 1000, 0, "int");
}

// cTarget is known here only by its look-at interface, so the saving flags are reached by a cast
// across to IGSObject. A target that is null or has no such side is left as it is.
void act_SetLookAtObject::OnPostCreate() {
  Action::OnPostCreate();
  // The looking object may turn during a film: it is the film's to save.
  if (auto* object = dynamic_cast<IGSObject*>(cTarget)) object->SetGSOFlags(1);
}

void act_SetLookAtObject::InvokeAction() {
  // Only the looking object is checked. An empty cDestinationObject is passed on as null, and its
  // meaning is up to the target.
  if (cTarget) cTarget->SetLookAtObject(cDestinationObject);
}

void cnd_AnimCycle::RegisterFields() {
  RTTIFields<cnd_AnimCycle> fields(s_RTTI);
  fields.Pointer<ILoopedAnimObject>(&cnd_AnimCycle::cTarget, ILoopedAnimObject::s_RTTI, "cTarget",
                                    "f:EDIT;e:BROWSE_OBJECT;d:Object with looped animation checked for cycle number;")
      .Compress<int>(1, -1, 1000, 0, "int");
  fields.Value<CRTTIFieldInt>(&cnd_AnimCycle::nCycle, "nCycle", "f:EDIT;d:cycle;");
}

// The count must be equal, not at least equal: with nCycle 2 the test holds while the count is 2
// and fails again at 3, so a test made too late misses the turn.
bool cnd_AnimCycle::Test() { return cTarget && cTarget->GetAnimCycles() == nCycle; }
