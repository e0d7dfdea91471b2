#pragma once

#include <cstdint>

// The game's main-menu-start flag: set while the game brings up the main
// menu (the boot's hand-over from the intro, the return from a level), so
// that a screen hidden by that sequence does not go on to a screen of its
// own and fight it.
namespace brimel_main_menu_start {

bool IsStartingMainMenu();

// Holds the flag for its lifetime; nested sequences keep it set until the
// outermost ends.
class Scope {
 public:
  Scope();
  ~Scope();
  Scope(const Scope&) = delete;
  Scope& operator=(const Scope&) = delete;

 private:
  uint8_t m_Previous;
};

}  // namespace brimel_main_menu_start
