/*
 * Gives a usable level object health, death, noise, skins, network ownership and saving. Damage
 * passes a type filter and a threshold, is taken from fHealth on the authority, and at zero leads
 * through Die to the aOnDie actions. Use runs the other way round: an actor finds a trigger with
 * FindUsableTrigger, and the used actor answers through IsUsableBy and HandleUse, handing the work
 * back to the user. On the network the server numbers each acquisition and clients follow the
 * replicated number. Save and Load must list the same values in the same order.
 */
#include "games/RoriRUR/Game/Actors/Actor.h"


#include "foundation/Random.h"
#include "games/GameEngine/ClassRegistration.h"
#include "games/GameEngine/EngineServices.h"
#include "games/GameEngine/KelvoScriptManager.h"
#include "games/RoriRUR/Game/Levels/Level.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "platform/engine/net/net_session.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/physics/ode_physics_bind.h"
#include "scripting/LevelScript/Action.h"

// These records stand for the parameter interfaces; RegisterFields attaches them to the Actor
// class.
CRTTIInterface ipar_DamageThreshold::s_RTTI("ipar_DamageThreshold");
CRTTIInterface ipar_Health::s_RTTI("ipar_Health");
CRTTIInterface ipar_Flammability::s_RTTI("ipar_Flammability");
CRTTIInterface ipar_CanBurnOut::s_RTTI("ipar_CanBurnOut");
CRTTIInterface IPushable::s_RTTI("IPushable");

CRTTIGameScript<Actor> Actor::s_RTTI("Actor", Actor::kClassId, &Actor::RegisterFields, &TriggerObject::s_RTTI);

namespace {

constexpr const char* kActorFieldsDescriptorDie = "f:EDIT;e:EXPANDABLE;c:ACTOR;d:Actions preformed when actor dies;";

}  // namespace

// The list is built on the first call and shared afterwards. Its positions are not the values: 15
// has no entry, so ARROW sits at index 15 but has the value 16.
const std::vector<RTTIEnumValue>& DamageTypeFieldValues() {
  static const std::vector<RTTIEnumValue> values = {{0, "EDamageType::ALL", ""},
                                                    {1, "EDamageType::KNIFE", ""},
                                                    {2, "EDamageType::BULLET", ""},
                                                    {3, "EDamageType::BLAST", ""},
                                                    {4, "EDamageType::BLAST_SPECIAL", ""},
                                                    {5, "EDamageType::ELECTRIC", ""},
                                                    {6, "EDamageType::HEAT", ""},
                                                    {7, "EDamageType::COLLISION_FROM_GAME_SCRIPT", ""},
                                                    {8, "EDamageType::COLLISION_FROM_PHYSICS", ""},
                                                    {9, "EDamageType::DROWNING", ""},
                                                    {10, "EDamageType::ROPE", ""},
                                                    {11, "EDamageType::FIRE", ""},
                                                    {12, "EDamageType::PUNCH1", ""},
                                                    {13, "EDamageType::PUNCH2", ""},
                                                    {14, "EDamageType::PUNCH3", ""},
                                                    {16, "EDamageType::ARROW", ""}};
  return values;
}

