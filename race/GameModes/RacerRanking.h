#pragma once
// Ranking and gate-chain measures the single-player and network race modes
// share: one place for the sort that hands out places and for the distances
// the arena's ranking and time gaps read.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <vector>

#include "platform/engine/level/control_object.h"
#include "race/GameModes/RaceModeFaces.h"
#include "race/Track/Sensors/ArenaGateSensor.h"

namespace racer_ranking {

inline float HorizontalDistance(const vec3& a, const vec3& b) {
  const float dx = a.x - b.x;
  const float dz = a.z - b.z;
  return std::sqrt(dx * dx + dz * dz);
}

inline IControlObject* BodyOf(const IRaceModeRacer* racer) {
  return racer ? const_cast<IRaceModeRacer*>(racer)->GetRacerBody() : nullptr;
}

// Sorts the racers and numbers their places from 0. Above `stableLimit`
// racers equal ones keep no order (the cheaper sort).
template <class Before>
void RankRacers(std::vector<IRaceModeRacer*>& racers, Before before,
                size_t stableLimit = std::numeric_limits<size_t>::max()) {
  if (racers.size() <= stableLimit) {
    std::stable_sort(racers.begin(), racers.end(), before);
  } else {
    std::sort(racers.begin(), racers.end(), before);
  }
  for (size_t i = 0; i < racers.size(); ++i) racers[i]->SetPlace(static_cast<int>(i));
}

// The viewed racer's score less the best other racer's; racers must be ranked.
inline float ScoreLead(const std::vector<IRaceModeRacer*>& ranked, const IRaceModeRacer* viewed) {
  if (ranked.size() < 2) return 0.0f;
  const float own = viewed ? viewed->GetScore() : 0.0f;
  IRaceModeRacer* best = ranked[0] == viewed ? ranked[1] : ranked[0];
  return own - best->GetScore();
}

// Remaining chain length from each gate to the last one, along the ground.
inline std::vector<float> ChainDistancesToEnd(const std::vector<sensor_ArenaGate*>& gates) {
  std::vector<float> distances(gates.size(), 0.0f);
  for (size_t i = gates.size(); i-- > 1;) {
    distances[i - 1] = distances[i] + HorizontalDistance(gates[i - 1]->GetLocalPosition(), gates[i]->GetLocalPosition());
  }
  return distances;
}

// How far the racer still has to go when `next` is the gate it heads for:
// 0 before the chain starts, 1 once past its end.
inline float DistanceToChainEnd(const IRaceModeRacer* racer, int next, int gateCount,
                                const std::vector<sensor_ArenaGate*>& gates, const std::vector<float>& distancesToEnd) {
  if (next < 0) return 0.0f;
  if (next >= gateCount || next >= static_cast<int>(distancesToEnd.size())) return 1.0f;
  IControlObject* body = BodyOf(racer);
  const vec3 position = body ? body->GetLocalPosition() : vec3();
  const size_t i = static_cast<size_t>(next);
  return HorizontalDistance(position, gates[i]->GetLocalPosition()) + distancesToEnd[i];
}

// Straight-line distance to the gate the racer heads for; -1 without one.
inline float DistanceToGate(const sensor_ArenaGate* target, const IRaceModeRacer* racer, bool chainDone) {
  IControlObject* body = BodyOf(racer);
  if (!target || !body || chainDone) return -1.0f;
  return (target->GetWorldPosition() - body->GetWorldPosition()).Length();
}

// Seconds between two racers: finish times once both are in, otherwise
// their finish ages plus the distance gap at `secondsPerUnit`.
inline float TimeGap(float now, const IRaceModeRacer* racer, const IRaceModeRacer* other, float racerToEnd,
                     float otherToEnd, float secondsPerUnit) {
  const bool racerDone = racer && racer->HasFinished();
  const bool otherDone = other && other->HasFinished();
  const float c = otherDone ? now - other->GetFinishTime() : 0.0f;
  const float e = racerDone ? now - racer->GetFinishTime() : 0.0f;
  if (racerDone && otherDone) return c - e;
  return c - e + (racerToEnd - otherToEnd) * secondsPerUnit;
}

}  // namespace racer_ranking
