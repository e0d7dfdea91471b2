/*
 * Checks texts that are about to become a message or a folder name, and builds the disk-space
 * warning by plain substitution. The formatter runs the format check first and falls back to the
 * built-in text, so its loop can rely on well-formed conversions.
 */
#include "platform/os/text_guards.h"

namespace os {
namespace {

constexpr size_t kWarningBufferCapacity = 1024;  // characters, terminating zero included

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

}  // namespace

bool IsFreeDiskSpaceFormat(std::string_view text) {
  int strings = 0;
  int numbers = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') continue;
    if (i + 1 == text.size()) return false;
    const char conversion = text[++i];
    if (conversion == '%') continue;
    // The counters force the order: "%d %s" fails at its %d because no %s came before, and a
    // second %s fails because strings is already 1.
    if (conversion == 's' && strings == 0 && numbers == 0) {
      ++strings;
    } else if (conversion == 'd' && strings == 1 && numbers == 0) {
      ++numbers;
    } else {
      return false;
    }
  }
  return strings == 1 && numbers == 1;
}

std::string FormatFreeDiskSpaceWarning(std::string_view registry_text, std::string_view directory,
                                       int megabytes) {
  const std::string_view format =
      IsFreeDiskSpaceFormat(registry_text) ? registry_text : kFreeDiskSpaceWarningText;
  std::string message;
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%') {
      message += format[i];
      continue;
    }
    const char conversion = format[++i];  // the check guarantees a following character
    if (conversion == 's') {
      message += directory;
    } else if (conversion == 'd') {
      message += std::to_string(megabytes);
    } else {
      message += '%';
    }
  }
  if (message.size() >= kWarningBufferCapacity) {
    // Keeps at most 1023 bytes. If byte 1023 continues a UTF-8 character, the loop backs up to
    // that character's first byte, so it is dropped whole.
    size_t cut = kWarningBufferCapacity - 1;
    while (cut > 0 && (static_cast<unsigned char>(message[cut]) & 0xC0) == 0x80) --cut;
    message.resize(cut);
  }
  return message;
}

bool IsContainedFolderName(std::string_view name) {
  if (name.empty() || IsSeparator(name.front())) return false;
  if (name.size() >= 2 && name[1] == ':') return false;  // "C:…" names a drive
  size_t start = 0;
  // Whole components are compared, so "a/../b" fails while "a..b" passes.
  while (start <= name.size()) {
    size_t end = start;
    while (end < name.size() && !IsSeparator(name[end])) ++end;
    if (name.substr(start, end - start) == "..") return false;
    start = end + 1;
  }
  return true;
}

}  // namespace os
