/*
 * A keg and a mine that explode a short moment after they die instead of at the instant of death.
 * Damage passes each class's own filter before the base sees it; Die then draws a random delay and
 * schedules Blast through a script-method object, and Blast spawns the explosion. The mine has a
 * second way in, where a collision plays a click and schedules Die. The effect hooks form a chain:
 * loading fills template handles, starting plays them, stopping drops the running instances and
 * unloading releases the templates, with 0 marking an empty handle.
 */
#include "games/RoriRUR/Game/Props/Explosives/Explosives.h"

#include <cstdio>
#include <string>

#include "foundation/Random.h"
#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Debug/CaptureInterfaces.h"
#include "games/RoriRUR/Game/Game/GamePrecache.h"
#include "games/RoriRUR/Game/Input/ForceFeedbackManager.h"
#include "games/RoriRUR/Game/Modules/BrimelModule.h"
#include "games/RoriRUR/Game/Modules/BrimelModuleSingle.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "platform/engine/level/level.h"
#include "platform/filesystem/crash_log.h"
#include "platform/engine/media/fx_manager.h"
#include "scripting/LevelScript/Action.h"
#include "scripting/LevelScript/Instants/PhysicsInstants.h"

CRTTIGameScript<TNTBarrel> TNTBarrel::s_RTTI("TNTBarrel", TNTBarrel::kClassId, &TNTBarrel::RegisterFields,
                                             &BrimelASP::s_RTTI);
CRTTIGameScript<LandMine> LandMine::s_RTTI("LandMine", LandMine::kClassId, &LandMine::RegisterFields,
                                           &BrimelASP::s_RTTI);

// CallMethodIn and DisableCallMethod identify a delayed call by the address of one of these
// objects, so scheduling and cancelling must name the same one. They stand below the RTTI objects
// because statics in one file are initialised from top to bottom.
const CRTTIVoidMethod g_TNTBarrelBlastMethod(&TNTBarrel::s_RTTI, "Blast", &ScriptMethod<TNTBarrel, &TNTBarrel::Blast>);
const CRTTIVoidMethod g_LandMineBlastMethod(&LandMine::s_RTTI, "Blast", &ScriptMethod<LandMine, &LandMine::Blast>);
const CRTTIVoidMethod g_LandMineDieMethod(&LandMine::s_RTTI, "Die", &ScriptMethod<LandMine, &LandMine::Die>);
const CRTTIVoidMethod g_LandMineHiddenMethod(&LandMine::s_RTTI, "Hidden", &ScriptMethod<LandMine, &LandMine::Hidden>);

namespace {

// Both SpawnBlast calls pass this value, and LandMine::OnTakeDamage compares against it to
// recognise a blast. Keeping one constant keeps the two ends in step.
constexpr int kTntBlastKind = static_cast<int>(EDamageType::BLAST);
const vec3 kTntUp(0.0f, 1.0f, 0.0f);

// Every blast says where it went off, so a run's log tells the chain.
void TntLogBlast(IGSObject& source, float damage, float range) {
  // The cast is to a reference, so an object that is no IControlObject would throw std::bad_cast
  // here instead of giving null. Pass only objects that have a place in the world.
  const vec3 at = dynamic_cast<IControlObject&>(source).GetWorldPosition();
  CrashLog("%s \"%s\" blasts at (%.0f, %.0f, %.0f): damage %.0f within %.0f\n", source.GetRTTI()->GetClassNameA(),
           source.GetName(), static_cast<double>(at.x), static_cast<double>(at.y), static_cast<double>(at.z),
           static_cast<double>(damage), static_cast<double>(range));
}

// Lists what cannot hurt a keg. Whatever is neither named here nor inside the numeric range does
// hurt it, so a newly added damage kind counts as harmful until it is entered.
bool TNTBarrelShrugsOff(int type) {
  switch (static_cast<EDamageType>(type)) {
    case EDamageType::KNIFE:
    case EDamageType::COLLISION_FROM_GAME_SCRIPT:
    case EDamageType::COLLISION_FROM_PHYSICS:
    case EDamageType::DROWNING:
    case EDamageType::ROPE:
      return true;
    default:
      // Both ends belong to the range: 12 and 16 are ignored, and so is 14.
      return type >= 12 && type <= 16;
  }
}

// The draw is handed to PropRandom as a callable instead of being made directly, so keep prop
// delays going through here. The bounds are passed on as given, without being sorted.
float TntDrawDelay(float lo, float hi) {
  return PropRandom([lo, hi] { return RandomFloatInRange(lo, hi); });
}

// A negative due time means that no blast is pending, and then blast_due is left out. A fresh keg
// gives " keg health=50.0 alive=yes exploded=no"; one that died at 12.0 with a delay of 0.15 also
// gets " blast_due=12.150".
void TntDescribeBlast(std::string& out, const char* what, bool dead, bool exploded, double due, float health) {
  char text[160];
  std::snprintf(text, sizeof text, " %s health=%.1f alive=%s exploded=%s", what, static_cast<double>(health),
                dead ? "no" : "yes", exploded ? "yes" : "no");
  out += text;
  if (due >= 0.0) {
    std::snprintf(text, sizeof text, " blast_due=%.3f", due);
    out += text;
  }
}

}  // namespace

