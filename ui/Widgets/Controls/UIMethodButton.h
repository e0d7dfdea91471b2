#pragma once
// A button whose press runs a script method of its screen, named by the
// layout (prop("PressMethod", ...)), at the end of the frame: a layout can
// switch a screen's page without the screen knowing the button.

#include <string>

#include "ui/Widgets/Controls/UIButton.h"

class UIMethodButton : public UIButton {
 public:
  static CRTTIGameScript<UIMethodButton> s_RTTI;
  static constexpr int kClassId = 0x200E1;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void PerformPress(int kind) override;
  bool SetObjectProperty(const char* name, const char* value) override;
  void SaveObjectFields(IUIBinaryStream& stream) const override;
  void LoadObjectFields(IUIBinaryStream& stream) override;
  const std::string& GetPressMethod() const { return m_sPressMethod; }

 private:
  std::string m_sPressMethod;
};
