#pragma once
// Playing animations of an AI body as tasks: one animation by slot or by
// name, a number of times or looped, optionally stretched to a length, ended
// by its timer, at once, or by a stop condition; and a list of animation
// objects played in random order, each once per cycle, until cancelled.

#include <string>
#include <vector>

#include "games/RoriRUR/Game/AI/Tasks/Task.h"
#include "games/RoriRUR/Game/Object/LiveObjectRef.h"

class AnimObject;

class TaskPlayAnim : public Task {
 public:
  static constexpr int kClassId = 140592;
  static constexpr int kSaveChunkId = 1103;
  static CRTTINative<TaskPlayAnim> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  // The option bits of the flags.
  enum Option : int {
    kZeroMorphTime = 1,
    kPlayFlag = 2,
    kEndWhenLoopStarts = 4,
    kEndAtStart = 8,
    kBlockLoopStart = 16,
    kEndEarly = 32,
    kStopNearFightNode = 64,
    kStopWhenEnemyVisible = 128,
  };
  static constexpr float kUpdateInterval = 0.1f;
  static constexpr float kStopCheckInterval = 0.25f;
  static constexpr float kDefaultMorphTime = 0.4f;
  // How much earlier than its end option 32 ends a play longer than a
  // second, and any other play.
  static constexpr float kLongEndMargin = 0.6f;
  static constexpr float kShortEndMargin = 0.4f;
  // 1500 units from the fight node, squared.
  static constexpr float kFightNodeEnemyRange2 = 2250000.0f;

  TaskPlayAnim() : TaskPlayAnim(-1, 1, kPlayFlag | kEndWhenLoopStarts, -1.0f, 1.0f) {}
  TaskPlayAnim(int slot, int count, int flags, float length, float timeFactor);
  TaskPlayAnim(const char* name, int count, int flags, float timeFactor);
  TaskPlayAnim(const char* name, IGSObject* stopObject, int flags);
  TaskPlayAnim(int slot, IGSObject* stopObject, int flags);

  void Perform() override;
  void Update() override;
  void Cancel(int reason) override;
  void OnNotice(int notice) override;
  virtual bool HasFlag(int mask) const { return (m_Flags & mask) != 0; }
  void GetDescription(std::string& out) const override;
  Task* Clone() const override;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;

  // The slot's or name's clip on the owner, resolved once and kept.
  int GetAnimId();
  void SetStartOffset(float seconds) { m_StartOffset = seconds; }
  float GetStartOffset() const { return m_StartOffset; }
  int GetSlot() const { return m_Slot; }
  int GetCount() const { return m_Count; }
  int GetFlags() const { return m_Flags; }
  const std::string& GetName() const { return *m_Name; }

 protected:
  void WriteOwnFields(ISaveFile& file, ISGChunk& out);
  void ReadOwnFields(ISaveFile& file, ISGChunk& in);
  void CopyPlayFrom(const TaskPlayAnim& from);
  // The clip's frequency on the owner; 0 for a missing clip.
  float AnimFrequency();
  void KeepMorphTime();
  void RestoreMorphTime();

  // The animation names tasks play, kept once for the process: a task is
  // pooled in a few hundred bytes, and a root-motion task needs them all.
  static const std::string* InternName(const char* name);

  int m_Slot = -1;
  int m_AnimId = -1;
  int m_Count = 1;
  const std::string* m_Name = InternName("");
  LiveObjectRef<IGSObject> m_StopObject;
  bool m_StoppedByObject = false;
  int m_Flags = kPlayFlag | kEndWhenLoopStarts;
  float m_Length = -1.0f;
  float m_TimeFactor = 1.0f;
  float m_StartOffset = 0.0f;
  float m_LastCheck = -100.0f;
  float m_SavedMorphTime = kDefaultMorphTime;

 private:
  void PerformLooped();
  void PerformCounted();
  // Seconds the plays take at the brain's time scale; 0 for a missing clip.
  float ComputePlayTime();
  bool StopConditionMet();
};

class TaskPlayRandomAnims : public Task {
 public:
  static constexpr int kClassId = 139966;
  static constexpr int kSaveChunkId = 1105;
  static CRTTINative<TaskPlayRandomAnims> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  TaskPlayRandomAnims() = default;
  explicit TaskPlayRandomAnims(const std::vector<AnimObject*>& anims) : m_Anims(anims) {}

  void Perform() override;
  virtual void PlayNext();
  void OnNotice(int notice) override;
  void Cancel(int reason) override;
  void GetDescription(std::string& out) const override;
  Task* Clone() const override;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;

  const std::vector<AnimObject*>& GetAnims() const { return m_Anims; }
  const std::vector<AnimObject*>& GetNotPlayed() const { return m_NotPlayed; }

 private:
  std::vector<AnimObject*> m_Anims;
  std::vector<AnimObject*> m_NotPlayed;
};
