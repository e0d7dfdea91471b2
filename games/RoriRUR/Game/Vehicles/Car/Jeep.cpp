/*
 * Runs the life of a jeep on top of the race car: creation, tuning, per-frame work, input, noise
 * and ramming. A half-second check and Start wake or sleep its physics, and most steps that draw
 * chances go through OwnDraws so they use the jeep's own stream. Once started, the physics
 * post-update moves the drive along the waypoints before it makes noise for the AI. Work that must
 * wait, such as ram damage and the next waypoint, is posted by method object to the frame's end,
 * with its data kept in members until then. Occupants are read through SeatedOccupant, which drops
 * pawns that are no longer children.
 */
#include "games/RoriRUR/Game/Vehicles/Car/Jeep.h"
#include "games/GameEngine/FrameEndCall.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "foundation/Math/MathHelpers.h"
#include "foundation/Random.h"
#include "foundation/ScriptCache.h"
#include "games/GameEngine/ClassRegistration.h"
#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/AI/Placed/Waypoint.h"
#include "games/RoriRUR/Game/Debug/DeveloperOptions.h"
#include "games/RoriRUR/Game/Actors/Pawn.h"
#include "games/RoriRUR/Game/Modules/BrimelModule.h"
#include "games/RoriRUR/Game/Vehicles/Car/SeatInfo.h"
#include "games/RoriRUR/Game/World/Nature/Nature.h"
#include "platform/engine/core/rtti_field.h"
#include "platform/engine/core/scheduler.h"
#include "platform/engine/level/level.h"
#include "platform/engine/physics/ode_physics_bind.h"
#include "platform/filesystem/fs.h"
#include "race/AI/CarDriverParams.h"
#include "race/Vehicle/Engine.h"
#include "race/Vehicle/Gearbox.h"
#include "race/Vehicle/Wheel.h"

CRTTIGameScript<Jeep> Jeep::s_RTTI("Jeep", Jeep::kClassId, &Jeep::RegisterFields, &CarWithSounds::s_RTTI);

// A const at namespace scope is local to its file unless it is first declared extern. These
// declarations let the other jeep files schedule or cancel the same method objects.
extern const CRTTIVoidMethod g_JeepGoToWaypointMethod;
const CRTTIVoidMethod g_JeepGoToWaypointMethod(&Jeep::s_RTTI, "GoToWaypoint",
                                               &ScriptMethod<Jeep, &Jeep::GoToWaypoint>);
extern const CRTTIVoidMethod g_JeepCheckForPhysicsEnableMethod;
const CRTTIVoidMethod g_JeepCheckForPhysicsEnableMethod(&Jeep::s_RTTI, "CheckForPhysicsEnable",
                                                        &ScriptMethod<Jeep, &Jeep::CheckForPhysicsEnable>);
extern const CRTTIVoidMethod g_JeepDelayedEngineStopMethod;
const CRTTIVoidMethod g_JeepDelayedEngineStopMethod(&Jeep::s_RTTI, "DelayedEngineStop",
                                                    &ScriptMethod<Jeep, &Jeep::DelayedEngineStop>);
extern const CRTTIVoidMethod g_JeepDelayedDamageMethod;
const CRTTIVoidMethod g_JeepDelayedDamageMethod(&Jeep::s_RTTI, "DelayedDamage",
                                                &ScriptMethod<Jeep, &Jeep::DelayedDamage>);

