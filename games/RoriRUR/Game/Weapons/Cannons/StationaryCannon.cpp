#include "games/RoriRUR/Game/Weapons/Cannons/StationaryCannon.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "games/GameEngine/ClassRegistration.h"
#include "games/GameEngine/KelvoScriptManager.h"
#include "games/RoriRUR/Game/Actors/Pawn.h"
#include "games/RoriRUR/Game/Actors/PawnInventory.h"
#include "games/RoriRUR/Game/Modules/BrimelModule.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "games/RoriRUR/Game/Save/SgController.h"
#include "games/RoriRUR/Game/Weapons/Cannons/CannonController.h"
#include "games/RoriRUR/Game/Weapons/Cannons/CannonMath.h"
#include "platform/engine/core/rtti.h"
#include "platform/engine/core/rtti_field.h"
#include "platform/engine/net/net_session.h"
#include "platform/engine/save/save_chunks.h"

CRTTIGameScript<StationaryCannon> StationaryCannon::s_RTTI("StationaryCannon", StationaryCannon::kClassId,
                                                           &StationaryCannon::RegisterFields, &BrimelActor::s_RTTI);
CRTTIGameScript<GatlingBig> GatlingBig::s_RTTI("GatlingBig", GatlingBig::kClassId, &NoRTTIFields,
                                               &StationaryCannon::s_RTTI);
CRTTIGameScript<GatlingSmall> GatlingSmall::s_RTTI("GatlingSmall", GatlingSmall::kClassId, &NoRTTIFields,
                                                   &StationaryCannon::s_RTTI);
CRTTIGameScript<GatlingBigOnWagon> GatlingBigOnWagon::s_RTTI("GatlingBigOnWagon", GatlingBigOnWagon::kClassId,
                                                             &GatlingBigOnWagon::RegisterFields,
                                                             &StationaryCannon::s_RTTI);

const CRTTIVoidMethod g_StationaryCannonDetachFXes(
    &StationaryCannon::s_RTTI, "DetachFXes", &ScriptMethod<StationaryCannon, &StationaryCannon::DetachFXes>);
const CRTTIVoidMethod g_StationaryCannonAdjustCannonPosition(
    &StationaryCannon::s_RTTI, "AdjustCannonPosition",
    &ScriptMethod<StationaryCannon, &StationaryCannon::AdjustCannonPosition>);
const CRTTIVoidMethod g_StationaryCannonStartAutomatic(
    &StationaryCannon::s_RTTI, "StartAutomatic", &ScriptMethod<StationaryCannon, &StationaryCannon::StartOwnAutomatic>);

float StationaryCannon::s_BarrelSpinAcceleration = 1550.0f;
float StationaryCannon::s_MaxBarrelSpinSpeed = 1080.0f;

