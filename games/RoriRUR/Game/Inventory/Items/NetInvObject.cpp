/*
 * Runs a pick-up as a four-state machine in which SetState is the one place that shows or hides
 * the item, plays its sounds and queues the next step. On the server each queued step calls
 * SetState again through a registered method record, so a used item can go from taken to
 * deactivated to spawned to active by itself. Replication copies the state into repl_nState on the
 * server, and a client that sees a different value runs the same SetState without the server's
 * timers. Uses are passed to the current game mode, which decides what they do.
 */
#include "games/RoriRUR/Game/Inventory/Items/NetInvObject.h"

#include <string>

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Actors/PawnArmed.h"
#include "games/RoriRUR/Game/Network/GameModes/GameMode.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "platform/engine/net/net_session.h"
#include "platform/engine/save/save_chunks.h"

CRTTIGameScript<NetInvObject> NetInvObject::s_RTTI("NetInvObject", NetInvObject::kClassId,
                                                   &NetInvObject::RegisterFields, &InvObjectInst::s_RTTI);

// These records are how a delayed call names its method, and SetState passes the same ones to
// DisableCallMethod to cancel it. They take the address of s_RTTI, which is defined above them and
// so is initialised first.
const CRTTIVoidMethod g_NetInvObjectSetStateActiveMethod(&NetInvObject::s_RTTI, "SetStateActive",
                                                         &ScriptMethod<NetInvObject, &NetInvObject::SetStateActive>);
const CRTTIVoidMethod g_NetInvObjectSetStateDeactivatedMethod(
    &NetInvObject::s_RTTI, "SetStateDeactivated", &ScriptMethod<NetInvObject, &NetInvObject::SetStateDeactivated>);
const CRTTIVoidMethod g_NetInvObjectSetStateSpawnedMethod(&NetInvObject::s_RTTI, "SetStateSpawned",
                                                          &ScriptMethod<NetInvObject, &NetInvObject::SetStateSpawned>);
const CRTTIVoidMethod g_NetInvObjectBlinkOnSpawnMethod(&NetInvObject::s_RTTI, "BlinkOnSpawn",
                                                       &ScriptMethod<NetInvObject, &NetInvObject::BlinkOnSpawn>);

namespace {
constexpr int kNetInvObjectSaveChunk = 1171;
constexpr int kNetInvObjectPhysicsType = 0;
}  // namespace

void NetInvObject::RegisterFields() {
  s_RTTI.SetFlags(CNetSession::kLevelNetClassFlag);
  RTTIFields<NetInvObject> fields(s_RTTI);
  fields.Interface(IObjectLocation::s_RTTI);
  // The 0 and 3 equal kActive and kSpawned. A state added to EState also touches the range check
  // in Load and the name table in DescribeState.
  fields.Value<CRTTIFieldInt>(&NetInvObject::repl_nState, "repl_nState", "f:S_REPLICATE;")
      .Compress<int>(1, 0, 3, 0, "int");
  fields.Pointer<ObjectLocation>(&NetInvObject::m_ObjectLocation, ObjectLocation::s_RTTI, "m_ObjectLocation",
                                 "f:S_REPLICATE;")
      .Compress<int>(1, -1, 1000, 0, "int");
}

NetInvObject::NetInvObject() { bPhysicsDisableUntilTake = true; }

bool NetInvObject::OnServer() { return engine::Network().IsServer(); }

void NetInvObject::SetState(int newState) {
  // Cancel every pending call before anything else, or a timer left by the old state could still
  // fire and pull the item out of the new one. This also stops the blinking when the item leaves
  // Spawned.
  DisableCallMethod(&g_NetInvObjectSetStateActiveMethod);
  DisableCallMethod(&g_NetInvObjectSetStateDeactivatedMethod);
  DisableCallMethod(&g_NetInvObjectSetStateSpawnedMethod);
  DisableCallMethod(&g_NetInvObjectBlinkOnSpawnMethod);
  state = newState;
  const bool server = OnServer();
  switch (newState) {
    case kActive:
      // A blink may have left the item off its module, so it is put back here; the check avoids
      // activating it twice.
      if (!IsActiveOnModule()) ActivateOnModule();
      break;
    case kTaken:
      if (IsActiveOnModule()) DeactivateOnModule();
      if (!netPickupSound.empty()) {
        PlaySound3D(netPickupSound.c_str(), GetWorldPosition(), pickupSoundDistance, pickupSoundVolume, 0.0f, 1.0f, 0);
      }
      // Only the server queues transitions; clients wait for the replicated state. A delay of
      // exactly 0 queues nothing, so the item then stays taken until something else sets its
      // state.
      if (server && deactivationDelay != 0.0f) CallMethodIn(&g_NetInvObjectSetStateDeactivatedMethod, deactivationDelay);
      break;
    case kDeactivated:
      if (IsActiveOnModule()) DeactivateOnModule();
      if (server) {
        GameMode* mode = CurrentGameMode();
        // Without a game mode the delay is -1, which fails the test below, so the item stays
        // deactivated. A delay of 0 passes and still goes through the engine's queue.
        const float delay = mode ? mode->GetNetItemRespawnDelay(this) : -1.0f;
        if (delay > -1.0f) CallMethodIn(&g_NetInvObjectSetStateSpawnedMethod, delay);
      }
      break;
    case kSpawned:
      if (!IsActiveOnModule()) ActivateOnModule();
      if (!spawnSound.empty()) PlaySound3D(spawnSound.c_str(), GetWorldPosition(), -1.0f, 1.0f, 0.0f, 1.0f, 0);
      // Here 0 does count: with the default delay of 0 the step to Active is queued at once, while
      // a negative delay leaves the item spawned.
      if (server && activationDelay >= 0.0f) CallMethodIn(&g_NetInvObjectSetStateActiveMethod, activationDelay);
      // Blinking is not limited to the server, so each side toggles its own copy.
      if (blinkPeriod > 0.0f) CallMethodEvery(&g_NetInvObjectBlinkOnSpawnMethod, blinkPeriod, blinkPeriod);
      break;
    default:
      break;
  }
}

