#pragma once
// One-shot settings of the body that the designer's sequences switch on and
// off around an animation: its physics type, whether it sits, a sound
// played where it stands, and what a limb's hand reaches for.

#include <string>

#include "foundation/Math/MathTypes.h"
#include "games/RoriRUR/Game/AI/Tasks/Task.h"
#include "games/RoriRUR/Game/Object/LiveObjectRef.h"

class TaskSetPhysicsType : public Task {
 public:
  static constexpr int kClassId = 139884;
  static constexpr int kSaveChunkId = 1090;
  static CRTTINative<TaskSetPhysicsType> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  explicit TaskSetPhysicsType(int type = 0) : m_Type(type) {}
  void Perform() override;
  void GetDescription(std::string& out) const override { out = "TaskSetPhysicsType"; }
  Task* Clone() const override { return new TaskSetPhysicsType(m_Type); }
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  int GetType() const { return m_Type; }

 private:
  int m_Type = 0;
};

class TaskSetSitting : public Task {
 public:
  static constexpr int kClassId = 139886;
  static constexpr int kSaveChunkId = 1226;
  // Mode 1 holds the body (and the horse it rides) still; any other
  // non-zero mode lets it go again.
  static constexpr int kFreezeBody = 1;
  static CRTTINative<TaskSetSitting> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  explicit TaskSetSitting(bool sitting = false, int mode = 0) : m_Sitting(sitting), m_Mode(mode) {}
  void Perform() override;
  void GetDescription(std::string& out) const override { out = "TaskSetSitting() {generic info}"; }
  Task* Clone() const override { return new TaskSetSitting(m_Sitting, m_Mode); }
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  bool IsSitting() const { return m_Sitting; }
  int GetMode() const { return m_Mode; }

 private:
  bool m_Sitting = false;
  int m_Mode = 0;
};

class TaskPlaySound3D : public Task {
 public:
  static constexpr int kClassId = 139967;
  static constexpr int kSaveChunkId = 1107;
  static CRTTINative<TaskPlaySound3D> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  explicit TaskPlaySound3D(const char* sound = "") : m_Sound(sound ? sound : "") {}
  void Perform() override;
  void GetDescription(std::string& out) const override { out = "TaskPlaySound3D() {generic info}"; }
  Task* Clone() const override { return new TaskPlaySound3D(m_Sound.c_str()); }
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  const std::string& GetSound() const { return m_Sound; }

 private:
  std::string m_Sound;
};

// Writes one limb's entry of the body's hand placing table: the chain's
// three elements, an offset, the object the hand reaches for and the
// object's element. Made with the limb alone, it lets the limb go.
class TaskFastIK : public Task {
 public:
  static constexpr int kClassId = 139867;
  static constexpr int kSaveChunkId = 1089;
  static CRTTINative<TaskFastIK> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  explicit TaskFastIK(int limb = 0, int a = -1, int b = -1, int c = -1, const vec3& offset = vec3(),
                      IGSObject* object = nullptr, int value = 0)
      : m_Limb(limb), m_Bones{a, b, c}, m_Offset(offset), m_Value(value) {
    m_Object = object;
  }
  void Perform() override;
  Task* Clone() const override;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  int GetLimb() const { return m_Limb; }
  IGSObject* GetObject() const { return m_Object.Get(); }
  int GetValue() const { return m_Value; }
  int GetBone(int index) const { return m_Bones[index]; }

 private:
  int m_Limb = 0;
  int m_Bones[3] = {-1, -1, -1};
  vec3 m_Offset;
  LiveObjectRef<IGSObject> m_Object;
  int m_Value = 0;
};
