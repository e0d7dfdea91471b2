/*
 * Keeps a brain's tasks in one ordered vector, adding them at a chosen place and letting them go
 * by deletion or by handing them on. The adding methods reserve room through Grow and end in
 * ApplyLatch, which notes an overlong queue. TakeAt unlinks an entry without deleting it, so
 * whoever calls it or PopFront has the task to look after. RemoveAt and ReplaceItem instead pass
 * the task to a brain's finished set when there is a brain.
 */
#include "games/RoriRUR/Game/AI/Controllers/TaskList.h"

#include <algorithm>

#include "games/RoriRUR/Game/AI/Controllers/AIController.h"
#include "games/RoriRUR/Game/AI/Tasks/Task.h"

void TaskList::Clear() {
  std::vector<Task*> doomed;
  // The list is emptied before the first delete, so a destructor that looks at it finds no
  // half-deleted entries.
  doomed.swap(m_Items);
  if (m_bKeepItems) return;
  for (Task* task : doomed) delete task;
}

int TaskList::IndexOf(const Task* task) const {
  const auto it = std::find(m_Items.begin(), m_Items.end(), task);
  return it == m_Items.end() ? -1 : static_cast<int>(it - m_Items.begin());
}

void TaskList::Grow(size_t needed) {
  if (needed <= m_Items.capacity()) return;
  // With 40 full slots, a 41st task reserves max(41, 40 * 10 / 8 + 32) = 82.
  m_Items.reserve(std::max(needed, m_Items.capacity() * 10 / 8 + 32));
}

void TaskList::ApplyLatch() {
  // Fifty tasks leave the latch alone and the fifty-first sets it; shrinking does not clear it.
  if (!m_bOverflowLatch && m_Items.size() > static_cast<size_t>(kOverflowCount)) m_bOverflowLatch = true;
}

void TaskList::InsertAfter(Task* task, Task* after) {
  if (!task || !after) return;
  Grow(m_Items.size() + 1);
  const int at = IndexOf(after);
  if (at < 0) {
    m_Items.push_back(task);
  } else {
    m_Items.insert(m_Items.begin() + at + 1, task);
  }
  ApplyLatch();
}

void TaskList::InsertRangeAfter(Task* after, const std::vector<Task*>& tasks) {
  if (!after || tasks.empty()) return;
  Grow(m_Items.size() + tasks.size());
  const int at = IndexOf(after);
  m_Items.insert(m_Items.begin() + (at < 0 ? 0 : at + 1), tasks.begin(), tasks.end());
  ApplyLatch();
}

void TaskList::InsertAt(Task* task, int index) {
  if (!task) return;
  Grow(m_Items.size() + 1);
  index = std::clamp(index, 0, Size());
  m_Items.insert(m_Items.begin() + index, task);
  ApplyLatch();
}

void TaskList::Append(Task* task) {
  if (!task) return;
  Grow(m_Items.size() + 1);
  m_Items.push_back(task);
  ApplyLatch();
}

void TaskList::ReplaceItem(Task* old, Task* replacement) {
  if (!old || !replacement) return;
  const int at = IndexOf(old);
  if (at < 0) return;
  m_Items[static_cast<size_t>(at)] = replacement;
  ApplyLatch();
  if (AIController* brain = old->GetController()) brain->AddFinishedTask(old);
}

void TaskList::RemoveAt(int index, AIController* controller) {
  if (index < 0 || index >= Size()) return;
  Task* removed = TakeAt(index);
  if (controller) controller->AddFinishedTask(removed);
}

Task* TaskList::TakeAt(int index) {
  if (index < 0 || index >= Size()) return nullptr;
  Task* task = m_Items[static_cast<size_t>(index)];
  m_Items.erase(m_Items.begin() + index);
  return task;
}

Task* TaskList::PopFront() { return TakeAt(0); }
