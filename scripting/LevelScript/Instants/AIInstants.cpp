/*
 * Script steps that act on AI characters, fight nodes, a cannon and transport vehicles. Each
 * Execute reads the references set in the level, casts them to the interface it needs and passes
 * over those that are null or lack it. Spawning and calling transport can fail, and both have an
 * action list for that case; the other steps simply do nothing when a condition is not met.
 * InstantSpawnAI is the most involved: it walks its characters once, finds a place for each and
 * then brings it into play.
 */
#include "scripting/LevelScript/Instants/AIInstants.h"

#include <cmath>
#include <utility>

#include "foundation/Random.h"
#include "games/GameEngine/ClassRegistration.h"
#include "games/GameEngine/GameClassLookup.h"
#include "games/RoriRUR/Game/Modules/BrimelModule.h"
#include "games/RoriRUR/Game/Modules/BrimelModuleSingle.h"
#include "games/RoriRUR/Game/Actors/BrimelActor.h"
#include "scripting/LevelScript/Control/ControlFaces.h"
#include "scripting/LevelScript/FieldHelpers.h"

CRTTIInterface IStationaryCannon::s_RTTI("IStationaryCannon");
CRTTIInterface IFightNode::s_RTTI("IFightNode");

namespace ai_instants {

constexpr const char* kListText = "f:EDIT;e:EXPANDABLE|BROWSE_OBJECT;";

// An exact origin stands for "no position" in the spawn code, so a place at precisely (0, 0, 0) is
// refused, while (0, 0.001, 0) is accepted.
bool IsOrigin(const vec3& p) { return p.x == 0.0f && p.y == 0.0f && p.z == 0.0f; }

// Destroyed characters and those already in play are not brought in again.
bool IsSpawnable(INewAI* ai) {
  // The cast also covers an empty list entry: null stays null and is refused.
  auto* object = dynamic_cast<IGSObject*>(ai);
  if (!object || object->IsActiveOnModule()) return false;
  // A character without IDestroyTarget has no destroyed state to ask for and counts as intact.
  const auto* destroyable = dynamic_cast<const IDestroyTarget*>(ai);
  return !destroyable || !destroyable->IsDestroyed();
}

// Null in gives null out, so one check on the result covers both an empty reference and a
// character without the scripted interface.
IAIScripted* Scripted(INewAI* ai) { return dynamic_cast<IAIScripted*>(ai); }

// T is deduced from the member, so the pointer type always fits the field. The RTTI passed as
// target is not tied to T by the compiler; the caller must name the class that matches.
template <typename Owner, typename T>
void Reference(RTTIFields<Owner>& fields, T* Owner::*member, CRTTI& target, const char* name, const char* descriptor) {
  fields.template Pointer<T>(member, target, name, descriptor).template Compress<int>(1, -1, 1000, 0, "int");
}

}  // namespace ai_instants

// ---- InstantSpawnAI ----

CRTTIGameScript<InstantSpawnAI> InstantSpawnAI::s_RTTI("InstantSpawnAI", InstantSpawnAI::kClassId,
                                                       &InstantSpawnAI::RegisterFields, &InstantAction::s_RTTI);

void InstantSpawnAI::RegisterFields() {
  RTTIFields<InstantSpawnAI> f(s_RTTI);
  using A = InstantSpawnAI;
  f.Pointers<qrv::vector<INewAI*>, INewAI>(&A::aAIs, INewAI::s_RTTI, "aAIs", ai_instants::kListText);
  f.Pointers<qrv::vector<Spawner*>, Spawner>(&A::aSpawners, Spawner::s_RTTI, "aSpawners", ai_instants::kListText);
  f.Pointers<ActionList, Action>(&A::aOnFailure, Action::s_RTTI, "aOnFailure", ai_instants::kListText);
  f.Value<CRTTIFieldInt>(&A::nAIToSpawn, "nAIToSpawn", "f:EDIT;e:EDIT;d:Number of AIs to spawn;");
  f.Value<CRTTIFieldFloat>(&A::fMinSpawnDistance, "fMinSpawnDistance", "f:EDIT;e:EDIT;");
  f.Value<CRTTIFieldFloat>(&A::fMaxSpawnDistance, "fMaxSpawnDistance", "f:EDIT;e:EDIT;");
}