// Ties each member to its name and its descriptor text. A new field needs a line here to be known
// to the class record.
void Actor::RegisterFields() {
  RTTIFields<Actor> fields(s_RTTI);
  CRTTI& actions = Action::s_RTTI;
  fields.Interface(ipar_DamageThreshold::s_RTTI);
  fields.Interface(ipar_Health::s_RTTI);
  fields.Interface(ipar_Flammability::s_RTTI);
  fields.Interface(ipar_CanBurnOut::s_RTTI);
  fields.Interface(IPushable::s_RTTI);
  fields.Pointers<ActionList, Action>(&Actor::aOnDie, actions, "aOnDie", kActorFieldsDescriptorDie);
  // The health is flagged for replication and given a range of -1 to 10000 for its compressed
  // form.
  fields.Value<CRTTIFieldFloat>(&Actor::fHealth, "fHealth", "f:EDIT|S_REPLICATE;e:ADVANCED;c:ACTOR;")
      .Compress<float>(5, -1.0f, 10000.0f, 32000, "float");
  fields.Value<CRTTIFieldFloat>(&Actor::fDamageThreshold, "fDamageThreshold", "f:EDIT;e:ADVANCED;c:ACTOR;");
  fields.Value<CRTTIFieldFloat>(&Actor::fMaxHealth, "fMaxHealth", "f:EDIT;e:ADVANCED;c:ACTOR;");
  fields.EnumValue<EDamageType>(&Actor::cDamagingType, "cDamagingType",
                                "f:EDIT;e:ADVANCED;c:ACTOR;d:Hurting damage type;", DamageTypeFieldValues());
  fields.String<qrv::string, &Actor::sMeshPartClothScript>(
      "sMeshPartClothScript",
      "f:EDIT;e:BROWSE_FILE|ADVANCED;c:PHYSICS;p:all;d:Mesh part cloth physics script - if null will be taken from "
      "MeshName.mpcloth;");
  fields.Value<CRTTIFieldBool>(&Actor::bEnableMPCOnStart, "bEnableMPCOnStart",
                               "f:EDIT;e:ADVANCED;c:PHYSICS;d:if MPC will be enabled on start;")
      .Compress<bool>(4, false, true, 2, "bool");
  fields.Value<CRTTIFieldBool>(
            &Actor::m_MpcWakeUpEnabled, "m_MpcWakeUpEnabled",
            "f:EDIT;e:ADVANCED;c:PHYSICS;d:if MPC could be simulated at all (if not, this is static mesh);")
      .Compress<bool>(4, false, true, 2, "bool");
  fields.Value<CRTTIFieldFloat>(&Actor::m_fFlammability, "m_fFlammability",
                                "f:EDIT;e:ADVANCED;c:FIRE;d:Flammability coeff [0 .. 1];");
  fields.Value<CRTTIFieldBool>(&Actor::bCanBeExtinguished, "bCanBeExtinguished",
                               "f:EDIT;c:FIRE;d:if actor can be extinguished;")
      .Compress<bool>(4, false, true, 2, "bool");
  fields.Value<CRTTIFieldFloat>(&Actor::m_fFireFadeOutCoeff, "m_fFireFadeOutCoeff",
                                "f:EDIT;e:ADVANCED;c:FIRE;d:Fire fade out coeff [1 .. inf];");
  fields.Value<CRTTIFieldBool>(&Actor::m_BurnOdeHulls, "m_BurnOdeHulls", "f:EDIT;e:ADVANCED;c:FIRE;")
      .Compress<bool>(4, false, true, 2, "bool");
  fields.Value<CRTTIFieldBool>(
            &Actor::bRestoreFireParamsAfterExtinguish, "bRestoreFireParamsAfterExtinguish",
            "f:EDIT;e:ADVANCED;c:FIRE;d:if flammability params will be restored after fire extinguish;")
      .Compress<bool>(4, false, true, 2, "bool");
  fields.Value<CRTTIFieldBool>(
            &Actor::m_CanBurnOut, "m_CanBurnOut",
            "f:EDIT;c:ACTOR;d:if actor can burn out completely - if can not then burn always;n:bCanBurnOut;")
      .Compress<bool>(4, false, true, 2, "bool");
  fields.Value<CRTTIFieldBool>(&Actor::bBurnWithFireFX, "bBurnWithFireFX",
                               "f:EDIT;e:ADVANCED;c:FIRE;d:if actor is burning with fire fx;")
      .Compress<bool>(4, false, true, 2, "bool");
  fields.Pointers<ActionList, Action>(&Actor::aOnStartBurning, actions, "aOnStartBurning",
                                          "f:EDIT;e:EXPANDABLE|ADVANCED;c:FIRE;");
  fields.Pointers<ActionList, Action>(&Actor::aOnStopBurning, actions, "aOnStopBurning",
                                          "f:EDIT;e:EXPANDABLE|ADVANCED;c:FIRE;");
  fields.Value<CRTTIFieldFloat>(&Actor::fPLODFarDistance, "fPLODFarDistance",
                                "f:EDIT;c:ACTOR;e:ADVANCED;d:defines PLOD 0 -> 1 switch distance [cm] (-1 takes "
                                "default engine value);");
  fields.Value<CRTTIFieldFloat>(&Actor::fPLODOutsideDistance, "fPLODOutsideDistance",
                                "f:EDIT;c:ACTOR;e:ADVANCED;d:defines PLOD 1 -> 2 switch distance [cm] (-1 takes "
                                "default engine value);");
  fields.Value<CRTTIFieldBool>(&Actor::m_BlockNoise, "m_BlockNoise", "f:EDIT;c:ACTOR;d:Turn off noise;n:bBlockNoise;")
      .Compress<bool>(4, false, true, 2, "bool");
  // Flagged for replication but not for editing: PublishAcquisition writes it on the server and
  // ResolveAcquisition reads it on clients.
  fields.Value<CRTTIFieldInt>(&Actor::repl_nNetObjectAcquired, "repl_nNetObjectAcquired", "f:S_REPLICATE;");
  fields.Value<CRTTIFieldBool>(&Actor::m_AllowConcentrationTarget, "m_AllowConcentrationTarget",
                               "f:EDIT;c:ACTOR;d:Allow this object to be a Concentration Mode target;")
      .Compress<bool>(4, false, true, 2, "bool");
}

