#pragma once
// The player's statistics: values under statistic keys, updated through the
// masks of "Data/Logic/Statistic_Masks.scr", and their store in the signed-in
// player's profile as the "St" blob (base-game races and totals) and the
// "StX" blob (races of content packs, kept as read while no pack is
// installed). The game object makes the one manager; the race modes report
// by statistic name.

#include <map>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/Object/GameObject.h"
#include "race/Game/KelvoGame.h"
#include "race/GameModes/RaceModeFaces.h"
#include "race/Progression/Stats/StatisticKeys.h"

struct RankingPointsReference {
  std::string map, mode, mutator;
  int32_t points = 0;
};

class KelvoStatisticsManager : public GameObject, public IRaceStatistics, public IKelvoProfileData {
 public:
  static constexpr int kClassId = 0x28153;
  static constexpr const char* kBaseBlob = "St";
  static constexpr const char* kContentBlob = "StX";
  // What a damaged blob is kept aside as: its name with this added.
  static constexpr const char* kDamagedBlobSuffix = "_Damaged";
  static CRTTIGameScript<KelvoStatisticsManager> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void OnCreate() override;
  void OnDestroy() override;

  // ---- values ----
  // The key is named exactly: no mask is applied.
  uint32_t GetMapStatistic(int statistic, const std::string& map, uint8_t mode, uint8_t kind) const;
  uint32_t GetStatistic(int statistic, uint8_t kind) const;
  // Without masks (the loader's path) the reported key is set as it is.
  void UpdateMapStatistic(uint32_t value, int statistic, const std::string& map, uint8_t mode, uint8_t kind,
                          bool useMasks);
  void UpdateModeStatistic(uint32_t value, int statistic, uint8_t mode, uint8_t kind);
  void UpdateStatistic(uint32_t value, int statistic);
  void LoadMasks();
  void LoadRankingPointsReference();
  const std::map<StatisticKey, uint32_t>& GetValues() const { return m_Values; }

  // ---- the profile ----
  virtual void BindToCurrentPlayer();
  virtual bool IsBound() const { return m_Bound; }
  virtual bool IsCurrentPlayer() const;
  virtual void Load();
  // Has the settings write the profile when the statistics changed.
  virtual void Commit();
  virtual void Save();
  void BuildKeyList();
  const std::vector<StatisticKey>& GetStoredKeys() const { return m_StoredKeys; }
  bool IsClean() const { return m_Clean; }
  // Whether the key's values belong in "StX".
  static bool IsContentKey(StatisticKey key);

  // ---- the race modes' reports, by name ----
  float GetStatistic(const char* name) const override;
  void AddStatistic(const char* name, float amount) override;
  void SetStatistic(const char* name, float value) override;
  void SetMapStatistic(const std::string& map, int mode, const char* name, float value) override;
  void AddMutatorMapStatistic(const std::string& map, int mode, const std::string& mutatorKey, const char* name,
                              float amount) override;
  float GetMapStatistic(const std::string& map, int mode, const char* name) const override;
  void CommitStatistics() override { Commit(); }

  // ---- the game's profile steps ----
  void LoadProfileData(bool hadProfile) override;
  void SaveProfileData() override;

 private:
  // The stored keys and the bytes each value takes, in blob order.
  struct StatisticLayout {
    std::vector<StatisticKey> keys;
    std::vector<int16_t> sizes;
  };
  // The layout of the first `races` races and the first `masks` masks
  // (all of them when `masks` is past the end).
  StatisticLayout MakeLayout(size_t races, size_t masks = SIZE_MAX) const;
  static size_t BlobSize(const StatisticLayout& layout, bool content, size_t races);
  bool FindLayoutOfRaces(const StatisticLayout& all, size_t masks, bool content, size_t bytes,
                         StatisticLayout& layout) const;
  bool FindStoredLayout(bool content, size_t bytes, StatisticLayout& layout) const;
  void ReadBlobValues(const StatisticLayout& layout, bool content, const std::vector<uint8_t>& bytes);
  void RunStatisticHook(int statistic);
  void KeepDamagedBlobAside(const char* name, const std::vector<uint8_t>& bytes);
  // A race result goes under the race's map, mode and kind of play; events
  // within a race under the totals.
  void ReportByName(const char* name, uint32_t value);
  static std::string CurrentPlayerName();

  std::map<StatisticKey, uint32_t> m_Values;
  std::vector<StatisticMask> m_Masks;
  std::vector<RankingPointsReference> m_RankingPoints;
  bool m_Bound = false;
  bool m_Clean = false;
  std::string m_PlayerName = "!_Unknown_!";
  std::vector<StatisticKey> m_StoredKeys;
  std::vector<int16_t> m_StoredSizes;
  std::vector<uint8_t> m_KeptContentBlob;
  size_t m_KeyListRaceCount = 0;
  bool m_KeyListBuilt = false;
};
