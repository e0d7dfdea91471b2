// Clip measurements for AI bodies (see AnimMeasurements.h). Frames are at the
// clip's own rate; a clip's frame count is the span between its first and
// last frame.

#include "games/RoriRUR/Game/AI/Animation/AnimMeasurements.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "foundation/Math/MathHelpers.h"
#include "games/RoriRUR/Game/AI/Animation/AIAnimations.h"
#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/AI/Routines/AILineTests.h"
#include "platform/engine/model/model_object.h"

namespace {
constexpr const char* kRootMotionHelper = "OffsetHelper";

// Reads the model without a null test, so callers have to make sure of it first, often through a
// successful RootPose.
float FrameCount(int anim, const IModelObject* model) {
  return std::fabs(model->GetLastFrame(anim) - model->GetFirstFrame(anim));
}

// Fails on a null model as well as on a missing pose, so one test of the result covers both.
bool RootPose(int anim, const IModelObject* model, float frame, mtx43& out) {
  return model && model->GetAnimXform(anim, kRootMotionHelper, frame, out);
}

// Relies on the marks being in rising frame order: the first match in the direction of search is
// then the nearest. A mark exactly on the frame counts either way, and -1 means none.
float FindAnimEventOnce(const std::vector<IModelObject::SAnimEventMark>& events, int type, float frame, bool backward) {
  if (backward) {
    for (auto event = events.rbegin(); event != events.rend(); ++event)
      if (event->type == type && event->frame <= frame) return event->frame;
    return -1.0f;
  }
  for (const auto& event : events)
    if (event.type == type && event.frame >= frame) return event.frame;
  return -1.0f;
}
}  // namespace

float GetAnimTravelDistance(int anim, const IModelObject* model, float from, float to) {
  mtx43 first, last;
  if (!RootPose(anim, model, from, first)) return 0.0f;
  // Zero or less stands for the end of the clip. The model is known to be non-null by now because
  // the first pose was read.
  if (to <= 0.0f) to = FrameCount(anim, model);
  if (!RootPose(anim, model, to, last)) return 0.0f;
  const vec3 a = first.GetRow(3), b = last.GetRow(3);
  // Straight-line distance on the ground plane; height and any detour between the two frames are
  // left out.
  return std::hypot(b.x - a.x, b.z - a.z);
}

float GetAnimRemainingTravel(int anim, const IModelObject* model, float frame) {
  if (!model) return 0.0f;
  float start = -1.0f, sum = 0.0f;
  for (const auto& event : model->GetAnimEvents(anim)) {
    if (event.frame < frame) continue;
    if (event.type == kAnimEventTravelStart) {
      start = event.frame;
    } else if (event.type == kAnimEventTravelEnd) {
      // An end without a start means the travel was already under way at the given frame. From
      // frame 10, with an end at 15, a start at 20 and an end at 30, the sum covers 10 to 15 and
      // 20 to 30.
      if (start < 0.0f) start = frame;
      sum += GetAnimTravelDistance(anim, model, start, event.frame);
      start = -1.0f;
    }
  }
  return sum;
}

float GetAnimRemainingTravelFraction(const IModelObject* model, int anim, float frame, float distance) {
  const float remaining = GetAnimRemainingTravel(anim, model, frame);
  // Avoids dividing by zero. Otherwise 4 units remaining and a distance of 1 give 0.75, and a
  // distance beyond the remainder gives 0.
  if (remaining == 0.0f) return 0.0f;
  return std::max(0.0f, (remaining - distance) / remaining);
}

float GetAnimTurnAngle(int anim, const IModelObject* model) {
  mtx43 first, last;
  if (!RootPose(anim, model, 0.0f, first) || !RootPose(anim, model, FrameCount(anim, model), last)) return 0.0f;
  // Rounding can push the cosine just past 1, where acos gives NaN. The angle has no sign.
  return std::acos(std::clamp(CosAngleXZ(first.GetRow(2), last.GetRow(2)), -1.0f, 1.0f));
}

