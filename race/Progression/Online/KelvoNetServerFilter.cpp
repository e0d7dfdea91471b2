/*
 * Decides which found servers the browser lists and narrows the network search where it can.
 * ApplyToSearch works before the search by writing a wanted value into the request, and Matches
 * works afterwards on each server's record. List filters need both steps, because the request
 * takes one value per entry while a filter may hold several. The manager owns its filters and runs
 * them in the order held.
 */
#include "race/Progression/Online/KelvoNetServerFilter.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "race/Game/KelvoGame.h"

// The record is not looked at; the call matters for loading the logic when its list is still
// empty.
bool KelvoRegionNetServerFilter::Matches(const net::discovery::Record&) const {
  // The region names are the logic's; the browser may run before it was read.
  if (g_KelvoLogic.logic.empty()) KelvoGame::ReadLogic();
  return true;
}

void KelvoRegionNetServerFilter::Clear() {
  m_Names.clear();
  m_SecondNames.clear();
}

bool KelvoListNetServerFilter::Holds(int value) const {
  return std::find(m_Values.begin(), m_Values.end(), value) != m_Values.end();
}

// A list of just 3 asks for 3; an empty list or 3 and 5 together ask for kAny, and Matches does
// the sorting out.
void KelvoListNetServerFilter::WriteEntry(net::discovery::Filter& filter, size_t entry) const {
  // Several values cannot be asked in one search: the list narrows it after.
  filter[entry] = m_Values.size() == 1 ? m_Values.front() : net::discovery::kAny;
}

bool KelvoGameModeNetServerFilter::Matches(const net::discovery::Record& server) const {
  return m_Values.empty() || Holds(net::discovery::GetInt32(server, net::discovery::kGameTypeOffset));
}

void KelvoGameModeNetServerFilter::ApplyToSearch(net::discovery::Filter& filter) const {
  WriteEntry(filter, net::discovery::kFilterGameTypeEntry);
}

bool KelvoMapNetServerFilter::Matches(const net::discovery::Record& server) const {
  (void)Holds(net::discovery::GetInt32(server, net::discovery::kTrackOffset));
  return false;
}

void KelvoMapNetServerFilter::AddValue(int value) {
  if (!Holds(value)) m_Values.push_back(value);
}

bool KelvoTrackNumNetServerFilter::Matches(const net::discovery::Record& server) const {
  return m_Values.empty() || Holds(net::discovery::GetInt32(server, net::discovery::kTrackOffset));
}

void KelvoTrackNumNetServerFilter::ApplyToSearch(net::discovery::Filter& filter) const {
  WriteEntry(filter, net::discovery::kFilterTrackEntry);
}

// Null is turned away here, which lets the lookups and ApplyToSearch use the held filters without
// checking.
void KelvoNetServerFilterManager::Add(std::unique_ptr<KelvoNetServerFilter> filter) {
  if (filter) m_Filters.push_back(std::move(filter));
}

// Removing destroys the filter, so the caller's pointer is dead afterwards. Order is not kept:
// taking A from A, B, C leaves C, B.
void KelvoNetServerFilterManager::Remove(const KelvoNetServerFilter* filter) {
  const auto found = std::find_if(m_Filters.begin(), m_Filters.end(),
                                  [filter](const auto& held) { return held.get() == filter; });
  if (found == m_Filters.end()) return;
  std::swap(*found, m_Filters.back());
  m_Filters.pop_back();
}

KelvoNetServerFilter* KelvoNetServerFilterManager::FindByType(int type) const {
  for (const auto& filter : m_Filters) {
    if (filter->GetType() == type) return filter.get();
  }
  return nullptr;
}

// The search starts afresh after each removal because Remove reorders the list.
void KelvoNetServerFilterManager::RemoveByType(int type) {
  while (const KelvoNetServerFilter* filter = FindByType(type)) Remove(filter);
}

// When two filters write the same entry, the later one in the list wins.
void KelvoNetServerFilterManager::ApplyToSearch(net::discovery::Filter& filter) const {
  for (const auto& held : m_Filters) held->ApplyToSearch(filter);
}
