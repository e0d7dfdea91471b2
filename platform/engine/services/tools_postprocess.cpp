// Post-process parameters the renderer would read each frame, the developer
// tweak values, and the vector
// rotation the game's cameras turn with.

#include <cmath>
#include <string>

#include "platform/engine/services/tools.h"

namespace {

// A null name becomes the empty key, because building a string_view from a null pointer is
// undefined. The view borrows the caller's characters.
std::string_view PostProcessKey(const char* name) { return name ? std::string_view(name) : std::string_view(); }

enum PostProcessKind : int { kLogFloat, kLogInt, kLogVector, kLogVec3, kLogText };

// Stores value under name; false when it held that value already.
bool StoreValue(std::map<std::string, vec4, std::less<>>& values, std::string_view name, const vec4& value) {
  // A first write counts as a change even when the value is all zeros. A NaN component never
  // equals itself, so it reports a change on each write.
  const auto found = values.find(name);
  if (found == values.end()) {
    values.emplace(std::string(name), value);
    return true;
  }
  const vec4 old = found->second;
  found->second = value;
  return !(old.x == value.x && old.y == value.y && old.z == value.z && old.w == value.w);
}

}  // namespace

void CTools::LogPostProcess(std::string_view name, int kind, const vec4& value, std::string_view text, int integer) {
  // The oldest entry leaves before the new one is added, which keeps the log within
  // kPostProcessLogLimit entries.
  if (postProcessLog_.size() >= kPostProcessLogLimit) postProcessLog_.pop_front();
  postProcessLog_.push_back(PostProcessWrite{std::string(name), kind, value, std::string(text), integer});
}

// Rebuilds the lines from the stored writes and returns a reference to a shared member, so the
// next call overwrites what an earlier caller still holds. Floats get six decimals: 0.5 under
// "fog" reads "fog=0.500000".
const std::vector<std::string>& CTools::GetPostProcessLog() const {
  postProcessLogText_.clear();
  for (const PostProcessWrite& write : postProcessLog_) {
    const vec4& v = write.value;
    switch (write.kind) {
      case kLogFloat: postProcessLogText_.push_back(write.name + "=" + std::to_string(v.x)); break;
      // Printed from the integer field because a float cannot hold every int: 16777217 would read
      // 16777216.
      case kLogInt: postProcessLogText_.push_back(write.name + "=" + std::to_string(write.integer)); break;
      case kLogVector:
        postProcessLogText_.push_back(write.name + "=(" + std::to_string(v.x) + "," + std::to_string(v.y) + "," +
                                      std::to_string(v.z) + "," + std::to_string(v.w) + ")");
        break;
      case kLogVec3:
        postProcessLogText_.push_back(write.name + "=(" + std::to_string(v.x) + "," + std::to_string(v.y) + "," +
                                      std::to_string(v.z) + ")");
        break;
      default: postProcessLogText_.push_back(write.name + "=\"" + write.text + "\""); break;
    }
  }
  return postProcessLogText_;
}

// Only a changed value is logged. The numeric setters share one map, so float 1 followed by int 1
// under the same name stores the same vector and logs only the first write.
void CTools::SetPostProcessFloat(const char* name, float value) {
  const vec4 stored(value, 0.0f, 0.0f, 0.0f);
  if (StoreValue(postProcess_, PostProcessKey(name), stored)) LogPostProcess(PostProcessKey(name), kLogFloat, stored, {});
}

void CTools::SetPostProcessInt(const char* name, int value) {
  const vec4 stored(static_cast<float>(value), 0.0f, 0.0f, 0.0f);
  if (StoreValue(postProcess_, PostProcessKey(name), stored)) LogPostProcess(PostProcessKey(name), kLogInt, stored, {}, value);
}

void CTools::SetPostProcessVector(const char* name, const vec4& value) {
  if (StoreValue(postProcess_, PostProcessKey(name), value)) LogPostProcess(PostProcessKey(name), kLogVector, value, {});
}

void CTools::SetPostProcessVec3(const char* name, const vec3& value) {
  const vec4 stored(value.x, value.y, value.z, 0.0f);
  if (StoreValue(postProcess_, PostProcessKey(name), stored)) LogPostProcess(PostProcessKey(name), kLogVec3, stored, {});
}

