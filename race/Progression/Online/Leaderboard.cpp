/*
 * Keeps the boards in one static table, fills it from a script and answers lookups, titles, scores
 * and platform traffic from it. LoadDefinitions appends the entries, LinkChains then turns chain
 * names into pointers, and AssignRoles derives roles from those pointers, so the three have to run
 * in that order. GetGeneralValue is the shared source of local scores: ApplyReadOffsets measures
 * the platform's lead against it and BuildStatsWrite adds that lead back. Menu screens reach the
 * reads through a small adapter registered during static initialisation.
 */
#include "race/Progression/Online/Leaderboard.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <climits>
#include <memory>
#include <strings.h>
#include <utility>

#include "foundation/ScriptCache.h"
#include "games/GameEngine/LocalisedText.h"
#include "games/RoriRUR/Game/Menu/Screens/MenuLeaderboardLink.h"
#include "race/Game/KelvoGame.h"
#include "race/Progression/Achievements/ExperienceManager.h"
#include "race/Progression/Online/LiveSpaKelvoData.h"
#include "race/Progression/RaceInfo.h"
#include "race/Progression/Stats/KelvoStatisticsManager.h"
#include "race/Progression/Stats/StatisticKeys.h"

namespace {

// One map with its boards grouped under it; content comes from the first board that named the map.
struct LeaderboardMap {
  std::string name;
  int32_t content = 0;
};

// entries owns the boards, while view holds plain pointers to the same boards in the same order.
// Change both together, or the lookups, which walk view, meet destroyed boards.
struct LeaderboardTable {
  std::vector<std::unique_ptr<Leaderboard>> entries;
  std::vector<Leaderboard*> view;
  std::vector<LeaderboardMap> maps;
  int32_t lastAddedMapIndex = -1;
  bool initialReadRequested = false;
};

// Built on first use, so the table exists however early in start-up it is asked for.
LeaderboardTable& Table() {
  static LeaderboardTable table;
  return table;
}

// The position of a word here is stored as the GeneralType or GeneralKind value, so both arrays
// must keep the order of those enums: "PODIUM" sits at 2, which is kTypePodium.
constexpr std::array<const char*, 4> kGeneralTypes = {"XP", "WON", "PODIUM", "STUNT_POINTS"};
constexpr std::array<const char*, 3> kGeneralKinds = {"SINGLE", "MULTI", "SINGL_MULTI"};

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Matches case exactly, so the caller passes the script's word before lowering it; an unknown word
// gives -1.
template <size_t N>
int32_t WordIndex(const std::array<const char*, N>& words, const std::string& word) {
  for (size_t i = 0; i < N; ++i) {
    if (word == words[i]) return static_cast<int32_t>(i);
  }
  return -1;
}

// Ids start at 1: the first board finds an empty table and gets 0 + 1. The returned reference
// survives later appends, because a growing vector moves the owning pointers and not the boards.
Leaderboard& Append(std::unique_ptr<Leaderboard> entry) {
  LeaderboardTable& table = Table();
  entry->onlineId = static_cast<int32_t>(table.entries.size()) + 1;
  table.view.push_back(entry.get());
  table.entries.push_back(std::move(entry));
  return *table.entries.back();
}

// The script words "XP" and "SINGLE" give the name "xpsingle", type 0 and kind 0. A kind outside
// the list leaves generalKind at -1, which keeps the board out of GetGeneralLeaderboards and
// BuildStatsWrite.
void AddGeneral(const ScriptRef& keyword) {
  const std::string type = keyword.GetString(0).c_str();
  const std::string kind = keyword.GetString(1).c_str();
  auto entry = std::make_unique<Leaderboard>();
  entry->name = Lower(type + kind);
  entry->generalType = WordIndex(kGeneralTypes, type);
  entry->generalKind = WordIndex(kGeneralKinds, kind);
  Append(std::move(entry));
}

void AddPlain(const ScriptRef& keyword) {
  auto entry = std::make_unique<Leaderboard>();
  entry->name = Lower(keyword.GetString(0).c_str());
  // Only the parent's name is kept here, so a script may name a parent that it defines further
  // down; LinkChains resolves it later.
  entry->chainName = Lower(keyword.GetString(1).c_str());
  entry->content = keyword.GetInt(2);
  entry->scoreKind = keyword.GetInt(3);
  Append(std::move(entry));
}

// Finds the map without regard to case or adds it, so boards of one map share an index. For a map
// already listed the content argument is ignored.
int32_t MapIndexOf(const std::string& mapName, int32_t content) {
  LeaderboardTable& table = Table();
  for (size_t i = 0; i < table.maps.size(); ++i) {
    if (strcasecmp(table.maps[i].name.c_str(), mapName.c_str()) == 0) return static_cast<int32_t>(i);
  }
  table.maps.push_back({mapName, content});
  table.lastAddedMapIndex = static_cast<int32_t>(table.maps.size()) - 1;
  return table.lastAddedMapIndex;
}

void AddMap(const ScriptRef& keyword) {
  auto entry = std::make_unique<Leaderboard>();
  entry->name = Lower(keyword.GetString(0).c_str());
  entry->content = keyword.GetInt(1);
  entry->scoreKind = keyword.GetInt(2);
  const std::string mapName = keyword.GetString(3).c_str();
  entry->mapNumber = keyword.GetInt(4);
  entry->role = Leaderboard::kRoleMap;
  // The number is padded to two digits: map "Harbor" with number 3 gives "harbor_03", with number
  // 12 "harbor_12". FindMapLeaderboard compares against this lower-case form.
  entry->fullMapName =
      Lower(mapName) + "_" + (entry->mapNumber < 10 ? "0" : "") + std::to_string(entry->mapNumber);
  entry->mapIndex = MapIndexOf(mapName, entry->content);
  Append(std::move(entry));
}

// Gives 0 when the manager is absent or of another type. The unsigned counter is capped before the
// cast: 3000000000 becomes 2147483647 instead of turning negative.
int32_t BoardStatistic(int statistic, uint8_t kind) {
  const auto* statistics = dynamic_cast<const KelvoStatisticsManager*>(g_KelvoManagers.statisticsManager);
  if (!statistics) return 0;
  const uint32_t value = statistics->GetStatistic(statistic, kind);
  return value > static_cast<uint32_t>(INT_MAX) ? INT_MAX : static_cast<int32_t>(value);
}

int32_t Experience(int kind) {
  const auto* experience = dynamic_cast<const ExperienceManager*>(g_KelvoManagers.experienceManager);
  if (!experience) return 0;
  const int64_t single = experience->GetSingleExperience();
  const int64_t multi = experience->GetMultiExperience();
  // Any kind other than single or multi keeps the sum. It is formed in 64 bits and brought into
  // range on return.
  int64_t value = single + multi;
  if (kind == Leaderboard::kKindSingle) value = single;
  if (kind == Leaderboard::kKindMulti) value = multi;
  return static_cast<int32_t>(std::clamp<int64_t>(value, INT_MIN, INT_MAX));
}

// The parameters are 64 bits wide so that two 32-bit values are added without overflow before the
// clamp.
int32_t AddClamped(int64_t a, int64_t b) { return static_cast<int32_t>(std::clamp<int64_t>(a + b, INT_MIN, INT_MAX)); }

bool IsLocalRow(const engine::online::StatsRow& row) {
  return engine::Online().IsSamePlayer(row.playerId, engine::Online().GetLocalPlayerId());
}

// Cuts the name where the marker starts; true when it was there.
bool CutAt(std::string& name, const char* marker) {
  const size_t at = name.find(marker);
  if (at == std::string::npos) return false;
  name.erase(at);
  return true;
}


// What the menu screens reach of the table.
class LeaderboardMenuReads final : public IMenuLeaderboards {
 public:
  void RequestInitialRead(engine::online::IStatsReadListener* listener) override {
    Leaderboard::RequestInitialRead(listener);
  }
  void ApplyReadOffsets(const engine::online::StatsResults& results) override {
    Leaderboard::ApplyReadOffsets(results);
  }
};
LeaderboardMenuReads g_LeaderboardMenuReads;
// The comma expression stores the adapter's address while statics are initialised; the bool exists
// just to give that assignment a place to run.
[[maybe_unused]] const bool kLeaderboardMenuReadsRegistered = (MenuLeaderboards() = &g_LeaderboardMenuReads, true);

}  // namespace

