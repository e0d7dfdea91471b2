/*
 * Keeps score boards and achievement unlocks as files under one folder and answers read and unlock
 * requests later, as a remote service would. A read takes its rows when it is asked for, while an
 * unlock touches its file only when it is answered; both wait in one queue, stamped with the frame
 * they were asked in. DeliverPending has to be called as frames advance, since nothing else here
 * empties the queue by answering. Writes to boards are done at once, inside the call. A listener
 * that is destroyed withdraws itself, so a waiting entry may outlive its asker.
 */
#include "platform/engine/services/online_service.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <filesystem>

#include "platform/engine/core/frame_loop.h"
#include "platform/engine/services/live_spa_data.h"
#include "platform/engine/services/online_store.h"
#include "platform/engine/services/profile_service.h"
#include "platform/engine/services/profile_store.h"
#include "platform/engine/services/tools.h"
#include "platform/filesystem/crash_log.h"
#include "platform/filesystem/fs.h"

namespace engine::online {

namespace {

// Compares whole path components, so "a/../b" is caught while a name such as "a..b" passes.
bool HasParentStep(const std::filesystem::path& path) {
  return std::any_of(path.begin(), path.end(), [](const std::filesystem::path& part) { return part == ".."; });
}

// The title's place for an achievement on the service, -1 when the title
// lists no such achievement (or one of a pack that is not installed). A
// title that gave no table has every id.
int TitleAchievementPosition(int platformId) {
  const ILiveSpaGameData* title = engine::TitleData();
  if (!title) return 0;
  const int position = title->GetAchievementPosition(platformId);
  // The position has to lead back to the same id; a position that is in range but belongs to
  // another achievement counts as not listed.
  const bool listed = position >= 0 && position < title->GetAchievementCount() &&
                      title->GetAchievementPlatformId(position) == platformId;
  return listed ? position : -1;
}

}  // namespace

// Turns a folder name into a path under "out/", or into nothing when it would lead elsewhere.
// "Saves\Online" becomes "out/Saves/Online". With the write directory "/data", "/data/a/b" becomes
// "out/a/b", "/data" itself becomes "out", and "/other" is refused.
std::optional<std::string> ResolveFolder(std::string_view given, const std::string& writeDirectory) {
  std::string text(given);
  std::replace(text.begin(), text.end(), '\\', '/');
  const std::filesystem::path path(text);
  // Parent steps are looked for before normalizing, which would fold "a/../b" into "b" and hide
  // them.
  if (text.empty() || HasParentStep(path)) return std::nullopt;
  if (!path.is_absolute()) return "out/" + path.lexically_normal().generic_string();
  if (writeDirectory.empty()) return std::nullopt;
  const std::filesystem::path root = std::filesystem::path(writeDirectory).lexically_normal();
  const std::filesystem::path inside = path.lexically_normal().lexically_relative(root);
  // A folder outside the root comes back either empty or with a leading "..", as "/other" against
  // "/data" gives "../other", so both forms mean refusal.
  if (inside.empty() || HasParentStep(inside)) return std::nullopt;
  const std::string rest = inside.generic_string();
  return rest == "." ? std::string("out") : "out/" + rest;
}

std::string BoundName(std::string_view name) {
  if (name.size() <= kMaxNameBytes) return std::string(name);
  // name[cut] is the first byte left out; the size check above guarantees that it exists. If it
  // continues a character, the cut moves back to that character's first byte and the whole
  // character is dropped, so the result can be shorter than the limit.
  size_t cut = kMaxNameBytes;
  // Back up over continuation bytes so no character is left half written.
  while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
  return std::string(name.substr(0, cut));
}

// Runs while the base part is destroyed, so a listener of whatever derived class drops out of the
// queues without having to remember to.
IStatsReadListener::~IStatsReadListener() { engine::Online().Withdraw(this); }

IAchievementUnlockListener::~IAchievementUnlockListener() { engine::Online().Withdraw(this); }

}  // namespace engine::online