// Records that let these methods be named and called through the class, each wrapping the member
// function of the same name.
const CRTTIVoidMethod g_ActorUpdateFireMethod(&Actor::s_RTTI, "UpdateFire", &ScriptMethod<Actor, &Actor::UpdateFire>);
const CRTTIVoidMethod g_ActorDestroyFireEmitterMethod(&Actor::s_RTTI, "DestroyFireEmitter",
                                                      &ScriptMethod<Actor, &Actor::DestroyFireEmitter>);
const CRTTIVoidMethod g_ActorTakeDamageToKillMethod(&Actor::s_RTTI, "TakeDamageToKill",
                                                    &ScriptMethod<Actor, &Actor::TakeDamageToKill>);
const CRTTIVoidMethod g_ActorInitializeMPCMethod(&Actor::s_RTTI, "InitializeMPC",
                                                 &ScriptMethod<Actor, &Actor::InitializeMPC>);

Actor::Actor() {
  // Unlike a plain trigger, an actor is not usable until something makes it so.
  bActiveTrigger = false;
}

Actor::~Actor() = default;

// ---- creation and level registration ----

void Actor::OnCreate() {
  // DropFromHolder takes this mark away again.
  SetMarks(SaveMarks::kSaveable);
  TriggerObject::OnCreate();
  // The starting health is kept apart from fHealth, which damage lowers later, and it also sets
  // the amount there is to burn.
  initialHealth = fHealth;
  InitBurnAmount(fHealth);
  // Spreads the two fire values by up to a tenth either way, so actors with equal settings differ:
  // a flammability of 0.5 ends between 0.45 and 0.55. The member itself is changed, and Save
  // writes the scaled flammability.
  m_fFlammability *= RandomFloatInRange(0.9f, 1.1f);
  m_fFireFadeOutCoeff *= RandomFloatInRange(0.9f, 1.1f);
  // A negative coefficient is used by its size, so -2 counts as 2.
  if (m_fFireFadeOutCoeff < 0.0f) m_fFireFadeOutCoeff = -m_fFireFadeOutCoeff;
  SetBurnShade(1.0f);
  ScheduleInitializeMPC();
  PreloadSharedClothDescriptions();
  LoadClothDescription(sMeshPartClothScript.c_str());
  // Any negative distance, not just -1, selects the engine's default.
  OdePhysicsBind()->SetDetailDistances(fPLODFarDistance < 0.0f ? IOdePhysicsBind::kDefaultDetailFar : fPLODFarDistance,
                                       fPLODOutsideDistance < 0.0f ? IOdePhysicsBind::kDefaultDetailOutside
                                                                   : fPLODOutsideDistance,
                                       IOdePhysicsBind::kDefaultDetailThird);
  SetFlag(kActorControlFlag);
}

