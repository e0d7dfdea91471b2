#pragma once
// Drives an AI racer's quad along the racing line: where to aim, how to
// steer, how fast to go and when to burn nitro, on top of the progress and
// laps its base measures. The AI manager writes its difficulty and pace.

#include <vector>

#include "race/AI/TarskVehicleController.h"

class ITarskAIRacer;
class ITarskDrivenVehicle;

class TarskAIController : public TarskVehicleController {
 public:
  static constexpr int kClassId = 164238;
  static CRTTIGameScript<TarskAIController> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void OnCreate() override;
  void OnDestroy() override;
  void OnPostUpdate() override;
  bool OnInputKey(int key, bool pressed) override;

  // The AI's own steps, in the order the frame runs them.
  virtual void UpdateSteering();
  virtual void UpdateSpeed();
  virtual void UpdateNitro();
  virtual void UpdatePitch();
  virtual void ComputeAimPoint(vec3& aim);
  virtual void ChooseLaneTarget();
  virtual void InitLaneOffset();
  virtual void SmoothLaneOffset();
  virtual bool ShouldUseNoPhysics();
  virtual float GetMaxSpeed() const { return m_MaxSpeed; }
  virtual float GetMinSpeed() const { return m_MinSpeed; }
  virtual float GetBrakeStrength() const;

  void UpdateControls() override;
  void SetVehicle(IGSObject* vehicle) override;
  void Start() override;
  void Reset() override;
  void SetTargetPoint(TarskPathPoint* point) override;
  bool IsNoPhysics() const override { return m_Mode == 1; }
  void SetMaxSpeed(float speed) override;
  void SetMinSpeed(float speed) override;
  void ResetSpeedLimits() override;
  int GetLaneSide() const override { return m_LaneSide; }
  void OnTargetPointReached() override;
  // The finish drive is the AI's own speed control.
  void DriveToFinishTarget() override {}
  // A feat near the player may be rewarded with nitro.
  void OnBoostFeat(int type, float reward) override;

  // Flips the preferred side now and then (every 4 s).
  void CheckTrackSide();
  // The chance to take the shortest branch after `point`.
  float GetBranchPreference(const TarskPathPoint* point) const;
  // A bump into another racer: a human racer pushes this one aside.
  void AvoidContactRacer(const vec3& direction, IGSObject* other, float contactSpeed);
  // Moves aside when the player is about to run into this racer.
  void AvoidPlayer();
  // Fills the nitro to `fraction` and burns it.
  void ForceNitro(float fraction);
  // Far from the player a racer leaves the physics, hidden above the track,
  // and moves along the line; near again it is put back on the ground.
  void EnterNoPhysics();
  void LeaveNoPhysics(bool place);
  virtual void UpdateNoPhysics();
  // Puts the racer on the ground at `position`, along the line, moving at
  // `speed` (cm/s).
  void PlaceOnPath(vec3 position, float speed);
  float GetDistanceSinceStart() const;
  // Moves the racer `distance` further along its line, placed on the ground.
  void JumpAhead(float distance);
  float AdvanceAlongPath(float distance);
  // Over the racer at a point marked for it, a back flip now and then.
  void TryBackflip();
  void SetShowDebugInfo(bool on);
  void UpdateDebugLabels();
  float GetAverageSpeedSinceStart() const;

  template <typename IO>
  void TransferRunState(IO& io);
  void SaveRunState(ISaveFile* file) override;
  bool LoadRunState(ISaveFile* file) override;

  IGSObject* m_LastContactRacer = nullptr;
  float m_LastContactTime = -1.0f;
  vec3 m_ParkedPosition{0.0f, 0.0f, 0.0f};
  bool m_NitroRequested = false;
  float m_NitroTime = 0.0f;
  float m_MaxSpeed = 200.0f;
  float m_MinSpeed = 40.0f;
  float m_SpeedBonus = 0.0f;
  float m_DesiredSpeed = 0.0f;
  float m_ForcedSpeed = -1.0f;
  float m_CatchUpBoost = 0.0f;
  float m_PlayerDistance = 0.0f;
  float m_PitchInput = 0.0f;
  ITarskAIRacer* m_AI = nullptr;
  int m_Mode = 0;
  float m_ModeTime = -1.0f;
  float m_NoPhysicsSpeed = 2000.0f;
  int m_SavedPhysicsType = 6;
  std::vector<TarskPathPoint*> m_Route;
  float m_LaneOffset = 0.0f;
  float m_LaneTarget = 0.0f;
  float m_AvoidOffset = 0.0f;
  float m_StartLaneOffset = 0.0f;
  vec3 m_AimPoint{0.0f, 0.0f, 0.0f};
  float m_VehicleWidth = 0.0f;
  int m_LaneSide = 1;
  float m_TargetTime = 0.0f;
  float m_HandicapSpeedBonus = 0.0f;
  float m_PaceJitter = 0.0f;
  float m_JumpStep = 100.0f;
  float m_StartDistance = 0.0f;
  int m_DebugLabels[3] = {-1, -1, -1};
  int m_DebugLabelFX = -1;
  bool m_ShowDebugInfo = false;

 protected:
  ITarskDrivenVehicle* Driven() const { return m_Driven; }
  // The racer's own speed (km/h); 0 without a driven vehicle.
  float GetVehicleSpeed() const;
  // The next point after `point` on this racer's way, from the cache first.
  TarskPathPoint* NextOnRoute(size_t index, TarskPathPoint* after);
  bool IsContactRecent() const;
  void SteerAwayFromContact();

  ITarskDrivenVehicle* m_Driven = nullptr;
};