namespace {

using engine::online::StatsResults;
using engine::online::StatsRow;

// Around a player: a window of rowCount rows that holds the player's row,
// centred on it where the board allows; a player without a row gets none.
std::vector<StatsRow> RowsAround(const std::vector<StatsRow>& board, uint64_t playerId, size_t rowCount) {
  const auto own = std::find_if(board.begin(), board.end(), [&](const StatsRow& r) { return r.playerId == playerId; });
  if (own == board.end() || rowCount == 0) return {};
  const size_t index = static_cast<size_t>(own - board.begin());
  // The test comes before the subtraction because size_t cannot go below zero: index 1 with 10
  // rows starts at 0.
  size_t first = index >= rowCount / 2 ? index - rowCount / 2 : 0;
  // Near the end the window slides back to stay full. On a board of 100 with 10 rows, index 50
  // gives 45 to 54, while index 97 would start at 92 and is moved to 90.
  if (first + rowCount > board.size()) first = board.size() > rowCount ? board.size() - rowCount : 0;
  const size_t last = std::min(board.size(), first + rowCount);
  return {board.begin() + static_cast<ptrdiff_t>(first), board.begin() + static_cast<ptrdiff_t>(last)};
}

// Rows come out in board order, whatever the order of the players, and a player without a row is
// simply absent. With too small a rowCount it is the later rows that are lost.
std::vector<StatsRow> RowsOf(const std::vector<StatsRow>& board, const std::vector<uint64_t>& players, size_t rowCount) {
  std::vector<StatsRow> rows;
  for (const StatsRow& row : board) {
    if (rows.size() >= rowCount) break;
    if (std::find(players.begin(), players.end(), row.playerId) != players.end()) rows.push_back(row);
  }
  return rows;
}

// The week of the year as the C library counts it with Monday first.
int WeekOfYear(const std::tm& local) { return (local.tm_yday + 7 - (local.tm_wday + 6) % 7) / 7; }

}  // namespace

void COnlineService::Enable(const std::string& folder) {
  enabled_ = true;
  folder_ = folder;
}

// Requests still queued are dropped without telling their listeners.
void COnlineService::Disable() {
  enabled_ = false;
  folder_.clear();
  queue_.clear();
}

uint64_t COnlineService::PlayerIdFor(std::string_view profileName) {
  // FNV-1a over the lower-cased name: the same profile keeps its id across
  // runs, whatever case its file name was typed in.
  uint64_t hash = 0xcbf29ce484222325ull;
  for (char c : profileName) {
    const unsigned char lower = static_cast<unsigned char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    // Stored rows and unlocks are keyed by this id, so a change to the hash or to the case folding
    // would cut players off from what they have saved.
    hash = (hash ^ lower) * 0x100000001b3ull;
  }
  // Zero is kept to mean "no player": writes and unlocks refuse it, and Answer uses it to tell
  // reads from unlocks.
  return hash == 0 ? 1 : hash;
}

uint64_t COnlineService::GetLocalPlayerId() const {
  const std::string& name = engine::Profiles().GetProfileFileName();
  if (!Usable() || name.empty()) return 0;
  return PlayerIdFor(name);
}

bool COnlineService::CanUseStatistics(int user) const { return Usable() && user >= 0; }

// The common gate for reads. Demanding a positive rowCount here is what lets the callers cast it
// to size_t without a negative turning into a huge number.
bool COnlineService::CanRead(int32_t boardId, engine::online::IStatsReadListener* listener, int rowCount) const {
  return Usable() && !busy_ && listener && boardId > 0 && boardId <= engine::online::kMaxBoardId && rowCount > 0;
}