// ---- the keg ----

void TNTBarrel::RegisterFields() {
  RTTIFields<TNTBarrel> fields(s_RTTI);
  fields.Value<CRTTIFieldFloat>(&TNTBarrel::fExplosionDamage, "fExplosionDamage",
                                "f:EDIT;c:TNTBarrel;d:Damage made during explosion near barrel;");
  fields.Value<CRTTIFieldFloat>(&TNTBarrel::fExplosionRange, "fExplosionRange",
                                "f:EDIT;c:TNTBarrel;d:Radius of barrel explosion;");
  fields.Value<CRTTIFieldFloat>(&TNTBarrel::fExplosionPhysicsEffectRatio, "fExplosionPhysicsEffectRatio",
                                "f:EDIT;c:TNTBarrel;d:How much damage value is used as physics impulse;");
  fields.Value<CRTTIFieldFloat>(&TNTBarrel::fMinExplosionDelay, "fMinExplosionDelay",
                                "f:EDIT;c:TNTBarrel;d:Minimum blast damage delay;");
  fields.Value<CRTTIFieldFloat>(&TNTBarrel::fMaxExplosionDelay, "fMaxExplosionDelay", "f:EDIT;c:TNTBarrel;");
  fields.Value<CRTTIFieldFloat>(&TNTBarrel::m_PlayerVisualEffectPower, "m_PlayerVisualEffectPower",
                                "f:EDIT;c:TNTBarrel;d:How this blast effects the players senses (blur etc.);");
  fields.String<qrv::string, &TNTBarrel::sFXExplSquence>("sFXExplSquence", "f:EDIT;c:TNTBarrel;d:Fire FX;");
}

// These members belong to the base classes, so they cannot stand in an initialiser list and are
// assigned after the base constructors have run.
TNTBarrel::TNTBarrel() {
  m_sPhysicsScript = "TNTBarrel.scr";
  fHealth = 50.0f;
  m_fRollingFrictionMul = 0.6f;
  m_sDestroyFX = "";
  m_sDestroySound = "TNTBarrel_explosion.wav";
  m_DisappearAfterDestroy = true;
  m_AllowConcentrationTarget = true;
}

// The filter only keeps the amount from the base. A knife hit that arrived through OnTakeDamage
// has by then already recorded its attacker, although it costs no health.
void TNTBarrel::ApplyTakenDamage(float amount, int damageType) {
  if (TNTBarrelShrugsOff(damageType)) return;
  BrimelASP::ApplyTakenDamage(amount, damageType);
}

// The attacker is noted before the base handles the hit, so anything the base sets off already
// finds it through GetDetonatedBy. A null attacker or one that is no Pawn leaves the earlier entry
// alone: after a pawn's shot and then a hit without an attacker, the pawn is still reported.
void TNTBarrel::OnTakeDamage(float amount, int damageType, IGSObject* attacker, const vec3& point,
                             const vec3& direction, int element) {
  if (auto* pawn = dynamic_cast<Pawn*>(attacker)) m_pLastAttacker = pawn;
  BrimelASP::OnTakeDamage(amount, damageType, attacker, point, direction, element);
}

