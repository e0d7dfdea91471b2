/*
 * Carries a pawn through being hit, pushed and killed. A hit is filtered by the friendly-fire
 * rules, recorded, scaled by body part and applied; Die then leaves the vehicle and picks the
 * physics of the corpse. Queued damage and a deferred ragdoll wait for the end of the frame
 * through method objects bound to the pawn. m_LastHit links the two halves, since it is set before
 * damage is applied and later helps choose the ragdoll script. Pushes advance with the physics
 * step, and Save and Load mirror each other field by field.
 */
#include "games/RoriRUR/Game/Actors/Pawn.h"
#include "games/GameEngine/FrameEndCall.h"

#include <cstring>

#include "foundation/Math/MathHelpers.h"
#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Game/ActionFrameworkNames.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "games/RoriRUR/Game/Game/VardexSpy.h"
#include "games/RoriRUR/Game/Network/GameModes/GameMode.h"
#include "platform/engine/level/level.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/net/net_session.h"
#include "platform/engine/physics/ode_physics_bind.h"
#include "platform/engine/core/scheduler.h"
#include "scripting/LevelScript/Action.h"

// Defined ahead of Pawn::s_RTTI because statics in one source file are initialised in order of
// definition, and Pawn's RegisterFields refers to these three.
CRTTIInterface ipar_StepsNoise::s_RTTI("ipar_StepsNoise");
CRTTIInterface ipar_CanBleed::s_RTTI("ipar_CanBleed");
CRTTIInterface ipar_DamageMultipliers::s_RTTI("ipar_DamageMultipliers");

CRTTIGameScript<Pawn> Pawn::s_RTTI("Pawn", Pawn::kClassId, &Pawn::RegisterFields, &AnimActor::s_RTTI);

namespace {

// A null object or one without type information gives false, so callers can pass an attacker or
// vehicle that may be absent.
bool IsOfClass(const IGSObject* object, const char* className) {
  return object && object->GetRTTI() && object->GetRTTI()->FromClass(className);
}

// The game's end-of-frame queue; the engine's own when no game runs (tools, tests).
void PawnPostAtFrameEnd(Pawn* pawn, const CRTTIVoidMethod* method) { CallAtFrameEnd(pawn, method); }

// The call is identified by pawn and method, so nothing has to be kept from the time it was
// posted.
void PawnRemoveFromFrameEnd(Pawn* pawn, const CRTTIVoidMethod* method) {
  const CRTTIVoidFunctor call(pawn, method);
  if (g_pGame) {
    g_pGame->RemoveFromFrameEnd(call);
  } else {
    engine::FrameEndQueue().Remove(call);
  }
}

}  // namespace

void Pawn::RegisterFields() {
  RTTIFields<Pawn> fields(s_RTTI);
  fields.Interface(ipar_StepsNoise::s_RTTI);
  fields.Interface(ipar_CanBleed::s_RTTI);
  fields.Interface(ipar_DamageMultipliers::s_RTTI);
  fields.Value<CRTTIFieldBool>(&Pawn::bCanBleed, "bCanBleed", "f:EDIT;e:CHECKBOX|ADVANCED;c:ACTOR;d:If pawn can bleed;")
      .Compress<bool>(4, false, true, 2, "bool");
  fields.Value<CRTTIFieldBool>(&Pawn::m_CollisionsAmongRagdolls, "m_CollisionsAmongRagdolls",
                               "f:EDIT;e:CHECKBOX|ADVANCED;c:PHYSICS;d:If there will be collisions among ragdolls;")
      .Compress<bool>(4, false, true, 2, "bool");
  fields.String<qrv::string, &Pawn::m_sDeadPhysicsScript>(
      "m_sDeadPhysicsScript", "f:EDIT;e:EDIT|BROWSE_FILE;c:PHYSICS;p:all;d:Ragdoll physics script;");
  fields.Value<CRTTIFieldFloat>(&Pawn::fBodyMass, "fBodyMass", "f:EDIT;e:EDIT|ADVANCED;c:ACTOR;");
  fields.Value<CRTTIFieldBool>(&Pawn::bFriendlyFire, "bFriendlyFire",
                               "f:EDIT;e:CHECKBOX;c:FIGHT;d:If set, can be shot by friend. Works for AI by now;")
      .Compress<bool>(4, false, true, 2, "bool");
  fields.Pointer<ModelObject>(&Pawn::m_CollisionObj, ModelObject::s_RTTI, "m_CollisionObj",
                              "f:EDIT;e:BROWSE_OBJECT|CONTEXT;c:PHYSICS;d:If set, can play action on collision with "
                              "this object;")
      .Compress<int>(1, -1, 1000, 0, "int");
  fields.Pointers<ActionList, Action>(&Pawn::aOnCollisionWithObj, Action::s_RTTI, "aOnCollisionWithObj",
                                          "f:EDIT;e:EXPANDABLE;c:PHYSICS;d:Actions run when is collision with "
                                          "m_CollisionObj;");
}

