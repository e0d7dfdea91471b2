// The brain's task queue: what scenarios append, the one task that runs,
// the notices that end it, the two task timers, and the set of finished
// tasks deleted at the end of the frame, so that no task is ever deleted
// while its own code is on the stack.
#include <algorithm>
#include <unordered_set>

#include "games/RoriRUR/Game/AI/AISharedState.h"
#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/AI/Controllers/AIController.h"
#include "games/RoriRUR/Game/AI/Tasks/Task.h"
#include "games/RoriRUR/Game/Object/WorldQueries.h"
#include "platform/engine/core/profiler.h"
#include "platform/engine/core/scheduler.h"

// Tasks wait in m_Tasks until StartNextTask retires the running one, pops the front and calls its
// Perform. An end notice leads there through PerformNextTask, at once or by a scheduled call, and
// two flags hold the switch back while a task's Update or Perform runs. Tasks that are cancelled,
// replaced or dropped here go through AddFinishedTask into a set shared by every brain. The timers
// keep unscaled durations and divide by m_TimeScale only when they schedule a call.
extern const CRTTIVoidMethod g_AICOnTaskUpdate;
extern const CRTTIVoidMethod g_AICOnTaskTimePassed;
extern const CRTTIVoidMethod g_AICDelFinishedTasks;
extern const CRTTIVoidMethod g_AICPerformNextTask;

namespace {

std::unordered_set<Task*>& FinishedTasks() {
  static std::unordered_set<Task*> set(256);
  return set;
}


// A missing pawn counts as destroyed, so ClearTasks then drops the kept tasks too.
bool IsPawnDestroyed(const NewAI* pawn) { return !pawn || pawn->IsDead(); }

}  // namespace

// ---- the finished set ----

void AIController::AddFinishedTask(Task* task) {
  // A task already in the set is turned away, so it can't be deleted twice.
  if (!task || !FinishedTasks().insert(task).second) return;
  const CRTTIVoidFunctor deletion(this, &g_AICDelFinishedTasks);
  // Removing before posting leaves one pending deletion per brain, however many tasks finish in
  // the frame.
  engine::FrameEndQueue().Remove(deletion);
  engine::FrameEndQueue().Post(deletion);
}

void AIController::DelFinishedTasks() {
  std::unordered_set<Task*> doomed;
  // The swap empties the shared set before any destructor runs, so a task added meanwhile lands in
  // the fresh set and doesn't disturb this loop.
  doomed.swap(FinishedTasks());
  for (Task* task : doomed) delete task;
}

size_t AIController::FinishedTaskCount() { return FinishedTasks().size(); }

// ---- filling the queue ----

void AIController::AddTask(Task* task) {
  if (!task) return;
  task->SetOwner(m_Pawn);
  m_Tasks.Append(task);
}

void AIController::AddKeptTask(Task* task) {
  if (!task) return;
  AddTask(task);
  // The done mark, set before the task has run, is what makes ClearTasks pass over it while the
  // pawn lives.
  task->SetDone();
}

void AIController::InsertTaskAfter(Task* task, Task* after) {
  if (!task || !after) return;
  task->SetOwner(m_Pawn);
  m_Tasks.InsertAfter(task, after);
}

void AIController::InsertTasksAfter(Task* after, const std::vector<Task*>& tasks) {
  if (!after || tasks.empty()) return;
  m_Tasks.InsertRangeAfter(after, tasks);
}

void AIController::ReplaceTask(Task* old, Task* replacement) {
  if (!old || !replacement) return;
  replacement->SetOwner(m_Pawn);
  m_Tasks.ReplaceItem(old, replacement);
}

void AIController::InsertTaskAt(Task* task, int index) {
  if (!task) return;
  task->SetOwner(m_Pawn);
  m_Tasks.InsertAt(task, index);
}

void AIController::ClearTasks(int reason) {
  if (m_CurrentTask && !m_CurrentTask->IsDone()) {
    Task* cancelled = m_CurrentTask;
    // Cleared before Cancel, so code that Cancel calls finds no current task.
    m_CurrentTask = nullptr;
    cancelled->Cancel(reason);
    AddFinishedTask(cancelled);
  }
  const bool dropKept = IsPawnDestroyed(m_Pawn);
  for (int i = 0; i < m_Tasks.Size();) {
    Task* task = m_Tasks.At(i);
    if (task->IsDone() && !dropKept) {
      ++i;
      continue;
    }
    task->OnDiscard();
    // The index stays put after a removal, because the next task slides into this slot.
    m_Tasks.TakeAt(i);
    AddFinishedTask(task);
  }
}

// ---- running ----

bool AIController::PerformNextTask() {
  if (m_InTaskUpdate || m_InTaskStart) {
    // The request is only noted here; the loop below or OnTaskUpdate acts on it once the task's
    // code has returned.
    m_NextTaskRequested = true;
    return false;
  }
  bool started = false;
  // If task A asks for the next one inside its own Perform, the flag is set and a second pass
  // retires A and starts B, without recursion. The result is that of the last pass.
  do {
    m_NextTaskRequested = false;
    started = StartNextTask();
  } while (m_NextTaskRequested);
  return started;
}