void Jeep::RegisterFields() {
  RTTIFields<Jeep> f(s_RTTI);
  f.Interface(IControllableVehicle::s_RTTI);
  f.Interface(iact_StartStop::s_RTTI);
  f.Interface(iact_Platform::s_RTTI);
  f.Interface(iact_ChangeWaypoint::s_RTTI);
  f.Interface(ISeatVehicle::s_RTTI);
  // The level's car control and get-in action name the jeep through these.
  f.Interface(IJeep::s_RTTI);
  f.Interface(IGetInOutVehicle::s_RTTI);
  f.Value<CRTTIFieldFloat>(&Jeep::fMoveSpeed, "fMoveSpeed", "f:EDIT;e:EDIT;c:Car;d:Car (AI) move speed (cm/s);");
  f.Pointers<ActionList, Action>(&Jeep::aOnGetIn, Action::s_RTTI, "aOnGetIn",
                                 "f:EDIT;e:EXPANDABLE;c:Car;d:Actions run when player gets in the car;");
  f.Pointers<ActionList, Action>(&Jeep::aOnGetOut, Action::s_RTTI, "aOnGetOut",
                                 "f:EDIT;e:EXPANDABLE;c:Car;d:Actions run when player gets out of the car;");
  f.Pointer(&Jeep::cWaypoint, Waypoint::s_RTTI, "cWaypoint",
            "f:EDIT;e:BROWSE_OBJECT|CONTEXT;c:Car;d:Reference to current Car's Waypoint;")
      .Compress<int>(1, -1, 1000, 0, "int");
}

namespace {

// Appended to the car's name to form candidate mesh files; GetResourcesUsed reports those that
// exist.
constexpr const char* kPartMeshSuffixes[] = {"_Bonnet.msh",  "_Bumper_F.msh", "_Bumper_R.msh",        "_Door_L.msh",
                                             "_Door_R.msh",  "_Door_FL.msh",  "_Door_FR.msh",         "_Door_RL.msh",
                                             "_Door_RR.msh", "_Trunk.msh",    "_SteeringWheel.msh",   "_Wheel.msh"};
constexpr uint32_t kChildModelFlags = 0x5B9000u;
constexpr uint32_t kChildModelClearedFlag = 32u;
constexpr int kChildModelTraceCollType = 5;
constexpr float kNoiseInterval = 0.25f;
constexpr float kNoiseSpeed = 50.0f;
constexpr float kRamMinSpeed = 20.0f;

}  // namespace

Jeep::Jeep() {
  m_sPhysicsScript = kPhysicsScript;
  eIconUse = EIconUse::GET_IN;
}

Jeep::~Jeep() = default;

// One parameter object serves every jeep and is built on the first call. Init sets it to defaults
// and loads it again, so a later jeep's Init also refreshes what earlier jeeps read.
CarDriverParams& Jeep::DriverParams() {
  static CarDriverParams params;
  return params;
}

void Jeep::PostAtFrameEnd(const CRTTIVoidMethod* method) {
  CallAtFrameEnd(this, method);
}

// ---- life ----

void Jeep::OnCreate() {
  // The actor's creation draws chances: from the jeep's own stream, so that
  // a jeep in a level moves no racer.
  m_Rng = RandomStream(GetStableSeed() * 0x9E3779B97F4A7C15ULL + 0x22472ULL);
  OwnDraws([this] { CarWithSounds::OnCreate(); });
  DeleteSeats();
  AddSeat(MakeSeat("driver", kRoleDriver, 0));
  AddSeat(MakeSeat("pilot", kRolePassenger, SeatInfo::kSideRight));
  m_bPhysicsOff = false;
  CallMethodEvery(&g_JeepCheckForPhysicsEnableMethod, 0.5f, 0.0f);
  CollectChildModels();
}

// Walks the children with an explicit stack instead of recursion. Only models have their own
// children followed: a trigger that is no model gets its use proxy, but nothing below it is
// visited. The list is rebuilt from empty, so calling this again adds no duplicates.
void Jeep::CollectChildModels() {
  m_ChildModels.clear();
  std::vector<IControlObject*> pending(GetChildren().begin(), GetChildren().end());
  while (!pending.empty()) {
    IControlObject* child = pending.back();
    pending.pop_back();
    // A handle or door hung on the jeep is used as the jeep itself.
    if (auto* trigger = dynamic_cast<TriggerObject*>(child)) trigger->SetUseProxy(this);
    auto* model = dynamic_cast<ModelObject*>(child);
    if (!model) continue;
    model->EnableRendering(true);
    model->SetFlag(kChildModelFlags);
    model->SetCollType(1);
    model->SetTraceCollType(kChildModelTraceCollType);
    model->ClearFlag(kChildModelClearedFlag);
    m_ChildModels.push_back(model);
    pending.insert(pending.end(), model->GetChildren().begin(), model->GetChildren().end());
  }
}