// The method objects let a call be queued, disabled and removed by name of method rather than made
// directly. Posting and removing must use the same object.
const CRTTIVoidMethod g_PawnApplyOFEDamageMethod(&Pawn::s_RTTI, "ApplyOFEDamage",
                                                 &ScriptMethod<Pawn, &Pawn::ApplyOFEDamage>);
const CRTTIVoidMethod g_PawnInitFXsMethod(&Pawn::s_RTTI, "InitFXs", &ScriptMethod<Pawn, &Pawn::InitFXs>);
const CRTTIVoidMethod g_PawnRestoreMoveSpeedMulMethod(&Pawn::s_RTTI, "RestoreMoveSpeedMul",
                                                      &ScriptMethod<Pawn, &Pawn::RestoreMoveSpeedMul>);
const CRTTIVoidMethod g_PawnRestoreMeleeAttackMulMethod(&Pawn::s_RTTI, "RestoreMeleeAttackMul",
                                                        &ScriptMethod<Pawn, &Pawn::RestoreMeleeAttackMul>);
const CRTTIVoidMethod g_PawnSetRagdollPhysicsMethod(&Pawn::s_RTTI, "SetRagdollPhysics",
                                                    &ScriptMethod<Pawn, &Pawn::SetRagdollPhysics>);

// One byte for all pawns: each pawn's save writes it and each load overwrites it, so the pawn
// loaded last decides its value.
uint8_t Pawn::s_SharedSaveByte = 0;

Pawn::Pawn() {
  m_HitKind = 3;
  m_ActiveTargetForPlayer = 3;
  m_AllowConcentrationTarget = true;
}

// Null when there is no level or the level does not implement the interface.
IPawnLevelModule* Pawn::GetPawnModule() const { return dynamic_cast<IPawnLevelModule*>(GetLevel()); }

bool Pawn::IsNetGame() const { return g_pGame ? g_pGame->IsNetGame() : engine::Network().IsNetGame(); }

// ---- damage ----

void Pawn::OnTakeDamage(float amount, int damageType, IGSObject* attacker, const vec3& point, const vec3& direction,
                        int element) {
  // Picks up the hit's value, which the parameters cannot carry; ApplyOFEDamage puts it in
  // m_IncomingValue beforehand. It goes back to the neutral 1 before the hit is handled, so a hit
  // set off by this one does not inherit it.
  const float value = m_IncomingValue;
  m_IncomingValue = 1.0f;
  ReceiveHit(amount, value, attacker, nullptr, point, direction, element, damageType);
}

void Pawn::ReceiveHit(float amount, float value, IGSObject* attacker, IGSObject* source, const vec3& position,
                      const vec3& direction, int element, int type) {
  // The dealer is told before the friendly-fire check and with the unscaled amount, so it also
  // hears of hits that are then refused.
  if (auto* dealer = dynamic_cast<BrimelActor*>(attacker)) dealer->OnObjectDamaged(this, type, amount);
  if (IsHitBlockedByFriendlyFire(attacker)) return;
  PreHitHook(source);
  RecordHit(amount, value, attacker, position, direction, element, type);
}

bool Pawn::IsHitBlockedByFriendlyFire(IGSObject* attacker) const {
  // A network game's own rules may refuse a hit between two players.
  if (const GameMode* mode = IsNetGame() ? CurrentGameMode() : nullptr) {
    const auto* dealer = dynamic_cast<const Pawn*>(attacker);
    if (!mode->IsDamageAllowed(GetPlayerInterface(), dealer ? dealer->GetPlayerInterface() : nullptr)) return true;
  }
  // Lets hits from allies through, but only once the network mode has raised no objection. Without
  // it, an attacker that is no BrimelActor still cannot count as an ally, so its hit is not
  // blocked.
  if (bFriendlyFire) return false;
  auto* other = dynamic_cast<const BrimelActor*>(attacker);
  return other && AreConflictAllies(this, other);
}

