#pragma once
// The weighted random choice of item classes a locker fills its shelves
// with: entries are added with their weights, finished once, and picked
// from, heaviest first, on the shared generator.

#include <string>
#include <vector>

class RandomItemizer {
 public:
  struct Entry {
    std::string className;
    int weight = 0;
  };

  virtual ~RandomItemizer() = default;
  // Sorts a copy of the entries by weight, largest first, and totals them; once.
  virtual void Finish();
  // Lets entries be added again (the sorted copy stays until the next Finish).
  virtual void Reset() { m_bFinished = false; }
  // Only before Finish; true when the entry was added.
  virtual bool Add(const std::string& className, int weight);
  // A class name by weight once finished; empty before, or without entries.
  std::string Pick() const;

  const std::vector<Entry>& GetEntries() const { return m_Entries; }
  const std::vector<Entry>& GetSorted() const { return m_Sorted; }
  int GetTotalWeight() const { return m_TotalWeight; }
  bool IsFinished() const { return m_bFinished; }

 private:
  std::vector<Entry> m_Entries;
  std::vector<Entry> m_Sorted;
  int m_TotalWeight = 0;
  bool m_bFinished = false;
};
