#pragma once
// The base of objects that take the player's input actions on behalf of a
// controlled being: an input target of the game input controller that passes
// actions on only while it controls a being, is enabled and the level lets
// input reach the player's beings. The base handles no action itself.

#include <string>

#include "games/RoriRUR/Game/Input/InputActions.h"
#include "games/RoriRUR/Game/Object/GameObject.h"

class BrimelModule;

class BeingController : public GameObject, public IInputTarget {
 public:
  static constexpr int kClassId = 0x223EA;
  static constexpr int kInputPriority = 1;
  static CRTTIGameScript<BeingController> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  virtual void SetBeing(IGSObject* being) { m_Being = being; }
  IGSObject* GetBeing() const { return m_Being; }
  // What derived controllers do with an action; nothing here.
  virtual void HandleInputAction(int action, float value) { (void)action, (void)value; }
  virtual void SetEnabled(bool enabled) { m_Enabled = enabled; }
  bool IsEnabled() const { return m_Enabled; }
  virtual bool IsInputBlocked() const { return m_InputBlocked; }
  virtual void SetInputBlocked(bool blocked) { m_InputBlocked = blocked; }
  // Input not blocked and passed on.
  virtual bool CanControl();

  // The input target: the controller's priority is its listener list.
  int GetInputPriority() const { return kInputPriority; }
  int GetInputGroup() const override { return GetInputPriority(); }
  bool IsInputActive() override;
  void OnInputAction(int action, float value) override;
  // A reset of the actions blocks input until it is done.
  void OnInputResetBegin() override { SetInputBlocked(true); }
  void OnInputActionsReset() override { SetInputBlocked(false); }

  void OnCreate() override;
  void OnDestroy() override;
  void DescribeState(std::string& out) override;

 private:
  bool m_InputBlocked = false;
  IGSObject* m_Being = nullptr;
  BrimelModule* m_Module = nullptr;
  bool m_Enabled = true;
};
