/*
 * Lets a level script hand over a wagon's reins or edit the list of objects it stops for. The
 * static type records tie each action to its name, class id, field registration and parent action,
 * and the registered fields are what Execute later reads. Neither action keeps progress between
 * runs: one works through the wagon it points at, the other through the current level's module,
 * and without that target it does nothing.
 */
#include "games/RoriRUR/Game/Vehicles/Spline/WagonScript.h"

#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/Modules/BrimelModuleSingle.h"
#include "games/RoriRUR/Game/Object/ControlObject.h"
#include "games/RoriRUR/Game/Vehicles/Spline/Wagon.h"
#include "platform/engine/core/rtti_field.h"
#include "scripting/LevelScript/FieldHelpers.h"

CRTTIGameScript<InstantWagonReins> InstantWagonReins::s_RTTI("InstantWagonReins", InstantWagonReins::kClassId,
                                                             &InstantWagonReins::RegisterFields,
                                                             &InstantAction::s_RTTI);
CRTTIGameScript<InstantListObjects> InstantListObjects::s_RTTI("InstantListObjects", InstantListObjects::kClassId,
                                                               &InstantListObjects::RegisterFields,
                                                               &InstantAction::s_RTTI);

void InstantWagonReins::RegisterFields() {
  RTTIFields<InstantWagonReins> fields(s_RTTI);
  fields.Pointer<Wagon>(&InstantWagonReins::cWagon, Wagon::s_RTTI, "cWagon", "f:EDIT;e:BROWSE_OBJECT;d:Wagon;")
      .Compress<int>(1, -1, 1000, 0, "int");
  fields.Pointer<NewAI>(&InstantWagonReins::cDriver, NewAI::s_RTTI, "cDriver",
                        "f:EDIT;e:BROWSE_OBJECT;d:Who drives the wagon;")
      .Compress<int>(1, -1, 1000, 0, "int");
  script_fields::Flag(fields, &InstantWagonReins::bGive, "bGive",
                      "f:EDIT;e:CHECKBOX;d:Reins to the driver's hands (else back on the hook);");
  script_fields::Flag(fields, &InstantWagonReins::bBothHands, "bBothHands",
                      "f:EDIT;e:CHECKBOX;d:Each pair's second horse in the driver's left hand;");
}

void InstantWagonReins::Execute() {
  if (!cWagon) return;
  // Giving the reins back needs only the wagon, so this comes before the driver is tested.
  if (!bGive) {
    cWagon->ReturnReinsToHook();
    return;
  }
  if (!cDriver) return;
  cWagon->SetDriver(cDriver);
  cWagon->GiveReinsToDriver(cDriver);
  // Comes last, when the driver already has the reins. A false bBothHands makes no call here, so
  // it does not undo an earlier choice of hand.
  if (bBothHands) cWagon->SetReinHand(cDriver, false, false);
}

void InstantListObjects::RegisterFields() {
  RTTIFields<InstantListObjects> fields(s_RTTI);
  fields.Pointers<qrv::vector<ControlObject*>, ControlObject>(&InstantListObjects::aObjects, ControlObject::s_RTTI,
                                                              "aObjects", "f:EDIT;e:EXPANDABLE|BROWSE_OBJECT;");
  script_fields::Flag(fields, &InstantListObjects::bList, "bList",
                      "f:EDIT;e:CHECKBOX;d:Put on the level's list of objects a wagon stops for (else take off);");
}

void InstantListObjects::Execute() {
  // The cast gives null for a level of another kind as well as for no level, and the action then
  // ends quietly.
  auto* module = dynamic_cast<BrimelModuleSingle*>(GetLevel());
  if (!module) return;
  for (ControlObject* object : aObjects) {
    // Slots left empty in the list are passed over, and the rest are still handled.
    if (!object) continue;
    if (bList) module->AddUniqueListedObject(object);
    else module->RemoveListedObject(object);
  }
}