void Pawn::RecordHit(float amount, float value, IGSObject* attacker, const vec3& position, const vec3& direction,
                     int element, int type) {
  // Recorded before the damage is applied, so that whatever reacts to the damage, such as
  // SetRagdollPhysics reading the type, finds this hit and not the one before.
  m_LastHit = SHit{amount, value, attacker, position, direction, element, type};
  m_fLastHitTime = static_cast<float>(GetTime());
  ApplyDamage(amount, type, element, attacker);
}

float Pawn::ApplyDamage(float amount, int type, int element, IGSObject* attacker) {
  // Taken before the damage so that a kill is credited only to the hit that turns a living pawn
  // into a dead one. Hits on a corpse are reported to nobody here.
  const bool wasDead = IsDead();
  const float dealt = GetDamageMultiplier(element, type) * amount;
  TakeFireDamage(dealt, type);
  IGSObject* notified = attacker;
  // Damage from a barrel is credited to whoever detonated it. If that is unknown, or is not a
  // pawn, no one is credited.
  if (IsOfClass(attacker, "TNTBarrel")) {
    auto* barrel = dynamic_cast<IDetonationSource*>(attacker);
    notified = barrel ? barrel->GetDetonatedBy() : nullptr;
  }
  auto* attackerPawn = dynamic_cast<Pawn*>(notified);
  if (!wasDead && attackerPawn) {
    attackerPawn->OnDamagedPawn(this, dealt, type);
    if (IsDead()) attackerPawn->OnKilledPawn(this, dealt, type);
  }
  return dealt;
}

// Goes from mesh element to bone to body part. A part multiplier of 2.0 and an active special
// multiplier of 1.5 give 3.0, so a hit of 40 deals 120; an element that maps to no body part gets
// the special factor alone, or 1.
float Pawn::GetDamageMultiplier(int element, int type) const {
  (void)type;
  const float factor = m_bUseSpecialMultiplier && ElementTakesSpecialMultiplier(element) ? m_fSpecialMultiplier : 1.0f;
  const int part = GetBodyPartFromBoneType(GetBoneIDFromMeshElem(element));
  if (part < 0 || part >= kBodyParts) return factor;
  return m_DamageMultipliers[part] * factor;
}

void Pawn::TakeSimpleHit(float amount, IGSObject* attacker, const vec3& position, const vec3& direction) {
  // Enters at RecordHit, so the friendly-fire check, the dealer's OnObjectDamaged and PreHitHook
  // are all skipped. Element -1 stands for no particular mesh element.
  RecordHit(amount, 1.0f, attacker, position, direction, -1, static_cast<int>(EDamageType::COLLISION_FROM_GAME_SCRIPT));
}

void Pawn::Heat(float amount, int value, bool force, IGSObject* source) {
  // A pawn riding this vehicle takes a tenth of the heat: 50 becomes 5.
  if (IsOfClass(GetVehicle(), "RailTrolley")) amount *= 0.1f;
  AnimActor::Heat(amount, value, force, source);
}

bool Pawn::CanBleedNow() const {
  if (!bCanBleed) return false;
  const auto* game = dynamic_cast<const BrimelGame*>(g_pGame);
  if (game && game->IsNoBleedingAfterDeath() && IsDestroyed()) {
    // With bleeding after death switched off, a destroyed pawn bleeds only while the clock still
    // shows its death time. The comparison is exact, so both sides have to be the same time
    // narrowed to float.
    return static_cast<float>(GetTime()) == m_fDeathTime;
  }
  return true;
}

// A destroyed pawn can still be hit while its physics type is not 0, for example as a ragdoll of
// type 2.
bool Pawn::IsHittable() const { return !(IsDestroyed() && GetWorkingPhysicsType() == 0); }

void Pawn::SetStepsNoise(int index, float value) {
  if (index >= 0 && index < kStepNoises) m_StepNoise[index] = value;
}

void Pawn::SetDamageMultiplier(int index, float value) {
  if (index >= 0 && index < kBodyParts) m_DamageMultipliers[index] = value;
}

// An index outside the body parts reads as the neutral 1, and the setter ignores such an index.
float Pawn::GetDamageMultiplier(int index) const {
  return index >= 0 && index < kBodyParts ? m_DamageMultipliers[index] : 1.0f;
}

// ---- delayed damage: the largest hit of a frame wins ----

