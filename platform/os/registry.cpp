#include "platform/os/registry.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace os {
namespace {

// A settings file larger than this is not a settings file; it is not read.
constexpr std::streamoff kMaxRegistryFileBytes = 1 << 20;

std::string Lowered(std::string_view text) {
  std::string lowered(text);
  std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lowered;
}

bool ReadWholeFile(const std::string& path, std::string* text) {
  std::ifstream file(path, std::ios::binary | std::ios::ate);
  if (!file) return false;
  const std::streamoff size = file.tellg();
  if (size < 0 || size > kMaxRegistryFileBytes) return false;
  file.seekg(0);
  text->assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  return !file.bad();
}

}  // namespace

void RegistryValues::Set(std::string_view key, std::string_view name, std::string_view value) {
  keys_[Lowered(key)][Lowered(name)] = std::string(value);
}

const std::string* RegistryValues::Find(std::string_view key, std::string_view name) const {
  const auto key_it = keys_.find(Lowered(key));
  if (key_it == keys_.end()) return nullptr;
  const auto value_it = key_it->second.find(Lowered(name));
  return value_it == key_it->second.end() ? nullptr : &value_it->second;
}

std::string RegistryFilePath() {
  const char* explicit_path = std::getenv("ZEPHYRIX_REGISTRY");
  if (explicit_path != nullptr && explicit_path[0] != '\0') return explicit_path;
  const char* config_home = std::getenv("XDG_CONFIG_HOME");
  if (config_home != nullptr && config_home[0] == '/') {
    return std::string(config_home) + "/zephyrix/registry.scr";
  }
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') return std::string(home) + "/.config/zephyrix/registry.scr";
  return std::string();
}

FileRegistry::FileRegistry(const std::string& path) {
  std::string text;
  if (path.empty() || !ReadWholeFile(path, &text)) return;
  ParseRegistryText(text, path, &values_);
}

bool FileRegistry::ReadValue(std::string_view key, std::string_view name, size_t capacity,
                             std::string* value) {
  const std::string* found = values_.Find(key, name);
  if (found == nullptr || found->size() + 1 > capacity) return false;
  *value = *found;
  return true;
}

}  // namespace os
