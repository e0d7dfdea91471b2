/*
 * Carries level-script settings over to wagons, spline movers, cows, horses and model materials.
 * Each Apply reads the fields its class registered and pushes them into the target through an
 * interface or a direct call. Wagons, movers and cows are held as plain GameObject pointers, so a
 * runtime cast decides whether the object can take the setting, and objects that fail it are
 * passed over silently. Horses and models are held by their own types and need no cast here.
 */
#include "scripting/LevelScript/Params/WorldParams.h"

#include <string>

#include "games/RoriRUR/Game/Object/ModelObject.h"
#include "scripting/LevelScript/Params/ParamFields.h"

using namespace param_fields;

CRTTIGameScript<ParamHorseParams> ParamHorseParams::s_RTTI("ParamHorseParams", ParamHorseParams::kClassId,
                                                           &ParamHorseParams::RegisterFields, &Param::s_RTTI);
CRTTIGameScript<ParamReplaceMaterial> ParamReplaceMaterial::s_RTTI("ParamReplaceMaterial",
                                                                   ParamReplaceMaterial::kClassId,
                                                                   &ParamReplaceMaterial::RegisterFields,
                                                                   &Param::s_RTTI);

CRTTIGameScript<ParamWagonSpeed> ParamWagonSpeed::s_RTTI("ParamWagonSpeed", ParamWagonSpeed::kClassId,
                                                         &ParamWagonSpeed::RegisterFields, &Param::s_RTTI);
CRTTIGameScript<ParamObjectSpeed> ParamObjectSpeed::s_RTTI("ParamObjectSpeed", ParamObjectSpeed::kClassId,
                                                           &ParamObjectSpeed::RegisterFields, &Param::s_RTTI);
CRTTIGameScript<ParamCow> ParamCow::s_RTTI("ParamCow", ParamCow::kClassId, &ParamCow::RegisterFields, &Param::s_RTTI);

namespace {

// Shared by the wagon and the object parameter. An unset object needs no test of its own, because
// dynamic_cast of a null pointer gives null. Speed and acceleration are judged separately: speed 0
// with acceleration -1 sets the speed to 0 and leaves the acceleration as it was.
void ApplySplineSpeed(GameObject* object, float speed, float acceleration) {
  auto* mover = dynamic_cast<ISplineSpeedTarget*>(object);
  if (!mover) return;
  // An exact float comparison works here because -1 has an exact float form and is also the
  // fields' default.
  if (speed != -1.0f) mover->SetSplineSpeed(speed);
  if (acceleration != -1.0f) mover->SetSplineAcceleration(acceleration);
}

}  // namespace

void ParamWagonSpeed::RegisterFields() {
  RTTIFields<ParamWagonSpeed> fields(s_RTTI);
  // The class given here is looked up by name, while the member stays a GameObject pointer;
  // ApplySplineSpeed does the cast when the parameter is applied.
  Ref(fields, &ParamWagonSpeed::cWagon, ClassOrGameObject(ISplineSpeedTarget::kWagonClass), "cWagon",
      "f:EDIT;e:BROWSE_OBJECT;d:wagon to control;");
  Float(fields, &ParamWagonSpeed::fSpeed, "fSpeed", "f:EDIT;e:EDIT;d:desired speed of wagon (-1 - no change);");
  Float(fields, &ParamWagonSpeed::fAccel, "fAccel",
        "f:EDIT;e:EDIT;d:wagon acceleration/deceleration (-1 - no change);");
}

void ParamWagonSpeed::Apply() { ApplySplineSpeed(cWagon, fSpeed, fAccel); }

void ParamObjectSpeed::RegisterFields() {
  RTTIFields<ParamObjectSpeed> fields(s_RTTI);
  Ref(fields, &ParamObjectSpeed::cObject, ClassOrGameObject(ISplineSpeedTarget::kMoverClass), "cObject",
      "f:EDIT;e:BROWSE_OBJECT;d:wagon to control;");
  Float(fields, &ParamObjectSpeed::fSpeed, "fSpeed", "f:EDIT;e:EDIT;d:desired speed of wagon (-1 - no change);");
  Float(fields, &ParamObjectSpeed::fAccel, "fAccel",
        "f:EDIT;e:EDIT;d:wagon acceleration/deceleration (-1 - no change);");
}

void ParamObjectSpeed::Apply() { ApplySplineSpeed(cObject, fSpeed, fAccel); }

