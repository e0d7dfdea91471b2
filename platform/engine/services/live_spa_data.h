#pragma once
// What the platform layer asks the game about its title on the online
// achievement and statistics service: the achievements' text keys and
// platform ids, and how a score becomes a statistics write.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/services/online_service.h"

#pragma GCC visibility push(default)

class ILiveSpaData {
 public:
  virtual ~ILiveSpaData() = default;
};

class ILiveSpaGameData : public ILiveSpaData {
 public:
  virtual std::string GetAchievementNameKey(int position) const = 0;
  virtual std::string GetAchievementDescriptionKey(int position) const = 0;
  virtual std::string GetAchievementUnlockedKey(int position) const = 0;
  virtual int GetAchievementPosition(int platformId) const = 0;
  virtual int GetAchievementPlatformId(int position) const = 0;
  virtual int GetAchievementCount() const = 0;
  virtual void AddScoreToViews(engine::online::StatsWriteRequest& request, const std::vector<int32_t>& views) const = 0;
  virtual void AddScoreToView(engine::online::StatsWriteRequest& request, int32_t view) const = 0;
  // The session contexts a hosted session publishes its region under.
  virtual uint32_t GetMacroregionContextId() const = 0;
  virtual uint32_t GetMicroregionContextId() const = 0;
};

namespace engine {
// The title's data, as the game installs it at start-up; null before.
ILiveSpaGameData* TitleData();
void SetTitleData(ILiveSpaGameData* data);
}  // namespace engine

#pragma GCC visibility pop