void Pawn::QueueOFEDamage(float amount, float value, IGSObject* attacker, const vec3& position,
                          const vec3& direction, int element, int type) {
  // Hits of 30, 50 and 40 in one frame leave only the 50. An equal amount keeps the earlier hit,
  // and the negated comparison also turns away NaN.
  if (!(amount > m_PendingOFE.amount)) return;
  // The position is kept in the pawn's own space, so it follows the pawn if it moves before the
  // frame ends; ApplyOFEDamage converts it back.
  m_PendingOFE = SHit{amount, value, attacker, PointWorldToLocal(position), direction, element, type};
  // Earlier requests are withdrawn before the new one is posted, so several hits still lead to one
  // call.
  DisableCallMethod(&g_PawnApplyOFEDamageMethod);
  PawnRemoveFromFrameEnd(this, &g_PawnApplyOFEDamageMethod);
  PawnPostAtFrameEnd(this, &g_PawnApplyOFEDamageMethod);
}

void Pawn::ApplyOFEDamage() {
  // Copied and cleared before the damage is dealt, so a hit queued while this one is handled is
  // not measured against it.
  const SHit hit = m_PendingOFE;
  m_PendingOFE.amount = -1.0f;
  DisableCallMethod(&g_PawnApplyOFEDamageMethod);
  PawnRemoveFromFrameEnd(this, &g_PawnApplyOFEDamageMethod);
  // A negative amount means nothing is waiting. A hit with a zero direction or a zero local
  // position is dropped.
  if (hit.amount < 0.0f || IsZeroVector(hit.position) || IsZeroVector(hit.direction)) return;
  m_IncomingValue = hit.value;
  TakeDamage(hit.amount, hit.type, hit.attacker, PointLocalToWorld(hit.position), hit.direction, hit.element);
  // OnTakeDamage normally resets this; doing it again covers a TakeDamage that ends without
  // getting there.
  m_IncomingValue = 1.0f;
}

// ---- pushing ----

void Pawn::SetPush(const vec3& direction, float amount) {
  // A new push replaces the running one, and the amount is its duration in seconds.
  m_PushDirection = direction;
  m_fPushAmount = amount;
}

void Pawn::OnODEPostUpdate() {
  AnimActor::OnODEPostUpdate();
  ApplyPush(OdePhysicsBind()->GetStepTime());
}

void Pawn::ApplyPush(float seconds) {
  if (m_fPushAmount <= 0.0f) return;
  // Time is taken off first, and a started step pushes in full. With 0.05 left and steps of 0.02,
  // three steps push, and the third leaves the amount below zero.
  m_fPushAmount -= seconds;
  IOdePhysicsBind* bind = OdePhysicsBind();
  const int type = GetWorkingPhysicsType();
  if (type == 3) {
    vec3 v = m_PushDirection * seconds;
    // A heavier pawn gets a smaller push. Zero mass skips the division.
    if (bind->GetMass() != 0.0f) v = v * (1.0f / bind->GetMass());
    if (bind->HasBody(0)) bind->SetBodyVelocity(0, v - bind->GetBodyVelocity(0));
    return;
  }
  if (type == 2 && bind->GetBodyCount() > 0) {
    // The push is shared among the bodies: a step of 0.02 with 10 bodies adds 0.1 of the direction
    // to each. The count check above also keeps this from dividing by zero.
    const vec3 v = m_PushDirection * (seconds * 50.0f / static_cast<float>(bind->GetBodyCount()));
    bind->AddVelocityToAll(v);
  }
}

// Physics that is already running is left alone. Otherwise a living pawn goes through the hook and
// a dead one becomes a ragdoll, and the type is read again because either may have changed it.
int Pawn::Wake() {
  if (const int type = GetWorkingPhysicsType(); type != 0) return type;
  if (fHealth > 0.0f) {
    ReservedPawnHook2();
  } else {
    SetRagdollPhysics();
  }
  return GetWorkingPhysicsType();
}

// ---- death and ragdoll ----

void Pawn::LeaveVehicleOnDeath() {
  GameObject* car = GetVehicle();
  if (!car) return;
  auto* carBody = dynamic_cast<IControlObject*>(car);
  if (carBody && IsOfClass(car, "ODEVehicle") && carBody->HasPhysicsBind()) {
    // The body takes over the vehicle's speed so that it does not stop dead on leaving. This has
    // to happen while the vehicle is still linked.
    OdePhysicsBind()->SetBodyVelocity(0, carBody->OdePhysicsBind()->GetBodyVelocity(0));
  }
  ClearVehicle(car);
  DetachFromParent();  // keeps the world place
}

