/*
 * Runs a classic firearm from trigger to bullet mark. StartFire checks GetFireState and goes to
 * DelayedStartFire, at once or by timer; that requests a shot or starts the repeating
 * FireModeAuto. A requested shot leaves later, in OnPostUpdate, through Shoot, FireAt and OnShot,
 * which takes the round and notes the time that the next GetFireState measures from. ResetFire is
 * the common way out and cancels both timers. The effect tables filled in OnCreate are indexed by
 * material, and an id of 0 in them means no effect.
 */
#include "games/RoriRUR/Game/Weapons/Classes/WeaponOld.h"

#include <algorithm>
#include <cstdio>

#include "foundation/Random.h"
#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Actors/MaterialType.h"
#include "games/RoriRUR/Game/Actors/Pawn.h"
#include "games/RoriRUR/Game/Inventory/InvObjectItems.h"
#include "games/RoriRUR/Game/Modules/BrimelModule.h"
#include "games/RoriRUR/Game/Save/SaveGame.h"
#include "games/RoriRUR/Game/World/FXDefsManager.h"
#include "games/RoriRUR/Game/World/LaserPointer.h"
#include "games/RoriRUR/Game/Weapons/Params/FxPairs.h"
#include "platform/engine/core/rtti.h"
#include "platform/engine/level/level.h"
#include "platform/engine/physics/collision_world.h"
#include "platform/engine/media/fx_manager.h"
#include "platform/engine/media/sound_layer.h"
#include "platform/engine/net/net_session.h"
#include "platform/engine/save/save_chunks.h"

CRTTIAbstract<WeaponOld> WeaponOld::s_RTTI("WeaponOld", WeaponOld::kClassId, &WeaponOld::RegisterFields,
                                           &WeaponFire::s_RTTI);

// These two objects name the methods to the script system. The timers below are started and
// cancelled through them, so both sides have to use the same object.
extern const CRTTIVoidMethod g_WeaponOldDelayedStartFireMethod(&WeaponOld::s_RTTI, "DelayedStartFire",
                                                        &ScriptMethod<WeaponOld, &WeaponOld::DelayedStartFire>);
extern const CRTTIVoidMethod g_WeaponOldFireModeAutoMethod(&WeaponOld::s_RTTI, "FireModeAuto",
                                                    &ScriptMethod<WeaponOld, &WeaponOld::FireModeAuto>);

void WeaponOld::RegisterFields() {
  RTTIFields<WeaponOld> fields(s_RTTI);
  // The magazine count is marked for replication, which fits OnShot: in a net game only the
  // authority counts a round down.
  fields.Value<CRTTIFieldInt>(&WeaponOld::nAmmo, "nAmmo", "f:S_REPLICATE;").Compress<int>(1, 0, 100, 0, "int");
  // A race level reads no weapon definitions, so a gun it places says here
  // what its magazine holds and how fast it fires; left out, the classic
  // firearm's own 60 rounds and 10 shots a minute stand.
  fields.Value<CRTTIFieldInt>(&WeaponOld::m_iCapacity, "nCapacity",
                              "f:EDIT;e:EDIT;d:Rounds the magazine holds;c:AMMO;");
  fields.Value<CRTTIFieldFloat>(&WeaponOld::m_fShotsPerMinute, "fShotsPerMinute",
                                "f:EDIT;e:EDIT;d:Rate of fire, shots per minute;c:AMMO;");
}

namespace {

constexpr float kOldWeaponShotLine = 10000.0f;
constexpr int kOldHitSoundVariants = 5;
constexpr float kOldHitSoundDistance = 150.0f;
constexpr int kOldNetAuthority = 4;
constexpr uint32_t kOldAimTraceFlags = kTraceControlObjects | kTraceStatic;
constexpr uint8_t kOldAimTraceKind = 255;
constexpr int kOldAimTraceWord = 9;
// Each surface's hit throws up these three, an emitter and a particle each.
constexpr const char* kOldHitEffectKinds[3] = {"Smoke", "Dirt", "Spark"};

// The ricochet sound of each material; the rest ring of nothing.
const char* OldHitSoundBase(int material) {
  switch (static_cast<EMaterialType>(material)) {
    case EMaterialType::WATER:
      return "RicWater";
    case EMaterialType::GROUND:
    case EMaterialType::MUD:
    case EMaterialType::GRAVEL:
    case EMaterialType::PLASTIC:
    case EMaterialType::PLEXIGLASS:
    case EMaterialType::GLASS:
      return "RicGround";
    case EMaterialType::WOOD:
      return "RicWood";
    case EMaterialType::METAL:
      return "RicMetal";
    case EMaterialType::STONE:
      return "RicStone";
    // Materials not listed, flesh among them, give null, which GetHitSoundName turns into an empty
    // name and so into silence.
    default:
      return nullptr;
  }
}

// A zero vector is returned as it is; TraceAim tests for that before it traces.
vec3 OldUnit(const vec3& v) {
  const float length = v.Length();
  return length > 0.0f ? v * (1.0f / length) : v;
}

}  // namespace

