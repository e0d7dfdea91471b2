/*
 * Declares conditions whose public fields are filled from level data and whose Test gives the
 * answer. The classes hold plain pointers to the objects they watch, and null is a legal, unset
 * state that their tests handle. cnd_ObjectVisibleByPlayer alone adds a timer and saved state;
 * cnd_ObjectVisibleByAI derives from it and replaces only the question of who sees the target.
 */
#pragma once
// Conditions on placed objects rather than on the player: who sees them,
// whether the camera frames them, where they hang, how healthy, destroyed or
// dead they are, whether a fire burns near, and what a sensor noticed.

#include "foundation/qrv_vector.h"
#include "scripting/LevelScript/Condition.h"
#include "scripting/LevelScript/ObjectConditions.h"

// Names are enough here, as the classes hold only pointers to these types; code that calls into
// them has to include the definitions.
class Actor;
class BrimelModule;
class ControlObject;
class IEnterLeave;
class IFreezable;
class IGSObject;
class INewAI;
class IObjCount;
class ModelObject;

class cnd_ObjectVisibleByPlayer : public Condition {
 public:
  static constexpr int kClassId = 0x221A5;
  // Marks the saved state and is compared by Load: a changed number makes Load pass over states
  // saved before.
  static constexpr int kSaveChunkId = 136;
  enum class TYPE : int { LOOK_ONCE = 0, LOOK_WHOLE_TIME = 1 };

  static CRTTIGameScript<cnd_ObjectVisibleByPlayer> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  cnd_ObjectVisibleByPlayer();
  void OnCreate() override;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  void PostLoad() override;
  bool Test() override;

  virtual void StartTracking();
  virtual void Track();
  // The one question a derived class has to answer differently; timing, saving and Test build on
  // it.
  virtual bool IsVisibleNow();

  bool IsTracking() const { return m_Tracking; }

  ControlObject* cTarget = nullptr;
  float fInterval = 0.0f;
  // Has an effect only when fInterval is not 0. It also sets how short a gap in visibility can be
  // noticed.
  float m_CheckInterval = 0.5f;
  TYPE m_Type = TYPE::LOOK_WHOLE_TIME;

 protected:
  // Null until OnCreate, and after it when the level is no BrimelModule.
  BrimelModule* m_Module = nullptr;

 private:
  float m_LastSeenTime = 0.0f;
  float m_LastUnseenTime = 0.0f;
  bool m_Tracking = false;
  // The answer of the last Track. It is saved so that after loading Test goes on with it until the
  // next check.
  bool m_TrackResult = false;
};

class cnd_ObjectVisibleByAI : public cnd_ObjectVisibleByPlayer {
 public:
  static constexpr int kClassId = 0x221A4;
  static CRTTIGameScript<cnd_ObjectVisibleByAI> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  bool IsVisibleNow() override;

  INewAI* cLookingAI = nullptr;
  float fRange = -1.0f;
};

class cnd_IsObjectInFrustum : public Condition {
 public:
  static constexpr int kClassId = 0x2219B;
  static CRTTIGameScript<cnd_IsObjectInFrustum> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  bool Test() override;

  ControlObject* cTarget = nullptr;
  // Above 0 it replaces the camera's far clip for the length of one test.
  float fRange = -1.0f;
};

// No enumerator is 0, so a zero in the data matches neither case and the test is false.
enum class ESensorCondition : int { _ENTER = 1, _LEAVE = 2 };

class cnd_Sensor : public Condition {
 public:
  static constexpr int kClassId = 0x221A9;
  static CRTTIGameScript<cnd_Sensor> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  bool Test() override;

  IEnterLeave* cTarget = nullptr;
  ESensorCondition cType = ESensorCondition::_ENTER;
};

class cnd_IsAttachedTo : public Condition {
 public:
  static constexpr int kClassId = 0x22199;
  static CRTTIGameScript<cnd_IsAttachedTo> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  bool Test() override;

  ControlObject* cTarget = nullptr;
  ControlObject* cParent = nullptr;
  bool bDirectRelationOnly = false;
};

class cnd_ObjectsHealth : public Condition {
 public:
  static constexpr int kClassId = 0x221A3;
  static CRTTIGameScript<cnd_ObjectsHealth> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  bool Test() override;

  Actor* cTarget = nullptr;
  float fHealthLevel = 0.0f;
  ERelation cRelation = ERelation::_LESS;
  // Used by _EQUAL alone; the other relations compare without tolerance.
  float fEqualityEpsilon = 0.001f;
};

class cnd_PercentDestroyed : public Condition {
 public:
  static constexpr int kClassId = 0x221A8;
  static CRTTIGameScript<cnd_PercentDestroyed> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  bool Test() override;

  float fPercent = 100.0f;
  qrv::vector<IObjCount*> aTargets;
};

class cnd_IsDead : public Condition {
 public:
  static constexpr int kClassId = 0x2219A;
  static CRTTIGameScript<cnd_IsDead> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  bool Test() override;

  IFreezable* cTarget = nullptr;
  qrv::vector<IFreezable*> aTargets;
};

class cnd_NearFire : public Condition {
 public:
  static constexpr int kClassId = 0x221A2;
  // The class is found by this name at run time, so the text must match the registered name;
  // otherwise the test is false.
  static constexpr const char* kFireClass = "FireEmitterCore";
  static CRTTIGameScript<cnd_NearFire> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  bool Test() override;

  ModelObject* cObject = nullptr;
  float fRadius = 200.0f;
};
