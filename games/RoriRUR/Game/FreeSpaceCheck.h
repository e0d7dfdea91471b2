#pragma once
// The answer of a free-space check, and the dashboard's message boxes the
// check asks the player through.

#include <cstdint>

// Whoever asked for a free-space check hears the answer here: success, and
// 0 not checked, 1 enough room, 2 enough room after the delete utility,
// 3 too little and declined, 4 too little after the utility and declined.
class ICheckFreeSpaceOnHddCallback {
 public:
  virtual ~ICheckFreeSpaceOnHddCallback() = default;
  virtual void OnCheckFreeSpaceOnHddResult(bool success, int32_t result) = 0;
};

// A dashboard that opens message boxes; the answer comes back through its
// owner's OnDashboardMessageBoxResult with the box kind given here.
class IDashboardMessageBoxes {
 public:
  virtual ~IDashboardMessageBoxes() = default;
  // False when no box could be opened.
  virtual bool ShowMessageBoxTexts(int buttonSet, int boxKind, const wchar_t* title, const wchar_t* text,
                                   int flag) = 0;
};
