/*
 * Connects a weapon in the world to the parameter components that describe it. FindModule looks
 * the weapon's name up in the level's parameter module; each component then comes from the
 * definition found there or, where that has none, from the module's component of a default class.
 * Most getters read a component on every call and answer with a fallback value when it is missing.
 * Creation copies other values into the object, so the module has to be found first. Save and Load
 * carry the weapon's running state, and the module and definition are looked up again afterwards.
 */
#include "games/RoriRUR/Game/Weapons/Weapon.h"

#include <string>

#include "games/GameEngine/EngineServices.h"
#include "games/GameEngine/KelvoScriptManager.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "games/RoriRUR/Game/Weapons/Params/WeaponsParams.h"
#include "games/RoriRUR/Game/Weapons/Params/WpnAI.h"
#include "games/RoriRUR/Game/Weapons/Params/WpnAmmo.h"
#include "games/RoriRUR/Game/Weapons/Params/WpnAttack.h"
#include "games/RoriRUR/Game/Weapons/Params/WpnLogic.h"
#include "games/RoriRUR/Game/Weapons/WpnParam.h"
#include "platform/engine/level/level.h"
#include "platform/engine/physics/ode_physics_bind.h"
#include "scripting/LevelScript/Params/FightParams.h"
#include "platform/engine/save/save_chunks.h"

CRTTIInterface ipar_WeaponParams::s_RTTI("ipar_WeaponParams");

CRTTIAbstract<Weapon> Weapon::s_RTTI("Weapon", Weapon::kClassId, &Weapon::RegisterFields, &InvObjectInst::s_RTTI);

namespace {
constexpr const char* kWeaponReplicated = "f:S_NOTOWNER_REPLICATE|C_OWNER_REPLICATE;";
constexpr const char* kWeaponNetSuffix = "Net";
}  // namespace

void Weapon::RegisterFields() {
  RTTIFields<Weapon> fields(s_RTTI);
  fields.Interface(ipar_WeaponParams::s_RTTI);
  fields.Value<CRTTIFieldVec3>(&Weapon::m_ReplicatedPos, "m_ReplicatedPos", kWeaponReplicated);
  fields.Value<CRTTIFieldVec4>(&Weapon::m_ReplicatedRotation, "m_ReplicatedRotation", kWeaponReplicated);
  fields.Value<CRTTIFieldVec3>(&Weapon::m_ReplicatedLinearVel, "m_ReplicatedLinearVel", kWeaponReplicated);
  fields.Value<CRTTIFieldBool>(&Weapon::m_bCanThrowAttack, "m_bCanThrowAttack", "f:EDIT;e:CHECKBOX;c:WEAPON;d:Can Throw;")
      .Compress<bool>(4, false, true, 2, "bool");
  fields.Value<CRTTIFieldFloat>(&Weapon::m_fThrowAttackMul, "m_fThrowAttackMul", "f:EDIT;e:ADVANCED;c:WEAPON;");
}

Weapon::Weapon() = default;

namespace {
bool g_WeaponSoundsMuted = false;
}  // namespace

// One flag serves all weapons. The former value is returned so that a caller can put it back when
// done, which keeps nested muting correct.
bool Weapon::SetSoundsMuted(bool muted) {
  const bool previous = g_WeaponSoundsMuted;
  g_WeaponSoundsMuted = muted;
  return previous;
}

bool Weapon::AreSoundsMuted() { return g_WeaponSoundsMuted; }

// The class name stands in when no name was set. The result is both the key for the definition in
// FindModule and the base of the display name, so a change of weaponName needs both refreshed.
qrv::string Weapon::GetWeaponName() const {
  if (!weaponName.empty()) return weaponName;
  return qrv::string(GetRTTI()->GetClassNameA());
}

CRTTI* Weapon::GetDefaultLogicClass() const { return engine::rtti::FindClassByName("WpnLogic"); }
CRTTI* Weapon::GetDefaultVisualClass() const { return engine::rtti::FindClassByName("WpnVisual"); }
CRTTI* Weapon::GetDefaultAIClass() const { return engine::rtti::FindClassByName("WpnAI"); }

// Both pointers are kept and not refreshed by themselves. A level that isn't a parameter module
// leaves both null, and the component getters then answer null.
void Weapon::FindModule() {
  module = dynamic_cast<IWpnParamModule*>(GetLevel());
  definition = module ? module->FindWeapon(GetWeaponName().c_str()) : nullptr;
}

