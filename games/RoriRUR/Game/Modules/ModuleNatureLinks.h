#pragma once
// What the race asks of the level's nature object (the module's
// `GetNature`), beyond what level scripts switch on it: the nature keeps its
// pollen and ground dust round the view up to date with its script method
// "UpdateGroundFXes", and a replay played backwards holds the two effects
// still. The nature takes this interface as a further base; callers ask
// with dynamic_cast and skip a nature that lacks it.

// The nature's script method that refreshes its two ground effects.
inline constexpr const char* kNatureGroundEffectsMethod = "UpdateGroundFXes";
// How often the nature refreshes them (seconds).
inline constexpr float kNatureGroundEffectsPeriod = 0.5f;

class INatureReplayEffects {
 public:
  virtual ~INatureReplayEffects() = default;
  // The running pollen and ground-dust effects stand where they are.
  virtual void PauseGroundEffects() = 0;
};
