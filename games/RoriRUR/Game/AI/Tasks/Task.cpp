/*
 * Gives every AI task its memory, its base behaviour and its save format. A task asks one of three
 * fixed pools for storage, does its work in Perform and reports its end to the brain that its
 * owner leads to. Subtasks gather in one pending list shared by the whole process, from AddSubtask
 * until CommitSubtasks passes them to the brain. Perform and the destructor both empty that list,
 * so a task must queue and commit without starting or deleting another task in between.
 */
#include "games/RoriRUR/Game/AI/Tasks/Task.h"

#include <cstdio>
#include <vector>

#include "foundation/FixedPool.h"
#include "games/RoriRUR/Game/AI/AISharedRoutines.h"
#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/AI/Controllers/AIController.h"
#include "games/RoriRUR/Game/Actors/Actor.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "platform/engine/core/rtti.h"
#include "platform/engine/core/scheduler.h"
#include "platform/filesystem/crash_log.h"
#include "platform/engine/core/cached_cast.h"

CRTTINative<Task> Task::s_RTTI("Task", Task::kClassId, &Task::RegisterFields, nullptr);
void Task::RegisterFields() {
  RTTIFields<Task> fields(s_RTTI);
  fields.Interface(ISaveGame::s_RTTI);
}

namespace {

constexpr size_t kHeardNoiseItemSize = 24;
constexpr unsigned kHeardNoisesPerBlock = 200;

// The index is not checked here, so callers keep it within 0 to 2. The three pools are one static
// array and are therefore built together on the first call.
FixedPool& TaskPool(int index) {
  static FixedPool pools[3];
  return pools[index];
}

FixedPool& HeardNoisePool() {
  static FixedPool pool;
  return pool;
}

// The pending list owns the tasks in it until they are handed over; at
// process exit what it still holds is deleted before the pools go.
struct PendingList {
  std::vector<Task*> tasks;
  bool overflowed = false;
  ~PendingList() { DeleteAll(); }
  void DeleteAll() {
    // Deleting a task runs ~Task, which calls DeleteAll again if the list has entries. Swapping
    // the list out first makes that inner call find it empty, so no task is deleted twice.
    std::vector<Task*> doomed;
    doomed.swap(tasks);
    for (Task* task : doomed) delete task;
  }
  // Takes over the task. Starting empty, the requested capacities run 32, then 32 * 10 / 8 + 32 =
  // 72, then 122.
  void Append(Task* task) {
    // Grows as the engine's lists do, not by doubling.
    if (tasks.size() == tasks.capacity()) tasks.reserve(tasks.capacity() * 10 / 8 + 32);
    tasks.push_back(task);
    // The 51st waiting task sets the flag, but nothing is dropped. The flag stays set when the
    // list empties, until ResetPendingOverflow clears it.
    if (tasks.size() > static_cast<size_t>(Task::kOverflowCount)) overflowed = true;
  }
};

PendingList& Pending() {
  // Built after the pools, so it goes before them at exit.
  TaskPool(0);
  static PendingList list;
  return list;
}

}  // namespace

// ---- allocation ----

void* Task::operator new(size_t size) noexcept {
  for (int pool = 0; pool < 3; ++pool) {
    // The smallest item that fits wins: 100 bytes take a 128-byte item, while 300 bytes fit
    // nowhere and give null. As this operator is noexcept, a null result makes the new expression
    // skip the constructor and yield null.
    if (size <= kPoolItemSizes[pool]) return TaskPool(pool).Allocate(kPoolItemSizes[pool], kPoolItemsPerBlock[pool]);
  }
  return nullptr;
}

void Task::operator delete(void* memory) noexcept {
  for (int pool = 0; pool < 3; ++pool) {
    // The size is not known here, so each pool is asked in turn until one accepts the address as
    // its own.
    if (TaskPool(pool).Free(memory)) return;
  }
}

size_t Task::PoolLiveCount(int pool) { return pool >= 0 && pool < 3 ? TaskPool(pool).LiveCount() : 0; }
size_t Task::PoolBlockCount(int pool) { return pool >= 0 && pool < 3 ? TaskPool(pool).BlockCount() : 0; }

size_t Task::PendingCount() { return Pending().tasks.size(); }
bool Task::PendingOverflowed() { return Pending().overflowed; }
void Task::ResetPendingOverflow() { Pending().overflowed = false; }

void Task::ReleaseTaskPools() {
  // Pending tasks go first, so that their items are back in the pools before the live counts are
  // read.
  Pending().DeleteAll();
  // A pool frees its blocks when its last item returns. One that still
  // holds live items keeps them: a brain of another level may still run
  // those tasks, and freeing the memory under them would leave them dangling.
  for (int pool = 0; pool < 3; ++pool)
    if (TaskPool(pool).LiveCount() == 0) TaskPool(pool).Clear();
  if (HeardNoisePool().LiveCount() == 0) HeardNoisePool().Clear();
}