void ParamCow::RegisterFields() {
  RTTIFields<ParamCow> fields(s_RTTI);
  // One class record serves both the single target and the list, so both fields take the same kind
  // of object.
  CRTTI& cow = ClassOrGameObject(ICowTarget::kClass);
  Ref(fields, &ParamCow::m_Target, cow, "m_Target", "f:EDIT;e:BROWSE_OBJECT;d:Cow to affect;");
  List(fields, &ParamCow::m_Targets, cow, "m_Targets", "f:EDIT;e:EXPANDABLE|BROWSE_OBJECT;d:Cows to affect;");
  Flag(fields, &ParamCow::m_ChangeWalkType, "m_ChangeWalkType",
       "f:EDIT;e:CHECKBOX;d:If while changing this param to change the walk type;");
  // The numbers 0 and 1 must stay equal to the CowWalkType values, since the chosen number is
  // stored in m_WalkType and passed on to the cow.
  fields.EnumValue<CowWalkType>(&ParamCow::m_WalkType, "m_WalkType", "f:EDIT;d:Walking type of the cow to set;",
                                {{0, "Cow::CowWalking", ""}, {1, "Cow::CowRunning", ""}});
  Flag(fields, &ParamCow::m_ChangeCanEatGrass, "m_ChangeCanEatGrass",
       "f:EDIT;e:CHECKBOX;d:If while changing this param to change the eat grass param;");
  Flag(fields, &ParamCow::m_CanEatGrass, "m_CanEatGrass", "f:EDIT;e:CHECKBOX;d:To what change the eat grass param;");
}

// Every walk change comes before any grazing change.
void ParamCow::Apply() {
  const bool running = m_WalkType == CowWalkType::CowRunning;
  if (m_ChangeWalkType) {
    // The speed comes from each cow, so two cows set to run may end up at different paces. The
    // return inside the lambda skips just that one object, not the remaining targets.
    ForEachParamTarget(m_Target, m_Targets, [this, running](GameObject* object) {
      auto* cow = dynamic_cast<ICowTarget*>(object);
      if (!cow) return;
      cow->SetWalkType(static_cast<int>(m_WalkType));
      cow->SetMoveSpeed(running ? cow->GetRunSpeed() : cow->GetWalkSpeed());
    });
  }
  // The two change flags are independent: with only this one set, the walk type and speed stay
  // untouched. m_CanEatGrass false then actively turns grazing off, which differs from leaving it
  // alone.
  if (!m_ChangeCanEatGrass) return;
  ForEachParamTarget(m_Target, m_Targets, [this](GameObject* object) {
    if (auto* cow = dynamic_cast<ICowTarget*>(object)) cow->SetCanEatGrass(m_CanEatGrass);
  });
}

void ParamHorseParams::RegisterFields() {
  RTTIFields<ParamHorseParams> fields(s_RTTI);
  List(fields, &ParamHorseParams::aTargets, IHorse::s_RTTI, "aTargets",
       "f:EDIT;e:EXPANDABLE|BROWSE_OBJECT;d:Horses to modify parameters;");
  Float(fields, &ParamHorseParams::fForcedAccel, "fForcedAccel",
        "f:EDIT;e:EDIT;d:Forced horse acceleration (-1: don't force);");
  Float(fields, &ParamHorseParams::fForcedDecel, "fForcedDecel",
        "f:EDIT;e:EDIT;d:Forced horse deceleration (-1: don't force);");
}

void ParamHorseParams::Apply() {
  // There is no single-target field, hence the null first argument. Both setters are called for a
  // target every time: 3 and -1 arrive as 3 and -1, with no skipping as in ApplySplineSpeed.
  ForEachParamTarget<IHorse>(nullptr, aTargets, [this](IHorse* t) {
    t->SetForcedAcceleration(fForcedAccel);
    t->SetForcedDeceleration(fForcedDecel);
  });
}

void ParamReplaceMaterial::RegisterFields() {
  RTTIFields<ParamReplaceMaterial> fields(s_RTTI);
  Ref(fields, &ParamReplaceMaterial::cTarget, ModelObject::s_RTTI, "cTarget",
      "f:EDIT;e:BROWSE_OBJECT;d:Object that material will be replaced;");
  fields.String<qrv::string, &ParamReplaceMaterial::sOldMaterial>("sOldMaterial", "f:EDIT;e:EDIT;");
  fields.String<qrv::string, &ParamReplaceMaterial::sNewMaterial>("sNewMaterial", "f:EDIT;e:EDIT;");
}

void ParamReplaceMaterial::Apply() {
  // The target and both names are required; an empty old name does not stand for every material.
  // The result of the replacement is discarded, so a failure is not reported from here.
  if (!cTarget || sOldMaterial.length() == 0 || sNewMaterial.length() == 0) return;
  (void)cTarget->ReplaceMaterial(sOldMaterial.c_str(), sNewMaterial.c_str(), std::string());
}
