#pragma once
// Level-script actions on the level's weather and sound: the random
// lightning and its spacing, one lightning with its thunder, and the ambient
// script's sounds.

#include "foundation/qrv_string.h"
#include "scripting/LevelScript/Action.h"
#include "scripting/LevelScript/StartStopAction.h"

class act_EnableRandomLightnings : public Action {
 public:
  static constexpr int kClassId = 0x22182;
  static constexpr float kLeave = -1.0f;
  static CRTTIGameScript<act_EnableRandomLightnings> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void InvokeAction() override;

  bool bEnable = true;
  float fMinTimeBtwLightning = kLeave;
  float fMaxTimeBtwLightning = kLeave;
};

class act_Lightning : public Action {
 public:
  static constexpr int kClassId = 0x22186;
  static CRTTIGameScript<act_Lightning> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void InvokeAction() override;

  float fLightningDuration = 0.3f;
  float fThunderDelay = 1.0f;
};

class act_AmbientSound : public Action {
 public:
  static constexpr int kClassId = 0x22179;
  static CRTTIGameScript<act_AmbientSound> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  // Without an id only a stop does something: it silences every track.
  void InvokeAction() override;

  qrv::string m_Id;
  EStartStop cType = EStartStop::_TOGGLE;
};