// ---- life ----

Task::~Task() {
  // This runs for every task that is destroyed, whether or not it queued the entries itself.
  if (!Pending().tasks.empty()) Pending().DeleteAll();
}

float Task::LevelTimeOf(const IGSObject& object) {
  return static_cast<float>(CScheduler::ClockTime(CScheduler::ClockOf(&object), object.GetTime()));
}

// The brain is looked up through the owner on each call and never stored in the task, so a changed
// owner takes effect at once.
AIController* Task::GetController() const {
  return m_Owner ? engine::CachedCast<AIController>(m_Owner->GetAIControllerObject()) : nullptr;
}

void Task::CopyBaseFrom(const Task& from) {
  m_Owner = from.m_Owner;
  m_Flag = from.m_Flag;
  m_Done = from.m_Done;
  m_HasFollowUp = from.m_HasFollowUp;
  m_FollowUpInterval = from.m_FollowUpInterval;
  m_Label = from.m_Label;
}

// Only records the wish; Perform starts the updates. It therefore has to be called before the base
// Perform runs.
void Task::SetFollowUp(float interval) {
  m_HasFollowUp = true;
  m_FollowUpInterval = interval;
}

void Task::TracePerform() const {
  const auto* debugged = dynamic_cast<const IAIDebugged*>(m_Owner);
  if (!AIDebugSwitch::IsOnFor(debugged)) return;
  std::string description;
  GetDescription(description);
  char time[32];
  std::snprintf(time, sizeof time, "%.3f", m_Owner ? static_cast<float>(m_Owner->GetTime()) : 0.0f);
  // With time 12.5, an owner named "guard" and the description "BreakPanes", the line reads " Task
  // Perform (12.500 - guard) BreakPanes".
  const std::string line = std::string(" Task Perform (") + time + " - " + (m_Owner ? m_Owner->GetName() : "") +
                           ") " + description + "\n";
  AppendAIDebugText(debugged, line.c_str());
}

float Task::BrainTime() const {
  const AIController* brain = GetController();
  return brain ? LevelTimeOf(*brain) : 0.0f;
}

// Overrides call this before queueing anything, because subtasks queued earlier would be deleted
// here.
void Task::Perform() {
  TracePerform();
  // What a task queued and did not commit belongs to whoever queued it last;
  // a task starting now begins with an empty list.
  Pending().DeleteAll();
  if (!m_HasFollowUp) return;
  if (AIController* brain = GetController()) brain->StartTaskUpdate(m_FollowUpInterval);
}

void Task::Cancel(int reason) {
  (void)reason;
  // Stop is virtual, so cancelling a task also runs the cleanup its kind puts there.
  Stop();
}

void Task::OnNotice(int notice) { (void)notice; }

void Task::Stop() {
  AIController* brain = GetController();
  if (!brain) return;
  brain->StopTaskTimer();
  brain->StopTaskUpdate();
}

bool Task::OnAnimEvent(int animKey, float time, int event) {
  (void)animKey;
  (void)time;
  (void)event;
  return false;
}

void Task::GetDescription(std::string& out) const {
  out = std::string(GetRTTI()->GetClassNameA()) + "() {generic info}";
}

Task* Task::Clone() const {
  Task* copy = new Task();
  if (copy) copy->CopyBaseFrom(*this);
  return copy;
}

// Returns whether the notice was the timer's, so a caller can go on to handle other notices.
bool Task::EndOnTimer(int notice) const {
  if (notice != 105) return false;
  EndTask();
  return true;
}

// The task does not remove itself; it notifies the brain. Without a brain nothing happens.
void Task::EndTask() const {
  if (AIController* brain = GetController()) brain->OnNotice(AIController::kNoticeEndTask);
}

// ---- subtasks ----

bool Task::AddSubtask(Task* task) {
  // A null task counts as success, since pool allocation can fail and callers may pass the result
  // straight on.
  if (!task) return true;
  AIController* brain = GetController();
  // The brain's current pawn takes precedence over this task's own owner, which serves only when
  // there is no brain.
  task->m_Owner = brain ? brain->GetPawn() : m_Owner;
  Pending().Append(task);
  return true;
}

bool Task::AddSubtaskDone(Task* task) {
  if (!task) return true;
  AddSubtask(task);
  // The list holds the same pointer, so marking the task after queueing it still takes effect.
  task->SetDone();
  return true;
}