WeaponOld::WeaponOld() = default;

qrv::string WeaponOld::GetWeaponName() const {
  const qrv::string own = WeaponFire::GetWeaponName();
  return own.empty() ? qrv::string("Generic Weapon") : own;
}

void WeaponOld::OnCreate() {
  WeaponFire::OnCreate();
  // A new weapon starts with a full magazine.
  nAmmo = m_iCapacity;
  m_FireMode = kModeNone;
  // Seconds between shots: 10 shots a minute give 6 seconds, 600 give 0.1. A rate of zero or less
  // gives a period of 0, which means no waiting at all.
  m_FirePeriod = m_fShotsPerMinute > 0.0f ? 60.0f / m_fShotsPerMinute : 0.0f;
  m_AltFirePeriod = m_fAltShotsPerMinute > 0.0f ? 60.0f / m_fAltShotsPerMinute : 0.0f;
  if (m_bLaserAtCreation) EnsureLaserPointer();
  // It keeps its frame's post-update, where a requested shot leaves.
  ActivateOnModule();
  const int barrel = GetElementID(m_sBarrelElement.c_str());
  // A model without the barrel element uses the weapon's own position instead.
  m_BarrelPosition = barrel >= 0 ? GetElementWorldPos(barrel) : GetWorldPosition();
  LoadMuzzleEffects();
  LoadHitEffects();
}

void WeaponOld::OnDestroy() {
  // The timers are cancelled first, so none can call into a weapon that is being torn down.
  ResetFire();
  ClearEffects();
  // The beams go with the weapon; at the level's end they go with the level.
  for (LaserPointer** beam : {&m_LaserPointer, &m_LaserLine}) {
    // The member is cleared before the beam is deleted, so nothing that runs during the deletion
    // can find the old pointer through it.
    LaserPointer* pointer = *beam;
    *beam = nullptr;
    if (pointer && !IsLevelShutdown()) pointer->DeleteThis();
  }
  WeaponFire::OnDestroy();
}

// ---- fire ----

int WeaponOld::GetFireState() const {
  // Empty comes before cooling: a weapon without rounds reports empty however recent its last shot
  // was.
  if (nAmmo <= 0) return kFireEmpty;
  const float since = static_cast<float>(GetTime()) - m_LastShotTime;
  return since >= GetFirePeriod() ? kFireReady : kFireCooling;
}

// The event and its count are recorded even when there is no controller to tell.
void WeaponOld::NotifyHolder(int event) {
  m_LastHolderEvent = event;
  ++m_HolderEvents;
  if (controller) controller->OnWeaponAttack(event, -1);
}

void WeaponOld::StartFireWithValue(int mode, int value) {
  // Stored before StartFire, whose reset leaves this value alone.
  m_FireValue = value;
  StartFire(mode);
}

void WeaponOld::StartFire(int mode) {
  // This has to come first: it cancels the timers of an earlier pull and clears the mode and burst
  // count that the next lines set.
  StopFire();
  m_FireMode = mode;
  m_ShotsInBurst = 0;
  m_Firing = true;
  switch (GetFireState()) {
    case kFireReady:
      DelayedStartFire();
      break;
    case kFireEmpty:
      NotifyHolder(kEventDry);
      break;
    default:
      if (mode == kModeAutomatic) {
        // The trigger held down waits out the rest of the period.
        const float rest = GetFirePeriod() - (static_cast<float>(GetTime()) - m_LastShotTime);
        CallMethodIn(&g_WeaponOldDelayedStartFireMethod, std::max(0.0f, rest));
      } else {
        NotifyHolder(kFireCooling);
      }
      break;
  }
}