// Shuffles the list in place and returns the first spawner that accepts the distance limits.
// Without the shuffle the same early entry would win whenever it is suitable. The new order stays
// in aSpawners for the next call, so nothing may rely on the order set in the level.
Spawner* InstantSpawnAI::PickSpawner() {
  const int32_t count = static_cast<int32_t>(aSpawners.size());
  for (int32_t i = 0; i < count; ++i) {
    // Four spawners get four random swaps. When a and b are equal the swap changes nothing, and
    // with an empty list neither loop runs and the result is null.
    const int32_t a = RandomInt(count);
    const int32_t b = RandomInt(count);
    std::swap(aSpawners[static_cast<size_t>(a)], aSpawners[static_cast<size_t>(b)]);
  }
  for (Spawner* spawner : aSpawners) {
    if (spawner && spawner->CanSpawnHere(fMinSpawnDistance, fMaxSpawnDistance)) return spawner;
  }
  return nullptr;
}

// Without spawners to choose from, a character comes into play where it was
// placed, but only out of the player's sight and reach.
bool InstantSpawnAI::FindSpawnPosition(INewAI* ai, Spawner*& spawner, vec3& position) {
  // The spawner is handed back as well as the position, because Execute has to tell it about the
  // character; it stays null when the character's own place is used.
  spawner = PickSpawner();
  if (spawner) {
    position = spawner->GetWorldPosition();
    return !ai_instants::IsOrigin(position);
  }
  // Spawners were listed but none accepted: that is a failure, and the character's own place is
  // not used instead. With distance limits that all spawners miss, nobody appears at a spot the
  // level did not choose.
  if (!aSpawners.empty()) return false;
  const auto* module = dynamic_cast<const BrimelModule*>(GetLevel());
  // Choosing null for a missing module lets the cast and the single check below cover every way of
  // having no player.
  auto* player = dynamic_cast<IControlObject*>(module ? module->GetPlayer() : nullptr);
  auto* placed = dynamic_cast<IControlObject*>(ai);
  if (!player || !placed) return false;
  // The check is optional. When none is set, the placed position is taken without testing sight or
  // distance.
  const SpawnPositionCheck check = GetSpawnPositionCheck();
  const vec3 own = placed->GetWorldPosition();
  if (check && !check(player, own, fMinSpawnDistance, fMaxSpawnDistance)) return false;
  position = own;
  return !ai_instants::IsOrigin(position);
}

// The index next moves forward and never back, so each list entry is considered at most once per
// run. For nAIToSpawn = 3 and the list [destroyed, A, B], the first attempt skips to A, the second
// takes B, and the third finds the list used up and ends the loop.
void InstantSpawnAI::Execute() {
  int spawned = 0;
  size_t next = 0;
  for (int attempt = 0; attempt < nAIToSpawn; ++attempt) {
    while (next < aAIs.size() && !ai_instants::IsSpawnable(aAIs[next])) ++next;
    if (next >= aAIs.size()) break;
    INewAI* ai = aAIs[next++];
    Spawner* spawner = nullptr;
    vec3 position;
    // A character without a place costs one attempt and is not tried again in this run. With
    // nAIToSpawn = 2, two such misses end the loop even if more characters follow in the list.
    if (!FindSpawnPosition(ai, spawner, position)) continue;
    auto* appearing = dynamic_cast<iact_Appear*>(ai);
    auto* placed = dynamic_cast<IControlObject*>(ai);
    // Both interfaces are checked before the spawner is notified, so it never hears of a character
    // that then fails to appear.
    if (!appearing || !placed) continue;
    if (spawner) spawner->OnSpawned(dynamic_cast<IGSObject*>(ai));
    appearing->Appear(nullptr);
    // Placed after Appear, so this position stands even if appearing moves the character.
    placed->SetWorldPosition(position);
    ++spawned;
  }
  // One success is enough to keep the failure actions from running: 1 of 3 counts as done. A count
  // of zero or less never enters the loop and therefore does run them.
  if (spawned == 0) RunActionChain(aOnFailure);
}

// ---- InstantSetActiveEnemy ----

CRTTIGameScript<InstantSetActiveEnemy> InstantSetActiveEnemy::s_RTTI("InstantSetActiveEnemy",
                                                                     InstantSetActiveEnemy::kClassId,
                                                                     &InstantSetActiveEnemy::RegisterFields,
                                                                     &InstantAction::s_RTTI);

void InstantSetActiveEnemy::RegisterFields() {
  RTTIFields<InstantSetActiveEnemy> f(s_RTTI);
  using A = InstantSetActiveEnemy;
  ai_instants::Reference(f, &A::cAI, INewAI::s_RTTI, "cAI",
                         "f:EDIT;e:BROWSE_OBJECT;c:SET ACTIVE ENEMY;d:AI which will have set active enemy;");
  ai_instants::Reference(f, &A::cEnemy, BrimelActor::s_RTTI, "cEnemy",
                         "f:EDIT;e:BROWSE_OBJECT;c:SET ACTIVE ENEMY;d:Target actor which should set as active enemy;");
}

