#pragma once
// An actor a level moves along its chain of waypoints with no physics
// driving it: it glides on a Catmull-Rom curve through the waypoints at a
// speed that approaches a target speed, runs each waypoint's actions as it
// goes past, rests after the last one, plays a looped movement sound whose
// pitch follows its speed, carries riders as a moving platform, and takes
// start, stop, waypoint and speed orders from level scripts. The canoe and
// the wagon stand on it. ObjectMovedAlongSpline.cpp holds the registration,
// the engine hooks and the interfaces; SplineMotion.cpp the curve, the step,
// the chase and the sound.

#include <cstdint>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/Actors/BrimelActor.h"
#include "games/RoriRUR/Game/Inventory/PlatformMount.h"
#include "games/RoriRUR/Game/Object/LevelScript.h"
#include "games/RoriRUR/Game/Object/ResourceUser.h"
#include "scripting/LevelScript/Params/ParamFaces.h"
#include "scripting/LevelScript/Vehicles/AIScriptFaces.h"

class Waypoint;
struct SCollision;

// The four control points of one segment: the object travels from p1 to p2.
struct SSplineSegment {
  vec3 p0, p1, p2, p3;
};

namespace spline_curve {
// |P'(t)| of the segment; 0 where the radicand is not positive.
float SegmentSpeed(float t, const SSplineSegment& s);
// Simpson's rule over [t0, t1] with 64 intervals (65 speed evaluations).
float IntegrateLength(float t0, float t1, const SSplineSegment& s);
// The halves a bisection measured, kept for the next ones. A mover asks every
// frame for a distance a little past the last on the same segment (and its
// horse or lead for one just ahead), so their bisections take the same first
// turns; a half met again is taken from here, the very float measured before.
// Two segments are kept, the one a mover is on and the one ahead of it.
class BisectionMemo {
 public:
  // Makes the segment the one Find and Keep speak of.
  void Use(const SSplineSegment& s);
  bool Find(float lo, float mid, float& left) const;
  void Keep(float lo, float mid, float left);
  uint64_t GetHits() const { return hits_; }

 private:
  static constexpr int kSlots = 64;
  struct SHalf {
    float lo = 0.0f, mid = 0.0f, left = 0.0f;
    bool kept = false;
  };
  struct SSegmentHalves {
    SSplineSegment segment;
    bool used = false;
    uint64_t lastUse = 0;
    SHalf halves[kSlots];
  };
  static int SlotOf(float lo, float mid);
  SSegmentHalves segments_[2];
  SSegmentHalves* current_ = nullptr;
  uint64_t uses_ = 0;
  mutable uint64_t hits_ = 0;
};
// The parameter at which the curve has run `distance` from p1. With a memo,
// halves measured before are taken from it: the same answer, sooner.
float ParameterAtDistance(float distance, const SSplineSegment& s, float length, float tolerance, float iterations,
                          BisectionMemo* memo = nullptr);
// The curve's point at t, from p1 (t = 0) to p2 (t = 1).
vec3 PointAt(float t, const SSplineSegment& s);
}  // namespace spline_curve

// The process-wide table of objects whose trace-collision flag a step lifts
// for its duration (a step never nests inside another's).
namespace spline_flag_table {
constexpr int kCapacity = 199;
// Clears flag 8 on the object if set and records it, while room is left.
void Lift(IControlObject* object);
// Sets flag 8 again on every recorded object and empties the table.
void Restore();
int Count();
}  // namespace spline_flag_table

