#pragma once
// What the level module's slow-motion object offers to those who start it.
// The module only holds it, so callers reach it through these faces and do
// without when it is missing.

class IBulletTimeEffect {
 public:
  virtual ~IBulletTimeEffect() = default;
  // The shape of one slow motion: the slow factor, the delay before it, the
  // ramp down, the time held (real seconds), the ramps back up on a stop
  // and on a cancel, and the cool-down.
  virtual void SetUpBulletTime(float slomo, float durationInit, float durationStart, float duration,
                               float durationStop, float durationBreak, float timeBetween) = 0;
  // Set by the set-up; a caller that starts the effect itself clears it.
  virtual bool IsSetUpPending() const = 0;
  virtual void ClearSetUpPending() = 0;
  // The two steps that start the effect, in this order.
  virtual void BeginBulletTime() = 0;
  virtual void RunBulletTime() = 0;
};

// The level script's slow motion.
class IRaceSlowMotion {
 public:
  virtual ~IRaceSlowMotion() = default;
  virtual void Configure(float factor, float durationInit, float durationStart, float duration, float durationStop,
                         float durationBreak, float timeBetween) = 0;
  // Lets the next start happen at once.
  virtual void ResetCooldown() = 0;
  // Begins a slow motion, unless one runs or the cool-down holds it back.
  virtual void StartSlowMotion() = 0;
};
