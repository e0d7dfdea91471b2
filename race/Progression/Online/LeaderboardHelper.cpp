/*
 * Copies the rows of a finished read into one of two lists and passes the untouched results on to
 * the registered screens. OnStatsRead does both, replacing the chosen list before any screen is
 * told, so a screen can already use the new rows from its callback. A profile load empties both
 * lists and resets the read state of the board table.
 */
#include "race/Progression/Online/LeaderboardHelper.h"

#include <algorithm>
#include <climits>

#include "platform/engine/core/rtti.h"
#include "race/Progression/Online/Leaderboard.h"

CRTTIGameScript<LeaderboardHelper> LeaderboardHelper::s_RTTI("LeaderboardHelper", LeaderboardHelper::kClassId,
                                                             &NoRTTIFields, &GameObject::s_RTTI);

namespace {

int32_t Narrow(int64_t value) { return static_cast<int32_t>(std::clamp<int64_t>(value, INT_MIN, INT_MAX)); }

// Gives the first set for the board, or null when there is none.
const engine::online::StatsResultSet* FindSet(const engine::online::StatsResults& results, int32_t boardId) {
  const auto set = std::find_if(results.begin(), results.end(), [&](const auto& s) { return s.boardId == boardId; });
  return set == results.end() ? nullptr : &*set;
}

}  // namespace

void LeaderboardRowList::Clear() {
  rows.clear();
  ownRow = -1;
  found = false;
}

// Refuses null and a screen already listed. The pointer is not owned, so a screen must be removed
// before it is destroyed.
bool LeaderboardHelper::AddListener(engine::online::IStatsReadListener* screen) {
  if (!screen || std::find(m_Listeners.begin(), m_Listeners.end(), screen) != m_Listeners.end()) return false;
  m_Listeners.push_back(screen);
  return true;
}

bool LeaderboardHelper::RemoveListener(engine::online::IStatsReadListener* screen) {
  const auto at = std::find(m_Listeners.begin(), m_Listeners.end(), screen);
  if (at == m_Listeners.end()) return false;
  m_Listeners.erase(at);
  return true;
}

void LeaderboardHelper::OnStatsRead(int readKind, const engine::online::StatsResults& results) {
  // An empty result leaves the earlier rows and m_LastRead as they were.
  if (results.empty()) return;
  m_LastReadAroundPlayer = readKind == kReadAroundPlayer;
  LeaderboardRowList& list = m_LastReadAroundPlayer ? m_AroundPlayer : m_General;
  m_LastRead = &list;
  list.Clear();
  // Looks for the first set's own board id, so with results not empty a set is certain to be found
  // and needs no null check.
  const engine::online::StatsResultSet* set = FindSet(results, results.front().boardId);
  const uint64_t local = engine::Online().GetLocalPlayerId();
  for (const engine::online::StatsRow& row : set->rows) {
    auto info = std::make_unique<LeaderboardPlayerInfo>();
    info->playerId = row.playerId;
    // A row's name field holds 24 bytes; nothing past them is the name.
    info->name = engine::online::BoundName(row.name);
    info->rank = row.rank;
    // Held to the 32-bit range although the field is wider: 5000000000 is kept as 2147483647.
    info->value = Narrow(row.value);
    info->secondValue = Narrow(row.secondValue);
    if (m_LastReadAroundPlayer && engine::Online().IsSamePlayer(row.playerId, local)) {
      // Taken before the row is added, so the current size is the index this row is about to get.
      list.ownRow = static_cast<int32_t>(list.rows.size());
      list.found = true;
    }
    list.rows.push_back(std::move(info));
  }
  if (!list.found) return;
  // A screen may leave (or bring another) while it is told: each one still
  // listed is told once, in the order they came.
  const std::vector<engine::online::IStatsReadListener*> told = m_Listeners;
  for (engine::online::IStatsReadListener* screen : told) {
    if (std::find(m_Listeners.begin(), m_Listeners.end(), screen) == m_Listeners.end()) continue;
    screen->OnStatsRead(readKind, results);
  }
}

// m_LastRead is left alone: after a read it still points at its list, which is now empty.
void LeaderboardHelper::ClearRows() {
  m_General.Clear();
  m_AroundPlayer.Clear();
}

void LeaderboardHelper::LoadProfileData(bool hadProfile) {
  (void)hadProfile;
  ClearRows();
  Leaderboard::ResetReadState();
}
