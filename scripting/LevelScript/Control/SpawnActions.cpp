/*
 * Spawns copies of randomly picked AI templates, placing each at a spawner or, when the action
 * lists no spawners, at the template's own position. InvokeAction loops over the requested number;
 * for each try ChooseSpawnPlace refills a list of usable spawners and settles on a place, then the
 * copy is made, positioned and dressed before the per-spawn actions run. The list of free spawners
 * is one static shared by all act_SpawnAI objects, so its contents hold only until the next
 * gathering.
 */
#include "scripting/LevelScript/Control/SpawnActions.h"

#include <string>

#include "foundation/Random.h"
#include "games/RoriRUR/Game/Modules/BrimelModule.h"
#include "games/RoriRUR/Game/Object/Spawner.h"
#include "platform/engine/core/validator.h"
#include "scripting/LevelScript/Control/ControlFaces.h"
#include "scripting/LevelScript/FieldHelpers.h"

CRTTIGameScript<act_SpawnAI> act_SpawnAI::s_RTTI("act_SpawnAI", act_SpawnAI::kClassId, &act_SpawnAI::RegisterFields,
                                                 &Action::s_RTTI);

namespace {

qrv::vector<Spawner*>& FreeSpawners() {
  static qrv::vector<Spawner*> spawners;
  return spawners;
}

constexpr const char* kListText = "f:EDIT;e:EXPANDABLE|BROWSE_OBJECT;";

// The event lists of a template that a spawned copy would not carry.
constexpr const char* kTemplateEventLists[] = {
    "aOnAlarmLevel_Decreased", "aOnAlarmLevel_High", "aOnAlarmLevel_Increased", "aOnAlarmLevel_Low",
    "aOnAlarmLevel_Medium",    "aOnDamageFromEnemy", "aOnDamageFromFriend",     "aOnDamageFromPlayer",
    "aOnDie",                  "aOnEnemyDetected",   "aOnExecute",              "aOnHeardNoise",
    "aOnKilledByPlayer",       "aOnStartBurning",    "aOnStopBurning",          "aOnStopExecute"};

// Skips the square root, so use it only to compare distances: points 3 and 4 apart on two axes
// give 25, not 5.
float DistanceSquared(const vec3& a, const vec3& b) {
  const vec3 d(a.x - b.x, a.y - b.y, a.z - b.z);
  return d.x * d.x + d.y * d.y + d.z * d.z;
}

// A template that is not a placed object, or is null, yields a default vec3.
vec3 PositionOf(IAISpawnTemplate* source) {
  const auto* placed = dynamic_cast<const IControlObject*>(source);
  return placed ? placed->GetWorldPosition() : vec3();
}

// Exact comparison, used by InvokeAction to treat the origin as no position. An AI can therefore
// not be spawned at precisely (0, 0, 0), though any offset passes.
bool IsOrigin(const vec3& p) { return p.x == 0.0f && p.y == 0.0f && p.z == 0.0f; }

}  // namespace

void act_SpawnAI::RegisterFields() {
  RTTIFields<act_SpawnAI> f(s_RTTI);
  using A = act_SpawnAI;
  f.Pointers<qrv::vector<IAISpawnTemplate*>, IAISpawnTemplate>(&A::aAIs, IAISpawnTemplate::s_RTTI, "aAIs", kListText);
  f.Pointers<qrv::vector<Spawner*>, Spawner>(&A::aSpawners, Spawner::s_RTTI, "aSpawners", kListText);
  f.Pointers<ActionList, Action>(&A::aOnSpawn, Action::s_RTTI, "aOnSpawn", kListText);
  f.Pointers<ActionList, Action>(&A::aOnSingleSpawn, Action::s_RTTI, "aOnSingleSpawn", kListText);
  f.Pointers<ActionList, Action>(&A::aOnFailure, Action::s_RTTI, "aOnFailure", kListText);
  f.Value<CRTTIFieldInt>(&A::nAIToSpawn, "nAIToSpawn", "f:EDIT;e:EDIT;d:Number of AIs to spawn;");
  script_fields::Flag(f, &A::bForceSpawnOnSpawners, "bForceSpawnOnSpawners",
                      "f:EDIT;e:CHECKBOX|ADVANCED;d:If enabled spawns nAIToSpawn AIs on given spawners. There must be at "
                      "least nAIToSpawn spawners;");
  f.Value<CRTTIFieldFloat>(&A::fMinSpawnDistance, "fMinSpawnDistance", "f:EDIT;e:EDIT;");
  f.Value<CRTTIFieldFloat>(&A::fMaxSpawnDistance, "fMaxSpawnDistance", "f:EDIT;e:EDIT;");
}

// Exposes the result of the latest gathering by whichever action ran last, not necessarily this
// one; the reference sees later refills.
const qrv::vector<Spawner*>& act_SpawnAI::GetFreeSpawners() { return FreeSpawners(); }

void act_SpawnAI::OnCreate() {
  Action::OnCreate();
  for (IAISpawnTemplate* source : aAIs) {
    if (source) source->HoldForSpawning();
  }
}

// Rebuilds the shared list from scratch and tells whether it holds anything. A spawner listed
// twice in aSpawners is entered twice, which doubles its chance in the random pick.
bool act_SpawnAI::GatherFreeSpawners() {
  qrv::vector<Spawner*>& free = FreeSpawners();
  free.clear();
  for (Spawner* spawner : aSpawners) {
    if (spawner && spawner->CanSpawnHere(fMinSpawnDistance, fMaxSpawnDistance)) free.push_back(spawner);
  }
  return !free.empty();
}

