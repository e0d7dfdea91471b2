/*
 * Keeps, for each multiplayer game type and for all types combined, the maps on offer and the
 * host's selection among them, stores the selections in the profile and turns them into the
 * rotation a host plays. Initialise copies the map catalogue, builds the lists from it and then
 * loads the selections, in that order. Lists hold only id, type and race number; the level itself
 * is looked up in m_Catalogue when needed. BuildRotation leads through ApplyRotation to m_Levels,
 * which receives the finished list, while the Fill methods serve the menus.
 */
#include "race/Game/Levels/MultiplayerGameTypeSettings.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "foundation/Random.h"
#include "games/GameEngine/EngineServices.h"
#include "games/GameEngine/LocalisedText.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "platform/engine/services/profile_store.h"
#include "platform/filesystem/crash_log.h"
#include "race/Game/KelvoGame.h"
#include "race/Game/Levels/NetLevelContent.h"
#include "race/Game/NetGameModeNames.h"

CRTTIGameScript<MultiplayerGameTypeSettings> MultiplayerGameTypeSettings::s_RTTI(
    "MultiplayerGameTypeSettings", MultiplayerGameTypeSettings::kClassId, &NoRTTIFields, nullptr, IGSObject::GetNativeClass());

namespace {

// The profile record keeps ids and types a byte each.
constexpr int32_t kLargestStoredValue = 255;

std::string TypeMapsLower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// Game types 4 and 5 are played on arena maps, all others on maps without "arena" in their path.
bool TypeMapsWantsArena(int gameType) { return gameType == 4 || gameType == 5; }

// All three values must agree, since several races share a map id. The pointer belongs to the list
// and is lost when the list is cleared; null when no level matches.
const NetLevelContent* TypeMapsFind(const NetLevelList& levels, const GameTypeMapEntry& entry) {
  for (const auto& level : levels) {
    if (level->m_MapId == entry.id && level->GetNetGameMode() == entry.type && level->m_NetMapNumber == entry.sub) {
      return level.get();
    }
  }
  return nullptr;
}

}  // namespace

// ---- one game type ----

void GameTypeMaps::AddMaps(const NetLevelList& levels) {
  // Appends without clearing, so RebuildMaps empties the list first. The combined list takes the
  // levels of every type.
  for (const auto& level : levels) {
    if (m_GameType != kAllTypes && level->GetNetGameMode() != m_GameType) continue;
    m_Available.push_back({level->m_MapId, level->GetNetGameMode(), level->m_NetMapNumber});
  }
}

void GameTypeMaps::RebuildMaps(const NetLevelList& levels) {
  m_Available.clear();
  AddMaps(levels);
  // Pruning needs the new list of available maps, so it runs after AddMaps; whatever is still on
  // offer stays selected.
  PruneSelection();
  // A selection whose maps have all gone offers every map again.
  if (m_Selected.empty()) SelectAll();
}

bool GameTypeMaps::ContainsMap(int32_t id, int32_t type, int32_t sub, const std::vector<GameTypeMapEntry>& list) {
  return std::find(list.begin(), list.end(), GameTypeMapEntry{id, type, sub}) != list.end();
}

void GameTypeMaps::PruneSelection() {
  std::erase_if(m_Selected,
                [this](const GameTypeMapEntry& e) { return !ContainsMap(e.id, e.type, e.sub, m_Available); });
}

// The type is not compared: in the combined list, where two types may share an id and race number,
// the first entry in list order is returned.
GameTypeMapEntry GameTypeMaps::FindMap(int32_t id, int32_t sub) const {
  for (const GameTypeMapEntry& entry : m_Available) {
    if (entry.id == id && entry.sub == sub) return entry;
  }
  return {};
}

std::string GameTypeMaps::GetProfileName() const {
  // Each list has its own profile entry, for example "MP_Maps_4" for type 4.
  return m_GameType == kAllTypes ? "MP_Maps_M" : "MP_Maps_" + std::to_string(m_GameType);
}

