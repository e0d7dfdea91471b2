/*
 * Declares four level props whose public members are the settings a level can give them, while
 * their private members hold what changes during play, such as hit counts, the next call time and
 * a pending hit. Physics and damage callbacks feed the two receivers and the damaging object, and
 * the annihilator is driven through its start and stop interface or by code holding it as an
 * IObjectsAnihilator. The receivers and the damaging object override Save and Load; the
 * annihilator declares neither of its own.
 */
#pragma once
// Level props that turn hits, collisions and volumes into level-script
// events or damage: a damage receiver runs its chains when hit, a collision
// receiver when bumped (by default only by the player), an annihilator
// clears its box when a script starts it, and a damaging object hurts a
// player who hits it fast enough.

#include <string>
#include <vector>

#include "foundation/Math/MathTypes.h"
#include "foundation/qrv_string.h"
#include "foundation/qrv_vector.h"
#include "games/RoriRUR/Game/Actors/Actor.h"
#include "games/RoriRUR/Game/Object/ControlObject.h"
#include "games/RoriRUR/Game/Object/LevelScript.h"
#include "games/RoriRUR/Game/Object/ModelObject.h"
#include "games/RoriRUR/Game/Object/TriggerObject.h"
#include "scripting/LevelScript/Dialogs/DuelActions.h"

class DamageReceiver : public Actor {
 public:
  static constexpr int kClassId = 0x22601;
  static constexpr uint32_t kVisibleFlags = 0x40002000;
  static CRTTIGameScript<DamageReceiver> s_RTTI;
  static void RegisterFields();
  // Returns the one static record shared by all instances. A derived class that left this out
  // would report its parent's type.
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void OnCreate() override;
  void OnTakeDamage(float amount, int damageType, IGSObject* attacker, const vec3& point, const vec3& direction,
                    int element) override;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  void DescribeState(std::string& out) override;

  int GetHitsTaken() const { return m_Hits; }

  ActionList aOnDamage;
  ActionList aOnDamageFromPlayer;
  bool bReactOnPawnCollision = false;
  bool bVisible = true;
  EDamageType eOnlyDamageType = EDamageType::ALL;
  int m_OnlyWeaponType = 0;

 private:
  // Starts at zero for a new object and is readable from outside only through GetHitsTaken.
  int m_Hits = 0;
};

class CollisionReceiver : public TriggerObject {
 public:
  static constexpr int kClassId = 0x22602;
  static constexpr uint32_t kCollisionFlags = 0x29;
  static CRTTIGameScript<CollisionReceiver> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void OnCreate() override;
  // The contact details stop here: ReceiveCollision takes only the other object, so a rule that
  // depends on position, normal or speed has to be applied in this callback.
  void OnODECollision(const vec3& position, const vec3& normal, float speed, IControlObject* other, int first,
                      int second, int material, int third) override;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  void DescribeState(std::string& out) override;
  // The collision step's rule, apart from the physics: the other object.
  void ReceiveCollision(IGSObject* other);

  float GetNextCallTime() const { return m_NextCallTime; }

  ActionList aOnCollision;
  int nCallTimes = -1;
  float fNextCallDelay = 0.2f;
  bool bReactOnPlayerOnly = true;
  bool m_TurnOffCollisionAfterLastCall = false;
  bool bVisible = true;

 private:
  // Starts negative, which SgRestoredLevelTime regards as a stamp never started and leaves
  // unshifted.
  float m_NextCallTime = -1.0f;
};

class ObjectsAnihilator : public EditorRenderableObject, public iact_StartStop, public IObjectsAnihilator {
 public:
  static constexpr int kClassId = 140477;
  static constexpr int kSparedWeaponType = 4;
  static CRTTIGameScript<ObjectsAnihilator> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  virtual bool IsObjectInside(IControlObject* object) const;
  virtual void GetWorldBounds(vec3& minimum, vec3& maximum) const;
  virtual void Anihilate();
  virtual bool AnihilateObject(ModelObject* object);
  // Takes a minimum and maximum pair of the kind GetWorldBounds fills. Two corners can describe
  // only an axis-aligned region, so around a turned box they also cover space outside it, where
  // IsObjectInside is the finer test.
  virtual bool FindObjectsOfClasses(std::vector<IGSObject*>* result, const vec3& minimum, const vec3& maximum,
                                    const char* classList) const;
  virtual void ShowVolume(bool show);

