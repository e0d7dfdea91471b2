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
  // An event fires in the first update whose time has reached it: each
  // update covers (from, end], the first one also the start point itself.
  const bool ends = !anim.loop && elapsed >= anim.length;
  const float end = ends ? anim.length : elapsed;
  const float from = model.animLastTime_;
  const int lastTurn = anim.loop ? static_cast<int>(std::floor(end / anim.length)) : 0;
  for (int turn = anim.loop ? static_cast<int>(std::floor(std::max(from, 0.0f) / anim.length)) : 0; turn <= lastTurn;
       ++turn) {
    for (const SMeshAnimEvent& event : anim.events) {
      // On a loop an event at the very end is the next turn's start.
      if (anim.loop && event.time >= anim.length) continue;
      const float at = static_cast<float>(turn) * anim.length + event.time;
      if (!(at > from || (from < 0.0f && at == 0.0f)) || at > end) continue;
      model.OnAnimEvent(name.c_str(), event.name.c_str());
      // The handler stopped or replaced this animation.
      if (model.animIndex_ != index || model.animStart_ != started) return model.animIndex_ >= 0;
    }
  }
  model.animLastTime_ = end;
  if (!ends) return true;
  model.animIndex_ = -1;
  model.OnAnimEnd(name.c_str());
  return model.animIndex_ >= 0;
}
