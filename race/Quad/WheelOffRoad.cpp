/*
 * Records the angles of the quad's wheels and turns a wheel into a loose physics object when it
 * comes off. AttachToCar has to run before UpdateVisual can keep a steering angle, because it
 * finds the car that the steering is read from. Detach hides the wheel and hands it to a new
 * WheelOffRoadODE, which copies its mesh, placement and mass.
 */
#include "race/Quad/WheelOffRoad.h"

#include "games/RoriRUR/Game/Save/RunState.h"
#include "platform/engine/physics/ode_physics_bind.h"
#include "race/GameModes/GameModeKelvo.h"
#include "race/RaceCar/RaceCar.h"

CRTTIGameScript<WheelOffRoad> WheelOffRoad::s_RTTI("WheelOffRoad", WheelOffRoad::kClassId, &NoRTTIFields,
                                                   &Wheel::s_RTTI);
CRTTIGameScript<WheelOffRoadODE> WheelOffRoadODE::s_RTTI("WheelOffRoadODE", WheelOffRoadODE::kClassId,
                                                         &NoRTTIFields, &ModelObject::s_RTTI);

namespace wheel_offroad {
// Marks the object as a wheel of the quad for the engine's control code.
constexpr uint32_t kQuadWheelFlag = 0x8000;
}  // namespace wheel_offroad

void WheelOffRoad::SaveRunState(ISaveFile* file) { SgSaveRunState(file, *this); }
bool WheelOffRoad::LoadRunState(ISaveFile* file) { return SgLoadRunState(file, *this); }

void WheelOffRoad::OnCreate() {
  Wheel::OnCreate();
  SetFlag(wheel_offroad::kQuadWheelFlag);
}

void WheelOffRoad::AttachToCar(IDrivetrainCar* car) {
  Wheel::AttachToCar(car);
  // Stays null when the car is not a RaceCar; UpdateVisual then records the rotation only.
  m_SteerSource = dynamic_cast<RaceCar*>(car);
  if (GetIndex() != 0 && GetIndex() != 2) return;
  auto* body = dynamic_cast<IControlObject*>(car);
  if (!body) return;
  // The left-hand wheel meshes are the right-hand ones, turned half round.
  const vec3 position = GetWorldPosition();
  // The half turn is made on the whole matrix, so the saved position is written back afterwards
  // and only the orientation changes.
  mtx43 world = GetWorldMatrix();
  world.RotateAxisWorld(body->GetUpVector(), 180.0f);
  world.SetRow(3, position);
  SetWorldMatrix(world);
}

void WheelOffRoad::UpdateVisual(float spinAngle, float steeringAngle, float compression) {
  (void)compression;
  const GameModeKelvo* mode = CurrentRaceMode();
  if (mode && mode->IsBeforeStart()) return;
  m_RotationAngle = spinAngle;
  if (!m_SteerSource) return;
  if (m_SteerSource->IsNetOwner()) {
    m_SteerAngle = steeringAngle;
    return;
  }
  // Eases toward the replicated input by ten times the time step. With input 1 the target is -30;
  // at a step of 0.02 s the angle goes from 0 to -6, then to -10.8.
  const float target = kSteerDegrees * m_SteerSource->GetSteerInput();
  m_SteerAngle += GetTimeDelta() * (target - m_SteerAngle) * kSteerEasing;
}

void WheelOffRoad::Detach() {
  EnableRendering(false);
  // The level owns the loose wheel from here on.
  auto* loose = dynamic_cast<WheelOffRoadODE*>(CreateObject(&WheelOffRoadODE::s_RTTI, true, nullptr));
  if (loose) loose->InitFromWheel(this);
}

void WheelOffRoadODE::InitFromWheel(WheelOffRoad* wheel) {
  if (!wheel) return;
  SetMeshName(wheel->GetMeshName());
  LoadMesh();
  SetWorldMatrix(wheel->GetWorldMatrix());
  ActivateOnModule();
  SetPhysicsType(kPhysicsTypeLoose, "", true);
  // Without a physics binding the loose wheel keeps its mesh and placement but gets no body or
  // velocity.
  IOdePhysicsBind* bind = OdePhysicsBind();
  if (!bind) return;
  bind->CreateBody();
  if (wheel->GetMass() > 0.0f) bind->SetMass(wheel->GetMass());
  // The car's forward vector comes first because a wheel turned half round by AttachToCar has its
  // own forward vector pointing backwards.
  auto* car = dynamic_cast<IControlObject*>(wheel->GetCar());
  const vec3 forward = car ? car->GetForwardVector() : wheel->GetForwardVector();
  bind->SetBodyVelocity(0, forward * kThrowSpeed);
  bind->SetBodyAngularVelocity(0, vec3(1200.0f, 0.0f, 0.0f));
}
