// The quad's no-collision (ghost) mode: the racer's mask stops meeting the
// quads and riders, and its own bodies stop being a quad or a rider of one
// kind, so neither side of a pair of racers makes contact. The ground still
// meets it: only the quad and rider categories are taken away.

#include "platform/engine/physics/ode_physics_bind.h"
#include "platform/engine/level/level.h"
#include "race/GameModes/GameModeKelvo.h"
#include "race/Quad/RaceCarQuad.h"

namespace quad_no_collision {

// Geometries of a vehicle binding: its chassis boxes, the four wheels, the
// rider last; the first wheel's number tells how many boxes there are.
int ChassisGeomCount(const IOdePhysicsBind* bind) {
  for (int i = 0; i < IOdePhysicsBind::kVehicleWheelCount; ++i) {
    const int geom = bind->GetWheelGeom(i);
    if (geom >= 0) return geom - i;
  }
  return 0;
}

// A geometry with no category left meets nothing, the ground included: it
// keeps its categories then, and the racer's own mask alone keeps the
// others out (a contact needs each side to meet the other).
void DropQuadCategories(IOdePhysicsBind* bind, int geom) {
  if (geom < 0) return;
  const uint32_t flags = bind->GetGeomCollideFlags(geom);
  const uint32_t kept = flags & ~RaceCarQuad::kQuadCategories;
  if (kept != 0) bind->SetGeomCollideFlags(geom, kept);
}

}  // namespace quad_no_collision

bool RaceCarQuad::SetNoCollisionMode(bool on) {
  GameModeKelvo* mode = GetRaceMode();
  if (!mode || !HasPhysicsBind()) return true;
  // Switching while two racers overlap would leave them stuck inside each other.
  if (mode->IsNearOtherRacer(this)) return false;
  IOdePhysicsBind* bind = OdePhysicsBind();
  const uint32_t mask = bind->GetCollisionMask();
  bind->SetCollisionMask(on ? mask & ~kNoCollisionFlags : mask | kNoCollisionFlags);
  m_NoCollisionFlags = on ? kNoCollisionFlags : 0;
  const int chassis = quad_no_collision::ChassisGeomCount(bind);
  const int geoms = chassis + IOdePhysicsBind::kVehicleWheelCount + 1;
  if (!on) {
    // Its own categories come back too, or the others still pass through it.
    for (int geom = 0; geom < static_cast<int>(m_NoCollisionGeomFlags.size()) && geom < geoms; ++geom) {
      bind->SetGeomCollideFlags(geom, m_NoCollisionGeomFlags[geom]);
    }
    m_NoCollisionGeomFlags.clear();
    if (!IsNetOwner()) SaveCollideFlags();
    return true;
  }
  if (m_NoCollisionGeomFlags.empty()) {
    for (int geom = 0; geom < geoms; ++geom) m_NoCollisionGeomFlags.push_back(bind->GetGeomCollideFlags(geom));
  }
  for (int geom = 0; geom < chassis; ++geom) quad_no_collision::DropQuadCategories(bind, geom);
  for (int i = 0; i < IOdePhysicsBind::kVehicleWheelCount; ++i) {
    quad_no_collision::DropQuadCategories(bind, bind->GetWheelGeom(i));
  }
  // The rider proxy is the body after the chassis and the four wheels.
  if (bind->GetBodyCount() > 1 + IOdePhysicsBind::kVehicleWheelCount) {
    bind->SetGeomCollideFlags(chassis + IOdePhysicsBind::kVehicleWheelCount, kRiderCategories);
  }
  // A copy of another machine's racer gets these back when it is put right.
  if (!IsNetOwner()) SaveCollideFlags();
  return true;
}

void RaceCarQuad::UpdatePendingNoCollision() {
  // The first second is the level's own: a level that waited behind its
  // loading screen has not run it yet, whatever the engine clock says.
  const ILevel* level = GetLevel();
  const double now = level ? level->GetLevelTime() : GetTime();
  if (!m_PendingNoCollision || now <= 1.0) return;
  SetNoCollisionMode(true);
  const uint32_t flags = m_NoCollisionFlags;
  if ((flags & kQuadCategories) == kQuadCategories || (flags & kRiderCategories) != 0) m_PendingNoCollision = false;
}

void RaceCarQuad::SetRacerCollisions(bool enabled) {
  RaceCarNet::SetRacerCollisions(enabled);
  // Racers on a grid still overlap: the frame asks again after the first
  // second until they have parted.
  m_PendingNoCollision = !enabled;
  if (enabled && m_NoCollisionFlags != 0) SetNoCollisionMode(false);
}
