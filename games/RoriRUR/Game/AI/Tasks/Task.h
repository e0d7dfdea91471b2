#pragma once
// One step of what an AI does (turn, walk to a point, wait, set a value),
// run by its brain one after another. Tasks are made by the dozen each time
// an AI re-plans, so they come from three fixed-size pools rather than the
// heap. A task may queue follow-on tasks through one pending list and hand
// them to the brain in one go, so that they run right after it.

#include <cstddef>
#include <string>

#include "games/GameEngine/ClassRegistration.h"
#include "games/RoriRUR/Game/Save/SaveGame.h"

class AIController;
class IGSObject;
class NewAI;

class Task : public CRTTIObject, public ISaveGame {
 public:
  static constexpr int kClassId = 0x22393;
  static constexpr int kSaveChunkId = 1088;
  // The pool items and how many of each a block holds.
  static constexpr size_t kPoolItemSizes[3] = {64, 128, 256};
  static constexpr unsigned kPoolItemsPerBlock[3] = {100, 50, 25};
  static constexpr int kOverflowCount = 50;

  static CRTTINative<Task> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  int GetClassId() const override { return GetRTTI()->GetClassId(); }

  // Null when no pool holds `size` bytes: every creator checks and then
  // does without the task.
  static void* operator new(size_t size) noexcept;
  static void operator delete(void* memory) noexcept;

  Task() = default;
  Task(const Task&) = delete;
  Task& operator=(const Task&) = delete;
  // A task destroyed while subtasks are pending discards them.
  ~Task() override;

  // Chunk 1088: owner, done, follow-up flag and interval, label.
  void Save(ISaveFile* file) override;
  // Reads only chunk 1088; another chunk is closed unread.
  void Load(ISaveFile* file) override;

  // Done tasks survive a queue clear; the protocol calls it "kept".
  virtual void SetDone() { m_Done = true; }
  virtual bool IsDone() const { return m_Done; }
  void SetKept() { SetDone(); }
  bool IsKept() const { return IsDone(); }
  // Asks the brain for periodic updates while the task runs.
  virtual void SetFollowUp(float interval);
  void SetUpdateInterval(float interval) { SetFollowUp(interval); }

  // Every task kind overrides these four and calls the base first.
  virtual void Perform();
  virtual void Update() {}
  virtual void Cancel(int reason);
  // Every notice but the end-of-task one.
  virtual void OnNotice(int notice);
  virtual void OnObjectGone(IGSObject* object) { (void)object; }
  virtual void Stop();
  // A queued task that a queue clear drops before it ran.
  virtual void OnDiscard() {}
  virtual bool OnAnimEvent(int animKey, float time, int event);
  virtual void GetDescription(std::string& out) const;
  virtual Task* Clone() const;
  // Whether the next task may start in the same call when this one ends.
  virtual bool CanChainNext() const { return true; }
  bool CanAdvanceAtOnce() const { return CanChainNext(); }
  void OnEvent(int event) { OnNotice(event); }

  // Subtasks: queued here, handed to the brain together by CommitSubtasks.
  virtual bool AddSubtask(Task* task);
  virtual bool AddSubtaskDone(Task* task);
  virtual void AddTaskFirst(Task* task);
  // Inserts the pending subtasks behind `after` in the brain's queue (at
  // its front when `after` is not queued).
  virtual void CommitSubtasks(Task* after);
  bool QueueSubtask(Task* task) { return AddSubtask(task); }
  bool QueueKeptSubtask(Task* task) { return AddSubtaskDone(task); }
  void PushFrontTask(Task* task) { AddTaskFirst(task); }
  void FlushSubtasks(Task* after) { CommitSubtasks(after); }

  // The clock the object's timed calls keep (its level's).
  static float LevelTimeOf(const IGSObject& object);
  // The level clock of the owner's brain; 0 without one.
  float BrainTime() const;
  static const char* BoolText(bool value) { return value ? "true" : "false"; }