// Single fire asks for one shot and sets no timer. Automatic fire goes on from here; with any
// other mode, such as the one left by ResetFire, nothing happens.
void WeaponOld::DelayedStartFire() {
  if (m_FireMode == kModeSingle) {
    RequestShot();
    return;
  }
  if (m_FireMode != kModeAutomatic) return;
  m_AutomaticRunning = true;
  // The first shot is asked for at once and the timer brings the following ones: at a period of
  // 0.1 the requests come at 0, 0.1, 0.2 and so on.
  FireModeAuto();
  CallMethodEvery(&g_WeaponOldFireModeAutoMethod, GetFirePeriod(), GetFirePeriod());
}

void WeaponOld::FireModeAuto() {
  if (m_FireMode != kModeAutomatic) return;
  // A burst limit of zero or less means fire until empty. With a limit of 3, the tick that finds
  // three shots counted by Shoot ends the fire instead of asking for a fourth.
  if (nAmmo > 0 && (m_iShotsPerBurst <= 0 || m_ShotsInBurst < m_iShotsPerBurst)) {
    RequestShot();
    return;
  }
  const int state = GetFireState();
  StopFire();
  NotifyHolder(state);
}

void WeaponOld::StopFire() {
  ResetFire();
}

// Clears the trigger state and both timers. m_ShotRequested is not touched, so a shot already
// asked for still leaves at the next post-update even if the trigger is let go before it.
void WeaponOld::ResetFire() {
  m_FireMode = kModeNone;
  m_ShotsInBurst = 0;
  m_Firing = false;
  m_AutomaticRunning = false;
  DisableCallMethod(&g_WeaponOldDelayedStartFireMethod);
  DisableCallMethod(&g_WeaponOldFireModeAutoMethod);
}

// Both beams are registered as guarded pairs with this weapon. When one is destroyed elsewhere,
// its pointer is dropped here, and the beam can be made anew when next needed.
void WeaponOld::OnGuardedObjectDestroy(IGSObject* object) {
  if (object && object == static_cast<IGSObject*>(m_LaserPointer)) m_LaserPointer = nullptr;
  if (object && object == static_cast<IGSObject*>(m_LaserLine)) m_LaserLine = nullptr;
  WeaponFire::OnGuardedObjectDestroy(object);
}

void WeaponOld::OnPostUpdate() {
  WeaponFire::OnPostUpdate();
  if (m_LaserPointer && controller) RefreshLaserPointer();
  if (!m_ShotRequested) return;
  // Lowered before Shoot, so that a request raised while the shot is being handled, for instance
  // by the controller's answer to the event, is kept for the next update.
  m_ShotRequested = false;
  Shoot();
}

void WeaponOld::Shoot() {
  // A weapon nobody controls has no one to fire for: the pending shot lapses and automatic fire
  // stops.
  if (!controller) {
    ResetFire();
    return;
  }
  FireAt(GetAttackDirection());
  NotifyHolder(kEventShot);
  ++m_ShotsInBurst;
}

void WeaponOld::FireAt(const vec3& direction) {
  if (!controller) {
    ResetFire();
    return;
  }
  const vec3 origin = GetAttackOrigin();
  const vec3 along = OldUnit(direction);
  // A refused shot ends here: no beam is drawn, no round is taken and the time of the last shot
  // stays.
  if (!MayShoot(origin, along)) return;
  if (m_bLaserTrace) {
    // The line is created on the first shot that needs it and then moved for each later one. It is
    // drawn to the full fixed length and does not stop at what the shot hits.
    if (!m_LaserLine) {
      m_LaserLine = CreateLaserPointerInLevel(GetLevel(), 1);
      if (m_LaserLine && GetScriptManager()) GetScriptManager()->AddGuardedPair(m_LaserLine, this);
    }
    if (m_LaserLine) m_LaserLine->SetStartEndWorld(origin, origin + along * kOldWeaponShotLine);
  }
  OnShot(origin, along);
}

// Does the bookkeeping of a shot and shows the muzzle effects; it traces nothing itself, which is
// why origin and direction go unused.
void WeaponOld::OnShot(const vec3& origin, const vec3& direction) {
  (void)origin, (void)direction;
  // Outside a net game this weapon always counts its own rounds. The time and the shot count below
  // are kept on every machine, so cooling works there too.
  const bool authority = !engine::Network().IsNetGame() || GetRole() == kOldNetAuthority;
  if (authority && nAmmo > 0) --nAmmo;
  m_LastShotTime = static_cast<float>(GetTime());
  ++m_ShotsFired;
  ShowMuzzleEffects();
}

