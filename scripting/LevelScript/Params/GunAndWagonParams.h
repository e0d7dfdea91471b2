#pragma once
// Parameter objects a level applies to its gatlings and wagons: the drum's
// reload switched off or on, the wheels' dust and spray hidden or shown.

#include "foundation/qrv_vector.h"
#include "scripting/LevelScript/Params/Param.h"

class GameObject;
class IStationaryCannon;

class ParamWagonFX : public Param {
 public:
  static constexpr int kClassId = 0x225B9;
  static CRTTIGameScript<ParamWagonFX> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void Apply() override;
  GameObject* m_Wagon = nullptr;
  bool m_ShowWheelFX = true;
};

class ParamGatling : public Param {
 public:
  static constexpr int kClassId = 0x225B3;
  static CRTTIGameScript<ParamGatling> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void Apply() override;
  IStationaryCannon* m_Target = nullptr;
  qrv::vector<IStationaryCannon*> m_Targets;
  bool m_ReloadOff = false;
};
