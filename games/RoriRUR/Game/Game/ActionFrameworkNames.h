#pragma once
// Small lookups the action framework's menus, HUD, weapons and saves share:
// difficulty keys, ammunition kinds, ping icons, body parts of bones, level
// kinds and the file names of automatic and numbered saves.

#include <string>

#include "foundation/qrv_string.h"

class IGSObject;

// The index of the path's file name (after the last "/" or "\") among the
// names, letter case ignored; -1 for an empty path, a file that does not
// exist or a name the list does not hold.
int FindFileNameInList(const char* path, const char* const* names, int count);
qrv::string GetDifficultyLevelKey(int level);
// The same key as the save list and the story screen's continue caption
// name a difficulty by: very hard and anything else have none.
std::string GetDifficultyLevelSGName(int difficulty);
int AmmoTypeFromName(const char* className);
// The texture of the ping; empty (no icon) below 0.
qrv::string GetPingIcon(int ping);
// -1 for bone type -1, 7 (other) for types no part claims.
int GetBodyPartFromBoneType(int boneType);
qrv::string GetBodyPartName(int bodyPart);
// 1 story, 2 extra, 3 developer.
int GetLevelKind(const char* levelPath);
// The level's place in the story, the introduction first; -1 for a level
// the story does not play or a file that does not exist.
int GetStoryLevelIndex(const char* levelPath);
// Whether the object holds the authority over itself: the server's copy of a
// networked object, and every object of a game without a network.
bool IsServerRole(const IGSObject* object);
// The kind (1-3) of the level the named save was made in; 0 while the game
// may not look at saves, for a save it does not know, and for a save that
// carries no level record or is marked as not a level save.
int GetSaveKind(const char* saveName);
qrv::string GetAutosaveName(int saveKind);
// Without a slot (below 0) only the kind's prefix and ".sav".
qrv::string GetSaveSlotFileName(int saveKind, int slot);
qrv::string GetSlotSuffix(int slot);
