#include <memory>

#include "foundation/ConfigScriptParser.h"
#include "foundation/ScriptCache.h"
#include "platform/os/registry.h"

namespace os {
namespace {

// The text of parameter n when it is a string, else null.
const std::string* RegistryStringParam(const CWVPARSE_KEYWORD& keyword, int n) {
  const CWVPARSE_PARAM* param = keyword.Param(n);
  if (param == nullptr || param->kind != CWVPARSE_KIND_STRING) return nullptr;
  return &static_cast<const CWVPARSE_STRING*>(param)->ansi;
}

}  // namespace

bool ParseRegistryText(std::string_view text, std::string_view source_name, RegistryValues* values) {
  std::wstring wide = ScriptAnsiToWide(std::string(text));
  if (!wide.empty() && wide.front() == L'\xFEFF') wide.erase(0, 1);  // a byte-order mark
  const std::string name(source_name);
  const std::unique_ptr<CWVPARSE_KEYWORD> root(
      ParseScriptBuffer(wide.data(), wide.size(), name.c_str()));
  if (root == nullptr) return false;
  for (const CWVPARSE_KEYWORD* key = root.get(); key != nullptr; key = key->next) {
    const std::string* key_path = RegistryStringParam(*key, 0);
    if (std::string_view(key->name) != "key" || key_path == nullptr) continue;
    for (const CWVPARSE_KEYWORD* value = key->child; value != nullptr; value = value->next) {
      const std::string* value_name = RegistryStringParam(*value, 0);
      const std::string* value_text = RegistryStringParam(*value, 1);
      if (std::string_view(value->name) != "value" || value_name == nullptr || value_text == nullptr) {
        continue;
      }
      values->Set(*key_path, *value_name, *value_text);
    }
  }
  return true;
}

}  // namespace os
