// A weapon in the hands and in the world: drawn, holstered, dropped, set
// on fire, dying, hidden for a respawn and shown again, replicated, and
// what it says of itself in the world dump.
#include <cstdio>
#include <string>

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Actors/PawnArmed.h"
#include "games/RoriRUR/Game/Weapons/Params/WpnAmmo.h"
#include "games/RoriRUR/Game/Weapons/Params/WpnAttack.h"
#include "games/RoriRUR/Game/Weapons/Params/WpnFX.h"
#include "games/RoriRUR/Game/Weapons/Params/WpnLogic.h"
#include "games/RoriRUR/Game/Weapons/Params/WpnVisual.h"
#include "games/RoriRUR/Game/Weapons/Weapon.h"
#include "platform/engine/level/level.h"
#include "platform/engine/physics/ode_physics_bind.h"

namespace {
constexpr int kHolderKindPlayerLike = 1;
constexpr int kStateLocal = 0;
constexpr int kStateModule = 1;
constexpr int kStateOther = 2;
constexpr uint32_t kLifecycleFrameHandlers = 0x2200000;
bool LifecycleInNetGame() { return g_pGame && g_pGame->IsNetGame(); }
}  // namespace

// ---- hands and holster ----------------------------------------------------------

void Weapon::PutAway(int side) {
  // Drawing and holstering both inflate the extents; PlaceInWorld restores them when the weapon
  // goes into the world.
  InflateExtents();
  InvObjectInst::PutAway(side);
  // Asked before inHand is cleared, so putting away a weapon already holstered is silent.
  if (inHand) {
    if (auto* visual = const_cast<WpnVisual*>(VisualComponent())) AttachSoundFromSet(visual->m_cSBPutAway, false);
  }
  inHand = false;
  lastAttackKind = false;
  lastAttackIndex = -1;
  UpdateAmmoSkin();
}

void Weapon::PullOut() {
  InflateExtents();
  InvObjectInst::PullOut();
  if (!inHand) {
    if (auto* visual = const_cast<WpnVisual*>(VisualComponent())) AttachSoundFromSet(visual->m_cSBPullOut, false);
  }
  inHand = true;
  UpdateAmmoSkin();
}

void Weapon::PlaceInWorld(bool enablePhysics) {
  RestoreExtents();
  PlayGroundPose();
  PutIntoWorld(enablePhysics);
  inHand = false;
  // DieOnFrameEnd schedules no removal for a weapon that has a holder, so one that died while
  // carried gets its removal here.
  if (IsDead()) ScheduleAnihilate();
  UpdateAmmoSkin();
}

void Weapon::SetHolder(ModelObject* pawn) {
  InvObjectInst::SetHolder(pawn);
  // Read from holder after the base call, not from the argument; controller, carrier and
  // instigator follow the holder together. With a null holder all three become null, and a holder
  // without an interface leaves that pointer null, which callers must test.
  controller = dynamic_cast<IWeaponController*>(holder);
  carrier = dynamic_cast<IWeaponHolder*>(holder);
  instigator = holder;
}

bool Weapon::TakeSpecial(IUsingActor* user, bool flag) {
  (void)flag;
  if (holder) return false;
  // The user must be a model object that also holds an inventory and accepts items now; failing
  // any one, nothing is taken.
  auto* pawn = dynamic_cast<ModelObject*>(user);
  auto* inventory = dynamic_cast<IInventoryHolder*>(user);
  if (!pawn || !inventory || !inventory->AcceptsItems()) return false;
  return TakeInto(pawn, -1, -1, true, false);
}

bool Weapon::TryAutoUse(ModelObject* pawn, int hand) {
  // Kept from before the base call, so that a touch by the pawn already carrying the weapon does
  // not count as a new pickup.
  const ModelObject* before = holder;
  if (!InvObjectInst::TryAutoUse(pawn, hand)) return false;
  // An armed pawn that takes a new weapon by touch draws it.
  if (pawn != before) {
    if (auto* armed = dynamic_cast<PawnArmed*>(pawn)) armed->SetLastAddedWeapon(this);
  }
  return true;
}

bool Weapon::IsAnimated() const {
  const IWpnVisualParams* visual = Visual();
  return visual && ControllerKind() == kHolderKindPlayerLike && visual->IsAnimated();
}

