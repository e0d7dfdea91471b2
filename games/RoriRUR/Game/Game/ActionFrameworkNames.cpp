/*
 * Turns the numbers, class names and paths of menus, HUD, weapons and saves into keys, icons and
 * file names, and back. Nearly all of it is stateless: fixed tables sit here, while save prefixes,
 * the save extension and ping icons come from the shared framework name tables. A save's kind is
 * found by loading its record and classifying the level path in it, which may in turn search the
 * story list. That kind then selects the prefix from which save file names are built.
 */
#include "games/RoriRUR/Game/Game/ActionFrameworkNames.h"

#include <strings.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Debug/DeveloperOptions.h"
#include "games/RoriRUR/Game/Game/Game.h"
#include "games/RoriRUR/Game/Menu/Names/FrameworkNameTables.h"
#include "games/RoriRUR/Game/Save/SgController.h"
#include "platform/filesystem/fs.h"

namespace {

// The story's level map files, in story order: a level's place here is the
// story progress its run reaches.
constexpr const char* StoryLevelMapFiles[] = {
    "IntroDungeons.exp",      "Battle.exp",         "VillaAttack.exp",       "MurderInUtah.exp",
    "IntroVillageDefend.exp", "MinersShooting.exp", "MinersMassacre.exp",    "MexicoExploration.exp",
    "PrisonBreak.exp",        "ArizonaExploration.exp", "RebelHideout.exp",  "WeaponsTransport.exp",
    "Medallion.exp",          "VillageDefend.exp",  "GhostTown.exp",         "Felmoor.exp",
    "Dungeons.exp"};

const std::string& ActionSavePrefix(int saveKind) { return framework_names::SaveKindName(saveKind); }

const std::string& SaveExtension() { return framework_names::Tables().saveExtension; }

}  // namespace

// The whole path must exist on disk, but only its last component is compared. Null entries are
// skipped and the first match wins.
int FindFileNameInList(const char* path, const char* const* names, int count) {
  if (!path || !*path || !names || !fs::exists(path)) return -1;
  const char* name = path;
  for (const char* p = path; *p; ++p) {
    if (*p == '/' || *p == '\\') name = p + 1;
  }
  for (int i = 0; i < count; ++i) {
    if (names[i] && strcasecmp(names[i], name) == 0) return i;
  }
  return -1;
}

qrv::string GetDifficultyLevelKey(int level) {
  switch (level) {
    case 0:
      return qrv::string("&DifficultyLevelSG_Easy&");
    case 1:
      return qrv::string("&DifficultyLevelSG_Medium&");
    case 2:
      return qrv::string("&DifficultyLevelSG_Hard&");
    default:
      return qrv::string();
  }
}

std::string GetDifficultyLevelSGName(int difficulty) { return GetDifficultyLevelKey(difficulty).c_str(); }

// The match is case-sensitive. A null or unknown name gives 5, just outside the indices 0 to 3.
int AmmoTypeFromName(const char* className) {
  static constexpr const char* kAmmo[] = {"AmmoRifle", "AmmoShotgun", "AmmoPistol", "AmmoArrows"};
  if (!className) return 5;
  for (int i = 0; i < 4; ++i) {
    if (std::strcmp(kAmmo[i], className) == 0) return i;
  }
  return 5;
}

qrv::string GetPingIcon(int ping) {
  if (ping < 0) return qrv::string();
  // The first unbounded row takes every ping past the bounded ones.
  for (const framework_names::PingIconRow& row : framework_names::Tables().pingIcons) {
    // Bounds are exclusive and the first fitting row wins, so rows must ascend: with bounds 50,
    // 100 and -1, a ping of 50 takes the second row.
    if (row.bound < 0 || ping < row.bound) return qrv::string(row.icon.c_str());
  }
  return qrv::string();
}

// The results index the names in GetBodyPartName: bone 7 gives 1, "HEAD", and bone 20 gives 3,
// "LEG_LEFT".
int GetBodyPartFromBoneType(int boneType) {
  if (boneType == -1) return -1;
  if (boneType >= 0 && boneType <= 3) return 0;
  if (boneType >= 4 && boneType <= 6) return 2;
  if (boneType == 7) return 1;
  if (boneType >= 10 && boneType <= 13) return 5;
  if (boneType >= 14 && boneType <= 17) return 6;
  if (boneType == 18 || boneType == 20 || boneType == 22) return 3;
  if (boneType == 19 || boneType == 21 || boneType == 23) return 4;
  return 7;
}

qrv::string GetBodyPartName(int bodyPart) {
  static constexpr const char* kParts[] = {"TORSO",     "HEAD",     "NECK",      "LEG_LEFT",
                                           "LEG_RIGHT", "ARM_LEFT", "ARM_RIGHT", "OTHER"};
  if (bodyPart < 0 || bodyPart > 7) return qrv::string("UNKNOWN");
  return qrv::string(kParts[bodyPart]);
}

int GetLevelKind(const char* levelPath) {
  if (!levelPath) levelPath = "";
  // Extra maps are recognised by folder before anything else. With developer keys off, every other
  // path counts as story without a disk check; with them on, a story file that is missing gives 3.
  if (std::strstr(levelPath, "Data/MapsExtra/")) return 2;
  if (!g_DeveloperOptions.UseDeveloperKeys) return 1;
  return GetStoryLevelIndex(levelPath) >= 0 ? 1 : 3;
}

// "Battle.exp" gives 1 and "Dungeons.exp" 16. Reordering the list changes these numbers.
int GetStoryLevelIndex(const char* levelPath) {
  constexpr int kStoryLevelCount = static_cast<int>(sizeof(StoryLevelMapFiles) / sizeof(StoryLevelMapFiles[0]));
  return FindFileNameInList(levelPath, StoryLevelMapFiles, kStoryLevelCount);
}

bool IsServerRole(const IGSObject* object) { return object && object->GetRole() == IGSObject::kRoleAuthority; }

int GetSaveKind(const char* saveName) {
  auto* game = dynamic_cast<Game*>(g_pGame);
  if (!game || !game->CanQuerySaves()) return 0;
  SaveEntry entry;
  if (!SgGetSaveInfo(saveName, entry) || !entry.hasRecord || entry.record.notLevelSave) return 0;
  // The kind is worked out afresh from the path, so the same save can change between 1 and 3 with
  // the developer keys switch.
  return GetLevelKind(entry.record.levelPath.c_str());
}

qrv::string GetAutosaveName(int saveKind) {
  return qrv::string(("autosave_" + ActionSavePrefix(saveKind) + SaveExtension()).c_str());
}

qrv::string GetSaveSlotFileName(int saveKind, int slot) {
  std::string name = ActionSavePrefix(saveKind);
  if (slot >= 0) name += GetSlotSuffix(slot).c_str();
  name += SaveExtension();
  return qrv::string(name.c_str());
}

qrv::string GetSlotSuffix(int slot) {
  char text[16];
  // Slot 3 gives "_03" and slot 12 "_12". The longest int needs 13 bytes with its underscore and
  // terminator, so 16 suffice.
  std::snprintf(text, sizeof(text), slot >= 0 && slot < 10 ? "_0%d" : "_%d", slot);
  return qrv::string(text);
}
