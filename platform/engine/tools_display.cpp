// Host services of the platform's front end: the platform queries, the
// dashboard default and the module display switch. A headless PC has no
// system dashboard, so its default answer is "not handled".

#include <string>

#include "platform/engine/gs_object.h"
#include "platform/engine/host_call_log.h"
#include "platform/engine/tools.h"

bool CTools::GetDashboardOpenedDefault(int userIndex) {
  engine::HostCallLog().Add("GetDashboardOpenedDefault " + std::to_string(userIndex));
  return false;
}

void CTools::SwitchModuleDisplay(int kind, IGSObject* module, bool show, int arg1, int arg2, int arg3) {
  engine::HostCallLog().Add("SwitchModuleDisplay " + std::to_string(kind) + " " +
                            (module ? std::string(module->GetName()) + "#" + std::to_string(module->GetID())
                                    : std::string("none")) +
                            " " + std::to_string(show ? 1 : 0) + " " + std::to_string(arg1) + " " +
                            std::to_string(arg2) + " " + std::to_string(arg3));
  if (show) {
    displayedModule_ = module;
    displayedModuleKind_ = kind;
    return;
  }
  if (!module || module == displayedModule_) {
    displayedModule_ = nullptr;
    displayedModuleKind_ = 0;
  }
}
