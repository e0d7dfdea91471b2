#pragma once
// The race definition as the AI manager reads it, kept apart from the
// manager so the race definition can answer it without the AI's headers.

#include <array>
#include <string>

class ITarskAIRaceInfo {
 public:
  // The race's own values per difficulty level, when it has them.
  struct Record {
    std::array<float, 3> fixedReferenceTime{0.0f, 0.0f, 0.0f};
    std::array<float, 3> referenceTimeMult{1.0f, 1.0f, 1.0f};
    std::array<float, 3> stuntPointsMult{1.0f, 1.0f, 1.0f};
    // Stunt points the AI aims for, 0 or less when none.
    std::array<float, 3> fixedStuntTarget{0.0f, 0.0f, 0.0f};
    float timeStep = 0.0f;
    int stepCount = 0;
  };
  virtual ~ITarskAIRaceInfo() = default;
  // Empty: the race type's preset.
  virtual std::string GetAIPresetName() const = 0;
  // 0 easy, 1 medium, 2 hard.
  virtual int GetDifficultyLevel() const = 0;
  virtual float GetBaseReferenceTime() const = 0;
  // Seconds for the level, 0 or less when none.
  virtual float GetFixedReferenceTime(int level) const = 0;
  virtual float GetReferenceTimeFactor() const = 0;
  // The stunt points of one lap; -1: counted from the level's feat zones.
  virtual int GetStuntPoints() const = 0;
  // Null when the race has no record of its own.
  virtual const Record* GetAIRecord() const = 0;
};

// A race's own AI record: the tournament event the race was started from
// carries one.
class ITarskAIRaceRecord {
 public:
  virtual ~ITarskAIRaceRecord() = default;
  virtual const ITarskAIRaceInfo::Record& GetAIRecord() const = 0;
};