// The carried models were gathered in OnCreate; here they take the jeep's own skin name, so doors
// and bumpers match the body.
void Jeep::OnPostCreate() {
  Car::OnPostCreate();
  for (ModelObject* model : m_ChildModels) {
    model->SetSkinName(GetSkinName());
    model->SetSkin();
  }
}

void Jeep::OnActivateOnModule() {
  CarWithSounds::OnActivateOnModule();
  RegisterFrameHandler(0x2000000);
  RegisterFrameHandler(0x2200000);
}

void Jeep::OnDestroy() {
  CarWithSounds::OnDestroy();
  DeleteSeats();
}

void Jeep::OnFrame() {
  OwnDraws([this] { CarWithSounds::OnFrame(); });
}

void Jeep::OnODEPreStep(float step) {
  OwnDraws([this, step] { CarWithSounds::OnODEPreStep(step); });
}

void Jeep::OnPostUpdate() {
  OwnDraws([this] { CarWithFX::OnPostUpdate(); });
  m_fPostUpdateTime = Now();
  // This stands before the sleeping test because pawns must stay on their seats in a parked jeep
  // too.
  HoldOccupantsOnSeats();
  // A sleeping jeep meets nothing: the nature round it stays as it is.
  if (IsPhysicsOff()) return;
  vec3 lo, hi;
  GetMeshExtentsLocal(lo, hi);
  const vec3 size = hi - lo;
  // Half the longest side of the mesh, with 100 added below as a margin. A jeep 400 long gives
  // 200, so nature within 300 of its position is activated.
  const float largest = std::max({std::fabs(size.x), std::fabs(size.y), std::fabs(size.z)}) * 0.5f;
  auto* module = dynamic_cast<BrimelModule*>(GetLevel());
  if (auto* nature = module ? dynamic_cast<Nature*>(module->GetNature()) : nullptr) {
    nature->ActivateSimpleObjectsInRadius(GetWorldPosition(), true, this, largest + 100.0f);
  }
}

// A seated pawn sits where its seat holds it, whatever its own update or a
// load made of its place in the seat's frame.
// The seat's occupant while it sits on the jeep: a pawn the level removed
// meanwhile is no child any more, and is only compared, never read.
Pawn* Jeep::SeatedOccupant(const SeatInfo* seat) const {
  Pawn* occupant = seat ? seat->GetOccupant() : nullptr;
  if (!occupant) return nullptr;
  for (IControlObject* child : GetChildren()) {
    if (dynamic_cast<Pawn*>(child) == occupant) return occupant;
  }
  return nullptr;
}

void Jeep::HoldOccupantsOnSeats() {
  for (SeatInfo* seat : m_Seats) {
    Pawn* occupant = SeatedOccupant(seat);
    if (!occupant) continue;
    mtx43 local;
    // In the jeep's frame the occupant faces along +z with +y up, at the position the seat stores.
    // Any turn or shift it picked up elsewhere is overwritten.
    local.SetFromDirectionUp(vec3(0.0f, 0.0f, 1.0f), vec3(0.0f, 1.0f, 0.0f), seat->m_vOccupantLocalPos);
    occupant->SetLocalMatrix(local);
  }
}

void Jeep::OnODEPostUpdate() {
  if (g_pGame && g_pGame->IsGameInEditor()) return;
  OwnDraws([this] {
    CarWithSounds::OnODEPostUpdate();
    // Only a started jeep drives itself, but the noise below is made for one under a player's
    // control as well.
    if (m_bStarted) UpdateDriving();
    EmitMovementNoise();
  });
}

