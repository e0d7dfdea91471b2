/*
 * Holds the list of levels to play and a cursor into it, and turns the current entry into a loaded
 * module. The constructors, SetLevel and a restored save fill the list; NextLevel and the Select
 * methods move the cursor, and LoadLevel and the queries then read whatever entry is current. A
 * missing list or entry gives null, false or an empty string. A save carries the list's file name,
 * the cursor and the difficulty.
 */
#include "games/RoriRUR/Game/Levels/GameInitInfo.h"

#include <cctype>

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Levels/Level.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "platform/engine/level/level.h"
#include "platform/engine/save/save_chunks.h"
#include "platform/engine/save/save_manager.h"
#include "platform/filesystem/crash_log.h"
#include "platform/filesystem/fs.h"

CRTTIGameScript<GameInitInfo> GameInitInfo::s_RTTI("GameInitInfo", GameInitInfo::kClassId, &NoRTTIFields, nullptr,
                                                   IGSObject::GetNativeClass());
CRTTIGameScript<GameInitInfoSingle> GameInitInfoSingle::s_RTTI("GameInitInfoSingle", GameInitInfoSingle::kClassId,
                                                               &NoRTTIFields, &GameInitInfo::s_RTTI);

ISelectedRaceScript* g_pSelectedRaceScript = nullptr;

namespace {

constexpr const char* kInitInfoDefaultList = "data/LevelsSingle.scr";

}  // namespace

// The match is exact, and the first of several equal paths wins. The cursor itself does the
// walking, so a failed search does not return it to where it was.
void GameInitInfo::SelectLevelByName(const std::string& name) {
  if (!m_Levels) return;
  m_Levels->SetCurrentIndex(0);
  while (const LevelContent* level = m_Levels->GetCurrent()) {
    if (level->m_MapPath == name) return;
    m_Levels->Advance();
  }
}

// With episode names at indexes 0 and 3 and the cursor at 5, start ends as 3 and the cursor moves
// there. With the cursor already at 3 nothing moves and the result is false.
bool GameInitInfo::SelectEpisodeStartLevel() {
  if (!m_Levels || m_Levels->GetCurrentIndex() < 0) return false;
  const int current = m_Levels->GetCurrentIndex();
  int start = -1;
  for (int index = 0; index <= current; ++index) {
    const LevelContent* level = m_Levels->GetAt(index);
    if (level && !level->m_EpisodeName.empty()) start = index;
  }
  if (start < 0 || start == current) return false;
  m_Levels->SetCurrentIndex(start);
  return true;
}

std::string GameInitInfo::GetEpisodeName() const {
  if (!m_Levels) return std::string();
  for (int index = m_Levels->GetCurrentIndex(); index >= 0; --index) {
    const LevelContent* level = m_Levels->GetAt(index);
    if (level && !level->m_EpisodeName.empty()) return level->m_EpisodeName;
  }
  return std::string();
}

std::string GameInitInfo::GetSaveName() const {
  std::string name = GetEpisodeName();
  // Levels of one episode share its name; a level's own save name serves only when no episode is
  // named at or before it.
  if (!name.empty()) return name;
  const LevelContent* current = m_Levels ? m_Levels->GetCurrent() : nullptr;
  return current ? current->m_SaveName : std::string();
}

