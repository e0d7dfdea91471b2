/*
 * Declares five tasks for an AI body: four throw something at a target, and TaskGrabObject only
 * fills the hand for a throw that follows. A throwing task is built with its target, starts in
 * Perform, and is then carried forward by OnAnimEvent, which receives the clip's event numbers,
 * while Update runs beside it. Objects are kept as LiveObjectRef, and each task overrides
 * OnObjectGone because a target or held object can vanish halfway. The flags record how far a
 * throw has come, so breaking it off can tell an object still in the hand from one already gone.
 */
#pragma once
// Throws with a throwing clip: a stick of dynamite made in the hand, lit and
// thrown; an object already held; a lit explosive picked up from the ground
// and thrown back; a lamp made in the hand. The clip's events drive the
// steps, the brain's launch sends the object on its arc, a deadline of the
// clip's length and two seconds ends a throw whose clip never gets there,
// and whatever is still in the hand when the throw is broken off is dropped,
// never left stuck to the hand.

#include "foundation/Math/MathTypes.h"
#include "games/RoriRUR/Game/AI/Tasks/Task.h"
#include "games/RoriRUR/Game/Object/LiveObjectRef.h"

// Only pointers to Lamp and WeaponExplosive appear in this header, so declaring them is enough.
// Code that calls through GetGrenade or GetLamp needs the full class.
class IControlObject;
class Lamp;
class WeaponExplosive;

namespace throw_events {
// Plain ints, so they compare directly with the `event` argument of OnAnimEvent. The numeric order
// is not the order of a throw: a fuse is lit (152) before the stick is let go (151), so never test
// progress with less-than.
inline constexpr int kFirst = 0;
inline constexpr int kTakeFirstHand = 150;
inline constexpr int kRelease = 151;
inline constexpr int kLight = 152;
inline constexpr int kTakeSecondHand = 153;
}  // namespace throw_events

// Takes no object in its constructor, unlike TaskThrowObject and TaskThrowBack, because the stick
// comes into being during the clip. Until then m_Grenade is empty, so GetGrenade has nothing to
// give before CreateGrenade has run.
class TaskThrowGrenade : public Task {
 public:
  static constexpr int kClassId = 140626;
  // Four of the five tasks here use chunk 1111 and TaskThrowBack uses 1113, so the chunk number
  // cannot tell the classes apart; kClassId is what differs.
  static constexpr int kSaveChunkId = 1111;
  static constexpr int kAnimSlot = 46;
  static constexpr const char* kGrenadeClass = "WeaponDynamiteStick";
  static CRTTINative<TaskThrowGrenade> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  TaskThrowGrenade() = default;
  TaskThrowGrenade(IGSObject* target, float height) : m_Height(height) { m_Target = target; }

  void Perform() override;
  void Update() override;
  void Cancel(int reason) override;
  void OnNotice(int notice) override;
  bool OnAnimEvent(int animKey, float time, int event) override;
  void OnObjectGone(IGSObject* object) override;
  void GetDescription(std::string& out) const override { out = "ThrowGrenade"; }
  Task* Clone() const override;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;

  void SetAnimSlot(int slot) { m_AnimSlot = slot; }
  WeaponExplosive* GetGrenade() const;
  bool IsHolding() const { return m_Holding; }
  bool IsThrown() const { return m_Thrown; }
  float GetDeadline() const { return m_Deadline; }

 private:
  // A negative slot means none was chosen. The initial -1 plays slot 46, SetAnimSlot(0) really
  // plays slot 0, and SetAnimSlot(-1) goes back to 46.
  int PlayedSlot() const { return m_AnimSlot < 0 ? kAnimSlot : m_AnimSlot; }
  // The event number is passed in, so the making of the stick can depend on which clip event asked
  // for it.
  void CreateGrenade(int event);
  void LightGrenade();
  void ReleaseGrenade();

  LiveObjectRef<IGSObject> m_Target;
  vec3 m_TargetPosition;
  float m_Height = 0.0f;
  LiveObjectRef<IGSObject> m_Grenade;
  // Holding and thrown are two flags, not one: both are false before the stick is in the hand, a
  // state that a single flag could not tell from the others.
  bool m_Holding = false;
  bool m_Thrown = false;
  float m_Fuse = 0.0f;
  float m_Reserved = 0.0f;
  float m_AnimLength = 0.0f;
  int m_AnimSlot = -1;
  bool m_Cancelled = false;
  LiveObjectRef<IGSObject> m_Thrower;
  float m_Deadline = 0.0f;
};

// Works on an object that exists before the task starts, so it has no creating step. The height is
// fixed at 220 by the constructor instead of being passed by the caller.
class TaskThrowObject : public Task {
 public:
  static constexpr int kClassId = 140625;
  static constexpr int kSaveChunkId = 1111;
  static constexpr int kAnimSlot = 338;
  static constexpr float kDefaultHeight = 220.0f;
  static CRTTINative<TaskThrowObject> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  // Leaves the height at 0 and both references empty, not at kDefaultHeight; this form suits a
  // task whose fields are filled in afterwards, as by Load.
  TaskThrowObject() = default;
  TaskThrowObject(IGSObject* target, IGSObject* object) : m_Height(kDefaultHeight) {
    m_Target = target;
    m_Object = object;
  }

