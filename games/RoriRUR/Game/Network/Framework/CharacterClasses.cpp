/*
 * Packs a character class, a team and an upgrade level into one small id, and translates between
 * ids, built object names and the numbers used elsewhere. Bits 0 to 3 hold the class index, bits 4
 * and 5 the team index, and the bits above them the level. Names, prices and icons come from
 * tables built once, while titles and skin icons come from the shared object properties store,
 * looked up by the built name. Free and owned status belong to the class index, whatever the team
 * or level.
 */
#include "games/RoriRUR/Game/Network/Framework/CharacterClasses.h"

#include "games/RoriRUR/Game/Actors/ObjectProperties.h"
#include "games/RoriRUR/Game/Menu/Names/FrameworkNameTables.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "platform/engine/level/level.h"
#include "platform/engine/services/host_readiness.h"

namespace character_classes {
namespace {

// The index is what identifiers and the owned mask carry; the number is what
// team and class choices in messages and the profile carry. They differ.
// The rows are the framework's name tables, which stand for the whole run.
struct ClassTables {
  ClassEntry classes[kClassCount];
  TeamEntry teams[kTeamCount];
  const char* upgradeSuffixes[kUpgradeLevels];
};
// BuildClassTables walks both sets of tables with the same bounds, so a difference in size would
// read past a row or leave one out.
static_assert(framework_names::kCharacterClassCount == kClassCount && framework_names::kTeamSuffixCount == kTeamCount &&
              framework_names::kUpgradeLevelCount == kUpgradeLevels);

ClassTables BuildClassTables() {
  // The entries keep pointers into these strings, not copies, so changing a string after the build
  // would leave them dangling.
  const framework_names::NameTables& names = framework_names::Tables();
  ClassTables tables{};
  for (int i = 0; i < kClassCount; ++i) {
    const framework_names::CharacterClassRecord& row = names.characterClasses[i];
    tables.classes[i] = {row.nameKey.c_str(), row.classNumber, row.iconName.c_str(), row.amount1, row.amount2, row.flag != 0};
  }
  for (int i = 0; i < kTeamCount; ++i) tables.teams[i] = {names.teamSuffixes[i].team, names.teamSuffixes[i].suffix.c_str()};
  for (int i = 0; i < kUpgradeLevels; ++i) tables.upgradeSuffixes[i] = names.upgradeSuffixes[i].c_str();
  return tables;
}

const ClassTables& Tables() {
  // Built on first use; C++ runs the initialisation of a local static once, even when several
  // threads arrive together.
  static const ClassTables tables = BuildClassTables();
  return tables;
}

// Class 5, team 1 and level 2 give 1 | 8 = 9, shifted to 144, and with the class 149. Reading it
// back, 149 & 15 is 5, (149 >> 4) & 3 is 1 and 149 >> 6 is 2. Nothing is checked here, so an index
// too large for its field would spill into the next.
CharacterClassId Pack(int classIndex, int teamIndex, int level) {
  return static_cast<CharacterClassId>(classIndex | (teamIndex | level * 4) << 4);
}

}  // namespace

// The three table accessors do not check their index; callers keep it within the counts.
const ClassEntry& ClassAt(int index) { return Tables().classes[index]; }
const TeamEntry& TeamAt(int index) { return Tables().teams[index]; }
const char* UpgradeSuffixAt(int level) { return Tables().upgradeSuffixes[level]; }
int ClassIndexOf(CharacterClassId id) { return id & 15; }
int TeamIndexOf(CharacterClassId id) { return (id >> 4) & 3; }
int UpgradeLevelOf(CharacterClassId id) { return id >> 6; }

// The fields can hold a class up to 15 and a team up to 3, whatever the tables contain, so both
// are tested on their own. The last test bounds the whole id, and with it the level, which has no
// mask.
bool IsValid(CharacterClassId id) {
  return ClassIndexOf(id) < kClassCount && TeamIndexOf(id) < kTeamCount && id < kFirstInvalidId;
}

}  // namespace character_classes


