#pragma once
// What the level module's slow-motion object offers to those who start it.
// The object belongs to the player's state machines; the module only holds
// it, so callers reach it through this face and do without when it is
// missing.

class IBulletTimeEffect {
 public:
  virtual ~IBulletTimeEffect() = default;
  // The shape of one slow motion: the time factors at its start and its
  // middle, the blend in, the whole length and three tail blends (seconds).
  virtual void SetUpBulletTime(float startFactor, float holdFactor, float blendIn, float duration, float blendOut,
                               float tailA, float tailB) = 0;
  // Set by the set-up; a caller that starts the effect itself clears it.
  virtual bool IsSetUpPending() const = 0;
  virtual void ClearSetUpPending() = 0;
  // The two steps that start the effect, in this order.
  virtual void BeginBulletTime() = 0;
  virtual void RunBulletTime() = 0;
};