bool AIController::StartNextTask() {
  if (!m_Pawn || !m_Pawn->IsActivated()) return false;
  if (m_CurrentTask) {
    Task* finished = m_CurrentTask;
    m_CurrentTask = nullptr;
    finished->Stop();
    AddFinishedTask(finished);
  }
  // A frozen brain has already given up its current task by now, but starts no other.
  if (m_Frozen) return false;
  if (m_Tasks.Empty()) QueueWaypointLeg();
  m_CurrentTask = m_Tasks.PopFront();
  if (!m_CurrentTask) return false;
  // A move-on asked for the task just replaced is spent: left pending, it
  // would end this one in the next frame.
  DisableCallMethod(&g_AICPerformNextTask);
  m_InTaskStart = true;
  m_CurrentTask->Perform();
  m_InTaskStart = false;
  return true;
}

void AIController::OnNotice(int notice) {
  if (notice != kNoticeEndTask) {
    if (m_CurrentTask) m_CurrentTask->OnNotice(notice);
    return;
  }
  if (m_Pawn && m_Pawn->IsActivated() && m_CurrentTask && m_CurrentTask->CanChainNext()) {
    PerformNextTask();
    return;
  }
  DisableCallMethod(&g_AICPerformNextTask);
  // Clearing the pending call first makes several end notices before it fires lead to one switch.
  CallMethodIn(&g_AICPerformNextTask, 0.0f);
}

bool AIController::OnAnimEvent(int animKey, float time, int event) {
  return m_CurrentTask && m_CurrentTask->OnAnimEvent(animKey, time, event);
}

void AIController::OnTaskUpdate() {
  static const int counter = engine::Profiler().RegisterCounter("AI/OnTaskUpdate");
  ProfileScope scope(counter);
  ai_shared::ProfilingSection section(ai_shared::kOnTaskUpdate);
  if (m_CurrentTask) {
    m_InTaskUpdate = true;
    m_CurrentTask->Update();
    m_InTaskUpdate = false;
  }
  // Taken up only after m_InTaskUpdate has fallen; earlier, PerformNextTask would just set the
  // flag again.
  if (!m_NextTaskRequested) return;
  m_NextTaskRequested = false;
  PerformNextTask();
}

// ---- orders ----

void AIController::AddOrder(Order* order) {
  if (!order) return;
  m_Orders.Add(order);
  // Only an order that arrives in an empty list raises the event; later ones wait behind it.
  if (m_Orders.GetCount() == 1) RequestEvent(kEventOrderChanged, true);
}

bool AIController::PopOrder() {
  if (m_Orders.IsEmpty()) return false;
  m_Orders.PopFront();
  m_OrderTimer = -1.0f;
  return true;
}

bool AIController::DropOrder() {
  const bool popped = PopOrder();
  // Sent even when there was nothing to pop.
  RequestEvent(kEventOrderChanged, true);
  return popped;
}

// ---- timers ----

void AIController::StartTaskTimer(float duration) {
  m_TaskTimerStart = Task::LevelTimeOf(*this);
  m_TaskTimerDuration = duration;
  m_TaskTimerScale = m_TimeScale;
  DisableCallMethod(&g_AICOnTaskTimePassed);
  // With a duration of 6 and a time scale of 2, the call comes after 3.
  CallMethodIn(&g_AICOnTaskTimePassed, duration / m_TimeScale);
}

void AIController::StopTaskTimer() {
  m_TaskTimerStart = -1.0f;
  m_TaskTimerDuration = -1.0f;
  DisableCallMethod(&g_AICOnTaskTimePassed);
}

void AIController::RescaleTaskTimer() {
  if (m_TaskTimerStart == -1.0f) return;
  DisableCallMethod(&g_AICOnTaskTimePassed);
  const float now = Task::LevelTimeOf(*this);
  // The elapsed part ran at the old scale, so that one is used here. A duration of 6 at scale 2
  // has 4 left after 1 second; at a new scale of 0.5 the call then comes in 8.
  const float left = std::max(0.0f, m_TaskTimerDuration - (now - m_TaskTimerStart) * m_TaskTimerScale);
  m_TaskTimerStart = now;
  m_TaskTimerDuration = left;
  m_TaskTimerScale = m_TimeScale;
  CallMethodIn(&g_AICOnTaskTimePassed, left / m_TimeScale);
}

void AIController::StartTaskUpdate(float period) {
  m_TaskUpdatePeriod = period;
  const float interval = period / m_TimeScale;
  DisableCallMethod(&g_AICOnTaskUpdate);
  CallMethodEvery(&g_AICOnTaskUpdate, interval, SpreadFraction() * interval);
}

void AIController::StopTaskUpdate() {
  m_TaskUpdatePeriod = -1.0f;
  DisableCallMethod(&g_AICOnTaskUpdate);
}

void AIController::RescaleTaskUpdate() {
  if (m_TaskUpdatePeriod == -1.0f) return;
  // m_TaskUpdatePeriod is stored unscaled, so repeated rescaling doesn't compound.
  StartTaskUpdate(m_TaskUpdatePeriod);
}
