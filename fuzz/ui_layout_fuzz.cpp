// Feeds arbitrary bytes to the UI layout reader as UTF-8 layout text: the
// parser's tree goes to the builder, whose screen is then torn down again.
// Whatever the text, a screen must come back and nothing may leak.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/ConfigScriptParser.h"
#include "foundation/ScriptCache.h"
#include "platform/engine/ui/ui_classes.h"
#include "platform/engine/ui/ui_layout.h"
#include "platform/filesystem/crash_log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    fs::crashlog::set_sink([](std::string_view) {});
    return true;
  }();
  (void)quiet;
  const std::wstring text = ScriptAnsiToWide(std::string(reinterpret_cast<const char*>(data), size));
  std::unique_ptr<CWVPARSE_KEYWORD> keywords(ParseScriptBuffer(text.data(), text.size(), "fuzz/input.xui"));
  engine::ui::SUILayoutRequest request;
  request.path = "fuzz/input.xui";
  std::vector<int> built;
  IUIScreen* screen = engine::ui::BuildUILayoutFromKeywords(keywords.get(), request, built);
  if (!screen) __builtin_trap();
  engine::ui::DeleteUITree(screen, built);
  return 0;
}