// A class or team out of range gives an empty name, but a level out of range just leaves the level
// suffix off.
std::string BuildCharacterClassName(int teamIndex, int upgradeLevel, int classIndex) {
  if (classIndex < 0 || classIndex >= character_classes::kClassCount || teamIndex < 0 || teamIndex >= character_classes::kTeamCount) return {};
  std::string name = std::string(character_classes::ClassAt(classIndex).objectName) + character_classes::TeamAt(teamIndex).suffix;
  if (upgradeLevel >= 0 && upgradeLevel < character_classes::kUpgradeLevels) name += character_classes::UpgradeSuffixAt(upgradeLevel);
  return name;
}

std::string CharacterClassNameFromId(CharacterClassId id) {
  if (!character_classes::IsValid(id)) return {};
  return BuildCharacterClassName(character_classes::TeamIndexOf(id), character_classes::UpgradeLevelOf(id), character_classes::ClassIndexOf(id));
}

namespace {

// The first team, class and level whose built name is the text, compared
// case by case as written.
bool ParseCharacterClassName(const std::string& name, int& team, int& index, int& level) {
  for (team = 0; team < character_classes::kTeamCount; ++team) {
    for (index = 0; index < character_classes::kClassCount; ++index) {
      for (level = 0; level < character_classes::kUpgradeLevels; ++level) {
        if (BuildCharacterClassName(team, level, index) == name) return true;
      }
    }
  }
  return false;
}

// Turns a team number and a class number into the indices Pack needs. As above, the outputs count
// only on success.
bool FindCharacterClassIndices(int teamNumber, int classNumber, int& team, int& index) {
  for (team = 0; team < character_classes::kTeamCount; ++team) {
    if (character_classes::TeamAt(team).number != teamNumber) continue;
    for (index = 0; index < character_classes::kClassCount; ++index) {
      if (character_classes::ClassAt(index).number == classNumber) return true;
    }
  }
  return false;
}

}  // namespace

CharacterClassId EncodeCharacterClassName(const std::string& name) {
  int team = 0, index = 0, level = 0;
  // A name that matches nothing gives 0, which is also the id of class 0, team 0, level 0.
  return ParseCharacterClassName(name, team, index, level) ? character_classes::Pack(index, team, level) : 0;
}

CharacterClassId EncodeCharacterClassNumbers(int teamNumber, int classNumber) {
  int team = 0, index = 0;
  // The two numbers carry no upgrade level, so the id starts at level 0.
  return FindCharacterClassIndices(teamNumber, classNumber, team, index) ? character_classes::Pack(index, team, 0) : 0;
}

CharacterClassId WithUpgradeLevel(CharacterClassId id, int level) {
  if (character_classes::ClassIndexOf(id) >= character_classes::kClassCount || character_classes::TeamIndexOf(id) >= character_classes::kTeamCount) return 0;
  if (level < 0 || level >= character_classes::kUpgradeLevels) return 0;
  // The mask 63 keeps class and team and drops the old level: moving 149 to level 1 gives 21 | 64
  // = 85.
  return static_cast<CharacterClassId>(level << 6 | (id & 63));
}

// The price depends on the level passed in, not on the one inside the id. Level 0 has no price and
// gives -1, as an invalid id does.
float GetUpgradePrice(CharacterClassId id, int level) {
  if (!character_classes::IsValid(id)) return -1.0f;
  const character_classes::ClassEntry& entry = character_classes::ClassAt(character_classes::ClassIndexOf(id));
  if (level == 1) return entry.priceLevel1;
  if (level == 2) return entry.priceLevel2;
  return -1.0f;
}

std::string GetCharacterClassIcon(int classNumber) {
  for (int index = 0; index < character_classes::kClassCount; ++index) {
    if (character_classes::ClassAt(index).number == classNumber) return character_classes::ClassAt(index).iconName;
  }
  return {};
}