// The record as the profile has always kept it (the count, an id a map, for
// the combined list a type a map), then a race number a map: several races
// share a map id, and without their numbers a rotation came back as its
// first race over and over, the admin's order gone. A record written before
// the numbers ends after its ids or types and reads as race 0 throughout.
void GameTypeMaps::SaveSelection() {
  // An empty selection is never written as such: it becomes all maps, in memory as well as in the
  // record.
  if (m_Selected.empty()) SelectAll();
  const bool combined = m_GameType == kAllTypes;
  std::vector<uint8_t> record;
  std::vector<uint8_t> types;
  std::vector<uint8_t> races;
  for (const GameTypeMapEntry& entry : m_Selected) {
    // A wrapped value would name another map: such a map is left out, and said so.
    if (entry.id < 0 || entry.id > kLargestStoredValue || entry.type < 0 || entry.type > kLargestStoredValue ||
        entry.sub < 0 || entry.sub > kLargestStoredValue) {
      CrashLogWarning("[GameTypeMaps::SaveSelection] map %d of type %d, race %d does not fit the record; left out\n",
                      entry.id, entry.type, entry.sub);
      continue;
    }
    record.push_back(static_cast<uint8_t>(entry.id));
    types.push_back(static_cast<uint8_t>(entry.type));
    races.push_back(static_cast<uint8_t>(entry.sub));
  }
  // The count has to fit the leading byte, so at most the first 255 maps are kept. The three lists
  // are cut alike, because position i in each describes the same map.
  const size_t count = std::min<size_t>(record.size(), kLargestStoredValue);
  record.resize(count);
  types.resize(count);
  races.resize(count);
  // Two maps with id 7, type 4, race 1 and id 9, type 5, race 0 give 2, 7, 9, 4, 5, 1, 0 in the
  // combined record. A single type's record has no type bytes.
  record.insert(record.begin(), static_cast<uint8_t>(count));
  if (combined) record.insert(record.end(), types.begin(), types.end());
  record.insert(record.end(), races.begin(), races.end());
  engine::Profiles().SetBinary(GetProfileName().c_str(), record.data(), record.size());
}

void GameTypeMaps::LoadSelection(bool read) {
  m_Selected.clear();
  // With read false the profile is not consulted and every map ends up selected.
  const CProfileStore::Value* stored =
      read ? engine::Profiles().Find(GetProfileName().c_str(), CProfileStore::ValueKind::kBinary) : nullptr;
  if (stored && !stored->bytes.empty()) {
    const std::vector<uint8_t>& bytes = stored->bytes;
    const size_t count = bytes[0];
    const bool combined = m_GameType == kAllTypes;
    // Where the race numbers begin: with two maps at 1 + 2 * 2 = 5 in the combined record and at 1
    // + 2 = 3 in a single type's. A combined record of 7 bytes thus has its races, while one of 5
    // bytes ends before them and is still accepted.
    const size_t racesAt = 1 + count * (combined ? 2 : 1);
    const bool hasRaces = bytes.size() >= racesAt + count;
    // A short record is refused whole.
    if (bytes.size() >= racesAt) {
      for (size_t i = 0; i < count; ++i) {
        // A single type's record does not store the type, so it comes from the list itself.
        const int32_t type = combined ? bytes[1 + count + i] : m_GameType;
        const int32_t race = hasRaces ? bytes[racesAt + i] : 0;
        m_Selected.push_back({bytes[1 + i], type, race});
      }
    }
  }
  // Covers a missing, short or empty record alike.
  if (m_Selected.empty()) SelectAll();
}

// ---- all types ----

MultiplayerGameTypeSettings* ProfileMapSelection() {
  // Null without settings, without multiplayer choices, or when the stored object is of another
  // class.
  const MultiplayerSettings* choices = g_pSettings ? g_pSettings->GetMultiplayerSettings() : nullptr;
  return choices ? dynamic_cast<MultiplayerGameTypeSettings*>(choices->GetGameTypeSettings()) : nullptr;
}

MultiplayerGameTypeSettings::MultiplayerGameTypeSettings() : m_Levels(std::make_unique<NetLevelsManager>()) {
  m_Levels->DisableMapListWriting();
  m_FirstMap.fill(kNoFirstMap);
  // -2 means that no map is remembered; GetRememberedMap gives the same answer for a type out of
  // range.
  m_RememberedMap.fill(-2);
}

MultiplayerGameTypeSettings::~MultiplayerGameTypeSettings() = default;

// Builds the name from the file name and race number: "maps/Canyon.lvl" with race 3 becomes
// "Canyon_03". A negative number is written as 00.
std::string MultiplayerGameTypeSettings::EntryName(const NetLevelContent& level) {
  std::string base = level.m_MapPath;
  if (const size_t slash = base.find_last_of("/\\"); slash != std::string::npos) base.erase(0, slash + 1);
  // The folders are gone by now, so a dot in a folder name cannot cut the text short.
  if (const size_t dot = base.rfind('.'); dot != std::string::npos) base.erase(dot);
  char number[16];
  std::snprintf(number, sizeof number, "_%02d", std::max(0, level.m_NetMapNumber));
  return base + number;
}