void CTools::SetPostProcessString(const char* name, const char* value) {
  const std::string_view text = value ? std::string_view(value) : std::string_view();
  const auto found = postProcessTexts_.find(PostProcessKey(name));
  // Repeating the same text leaves no log entry, but a first write is logged even when the text is
  // empty. Texts have their own map, so one name can hold a text and a number at once.
  if (found != postProcessTexts_.end() && found->second == text) return;
  if (found == postProcessTexts_.end()) {
    postProcessTexts_.emplace(std::string(PostProcessKey(name)), std::string(text));
  } else {
    found->second = std::string(text);
  }
  LogPostProcess(PostProcessKey(name), kLogText, vec4(), text);
}

std::string CTools::GetPostProcessString(const char* name) {
  const auto found = postProcessTexts_.find(PostProcessKey(name));
  return found == postProcessTexts_.end() ? std::string() : found->second;
}

float CTools::GetPostProcessFloat(const char* name) {
  const auto found = postProcess_.find(PostProcessKey(name));
  return found == postProcess_.end() ? 0.0f : found->second.x;
}

// Rounds to the nearest whole number with halves away from zero, so a stored 2.5 reads as 3 and
// -2.5 as -3.
int CTools::GetPostProcessInt(const char* name) { return static_cast<int>(std::lround(GetPostProcessFloat(name))); }

vec4 CTools::GetPostProcessVector(const char* name) {
  const auto found = postProcess_.find(PostProcessKey(name));
  return found == postProcess_.end() ? vec4() : found->second;
}

bool CTools::HasPostProcessValue(const char* name) const {
  return postProcess_.count(PostProcessKey(name)) != 0 || postProcessTexts_.count(PostProcessKey(name)) != 0;
}

// Rodrigues' rotation: the part of the vector along the axis stays and the rest turns by the
// angle. Turning (1,0,0) by 90 degrees around (0,0,1) gives a cross product of (0,1,0) and a dot
// product of 0, so the result is about (0,1,0).
vec3 CTools::RotateVectorAroundAxis(const vec3& vector, float degrees, const vec3& axis) {
  vec3 k = axis;
  // An axis with almost no length has no direction to turn around, so the vector comes back
  // unchanged.
  if (k.Normalize() <= 1e-6f) return vector;
  const double angle = static_cast<double>(degrees) * 3.14159265358979323846 / 180.0;
  const double c = std::cos(angle);
  const double s = std::sin(angle);
  const vec3 kxv = Cross(k, vector);
  const double kv = Dot(k, vector);
  return {static_cast<float>(vector.x * c + kxv.x * s + k.x * kv * (1.0 - c)),
          static_cast<float>(vector.y * c + kxv.y * s + k.y * kv * (1.0 - c)),
          static_cast<float>(vector.z * c + kxv.z * s + k.z * kv * (1.0 - c))};
}

int CTools::CreateTweakValue(const char* group, const char* name) {
  // Handles count upwards and a released one is not handed out again. Creating the same group and
  // name twice gives two separate values.
  const int handle = nextTweakHandle_++;
  tweaks_[handle] = TweakValue{group ? group : "", name ? name : "", 0.0f};
  return handle;
}

void CTools::ReleaseTweakValue(int handle) { tweaks_.erase(handle); }

void CTools::SetTweakValue(int handle, float value) {
  const auto found = tweaks_.find(handle);
  if (found != tweaks_.end()) found->second.value = value;
}

float CTools::GetTweakValue(int handle) {
  const auto found = tweaks_.find(handle);
  return found == tweaks_.end() ? 0.0f : found->second.value;
}

int CTools::FindTweakValue(const char* group, const char* name) const {
  for (const auto& [handle, tweak] : tweaks_) {
    if (tweak.group == (group ? group : "") && tweak.name == (name ? name : "")) return handle;
  }
  // Zero is the answer for no match, so callers must test for it before using the handle.
  return 0;
}

void CTools::SetGlobalShaderFloat(const char* name, float value) {
  // Unnamed values are not stored, so reading a null or empty name finds nothing here and gives 0.
  if (!name || !*name) return;
  const auto found = globalShader_.find(std::string_view(name));
  if (found == globalShader_.end()) {
    globalShader_.emplace(name, value);
  } else {
    found->second = value;
  }
}

float CTools::GetGlobalShaderFloat(const char* name) {
  const auto found = globalShader_.find(PostProcessKey(name));
  return found == globalShader_.end() ? 0.0f : found->second;
}
