#pragma once
// What a clip does to the body that plays it, read from the clip alone:
// how far its root-motion helper carries the body, how far it turns it, and
// where its step events lie, so that a new clip can pick up the step phase
// of the one playing now. Nothing here plays anything.

#include "foundation/Math/MathTypes.h"

class IModelObject;
class NewAI;

// The left and right foot of a walk, each the other's partner; the span of a
// clip in which the body travels lies between the two travel marks.
constexpr int kAnimEventFootLeft = 128;
constexpr int kAnimEventFootRight = 129;
constexpr int kAnimEventTravelStart = 130;
constexpr int kAnimEventTravelEnd = 131;

// The horizontal way the root-motion helper goes from frame `from` to frame
// `to` (to <= 0: the clip's end); 0 when either pose is missing.
float GetAnimTravelDistance(int anim, const IModelObject* model, float from, float to);
// The way the body still travels after frame `frame`: the travel spans that
// end after it, a span that began before it counted from it.
float GetAnimRemainingTravel(int anim, const IModelObject* model, float frame);
// How much of the remaining travel is left over once `distance` of it is
// covered, as a share of it in [0, 1]; 0 without travel.
float GetAnimRemainingTravelFraction(const IModelObject* model, int anim, float frame, float distance);
// The unsigned angle (radians) the helper's heading turns through over the clip.
float GetAnimTurnAngle(int anim, const IModelObject* model);
// Which way the clip at `index` of the AI's animation set turns the body: 1
// or -1 once a probe finds it more than 20 degrees off its first heading, 0
// when five probes find no turn that can be told (a half turn has no side).
int GetAnimTurnDirection(int index, const NewAI* ai);
// Where the helper ends up from where it started, height included; zero when
// either pose is missing.
vec3& GetAnimOffset(int anim, vec3& out, const IModelObject* model);
// The frame of the first event of `type` at or after `frame` (before or at
// it when `backward`); with `wrap` a miss is searched once more from the
// clip's other end. -1 when there is none.
float FindAnimEvent(int anim, const IModelObject* model, int type, float frame, bool wrap, bool backward);
// How far (0..1) frame `current` lies between the event of `type` at
// `eventFrame` and the next one of that type, around the clip's end; -1 when
// the two coincide.
float GetEventPhase(int anim, const IModelObject* model, int type, float eventFrame, float current);
// The frames from a to b in a clip of `length` frames that wraps.
float WrapFrameDistance(float a, float b, float length);
// A frame of clip `anim` from which it continues the step phase of the clip
// the AI plays now: after its `footEvent` foot as far as the playing clip has
// got towards its other foot. Without a phase in the playing clip, the first
// `footEvent` of `anim` at or after `minFrame`; -1 when there is none.
float MatchAnimPhase(const NewAI* ai, int anim, int footEvent, float minFrame, bool wrap);
