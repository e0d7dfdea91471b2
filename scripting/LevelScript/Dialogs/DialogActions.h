#pragma once
// The level-script actions that drive dialogs: start one and go on, start
// one and wait for its end, stop dialogs.

#include <memory>

#include "foundation/OrderRandomizerByte.h"
#include "foundation/qrv_vector.h"
#include "scripting/LevelScript/Action.h"

class Dialog;

class act_Dialog : public Action {
 public:
  static constexpr int kClassId = 0x2217E;
  static CRTTIGameScript<act_Dialog> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void OnCreate() override;
  void OnDestroy() override;
  void InvokeAction() override;
  virtual void OnDialogFinished(Dialog* dialog) { (void)dialog; }

  // The dialog this run starts: the next of the random ones, else cDialog.
  Dialog* ChooseDialog();

  Dialog* cDialog = nullptr;
  qrv::vector<Dialog*> aRandomDialogs;

 private:
  std::unique_ptr<OrderRandomizerByte> m_Bag;
};

class act_DialogWait : public act_Dialog {
 public:
  static constexpr int kClassId = 0x2217F;
  static CRTTIGameScript<act_DialogWait> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void Invoke() override { InvokeIfConditionMet(); }
  void InvokeIfConditionMet() override;
  void InvokeAction() override;
  void OnDialogFinished(Dialog* dialog) override;
};

class act_StopDialog : public Action {
 public:
  static constexpr int kClassId = 0x221D8;
  static CRTTIGameScript<act_StopDialog> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void InvokeAction() override;

  Dialog* cDialog = nullptr;
  qrv::vector<Dialog*> aDialogs;
};
