#pragma once
// The animation player: the models that play an animation of their mesh
// description (IModelObject::PlayAnim). Once per frame, in the object-update
// stage, it moves each one along the level clock and hands it the events its
// animation passed since the last frame, in time order; a looping animation
// passes its events again on every turn, one that does not loop ends after
// its length with OnAnimEnd.

#include <cstddef>
#include <vector>

#pragma GCC visibility push(default)

class IModelObject;

class CAnimationPlayer {
 public:
  void Add(IModelObject* model);
  void Remove(const IModelObject* model);
  bool IsPlaying(const IModelObject* model) const;
  size_t GetPlayingCount() const { return models_.size(); }
  // Moves every model to the clock time `now`.
  void Update(double now);
  // Moves one model now (nothing when it plays nothing).
  void UpdateModel(IModelObject* model, double now);
  // Puts the update into the frame loop's object stage unless it is there
  // (a reset of the frame loop drops it; each Add puts it back).
  void EnsureFrameHook();
  void Reset() { models_.clear(); }

 private:
  // Answers false when the model's animation ended.
  static bool Advance(IModelObject& model, double now);

  std::vector<IModelObject*> models_;
  int hookHandle_ = 0;
};

namespace engine {
CAnimationPlayer& AnimationPlayer();
}

#pragma GCC visibility pop
