#pragma once
// Level scripts write the engine's varlist (screen effects, lighting,
// weather) through ParamVarlist: one variable object per name, all moved
// over one interpolation time or written at once.

#include "foundation/qrv_string.h"
#include "scripting/LevelScript/Params/Param.h"

class VarlistVar : public GameObject {
 public:
  static constexpr int kClassId = 0x2243b;
  // Below this a time is no time: the value is written at once.
  static constexpr float kImmediateTime = 0.00001f;
  static CRTTIAbstract<VarlistVar> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  virtual void Apply(float interpolationTime) = 0;

  qrv::string sName;

 protected:
  static bool IsImmediate(float time) { return time < kImmediateTime && time > -kImmediateTime; }
};

class VarInteger : public VarlistVar {
 public:
  static constexpr int kClassId = 0x22440;
  static CRTTIGameScript<VarInteger> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void Apply(float interpolationTime) override;
  int nValue = 0;
};

class VarFloat : public VarlistVar {
 public:
  static constexpr int kClassId = 0x2243d;
  static CRTTIGameScript<VarFloat> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void Apply(float interpolationTime) override;
  float fValue = 0.0f;
};

class VarVec3 : public VarlistVar {
 public:
  static constexpr int kClassId = 0x2243e;
  static CRTTIGameScript<VarVec3> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void Apply(float interpolationTime) override;
  float fValueX = 0.0f;
  float fValueY = 0.0f;
  float fValueZ = 0.0f;
};

class VarVec4 : public VarVec3 {
 public:
  static constexpr int kClassId = 0x2243f;
  static CRTTIGameScript<VarVec4> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void Apply(float interpolationTime) override;
  float fValueW = 0.0f;
};

// Texts cannot be interpolated: they are always written at once.
class VarString : public VarlistVar {
 public:
  static constexpr int kClassId = 0x2243c;
  static CRTTIGameScript<VarString> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void Apply(float interpolationTime) override;
  qrv::string sValue;
};

class ParamVarlist : public Param {
 public:
  static constexpr int kClassId = 0x22435;
  static CRTTIGameScript<ParamVarlist> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void Apply() override;

  // Private sub-objects of the level data; the engine deletes them with it.
  qrv::vector<VarlistVar*> aVariables;
  float time = 0.0f;
};