// Appends to whatever the table holds: a second load without ClearDefinitions adds the boards
// again under higher ids. Other keywords are passed over, and false means the script did not load.
bool Leaderboard::LoadDefinitions(const char* path) {
  ScriptRef script = LoadScript(path);
  if (!script) return false;
  for (ScriptRef keyword = script; keyword; keyword = keyword.Next()) {
    if (keyword.IsKeyword("AddGeneralLeaderboard")) {
      AddGeneral(keyword);
    } else if (keyword.IsKeyword("AddLeaderboard")) {
      AddPlain(keyword);
    } else if (keyword.IsKeyword("AddMapLeaderboard")) {
      AddMap(keyword);
    }
  }
  script.Release();
  return true;
}

// Destroys the boards, so pointers taken from GetDefinitions, the Find methods, parent or children
// must not be used afterwards. The view is emptied first and never points at a destroyed board.
void Leaderboard::ClearDefinitions() {
  LeaderboardTable& table = Table();
  table.view.clear();
  while (!table.entries.empty()) table.entries.pop_back();
  table.maps.clear();
  table.lastAddedMapIndex = -1;
  table.initialReadRequested = false;
}

// Both names were lowered on loading, so a plain comparison is enough, and the first board with
// the name wins. Run it once per load: a second run would add the same children again.
void Leaderboard::LinkChains() {
  for (Leaderboard* entry : Table().view) {
    if (entry->chainName.empty()) continue;
    for (Leaderboard* other : Table().view) {
      if (other->name != entry->chainName) continue;
      entry->parent = other;
      other->children.push_back(entry);
      break;
    }
  }
}

