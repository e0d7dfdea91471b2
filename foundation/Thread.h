#pragma once
// Worker-thread start. The caller's start block lives on its stack, so the
// caller waits until the new thread has taken its copy.

#include <pthread.h>

#include <cstddef>
#include <cstdint>

struct ThreadRecord {
  pthread_t handle{};
  bool has_handle = false;  // false stands for the null handle
  uint32_t id = 0;          // the kernel's id of the worker
};

// The worker's result becomes the thread's exit code.
using ThreadRoutine = uint32_t (*)(void* argument, ThreadRecord* record);

// stack_size 0 takes the system default. Returns false when no thread was made.
bool StartThread(ThreadRoutine routine, void* argument, ThreadRecord* record, size_t stack_size);

// Waits for the worker to end, releases its handle and answers its exit code.
uint32_t JoinThread(ThreadRecord* record);
