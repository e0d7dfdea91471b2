#pragma once
// A game-search port range of this test process alone. ctest runs every test
// in a process of its own, several at once, so a fixed range is shared by
// whichever tests of a suite run side by side: one test's announced game
// answers another's search, and a quick join that should host joins instead.

#include <unistd.h>

namespace test_support {

// Clear of the ranges the network tests pick from their process ids.
inline int OwnSearchFirstPort() { return 57000 + (static_cast<int>(::getpid()) % 500) * 8; }

}  // namespace test_support
