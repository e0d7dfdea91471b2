/*
 * Turns names into integer ids and counts opens and closes per id, with one nesting depth shared
 * by all sections. Sections and value counters take their ids from the same table as plain
 * counters, under the key "group/name", so equal keys share an id.
 */
#include "platform/engine/core/profiler.h"

namespace engine {

CProfiler& Profiler() {
  static CProfiler profiler;
  return profiler;
}

}  // namespace engine

int CProfiler::RegisterCounter(const char* name) {
  const std::string key = name ? name : "";
  auto it = ids_.find(key);
  if (it != ids_.end()) return it->second;
  // Names are never removed, so the size plus one is always unused: the third name gets 3, and 0
  // is never given out.
  const int id = static_cast<int>(ids_.size()) + 1;
  ids_.emplace(key, id);
  return id;
}

int CProfiler::CreateSection(const char* group, const char* name, int flag) {
  const int id = RegisterCounter((std::string(group ? group : "") + "/" + (name ? name : "")).c_str());
  sectionFlags_[id] = flag;
  return id;
}

int CProfiler::GetSectionFlag(int section) const {
  auto it = sectionFlags_.find(section);
  return it == sectionFlags_.end() ? -1 : it->second;
}

int CProfiler::CreateCounter(const char* group, const char* name) {
  const int id = RegisterCounter((std::string(group ? group : "") + "/" + (name ? name : "")).c_str());
  liveCounters_[id] = true;
  return id;
}

// Only the live mark goes; creating the counter again answers the same id.
void CProfiler::ReleaseCounter(int counter) { liveCounters_.erase(counter); }

void CProfiler::OpenSection(int counter) {
  ++counters_[counter].opened;
  ++depth_;
}

void CProfiler::CloseSection(int counter) {
  ++counters_[counter].closed;
  // A close without an open is still counted, but the depth stops at 0.
  if (depth_ > 0) --depth_;
}

int CProfiler::GetOpenCount(int counter) const {
  auto it = counters_.find(counter);
  return it == counters_.end() ? 0 : it->second.opened;
}

int CProfiler::GetCloseCount(int counter) const {
  auto it = counters_.find(counter);
  return it == counters_.end() ? 0 : it->second.closed;
}

double CProfiler::GetPublishedValue(const char* name) const {
  auto it = values_.find(name ? name : "");
  return it == values_.end() ? 0.0 : it->second;
}

// A counter's id outlives a reset: callers register a name once and keep the
// id (the game holds its ids in statics), so a reset clears only the counts.
void CProfiler::Reset() {
  values_.clear();
  counters_.clear();
  depth_ = 0;
}
