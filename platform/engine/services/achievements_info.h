#pragma once
// The platform's own description of the title's achievements: each one's
// name, description, text while not yet achieved, points and whether the
// platform shows it before it is achieved. A console reads these from the
// title's service data; here they come from the data folder's
// "Data/Logic/AchievementsInfo.scr", read once on first use:
//   !AchievementInfo(i, s, s, s, i, i)
//   AchievementInfo(126, "&Ach_126_Name&", "&Ach_126_Desc&", "", 5, 1)
// Texts may hold translation keys; they are translated when asked for.

#include <string>
#include <vector>

#pragma GCC visibility push(default)

class IAchievementsInfoManager {
 public:
  virtual ~IAchievementsInfoManager() = default;
  // Empty texts and 0 points for an id the platform does not know.
  virtual std::wstring GetName(int id) const = 0;
  virtual std::wstring GetDescription(int id) const = 0;
  virtual std::wstring GetUnachievedDescription(int id) const = 0;
  virtual int GetPoints(int id) const = 0;
  virtual int GetCount() const = 0;
  // The ids in the platform's own order.
  virtual void GetIds(std::vector<int>& out) const = 0;
  virtual bool IsRevealed(int id) const = 0;
};

namespace engine {
// Null when the data folder describes no achievement.
IAchievementsInfoManager* AchievementsInfo();
// Forgets what was read; the next call reads the file again.
void ResetAchievementsInfo();
}  // namespace engine

#pragma GCC visibility pop
