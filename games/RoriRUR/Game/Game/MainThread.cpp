#include "games/RoriRUR/Game/Game/MainThread.h"

#include <atomic>
#include <thread>

namespace {

// A default-constructed id stands for "not recorded": it equals no running thread.
std::atomic<std::thread::id> s_mainThreadId{};

}  // namespace

namespace game_thread {

void RecordMainThread() { s_mainThreadId.store(std::this_thread::get_id()); }

void ForgetMainThread() { s_mainThreadId.store(std::thread::id()); }

bool IsMainThread() { return s_mainThreadId.load() == std::this_thread::get_id(); }

}  // namespace game_thread
