// Reads arbitrary bytes as a curve file, then samples and looks up every
// curve it kept. Nothing may read out of bounds, leak or hang, whatever the
// counts and ranges claim.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/filesystem/crash_log.h"
#include "platform/filesystem/fs_file.h"
#include "race/Vehicle/Curve.h"
#include "race/Vehicle/CurveManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    fs::crashlog::set_sink([](std::string_view) {});
    return true;
  }();
  (void)quiet;
  std::vector<uint8_t> bytes(data, data + size);
  fs::vectorfile in(bytes);
  qrv::vector<Curve*> curves;
  if (CurveManager::ReadRecords(in, bytes.size(), curves)) CurveManager::SortByName(curves);
  for (Curve* curve : curves) {
    const float low = curve->GetMinX();
    const float high = curve->GetMaxX();
    for (float x : {low - 1.0f, low, (low + high) * 0.5f, high, high + 1.0f}) (void)curve->GetValue(x);
    delete curve;
  }
  return 0;
}