// Outside a network game the trace collision flag is left alone, because Die clears it according
// to the corpse delay.
void Pawn::ClearCorpseTraceFlags() {
  ClearFlag(kCorpseTraceFlag);
  if (IsNetGame()) ClearFlag(kTraceCollisionFlag);
}

void Pawn::Die() {
  if (IsDead()) return;
  MovieEnableUpdate(false);
  LeaveVehicleOnDeath();
  if (m_bRagdollOnDeath) {
    // The switch to ragdoll can wait for the end of the frame; m_bRagdollPending marks the time
    // between and is cleared when SetRagdollPhysics runs.
    if (m_bDeferRagdoll) {
      PawnPostAtFrameEnd(this, &g_PawnSetRagdollPhysicsMethod);
      m_bRagdollPending = true;
    } else {
      SetRagdollPhysics();
    }
  } else if (m_bPhysicsOffOnDeath) {
    ChangePhysicsType(0);
  } else {
    OdePhysicsBind()->SetVector(vec3());
  }
  if (m_bCorpseTraceOff) {
    ClearFlag(kCorpseTraceFlag);
    if (IsNetGame()) {
      ClearFlag(kTraceCollisionFlag);
    } else {
      const auto* game = dynamic_cast<const BrimelGame*>(g_pGame);
      const float delay = game ? game->GetCorpseTraceDelay() : 0.0f;
      // A delay of 0, also used when there is no BrimelGame, clears the flag now, a positive one
      // clears it later, and a negative one leaves it set.
      if (delay == 0.0f) {
        ClearFlag(kTraceCollisionFlag);
      } else if (delay > 0.0f) {
        CallMethodIn(&g_BrimelActorDisableTraceCollisionsMethod, delay);
      }
    }
  }
  AnimActor::Die();
  if (VardexSpy::IDataCollector* collector = VardexSpy::GetCollectorFor(VardexSpy::kEventDeath)) {
    VardexSpy::SEventDeath& event = VardexSpy::GetDeathEvent();
    event.Stamp(this);
    event.name = GetName();
    event.position = GetWorldPosition();
    VardexSpy::SendNow(*collector, event);
  }
}

void Pawn::SetRagdollPhysics() {
  m_bRagdollPending = false;
  IOdePhysicsBind* bind = OdePhysicsBind();
  for (int i = 0; i < 3; ++i) bind->SetSwitch(i, false);
  ClearCollFlags(kPawnCollisionBit);
  bind->SetState(0x20);
  // Measured before the reset and the change of physics type, then given to the new bodies below,
  // so the corpse keeps the pawn's motion.
  const vec3 velocity = GetAverageBodyVelocity();
  bind->SetBodyFlag(1, 0, true);
  bind->SetBodyFlag(2, 0, false);
  bind->Reset();

  const int lastType = m_LastHit.type;
  const bool blast = lastType == static_cast<int>(EDamageType::BLAST) ||
                     lastType == static_cast<int>(EDamageType::BLAST_SPECIAL);
  // Only a pawn with the default script gets the simple ragdoll after a blast; one with its own
  // script keeps it for every kind of death.
  const bool simple = blast && std::strcmp(m_sDeadPhysicsScript.c_str(), kDefaultRagdollScript) == 0;
  SetPhysicsType(2, simple ? kSimpleRagdollScript : m_sDeadPhysicsScript.c_str(), true);
  bind->EnableRagdoll(GetBoneElementNames());
  AddBodyVelocity(velocity);

  if (m_bRagdollFinalize) {
    SetPhysicsType(0, "", false);
    bind->SetBodyFlag(1, 0, false);
    bind->SetCollisionMask(IOdePhysicsBind::kAllCollisionBits & ~0x10u);
  }
  // Has to follow the block above, which assigns the whole mask and would bring the ragdoll bits
  // back.
  if (!m_CollisionsAmongRagdolls) bind->SetCollisionMask(bind->GetCollisionMask() & ~kRagdollCollisionBits);
  if (m_bCorpseTraceOff) ClearCorpseTraceFlags();
}

vec3 Pawn::GetAverageBodyVelocity() const {
  // Without a physics bind the velocity is zero. The cast is there because OdePhysicsBind is not
  // callable on a const pawn.
  return HasPhysicsBind() ? const_cast<Pawn*>(this)->OdePhysicsBind()->GetAverageVelocity() : vec3();
}