// ---- ammunition ----

void WeaponOld::SetAmmo(int count) {
  // A count above the capacity is ignored as a whole, not cut down to fit.
  if (count > m_iCapacity) return;
  nAmmo = count;
}

void WeaponOld::TakeAmmoFrom(Ammo* ammo) {
  if (!ammo || ammo->GetAmmoType() != m_iAmmoType) return;
  const int rounds = ammo->GetAmount();
  // A box of 100 rounds with a capacity of 60 fills the magazine with 60 and keeps 40; a box of 20
  // gives all 20 and is left at 0. Ammunition of another type is refused above.
  const int taken = std::min(rounds, m_iCapacity);
  nAmmo = taken;
  ammo->SetAmmo(rounds - taken);
}

// ---- effects and sounds ----

void WeaponOld::LoadHitEffects() {
  auto* module = dynamic_cast<BrimelModule*>(GetLevel());
  m_EffectDatabase = module ? module->GetFXDefsManager() : nullptr;
  // Cleared before the database is checked, so a level without one leaves empty tables, for which
  // the getters return 0.
  for (std::vector<int>& table : m_HitEffects) table.clear();
  m_TraceIds.clear();
  if (!m_EffectDatabase) return;
  const std::string folder = std::string(FXDefsManager::kHitEffectFolder) + "/";
  if (const FXTraceSet* surfaces = m_EffectDatabase->GetTraceSet(folder + m_sHitListFile)) {
    const size_t count = surfaces->materialTraces.size();
    // All tables get one entry per material, zero at first, so a surface without a name simply
    // shows nothing.
    for (std::vector<int>& table : m_HitEffects) table.assign(count, 0);
    for (size_t material = 0; material < count; ++material) {
      const qrv::string& surface = surfaces->materialTraces[static_cast<uint32_t>(material)];
      if (surface.empty()) continue;
      for (int kind = 0; kind < 3; ++kind) {
        // The definition's name is the surface followed by the kind: a surface called Wood would
        // ask for WoodSmoke, WoodDirt and WoodSpark.
        const FxPairList::Pair pair =
            LoadFxPair(std::string(surface.c_str()) + kOldHitEffectKinds[kind], m_EffectDatabase, nullptr);
        // Emitters sit in the even tables and their particles in the odd ones after them: smoke in
        // 0 and 1, dirt in 2 and 3, spark in 4 and 5. ShowBulletHitEffects relies on the same
        // pairing.
        m_HitEffects[kind * 2][material] = pair.emitter;
        m_HitEffects[kind * 2 + 1][material] = pair.particle;
      }
    }
  }
  qrv::vector<int32_t> traces;
  m_EffectDatabase->LoadTraceSetHandles(m_sTraceListFile, traces);
  m_TraceIds.assign(traces.begin(), traces.end());
}

// Any table or material out of range gives 0, so callers may pass a raw material from a trace,
// including -1.
int WeaponOld::GetHitEffect(int table, int material) const {
  if (table < 0 || table >= kHitEffectTables || material < 0) return 0;
  const std::vector<int>& ids = m_HitEffects[table];
  return static_cast<size_t>(material) < ids.size() ? ids[static_cast<size_t>(material)] : 0;
}

int WeaponOld::GetTraceId(int material) const {
  return material >= 0 && static_cast<size_t>(material) < m_TraceIds.size() ? m_TraceIds[static_cast<size_t>(material)]
                                                                             : 0;
}

LaserPointer* WeaponOld::EnsureLaserPointer() {
  // Calling this again is harmless: an existing pointer is returned and no second one is made.
  if (m_LaserPointer) return m_LaserPointer;
  m_LaserPointer = CreateLaserPointer(this, m_fRange);
  if (m_LaserPointer && GetScriptManager()) GetScriptManager()->AddGuardedPair(m_LaserPointer, this);
  return m_LaserPointer;
}

void WeaponOld::RefreshLaserPointer() {
  if (!m_LaserPointer || !controller) return;
  // The trace has to run first, since it is what brings m_AimPoint up to date.
  TraceAimTarget();
  m_LaserPointer->SetStartEndWorld(GetAttackOrigin(), m_AimPoint);
}