// The rows are stored with the request, so a write made before the answer does not change what the
// listener gets. No player id is set, which is how Answer knows this entry as a read.
void COnlineService::Queue(engine::online::IStatsReadListener* listener, int readKind,
                           engine::online::StatsResultSet set) {
  Pending pending;
  pending.frame = engine::FrameLoop().GetFrameCount();
  pending.reader = listener;
  pending.readKind = readKind;
  pending.results.push_back(std::move(set));
  queue_.push_back(std::move(pending));
}

bool COnlineService::RequestRead(int32_t boardId, engine::online::ReadMode mode, uint64_t playerId,
                                 const std::vector<uint64_t>& players, int rowCount,
                                 engine::online::IStatsReadListener* listener, int readKind) {
  if (!CanRead(boardId, listener, rowCount)) return false;
  const size_t rows = std::min(static_cast<size_t>(rowCount), engine::online::kMaxRowsPerRead);
  // The request is accepted but never queued, so the caller sees success and its listener hears
  // nothing.
  if (neverAnswers_) return true;
  const std::vector<StatsRow> board = ReadBoard(boardId);
  // The last value is the size of the whole board, not the number of rows handed back.
  Queue(listener, readKind,
        {boardId,
         mode == engine::online::ReadMode::kAroundPlayer ? RowsAround(board, playerId, rows)
                                                         : RowsOf(board, players, rows),
         static_cast<int32_t>(board.size())});
  return true;
}

bool COnlineService::RequestRows(int32_t boardId, int32_t startRank, uint64_t playerId, int rowCount,
                                 engine::online::IStatsReadListener* listener, int readKind) {
  if (!CanRead(boardId, listener, rowCount) || readKind < engine::online::kRowsFromRank ||
      readKind > engine::online::kRowsOfFriends) {
    return false;
  }
  const size_t rows = std::min(static_cast<size_t>(rowCount), engine::online::kMaxRowsPerRead);
  if (neverAnswers_) return true;
  const std::vector<StatsRow> board = ReadBoard(boardId);
  engine::online::StatsResultSet set{boardId, {}, static_cast<int32_t>(board.size())};
  if (readKind == engine::online::kRowsFromRank) {
    // Ranks count from 1 and indices from 0: startRank 21 with 10 rows on a board of 25 gives
    // indices 20 to 24. A rank of 1 or less starts at the top, and one past the end still gets an
    // answer, with no rows.
    const size_t first = startRank > 1 ? static_cast<size_t>(startRank) - 1 : 0;
    if (first < board.size()) {
      const size_t last = std::min(board.size(), first + rows);
      set.rows.assign(board.begin() + static_cast<ptrdiff_t>(first), board.begin() + static_cast<ptrdiff_t>(last));
    }
  } else if (readKind == engine::online::kRowsAroundPlayer) {
    set.rows = RowsAround(board, playerId, rows);
  } else {
    int count = 0;
    // Called twice: first without a buffer to learn the count, then to fill a list of that size.
    engine::ProfileService().GetFriends(nullptr, count);
    std::vector<engine::live::Friend> friends(static_cast<size_t>(std::max(count, 0)));
    engine::ProfileService().GetFriends(friends.data(), count);
    std::vector<uint64_t> players;
    for (const engine::live::Friend& record : friends) players.push_back(record.playerId);
    // A friends read brings every friend's row: the screens page them.
    set.rows = RowsOf(board, players, engine::online::kMaxRowsPerRead);
  }
  Queue(listener, readKind, std::move(set));
  return true;
}

bool COnlineService::RequestRowsExtended(int64_t extra, int32_t boardId, int32_t startRank, uint64_t playerId,
                                         int rowCount, engine::online::IStatsReadListener* listener, int readKind) {
  if (!CanRead(boardId, listener, rowCount)) return false;
  // Recorded only after the common checks pass; it has no influence on which rows are read.
  lastExtended_ = extra;
  return RequestRows(boardId, startRank, playerId, rowCount, listener, readKind);
}

