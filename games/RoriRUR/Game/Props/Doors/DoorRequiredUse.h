#pragma once
// A hinged door of the action levels. The leaf hangs on a hinge of the
// physics, swings by driving the body round the hinge (the pre-step), slows
// over the last 40 % of its travel and comes to rest at either end: held
// by the motor when open, static (physics off) when shut. Players and AI
// open and close it by use, level scripts through the open-close and
// lock-unlock interfaces; it closes itself once nobody stands near, and
// where the level allows it an AI breaks it off its hinge.

#include <string>

#include "foundation/Math/MathTypes.h"
#include "foundation/qrv_string.h"
#include "games/RoriRUR/Game/Actors/BrimelASP.h"
#include "games/RoriRUR/Game/Object/LevelScript.h"
#include "scripting/LevelScript/Instants/ObjectStateInstants.h"

class IUsingActor;

class DoorRequiredUse : public BrimelASP, public iact_OpenClose, public iact_LockUnlock, public IKickableDoor {
 public:
  static constexpr int kClassId = 0x22349;
  static constexpr int kSaveChunkId = 1061;
  // The use types of a door, and the tips they show.
  static constexpr int kUseOpen = 12;
  static constexpr int kUseClose = 13;
  static constexpr int kUseBreakOff = 32;
  static constexpr int kTipOpen = 2;
  static constexpr int kTipClose = 3;
  static constexpr int kTipBreakOff = 25;
  static constexpr int kTipLocked = 26;
  // Held at rest: the motor's force with no velocity.
  static constexpr float kHoldingForce = 100000.0f;
  static constexpr float kNoiseKind = 8.0f;
  static constexpr float kRadToDeg = 57.29578f;
  // A half-open start of at least this many degrees counts as open.
  static constexpr float kOpenStartAngle = 30.0f;

  enum EDoorState : int {
    STATE_NONE = 0,
    STATE_OPENING_CW = 1,
    STATE_OPENING_CCW = 2,
    STATE_OPEN = 3,
    STATE_CLOSING_FROM_LOW = 4,
    STATE_CLOSING_FROM_HIGH = 5,
    STATE_CLOSED = 6,
    STATE_BROKEN_OFF = 7,
  };

  static CRTTIGameScript<DoorRequiredUse> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  DoorRequiredUse();

  // The door's own operations.
  virtual void RebuildHinge();
  virtual void OnReachedOpen();
  virtual void OnReachedClosed();
  virtual void StartSwing(int direction, float speed);
  virtual void StartClosing();
  virtual void OpenWithForce(int direction, bool push, bool twoDimensionalSound);
  virtual void ForceOpenBy(IUsingActor* user, bool push);
  virtual void PlayBreakingOffSound2D();
  virtual void PlayBreakingOffSound3D();
  virtual void UseOpen(IUsingActor* user);
  virtual void UseClose(IUsingActor* user);
  virtual void UseForce(IUsingActor* user);
  virtual bool IsOpenOrOpening() const;
  virtual bool IsClosedOrClosing() const;
  virtual bool CanBeForcedBy(IUsingActor* user) const;
  virtual void TryToAutoClose();
  virtual bool CanAutoClose() const;
  virtual vec3 GetHingeSideVector() const;
  virtual int GetOpenDirectionFor(IUsingActor* user) const;
  virtual vec3 GetPushVector(IUsingActor* user) const;
  virtual bool IsBodySimulated() const;
  virtual void SetOpenDirection(EOpenDirection direction) { eOpenDirection = direction; }

  // A kick (a level script's, an AI's) swings a door that can be opened
  // open in the direction given; `withForce` breaks a door that may be
  // broken off, `byPlayer` says the player kicked. The level script's kick
  // is neither.
  void KickOpen(int direction, bool withForce, bool byPlayer) override;

  // iact_OpenClose.
  void Open(EOpenDirection direction) override;
  void Close(EOpenDirection direction) override;
  void Toggle(EOpenDirection direction) override;
  bool IsOpened() const override;
  // iact_LockUnlock: Lock answers true when the door was locked already,
  // Unlock always false.
  void Lock() override { LockDoor(); }
  void Unlock() override { UnlockDoor(); }
  void Toggle() override { IsLocked() ? UnlockDoor() : LockDoor(); }
  bool IsLocked() const override { return bLocked; }
  bool LockDoor();
  bool UnlockDoor();

