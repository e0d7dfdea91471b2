#pragma once
// The names of the game's input actions and their numbers: the race game's
// actions first, then the action framework's. Several names share a number
// and the two parts overlap, so the table is searched by name only.

#include <cstddef>
#include <cstdint>

#include "foundation/qrv_string.h"

struct GameActionName {
  qrv::string name;
  int32_t action;
};

inline constexpr size_t kGameActionNameCount = 123;
extern const GameActionName g_GameActionNames[kGameActionNameCount];

// The first entry equal to the name (case-sensitive), or -1.
int FindInputActionId(const char* name);
