/*
 * Converts between text and numbers for the native-call bridge, without any state of its own.
 * Reading rests on ReadInteger and ReadNumber, which copy the view because the C functions need a
 * terminated string. Vector writing and reading are built from the single-number routines, so both
 * follow the same number rules.
 */
#include "games/GameEngine/NativeValueText.h"

#include <cstdio>
#include <cstdlib>
#include <limits>

namespace native_text {

// The largest float has 39 digits before the point; with sign, point and four decimals that still
// fits the buffer.
std::string FloatText(float value) {
  char buffer[64];
  std::snprintf(buffer, sizeof(buffer), "%.4f", static_cast<double>(value));
  return buffer;
}

std::string VecText(const vec2& value) {
  return "[" + FloatText(value.x) + " " + FloatText(value.y) + "]";
}

std::string VecText(const vec3& value) {
  return "[" + FloatText(value.x) + " " + FloatText(value.y) + " " + FloatText(value.z) + "]";
}

std::string VecText(const vec4& value) {
  return "[" + FloatText(value.x) + " " + FloatText(value.y) + " " + FloatText(value.z) + " " + FloatText(value.w) +
         "]";
}

std::string AddressText(const void* address) {
  char buffer[64];
  std::snprintf(buffer, sizeof(buffer), "[%p]", address);
  return buffer;
}

int64_t ReadInteger(std::string_view text) {
  const std::string copy(text);
  const long long value = std::strtoll(copy.c_str(), nullptr, 10);
  return static_cast<int64_t>(value);
}

// Limits in 64 bits before narrowing, so "3000000000" gives 2147483647 and does not wrap to a
// negative number.
int32_t ReadInteger32(std::string_view text) {
  const int64_t value = ReadInteger(text);
  if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}

double ReadNumber(std::string_view text) {
  const std::string copy(text);
  return std::strtod(copy.c_str(), nullptr);
}

// strtod gives 0 both for a zero and for no number, so zero is accepted by its spelling: "abc" and
// "0.00" are refused, "0" passes.
bool IsNumberOrZero(std::string_view text) { return ReadNumber(text) != 0.0 || text == "0" || text == "0.0"; }

// Components are written as they are read, so out may be partly filled when the result is false.
bool ReadVectorText(std::string_view text, int count, float* out) {
  if (!text.empty() && text.front() == '[') text.remove_prefix(1);
  if (!text.empty() && text.back() == ']') text.remove_suffix(1);
  for (int i = 0; i < count; ++i) {
    const size_t blank = text.find(' ');
    if (i + 1 < count && blank == std::string_view::npos) return false;
    // For the last component blank may be npos, which takes the rest of the text; anything after a
    // further blank is ignored. Two blanks in a row give an empty part, which is refused.
    const std::string_view part = text.substr(0, blank);
    if (!IsNumberOrZero(part)) return false;
    out[i] = static_cast<float>(ReadNumber(part));
    if (i + 1 < count) text.remove_prefix(blank + 1);
  }
  return true;
}

std::string LowerAscii(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (prefix.size() > text.size()) return false;
  return LowerAscii(text.substr(0, prefix.size())) == LowerAscii(prefix);
}

}  // namespace native_text
