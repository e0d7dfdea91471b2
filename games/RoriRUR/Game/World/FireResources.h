#pragma once
// The files any fire needs, so that everything that may burn can list them
// among its resources and have them loaded with the level.

#include "foundation/qrv_string.h"
#include "foundation/qrv_vector.h"

// The default effect prefixes of a fire: flames, smoke, sparks, steam.
inline constexpr const char* kFireEffectPrefixes[4] = {"ActorFire", "ActorSmoke", "ActorSparks", "ActorSteam"};

// Appends the two fire sounds, then each prefix's emitter and particle files.
void AddFireResources(qrv::vector<qrv::string>& resources);
