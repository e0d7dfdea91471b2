#pragma once
// How the level looks (roads, draw ranges, fog, water, ground effects) and
// the script glue that lets level data call an argument-less script method
// of an object, or of the level module, by name.

#include "foundation/qrv_string.h"
#include "games/RoriRUR/Game/Object/ControlObject.h"
#include "scripting/LevelScript/InstantAction.h"
#include "scripting/LevelScript/Instants/ModuleInstants.h"

// The level's nature manager as the ground-effects instant reaches it.
class INatureGroundEffects {
 public:
  virtual ~INatureGroundEffects() = default;
  virtual void SetGroundEffects(bool enable) = 0;
};

class InstantCallMethod : public InstantAction {
 public:
  static constexpr int kClassId = 0x22213;
  static CRTTIGameScript<InstantCallMethod> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void OnCreate() override;
  void OnCreateEditor() override;
  void Execute() override;
  // In the editor, tells the designer once when the receiver offers no such method.
  virtual void ValidateMethod();

  ControlObject* cTarget = nullptr;
  qrv::string sMethod;

 private:
  IGSObject* Receiver() const;
};

// Older levels' form of InstantRoadControl.
class InstantShowRoad : public InstantAction {
 public:
  static constexpr int kClassId = 0x225A3;
  static CRTTIGameScript<InstantShowRoad> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void OnCreateEditor() override;
  void Execute() override;

  qrv::string sRoadName;
  bool bShow = true;
};

class InstantRoadControl : public InstantAction {
 public:
  static constexpr int kClassId = 0x225A4;
  static CRTTIGameScript<InstantRoadControl> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void Execute() override;

  qrv::string m_RoadName;
  EEnableDisableLeave m_Visibility = EEnableDisableLeave::_LEAVE;
  EEnableDisableLeave m_Collisions = EEnableDisableLeave::_LEAVE;
  EEnableDisableLeave m_TraceCollisions = EEnableDisableLeave::_LEAVE;
};

// 0 or less leaves a range or fog value as it is.
class InstantChangeVisParams : public InstantAction {
 public:
  static constexpr int kClassId = 0x22217;
  static CRTTIGameScript<InstantChangeVisParams> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void Execute() override;

  float fVisRangeObjects = 0.0f;
  float fFogNear = 0.0f;
  float fFogFar = 0.0f;
  float fFogDensity = 0.0f;
  int nWater = 0;
  float fShadowsAndDynLightsRange = 0.0f;
  float fClipFar = 0.0f;
};

// Level data only: the tree ranges are read by no one.
class InstantVisibilityRange : public InstantAction {
 public:
  static constexpr int kClassId = 0x2258A;
  static CRTTIGameScript<InstantVisibilityRange> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void Execute() override {}

  float fTreesVisibilityRange = -1.0f;
  float fTreesVisibilityMul = 1.0f;
};

class InstantWaterRender : public InstantAction {
 public:
  static constexpr int kClassId = 0x22417;
  static CRTTIGameScript<InstantWaterRender> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void Execute() override;

  bool bEnable = true;
};

class InstantGroundFxControl : public InstantAction {
 public:
  static constexpr int kClassId = 0x22418;
  static CRTTIGameScript<InstantGroundFxControl> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void Execute() override;

  bool bEnable = true;
};
