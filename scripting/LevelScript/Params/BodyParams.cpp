/*
 * Registers and applies the params that change how an object's body takes damage, burns, bleeds,
 * falls and is weighed. RegisterFields describes the targets and new values to the class's s_RTTI
 * record, and Apply later pushes those values into the targets. Params with an aTargets list go
 * through ForEachParamTarget with a lambda; those with only cTarget check it for null themselves.
 * Most values are passed on as they stand, but the damage multipliers and the unimportance pair
 * treat a negative number as leave alone.
 */
#include "scripting/LevelScript/Params/BodyParams.h"

#include "games/RoriRUR/Game/Object/ControlObject.h"
#include "scripting/LevelScript/Params/ParamFields.h"

using namespace param_fields;

// The record ties the name and class id to RegisterFields and names Param's record as parent,
// matching the C++ base class; the other records here follow the same pattern.
CRTTIGameScript<ParamHealth> ParamHealth::s_RTTI("ParamHealth", ParamHealth::kClassId, &ParamHealth::RegisterFields,
                                                 &Param::s_RTTI);
CRTTIGameScript<ParamDamageThreshold> ParamDamageThreshold::s_RTTI("ParamDamageThreshold",
                                                                   ParamDamageThreshold::kClassId,
                                                                   &ParamDamageThreshold::RegisterFields,
                                                                   &Param::s_RTTI);
CRTTIGameScript<ParamFlammability> ParamFlammability::s_RTTI("ParamFlammability", ParamFlammability::kClassId,
                                                             &ParamFlammability::RegisterFields, &Param::s_RTTI);
CRTTIGameScript<ParamCanBurnOut> ParamCanBurnOut::s_RTTI("ParamCanBurnOut", ParamCanBurnOut::kClassId,
                                                         &ParamCanBurnOut::RegisterFields, &Param::s_RTTI);
CRTTIGameScript<ParamDamageMultipliers> ParamDamageMultipliers::s_RTTI("ParamDamageMultipliers",
                                                                       ParamDamageMultipliers::kClassId,
                                                                       &ParamDamageMultipliers::RegisterFields,
                                                                       &Param::s_RTTI);
CRTTIGameScript<ParamCanBleed> ParamCanBleed::s_RTTI("ParamCanBleed", ParamCanBleed::kClassId,
                                                     &ParamCanBleed::RegisterFields, &Param::s_RTTI);
CRTTIGameScript<ParamBodyPhysics> ParamBodyPhysics::s_RTTI("ParamBodyPhysics", ParamBodyPhysics::kClassId,
                                                           &ParamBodyPhysics::RegisterFields, &Param::s_RTTI);
CRTTIGameScript<ParamFallDamage> ParamFallDamage::s_RTTI("ParamFallDamage", ParamFallDamage::kClassId,
                                                         &ParamFallDamage::RegisterFields, &Param::s_RTTI);
CRTTIGameScript<ParamUnimportance> ParamUnimportance::s_RTTI("ParamUnimportance", ParamUnimportance::kClassId,
                                                             &ParamUnimportance::RegisterFields, &Param::s_RTTI);

void ParamHealth::RegisterFields() {
  RTTIFields<ParamHealth> fields(s_RTTI);
  Ref(fields, &ParamHealth::cTarget, ipar_Health::s_RTTI, "cTarget",
      "f:EDIT;e:BROWSE_OBJECT;d:Object which health should be changed;");
  Float(fields, &ParamHealth::fHealth, "fHealth", "f:EDIT;e:EDIT;d:New health value;");
  Float(fields, &ParamHealth::fMaxHealth, "fMaxHealth", "f:EDIT;e:EDIT;d:New max health value;");
}

// Health and maximum go over in one call, and neither has a leave-alone value: to change only one,
// the other has to be filled in with the number it should keep.
void ParamHealth::Apply() {
  if (cTarget) cTarget->SetHealth(fHealth, fMaxHealth);
}

void ParamDamageThreshold::RegisterFields() {
  RTTIFields<ParamDamageThreshold> fields(s_RTTI);
  Ref(fields, &ParamDamageThreshold::cTarget, ipar_DamageThreshold::s_RTTI, "cTarget",
      "f:EDIT;e:BROWSE_OBJECT;d:Object which damage threshold should be changed;");
  // The list is registered with the same interface record as cTarget, so one lambda can serve
  // both.
  List(fields, &ParamDamageThreshold::aTargets, ipar_DamageThreshold::s_RTTI, "aTargets",
       "f:EDIT;e:EXPANDABLE;d:Objects which damage threshold should be changed;");
  Float(fields, &ParamDamageThreshold::fDamageThreshold, "fDamageThreshold",
        "f:EDIT;e:EDIT;d:New damage threshold;");
}

// The lambda calls through t without a check, so it relies on ForEachParamTarget to pass only
// usable pointers. The same holds for the other lambdas in these Apply methods.
void ParamDamageThreshold::Apply() {
  ForEachParamTarget(cTarget, aTargets, [this](ipar_DamageThreshold* t) { t->SetDamageThreshold(fDamageThreshold); });
}