void Actor::OnDestroy() {
  UnregisterFromLevel();
  DeleteAllClothes();
}

// Without a level, or with one that is not a Level, the cast gives null and nothing is registered.
// UnregisterFromLevel works the same way.
void Actor::RegisterWithLevel() {
  if (auto* level = dynamic_cast<Level*>(GetLevel())) level->RegisterActor(this);
}

void Actor::UnregisterFromLevel() {
  if (auto* level = dynamic_cast<Level*>(GetLevel())) level->UnregisterActor(this);
}

void Actor::Disappear(IGSObject* reference) {
  TriggerObject::Disappear(reference);
  StopBurning();
}

// A negative maximum keeps the old one. The health is neither limited to the maximum nor checked
// for death: setting it to 0 here does not call Die, and ApplyDamage then refuses further damage.
void Actor::SetHealth(float health, float maximum) {
  fHealth = health;
  if (maximum >= 0.0f) fMaxHealth = maximum;
}

// ---- damage and death ----

void Actor::TakeFireDamage(float amount, int damageType) {
  // The type filter is applied here, because ApplyDamage looks at the amount alone.
  if (CanBeDamagedBy(damageType)) ApplyDamage(amount);
}

// Runs on the authority only. A hit below the threshold is dropped whole and small hits do not add
// up: with a threshold of 10, a hit of 9 does nothing and a hit of 10 takes off the full 10. An
// actor already at zero is skipped, which keeps Die from running again.
void Actor::ApplyDamage(float amount) {
  if (GetRole() != kRoleAuthority) return;
  if (fDamageThreshold > amount || fHealth <= 0.0f) return;
  fHealth -= amount;
  if (fHealth <= 0.0f) {
    // Set to exactly zero before Die, so the death actions see 0 and not, say, -20 after a hit of
    // 50 on 30 health.
    fHealth = 0.0f;
    Die();
  }
}

// ALL lets every type through, and any other setting must match exactly: an actor set to BULLET is
// hurt by type 2 and not by type 3.
bool Actor::CanBeDamagedBy(int damageType) const {
  return cDamagingType == EDamageType::ALL || static_cast<int>(cDamagingType) == damageType;
}

// The flag is set before the actions run, so anything they trigger already finds the actor dead.
// It also makes Save store the mesh elements.
void Actor::Die() {
  dead = true;
  OnDeath();
  SetupMeshPartClothes(false, true);
}

void Actor::OnDeath() { RunActionChain(aOnDie); }

void Actor::TakeDamageToKillAt(int damageType, const vec3& point, const vec3& direction) {
  // The threshold is lowered to zero for this one hit, since a high one could refuse the killing
  // damage, and is put back afterwards. An early return between the two would leave the actor
  // without its threshold.
  const float threshold = fDamageThreshold;
  fDamageThreshold = 0.0f;
  TakeDamage(GetDamageToKill(), damageType, this, point, direction, -1);
  fDamageThreshold = threshold;
}

// ---- noise and explosions ----

void Actor::MakeNoise(float loudness, int type, IGSObject* source) {
  // Passes no position, unlike MakeNoiseAt, which hands on the given point. Both are silent while
  // m_BlockNoise is set.
  if (!m_BlockNoise) IControlObject::MakeNoise(loudness, type, 0.0f, nullptr, source);
}

void Actor::MakeNoiseAt(const vec3& position, float loudness, int type, IGSObject* source) {
  if (!m_BlockNoise) IControlObject::MakeNoise(loudness, type, 0.0f, &position, source);
}

