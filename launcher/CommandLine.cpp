/*
 * Cuts the command line into tokens for the argument table, the whole-token tests and the
 * unknown-switch warnings. All three walk the text through NextCommandLineToken, which advances a
 * position and returns an empty view at the end. The table's limits affect only what is read from
 * the table; the other two scan the full text.
 */
#include "launcher/CommandLine.h"

#include <cstring>

#include "foundation/CommandLineSwitches.h"

namespace launcher {
namespace {

bool IsCommandLineBlank(char c) { return c == ' ' || c == '\t'; }

// The next token at or after `pos`; empty when none is left.
std::string_view NextCommandLineToken(std::string_view text, size_t* pos) {
  size_t start = *pos;
  while (start < text.size() && IsCommandLineBlank(text[start])) ++start;
  size_t end = start;
  while (end < text.size() && !IsCommandLineBlank(text[end])) ++end;
  *pos = end;
  // The view points into `text`, and it is empty only at the end, since blanks are skipped first.
  return text.substr(start, end - start);
}

// Cut to `limit` bytes without splitting a UTF-8 sequence.
std::string_view CutUtf8(std::string_view text, size_t limit) {
  if (text.size() <= limit) return text;
  // `cut` indexes the first byte dropped; while that is a continuation byte, the cut moves back. A
  // one-byte letter followed by a two-byte one, cut at 2, keeps only the first.
  size_t cut = limit;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return text.substr(0, cut);
}

}  // namespace

std::string_view CommandLineTable::Arg(int i) const {
  if (i < 0 || i >= argc_) return {};
  // The length comes from the terminating zero, and the view lives no longer than the table.
  return std::string_view(buffer_.data() + starts_[static_cast<size_t>(i)]);
}

void SplitCommandLine(std::string_view module_path, std::string_view command_line, CommandLineTable* table) {
  *table = CommandLineTable();
  const std::string_view path = CutUtf8(module_path, kModulePathCapacity - 1);
  std::memcpy(table->buffer_.data(), path.data(), path.size());
  table->starts_[0] = 0;
  table->argc_ = 1;
  // The path's zero is already there, because the table was just reset to zero bytes.
  table->used_ = path.size() + 1;

  size_t pos = 0;
  for (;;) {
    const std::string_view token = NextCommandLineToken(command_line, &pos);
    if (token.empty()) return;
    if (static_cast<size_t>(table->argc_) == kArgumentTableEntries) return;
    // With 1020 bytes used, a 3-byte token and its zero just fit into 1024; a 4-byte one ends the
    // split.
    if (table->used_ + token.size() + 1 > kArgumentBufferSize) return;
    std::memcpy(table->buffer_.data() + table->used_, token.data(), token.size());
    table->buffer_[table->used_ + token.size()] = '\0';
    table->starts_[static_cast<size_t>(table->argc_++)] = static_cast<uint16_t>(table->used_);
    table->used_ += token.size() + 1;
  }
}

std::string IniPathFromTable(const CommandLineTable& table, std::string_view fallback) {
  constexpr std::string_view kIniPrefix = "ini=";
  std::string path(fallback);
  for (int i = 0; i < table.argc(); ++i) {
    const std::string_view arg = table.Arg(i);
    if (arg.substr(0, kIniPrefix.size()) == kIniPrefix) path = arg.substr(kIniPrefix.size());
  }
  return path;
}

bool HasCommandLineToken(std::string_view command_line, std::string_view token) {
  size_t pos = 0;
  for (;;) {
    const std::string_view next = NextCommandLineToken(command_line, &pos);
    // The end is tested before the comparison, so an empty `token` is never found.
    if (next.empty()) return false;
    if (next == token) return true;
  }
}

std::vector<std::string> UnknownSwitchWarnings(std::string_view command_line) {
  std::vector<std::string> tokens;
  size_t pos = 0;
  for (std::string_view token = NextCommandLineToken(command_line, &pos); !token.empty();
       token = NextCommandLineToken(command_line, &pos)) {
    tokens.emplace_back(token);
  }
  std::vector<std::string> lines;
  for (const std::string& unknown : command_line::UnknownSwitches(tokens)) {
    lines.push_back(command_line::UnknownSwitchWarning(unknown));
  }
  return lines;
}

}  // namespace launcher
