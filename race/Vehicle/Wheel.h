#pragma once
// One wheel of a car: a mesh object of its own that the car hangs on a hook
// element of its body. It has no physics of its own (the car's rigid-body
// vehicle owns the wheel bodies and joints); it is the per-wheel store of the
// car's physics step, and it moves the car's per-wheel mesh elements: the
// hook follows the wheel body, the brake disc spins, the caliper steers and
// the suspension element shows the compression.

#include "foundation/Math/MathTypes.h"
#include "games/RoriRUR/Game/Object/ModelObject.h"

class IDrivetrainCar;

class Wheel : public ModelObject {
 public:
  static constexpr int kClassId = 0x20088;
  static constexpr int kSaveChunkId = 167;
  static constexpr const char* kTyreElement = "Tyre";
  static constexpr const char* kSuspensionAnim = "suspension";
  // Damage nearer the wheel's origin than this is the car's, not the wheel's.
  static constexpr float kDamageRadius = 37.0f;
  static constexpr float kFlatMeshRadius = 45.0f;
  // The surface a reset wheel stands on.
  static constexpr int kResetSurface = 3;

  static CRTTIGameScript<Wheel> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void OnCreate() override;
  void OnReplicatePrepare() override;
  void OnReplicateResolve() override;
  void OnTakeDamage(float amount, int damageType, IGSObject* attacker, const vec3& point, const vec3& direction,
                    int element) override;

  virtual int GetSuspensionElement() const { return m_iSuspensionElement; }
  virtual int GetIndex() const { return m_iIndex; }
  virtual void SetIndex(int index) { m_iIndex = index; }
  virtual void SetMassPart1(float mass) { m_fMassPart1 = mass; }
  virtual void SetMassPart2(float mass) { m_fMassPart2 = mass; }
  virtual float GetRadius() const { return m_fRadius; }
  virtual float GetMass() const { return m_fMass; }
  virtual float GetWidth() const { return m_fWidth; }
  virtual void SetForce(float x, float y, float z) { m_vForce = vec3(x, y, z); }
  virtual void SetForceVector(const vec3& force) { m_vForce = force; }
  virtual vec3 GetForce() const { return m_vForce; }
  virtual float GetInertia() const { return m_fInertia; }
  virtual int GetBody() const;
  virtual int GetJoint() const;
  virtual float GetAngularVelocity() const { return m_fAngularVelocity; }
  virtual void SetAngularVelocity(float omega);
  virtual float GetRPM() const;
  virtual void SetDriveTorque(float torque) { m_fDriveTorque = torque; }
  virtual void AddDriveTorque(float torque) { m_fDriveTorque += torque; }
  virtual float GetRollingSpeed() const { return m_fRollingSpeed; }
  virtual void SetRollingSpeed(float speed);
  virtual void SetTyreIndex(int index) { m_iTyreIndex = index; }
  virtual int GetTyreIndex() const { return m_iTyreIndex; }
  virtual void SetContactTime(float t) { m_fContactTime = t; }
  virtual float GetContactTime() const { return m_fContactTime; }
  virtual void SetGrounded(bool grounded) { m_bGrounded = grounded; }
  virtual bool IsGrounded() const { return m_bGrounded; }
  virtual void AttachToCar(IDrivetrainCar* car);
  virtual bool BindElements(const char* hook, const char* brakeDisc, const char* brake);
  virtual bool SetSuspensionAnim(const char* element, float compressionFirst, float compressionLast, int firstFrame,
                                 int lastFrame);
  virtual void UpdateVisual(float spinAngle, float steeringAngle, float compression);
  virtual vec3 GetHookWorldPosition() const;
  virtual void InitFromMesh();
  virtual bool IsContactCurrent(float t) const;
  virtual void SetMass(float mass);
  virtual void SetRadius(float radius);
  virtual void Integrate(float dt);
  virtual void Reset();
  virtual void AdvanceSpin(float angle, bool predicted);
  // The wheel's own turn as drawn (degrees about its axle, steering, unused).
  virtual void SetVisualRotation(const vec3& degrees) { m_vVisualRotation = degrees; }
  virtual vec3 GetVisualRotation() const { return m_vVisualRotation; }
  // The wheel's spin angle as the car's visual update keeps it (degrees).
  float m_fVisualAngle = 0.0f;

