/*
 * Turns one queued step into a choice between two sets of tasks made when it runs, not when the
 * plan is built. Perform tests the mask against the brain and the body, flips the answer if asked,
 * and moves the chosen tasks to the front of the brain's queue, then ends itself. Until that move
 * this task owns what it carries: it deletes it, saves it and passes object-gone notices on to it.
 * The record helpers at the top serve both lists, and Load must read in exactly the order Save
 * writes.
 */
#include "games/RoriRUR/Game/AI/Tasks/TaskConditionalAddTask.h"

#include <cstdio>

#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/AI/Controllers/AIController.h"
#include "games/RoriRUR/Game/AI/Scenarios/Scenario.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"

CRTTINative<TaskConditionalAddTask> TaskConditionalAddTask::s_RTTI("TaskConditionalAddTask",
                                                                   TaskConditionalAddTask::kClassId, &NoRTTIFields,
                                                                   &Task::s_RTTI);

namespace {

constexpr float kDangerShootRange = 600.0f;

// An empty list is written as `emptyCount`, so -1 and 0 can both stand for no tasks; ReadTasks
// takes either as an empty list.
void WriteTasks(ISaveFile& file, const std::vector<Task*>& tasks, int emptyCount) {
  ISGChunk* out = SgChunkOf(&file);
  if (!out) return;
  out->WriteInt(tasks.empty() ? emptyCount : static_cast<int>(tasks.size()));
  for (Task* task : tasks) Task::SaveRecord(&file, task);
}

void ReadTasks(ISaveFile& file, std::vector<Task*>& tasks) {
  ISGChunk* in = SgChunkOf(&file);
  if (!in) return;
  // Every record is at least an empty chunk: a count past that is damage.
  const int count = in->ReadInt();
  if (count <= 0 || count > in->DataRemaining()) return;
  // A record that yields no task is skipped, so the list may end up shorter than the count but
  // never holds null. A failed chunk ends the loop and keeps what was read so far.
  for (int i = 0; i < count && !in->Failed(); ++i)
    if (Task* task = Task::LoadRecord(&file)) tasks.push_back(task);
}

void DeleteTasks(std::vector<Task*>& tasks) {
  // The list is emptied before the first delete, so it never shows a dead pointer and Load can
  // refill it straight away.
  std::vector<Task*> doomed;
  doomed.swap(tasks);
  for (Task* task : doomed) delete task;
}

}  // namespace

TaskConditionalAddTask::~TaskConditionalAddTask() {
  delete m_Task;
  DeleteTasks(m_ThenTasks);
  DeleteTasks(m_ElseTasks);
}

// All set bits must pass: mask 0x8002 (kFirstMarkHand1 and kCalm) holds only if hand 1's shot was
// not blocked and the alarm level is 0. A mask of 0 always holds.
bool TaskConditionalAddTask::Evaluate() const {
  AIController* brain = GetController();
  const NewAI* ai = m_Owner;
  // With nobody to ask, any set bit counts as failed.
  if (!brain || !ai) return m_Mask == 0;
  // Horses, view frusta and fight nodes are not in the game yet: each
  // answers as an AI without them.
  const bool leadsHorse = false;
  const bool rides = false;
  // A shot at a flying explosive is taken only while it is still far off:
  // once it is gone, or has come within 6 m, the steps are left out.
  const IGSObject* danger = brain->GetDangerousObject();
  const bool dangerStillFar =
      danger && (scenario_geometry::PositionOf(danger) - ai->GetWorldPosition()).Length() >= kDangerShootRange;
  // A shot of a plan is skipped once the hand's last one was blocked or
  // went outside the gun's cone.
  if ((m_Mask & kFirstMarkHand1) && brain->IsShotBlocked(1)) return false;
  if ((m_Mask & kFirstMarkHand0) && brain->IsShotBlocked(0)) return false;
  if ((m_Mask & kSecondMarkHand1) && brain->IsOutOfFireCone(1)) return false;
  if ((m_Mask & kSecondMarkHand0) && brain->IsOutOfFireCone(0)) return false;
  if ((m_Mask & kLeadingHorse) && !leadsHorse) return false;
  if ((m_Mask & kCalm) && brain->GetAlarmLevel() != 0) return false;
  if ((m_Mask & kAtWaypoint) && !brain->IsAtWaypoint()) return false;
  if ((m_Mask & kRiding) && !rides) return false;
  if ((m_Mask & kNotRiding) && rides) return false;
  if ((m_Mask & kNotHurt) && brain->WasHurtRecently()) return false;
  if ((m_Mask & kNoActiveEnemy) && brain->GetActiveEnemy()) return false;
  if ((m_Mask & kDangerAwayOrNone) && !dangerStillFar) return false;
  if ((m_Mask & kLowCover) && !brain->HasLowCoverToEnemy()) return false;
  // The null test comes first because two null waypoints would otherwise compare as equal.
  if ((m_Mask & kWaypointInProcess) &&
      (!brain->GetWaypointInProcess() || brain->GetWaypointInProcess() != ai->GetCurrentWaypoint()))
    return false;
  if ((m_Mask & kBurning) && ai->IsBurning()) return false;
  if ((m_Mask & kAtDestination) && !brain->IsAtDestination()) return false;
  return true;
}

