#include <algorithm>
#include <vector>

#include "games/RoriRUR/Game/World/Flocks/NewBoidsFlock.h"
#include "games/RoriRUR/Game/World/Nature/Nature.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/level/level.h"

// The list holds object ids: a flock gone without leaving it finds nothing.
void Nature::RegisterNewFlock(NewBoidsFlock* flock) {
  if (!flock) return;
  const int id = flock->GetID();
  if (std::find(m_NewFlocks.begin(), m_NewFlocks.end(), id) == m_NewFlocks.end()) m_NewFlocks.push_back(id);
}

void Nature::UnregisterNewFlock(NewBoidsFlock* flock) {
  if (flock) std::erase(m_NewFlocks, flock->GetID());
}

std::vector<NewBoidsFlock*> Nature::GetNewFlocks() const {
  std::vector<NewBoidsFlock*> flocks;
  for (int id : m_NewFlocks) {
    if (auto* flock = dynamic_cast<NewBoidsFlock*>(engine::ObjectManager().FindObjectByID(id))) flocks.push_back(flock);
  }
  return flocks;
}

void Nature::FinishNewFlocks() {
  for (NewBoidsFlock* flock : GetNewFlocks()) flock->FinishUpdate();
}

void Nature::StartNewFlocks() {
  for (NewBoidsFlock* flock : GetNewFlocks()) flock->StartUpdate();
}

void Nature::CollectNewFlocks() {
  // A loaded level's flocks may have looked for a nature the load had not
  // restored yet: the nature takes every one its level holds.
  ILevel* level = GetLevel();
  if (!level) return;
  for (IGSObject* object : level->GetObjects()) {
    if (auto* flock = dynamic_cast<NewBoidsFlock*>(object)) RegisterNewFlock(flock);
  }
}
