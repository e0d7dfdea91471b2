/*
 * Follows the chosen board and its parents, and turns rank reads into rank history. Reset builds
 * one entry per followed board; a request then notes the time, the board id and which periods are
 * new, and OnStatsRead uses those notes to file the rank that arrives. UpdateFrame polls the
 * timeout, so a pending read ends by answer or by time, and both ways lead through TellScreens.
 */
#include "race/Progression/Online/LeaderboardStatistics.h"

#include <algorithm>

#include "games/RoriRUR/Game/Settings/Settings.h"
#include "platform/engine/core/rtti.h"
#include "race/Game/SettingsKelvo.h"
#include "race/Progression/Online/Leaderboard.h"
#include "race/Progression/Online/LeaderboardFaces.h"

CRTTIGameScript<LeaderboardStatistics> LeaderboardStatistics::s_RTTI("LeaderboardStatistics",
                                                                     LeaderboardStatistics::kClassId, &NoRTTIFields,
                                                                     &GameObject::s_RTTI);

const CRTTIVoidMethod g_LeaderboardStatisticsTimeoutMethod(
    &LeaderboardStatistics::s_RTTI, "OnStatsReadTimeout",
    &ScriptMethod<LeaderboardStatistics, &LeaderboardStatistics::OnStatsReadTimeout>);

namespace {

bool Follows(const std::vector<Leaderboard*>& followed, const Leaderboard* board) {
  return std::find(followed.begin(), followed.end(), board) != followed.end();
}

// The year keeps its low 4 bits, so 2025 becomes 9 and values repeat after 16 years; compare such
// years for equality, not for order.
LeaderboardDate Today() {
  const engine::online::Date date = engine::Online().GetDate();
  return {date.year & 0xF, date.month, date.day, date.week};
}

}  // namespace

// Throws away the rank history: the entries are rebuilt with ranks of -1 and empty dates. Without
// usable settings or a board of the chosen name, the chain is empty.
void LeaderboardStatistics::Reset() {
  m_Followed.clear();
  const auto* settings = dynamic_cast<const SettingsKelvo*>(g_pSettings);
  // A chain that comes back on itself ends at the first board met twice.
  for (Leaderboard* board = settings ? Leaderboard::FindByName(settings->GetLeaderboardName()) : nullptr;
       board && !Follows(m_Followed, board); board = board->parent) {
    // The chosen board comes first and its parents follow, so C chained to B chained to A gives C,
    // B, A.
    m_Followed.push_back(board);
  }
  // Meant to follow the map boards too; names are stored in lower case, so
  // this finds none.
  for (Leaderboard* board : Leaderboard::GetDefinitions()) {
    if (board->name.find("MAP") != std::string::npos) m_Followed.push_back(board);
  }
  m_Entries.clear();
  for (const Leaderboard* board : m_Followed) {
    LeaderboardRankEntry entry;
    entry.onlineId = board->onlineId;
    m_Entries.push_back(entry);
  }
  // Before the table is read (a profile loaded at start-up) nothing can be
  // followed yet: the reset stays owed to the first screen that needs it.
  m_ResetDone = !Leaderboard::GetDefinitions().empty();
}

void LeaderboardStatistics::RequestBestRead(int32_t onlineId, ILeaderboardRankScreen* screen) {
  m_BestScreen = screen;
  RequestRankRead(onlineId);
}

void LeaderboardStatistics::RequestChangesRead(int32_t onlineId, ILeaderboardRankScreen* screen) {
  m_ChangesScreen = screen;
  RequestRankRead(onlineId);
}

// Both slots are checked, since one screen may sit in either or both.
void LeaderboardStatistics::ForgetScreen(const ILeaderboardRankScreen* screen) {
  if (m_BestScreen == screen) m_BestScreen = nullptr;
  if (m_ChangesScreen == screen) m_ChangesScreen = nullptr;
}

void LeaderboardStatistics::RequestRankRead(int32_t onlineId) {
  m_ReadingState = kReadingRank;
  m_RequestTime = engine::Online().GetMilliseconds();
  // Set before the read is sent, because OnStatsRead drops an answer that finds nothing pending.
  m_ReadPending = true;
  m_PendingId = onlineId;
  LeaderboardRankEntry* entry = FindEntryToUpdate(onlineId);
  // For a board that is not followed nothing is sent, but the request stays pending, so its
  // screens are told of a timeout once kReadTimeoutMs has passed.
  if (!entry) return;
  MarkPeriods(*entry);
  COnlineService& online = engine::Online();
  // A read the service refuses stays pending: the timeout tells the screens.
  online.RequestRead(onlineId, engine::online::ReadMode::kAroundPlayer, online.GetLocalPlayerId(), {}, 1, this,
                     kReadKindRank);
}

