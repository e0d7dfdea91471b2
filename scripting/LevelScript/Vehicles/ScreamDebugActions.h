#pragma once
// Level-script actions that make an AI character scream, tell an object a
// lock was opened, and show a developer's debug text or expression value.

#include <string>

#include "foundation/qrv_string.h"
#include "scripting/LevelScript/Action.h"

class INewAI;
class iact_LockOpened;

class act_Scream : public Action {
 public:
  static constexpr int kClassId = 0x221D6;
  static CRTTIGameScript<act_Scream> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  // The level prepares the speech as it loads.
  void OnCreate() override;
  void InvokeAction() override;

  INewAI* cTarget = nullptr;
  bool bScreamToggle = false;
  bool bScreamEnable = false;
  qrv::string sWaveToScream;
  float fScreamMin = 650.0f;
  float fScreamVolume = 1.0f;

 private:
  // The first of the name, the speech folder's name, its ".wav" and ".ogg"
  // forms that exists; the ".ogg" form when none does.
  std::string FindWave() const;
  std::string m_SpeechFolder = "Data\\Sounds\\Speech\\";
};

class act_LockOpened : public Action {
 public:
  static constexpr int kClassId = 0x22187;
  static CRTTIGameScript<act_LockOpened> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void InvokeAction() override;

  iact_LockOpened* cTarget = nullptr;
};

class act_Debug : public Action {
 public:
  static constexpr int kClassId = 0x2217D;
  static CRTTIGameScript<act_Debug> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void InvokeAction() override;

  qrv::string sText;
  // Level data is code: it reaches the engine's expression evaluator only.
  qrv::string cExpr;
};

// "<expression>=<value>", the value cut towards zero and held inside the
// range of int; NaN shows 0.
std::string DebugExpressionText(const std::string& expression, float value);
// Whether debug actions run: 1 always, 0 never, else for developers only.
bool DebugActionsRun(int configured, bool developer);