void Actor::Explode(float radius, float second, const vec3& position, float damage, bool flag, IGSObject* instigator,
                    int value) {
  // Written as negated comparisons so that a NaN radius or damage is refused along with zero and
  // negative values.
  if (!engine::Network().IsServer() || !(radius > 0.0f) || !(damage > 0.0f)) return;
  CRTTI* record = engine::rtti::FindClassByName(kBlastClass);
  if (!record) return;
  IGSObject* object = CreateObject(record, true, "");
  // The class is found by name at run time, so the object is checked for the blast interface
  // before use.
  auto* blast = dynamic_cast<IActorBlast*>(object);
  if (!blast) return;
  // The blast becomes a child of this actor before it is set off.
  if (auto* placed = dynamic_cast<IControlObject*>(object)) AttachChild(placed);
  blast->Explode(this, damage, radius, second, position, explosionValueSecond, explosionValueFirst, value, instigator,
                 flag);
}

qrv::string Actor::GetDebugText() const {
  qrv::string text("ActorName: ");
  text += qrv::string(GetName());
  text += qrv::string("\n");
  return text;
}

// Gives false for a null object and for one that does not take forwarded calls; otherwise the
// handler's own answer counts.
bool Actor::ForwardToObject(IGSObject* object, int value) {
  auto* handler = dynamic_cast<IActorForwardHandler*>(object);
  return handler && handler->OnActorForward(this, value);
}

// ---- vehicles and use ----

void Actor::SetVehicle(GameObject* newVehicle) {
  // The physics link needs a control object, but the pointer below is stored for any vehicle.
  // Passing null only clears the pointer; ClearVehicle is the call that also detaches the physics.
  if (auto* carrier = dynamic_cast<IControlObject*>(newVehicle)) {
    OdePhysicsBind()->AttachTo(carrier->OdePhysicsBind());
  }
  vehicle = newVehicle;
}

// Ends the ride whichever vehicle is passed, as the argument is not compared with the current one.
void Actor::ClearVehicle(GameObject* oldVehicle) {
  (void)oldVehicle;
  if (HasPhysicsBind()) OdePhysicsBind()->AttachTo(nullptr);
  vehicle = nullptr;
}

bool Actor::CanUseWhileAcquired(TriggerObject* trigger) {
  return IsAcquired() && trigger && trigger->IsUsableBy(dynamic_cast<IUsingActor*>(this));
}

// With queryOnly set nothing is carried out for types 1 to 3, and the answer is just whether the
// type is handled. On a real use they return true whatever the user's handler answered.
bool Actor::HandleUse(IUsingActor* player, int type, bool queryOnly) {
  switch (type) {
    case kUseTypeDefault:
      return HasExecuteActions(player, queryOnly);
    case kUseTypeAny:
      return true;
    case 1:
      if (!queryOnly) PickUpBy(player);
      return true;
    case 2:
      if (!queryOnly) UseTypeTwoBy(player);
      return true;
    case 3:
      if (!queryOnly) UseTypeThreeBy(player);
      return true;
    // Other types answer true to a query and false to a real use.
    default:
      return queryOnly;
  }
}

bool Actor::IsUsableBy(IUsingActor* player) {
  // Type 1 is the pick-up use, so the user must also be able to carry this actor. A user that is
  // not a control object is passed on as null.
  if (GetUseType(player) == 1) {
    auto* control = dynamic_cast<IControlObject*>(player);
    if (!CanBeCarriedBy(control ? control->GetGSObject() : nullptr)) return false;
  }
  // A use that takes time belongs to the user who began it: while A is at it, B is refused and A
  // may go on. With no current user anyone may start.
  IUsingActor* user = GetProgressUser();
  if (IsProgressUse() && user && user != player) return false;
  return bActiveTrigger && player != nullptr;
}

