/*
 * Shared helpers under the timelines: checked reading and plain writing of samples, conversion
 * between world transforms and quaternion, position and scale, scoped profiler sections, and the
 * factory that turns a stored type id into an empty timeline. The Get functions stop at the first
 * bad value and return false, which callers chain with && to give up on a record.
 */
#include "race/Replay/ReplayTimeline.h"

#include <cmath>
#include <string>

#include "platform/engine/core/profiler.h"
#include "race/Replay/CarTimeline.h"
#include "race/Replay/MovieTimeline.h"
#include "race/Replay/ReplayTimelines.h"

namespace replay_timeline {

int32_t IdOf(const IGSObject* object) { return object ? object->GetID() : 0; }

bool ReadCount(fs::ifile& file, int32_t& count) {
  count = 0;
  return file.get_int(count) && count >= 0;
}

bool GetSample(fs::ifile& file, float& value) {
  constexpr float kLargestSample = 1.0e6f;
  return file.get_float(value) && std::isfinite(value) && std::fabs(value) <= kLargestSample;
}

void PutVec3(fs::ifile& file, const vec3& v) {
  file.put_float(v.x);
  file.put_float(v.y);
  file.put_float(v.z);
}

bool GetVec3(fs::ifile& file, vec3& v) { return GetSample(file, v.x) && GetSample(file, v.y) && GetSample(file, v.z); }

void PutQuat(fs::ifile& file, const vec4& q) {
  file.put_float(q.x);
  file.put_float(q.y);
  file.put_float(q.z);
  file.put_float(q.w);
}

bool GetQuat(fs::ifile& file, vec4& q) {
  return GetSample(file, q.x) && GetSample(file, q.y) && GetSample(file, q.z) && GetSample(file, q.w);
}

// Rows are brought to unit length first because a quaternion holds rotation only; ScaleOf keeps
// the lengths this drops.
vec4 OrientationOf(const mtx43& world) {
  mtx43 axes = world;
  for (int row = 0; row < 3; ++row) {
    vec3 axis = axes.GetRow(row);
    axis.Normalize();
    axes.SetRow(row, axis);
  }
  vec4 q = axes.ToQuaternion();
  const float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
  // A zero or NaN length fails the test and gives the identity rotation instead of a division that
  // spreads bad values.
  return length > 0.0f ? q * (1.0f / length) : vec4(0.0f, 0.0f, 0.0f, 1.0f);
}

vec3 ScaleOf(const mtx43& world) {
  return {world.GetRow(0).Length(), world.GetRow(1).Length(), world.GetRow(2).Length()};
}

// Undoes OrientationOf and ScaleOf: an axis row of length 2 was stored as a unit row and scale 2,
// and is stretched to 2 again here.
mtx43 TransformOf(const vec4& orientation, const vec3& position, const vec3& scale) {
  mtx43 world;
  world.FromQuaternion(orientation);
  world.SetRow(0, world.GetRow(0) * scale.x);
  world.SetRow(1, world.GetRow(1) * scale.y);
  world.SetRow(2, world.GetRow(2) * scale.z);
  world.SetRow(3, position);
  return world;
}

Section::Section(SectionId& section) {
  // The id is written back into the caller's SectionId, so a static one registers its counter on
  // the first pass and reuses it afterwards.
  if (section.id < 0) section.id = engine::Profiler().RegisterCounter((std::string("Replay/") + section.name).c_str());
  counter_ = section.id;
  engine::Profiler().OpenSection(counter_);
}

Section::~Section() { engine::Profiler().CloseSection(counter_); }

ReplayTimeline* CreateTimeline(int typeId) {
  switch (typeId) {
    case kAnimation:
      return new AnimationTimeline();
    case kASP:
      return new ASPTimeline(nullptr);
    case kCamera:
      return new CameraTimeline(nullptr, nullptr);
    case kCar:
      return new CarTimeline(nullptr);
    case kMovie:
      return new MovieTimeline(nullptr);
    case kSimpleMovement:
      return new SimpleMovementTimeline();
    default:
      // The arena gates' timeline is only ever the replay's own.
      return nullptr;
  }
}

}  // namespace replay_timeline