void StationaryCannon::RegisterFields() {
  RTTIFields<StationaryCannon> f(s_RTTI);
  f.Interface(ISeatVehicle::s_RTTI);
  f.Interface(IGetInOutVehicle::s_RTTI);
  f.Interface(ipar_ForcedStationaryCannonTarget::s_RTTI);
  f.Interface(IStationaryCannon::s_RTTI);
  const char* edit = "f:EDIT;e:EDIT;c:StationaryCannon;";
  const char* check = "f:EDIT;e:CHECKBOX;c:StationaryCannon;";
  f.Value<CRTTIFieldInt>(&StationaryCannon::nRoundShots, "nRoundShots", edit);
  f.Value<CRTTIFieldFloat>(&StationaryCannon::fRateOfFire, "fRateOfFire", edit);
  f.Value<CRTTIFieldFloat>(&StationaryCannon::fLongDelay, "fLongDelay", edit);
  f.Value<CRTTIFieldFloat>(&StationaryCannon::fFireRange, "fFireRange", edit);
  f.Value<CRTTIFieldFloat>(&StationaryCannon::fFireDamage, "fFireDamage", edit);
  f.Value<CRTTIFieldFloat>(&StationaryCannon::fMaxHAngle, "fMaxHAngle", edit);
  f.Value<CRTTIFieldFloat>(&StationaryCannon::fMinVAngle, "fMinVAngle", edit);
  f.Value<CRTTIFieldFloat>(&StationaryCannon::fMaxVAngle, "fMaxVAngle", edit);
  f.Value<CRTTIFieldFloat>(&StationaryCannon::m_fShootVisibleDelay, "m_fShootVisibleDelay", edit);
  f.Value<CRTTIFieldBool>(&StationaryCannon::m_bIsCameraCannon, "m_bIsCameraCannon", check)
      .Compress<bool>(4, false, true, 2, "bool");
  f.Value<CRTTIFieldBool>(&StationaryCannon::m_CanUnmountBarrel, "m_CanUnmountBarrel", check)
      .Compress<bool>(4, false, true, 2, "bool");
  f.String<qrv::string, &StationaryCannon::m_UnmountWeaponClass>(
      "m_UnmountWeaponClass", "f:EDIT;e:EDIT;c:StationaryCannon;d:Weapon class to create after unmount;");
  f.Value<CRTTIFieldFloat>(&StationaryCannon::fProlongedFireTime, "fProlongedFireTime",
                           "f:EDIT;e:EDIT;c:StationaryCannon;d:additional time of firing when controller can't aim "
                           "at target properly;");
  f.Pointer<IGSObject>(&StationaryCannon::repl_NetOccupant, Pawn::s_RTTI, "repl_NetOccupant", "f:S_REPLICATE;")
      .Compress<int>(1, -1, 1000, 0, "int");
  f.Value<CRTTIFieldInt>(&StationaryCannon::repl_AmmoCount, "repl_AmmoCount",
                         "f:S_NOTOWNER_REPLICATE|C_OWNER_REPLICATE;");
  f.Value<CRTTIFieldBool>(&StationaryCannon::m_ReloadingOff, "m_ReloadingOff",
                          "f:EDIT;e:CHECKBOX;c:StationaryCannon;d:Turns off the reloading delay;")
      .Compress<bool>(4, false, true, 2, "bool");
}

void GatlingBigOnWagon::RegisterFields() {
  RTTIFields<GatlingBigOnWagon> f(s_RTTI);
  f.Pointer<IGSObject>(&GatlingBigOnWagon::m_Wagon, GameObject::s_RTTI, "m_Wagon",
                       "f:EDIT;e:BROWSE_OBJECT|CONTEXT;c:GatlingBigOnWagon;")
      .Compress<int>(1, -1, 1000, 0, "int");
}

namespace stationary_cannon {
constexpr uint32_t kFrameHandlers = 0x2200000;
constexpr uint32_t kCannonControlFlags = 0x400B8028;
constexpr uint32_t kClearedControlFlags = 0x2044;
constexpr int kTraceCollType = 5;
constexpr int kCollType = 1;
constexpr int kBlastDamage = 3;
constexpr float kRaisedThreshold = 100000.0f;
constexpr int kAmmoSlack = 25;
constexpr int kNetAuthority = 4;
const char* const kBigBarrel[] = {"Gatling", "Drumm", "Trigger", "Barrels"};
const char* const kSmallBarrel[] = {"drotvert", "drotbarrel", "bone_handgrip", "bone_magazine", "gatling_small"};

bool Loading() { return SgController::GetInstance().GetState() == SgController::kLoading; }
bool NetGame() { return engine::Network().IsNetGame(); }
}  // namespace stationary_cannon

StationaryCannon::StationaryCannon() {
  fHealth = 500.0f;
  fDamageThreshold = 100.0f;
  m_ControllerClass = &CannonController::s_RTTI;
  m_BarrelParts = stationary_cannon::kBigBarrel;
  m_BarrelPartCount = 4;
  m_sMeshName = qrv::string("gatling.msh");
}

StationaryCannon::~StationaryCannon() = default;

GatlingBig::GatlingBig() {
  m_GunnerElement = "dgunnerpos1";
  m_SpinAxis = vec3(1.0f, 0.0f, 0.0f);
  m_ModelCount = 10;
  m_CanUnmountBarrel = false;
  m_ActiveVisibleElementsParam = qrv::string("drotbarrel,50,;drotdrumm,50,A;lhanddummy,50,A");
}

GatlingSmall::GatlingSmall() {
  m_GunnerElement = "dgunnerpos1";
  m_SpinAxis = vec3(1.0f, 0.0f, 0.0f);
  m_ModelCount = 6;
  m_CanUnmountBarrel = true;
  fRateOfFire = 400.0f;
  m_BarrelParts = stationary_cannon::kSmallBarrel;
  m_BarrelPartCount = 5;
  m_ActiveVisibleElementsParam = qrv::string("drotbarrel,50,;bone_magazine,50,A;lhanddummy,50,A");
}

