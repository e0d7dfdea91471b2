#pragma once
// What a level asks the engine to make ready before play: the loading
// progress it reports, the effects it names with their kinds, and the level
// data it preloads. Headless nothing is drawn or read ahead, so each request
// is kept, in order, for whoever asks (tests, the loading screen).

#include <string>
#include <utility>
#include <vector>

#pragma GCC visibility push(default)

namespace engine {

class CPrecacheServices {
 public:
  // Effect kinds: 0 emitter, 1 particle, 4 trace, 5 flesh trace.
  using EffectRequest = std::pair<std::string, int>;

  void AdvanceLoadingProgress(float amount) { progressSteps_.push_back(amount); }
  const std::vector<float>& GetProgressSteps() const { return progressSteps_; }
  float GetLoadingProgress() const;

  void PrecacheEffect(const char* name, int kind) { effects_.emplace_back(name ? name : "", kind); }
  const std::vector<EffectRequest>& GetEffects() const { return effects_; }

  void PreloadLevelData(const char* levelPath) { preloads_.emplace_back(levelPath ? levelPath : ""); }
  const std::vector<std::string>& GetLevelDataPreloads() const { return preloads_; }

  void Reset() { *this = CPrecacheServices(); }

 private:
  std::vector<float> progressSteps_;
  std::vector<EffectRequest> effects_;
  std::vector<std::string> preloads_;
};

CPrecacheServices& Precaching();
void ResetPrecaching();

}  // namespace engine

#pragma GCC visibility pop
