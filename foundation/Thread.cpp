/*
 * Starts a pthread and hands it its routine, argument and record through a block on the starter's
 * stack. StartThread yields until the worker has copied the block and raised its flag. JoinThread
 * later collects the routine's 32-bit result, carried in the thread's pointer-sized return value.
 */
#include "foundation/Thread.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <sched.h>

#include <atomic>

namespace {

struct StartBlock {
  ThreadRoutine routine;
  void* argument;
  ThreadRecord* record;
  std::atomic<int> started;
};

void* ThreadStartRoutine(void* parameter) {
  auto* block = static_cast<StartBlock*>(parameter);
  const ThreadRoutine routine = block->routine;
  void* const argument = block->argument;
  ThreadRecord* const record = block->record;
  // Written before the release store below, which pairs with the starter's acquire load, so
  // record->id is readable once StartThread returns true.
  record->id = static_cast<uint32_t>(syscall(SYS_gettid));
  // After this store the block may vanish with its caller's stack frame.
  block->started.store(1, std::memory_order_release);
  const uint32_t result = routine(argument, record);
  return reinterpret_cast<void*>(static_cast<uintptr_t>(result));
}

}  // namespace

bool StartThread(ThreadRoutine routine, void* argument, ThreadRecord* record, size_t stack_size) {
  record->has_handle = false;
  StartBlock block{routine, argument, record, {0}};

  pthread_attr_t attributes;
  if (pthread_attr_init(&attributes) != 0) return false;
  if (stack_size != 0 && pthread_attr_setstacksize(&attributes, stack_size) != 0) {
    pthread_attr_destroy(&attributes);
    return false;
  }
  const int error = pthread_create(&record->handle, &attributes, &ThreadStartRoutine, &block);
  pthread_attr_destroy(&attributes);
  if (error != 0) return false;
  record->has_handle = true;

  while (block.started.load(std::memory_order_acquire) == 0) {
    // The worker reads the block within its first instructions.
    sched_yield();
  }
  return true;
}

uint32_t JoinThread(ThreadRecord* record) {
  // A record that never started or was already joined answers 0, the same as a worker that
  // returned 0.
  if (!record->has_handle) return 0;
  void* result = nullptr;
  pthread_join(record->handle, &result);
  record->has_handle = false;
  return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(result));
}