  IDrivetrainCar* GetCar() const { return m_pCar; }
  float GetDamage() const { return m_fDamage; }
  float GetSpinAngle() const { return m_fSpinAngle; }
  int GetHookElement() const { return m_iHookElement; }
  int GetBrakeDiscElement() const { return m_iBrakeDiscElement; }
  int GetBrakeElement() const { return m_iBrakeElement; }
  int GetTyreElement() const { return m_iTyreElement; }
  bool AreElementsBound() const { return m_bElementsBound; }

  // Chunk 167: the ModelObject part, then the wheel's state.
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  // What the wheel carries from one step to the next (RunState.h), at the
  // end of chunk 167.
  template <typename IO>
  void TransferRunState(IO& io) {
    io.F(m_fVisualAngle), io.I(m_iContactMaterial), io.I(m_iContactValue), io.B(m_bNoTraction), io.B(m_bStuck);
  }
  virtual void SaveRunState(ISaveFile* file);
  virtual bool LoadRunState(ISaveFile* file);

  // Written and read by the car's physics step; the wheel only keeps them.
  vec3 m_vGroundVelocity;
  float m_fLongSlipSpeed = 0.0f;
  float m_fLatSlipSpeed = 0.0f;
  vec3 m_vOffset;
  float m_fForwardGroundSpeed = 0.0f;
  vec3 m_vContactNormal;
  int m_iContactMaterial = 0;
  int m_iContactValue = 0;
  bool m_bContactFlag = false;
  // A wheel that gives no drive or grip, and one held fast by the ground;
  // both last until the car is put back on the track.
  bool m_bNoTraction = false;
  bool m_bStuck = false;
  float m_fAirTime = 0.0f;
  int m_iSurface = 0;
  int m_iSpinSoundSurface = 0;
  vec3 m_vContactPoint;
  vec3 m_vHeadingVelocity;
  float m_fHeadingVelocityLength = 0.0f;
  vec3 m_vCrossVelocity;
  float m_fCrossVelocityLength = 0.0f;
  vec3 m_vHeading;

 private:
  IModelObject* CarMesh() const;
  void UpdateInertia() { m_fInertia = m_fMass * m_fRadius * m_fRadius * 0.00005f; }
  float SuspensionFrame(float compression) const;

  int m_iHookElement = -1;
  int m_iBrakeDiscElement = -1;
  int m_iBrakeElement = -1;
  int m_iSuspensionElement = -1;
  float m_fCompressionFirst = 0.0f;
  float m_fCompressionLast = 0.0f;
  int m_iFirstFrame = 0;
  int m_iLastFrame = 0;
  bool m_bElementsBound = false;
  int m_iIndex = -1;
  float m_fDamage = 0.0f;
  float m_fDamageCopy = 0.0f;
  int m_iTyreElement = -1;
  int m_iSecondElement = -1;
  float m_fMassPart1 = 7.0f;
  float m_fMassPart2 = 5.0f;
  float m_fRadius = 0.0f;
  float m_fMass = 0.0f;
  float m_fWidth = 30.0f;
  vec3 m_vForce;
  bool m_bGrounded = false;
  float m_fSpinAngle = 0.0f;
  float m_fInertia = 0.0f;
  float m_fAngularVelocity = 0.0f;
  float m_fDriveTorque = 0.0f;
  float m_fRollingSpeed = 0.0f;
  int m_iTyreIndex = 0;
  float m_fContactTime = -1.0f;
  IDrivetrainCar* m_pCar = nullptr;
  vec3 m_vMeshMin;
  vec3 m_vMeshMax;
  float m_fSpinRate = 0.0f;
  float m_fLastValue = -1.0f;
  vec3 m_vVisualRotation;
};