// Each wheel is named after its place on the jeep, so the dump and a save
// tell them apart and never show a nameless object.
void Jeep::NameWheels() {
  static constexpr const char* kPlaces[] = {"FrontLeft", "FrontRight", "RearLeft", "RearRight"};
  for (int i = 0; i < 4; ++i) {
    // A jeep named Jeep1 gets FrontLeftWheel_of_Jeep1 for wheel 0. The order of kPlaces must match
    // the wheel indices; a missing wheel is skipped.
    if (Wheel* wheel = GetWheel(i)) wheel->SetName((std::string(kPlaces[i]) + "Wheel_of_" + GetName()).c_str());
  }
}

void Jeep::Init() {
  qrv::string name;
  GetCarName(name);
  // Set ahead of Car::Init so that the mesh name is in place when the car initialises.
  m_sWheelMesh = qrv::string((std::string(name.c_str()) + "_wheel.msh").c_str());
  // The car names itself on its first initialisation; the jeep keeps the
  // level's name, which scripts and the world dump know it by.
  const std::string levelName = GetName();
  Car::Init();
  SetName(levelName.c_str());
  // This has to follow SetName, because the wheel names are built from the jeep's restored name.
  NameWheels();
  ApplyTuning();
  ReadParamKeywords();
  CarDriverParams& params = DriverParams();
  params.SetDefaults();
  params.Load();
}

// The jeep's drivetrain and suspension over the car's defaults; a loaded
// jeep, whose physics the load made anew, is tuned again.
void Jeep::ApplyTuning() {
  SetWheelsTyreIndex(20);
  if (Gearbox* gearbox = GetGearbox()) {
    gearbox->SetGearsNum(4);
    gearbox->SetGearRatio(0.4f);
  }
  SetEngineMaxRPM(5000.0f);
  if (Engine* engine = GetEngine()) engine->SetPower(220.0f);
  // The settings below need a physics bind. A jeep without one keeps the gearbox and engine tuning
  // above and leaves the suspension alone.
  if (!HasPhysicsBind()) return;
  SetSuspensionCFM(0.0004f);
  SetVehicleSetting(30.0f);
}

// The jeep's own keywords of the car's parameter file; the car reads the rest.
void Jeep::ReadParamKeywords() {
  qrv::string name;
  GetCarName(name);
  // Without a parameter file, or without the keyword in it, m_fGotoPrecision keeps the value it
  // had, 400 on a new jeep.
  ScriptRef script = LoadScript((std::string(name.c_str()) + "_Params.scr").c_str());
  if (!script) return;
  for (ScriptRef keyword = script; keyword; keyword = keyword.Next()) ParseParamKeyword(keyword);
  // Released only after the loop, since the keywords visited belong to this script.
  script.Release();
}

bool Jeep::ParseParamKeyword(ScriptRef& keyword) {
  if (!keyword.IsKeyword("GotoPrecision")) return false;
  const CWVPARSE_PARAM* param = keyword.Get()->Param(0);
  // Only a parameter of the float kind counts: a float 250.0 gives 250, while an empty list or a
  // parameter of another kind gives 0, not the default of 400.
  m_fGotoPrecision = param && param->kind == CWVPARSE_KIND_FLOAT ? keyword.GetFloat(0) : 0.0f;
  return true;
}

void Jeep::CreatePhysics() {
  OwnDraws([this] { CarWithSounds::CreatePhysics(); });
  ResetEffects();
  // Clearing the flag is half of waking: IsPhysicsOff also looks at the physics type, so it turns
  // false only once the base call has made a vehicle body.
  m_bPhysicsOff = false;
}

void Jeep::ChangePhysicsType(int type) {
  CarWithSounds::ChangePhysicsType(type);
  // Type 0 marks the jeep asleep. Other types leave the flag as it was; CreatePhysics is the way
  // to clear it.
  if (type == 0) m_bPhysicsOff = true;
}