IControlObject* WeaponOld::TraceAimTarget() {
  if (!controller) return nullptr;
  return TraceAim(GetAttackOrigin(), OldUnit(controller->GetAimDirection()), m_AimPoint);
}

IControlObject* WeaponOld::TraceAim(const vec3& origin, const vec3& along, vec3& end) {
  ILevel* level = GetLevel();
  // Set to full range before anything can return, so the caller has a usable end point even when
  // nothing is traced or hit.
  end = origin + along * m_fRange;
  if (!controller || !level) return nullptr;
  // The pawn holding the weapon is left out of the trace, as it stands right at its origin.
  m_TraceException = controller->GetHolderPawn();
  if (!(along.Length() > 0.0f)) return nullptr;
  SCollision hit;
  // The weapon's own shape would stop the trace at the barrel.
  const bool own = IsFlagSet(kControlFlagCollision);
  if (own) ClearFlag(kControlFlagCollision);
  const bool found =
      level->Raytrace(kOldAimTraceKind, &hit, origin, end, kOldAimTraceFlags, m_TraceException, kOldAimTraceWord, 0);
  if (own) SetFlag(kControlFlagCollision);
  return found ? hit.object : nullptr;
}

void WeaponOld::LoadMuzzleEffects() {
  auto* module = dynamic_cast<BrimelModule*>(GetLevel());
  FXDefsManager* defs = module ? module->GetFXDefsManager() : nullptr;
  for (int i = 0; i < 3; ++i) {
    m_MuzzlePairs[i] = SMuzzlePair{};
    if (m_asMuzzleEffects[i].empty()) continue;
    const FxPairList::Pair pair = LoadFxPair(m_asMuzzleEffects[i], defs, nullptr);
    m_MuzzlePairs[i] = SMuzzlePair{pair.emitter, pair.particle};
  }
}

int WeaponOld::GetMuzzlePairs() const {
  int loaded = 0;
  // A pair counts only when both of its halves have been loaded.
  for (const SMuzzlePair& pair : m_MuzzlePairs) loaded += pair.emitter != 0 && pair.particle != 0 ? 1 : 0;
  return loaded;
}

void WeaponOld::ShowMuzzleEffects() {
  ILevel* level = GetLevel();
  IFXManager* manager = level ? level->GetFXManager() : nullptr;
  if (!manager) return;
  FxPlacement where;
  where.parentId = GetID();
  where.element = GetElementID(m_sBarrelElement.c_str());
  for (const SMuzzlePair& pair : m_MuzzlePairs) StartFxPair(manager, pair.emitter, pair.particle, where);
}

void WeaponOld::ClearEffects() {
  for (SMuzzlePair& pair : m_MuzzlePairs) pair = SMuzzlePair{};
  // Effects already running on the weapon are released by its id, the same id ShowMuzzleEffects
  // attaches them to. During level shutdown this is skipped.
  ILevel* level = GetLevel();
  if (level && level->GetFXManager() && !IsLevelShutdown()) level->GetFXManager()->ReleaseAttachedTo(GetID());
}

std::string WeaponOld::GetHitSoundName(int material) const {
  const char* base = OldHitSoundBase(material);
  if (!base) return std::string();
  // Variants counted down from the highest that may exist: the first file
  // found is taken.
  int bound = kOldHitSoundVariants;
  while (bound > 0) {
    // A missing file makes the drawn number the next bound: after a missed 3 the next draw is made
    // with 3. A missed 0 leaves nothing to try and ends the search.
    const int variant = RandomInt(bound);
    const std::string name = std::string("Data/Sounds/Weapon/") + base + "_" + std::to_string(variant) + ".wav";
    if (engine::Sound().SoundFileExists(name)) return name;
    if (variant == 0) break;
    bound = variant;
  }
  return std::string();
}

void WeaponOld::PlayBulletHitSound(int material, const vec3& point, IControlObject* victim) {
  auto* module = dynamic_cast<BrimelModule*>(GetLevel());
  const bool players = module && GetInstigator() && GetInstigator() == module->GetPlayer();
  // The player's own shots count as distance 0 and are heard however far away they land; other
  // shots are measured from the listener.
  const float distance = players || !module ? 0.0f : (point - module->GetListenerPosition()).Length();
  if (dynamic_cast<Pawn*>(victim)) material = static_cast<int>(EMaterialType::FLESH);
  // Cleared before the distance test, so the member never names the sound of an earlier hit when
  // this one stays silent.
  m_LastHitSound.clear();
  if (distance >= kHitSoundReach) return;
  m_LastHitSound = GetHitSoundName(material);
  if (!m_LastHitSound.empty()) PlaySound3D(m_LastHitSound.c_str(), point, kOldHitSoundDistance, 1.0f, 0.0f, 1.0f, 0);
}

