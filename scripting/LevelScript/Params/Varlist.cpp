/*
 * Sets named engine variables from level data, either at once or over a time. ParamVarlist::Apply
 * walks its list and hands its one time to each variable's virtual Apply. That method writes
 * straight through engine::Tools() when the time is practically zero, and otherwise asks the level
 * to interpolate towards the value. Each class also has a type record that names its parent and
 * the RegisterFields function describing its editable fields.
 */
#include "scripting/LevelScript/Params/Varlist.h"

#include "games/GameEngine/EngineServices.h"
#include "platform/engine/level/level.h"
#include "platform/engine/services/tools.h"
#include "scripting/LevelScript/Params/ParamFields.h"

using namespace param_fields;

CRTTIAbstract<VarlistVar> VarlistVar::s_RTTI("VarlistVar", VarlistVar::kClassId, &VarlistVar::RegisterFields,
                                             &GameObject::s_RTTI);
CRTTIGameScript<VarInteger> VarInteger::s_RTTI("VarInteger", VarInteger::kClassId, &VarInteger::RegisterFields,
                                               &VarlistVar::s_RTTI);
CRTTIGameScript<VarFloat> VarFloat::s_RTTI("VarFloat", VarFloat::kClassId, &VarFloat::RegisterFields,
                                           &VarlistVar::s_RTTI);
CRTTIGameScript<VarVec3> VarVec3::s_RTTI("VarVec3", VarVec3::kClassId, &VarVec3::RegisterFields,
                                         &VarlistVar::s_RTTI);
// The parent here is VarVec3, not VarlistVar, matching the C++ base. VarVec4 therefore registers
// only fValueW itself, while X, Y and Z belong to the parent's registration.
CRTTIGameScript<VarVec4> VarVec4::s_RTTI("VarVec4", VarVec4::kClassId, &VarVec4::RegisterFields, &VarVec3::s_RTTI);
CRTTIGameScript<VarString> VarString::s_RTTI("VarString", VarString::kClassId, &VarString::RegisterFields,
                                             &VarlistVar::s_RTTI);
CRTTIGameScript<ParamVarlist> ParamVarlist::s_RTTI("ParamVarlist", ParamVarlist::kClassId,
                                                   &ParamVarlist::RegisterFields, &Param::s_RTTI);

void VarlistVar::RegisterFields() {
  // Apply is pure virtual in this class, so no plain VarlistVar can exist; its record is abstract
  // and carries the base-class flag.
  s_RTTI.SetFlags(Action::kBaseClassFlag);
  RTTIFields<VarlistVar> fields(s_RTTI);
  fields.String<qrv::string, &VarlistVar::sName>("sName", "f:EDIT;e:EDIT;d:Name of varlist variable;");
}

void VarInteger::RegisterFields() {
  RTTIFields<VarInteger> fields(s_RTTI);
  fields.Value<CRTTIFieldInt>(&VarInteger::nValue, "nValue", "f:EDIT;e:EDIT;d:Integer value to set;");
}

void VarInteger::Apply(float time) {
  // A time of 0 takes the direct write, while 2.0 starts an interpolation on the level. With no
  // level a timed change is dropped; it does not fall back to the direct write.
  if (IsImmediate(time)) {
    engine::Tools().SetPostProcessInt(sName.c_str(), nValue);
  } else if (ILevel* level = GetLevel()) {
    level->VI_StartInterpolationI(sName.c_str(), nValue, time, 1.0f);
  }
}

void VarFloat::RegisterFields() {
  RTTIFields<VarFloat> fields(s_RTTI);
  Float(fields, &VarFloat::fValue, "fValue", "f:EDIT;e:EDIT;d:Float value to set;");
}

void VarFloat::Apply(float time) {
  if (IsImmediate(time)) {
    engine::Tools().SetPostProcessFloat(sName.c_str(), fValue);
  } else if (ILevel* level = GetLevel()) {
    level->VI_StartInterpolationF(sName.c_str(), fValue, time, 1.0f);
  }
}

void VarVec3::RegisterFields() {
  RTTIFields<VarVec3> fields(s_RTTI);
  Float(fields, &VarVec3::fValueX, "fValueX", "f:EDIT;e:EDIT;d:1st vector coordinate;");
  Float(fields, &VarVec3::fValueY, "fValueY", "f:EDIT;e:EDIT;d:2nd vector coordinate;");
  Float(fields, &VarVec3::fValueZ, "fValueZ", "f:EDIT;e:EDIT;d:3rd vector coordinate;");
}

void VarVec3::Apply(float time) {
  const vec3 value(fValueX, fValueY, fValueZ);
  if (IsImmediate(time)) {
    engine::Tools().SetPostProcessVec3(sName.c_str(), value);
  } else if (ILevel* level = GetLevel()) {
    level->VI_StartInterpolationVec3(sName.c_str(), value, time, 1.0f);
  }
}

void VarVec4::RegisterFields() {
  RTTIFields<VarVec4> fields(s_RTTI);
  Float(fields, &VarVec4::fValueW, "fValueW", "f:EDIT;e:EDIT;d:4th vector coordinate;");
}

// Replaces the VarVec3 version instead of extending it, so all four components travel in one call
// and the name is never written as a three-part vector first.
void VarVec4::Apply(float time) {
  const vec4 value(fValueX, fValueY, fValueZ, fValueW);
  if (IsImmediate(time)) {
    engine::Tools().SetPostProcessVector(sName.c_str(), value);
  } else if (ILevel* level = GetLevel()) {
    level->VI_StartInterpolationVec4(sName.c_str(), value, time, 1.0f);
  }
}

void VarString::RegisterFields() {
  RTTIFields<VarString> fields(s_RTTI);
  fields.String<qrv::string, &VarString::sValue>("sValue", "f:EDIT;e:EDIT;d:String value to set;");
}

// With a list time of 5, a text changes immediately while the numbers beside it are still moving.
// No level is needed for it.
void VarString::Apply(float time) {
  (void)time;
  engine::Tools().SetPostProcessString(sName.c_str(), sValue.c_str());
}

void ParamVarlist::RegisterFields() {
  RTTIFields<ParamVarlist> fields(s_RTTI);
  // The element type is the abstract base, so one list can mix integers, floats, vectors and
  // texts.
  List(fields, &ParamVarlist::aVariables, VarlistVar::s_RTTI, "aVariables",
       "f:EDIT;e:EXPANDABLE;d:Array of variables to set;");
  Float(fields, &ParamVarlist::time, "time", "f:EDIT;d:Interpolation time;");
}

void ParamVarlist::Apply() {
  for (size_t i = 0; i < aVariables.size(); ++i) {
    VarlistVar* variable = aVariables[i];
    // Unset entries and variables without a name are skipped and the rest still run. They run in
    // list order, so of two immediate writes to one name the later is made last.
    if (variable && variable->sName.length() != 0) variable->Apply(time);
  }
}
