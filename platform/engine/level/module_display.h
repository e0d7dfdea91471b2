#pragma once
// The module display switch's updater. A module the switch shows over the
// others keeps moving while the main thread may be held up (start-up waits
// there for its logo): when it asks for it, the engine updates it on a
// display thread of its own, one display frame per frame step, until the
// switch hides it or the module goes. Nothing else runs on that thread.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

#pragma GCC visibility push(default)

class IGSObject;

// A module that wants display frames while it is shown.
class IDisplayUpdatedModule {
 public:
  virtual ~IDisplayUpdatedModule() = default;
  // One display frame; `step` seconds of display time passed since the last.
  virtual void OnDisplayUpdate(double step) = 0;
};

class CModuleDisplay {
 public:
  CModuleDisplay() = default;
  CModuleDisplay(const CModuleDisplay&) = delete;
  CModuleDisplay& operator=(const CModuleDisplay&) = delete;
  ~CModuleDisplay() { Hide(); }

  // Stops the updates of the module shown before; starts the display thread
  // when the module asks for display frames.
  void Show(IGSObject* module, double step);
  // Stops the display thread and waits for it.
  void Hide();
  // Hides when that module is the one updated (it is being destroyed).
  void Forget(const IGSObject* module);
  bool IsUpdating() const { return thread_.joinable() && !stop_; }
  uint64_t GetUpdateCount() const { return updates_.load(); }

 private:
  void Run(IDisplayUpdatedModule* module, double step);

  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stop_ = false;
  const IGSObject* shown_ = nullptr;
  std::atomic<uint64_t> updates_{0};
};

namespace engine {
CModuleDisplay& ModuleDisplay();
}

#pragma GCC visibility pop