GatlingBigOnWagon::GatlingBigOnWagon() {
  m_GunnerElement = "dgunnerpos1";
  m_SpinAxis = vec3(1.0f, 0.0f, 0.0f);
  m_ModelCount = 10;
  m_CanUnmountBarrel = false;
  m_ControllerClass = &CannonControllerOnWagon::s_RTTI;
  m_ActiveVisibleElementsParam = qrv::string("drotbarrel,50,;drotdrumm,50,A;lhanddummy,50,A");
}

CannonController* StationaryCannon::GetCannonController() const { return dynamic_cast<CannonController*>(m_Controller); }

// ---- creation ----

void StationaryCannon::OnCreate() {
  BrimelActor::OnCreate();
  SetGSOFlags(1);
  if (stationary_cannon::NetGame()) ClearGSOFlags(1);
  ActivateOnModule();
  // The barrel spins in every frame's post-update, whenever the module took
  // the cannon on.
  RegisterFrameHandler(stationary_cannon::kFrameHandlers);
  // A loaded cannon gets its own controller back from the save.
  if (!stationary_cannon::Loading()) CreateController();
  BuildSeat();
  SetTraceCollType(stationary_cannon::kTraceCollType);
  SetCollType(stationary_cannon::kCollType);
  SetFlag(stationary_cannon::kCannonControlFlags);
  ClearFlag(stationary_cannon::kClearedControlFlags);
  ResolveBarrelElement();
  fDamageThreshold = stationary_cannon::kRaisedThreshold;
  SetMarks(SaveMarks::kSaveable);
}

void StationaryCannon::OnActivateOnModule() {
  BrimelActor::OnActivateOnModule();
  RegisterFrameHandler(stationary_cannon::kFrameHandlers);
}

void StationaryCannon::DisableOccupantCollisions() {
  if (m_SeatOccupant) m_SeatOccupant->ClearFlag(1);
}

void StationaryCannon::EnableOccupantCollisions() {
  if (m_SeatOccupant) m_SeatOccupant->SetFlag(1);
}

void StationaryCannon::BuildSeat() {
  DeleteSeat();
  m_GunnerElementId = m_GunnerElement.empty() ? -1 : GetElementID(m_GunnerElement.c_str());
  // Without its gunner's place the gun is only ever mounted by scripts.
  m_HasSeat = m_GunnerElementId >= 0;
}

// A gun nobody mans fights for the side the level gave the gun itself.
void StationaryCannon::StartOwnAutomatic() {
  if (m_Controller && !m_Operator) m_Controller->StartAutomatic(GetConflictSide());
}

void StationaryCannon::AdjustCannonPosition() {
  if (CannonController* controller = GetCannonController()) controller->AdjustCannonPosition();
}

void StationaryCannon::CreateController() {
  CRTTI* record = m_ControllerClass ? m_ControllerClass : &CannonController::s_RTTI;
  const std::string name = std::string("Controller_of_") + GetName();
  auto* created = dynamic_cast<CannonController*>(CreateObject(record, true, name.c_str()));
  m_Controller = created;
  if (!m_Controller) return;
  Guard(created);
  m_Controller->SetCannon(this);
  m_Controller->SetPlayerTurnSpeedH(200.0f);
  m_Controller->SetPlayerTurnSpeedV(1000.0f);
  m_Controller->SetFireParams(nRoundShots, fRateOfFire, fLongDelay, fFireRange, fFireDamage);
  m_Controller->SetAimValues(2.0f, 0.0f);
  m_Controller->SetConeAngle(fMaxHAngle);
  m_Controller->SetMaxHAngle(fMaxHAngle);
  m_Controller->SetMinVAngle(fMinVAngle);
  m_Controller->SetMaxVAngle(fMaxVAngle);
  m_Controller->SetShootVisibleDelay(m_fShootVisibleDelay);
  m_Enabled = m_Controller->IsEnabled();
  if (!IsActiveOnModule()) m_Controller->SetEnabled(false);
}

