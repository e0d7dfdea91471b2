#pragma once
// Read-only registry values. On Linux the machine's keys live in one settings
// file written in the configuration-script syntax:
//
//   !key(s)
//   !value(s, s)
//   key("SOFTWARE\\Orvenhal\\Zephyrix")
//   {
//     value("WriteDir", "Zephyrix")
//     value("AlreadyRunningCaption", "Zephyrix")
//   }
//
// Every "key" names one key below the local machine; its "value" children are
// its text values. Key paths and value names match without regard to case, as
// the Windows registry does; a later value of the same name replaces an
// earlier one. Keywords other than these are ignored. A file that cannot be
// read or parsed holds no keys.
//
// The file is $ZEPHYRIX_REGISTRY when set, else
// $XDG_CONFIG_HOME/zephyrix/registry.scr, else ~/.config/zephyrix/registry.scr.

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <utility>

namespace os {

// The key every registry value of the launcher lives under.
inline constexpr std::string_view kGameRegistryKey = "SOFTWARE\\Orvenhal\\Zephyrix";

class IRegistry {
 public:
  virtual ~IRegistry() = default;
  // Reads a text value of a key below the local machine. `capacity` is the
  // caller's buffer in bytes, terminating zero included: a value that does not
  // fit fails the read, as a too-small buffer does on Windows.
  virtual bool ReadValue(std::string_view key, std::string_view name, size_t capacity,
                         std::string* value) = 0;
};

// Keys and values held in memory; the keys of the map are lower-case.
class RegistryValues {
 public:
  void Set(std::string_view key, std::string_view name, std::string_view value);
  // Answers null when the key or the value is missing.
  const std::string* Find(std::string_view key, std::string_view name) const;
  bool empty() const { return keys_.empty(); }

 private:
  std::map<std::string, std::map<std::string, std::string>> keys_;
};

// Reads the settings text of the layout above; `source_name` names it in the
// parser's messages. Answers false (and adds no values) when the text has
// errors or no keywords; the parser reports errors to the crash log.
bool ParseRegistryText(std::string_view text, std::string_view source_name, RegistryValues* values);

// Where the settings file is looked for (empty when no folder can be found).
std::string RegistryFilePath();

// The Linux registry: the settings file, read once when constructed.
class FileRegistry final : public IRegistry {
 public:
  explicit FileRegistry(const std::string& path);
  explicit FileRegistry(RegistryValues values) : values_(std::move(values)) {}
  bool ReadValue(std::string_view key, std::string_view name, size_t capacity,
                 std::string* value) override;

 private:
  RegistryValues values_;
};

}  // namespace os
