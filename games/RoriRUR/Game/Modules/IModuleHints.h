#pragma once
// The hint a level module shows on screen, as level scripts reach it: they
// take the running level as this interface and do nothing when it is not one.

#include "foundation/qrv_string.h"
#include "foundation/qrv_vector.h"

class IModuleHints {
 public:
  virtual ~IModuleHints() = default;
  // An empty text clears the hint; a negative duration is stored as 0, no time limit.
  virtual void ShowHint(const qrv::string& text, float duration, int placement,
                        const qrv::vector<qrv::string>* parameters) = 0;
  virtual void HideHint() = 0;
  // The text last shown, empty when none.
  virtual const qrv::string& GetCurrentHint() const = 0;
};