// Once the keg is dead, further calls return at once, so more damage during the fuse neither draws
// a new delay nor schedules a second blast. The check has to come before the base call.
void TNTBarrel::Die() {
  if (IsDead()) return;
  BrimelASP::Die();
  DeleteAttachedFXes();
  // Slow motion stretches the fuse with the rest of the single-player world.
  float scale = 1.0f;
  // On a level that is not a BrimelModuleSingle the cast gives null and the factor stays 1. With
  // the default bounds, a draw of 0.15 and a factor of 2 make a fuse of 0.3.
  if (auto* single = dynamic_cast<BrimelModuleSingle*>(GetLevel())) scale = single->TimerGetSpeedUp();
  const float delay = TntDrawDelay(fMinExplosionDelay, fMaxExplosionDelay) * scale;
  // This is only a record for GetBlastDueTime and DescribeState; the call scheduled below is what
  // fires. Change the delay for both or they disagree.
  m_BlastDue = GetTime() + delay;
  CallMethodIn(&g_TNTBarrelBlastMethod, delay);
}

// There is no guard in here: each call spawns another explosion. It relies on the dead check in
// Die to be scheduled once.
void TNTBarrel::Blast() {
  StopBurning();
  m_bExploded = true;
  m_BlastDue = -1.0;
  TntLogBlast(*this, fExplosionDamage, fExplosionRange);
  // The position is read now and not at death, so a keg that rolled on during its fuse explodes
  // where it has got to.
  SpawnBlast(fExplosionDamage, fExplosionPhysicsEffectRatio, GetWorldPosition(), fExplosionRange, true, nullptr,
             kTntBlastKind);
  TellPlayerOfBlast();
}

// The player is reached through the owner of the force feedback manager. If any link of that chain
// is absent or of another type, the method ends without effect. No range check is made: the
// distance is passed on even beyond fExplosionRange.
void TNTBarrel::TellPlayerOfBlast() {
  auto* module = dynamic_cast<BrimelModule*>(GetLevel());
  auto* feedback = module ? dynamic_cast<CForceFeedbackManager*>(module->GetForceFeedbackManager()) : nullptr;
  auto* look = feedback ? dynamic_cast<IPlayerLook*>(feedback->GetOwner()) : nullptr;
  if (!look) return;
  const float distance = (look->GetEyePosition() - GetWorldPosition()).Length();
  look->ReactToBlast(distance, m_PlayerVisualEffectPower);
}

// The handle check lets this run repeatedly while loading once, which keeps one load matched by
// one release in UnloadSequenceFx. The default name "Keg_Explosion" becomes
// "Keg_Explosion_sequence.fx".
void TNTBarrel::LoadSequenceFx() {
  BrimelASP::LoadSequenceFx();
  if (sFXExplSquence.empty() || m_ExplosionDef != 0) return;
  m_ExplosionDef = engine::FXManager().LoadTemplate((std::string(sFXExplSquence.c_str()) + "_sequence.fx").c_str());
}

// Setting the handle back to 0 makes a second unload do nothing and lets a later LoadSequenceFx
// load again.
void TNTBarrel::UnloadSequenceFx() {
  BrimelASP::UnloadSequenceFx();
  if (m_ExplosionDef != 0) engine::FXManager().ReleaseTemplate(m_ExplosionDef);
  m_ExplosionDef = 0;
}

void TNTBarrel::StopSequenceFx() {
  BrimelASP::StopSequenceFx();
  if (m_ExplosionFx != 0) engine::FXManager().RemoveEffect(m_ExplosionFx);
  m_ExplosionFx = 0;
}

// The sequence plays at the place the keg has at this moment. Without a loaded template nothing
// starts, so LoadSequenceFx has to come first.
void TNTBarrel::StartSequenceFx() {
  BrimelASP::StartSequenceFx();
  if (m_ExplosionDef == 0) return;
  m_ExplosionFx = engine::FXManager().PlaySequenceAt(m_ExplosionDef, GetWorldPosition());
  engine::FXManager().SetUpDirection(m_ExplosionFx, kTntUp);
}

void TNTBarrel::OnCreate() {
  BrimelASP::OnCreate();
  // An empty skin name falls back to "default", giving default, default_highlight and
  // default_marked below. The first character is read directly, so the name must not be null.
  const std::string skin = GetSkinName()[0] ? GetSkinName() : "default";
  PrecacheMeshAndSkin(GetLevel(), GetMeshName(), skin.c_str());
  PrecacheMeshAndSkin(GetLevel(), GetMeshName(), (skin + "_highlight").c_str());
  PrecacheMeshAndSkin(GetLevel(), GetMeshName(), (skin + "_marked").c_str());
}

