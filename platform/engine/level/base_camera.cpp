#include "platform/engine/level/base_camera.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/level/control_object.h"
#include "platform/engine/core/gs_object.h"
#include "platform/engine/level/light_object.h"
#include "platform/engine/core/rtti.h"

namespace {

constexpr int kBaseCameraClassId = 0x10043;
constexpr int kLightObjectClassId = 0x10044;
constexpr float kCameraDegreesToRadians = 3.14159265358979f / 180.0f;

[[maybe_unused]] const CRTTI* const kBaseCameraRecordAtLoad = IBaseCamera::GetNativeClass();
[[maybe_unused]] const CRTTI* const kLightObjectRecordAtLoad = ILightObject::GetNativeClass();

vec3 CameraAxis(const mtx43& m, int row) {
  vec3 axis = m.GetRow(row);
  axis.Normalize();
  return axis;
}

}  // namespace

CRTTI* IBaseCamera::GetNativeClass() {
  static CRTTI record("IBaseCamera", kBaseCameraClassId, nullptr, IGSObject::GetNativeClass(), nullptr, nullptr, false,
                      true, static_cast<int>(sizeof(IBaseCamera)));
  return &record;
}

// The light's record sits here so its header stays free of a source file.
CRTTI* ILightObject::GetNativeClass() {
  static CRTTI record("ILightObject", kLightObjectClassId, nullptr, IControlObject::GetNativeClass(), nullptr,
                      nullptr, false, true, static_cast<int>(sizeof(ILightObject)));
  return &record;
}

vec3 IBaseCamera::GetLeftVector() const { return CameraAxis(matrix_, 0); }
vec3 IBaseCamera::GetUpVector() const { return CameraAxis(matrix_, 1); }
vec3 IBaseCamera::GetForwardVector() const { return CameraAxis(matrix_, 2); }

float IBaseCamera::ViewDepth(const vec3& offset) const { return -Dot(offset, GetForwardVector()); }

void IBaseCamera::FromForwardUpPos(const vec3& forward, const vec3& up, const vec3& position) {
  matrix_.SetFromDirectionUp(forward, up, position);
}

void IBaseCamera::Rotate(float degrees, const vec3& axis) {
  const float length = axis.Length();
  if (!(length > 0.0f)) return;
  matrix_.RotateAxis(axis * (1.0f / length), degrees);
}

void IBaseCamera::SetClipPlanes(float nearPlane, float farPlane) {
  near_ = nearPlane;
  far_ = farPlane;
}

bool IBaseCamera::SetScreenSize(float width, float height) {
  if (!(width > 0.0f) || !(height > 0.0f)) return false;
  width_ = width;
  height_ = height;
  return true;
}

vec3 IBaseCamera::PointToScreen(const vec3& point) const {
  const vec3 offset = point - GetPosition();
  // A camera's frame is built as any object's (left = up x forward), but its
  // forward points back at the eye, so that "left" row is the viewer's right.
  const float right = Dot(offset, GetLeftVector());
  const float y = Dot(offset, GetUpVector());
  const float depth = std::max(ViewDepth(offset), std::max(near_, 1e-3f));
  const float halfTan = std::tan(std::clamp(fov_, 1.0f, 179.0f) * 0.5f * kCameraDegreesToRadians);
  // One focal length for both axes keeps square pixels.
  const float pixels = (height_ * 0.5f) / halfTan;
  return vec3(width_ * 0.5f + right / depth * pixels, height_ * 0.5f - y / depth * pixels, depth);
}

vec3 IBaseCamera::PointToScreenClampToFrustum(const vec3& point) const {
  const vec3 screen = PointToScreen(point);
  return vec3(std::clamp(screen.x, 0.0f, width_), std::clamp(screen.y, 0.0f, height_), screen.z);
}

bool IBaseCamera::IsInFrustum(const vec3& centre, float radius) const {
  const vec3 offset = centre - GetPosition();
  const float depth = ViewDepth(offset);
  if (depth + radius < near_ || depth - radius > far_) return false;
  const float halfTan = std::tan(std::clamp(fov_, 1.0f, 179.0f) * 0.5f * kCameraDegreesToRadians);
  const float aspect = height_ > 0.0f ? width_ / height_ : 1.0f;
  const float reach = std::max(depth, 0.0f);
  // The sphere's radius widens the cone by its slant, which a plain sum
  // overestimates a little: a near miss may count as seen, never the other way.
  const float slant = radius * std::sqrt(1.0f + halfTan * halfTan * std::max(aspect * aspect, 1.0f));
  return std::fabs(Dot(offset, GetUpVector())) <= reach * halfTan + slant &&
         std::fabs(Dot(offset, GetLeftVector())) <= reach * halfTan * aspect + slant;
}
