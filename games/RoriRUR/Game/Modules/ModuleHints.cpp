/*
 * Forwards hint calls to the module through dynamic_cast, so a null module or one without the
 * interface is silently skipped.
 */
#include "games/RoriRUR/Game/Modules/ModuleHints.h"

#include "platform/engine/core/gs_object.h"

void ShowHint(const std::string& text, IGSObject* module, float seconds, int kind,
              const std::vector<std::wstring>* parameters) {
  if (auto* hints = dynamic_cast<IModuleHints*>(module)) hints->ShowHint(text, seconds, kind, parameters);
}

void ClearHint(IGSObject* module) {
  if (auto* hints = dynamic_cast<IModuleHints*>(module)) hints->ClearHint();
}