// A start time of -1 means that nothing is being used. It is also stored when there is no level to
// take the time from.
void Actor::BeginUsing(TriggerObject* object) {
  usedObject.Set(object);
  useStartTime = object && GetLevel() ? static_cast<float>(GetTime()) : -1.0f;
}

TriggerObject* Actor::GetUsedObject() const { return usedObject.Get(); }

// Asks for the object again, so -1 comes back once the reference gives null, whatever time was
// stored.
float Actor::GetUseStartTime() const { return usedObject.Get() ? useStartTime : -1.0f; }

void Actor::ClearUsedObject() {
  usedObject.Set(nullptr);
  useStartTime = -1.0f;
}

void Actor::ExecuteStep(TriggerObject* trigger, ExecutionInfo* step) {
  // A loaded step chain may loop back on itself: the walk stops after as
  // many steps as any use sequence has.
  constexpr int kMaxSteps = 64;
  // stepDepth is a member, so it counts calls nested through ContinueSteps. The increment and
  // decrement must stay paired; a return between them would use up the limit for good.
  if (!trigger || !step || stepDepth >= kMaxSteps) return;
  ++stepDepth;
  trigger->ContinueSteps(this, step);
  --stepDepth;
}

// The user does the actual work. A null user, or one without the handler interface, gives false;
// the next two methods follow the same pattern.
bool Actor::PickUpBy(IUsingActor* user) {
  auto* handler = dynamic_cast<IActorUseHandler*>(user);
  return handler && handler->PickUp(this);
}

bool Actor::UseTypeTwoBy(IUsingActor* user) {
  auto* handler = dynamic_cast<IActorUseHandler*>(user);
  return handler && handler->UseTypeTwo(this);
}

bool Actor::UseTypeThreeBy(IUsingActor* user) {
  auto* handler = dynamic_cast<IActorUseHandler*>(user);
  return handler && handler->UseTypeThree(this);
}

// Looks along a ray for a trigger this actor can use. With check false the trigger is returned as
// found, without asking whether it is usable and without selecting an element.
TriggerObject* Actor::FindUsableTrigger(const vec3& origin, const vec3& direction, float length, bool check) {
  ILevel* level = GetLevel();
  if (!level) return nullptr;
  constexpr uint32_t kFlags = kTraceControlObjects | kTraceStatic;
  constexpr float kSurfaceSlack = 1.0f;
  vec3 end = origin + direction * length;
  // These two traces are run for their effect on end, which is why no collision is asked for. They
  // keep the last trace from reaching past what they met.
  level->Raytrace(17, nullptr, origin, end, kFlags, nullptr, 0, 0);
  level->Raytrace(4, nullptr, origin, end, kFlags, nullptr, 0, 0);
  // The end now lies on whatever the first two traces met; rounding may
  // leave it a hair short of that surface, which the last trace must still
  // meet.
  const vec3 shortened = end - origin;
  const float reach = shortened.Length();
  // Lengthens the ray by one unit along its own direction: a reach of 120 is scaled by 1/120 and
  // ends at 121. The test on reach avoids a division by zero when the ray was cut to nothing.
  if (reach > 0.0f) end = end + shortened * (kSurfaceSlack / reach);
  SCollision hit;
  if (!level->Raytrace(2, &hit, origin, end, kFlags, this, 0, 0) || !hit.object) return nullptr;
  auto* trigger = dynamic_cast<TriggerObject*>(hit.object);
  if (!trigger) return nullptr;
  // A trigger may name another that is used in its place; the checks below are then made on that
  // one. The step is taken once, so a proxy's own proxy is not followed.
  if (TriggerObject* proxy = trigger->GetUseProxy()) trigger = proxy;
  if (!check) return trigger;
  auto* self = dynamic_cast<IUsingActor*>(this);
  // The order matters: an element is selected only after both tests have accepted the user.
  if (!trigger->IsUsableBy(self) || !trigger->AcceptsUser(self) || !trigger->SelectActiveElement(hit.element)) {
    return nullptr;
  }
  return trigger;
}