void Jeep::Appear(IGSObject* source) {
  Car::Appear(source);
  SetEffectsEnabled(true);
  // Applies the remembered state again, so a parked jeep that appears keeps its engine sounds
  // suppressed.
  SetEngineStopped(m_bEngineStopped);
  for (ModelObject* model : m_ChildModels) model->ActivateOnModule();
  for (SeatInfo* seat : m_Seats) {
    if (Pawn* occupant = SeatedOccupant(seat)) occupant->Appear(source);
  }
}

void Jeep::Disappear(IGSObject* source) {
  CarWithSounds::Disappear(source);
  for (ModelObject* model : m_ChildModels) model->DeactivateOnModule();
  for (SeatInfo* seat : m_Seats) {
    if (Pawn* occupant = SeatedOccupant(seat)) occupant->Disappear(source);
  }
}

void Jeep::SetEngineStopped(bool stopped) {
  m_bEngineStopped = stopped;
  SetEngineSoundSuppressed(stopped);
  // Without this, a jeep stopped and restarted within the two seconds that Stop grants would fall
  // silent while driving.
  if (!stopped) DisableCallMethod(&g_JeepDelayedEngineStopMethod);
}

void Jeep::DelayedEngineStop() {
  DisableCallMethod(&g_JeepDelayedEngineStopMethod);
  SetEngineStopped(true);
}

void Jeep::GetResourcesUsed(qrv::vector<qrv::string>& resources) const {
  CarWithFX::GetResourcesUsed(resources);
  qrv::string name;
  // The cast is needed because GetCarName is not const.
  const_cast<Jeep*>(this)->GetCarName(name);
  for (const char* suffix : kPartMeshSuffixes) {
    const std::string file = std::string(name.c_str()) + suffix;
    if (!fs::exists(file.c_str())) continue;
    // The skin travels with the file name, as in Name_Trunk.msh;skins=Skin, so the mesh is listed
    // together with the skin this jeep wears.
    resources.push_back(qrv::string((file + ";skins=" + GetSkinName()).c_str()));
  }
}

// ---- physics sleeping ----

void Jeep::CheckForPhysicsEnable() {
  // Waking and sleeping use different distances so that a player near the limit does not toggle
  // the physics at every check. At 3000 from the player a sleeping jeep stays asleep and an awake
  // one stays awake; below 2500 it wakes, beyond 4000 it sleeps. A started jeep wakes at any
  // distance and is not put to sleep here. With no BrimelModule as its level, an idle jeep keeps
  // its state.
  if (g_pGame && g_pGame->IsGameInEditor()) return;
  auto* module = dynamic_cast<BrimelModule*>(GetLevel());
  if (IsPhysicsOff()) {
    if (m_bStarted) {
      CreatePhysics();
    } else if (module && (GetWorldPosition() - module->GetPlayerPosition()).Length() < kPhysicsOnDistance) {
      CreatePhysics();
    }
    return;
  }
  if (!m_bStarted && module && (GetWorldPosition() - module->GetPlayerPosition()).Length() > kPhysicsOffDistance) {
    ChangePhysicsType(0);
  }
}

// ---- the driver's input ----

bool Jeep::OnDigitalInput(int action, bool pressed) {
  // True means the action was taken. The void casts on the steering calls give both arms of the
  // conditional the same type, which the language demands.
  switch (action) {
    case 0: pressed ? Accelerate(1.0f, false) : ReleaseThrottle(false); return true;
    case 1: pressed ? Brake(1.0f, false) : ReleaseBrake(false); return true;
    case 116: pressed ? (void)SteerRight(1.0f) : ReleaseSteerRight(); return true;
    case 117: pressed ? (void)SteerLeft(1.0f) : ReleaseSteerLeft(); return true;
    case 121: pressed ? HandbrakeOn() : HandbrakeOff(); return true;
    // The action counts as taken even on release or with developer keys off, when nothing is
    // moved.
    case 60:
      if (pressed && g_DeveloperOptions.UseDeveloperKeys) PlaceOnGround(GetWorldPosition(), GetForwardVector());
      return true;
    default: return false;
  }
}

