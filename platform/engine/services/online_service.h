#pragma once
// The platform's online statistics and achievement services for a machine
// without them: off unless the engine switch "-online [folder]" turns them on,
// and then kept in files of the configuration-script syntax under one folder
// of the write directory.
//
// Off (or marked unavailable by a test), every query answers "unavailable":
// no statistics, no reads, no unlocks. On, each player has a stable 64-bit
// online id made from the profile's file name; a leaderboard keeps one row
// per player (id, name of at most kMaxNameBytes bytes, value, second value)
// and ranks its rows by value, highest first. Reads and unlock requests are
// answered in the next frame (DeliverPending), never inside the request, so a
// listener never hears back while it is still asking. A listener that goes
// away before its answer hears nothing: its base's destructor withdraws it.
//
// Files are replaced atomically; one that does not parse reads as empty, and
// every count and name read from one is bounded.

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#pragma GCC visibility push(default)

namespace engine::online {

inline constexpr const char* kDefaultFolder = "out/Online";
inline constexpr size_t kMaxNameBytes = 24;
inline constexpr size_t kMaxRowsPerBoard = 4096;
inline constexpr size_t kMaxRowsPerRead = 100;
// What a damaged board file is kept aside as, after its own name.
inline constexpr const char* kDamagedSuffix = ".damaged";
inline constexpr size_t kMaxViewsPerWrite = 64;
inline constexpr int32_t kMaxBoardId = 4096;
inline constexpr size_t kMaxUnlockRecords = 16384;
// The one property the game writes: the score, type 2 (a 64-bit integer).
inline constexpr uint32_t kScorePropertyId = 0x2000002C;
inline constexpr uint8_t kScorePropertyType = 2;

// The folder the switch names, as a path under "out/": a relative folder lies
// in the write directory; an absolute one must lie inside it (writeDirectory,
// an operating-system path); a ".." anywhere is refused. Nothing when refused.
std::optional<std::string> ResolveFolder(std::string_view given, const std::string& writeDirectory);

// A name cut to kMaxNameBytes bytes without splitting a UTF-8 character.
std::string BoundName(std::string_view name);

struct StatsProperty {
  uint32_t id = 0;
  uint8_t type = 0;
  int64_t value = 0;
};
struct StatsView {
  int32_t viewId = 0;
  std::vector<StatsProperty> properties;
};
// What the game hands in to write its statistics: one view per leaderboard.
struct StatsWriteRequest {
  uint64_t playerId = 0;
  int32_t reserved = 0;
  int32_t score = 0;
  std::vector<StatsView> views;
};

struct StatsRow {
  uint64_t playerId = 0;
  std::string name;
  int32_t rank = 0;  // 1 for the highest value
  int64_t value = 0;
  int64_t secondValue = 0;
};
struct StatsResultSet {
  int32_t boardId = 0;
  std::vector<StatsRow> rows;
  // How many rows the whole board holds, whatever part of it was delivered.
  int32_t totalRows = 0;
};
using StatsResults = std::vector<StatsResultSet>;

enum class ReadMode : int { kAroundPlayer = 0, kForPlayers = 1 };

// The kinds of the leaderboard screens' row reads (RequestRows).
inline constexpr int kRowsFromRank = 0;
inline constexpr int kRowsAroundPlayer = 1;
inline constexpr int kRowsOfFriends = 2;

struct Date {
  int year = 0;
  int month = 0;
  int day = 0;
  int week = 0;  // week of the year, 0 until the year's first Monday
};

class IStatsReadListener {
 public:
  virtual void OnStatsRead(int readKind, const StatsResults& results) = 0;

 protected:
  IStatsReadListener() = default;
  IStatsReadListener(const IStatsReadListener&) = default;
  IStatsReadListener& operator=(const IStatsReadListener&) = default;
  ~IStatsReadListener();
};

class IAchievementUnlockListener {
 public:
  virtual void OnAchievementUnlockAnswered(int platformId, bool unlocked) = 0;

 protected:
  IAchievementUnlockListener() = default;
  IAchievementUnlockListener(const IAchievementUnlockListener&) = default;
  IAchievementUnlockListener& operator=(const IAchievementUnlockListener&) = default;
  ~IAchievementUnlockListener();
};

}  // namespace engine::online