void Pawn::AddBodyVelocity(const vec3& velocity) { OdePhysicsBind()->AddVelocityToAll(velocity); }

// ---- save ----

void Pawn::Save(ISaveFile* file) {
  // The order and types of these writes are the file format, so a field added or moved here needs
  // the same change in Load.
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  AnimActor::Save(&chunk);
  ISGChunk* out = chunk.GetChunk();
  out->WriteBool(m_bRagdollOnDeath);
  SgSaveObjectRef(&chunk, dynamic_cast<ISaveGame*>(m_Seat));
  out->WriteBool(m_bSavedFlag);
  out->WriteByte(s_SharedSaveByte);
  out->WriteBool(m_bSeatShadow);
  out->WriteBool(m_bSeatFlagA);
  out->WriteBool(m_bSeatFlagB);
  out->WriteBool(m_bPlayerCollisionRestore);
  out->WriteBool(bCanBleed);
  out->WriteFloat(m_PendingOFE.amount);
  out->WriteFloat(m_PendingOFE.value);
  // An attacker that is not an ISaveGame is saved as a null reference.
  SgSaveObjectRef(&chunk, dynamic_cast<ISaveGame*>(m_PendingOFE.attacker));
  out->WriteVec3(m_PendingOFE.position);
  out->WriteVec3(m_PendingOFE.direction);
  out->WriteInt(m_PendingOFE.element);
  out->WriteInt(m_PendingOFE.type);
  out->WriteBool(bFriendlyFire);
  out->WriteFloat(m_fPushAmount);
  out->WriteVec3(m_PushDirection);
  out->WriteInt(kBodyParts);
  for (float multiplier : m_DamageMultipliers) out->WriteFloat(multiplier);
  out->WriteFloat(m_fSpecialMultiplier);
  out->WriteBool(m_bUseSpecialMultiplier);
  out->WriteBool(m_bSavedPhysicsEnabled);
  out->WriteBool(m_bSavedBodyFlag);
  out->WriteVec3(m_SavedScale);
  out->WriteBool(m_bRagdollPending);
}

void Pawn::Load(ISaveFile* file) {
  FileChunk chunk(SgOpenChunk(file));
  // A chunk with another id leaves the pawn untouched, its base class part included.
  if (chunk.GetID() != kSaveChunkId) return;
  AnimActor::Load(&chunk);
  ISGChunk* in = chunk.GetChunk();
  m_bRagdollOnDeath = in->ReadBool();
  m_Seat = dynamic_cast<IPawnSeat*>(SgLoadObjectRef(&chunk));
  m_bSavedFlag = in->ReadBool();
  s_SharedSaveByte = in->ReadByte();
  m_bSeatShadow = in->ReadBool();
  m_bSeatFlagA = in->ReadBool();
  m_bSeatFlagB = in->ReadBool();
  m_bPlayerCollisionRestore = in->ReadBool();
  bCanBleed = in->ReadBool();
  m_PendingOFE.amount = in->ReadFloat();
  m_PendingOFE.value = in->ReadFloat();
  ISaveGame* attacker = SgLoadObjectRef(&chunk);
  auto* attackerControl = dynamic_cast<IControlObject*>(attacker);
  // The loaded reference is a save interface, so the attacker is reached through IControlObject.
  // If that fails, the waiting hit stays but has no attacker.
  m_PendingOFE.attacker = attackerControl ? attackerControl->GetGSObject() : nullptr;
  m_PendingOFE.position = in->ReadVec3();
  m_PendingOFE.direction = in->ReadVec3();
  m_PendingOFE.element = in->ReadInt();
  m_PendingOFE.type = in->ReadInt();
  bFriendlyFire = in->ReadBool();
  m_fPushAmount = in->ReadFloat();
  m_PushDirection = in->ReadVec3();
  // Older saves may carry fewer parts; more than the body has are refused.
  SgReadFloatArray(&chunk, m_DamageMultipliers, kBodyParts);
  m_fSpecialMultiplier = in->ReadFloat();
  m_bUseSpecialMultiplier = in->ReadBool();
  m_bSavedPhysicsEnabled = in->ReadBool();
  m_bSavedBodyFlag = in->ReadBool();
  m_SavedScale = in->ReadVec3();
  m_bRagdollPending = in->ReadBool();
}

void Pawn::PostLoad() {
  if (ModelObject* box = GetCameraBox()) box->DeactivateOnModule();
  AnimActor::PostLoad();
}
