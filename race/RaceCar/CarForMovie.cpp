/*
 * Animates a car model in a movie: its wheels turn with the distance the model has moved, and its
 * mesh can follow the player's car. SetUpWheels reads the wheel elements, their rest matrices and
 * the radius from the current mesh, so it has to run again after each mesh change. After each
 * update the mesh is matched first and the wheels are turned second, so the turn is applied to the
 * elements of the mesh now in use.
 */
#include "race/RaceCar/CarForMovie.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "games/GameEngine/ClassRegistration.h"
#include "platform/engine/core/rtti_field.h"
#include "race/GameModes/GameModeKelvo.h"
#include "race/Vehicle/Car.h"

CRTTIGameScript<CarForMovie> CarForMovie::s_RTTI("CarForMovie", CarForMovie::kClassId, &CarForMovie::RegisterFields,
                                                 &ModelObject::s_RTTI);
void CarForMovie::RegisterFields() {
  RTTIFields<CarForMovie> fields(s_RTTI);
  fields.Value<CRTTIFieldFloat>(&CarForMovie::m_FrontWheelMultiplier, "m_FrontWheelMultiplier",
                                "f:EDIT;d:Front wheel rotation speed multiplier;");
  fields.Value<CRTTIFieldFloat>(&CarForMovie::m_RearWheelMultiplier, "m_RearWheelMultiplier",
                                "f:EDIT;d:Rear wheel rotation speed multiplier;");
  fields.Value<CRTTIFieldBool>(&CarForMovie::m_SynchorWithPlayerCarMesh, "m_SynchorWithPlayerCarMesh",
                               "f:EDIT;d:Synchro with main playerCar;")
      .Compress<bool>(4, false, true, 2, "bool");
}

namespace car_for_movie {

// The order matters: TurnWheels uses the front multiplier for entries 0 and 1 and the rear one for
// 2 and 3, and turns even and odd entries in opposite directions.
const char* const kWheelElements[4] = {"wheel_fr", "wheel_fl", "wheel_rr", "wheel_rl"};
constexpr float kTwoPi = 6.2831855f;

std::string Lower(const char* text) {
  std::string out = text ? text : "";
  // The character goes in as unsigned because tolower is undefined for negative values other than
  // EOF.
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

}  // namespace car_for_movie

void CarForMovie::OnCreate() {
  ModelObject::OnCreate();
  if (!(GetGSOFlags() & 0x1) && IsObjectOnSomeMovie()) SetGSOFlags(0x1);
  ChangePhysicsType(0);
  SetFlag(0x40);
  m_FrontWheelMultiplier = 1.0f;
  m_RearWheelMultiplier = 1.0f;
  SetUpWheels();
}

void CarForMovie::OnActivateOnModule() {
  ModelObject::OnActivateOnModule();
  RegisterFrameHandler(0x2000000);
}

void CarForMovie::SetUpWheels() {
  for (int i = 0; i < 4; ++i) m_Wheels[i].element = GetElementID(car_for_movie::kWheelElements[i]);
  vec3 low, high;
  // Half the height of the first wheel serves as the radius for all four; a wheel 60 units high
  // gives 30. If that element is missing the radius is 0 and TurnWheels adds no rotation.
  m_WheelRadius = m_Wheels[0].element >= 0 && GetElementExtentsInWorld(m_Wheels[0].element, low, high)
                      ? (high.y - low.y) * 0.5f
                      : 0.0f;
  // Starting from the present position keeps the next TurnWheels from counting earlier movement as
  // rolling.
  m_LastPosition = GetWorldPosition();
  for (MovieWheel& wheel : m_Wheels) {
    wheel.local = wheel.element >= 0 ? GetElementLocalMatrix(wheel.element) : mtx43();
    wheel.angle = 0.0f;
  }
}

void CarForMovie::OnPostUpdate() {
  ModelObject::OnPostUpdate();
  SynchroniseMesh();
  TurnWheels();
}

void CarForMovie::SynchroniseMesh() {
  GameModeKelvo* mode = CurrentRaceMode();
  auto* player = mode ? dynamic_cast<Car*>(mode->GetPlayerVehicle()) : nullptr;
  if (!m_SynchorWithPlayerCarMesh || !player) return;
  qrv::string name;
  const std::string car = car_for_movie::Lower(player->GetCarName(name).c_str());
  const std::string mesh = car_for_movie::Lower(GetMeshName());
  // The comparison is in lower case and accepts the car's name anywhere in the mesh name, so a
  // mesh that already belongs to the player's car is not loaded again every frame.
  if (!car.empty() && mesh.find(car) != std::string::npos) return;
  const bool damaged = mesh.find("dmg_anim") != std::string::npos;
  ChangeMesh((car + (damaged ? "_dmg_anm.msh" : "_full.msh")).c_str(), this);
  SetUpWheels();
}

void CarForMovie::TurnWheels() {
  const vec3 position = GetWorldPosition();
  if (position.x != m_LastPosition.x || position.y != m_LastPosition.y || position.z != m_LastPosition.z) {
    const vec3 delta = position - m_LastPosition;
    if (m_WheelRadius != 0.0f) {
      // Only movement along the model's third axis counts, so sliding sideways does not turn the
      // wheels and driving back turns them the other way. With a radius of 30 the circumference is
      // about 188.5, so moving 94.25 units gives 180 degrees.
      const float turn = Dot(delta, GetWorldMatrix().GetRow(2)) * 360.0f / (m_WheelRadius * car_for_movie::kTwoPi);
      m_Wheels[0].angle -= turn * m_FrontWheelMultiplier;
      m_Wheels[1].angle += turn * m_FrontWheelMultiplier;
      m_Wheels[2].angle -= turn * m_RearWheelMultiplier;
      m_Wheels[3].angle += turn * m_RearWheelMultiplier;
    }
    // Updated even when the radius is 0, so the distance does not pile up until a mesh with wheels
    // arrives.
    m_LastPosition = position;
  }
  for (const MovieWheel& wheel : m_Wheels) {
    if (wheel.element < 0) continue;
    // The full angle is applied to a copy of the rest matrix, so rounding errors do not build up
    // in the element from frame to frame.
    mtx43 local = wheel.local;
    local.RotateX(wheel.angle);
    SetElementLocalMatrix(wheel.element, local);
  }
}