// All conditions are tested before anything is changed, so a refused request leaves the character
// as it was. The controller must already hold information on this enemy; the step does not create
// it.
void InstantSetActiveEnemy::Execute() {
  IAIScripted* ai = ai_instants::Scripted(cAI);
  if (!ai || !cEnemy || !ai->IsConflictEnemy(cEnemy) || !ai->IsCounted()) return;
  IAIScriptedController* controller = ai->GetScriptedController();
  if (!controller || !controller->HasEnemyInfo(cEnemy)) return;
  controller->SetActiveEnemy(cEnemy);
  // Turned off after the enemy is set, so the character's own choice does not replace it. This
  // step has no counterpart that turns the choice back on.
  ai->SetPicksOwnEnemy(false);
}

// ---- InstantLookAt ----

CRTTIGameScript<InstantLookAt> InstantLookAt::s_RTTI("InstantLookAt", InstantLookAt::kClassId,
                                                     &InstantLookAt::RegisterFields, &InstantAction::s_RTTI);

void InstantLookAt::RegisterFields() {
  RTTIFields<InstantLookAt> f(s_RTTI);
  using A = InstantLookAt;
  ai_instants::Reference(f, &A::cAI, INewAI::s_RTTI, "cAI", "f:EDIT;e:BROWSE_OBJECT;d:AI which should look at object;");
  // May be left empty on purpose: Execute then ends the current look-at instead of starting one.
  ai_instants::Reference(f, &A::cTargetToLookAt, ControlObject::s_RTTI, "cTargetToLookAt",
                         "f:EDIT;e:BROWSE_OBJECT;d:Object to look at;");
  script_fields::Flag(f, &A::bLookCanTurn, "bLookCanTurn",
                      "f:EDIT;c:LOOK AT;d:When true, AI can turn around to track object;");
  script_fields::Flag(f, &A::bHighPriorityTarget, "bHighPriorityTarget",
                      "f:EDIT;e:CHECK_BOX;d:Given target has higher priority than AIs' internal targets;");
}

void InstantLookAt::Execute() {
  IAIScripted* ai = ai_instants::Scripted(cAI);
  if (!ai) return;
  if (cTargetToLookAt) {
    ai->SetLookAtTarget(cTargetToLookAt, 1, bLookCanTurn, true, 0.1f, 0.0f);
  } else {
    ai->ClearLookAtTarget(true);
  }
  // Applied in both branches, so ending a look-at also sets the priority to the flag's value;
  // leave the flag off to drop an earlier high priority.
  ai->SetHighPriorityTarget(bHighPriorityTarget);
}

// ---- InstantDisableFightNode ----

CRTTIGameScript<InstantDisableFightNode> InstantDisableFightNode::s_RTTI("InstantDisableFightNode",
                                                                         InstantDisableFightNode::kClassId,
                                                                         &InstantDisableFightNode::RegisterFields,
                                                                         &InstantAction::s_RTTI);

void InstantDisableFightNode::RegisterFields() {
  RTTIFields<InstantDisableFightNode> f(s_RTTI);
  using A = InstantDisableFightNode;
  f.Pointers<qrv::vector<IFightNode*>, IFightNode>(&A::m_acNodes, IFightNode::s_RTTI, "m_acNodes",
                                                   "f:EDIT;E:EXPANDABLE|BROWSE_OBJECT;");
  script_fields::Flag(f, &A::m_bDisable, "m_bDisable", "f:EDIT;e:CHECKBOX;");
}

// Every node is switched before any occupant thinks again, so no one moves
// to a node about to close.
void InstantDisableFightNode::Execute() {
  // Null entries are skipped in both passes. With m_bDisable false the same loop opens the nodes
  // again.
  for (IFightNode* node : m_acNodes) {
    if (node) node->SetDisabled(m_bDisable);
  }
  // Occupants are asked to reconsider after opening as well as after closing, so they can respond
  // to either change. A node without an occupant, or an occupant without a controller, needs
  // nothing more.
  for (IFightNode* node : m_acNodes) {
    IAIScripted* occupant = node ? node->GetOccupant() : nullptr;
    IAIScriptedController* controller = occupant ? occupant->GetScriptedController() : nullptr;
    if (controller) controller->Reconsider(8, true);
  }
}

// ---- InstantActionEnableAlarmLevelChange ----

