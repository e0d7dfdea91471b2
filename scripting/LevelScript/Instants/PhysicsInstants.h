#pragma once
// Level scripts throwing loose physics objects about: a series of blows
// from a source object (radial or all one way), a gust bending and felling
// the trees around a point, and pushes on a list of objects for a while.

#include "foundation/qrv_vector.h"
#include "games/RoriRUR/Game/Actors/Actor.h"
#include "games/RoriRUR/Game/Actors/ActorSinglePhysics.h"
#include "games/RoriRUR/Game/Object/ControlObject.h"
#include "scripting/LevelScript/InstantAction.h"

class InstantPhysicsImpulse : public InstantAction {
 public:
  static constexpr int kClassId = 0x224D2;
  enum Type { RADIAL = 1, PARALLEL = 2 };
  static CRTTIGameScript<InstantPhysicsImpulse> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void Execute() override;
  // Script method "ApplyOneImpulse": one blow of the series; schedules the next.
  virtual void ApplyOneImpulse();

  float fExtractionHalfBoxSide = 500.0f;
  int eType = RADIAL;
  ControlObject* cSourceObject = nullptr;
  qrv::vector<ActorSinglePhysics*> m_aExcludedObjects;
  float fDirX = 0.0f;
  float fDirY = 0.0f;
  float fDirZ = 1.0f;
  float fForce = 300000.0f;
  float fForceRandomValueDev = 0.0f;
  bool bForceIsMassDependent = false;
  float fDamage = 50.0f;
  float fImpulsesInterval = 0.1f;
  int iImpulses = 1;

 private:
  // Whether the object takes this blow at all.
  bool IsHit(const ActorSinglePhysics& object) const;
  void Blow(ActorSinglePhysics& object, const vec3& source, const vec3& parallel);
  int m_Given = 0;
};

// The level's nature manager turning its static trees near a point into
// tree objects.
class INatureTreeActivation {
 public:
  virtual ~INatureTreeActivation() = default;
  virtual void ActivateSimpleObjectsInRadius(const vec3& centre, bool flaggedOnly, IGSObject* activator,
                                             float radius) = 0;
  // One static instance (a trace's simple object) made live for `activator`:
  // the live object, or null when the instance stays as it is.
  virtual IGSObject* ActivateSimpleObject(int simpleObject, IGSObject* activator) {
    (void)simpleObject, (void)activator;
    return nullptr;
  }
};

// A live tree as the gust bends it; the tree class comes with the nature.
class IPhysicsTreeImpulse {
 public:
  static constexpr const char* kClassName = "PhysicsTree";
  // The working physics type of a trunk simulated as bodies.
  static constexpr int kTrunkSimulated = 9;
  virtual ~IPhysicsTreeImpulse() = default;
  virtual bool IsSimulationStarted() const = 0;
  virtual void StartSimulation(bool on) = 0;
  virtual bool HasActiveClothPart() const = 0;
  // The additional force of every cloth part.
  virtual void SetClothForce(const vec3& force) = 0;
};

class InstantPhysicsTreeImpulse : public InstantAction {
 public:
  static constexpr int kClassId = 0x223E0;
  static constexpr float kStep = 0.02f;
  static CRTTIGameScript<InstantPhysicsTreeImpulse> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void Execute() override;
  // Script method "ApplyImpulse": one step of the gust; the next comes every
  // 0.02 s until its end, and the last one lets the cloth go.
  virtual void ApplyImpulse();

  ControlObject* pSourceObject = nullptr;
  vec3 vSourcePos{0.0f, 0.0f, 0.0f};
  vec3 vDir{0.0f, 0.0f, 0.0f};
  float fForce = 300.0f;
  float fRadius = 100.0f;
  float fImpulseDuration = 0.5f;
  float fDamage = 50.0f;

 private:
  void PushTree(Actor& tree, IPhysicsTreeImpulse& bending, const vec3& centre, bool final);
  float m_EndTime = -1.0f;
  bool m_FirstRun = false;
};

class InstantPush : public InstantAction {
 public:
  static constexpr int kClassId = 0x223D2;
  enum Mode { WORLD_DIR = 1, LOCAL_DIR = 2, OBJECT_IS_TARGET = 3 };
  static CRTTIGameScript<InstantPush> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void Execute() override;

  qrv::vector<Actor*> m_acObjectsToPush;
  int m_eMode = LOCAL_DIR;
  float fDuration = 0.0001f;
  float m_fDirX = 0.0f;
  float m_fDirY = 0.0f;
  float m_fDirZ = 1.0f;
  ControlObject* m_cTargetObject = nullptr;
  float m_fForce = 300000.0f;

 private:
  vec3 ForceOn(const Actor& object) const;
};