void MultiplayerGameTypeSettings::Initialise() {
  m_FirstMap.fill(kNoFirstMap);
  // The catalogue of the maps folder is the map list every host starts from.
  m_Levels->EnsureCatalogue();
  m_Levels->CopyCatalogueTo(m_Catalogue);
  CreateTypeMaps(m_Catalogue);
  LoadAll(true);
}

GameTypeMaps* MultiplayerGameTypeSettings::GetTypeMaps(int gameType) const {
  // The combined list sits in the last slot, behind those of types 0 to kTypeCount - 1.
  if (gameType == GameTypeMaps::kAllTypes) return m_TypeMaps[kTypeCount].get();
  if (gameType < 0 || gameType >= kTypeCount) return nullptr;
  return m_TypeMaps[static_cast<size_t>(gameType)].get();
}

void MultiplayerGameTypeSettings::CreateTypeMaps(const NetLevelList& levels) {
  // The lists answer with copies of these levels.
  if (&levels != &m_Catalogue) {
    // Skipped when the caller passes m_Catalogue itself, as Initialise does: clearing it would
    // empty the very list being read.
    m_Catalogue.clear();
    for (const auto& level : levels) m_Catalogue.push_back(std::make_unique<NetLevelContent>(*level));
  }
  // Runs one step past the last type to make the combined list.
  for (int type = 0; type <= kTypeCount; ++type) {
    auto maps = std::make_unique<GameTypeMaps>(type == kTypeCount ? GameTypeMaps::kAllTypes : type);
    maps->AddMaps(levels);
    maps->SelectAll();
    m_TypeMaps[static_cast<size_t>(type)] = std::move(maps);
  }
}

void MultiplayerGameTypeSettings::RebuildAll(const NetLevelList& levels) {
  // Selections survive a rebuild as far as their maps do; lists not created yet are skipped.
  for (auto& maps : m_TypeMaps) {
    if (maps) maps->RebuildMaps(levels);
  }
}

void MultiplayerGameTypeSettings::SelectAll(bool flag) {
  (void)flag;
  for (auto& maps : m_TypeMaps) {
    if (maps) maps->SelectAll();
  }
}

void MultiplayerGameTypeSettings::SaveAll() {
  for (auto& maps : m_TypeMaps) {
    if (maps) maps->SaveSelection();
  }
}

void MultiplayerGameTypeSettings::LoadAll(bool read) {
  for (auto& maps : m_TypeMaps) {
    if (maps) maps->LoadSelection(read);
  }
  // The cached first maps are dropped together with the selections they stood beside.
  m_FirstMap.fill(kNoFirstMap);
}

void MultiplayerGameTypeSettings::GetSelectedMaps(int gameType, std::vector<GameTypeMapEntry>& out) const {
  // Cleared before the lookup, so an unknown game type gives an empty list and not the caller's
  // old entries.
  out.clear();
  if (const GameTypeMaps* maps = GetTypeMaps(gameType)) maps->GetSelected(out);
}

void MultiplayerGameTypeSettings::GetAvailableMaps(int gameType, std::vector<GameTypeMapEntry>& out) const {
  out.clear();
  if (const GameTypeMaps* maps = GetTypeMaps(gameType)) maps->GetAvailable(out);
}

void MultiplayerGameTypeSettings::SetSelectionFromLevels(const NetLevelList& levels) {
  std::vector<GameTypeMapEntry> picked;
  for (const auto& level : levels) picked.push_back({level->m_MapId, level->GetNetGameMode(), level->m_NetMapNumber});
  for (auto& maps : m_TypeMaps) {
    if (!maps) continue;
    std::vector<GameTypeMapEntry> own;
    for (const GameTypeMapEntry& entry : picked) {
      // The combined list takes every picked map, a single type only its own.
      if (maps->GetGameType() == GameTypeMaps::kAllTypes || entry.type == maps->GetGameType()) own.push_back(entry);
    }
    // A type without any map among the levels keeps the selection it had.
    if (!own.empty()) maps->SetSelected(own);
  }
}

const NetLevelContent* MultiplayerGameTypeSettings::FindMapContent(int gameType, int32_t id, int32_t sub) const {
  const GameTypeMaps* maps = GetTypeMaps(gameType);
  if (!maps) return nullptr;
  const GameTypeMapEntry entry = maps->FindMap(id, sub);
  // A negative id marks the entry FindMap returns when nothing matches.
  return entry.id < 0 ? nullptr : TypeMapsFind(m_Catalogue, entry);
}

