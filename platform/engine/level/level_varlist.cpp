// Varlist interpolations run on the level clock, so a paused or slowed level
// holds its fades with it; occluder switches are recorded only.

#include <cmath>
#include <string>

#include "platform/engine/core/frame_loop.h"
#include "platform/engine/core/host_call_log.h"
#include "platform/engine/level/level.h"
#include "platform/engine/services/tools.h"

namespace {

void WriteNow(const std::string& name, int kind, const vec4& value) {
  ITools& tools = engine::Tools();
  switch (kind) {
    case 0: tools.SetPostProcessInt(name.c_str(), static_cast<int>(std::lround(value.x))); break;
    case 1: tools.SetPostProcessFloat(name.c_str(), value.x); break;
    case 2: tools.SetPostProcessVec3(name.c_str(), vec3(value.x, value.y, value.z)); break;
    default: tools.SetPostProcessVector(name.c_str(), value); break;
  }
}

}  // namespace

// The hook's callback captures the level's this pointer, so it has to leave the frame loop
// together with the level or the loop would call into a dead object.
ILevel::SFrameHook::~SFrameHook() {
  if (handle) engine::FrameLoop().RemoveStageHook(handle);
}

int ILevel::VI_StartInterpolationI(const char* name, int value, float time, float mode) {
  (void)mode;
  return StartInterpolation(name, EVarKind::Int, vec4(static_cast<float>(value), 0.0f, 0.0f, 0.0f), time);
}

int ILevel::VI_StartInterpolationF(const char* name, float value, float time, float mode) {
  (void)mode;
  return StartInterpolation(name, EVarKind::Float, vec4(value, 0.0f, 0.0f, 0.0f), time);
}

int ILevel::VI_StartInterpolationVec3(const char* name, const vec3& value, float time, float mode) {
  (void)mode;
  return StartInterpolation(name, EVarKind::Vec3, vec4(value.x, value.y, value.z, 0.0f), time);
}

int ILevel::VI_StartInterpolationVec4(const char* name, const vec4& value, float time, float mode) {
  (void)mode;
  return StartInterpolation(name, EVarKind::Vec4, value, time);
}

// Returns 1 when a fade was started and 0 when the value was written at once.
int ILevel::StartInterpolation(const char* name, EVarKind kind, const vec4& value, float time) {
  const std::string key = name ? name : "";
  engine::HostCallLog().Add("VI_StartInterpolation " + key + " " + std::to_string(time));
  // A new request for a name replaces the running one, even when it is immediate; otherwise the
  // old fade would overwrite the new value on the next update. This keeps one entry per name at
  // most, so the search can stop at the first match.
  for (size_t i = 0; i < interpolations_.size(); ++i) {
    if (interpolations_[i].name == key) {
      interpolations_.erase(interpolations_.begin() + static_cast<std::ptrdiff_t>(i));
      break;
    }
  }
  // Written as a negated comparison so NaN is caught with zero and negative times. An infinite
  // time would keep the progress at 0 and the fade would never end.
  if (!(time > 0.0f) || !std::isfinite(time)) {
    WriteNow(key, static_cast<int>(kind), value);
    return 0;
  }
  const vec4 from = engine::Tools().GetPostProcessVector(key.c_str());
  interpolations_.push_back(SVarInterpolation{key, kind, from, value, GetLevelTime(), time});
  CFrameLoop& loop = engine::FrameLoop();
  // A kept handle alone is not enough, as the loop may no longer hold that hook. All fades share
  // this one hook.
  if (!interpolationHook_.handle || !loop.HasStageHook(interpolationHook_.handle)) {
    interpolationHook_.handle = loop.AddStageHook(EFrameStage::ObjectUpdates, [this] { UpdateInterpolations(); });
  }
  return 1;
}

void ILevel::UpdateInterpolations() {
  const double now = GetLevelTime();
  for (size_t i = 0; i < interpolations_.size();) {
    const SVarInterpolation& running = interpolations_[i];
    // With start 10, duration 4 and now 11 the progress is 0.25, so a fade from 2 to 6 writes 3.
    // The factor is clamped, so the last write lands on the target and does not overshoot.
    const double done = (now - running.start) / running.duration;
    const float f = static_cast<float>(done < 0.0 ? 0.0 : done > 1.0 ? 1.0 : done);
    const vec4 value(running.from.x + (running.to.x - running.from.x) * f,
                     running.from.y + (running.to.y - running.from.y) * f,
                     running.from.z + (running.to.z - running.from.z) * f,
                     running.from.w + (running.to.w - running.from.w) * f);
    WriteNow(running.name, static_cast<int>(running.kind), value);
    if (done >= 1.0) {
      // Erasing moves the next entry into place i, so the index stays put. The reference running
      // is no longer valid after this.
      interpolations_.erase(interpolations_.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    ++i;
  }
  // The last fade takes the hook with it; the zeroed handle makes the next start add a new one.
  if (interpolations_.empty() && interpolationHook_.handle) {
    engine::FrameLoop().RemoveStageHook(interpolationHook_.handle);
    interpolationHook_.handle = 0;
  }
}

void ILevel::EnableOccluder(int id, bool enable) {
  engine::HostCallLog().Add("EnableOccluder " + std::to_string(id) + " " + (enable ? "1" : "0"));
}
