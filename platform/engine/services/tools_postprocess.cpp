// Post-process parameters the renderer would read each frame, the developer
// tweak values, and the vector
// rotation the game's cameras turn with.

#include <cmath>
#include <string>

#include "platform/engine/services/tools.h"

namespace {

std::string PostProcessKey(const char* name) { return name ? name : ""; }

}  // namespace

void CTools::SetPostProcessFloat(const char* name, float value) {
  postProcess_[PostProcessKey(name)] = vec4(value, 0.0f, 0.0f, 0.0f);
  postProcessLog_.push_back(PostProcessKey(name) + "=" + std::to_string(value));
}

void CTools::SetPostProcessInt(const char* name, int value) {
  postProcess_[PostProcessKey(name)] = vec4(static_cast<float>(value), 0.0f, 0.0f, 0.0f);
  postProcessLog_.push_back(PostProcessKey(name) + "=" + std::to_string(value));
}

void CTools::SetPostProcessVector(const char* name, const vec4& value) {
  postProcess_[PostProcessKey(name)] = value;
  postProcessLog_.push_back(PostProcessKey(name) + "=(" + std::to_string(value.x) + "," + std::to_string(value.y) +
                            "," + std::to_string(value.z) + "," + std::to_string(value.w) + ")");
}

void CTools::SetPostProcessVec3(const char* name, const vec3& value) {
  postProcess_[PostProcessKey(name)] = vec4(value.x, value.y, value.z, 0.0f);
  postProcessLog_.push_back(PostProcessKey(name) + "=(" + std::to_string(value.x) + "," + std::to_string(value.y) +
                            "," + std::to_string(value.z) + ")");
}

void CTools::SetPostProcessString(const char* name, const char* value) {
  postProcessTexts_[PostProcessKey(name)] = value ? value : "";
  postProcessLog_.push_back(PostProcessKey(name) + "=\"" + (value ? value : "") + "\"");
}

std::string CTools::GetPostProcessString(const char* name) {
  const auto found = postProcessTexts_.find(PostProcessKey(name));
  return found == postProcessTexts_.end() ? std::string() : found->second;
}

float CTools::GetPostProcessFloat(const char* name) {
  const auto found = postProcess_.find(PostProcessKey(name));
  return found == postProcess_.end() ? 0.0f : found->second.x;
}

int CTools::GetPostProcessInt(const char* name) { return static_cast<int>(std::lround(GetPostProcessFloat(name))); }

vec4 CTools::GetPostProcessVector(const char* name) {
  const auto found = postProcess_.find(PostProcessKey(name));
  return found == postProcess_.end() ? vec4() : found->second;
}

bool CTools::HasPostProcessValue(const char* name) const {
  return postProcess_.count(PostProcessKey(name)) != 0 || postProcessTexts_.count(PostProcessKey(name)) != 0;
}

vec3 CTools::RotateVectorAroundAxis(const vec3& vector, float degrees, const vec3& axis) {
  vec3 k = axis;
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
  return 0;
}
