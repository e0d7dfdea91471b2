#pragma once
// The engine UI classes beyond the plain views: controls (focusable, with
// navigation links), groups, html texts, scenes and screens. Layouts name
// them by these class names; game widgets and screens derive from them.

#include <map>
#include <string>

#include "platform/engine/ui/ui_element.h"

#pragma GCC visibility push(default)

class IUIElementControl : public IUIElement {
 public:
  static CRTTI* GetNativeClass();
  CRTTI* GetRTTI() const override;
  void SetDisabled(bool disabled) { disabled_ = disabled; }
  bool IsDisabled() const { return disabled_; }
  bool IsEnabled() const { return !disabled_; }
  // The element a navigation direction leads to, by name as the layout
  // gave it; empty when the layout gave none.
  void SetNavigationLink(int direction, const char* target) { links_[direction] = target ? target : ""; }
  std::string GetNavigationLink(int direction) const;

 private:
  bool disabled_ = false;
  std::map<int, std::string> links_;
};

class IUIGroup : public IUIElement {
 public:
  static CRTTI* GetNativeClass();
  CRTTI* GetRTTI() const override;
};

class IUIHtml : public IUIElementView {
 public:
  static CRTTI* GetNativeClass();
  CRTTI* GetRTTI() const override;
  void SetSourceString(const char* source) { source_ = source ? source : ""; }
  const std::string& GetSourceString() const { return source_; }

 private:
  std::string source_;
};

class IUIScene : public IUIElement {
 public:
  static CRTTI* GetNativeClass();
  CRTTI* GetRTTI() const override;
};

// The root element of a screen. Its level's registry shows it through Show,
// with data the screen alone knows how to read.
class IUIScreen : public IUIElement {
 public:
  static CRTTI* GetNativeClass();
  CRTTI* GetRTTI() const override;
  using IUIElement::Show;
  virtual void Show(void* data) {
    (void)data;
    SetVisible(true);
  }
  int GetScreenId() const { return screenId_; }
  void SetScreenId(int id) { screenId_ = id; }

 private:
  int screenId_ = -1;
};

#pragma GCC visibility pop
