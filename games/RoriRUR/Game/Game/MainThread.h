#pragma once
// The thread the game started on. Overlays and other main-thread-only work
// compare with it; until the game records it, no thread counts as the main one.

namespace game_thread {

void RecordMainThread();
void ForgetMainThread();
bool IsMainThread();

}  // namespace game_thread
