#pragma once
// Windows' auto-reset events, as the game's worker threads wait on them: a
// signal wakes one waiter and resets itself; a signal with nobody waiting is
// kept for the next wait. Linux has none, so the stand-in builds one on a
// mutex and a condition variable.
//
// A machine may refuse to make one. ZX_NO_WORKER_EVENTS=1 in the environment
// (or SetAutoResetEventsRefused in a test) makes every creation fail, which
// puts the game's worker-thread users on their main-thread path.

#include <cstdint>

namespace os {

class AutoResetEvent;

inline constexpr uint32_t kWaitInfinite = 0xFFFFFFFFu;

// Null when the event cannot be made.
AutoResetEvent* CreateAutoResetEvent(bool signalled);
void SignalEvent(AutoResetEvent* event);
// True when signalled within the time-out (milliseconds, kWaitInfinite for none).
bool WaitForEvent(AutoResetEvent* event, uint32_t timeoutMs);
void CloseEvent(AutoResetEvent* event);

void SetAutoResetEventsRefused(bool refused);
bool AreAutoResetEventsRefused();

}  // namespace os