CRTTIGameScript<InstantActionEnableAlarmLevelChange> InstantActionEnableAlarmLevelChange::s_RTTI(
    "InstantActionEnableAlarmLevelChange", InstantActionEnableAlarmLevelChange::kClassId,
    &InstantActionEnableAlarmLevelChange::RegisterFields, &InstantAction::s_RTTI);

void InstantActionEnableAlarmLevelChange::RegisterFields() {
  RTTIFields<InstantActionEnableAlarmLevelChange> f(s_RTTI);
  using A = InstantActionEnableAlarmLevelChange;
  ai_instants::Reference(f, &A::cTarget, INewAI::s_RTTI, "cTarget", "f:EDIT;e:BROWSE_OBJECT;");
  f.Pointers<qrv::vector<INewAI*>, INewAI>(&A::aTargets, INewAI::s_RTTI, "aTargets", "f:EDIT;E:EXPANDABLE|BROWSE_OBJECT;");
  script_fields::Flag(f, &A::bEnable, "bEnable", "f:EDIT;e:CHECKBOX;");
}

void InstantActionEnableAlarmLevelChange::Execute() {
  // The field says "enable" and the call says "locked", hence the negation: bEnable = true passes
  // false and unlocks the change.
  if (IAIScripted* ai = ai_instants::Scripted(cTarget)) ai->SetAlarmLevelChangeLocked(!bEnable);
  // The list adds to cTarget and does not replace it; either may be empty. A character named in
  // both just receives the same value twice.
  for (INewAI* target : aTargets) {
    if (IAIScripted* ai = ai_instants::Scripted(target)) ai->SetAlarmLevelChangeLocked(!bEnable);
  }
}

// ---- InstantSetTimeBTWDynamiteThrow ----

CRTTIGameScript<InstantSetTimeBTWDynamiteThrow> InstantSetTimeBTWDynamiteThrow::s_RTTI(
    "InstantSetTimeBTWDynamiteThrow", InstantSetTimeBTWDynamiteThrow::kClassId,
    &InstantSetTimeBTWDynamiteThrow::RegisterFields, &InstantAction::s_RTTI);

void InstantSetTimeBTWDynamiteThrow::RegisterFields() {
  RTTIFields<InstantSetTimeBTWDynamiteThrow> f(s_RTTI);
  using A = InstantSetTimeBTWDynamiteThrow;
  f.Pointers<qrv::vector<INewAI*>, INewAI>(&A::aAIs, INewAI::s_RTTI, "aAIs", "f:EDIT;e:BROWSE_OBJECT;d:AI to set time;");
  f.Value<CRTTIFieldFloat>(&A::fTimeBTWDynamiteThrows, "fTimeBTWDynamiteThrows",
                           "f:EDIT;e:BROWSE_OBJECT;d:-1 means AI won't throw dynamite at all;");
}

void InstantSetTimeBTWDynamiteThrow::Execute() {
  for (INewAI* target : aAIs) {
    IAIScripted* ai = ai_instants::Scripted(target);
    if (!ai) continue;
    // The interval is stored for every scripted character, counted or not, so it is already in
    // place for one that comes into play later.
    ai->SetTimeBetweenDynamiteThrows(fTimeBTWDynamiteThrows);
    // The controller is asked for only when the character is counted; for the others the step ends
    // with the interval.
    IAIScriptedController* controller = ai->IsCounted() ? ai->GetScriptedController() : nullptr;
    if (controller) controller->SetDynamiteTimer(-1.0f);
  }
}

// Characters that will throw need the stick loaded before the fight.
void InstantSetTimeBTWDynamiteThrow::GetResourcesUsed(qrv::vector<qrv::string>& resources) const {
  // The value -1 means no throwing, and the tolerance absorbs float rounding: -1 gives 0 and
  // -1.0005 gives about 0.0005, so neither asks for the mesh, while an interval of 5 gives 6 and
  // does. An interval of 0 gives 1 and asks for it too.
  if (std::fabs(fTimeBTWDynamiteThrows + 1.0f) >= 0.001f) resources.push_back("dynamite.msh;skins=Default");
}

// ---- InstantChangeCannonParams ----

CRTTIGameScript<InstantChangeCannonParams> InstantChangeCannonParams::s_RTTI("InstantChangeCannonParams",
                                                                             InstantChangeCannonParams::kClassId,
                                                                             &InstantChangeCannonParams::RegisterFields,
                                                                             &InstantAction::s_RTTI);