// Bypasses the pending list: the task goes to the head of the brain's queue at once. Ownership
// passes in either case, so the caller must not use the pointer after a call that found no brain.
void Task::AddTaskFirst(Task* task) {
  if (!task) return;
  task->m_Owner = m_Owner;
  AIController* brain = GetController();
  if (!brain) {
    delete task;
    return;
  }
  brain->InsertTaskAt(task, 0);
}

void Task::CommitSubtasks(Task* after) {
  PendingList& pending = Pending();
  if (pending.tasks.empty()) return;
  AIController* brain = GetController();
  if (!brain) {
    // With no brain to take them, the tasks would have no owner, so they are deleted.
    pending.DeleteAll();
    return;
  }
  std::vector<Task*> handed;
  // The shared list is emptied before the brain is called. If the insertion starts or deletes a
  // task, the clearing that follows cannot touch the tasks being handed over.
  handed.swap(pending.tasks);
  brain->InsertTasksAfter(after, handed);
}

// ---- save ----

void Task::WriteBaseFields(ISaveFile* file) const {
  ISGChunk* out = SgChunkOf(file);
  if (!out) return;
  SgSaveObjectRef(file, m_Owner);
  out->WriteBool(m_Done);
  out->WriteBool(m_HasFollowUp);
  out->WriteFloat(m_FollowUpInterval);
  out->WriteString(m_Label.c_str());
}

void Task::ReadBaseFields(ISaveFile* file) {
  ISGChunk* in = SgChunkOf(file);
  if (!in) return;
  // A reference that resolves to something other than a NewAI leaves the task without an owner.
  m_Owner = dynamic_cast<NewAI*>(SgLoadObjectRef(file));
  m_Done = in->ReadBool();
  m_HasFollowUp = in->ReadBool();
  m_FollowUpInterval = in->ReadFloat();
  m_Label = in->ReadString();
}

void Task::Save(ISaveFile* file) {
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (chunk) WriteBaseFields(&chunk);
}

void Task::Load(ISaveFile* file) {
  FileChunk chunk(SgOpenChunk(file));
  if (chunk.GetID() == kSaveChunkId) ReadBaseFields(&chunk);
}

// ---- records ----

Task* Task::CreateByTypeId(int typeId) {
  CRTTI* record = engine::rtti::FindClassById(typeId);
  // The class is checked before anything is built, so an id of some unrelated class never creates
  // an object.
  if (!record || !record->FromClass(&s_RTTI)) return nullptr;
  CRTTIObject* made = record->CreateNativeInstance();
  auto* task = dynamic_cast<Task*>(made);
  if (!task) delete made;
  return task;
}

void Task::SaveRecord(ISaveFile* file, Task* task) {
  // The records nest: a TaskPlaySound3D gives chunk 139967, inside it chunk 1107, and inside that
  // chunk 1088 followed by the sound name.
  FileChunk record(SgCreateChunk(file, task ? task->GetClassId() : 0));
  if (record && task) task->Save(&record);
}

Task* Task::LoadRecord(ISaveFile* file) {
  FileChunk record(SgOpenChunk(file));
  if (!record || record.GetID() == 0) return nullptr;
  Task* task = CreateByTypeId(record.GetID());
  if (!task) {
    CrashLog("AI task of type id %d cannot be made; its saved record is skipped", record.GetID());
    return nullptr;
  }
  task->Load(&record);
  return task;
}

// ---- heard noises ----

HeardNoise* AllocHeardNoise() {
  void* item = HeardNoisePool().Allocate(kHeardNoiseItemSize, kHeardNoisesPerBlock);
  return item ? new (item) HeardNoise() : nullptr;
}

// No destructor is run; HeardNoise holds only plain values and a pointer it does not own.
void FreeHeardNoise(HeardNoise* noise) { HeardNoisePool().Free(noise); }

size_t HeardNoiseLiveCount() { return HeardNoisePool().LiveCount(); }

void SaveHeardNoise(ISaveFile* file, const HeardNoise& noise) {
  // A source that cannot be saved is written as a null reference, which keeps the field order
  // intact for LoadHeardNoise.
  SgSaveObjectRef(file, dynamic_cast<ISaveGame*>(noise.source));
  ISGChunk* out = SgChunkOf(file);
  if (!out) return;
  out->WriteFloat(noise.level);
  out->WriteInt(noise.kind);
  out->WriteFloat(noise.rememberUntil);
}

void LoadHeardNoise(ISaveFile* file, HeardNoise& noise) {
  ISaveGame* source = SgLoadObjectRef(file);
  noise.source = dynamic_cast<Actor*>(source);
  ISGChunk* in = SgChunkOf(file);
  if (!in) return;
  noise.level = in->ReadFloat();
  noise.kind = in->ReadInt();
  noise.rememberUntil = in->ReadFloat();
}
