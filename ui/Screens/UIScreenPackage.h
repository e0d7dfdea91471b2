#pragma once
// The level's shared holder of free elements (debug labels, the credits
// roller): a screen that shows itself as soon as it holds something to see.

#include "ui/Screens/UIScreen.h"

class UIScreenPackage : public UIScreen {
 public:
  static constexpr int kClassId = 0x2005C;
  static CRTTIGameScript<UIScreenPackage> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void OnChildShow(IUIElement* child) override;
  void OnAttachChild(IUIElement* child) override;
};
