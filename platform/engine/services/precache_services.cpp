#include "platform/engine/services/precache_services.h"

#include <numeric>

namespace engine {

float CPrecacheServices::GetLoadingProgress() const {
  return std::accumulate(progressSteps_.begin(), progressSteps_.end(), 0.0f);
}

CPrecacheServices& Precaching() {
  static auto* services = new CPrecacheServices;
  return *services;
}

void ResetPrecaching() { Precaching().Reset(); }

}  // namespace engine
