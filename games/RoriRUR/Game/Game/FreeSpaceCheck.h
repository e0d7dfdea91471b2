#pragma once
// The answer of a free-space check.

#include <cstdint>

// Whoever asked for a free-space check hears the answer here: success, and
// 0 not checked, 1 enough room, 2 enough room after the delete utility,
// 3 too little and declined, 4 too little after the utility and declined.
class ICheckFreeSpaceOnHddCallback {
 public:
  virtual ~ICheckFreeSpaceOnHddCallback() = default;
  virtual void OnCheckFreeSpaceOnHddResult(bool success, int32_t result) = 0;
};