bool COnlineService::WriteStats(const engine::online::StatsWriteRequest& request) {
  if (!Usable() || busy_ || request.playerId == 0) return false;
  const std::string name = engine::online::BoundName(engine::Profiles().GetProfileFileName());
  // Starts true because a skipped view is not a failure; only a failed save turns the result
  // false.
  bool written = true;
  const size_t views = std::min(request.views.size(), engine::online::kMaxViewsPerWrite);
  for (size_t v = 0; v < views; ++v) {
    const engine::online::StatsView& view = request.views[v];
    if (view.viewId <= 0 || view.viewId > engine::online::kMaxBoardId) continue;
    const auto score = std::find_if(view.properties.begin(), view.properties.end(), [](const auto& p) {
      return p.id == engine::online::kScorePropertyId && p.type == engine::online::kScorePropertyType;
    });
    if (score == view.properties.end()) continue;
    std::vector<StatsRow> board = ReadBoard(view.viewId);
    auto own = std::find_if(board.begin(), board.end(), [&](const StatsRow& r) { return r.playerId == request.playerId; });
    if (own == board.end()) {
      board.push_back({request.playerId, name, 0, score->value, 0});
    } else {
      // A board keeps a player's best: a lower total (a profile started
      // again, another machine's) never takes it down.
      own->name = name;
      // With 500 stored, a write of 300 leaves 500, and one of 700 replaces it.
      own->value = std::max(own->value, score->value);
    }
    // Ranking has to come before trimming, which takes the end of the list for the lowest rows.
    engine::online::store::RankRows(board);
    // Past the bound the lowest rows go, never the writer's own.
    while (board.size() > engine::online::kMaxRowsPerBoard) {
      auto last = board.end() - 1;
      // When the writer is last, the row just above goes instead, so a new player always finds a
      // place on a full board.
      if (last->playerId == request.playerId) --last;
      board.erase(last);
    }
    // Ranked again because a row removed from above the writer would leave a gap in the ranks.
    engine::online::store::RankRows(board);
    // SaveBoard stands left of && so that it runs even after an earlier board failed to save.
    written = engine::online::store::SaveBoard(engine::online::store::BoardPath(folder_, view.viewId), board) && written;
  }
  return written;
}

std::vector<StatsRow> COnlineService::ReadBoard(int32_t boardId) const {
  if (folder_.empty()) return {};
  const std::string path = engine::online::store::BoardPath(folder_, boardId);
  bool damaged = false;
  std::vector<StatsRow> rows = engine::online::store::LoadBoard(path, &damaged);
  // The insert happens only for a damaged file and succeeds once per path, so later reads of that
  // path neither warn nor copy again until Reset empties the set.
  if (damaged && toldDamaged_.insert(path).second) {
    // Told once, and the file as it was kept aside before a write replaces
    // it with the rows that could be read.
    const std::string aside = path + engine::online::kDamagedSuffix;
    const bool kept = fs::copy(path, aside, 1 << 16);
    CrashLogWarning("[Online] board file %s is damaged; %zu good rows are kept, %s\n", path.c_str(), rows.size(),
                    kept ? ("the file kept aside as " + aside).c_str() : "the file could not be kept aside");
  }
  return rows;
}

bool COnlineService::IsAchievementUnlocked(uint64_t playerId, int platformId) const {
  if (!Usable() || playerId == 0) return false;
  const auto records = engine::online::store::LoadUnlocks(engine::online::store::AchievementsPath(folder_));
  return std::find(records.begin(), records.end(), engine::online::store::UnlockRecord{playerId, platformId}) !=
         records.end();
}

// Only queues the unlock; a new one does not show in IsAchievementUnlocked until DeliverPending
// has answered it. Unlike a read, it may come without a listener.
bool COnlineService::RequestUnlock(uint64_t playerId, int platformId,
                                   engine::online::IAchievementUnlockListener* listener) {
  if (!Usable() || busy_ || playerId == 0 || engine::online::TitleAchievementPosition(platformId) < 0) return false;
  if (neverAnswers_) return true;
  Pending pending;
  pending.frame = engine::FrameLoop().GetFrameCount();
  pending.unlocker = listener;
  pending.playerId = playerId;
  pending.platformId = platformId;
  queue_.push_back(std::move(pending));
  return true;
}

