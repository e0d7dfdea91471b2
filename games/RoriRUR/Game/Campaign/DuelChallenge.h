#pragma once
// One extra duel challenge of the challenges menu: its texts, picture, icon
// and background movie, the episode from which it is offered, and the
// player's best result, kept in the profile as "Duel_<name>" (the result in
// the low byte, the best time in milliseconds above it).

#include <cstdint>
#include <string>

#include "ui/Widgets/UIData.h"

class ScriptRef;

class DuelChallenge : public IUIData {
 public:
  static constexpr int32_t kNeverEnabled = 2147483647;
  // A result below this is no finish: its time is not kept.
  static constexpr int32_t kTimedResult = 4;

  // From a "DuelChallenge" keyword: its name and its block's keywords.
  explicit DuelChallenge(const ScriptRef& keyword);

  virtual void ResetResult();
  virtual void SaveResult() const;
  // Always resets; with the flag, then takes the stored result if any.
  virtual void LoadResult(bool load);

  // Whole milliseconds, written with two decimals.
  static std::string FormatTime(float seconds);
  std::string ProfileKey() const { return "Duel_" + m_Name; }

  std::string m_Name;
  std::string m_Description;
  std::string m_DescriptionNotAvailable;
  std::string m_DescriptionUnknown;
  std::string m_Picture;
  std::string m_Icon;
  std::string m_BackgroundMovie;
  int32_t m_EnabledOnEpisode = kNeverEnabled;
  int32_t m_Result = 0;
  float m_BestTime = -1.0f;
};
