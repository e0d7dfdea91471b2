#pragma once
// The online leaderboards the game knows: one process-wide table read from
// "Data/Leaderboards.scr" at start-up, in script order, whose position gives
// each board its platform id. General boards carry a value the game computes
// from the player's experience and statistics and writes after every race;
// a board may chain to another (a parent) so the rank screens follow both.
//
// The table also remembers, per board, how far the platform's value stood
// above the local one when the player's row was last read, so a write never
// lowers what the platform already shows.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/services/online_service.h"
#include "ui/Widgets/UIData.h"

class Leaderboard : public IUIData {
 public:
  static constexpr const char* kDefinitionsPath = "Data/Leaderboards.scr";
  static constexpr int kRolePlain = 0;
  static constexpr int kRoleChainParent = 1;
  static constexpr int kRoleChainMember = 2;
  static constexpr int kRoleMap = 3;
  static constexpr int kInitialReadRows = 10;
  // The score kind of boards that keep a time (999999 less the hundredths).
  static constexpr int kScoreKindTime = 7;
  // General types and kinds; -1 on every other board.
  enum GeneralType { kTypeXP = 0, kTypeWon = 1, kTypePodium = 2, kTypeStuntPoints = 3 };
  enum GeneralKind { kKindSingle = 0, kKindMulti = 1, kKindBoth = 2 };

  std::string fullMapName;
  std::string name;
  std::string chainName;
  Leaderboard* parent = nullptr;
  std::vector<Leaderboard*> children;
  int32_t onlineId = 0;
  int32_t role = kRolePlain;
  int32_t scoreKind = 0;
  int32_t content = 0;
  int32_t mapNumber = -1;
  int32_t mapIndex = -1;
  int32_t readOffset = 0;
  bool readFlag = false;
  int32_t generalType = -1;
  int32_t generalKind = -1;

  bool IsTimeValue() const { return scoreKind == kScoreKindTime; }

  // ---- the definition table ----
  static bool LoadDefinitions(const char* path = kDefinitionsPath);
  static void ClearDefinitions();
  static void LinkChains();
  static void AssignRoles();
  static const std::vector<Leaderboard*>& GetDefinitions();

  static Leaderboard* FindByName(const std::string& name);
  static Leaderboard* FindById(int32_t onlineId);
  // On the retry the caller's name has its spaces turned into "_".
  static Leaderboard* FindMapLeaderboard(std::string& mapName, bool retried = false);
  static void GetAvailableMaps(std::vector<std::string>& out);
  static void GetMapLeaderboardNames(std::vector<std::string>& out, int mapIndex);
  static void GetGeneralLeaderboards(std::vector<Leaderboard*>& out);
  static int32_t GetGeneralValue(int kind, int type);
  static std::wstring GetTitle(const Leaderboard& entry);

  // ---- the platform ----
  // Each general board's value, raised by its read offset; boards scoring 0
  // are left out (the platform keeps what it has).
  static engine::online::StatsWriteRequest BuildStatsWrite();
  static void RequestInitialRead(engine::online::IStatsReadListener* listener);
  static void ApplyReadOffsets(const engine::online::StatsResults& results);
  static void ResetReadState();
};
