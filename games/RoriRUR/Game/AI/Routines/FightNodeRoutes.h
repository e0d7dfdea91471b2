#pragma once
// Searches over the fight nodes' neighbour graph: the nodes one node's
// component holds (kept until a node outside it is asked about), the plain
// nodes within four steps, the nearest usable node, and a route of nodes
// found by A* and reserved for the pawn walking it. Every search stays
// inside one component, so its cost is bounded by the level's design.
#include <set>
#include <vector>

#include "foundation/Math/MathTypes.h"

class AIController;
class FightNode;
class NewAI;
class IGSObject;

// Nodes ordered by engine id, so every walk over a set runs the same way
// in every run.
struct FightNodeOrder {
  bool operator()(const FightNode* a, const FightNode* b) const;
};
using FightNodeSet = std::set<FightNode*, FightNodeOrder>;

struct RouteFilter {
  NewAI* pawn = nullptr;
  vec3 target;
  int keepAway = 0;
  // The controller whose active enemy the keep-away rule keeps off.
  const AIController* controller = nullptr;
};

// The nodes reachable from `node`; null for a null node.
const FightNodeSet* GetConnectedFightNodes(FightNode* node);
// The plain nodes within four breadth-first levels of `start`, reached
// through plain nodes or across runs of non-plain ones.
void CollectCandidateFightNodes(FightNodeSet& out, FightNode* start);
bool FindFightNodeRoute(FightNode* start, FightNode* goal, std::vector<IGSObject*>& route, const RouteFilter& filter);
bool IsRouteStepAllowed(const RouteFilter& filter, FightNode* node);
void BuildRouteToPosition(AIController* controller, const vec3& position, std::vector<IGSObject*>& route,
                          bool keepAway);
std::vector<IGSObject*>* GetRouteTowardPosition(AIController* controller, const vec3& position);
void ReserveRoute(AIController* controller, const std::vector<IGSObject*>& route, bool reserve);
void ReleaseReservedObjects(AIController* controller);
FightNode* GetNextRouteNode(AIController* controller, FightNode* node);
bool IsLastRouteNode(const AIController* controller, const FightNode* node);
FightNode* AdvanceToBestFightNode(AIController* controller, FightNode* node);
FightNode* FindNearestFreeFightNode(FightNode* from, NewAI* pawn);
FightNode* FindNearestFightNode(NewAI* pawn, float radius);
// The name the designer's attack knows the search by.
inline FightNode* FindNearestNode(NewAI* pawn, float radius) { return FindNearestFightNode(pawn, radius); }
// The level's nodes are gone: the cached component goes with them.
void ResetFightNodeSearches();
inline float SquaredLength(const vec3& v) { return v.x * v.x + v.y * v.y + v.z * v.z; }
// The squared distance of two points seen from above.
float FlatDistanceSq(const vec3& a, const vec3& b);
// Where an object stands: a control object's world position, else the origin.
vec3 FightPositionOf(const IGSObject* object);