// ---- network acquisition ----

void Actor::ResolveAcquisition() {
  // Client side of an acquisition, acting when the replicated number differs from the local one.
  // From 3 to 0 the actor is released; from 3 to 4 it is released and then taken again under 4;
  // from 0 to 4 it is just taken.
  if (engine::Network().IsServer() || repl_nNetObjectAcquired == acquired) return;
  if (repl_nNetObjectAcquired == 0) {
    ReleaseAcquisition();
    return;
  }
  if (acquired != 0) ReleaseAcquisition();
  UpdateAcquired();
}

// Sends the server's number to the clients; on a client it does nothing.
void Actor::PublishAcquisition() {
  if (engine::Network().IsServer()) repl_nNetObjectAcquired = acquired;
}

// The server takes its own running counter, while a client copies the number it was sent.
void Actor::UpdateAcquired() { acquired = engine::Network().IsServer() ? acquireCounter : repl_nNetObjectAcquired; }

void Actor::ReleaseAcquisition() {
  acquired = 0;
  ChangeNetOwner(-1);
  if (engine::Network().IsServer()) {
    // The next acquisition must carry a new number, or clients could not tell it from the last
    // one. Zero means not acquired, so a counter that comes round to 0 goes on to 1.
    ++acquireCounter;
    if (acquireCounter == 0) acquireCounter = 1;
  }
  DropFromHolder();
}

void Actor::DropFromHolder() {
  // Removes the mark that OnCreate set, then leaves the parent.
  ClearMarks(SaveMarks::kSaveable);
  DetachFromParent();
}

// ---- skins ----

qrv::string Actor::GetBaseSkin() const {
  // The remembered name comes first because the current skin may already carry a suffix; without
  // it, "crate_highlight" would be taken as the base and get a second suffix.
  if (!rememberedBaseSkin.empty()) return rememberedBaseSkin;
  qrv::string current(GetSkin());
  if (!current.empty()) return current;
  return qrv::string("default");
}

// Turns a base of "crate" with "_marked" into "crate_marked". If that skin is already worn or does
// not exist, the result is false and nothing changes. The base is remembered only once the change
// is certain, for RestoreSkin to go back to.
bool Actor::ApplySkinSuffix(const char* suffix, const qrv::string& base, const qrv::string& current) {
  qrv::string wanted = base;
  wanted += qrv::string(suffix);
  if (wanted == current || !SkinExists(wanted.c_str())) return false;
  rememberedBaseSkin = base;
  SetSkinName(wanted.c_str());
  SetSkin();
  return true;
}

namespace {
qrv::string ActorLowerSkin(const char* skin) {
  qrv::string text(skin);
  text.to_lower();
  return text;
}
}  // namespace

bool Actor::ApplyHighlightSkin() {
  const qrv::string current = ActorLowerSkin(GetSkin());
  const qrv::string base = GetBaseSkin();
  qrv::string highlight = base;
  highlight += qrv::string("_highlight");
  // An actor already highlighted must stop here. ApplySkinSuffix would also answer false for it,
  // and the fallback below would then swap the highlight for the marked skin.
  if (highlight == current) return false;
  if (ApplySkinSuffix("_highlight", base, current)) return true;
  qrv::string marked = base;
  marked += qrv::string("_marked");
  if (marked == current) return false;
  return ApplySkinSuffix("_marked", base, current);
}

bool Actor::ApplyMarkedSkin() {
  return ApplySkinSuffix("_marked", GetBaseSkin(), ActorLowerSkin(GetSkin()));
}

// Does nothing unless a suffix was applied before. The remembered name is emptied last, after it
// has been used, and GetBaseSkin then reads the current skin again.
bool Actor::RestoreSkin() {
  if (rememberedBaseSkin.empty()) return false;
  SetSkinName(rememberedBaseSkin.c_str());
  SetSkin();
  rememberedBaseSkin = qrv::string();
  return true;
}

