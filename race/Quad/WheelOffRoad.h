#pragma once
// The quad's wheels: the vehicle base's wheel whose mesh the quad's own
// visual code turns. The wheel only records its rotation and steering angle
// (a network copy eases toward the replicated steering), the left-hand
// wheels sit turned half round, and a wheel can come off as a free-flying
// physics wheel.

#include "games/RoriRUR/Game/Object/ModelObject.h"
#include "race/Vehicle/Wheel.h"

class RaceCar;

class WheelOffRoad : public Wheel {
 public:
  static constexpr int kClassId = 164080;
  // Replicated steering (-1 .. 1) becomes a wheel angle of up to 30 degrees.
  static constexpr float kSteerDegrees = -30.0f;
  static constexpr float kSteerEasing = 10.0f;

  static CRTTIGameScript<WheelOffRoad> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void OnCreate() override;
  void AttachToCar(IDrivetrainCar* car) override;
  // The base's suspension animation is the quad's own work: nothing is
  // turned here, the angles are only kept.
  void UpdateVisual(float spinAngle, float steeringAngle, float compression) override;

  virtual void Detach();
  virtual float GetSteerAngle() const { return m_SteerAngle; }
  virtual float GetRotationAngle() const { return m_RotationAngle; }
  // A replay turns the wheel to its recorded angle.
  void SetRotationAngle(float angle) { m_RotationAngle = angle; }
  template <typename IO>
  void TransferRunState(IO& io) {
    Wheel::TransferRunState(io);
    io.F(m_SteerAngle), io.F(m_RotationAngle);
  }
  void SaveRunState(ISaveFile* file) override;
  bool LoadRunState(ISaveFile* file) override;

 private:
  float m_SteerAngle = 0.0f;
  float m_RotationAngle = 0.0f;
  RaceCar* m_SteerSource = nullptr;
};

// A wheel that came off: a plain physics body with the wheel's mesh, left to
// the level.
class WheelOffRoadODE : public ModelObject {
 public:
  static constexpr int kClassId = 163935;
  static constexpr int kPhysicsTypeLoose = 4;
  static constexpr float kThrowSpeed = 100.0f;

  static CRTTIGameScript<WheelOffRoadODE> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  virtual void InitFromWheel(WheelOffRoad* wheel);
};
