#pragma once
// One row of the controls screen: it shows the key bound to one game action
// and, activated, captures the keyboard, mouse and pad until the next key,
// which becomes the action's new binding (4106), or Escape, which keeps the
// old one (4107). The controls screen stores the binding and takes the key
// away from any other action.

#include "ui/Widgets/Controls/UIButton.h"

class InputSetting;

// What a key row hands its new binding to: the controls options screen.
class IKeyBindingOwner {
 public:
  virtual ~IKeyBindingOwner() = default;
  // The owner's settings take the binding over.
  virtual void AssignBinding(int action, InputSetting* binding) = 0;
};

class UIOptionKeySelect : public UIButton {
 public:
  static CRTTIGameScript<UIOptionKeySelect> s_RTTI;
  static constexpr int kClassId = 0x22013;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  static constexpr int kMsgCaptureConfirmed = 4106;
  static constexpr int kMsgCaptureCancelled = 4107;

  ~UIOptionKeySelect() override;

  virtual void SetBinding(int action, InputSetting* binding);
  virtual void ClearBinding();
  virtual InputSetting* GetBinding() const { return m_pBinding; }
  virtual void ConfirmCapture() { EndCapture(true); }
  virtual void CancelCapture() { EndCapture(false); }
  virtual void RefreshText();

  int GetActionIndex() const { return m_ActionIndex; }
  bool IsCapturing() const { return m_bCapturing; }
  void SetReservedKeys(bool on) { m_bReservedKeys = on; }
  IKeyBindingOwner* GetOwner() const { return m_pOwner; }
  static bool IsReservedKey(int key);

  void OnInit() override;
  int GetElementType() const override { return 4; }
  void OnLBDown(float x, float y) override;
  bool OnKeyPressed(int key, wchar_t character) override;
  bool OnKeyReleased(int key, wchar_t character) override { return (void)key, (void)character, false; }
  bool OnKeyPressedUnfocused(int key, wchar_t character) override { return OnKeyPressed(key, character); }
  void OnFocusSet(int reason) override;
  bool ProcessMessage(const EUIMessage::SUIMessage* message) override;
  bool IsBusy() const override { return m_bCapturing; }
  bool IsFocusSoundSuppressed() const override { return true; }
  std::string GetDebugStateText() const override;

 private:
  void StartCapture();
  void EndCapture(bool confirm);
  void LockListRows(bool locked);
  void SetOwnBinding(InputSetting* binding, bool owned);

  InputSetting* m_pBinding = nullptr;
  InputSetting* m_pPendingBinding = nullptr;
  int m_ActionIndex = -1;
  IKeyBindingOwner* m_pOwner = nullptr;
  bool m_bCapturing = false;
  bool m_bReservedKeys = true;
  // Without an owner the row keeps the bindings it made itself.
  bool m_bOwnsBinding = false;
};