// Works from the boards at the end of a chain, those with a parent and no children. With C chained
// to B and B to A, C becomes a member and B a parent, while A keeps its role unless a childless
// board chains to it directly.
void Leaderboard::AssignRoles() {
  for (Leaderboard* entry : Table().view) {
    if (entry->role == kRoleMap || !entry->parent || !entry->children.empty()) continue;
    entry->role = kRoleChainMember;
    entry->parent->role = kRoleChainParent;
  }
}

const std::vector<Leaderboard*>& Leaderboard::GetDefinitions() { return Table().view; }

Leaderboard* Leaderboard::FindByName(const std::string& name) {
  const std::string key = Lower(name);
  for (Leaderboard* entry : Table().view) {
    if (entry->name == key) return entry;
  }
  return nullptr;
}

Leaderboard* Leaderboard::FindById(int32_t onlineId) {
  for (Leaderboard* entry : Table().view) {
    if (entry->onlineId == onlineId) return entry;
  }
  return nullptr;
}

// Tries the name as given, then once more with underscores: "Old Town_03" is looked up as "old
// town_03" and then as "old_town_03". The retried flag ends the recursion after that second pass.
Leaderboard* Leaderboard::FindMapLeaderboard(std::string& mapName, bool retried) {
  const std::string key = Lower(mapName);
  for (Leaderboard* entry : Table().view) {
    if (entry->role == kRoleMap && entry->fullMapName == key) return entry;
  }
  if (retried) return nullptr;
  std::replace(mapName.begin(), mapName.end(), ' ', '_');
  return FindMapLeaderboard(mapName, true);
}

// Maps whose content is not installed are skipped, so a position in out is not necessarily the
// index GetMapLeaderboardNames expects. Names are added to out without clearing it.
void Leaderboard::GetAvailableMaps(std::vector<std::string>& out) {
  for (const LeaderboardMap& map : Table().maps) {
    if (KelvoGame::IsContentInstalled(map.content)) out.push_back(map.name);
  }
}

// Expects an index of 0 or more; -1 is the value boards without a map carry.
void Leaderboard::GetMapLeaderboardNames(std::vector<std::string>& out, int mapIndex) {
  for (const Leaderboard* entry : Table().view) {
    if (entry->mapIndex == mapIndex) out.push_back(entry->fullMapName);
  }
}

void Leaderboard::GetGeneralLeaderboards(std::vector<Leaderboard*>& out) {
  for (Leaderboard* entry : Table().view) {
    if (entry->generalKind != -1) out.push_back(entry);
  }
}

// A kind other than single or multi counts both, and an unknown type, such as the -1 of a board
// that is not general, gives 0.
int32_t Leaderboard::GetGeneralValue(int kind, int type) {
  uint8_t player = kStatisticAll;
  if (kind == kKindSingle) player = kSinglePlayer;
  if (kind == kKindMulti) player = kMultiPlayer;
  switch (type) {
    case kTypeXP:
      return Experience(kind);
    case kTypeWon:
      return BoardStatistic(STAT_RACES_WON, player);
    case kTypePodium:
      // A podium is a third, second or first place: 4 thirds, 3 seconds and 5 wins make 7, then
      // 12. Each addition clamps, so large counters stop at INT_MAX.
      return AddClamped(AddClamped(BoardStatistic(STAT_RACES_THIRD, player), BoardStatistic(STAT_RACES_SECOND, player)),
                        BoardStatistic(STAT_RACES_WON, player));
    case kTypeStuntPoints:
      return BoardStatistic(STAT_STUNT_POINTS, player);
    default:
      return 0;
  }
}