void StationaryCannon::SetControllerFlag(bool flag) {
  if (m_Controller) m_Controller->SetControllerFlag(flag);
}

void StationaryCannon::SetFireParams(int shots, float rate, float longDelay, float range, float damage) {
  if (m_Controller) m_Controller->SetFireParams(shots, rate, longDelay, range, damage);
}

void StationaryCannon::ResolveBarrelElement() {
  m_BarrelElementId = GetElementID(m_BarrelElement.c_str());
}

void StationaryCannon::OnDestroy() {
  StopSpinSound();
  BrimelActor::OnDestroy();
}

// The live object is cast, never the kept pointer: that one may be gone.
void StationaryCannon::OnGuardedObjectDestroy(IGSObject* object) {
  if (object) {
    auto* pawn = dynamic_cast<Pawn*>(object);
    if (pawn && m_Operator == pawn) m_Operator = nullptr;
    if (pawn && m_SeatOccupant == pawn) m_SeatOccupant = nullptr;
    if (m_ForcedTarget && m_ForcedTarget == dynamic_cast<Actor*>(object)) m_ForcedTarget = nullptr;
    if (m_Controller && m_Controller == dynamic_cast<ICannonController*>(object)) m_Controller = nullptr;
  }
  BrimelActor::OnGuardedObjectDestroy(object);
}

void StationaryCannon::Guard(IGSObject* object) {
  if (object && GetScriptManager()) GetScriptManager()->AddGuardedPair(object, this);
}

// ---- the frame ----

void StationaryCannon::OnFrame() {
  BrimelActor::OnFrame();
  if (stationary_cannon::NetGame() && !GetNetIsOwner()) SyncAmmoFromReplication();
}

void StationaryCannon::OnPostUpdate() {
  BrimelActor::OnPostUpdate();
  UpdateBarrelSpin();
}

// ---- barrel spin ----

void StationaryCannon::StartBarrelSpin(int value) {
  m_SpinAcceleration = s_BarrelSpinAcceleration;
  m_SpinningUp = true;
  m_SpinParameter = value;
  m_LastSpinTime = static_cast<float>(GetTime());
  if (m_SpinSoundHandle == 0 && !m_SpinSound.empty())
    m_SpinSoundHandle = AttachSoundLooping((m_SpinSound + ".wav").c_str(), true, 1.0f, 2000.0f, vec3(), 1.0f, 0);
}

void StationaryCannon::StopBarrelSpin() {
  m_SpinningUp = false;
  m_SpinAcceleration = -s_BarrelSpinAcceleration;
}

void StationaryCannon::UpdateBarrelSpin() {
  OnSpinSpeed(m_SpinSpeed);
  const float now = static_cast<float>(GetTime());
  const float elapsed = std::max(0.0f, now - m_LastSpinTime);
  m_LastSpinTime = now;
  if (m_SpinAcceleration == 0.0f || m_BarrelElementId < 0) return;
  m_SpinSpeed += elapsed * m_SpinAcceleration;
  // A barrel still standing in the frame it was started has not fallen to rest.
  if (m_SpinSpeed <= 0.0f && m_SpinAcceleration < 0.0f) {
    m_SpinSpeed = 0.0f;
    m_SpinAcceleration = 0.0f;
    StopSpinSound();
  }
  if (m_SpinSpeed > s_MaxBarrelSpinSpeed) {
    m_SpinSpeed = s_MaxBarrelSpinSpeed;
    if (!m_SpinningUp) {
      m_SpinningUp = true;
      m_SpinAcceleration = s_BarrelSpinAcceleration;
    }
  }
  m_SpinAngle = std::fmod(m_SpinAngle + elapsed * m_SpinSpeed, 360.0f);
  // The controller poses the barrel on its turned mount; without one it
  // turns where it hangs.
  if (!GetCannonController()) {
    SetElementLocalMatrix(m_BarrelElementId,
                          cannon_math::RotateFrame(cannon_math::RestFrame(this, m_BarrelElementId),
                                                   cannon_math::RestPivot(this, m_BarrelElementId), m_SpinAxis,
                                                   m_SpinAngle));
  }
}

void StationaryCannon::StopSpinSound() {
  if (m_SpinSoundHandle != 0) DetachSound(m_SpinSoundHandle);
  m_SpinSoundHandle = 0;
}

// ---- aim frame ----