// Accepts a null record, so a default class name that isn't registered ends in a null component
// and not in a failed lookup.
WpnParam* Weapon::DefaultComponent(CRTTI* record) const {
  return module && record ? module->GetParamOfClass(record) : nullptr;
}

// The choice is made for each component separately: a definition with its own logic but no visual
// uses that logic together with the default visual. The visual and AI getters work the same way.
WpnParam* Weapon::GetLogicComponent() const {
  if (definition && definition->logic) return definition->logic;
  return DefaultComponent(GetDefaultLogicClass());
}

WpnParam* Weapon::GetVisualComponent() const {
  if (definition && definition->visual) return definition->visual;
  return DefaultComponent(GetDefaultVisualClass());
}

WpnParam* Weapon::GetAIComponent() const {
  if (definition && definition->ai) return definition->ai;
  return DefaultComponent(GetDefaultAIClass());
}

bool Weapon::HasAttack(bool alternative, int index) const { return GetAttack(alternative, index) != nullptr; }

// Main attacks are kind 0, alternative ones kind 1. An entry in the definition that is missing or
// isn't a WpnAttack falls through to the default class, and null means the weapon has no such
// attack, which is what HasAttack tests.
WpnAttack* Weapon::GetAttack(bool alternative, int index) const {
  const int kind = alternative ? 1 : 0;
  if (definition) {
    if (auto* attack = dynamic_cast<WpnAttack*>(definition->FindAttack(kind, index))) return attack;
  }
  return dynamic_cast<WpnAttack*>(DefaultComponent(GetDefaultAttackClass(kind, index)));
}

WpnAmmo* Weapon::GetAmmoComponent(int index) const {
  if (definition) {
    if (WpnAmmo* ammo = definition->FindAmmo(index)) return ammo;
  }
  return dynamic_cast<WpnAmmo*>(DefaultComponent(GetDefaultAmmoClass(index)));
}

void Weapon::PrefetchComponents() {
  (void)GetLogicComponent();
  (void)GetVisualComponent();
  (void)GetAIComponent();
  // The results are dropped on purpose; only the lookups matter. Ammo slots run from the highest
  // down to 0, and a weapon without slots skips the loop. The attack loop includes
  // kLastAttackIndex itself and covers both kinds.
  for (int index = GetAmmoSlotCount() - 1; index >= 0; --index) (void)GetAmmoComponent(index);
  for (int index = 0; index <= kLastAttackIndex; ++index) {
    (void)GetAttack(false, index);
    (void)GetAttack(true, index);
  }
}

int Weapon::GetAttackIndexFor(IWeaponController* holder, bool alternative) const {
  // The request repeats the alternative flag as a kind, 1 or 0. The answer can be kNoAttack, so it
  // has to be checked before it is used as an index.
  return ChooseAttackIndex(holder, alternative, 0, alternative ? 1 : 0);
}

void Weapon::ApplyAnimProperties() {
  // Does nothing until FindModule has found a module, which is why the callers here run after that
  // lookup.
  if (module) ApplyAnimatedMeshProperties(this);
}

int Weapon::GetHandStateMachineClass() const {
  // The cast gives null both for a missing component and for one of another class, so either case
  // ends in the fallback. The getters below rely on the same rule, each with its own fallback: a
  // zoom of 1, a scope zoom of 0, hand 0, stat type -1.
  const auto* logic = dynamic_cast<const WpnLogic*>(GetLogicComponent());
  return logic ? logic->m_eHandStateMashineClassName : -1;
}

float Weapon::GetZoom() const {
  const auto* logic = dynamic_cast<const WpnLogic*>(GetLogicComponent());
  return logic ? logic->m_fZoom : 1.0f;
}

float Weapon::GetScopeZoom() const {
  const auto* logic = dynamic_cast<const WpnLogic*>(GetLogicComponent());
  return logic ? logic->m_fScopeZoom : 0.0f;
}

int Weapon::GetDefaultHand() const {
  const auto* logic = dynamic_cast<const WpnLogic*>(GetLogicComponent());
  return logic ? logic->m_iDefaultHand : 0;
}

int Weapon::GetWeaponTypeForStat() const {
  const auto* logic = dynamic_cast<const WpnLogic*>(GetLogicComponent());
  return logic ? logic->m_eWeaponTypeForStat : -1;
}

