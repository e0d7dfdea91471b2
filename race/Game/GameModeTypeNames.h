#pragma once
// The race modes' names as the data files spell them, and their numbers.

#include <string_view>

inline constexpr int kGameModeTypeCount = 13;

// 0..12 for a mode name (exact, case-sensitive), -1 for anything else.
int GameModeFromName(std::string_view name);
// The mode's name; "UNKNOWN" outside 0..12.
const char* GameModeTypeName(int type);