void StationaryCannon::GetAimFrame(vec3& back, vec3& up, vec3& right) const {
  const int element = GetElementID("drotvert");
  if (element < 0) {
    back = vec3(0.0f, 0.0f, -1.0f), up = vec3(0.0f, 1.0f, 0.0f), right = vec3(-1.0f, 0.0f, 0.0f);
    return;
  }
  const mtx43 m = GetElementWorldMatrix(element);
  back = m.GetRow(0) * -1.0f;
  up = m.GetRow(1);
  right = m.GetRow(2) * -1.0f;
}

vec3 StationaryCannon::GetPivotPosition() const {
  const int element = GetElementID("drotvert");
  if (element >= 0) return GetElementWorldPos(element);
  CannonController* controller = GetCannonController();
  return controller ? controller->GetVerticalPivotPosition() : GetWorldPosition();
}

// ---- use ----

bool StationaryCannon::HandleUse(IUsingActor* player, int type, bool queryOnly) {
  auto* pawn = dynamic_cast<Pawn*>(player);
  switch (type) {
    case kUseGetIn:
      if (m_BarrelUnmounted) return false;
      if (!queryOnly) GetInPawn(pawn);
      return true;
    case kUseGetOut:
      if (!queryOnly) GetOutPawn(pawn);
      return true;
    case kUseRemount:
      if (!m_BarrelUnmounted) return false;
      if (!queryOnly) RemountBarrel(player);
      return true;
    case kUseUnmount:
      if (stationary_cannon::NetGame() || m_BarrelUnmounted || !m_CanUnmountBarrel) return false;
      if (!queryOnly) {
        GetOutPawn(pawn);
        UnmountBarrel(player);
      }
      return true;
    default:
      return BrimelActor::HandleUse(player, type, queryOnly);
  }
}

bool GatlingSmall::HandleUse(IUsingActor* player, int type, bool queryOnly) {
  // The barrel stays on in a network game: no machine would agree on who carries it.
  if (type == kUseUnmount && stationary_cannon::NetGame()) return false;
  return StationaryCannon::HandleUse(player, type, queryOnly);
}

bool StationaryCannon::IsUsableBy(IUsingActor* player) {
  (void)player;
  if (m_BarrelUnmounted || m_bIsCameraCannon) return false;
  return !m_SeatOccupant && !m_Occupied;
}

void StationaryCannon::UnmountBarrel(IUsingActor* user) {
  m_BarrelUnmounted = true;
  for (int i = 0; i < m_BarrelPartCount; ++i) HideMeshElement(m_BarrelParts[i], true);
  auto* holder = dynamic_cast<PawnInventory*>(user);
  CRTTI* record = m_UnmountWeaponClass.empty() ? nullptr : engine::rtti::FindClassByName(m_UnmountWeaponClass.c_str());
  if (!holder || !record) return;
  auto* weapon = dynamic_cast<InvObject*>(CreateObject(record, true, ""));
  if (weapon && !holder->AddItem(weapon, -1, false)) weapon->DeleteThis();
}

void GatlingSmall::UnmountBarrel(IUsingActor* user) {
  StationaryCannon::UnmountBarrel(user);
  auto* module = dynamic_cast<BrimelModule*>(GetLevel());
  if (module && module->GetHintText() == "&Hint_GatlingUnmount&") module->ClearHint();
}

void StationaryCannon::RemountBarrel(IUsingActor* user) {
  (void)user;
  m_BarrelUnmounted = false;
  for (int i = 0; i < m_BarrelPartCount; ++i) HideMeshElement(m_BarrelParts[i], false);
}

void GatlingSmall::RemountBarrel(IUsingActor* user) { StationaryCannon::RemountBarrel(user); }

// ---- the seat ----

void StationaryCannon::GetInPawn(Pawn* pawn) {
  if (!pawn || IsSeatTaken()) return;
  m_SeatOccupant = pawn;
  Guard(pawn);
  if (m_GunnerElementId >= 0) pawn->SetWorldPosition(GetElementWorldPos(m_GunnerElementId));
  OnPawnSeated(pawn);
}

void StationaryCannon::GetOutPawn(Pawn* pawn) {
  if (!pawn || pawn != m_SeatOccupant) return;
  m_SeatOccupant = nullptr;
  OnPawnLeftSeat(pawn);
}

