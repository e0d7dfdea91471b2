/*
 * Reads level list scripts into an ordered list of level descriptions and answers questions about
 * the current level and its neighbours. Load walks the top-level keywords of a script: difficulty
 * blocks fill modifier lists and a number table shared by all managers, level entries become
 * descriptions owned by the list, and switch definitions give names to the bits of a settings
 * word. The single-player list comes from a script tree that is parsed once and kept until it is
 * explicitly forgotten. Lookups go through one bounds check, so a position outside the list gives
 * null. The free functions at the end copy the named switches between settings and engine
 * variables, and find extra maps on disk.
 */
#include "games/RoriRUR/Game/Levels/LevelsManager.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <strings.h>

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/AI/AIDifficulty.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "platform/engine/media/game_requests.h"
#include "platform/engine/core/gs_object.h"
#include "platform/engine/services/tools.h"
#include "platform/filesystem/fs.h"

namespace {

constexpr const char* kLevelsSingleFile = "data/LevelsSingle.scr";
constexpr const char* kExtraMapsFolder = "Data/MapsExtra/";

// One set of lists for the whole program, built on first use. ReadDifficultyKeyword fills indices
// 1 to 3.
std::array<AIParamsModList, LevelsManager::kDifficultyCount>& DifficultyLists() {
  static std::array<AIParamsModList, LevelsManager::kDifficultyCount> lists;
  return lists;
}

// The flag is separate from the tree so that a parse that gave nothing is not tried again on each
// request.
struct LevelsSingleTreeState {
  ScriptRef tree;
  bool parsed = false;
};

LevelsSingleTreeState& LevelsSingleTree() {
  static LevelsSingleTreeState state;
  return state;
}

// Accepts the path with either slash, or the bare file name, in any letter case. A match makes
// Load use the kept tree.
bool IsLevelsSingleFile(const std::string& name) {
  return strcasecmp(name.c_str(), "data/levelssingle.scr") == 0 ||
         strcasecmp(name.c_str(), "data\\levelssingle.scr") == 0 || strcasecmp(name.c_str(), "levelssingle.scr") == 0;
}

// The difficulty table's keys, row by row.
constexpr const char* kDifficultyTableKeys[kAIDifficultyTableRows] = {
    "CoopDeviationDiffMult", "DeviationDiffMult",  "LeaningTargetDeviationDiffMult", "MovingTargetDeviationDiffMult",
    "DuelHitProbability",    "PlayerMissTime",     "MinPlayerHideTime",              "TimeBtwGatlingHits",
    "TimeBtwBowHits",        "TimeBtwRifleIndianHits", "TimeBtwRifleHits",           "TimeBtwPistolHits",
    "AIDetectionDelayMult",  "TakeDamageMult"};

struct SpareAmmoKey {
  const char* name;
  int32_t weaponKind;
};
// The kind is stored with each key because the kind numbers do not follow the order of the table.
constexpr SpareAmmoKey kSpareAmmoKeys[] = {{"SpareAmmoPistolProbability", 2},
                                           {"SpareAmmoRifleProbability", 0},
                                           {"SpareAmmoBowProbability", 3},
                                           {"SpareAmmoShotgunProbability", 1},
                                           {"SpareAmmoDynamiteProbability", 4}};

// Null means that the keyword is no modifier; ReadDifficultyBlock then tries it as a row of the
// number table.
std::unique_ptr<AIParamsMod> MakeDifficultyModifier(const ScriptRef& keyword) {
  if (keyword.IsKeyword("SingleGrenadeProbability")) {
    return std::make_unique<AIModSingleGrenadeProbability>(keyword.GetInt(0));
  }
  if (keyword.IsKeyword("MaxGrenadesNumber")) return std::make_unique<AIModMaxGrenadesNumber>(keyword.GetInt(0));
  if (keyword.IsKeyword("MinSpareAmmoClips")) return std::make_unique<AIModMinSpareAmmoClips>(keyword.GetFloat(0));
  if (keyword.IsKeyword("MaxSpareAmmoClips")) return std::make_unique<AIModMaxSpareAmmoClips>(keyword.GetFloat(0));
  for (const SpareAmmoKey& key : kSpareAmmoKeys) {
    if (keyword.IsKeyword(key.name)) return std::make_unique<AIModSpareAmmoProbability>(keyword.GetInt(0), key.weaponKind);
  }
  if (keyword.IsKeyword("AIDuelShotDevMul")) return std::make_unique<AIModDuelShotDevMul>(keyword.GetFloat(0));
  return nullptr;
}

// Searches the whole path in any letter case, so a folder name counts as well:
// "Data/Films/Intro.map" is a film. The cast to unsigned char is needed because tolower is
// undefined for negative char values.
bool ContainsFilm(const std::string& path) {
  std::string lower = path;
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower.find("film") != std::string::npos;
}

}  // namespace