void NetInvObject::BlinkOnSpawn() {
  if (IsActiveOnModule()) {
    DeactivateOnModule();
  } else {
    ActivateOnModule();
  }
}

bool NetInvObject::HandleUse(IUsingActor* user, int useType, bool checkOnly) {
  // Other use types keep the base behaviour; only kUseNetItem reaches the game mode.
  if (useType != kUseNetItem) return InvObjectInst::HandleUse(user, useType, checkOnly);
  GameMode* mode = CurrentGameMode();
  auto* pawn = dynamic_cast<PawnArmed*>(user);
  if (!mode || !pawn) return false;
  const bool result = mode->UseNetItem(pawn, this, kUseNetItem, checkOnly);
  // A check returns the mode's answer, but a real use reports true whatever the mode returned.
  return checkOnly ? result : true;
}

bool NetInvObject::IsUsableBy(IUsingActor* user) {
  (void)user;
  // While a spawned item blinks it is usable only in the phases when it is on its module.
  return IsActiveOnModule() && (state == kActive || state == kSpawned) && bActiveTrigger && !HasHolder();
}

bool NetInvObject::TryAutoUse(ModelObject* pawn, int hand) {
  (void)hand;
  if (bDisableAutoUse) return false;
  auto* user = dynamic_cast<IUsingActor*>(pawn);
  if (!user) return false;
  // The outcome of Use is not looked at: true means that a use was attempted.
  Use(user, kUseNetItem);
  return true;
}

void NetInvObject::OnCreate() {
  InvObjectInst::OnCreate();
  ChangePhysicsType(kNetInvObjectPhysicsType);
}

void NetInvObject::OnReplicatePrepare() {
  InvObjectInst::OnReplicatePrepare();
  if (OnServer()) repl_nState = state;
}

void NetInvObject::OnReplicateResolve() {
  InvObjectInst::OnReplicateResolve();
  // Going through SetState gives the client the sounds and the module change as well. The
  // comparison keeps an unchanged state from replaying them at each update.
  if (!OnServer() && repl_nState != state) SetState(repl_nState);
}

void NetInvObject::DescribeState(std::string& out) {
  InvObjectInst::DescribeState(out);
  static const char* const kNames[] = {"active", "taken", "deactivated", "spawned"};
  out += ' ';
  // The table is indexed by state, so its order must follow EState: 2 adds " deactivated", while 7
  // falls outside and adds " unknown".
  out += (state >= kActive && state <= kSpawned) ? kNames[state] : "unknown";
}

// The state rides with the item; the pending transitions are the engine's
// calls, which the object's own save part keeps.
void NetInvObject::Save(ISaveFile* file) {
  InvObjectInst::Save(file);
  FileChunk chunk(SgCreateChunk(file, kNetInvObjectSaveChunk));
  if (!chunk) return;
  chunk.GetChunk()->WriteInt(state);
}

void NetInvObject::Load(ISaveFile* file) {
  InvObjectInst::Load(file);
  FileChunk chunk(SgOpenChunk(file));
  if (chunk.GetID() != kNetInvObjectSaveChunk) return;
  const int loaded = chunk.GetChunk()->ReadInt();
  // The state is set directly, not through SetState, so loading plays no sound and cancels no
  // restored call. A value outside 0 to 3 is ignored and the current state stays.
  if (loaded >= kActive && loaded <= kSpawned) state = loaded;
  repl_nState = state;
}