void WeaponOld::ShowBulletHitEffects(int material, const vec3& point, const vec3& normal, IControlObject* victim,
                                     bool noMark) {
  auto* module = dynamic_cast<BrimelModule*>(GetLevel());
  const bool players = module && GetInstigator() && GetInstigator() == module->GetPlayer();
  const float distance = players || !module ? 0.0f : (point - module->GetListenerPosition()).Length();
  if (distance > kHitEffectReach) return;
  const bool body = dynamic_cast<Pawn*>(victim) != nullptr;
  // A pawn counts as flesh whatever material the trace reported.
  if (body) material = static_cast<int>(EMaterialType::FLESH);
  ILevel* level = GetLevel();
  IFXManager* manager = level ? level->GetFXManager() : nullptr;
  if (!manager) return;
  FxPlacement where;
  where.position = point;
  where.direction = normal;
  for (int kind = 0; kind < 3; ++kind) {
    // Only pairs that actually start are counted; a material without effects passes 0 for both
    // halves.
    if (StartFxPair(manager, GetHitEffect(kind * 2, material), GetHitEffect(kind * 2 + 1, material), where) != 0) {
      ++m_HitEffectsShown;
    }
  }
  // A body bleeds rather than taking a mark.
  if (noMark || body) return;
  const int trace = GetTraceId(material);
  // There is no mark for this material, or none could be loaded for it.
  if (trace == 0) return;
  const int mark = manager->CreateEffect(trace, 0, 0, 0, -1);
  if (mark == 0) return;
  manager->SetPosition(mark, point, 0, 0);
  manager->SetDirection(mark, normal);
  ++m_HitMarksLeft;
}

// ---- save ----

void WeaponOld::Save(ISaveFile* file) {
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  WeaponFire::Save(&chunk);
  ISGChunk* out = chunk.GetChunk();
  // A shot asked for but not yet fired is saved too, so it leaves after the load. Load reads these
  // values back in the same order.
  out->WriteBool(m_ShotRequested);
  out->WriteInt(nAmmo);
  out->WriteInt(m_FireMode);
  out->WriteInt(m_ShotsInBurst);
  out->WriteInt(m_ShotsFired);
  out->WriteBool(m_Firing);
  out->WriteBool(m_AutomaticRunning);
  out->WriteFloat(m_LastShotTime);
  out->WriteInt(m_FireValue);
  // The beams are the level's passing shapes, not saved with it: the
  // pointer is made again after a load, the shot's line on the next shot.
  out->WriteBool(m_LaserPointer != nullptr);
}

void WeaponOld::Load(ISaveFile* file) {
  FileChunk chunk(SgOpenChunk(file));
  if (chunk.GetID() != kSaveChunkId) return;
  WeaponFire::Load(&chunk);
  ISGChunk* in = chunk.GetChunk();
  m_ShotRequested = in->ReadBool();
  nAmmo = in->ReadInt();
  m_FireMode = in->ReadInt();
  m_ShotsInBurst = in->ReadInt();
  m_ShotsFired = in->ReadInt();
  m_Firing = in->ReadBool();
  m_AutomaticRunning = in->ReadBool();
  m_LastShotTime = in->ReadFloat();
  m_FireValue = in->ReadInt();
  // Only noted here; PostLoad makes the pointer once the base class has finished its own part.
  m_PointerAfterLoad = in->ReadBool();
}

void WeaponOld::PostLoad() {
  WeaponFire::PostLoad();
  if (m_PointerAfterLoad) EnsureLaserPointer();
  // Lowered again, so the note holds for one load only.
  m_PointerAfterLoad = false;
}
void WeaponOld::DescribeState(std::string& out) {
  WeaponFire::DescribeState(out);
  char text[128];
  std::snprintf(text, sizeof text, " mag=%d/%d fire=%d shots=%d burst=%d", nAmmo, m_iCapacity, m_FireMode,
                m_ShotsFired, m_ShotsInBurst);
  out += text;
}
