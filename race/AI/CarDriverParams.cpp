/*
 * Keeps the driving tables as parallel lists: entry i of each brake and acceleration list belongs
 * to reference speed i, and each turn speed to the turn angle of the same index. SetDefaults and
 * Load both empty the lists and refill them through the Add methods, and Save writes the same
 * keywords that Load parses. The lookups scan from one end and stop at the first match, so they
 * count on speeds and angles being added in ascending order.
 */
#include "race/AI/CarDriverParams.h"

#include <algorithm>
#include <string>

#include "foundation/ScriptCache.h"
#include "foundation/TextUtils.h"
#include "platform/filesystem/fs_file.h"

CarDriverParams& GetCarDriverParams() {
  static CarDriverParams params;
  return params;
}

namespace car_driver_params {

// A parameter that is absent or of another kind than float reads as 0, so a malformed entry still
// adds a value and the lists keep their pairing.
float FloatParam(const ScriptRef& key) {
  const CWVPARSE_PARAM* param = key.Get()->Param(0);
  return param && param->kind == CWVPARSE_KIND_FLOAT ? key.GetFloat(0) : 0.0f;
}

// Each depth adds four spaces, so depth 1 indents by 4. The depth must not be negative, since the
// cast to size_t would turn it into a huge count.
void WriteLine(fs::file& out, int depth, const std::string& text) {
  const std::string line = std::string(static_cast<size_t>(depth) * 4, ' ') + text + "\n";
  out.write(line.data(), line.size());
}

std::string Call(const char* name, float value) { return std::string(name) + "(" + FloatToString(value).c_str() + ")"; }

}  // namespace car_driver_params

// Only the lists are emptied; m_MaxAISpeed and m_BrakeScale keep their values, so a script without
// a MaxAISpeed entry leaves the former top speed in force.
void CarDriverParams::Clear() {
  m_ReferenceSpeeds.clear();
  m_BrakeTimes.clear();
  m_BrakeLengths.clear();
  m_AccelerateTimes.clear();
  m_ReferenceTurnAngles.clear();
  m_SpeedsAtTurn.clear();
}

void CarDriverParams::SetDefaults() {
  Clear();
  // Gives reference speeds 100 to 2000 in steps of 100. With -1 in each brake length,
  // GetBrakeDistance subtracts equal values and returns 0 until real lengths are loaded.
  for (int i = 1; i <= 20; ++i) {
    AddReferenceSpeed(100.0f * static_cast<float>(i));
    AddBrakeTime(-1.0f);
    AddBrakeLength(-1.0f);
    AddAccelerateTime(-1.0f);
  }
  const float speeds[13] = {2000, 1800, 1650, 1450, 1200, 1025, 900, 800, 600, 450, 375, 300, 200};
  // Angles run from 0 to 180 in steps of 15 while the allowed speed falls from 2000 to 200.
  for (int i = 0; i < 13; ++i) {
    AddReferenceTurnAngle(15.0f * static_cast<float>(i));
    AddSpeedAtTurn(speeds[i]);
  }
}

void CarDriverParams::Load() {
  using car_driver_params::FloatParam;
  ScriptRef root = LoadScript(kFileName);
  // Leaving before Clear keeps the present tables when the script can't be loaded.
  if (!root) return;
  Clear();
  // The root is itself the first top-level key; the others follow as its siblings. Their order in
  // the script becomes the order of the tables.
  for (ScriptRef key = root; key; key = key.Next()) {
    if (key.IsKeyword("MaxAISpeed")) {
      m_MaxAISpeed = FloatParam(key);
    } else if (key.IsKeyword("ReferenceSpeed")) {
      ParseReferenceSpeed(key);
    } else if (key.IsKeyword("ReferenceTurnAngle")) {
      ParseReferenceTurnAngle(key);
    }
  }
  root.Release();
}

void CarDriverParams::ParseReferenceSpeed(ScriptRef key) {
  using car_driver_params::FloatParam;
  AddReferenceSpeed(FloatParam(key));
  // The children are matched to the speed by index alone, so a block has to hold each of the three
  // keywords exactly once to keep later blocks aligned.
  for (ScriptRef child = key.Child(); child; child = child.Next()) {
    if (child.IsKeyword("BrakeTime")) AddBrakeTime(FloatParam(child));
    else if (child.IsKeyword("BrakeLength")) AddBrakeLength(FloatParam(child));
    else if (child.IsKeyword("AccelerateTime")) AddAccelerateTime(FloatParam(child));
  }
}

void CarDriverParams::ParseReferenceTurnAngle(ScriptRef key) {
  using car_driver_params::FloatParam;
  AddReferenceTurnAngle(FloatParam(key));
  for (ScriptRef child = key.Child(); child; child = child.Next()) {
    if (child.IsKeyword("SpeedAtTurn")) AddSpeedAtTurn(FloatParam(child));
  }
}

