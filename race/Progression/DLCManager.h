#pragma once
// Which content packs are installed and what each brings: a pack n is there
// while its marker file "DLC_<n>.scr" exists, and its content script names
// the game modes and features it provides. The masks are the game's
// (g_KelvoLogic.contentFeatures, with its flags); bit 0 of each is the base game, bit n pack n.

#include <cstdint>

namespace DLCManager {

constexpr int kFirstPack = 1;
constexpr int kLastPack = 8;
constexpr int kFeatureCount = 4;
constexpr int kGameModeCount = 13;

// 0 "GAMEMODE", 1 "FEATURE", 2 "MPGAMEMODE", 3 "MUTATOR", else "UNKNOWN".
const char* GetContentKindName(int kind);
// 0 "CUSTOM_VEHICLE", 1 "BOOST_MADNESS", 2 "NO_COLLISION", 3 "FORCE_FPP",
// else "UNKNOWN".
const char* GetContentFeatureName(int feature);

// Brings the installed mask and the masks up to date with the marker files;
// the first call also reads the base game's content.
void AddDLC();
// Adds pack n's content (n = 0: the base game's) to the masks.
void ReadContentScript(int pack);
// Takes pack n (1..8) out of every mask.
void RemoveContent(int pack);
void ResetMasks();
// Kind 0 a game mode 0..12, kind 1 a feature 0..3, kind 2 a multiplayer
// mode of the multiplayer mode list.
bool IsContentPresent(int kind, int index);

int32_t GetFeatureMask(int feature);
int32_t GetGameModeMask(int mode);
uint32_t GetInstalledMask();
bool IsContentChanged();
bool IsContentAdded();
bool IsContentRemoved();
bool IsInitialised();
// The game clears the change flags once it has reacted to them.
void ClearChangeFlags();

}  // namespace DLCManager
