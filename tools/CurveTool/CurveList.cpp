/*
 * Turns a curve list's text into records and the records into big-endian bytes. ParseCurveList
 * reads each curve keyword through ReadCurve, which leaves defaults where a parameter is missing,
 * and then has CheckCurve judge the result. EncodeCurveFile writes what it is given without
 * checking, so it must run only on records from a ParseCurveList call that returned true.
 */
#include "tools/CurveTool/CurveList.h"

#include <cstring>
#include <memory>
#include <set>

#include "foundation/ConfigScriptParser.h"
#include "platform/filesystem/crash_log.h"

namespace curve_tool {
namespace {

constexpr uint8_t kSplineRecord = 1;
// The largest count a 16-bit field holds. CheckCurve keeps name length, samples and points within
// it, so PutU16 loses no bits.
constexpr size_t kMaxField = 0xFFFF;

// Whole numbers are accepted as well, because a list may write 6000 rather than 6000.0; an absent
// parameter or another kind reads as 0.
float FloatParam(const CWVPARSE_KEYWORD& keyword, int n) {
  const CWVPARSE_PARAM* param = keyword.Param(n);
  if (param && param->kind == CWVPARSE_KIND_FLOAT) return static_cast<const CWVPARSE_FLOAT*>(param)->value;
  if (param && param->kind == CWVPARSE_KIND_INT) return static_cast<float>(static_cast<const CWVPARSE_INT*>(param)->value);
  return 0.0f;
}

CurveRecord ReadCurve(const CWVPARSE_KEYWORD& keyword) {
  CurveRecord curve;
  if (const CWVPARSE_PARAM* name = keyword.Param(0); name && name->kind == CWVPARSE_KIND_STRING) {
    curve.name = static_cast<const CWVPARSE_STRING*>(name)->ansi;
  }
  if (const CWVPARSE_PARAM* samples = keyword.Param(1); samples && samples->kind == CWVPARSE_KIND_INT) {
    curve.sampleCount = static_cast<const CWVPARSE_INT*>(samples)->value;
  }
  curve.minX = FloatParam(keyword, 2);
  curve.maxX = FloatParam(keyword, 3);
  curve.minY = FloatParam(keyword, 4);
  curve.maxY = FloatParam(keyword, 5);
  for (const CWVPARSE_KEYWORD* point = keyword.child; point; point = point->next) {
    if (std::strcmp(point->name, "point") == 0) curve.points.push_back({FloatParam(*point, 0), FloatParam(*point, 1)});
  }
  return curve;
}

// The faults of one curve, one line each.
std::string CheckCurve(const CurveRecord& curve) {
  std::string faults;
  const std::string label = "curve '" + curve.name + "': ";
  if (curve.name.empty() || curve.name.size() > kMaxField) faults += label + "name empty or too long\n";
  if (curve.sampleCount < 2 || curve.sampleCount > static_cast<int>(kMaxField)) {
    faults += label + "sample count must lie in 2 .. 65535\n";
  }
  if (curve.maxX < curve.minX || curve.maxY < curve.minY) faults += label + "inverted range\n";
  if (curve.points.empty() || curve.points.size() > kMaxField) faults += label + "needs 1 .. 65535 points\n";
  for (size_t i = 1; i < curve.points.size(); ++i) {
    // Equal neighbours pass, so x values 0, 5, 5 are fine while 0, 5, 3 is a fault; the first fall
    // ends the loop to keep it at one line per curve.
    if (curve.points[i].x < curve.points[i - 1].x) {
      faults += label + "points must run in ascending x\n";
      break;
    }
  }
  return faults;
}

void PutU16(std::vector<uint8_t>& out, size_t value) {
  out.push_back(static_cast<uint8_t>(value >> 8));
  out.push_back(static_cast<uint8_t>(value));
}

// The bit pattern is copied to an integer and shifted out from the top, so the result does not
// depend on the host's byte order: 1.0 becomes 3F 80 00 00.
void PutFloat(std::vector<uint8_t>& out, float value) {
  uint32_t bits = 0;
  static_assert(sizeof(bits) == sizeof(value));
  std::memcpy(&bits, &value, sizeof(bits));
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(bits >> shift));
}

}  // namespace

bool ParseCurveList(const std::string& text, const char* sourceName, std::vector<CurveRecord>& curves,
                    std::string& errors) {
  const std::wstring wide = ScriptAnsiToWide(text);
  CWVParse parser(wide.data(), wide.size(), sourceName);
  bool failed = false;
  std::unique_ptr<CWVPARSE_KEYWORD> root(parser.Parse(failed));
  if (failed) {
    errors += std::string(sourceName) + ": does not parse (see the log above)\n";
    return false;
  }
  std::set<std::string> names;
  for (const CWVPARSE_KEYWORD* keyword = root.get(); keyword; keyword = keyword->next) {
    if (std::strcmp(keyword->name, "curve") != 0) continue;
    CurveRecord curve = ReadCurve(*keyword);
    // A faulty curve is still appended and the loop goes on, so one run reports the faults of the
    // whole list.
    errors += CheckCurve(curve);
    // The game hands out the first of equal names: a second would never be seen.
    if (!names.insert(curve.name).second) errors += "curve '" + curve.name + "': listed twice\n";
    curves.push_back(std::move(curve));
  }
  return errors.empty();
}

// A record takes 23 bytes plus the name and 8 per point, so the header's air_resistance example
// with two points is 23 + 14 + 16 = 53. No record count is written.
std::vector<uint8_t> EncodeCurveFile(const std::vector<CurveRecord>& curves) {
  std::vector<uint8_t> out;
  for (const CurveRecord& curve : curves) {
    out.push_back(kSplineRecord);
    PutU16(out, curve.name.size());
    out.insert(out.end(), curve.name.begin(), curve.name.end());
    PutU16(out, static_cast<size_t>(curve.sampleCount));
    for (float value : {curve.minX, curve.maxX, curve.minY, curve.maxY}) PutFloat(out, value);
    PutU16(out, curve.points.size());
    for (const CurvePoint& point : curve.points) {
      PutFloat(out, point.x);
      PutFloat(out, point.y);
    }
  }
  return out;
}

}  // namespace curve_tool
