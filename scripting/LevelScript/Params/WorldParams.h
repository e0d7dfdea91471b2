#pragma once
// Parameter objects for horses and materials.

#include "foundation/qrv_string.h"
#include "scripting/LevelScript/Params/Param.h"
#include "scripting/LevelScript/Params/ParamFaces.h"

class ModelObject;

// Both values go over as they are: for a horse -1 means nothing is forced.
class ParamHorseParams : public Param {
 public:
  static constexpr int kClassId = 0x22431;
  static CRTTIGameScript<ParamHorseParams> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void Apply() override;
  qrv::vector<IHorse*> aTargets;
  float fForcedAccel = -1.0f;
  float fForcedDecel = -1.0f;
};

class ParamReplaceMaterial : public Param {
 public:
  static constexpr int kClassId = 0x22432;
  static CRTTIGameScript<ParamReplaceMaterial> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void Apply() override;
  ModelObject* cTarget = nullptr;
  qrv::string sOldMaterial;
  qrv::string sNewMaterial;
};