class ObjectMovedAlongSpline : public BrimelActor,
                               public iact_Platform,
                               public iact_ChangeWaypoint,
                               public iact_StartStop,
                               public ISplineSpeedTarget,
                               public IResourceUser {
 public:
  static constexpr int kClassId = 0x224BC;
  static constexpr int kSaveChunkId = 1297;
  static constexpr uint32_t kCreateControlFlags = 0x5B9004;
  static constexpr uint32_t kFrameHandlerMask = 0x2000000;
  static constexpr int kTriggerInteractionKind = 23;
  static constexpr const char* kProfilerCounter = "WagonSplineUpdate";
  static CRTTIGameScript<ObjectMovedAlongSpline> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  static CRTTI* GetClassRecord() { return &s_RTTI; }
  static int GetClassRecordId() { return s_RTTI.GetClassId(); }

  ObjectMovedAlongSpline();
  ~ObjectMovedAlongSpline() override;

  // Hooks of the player-mounted paths; no class answers IsPlayer yet.
  virtual void OnPlayerMounted(IGSObject* object) { (void)object; }
  virtual void OnPlayerDismounted(IGSObject* object) { (void)object; }
  virtual float GetTargetSpeed() const { return m_fTargetSpeed; }
  virtual void SetTargetSpeed(float speed) { m_fTargetSpeed = speed; }
  virtual float GetAcceleration() const { return m_fAcceleration; }
  virtual void SetAcceleration(float acceleration) { m_fAcceleration = acceleration; }
  virtual void InitParts() {}
  virtual void ReleaseParts() {}
  virtual void StartFromCurrentPosition();
  virtual void UpdateChase();
  virtual void SetChaseDistances(float nearDistance, float farDistance);
  virtual void SetChaseTarget(IChaseTarget* target) { m_ChaseTarget = target; }
  virtual bool HasChaseTarget() const { return m_ChaseTarget != nullptr; }
  virtual float GetDistanceToChaseTarget();
  virtual Waypoint* FindWaypointNearChaseTarget();
  virtual Waypoint* FindNearestWaypoint(const vec3& position, int maxSteps) const;
  virtual float GetPathDistanceToWaypoint(const Waypoint* waypoint) const;
  virtual const qrv::string& GetMoveSoundName() const;
  virtual void UpdateMovement();
  virtual bool AdvanceAlongSpline(float distance, vec3& outPosition, vec3& outDirection, bool commit);
  virtual float FindParameterAtDistance(float distance, const SSplineSegment& points, float segmentLength,
                                        float tolerance) const {
    return spline_curve::ParameterAtDistance(distance, points, segmentLength, tolerance, m_fBisectionIterations,
                                             &m_BisectionMemo);
  }
  // The length in three integrals, and as the sum of a hundred chords: two
  // cross-checks of the measure a step runs on.
  virtual float EstimateSegmentLength(const SSplineSegment& points) const;
  virtual float MeasureSegmentChordLength(const SSplineSegment& points) const;
  virtual float IntegrateSegmentLength(float t0, float t1, const SSplineSegment& points) const {
    return spline_curve::IntegrateLength(t0, t1, points);
  }
  virtual float GetSegmentSpeed(float t, const SSplineSegment& points) const {
    return spline_curve::SegmentSpeed(t, points);
  }
  virtual void ApplyPose(const vec3& position, const vec3& direction);
  virtual void ClearHierarchyFlag8();
  virtual void RestoreHierarchyFlag8() { spline_flag_table::Restore(); }
  virtual bool FindGroundBelow(vec3& position, float above, float below, const IControlObject* ignore, bool force);
  // The same, shown by the level's debug renderer while its drawing is on:
  // the trace green with the hit's normal in blue, or red on a miss, kept
  // under the two line ids.
  virtual bool FindGroundBelowWithDebugLines(vec3& position, float above, float below, int& lineId1, int& lineId2,
                                             const IControlObject* ignore, bool force);
  virtual bool FindWaterBelow(vec3& position, float above, float below);
  virtual void UpdateMoveSound();
  virtual void StopMoveSound();
  // A marker model at every marker-count-th of the present segment, along
  // its tangent.
  virtual void ShowSegmentMarkers();
  virtual void UpdateMountedObjects();
  virtual void AddExpectedRider(iact_PlatformMountedObject* rider);
  virtual void DisappearChildItems(IControlObject* control, int depth);
  virtual void AppearChildItems(IControlObject* control, int depth);
  virtual bool IsPlayerMounted() const { return GetMountedPlayer() != nullptr; }
  virtual iact_PlatformMountedObject* GetMountedPlayer() const;

  // iact_Platform.
  void SetMounted(iact_PlatformMountedObject* mounted, bool mount, bool extra) override;
  ModelObject* GetModel() override { return this; }
  IGSObject* GetPlatformObject() override { return this; }
  void GetVelocity(vec3& out) const override { out = m_vVelocity; }
  bool AreAllMounted(const std::vector<iact_PlatformMountedObject*>& objects) const override;
  // iact_ChangeWaypoint: a script's waypoint, teleporting when it asks for
  // an instant change; overwriting only stores it.
  void SetWaypoint(IWaypoint* waypoint, bool stopActivity, bool instant) override;
  void OverwriteWaypoint(IWaypoint* waypoint) override;
  bool IsActivated() const override { return true; }
  virtual void ChangeWaypoint(Waypoint* waypoint, bool teleport);
  // iact_StartStop.
  void Start() override { m_bMoving = true; }
  void Stop() override;
  void Toggle() override { m_bMoving = !m_bMoving; }
  // ISplineSpeedTarget: ParamObjectSpeed's way in.
  void SetSplineSpeed(float speed) override { SetTargetSpeed(speed); }
  void SetSplineAcceleration(float acceleration) override { SetAcceleration(acceleration); }
  // IChaseTarget: one mover can chase another.
  void GetChaseVelocity(vec3& out) const override { out = m_vVelocity; }

  void OnCreate() override;
  void OnDestroy() override;
  void OnPostUpdate() override;
  void OnActivateOnModule() override;
  void Appear(IGSObject* reference) override;
  void Disappear(IGSObject* reference) override;
  int GetIconUse(IUsingActor* player) override { return (void)player, kTriggerInteractionKind; }
  void GetResourcesUsed(qrv::vector<qrv::string>& resources) const override;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  void PostLoad() override;
  void DescribeState(std::string& out) override;

  float GetCurrentSpeedValue() const { return m_fCurrentSpeed; }
  bool IsMoving() const { return m_bMoving; }
  float GetTravelled() const { return m_fTravelled; }
  int GetMoveSoundHandle() const { return m_MoveSound; }
  const std::vector<iact_PlatformMountedObject*>& GetMountedObjects() const { return m_Mounted; }

  // Registered fields.
  Waypoint* cWaypoint = nullptr;
  bool m_RideOverObjects = true;

 protected:
  void DescribeMotion(std::string& out) const;
  bool ProbeGround(vec3& position, float above, float below, const IControlObject* ignore, bool force,
                   SCollision& ground);
  bool IsInStep() const { return m_bInStep; }
  float WantedDistance() const { return m_fWanted; }
  float PreviousDistance() const { return m_fPrevious; }

  float m_fBisectionTolerance = 0.001f;
  int m_MarkerCount = 10;
  float m_fBisectionIterations = 200.0f;
  // Derived from the path alone: never saved, and a loaded mover that starts
  // without it measures the same halves again.
  mutable spline_curve::BisectionMemo m_BisectionMemo;
  float m_fTeleportLeadIn = 300.0f;
  mtx43 m_BodyTransform;
  int m_MoveSound = 0;
  bool m_MoveSoundIsWave = false;
  float m_fSoundRange = 2500.0f;
  float m_fSoundStartSpeed = 100.0f;
  float m_fPitchSpeedLow = 100.0f;
  float m_fPitchSpeedHigh = 1500.0f;
  float m_fPitchLow = 0.5f;
  float m_fPitchHigh = 2.0f;
  float m_fSoundPeriod = 0.2f;
  float m_fPitchThreshold = 1.0f;
  float m_fNextSoundTime = -1.0f;
  float m_fLastPitchSpeed = -1.0f;
  float m_fTargetSpeed = 0.0f;
  float m_fCurrentSpeed = 0.0f;
  float m_fAcceleration = 300.0f;
  float m_fLastMoveTime = -1.0f;
  vec3 m_vInitialForward;
  float m_fUnused = 0.0f;
  bool m_bSound2D = false;
  bool m_bTraceFlag = false;
  SSplineSegment m_Segment;
  float m_fSegmentLength = 0.0f;
  float m_fTravelled = 0.0f;
  float m_fWanted = 0.0f;
  float m_fPrevious = 0.0f;
  vec3 m_vVelocity;
  vec3 m_vLastPosition;
  vec3 m_vLastDirection;
  std::vector<iact_PlatformMountedObject*> m_Mounted;
  std::vector<iact_PlatformMountedObject*> m_ExpectedRiders;
  int m_ProfilerCounter = -1;
  bool m_bMoving = true;
  float m_fMaxChaseSpeed = 1500.0f;
  float m_fMinFarChaseSpeed = 1000.0f;
  IChaseTarget* m_ChaseTarget = nullptr;
  float m_fChaseFar = 2000.0f;
  float m_fChaseNear = 1000.0f;
  float m_fLastChaseTime = 0.0f;
  float m_fChaseDistance = 0.0f;
  float m_fChaseRate = 0.0f;
  float m_fPrevChaseDistance = 0.0f;
  float m_fPrevChaseRate = 0.0f;
  Waypoint* m_ChaseWaypoint = nullptr;
  bool m_bAbort = false;
  bool m_bInStep = false;

 private:
  void LiftFlagsBelow(IControlObject* control);
  bool StartMoveSound();
  void ApplyPitch();
};
