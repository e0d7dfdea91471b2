#pragma once
// A quad without physics for the level's movies: as a movie moves it, it
// turns its wheels by the distance it went along its own forward axis, and
// it can wear the mesh of the player's own quad.

#include "foundation/Math/MathTypes.h"
#include "games/RoriRUR/Game/Object/ModelObject.h"

class CarForMovie : public ModelObject {
 public:
  static constexpr int kClassId = 0x2810D;
  static CRTTIGameScript<CarForMovie> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void OnCreate() override;
  void OnActivateOnModule() override;
  void OnPostUpdate() override;
  void OnDestroy() override {}

  // Wheel order: front right, front left, rear right, rear left. Element
  // ids count from 0; -1 marks a wheel the mesh lacks.
  float GetWheelAngle(int wheel) const { return wheel >= 0 && wheel < 4 ? m_Wheels[wheel].angle : 0.0f; }
  float GetWheelRadius() const { return m_WheelRadius; }

  float m_FrontWheelMultiplier = 0.0f;
  float m_RearWheelMultiplier = 0.0f;
  bool m_SynchorWithPlayerCarMesh = false;

 private:
  void SetUpWheels();
  void SynchroniseMesh();
  void TurnWheels();

  struct MovieWheel {
    int element = -1;
    mtx43 local;
    float angle = 0.0f;
  };
  MovieWheel m_Wheels[4];
  float m_WheelRadius = 0.0f;
  vec3 m_LastPosition;
};
