/*
 * Appends ten names behind whatever the list already holds: two sounds, then pairs such as
 * ActorFire_emiter.fx and ActorFire_particle.fx for each prefix.
 */
#include "games/RoriRUR/Game/World/FireResources.h"

void AddFireResources(qrv::vector<qrv::string>& resources) {
  resources.push_back(qrv::string("small_fire.wav"));
  resources.push_back(qrv::string("frizzle_fire_small.wav"));
  for (const char* prefix : kFireEffectPrefixes) {
    for (const char* suffix : {"_emiter.fx", "_particle.fx"}) {
      qrv::string file(prefix);
      file += suffix;
      resources.push_back(file);
    }
  }
}