void StationaryCannon::OnPawnSeated(Pawn* pawn) {
  static CRTTI* const ai = engine::rtti::FindClassByName("NewAI");
  if (ai && pawn->GetRTTI()->FromClass(ai)) MountAI(pawn);
  if (pawn == m_Operator) cConflictSide = static_cast<EConflictSide>(pawn->GetConflictSide());
}

void StationaryCannon::OnPawnLeftSeat(Pawn* pawn) {
  if (pawn == m_Operator) DismountAI();
  cConflictSide = EConflictSide::_NEUTRAL;
}

void StationaryCannon::MountAI(Pawn* pawn) {
  m_Occupied = true;
  m_Operator = pawn;
  if (m_Controller) m_Controller->MountAI(pawn);
  if (pawn) pawn->OnMannedGun(true);
}

void StationaryCannon::DismountAI() {
  if (m_Controller) m_Controller->DismountAI();
  Pawn* gunner = m_Operator;
  m_Occupied = false;
  m_Operator = nullptr;
  if (gunner) gunner->OnMannedGun(false);
}

bool StationaryCannon::SetOperator(Pawn* pawn) {
  if (!pawn || m_Operator) return false;
  m_Occupied = true;
  m_Operator = pawn;
  Guard(pawn);
  if (m_Controller) m_Controller->MountAI(pawn);
  return true;
}

int StationaryCannon::FindOperatorElement() const {
  return m_GunnerElement.empty() ? -1 : GetElementID(m_GunnerElement.c_str());
}

int StationaryCannon::FindGripElement(bool left) const {
  const std::string& name = left ? m_LeftHandElement : m_RightHandElement;
  return name.empty() ? -1 : GetElementID(name.c_str());
}

vec3 StationaryCannon::GetOperatorFacing() const {
  // The operator sits behind the turntable, so he looks across its pivot
  // along the barrel whichever way the model's axes run; without his place
  // the turntable's back axis, turned round, is taken.
  const int turn = GetElementID(kTurnElement);
  const int seat = FindOperatorElement();
  vec3 facing = GetForwardVector();
  if (turn >= 0 && seat >= 0)
    facing = GetElementWorldPos(turn) - GetElementWorldPos(seat);
  else if (turn >= 0)
    facing = GetElementWorldMatrix(turn).GetRow(2) * -1.0f;
  facing.y = 0.0f;
  if (facing.Normalize() <= 0.0f) return GetForwardVector();
  return facing;
}

void StationaryCannon::StopOperating() {
  if (m_Controller) m_Controller->DismountAI();
  m_Occupied = false;
  m_Operator = nullptr;
}

void StationaryCannon::MountPlayer(Pawn* pawn) { GetInPawn(pawn); }
void StationaryCannon::DismountPlayer() { GetOutPawn(m_SeatOccupant); }

bool StationaryCannon::IsSeated(IGSObject* being) const {
  return being && being == dynamic_cast<const IGSObject*>(m_SeatOccupant);
}

void StationaryCannon::GetIn(Actor* actor) { GetInPawn(dynamic_cast<Pawn*>(actor)); }
void StationaryCannon::GetOut(Actor* actor) { GetOutPawn(dynamic_cast<Pawn*>(actor)); }
Actor* StationaryCannon::GetOccupant() const { return m_Operator; }

void StationaryCannon::SetForcedTarget(Actor* target, bool forceShoot) {
  m_ForcedTarget = target;
  m_ForceShoot = forceShoot;
  Guard(dynamic_cast<IGSObject*>(target));
}

// ---- damage and death ----

void StationaryCannon::KillOperator(const vec3& point, const vec3& direction) {
  Pawn* pawn = m_Operator;
  if (!pawn) return;
  pawn->OnThrownFromSeat(point, direction);
  pawn->OnTakeDamage(pawn->fHealth, stationary_cannon::kBlastDamage, this, point, direction, -1);
  GetOutPawn(pawn);
  if (m_Operator == pawn) DismountAI();
}