void InstantChangeCannonParams::RegisterFields() {
  RTTIFields<InstantChangeCannonParams> f(s_RTTI);
  using A = InstantChangeCannonParams;
  f.Pointer<IStationaryCannon>(&A::cCannonMesh, IStationaryCannon::s_RTTI, "cCannonMesh", "f:EDIT;e:BROWSE_OBJECT;")
      .Compress<int>(1, -1, 1000, 0, "int");
  f.Value<CRTTIFieldInt>(&A::nShots, "nShots", "f:EDIT;e:EDIT;");
  f.Value<CRTTIFieldFloat>(&A::fRateOfFire, "fRateOfFire", "f:EDIT;e:EDIT;");
  f.Value<CRTTIFieldFloat>(&A::fLongDelay, "fLongDelay", "f:EDIT;e:EDIT;");
  f.Value<CRTTIFieldFloat>(&A::fRange, "fRange", "f:EDIT;e:EDIT;");
  f.Value<CRTTIFieldFloat>(&A::fDamage, "fDamage", "f:EDIT;e:EDIT;");
  // The numbers are those stored in level data and start at 1; there is no entry for 0.
  f.template EnumValue<EEnableDisableLeave>(&A::eMagicAmmoMode, "eMagicAmmoMode",
                                            "f:EDIT;d:Enable / disable unlimited clip capacity mode;",
                                            {{1, "EEnableDisableLeave::_ENABLE", ""},
                                             {2, "EEnableDisableLeave::_DISABLE", ""},
                                             {3, "EEnableDisableLeave::_LEAVE", ""}});
}

void InstantChangeCannonParams::Execute() {
  if (!cCannonMesh) return;
  // These five values are written together on every run, and none has a setting for "leave as it
  // is". A level that wants to change one of them must fill in the other four as well.
  cCannonMesh->SetFireParams(nShots, fRateOfFire, fLongDelay, fRange, fDamage);
  // Of the three modes, _ENABLE passes true, _DISABLE passes false, and _LEAVE makes no call, so
  // the cannon keeps its current clip mode.
  if (eMagicAmmoMode != EEnableDisableLeave::_LEAVE) {
    cCannonMesh->SetUnlimitedClip(eMagicAmmoMode == EEnableDisableLeave::_ENABLE);
  }
}

// ---- InstantCallTransport ----

CRTTIGameScript<InstantCallTransport> InstantCallTransport::s_RTTI("InstantCallTransport",
                                                                   InstantCallTransport::kClassId,
                                                                   &InstantCallTransport::RegisterFields,
                                                                   &InstantAction::s_RTTI);

void InstantCallTransport::RegisterFields() {
  RTTIFields<InstantCallTransport> f(s_RTTI);
  using A = InstantCallTransport;
  f.EnumValue(&A::eTransport, "eTransport",
              "f:EDIT;e:BROWSE_OBJECT;c:CALL TRANSPORT;d:Type of transport to call (when _NONE, last transport is "
              "used);",
              {{_HELICOPTER, "ETransport::_HELICOPTER", ""}, {_BOAT, "ETransport::_BOAT", ""}});
  // Optional: when it is empty, Execute uses the player's position instead.
  f.Pointer<ControlObject>(&A::cDestination, ControlObject::s_RTTI, "cDestination",
                           "f:EDIT;e:BROWSE_OBJECT;c:CALL TRANSPORT;d:Wanted position for transport to take player from;")
      .Compress<int>(1, -1, 1000, 0, "int");
  f.Pointers<ActionList, Action>(&A::aOnFailure, Action::s_RTTI, "aOnFailure", ai_instants::kListText);
}

void InstantCallTransport::Execute() {
  // The registry is looked up by class on each run and not kept, so no pointer to it can go stale
  // between runs.
  const auto* registry = dynamic_cast<const ITransportRegistry*>(FindLiveObjectOfClass(kRegistryClass));
  ITransportVehicle* transport = registry ? registry->GetTransport(eTransport) : nullptr;
  // No registry or no matching transport ends the step quietly; aOnFailure is kept for a transport
  // that exists and refuses.
  if (!transport) return;
  vec3 destination;
  if (cDestination) {
    // The position is copied at this moment. If the destination object or the player moves
    // afterwards, this step does not update the call.
    destination = cDestination->GetWorldPosition();
  } else {
    const auto* module = dynamic_cast<const BrimelModuleSingle*>(GetLevel());
    const auto* player = dynamic_cast<const IControlObject*>(module ? module->GetPlayer() : nullptr);
    // Without a player there is no place to send the transport to, so it is not called and the
    // failure actions do not run.
    if (!player) return;
    destination = player->GetWorldPosition();
  }
  // CallTo reports whether the transport took the order, not whether it has arrived; the script
  // goes on at once.
  if (!transport->CallTo(destination)) RunActionChain(aOnFailure);
}
