#pragma once
// UI classes that write what the engine asks of them to one log, so tests
// can read the order of creation, properties, initialisation, activation and
// named-frame reports.

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/ui/ui_classes.h"

namespace ui_test {

std::vector<std::string>& UILog();

class UITestControl : public IUIElementControl {
 public:
  static CRTTI* GetNativeClass();
  CRTTI* GetRTTI() const override { return GetNativeClass(); }
  void OnCreate() override { UILog().push_back(std::string("create ") + GetName()); }
  bool SetObjectProperty(const char* name, const char* value) override;
  void OnInit() override { UILog().push_back(std::string("init ") + GetName()); }
  void OnActivateOnModule() override { UILog().push_back(std::string("activate ") + GetName()); }
  void OnNamedFrame(int frame, IUIElementTimeLine* timeline) override;
};

class UITestScreen : public IUIScreen {
 public:
  static CRTTI* GetNativeClass();
  CRTTI* GetRTTI() const override { return GetNativeClass(); }
  void OnInit() override { UILog().push_back("init screen"); }
  void OnActivateOnModule() override { UILog().push_back("activate screen"); }
  using IUIScreen::Show;
  void Show(void* data) override;
  void OnNamedFrame(int frame, IUIElementTimeLine* timeline) override;
  void* shownWith = nullptr;
  // Runs after each report is logged, as a handler that acts on other elements.
  std::function<void()> afterFrame;
};

// "frame <frame name> <element name>", as the supervisor heard it.
std::string FrameEntry(int frame, const IUIElementTimeLine* timeline);

}  // namespace ui_test
