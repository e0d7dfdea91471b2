/*
 * Converts between UTF-8 bytes and wide text through two shared helpers that handle one code point
 * each. The lenient pair, decode and encode, puts U+FFFD in place of what is invalid and goes on,
 * while the strict pair stops and answers false. Both pairs thus agree on what counts as valid and
 * differ only in how they respond.
 */
#include "platform/filesystem/utf8.h"

#include <cstddef>
#include <cstdint>

namespace fs::utf8 {
namespace {

constexpr wchar_t kReplacement = 0xFFFD;

bool is_scalar_value(uint32_t cp) { return cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF); }

// Decodes the sequence at bytes[i]; answers its length, 0 when it is not valid UTF-8.
size_t decode_one(std::string_view bytes, size_t i, uint32_t& cp) {
  const auto lead = static_cast<uint8_t>(bytes[i]);
  if (lead < 0x80) {
    cp = lead;
    return 1;
  }
  // Counts the continuation bytes the lead byte announces. A stray continuation byte, or a lead of
  // 0xF8 and above, gives 0 and is refused.
  const size_t extra = (lead & 0xE0) == 0xC0 ? 1 : (lead & 0xF0) == 0xE0 ? 2 : (lead & 0xF8) == 0xF0 ? 3 : 0;
  if (extra == 0 || i + extra >= bytes.size()) return 0;
  // Keeps the payload bits of the lead. For E2 82 AC the mask is 0x0F, so cp runs 0x2, 0x82,
  // 0x20AC.
  cp = lead & (0x7Fu >> (extra + 1));
  for (size_t k = 1; k <= extra; ++k) {
    const auto next = static_cast<uint8_t>(bytes[i + k]);
    if ((next & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (next & 0x3F);
  }
  // Anything below the smallest value that needs this many bytes is an overlong form.
  constexpr uint32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
  // C0 AF would decode to 0x2F, which fits in one byte, so it is refused here; encoded surrogates
  // are refused too.
  if (cp < kSmallest[extra] || !is_scalar_value(cp)) return 0;
  return extra + 1;
}

// Callers pass scalar values only; nothing is checked here.
void encode_one(uint32_t cp, std::string& out) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

}  // namespace

std::wstring decode(std::string_view bytes) {
  std::wstring out;
  // Each step uses at least one byte, so there are never more characters than bytes.
  out.reserve(bytes.size());
  for (size_t i = 0; i < bytes.size();) {
    uint32_t cp = 0;
    const size_t used = decode_one(bytes, i, cp);
    out.push_back(used == 0 ? kReplacement : static_cast<wchar_t>(cp));
    // Moving on by one byte keeps valid text after a broken sequence: E2 82 41 gives two U+FFFD
    // and then "A".
    i += used == 0 ? 1 : used;
  }
  return out;
}

bool decode_strict(std::string_view bytes, std::wstring& out) {
  out.clear();
  out.reserve(bytes.size());
  for (size_t i = 0; i < bytes.size();) {
    uint32_t cp = 0;
    const size_t used = decode_one(bytes, i, cp);
    if (used == 0) return false;
    out.push_back(static_cast<wchar_t>(cp));
    i += used;
  }
  return true;
}

std::string encode(std::wstring_view text) {
  std::string out;
  out.reserve(text.size());
  for (wchar_t c : text) {
    const auto cp = static_cast<uint32_t>(c);
    encode_one(is_scalar_value(cp) ? cp : static_cast<uint32_t>(kReplacement), out);
  }
  return out;
}

bool encode_strict(std::wstring_view text, std::string& out) {
  out.clear();
  out.reserve(text.size());
  for (wchar_t c : text) {
    const auto cp = static_cast<uint32_t>(c);
    if (!is_scalar_value(cp)) return false;
    encode_one(cp, out);
  }
  return true;
}

}  // namespace fs::utf8
