// Host services of the platform's front end: the platform queries, the
// dashboard default and the module display switch. A headless PC has no
// system dashboard, so its default answer is "not handled".

#include <string>

#include "platform/engine/core/frame_loop.h"
#include "platform/engine/core/gs_object.h"
#include "platform/engine/core/host_call_log.h"
#include "platform/engine/level/module_display.h"
#include "platform/engine/services/tools.h"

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
    engine::ModuleDisplay().Show(module, engine::FrameLoop().GetStep());
    return;
  }
  // A hide without a module takes down whatever is shown.
  if (!module || module == displayedModule_) {
    engine::ModuleDisplay().Hide();
    displayedModule_ = nullptr;
    displayedModuleKind_ = 0;
  }
}

void CTools::OutputText(const char* text, float red, float green, float blue) {
  (void)red, (void)green, (void)blue;
  lastOutputText_ = text ? text : "";
  ++outputTextCount_;
}

uint32_t CTools::GetTickCount() {
  if (!(time_ > 0.0)) return 0;
  // The tick wraps like a 32-bit millisecond counter does.
  return static_cast<uint32_t>(static_cast<uint64_t>(time_ * 1000.0));
}
