// The task kinds the catalogue names whose work belongs to parts of the AI
// not in the game yet: fire plans, throws, animations, cannons, seats,
// horses. Each stands in the class table under its name and type id, so a
// save names it and a lookup finds it, but it has no factory: making one by
// its type id answers null, and a saved one is skipped with one crash-log
// line (Task::LoadRecord).
#include <cstring>
#include <memory>
#include <vector>

#include "games/RoriRUR/Game/AI/Tasks/TaskCatalogue.h"

namespace {

struct UnbuiltTask {
  const char* name;
  int typeId;
  // The entry it derives from, by name; null for Task itself.
  const char* parent;
};

constexpr UnbuiltTask kUnbuilt[] = {
    {"TaskDrive", 139959, nullptr},
    {"TaskExecute", 139865, nullptr},
    {"TaskForceCoopMoveAnim", 139868, nullptr},
    {"TaskInvokeActionChain", 139871, nullptr},
    {"TaskSetAircraftParams", 139878, nullptr},
    {"TaskShakeBush", 140615, nullptr},
    {"TaskShowHintPoint", 139958, nullptr},
    {"TaskWaitForSuspiciousObjectLost", 139975, nullptr},
    {"TaskEnableAnimTrackingObject", 140608, nullptr},
    {"TaskFireToObject", 140596, nullptr},
    {"TaskInvObjectToHand", 139870, nullptr},
    {"TaskReadyWeaponPending", 139969, nullptr},
    {"TaskSetPosAndDestDir", 140609, nullptr},
    {"TaskThrowAwayActiveWeapons", 139891, nullptr},
};

// A record without a factory: CRTTI answers null for it.
class UnbuiltTaskRecord final : public CRTTILibrary {
 public:
  UnbuiltTaskRecord(const char* name, int typeId, CRTTI* parent)
      : CRTTILibrary(name, typeId, &NoRTTIFields, parent, nullptr, nullptr, false, false, 0) {}
};

std::vector<std::unique_ptr<UnbuiltTaskRecord>> MakeRecords() {
  std::vector<std::unique_ptr<UnbuiltTaskRecord>> records;
  records.reserve(std::size(kUnbuilt));
  for (const UnbuiltTask& entry : kUnbuilt) {
    // A parent stands earlier in the table.
    CRTTI* parent = &Task::s_RTTI;
    for (const auto& record : records)
      if (entry.parent && std::strcmp(record->GetClassNameA(), entry.parent) == 0) parent = record.get();
    records.push_back(std::make_unique<UnbuiltTaskRecord>(entry.name, entry.typeId, parent));
  }
  return records;
}

const std::vector<std::unique_ptr<UnbuiltTaskRecord>> g_UnbuiltRecords = MakeRecords();

}  // namespace

int CountUnbuiltTaskRecords() { return static_cast<int>(g_UnbuiltRecords.size()); }