int GetAnimTurnDirection(int index, const NewAI* ai) {
  const AIAnimations* set = ai ? ai->GetAnimations() : nullptr;
  const int anim = set ? set->GetAnimId(index) : -1;
  mtx43 pose;
  if (anim < 0 || !RootPose(anim, ai, 0.0f, pose)) return 0;
  const vec3 first = pose.GetRow(2);
  constexpr float kHalfTurn = 3.14159265f;
  constexpr float kTurnTold = 0.34906584f;  // 20 degrees
  float previous = FrameCount(anim, ai);
  float probe = previous * 0.5f;
  // Looks for a frame where the turn is clear. In a 40-frame clip with little turn showing, the
  // probes are 20, 30, 35, 37.5 and 38.75; after that the answer is 0, undecided.
  for (int step = 0; step < 5; ++step) {
    if (!RootPose(anim, ai, probe, pose)) return 0;
    const float angle = SignedAngleXZ(first, pose.GetRow(2));
    if (std::fabs(angle - kHalfTurn) < 0.01f) {
      // Turned right round: which way it went shows only earlier on.
      const float back = probe - (previous - probe) * 0.5f;
      previous = probe;
      probe = back;
    } else if (std::fabs(angle) > kTurnTold) {
      return angle < 0.0f ? 1 : -1;
    } else {
      probe = (previous + probe) * 0.5f;
    }
  }
  return 0;
}

vec3& GetAnimOffset(int anim, vec3& out, const IModelObject* model) {
  mtx43 first, last;
  // Cleared first, so a failed pose yields a zero offset and not the caller's old value.
  out = vec3();
  if (RootPose(anim, model, 0.0f, first) && RootPose(anim, model, model ? FrameCount(anim, model) : 0.0f, last))
    out = last.GetRow(3) - first.GetRow(3);
  return out;
}

float FindAnimEvent(int anim, const IModelObject* model, int type, float frame, bool wrap, bool backward) {
  if (!model) return -1.0f;
  const std::vector<IModelObject::SAnimEventMark> events = model->GetAnimEvents(anim);
  const float found = FindAnimEventOnce(events, type, frame, backward);
  // A forward search from frame 0 has already covered the clip, so wrapping would only repeat it.
  if (found >= 0.0f || !wrap || frame <= 0.0f) return found;
  return FindAnimEventOnce(events, type, backward ? FrameCount(anim, model) : 0.0f, backward);
}

float GetEventPhase(int anim, const IModelObject* model, int type, float eventFrame, float current) {
  const float frames = FrameCount(anim, model);
  // Starting one frame later keeps the search from finding the same mark again when both types are
  // equal.
  float next = FindAnimEvent(anim, model, type, eventFrame + 1.0f, false, false);
  if (next < 0.0f) next = eventFrame + 1.0f > 0.0f ? FindAnimEvent(anim, model, type, 0.0f, false, false) : -1.0f;
  // A clip without a next event of the type has no phase towards it.
  if (next < 0.0f) return -1.0f;
  // Both distances may run over the clip's end. With 40 frames, an event at 30, the next at 10 and
  // the current frame 5, the span is 20 and the phase 15 / 20 = 0.75.
  const float span = eventFrame <= next ? next - eventFrame : next + (frames - eventFrame);
  if (span == 0.0f) return -1.0f;
  return eventFrame <= current ? (current - eventFrame) / span : (frames - eventFrame + current) / span;
}

float WrapFrameDistance(float a, float b, float length) { return b >= a ? b - a : b + (length - a); }

// Finds the frame of a new clip at which the feet stand as they do in the playing one. The
// progress from the last footEvent towards the other foot is measured there and applied between
// the same two marks here: marks at 10 and 20 with phase 0.5 give 15. A result of -1 means no
// match.
float MatchAnimPhase(const NewAI* ai, int anim, int footEvent, float minFrame, bool wrap) {
  if (!ai) return -1.0f;
  const int partner = footEvent == kAnimEventFootLeft ? kAnimEventFootRight : kAnimEventFootLeft;
  const int playing = ai->IModelObject::GetAnimID(ai->IModelObject::GetAnimName());
  const float now = playing >= 0 ? ai->IModelObject::GetAnimFrame(playing) : -1.0f;
  const float lastFoot = now >= 0.0f ? FindAnimEvent(playing, ai, footEvent, now, true, true) : -1.0f;
  if (lastFoot < 0.0f) return -1.0f;
  const float phase = GetEventPhase(playing, ai, partner, lastFoot, now);
  const float foot = FindAnimEvent(anim, ai, footEvent, minFrame, false, false);
  // Without a usable phase the foot mark itself is the best match, or -1 if there is none.
  if (phase < 0.0f) return foot;
  const float partnerFoot = FindAnimEvent(anim, ai, partner, foot + 1.0f, wrap, false);
  if (foot < 0.0f || partnerFoot < 0.0f) return -1.0f;
  const float frames = FrameCount(anim, ai);
  const float matched = foot + WrapFrameDistance(foot, partnerFoot, frames) * std::min(phase, 1.0f);
  // The partner mark may lie past the loop point, so the sum can exceed the clip and is brought
  // back into it.
  return matched > frames ? matched - frames : matched;
}
