#pragma once
// A part that spins one mesh element of a model about an axis: a propeller,
// a rotor hub. Its speed ramps toward a target with separate acceleration
// and deceleration, and it keeps the angle it has turned through. A Rotor
// adds the blurred fast model beside the slow one and can break off as a
// free body. The vehicle that makes one owns it and updates it every frame.

#include "games/GameEngine/ClassRegistration.h"
#include "games/RoriRUR/Game/Save/SaveGame.h"
#include "foundation/Math/MathTypes.h"

class IGSObject;
class IModelObject;
class IControlObject;
class ModelObject;

class SpinningObject : public CRTTIObject, public ISaveGame {
 public:
  // 0x2215B belongs to the spawnpoint manager; a spinning part takes the next free id.
  static constexpr int kClassId = 0x2215C;
  static constexpr int kSaveChunkId = 1293;
  enum ESpinState { kStopped = 0, kSpinningUp = 1, kAtSpeed = 2, kSpinningDown = 3 };
  static CRTTINative<SpinningObject> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  int GetClassId() const override { return GetRTTI()->GetClassId(); }

  SpinningObject() = default;
  SpinningObject(IModelObject* model, int element) : m_Model(model), m_iElement(element) {}
  ~SpinningObject() override = default;

  virtual void SetSpeed(float speed) { m_fSpeed = speed; }
  virtual float GetSpeed() const { return m_fSpeed; }
  virtual float GetMaxSpeed() const { return m_fMaxSpeed; }
  virtual void SetMaxSpeed(float speed);
  virtual void SetTargetSpeed(float speed);
  virtual void SetSpinAccel(float accel);
  virtual void SetSpinDecel(float decel);
  virtual void SetAxis(const vec3& axis) { m_vAxis = axis; }
  virtual void Start();
  virtual void Stop();
  virtual void Update(float dt);

  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;

  int GetSpinState() const { return m_eSpinState; }
  float GetAngle() const { return m_fAngle; }
  float GetTargetSpeed() const { return m_fTargetSpeed; }
  float GetSpinAccel() const { return m_fSpinAccel; }
  float GetSpinDecel() const { return m_fSpinDecel; }
  float GetAppliedAccel() const { return m_fAppliedAccel; }
  IModelObject* GetModel() const { return m_Model; }
  int GetElement() const { return m_iElement; }

 protected:
  void WriteSpin(ISaveFile* file);
  void ReadSpin(ISaveFile* file);

  IModelObject* m_Model = nullptr;
  int m_iElement = -1;
  vec3 m_vAxis{0.0f, 0.0f, 1.0f};
  int m_eSpinState = kStopped;
  float m_fAngle = 0.0f;
  float m_fMaxSpeed = 1000.0f;
  float m_fSpeed = 0.0f;
  float m_fSpinAccel = 100.0f;
  float m_fSpinDecel = -100.0f;
  float m_fAppliedAccel = 0.0f;
  float m_fTargetSpeed = 0.0f;
};

class Rotor : public SpinningObject {
 public:
  static constexpr int kClassId = 139595;
  static constexpr int kSaveChunkId = 1294;
  static CRTTINative<Rotor> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  Rotor() = default;
  // The slow model is shown and the fast one hidden at once.
  Rotor(ModelObject* slowModel, ModelObject* fastModel, int slowElement, int fastElement);

  virtual void Show(IGSObject* reference);
  virtual void Hide(IGSObject* reference);
  virtual void DetachSlowModel();
  // 0.3 at rest, 1.0 at full speed: what the engine sounds' pitch follows.
  virtual float GetSpeedFactor() const;
  // The slow model falls away as a physics body, still turning.
  virtual void BreakOff(IControlObject* other);
  virtual void ApplyToSlowBody(float value);

  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;

  ModelObject* GetFastModel() const { return m_FastModel; }
  ModelObject* GetSlowModel() const { return m_SlowModel; }
  bool IsFast() const { return m_bFast; }
  bool IsBroken() const { return m_bBroken; }
  float GetFastSpeed() const { return m_fFastSpeed; }

 private:
  ModelObject* m_FastModel = nullptr;
  int m_iFastElement = -1;
  ModelObject* m_SlowModel = nullptr;
  int m_iSlowElement = -1;
  float m_fFastSpeed = 450.0f;
  float m_fBlendTime = 0.2f;
  float m_fBlendRate = 5.0f;
  bool m_bFast = false;
  bool m_bBroken = false;
};
