#pragma once
// Where an AI holding a fight node with cover can stand hidden and lean out
// past a corner of the cover at its enemy: the points beside the cover's two
// outer corners as the enemy sees them, each tested for a wall at the
// body's back and no enemy too near or off to the side, the first good one
// kept in the fight data as the chosen lean.
#include <vector>

#include "foundation/Math/MathTypes.h"

class AIController;
class FightNode;

struct LeanRecord {
  // Where the AI stands (y the height of the cover's lowest corner).
  vec3 position;
  // Out from the cover's edge toward the open side, level.
  vec3 direction;
  // 0 behind low cover (crouched), 1 behind high cover (standing).
  int stance = 1;

  void Init(float x, float y, float z, float dx, float dy, float dz);
};

void PushBackLean(std::vector<LeanRecord>& out, const LeanRecord& record);
void PushFrontLean(std::vector<LeanRecord>& out, const LeanRecord& record);

// Fills `out` with the candidates for the node and the enemy at
// `enemyPosition` and stores the first usable one as the chosen lean; the
// same node asked again within a second keeps both as they were.
void FindLeanPositions(AIController* controller, FightNode* node, const vec3& enemyPosition,
                       std::vector<LeanRecord>& out);
// Something solid stands beside the corner on both sides, at chest height,
// between the corner and the hideouts' centre.
bool IsCoverSolidBesideCorner(const vec3& corner, const vec3& centre, AIController* controller, float halfWidth);
// No ranked enemy within `range` stands nearer than 400 or more than
// `halfAngle` degrees off the way the lean looks (against `direction`).
bool IsLeanSafeFromEnemies(const vec3& direction, AIController* controller, const vec3& position, float range,
                           float halfAngle);