void TNTBarrel::GetResourcesUsed(qrv::vector<qrv::string>& resources) const {
  BrimelASP::GetResourcesUsed(resources);
  // Must build the same file name as LoadSequenceFx, so change the suffix in both places.
  if (!sFXExplSquence.empty()) resources.push_back(sFXExplSquence + "_sequence.fx");
}

// The chunk has no field names, only an order: base data, last attacker, count, then the records.
// Load must read in exactly this order.
void TNTBarrel::Save(ISaveFile* file) {
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  BrimelASP::Save(&chunk);
  ISGChunk* c = chunk.GetChunk();
  SgSaveObjectRef(&chunk, m_pLastAttacker.Get());
  c->WriteInt(static_cast<int>(m_aDelayedDamages.size()));
  for (const STNTDelayedDamage& record : m_aDelayedDamages) {
    SgSaveObjectRef(&chunk, record.actor);
    for (float value : record.values) c->WriteFloat(value);
    c->WriteVec3(record.first);
    c->WriteVec3(record.second);
  }
}

void TNTBarrel::Load(ISaveFile* file) {
  FileChunk chunk(SgOpenChunk(file));
  // A chunk with another id is left unread, and the keg keeps the state it had.
  if (chunk.GetID() != kSaveChunkId) return;
  BrimelASP::Load(&chunk);
  ISGChunk* c = chunk.GetChunk();
  m_pLastAttacker = dynamic_cast<Pawn*>(SgLoadObjectRef(&chunk));
  m_aDelayedDamages.clear();
  const int count = c->ReadCount(ESGValue::Bool);
  // The loop also ends at the first failed read, so a damaged count cannot keep it running over
  // missing data.
  for (int i = 0; i < count && !c->Failed(); ++i) {
    STNTDelayedDamage record;
    // A reference to an object of another class becomes null through the cast, but the record
    // itself is kept.
    record.actor = dynamic_cast<ActorSinglePhysics*>(SgLoadObjectRef(&chunk));
    for (float& value : record.values) value = c->ReadFloat();
    record.first = c->ReadVec3();
    record.second = c->ReadVec3();
    m_aDelayedDamages.push_back(record);
  }
  // After a failed read the last record may hold rubbish, so the whole list is dropped instead of
  // being kept in part.
  if (c->Failed()) m_aDelayedDamages.clear();
}

void TNTBarrel::DescribeState(std::string& out) {
  BrimelASP::DescribeState(out);
  TntDescribeBlast(out, "keg", IsDead(), m_bExploded, m_BlastDue, fHealth);
}

// ---- the mine ----

void LandMine::RegisterFields() {
  RTTIFields<LandMine> fields(s_RTTI);
  fields.Value<CRTTIFieldFloat>(&LandMine::fExplosionDamage, "fExplosionDamage",
                                "f:EDIT;c:LandMine;d:Damage made during explosion near LandMine;");
  fields.Value<CRTTIFieldFloat>(&LandMine::fExplosionRange, "fExplosionRange",
                                "f:EDIT;c:LandMine;d:Radius of LandMine explosion;");
  fields.Value<CRTTIFieldFloat>(&LandMine::fExplosionPhysicsEffectRatio, "fExplosionPhysicsEffectRatio",
                                "f:EDIT;c:LandMine;d:How much damage value is used as physics impulse;");
  fields.Value<CRTTIFieldFloat>(&LandMine::fMinExplosionDelay, "fMinExplosionDelay",
                                "f:EDIT;c:LandMine;d:Minimum blast damage delay;");
  fields.Value<CRTTIFieldFloat>(&LandMine::fMaxExplosionDelay, "fMaxExplosionDelay", "f:EDIT;c:LandMine;");
  fields.Pointers<ActionList, Action>(&LandMine::aOnShow, Action::s_RTTI, "aOnShow",
                                      "f:EDIT;e:EXPANDABLE;c:LandMine;d:Actions run when mine is detected and shown;");
  fields
      .Value<CRTTIFieldBool>(&LandMine::bCanExplodeWhenInBlastRange, "bCanExplodeWhenInBlastRange",
                             "f:EDIT;e:CHECKBOX;c:LandMine;d:Can mine explode when it's in explosion range of other mine;")
      .Compress<bool>(4, false, true, 2, "bool");
}

