#pragma once
// The base of the scripted transports: an actor moved without physics along
// a smooth curve through a chain of navipoints. A horizontal speed
// controller speeds up and brakes before corners and at the route's end, a
// vertical one climbs or sinks to the next navipoint's height, and a turn
// controller yaws the body along the way. At a navipoint that carries an
// action (landing, take-off) the curve stops and each step goes to the
// subclass. It can plan its own route to a free spot near a position, and a
// level script sends it to another navipoint through act_ChangeNavipoint.

#include <string>
#include <vector>

#include "games/RoriRUR/Game/Actors/Actor.h"
#include "scripting/LevelScript/Dialogs/Navipoint.h"

class TransportSystem;

class SplineVehicle : public Actor, public iact_ChangeNavipoint {
 public:
  static constexpr int kClassId = 140031;
  static constexpr int kSaveChunkId = 1254;
  static constexpr uint32_t kFrameHandlerMask = 0x2000000;
  static CRTTIAbstract<SplineVehicle> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  SplineVehicle();
  ~SplineVehicle() override;

  virtual void UpdateMovement();
  virtual bool HasNextNavipoint() const { return m_iSegment < static_cast<int>(m_Path.size()) - 1; }
  virtual void ResetMotion();
  virtual vec3 GetPosition() const { return GetWorldPosition(); }
  virtual int GetTransportType() const { return 0; }
  virtual void UpdateOrientation(float dt);
  virtual void OnNavipointReached(Navipoint* navipoint);
  virtual void OnBrake(float dt) { (void)dt; }
  virtual void OnAccelerate(float dt) { (void)dt; }
  virtual void OnBankDecrease(float dt) { (void)dt; }
  virtual void OnBankIncrease(float dt) { (void)dt; }
  virtual void OnVerticalBrake(float dt) { (void)dt; }
  virtual void OnVerticalAccelerate(float dt) { (void)dt; }
  virtual bool PlanRouteToSpot(const vec3& position, ENavipointLead lead, std::vector<Navipoint*>& outPath);
  virtual void AddRouteNavipoints(Navipoint* lastNavipoint, const vec3& spot, std::vector<Navipoint*>& outList) {
    (void)lastNavipoint, (void)spot, (void)outList;
  }
  virtual void PlaceSpotNavipoint(Navipoint* previousNavipoint, Navipoint* navipoint);
  virtual bool IsValidSpot(const vec3& position) = 0;
  virtual void PerformNavipointAction(float dt) = 0;

  // iact_ChangeNavipoint.
  void ChangeNavipoint(Navipoint* navipoint, bool setInNavipoint) override;

  void SetPath(const std::vector<Navipoint*>& path, bool startAtFirst);
  vec3 GetSplinePoint(int segment, float t) const;
  float GetSegmentTargetSpeed() const;
  float GetCornerSpeed(int index, std::vector<Navipoint*> path) const;
  float GetParamForDistance(float distance) const;
  void UpdateHorizontalSpeed(float dt);
  void UpdateVerticalSpeed(float dt);
  void UpdateTurnRate(float dt);
  void UpdateBank(float dt);
  void StepMovement(float dt);
  bool FindSpotNear(const vec3& position);
  Navipoint* FindNearestRouteNavipoint(const vec3& position, ENavipointLead lead) const;
  Navipoint* TrimRouteEnd(std::vector<Navipoint*>& path, const vec3& position) const;
  Navipoint* FindRouteEnd(Navipoint* navipoint) const;
  void CollectReachableNavipoints(Navipoint* navipoint) const;
  void SnapToCurrentNavipoint();
  static float ApproachValue(float& rate, float target, float current, float maxRate, float accel, float minValue,
                             float maxValue, float dt);

  void OnPostCreate() override;
  void OnActivateOnModule() override;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  void PostLoad() override;
  void DescribeState(std::string& out) override;

  // The level's transport system, or null.
  TransportSystem* GetTransportSystem() const;

