#pragma once
// What an AI perceives reaches its brain through small objects the brain
// owns: hearing waits a reaction time that depends on the kind of noise
// before it passes a noise on, pain passes every hit on at once, and a
// position tracker keeps the last ten seconds of where something was. Sight
// (ObjectsSense.h) is a sense too. Each follows its brain's freezing and
// death; the brain creates them, keeps them private and deletes them.

#include <set>
#include <string>
#include <vector>

#include "foundation/Math/MathTypes.h"
#include "games/RoriRUR/Game/Object/GameObject.h"
#include "games/RoriRUR/Game/Object/LiveObjectRef.h"
#include "scripting/LevelScript/Control/ControlFaces.h"

class Actor;
class AIController;
class IControlObject;

// What the body hands its hearing: every noise the engine reports to it.
class IAIHearingSense {
 public:
  static CRTTIInterface s_RTTI;
  virtual ~IAIHearingSense() = default;
  virtual void SetOwner(AIController* owner) = 0;
  virtual void OnHearNoise(Actor* source, IGSObject* instigator, float loudness, int type, float maskTime,
                           const vec3* position) = 0;
  virtual void Update() = 0;
  virtual void ForgetSource(Actor* source) = 0;
  virtual float GetReactionDelay(int type) = 0;
};

// What the body hands its pain: every hit it takes, as the engine reports it.
class IAIPainSense {
 public:
  static CRTTIInterface s_RTTI;
  virtual ~IAIPainSense() = default;
  virtual void SetOwner(AIController* owner) = 0;
  virtual void OnPain(float amount, int damageType, IGSObject* attacker, const vec3& point, const vec3& direction,
                      int element) = 0;
};

class Sense : public GameObject, public IFreezable {
 public:
  static constexpr int kClassId = 0x22248;
  static constexpr int kSaveChunkId = 1157;
  static CRTTIGameScript<Sense> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void OnCreate() override;
  virtual void SetOwner(AIController* owner);
  // None once the brain has gone (the level takes objects down in an order
  // of its own).
  AIController* GetOwner() const { return m_OwnerObject.Get() ? m_Owner : nullptr; }

  void Freeze() override { m_Frozen = true; }
  void Unfreeze() override { m_Frozen = false; }
  void FreezePhysicsOnly() override {}
  void UnfreezePhysicsOnly() override {}
  virtual bool IsFrozen() const { return m_Frozen; }
  virtual void SetDead() { m_Dead = true; }
  virtual void ClearDead() { m_Dead = false; }
  bool IsDead() const override { return m_Dead; }

  // The game object's chunk, then chunk 1157: frozen and dead.
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;

 protected:
  // The sense's timed calls taken off the clock with what each had left,
  // and put back on it.
  void FreezeTimedCalls();
  void ThawTimedCalls();

  AIController* m_Owner = nullptr;
  LiveObjectRef<IGSObject> m_OwnerObject;
  bool m_Frozen = false;
  bool m_Dead = false;

 private:
  struct FrozenCall {
    const CRTTIVoidMethod* method;
    float left;
    float period;
    bool repeating;
  };
  std::vector<FrozenCall> m_FrozenCalls;
};

struct HeardNoise;

class HearingSense : public Sense, public IAIHearingSense {
 public:
  static constexpr int kClassId = 0x2220B;
  static constexpr int kSaveChunkId = 1216;
  static constexpr int kNoiseTypes = 24;
  static CRTTIGameScript<HearingSense> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  HearingSense();

  // Stores the brain and hands the brain's body this hearing.
  void SetOwner(AIController* owner) override;
  void OnHearNoise(Actor* source, IGSObject* instigator, float loudness, int type, float maskTime,
                   const vec3* position) override;
  // Delivers every noise whose reaction time has come.
  void Update() override;
  void ForgetSource(Actor* source) override;
  float GetReactionDelay(int type) override;
  virtual void DeliverNoise(const HeardNoise& noise);
  // The earliest record, out of the queue (its source's guard ends with its
  // last record); null for an empty queue. The caller gives it back.
  virtual HeardNoise* PopEarliestNoise();
  void ReleaseNoise(HeardNoise* noise);

  // A frozen hearing holds its queue; thawed, it goes on delivering.
  void Unfreeze() override;
  void OnDestroy() override;
  void OnGuardedObjectDestroy(IGSObject* object) override;
  // Chunk 1216 after the sense's: the queue in delivery order.
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  void DescribeState(std::string& out) override;

  size_t GetPendingCount() const { return m_PendingNoises.size(); }
  const HeardNoise* PeekEarliest() const { return m_PendingNoises.empty() ? nullptr : *m_PendingNoises.begin(); }
  void SetReactionDelays(int type, float minimum, float maximum);

 private:
  // By reaction time; a noise heard later with the same time goes after.
  struct EarlierNoise {
    bool operator()(const HeardNoise* a, const HeardNoise* b) const;
  };
  bool Queues(const IGSObject* source) const;
  void Guard(IGSObject* source, bool on);
  void EmptyQueue();
  // The next Update waits for the earliest record.
  void ScheduleUpdate();

  std::multiset<HeardNoise*, EarlierNoise> m_PendingNoises;
  float m_ReactionDelays[kNoiseTypes][2];
};

class PainSense : public Sense, public IAIPainSense {
 public:
  static constexpr int kClassId = 0x22239;
  static CRTTIGameScript<PainSense> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  // Stores the brain and hands the brain's body this pain.
  void SetOwner(AIController* owner) override;
  void OnPain(float amount, int damageType, IGSObject* attacker, const vec3& point, const vec3& direction,
              int element) override;
};

class ObjectPositionTracker : public Sense {
 public:
  static constexpr int kClassId = 0x22231;
  static constexpr int kHistory = 30;
  static constexpr float kSamplePeriod = 0.33f;
  static CRTTIGameScript<ObjectPositionTracker> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  virtual void StartTracking(IControlObject* object);
  virtual void StopTracking();
  // One sample of the tracked object's place, at the front of the history.
  virtual void Update();

  const std::vector<vec3>& GetPositions() const { return m_Positions; }
  void DescribeState(std::string& out) override;

 private:
  std::vector<vec3> m_Positions;
  LiveObjectRef<IGSObject> m_Tracked;
  IControlObject* m_TrackedControl = nullptr;
};
