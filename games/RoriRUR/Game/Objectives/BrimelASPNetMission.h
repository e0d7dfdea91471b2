#pragma once
// The carried objective of the team modes: the flag or package a skirmish
// match is played for. It tells the skirmish mode when it is picked up or
// dropped, goes home to where the level placed it once it has lain too far
// from there for too long or touched something lethal, and carries its
// place, turn and speed to the clients in fields of its own.

#include "games/RoriRUR/Game/Actors/BrimelASP.h"

class BrimelModule;

// What the skirmish mode hears of its mission objects (on the server).
class IMissionObjectCarrying {
 public:
  virtual ~IMissionObjectCarrying() = default;
  virtual void OnMissionObjectPickedUp(IGSObject* carrier, IGSObject* object) = 0;
  virtual void OnMissionObjectDropped(IGSObject* carrier, IGSObject* object) = 0;
};

class BrimelASPNetMission : public BrimelASP {
 public:
  static constexpr int kClassId = 0x224AF;
  static constexpr float kMass = 5.0f;
  static CRTTIGameScript<BrimelASPNetMission> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  virtual void CheckMoveBack();
  // Script method "MoveBack".
  virtual void MoveBack();

  void RecreatePhysics() override;
  void InvokeOnCarryActions(IGSObject* by) override;
  void InvokeOnCarryStopActions(IGSObject* by) override;
  void OnODEPostUpdate() override;
  void OnODECollision(const vec3& position, const vec3& normal, float speed, IControlObject* other, int first,
                      int second, int material, int third) override;
  void OnCreate() override;
  void OnReplicatePrepare() override;
  void OnReplicateResolve() override;
  void PostLoad() override;
  void DescribeState(std::string& out) override;

  IGSObject* GetLastCarrier() const { return m_LastCarrier.Get(); }
  const vec3& GetStartPosition() const { return m_StartPosition; }
  // When the pending return is due, on the clock its calls keep (the
  // level's); -1 without one.
  double GetMoveBackDue() const { return m_MoveBackDue; }
  double GetClockNow() const;

  bool m_bCanBeCarriedByRed = true;
  bool m_bCanBeCarriedByBlue = true;
  float fMoveBackRadius = 500.0f;
  float fMoveBackTime = 40.0f;
  vec3 m_ReplicatedPos;
  vec4 m_ReplicatedRotation;
  vec3 m_ReplicatedLinearVel;

 private:
  bool IsServerSide() const { return GetRole() == kRoleAuthority; }
  void ScheduleMoveBack(float seconds);
  void CancelMoveBack();
  IMissionObjectCarrying* SkirmishMode() const;

  BrimelModule* m_Module = nullptr;
  vec3 m_StartPosition;
  vec3 m_StartForward{0.0f, 0.0f, 1.0f};
  vec3 m_StartUp{0.0f, 1.0f, 0.0f};
  LiveObjectRef<IGSObject> m_LastCarrier;
  bool m_CheckMoveBack = true;
  double m_MoveBackDue = -1.0;
};
