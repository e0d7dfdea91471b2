#pragma once
// A walkable way around an obstacle: enter its outline at a corner the
// walker reaches in a straight line, follow the outline's edges either way,
// and leave it at the first corner from which the target is in sight. The
// cheapest such way wins, its cost the sum of its legs' squared lengths.
#include <vector>

#include "foundation/Math/MathTypes.h"

class AIController;
class IControlObject;
class NewAI;

// The walker could stand at the point: room over its head, ground under its
// feet and no wall pressing against it. The listed objects are looked through.
bool IsPointStandable(AIController* controller, const vec3& point, const std::vector<IControlObject*>& ignored);

// `outline`: corners in order, corner i and corner (i + 1) mod N an edge.
// The path is only meaningful when the answer is true.
bool FindPathAroundOutline(NewAI* pawn, const vec3& start, const vec3& target, const std::vector<vec3>& outline,
                           std::vector<vec3>& path, const std::vector<IControlObject*>& ignored);
bool FindPathAroundOutlineIgnoring(NewAI* pawn, const vec3& start, const vec3& target,
                                   const std::vector<vec3>& outline, std::vector<vec3>& path,
                                   IControlObject* ignored);
