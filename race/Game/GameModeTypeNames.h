#pragma once
// The race modes' names as the data files spell them, and their numbers.

#include <string_view>

#include "foundation/qrv_string.h"

inline constexpr int kGameModeTypeCount = 13;

// 0..12 for a mode name (exact, case-sensitive), -1 for anything else.
int GameModeFromName(std::string_view name);
// The mode's name; "UNKNOWN" outside 0..12.
const char* GameModeTypeName(int type);
// The same name as the engine's string; the text lives as long as the process.
const qrv::string& GetGameModeTypeName(int type);