class COnlineService {
 public:
  using StatsRow = engine::online::StatsRow;
  using Date = engine::online::Date;

  // folder: a path under "out/" (see ResolveFolder).
  void Enable(const std::string& folder);
  void Disable();
  bool IsEnabled() const { return enabled_; }
  const std::string& GetFolder() const { return folder_; }

  static uint64_t PlayerIdFor(std::string_view profileName);
  // The current profile's id; 0 while the service is off or without a profile.
  uint64_t GetLocalPlayerId() const;
  bool IsSamePlayer(uint64_t a, uint64_t b) const { return a != 0 && a == b; }
  bool CanUseStatistics(int user) const;
  bool IsBusy() const { return busy_; }

  // False (and no answer follows) when the service cannot take the read.
  bool RequestRead(int32_t boardId, engine::online::ReadMode mode, uint64_t playerId,
                   const std::vector<uint64_t>& players, int rowCount, engine::online::IStatsReadListener* listener,
                   int readKind);
  // The leaderboard screens' reads of a page of rows, answered through the
  // listener with readKind: kRowsFromRank from a start rank (1 the first row,
  // 0 counts as 1), kRowsAroundPlayer the rows around playerId, kRowsOfFriends
  // every row of the host's friend list (none by default) whatever
  // rowCount asks. The extended read
  // takes one more argument whose meaning is the platform's; the stand-in
  // keeps the last one given.
  bool RequestRows(int32_t boardId, int32_t startRank, uint64_t playerId, int rowCount,
                   engine::online::IStatsReadListener* listener, int readKind);
  bool RequestRowsExtended(int64_t extra, int32_t boardId, int32_t startRank, uint64_t playerId, int rowCount,
                           engine::online::IStatsReadListener* listener, int readKind);
  int64_t GetLastExtendedArgument() const { return lastExtended_; }
  bool WriteStats(const engine::online::StatsWriteRequest& request);
  // The board's rows in rank order.
  std::vector<StatsRow> ReadBoard(int32_t boardId) const;

  bool IsAchievementUnlocked(uint64_t playerId, int platformId) const;
  bool RequestUnlock(uint64_t playerId, int platformId, engine::online::IAchievementUnlockListener* listener);

  // Answers what was asked before this frame; run by the frame loop.
  void DeliverPending();
  void Withdraw(const void* listener);

  uint32_t GetMilliseconds() const;
  Date GetDate() const;

  // Test seams.
  void SetBusy(bool busy) { busy_ = busy; }
  void SetUnavailable(bool unavailable) { unavailable_ = unavailable; }
  void SetNeverAnswers(bool never) { neverAnswers_ = never; }
  void SetClock(std::function<uint32_t()> clock) { clock_ = std::move(clock); }
  void SetDate(std::optional<Date> date) { date_ = date; }
  size_t PendingCount() const { return queue_.size(); }

  void Reset();

 private:
  struct Pending {
    uint64_t frame = 0;
    engine::online::IStatsReadListener* reader = nullptr;
    engine::online::IAchievementUnlockListener* unlocker = nullptr;
    int readKind = 0;
    int platformId = 0;
    uint64_t playerId = 0;
    engine::online::StatsResults results;
  };
  bool Usable() const { return enabled_ && !unavailable_; }
  void Answer(Pending& pending);
  bool CanRead(int32_t boardId, engine::online::IStatsReadListener* listener, int rowCount) const;
  void Queue(engine::online::IStatsReadListener* listener, int readKind, engine::online::StatsResultSet set);

  bool enabled_ = false;
  bool busy_ = false;
  bool unavailable_ = false;
  bool neverAnswers_ = false;
  int64_t lastExtended_ = 0;
  std::string folder_;
  std::function<uint32_t()> clock_;
  std::optional<Date> date_;
  std::deque<Pending> queue_;
  std::deque<Pending> due_;
  // Damaged boards already told of and kept aside, by path.
  mutable std::set<std::string> toldDamaged_;
};

namespace engine {
COnlineService& Online();
}

#pragma GCC visibility pop
