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
  if (!cTarget || sOldMaterial.length() == 0 || sNewMaterial.length() == 0) return;
  (void)cTarget->ReplaceMaterial(sOldMaterial.c_str(), sNewMaterial.c_str(), std::string());
}
