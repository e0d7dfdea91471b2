/*
 * Hands out strings from a pool that is refilled from the full list when it runs dry.
 */
#include "games/RoriRUR/Game/Sound/RandomStringsGroup.h"

#include "foundation/Random.h"

std::string RandomStringsGroup::Pick() {
  // A string added during a round waits for this refill; one added twice comes up twice in a
  // round.
  if (m_Pool.empty()) m_Pool = m_All;
  if (m_Pool.empty()) return std::string();
  const size_t index = static_cast<size_t>(RandomInt(static_cast<int32_t>(m_Pool.size())));
  std::string picked = std::move(m_Pool[index]);
  m_Pool.erase(m_Pool.begin() + static_cast<std::ptrdiff_t>(index));
  return picked;
}

void RandomStringsGroup::Clear() {
  m_All.clear();
  m_Pool.clear();
}

void RandomStringsGroup::AppendWithSuffix(std::vector<std::string>& out, const std::string& suffix) const {
  for (const std::string& text : m_All) out.push_back(text + suffix);
}

void RandomStringsGroup::AppendCopies(std::vector<std::string>& out) const {
  out.insert(out.end(), m_All.begin(), m_All.end());
}