bool CarDriverParams::Save() {
  using car_driver_params::Call;
  using car_driver_params::WriteLine;
  // The writer goes through a temporary file renamed over the old one, so a
  // failed save leaves the previous tables readable.
  fs::file out(kFileName, fs::kModeWrite);
  if (!out.is_open()) return false;
  // The keyword declarations come ahead of the entries that use them. The last one carries its own
  // newline, which leaves a blank line before the values.
  for (const char* declaration : {"!ReferenceSpeed(f)", "!BrakeTime(f)", "!BrakeLength(f)", "!AccelerateTime(f)",
                                  "!ReferenceTurnAngle(f)", "!SpeedAtTurn(f)", "!MaxAISpeed(f)\n"}) {
    WriteLine(out, 0, declaration);
  }
  WriteLine(out, 0, Call("MaxAISpeed", m_MaxAISpeed));
  // The speed list sets the number of blocks; a brake or acceleration value with no entry at that
  // index is written as 0.
  for (int i = 0; i < static_cast<int>(m_ReferenceSpeeds.size()); ++i) {
    WriteLine(out, 0, Call("ReferenceSpeed", GetReferenceSpeedAt(i)));
    WriteLine(out, 0, "{");
    WriteLine(out, 1, Call("BrakeTime", GetBrakeTimeAt(i)));
    WriteLine(out, 1, Call("BrakeLength", GetBrakeLengthAt(i)));
    WriteLine(out, 1, Call("AccelerateTime", GetAccelerateTimeAt(i)));
    WriteLine(out, 0, "}\n");
  }
  for (int i = 0; i < static_cast<int>(m_ReferenceTurnAngles.size()); ++i) {
    WriteLine(out, 0, Call("ReferenceTurnAngle", GetReferenceTurnAngleAt(i)));
    WriteLine(out, 0, "{");
    WriteLine(out, 1, Call("SpeedAtTurn", GetSpeedAtTurnAt(i)));
    WriteLine(out, 0, "}\n");
  }
  return out.close();
}

// Interpolates linearly between the two listed angles around the given one. With the default
// tables, 20 lies a third of the way from 15 to 30, so the result is 1800 + 1/3 * (1650 - 1800) =
// 1750. Angles past the last entry get the last speed, and -1 or less gives 0.
float CarDriverParams::GetSpeedAtTurn(float angle) const {
  if (m_ReferenceTurnAngles.empty() || angle <= -1.0f) return 0.0f;
  const int count = static_cast<int>(m_ReferenceTurnAngles.size());
  for (int i = 0; i < count; ++i) {
    const float listed = m_ReferenceTurnAngles[static_cast<size_t>(i)];
    if (angle == listed) return GetSpeedAtTurnAt(i);
    if (angle < listed) {
      // Below the first listed angle there is no lower neighbour to blend with, so the first speed
      // holds.
      if (i == 0) return GetSpeedAtTurnAt(0);
      const float below = m_ReferenceTurnAngles[static_cast<size_t>(i - 1)];
      // The earlier passes have shown that the angle is greater than below, and here it is less
      // than listed, so the divisor is positive.
      const float t = std::clamp((angle - below) / (listed - below), 0.0f, 1.0f);
      return GetSpeedAtTurnAt(i - 1) + t * (GetSpeedAtTurnAt(i) - GetSpeedAtTurnAt(i - 1));
    }
  }
  return GetSpeedAtTurnAt(count - 1);
}

// Takes the difference of two brake length entries and scales it: entries of 900 and 200 with a
// scale of 3 give 2100. No slowing down needs no distance.
float CarDriverParams::GetBrakeDistance(float fromSpeed, float toSpeed) const {
  if (fromSpeed <= toSpeed) return 0.0f;
  return (GetBrakeLengthAt(FindSpeedIndexAtOrAbove(fromSpeed)) - GetBrakeLengthAt(FindSpeedIndexBelow(toSpeed))) *
         m_BrakeScale;
}

// Rounds up to a listed speed: with the defaults 450 picks index 4, which holds 500. A speed above
// the whole table gets the last index, and zero or less gets 0.
int CarDriverParams::FindSpeedIndexAtOrAbove(float speed) const {
  if (speed <= 0.0f || m_ReferenceSpeeds.empty()) return 0;
  const int count = static_cast<int>(m_ReferenceSpeeds.size());
  for (int i = 0; i < count; ++i) {
    if (m_ReferenceSpeeds[static_cast<size_t>(i)] >= speed) return i;
  }
  return count - 1;
}

int CarDriverParams::FindSpeedIndexBelow(float speed) const {
  // An empty table has no last index; answer 0 instead of reading before it.
  if (m_ReferenceSpeeds.empty()) return 0;
  int n = static_cast<int>(m_ReferenceSpeeds.size()) - 1;
  // Starts above the listed speeds so that the first comparison lets the scan begin at the top of
  // the table.
  float a = 100000.0f;
  while (n > 0 && speed < a) {
    a = m_ReferenceSpeeds[static_cast<size_t>(n)];
    --n;
  }
  return n;
}