  // The trigger's side.
  int GetUseType(IUsingActor* player) override;
  bool HandleUse(IUsingActor* player, int type, bool queryOnly) override;
  int GetCantUseReason(IUsingActor* player) override;
  int GetIconUse(IUsingActor* player) override;
  bool IsUsableBy(IUsingActor* player) override;
  vec3 GetReferencePosition(bool zero) const override;

  void RecreatePhysics() override { BrimelASP::RecreatePhysics(); }
  void BreakJoint() override;
  void OnCreate() override;
  void OnCreateEditor() override;
  void OnUpdateEditorAttributes() override;
  void OnODEPreStep(float step) override;
  void OnODECollision(const vec3& position, const vec3& normal, float speed, IControlObject* other, int first,
                      int second, int material, int third) override;
  void GetResourcesUsed(qrv::vector<qrv::string>& resources) const override;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  void PostLoad() override;
  void DescribeState(std::string& out) override;

  int GetDoorState() const { return m_eDoorState; }
  static const char* StateName(int state);
  bool IsForcedOpen() const { return m_bForcedOpen; }
  bool IsCloseRequested() const { return m_bCloseRequested; }
  bool IsLockPending() const { return m_bLockPending; }
  float GetAppliedMotorVelocity() const { return m_fAppliedMotorVelocity; }
  // The hinge's turn (degrees) as the physics has it; 0 without a hinge.
  float GetHingeAngle() const;
  // When the pending auto close tries next (level time; -1: none pending).
  float GetAutoCloseDue() const { return m_fAutoCloseDue; }
  // Where the hinge stands in the world (the anchor the door turns about).
  vec3 GetHingeAnchor() const;
  // Turns the door about its hinge by the angle (degrees), the hinge staying put.
  void TurnAboutHinge(float degrees);

  // Registered fields.
  bool bLocked = false;
  EOpenDirection eOpenDirection = EOpenDirection::AUTO;
  bool bCheckOnlyPlayerWhenAutoClosing = false;
  float fAutoCloseCheckingRadius = 200.0f;
  float fTimeToAutoClose = 5.0f;
  bool bCanBeOpenWithBigForce = false;
  float fOpeningSpeed = 2.0f;
  qrv::string sDoorLockedSound{"DoorClosed.wav"};
  qrv::string sDoorOpeningSound{"DoorOpen.wav"};
  qrv::string sDoorClosingSoundPart1{"DoorClosePart1.wav"};
  qrv::string sDoorClosingSoundPart2{"DoorClosePart2.wav"};
  qrv::string sDoorBreakingOffSound{"door_smash.wav"};
  float fNoiseRange = 2000.0f;
  float m_HingeLimit = 90.0f;
  bool bHalfOpenedInEditor = false;
  float fHalfOpenAngleDEG = 0.0f;

 protected:
  // Physics off (static) and back on as the single-body type, the hinge
  // kept as it was made.
  void SwitchPhysicsOff();
  void SwitchPhysicsOn();
  // The binding when it has its one body on the hinge, else null.
  IOdePhysicsBind* RunningHinge() const;
  // Velocities zeroed, the hinge's motor stopped and the body put at rest.
  void StopBody(IOdePhysicsBind* bind);
  void ScheduleAutoClose(float seconds);
  void CancelAutoClose();
  void PlayDoorSound(const qrv::string& name);
  void MakeDoorNoise();
  void HandMotorToBinding();
  // The pre-step's slow-down factor of a swing by state (1 when none
  // applies); true when the swing reached its end.
  bool SwingFactor(float angle, float& factor);
  void UpdateBrokenOffSound(IOdePhysicsBind* bind, float angle);
  void PlaceHalfOpen();

  int m_eDoorState = STATE_NONE;
  bool m_bForcedOpen = false;
  vec3 m_vBreakPushDir;
  float m_fAppliedMotorVelocity = 0.0f;
  bool m_bCloseRequested = false;
  bool m_bLockPending = false;
  float m_fNextBreakSoundTime = -1.0f;
  bool m_bEditorHalfOpen = false;
  float m_fEditorHalfOpenAngle = 0.0f;
  float m_fAutoCloseDue = -1.0f;
};

extern const CRTTIVoidMethod g_DoorTryToAutoCloseMethod;
extern const CRTTIVoidMethod g_DoorBreakJointMethod;
