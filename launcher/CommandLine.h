#pragma once
// The launcher's view of its command line: the fixed argument table that the
// start-up reads "ini=" from, and whole-token switch tests.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace launcher {

// Entry 0 (the module path) included.
inline constexpr size_t kArgumentTableEntries = 64;
// Holds the module path and every token, each with its terminating zero.
inline constexpr size_t kArgumentBufferSize = 1024;
// The module path's buffer, terminating zero included.
inline constexpr size_t kModulePathCapacity = 256;

class CommandLineTable {
 public:
  int argc() const { return argc_; }
  // Entry i as stored; empty outside the table.
  std::string_view Arg(int i) const;
  // Bytes of the buffer in use, terminating zeros included.
  size_t BufferUsed() const { return used_; }

 private:
  friend void SplitCommandLine(std::string_view module_path, std::string_view command_line,
                               CommandLineTable* table);

  // Offsets rather than pointers, so a copied table stays valid.
  std::array<uint16_t, kArgumentTableEntries> starts_{};
  int argc_ = 0;
  size_t used_ = 0;
  std::array<char, kArgumentBufferSize> buffer_{};
};

// Entry 0 is the module path (cut to its buffer); the rest of the command line
// is cut at blanks and tabs, without quoting. A token past the last entry, or
// one that no longer fits the buffer with its zero, is dropped with all behind
// it.
void SplitCommandLine(std::string_view module_path, std::string_view command_line, CommandLineTable* table);

// The file "ini=" names (the last such entry wins), else `fallback`.
std::string IniPathFromTable(const CommandLineTable& table, std::string_view fallback);

// Whether `token` stands as a whole blank- or tab-separated token of the
// command line. The save-deleting switches use this: a switch that only
// occurs inside another token (an ini path, say) must never delete anything.
bool HasCommandLineToken(std::string_view command_line, std::string_view token);

// One warning line for each switch of the command line that neither the
// launcher, the engine nor the game reads, naming the nearest known one.
std::vector<std::string> UnknownSwitchWarnings(std::string_view command_line);

}  // namespace launcher