int FindCharacterClassByName(const std::string& text) {
  for (int index = 0; index < character_classes::kClassCount; ++index) {
    // Searching from position 0 makes this a prefix test, so a full name with team and level
    // suffixes still finds its class. The first row that fits wins, so row order matters if one
    // name begins another.
    if (text.rfind(character_classes::ClassAt(index).objectName, 0) == 0) return index;
  }
  return -1;
}

bool IsCharacterClassFree(CharacterClassId id) {
  if (engine::IsHostUnlockingAll()) return true;
  const int index = character_classes::ClassIndexOf(id);
  return index < character_classes::kClassCount && character_classes::ClassAt(index).free;
}

bool IsCharacterClassOwned(CharacterClassId id) {
  // Class 5 is tested with 1 << 5 = 32. The index is at most 15, so the shift stays in range.
  // Without settings nothing counts as owned.
  return g_pSettings && (g_pSettings->m_OwnedClassMask & (1u << character_classes::ClassIndexOf(id))) != 0;
}

void MarkCharacterClassOwned(CharacterClassId id) {
  if (!g_pSettings) return;
  g_pSettings->SetOwnedClassBit(character_classes::ClassIndexOf(id));
  g_pSettings->MarkProfileChanged();
}

// Levels keep no cache of their own: the process-wide store serves them and
// the menus alike, and it holds each record for the whole run.
ObjectPropertiesStore& GetClassPropertiesCache() { return GetObjectPropertiesStore(); }

namespace {

// Null covers an invalid id, a missing record and a record that did not come from a script. The
// record stays in the store, so callers must not free it.
const ObjectProperties* ScriptedPropertiesOf(CharacterClassId id) {
  const std::string name = CharacterClassNameFromId(id);
  if (name.empty()) return nullptr;
  const ObjectProperties* properties = GetClassPropertiesCache().GetObjectProperties(name.c_str());
  return properties && properties->m_FromScript ? properties : nullptr;
}

}  // namespace

std::string GetCharacterClassTitle(CharacterClassId id) {
  const ObjectProperties* properties = ScriptedPropertiesOf(id);
  return properties ? std::string(properties->m_Name.c_str()) : std::string();
}

bool GetCharacterClassInfo(CharacterClassId id, std::string& title, float& price, std::string& textA,
                           std::string& textB) {
  const ObjectProperties* properties = ScriptedPropertiesOf(id);
  if (!properties) return false;
  // An unnamed record falls back to the built object name here, while GetCharacterClassTitle
  // returns the empty name.
  title = properties->m_Name.empty() ? CharacterClassNameFromId(id) : std::string(properties->m_Name.c_str());
  // A price of -1 marks a free class, which includes any class while the host unlocks everything.
  price = IsCharacterClassFree(id) ? -1.0f : properties->m_Cash;
  textA = textB = properties->m_SkinIcon.c_str();
  return true;
}

namespace {

// Visits the level 0 icon of each team and class pair that has one. Precaching and releasing share
// this walk, so their calls match as long as the properties stay the same; an icon used by two
// pairs is visited twice in both.
template <typename Visit>
void ForEachClassIcon(Visit visit) {
  for (int team = 0; team < character_classes::kTeamCount; ++team) {
    for (int index = 0; index < character_classes::kClassCount; ++index) {
      const ObjectProperties* properties = ScriptedPropertiesOf(character_classes::Pack(index, team, 0));
      if (properties && !properties->m_SkinIcon.empty()) visit(properties->m_SkinIcon.c_str());
    }
  }
}

}  // namespace

void PrecacheCharacterClassIcons(ILevel* level) {
  if (!level) return;
  ForEachClassIcon([level](const char* icon) { level->PrecacheUITexture(icon); });
}

void ReleaseCharacterClassIcons(ILevel* level) {
  if (!level) return;
  ForEachClassIcon([level](const char* icon) { level->ReleasePrecachedUITexture(icon); });
}
