#pragma once
// The network game's character classes: thirteen classes, each worn in no
// team, the red or the blue team and at three upgrade levels. One byte
// names a class, its team and its level for the profile, the menus and the
// network messages; the class's display name, price and icon come from the
// properties script of the object name built from that byte.

#include <cstdint>
#include <string>

class ILevel;
struct ObjectProperties;
class ObjectPropertiesStore;

// Bits 0-3 class index, 4-5 team index, 6-7 upgrade level.
using CharacterClassId = uint8_t;

namespace character_classes {
inline constexpr int kClassCount = 13;
inline constexpr int kTeamCount = 3;
inline constexpr int kUpgradeLevels = 3;
// The lowest value no identifier reaches (bits 6-7 reading level 3).
inline constexpr int kFirstInvalidId = 192;

struct ClassEntry {
  const char* objectName;
  int32_t number;
  const char* iconName;
  float priceLevel1;
  float priceLevel2;
  bool free;
};
struct TeamEntry {
  int32_t number;
  const char* suffix;
};

const ClassEntry& ClassAt(int index);
const TeamEntry& TeamAt(int index);
const char* UpgradeSuffixAt(int level);
int ClassIndexOf(CharacterClassId id);
int TeamIndexOf(CharacterClassId id);
int UpgradeLevelOf(CharacterClassId id);
bool IsValid(CharacterClassId id);
}  // namespace character_classes

std::string CharacterClassNameFromId(CharacterClassId id);
std::string BuildCharacterClassName(int teamIndex, int upgradeLevel, int classIndex);
// 0 when no built name equals the text (0 is also class 0, no team, level 0).
CharacterClassId EncodeCharacterClassName(const std::string& name);
// Upgrade level 0; 0 when either number is not in its table.
CharacterClassId EncodeCharacterClassNumbers(int teamNumber, int classNumber);
CharacterClassId WithUpgradeLevel(CharacterClassId id, int level);
// -1 for a level other than 1 or 2 or an invalid identifier.
float GetUpgradePrice(CharacterClassId id, int level);
std::string GetCharacterClassIcon(int classNumber);
// The first class whose object name begins the text; -1 when none.
int FindCharacterClassByName(const std::string& text);

bool IsCharacterClassFree(CharacterClassId id);
bool IsCharacterClassOwned(CharacterClassId id);
void MarkCharacterClassOwned(CharacterClassId id);

ObjectPropertiesStore& GetClassPropertiesCache();
// The display name of the class's properties; empty without a script.
std::string GetCharacterClassTitle(CharacterClassId id);
// False when the class has no properties script. Both texts carry the skin
// icon; the price is -1 for a class that is free.
bool GetCharacterClassInfo(CharacterClassId id, std::string& title, float& price, std::string& textA,
                           std::string& textB);
// Every class's skin icon, in each team, kept loaded on the level while the
// unlock menu shows them; the release lets go of the same set.
void PrecacheCharacterClassIcons(ILevel* level);
void ReleaseCharacterClassIcons(ILevel* level);