  void Perform() override;
  void Update() override;
  void Cancel(int reason) override;
  void Stop() override;
  void OnNotice(int notice) override { EndOnTimer(notice); }
  bool OnAnimEvent(int animKey, float time, int event) override;
  void OnObjectGone(IGSObject* object) override;
  void GetDescription(std::string& out) const override { out = "TaskThrowObject"; }
  Task* Clone() const override;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;

  // Public and virtual, so a derived task can change how the object leaves the hand, while Drop
  // stays private to this class.
  virtual void Release();
  IGSObject* GetObject() const { return m_Object.Get(); }

 private:
  void Drop();

  LiveObjectRef<IGSObject> m_Target;
  vec3 m_TargetPosition;
  float m_Height = 0.0f;
  LiveObjectRef<IGSObject> m_Object;
  bool m_Dropped = false;
};

// Takes an object lying by the body into its free hand, to be thrown by
// the task after it; let go when the task breaks off while the body still
// holds it.
class TaskGrabObject : public Task {
 public:
  static constexpr int kClassId = 139961;
  static constexpr int kSaveChunkId = 1111;
  static CRTTINative<TaskGrabObject> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  TaskGrabObject() = default;
  explicit TaskGrabObject(IGSObject* object) { m_Object = object; }

  void Perform() override;
  void Update() override;
  void Cancel(int reason) override;
  void OnNotice(int notice) override { EndOnTimer(notice); }
  void OnObjectGone(IGSObject* object) override;
  void GetDescription(std::string& out) const override { out = "GrabObject"; }
  Task* Clone() const override;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;

  IGSObject* GetObject() const { return m_Object.Get(); }

 private:
  LiveObjectRef<IGSObject> m_Object;
  // Starts false and is separate from m_Object, so the task can still name its object through
  // GetObject after letting it go.
  bool m_Released = false;
};

class TaskThrowBack : public Task {
 public:
  static constexpr int kClassId = 139892;
  static constexpr int kSaveChunkId = 1113;
  static constexpr int kAnimSlot = 47;
  static CRTTINative<TaskThrowBack> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  TaskThrowBack() = default;
  // The object comes first and the target second, the reverse of TaskThrowObject. Both are
  // IGSObject pointers, so the compiler accepts swapped arguments without a word.
  TaskThrowBack(IGSObject* object, IGSObject* target, float height) : m_Height(height) {
    m_Object = object;
    m_Target = target;
  }

  void Perform() override;
  void Update() override;
  void Cancel(int reason) override;
  void OnNotice(int notice) override;
  bool OnAnimEvent(int animKey, float time, int event) override;
  void OnObjectGone(IGSObject* object) override;
  void GetDescription(std::string& out) const override { out = "ThrowBack"; }
  Task* Clone() const override;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;

  IGSObject* GetObject() const { return m_Object.Get(); }

 private:
  void Grab();
  void ReleaseObject();
  void Finish();

  LiveObjectRef<IGSObject> m_Target;
  vec3 m_TargetPosition;
  float m_Height = 0.0f;
  LiveObjectRef<IGSObject> m_Object;
  bool m_Released = false;
  LiveObjectRef<IGSObject> m_Thrower;
  float m_Deadline = 0.0f;
};

// Has no OnNotice of its own, unlike the other four tasks, so notices are handled by the base
// Task.
class TaskThrowLamp : public Task {
 public:
  static constexpr int kClassId = 139971;
  static constexpr int kSaveChunkId = 1111;
  static constexpr int kAnimSlot = 339;
  static CRTTINative<TaskThrowLamp> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  TaskThrowLamp() = default;
  TaskThrowLamp(IGSObject* target, float height, bool lampFlag) : m_Height(height), m_LampFlag(lampFlag) {
    m_Target = target;
  }

  void Perform() override;
  void Update() override;
  void Cancel(int reason) override;
  bool OnAnimEvent(int animKey, float time, int event) override;
  void OnObjectGone(IGSObject* object) override;
  void GetDescription(std::string& out) const override { out = "TaskThrowLamp"; }
  Task* Clone() const override;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;

  // Making, showing and releasing are separate virtual steps, so a derived task can replace one
  // and keep the rest. The lamp can therefore exist before it is shown, which is why IsShown is a
  // separate question from GetLamp.
  virtual void CreateLamp();
  virtual void ShowLamp();
  virtual void ReleaseLamp();
  Lamp* GetLamp() const;
  bool IsShown() const { return m_Shown; }
  bool IsThrown() const { return m_Thrown; }

 private:
  LiveObjectRef<IGSObject> m_Target;
  vec3 m_TargetPosition;
  float m_Height = 0.0f;
  LiveObjectRef<IGSObject> m_Lamp;
  bool m_Shown = false;
  bool m_Thrown = false;
  bool m_LampFlag = false;
  float m_Reserved = 0.0f;
  float m_AnimLength = 0.0f;
  bool m_Cancelled = false;
  LiveObjectRef<IGSObject> m_Thrower;
  float m_Deadline = 0.0f;
};