int MultiplayerGameTypeSettings::GetFirstMapId(int gameType) {
  if (gameType < 0 || gameType >= kTypeCount) return -1;
  int32_t& cached = m_FirstMap[static_cast<size_t>(gameType)];
  if (cached != kNoFirstMap) return cached;
  const GameTypeMaps* maps = GetTypeMaps(gameType);
  // A type out of range and a type without maps both answer -1.
  return maps && !maps->Available().empty() ? maps->Available().front().id : -1;
}

void MultiplayerGameTypeSettings::PickRandomMaps(int gameType, NetLevelList& out, int count) const {
  out.clear();
  const GameTypeMaps* maps = GetTypeMaps(gameType);
  if (!maps || maps->Available().empty()) return;
  const std::vector<GameTypeMapEntry>& available = maps->Available();
  // Maps are drawn with replacement, so one may come up more than once. Rejected draws count too:
  // the limit ends the loop when few or no maps qualify, and the result can then be shorter than
  // count, even empty.
  for (int draws = 0; static_cast<int>(out.size()) < count && draws < kMaxRandomDraws; ++draws) {
    const GameTypeMapEntry& entry = available[static_cast<size_t>(RandomInt(static_cast<int32_t>(available.size())))];
    const NetLevelContent* level = TypeMapsFind(m_Catalogue, entry);
    if (!level) continue;
    const std::string name = TypeMapsLower(level->m_MapPath);
    // Rejects a map whose kind does not suit the type: a path containing "arena" is dropped for
    // type 0 and required for type 4.
    if ((name.find("arena") != std::string::npos) != TypeMapsWantsArena(gameType)) continue;
    // Races with a bit in the game's race mask are not drawn.
    if (KelvoGame::GetRaceMaskBit(level->GetMapBaseName().c_str(), level->m_NetMapNumber) != 0) continue;
    out.push_back(std::make_unique<NetLevelContent>(*level));
  }
}

// Turns a request into the host's level list. Map -3 with random draws maps, -3 without it and -1
// take the stored selection in its order, and any other value names one map. The custom pool, when
// set, goes before all of these.
void MultiplayerGameTypeSettings::ApplyRotation(const RotationRequest& request) {
  NetLevelList list;
  if (m_CustomPool) {
    // The pool is the catalogue itself here: no other map source exists.
    if (request.random) PickRandomMaps(request.gameType, list, request.useCount ? request.count : 100);
  } else if (request.map == -3 && request.random) {
    PickRandomMaps(request.gameType, list, request.count);
    // The drawn maps also become the selection, both of their type and of the combined list.
    SetSelectionFromLevels(list);
  } else if (request.map == -3 || request.map == -1) {
    std::vector<GameTypeMapEntry> selected;
    GetSelectedMaps(request.gameType, selected);
    for (const GameTypeMapEntry& entry : selected) {
      // A selected map that the catalogue does not have is left out of the rotation.
      if (const NetLevelContent* level = TypeMapsFind(m_Catalogue, entry)) {
        list.push_back(std::make_unique<NetLevelContent>(*level));
      }
    }
  } else if (const NetLevelContent* level = FindMapContent(request.gameType, request.map, request.count)) {
    // For a single map request.count is not an amount but the race number that tells apart races
    // with the same map id.
    list.push_back(std::make_unique<NetLevelContent>(*level));
  }
  // These pointers are borrowed from list, which must stay alive until SetFromList has returned.
  std::vector<const NetLevelContent*> levels;
  for (const auto& level : list) levels.push_back(level.get());
  m_Levels->SetFromList(levels);
  // The new rotation starts at its first map.
  m_Levels->SetCurrentIndex(0);
}

void MultiplayerGameTypeSettings::Reload() {
  // The catalogue is refreshed first, as the lists are rebuilt from it and their entries are
  // looked up in it later.
  m_Levels->CopyCatalogueTo(m_Catalogue);
  RebuildAll(m_Catalogue);
}

// ---- the menus' lists ----

