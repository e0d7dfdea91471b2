#pragma once
// Conditions on what the player and the game are doing right now: an
// interaction a trigger object runs, the player's alternate fire, the object
// the player's interaction targets, the controller in use, a movie being
// skipped and a ride in a transport.

#include "scripting/LevelScript/Condition.h"
#include "scripting/LevelScript/Dialogs/Navipoint.h"

class BrimelModuleSingle;
class TriggerObject;

class cnd_IsActionExecuting : public Condition {
 public:
  static constexpr int kClassId = 0x22197;
  static CRTTIGameScript<cnd_IsActionExecuting> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  bool Test() override;

  TriggerObject* cObject = nullptr;
  int eAction = 0;
};

class cnd_IsAlternateFireOn : public Condition {
 public:
  static constexpr int kClassId = 0x22198;
  static CRTTIGameScript<cnd_IsAlternateFireOn> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void OnCreate() override;
  bool Test() override;

 private:
  BrimelModuleSingle* m_Module = nullptr;
};

class cnd_ActiveTriggerForPlayer : public Condition {
 public:
  static constexpr int kClassId = 0x225BC;
  static CRTTIGameScript<cnd_ActiveTriggerForPlayer> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  bool Test() override;

  TriggerObject* m_Target = nullptr;
};

class cnd_Controller : public Condition {
 public:
  static constexpr int kClassId = 0x225BB;
  static CRTTIGameScript<cnd_Controller> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  bool Test() override;
  // The controller modes of mouse and keyboard.
  static bool IsPcControllerMode(int mode) { return mode == 0 || mode == 5; }

  bool m_IsPcController = true;
};

class cnd_IsSkippingMovie : public Condition {
 public:
  static constexpr int kClassId = 0x221A0;
  static CRTTIGameScript<cnd_IsSkippingMovie> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  bool Test() override;
};

class cnd_IsPlayerInTransport : public Condition {
 public:
  static constexpr int kClassId = 0x221FD;
  static CRTTIGameScript<cnd_IsPlayerInTransport> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  bool Test() override;

  ETransport eTransport = ETransport::_ANY;
};