bool Jeep::OnAnalogInput(int action, float value) {
  // Zero and negative values count as a release, so an axis returning to rest lets go of the
  // pedal, the steering or the handbrake.
  const bool on = value > 0.0f;
  switch (action) {
    case 120: on ? Accelerate(value, false) : ReleaseThrottle(false); return true;
    case 119: on ? Brake(value, false) : ReleaseBrake(false); return true;
    case 116: on ? (void)SteerRight(value) : ReleaseSteerRight(); return true;
    case 117: on ? (void)SteerLeft(value) : ReleaseSteerLeft(); return true;
    case 121: on ? (void)SetHandbrake(value) : HandbrakeOff(); return true;
    case 60: return OnDigitalInput(60, on);
    default: return false;
  }
}

// ---- noise ----

void Jeep::EmitMovementNoise() {
  if (!HasPhysicsBind() || GetPhysicsType() != kPhysicsTypeVehicle) return;
  const float now = Now();
  // A negative time means no check has been made yet, so the first call goes through at once.
  if (m_fLastNoiseTime >= 0.0f && now < m_fLastNoiseTime + kNoiseInterval) return;
  // Stamped before the speed test, so a slow jeep also waits a quarter of a second before its
  // speed is looked at again.
  m_fLastNoiseTime = now;
  const vec3 v = GetChassisVelocity();
  const float speed = v.Length();
  // Written as a negation so that a NaN speed is refused too. It also keeps the division by speed
  // below away from zero.
  if (!(speed > kNoiseSpeed)) return;
  const vec3 at = GetWorldPosition();
  // The first noise lies ahead of the jeep by 200 plus one second of travel: at a speed of 1000
  // that is 1200 in front. Its strength grows with speed from 100 towards 500. The two after it
  // sit on the jeep with fixed values.
  MakeNoiseAt(at + v * (200.0f / speed) + v, 100.0f + 400.0f * LinearStep(0.0f, 2000.0f, speed), 5, nullptr);
  MakeNoiseAt(at, 400.0f, 5, nullptr);
  MakeNoiseAt(at, 2000.0f, 1, nullptr);
}

// ---- running into the AI ----

void Jeep::OnODECollision(const vec3& position, const vec3& normal, float speed, IControlObject* other, int first,
                          int second, int material, int third) {
  CarWithSounds::OnODECollision(position, normal, speed, other, first, second, material, third);
  if (g_pGame && g_pGame->IsGameInEditor()) return;
  auto* actor = dynamic_cast<Actor*>(other ? other->GetGSObject() : nullptr);
  // Other things than actors, and actors whose working physics type is 0, take the ordinary
  // collision above and no more.
  if (!actor || actor->GetWorkingPhysicsType() == 0) return;
  RamAI(actor, position, normal, GetChassisSpeed());
}

// Pushes the struck AI at once, but only records the damage; DelayedDamage deals it at the frame's
// end, outside the contact callback. A contact with no body at the point does nothing.
void Jeep::RamAI(Actor* other, const vec3& position, const vec3& second, float speed) {
  IOdePhysicsBind* theirs = other->OdePhysicsBind();
  const int body = theirs ? theirs->GetBodyAtPoint(position) : -1;
  if (body < 0) return;
  const vec3 v = HasPhysicsBind() ? OdePhysicsBind()->GetBodyPointVelocity(m_hChassisBody, position) : vec3();
  vec3 n = v;
  n.Normalize();
  vec3 side = theirs->GetBodyPosition(body) - GetWorldPosition();
  // Takes the part along the travel out of the line from jeep to victim, then flattens it, leaving
  // a level sideways direction. Travelling along z with the body at (50, 20, 300) from the jeep,
  // this gives (50, 20, 0), then (50, 0, 0), and normalised (1, 0, 0).
  side = side - n * Dot(side, n);
  side.y = 0.0f;
  side.Normalize();
  if (!(speed > kRamMinSpeed)) return;
  m_bKillVictim = false;
  auto* ai = dynamic_cast<NewAI*>(other);
  if (!ai) return;
  // Strictly above the limit: a ram at exactly 1000 does damage but does not force death.
  if (speed > kKillSpeed) m_bKillVictim = true;
  if (ai->IsDead()) return;
  // Throws the victim forwards and aside. With a velocity of (0, 0, 1000), a side of (1, 0, 0) and
  // a speed of 1000, the impulse is (300, 0, 300).
  theirs->AddBodyImpulseAtPoint(body, (v + side * speed) * 0.3f, position);
  // A speed of 500 gives 1 damage and 1000 gives 2. One pending hit is held, so a later ram before
  // the frame's end replaces the victim, the amount and the place.
  m_fPendingDamage = speed * 0.002f;
  m_vDamagePos = position;
  m_vDamageDir = second;
  m_DamageVictim = other;
  PostAtFrameEnd(&g_JeepDelayedDamageMethod);
}

