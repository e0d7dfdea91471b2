/*
 * Turns the area links set in the editor into flat lists of spawn points, one for defenders and
 * one for attackers. OnCreate reads the registered pointer fields, so they have to be filled
 * before it runs. An area's own points enter its lists only where it links to itself.
 */
#include "games/RoriRUR/Game/Network/Framework/SpawnArea.h"

#include <algorithm>
#include <cstdio>

#include "games/GameEngine/ClassRegistration.h"
#include "games/RoriRUR/Game/Network/SpawnPoint.h"

CRTTIGameScript<SpawnArea> SpawnArea::s_RTTI("SpawnArea", SpawnArea::kClassId, &SpawnArea::RegisterFields,
                                             &ModelObject::s_RTTI);

void SpawnArea::RegisterFields() {
  RTTIFields<SpawnArea> f(s_RTTI);
  f.Pointers<qrv::vector<SpawnPoint*>, SpawnPoint>(&SpawnArea::m_SpawnPoints, SpawnPoint::s_RTTI, "m_SpawnPoints",
                                                   "f:EDIT;e:EXPANDABLE;c:SPAWNAREA;");
  f.Pointers<qrv::vector<SpawnArea*>, SpawnArea>(&SpawnArea::m_SpawnDefendersAt, s_RTTI, "m_SpawnDefendersAt",
                                                 "f:EDIT;e:EXPANDABLE;c:SPAWNAREA;");
  f.Pointers<qrv::vector<SpawnArea*>, SpawnArea>(&SpawnArea::m_SpawnAttackersAt, s_RTTI, "m_SpawnAttackersAt",
                                                 "f:EDIT;e:EXPANDABLE;c:SPAWNAREA;");
}

SpawnArea::SpawnArea() { m_sMeshName = "dot.msh"; }

void SpawnArea::OnCreate() {
  ModelObject::OnCreate();
  // A marker for the level's designer: nothing of it shows or collides in a game.
  EnableRendering(false);
  ClearFlag(1u);
  const vec3 scale = GetLocalScale();
  // The larger horizontal scale decides: 3 along x and 5 along z give a radius of 500, and the
  // height has no say.
  m_Radius = std::max(scale.x, scale.z) * 100.0f;
  Gather(m_SpawnDefendersAt, m_Defenders);
  Gather(m_SpawnAttackersAt, m_Attackers);
}

// Starts from an empty list, so a second run does not double the points. Null links and null
// points are skipped, but a point that two linked areas share is listed twice.
void SpawnArea::Gather(const qrv::vector<SpawnArea*>& areas, std::vector<ISpawnPoint*>& into) {
  into.clear();
  for (const SpawnArea* area : areas) {
    if (!area) continue;
    for (SpawnPoint* point : area->m_SpawnPoints) {
      if (point) into.push_back(point);
    }
  }
}

void SpawnArea::DescribeState(std::string& out) {
  char text[120];
  std::snprintf(text, sizeof text, "radius=%.0f points=%d defenders=%d attackers=%d", static_cast<double>(m_Radius),
                static_cast<int>(m_SpawnPoints.size()), static_cast<int>(m_Defenders.size()),
                static_cast<int>(m_Attackers.size()));
  out += text;
}
