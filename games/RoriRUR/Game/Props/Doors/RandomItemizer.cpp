#include "games/RoriRUR/Game/Props/Doors/RandomItemizer.h"

#include <algorithm>

#include "foundation/Random.h"

bool RandomItemizer::Add(const std::string& className, int weight) {
  if (m_bFinished) return false;
  m_Entries.push_back(Entry{className, weight});
  return true;
}

void RandomItemizer::Finish() {
  if (m_bFinished) return;
  m_bFinished = true;
  m_Sorted = m_Entries;
  m_TotalWeight = 0;
  for (const Entry& entry : m_Sorted) m_TotalWeight += entry.weight;
  std::stable_sort(m_Sorted.begin(), m_Sorted.end(), [](const Entry& a, const Entry& b) { return a.weight > b.weight; });
}

std::string RandomItemizer::Pick() const {
  if (!m_bFinished || m_Sorted.empty()) return std::string();
  // The first entry whose running sum passes the draw: each entry comes up
  // by its share of the total (stopping where the sum only reaches the draw
  // would never pick the lightest entry). With nothing to pass, as when the
  // only weight is 0, the last entry is the pick.
  const int r = RandomInt(m_TotalWeight);
  int sum = 0;
  for (const Entry& entry : m_Sorted) {
    sum += entry.weight;
    if (sum > r) return entry.className;
  }
  return m_Sorted.back().className;
}
