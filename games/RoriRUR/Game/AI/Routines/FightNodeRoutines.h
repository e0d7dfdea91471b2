#pragma once
// Helpers the fight nodes and the fight behaviours share: the nearest enemy
// worth fighting and the ground under a spot at a node.
#include <vector>

#include "foundation/Math/MathTypes.h"

class EnemyInfo;
class FightNode;
class IGSObject;

// The nearest living, active pawn of a ranked enemy list, read up to its
// first entry of no priority; null when there is none.
IGSObject* FindNearestEnemyOfList(const vec3& point, const std::vector<EnemyInfo*>& ranked);
// The ground under a point of a node: the terrain's height there when the
// node itself stands on the terrain (within 30), else the node's height.
vec3 SnapNodePointToGround(const FightNode& node, const vec3& point);
