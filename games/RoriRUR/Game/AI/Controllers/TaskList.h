#pragma once
// The brain's queue of tasks: a vector that owns its tasks (unless told to
// keep them for someone else), with a latch that remembers it once held
// more than fifty. Nothing reads the latch back; a queue that long means a
// scenario keeps piling up steps it never runs.

#include <cstddef>
#include <vector>

class AIController;
class ISaveFile;
class Task;

class TaskList {
 public:
  static constexpr int kOverflowCount = 50;

  TaskList() = default;
  TaskList(const TaskList&) = delete;
  TaskList& operator=(const TaskList&) = delete;
  ~TaskList() { Clear(); }

  // Deletes every task unless the list keeps its items for another owner.
  void Clear();
  int IndexOf(const Task* task) const;
  // Behind the first `after`, or at the end when `after` is not queued.
  void InsertAfter(Task* task, Task* after);
  // Behind the first `after`, or at the front when `after` is not queued.
  void InsertRangeAfter(Task* after, const std::vector<Task*>& tasks);
  // `index` clamped to 0..size.
  void InsertAt(Task* task, int index);
  void Append(Task* task);
  // `old` goes to its brain's finished set when it has one.
  void ReplaceItem(Task* old, Task* replacement);
  void RemoveAt(int index, AIController* controller);
  // Null for an empty list.
  Task* PopFront();
  Task* At(int index) const { return m_Items[static_cast<size_t>(index)]; }
  int Size() const { return static_cast<int>(m_Items.size()); }
  bool Empty() const { return m_Items.empty(); }
  // Takes the entry out without deleting it.
  Task* TakeAt(int index);

  bool m_bOverflowLatch = false;
  bool m_bKeepItems = false;

 private:
  void ApplyLatch();
  void Grow(size_t needed);
  std::vector<Task*> m_Items;
};

// The engine's name for a vector that owns what it points at.
using OwnedPtrVector = TaskList;