// Both slashes separate parts and each part is compared whole: "data/../x.scr" is refused for its
// middle part, while "data/a..b.scr" passes.
bool IsLevelListPathInsideGame(const std::string& path) {
  if (path.empty() || path[0] == '/' || path[0] == '\\') return false;
  // A drive letter or any other scheme names a place outside the game.
  if (path.find(':') != std::string::npos) return false;
  size_t start = 0;
  // The bound includes size() because a path ending in a slash leaves start there; substr then
  // gives an empty last part and the loop ends.
  while (start <= path.size()) {
    const size_t end = path.find_first_of("/\\", start);
    const std::string part = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (part == "..") return false;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return true;
}

// The list exists, though empty, before a derived constructor runs, which is why
// GameInitInfoSingle can load into it without a null check.
GameInitInfo::GameInitInfo() : m_Levels(std::make_unique<LevelsManager>()) {}

GameInitInfo::~GameInitInfo() = default;

bool GameInitInfo::Load(ISaveFile* file) {
  ISGChunk* chunk = file ? file->GetChunk() : nullptr;
  return chunk && RestoreFromSave(*chunk);
}

void GameInitInfo::Save(ISaveFile* file) {
  if (ISGChunk* chunk = file ? file->GetChunk() : nullptr) StoreToSave(*chunk);
}

GameInitInfoSingle::GameInitInfoSingle() : GameInitInfoSingle(kInitInfoDefaultList, std::string(), 0) {}

GameInitInfoSingle::GameInitInfoSingle(const std::string& listFile, const std::string& secondText, int32_t number)
    : m_Difficulty(CurrentDifficulty()) {
  m_Levels->Load(listFile, false, secondText, number);
}

GameInitInfoSingle::~GameInitInfoSingle() { m_LevelRecords.clear(); }

// The order of name, index, difficulty is the format; RestoreFromSave must read the same three in
// turn.
void GameInitInfoSingle::StoreToSave(ISGChunk& writer) {
  writer.WriteString(m_Levels ? m_Levels->GetFileName().c_str() : "");
  writer.WriteInt(m_Levels ? m_Levels->GetCurrentIndex() : 0);
  writer.WriteInt(m_Difficulty);
}

bool GameInitInfoSingle::RestoreFromSave(ISGChunk& reader) {
  const std::string fileName = reader.ReadString();
  const int32_t index = reader.ReadInt();
  const int32_t difficulty = reader.ReadInt();
  // One check after all three reads is enough, since no member has been changed yet.
  if (reader.Failed() || !m_Levels) return false;
  m_Difficulty = difficulty;
  // The same list at the same index needs no reading: the level records stay, and IsFreshStart now
  // answers false.
  if (fileName == m_Levels->GetFileName() && index == m_Levels->GetCurrentIndex()) {
    m_ListReloaded = 0;
    return true;
  }
  // The save names the list file: only one of the game's own may be read.
  if (!IsLevelListPathInsideGame(fileName)) {
    CrashLogWarning("GameInitInfoSingle: the save names the level list '%s' outside the game\n", fileName.c_str());
    return false;
  }
  if (!fs::exists(fileName)) return false;
  m_Levels->SetCurrentIndex(index);
  m_ListReloaded = 1;
  m_Levels->Clear();
  m_Levels->Load(fileName, false, std::string(), 0);
  // Records are blanked in place and their keys stay, so a level that had an entry still has one,
  // with counter 0 and empty texts.
  for (auto& [level, record] : m_LevelRecords) record = LevelRecord{};
  m_CurrentLevelIndex = -1;
  return true;
}

ILevel* GameInitInfoSingle::LoadLevel(IGSObject* owner) {
  // Cleared first, so that a failed load leaves GetLevel null instead of pointing at the previous
  // level.
  m_Level = nullptr;
  const LevelContent* current = m_Levels ? m_Levels->GetCurrent() : nullptr;
  if (!current || !g_pBrimelGame) return nullptr;
  std::string raceScript = current->m_RaceScriptPath;
  // An active race replaces the script only when it has one of its own; the map and the race
  // number still come from the level entry.
  if (g_pSelectedRaceScript && g_pSelectedRaceScript->IsRaceActive()) {
    const std::string own = g_pSelectedRaceScript->GetOwnRaceScript();
    if (!own.empty()) raceScript = own;
  }
  ILevel* module = g_pBrimelGame->LoadModule(current->m_MapPath.c_str(), owner, raceScript.c_str(), current->m_RaceNumber);
  if (module && !dynamic_cast<Level*>(module)) {
    // Nothing but a level can run as the game's module: it goes at once.
    CrashLogWarning("GameInitInfoSingle: '%s' holds no level\n", current->m_MapPath.c_str());
    engine::UnloadLevel(module);
    module = nullptr;
  }
  m_Level = module;
  return module;
}

// Moves the cursor only; nothing is loaded until LoadLevel is called.
void GameInitInfoSingle::NextLevel() {
  if (m_Levels) m_Levels->Advance();
}

bool GameInitInfoSingle::IsExpLevel() const {
  const LevelContent* current = m_Levels ? m_Levels->GetCurrent() : nullptr;
  if (!current) return false;
  const std::string folder = current->GetMapFolder();
  const std::string base = current->GetMapBaseName();
  // A folder equal to the map path means there is no separate folder to put in front. Otherwise
  // folder "maps" and base name "town" give "maps/town.exp".
  return fs::exists(folder == current->m_MapPath ? base + ".exp" : folder + "/" + base + ".exp");
}

bool GameInitInfoSingle::IsLevelAvailable() const {
  const LevelContent* current = m_Levels ? m_Levels->GetCurrent() : nullptr;
  return current && !current->m_MapPath.empty() && fs::exists(current->m_MapPath);
}

std::string GameInitInfoSingle::GetRequiredMapName() const {
  const LevelContent* current = m_Levels ? m_Levels->GetCurrent() : nullptr;
  return current ? current->GetMapBaseName() : std::string();
}

std::string GameInitInfoSingle::GetResourceName() const { return GetRequiredMapName(); }

// Unlike SetLevel, this neither rewinds the cursor nor marks the list as reloaded.
void GameInitInfoSingle::AddLevel(const char* levelPath) {
  if (m_Levels && levelPath) m_Levels->Load(levelPath, true, "", 0);
}

void GameInitInfoSingle::SetLevel(const char* levelPath, const char* selection) {
  if (!m_Levels || !levelPath) return;
  // A null selection is replaced because a std::string cannot be built from a null pointer.
  m_Levels->Load(levelPath, false, selection ? selection : "", 0);
  m_Levels->Rewind();
  m_ListReloaded = 1;
  m_CurrentLevelIndex = -1;
}

const ILevelContent* GameInitInfoSingle::GetLevelContent() const { return m_Levels ? m_Levels->GetCurrent() : nullptr; }

// The same backward walk as GetEpisodeName: a level without an episode name takes the nearest one
// before it, and the difficulty plays no part.
std::string GameInitInfoSingle::GetLocationNameKey(int difficulty) const {
  (void)difficulty;
  // The episode a level belongs to names where the player is.
  if (!m_Levels) return {};
  for (int i = m_Levels->GetCurrentIndex(); i >= 0; --i) {
    const LevelContent* level = m_Levels->GetAt(i);
    if (level && !level->m_EpisodeName.empty()) return level->m_EpisodeName;
  }
  return {};
}

std::string GameInitInfoSingle::GetLevelTitleKey() const {
  const LevelContent* current = m_Levels ? m_Levels->GetCurrent() : nullptr;
  return current ? current->GetTitle() : std::string();
}

// This is the map path, the same text SelectLevelByName compares, so the result can be handed back
// to it.
std::string GameInitInfoSingle::GetLevelName() const {
  const LevelContent* current = m_Levels ? m_Levels->GetCurrent() : nullptr;
  return current ? current->m_MapPath : std::string();
}