void StationaryCannon::Die() {
  vec3 direction = GetForwardVector() * -1.0f;
  direction.y += 0.2f;
  const vec3 point = GetWorldPosition() + vec3(0.0f, 100.0f, 0.0f);
  if (m_Operator) KillOperator(point, direction);
  else if (m_Occupied) DismountAI();
  BrimelActor::Die();
  PlaySound3DAt("Data/Sounds/Weapon/GrenadeExplosion.wav", false, 1.0f, 5000.0f, vec3(), 1.0f);
  DeactivateOnModule();
  EnableRendering(false);
  if (m_Controller) m_Controller->Die();
  StopSpinSound();
  CallMethodIn(&g_StationaryCannonDetachFXes, 10.0f);
}

void StationaryCannon::DetachFXes() { DeleteAttachedFXes(); }

// ---- appear, enable ----

void StationaryCannon::Disappear(IGSObject* reference) {
  BrimelActor::Disappear(reference);
  if (m_Controller) m_Controller->SetEnabled(false);
}

void StationaryCannon::Appear(IGSObject* reference) {
  BrimelActor::Appear(reference);
  if (m_Controller) m_Controller->SetEnabled(m_Enabled);
}

void StationaryCannon::Enable() {
  if (m_Controller && IsActiveOnModule()) m_Controller->SetEnabled(true);
  m_Enabled = true;
}

void StationaryCannon::Disable() {
  if (m_Controller) m_Controller->SetEnabled(false);
  m_Enabled = false;
}

// ---- network ----

void StationaryCannon::OnReplicatePrepare() {
  BrimelActor::OnReplicatePrepare();
  if (engine::Network().IsServer()) {
    repl_NetOccupant = m_SeatOccupant;
    if (m_SeatOccupant) ChangeNetOwner(m_SeatOccupant->GetNetOwner());
  }
  if (GetNetIsOwner() && m_Controller) repl_AmmoCount = m_Controller->GetAmmoCount();
}

void StationaryCannon::OnReplicateResolve() {
  BrimelActor::OnReplicateResolve();
  auto* wanted = dynamic_cast<Pawn*>(repl_NetOccupant);
  if (wanted == m_SeatOccupant) return;
  if (m_SeatOccupant) GetOutPawn(m_SeatOccupant);
  if (wanted) GetInPawn(wanted);
}

void StationaryCannon::SyncAmmoFromReplication() {
  if (!m_Controller || repl_AmmoCount < 0) return;
  const int local = m_Controller->GetAmmoCount();
  if (m_FirstAmmoSync) {
    m_FirstAmmoSync = false;
    m_Controller->SetAmmoCount(repl_AmmoCount);
    return;
  }
  if (local != repl_AmmoCount && m_Controller->IsReadyToFire()) {
    // A count far off the local one is a replicated value from before the
    // gun's last rounds; only a close rise or a drop by a whole drum is taken.
    const int rise = repl_AmmoCount - local;
    if ((rise > 0 && rise < stationary_cannon::kAmmoSlack) || (-rise > stationary_cannon::kAmmoSlack))
      m_Controller->SetAmmoCount(repl_AmmoCount);
    return;
  }
  if (local <= 0 && repl_AmmoCount > 0) m_Controller->StartReload();
}

bool StationaryCannon::FireNetShot(const vec3& origin, const vec3& direction) {
  (void)origin, (void)direction;
  if (!stationary_cannon::NetGame()) return true;
  return GetRole() == stationary_cannon::kNetAuthority || engine::Network().IsServer();
}

// ---- save ----

void StationaryCannon::Save(ISaveFile* file) {
  BrimelActor::Save(file);
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  ISGChunk* c = chunk.GetChunk();
  c->WriteFloat(m_MountValue82);
  c->WriteBool(m_Occupied);
  SgSaveObjectRef(&chunk, dynamic_cast<ISaveGame*>(m_Operator));
  SgSaveObjectRef(&chunk, dynamic_cast<ISaveGame*>(m_SeatOccupant));
  c->WriteVec3(m_SavedVectors[0]);
  c->WriteVec3(m_SavedVectors[1]);
  SgSaveObjectRef(&chunk, dynamic_cast<ISaveGame*>(GetCannonController()));
  for (float v : {m_SpinAngle, m_SpinAcceleration, m_SpinSpeed, m_LastSpinTime}) c->WriteFloat(v);
  c->WriteBool(m_SpinningUp);
  c->WriteInt(m_SpinParameter);
  for (float v : {fMaxHAngle, fMaxVAngle, fMinVAngle}) c->WriteFloat(v);
  c->WriteVec3(m_MountOffsets);
  c->WriteFloat(m_MountValue60);
  c->WriteFloat(s_MaxBarrelSpinSpeed);
  c->WriteFloat(s_BarrelSpinAcceleration);
  c->WriteFloat(m_GunFactors[0]);
  c->WriteFloat(m_GunFactors[1]);
  for (float v : m_SavedMovement) c->WriteFloat(v);
  c->WriteBool(m_SavedAIPhysics);
  c->WriteBool(m_BarrelUnmounted);
  SgSaveObjectRef(&chunk, dynamic_cast<ISaveGame*>(m_ForcedTarget));
  c->WriteBool(m_ForceShoot);
  c->WriteBool(m_Enabled);
  c->WriteBool(m_ReloadingOff);
}

