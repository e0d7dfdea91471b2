/*
 * Reads one leaderboard for a list of friends and passes the ranked rows to the screen that asked.
 * The screen sets the friends, index, board name and itself, then ReadStatistics sends the request
 * and starts a timeout. The answer arrives later in OnStatsRead, which stops the timeout, updates
 * the friend being read, adds the rows and calls Finish. Finish lets go of the screen, so it has
 * to be set again before another read can report to it.
 */
#include "race/Progression/Online/KelvoFriendsStatsMan.h"

#include <algorithm>

#include "platform/engine/core/rtti.h"
#include "race/Progression/Online/Leaderboard.h"
#include "race/Progression/Online/LeaderboardFaces.h"

CRTTIGameScript<KelvoFriendsStatsMan> KelvoFriendsStatsMan::s_RTTI("KelvoFriendsStatsMan",
                                                                   KelvoFriendsStatsMan::kClassId, &NoRTTIFields,
                                                                   &GameObject::s_RTTI);

// The timeout is looked up by name, so its string here must stay the same as the one given to
// FindMethod.
const CRTTIVoidMethod g_KelvoFriendsStatsManMethods[] = {
    {&KelvoFriendsStatsMan::s_RTTI, "OnStatsReadTimeout",
     &ScriptMethod<KelvoFriendsStatsMan, &KelvoFriendsStatsMan::OnStatsReadTimeout>},
    {&KelvoFriendsStatsMan::s_RTTI, "ReadStatistics",
     &ScriptMethod<KelvoFriendsStatsMan, &KelvoFriendsStatsMan::ReadStatistics>},
};

void KelvoFriendsStatsMan::ReadStatistics() {
  // With no friend at the index there is nothing to request: the rows already on the screen are
  // sorted and the read ends at once.
  if (!HoldsIndex()) {
    if (m_Screen) m_Screen->SortFriendRows();
    Finish();
    return;
  }
  m_Busy = true;
  const Leaderboard* board = Leaderboard::FindByName(m_LeaderboardName);
  if (!board) return;
  m_LeaderboardId = board->onlineId;
  // The answer is matched to this remembered index, and Finish sets it back to -1.
  m_ReadingFriend = m_FriendIndex;
  std::vector<uint64_t> players;
  for (const KelvoFriendRecord& record : m_Friends) players.push_back(record.playerId);
  COnlineService& online = engine::Online();
  if (!online.RequestRead(m_LeaderboardId, engine::online::ReadMode::kForPlayers, 0, players,
                          static_cast<int>(m_Friends.size()), this, kReadKindFriends)) {
    return;
  }
  // Without an answer the screen would wait for ever.
  if (const CRTTIVoidMethod* timeout = FindMethod("OnStatsReadTimeout")) CallMethodIn(timeout, kReadTimeoutSeconds);
}

void KelvoFriendsStatsMan::OnStatsRead(int readKind, const engine::online::StatsResults& results) {
  // Stopped before the checks below, so even an answer that is then ignored ends the wait.
  if (const CRTTIVoidMethod* timeout = FindMethod("OnStatsReadTimeout")) DisableCallMethod(timeout);
  // After Finish the reading index is -1, so a second answer to the same read is dropped here.
  if (m_ReadingFriend < 0 || !HoldsIndex() || m_ReadingFriend >= static_cast<int>(m_Friends.size())) return;
  const auto set =
      std::find_if(results.begin(), results.end(), [&](const auto& s) { return s.boardId == m_LeaderboardId; });
  if (set != results.end()) {
    KelvoFriendRecord& record = m_Friends[static_cast<size_t>(m_ReadingFriend)];
    // Rank and name are taken only if the first row belongs to the friend being read; otherwise
    // the record keeps what it had.
    if (!set->rows.empty() && engine::Online().IsSamePlayer(set->rows.front().playerId, record.playerId)) {
      record.rank = set->rows.front().rank;
      record.name = engine::online::BoundName(set->rows.front().name);
    }
    m_RowsAdded += AddRows(readKind, *set);
  }
  --m_FriendIndex;
  Finish();
}

int KelvoFriendsStatsMan::AddRows(int readKind, const engine::online::StatsResultSet& set) {
  if (!m_Screen) return 0;
  int added = 0;
  if (readKind == kReadKindFriends) {
    for (const engine::online::StatsRow& row : set.rows) {
      // Rows of rank 0 are neither shown nor counted: ranks 4, 0 and 9 add two rows.
      if (row.rank == 0) continue;
      m_Screen->AddFriendRow(row);
      ++added;
    }
  } else if (readKind == kReadKindOne && !set.rows.empty() && set.rows.front().rank != 0) {
    m_Screen->AddFriendRow(set.rows.front());
    ++added;
  }
  return added;
}

void KelvoFriendsStatsMan::OnStatsReadTimeout() {
  if (m_Screen) m_Screen->OnFriendsReadTimeout();
}

void KelvoFriendsStatsMan::Finish() {
  m_Busy = false;
  m_ReadingFriend = -1;
  ILeaderboardFriendsScreen* screen = m_Screen;
  if (!screen) return;
  // Cleared before the calls below, which go through the local copy, so if one of them leads back
  // into Finish it finds no screen and stops.
  m_Screen = nullptr;
  screen->SetFriendRowCount(m_RowsAdded, m_RowsAdded);
  screen->ResetListPosition();
  screen->RefreshFriends();
  screen->HideLoading();
  screen->FocusFriendList();
  screen->OnFriendRowsReady();
}
