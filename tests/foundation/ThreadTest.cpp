/*
 * Starts real threads and checks what they saw against what the caller holds. The routine writes
 * its stack size, id and run count into a probe on the test's stack, so a started thread must be
 * joined before the probe is read or goes out of scope. A stack size of 0 asks for the system
 * default.
 */
#include "foundation/Thread.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <atomic>

namespace {

struct Probe {
  std::atomic<int> runs{0};
  size_t stack_size = 0;
  uint32_t id_seen = 0;
};

uint32_t ProbeRoutine(void* argument, ThreadRecord* record) {
  auto* probe = static_cast<Probe*>(argument);
  pthread_attr_t attributes;
  // This reads the attributes of the running thread, not the requested ones. If it fails, the size
  // stays 0 and the stack checks fail.
  if (pthread_getattr_np(pthread_self(), &attributes) == 0) {
    pthread_attr_getstacksize(&attributes, &probe->stack_size);
    pthread_attr_destroy(&attributes);
  }
  probe->id_seen = record->id;
  probe->runs.fetch_add(1);
  return 42;
}

size_t DefaultStackSize() {
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  size_t size = 0;
  pthread_attr_getstacksize(&attributes, &size);
  pthread_attr_destroy(&attributes);
  return size;
}

TEST(ThreadTest, RunsTheRoutineAndReturnsItsExitCode) {
  Probe probe;
  ThreadRecord record;
  ASSERT_TRUE(StartThread(&ProbeRoutine, &probe, &record, 0));
  EXPECT_TRUE(record.has_handle);
  EXPECT_NE(record.id, 0u) << "the id is known once StartThread returns";
  EXPECT_EQ(JoinThread(&record), 42u);
  EXPECT_EQ(probe.runs.load(), 1);
  EXPECT_EQ(probe.id_seen, record.id);
  EXPECT_FALSE(record.has_handle);
  EXPECT_EQ(probe.stack_size, DefaultStackSize());
}

TEST(ThreadTest, AsksForTheGivenStackSize) {
  Probe probe;
  ThreadRecord record;
  ASSERT_TRUE(StartThread(&ProbeRoutine, &probe, &record, 65536));
  JoinThread(&record);
  EXPECT_EQ(probe.stack_size, 65536u);
}

TEST(ThreadTest, FailedCreationLeavesNoHandle) {
  Probe probe;
  ThreadRecord record;
  EXPECT_FALSE(StartThread(&ProbeRoutine, &probe, &record, 1));  // below the system minimum
  EXPECT_FALSE(record.has_handle);
  // No thread exists here, so there is nothing to join.
  EXPECT_EQ(probe.runs.load(), 0);
}

}  // namespace