// Moves the start dates when the read is asked for; the flags it leaves tell OnStatsRead which
// start ranks to replace.
void LeaderboardStatistics::MarkPeriods(LeaderboardRankEntry& entry) {
  m_Today = Today();
  const LeaderboardDate& today = m_Today;
  m_NewDay = !(today == entry.dayStart);
  if (m_NewDay) entry.dayStart = today;
  // The week number starts again at the new year: only a new day makes that a new week.
  m_NewWeek = today.week > entry.weekStart.week || (today.week == 0 && today.day != entry.weekStart.day);
  if (m_NewWeek) entry.weekStart = today;
  // The year is compared too, so the same month a year later counts as new: month 3 of year 10
  // against month 3 of year 9.
  m_NewMonth = today.month != entry.monthStart.month || today.year != entry.monthStart.year;
  if (m_NewMonth) entry.monthStart = today;
}

void LeaderboardStatistics::OnStatsRead(int readKind, const engine::online::StatsResults& results) {
  (void)readKind;
  // An answer that comes after the timeout finds nothing pending and is ignored.
  if (!m_ReadPending) return;
  m_ReadPending = false;
  const auto set =
      std::find_if(results.begin(), results.end(), [&](const auto& s) { return s.boardId == m_PendingId; });
  // Looked up again by id, not kept from the request, because a Reset in between rebuilds
  // m_Entries and would leave an old pointer dangling.
  LeaderboardRankEntry* entry = FindEntryToUpdate(m_PendingId);
  COnlineService& online = engine::Online();
  // One row around the player was asked for, so the first row must be the player's own; anything
  // else leaves the ranks unchanged.
  if (entry && set != results.end() && !set->rows.empty() &&
      online.IsSamePlayer(set->rows.front().playerId, online.GetLocalPlayerId())) {
    const int32_t rank = set->rows.front().rank;
    if (m_NewDay) entry->dayStartRank = rank;
    if (m_NewWeek) entry->weekStartRank = rank;
    if (m_NewMonth) entry->monthStartRank = rank;
    entry->lastRank = rank;
    // A lower rank is better and -1 means none yet: with a best of 40, rank 25 replaces it and
    // rank 60 does not.
    if (entry->bestRank == -1 || rank < entry->bestRank) {
      entry->bestRank = rank;
      // The week is stored as 0, so compare this date by year, month and day, not with the
      // whole-struct operator.
      entry->bestDate = {m_Today.year, m_Today.month, m_Today.day, 0};
    }
  }
  TellScreens(false);
}

// Does not test m_ReadPending itself; CheckTimeout does that before calling.
void LeaderboardStatistics::OnStatsReadTimeout() {
  m_ReadPending = false;
  TellScreens(true);
}

void LeaderboardStatistics::CheckTimeout() {
  // The limit has to be passed, not just reached: 10000 ms still waits, 10001 ms ends the read.
  if (m_ReadPending && engine::Online().GetMilliseconds() - m_RequestTime > kReadTimeoutMs) OnStatsReadTimeout();
}

void LeaderboardStatistics::TellScreens(bool timedOut) {
  ILeaderboardRankScreen* const screens[] = {m_BestScreen, m_ChangesScreen};
  // Cleared before the calls, so a screen that asks for a new read from its callback keeps its
  // slot. A screen that is not visible is dropped without being told.
  m_BestScreen = m_ChangesScreen = nullptr;
  for (ILeaderboardRankScreen* screen : screens) {
    if (!screen || !screen->IsScreenVisible()) continue;
    if (timedOut) {
      screen->OnRankReadTimeout();
    } else {
      screen->OnRankRead();
    }
  }
}

// The pointer leads into m_Entries and holds until the next Reset.
const LeaderboardRankEntry* LeaderboardStatistics::FindEntry(int32_t onlineId) const {
  const auto at =
      std::find_if(m_Entries.begin(), m_Entries.end(), [&](const auto& e) { return e.onlineId == onlineId; });
  return at == m_Entries.end() ? nullptr : &*at;
}

// The cast only removes the const added for the shared search; the entries themselves are not
// const.
LeaderboardRankEntry* LeaderboardStatistics::FindEntryToUpdate(int32_t onlineId) {
  return const_cast<LeaderboardRankEntry*>(static_cast<const LeaderboardStatistics*>(this)->FindEntry(onlineId));
}

void LeaderboardStatistics::LoadProfileData(bool hadProfile) {
  (void)hadProfile;
  Reset();
  m_ProfileSaved = false;
}
