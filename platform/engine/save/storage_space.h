#pragma once
// Room on the storage device the game writes to (the file system's write
// directory), and the platform's utility for deleting saves to make room.
// A PC has no such utility: opening it is recorded and it closes at once.

#include <cstdint>

#pragma GCC visibility push(default)

class IStorageSpace {
 public:
  virtual ~IStorageSpace() = default;
  // Free bytes for an unprivileged writer; 0 when it cannot be read.
  virtual uint64_t GetFreeBytes() = 0;
  // Opens the delete-savegame utility; false when the platform has none.
  virtual bool OpenDeleteSaveGameUtility() = 0;
};

namespace engine {
IStorageSpace& StorageSpace();
// Test seam: answers come from the fake until it is set back to null.
void SetStorageSpaceOverride(IStorageSpace* fake);
}  // namespace engine

#pragma GCC visibility pop
