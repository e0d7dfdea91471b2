/*
 * Finds the accelerator zone that acts on a car and works out its push. Zones enter the registry
 * when constructed and leave it when destroyed, and both steps drop the index. The next
 * ComputeAcceleration rebuilds it from the registry, takes the candidates around the car's
 * horizontal position and asks them in turn until one accepts. The index stores placement and
 * radius only; the switch, target, speed limits and power are read from the zone at each call, so
 * Start and Stop need no rebuild.
 */
#include "race/RaceCar/CarAccelerator.h"

#include <cmath>
#include <set>

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Debug/DebugRenderer.h"
#include "race/RaceCar/AcceleratorQuadTree.h"

CRTTIGameScript<CarAccelerator> CarAccelerator::s_RTTI("CarAccelerator", CarAccelerator::kClassId,
                                                       &CarAccelerator::RegisterFields,
                                                       &EditorRenderableObject::s_RTTI);

void CarAccelerator::RegisterFields() {
  RTTIFields<CarAccelerator> fields(s_RTTI);
  fields.Interface(iact_Invoke::s_RTTI);
  fields.Interface(iact_StartStop::s_RTTI);
  // The numbers must match the enumerations in the header, as they tie the stored value to its
  // name.
  fields.EnumValue(&CarAccelerator::m_CarAcceleratorType, "m_CarAcceleratorType", "f:EDIT;c:Type;d:Type;",
                   {{0, "ECarAcceleratorType::FORCE", ""}, {1, "ECarAcceleratorType::MAGNET", ""}});
  fields.EnumValue(&CarAccelerator::m_CarAcceleratorPowerFunc, "m_CarAcceleratorPowerFunc",
                   "f:EDIT;c:Power Function;d:Power Function;",
                   {{0, "ECarAcceleratorPowerFunc::CONSTANT", ""},
                    {1, "ECarAcceleratorPowerFunc::LINEAR", ""},
                    {2, "ECarAcceleratorPowerFunc::SQRT", ""}});
  fields.EnumValue(&CarAccelerator::m_CarAcceleratorTarget, "m_CarAcceleratorTarget",
                   "f:EDIT;c:Target Function;d:Target;",
                   {{0, "ECarAcceleratorTarget::ALL", ""},
                    {1, "ECarAcceleratorTarget::PLAYER", ""},
                    {2, "ECarAcceleratorTarget::AI", ""}});
  fields.Value<CRTTIFieldFloat>(&CarAccelerator::m_Power, "m_Power", "f:EDIT;c:Power;");
  fields.Value<CRTTIFieldFloat>(&CarAccelerator::m_Radius, "m_Radius", "f:EDIT;c:Radius;");
  fields.Value<CRTTIFieldFloat>(&CarAccelerator::m_MaxSpeed, "m_MaxSpeed",
                                "f:EDIT;c:Maximum speed (km/h) - accelerator doesn't do anything over this speed;");
  fields.Value<CRTTIFieldFloat>(&CarAccelerator::m_MinSpeed, "m_MinSpeed",
                                "f:EDIT;c:Minimum speed (km/h) - accelerator doesn't do anything below this speed;");
  // Stored and editable for the level data that carries it; nothing reads it.
  fields.Value<CRTTIFieldFloat>(&CarAccelerator::m_MTXPowerMod, "m_MTXPowerMod", "f:EDIT;c:MTX power mod;");
  fields.Value<CRTTIFieldBool>(&CarAccelerator::m_Enabled, "m_Enabled", "f:EDIT;c:Is enabled on start?;")
      .Compress<bool>(4, false, true, 2, "bool");
}

namespace car_accelerator {
// Converts km/h to units per second at 100 units to the metre: the default limit of 155 km/h
// becomes about 4306.
constexpr float kKmhToUnits = 27.777779f;

// Ordering by id rather than by address gives the zones a repeatable order. Ids must be unique and
// must not change while a zone is registered: the set treats equal ids as the same zone.
struct ByObjectId {
  bool operator()(const CarAccelerator* a, const CarAccelerator* b) const { return a->GetID() < b->GetID(); }
};

// Process-wide, as the zones of the running level are; released at exit.
std::set<CarAccelerator*, ByObjectId>& Registry() {
  static std::set<CarAccelerator*, ByObjectId> registry;
  return registry;
}
AcceleratorQuadTree& Index() {
  static AcceleratorQuadTree index;
  return index;
}
}  // namespace car_accelerator

CarAccelerator::CarAccelerator() {
  cRenderType = 0;
  editorMeshName = "car_accelerator.MSH";
  car_accelerator::Registry().insert(this);
  // A zone placed after the index was built would otherwise stay unseen
  // until some other zone is destroyed.
  car_accelerator::Index().Clear();
  if (g_pGame) g_pGame->SetRenderDebugVis(true);
}

CarAccelerator::~CarAccelerator() {
  car_accelerator::Registry().erase(this);
  // The index holds plain pointers to the zones, so it has to go before this one's memory does.
  car_accelerator::Index().Clear();
}

bool CarAccelerator::IsIndexBuilt() { return car_accelerator::Index().IsBuilt(); }