// The tree stays owned by the kept state, so callers must not release it; Load returns early for
// that reason.
ScriptRef LevelsSingleScriptTree() {
  LevelsSingleTreeState& state = LevelsSingleTree();
  if (!state.parsed) {
    // Parsed outside the cache so that clearing the cache never drops it.
    state.tree = ScriptRef(ParseScriptFile(kLevelsSingleFile));
    state.parsed = true;
  }
  return state.tree;
}

// Deletes the tree, so references handed out earlier must no longer be used. The next request
// parses the file again.
void ForgetLevelsSingleScriptTree() {
  LevelsSingleTreeState& state = LevelsSingleTree();
  delete state.tree.Get();
  state = LevelsSingleTreeState{};
}

LevelsManager::LevelsManager() : m_GlobalSwitchNames(kGlobalSwitchCount) {}

LevelsManager::~LevelsManager() = default;

// A difficulty out of range is moved to the nearest end, so -1 gives list 0. The entries last only
// until the tables are cleared.
const AIParamsModList& LevelsManager::GetDifficultyList(int difficulty) {
  return DifficultyLists()[static_cast<size_t>(std::clamp(difficulty, 0, kDifficultyCount - 1))];
}

// Appending keeps the levels already there; otherwise pointers to old descriptions become invalid
// here. The race script and number are stamped on each level this call reads. The current index is
// left alone.
void LevelsManager::Load(const std::string& fileName, bool append, const std::string& raceScriptPath,
                         int32_t raceNumber) {
  // The list owns its descriptions; nobody keeps one it drops.
  if (!append) m_Levels.clear();
  m_FileName = fileName;
  if (IsLevelsSingleFile(fileName)) {
    ReadListTree(LevelsSingleScriptTree(), raceScriptPath, raceNumber);
    return;
  }
  ScriptRef script = LoadScript(fileName.c_str());
  ReadListTree(script, raceScriptPath, raceNumber);
  script.Release();
}

void LevelsManager::ReadListTree(const ScriptRef& root, const std::string& raceScriptPath, int32_t raceNumber) {
  for (ScriptRef keyword = root; keyword; keyword = keyword.Next()) {
    // The result reads the other way round from its name: false means the keyword was a difficulty
    // block and is finished with.
    if (!ReadDifficultyKeyword(keyword)) continue;
    if (keyword.IsKeyword("LevelMap")) {
      auto level = std::make_unique<LevelContent>();
      level->m_MapPath = keyword.GetString(0).c_str();
      level->m_RaceScriptPath = raceScriptPath;
      level->m_RaceNumber = raceNumber;
      level->m_NetMapNumber = raceNumber;
      // The reference is taken before the pointer is moved into the list. The description lives on
      // the heap, so it stays valid when the vector grows.
      LevelContent& added = *level;
      m_Levels.push_back(std::move(level));
      for (ScriptRef child = keyword.Child(); child; child = child.Next()) ReadListLevelKey(child, added);
    } else if (keyword.IsKeyword("DefineGlobalBoolVariable")) {
      // Only the 32 bits of the switch word have a name slot.
      const int32_t index = keyword.GetInt(0);
      if (index >= 0 && index < kGlobalSwitchCount) m_GlobalSwitchNames[static_cast<size_t>(index)] = keyword.GetString(1).c_str();
    }
  }
}

void LevelsManager::Reload(const std::string& fileName, const std::string& raceScriptPath, int32_t raceNumber) {
  // Must come before Load, since a list that still has entries makes ReadDifficultyKeyword skip
  // its block. For the single-player list the kept tree is read again, so edits to the file show
  // only after ForgetLevelsSingleScriptTree.
  ClearDifficultyTables();
  Load(fileName, false, raceScriptPath, raceNumber);
}

bool LevelsManager::ReadDifficultyKeyword(const ScriptRef& keyword) {
  // These two names are recognized as difficulty blocks, but their contents are not read.
  if (keyword.IsKeyword("VeryEasy") || keyword.IsKeyword("VeryHard")) return false;
  static constexpr const char* kReadNames[] = {"Easy", "Normal", "Hard"};
  for (int index = 0; index < 3; ++index) {
    if (!keyword.IsKeyword(kReadNames[index])) continue;
    // The list index is one above the table column: "Easy" uses list 1 and column 0, "Hard" list 3
    // and column 2.
    AIParamsModList& list = DifficultyLists()[static_cast<size_t>(index + 1)];
    // The first block of a name wins until the tables are cleared.
    if (list.empty()) ReadDifficultyBlock(keyword, list, index);
    return false;
  }
  return true;
}

