/*
 * Answers questions about the title's achievements from one constant table, in which a row's index
 * is the achievement's position. The three text-key getters go through IsShown, so they give
 * kUnknownKey for a position at or above GetAchievementCount, which depends on whether the first
 * pack is installed. The score methods keep nothing here and only append to the caller's write
 * request.
 */
#include "race/Progression/Online/LiveSpaKelvoData.h"

#include <array>

#include "race/Progression/Achievements/Achievements.h"

namespace {

struct AchievementKeys {
  int platformId;
  const char* unlockedNumber;  // the unlocked key's own number
};

// The platform's order: the pack's Encore and Alpha And Omega swap places
// against the game's own indices.
constexpr std::array<AchievementKeys, CLiveSpaKelvoData::kTableSize> kTable = {{
    {126, "39"}, {127, "01"}, {128, "02"}, {129, "03"}, {130, "04"}, {131, "05"}, {132, "06"}, {133, "07"},
    {134, "08"}, {135, "09"}, {136, "10"}, {137, "11"}, {139, "139"}, {140, "140"}, {141, "141"},
}};

std::string Key(int platformId, const char* part) { return "&Ach_" + std::to_string(platformId) + "_" + part + "&"; }

engine::online::StatsView ScoreView(int32_t view, int32_t score) {
  return {view, {{engine::online::kScorePropertyId, engine::online::kScorePropertyType, static_cast<int64_t>(score)}}};
}

}  // namespace

CLiveSpaKelvoData& CLiveSpaKelvoData::Instance() {
  static CLiveSpaKelvoData data;
  return data;
}

std::string CLiveSpaKelvoData::GetAchievementNameKey(int position) const {
  return IsShown(position) ? Key(kTable[static_cast<size_t>(position)].platformId, "Name") : kUnknownKey;
}

std::string CLiveSpaKelvoData::GetAchievementDescriptionKey(int position) const {
  return IsShown(position) ? Key(kTable[static_cast<size_t>(position)].platformId, "Desc") : kUnknownKey;
}

std::string CLiveSpaKelvoData::GetAchievementUnlockedKey(int position) const {
  if (!IsShown(position)) return kUnknownKey;
  // The number comes from the table, not from platformId: position 0 gives "&Ach_39_Done&",
  // position 12 gives "&Ach_139_Done&".
  return std::string("&Ach_") + kTable[static_cast<size_t>(position)].unlockedNumber + "_Done&";
}

int CLiveSpaKelvoData::GetAchievementPosition(int platformId) const {
  // Starts at 1 because row 0 needs no test: falling out of the loop returns 0 as well. For
  // example 139 gives 12, since 138 has no row.
  for (size_t i = 1; i < kTable.size(); ++i) {
    if (kTable[i].platformId == platformId) return static_cast<int>(i);
  }
  return 0;
}

int CLiveSpaKelvoData::GetAchievementPlatformId(int position) const {
  // Bounded by the table and not by IsShown, so a row gives its id whether or not the pack is
  // installed.
  return position >= 0 && position < kTableSize ? kTable[static_cast<size_t>(position)].platformId : 0;
}

int CLiveSpaKelvoData::GetAchievementCount() const {
  return IsFirstPackInstalled() ? kAchievementCountWithPack : kAchievementCountBase;
}

void CLiveSpaKelvoData::AddScoreToViews(engine::online::StatsWriteRequest& request,
                                        const std::vector<int32_t>& views) const {
  if (request.score <= 0) return;
  for (int32_t view : views) request.views.push_back(ScoreView(view, request.score));
}

void CLiveSpaKelvoData::AddScoreToView(engine::online::StatsWriteRequest& request, int32_t view) const {
  if (request.score > 0) request.views.push_back(ScoreView(view, request.score));
}
