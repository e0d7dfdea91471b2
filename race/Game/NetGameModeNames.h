#pragma once
// The network game modes a server announces: the number that travels in the
// server description, its internal name (descriptions, filters, statistics
// keys, track-group files) and its display text key.

#include <string>

inline constexpr int kNetGameModeCount = 7;
// The number of no network game mode.
inline constexpr int kNetGameModeNone = 8;

// Name and text key of 0..6; empty for any other number.
std::string GetNetGameModeName(int index);
std::string GetNetGameModeTextKey(int index);
// The number of a name compared without regard to case; 8 when none matches.
int GetNetGameModeIndex(const std::string& name);