// Names without "map" are translated directly as a key. For the others the title is made of the
// mode, if a marker is found, and the show name of the race matching the rest; with neither it
// stays empty.
std::wstring Leaderboard::GetTitle(const Leaderboard& entry) {
  if (entry.name.find("map") == std::string::npos) return TranslateKey(("&" + entry.name + "&").c_str()).c_str();
  std::string rest = entry.fullMapName;
  std::wstring title;
  // The cut drops the marker and all that follows it, number included: "harbor_bm_03" leaves
  // "harbor", whereas "harbor_03" keeps its number. What remains must equal a race name in lower
  // case.
  if (CutAt(rest, "_bm")) title += TranslateKey("&BOOST MADNESS&").c_str();
  if (CutAt(rest, "_sch")) title += TranslateKey("&StuntChallenge&").c_str();
  IKelvoLogicRecord* logic = KelvoGame::GetKelvoLogic();
  for (int i = 0; logic && i < logic->GetRaceCount(); ++i) {
    const RaceInfo* race = logic->GetRace(i);
    if (!race || Lower(race->GetName()) != rest) continue;
    if (!title.empty()) title += L" - ";
    // Our race scripts write the show name as its key already.
    const std::string key = race->m_ShowName.starts_with('&') ? race->m_ShowName : "&" + race->m_ShowName + "&";
    title += TranslateKey(key.c_str()).c_str();
    break;
  }
  return title;
}

engine::online::StatsWriteRequest Leaderboard::BuildStatsWrite() {
  engine::online::StatsWriteRequest request;
  request.playerId = engine::Online().GetLocalPlayerId();
  for (const Leaderboard* entry : Table().view) {
    if (entry->generalKind == -1 || entry->onlineId < 0) continue;
    // The request is reused from board to board, so the score has to be set before the board is
    // added. A local value of 120 with a read offset of 30 goes out as 150.
    request.score = AddClamped(GetGeneralValue(entry->generalKind, entry->generalType), entry->readOffset);
    CLiveSpaKelvoData::Instance().AddScoreToView(request, entry->onlineId);
  }
  return request;
}

// Asks for one board per call, the first in table order not yet read. ApplyReadOffsets marks that
// board and clears the request flag, so the next call moves on to the following one.
void Leaderboard::RequestInitialRead(engine::online::IStatsReadListener* listener) {
  COnlineService& online = engine::Online();
  LeaderboardTable& table = Table();
  if (online.IsBusy() || !online.CanUseStatistics(1) || table.initialReadRequested) return;
  const auto unread =
      std::find_if(table.view.begin(), table.view.end(), [](const Leaderboard* e) { return !e->readFlag; });
  if (unread == table.view.end()) return;
  // A read the service refused is asked again on a later call.
  table.initialReadRequested = online.RequestRead((*unread)->onlineId, engine::online::ReadMode::kAroundPlayer,
                                                  online.GetLocalPlayerId(), {}, kInitialReadRows, listener, 1);
}

void Leaderboard::ApplyReadOffsets(const engine::online::StatsResults& results) {
  for (const engine::online::StatsResultSet& set : results) {
    Leaderboard* entry = FindById(set.boardId);
    if (!entry) continue;
    const auto own = std::find_if(set.rows.begin(), set.rows.end(), IsLocalRow);
    // Held in 64 bits so that negating it below cannot overflow.
    const int64_t local = GetGeneralValue(entry->generalKind, entry->generalType);
    // With 500 on the platform and 420 locally the offset is 80; with 500 or more locally, or no
    // row of the player, it is 0.
    entry->readOffset = own != set.rows.end() && own->value > local ? AddClamped(own->value, -local) : 0;
    // Set even when the player has no row, otherwise RequestInitialRead would pick the same board
    // again.
    entry->readFlag = true;
  }
  Table().initialReadRequested = false;
}

// Offsets belong to the player whose rows were read, so a profile load drops them and lets the
// reads start over.
void Leaderboard::ResetReadState() {
  for (Leaderboard* entry : Table().view) {
    entry->readOffset = 0;
    entry->readFlag = false;
  }
  Table().initialReadRequested = false;
}
