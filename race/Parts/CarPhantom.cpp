/*
 * Copies a vehicle's mesh and pose onto a phantom model, poses it by direction or quaternion, and
 * registers wind areas with the level's module. InitFromVehicle writes the whole world matrix, so
 * a placing call has to follow it or its pose is lost.
 */
#include "race/Parts/CarPhantom.h"

#include <cmath>

#include "games/GameEngine/ClassRegistration.h"
#include "race/Modules/KelvoModuleSingle.h"

CRTTIGameScript<CarPhantom> CarPhantom::s_RTTI("CarPhantom", CarPhantom::kClassId, &NoRTTIFields,
                                               &ModelObject::s_RTTI);
CRTTIGameScript<StrongWindArea> StrongWindArea::s_RTTI("StrongWindArea", StrongWindArea::kClassId, &NoRTTIFields,
                                                       &EditorRenderableObject::s_RTTI);

void CarPhantom::InitFromVehicle(ModelObject* vehicle) {
  if (!vehicle) return;
  SetMeshNameString(vehicle->GetMeshName());
  SetMeshName(m_MeshNameString.c_str());
  LoadMesh();
  SetWorldMatrix(vehicle->GetWorldMatrix());
  ActivateOnModule();
  ClearFlag(1);
}

// Expects a unit direction. World up is kept, so pitch is dropped: (0.6, 0.8, 0) gives a third row
// of (1, 0, 0). Within about one degree of vertical Cross(up, direction) nears zero, so another up
// is chosen there.
void CarPhantom::PlaceFacing(const vec3& direction, const vec3& position) {
  vec3 up(0.0f, 1.0f, 0.0f);
  if (std::fabs(Dot(direction, up)) > 0.9998f) {
    // Looking straight up or down: any axis square to the direction will do.
    up = std::fabs(direction.x) < 0.9f ? Cross(direction, vec3(1.0f, 0.0f, 0.0f)) : Cross(direction, vec3(0.0f, 0.0f, 1.0f));
    up.Normalize();
  }
  vec3 first = Cross(up, direction);
  first.Normalize();
  vec3 third = Cross(first, up);
  third.Normalize();
  mtx43 world;
  world.SetRow(0, first);
  world.SetRow(1, up);
  world.SetRow(2, third);
  world.SetRow(3, position);
  SetWorldMatrix(world);
}

void CarPhantom::PlaceRotated(const vec4& rotation, const vec3& position) {
  mtx43 turn;
  turn.FromQuaternion(rotation);
  mtx43 world;
  turn.GetInverse(world);
  world.SetRow(3, position);
  SetWorldMatrix(world);
}

// The cast selects the ModelObject overload; without it the call would resolve to this one and
// recurse endlessly.
void CarPhantom::InitFromVehicle(RaceCarNet* vehicle) { InitFromVehicle(static_cast<ModelObject*>(vehicle)); }

void StrongWindArea::OnCreate() {
  EditorRenderableObject::OnCreate();
  // Only the plain single-player module blows strong wind; network and
  // sandbox levels never do.
  auto* module = dynamic_cast<KelvoModuleSingle*>(GetLevel());
  // The cast also accepts derived modules, so the RTTI comparison narrows it to the exact class.
  if (module && module->GetRTTI() == &KelvoModuleSingle::s_RTTI) module->AddStrongWindArea(this);
}
