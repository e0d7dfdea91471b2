#pragma once
// Texture names of the tournament and game-mode icons the race widgets show.
// Entries 0 to 3 are tournaments (2 and 3 share a picture), 4 to 9 game modes.
// Every file that includes this holds its own copy, filled at start-up.

#include "foundation/qrv_string.h"

inline constexpr int kGameModeIconNameCount = 10;
inline constexpr int kFirstGameModeIconName = 4;

static const qrv::string kGameModeIconNames[kGameModeIconNameCount] = {
    "tour_ico_cupAndes_2_1",
    "tour_ico_stundmaniaEl_2_2",
    "tour_ico_BombCup_2_7",
    "tour_ico_BombCup_2_7",
    "icon_gamemode_stuntchallenge",
    "icon_gamemode_detonator",
    "icon_gamemode_freerace",
    "icon_gamemode_simplerace",
    "icon_gamemode_flagrun",
    "icon_gamemode_eliminator",
};
