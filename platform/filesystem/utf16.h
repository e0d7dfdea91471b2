#pragma once
// The one pair of helpers through which wide text reaches a file or the wire:
// in memory wide text is wchar_t (one code point each), outside it is UTF-16LE.

#include <cstddef>
#include <string>
#include <string_view>

namespace fs::utf16 {

// Code points beyond U+10FFFF and lone surrogates become U+FFFD.
std::string encode_le(std::wstring_view text);

// Reads whole little-endian units; a trailing odd byte is ignored and a lone
// surrogate becomes U+FFFD. No byte-order mark is consumed here.
std::wstring decode_le(const void* bytes, size_t byte_count);
inline std::wstring decode_le(std::string_view bytes) { return decode_le(bytes.data(), bytes.size()); }

}  // namespace fs::utf16
