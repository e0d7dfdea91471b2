// Whole-file services built on fs::file: wide text loading and copying.

#include "platform/filesystem/fs.h"
#include "platform/filesystem/fs_file.h"
#include "platform/filesystem/utf16.h"

#include <algorithm>
#include <string_view>

namespace fs {
namespace {

constexpr size_t kDefaultCopyBuffer = 0x8000;
constexpr char32_t kBadCodePoint = 0xFFFD;

// Each invalid, overlong or truncated sequence gives one U+FFFD and resyncs at
// the next byte, so a damaged text still loads.
std::wstring decode_utf8_text(std::string_view bytes) {
  std::wstring out;
  out.reserve(bytes.size());
  size_t i = 0;
  while (i < bytes.size()) {
    const auto lead = static_cast<uint8_t>(bytes[i]);
    if (lead < 0x80) {
      out.push_back(static_cast<wchar_t>(lead));
      ++i;
      continue;
    }
    // Continuation bytes that follow the lead, and the smallest code point
    // that needs them (anything below is an overlong form).
    const size_t extra = (lead & 0xE0) == 0xC0 ? 1 : (lead & 0xF0) == 0xE0 ? 2 : (lead & 0xF8) == 0xF0 ? 3 : 0;
    constexpr uint32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
    const uint32_t smallest = kSmallest[extra];
    uint32_t cp = lead & (0x7Fu >> (extra + 1));
    bool ok = extra > 0 && i + extra < bytes.size();
    for (size_t k = 1; ok && k <= extra; ++k) {
      const auto next = static_cast<uint8_t>(bytes[i + k]);
      ok = (next & 0xC0) == 0x80;
      cp = (cp << 6) | (next & 0x3F);
    }
    if (!ok || cp < smallest || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      out.push_back(static_cast<wchar_t>(kBadCodePoint));
      ++i;
      continue;
    }
    out.push_back(static_cast<wchar_t>(cp));
    i += extra + 1;
  }
  return out;
}

}  // namespace

std::optional<std::wstring> load_wide_string(const std::string& path) {
  file in;
  if (!in.open(path, kModeRead)) return std::nullopt;
  std::string bytes(static_cast<size_t>(in.length()), '\0');
  if (in.read(bytes.data(), bytes.size()) != bytes.size()) return std::nullopt;
  const std::string_view view(bytes);
  if (view.starts_with("\xFF\xFE")) return utf16::decode_le(view.substr(2));
  if (view.starts_with("\xEF\xBB\xBF")) return decode_utf8_text(view.substr(3));
  return decode_utf8_text(view);
}

bool copy(const std::string& from, const std::string& to, size_t buffer_size) {
  file in;
  if (!in.open(from, kModeRead)) return false;
  file out;
  if (!out.open(to, kModeWrite)) return false;
  uint64_t left = in.length();
  std::vector<uint8_t> buffer(std::max<size_t>(1, static_cast<size_t>(std::min<uint64_t>(
                                                      buffer_size == 0 ? kDefaultCopyBuffer : buffer_size, left))));
  while (left > 0) {
    const size_t want = static_cast<size_t>(std::min<uint64_t>(buffer.size(), left));
    if (in.read(buffer.data(), want) != want || out.write(buffer.data(), want) != want) {
      out.abandon();
      return false;
    }
    left -= want;
  }
  return out.close();
}

}  // namespace fs