void TaskConditionalAddTask::InsertFirst(std::vector<Task*>& tasks) {
  // Swapping the list out gives up ownership before the queue gets the tasks, so the destructor
  // cannot delete one that is already queued.
  std::vector<Task*> handed;
  handed.swap(tasks);
  AIController* brain = GetController();
  // Each insert at index 0 pushes the earlier ones back: A, B, C go in as C, B, A and the queue
  // then starts A, B, C.
  for (auto it = handed.rbegin(); it != handed.rend(); ++it) {
    if (m_MarkDone) (*it)->SetDone();
    if (brain) {
      brain->InsertTaskAt(*it, 0);
    } else {
      // Without a brain there is no queue to take the task, and the member list no longer holds
      // it, so it is freed here.
      delete *it;
    }
  }
}

void TaskConditionalAddTask::Perform() {
  // The flip applies to the whole answer, not to single bits: a mask of 0 with m_Negate set always
  // takes the else-tasks.
  const bool holds = Evaluate() != m_Negate;
  if (holds) {
    // The then-list wins over the single task; if both are set, m_Task stays here and is deleted
    // by the destructor.
    if (!m_ThenTasks.empty()) {
      InsertFirst(m_ThenTasks);
    } else if (m_Task) {
      std::vector<Task*> single{m_Task};
      // Cleared before the hand-over, since the queue owns the task from then on.
      m_Task = nullptr;
      InsertFirst(single);
    }
    Task::Perform();
  } else {
    InsertFirst(m_ElseTasks);
  }
  EndTask();
}

void TaskConditionalAddTask::OnObjectGone(IGSObject* object) {
  // The carried tasks are still held here, so the notice has to be passed on by hand. The list
  // entries are used without a null test, so whoever fills the lists must not put null in them.
  if (m_Task) m_Task->OnObjectGone(object);
  for (Task* task : m_ThenTasks) task->OnObjectGone(object);
  for (Task* task : m_ElseTasks) task->OnObjectGone(object);
}

void TaskConditionalAddTask::GetDescription(std::string& out) const {
  char text[48];
  std::snprintf(text, sizeof text, "TaskConditionalAddTask(%u)", m_Mask);
  out = text;
}

void TaskConditionalAddTask::Save(ISaveFile* file) {
  SaveNested(file, kSaveChunkId, [this](ISaveFile& chunk, ISGChunk& out) {
    out.WriteInt(static_cast<int>(m_Mask));
    // Written even when there is no single task, because Load always reads one record at this
    // place.
    SaveRecord(&chunk, m_Task);
    WriteTasks(chunk, m_ThenTasks, -1);
    out.WriteBool(m_MarkDone);
    out.WriteBool(m_Negate);
    WriteTasks(chunk, m_ElseTasks, 0);
  });
}

void TaskConditionalAddTask::Load(ISaveFile* file) {
  LoadNested(file, kSaveChunkId, [this](ISaveFile& chunk, ISGChunk& in) {
    m_Mask = static_cast<unsigned>(in.ReadInt());
    delete m_Task;
    m_Task = LoadRecord(&chunk);
    DeleteTasks(m_ThenTasks);
    ReadTasks(chunk, m_ThenTasks);
    m_MarkDone = in.ReadBool();
    m_Negate = in.ReadBool();
    DeleteTasks(m_ElseTasks);
    ReadTasks(chunk, m_ElseTasks);
  });
}