bool Weapon::IsUsableBy(IUsingActor* player) {
  (void)player;
  return !IsBurning() && !IsDead() && bActiveTrigger && !holder;
}

// ---- fire and death ---------------------------------------------------------------

void Weapon::StartBurning(int value, int emitterValue, int element) {
  // Dropped first, so the weapon has left the hands before the base class sets it alight.
  Drop(true);
  InvObjectInst::StartBurning(value, emitterValue, element);
}

void Weapon::Die() {
  // A second death, of a weapon already dead, goes straight to the base class and is not put off.
  if (IsDead()) {
    InvObjectInst::Die();
    StopPushSound();
    return;
  }
  // Death waits for the end of the frame's calls: a weapon dying in its
  // own attack must finish the attack first.
  DisableCallMethod(&g_WeaponDieOnFrameEndMethod);
  // The disabling above removes a call still pending, so several deaths in one frame run
  // DieOnFrameEnd once.
  CallMethodIn(&g_WeaponDieOnFrameEndMethod, 0.0f);
}

void Weapon::DieOnFrameEnd() {
  const WpnVisual* visual = VisualComponent();
  PlayDeathFX(visual ? visual->GetDamageFX() : nullptr);
  // Bypasses InvObjectInst::Die; what becomes of the weapon is decided by the lines below.
  ActorSinglePhysics::Die();
  StopPushSound();
  if (!holder) {
    ScheduleAnihilate();
    return;
  }
  // A holstered weapon is dropped whatever its logic says; one in hand stays there, dead, when
  // m_bThrowAwayOnDie is off.
  if (!inHand || ThrowsAwayOnDie()) Drop(true);
}

void Weapon::ScheduleAnihilate() {
  // Cancelling first restarts the delay, so scheduling twice leaves one removal, timed from the
  // later call.
  DisableCallMethod(&g_InvObjectAnihilateMethod);
  CallMethodIn(&g_InvObjectAnihilateMethod, GetAnihilateDelay());
}

void Weapon::PlayDeathFX(WpnParam* damageFX) {
  auto* fx = dynamic_cast<WpnFXDamage*>(damageFX);
  if (!fx) return;
  AttachSoundFromSet(fx->m_cSBDamage, false);
}

bool Weapon::ThrowsAwayOnDie() const {
  const auto* logic = dynamic_cast<const WpnLogic*>(GetLogicComponent());
  return !logic || logic->m_bThrowAwayOnDie;
}

int Weapon::GetControllerKindState() const {
  if (!controller || controller->GetWeaponControllerKind() != kHolderKindPlayerLike) return kStateOther;
  if (LifecycleInNetGame()) return controller->IsLocalKindState() ? kStateLocal : kStateOther;
  // The race's module keeps every player-like controller in the local state.
  return module ? kStateLocal : kStateModule;
}

void Weapon::ReportShot(const vec3& start, const vec3& end) {
  // The same segment reported twice in a row stays one report; after CompleteShotReport the same
  // segment counts as new.
  if (shotReportPending && shotReportStart == start && shotReportEnd == end) return;
  const int shooter = controller ? controller->GetShotReportId() : 0;
  // Without a controller, or with one that gives 0, an earlier report is left as it was.
  if (shooter == 0) return;
  shotReportStart = start;
  shotReportEnd = end;
  shotReportPending = true;
}

void Weapon::CompleteShotReport() { shotReportPending = false; }

// ---- respawn ----------------------------------------------------------------------

void Weapon::HideForRespawn() {
  InvObjectInst::HideForRespawn();
  attackTimer = 0.0f;
  lastAttackKind = false;
  lastAttackIndex = -1;
  // These pointers must go with the holder, so the hidden weapon does not call into a pawn it no
  // longer belongs to.
  controller = nullptr;
  carrier = nullptr;
  instigator = nullptr;
  inHand = false;
  rotateElement = -2;
  barrelElement = -2;
  // A zero position is what OnReplicateResolve takes for nothing to apply.
  m_ReplicatedPos = vec3();
  m_ReplicatedRotation = vec4();
  m_ReplicatedLinearVel = vec3();
  lastAttackTime = -1000.0f;
  // A death or removal still pending would otherwise strike the weapon after it is shown again.
  DisableCallMethod(&g_WeaponDieOnFrameEndMethod);
  DisableCallMethod(&g_InvObjectAnihilateMethod);
}

