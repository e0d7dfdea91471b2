#pragma once
// The mouse cursor image of a menu's cursor screen. Headless it draws
// nothing; the icon it would show is in the UI dump.

#include <string>

#include "platform/engine/ui/ui_classes.h"

#pragma GCC visibility push(default)

class IUICursor : public IUIImage {
 public:
  static CRTTI* GetNativeClass();
  CRTTI* GetRTTI() const override;
  // 0 is the arrow; any other number one of the host's busy pictures.
  void SetCursorIcon(int icon) { icon_ = icon; }
  std::string GetDebugStateText() const override { return "icon " + std::to_string(icon_); }

 private:
  int icon_ = 0;
};

#pragma GCC visibility pop
