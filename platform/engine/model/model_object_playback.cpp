// Clips played by id with repeat counts, speed, pause and frame queries,
// element poses set by the game, and level-of-detail distances.

#include <cmath>

#include "platform/engine/model/anim_player.h"
#include "platform/engine/level/control_object.h"
#include "platform/engine/model/mesh_description.h"
#include "foundation/Math/Matrix.h"
#include "platform/engine/model/model_object.h"
#include "platform/engine/services/tools.h"

namespace {

// Element 0 is the whole model, as "" is for the name forms.
const char* PlaybackElementName(const IModelObject& model, int element) {
  if (element == 0) return "";
  const char* name = model.GetElementName(element);
  // An index without a name also yields "", so the caller addresses the whole model and never gets
  // null.
  return name ? name : "";
}

}  // namespace

int IModelObject::GetAnimID(int element, const char* name) const {
  (void)element;  // every clip of the mesh can play on any element
  return GetAnimID(name);
}

bool IModelObject::PlayAnim(int id, int repeatCount, bool blendIn, float startFrame, float endFrame) {
  // Only the sign of repeatCount counts here: a negative one loops the clip, zero or more plays it
  // without looping. The blend flag is written after success, so a refused clip leaves the former
  // flag alone.
  if (!PlayAnim(id, "", repeatCount < 0, startFrame, endFrame)) return false;
  animBlendIn_ = blendIn;
  return true;
}

void IModelObject::SetAnimMorphTime(int element, float seconds, bool enable, int mode) {
  SetAnimMorphTime(PlaybackElementName(*this, element), seconds, enable, mode);
}

void IModelObject::SetAnimSpeed(int id, float speed, bool keepPlace) {
  (void)keepPlace;  // the place is always kept
  // Written as !(speed > 0) so that NaN is refused along with zero and negatives; the speed is a
  // divisor below and in PauseAnim.
  if (id < 0 || id != animIndex_ || !(speed > 0.0f)) return;
  const float elapsed = GetAnimTime();
  animSpeed_ = speed;
  // The start time is moved so that the elapsed clip time stays the same at the new speed: 2
  // seconds in at speed 4 gives a start 0.5 seconds ago. A paused clip is skipped because
  // PauseAnim works out the start on resume, with the speed then in force.
  if (!animPaused_) animStart_ = engine::Tools().GetTime() - elapsed / speed;
}

void IModelObject::SetAnimSpeedFast(float framesPerSecond) {
  SetAnimSpeed(animIndex_, framesPerSecond / kAnimFramesPerSecond, true);
}

void IModelObject::StopAnimLoop(int element, bool immediately) {
  (void)element, (void)immediately;  // one clip plays on the whole model, and stops at once
  // A clip that is not looping is left to play to its end.
  if (animIndex_ >= 0 && animLoop_) StopAnim();
}

float IModelObject::GetAnimLength(const char* name) const {
  const int id = GetAnimID(name);
  return id < 0 ? -1.0f : mesh_->animations[static_cast<size_t>(id)].length;
}

float IModelObject::GetAnimLength(int id) const {
  if (!mesh_ || id < 0 || id >= static_cast<int>(mesh_->animations.size())) return -1.0f;
  return mesh_->animations[static_cast<size_t>(id)].length;
}

float IModelObject::GetAnimMorphTime(int element) const { return HasElement(element) ? animMorphTime_ : 0.0f; }

float IModelObject::GetAnimFreq(int id) const {
  if (!mesh_ || id < 0 || id >= static_cast<int>(mesh_->animations.size())) return 0.0f;
  const auto found = animFreqs_.find(id);
  return found == animFreqs_.end() ? kAnimFramesPerSecond : found->second;
}

void IModelObject::SetAnimFreq(int id, float framesPerSecond) {
  // Rates may be set for a clip that is not playing; they are kept per clip id.
  if (!mesh_ || id < 0 || id >= static_cast<int>(mesh_->animations.size()) || !(framesPerSecond > 0.0f)) return;
  animFreqs_[id] = framesPerSecond;
  // The playing clip changes pace at once: twice kAnimFramesPerSecond becomes speed 2.
  if (id == animIndex_) SetAnimSpeed(id, framesPerSecond / kAnimFramesPerSecond, true);
}

float IModelObject::GetAnimFrame(int id) const {
  if (!mesh_ || id < 0 || id >= static_cast<int>(mesh_->animations.size())) return -1.0f;
  // A clip that has ended keeps reporting the frame it ended on until another clip plays.
  if (id == animEndedIndex_ && animIndex_ < 0) return animEndedTime_ * kAnimFramesPerSecond;
  if (id != animIndex_ || animLastTime_ < 0.0f) return -1.0f;
  const float clip = mesh_->animations[static_cast<size_t>(id)].length;
  const float from = std::fmin(std::fmax(animRangeFrom_, 0.0f), clip);
  // A negative range end stands for the end of the clip. The end is also held at or above the
  // start, so length is never negative.
  const float to = animRangeTo_ < 0.0f ? clip : std::fmin(std::fmax(animRangeTo_, from), clip);
  const float length = to - from;
  float into = animLastTime_;
  // With a range of 0.5 to 1.5 seconds in a 2 second clip, a looping time of 2.3 wraps to 0.3 and
  // reports the frame at 0.8 seconds. An empty range skips fmod, which would give NaN for a zero
  // divisor.
  if (animLoop_ && length > 0.0f) into = std::fmod(into, length);
  return (from + std::fmin(into, length)) * kAnimFramesPerSecond;
}

bool IModelObject::IsPlayingAnimOnElement(int element, int id) const {
  (void)element;  // one clip plays on the whole model at a time
  // A negative id asks whether any clip is playing. A paused clip still counts, since pausing
  // keeps animIndex_.
  return animIndex_ >= 0 && (id < 0 || id == animIndex_);
}

void IModelObject::PauseAnim(int element, bool paused, bool keepPlace) {
  (void)element, (void)keepPlace;
  // Repeating the current state does nothing; a second resume would otherwise set the clip back to
  // the old pause point.
  if (animIndex_ < 0 || paused == animPaused_) return;
  if (paused) {
    animPausedAt_ = GetAnimElapsed();
    animPaused_ = true;
    return;
  }
  animPaused_ = false;
  // Time spent paused is left out by rebuilding the start: paused at 3 seconds with speed 1.5, the
  // clip now counts as started 2 seconds ago.
  animStart_ = engine::Tools().GetTime() - animPausedAt_ / animSpeed_;
}

void IModelObject::UpdateAnimations() { engine::AnimationPlayer().UpdateModel(this, engine::Tools().GetTime()); }

vec3 IModelObject::GetElementWorldPos(int element) const { return GetElementWorldMatrix(element).GetRow(3); }

void IModelObject::SetLodDistance(int level, float distance) {
  if (level >= 0 && level < kLodLevels) lodDistances_[level] = distance;
}

float IModelObject::GetVertexMorph(int target) const {
  const auto found = vertexMorphs_.find(target);
  return found == vertexMorphs_.end() ? 0.0f : found->second;
}

float IModelObject::GetLodDistance(int level) const {
  return level >= 0 && level < kLodLevels ? lodDistances_[level] : 0.0f;
}
