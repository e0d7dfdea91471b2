#pragma once
// What the online menu defines for every process: the server settings a
// server falls back to when its own cannot be read.

inline constexpr const char* kDefaultServerSettingsPath = "Data/DefaultServerSettings.scr";
