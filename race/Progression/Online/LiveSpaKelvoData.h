#pragma once
// The title's data on the platform's achievement and statistics service:
// the fifteen achievements in the platform's order, with their text keys,
// and the score property every statistics write carries.

#include "platform/engine/services/live_spa_data.h"

class CLiveSpaKelvoData : public ILiveSpaGameData {
 public:
  static constexpr int kTableSize = 15;
  static constexpr const char* kUnknownKey = "Unknown";
  static constexpr uint32_t kMacroregionContextId = 0x10000018;
  static constexpr uint32_t kMicroregionContextId = 0x10000019;

  static CLiveSpaKelvoData& Instance();

  std::string GetAchievementNameKey(int position) const override;
  std::string GetAchievementDescriptionKey(int position) const override;
  std::string GetAchievementUnlockedKey(int position) const override;
  // 0 for 126 and for any id the table lacks.
  int GetAchievementPosition(int platformId) const override;
  int GetAchievementPlatformId(int position) const override;
  int GetAchievementCount() const override;
  // Only a score above 0 is written.
  void AddScoreToViews(engine::online::StatsWriteRequest& request, const std::vector<int32_t>& views) const override;
  void AddScoreToView(engine::online::StatsWriteRequest& request, int32_t view) const override;
  uint32_t GetMacroregionContextId() const override { return kMacroregionContextId; }
  uint32_t GetMicroregionContextId() const override { return kMicroregionContextId; }

 private:
  bool IsShown(int position) const { return position >= 0 && position < GetAchievementCount(); }
};