  const std::vector<Navipoint*>& GetPath() const { return m_Path; }
  Navipoint* GetCurrentNavipoint() const { return m_CurrentNavipoint; }
  int GetSegment() const { return m_iSegment; }
  int GetAction() const { return m_eAction; }
  float GetSpeed() const { return m_fSpeed; }
  float GetVerticalSpeed() const { return m_fVerticalSpeed; }
  float GetTargetSpeed() const { return m_fTargetSpeed; }
  float GetSegmentT() const { return m_fSegmentT; }
  const vec3& GetTarget() const { return m_vTarget; }
  const vec3& GetSpot() const { return m_vSpot; }
  const vec3& GetSegmentDir() const { return m_vSegmentDir; }
  const vec3& GetSegmentStart() const { return m_vSegmentStart; }
  const std::vector<vec3>& GetControlPoints() const { return m_ControlPoints; }
  // The spot search's record while m_bDebugSpotSearch is on.
  static const std::vector<vec3>& GetSearchedSpots();
  static const std::vector<bool>& GetSearchedVerdicts();

  float fMaxLinearSpeed = -1.0f;

  Navipoint* m_CurrentNavipoint = nullptr;
  vec3 m_vSpot;
  std::vector<Navipoint*> m_Path;
  Navipoint* m_SpotNavipoint = nullptr;
  int m_eAction = 0;
  float m_fLinearAccel = 500.0f;
  float m_fLinearDecel = 600.0f;
  float m_fMaxVerticalSpeed = 250.0f;
  float m_fVerticalAccel = 120.0f;
  float m_fVerticalDecel = 90.0f;
  float m_fMaxBank = 30.0f;
  float m_fBankRateUp = 70.0f;
  float m_fBankRateDown = 70.0f;
  float m_fMaxTurnRate = 40.0f;
  float m_fTurnAccel = 100.0f;
  float m_fTurnDecel = 100.0f;
  float m_fAccelHeadingLimit = 15.0f;
  float m_fTrimDistance = 4500.0f;
  float m_fTrimAngle = 50.0f;
  bool m_bTurnPositive = false;
  vec3 m_vTarget;
  vec3 m_vPosition;
  vec3 m_vPlacedPosition;
  vec3 m_vSegmentStart;
  int m_iSegment = 0;
  vec3 m_vSegmentDelta{0.0f, 0.0f, 1.0f};
  vec3 m_vSegmentDir{0.0f, 0.0f, 1.0f};
  vec3 m_vHeading{0.0f, 0.0f, 1.0f};
  vec3 m_vForward{0.0f, 0.0f, 1.0f};
  vec3 m_vUp{0.0f, 1.0f, 0.0f};
  float m_fTargetBank = 0.0f;
  float m_fBank = 0.0f;
  float m_fTargetSpeed = 0.0f;
  float m_fSpeed = 0.0f;
  float m_fTargetVerticalSpeed = 0.0f;
  float m_fVerticalSpeed = 0.0f;
  float m_fHeadingError = 0.0f;
  float m_fTargetTurnRate = 0.0f;
  float m_fTurnRate = 0.0f;
  float m_fSegmentStartSpeed = 0.0f;
  float m_fAuxiliary = 0.0f;
  float m_fSegmentT = 0.0f;
  std::vector<vec3> m_ControlPoints;
  float m_fStepAccumulator = 0.0f;
  float m_fCornerFactor = 0.7f;
  float m_fMinHeadingError = 0.5f;
  float m_fLookAhead = 0.0f;
  float m_fDebugSplineSteps = 20.0f;
  bool m_bDebugDrawSpline = false;
  bool m_bDebugSpotSearch = false;

 protected:
  // The ground under a point: the terrain height there.
  vec3 ProjectToGround(const vec3& position) const;
  // The fixed step of the movement: the physics binding's, else 1/60 s.
  float MovementStep() const;
  void WriteTransform(const vec3& up, const vec3& forward, const vec3& position);
};

extern const char* DescribeNavipointAction(int action);
