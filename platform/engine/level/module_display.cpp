#include "platform/engine/level/module_display.h"

#include <chrono>

#include "platform/engine/core/gs_object.h"

void CModuleDisplay::Show(IGSObject* module, double step) {
  Hide();
  auto* updated = dynamic_cast<IDisplayUpdatedModule*>(module);
  if (!updated) return;
  if (step <= 0.0) step = 1.0 / 60.0;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = false;
    shown_ = module;
  }
  thread_ = std::thread([this, updated, step] { Run(updated, step); });
}

void CModuleDisplay::Hide() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
    shown_ = nullptr;
  }
  wake_.notify_all();
  // A module that hides itself from a display frame cannot wait for its own
  // thread; the next Show or Hide from outside collects it.
  if (!thread_.joinable() || thread_.get_id() == std::this_thread::get_id()) return;
  thread_.join();
}

void CModuleDisplay::Forget(const IGSObject* module) {
  bool shown = false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    shown = module && module == shown_;
  }
  if (shown) Hide();
}

void CModuleDisplay::Run(IDisplayUpdatedModule* module, double step) {
  const auto period = std::chrono::duration<double>(step);
  std::unique_lock<std::mutex> lock(mutex_);
  while (!stop_) {
    lock.unlock();
    module->OnDisplayUpdate(step);
    updates_.fetch_add(1);
    lock.lock();
    // A display frame is paced like a real one; Hide wakes it at once.
    wake_.wait_for(lock, period, [this] { return stop_; });
  }
}

namespace engine {
CModuleDisplay& ModuleDisplay() {
  static CModuleDisplay display;
  return display;
}
}  // namespace engine