void LevelsManager::ReadDifficultyBlock(const ScriptRef& keyword, AIParamsModList& list, int index) {
  list.clear();
  // The active modifiers are emptied as well and not refilled here, so they have to be set again
  // after loading.
  AIParamModifiers.clear();
  for (ScriptRef child = keyword.Child(); child; child = child.Next()) {
    if (std::unique_ptr<AIParamsMod> modifier = MakeDifficultyModifier(child)) {
      list.push_back(std::move(modifier));
      continue;
    }
    for (int row = 0; row < kAIDifficultyTableRows; ++row) {
      if (!child.IsKeyword(kDifficultyTableKeys[row])) continue;
      // Rows are keys and columns are difficulties: "PlayerMissTime" in the "Hard" block goes to
      // row 5, column 2.
      if (index >= 0 && index < 3) AIDifficultyTable[static_cast<size_t>(row)][static_cast<size_t>(index)] = child.GetFloat(0);
      break;
    }
  }
}

// Only the modifier lists are emptied. The numbers in AIDifficultyTable stay until a block
// overwrites them.
void LevelsManager::ClearDifficultyTables() {
  // The active list points into the lists: empty it before they go.
  AIParamModifiers.clear();
  for (AIParamsModList& list : DifficultyLists()) list.clear();
}

// The description's own readers go first, and a key that one of them takes never reaches the chain
// below. False means that nobody knew the key.
bool LevelsManager::ReadListLevelKey(const ScriptRef& keyword, LevelContent& level) {
  if (level.ReadLevelKey(keyword) || level.ReadIdKey(keyword) || level.ReadCharacterKey(keyword, std::string()) ||
      level.ReadRandomWeaponKey(keyword)) {
    return true;
  }
  if (keyword.IsKeyword("ForceBlackScreenOnLevelStart")) {
    level.m_LevelFlags2 |= LevelContent::kBlackScreenStart;
  } else if (keyword.IsKeyword("TransportPlayer")) {
    // Transport entries add up, one id each, while a repeated id replaces its value. The dev flag
    // follows whichever of the two transport keywords came last, because this one clears it and
    // the other sets it.
    level.m_LevelFlags2 |= LevelContent::kBlackScreenStart;
    level.m_TransportIds.push_back(keyword.GetInt(0));
    level.m_TransportValues[keyword.GetInt(0)] = keyword.GetFloat(1);
    level.m_LevelFlags2 &= static_cast<uint8_t>(~LevelContent::kDevTransport);
  } else if (keyword.IsKeyword("TransportPlayer_dev")) {
    level.m_LevelFlags2 |= LevelContent::kBlackScreenStart;
    // The first three arguments are the position, so the id and value sit at 3 and 4 instead of 0
    // and 1.
    level.m_TransportPosition = vec3(keyword.GetFloat(0), keyword.GetFloat(1), keyword.GetFloat(2));
    level.m_TransportIds.push_back(keyword.GetInt(3));
    level.m_TransportValues[keyword.GetInt(3)] = keyword.GetFloat(4);
    level.m_LevelFlags2 |= LevelContent::kDevTransport;
  } else if (keyword.IsKeyword("PostLevelInfoScreen")) {
    level.SetPostLevelScreen(keyword.GetString(0).c_str());
  } else if (keyword.IsKeyword("DontShowEpisodeFinished")) {
    level.m_LevelFlags2 |= LevelContent::kDontShowEpisodeFinished;
  } else if (keyword.IsKeyword("BothCharacters")) {
    level.SetBothCharacters(true);
  } else if (keyword.IsKeyword("ContinuationLevel")) {
    level.m_LevelFlags2 |= LevelContent::kContinuationLevel;
  } else if (keyword.IsKeyword("LoadPlayerStateFromFile")) {
    level.m_LoadStateFile = keyword.GetString(0).c_str();
    // Loading is marked by a flag besides the file name. Saving has no flag here; GetSaveStatePath
    // takes an empty name as nothing to save.
    level.m_LevelFlags1 |= LevelContent::kLoadPlayerState;
  } else if (keyword.IsKeyword("SavePlayerStateFromFile")) {
    level.m_SaveStateFile = keyword.GetString(0).c_str();
  } else if (keyword.IsKeyword("ShowHudRecognition")) {
    level.m_LevelFlags2 |= LevelContent::kShowHudRecognition;
  } else if (keyword.IsKeyword("CompassRadius")) {
    level.m_CompassRadius = keyword.GetFloat(0);
  } else if (keyword.IsKeyword("SunAngle")) {
    level.m_SunAngle = keyword.GetFloat(0);
  } else if (keyword.IsKeyword("NoPressAnyKey")) {
    level.m_LevelFlags2 |= LevelContent::kNoPressAnyKey;
  } else if (keyword.IsKeyword("NoChatters")) {
    level.m_LevelFlags3 |= LevelContent::kNoChatters;
  } else if (keyword.IsKeyword("StartLevelExpression")) {
    level.m_StartExpression = keyword.GetString(0).c_str();
  } else if (keyword.IsKeyword("SecretsGroup")) {
    level.SetSecretsGroup(keyword.GetInt(0));
  } else {
    return false;
  }
  return true;
}

