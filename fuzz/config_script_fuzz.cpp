// Feeds arbitrary bytes to the script reader: as UTF-8 text when the first
// byte is even, otherwise as raw 32-bit wide units. Includes resolve to no file.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "foundation/ConfigScriptParser.h"
#include "foundation/ScriptCache.h"
#include "platform/filesystem/crash_log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    fs::crashlog::set_sink([](std::string_view) {});
    return true;
  }();
  (void)quiet;
  if (size == 0) return 0;
  std::wstring text;
  if ((data[0] & 1) == 0) {
    text = ScriptAnsiToWide(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
  } else {
    const size_t units = (size - 1) / sizeof(uint32_t);
    text.resize(units);
    for (size_t i = 0; i < units; ++i) {
      uint32_t unit = 0;
      std::memcpy(&unit, data + 1 + i * sizeof(uint32_t), sizeof(unit));
      text[i] = static_cast<wchar_t>(unit & 0x7FFFFFFF);
    }
  }
  delete ParseScriptBuffer(text.data(), text.size(), "fuzz/input.scr");
  return 0;
}
