#pragma once
// The files behind the online service: one per leaderboard and one of the
// unlocked achievements, each in the configuration-script syntax.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/services/online_service.h"

namespace engine::online::store {

std::string BoardPath(const std::string& folder, int32_t boardId);
std::string AchievementsPath(const std::string& folder);

// Rows in rank order, ranks numbered from 1; a missing file gives none, a
// damaged one its good rows, with `damaged` set.
std::vector<StatsRow> LoadBoard(const std::string& path, bool* damaged = nullptr);
bool SaveBoard(const std::string& path, const std::vector<StatsRow>& rows);
// Sorts by value, highest first (equal values keep their order), and numbers the ranks.
void RankRows(std::vector<StatsRow>& rows);

using UnlockRecord = std::pair<uint64_t, int>;  // player id, platform id
std::vector<UnlockRecord> LoadUnlocks(const std::string& path);
bool SaveUnlocks(const std::string& path, const std::vector<UnlockRecord>& records);

// The registered accounts: name and password verifier, in file order; a
// missing or unreadable file gives none.
struct AccountRecord {
  std::string name;
  std::string verifier;
};
std::string AccountsPath(const std::string& folder);
std::vector<AccountRecord> LoadAccounts(const std::string& path, size_t maxRecords);
bool SaveAccounts(const std::string& path, const std::vector<AccountRecord>& records);

}  // namespace engine::online::store