void StationaryCannon::Load(ISaveFile* file) {
  BrimelActor::Load(file);
  FileChunk chunk(SgOpenChunk(file));
  if (chunk.GetID() != kSaveChunkId) return;
  ISGChunk* c = chunk.GetChunk();
  ResolveBarrelElement();
  m_MountValue82 = c->ReadFloat();
  m_Occupied = c->ReadBool();
  m_Operator = dynamic_cast<Pawn*>(SgLoadObjectRef(&chunk));
  m_SeatOccupant = dynamic_cast<Pawn*>(SgLoadObjectRef(&chunk));
  m_SavedVectors[0] = c->ReadVec3();
  m_SavedVectors[1] = c->ReadVec3();
  m_Controller = dynamic_cast<CannonController*>(SgLoadObjectRef(&chunk));
  for (float* v : {&m_SpinAngle, &m_SpinAcceleration, &m_SpinSpeed, &m_LastSpinTime}) *v = c->ReadFloat();
  m_SpinningUp = c->ReadBool();
  m_SpinParameter = c->ReadInt();
  for (float* v : {&fMaxHAngle, &fMaxVAngle, &fMinVAngle}) *v = c->ReadFloat();
  m_MountOffsets = c->ReadVec3();
  m_MountValue60 = c->ReadFloat();
  s_MaxBarrelSpinSpeed = c->ReadFloat();
  s_BarrelSpinAcceleration = c->ReadFloat();
  m_GunFactors[0] = c->ReadFloat();
  m_GunFactors[1] = c->ReadFloat();
  for (float& v : m_SavedMovement) v = c->ReadFloat();
  m_SavedAIPhysics = c->ReadBool();
  m_BarrelUnmounted = c->ReadBool();
  m_ForcedTarget = dynamic_cast<Actor*>(SgLoadObjectRef(&chunk));
  m_ForceShoot = c->ReadBool();
  m_Enabled = c->ReadBool();
  m_ReloadingOff = c->ReadBool();
  for (IGSObject* kept : {dynamic_cast<IGSObject*>(m_Operator), dynamic_cast<IGSObject*>(m_SeatOccupant),
                          dynamic_cast<IGSObject*>(m_ForcedTarget), dynamic_cast<IGSObject*>(GetCannonController())})
    Guard(kept);
}

void StationaryCannon::PostLoad() {
  BrimelActor::PostLoad();
  m_SpinSoundHandle = 0;
  repl_NetOccupant = nullptr;
  repl_AmmoCount = -1;
  m_FirstAmmoSync = true;
  BuildSeat();
  if (m_SpinSpeed > 0.0f && !m_SpinSound.empty())
    m_SpinSoundHandle = AttachSoundLooping((m_SpinSound + ".wav").c_str(), true, 1.0f, 2000.0f, vec3(), 1.0f, 0);
}

void StationaryCannon::DescribeState(std::string& out) {
  char text[192];
  const IGSObject* occupant = dynamic_cast<const IGSObject*>(m_Operator ? m_Operator : m_SeatOccupant);
  std::snprintf(text, sizeof text, "%s%s spin=%.1f ammo=%d hp=%.1f%s%s", occupant ? "occupied=" : "free",
                occupant ? occupant->GetName() : "", static_cast<double>(m_SpinSpeed),
                m_Controller ? m_Controller->GetAmmoCount() : -1, static_cast<double>(fHealth),
                m_BarrelUnmounted ? " unmounted" : "", IsDead() ? " destroyed" : "");
  out += text;
}