// The current index keeps its value, but GetCurrent gives null while the list is empty.
void LevelsManager::Clear() { m_Levels.clear(); }

// The bounds check lets GetPrevious and GetNext step past either end without checks of their own.
// The pointer is borrowed and ends with the list entry.
LevelContent* LevelsManager::GetAt(int index) const {
  if (index < 0 || index >= GetCount()) return nullptr;
  return m_Levels[static_cast<size_t>(index)].get();
}

LevelContent* LevelsManager::GetCurrent() const { return GetAt(m_CurrentIndex); }

LevelContent* LevelsManager::GetCurrentForDisplay() const {
  LevelContent* current = GetCurrent();
  // An entry with this episode name is shown as the level that follows it, or as itself when it is
  // the last one. The name is compared as the raw text key, not its translation.
  if (!current || current->m_EpisodeName != "&SafeHouse_Name&") return current;
  LevelContent* next = GetNext();
  return next ? next : current;
}

LevelContent* LevelsManager::GetPrevious() const { return GetAt(m_CurrentIndex - 1); }

LevelContent* LevelsManager::GetNext() const { return GetAt(m_CurrentIndex + 1); }

void LevelsManager::FindBackgroundFromCurrent(std::string& out) const {
  out.clear();
  // The search includes the current level and stops at the first one with a background. If levels
  // 2 and 3 have none and 4 has one, a current index of 2 gives that of level 4. A negative index
  // starts at the first level, and the output stays empty when none is found.
  for (int i = std::max(m_CurrentIndex, 0); i < GetCount() && out.empty(); ++i) out = GetAt(i)->GetDescriptionBackground();
}

void LevelsManager::FindPictureFromCurrent(std::string& out) const {
  out.clear();
  for (int i = std::max(m_CurrentIndex, 0); i < GetCount() && out.empty(); ++i) out = GetAt(i)->GetDescriptionPicture(0);
}

// Starts after the current level, so an index of -1 starts at the first. Entries without a map and
// films are passed over; null when nothing is left.
const LevelContent* LevelsManager::FindNextPlayable() const {
  for (int i = std::max(m_CurrentIndex + 1, 0); i < GetCount(); ++i) {
    const LevelContent* level = GetAt(i);
    if (!level->m_MapPath.empty() && !ContainsFilm(level->m_MapPath)) return level;
  }
  return nullptr;
}

void LevelsManager::GetNextPlayableMapPath(std::string& out) const {
  const LevelContent* level = FindNextPlayable();
  out = level ? level->m_MapPath : std::string();
}

void LevelsManager::GetNextPlayableMapBaseName(std::string& out) const {
  const LevelContent* level = FindNextPlayable();
  out = level ? level->GetMapBaseName() : std::string();
}

void LevelsManager::GetNextPlayableMapFolder(std::string& out) const {
  const LevelContent* level = FindNextPlayable();
  out = level ? level->GetMapFolder() : std::string();
}

// The comparison is exact, so letter case and slashes must match. The first of several equal paths
// wins, and an empty path finds nothing even if a level has none.
int LevelsManager::FindByMapPath(const std::string& path) const {
  if (path.empty()) return -1;
  for (int i = 0; i < GetCount(); ++i) {
    if (GetAt(i)->m_MapPath == path) return i;
  }
  return -1;
}

// The current index is not moved. With index 3 current, removing level 1 makes it refer to the
// level that was at 4, so callers have to account for the shift.
void LevelsManager::RemoveAt(int index) {
  if (index < 0 || index >= GetCount()) return;
  m_Levels.erase(m_Levels.begin() + index);
}

