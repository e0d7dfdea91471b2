/*
 * Reads the wind force from m_Quad every frame and re-places the model by its direction alone, so
 * the strength of the wind has no effect on the distance.
 */
#include "race/RaceCar/Effects/CarWindFXHelper.h"

#include "games/GameEngine/ClassRegistration.h"
#include "race/RaceCar/RaceCarCasts.h"

CRTTIGameScript<CarWindFXHelper> CarWindFXHelper::s_RTTI("CarWindFXHelper", CarWindFXHelper::kClassId,
                                                         &CarWindFXHelper::RegisterFields, &ModelObject::s_RTTI);

void CarWindFXHelper::OnCreate() {
  if (!HasMarks(SaveMarks::kSaveable) && IsObjectOnSomeMovie()) SetMarks(SaveMarks::kSaveable);
  ChangePhysicsType(0);
  SetFlag(0x40);
  RegisterFrameHandler(0x200000);
}

void CarWindFXHelper::OnFrame() {
  ModelObject::OnFrame();
  const auto* source = race_casts::LiveCast<const IWindForceSource>(m_Quad);
  if (!source) return;
  const vec3 wind = source->GetWindForce();
  // Still air leaves the helper where the last wind put it.
  if (wind.x == 0.0f && wind.y == 0.0f && wind.z == 0.0f) return;
  const vec3 d = wind * (1.0f / wind.Length());
  // For a quad at the origin facing (1,0,0) and wind (0,0,5), d is (0,0,1) and the helper stands
  // at (1000,0,-1000).
  const vec3 position = m_Quad->GetWorldPosition() + m_Quad->GetForwardVector() * 1000.0f - d * 1000.0f;
  FromUpForwardPos(vec3(0.0f, 1.0f, 0.0f), d, position);
}
