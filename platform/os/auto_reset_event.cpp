/*
 * Builds an event from a flag, a mutex and a condition variable. Signal sets the flag and wakes
 * one waiter; the Wait that sees it set clears it again. The free functions wrap this for callers
 * holding a pointer, where null counts as never signalled, and creation first asks whether events
 * are refused.
 */
#include "platform/os/auto_reset_event.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>

namespace os {

class AutoResetEvent {
 public:
  explicit AutoResetEvent(bool signalled) : signalled_(signalled) {}
  void Signal() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      signalled_ = true;
    }
    wake_.notify_one();
  }
  bool Wait(uint32_t timeoutMs) {
    std::unique_lock<std::mutex> lock(mutex_);
    // Testing the flag catches a signal sent before the wait began and ignores spurious wake-ups.
    // With a time-out of 0 it is simply tested once.
    const auto ready = [this] { return signalled_; };
    if (timeoutMs == kWaitInfinite) {
      wake_.wait(lock, ready);
    } else if (!wake_.wait_for(lock, std::chrono::milliseconds(timeoutMs), ready)) {
      return false;
    }
    // Cleared under the same lock that saw it set, so one signal releases one waiter. Two signals
    // with nobody waiting count as one.
    signalled_ = false;
    return true;
  }

 private:
  std::mutex mutex_;
  std::condition_variable wake_;
  bool signalled_;
};

namespace {

std::atomic<int>& EventsRefusedByTest() {
  static std::atomic<int> refused{0};
  return refused;
}

bool EventsRefusedByEnvironment() {
  const char* value = std::getenv("ZX_NO_WORKER_EVENTS");
  return value && std::strcmp(value, "1") == 0;
}

}  // namespace

AutoResetEvent* CreateAutoResetEvent(bool signalled) {
  if (AreAutoResetEventsRefused()) return nullptr;
  return new (std::nothrow) AutoResetEvent(signalled);
}

void SignalEvent(AutoResetEvent* event) {
  if (event) event->Signal();
}

bool WaitForEvent(AutoResetEvent* event, uint32_t timeoutMs) { return event && event->Wait(timeoutMs); }

void CloseEvent(AutoResetEvent* event) { delete event; }

void SetAutoResetEventsRefused(bool refused) { EventsRefusedByTest().store(refused ? 1 : 0); }

bool AreAutoResetEventsRefused() { return EventsRefusedByTest().load() != 0 || EventsRefusedByEnvironment(); }

}  // namespace os