void Jeep::DelayedDamage() {
  if (Actor* victim = m_DamageVictim.Get()) {
    victim->TakeDamage(m_fPendingDamage, 0.0f, this, m_vDamagePos, m_vDamageDir, -1,
                       static_cast<int>(EDamageType::COLLISION_FROM_GAME_SCRIPT));
    if (m_bKillVictim) {
      // A fast ram kills whatever health the damage left, and the health is then set to zero to
      // agree with it.
      victim->Die();
      victim->fHealth = 0.0f;
    }
  }
  // Emptied afterwards so that another call without a new ram finds no victim and does nothing.
  m_DamageVictim = nullptr;
  m_bKillVictim = false;
}

// ---- the small script faces ----

void Jeep::Start() {
  // Set first, because CheckForPhysicsEnable wakes a started jeep however far the player is, and
  // the drive to the waypoint needs that body.
  m_bStarted = true;
  CheckForPhysicsEnable();
  GoToWaypoint();
  SetEngineStopped(false);
}

void Jeep::Stop() {
  m_bStarted = false;
  StopControls();
  // The engine note runs on for two seconds after the controls are released. Start within that
  // time cancels the call through SetEngineStopped.
  CallMethodIn(&g_JeepDelayedEngineStopMethod, 2.0f);
}

void Jeep::Toggle() { m_bStarted ? Stop() : Start(); }

void Jeep::SetMounted(iact_PlatformMountedObject* mounted, bool mount, bool updateFromPlatform) {
  (void)updateFromPlatform;
  auto* actor = dynamic_cast<Actor*>(mounted);
  if (!actor) return;
  if (mount) {
    m_PlatformMounted = actor;
  } else if (m_PlatformMounted == actor) {
    m_PlatformMounted = nullptr;
  }
}

ModelObject* Jeep::GetModel() { return this; }

void Jeep::GetVelocity(vec3& out) const { out = const_cast<Jeep*>(this)->GetChassisVelocity(); }

bool Jeep::AreAllMounted(const std::vector<iact_PlatformMountedObject*>& objects) const {
  // The jeep has one place, so an empty list or a list of two is answered with false. Testing
  // m_PlatformMounted first keeps a failed cast from matching an empty place.
  return objects.size() == 1 && m_PlatformMounted && dynamic_cast<Actor*>(objects[0]) == m_PlatformMounted;
}

void Jeep::SetWaypoint(IWaypoint* waypoint, bool stopActivity, bool instant) {
  (void)stopActivity, (void)instant;
  // Null, or a waypoint of another class, clears the field; the call to GoToWaypoint is still
  // posted.
  cWaypoint = dynamic_cast<Waypoint*>(waypoint);
  // One pending drive on at the frame's end, whatever changed it before.
  DisableCallMethod(&g_JeepGoToWaypointMethod);
  PostAtFrameEnd(&g_JeepGoToWaypointMethod);
}

void Jeep::OverwriteWaypoint(IWaypoint* waypoint) { cWaypoint = dynamic_cast<Waypoint*>(waypoint); }
