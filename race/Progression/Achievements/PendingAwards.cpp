// The process-wide queue of rewards not yet shown.

#include "race/Progression/Achievements/PendingAwards.h"

#include <algorithm>
#include <map>

namespace {

// The map is a local static, built on the first call, so awards can be queued even while other
// static objects are still being constructed.
std::map<int, std::vector<PendingAward>>& Queue() {
  static std::map<int, std::vector<PendingAward>> queue;
  return queue;
}

// Kinds 6 and 13 are shown in name order; the others as they were earned.
bool IsSortedKind(int kind) { return kind == 6 || kind == 13; }

// Group -1 asks for the lowest group present: groups 3, -1 and 2 give 2. If no award has a group
// the result stays 999, which TakeFrom treats as "ungrouped", so real groups must lie below 999.
int ChosenGroup(const std::vector<PendingAward>& awards, int group) {
  if (group != -1) return group;
  int smallest = 999;
  for (const PendingAward& award : awards) {
    if (award.group != -1) smallest = std::min(smallest, award.group);
  }
  return smallest;
}

std::vector<PendingAward> TakeFrom(std::vector<PendingAward>& work, int maxCount, int group) {
  std::vector<PendingAward> taken;
  // A negative count becomes a limit of 0 and takes nothing, since only an exact 0 reaches the
  // branch that takes all.
  const size_t limit = static_cast<size_t>(std::max(maxCount, 0));
  if (group == 999) {
    // Takes from the end of the list, so its last award comes out first.
    while (taken.size() < limit && !work.empty()) {
      taken.push_back(std::move(work.back()));
      work.pop_back();
    }
  } else {
    for (auto it = work.begin(); it != work.end() && taken.size() < limit;) {
      if (it->group != group) {
        ++it;
        continue;
      }
      taken.push_back(std::move(*it));
      // erase returns the next element, so the iterator is not advanced here. Awards left behind
      // keep their order.
      it = work.erase(it);
    }
  }
  // With a count of 0 the loops above took nothing, so the whole list moves here, whatever the
  // group.
  if (maxCount == 0) {
    for (PendingAward& award : work) taken.push_back(std::move(award));
    work.clear();
  }
  return taken;
}

// Awards of another name go back; the last taken one fills the freed place.
void KeepOnlyName(std::vector<PendingAward>& taken, std::vector<PendingAward>& work, const std::string& name) {
  for (size_t i = 0; i < taken.size();) {
    if (taken[i].name == name) {
      ++i;
      continue;
    }
    work.push_back(std::move(taken[i]));
    // The index stays put because the award moved in is still untested. Keeping "A" from B, A, C:
    // B goes back and C takes its place, then C goes back and A does. The check avoids moving the
    // last element onto itself.
    if (i + 1 != taken.size()) taken[i] = std::move(taken.back());
    taken.pop_back();
  }
}

}  // namespace

void PendingAwards::AddAward(int kind, const qrv::wstring& title, const std::string& icon, const std::string& name,
                             int group) {
  Queue()[kind].push_back(PendingAward{title, icon, name, group});
}

int PendingAwards::HasAwards(int kind, int group) {
  if (group == -1) return Queue().count(kind) ? 1 : 0;
  const std::vector<PendingAward>& awards = Queue()[kind];
  return static_cast<int>(std::count_if(awards.begin(), awards.end(),
                                        [group](const PendingAward& award) { return award.group == group; }));
}

std::vector<PendingAward> PendingAwards::TakeAwards(int kind, int maxCount, const std::string& nameFilter, int group) {
  std::vector<PendingAward> work;
  const auto found = Queue().find(kind);
  if (found == Queue().end()) return work;
  work = std::move(found->second);
  // The entry leaves the queue before the selection. What is not taken is added again at the end,
  // so a kind taken completely has no entry.
  Queue().erase(found);
  if (IsSortedKind(kind)) {
    std::stable_sort(work.begin(), work.end(),
                     [](const PendingAward& a, const PendingAward& b) { return a.name < b.name; });
  }
  std::vector<PendingAward> taken = TakeFrom(work, maxCount, ChosenGroup(work, group));
  if (kind == 13 && !nameFilter.empty()) KeepOnlyName(taken, work, nameFilter);
  for (PendingAward& award : work) AddAward(kind, award.title, award.icon, award.name, award.group);
  return taken;
}

// The reference points into the queue itself. TakeAwards on the same kind erases that entry, so
// the reference must not be used after it.
const std::vector<PendingAward>& PendingAwards::Find(int kind) {
  static const std::vector<PendingAward> kNone;
  const auto found = Queue().find(kind);
  return found == Queue().end() ? kNone : found->second;
}

void PendingAwards::ResetForTests() { Queue().clear(); }
