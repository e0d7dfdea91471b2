#pragma once
// What the description fuzzers share: a silent crash log, the input read as
// a configuration script's text, and the finiteness an accepted value keeps.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/ConfigScriptParser.h"
#include "foundation/Math/MathTypes.h"
#include "platform/filesystem/crash_log.h"

namespace fuzz_support {

inline std::wstring ScriptTextOf(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    fs::crashlog::set_sink([](std::string_view) {});
    return true;
  }();
  (void)quiet;
  std::wstring text = ScriptAnsiToWide(std::string(reinterpret_cast<const char*>(data), size));
  text += L"\r\n";
  return text;
}

inline bool Finite(const vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace fuzz_support
