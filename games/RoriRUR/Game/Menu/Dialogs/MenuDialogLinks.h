#pragma once
// The dialogs that come with their own subsystems (progress, password,
// server information) are yes/no dialogs the menu module binds only when
// their screen offers one of these views; until then a screen's request for
// one shows nothing. The main-menu module's current screen is asked for
// through its own view.

#include <string>

class IUIElementControl;

class IMenuProgressDialog {
 public:
  virtual ~IMenuProgressDialog() = default;
  virtual void SetupProgress(int typeCode, const char* textKey, float checkPeriod, float timeOut, float updatePeriod,
                             float checkDelay) = 0;
  virtual void DisableCancel() = 0;
};

class IMenuPasswordDialog {
 public:
  virtual ~IMenuPasswordDialog() = default;
  // The question given as a text key, or as text already translated.
  virtual void SetupPassword(int dialogId, int flags, const char* questionKey, const std::string& initialText,
                             bool passwordMode, int maxChars) = 0;
  virtual void SetupPasswordExplicit(int dialogId, int flags, const std::wstring& question,
                                     const std::string& initialText, bool passwordMode, int maxChars) = 0;
  virtual void SetPasswordInfoText(const char* textKey) = 0;
};

class IMenuServerInfoDialog {
 public:
  virtual ~IMenuServerInfoDialog() = default;
  virtual void SetupServerInfo(int typeCode, int kind, void* server) = 0;
};

// The main-menu module's screen that stands in the menus now.
class IMenuCurrentScreen {
 public:
  virtual ~IMenuCurrentScreen() = default;
  virtual IUIElementControl* GetCurrentMenuScreen(bool force) = 0;
};