void Weapon::ShowAfterRespawn() {
  DeleteAttachedFXes();
  FindModule();
  ApplyMesh();
  CopyComponentParameters();
  SaveExtents();
  InvObjectInst::ShowAfterRespawn();
  ApplyLogicCollision();
  UpdateDisplayName();
  ApplyAnimProperties();
}

// ---- engine -----------------------------------------------------------------------

void Weapon::OnActivateOnModule() {
  InvObjectInst::OnActivateOnModule();
  RegisterFrameHandler(kLifecycleFrameHandlers);
}

void Weapon::OnDestroy() {
  if (!IsLevelShutdown()) DeleteMuzzleLight();
  InvObjectInst::OnDestroy();
}

void Weapon::OnReplicatePrepare() {
  InvObjectInst::OnReplicatePrepare();
  m_ReplicatedPos = GetWorldPosition();
  m_ReplicatedRotation = GetWorldMatrix().ToQuaternion();
  // Without a physics bind or a body 0 the velocity is recorded as zero.
  const IOdePhysicsBind* bind = HasPhysicsBind() ? OdePhysicsBind() : nullptr;
  m_ReplicatedLinearVel = bind && bind->HasBody(0) ? bind->GetBodyVelocity(0) : vec3();
}

void Weapon::OnReplicateResolve() {
  // Native replication carries a lying weapon; a weapon that replicates
  // itself takes the server's place here.
  if (!IsPositionNativeReplicationEnabled() && !holder && m_ReplicatedPos != vec3()) {
    SetWorldPosition(m_ReplicatedPos);
  }
  InvObjectInst::OnReplicateResolve();
}

void Weapon::GetResourcesUsed(qrv::vector<qrv::string>& resources) const {
  InvObjectInst::GetResourcesUsed(resources);
  if (const WpnParam* visual = GetVisualComponent()) visual->GetResourcesUsed(resources);
  if (const WpnParam* logic = GetLogicComponent()) logic->GetResourcesUsed(resources);
  // The bound is inclusive, and each index is asked for both the primary and the alternative
  // attack; empty slots answer null and are passed over.
  for (int index = 0; index <= kLastAttackIndex; ++index) {
    for (bool alternative : {false, true}) {
      if (const WpnAttack* attack = GetAttack(alternative, index)) attack->GetResourcesUsed(resources);
    }
  }
  for (int index = 0; index < GetAmmoSlotCount(); ++index) {
    if (const WpnAmmo* ammo = GetAmmoComponent(index)) ammo->GetResourcesUsed(resources);
  }
}

void Weapon::DescribeState(std::string& out) {
  const char* where = "world";
  if (holder) {
    const auto* armed = dynamic_cast<const PawnArmed*>(holder);
    // A holder that is no PawnArmed gives -1, and for a drawn weapon everything but 1 prints as
    // hand0.
    const int hand = armed ? armed->GetHandOfWeapon(this) : -1;
    where = !inHand ? "hidden" : (hand == 1 ? "hand1" : "hand0");
  }
  const char* holderName = holder ? holder->GetName() : "none";
  char text[256];
  // snprintf cuts the text at 255 characters and still ends it, so long names shorten the line
  // instead of overrunning the buffer.
  std::snprintf(text, sizeof text, "%s def=%s holder=%s ammo=%d/%d timer=%.3f", where,
                definition ? GetWeaponName().c_str() : "defaults", holderName, GetTotalAmmo(), GetTotalMaxAmmo(),
                static_cast<double>(attackTimer));
  out += text;
  if (hitEffects.hits > 0 || hitEffects.blasts > 0) {
    std::snprintf(text, sizeof text, " hits=%d last=%d at=(%.0f,%.0f,%.0f) sounds=%d fx=%d blasts=%d", hitEffects.hits,
                  hitEffects.lastType, static_cast<double>(hitEffects.lastPosition.x),
                  static_cast<double>(hitEffects.lastPosition.y), static_cast<double>(hitEffects.lastPosition.z),
                  hitEffects.sounds, hitEffects.effects, hitEffects.blasts);
    out += text;
  }
}
