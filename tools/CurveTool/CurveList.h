#pragma once
// The curve tool's core: a curve list in the configuration-script syntax in,
// the game's binary curve file out. The list declares its two keywords:
//
//   !curve(s, i, f, f, f, f)   name, sample count, min x, max x, min y, max y
//   !point(f, f)               x, y; in ascending x
//   curve("air_resistance", 64, 0, 6000, 0, 40000) {
//     point(0, 0)
//     point(6000, 40000)
//   }
//
// Every curve is checked against what the game's reader accepts: a name,
// at least two samples, ranges that are not inverted, at least one point in
// ascending x, each count within its 16-bit field, and names used once.

#include <cstdint>
#include <string>
#include <vector>

namespace curve_tool {

struct CurvePoint {
  float x = 0.0f;
  float y = 0.0f;
};

struct CurveRecord {
  std::string name;
  int sampleCount = 0;
  float minX = 0.0f;
  float maxX = 0.0f;
  float minY = 0.0f;
  float maxY = 0.0f;
  std::vector<CurvePoint> points;
};

// False, with one line per fault in `errors`, when the text does not parse
// or holds a curve the game could not read back.
bool ParseCurveList(const std::string& text, const char* sourceName, std::vector<CurveRecord>& curves,
                    std::string& errors);
// The records as the game reads them: spline records, big-endian, in list order.
std::vector<uint8_t> EncodeCurveFile(const std::vector<CurveRecord>& curves);

}  // namespace curve_tool