void ParamFlammability::RegisterFields() {
  RTTIFields<ParamFlammability> fields(s_RTTI);
  Ref(fields, &ParamFlammability::cTarget, ipar_Flammability::s_RTTI, "cTarget",
      "f:EDIT;e:BROWSE_OBJECT;d:Object which param should be changed;");
  List(fields, &ParamFlammability::aTargets, ipar_Flammability::s_RTTI, "aTargets",
       "f:EDIT;e:EXPANDABLE;d:Objects which param should be changed;");
  Float(fields, &ParamFlammability::m_Flammability, "m_Flammability", "f:EDIT;e:EDIT;d:New flammability value;");
}

// The value is passed on unfiltered, negative numbers included; any limit on it is up to
// SetFlammability.
void ParamFlammability::Apply() {
  ForEachParamTarget(cTarget, aTargets, [this](ipar_Flammability* t) { t->SetFlammability(m_Flammability); });
}

void ParamCanBurnOut::RegisterFields() {
  RTTIFields<ParamCanBurnOut> fields(s_RTTI);
  Ref(fields, &ParamCanBurnOut::cTarget, ipar_CanBurnOut::s_RTTI, "cTarget",
      "f:EDIT;e:BROWSE_OBJECT;d:Object which param should be changed;");
  List(fields, &ParamCanBurnOut::aTargets, ipar_CanBurnOut::s_RTTI, "aTargets",
       "f:EDIT;e:EXPANDABLE;d:Objects which param should be changed;");
  Flag(fields, &ParamCanBurnOut::m_CanBurnOut, "m_CanBurnOut", "f:EDIT;e:EDIT;d:If object can burn out definitely;");
}

// Writes the flag either way, so false takes the ability away and does not mean no change.
void ParamCanBurnOut::Apply() {
  ForEachParamTarget(cTarget, aTargets, [this](ipar_CanBurnOut* t) { t->SetCanBurnOut(m_CanBurnOut); });
}

void ParamDamageMultipliers::RegisterFields() {
  RTTIFields<ParamDamageMultipliers> fields(s_RTTI);
  Ref(fields, &ParamDamageMultipliers::cTarget, ipar_DamageMultipliers::s_RTTI, "cTarget",
      "f:EDIT;e:BROWSE_OBJECT;d:Object which damage multipliers should be changed;");
  List(fields, &ParamDamageMultipliers::aTargets, ipar_DamageMultipliers::s_RTTI, "aTargets",
       "f:EDIT;e:EXPANDABLE|BROWSE_OBJECT;d:Objects which damage multipliers should be changed;");
  using P = ParamDamageMultipliers;
  // The eight multipliers are registered one by one under their own names, so the order here is
  // free; the order that counts is the one in Apply.
  Float(fields, &P::fTorsoDamageMultiplier, "fTorsoDamageMultiplier",
        "f:EDIT;e:EDIT;d:New value for torso (-1 - no change, default = 1);");
  Float(fields, &P::fHeadDamageMultiplier, "fHeadDamageMultiplier",
        "f:EDIT;e:EDIT;d:New value for head (-1 - no change, default = 6);");
  Float(fields, &P::fNeckDamageMultiplier, "fNeckDamageMultiplier",
        "f:EDIT;e:EDIT;d:New value for neck (-1 - no change, default = 6);");
  Float(fields, &P::fLeftLegDamageMultiplier, "fLeftLegDamageMultiplier",
        "f:EDIT;e:EDIT;d:New value for left leg (-1 - no change, default = 0.8);");
  Float(fields, &P::fRightLegDamageMultiplier, "fRightLegDamageMultiplier",
        "f:EDIT;e:EDIT;d:New value for right leg (-1 - no change, default = 0.8);");
  Float(fields, &P::fLeftArmDamageMultiplier, "fLeftArmDamageMultiplier",
        "f:EDIT;e:EDIT;d:New value for left arm (-1 - no change, default = 0.8);");
  Float(fields, &P::fRightArmDamageMultiplier, "fRightArmDamageMultiplier",
        "f:EDIT;e:EDIT;d:New value for right arm (-1 - no change, default = 0.8);");
  Float(fields, &P::fOtherDamageMultiplier, "fOtherDamageMultiplier",
        "f:EDIT;e:EDIT;d:New value for other (-1 - no change, default = 0.8);");
}