// ---- free functions ----

bool RemoveFromObjectList(qrv::vector<IGSObject*>& list, IGSObject* object) {
  // Removes the first match only, so an object listed twice stays in once. Returning right after
  // the removal means the shifted indices are not used.
  for (uint32_t i = 0; i < list.size(); ++i) {
    if (list[i] != object) continue;
    list.remove_at(i);
    return true;
  }
  return false;
}

// ---- save ----

void Actor::Save(ISaveFile* file) {
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  ISGChunk* out = chunk.GetChunk();
  // Written ahead of the base class data because it tells Load whether mesh elements follow.
  out->WriteBool(dead);
  if (dead) SaveMeshElements(out);
  TriggerObject::Save(&chunk);
  out->WriteFloat(fHealth);
  out->WriteFloat(fMaxHealth);
  out->WriteFloat(spareValue);
  out->WriteFloat(fDamageThreshold);
  out->WriteInt(static_cast<int32_t>(cDamagingType));
  out->WriteFloat(m_fFlammability);
  out->WriteFloat(burnRemaining);
  out->WriteFloat(burnTotal);
  out->WriteFloat(ignition);
  out->WriteBool(burnShadeLocked);
  out->WriteBool(burning);
  // The count precedes the references so that Load knows how many to read.
  out->WriteInt(fireEmitterCount);
  for (int i = 0; i < fireEmitterCount; ++i) SgSaveObjectRef(&chunk, dynamic_cast<ISaveGame*>(fireEmitters[i]));
  out->WriteBool(bBurnWithFireFX);
  out->WriteFloat(initialHealth);
  SgSaveObjectRef(&chunk, vehicle);
  out->WriteBool(m_AllowConcentrationTarget);
  out->WriteString(rememberedBaseSkin.c_str());
  out->WriteBool(spareFlag);
}

void Actor::Load(ISaveFile* file) {
  FileChunk chunk(SgOpenChunk(file));
  // A chunk with another id is left alone and the actor keeps its present values.
  if (chunk.GetID() != kSaveChunkId) return;
  ISGChunk* in = chunk.GetChunk();
  dead = in->ReadBool();
  if (dead) LoadMeshElements(in);
  TriggerObject::Load(&chunk);
  fHealth = in->ReadFloat();
  fMaxHealth = in->ReadFloat();
  spareValue = in->ReadFloat();
  fDamageThreshold = in->ReadFloat();
  cDamagingType = static_cast<EDamageType>(in->ReadInt());
  m_fFlammability = in->ReadFloat();
  burnRemaining = in->ReadFloat();
  burnTotal = in->ReadFloat();
  ignition = in->ReadFloat();
  burnShadeLocked = in->ReadBool();
  burning = in->ReadBool();
  // Empties all slots first, so no emitter from before the load stays in a slot the save does not
  // fill.
  for (int i = 0; i < kMaxFireEmitters; ++i) SetFireEmitterSlotInternal(i, nullptr);
  const int count = in->ReadCount(ESGValue::Bool);
  fireEmitterCount = 0;
  for (int i = 0; i < count; ++i) {
    auto* emitter = dynamic_cast<IGSObject*>(SgLoadObjectRef(&chunk));
    // Each reference starts with a bool, so the count is bounded by the bytes left;
    // more than the slots hold still reads every reference, so later values stay in step.
    if (i < kMaxFireEmitters) SetFireEmitterSlotInternal(fireEmitterCount++, emitter);
  }
  bBurnWithFireFX = in->ReadBool();
  initialHealth = in->ReadFloat();
  // A reference that is null or not a GameObject leaves the actor without a vehicle.
  vehicle = dynamic_cast<GameObject*>(SgLoadObjectRef(&chunk));
  m_AllowConcentrationTarget = in->ReadBool();
  rememberedBaseSkin = qrv::string(in->ReadString().c_str());
  spareFlag = in->ReadBool();
}