  void Start() override { Anihilate(); }
  // Empty because a start is a single call to Anihilate, with no running state left to end.
  void Stop() override {}
  // No on or off state is kept, so each toggle is another start: two toggles in a row clear the
  // box twice.
  void Toggle() override { Start(); }
  // The duel's temporary annihilator.
  void AddExclusion(IGSObject* object) override;
  // Replaces the whole list, including the default class. A null list becomes an empty string,
  // since a string must not be built from null.
  void SetAnihilatedClasses(const char* classList) override { sAnihilatedClassesList = classList ? classList : ""; }
  // Only stores the box; nothing is removed until the next run. The sizes are half extents, so the
  // default of 50 on each axis spans 100 units.
  void SetBox(const vec3& offset, const vec3& halfExtents) override {
    m_Centre = offset;
    m_HalfExtents = halfExtents;
  }
  void AnihilateOnce() override { Anihilate(); }

  void OnCreate() override;
  void OnDestroy() override;
  void DescribeState(std::string& out) override;

  int GetRuns() const { return m_Runs; }
  int GetLastRemoved() const { return m_LastRemoved; }

  // Holds ModelObject pointers, while AddExclusion accepts any IGSObject, so an object must be
  // narrowed to that type before it can be listed.
  qrv::vector<ModelObject*> aExclude;
  qrv::string sAnihilatedClassesList{"BrimelASP"};
  bool m_AnihilateDeadBodies = true;
  ModelObject* m_PreviewModel = nullptr;

 private:
  void PutOutFire(Actor* actor);
  mtx43 BoxFrame() const;
  vec3 m_Centre;
  vec3 m_HalfExtents{50.0f, 50.0f, 50.0f};
  int m_Runs = 0;
  int m_LastRemoved = 0;
};

class DamagingObject : public ModelObject, public iact_EnableDisable {
 public:
  static constexpr int kClassId = 140454;
  static constexpr int kSaveChunkId = 1323;
  static CRTTIGameScript<DamagingObject> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  // Takes no arguments, so whatever it needs to know about a hit must already be in members such
  // as the victim, the pending damage and the contact.
  virtual void DelayedDamage();

  void Enable() override;
  void Disable() override;
  bool IsEnabled() const override { return m_Enabled; }
  void OnCreate() override;
  void OnODECollision(const vec3& position, const vec3& normal, float speed, IControlObject* other, int first,
                      int second, int material, int third) override;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  // Runs once every record of the load has been read, so work that depends on other restored
  // objects belongs here and not in Load.
  void PostLoad() override;
  void DescribeState(std::string& out) override;
  // The damage at an approach speed: none up to the lowest counted speed.
  float DamageAtSpeed(float approach) const;

  float fMinDamage = 100.0f;
  float fMaxDamage = 500.0f;
  float fMinDamageSpeed = 500.0f;
  float fMaxDamageSpeed = 1000.0f;
  float fDamagingInterval = 1.0f;
  bool m_RenderingEnabled = true;
  bool m_EnabledOnStart = true;
  EDamageType cDamageType = EDamageType::COLLISION_FROM_GAME_SCRIPT;

 private:
  float m_LastDamageTime = -1.0f;
  IControlObject* m_Victim = nullptr;
  int m_VictimId = 0;
  float m_PendingDamage = 0.0f;
  vec3 m_ContactPoint;
  vec3 m_ContactNormal;
  int m_ContactArgument = 0;
  // Separate from m_EnabledOnStart: this begins false even though that setting defaults to true,
  // so IsEnabled answers false until something switches the object on.
  bool m_Enabled = false;
};

// A const object at namespace scope is local to its source file by default; extern makes every
// user refer to the same single method record.
extern const CRTTIVoidMethod g_DamagingObjectDelayedDamageMethod;
