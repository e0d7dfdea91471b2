#pragma once
// Text forms the native-call bridge shares between member access and calls:
// numbers in the tools' fixed formats, and lenient number reading in the
// manner of the C library (a text that is no number reads as 0).

#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/Math/MathTypes.h"

namespace native_text {

std::string FloatText(float value);  // "%.4f"
std::string VecText(const vec2& value);  // "[%.4f %.4f]"
std::string VecText(const vec3& value);
std::string VecText(const vec4& value);
std::string AddressText(const void* address);

// Leading blanks, a sign and decimal digits; 0 when none, saturated when too large.
int64_t ReadInteger(std::string_view text);
// The same, saturated to 32 bits.
int32_t ReadInteger32(std::string_view text);
// A decimal number as strtod reads it; 0 when none.
double ReadNumber(std::string_view text);
// A number, or a text that names zero exactly ("0", "0.0"): what a member
// write accepts.
bool IsNumberOrZero(std::string_view text);

// count components separated by single blanks, optionally within "[" and
// "]"; false unless each is a number or names zero exactly.
bool ReadVectorText(std::string_view text, int count, float* out);

std::string LowerAscii(std::string_view text);
bool StartsWithNoCase(std::string_view text, std::string_view prefix);

}  // namespace native_text