void COnlineService::Answer(Pending& pending) {
  if (pending.playerId != 0) {
    // The service records the unlock whether or not its asker still listens.
    const std::string path = engine::online::store::AchievementsPath(folder_);
    auto records = engine::online::store::LoadUnlocks(path);
    const engine::online::store::UnlockRecord record{pending.playerId, pending.platformId};
    bool unlocked = std::find(records.begin(), records.end(), record) != records.end();
    // An achievement already recorded is answered as unlocked without another write; a new one is
    // refused once the list is full, and otherwise counts only if the save succeeds.
    if (!unlocked && records.size() < engine::online::kMaxUnlockRecords) {
      records.push_back(record);
      unlocked = engine::online::store::SaveUnlocks(path, records);
      // What the platform would show the player, by the title's own text key.
      const ILiveSpaGameData* title = engine::TitleData();
      const int position = engine::online::TitleAchievementPosition(pending.platformId);
      if (unlocked && title && position >= 0) {
        CrashLog("[Online] achievement %d unlocked: %s\n", pending.platformId,
                 title->GetAchievementNameKey(position).c_str());
      }
    }
    if (pending.unlocker) pending.unlocker->OnAchievementUnlockAnswered(pending.platformId, unlocked);
    return;
  }
  if (pending.reader) pending.reader->OnStatsRead(pending.readKind, pending.results);
}

void COnlineService::DeliverPending() {
  const uint64_t frame = engine::FrameLoop().GetFrameCount();
  // Asked in this frame waits for the next; what a listener asks while it is
  // told joins the queue behind.
  while (!queue_.empty() && queue_.front().frame < frame) {
    due_.push_back(std::move(queue_.front()));
    queue_.pop_front();
  }
  while (!due_.empty()) {
    // Taken off the list before the answer, so a listener that asks, withdraws or disables from
    // its callback does not disturb the entry being handled.
    Pending pending = std::move(due_.front());
    due_.pop_front();
    // Tested for each entry because a listener may disable the service midway; Disable clears
    // queue_ but not due_, and the rest of due_ is then discarded here.
    if (enabled_) Answer(pending);
  }
}

// Clears the pointers but keeps the entries, so an unlock is still recorded after its asker is
// gone. Matching is by address, so the pointer passed must be that of the listener base, as the
// destructors pass it.
void COnlineService::Withdraw(const void* listener) {
  for (std::deque<Pending>* list : {&queue_, &due_}) {
    for (Pending& pending : *list) {
      if (pending.reader == listener) pending.reader = nullptr;
      if (pending.unlocker == listener) pending.unlocker = nullptr;
    }
  }
}

uint32_t COnlineService::GetMilliseconds() const {
  if (clock_) return clock_();
  // The 32-bit value wraps after about 49.7 days, so times should be compared by unsigned
  // difference, not by which is larger.
  return static_cast<uint32_t>(std::llround(engine::Tools().GetTime() * 1000.0));
}

COnlineService::Date COnlineService::GetDate() const {
  if (date_) return *date_;
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // The C library counts years from 1900 and months from 0. Days before the first Monday fall in
  // week 0: when January 1 is a Thursday, the 1st gives (0 + 7 - 3) / 7 = 0 and Monday the 5th
  // gives (4 + 7 - 0) / 7 = 1.
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, WeekOfYear(local)};
}

// Assigning a fresh object also drops the folder, waiting requests and any replaced clock or date,
// so the service must be enabled again.
void COnlineService::Reset() { *this = COnlineService(); }

namespace engine {

COnlineService& Online() {
  static COnlineService service;
  return service;
}

}  // namespace engine