bool Weapon::IsBurst(bool alternative, int index) const {
  // An attack that doesn't exist counts as not burst, so callers needn't test HasAttack first.
  const WpnAttack* attack = GetAttack(alternative, index);
  return attack && attack->m_bBurst;
}

bool Weapon::IsAutomatic(bool alternative, int index) const {
  const WpnAttack* attack = GetAttack(alternative, index);
  return attack && attack->m_bAutomatic;
}

int Weapon::ChooseFireKind(IWeaponController* holder) const {
  const auto* logic = dynamic_cast<const WpnLogic*>(GetLogicComponent());
  return logic ? logic->ChooseFireKind(this, holder) : 0;
}

int Weapon::ChooseAttackIndex(IWeaponController* holder, bool alternative, int reserved, int requestedKind) const {
  const auto* logic = dynamic_cast<const WpnLogic*>(GetLogicComponent());
  return logic ? logic->ChooseAttackIndex(this, holder, alternative, reserved, requestedKind) : WpnLogic::kNoAttack;
}

// The same component as above, seen through its interface. The getters built on it also work with
// a component that implements the interface without being a WpnLogic.
const IWpnLogicParams* Weapon::Logic() const { return dynamic_cast<const IWpnLogicParams*>(GetLogicComponent()); }
const IWpnVisualParams* Weapon::Visual() const {
  return dynamic_cast<const IWpnVisualParams*>(GetVisualComponent());
}

qrv::string Weapon::GetMeshFileName() const {
  const IWpnVisualParams* visual = Visual();
  return visual ? visual->GetMeshFileName() : qrv::string();
}

qrv::string Weapon::GetIconTextureName() const {
  const IWpnVisualParams* visual = Visual();
  return visual ? visual->GetIconTextureName() : qrv::string();
}

int Weapon::GetInvIndex() const {
  const IWpnLogicParams* logic = Logic();
  return logic ? logic->GetInvIndex() : -1;
}

int Weapon::GetWeaponAnimType() const {
  const IWpnLogicParams* logic = Logic();
  return logic ? logic->GetWeaponAnimType() : -1;
}

bool Weapon::IsSingleHanded() const {
  const IWpnLogicParams* logic = Logic();
  return logic && logic->IsSingleHanded();
}

float Weapon::GetSoundZTranslation() const {
  const IWpnVisualParams* visual = Visual();
  return visual ? visual->GetSoundZTranslation() : 0.0f;
}

int Weapon::GetWeaponType() const {
  const IWpnLogicParams* logic = Logic();
  return logic ? logic->GetWeaponType() : -1;
}

int Weapon::GetCost() const {
  const IWpnLogicParams* logic = Logic();
  return logic ? logic->GetCost() : 0;
}

bool Weapon::IsTakeUseType(int useType) const {
  const IWpnLogicParams* logic = Logic();
  return logic && logic->IsTakeUseType(useType);
}

int Weapon::GetQualityIcon() const {
  const IWpnVisualParams* visual = Visual();
  const int icon = visual ? visual->GetQualityIcon() : 1;
  // Only 0, 2 and 3 pass unchanged. Anything else, such as 5 or -1, becomes 1, the value also used
  // without a visual component.
  return (icon == 0 || icon == 2 || icon == 3) ? icon : 1;
}

bool Weapon::IsSameWeaponType(const Weapon* other) const {
  // No other weapon counts as the same type. Two weapons without logic both report -1 and so match
  // as well.
  return !other || other->GetWeaponType() == GetWeaponType();
}