// Replaces the whole list, so older description pointers become invalid. An empty path leaves the
// list empty and gives null; otherwise the list owns the returned level, which is also the current
// one.
LevelContent* LevelsManager::MakeSingleLevelList(const std::string& mapPath) {
  m_Levels.clear();
  m_CurrentIndex = 0;
  if (mapPath.empty()) return nullptr;
  auto level = std::make_unique<LevelContent>();
  level->m_MapPath = mapPath;
  LevelContent* added = level.get();
  m_Levels.push_back(std::move(level));
  return added;
}

void LevelsManager::GetLoadStatePath(std::string& out) const {
  const LevelContent* current = GetCurrent();
  out = current ? "out/save/" + current->m_LoadStateFile + ".dat" : std::string();
}

void LevelsManager::GetSaveStatePath(std::string& out) const {
  const LevelContent* current = GetCurrent();
  // A state name of "Canyon" gives "out/save/Canyon.dat". No current level or no name gives an
  // empty path.
  out = current && !current->m_SaveStateFile.empty() ? "out/save/" + current->m_SaveStateFile + ".dat" : std::string();
}

void LevelsManager::GetSaveStateName(std::string& out) const {
  const LevelContent* current = GetCurrent();
  out = current ? current->m_SaveStateFile : std::string();
}

// Writes each named bit as 0 or 1. With the word 5, switches 0 and 2 become 1 and switch 1 becomes
// 0, while bits without a name touch no variable.
void ApplyGlobalSwitches(const LevelsManager& manager) {
  if (!g_pSettings || !g_pGame) return;
  for (int i = 0; i < LevelsManager::kGlobalSwitchCount; ++i) {
    const std::string& name = manager.GetGlobalSwitchName(i);
    if (name.empty()) continue;
    g_pGame->SetEngineVariable(name.c_str(), static_cast<int>((g_pSettings->m_GlobalSwitches >> i) & 1u));
  }
}

// The word is built from zero, so bits without a name are stored as 0. The switch names must
// therefore be loaded before this is called.
void StoreGlobalSwitches(const LevelsManager& manager) {
  if (!g_pSettings) return;
  uint32_t word = 0;
  for (int i = 0; i < LevelsManager::kGlobalSwitchCount; ++i) {
    const std::string& name = manager.GetGlobalSwitchName(i);
    if (name.empty()) continue;
    const EngineVariable value = engine::GetEngineVariable(name.c_str());
    // The variable can be a float or an integer, and each kind has its own member to read. Any
    // value other than zero counts as on.
    const bool on = value.kind == EngineVariable::Kind::Float ? value.floatValue != 0.0f : value.intValue != 0;
    if (on) word |= 1u << i;
  }
  g_pSettings->m_GlobalSwitches = word;
}

// Fills the caller's list afresh and returns its size. Files from which no map name can be taken
// are left out.
int CollectExtraLevels(std::vector<std::unique_ptr<LevelContent>>& out, bool loadTexts) {
  out.clear();
  for (const std::string& path : fs::search(kExtraMapsFolder, "*_StartProp.scr", true)) {
    if (loadTexts) {
      // The search keeps the file's own spelling: look for the marker in any case.
      std::string lower = path;
      std::transform(lower.begin(), lower.end(), lower.begin(),
                     [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
      // Lowering the case byte by byte keeps the length, so the position also fits the original
      // path. "Data/MapsExtra/Fort_StartProp.scr" gives the stem "Data/MapsExtra/Fort_" and, for
      // the language code "en", the texts file "Data/MapsExtra/Fort_strings_en.scr".
      const size_t marker = lower.find("startprop.scr");
      const std::string stem = marker == std::string::npos ? path : path.substr(0, marker);
      level_files::AddTextsFileIfPresent(stem + "strings_" + (g_pTools ? g_pTools->GetLanguageCode() : "") + ".scr");
    }
    auto level = std::make_unique<LevelContent>();
    level->InitFromLevelName(path.c_str());
    if (!level->GetMapBaseName().empty()) out.push_back(std::move(level));
  }
  return static_cast<int>(out.size());
}

// Counts the maps on disk that the given names do not include. A map "Fort" is known if the names
// hold "Fort.exp" in any letter case. The texts are not loaded, since only the map names are
// needed.
int CountNewExtraLevels(const std::vector<std::string>& extraMapNames) {
  std::vector<std::unique_ptr<LevelContent>> levels;
  CollectExtraLevels(levels, false);
  int count = 0;
  for (const auto& level : levels) {
    const std::string name = level->GetMapBaseName() + ".exp";
    const bool known = std::any_of(extraMapNames.begin(), extraMapNames.end(),
                                   [&](const std::string& extra) { return strcasecmp(extra.c_str(), name.c_str()) == 0; });
    if (!known) ++count;
  }
  return count;
}
