#pragma once
// Level-script actions on the level's weather: the random lightning and its
// spacing, and one lightning with its thunder.

#include "scripting/LevelScript/Action.h"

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
