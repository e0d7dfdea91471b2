/*
 * Converts between wide text, one code point per wchar_t, and UTF-16 bytes, low byte first. Both
 * directions work byte by byte, so neither the machine's byte order nor the alignment of the input
 * matters. Neither can fail: what has no valid form becomes the replacement character.
 */
#include "platform/filesystem/utf16.h"

#include <cstdint>

namespace fs::utf16 {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool is_high_surrogate(uint32_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool is_low_surrogate(uint32_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

void put_unit(std::string& out, uint32_t unit) {
  out.push_back(static_cast<char>(unit & 0xFF));
  out.push_back(static_cast<char>((unit >> 8) & 0xFF));
}

}  // namespace

std::string encode_le(std::wstring_view text) {
  std::string out;
  out.reserve(text.size() * 2);
  for (wchar_t ch : text) {
    uint32_t cp = static_cast<uint32_t>(ch);
    if (cp > 0x10FFFF || is_high_surrogate(cp) || is_low_surrogate(cp)) cp = kReplacement;
    if (cp < 0x10000) {
      put_unit(out, cp);
      continue;
    }
    // U+1F600 leaves 0xF600 here; its upper ten bits give 0xD83D and its lower ten 0xDE00.
    cp -= 0x10000;
    put_unit(out, 0xD800 + (cp >> 10));
    put_unit(out, 0xDC00 + (cp & 0x3FF));
  }
  return out;
}

std::wstring decode_le(const void* bytes, size_t byte_count) {
  const auto* p = static_cast<const unsigned char*>(bytes);
  const size_t units = byte_count / 2;
  auto unit_at = [p](size_t i) { return static_cast<uint32_t>(p[2 * i]) | (static_cast<uint32_t>(p[2 * i + 1]) << 8); };

  std::wstring out;
  out.reserve(units);
  for (size_t i = 0; i < units; ++i) {
    const uint32_t u = unit_at(i);
    // The bound is tested before the next unit is read, so a high surrogate at the very end falls
    // through to the replacement branch.
    if (is_high_surrogate(u) && i + 1 < units && is_low_surrogate(unit_at(i + 1))) {
      const uint32_t low = unit_at(++i);
      out.push_back(static_cast<wchar_t>(0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00)));
    } else if (is_high_surrogate(u) || is_low_surrogate(u)) {
      out.push_back(static_cast<wchar_t>(kReplacement));
    } else {
      out.push_back(static_cast<wchar_t>(u));
    }
  }
  return out;
}

}  // namespace fs::utf16
