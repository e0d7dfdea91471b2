/*
 * Passes one switch to a wagon's wheel effects and another to stationary guns. RegisterFields
 * binds the members to their names, and Apply later reads them and calls the target's interface,
 * skipping targets that are missing or unsuitable.
 */
#include "scripting/LevelScript/Params/GunAndWagonParams.h"

#include "scripting/LevelScript/Instants/AIInstants.h"
#include "scripting/LevelScript/Params/ParamFaces.h"
#include "scripting/LevelScript/Params/ParamFields.h"

CRTTIGameScript<ParamWagonFX> ParamWagonFX::s_RTTI("ParamWagonFX", ParamWagonFX::kClassId,
                                                   &ParamWagonFX::RegisterFields, &Param::s_RTTI);
CRTTIGameScript<ParamGatling> ParamGatling::s_RTTI("ParamGatling", ParamGatling::kClassId,
                                                   &ParamGatling::RegisterFields, &Param::s_RTTI);

void ParamWagonFX::RegisterFields() {
  RTTIFields<ParamWagonFX> fields(s_RTTI);
  // The member is a plain GameObject pointer, so the wagon class is given by
  // ISplineSpeedTarget::kWagonClass and not by the RTTI of the member's own type.
  param_fields::Ref(fields, &ParamWagonFX::m_Wagon, param_fields::ClassOrGameObject(ISplineSpeedTarget::kWagonClass),
                    "m_Wagon", "f:EDIT;e:BROWSE_OBJECT;d:wagon to control;");
  param_fields::Flag(fields, &ParamWagonFX::m_ShowWheelFX, "m_ShowWheelFX",
                     "f:EDIT;e:CHECKBOX;d:If the wheel fxes should be shown;");
}

void ParamWagonFX::Apply() {
  // The cast gives null both for an empty m_Wagon and for an object that does not implement
  // IWagonWheelFX, so one test covers both cases.
  if (auto* wagon = dynamic_cast<IWagonWheelFX*>(m_Wagon)) wagon->SetShowWheelFX(m_ShowWheelFX);
}

void ParamGatling::RegisterFields() {
  RTTIFields<ParamGatling> fields(s_RTTI);
  param_fields::Ref(fields, &ParamGatling::m_Target, IStationaryCannon::s_RTTI, "m_Target",
                    "f:EDIT;e:BROWSE_OBJECT;d:Gatling to affect;");
  param_fields::List(fields, &ParamGatling::m_Targets, IStationaryCannon::s_RTTI, "m_Targets",
                     "f:EDIT;e:EXPANDABLE|BROWSE_OBJECT;d:Gatlings to affect;");
  param_fields::Flag(fields, &ParamGatling::m_ReloadOff, "m_ReloadOff",
                     "f:EDIT;e:CHECKBOX;d:If the reload animation should be played;");
}

// Every listed gun gets the value, twice if it is listed twice.
void ParamGatling::Apply() {
  if (m_Target) m_Target->SetReloadingOff(m_ReloadOff);
  // The list is worked through in addition to m_Target, so a gun named in both gets the same value
  // twice. Empty entries are skipped without ending the loop.
  for (IStationaryCannon* cannon : m_Targets)
    if (cannon) cannon->SetReloadingOff(m_ReloadOff);
}
