#include "platform/engine/model/anim_player.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/core/frame_loop.h"
#include "platform/engine/model/mesh_description.h"
#include "platform/engine/model/model_object.h"
#include "platform/engine/services/tools.h"

namespace engine {

CAnimationPlayer& AnimationPlayer() {
  // Never destroyed: models the process deletes while it exits still take
  // themselves off its list.
  static CAnimationPlayer* player = new CAnimationPlayer;
  return *player;
}

}  // namespace engine

void CAnimationPlayer::EnsureFrameHook() {
  CFrameLoop& loop = engine::FrameLoop();
  if (hookHandle_ != 0 && loop.HasStageHook(hookHandle_)) return;
  hookHandle_ = loop.AddStageHook(EFrameStage::ObjectUpdates, [this] { Update(engine::Tools().GetTime()); });
}

void CAnimationPlayer::Add(IModelObject* model) {
  EnsureFrameHook();
  if (model && !IsPlaying(model)) models_.push_back(model);
}

void CAnimationPlayer::Remove(const IModelObject* model) { std::erase(models_, model); }

bool CAnimationPlayer::IsPlaying(const IModelObject* model) const {
  return std::find(models_.begin(), models_.end(), model) != models_.end();
}

void CAnimationPlayer::Update(double now) {
  // A handler may start, stop or delete animations: walk a copy, and skip
  // models that left the list meanwhile.
  const std::vector<IModelObject*> models = models_;
  for (IModelObject* model : models) {
    if (!IsPlaying(model)) continue;
    if (!Advance(*model, now)) Remove(model);
  }
}

void CAnimationPlayer::UpdateModel(IModelObject* model, double now) {
  if (!model || !IsPlaying(model)) return;
  if (!Advance(*model, now)) Remove(model);
}

bool CAnimationPlayer::Advance(IModelObject& model, double now) {
  const SMeshDescription* mesh = model.GetMeshDescription();
  if (!mesh || model.animIndex_ < 0 || model.animIndex_ >= static_cast<int>(mesh->animations.size())) {
    model.animIndex_ = -1;
    return false;
  }
  // A paused clip stays where it is; resuming moves its start instead.
  if (model.animPaused_) return true;
  const SMeshAnimation& anim = mesh->animations[model.animIndex_];
  const std::string name = anim.name;
  const int index = model.animIndex_;
  const double started = model.animStart_;
  // The played part of the clip: [rangeFrom, rangeTo] seconds into it.
  const float rangeFrom = std::clamp(model.animRangeFrom_, 0.0f, anim.length);
  const float rangeTo = model.animRangeTo_ < 0.0f ? anim.length : std::clamp(model.animRangeTo_, rangeFrom, anim.length);
  const float length = rangeTo - rangeFrom;
  const bool loop = model.animLoop_ && length > 0.0f;
  const float elapsed = static_cast<float>((now - started) * model.animSpeed_);
  // An event fires in the first update whose time has reached it: each
  // update covers (from, end], the first one also the start point itself.
  const bool ends = !loop && elapsed >= length;
  const float end = ends ? length : elapsed;
  const float from = model.animLastTime_;
  const auto stillPlaying = [&] { return model.animIndex_ == index && model.animStart_ == started; };
  const int firstTurn = loop ? static_cast<int>(std::floor(std::max(from, 0.0f) / length)) : 0;
  const int lastTurn = loop ? static_cast<int>(std::floor(end / length)) : 0;
  for (int turn = firstTurn; turn <= lastTurn; ++turn) {
    if (turn > firstTurn) {
      model.OnAnimCycle(name.c_str());
      if (!stillPlaying()) return model.animIndex_ >= 0;
    }
    for (const SMeshAnimEvent& event : anim.events) {
      if (event.time < rangeFrom || event.time > rangeTo) continue;
      // On a loop an event at the very end is the next turn's start.
      if (loop && event.time >= rangeTo) continue;
      const float at = static_cast<float>(turn) * length + (event.time - rangeFrom);
      if (!(at > from || (from < 0.0f && at == 0.0f)) || at > end) continue;
      model.OnAnimEvent(name.c_str(), event.name.c_str());
      // The handler stopped or replaced this animation.
      if (!stillPlaying()) return model.animIndex_ >= 0;
    }
  }
  // The blend into this animation is over.
  const float morphEnds = model.animEntry_ + model.animMorphTime_;
  if (model.animMorphTime_ > 0.0f && from < morphEnds && end >= morphEnds) {
    model.OnAnimMorph(name.c_str());
    if (!stillPlaying()) return model.animIndex_ >= 0;
  }
  model.animLastTime_ = end;
  if (!ends) return true;
  model.animIndex_ = -1;
  model.animEndedIndex_ = index;
  model.animEndedTime_ = rangeFrom + end;
  model.OnAnimEnd(name.c_str());
  return model.animIndex_ >= 0;
}