  NewAI* GetOwner() const { return m_Owner; }
  void SetOwner(NewAI* owner) { m_Owner = owner; }
  // The owner's brain, null without owner or brain.
  AIController* GetController() const;
  bool HasFollowUp() const { return m_HasFollowUp; }
  float GetFollowUpInterval() const { return m_FollowUpInterval; }
  const std::string& GetLabel() const { return m_Label; }

  // A task in an owner's save: a chunk named by the task's type id around
  // the task's own Save, so a reader that cannot make the kind closes the
  // whole record unread. Null is written as an empty record (id 0).
  static void SaveRecord(ISaveFile* file, Task* task);
  // The task made by its type id and loaded; null for an empty record and,
  // with one crash-log line, for a kind that cannot be made.
  static Task* LoadRecord(ISaveFile* file);
  // A made task of the kind with that type id; null for a kind whose class
  // is not in the game yet, or no task kind at all.
  static Task* CreateByTypeId(int typeId);

  // ---- process-wide pools and the pending list ----
  static size_t PoolLiveCount(int pool);
  static size_t PoolBlockCount(int pool);
  static size_t PendingCount();
  static bool PendingOverflowed();
  // Deletes what the pending list still holds and frees the blocks of
  // pools no live item uses; the single-player module calls it when it goes.
  static void ReleaseTaskPools();
  // Test seam: the overflow latch back to clear.
  static void ResetPendingOverflow();

 protected:
  // The owner, done flag, follow-up and label copied from `from`.
  void CopyBaseFrom(const Task& from);
  // Ends the task through the brain (notice 100).
  void EndTask() const;
  // The debug line of a task the brain performs, with the AI debug switch on.
  void TracePerform() const;
  // The shared timer ending: the task timer's notice ends the task.
  bool EndOnTimer(int notice) const;
  // The base values without a chunk of their own, for kinds whose own
  // fields follow them inside one chunk 1088.
  void WriteBaseFields(ISaveFile* file) const;
  void ReadBaseFields(ISaveFile* file);
  // A chunk of the kind's own with the base chunk nested first, then the
  // kind's fields; a load of another chunk id leaves the task as built.
  template <class Write>
  void SaveNested(ISaveFile* file, int chunkId, Write&& write) {
    FileChunk chunk(SgCreateChunk(file, chunkId));
    if (!chunk) return;
    Task::Save(&chunk);
    write(chunk, *chunk.GetChunk());
  }
  template <class Read>
  void LoadNested(ISaveFile* file, int chunkId, Read&& read) {
    FileChunk chunk(SgOpenChunk(file));
    if (chunk.GetID() != chunkId) return;
    Task::Load(&chunk);
    read(chunk, *chunk.GetChunk());
  }
  // One chunk 1088 holding the base values and then the kind's own.
  template <class Write>
  void SaveInBaseChunk(ISaveFile* file, Write&& write) {
    FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
    if (!chunk) return;
    WriteBaseFields(&chunk);
    write(chunk, *chunk.GetChunk());
  }
  template <class Read>
  void LoadInBaseChunk(ISaveFile* file, Read&& read) {
    FileChunk chunk(SgOpenChunk(file));
    if (chunk.GetID() != kSaveChunkId) return;
    ReadBaseFields(&chunk);
    read(chunk, *chunk.GetChunk());
  }

  NewAI* m_Owner = nullptr;
  // Copied by Clone; the kinds give it a meaning where they need one.
  bool m_Flag = false;
  bool m_Done = false;
  bool m_HasFollowUp = false;
  float m_FollowUpInterval = 0.0f;
  std::string m_Label;
};

// What the hearing sense remembers of one noise.
struct HeardNoise {
  IGSObject* source = nullptr;
  float level = 0.0f;
  int kind = 0;
  float rememberUntil = 0.0f;
};
static_assert(sizeof(HeardNoise) <= 24, "heard-noise records fill 24-byte pool items");

// From a pool of 200 a block; null when the pool gives nothing.
HeardNoise* AllocHeardNoise();
void FreeHeardNoise(HeardNoise* noise);
size_t HeardNoiseLiveCount();
void SaveHeardNoise(ISaveFile* file, const HeardNoise& noise);
// Keeps the source only when it is an actor.
void LoadHeardNoise(ISaveFile* file, HeardNoise& noise);
