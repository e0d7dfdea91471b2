#include "scripting/LevelScript/Vehicles/WaypointChoice.h"

#include <cmath>

namespace waypoint_choice {

// Going to W and then on to its next one turns back unless the walker stands
// behind W. A next one on top of W gives no direction and counts as turning.
bool LeadsOn(const vec3& from, const WaypointSpot& spot) {
  if (!spot.next) return true;
  const vec3 path = *spot.next - spot.at;
  const float length = std::sqrt(Dot(path, path));
  if (length <= 0.00001f) return false;
  return Dot(path, from - spot.at) / (length * length) < 0.0f;
}

int Nearest(const vec3& from, std::span<const WaypointSpot> spots, bool onlyLeadingOn) {
  int best = -1;
  float bestDistance = 0.0f;
  for (int i = 0; i < static_cast<int>(spots.size()); ++i) {
    if (onlyLeadingOn && !LeadsOn(from, spots[i])) continue;
    const vec3 offset = spots[i].at - from;
    const float distance = Dot(offset, offset);
    if (best < 0 || distance < bestDistance) {
      best = i;
      bestDistance = distance;
    }
  }
  return best;
}

}  // namespace waypoint_choice

int ChooseNearestWaypoint(const vec3& from, std::span<const WaypointSpot> spots, bool noBacktrack) {
  if (noBacktrack) {
    const int leadingOn = waypoint_choice::Nearest(from, spots, true);
    if (leadingOn >= 0) return leadingOn;
  }
  return waypoint_choice::Nearest(from, spots, false);
}