void MultiplayerGameTypeSettings::FillMapList(std::vector<GameTypeMapOption>& out) const {
  out.clear();
  const GameTypeMaps* maps = GetTypeMaps(GameTypeMaps::kAllTypes);
  if (!maps) return;
  for (const GameTypeMapEntry& entry : maps->Available()) {
    if (const NetLevelContent* level = TypeMapsFind(m_Catalogue, entry)) {
      const std::string name = EntryName(*level);
      // Shows the untranslated entry name, widened byte by byte, in the order of the available
      // maps.
      out.push_back({std::wstring(name.begin(), name.end()), entry.id, entry.sub});
    }
  }
}

void MultiplayerGameTypeSettings::FillGameTypeList(std::vector<GameTypeMapOption>& out) const {
  out.clear();
  const auto* game = dynamic_cast<const KelvoGame*>(g_pGame);
  for (int type = 0; type < kTypeCount; ++type) {
    // The types the online services offer for a hosted game.
    if (!game || !game->IsContentAvailable(2, type)) continue;
    const std::string key = GetNetGameModeTextKey(type);
    // The option's id field carries the game type here, not a map id. Types without a text key are
    // not listed.
    if (!key.empty()) out.push_back({TranslateKeyWide(key.c_str()), type, 0});
  }
}

void MultiplayerGameTypeSettings::FillMapNames(int gameType, std::vector<GameTypeMapOption>& out) const {
  out.clear();
  const GameTypeMaps* maps = GetTypeMaps(gameType);
  if (!maps) return;
  for (const GameTypeMapEntry& entry : maps->Available()) {
    const NetLevelContent* level = TypeMapsFind(m_Catalogue, entry);
    if (!level) continue;
    std::string title;
    level->GetMapTitleText(title, false);
    out.push_back({TranslateKeyWide(title.c_str()), entry.id, entry.sub});
  }
  // Sorted by the translated title; maps with equal titles, such as several races of one map, keep
  // their order in the list.
  std::stable_sort(out.begin(), out.end(),
                   [](const GameTypeMapOption& a, const GameTypeMapOption& b) { return a.text < b.text; });
}

bool MultiplayerGameTypeSettings::GetMapInfo(std::unique_ptr<NetLevelContent>& out, int gameType, int32_t id,
                                             int32_t sub) const {
  const NetLevelContent* level = FindMapContent(gameType, id, sub);
  // The caller gets a copy of its own, which stays valid after the catalogue is reloaded. When
  // nothing is found, whatever out held before is released.
  out = level ? std::make_unique<NetLevelContent>(*level) : nullptr;
  return out != nullptr;
}

// ---- the menus' face ----

void MultiplayerGameTypeSettings::FillMapEntries(int gameType, std::vector<MultiplayerMapEntry>& out) {
  out.clear();
  const GameTypeMaps* maps = GetTypeMaps(gameType);
  if (!maps) return;
  for (const GameTypeMapEntry& entry : maps->Available()) {
    if (const NetLevelContent* level = TypeMapsFind(m_Catalogue, entry)) {
      out.push_back({EntryName(*level), entry.id, entry.sub});
    }
  }
  // Compares in lower case, so "canyon_01" and "Canyon_02" stand next to each other.
  std::stable_sort(out.begin(), out.end(), [](const MultiplayerMapEntry& a, const MultiplayerMapEntry& b) {
    return TypeMapsLower(a.name) < TypeMapsLower(b.name);
  });
}

void MultiplayerGameTypeSettings::GetMapList(int gameType, std::vector<int32_t>& out) {
  out.clear();
  std::vector<GameTypeMapEntry> selected;
  GetSelectedMaps(gameType, selected);
  // Only the ids are passed on, so a map selected with three of its races appears three times.
  for (const GameTypeMapEntry& entry : selected) out.push_back(entry.id);
}

void MultiplayerGameTypeSettings::BuildRotation(int gameType, int map, int trackNum, bool random, bool useCount) {
  // A host that plays random maps draws them whatever map was chosen.
  if (m_RandomMaps) {
    map = -3;
    random = true;
  }
  // trackNum becomes request.count, the number of random maps or the race number of a single map,
  // and is raised to at least 1 for both uses.
  ApplyRotation({gameType, map, std::max(1, trackNum), random, useCount});
}

void MultiplayerGameTypeSettings::SetRememberedMap(int gameType, int map) {
  // A type out of range is ignored without notice.
  if (gameType >= 0 && gameType < kTypeCount) m_RememberedMap[static_cast<size_t>(gameType)] = map;
}

int MultiplayerGameTypeSettings::GetRememberedMap(int gameType) const {
  return gameType >= 0 && gameType < kTypeCount ? m_RememberedMap[static_cast<size_t>(gameType)] : -2;
}
