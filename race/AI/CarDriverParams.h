#pragma once
// Driving tables of a computer-driven car: braking and acceleration per
// reference speed, the speed a turn allows per turn angle, and the top AI
// speed. One process-wide instance, read from "CarDriverParams.scr".

#include <cstddef>
#include <vector>

#include "foundation/ScriptCache.h"

class CarDriverParams {
 public:
  static constexpr const char* kFileName = "CarDriverParams.scr";

  virtual ~CarDriverParams() = default;
  virtual void SetDefaults();
  virtual void Load();
  // One keyword with its child block: a reference speed with its brake and
  // acceleration values, or a turn angle with its speed.
  virtual void ParseReferenceSpeed(ScriptRef key);
  virtual void ParseReferenceTurnAngle(ScriptRef key);
  virtual void AddReferenceSpeed(float x) { m_ReferenceSpeeds.push_back(x); }
  virtual void AddBrakeTime(float x) { m_BrakeTimes.push_back(x); }
  virtual void AddBrakeLength(float x) { m_BrakeLengths.push_back(x); }
  virtual void AddAccelerateTime(float x) { m_AccelerateTimes.push_back(x); }
  virtual void AddReferenceTurnAngle(float x) { m_ReferenceTurnAngles.push_back(x); }
  virtual void AddSpeedAtTurn(float x) { m_SpeedsAtTurn.push_back(x); }
  virtual void Clear();
  // Writes the tables back in the file's own form; false when it could not.
  virtual bool Save();
  virtual float GetSpeedAtTurn(float angle) const;
  virtual float GetBrakeDistance(float fromSpeed, float toSpeed) const;
  virtual int FindSpeedIndexAtOrAbove(float speed) const;
  virtual int FindSpeedIndexBelow(float speed) const;
  // Out of range (an empty table included): 0.
  virtual float GetSpeedAtTurnAt(int i) const { return At(m_SpeedsAtTurn, i); }
  virtual float GetReferenceTurnAngleAt(int i) const { return At(m_ReferenceTurnAngles, i); }
  virtual float GetReferenceSpeedAt(int i) const { return At(m_ReferenceSpeeds, i); }
  virtual float GetBrakeTimeAt(int i) const { return At(m_BrakeTimes, i); }
  virtual float GetBrakeLengthAt(int i) const { return At(m_BrakeLengths, i); }
  virtual float GetAccelerateTimeAt(int i) const { return At(m_AccelerateTimes, i); }

  std::vector<float> m_ReferenceSpeeds;
  std::vector<float> m_BrakeTimes;
  std::vector<float> m_BrakeLengths;
  std::vector<float> m_AccelerateTimes;
  std::vector<float> m_ReferenceTurnAngles;
  std::vector<float> m_SpeedsAtTurn;
  float m_MaxAISpeed = 2000.0f;
  float m_BrakeScale = 3.0f;

 private:
  static float At(const std::vector<float>& list, int i) {
    return i >= 0 && static_cast<std::size_t>(i) < list.size() ? list[static_cast<std::size_t>(i)] : 0.0f;
  }
};

CarDriverParams& GetCarDriverParams();
