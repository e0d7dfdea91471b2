/*
 * Holds small independent routines for vector maths, "name:id" texts and list positions; they
 * share no state, and where a result goes to an out parameter it is computed before being stored.
 */
#include "foundation/SharedHelpers.h"

#include "foundation/Assert.h"

#include <atomic>
#include <cctype>
#include <cmath>

void Clamp(float& value, float min, float max) {
  // A NaN value fails both comparisons and passes through unchanged.
  if (value < min) {
    value = min;
  } else if (value > max) {
    value = max;
  }
}

float Min(float a, float b) { return a < b ? a : b; }

void CrossProduct(vec3& out, const vec3& a, const vec3& b) {
  // The temporary lets out be a or b. With a = (1,0,0) and b = (0,1,0) the result is (0,0,-1).
  const vec3 result(b.y * a.z - b.z * a.y, b.z * a.x - b.x * a.z, b.x * a.y - b.y * a.x);
  out = result;
}

void TransformPoint(vec3& point, const mtx43& transform) { point = transform.TransformPoint(point); }

vec3& vec3::Lerp(vec3& out, const vec3& a, const vec3& b, float t) {
  // t is not limited to 0..1; values outside it extrapolate beyond a or b.
  out = vec3(a.x * (1.0f - t) + b.x * t, a.y * (1.0f - t) + b.y * t, a.z * (1.0f - t) + b.z * t);
  return out;
}

void FillArray(float (&array)[7], int count, float v0, float v1, float v2, float v3, float v4, float v5, float v6) {
  static std::atomic<bool> reported{false};
  // The count is just checked: all seven values are written either way.
  if (count != 7) {
    assertion::ReportFailure(reported, 306, "games\\gameengine\\engine\\tools\\FillArray",
                             "iSize == FILL_ARRAY_COUNT");
  }
  const float values[7] = {v0, v1, v2, v3, v4, v5, v6};
  for (int i = 0; i < 7; ++i) array[i] = values[i];
}

bool vec3::IsNearlyEqual(const vec3& a, const vec3& b, float tol) {
  // The comparison is strict, so a tolerance of 0 rejects even equal vectors, and a NaN component
  // gives false.
  return tol > std::fabs(a.x - b.x) && tol > std::fabs(a.y - b.y) && tol > std::fabs(a.z - b.z);
}

bool vec3::IsWithinBox(const vec3& v, const vec3& halfSize) {
  return std::fabs(v.x) <= halfSize.x && std::fabs(v.y) <= halfSize.y && std::fabs(v.z) <= halfSize.z;
}

int ParseIdAfterColon(const qrv::string& text) {
  const uint32_t colon = text.find(":");
  if (colon == qrv::npos) return -1;
  const char* p = text.c_str() + colon + 1;
  while (*p && std::isspace(static_cast<unsigned char>(*p))) ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  long long value = 0;
  for (; *p >= '0' && *p <= '9'; ++p) {
    value = value * 10 + (*p - '0');
    // The cap lies one above the largest int and holds for further digits, so "x:-99999999999"
    // ends at -2147483648, while the positive form is lowered to 2147483647 below.
    if (value > 0x7FFFFFFFLL) value = 0x80000000LL;  // saturate instead of overflowing
  }
  if (negative) value = -value;
  if (value > 0x7FFFFFFFLL) value = 0x7FFFFFFFLL;
  return static_cast<int>(value);
}

qrv::string& StripAfterColon(qrv::string& out, const qrv::string& text) {
  const uint32_t colon = text.find(":");
  out = colon == qrv::npos ? text : text.substr(0, colon);
  return out;
}

uint32_t FindText(const qrv::vector<qrv::string>& texts, const qrv::string& text) {
  for (uint32_t i = 0; i < texts.size(); ++i) {
    if (texts[i] == text) return i;
  }
  return texts.size();
}

int WrapIndex(int index, int count, bool wraps) {
  if (count <= 0) return -1;
  if (index >= 0 && index < count) return index;
  const bool below = index < 0;
  // Wrapping jumps to the opposite end and is no modulo: index 7 of 5 items gives 0, not 2.
  if (wraps) return below ? count - 1 : 0;
  return below ? 0 : count - 1;
}
