#pragma once
// The one UTF-8 codec of the project: narrow text is UTF-8 (it stands for the
// "ANSI code page"), wide text holds one code point per wchar_t.

#include <string>
#include <string_view>

namespace fs::utf8 {

// Damaged input still loads: each invalid, overlong or cut sequence gives one
// U+FFFD and decoding resumes at the next byte.
std::wstring decode(std::string_view bytes);
// Surrogates and values past U+10FFFF become U+FFFD.
std::string encode(std::wstring_view text);

// All-or-nothing forms for conversions that must not invent characters:
// false (and `out` unspecified) on the first invalid sequence or code point.
bool decode_strict(std::string_view bytes, std::wstring& out);
bool encode_strict(std::wstring_view text, std::string& out);

}  // namespace fs::utf8
