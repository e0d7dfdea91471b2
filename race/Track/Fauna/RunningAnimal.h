#pragma once
// Scenery animals: hidden until a level script shows one (with a chance),
// standing where it was placed, then, invoked, running a route of waypoints
// over the ground and vanishing at its end. The pace comes from the route or
// from the helper bone that carries the running clip's motion.

#include "foundation/Math/MathTypes.h"
#include "foundation/qrv_string.h"
#include "games/RoriRUR/Game/Object/ControlObject.h"
#include "games/RoriRUR/Game/Object/LevelScript.h"
#include "games/RoriRUR/Game/Object/ModelObject.h"

class RunningAnimalWaypoint : public EditorRenderableObject {
 public:
  static constexpr int kClassId = 0x28158;
  static CRTTIGameScript<RunningAnimalWaypoint> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  RunningAnimalWaypoint();
  void OnCreate() override;
  void OnRenderVis() override;

  RunningAnimalWaypoint* m_Next = nullptr;
  float m_DesiredSpeed = 500.0f;
  bool m_Terminal = false;
};

class RunningAnimal : public ModelObject, public iact_Invoke, public iact_StartStop {
 public:
  static constexpr int kClassId = 0x28157;
  static constexpr int kSaveChunkId = 1338;
  static constexpr float kReachDistance = 150.0f;

  static CRTTIGameScript<RunningAnimal> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void Invoke() override;
  void Start() override;
  void Stop() override;
  void Toggle() override;

  void OnCreate() override;
  void OnFrame() override;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;

  bool IsRunning() const { return m_Running; }
  RunningAnimalWaypoint* GetCurrentWaypoint() const { return m_CurrentWaypoint; }
  float GetSpeed() const { return m_Speed; }
  const vec3& GetDirection() const { return m_Direction; }

  bool m_UseOffsetHelper = false;
  bool m_AlignWithX = false;
  float m_Inertia = 0.4f;
  float m_OccurenceProbability = 1.0f;
  qrv::string m_StandingAnimName = "STAND";
  qrv::string m_RunningAnimName = "RUN";
  RunningAnimalWaypoint* m_FirstWaypoint = nullptr;

 private:
  void Run(float dt);
  vec3 Turn(const vec3& target, float f) const;
  bool HelperStep(float dt, float& step) const;
  float GroundHeight(const vec3& at, bool& found) const;
  void Face(const vec3& direction);

  RunningAnimalWaypoint* m_CurrentWaypoint = nullptr;
  float m_Speed = 0.0f;
  float m_FallSpeed = 1000.0f;
  vec3 m_Direction{0.0f, 0.0f, 1.0f};
  bool m_Running = false;
  vec3 m_StartPosition;
  vec3 m_StartDirection{0.0f, 0.0f, 1.0f};
  vec3 m_Scale{1.0f, 1.0f, 1.0f};
  int m_RunningAnimId = -1;
};

namespace wildlife {
// Yaw and pitch of a direction in degrees (yaw from X and Z).
float YawOf(const vec3& v);
float PitchOf(const vec3& v);
// Angles a fraction of the way, across the ±180 seam the short way round.
float BlendAngle(float from, float to, float f);
vec3 FromYawPitch(float yaw, float pitch);
// 0 .. 1 from the runtime's stream.
float Draw01();
}  // namespace wildlife
