#include "platform/engine/anim_player.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/frame_loop.h"
#include "platform/engine/mesh_description.h"
#include "platform/engine/model_object.h"
#include "platform/engine/tools.h"

namespace engine {

CAnimationPlayer& AnimationPlayer() {
  static CAnimationPlayer player;
  return player;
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

bool CAnimationPlayer::Advance(IModelObject& model, double now) {
  const SMeshDescription* mesh = model.GetMeshDescription();
  if (!mesh || model.animIndex_ < 0 || model.animIndex_ >= static_cast<int>(mesh->animations.size())) {
    model.animIndex_ = -1;
    return false;
  }
  const SMeshAnimation& anim = mesh->animations[model.animIndex_];
  const std::string name = anim.name;
  const int index = model.animIndex_;
  const double started = model.animStart_;
  const float elapsed = static_cast<float>((now - started) * model.animSpeed_);
  // Events fire when the clock reaches them: each update covers [from, end),
  // and the last update of a clip that does not loop also its end point.
  const bool ends = !anim.loop && elapsed >= anim.length;
  const float end = ends ? anim.length : elapsed;
  float from = model.animLastTime_;
  while (from < end || (ends && from == end && from == model.animLastTime_)) {
    const float turnStart = anim.loop ? std::floor(from / anim.length) * anim.length : 0.0f;
    const float turnEnd = std::min(end, turnStart + anim.length);
    for (const SMeshAnimEvent& event : anim.events) {
      // On a loop an event at the very end belongs to the next turn's start.
      const float at = turnStart + (anim.loop && event.time >= anim.length ? 0.0f : event.time);
      const bool due = at >= from && (at < turnEnd || (ends && at == turnEnd));
      if (!due) continue;
      model.OnAnimEvent(name.c_str(), event.name.c_str());
      // The handler stopped or replaced this animation.
      if (model.animIndex_ != index || model.animStart_ != started) return model.animIndex_ >= 0;
    }
    if (!anim.loop) break;
    from = turnEnd;
  }
  model.animLastTime_ = end;
  if (!ends) return true;
  model.animIndex_ = -1;
  model.OnAnimEnd(name.c_str());
  return model.animIndex_ >= 0;
}