// Tries three sources in turn: a free spawner, the forced spawner at this index, then the
// template's own position. Returns false if none applies. spawner stays null in the last case, and
// anchor is kept by the caller so that later copies gather around the first.
bool act_SpawnAI::ChooseSpawnPlace(int index, IAISpawnTemplate* source, Spawner*& anchor, Spawner*& spawner,
                                   vec3& position) {
  if (GatherFreeSpawners()) {
    const qrv::vector<Spawner*>& free = FreeSpawners();
    if (!anchor) {
      anchor = free[static_cast<size_t>(RandomInt(static_cast<int32_t>(free.size())))];
      spawner = anchor;
    } else {
      const vec3 from = anchor->GetWorldPosition();
      spawner = free[0];
      for (Spawner* candidate : free) {
        // Strictly less, so the earlier spawner wins a tie. An anchor at x 0 with free spawners at
        // 10 and 4 compares 100 with 16 and takes the second. An anchor that is still free has
        // distance 0 and is chosen again.
        if (DistanceSquared(candidate->GetWorldPosition(), from) < DistanceSquared(spawner->GetWorldPosition(), from)) {
          spawner = candidate;
        }
      }
    }
    position = spawner->GetWorldPosition();
    return true;
  }
  // Reached only when no spawner is free. Forcing bypasses CanSpawnHere and uses the loop index
  // directly, so copy 2 goes to aSpawners[2]; indexes past the end fall through.
  if (bForceSpawnOnSpawners && index < static_cast<int>(aSpawners.size()) && aSpawners[static_cast<size_t>(index)]) {
    spawner = aSpawners[static_cast<size_t>(index)];
    position = spawner->GetWorldPosition();
    return true;
  }
  // Listed spawners rule out the template's own position, even if none of them is usable now.
  if (!aSpawners.empty()) return false;
  const auto* module = dynamic_cast<const BrimelModule*>(m_Level);
  auto* observer = dynamic_cast<IControlObject*>(module ? module->GetPlayer() : nullptr);
  const SpawnPositionCheck check = GetSpawnPositionCheck();
  const vec3 own = PositionOf(source);
  // The check is optional: without one the position is accepted. observer may be null here, when
  // the level is no BrimelModule or has no suitable player.
  if (check && !check(observer, own, fMinSpawnDistance, fMaxSpawnDistance)) return false;
  position = own;
  return true;
}

void act_SpawnAI::InvokeAction() {
  // Leaves without running aOnFailure, and keeps the random pick below from being asked for an
  // index into an empty list.
  if (aAIs.empty()) return;
  int spawned = 0;
  Spawner* anchor = nullptr;
  for (int i = 0; i < nAIToSpawn; ++i) {
    IAISpawnTemplate* source = aAIs[static_cast<size_t>(RandomInt(static_cast<int32_t>(aAIs.size())))];
    Spawner* spawner = nullptr;
    vec3 position;
    // A failed try still uses up its turn, so fewer than nAIToSpawn copies may appear.
    if (!source || !ChooseSpawnPlace(i, source, anchor, spawner, position) || IsOrigin(position)) continue;
    IGSObject* copy = source->SpawnCopy(spawner);
    if (!copy) continue;
    if (spawner) spawner->OnSpawned(copy);
    if (auto* placed = dynamic_cast<IControlObject*>(copy)) placed->SetWorldPosition(position);
    if (auto* appear = dynamic_cast<iact_Appear*>(copy)) appear->Appear(this);
    source->DressCopy(copy);
    RunActionChain(aOnSingleSpawn);
    ++spawned;
  }
  // Runs once per invocation, whereas aOnSingleSpawn runs per copy. If 1 of 3 tries succeeds,
  // aOnSpawn runs; aOnFailure needs all to fail, or nAIToSpawn to be zero or less.
  RunActionChain(spawned > 0 ? aOnSpawn : aOnFailure);
}

void act_SpawnAI::Validate() {
  CValidator& validator = engine::GetValidator();
  for (size_t i = 0; i < aAIs.size(); ++i) {
    const auto* object = dynamic_cast<const IGSObject*>(aAIs[i]);
    // Also skips null entries, since the cast of null is null; the aAIs[i] calls below rely on
    // that.
    if (!object) continue;
    for (const char* list : kTemplateEventLists) {
      if (!aAIs[i]->HasEventActions(list)) continue;
      // For a template Guard with ID 12 and actions in aOnDie, the message reads: Guard[12]
      // (spawner base) has defined aOnDie. Both strings die at the end of this pass, so Report
      // gets pointers valid only for the call.
      const std::string condition = std::string("!aAIs[i]->") + list + ".empty()";
      const std::string message = std::string(object->GetName()) + "[" + std::to_string(object->GetID()) +
                                  "] (spawner base) has defined " + list;
      validator.Report(0, this, condition.c_str(), message.c_str());
    }
  }
  // Forced placement pairs copy i with spawner i, so 5 copies on 3 spawners would leave indexes 3
  // and 4 without one.
  if (bForceSpawnOnSpawners && nAIToSpawn > static_cast<int>(aSpawners.size())) {
    validator.Report(0, this, "bForceSpawnOnSpawners && (uint)nAIToSpawn > aSpawners.size()",
                     "nAIToSpawn exceeds aSpawners number");
  }
}

// The extra test applies only to a null fieldName: with neither templates nor spawners it returns
// 2. Otherwise the base class's status stands.
int act_SpawnAI::GetStatusEditor(const char* fieldName) {
  const int status = Action::GetStatusEditor(fieldName);
  if (status == 2 || (!fieldName && aAIs.empty() && aSpawners.empty())) return 2;
  return status;
}
