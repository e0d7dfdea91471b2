// The task kinds the catalogue names whose work belongs to parts of the AI
// not in the game yet: fire plans, throws, animations, cannons, seats,
// horses. Each stands in the class table under its name and type id, so a
// save names it and a lookup finds it, but it has no factory: making one by
// its type id answers null, and a saved one is skipped with one crash-log
// line (Task::LoadRecord).
#include <memory>
#include <vector>

#include "games/RoriRUR/Game/AI/Tasks/TaskCatalogue.h"

namespace {

struct UnbuiltTask {
  const char* name;
  int typeId;
  // The record of another entry it derives from, -1 for Task itself.
  int parentEntry;
};

constexpr UnbuiltTask kUnbuilt[] = {
    {"TaskCleanAfterLeaning", 140618, -1},
    {"TaskCoveringFire", 139862, -1},
    {"TaskDisableMorphTimeChange", 140601, -1},
    {"TaskDrive", 139959, -1},
    {"TaskEnableUpdateMotionAnim", 140588, -1},
    {"TaskExecute", 139865, -1},
    {"TaskFakeHit", 139864, -1},
    {"TaskForceCoopMoveAnim", 139868, -1},
    {"TaskGetInOut", 139960, -1},
    {"TaskGoToObject", 140619, -1},  // 9
    {"TaskInvokeActionChain", 139871, -1},
    {"TaskLeanFireSeq", 140622, -1},
    {"TaskMakeRoomForShot", 140604, -1},
    {"TaskReadyWeapon", 139968, -1},
    {"TaskReload", 140587, -1},
    {"TaskSetAircraftParams", 139878, -1},
    {"TaskSetAnimMorphTime", 140589, -1},
    {"TaskSetHorseAcc", 139881, -1},
    {"TaskSetInCannon", 139883, -1},
    {"TaskSetPhysicsType", 139884, -1},
    {"TaskSetShotDeviationMult", 139885, -1},
    {"TaskSetTarget", 139887, -1},
    {"TaskShakeBush", 140615, -1},
    {"TaskShowHintPoint", 139958, -1},
    {"TaskThrowBack", 139892, -1},
    {"TaskThrowGrenade", 140626, -1},
    {"TaskThrowLamp", 139971, -1},
    {"TaskThrowObject", 140625, -1},
    {"TaskTrackingStart", 140583, -1},
    {"TaskTrackingStop", 140584, -1},
    {"TaskWaitForSuspiciousObjectLost", 139975, -1},
    {"TaskWoundedFire", 139893, -1},
    {"TaskCannonControl", 139859, -1},
    {"TaskChaseObject", 139861, -1},
    {"TaskDuckFight", 140600, -1},
    {"TaskEnableAnimTrackingObject", 140608, -1},
    {"TaskExecuteExtended", 139866, -1},
    {"TaskFastIK", 139867, -1},
    {"TaskFire", 140597, -1},
    {"TaskFireSeq", 140598, -1},
    {"TaskPlayAnim", 140592, -1},  // 40
    {"TaskPlayAnimWithOffset", 140593, 40},  // 41
    {"TaskFireSeqAnim", 140599, 41},
    {"TaskFireToObject", 140596, -1},
    {"TaskGoToFightNode", 140620, 9},
    {"TaskGrabObject", 139961, -1},
    {"TaskHolsterWeapons", 139964, -1},
    {"TaskInstantFire", 140624, -1},
    {"TaskInvObjectToHand", 139870, -1},
    {"TaskMicroBehaviorEnd", 140182, -1},
    {"TaskMount", 139874, -1},
    {"TaskOperateCannon", 139876, -1},
    {"TaskPlayRandomAnims", 139966, -1},
    {"TaskPlaySound3D", 139967, -1},
    {"TaskReadyWeaponPending", 139969, -1},
    {"TaskSetPosAndDestDir", 140609, -1},
    {"TaskSetSitting", 139886, -1},
    {"TaskStartDuel", 139890, -1},
    {"TaskThrowAwayActiveWeapons", 139891, -1},
    {"TaskKickDoorOut", 139872, -1},
    {"TaskLeanFire", 140621, -1},
    {"TaskLeanLook", 140623, -1},
    {"TaskMeleeAttack", 139873, -1},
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
    CRTTI* parent = entry.parentEntry < 0 ? static_cast<CRTTI*>(&Task::s_RTTI)
                                          : records[static_cast<size_t>(entry.parentEntry)].get();
    records.push_back(std::make_unique<UnbuiltTaskRecord>(entry.name, entry.typeId, parent));
  }
  return records;
}

const std::vector<std::unique_ptr<UnbuiltTaskRecord>> g_UnbuiltRecords = MakeRecords();

}  // namespace

int CountUnbuiltTaskRecords() { return static_cast<int>(g_UnbuiltRecords.size()); }