LandMine::LandMine() {
  m_sPhysicsScript = "TNTBarrel.scr";
  fHealth = 50.0f;
  m_fRollingFrictionMul = 0.6f;
  m_sDestroyFX = "";
  m_sDestroySound = "TNTBarrel_explosion";
  m_DisappearAfterDestroy = true;
  eIconUse = static_cast<EIconUse>(kInteractionTip);
}

// Rope is the only kind stopped here. Knife and collision damage, which a keg ignores, do reach
// the base for a mine.
void LandMine::ApplyTakenDamage(float amount, int damageType) {
  if (damageType == static_cast<int>(EDamageType::ROPE)) return;
  BrimelASP::ApplyTakenDamage(amount, damageType);
}

void LandMine::OnTakeDamage(float amount, int damageType, IGSObject* attacker, const vec3& point,
                            const vec3& direction, int element) {
  // The flag of the mine being hit decides, not that of the attacker. The mine itself does not
  // count as another mine, a null attacker fails the cast, and a mine's damage of any kind other
  // than blast passes.
  const bool fromMine = attacker != static_cast<IGSObject*>(this) && dynamic_cast<LandMine*>(attacker);
  if (damageType == kTntBlastKind && fromMine && !bCanExplodeWhenInBlastRange) return;
  BrimelASP::OnTakeDamage(amount, damageType, attacker, point, direction, element);
}

void LandMine::OnODECollision(const vec3& position, const vec3& normal, float speed, IControlObject* other, int first,
                              int second, int material, int third) {
  BrimelASP::OnODECollision(position, normal, speed, other, first, second, material, third);
  if (IsDead() || m_bDisarmed) return;
  // Has to be read before PlayClick, which sets m_bClicked; read afterwards it would always be
  // false and Die would never be scheduled.
  const bool first_touch = !m_bClicked;
  PlayClick();
  // Later contacts do not restart the countdown. With the default delays the blast comes 0.26 to
  // 0.30 after the first touch: 0.25 here plus 0.01 to 0.05 drawn in Die.
  if (first_touch) CallMethodIn(&g_LandMineDieMethod, kClickToDeath);
}

// The flag keeps lasting contact from repeating the sound. Calling this from elsewhere uses up the
// first touch, so a later collision no longer schedules Die.
void LandMine::PlayClick() {
  if (m_bClicked) return;
  m_bClicked = true;
  PlaySound3D("LandMineClick.wav", GetWorldPosition(), 3000.0f, 1.0f, 1.0f, 1.0f, 0);
}

// The timer is restarted before the shown check, so repeated detection keeps the mine visible:
// shown at 0 and again at 2, it hides at 5 and not at 3. The actions in aOnShow run only on the
// change from hidden to shown.
void LandMine::Show() {
  DisableCallMethod(&g_LandMineHiddenMethod);
  CallMethodIn(&g_LandMineHiddenMethod, kShownFor);
  if (m_bShown) return;
  EnableRendering(true);
  if (!aOnShow.empty()) RunActionChain(aOnShow);
  m_bShown = true;
}

// Clearing the flag also ends the time in which HandleUse will disarm the mine, and lets the next
// Show run aOnShow again.
void LandMine::Hidden() {
  EnableRendering(false);
  m_bShown = false;
}

// With queryOnly set, it answers whether the use would work and changes nothing. A real use sets
// m_bDisarmed, after which OnODECollision no longer starts the countdown.
bool LandMine::HandleUse(IUsingActor* player, int type, bool queryOnly) {
  (void)player;
  if (!m_bShown || IsDead() || type != kUseType) return false;
  if (queryOnly) return true;
  m_bDisarmed = true;
  DeactivateOnModule();
  return true;
}

bool LandMine::HandleDefaultUse(IUsingActor* player, bool queryOnly) {
  // Repeats the conditions of HandleUse except the type, which always matches on this path. Keep
  // the two in step.
  if (queryOnly) return m_bShown && !IsDead();
  return HandleUse(player, kUseType, false);
}