// Gathers the eight members into an array so that one loop can filter and send them to every
// target.
void ParamDamageMultipliers::Apply() {
  // The position in this array is the part number given to SetDamageMultiplier: 0 torso, 1 head, 2
  // neck, 3 left leg, 4 right leg, 5 left arm, 6 right arm, 7 other. Swapping two entries would
  // send a value to the wrong part with no compile error.
  const float values[] = {fTorsoDamageMultiplier,    fHeadDamageMultiplier,     fNeckDamageMultiplier,
                          fLeftLegDamageMultiplier,  fRightLegDamageMultiplier, fLeftArmDamageMultiplier,
                          fRightArmDamageMultiplier, fOtherDamageMultiplier};
  // The array is a local captured by reference, so the lambda may only be used while Apply is
  // still running.
  ForEachParamTarget(cTarget, aTargets, [&values](ipar_DamageMultipliers* t) {
    // The bound is written out and has to follow the length of values if a part is added or
    // removed.
    for (int part = 0; part < 8; ++part) {
      // Any negative number skips the part, not just -1, while 0 is a real value and is sent. With
      // head at 6 and the rest at -1, each target gets the single call SetDamageMultiplier(1, 6).
      if (values[part] >= 0.0f) t->SetDamageMultiplier(part, values[part]);
    }
  });
}

void ParamCanBleed::RegisterFields() {
  RTTIFields<ParamCanBleed> fields(s_RTTI);
  Ref(fields, &ParamCanBleed::cTarget, ipar_CanBleed::s_RTTI, "cTarget",
      "f:EDIT;e:BROWSE_OBJECT;d:Object which bleed possibility should be changed;");
  List(fields, &ParamCanBleed::aTargets, ipar_CanBleed::s_RTTI, "aTargets",
       "f:EDIT;e:EXPANDABLE|BROWSE_OBJECT;d:Objects which bleed possibility should be changed;");
  Flag(fields, &ParamCanBleed::bCanBleed, "bCanBleed", "f:EDIT;e:CHECKBOX;d:New value;");
}

// Sets the flag on every target whichever way it stands; a target that should keep its own setting
// has to be left out of the lists.
void ParamCanBleed::Apply() {
  ForEachParamTarget(cTarget, aTargets, [this](ipar_CanBleed* t) { t->SetCanBleed(bCanBleed); });
}

void ParamBodyPhysics::RegisterFields() {
  RTTIFields<ParamBodyPhysics> fields(s_RTTI);
  // The target is registered with the Pawn record and not with a param interface, because Apply
  // writes a Pawn member.
  Ref(fields, &ParamBodyPhysics::cTarget, Pawn::s_RTTI, "cTarget", "f:EDIT;e:BROWSE_OBJECT;");
  Flag(fields, &ParamBodyPhysics::bUseDeadBodyPhysics, "bUseDeadBodyPhysics", "f:EDIT;e:CHECKBOX;");
}

// Assigns the member directly with no setter in between, so nothing else on the Pawn is told of
// the change. A missing target makes this do nothing.
void ParamBodyPhysics::Apply() {
  if (cTarget) cTarget->m_bRagdollOnDeath = bUseDeadBodyPhysics;
}

void ParamFallDamage::RegisterFields() {
  RTTIFields<ParamFallDamage> fields(s_RTTI);
  Ref(fields, &ParamFallDamage::cTarget, ipar_FallDamage::s_RTTI, "cTarget", "f:EDIT;e:BROWSE_OBJECT;");
  Flag(fields, &ParamFallDamage::bGetsFallDamage, "bGetsFallDamage", "f:EDIT;e:CHECKBOX;");
}

// Goes through the ipar_FallDamage interface, unlike ParamBodyPhysics, so the target decides how
// it keeps the flag.
void ParamFallDamage::Apply() {
  if (cTarget) cTarget->SetGetsFallDamage(bGetsFallDamage);
}

void ParamUnimportance::RegisterFields() {
  RTTIFields<ParamUnimportance> fields(s_RTTI);
  Ref(fields, &ParamUnimportance::cTarget, ControlObject::s_RTTI, "cTarget", "f:EDIT;e:BROWSE_OBJECT;");
  // Targets are plain ControlObjects here, since both setters are called on that class and not on
  // a param interface.
  List(fields, &ParamUnimportance::aTargets, ControlObject::s_RTTI, "aTargets", "f:EDIT;e:EXPANDABLE|BROWSE_OBJECT;");
  Float(fields, &ParamUnimportance::fUnimportanceFactor, "fUnimportanceFactor", "f:EDIT;e:EDIT;");
  Float(fields, &ParamUnimportance::fUnimportanceThreshold, "fUnimportanceThreshold", "f:EDIT;e:EDIT;");
}

// The two values are filtered separately, so one can change while the other stays. With a factor
// of 0.5 and a threshold of -1, each target gets the new factor and keeps its threshold.
void ParamUnimportance::Apply() {
  ForEachParamTarget(cTarget, aTargets, [this](ControlObject* t) {
    // Zero passes the test and is set as a real factor; only a negative number means no change,
    // which the field descriptors do not mention.
    if (fUnimportanceFactor >= 0.0f) t->SetUnImportanceFactor(fUnimportanceFactor);
    if (fUnimportanceThreshold >= 0.0f) t->SetUnImportanceThreshold(fUnimportanceThreshold);
  });
}
