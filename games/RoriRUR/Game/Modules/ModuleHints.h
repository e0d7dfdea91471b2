#pragma once
// The level hint a level script shows on the HUD: a text key, its parameter
// strings, how long it stays and its kind. The level module keeps it; the
// script's hint action reaches it through these, so the action never needs
// the module's class.

#include <string>
#include <vector>

class IGSObject;

class IModuleHints {
 public:
  virtual ~IModuleHints() = default;
  // A negative time keeps the hint until it is cleared; an empty text clears.
  virtual void ShowHint(const std::string& text, float seconds, int kind,
                        const std::vector<std::wstring>* parameters) = 0;
  virtual void ClearHint() = 0;
  virtual const std::string& GetHintText() const = 0;
  virtual const std::vector<std::wstring>& GetHintParameters() const = 0;
  // Seconds left; 0 for a hint shown until cleared (or none).
  virtual float GetHintTimeLeft() const = 0;
  virtual int GetHintKind() const = 0;
};

// The HUD's face for the single-player tutorial hints: a text key with its
// text, shown until removed.
class IHudHintDisplay {
 public:
  static constexpr int kStateNone = 0;
  static constexpr int kStateShown = 1;
  virtual ~IHudHintDisplay() = default;
  virtual void ShowHudHint(const std::string& textKey, const std::wstring& text) = 0;
  virtual int GetHudHintState() const = 0;
  // False while the hint must stay a little longer to be read.
  virtual bool CanRemoveHudHintAtOnce() const = 0;
  virtual void RemoveHudHint() = 0;
};

// The script side: `module` is the running level module (any object; one
// without hints is skipped).
void ShowHint(const std::string& text, IGSObject* module, float seconds, int kind,
              const std::vector<std::wstring>* parameters);
void ClearHint(IGSObject* module);
