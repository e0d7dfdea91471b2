/*
 * Registers the area type and tests whether a world point lies in its box.
 */
#include "race/AI/PowerPlayArea.h"

#include <cmath>

CRTTIGameScript<PowerPlayArea> PowerPlayArea::s_RTTI("PowerPlayArea", PowerPlayArea::kClassId, &NoRTTIFields,
                                                     &EditorRenderableObject::s_RTTI);

bool PowerPlayArea::Contains(const vec3& point) const {
  // Testing in the area's own frame lets the box follow its placement; the faces count as inside.
  const vec3 local = PointWorldToLocal(point);
  return std::fabs(local.x) <= 50.0f && std::fabs(local.y) <= 50.0f && std::fabs(local.z) <= 50.0f;
}