// Encloses all zones in one square. Two zones of radius 100 at x = 0 and x = 1000 with the same z
// span 1200 by 200, which gives a half size of 600 centred on x = 500. An unparented zone that
// moves or changes its radius later is still looked up by the old values until the next rebuild.
void CarAccelerator::RebuildIndex() {
  vec3 maxCorner(-1e8f, -1e8f, -1e10f), minCorner(1e8f, 1e8f, 1e10f);
  for (CarAccelerator* zone : car_accelerator::Registry()) {
    const float r = std::fabs(zone->m_Radius);
    const vec3 p = zone->GetWorldPosition();
    maxCorner = vec3(std::max(maxCorner.x, p.x + r), std::max(maxCorner.y, p.y + r), std::max(maxCorner.z, p.z + r));
    minCorner = vec3(std::min(minCorner.x, p.x - r), std::min(minCorner.y, p.y - r), std::min(minCorner.z, p.z - r));
  }
  const float dx = maxCorner.x - minCorner.x, dz = maxCorner.z - minCorner.z;
  AcceleratorQuadTree& index = car_accelerator::Index();
  // With no zones the half size comes out negative, but the tree still counts as built and its
  // queries return nothing.
  index.Build(std::max(dx, dz) * 0.5f, minCorner.x + dx * 0.5f, minCorner.z + dz * 0.5f);
  for (CarAccelerator* zone : car_accelerator::Registry()) {
    const vec3 p = zone->GetWorldPosition();
    // A zone riding on a parent can move anywhere: every query sees it.
    index.Insert(zone, std::fabs(zone->m_Radius), zone->GetParent() != nullptr, p.x, p.z);
  }
}

bool CarAccelerator::Accelerate(const vec3& position, const vec3& velocity, bool isAI, vec3& result) const {
  if (!m_Enabled) return false;
  if (isAI && m_CarAcceleratorTarget == ECarAcceleratorTarget::PLAYER) return false;
  if (!isAI && m_CarAcceleratorTarget == ECarAcceleratorTarget::AI) return false;
  const vec3 delta = GetWorldPosition() - position;
  // The index narrows the zones by X and Z only; this test adds the height and the exact sphere.
  if (Dot(delta, delta) > m_Radius * m_Radius) return false;
  const float speed = std::sqrt(Dot(velocity, velocity));
  if (speed < m_MinSpeed * car_accelerator::kKmhToUnits || speed > m_MaxSpeed * car_accelerator::kKmhToUnits) {
    return false;
  }
  const float d = std::sqrt(Dot(delta, delta));
  float f = 1.0f;
  // LINEAR falls from 1.1 at the centre to 0.1 at the edge, so the push does not fade to zero
  // inside the zone. SQRT runs from about 1.05 to 0.32 over the same distance.
  if (m_CarAcceleratorPowerFunc == ECarAcceleratorPowerFunc::LINEAR) f = 1.1f - d / m_Radius;
  if (m_CarAcceleratorPowerFunc == ECarAcceleratorPowerFunc::SQRT) f = std::sqrt(std::max(1.1f - d / m_Radius, 0.0f));
  vec3 direction(0.0f, 1.0f, 0.0f);
  if (m_CarAcceleratorType == ECarAcceleratorType::FORCE) {
    direction = GetLeftVector();
  } else if (m_CarAcceleratorType == ECarAcceleratorType::MAGNET) {
    direction = delta;
    // The falloff is reversed for a magnet: with LINEAR the pull is 0.9 at the edge and reaches 0
    // near the centre, where the car has arrived. The clamp is needed because 1 - 1.1 would push
    // the car away.
    if (m_CarAcceleratorPowerFunc != ECarAcceleratorPowerFunc::CONSTANT) f = std::max(1.0f - f, 0.0f);
  }
  const float length = std::sqrt(Dot(direction, direction));
  // A car exactly at a magnet's centre has no direction to be pulled in; the vector is then left
  // as it is, close to zero.
  if (length > 1e-6f) direction = direction * (1.0f / length);
  // The push grows with speed and shrinks with radius, so a standing car gets none. At speed 3000
  // and radius 1500 the scale is 0.08; halfway out with SQRT, f is about 0.775 and with power 1
  // the result is about 496.
  const float scale = speed * 0.02f / m_Radius * 2.0f;
  result = direction * (8000.0f * f * m_Power * scale);
  return true;
}

vec3 CarAccelerator::ComputeAcceleration(const vec3& position, const vec3& velocity, bool isAI) {
  if (!car_accelerator::Index().IsBuilt()) RebuildIndex();
  vec3 result(0.0f, 0.0f, 0.0f);
  for (CarAccelerator* zone : car_accelerator::Index().Query(position.x, position.z)) {
    // The first zone that accepts the car wins and overlapping zones do not add up. A zone that
    // refuses leaves the result untouched, so it is still zero when none accepts.
    if (zone->Accelerate(position, velocity, isAI, result)) break;
  }
  return result;
}

void CarAccelerator::OnRenderVis() {
  const vec4 colour = m_CarAcceleratorType == ECarAcceleratorType::MAGNET ? vec4(1.0f, 0.0f, 0.0f, 1.0f)
                                                                          : vec4(0.0f, 0.0f, 1.0f, 1.0f);
  const vec3 centre = GetWorldPosition();
  // One circle around each world axis outlines the same sphere that Accelerate tests against.
  DebugRenderer::DrawCircle(colour, vec3(0.0f, 1.0f, 0.0f), centre, m_Radius);
  DebugRenderer::DrawCircle(colour, vec3(0.0f, 0.0f, 1.0f), centre, m_Radius);
  DebugRenderer::DrawCircle(colour, vec3(1.0f, 0.0f, 0.0f), centre, m_Radius);
}