// Works like the keg's Die, but the delay is not scaled by the timer's speed.
void LandMine::Die() {
  if (IsDead()) return;
  BrimelASP::Die();
  DeleteAttachedFXes();
  const float delay = TntDrawDelay(fMinExplosionDelay, fMaxExplosionDelay);
  m_BlastDue = GetTime() + delay;
  CallMethodIn(&g_LandMineBlastMethod, delay);
}

// Blast calls this before it spawns the explosion, so that simple objects within the same radius
// are already activated when it goes off. Without a nature tree or simple objects it does nothing.
void LandMine::ActivateNatureAround() {
  auto* module = dynamic_cast<BrimelModule*>(GetLevel());
  auto* nature = module ? dynamic_cast<INatureTreeActivation*>(module->GetNature()) : nullptr;
  if (!nature || !GetLevel() || !GetLevel()->GetSimpleObjects()) return;
  nature->ActivateSimpleObjectsInRadius(GetWorldPosition(), false, this, fExplosionRange);
}

void LandMine::Blast() {
  StopBurning();
  m_bExploded = true;
  m_BlastDue = -1.0;
  ActivateNatureAround();
  TntLogBlast(*this, fExplosionDamage, fExplosionRange);
  SpawnBlast(fExplosionDamage, fExplosionPhysicsEffectRatio, GetWorldPosition(), fExplosionRange, true, nullptr,
             kTntBlastKind);
}

// The two halves are checked separately, so a pair of which only one half loaded is completed by a
// later call. The first entry asks for "TNTBarrelExplosionFire_emiter.fx" and
// "TNTBarrelExplosionFire_particle.fx".
void LandMine::LoadSequenceFx() {
  BrimelASP::LoadSequenceFx();
  for (SEffect& effect : m_Effects) {
    if (effect.emitter == 0) effect.emitter = engine::FXManager().LoadTemplate((std::string(effect.name) + "_emiter.fx").c_str());
    if (effect.particle == 0) {
      effect.particle = engine::FXManager().LoadTemplate((std::string(effect.name) + "_particle.fx").c_str());
    }
  }
}

void LandMine::UnloadSequenceFx() {
  BrimelASP::UnloadSequenceFx();
  for (SEffect& effect : m_Effects) {
    if (effect.emitter != 0) engine::FXManager().ReleaseTemplate(effect.emitter);
    if (effect.particle != 0) engine::FXManager().ReleaseTemplate(effect.particle);
    effect.emitter = effect.particle = 0;
  }
}

void LandMine::StopSequenceFx() {
  BrimelASP::StopSequenceFx();
  for (SEffect& effect : m_Effects) {
    if (effect.instance != 0) engine::FXManager().ReleaseAttached(effect.instance);
    effect.instance = 0;
  }
}

void LandMine::StartSequenceFx() {
  BrimelASP::StartSequenceFx();
  for (SEffect& effect : m_Effects) {
    // An effect needs both templates; one that lacks either is skipped while the others still
    // start.
    if (effect.emitter == 0 || effect.particle == 0) continue;
    effect.instance = engine::FXManager().CreateAttached(GetID(), effect.emitter, effect.particle);
    engine::FXManager().PlaceAttached(effect.instance, vec3(), kTntUp, kTntUp);
  }
}

void LandMine::OnCreate() {
  BrimelASP::OnCreate();
  // A mine lies hidden until something detects it.
  EnableRendering(false);
}

void LandMine::Save(ISaveFile* file) {
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  BrimelASP::Save(&chunk);
  chunk.GetChunk()->WriteBool(m_bShown);
  chunk.GetChunk()->WriteBool(m_bClicked);
}

void LandMine::Load(ISaveFile* file) {
  FileChunk chunk(SgOpenChunk(file));
  if (chunk.GetID() != kSaveChunkId) return;
  BrimelASP::Load(&chunk);
  m_bShown = chunk.GetChunk()->ReadBool();
  m_bClicked = chunk.GetChunk()->ReadBool();
}

void LandMine::DescribeState(std::string& out) {
  BrimelASP::DescribeState(out);
  TntDescribeBlast(out, "mine", IsDead(), m_bExploded, m_BlastDue, fHealth);
  out += m_bClicked ? " clicked=yes" : " clicked=no";
  out += m_bShown ? " shown=yes" : " shown=no";
  if (m_bDisarmed) out += " disarmed";
}