void Weapon::UpdateDisplayName() {
  std::string name = GetWeaponName().c_str();
  const std::string suffix = kWeaponNetSuffix;
  // A name ending in "Net" shares the display name of the one without it: "RifleNet" and "Rifle"
  // both give "&Name_Rifle&". The length is tested first because the subtraction is unsigned.
  if (name.size() >= suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
    name.resize(name.size() - suffix.size());
  displayName = qrv::string(("&Name_" + name + "&").c_str());
}

void Weapon::ApplyMesh() {
  const qrv::string mesh = GetMeshFileName();
  // Without a mesh name everything stays as it was, the skin included.
  if (mesh.empty()) return;
  const IWpnVisualParams* visual = Visual();
  if (visual) {
    // The skin is named before the mesh changes. The ammo skin is preferred, then the one for no
    // ammo; if both are empty the current skin name stays.
    qrv::string skin = visual->GetAmmoSkin();
    if (skin.empty()) skin = visual->GetNoAmmoSkin();
    if (!skin.empty()) SetSkinName(skin.c_str());
  }
  ChangeMesh(mesh.c_str(), this);
}

void Weapon::SaveExtents() {
  // Two zero vectors mean that nothing was saved. They remain when there is no logic or its
  // inflation is zero on all axes, and RestoreExtents then leaves the box alone.
  savedExtentsMin = vec3();
  savedExtentsMax = vec3();
  const IWpnLogicParams* logic = Logic();
  if (!logic) return;
  const vec3 inflate = logic->GetExtentsInflate();
  if (inflate.x == 0.0f && inflate.y == 0.0f && inflate.z == 0.0f) return;
  GetMeshExtentsLocal(savedExtentsMin, savedExtentsMax);
}

void Weapon::RestoreExtents() {
  const vec3 zero;
  if (savedExtentsMin == zero && savedExtentsMax == zero) return;
  SetBoxExtents(savedExtentsMin, savedExtentsMax);
}

void Weapon::InflateExtents() {
  const IWpnLogicParams* logic = Logic();
  const vec3 inflate = logic ? logic->GetExtentsInflate() : vec3();
  // Grows the saved box, not the current one, so repeated calls don't add up. A side from -1 to 1
  // with an inflation of 0.5 becomes -1.5 to 1.5 however often this runs.
  SetBoxExtents(savedExtentsMin - inflate, savedExtentsMax + inflate);
}

void Weapon::CopyComponentParameters() {
  const IWpnLogicParams* logic = Logic();
  const IWpnVisualParams* visual = Visual();
  if (logic) {
    m_sPhysicsScript = logic->GetPhysicsScript();
    m_fMass = logic->GetMass();
    m_vMassTranslation = logic->GetMassTranslation();
    m_fFlammability = logic->GetFlammability();
    fDamageThreshold = logic->GetDamageThreshold();
    // Current and maximum health come from the same value, so a new weapon starts undamaged.
    fMaxHealth = logic->GetHealth();
    fHealth = logic->GetHealth();
    collideMask = logic->GetODECollideBits();
    SetTraceCollType(logic->GetTraceCollisionType());
    m_ActiveVisibleElementsParam = logic->GetActiveVisibleElementsParam();
  }
  if (visual) {
    itemName = visual->GetIconTextureName();
    bBurnWithFireFX = visual->GetBurnWithFireFX();
  }
  qualityValue = 0;
  // Only the object's own field is cleared; GetCost reads the price from the logic component.
  cost = 0;
  UpdateDisplayName();
}

void Weapon::OnCreate() {
  // The order matters. The components need the module, the mesh and the copied parameters need the
  // components, and the base class creation then finds both in place. SaveExtents measures the
  // mesh, so it has to follow ApplyMesh.
  FindModule();
  PrefetchComponents();
  ApplyMesh();
  CopyComponentParameters();
  InvObject::OnCreate();
  SetGSOFlags(1u);
  ActivateOnModule();
  ClearFlag(4);
  SaveExtents();
  ApplyLogicCollision();
  // An item the pawn is born with, or one it cannot drop, never lies in the
  // world on its own: its place is its holder's.
  if (bInborn || bLocked) EnablePositionNativeReplication(false);
  UpdateDisplayName();
}

void Weapon::ApplyLogicCollision() {
  const IWpnLogicParams* logic = Logic();
  if (!logic) return;
  // CopyComponentParameters only stored the mask in collideMask before the base creation. Here it
  // reaches the physics bind itself, if there is one by now.
  if (HasPhysicsBind()) OdePhysicsBind()->SetCollisionMask(logic->GetODECollideBits());
  SetTraceCollType(logic->GetTraceCollisionType());
}

void Weapon::OnPostCreate() {
  InvObjectInst::OnPostCreate();
  // A negative owner becomes 0 and any other is set again as it is: -1 gives 0, 3 stays 3. Outside
  // a net game the owner isn't touched.
  if (g_pGame && g_pGame->IsNetGame()) ChangeNetOwner(GetNetOwner() < 0 ? 0 : GetNetOwner());
  ApplyAnimProperties();
}

void Weapon::OnCreateEditor() {
  // The editor needs only the look of the weapon: its mesh and the pose on the ground. Parameters,
  // collision and saved extents are left out.
  FindModule();
  ClearFlag(4);
  ApplyMesh();
  BrimelASP::OnCreateEditor();
  PlayGroundPose();
}

void Weapon::OnGuardedObjectDestroy(IGSObject* object) {
  // These are plain pointers, so they are cleared before the object goes away. Both sides are
  // compared as IGSObject, since the address of a base part may differ from that of the whole
  // object.
  if (object && object == static_cast<IGSObject*>(instigator)) instigator = nullptr;
  if (object && object == static_cast<IGSObject*>(muzzleLight)) muzzleLight = nullptr;
  InvObjectInst::OnGuardedObjectDestroy(object);
}

void Weapon::OnODECollision(const vec3& position, const vec3& normal, float speed, IControlObject* other, int first,
                            int second, int material, int third) {
  BrimelASP::OnODECollision(position, normal, speed, other, first, second, material, third);
  // Remembered after the base class has handled the contact. The value is part of the saved state.
  lastCollisionMaterial = material;
}

void ipar_WeaponParams::ApplyWeaponParams(const ParamWeaponParams* params) {
  if (params) SetWeaponDamageMultiplier(params->fDamageMult);
}

void Weapon::SetWeaponDamageMultiplier(float multiplier) {
  // A negative multiplier is ignored and the former value stays; 0 is accepted as a real
  // multiplier.
  if (multiplier >= 0.0f) damageMultiplierOverride = multiplier;
}

void Weapon::Save(ISaveFile* file) {
  InvObjectInst::Save(file);
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  ISGChunk* out = chunk.GetChunk();
  // The values carry no names, so Load has to read them in exactly this order and with the same
  // types. A field added here needs its counterpart at the same place there.
  out->WriteString(weaponName.c_str());
  SgSaveObjectRef(&chunk, dynamic_cast<ISaveGame*>(controller));
  SgSaveObjectRef(&chunk, dynamic_cast<ISaveGame*>(carrier));
  SgSaveObjectRef(&chunk, instigator);
  out->WriteBool(inHand);
  out->WriteFloat(attackTimer);
  out->WriteBool(lastAttackKind);
  out->WriteInt(lastAttackIndex);
  SgSaveObjectRef(&chunk, muzzleLight);
  out->WriteFloat(damageMultiplierOverride);
  out->WriteFloat(rotatingAngle);
  out->WriteInt(lastCollisionMaterial);
  out->WriteFloat(lastAttackTime);
}

void Weapon::Load(ISaveFile* file) {
  InvObjectInst::Load(file);
  FileChunk chunk(SgOpenChunk(file));
  // With a different chunk the fields of this class keep their values, and the lookup below is
  // skipped; PostLoad does it in any case.
  if (chunk.GetID() != kSaveChunkId) return;
  ISGChunk* in = chunk.GetChunk();
  weaponName = qrv::string(in->ReadString().c_str());
  // A reference that comes back as an object of another kind turns into null through the cast.
  controller = dynamic_cast<IWeaponController*>(SgLoadObjectRef(&chunk));
  carrier = dynamic_cast<IWeaponHolder*>(SgLoadObjectRef(&chunk));
  instigator = dynamic_cast<GameObject*>(SgLoadObjectRef(&chunk));
  inHand = in->ReadBool();
  attackTimer = in->ReadFloat();
  lastAttackKind = in->ReadBool();
  lastAttackIndex = in->ReadInt();
  muzzleLight = dynamic_cast<GameObject*>(SgLoadObjectRef(&chunk));
  damageMultiplierOverride = in->ReadFloat();
  rotatingAngle = in->ReadFloat();
  lastCollisionMaterial = in->ReadInt();
  lastAttackTime = in->ReadFloat();
  // The name has just been replaced, so a definition found before belongs to the old one.
  FindModule();
  // The guard isn't part of the saved values. It is set up again so that OnGuardedObjectDestroy
  // can clear the pointer when the light is destroyed.
  if (muzzleLight && GetScriptManager()) GetScriptManager()->AddGuardedPair(muzzleLight, this);
}

void Weapon::PostLoad() {
  InvObject::PostLoad();
  FindModule();
  // Neither element index is in the chunk written by Save, so both start again from this value
  // after a load.
  rotateElement = -2;
  barrelElement = -2;
  // Needs the module found above. The display name is rebuilt as well, because it derives from the
  // weapon name that Load restored.
  ApplyAnimProperties();
  UpdateDisplayName();
}
