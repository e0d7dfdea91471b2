/*
 * A lamp that hangs and sways, can be carried, and breaks, spills oil and burns. Hard collisions,
 * death and outside ignition all lead to LampImpact, which breaks the glass, sets a lit lamp on
 * fire and lays a limited number of oil stains. While the light is on, two calls that reschedule
 * themselves make it flicker, and they end by themselves once it is off. Skin, m_bBroken and
 * bLighted have to agree, which ApplySkinAndLight sees to after creation and loading. Flicker,
 * swing and spills draw from one saved random stream, so an added draw shifts all later ones.
 */
#include "games/RoriRUR/Game/Props/Fire/Lamp.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "games/GameEngine/ClassRegistration.h"
#include "games/GameEngine/EngineServices.h"
#include "games/GameEngine/KelvoScriptManager.h"
#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/Game/GamePrecache.h"
#include "games/RoriRUR/Game/Modules/BrimelModule.h"
#include "games/RoriRUR/Game/Object/LightObject.h"
#include "games/RoriRUR/Game/Props/Fire/Spills.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "games/RoriRUR/Game/Save/SgController.h"
#include "games/RoriRUR/Game/World/FXDefsManager.h"
#include "games/RoriRUR/Game/World/FireEmitterCore.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/level/level.h"
#include "platform/engine/media/fx_manager.h"
#include "platform/engine/net/net_session.h"
#include "platform/engine/physics/collision_world.h"
#include "platform/engine/physics/ode_physics_bind.h"
#include "platform/engine/core/validator.h"
#include "scripting/LevelScript/Action.h"

CRTTIGameScript<Lamp> Lamp::s_RTTI("Lamp", Lamp::kClassId, &Lamp::RegisterFields, &WeaponThrow::s_RTTI);

// UpdateLightPos and UpdateLightColor pass these objects to schedule their own next run, and
// LightOn passes the same ones to cancel it.
const CRTTIVoidMethod g_LampUpdateLightPosMethod(&Lamp::s_RTTI, "UpdateLightPos",
                                                 &ScriptMethod<Lamp, &Lamp::UpdateLightPos>);
const CRTTIVoidMethod g_LampUpdateLightColorMethod(&Lamp::s_RTTI, "UpdateLightColor",
                                                   &ScriptMethod<Lamp, &Lamp::UpdateLightColor>);

namespace {

constexpr float kLampHealth = 50.0f;
constexpr float kLampMass = 2.5f;
constexpr float kLampFuel = 300.0f;
constexpr float kLampFlammability = 0.8f;
constexpr uint32_t kLampLightFlag = 1u << 20;
constexpr int kLampLightType = 4;
const vec3 kLampLightColor(190.0f / 255.0f, 168.0f / 255.0f, 39.0f / 255.0f);
constexpr float kLampLightScale = 100.0f;
// A lamp whose fDamageThreshold is this high or higher does not break from collisions.
constexpr float kLampNoThresholdDamage = 10000.0f;
constexpr float kLampCollisionNoise = 1200.0f;
constexpr int kLampCollisionNoiseKind = 12;
constexpr float kLampFlightNoise = 2500.0f;
constexpr int kLampFlightNoiseKind = 5;
constexpr float kLampFlightNoiseSpeed = 1600.0f;
constexpr int kLampStainTraceKind = 23;
// The trace for a stain runs this far to each side of the point, 100 in all.
constexpr float kLampStainProbe = 50.0f;
constexpr float kLampStainHalf = 25.0f;
constexpr float kLampStainShrunk = 12.5f;
constexpr float kLampStainHeight = 10.0f;
// With a length of 60 the probe starts 30 above the stain's plane and ends 30 below it.
constexpr float kLampSpreadProbeHeight = 30.0f;
constexpr float kLampSpreadProbeLength = 60.0f;
constexpr float kLampEffectLift = 10.0f;
constexpr float kLampBreakTurnDegrees = 10.0f;
constexpr float kLampDegrees = 3.14159265f / 180.0f;

FXDefsManager* LampFxDefs(IGSObject& lamp) {
  auto* module = dynamic_cast<BrimelModule*>(lamp.GetLevel());
  return module ? module->GetFXDefsManager() : nullptr;
}

// Turns v about the unit axis by the angle in degrees.
vec3 LampRotate(const vec3& v, const vec3& axis, float degrees) {
  // Rodrigues' rotation formula, which needs a unit axis. Turning (1,0,0) about (0,1,0) by 90
  // degrees gives (0,0,-1).
  const float a = degrees * kLampDegrees;
  const float c = std::cos(a), s = std::sin(a);
  return v * c + Cross(axis, v) * s + axis * (Dot(axis, v) * (1.0f - c));
}

// A vector of almost no length gives zero instead of a division by nearly zero, so callers have to
// expect a zero result.
vec3 LampUnit(const vec3& v) {
  const float length = v.Length();
  return length > 1e-6f ? v * (1.0f / length) : vec3();
}

}  // namespace

void AddLampResources(qrv::vector<qrv::string>& resources) {
  for (const char* name : {"LampGlass_emiter.fx", "LampGlass_particle.fx", "LampOilSpring_emiter.fx",
                           "LampOilSpring_particle.fx", "OilExplosionFire_emiter.fx", "OilExplosionFire_particle.fx"}) {
    resources.push_back(name);
  }
  resources.push_back(Lamp::kLampMeshList);
}

// ---- the flickering light ----

float SFlickerLight::Jitter() {
  // The result is the wait until the next call; a negative one tells UpdateLightPos to stop
  // rescheduling.
  if (!m_pLight) return -1.0f;
  if (!m_pLight->IsDynLightEnabled()) {
    m_pLight->SetLocalPosition(vec3());
    return -1.0f;
  }
  // The offset is added to the stored base position and not to the current one, so the light never
  // wanders further than 0.4 per axis.
  const vec3 offset(random.FloatInRange(-0.4f, 0.4f), random.FloatInRange(-0.4f, 0.4f),
                    random.FloatInRange(-0.4f, 0.4f));
  m_pLight->SetLocalPosition(m_vLightBasePos + offset);
  return random.FloatInRange(0.02f, 0.1f);
}

float SFlickerLight::Flicker() {
  if (!m_pLight) return -1.0f;
  if (!m_pLight->IsDynLightEnabled()) {
    m_pLight->FadeToColor(m_vLightBaseColor, 0.0f);
    return -1.0f;
  }
  float amplitude = 0.0f, fade = 0.0f, pause = 0.0f;
  // About one call in twenty makes a strong jump of 20 to 50 colour steps out of 255; the rest
  // stay within 8 steps.
  if (random.FloatInRange(0.0f, 100.0f) < 5.0f) {
    amplitude = random.FloatInRange(20.0f / 255.0f, 50.0f / 255.0f);
    fade = random.FloatInRange(0.02f, 0.03f);
    pause = random.FloatInRange(0.1f, 0.15f);
  } else {
    amplitude = random.FloatInRange(0.0f, 8.0f / 255.0f);
    fade = random.FloatInRange(0.05f, 0.2f);
    pause = random.FloatInRange(0.04f, 0.06f);
  }
  if (random.FloatInRange(0.0f, 1.0f) < 0.5f) amplitude = -amplitude;
  // One amplitude shifts all three channels, and each is clamped by itself. A channel at 39/255
  // with an amplitude of -50/255 ends at 0 instead of below it.
  const vec3 colour(std::clamp(m_vLightBaseColor.x + amplitude, 0.0f, 1.0f), std::clamp(m_vLightBaseColor.y + amplitude, 0.0f, 1.0f),
                    std::clamp(m_vLightBaseColor.z + amplitude, 0.0f, 1.0f));
  m_pLight->FadeToColor(colour, fade);
  // The fade is part of the wait, so the next change starts only when this one is done: a fade of
  // 0.03 and a pause of 0.1 give 0.13.
  return pause + fade;
}

// ---- registration ----

void Lamp::RegisterFields() {
  RTTIFields<Lamp> fields(s_RTTI);
  fields.String<qrv::string, &Lamp::sFXDestruction>("sFXDestruction", "f:EDIT;c:LAMP;");
  fields.String<qrv::string, &Lamp::sFXSplashName>("sFXSplashName", "f:EDIT;c:LAMP;");
  fields.String<qrv::string, &Lamp::sGlassBreakSound>("sGlassBreakSound", "f:EDIT;e:BROWSE_SOUND;c:LAMP;");
  fields.Value<CRTTIFieldBool>(&Lamp::bSwingOnWind, "bSwingOnWind", "f:EDIT;e:CHECKBOX;c:LAMP;d:Should swing on wind;");
  fields.Value<CRTTIFieldBool>(&Lamp::bLighted, "bLighted", "f:EDIT;e:CHECKBOX;c:LAMP;d:Should shine on start;");
  fields.Value<CRTTIFieldBool>(&Lamp::bCanBeThrownByAI, "bCanBeThrownByAI",
                               "f:EDIT;e:CHECKBOX;c:LAMP;d:Can lamp be thrown by AI;");
  fields.Pointers<ActionList, Action>(&Lamp::aOnExplode, Action::s_RTTI, "aOnExplode",
                                      "f:EDIT;e:EXPANDABLE;c:LAMP;d:Actions preformed when lamp explodes;");
}

// The health and mass set here are what OnCreate puts back when the lamp has no weapon definition.
Lamp::Lamp() {
  fHealth = kLampHealth;
  m_fMass = kLampMass;
  m_eVolumeType = EODESingleVolume::FROM_MESH_HELPERS;
  m_bThresholdAwaking = false;
  m_bCanBeCarried = true;
  m_AllowConcentrationTarget = true;
  bDisableAutoUse = true;
}

// Strips the state suffix so that the other skins can be named from any of them: "Brass_Light"
// gives "brass". A null name, an empty one or a bare "_light" gives "default". The result is in
// lower case, which SetupLight counts on when comparing.
qrv::string Lamp::BaseSkinOf(const char* skin) {
  std::string name(skin ? skin : "");
  // The lambda takes an unsigned char because std::tolower is undefined for negative values, which
  // a plain char may hold.
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  size_t cut = name.find("_no_glass");
  if (cut == std::string::npos) cut = name.find("_light");
  if (cut != std::string::npos) name.resize(cut);
  if (name.empty()) return "default";
  return name.c_str();
}

// ---- creation ----

void Lamp::OnCreate() {
  m_fFireFadeOutCoeff = 1.0f;
  m_fOilFadeOutCoeff = 1.0f;
  SetOnSomeMovie(true);
  // Without a definition of its own the weapon takes the module's default
  // components' values; a lamp keeps its own health, mass and threshold.
  const float health = fHealth, mass = m_fMass, threshold = fDamageThreshold;
  WeaponThrow::OnCreate();
  if (!GetDefinition()) fHealth = health, m_fMass = mass, fDamageThreshold = threshold;
  // The placed skin may already carry a suffix, so the three names are built from the bare one.
  const qrv::string base = GetBaseSkinName();
  if (ILevel* level = GetLevel()) {
    for (const char* suffix : {"", "_light", "_no_glass"}) {
      PrecacheMeshAndSkin(level, GetMeshName(), (std::string(base.c_str()) + suffix).c_str());
    }
  }
  // A lamp is a prop of the scene before it is a weapon: its glass meets
  // the ground and whatever stands on it, as no item lying dropped does.
  collideMask = IOdePhysicsBind::kAllCollisionBits;
  if (HasPhysicsBind()) OdePhysicsBind()->SetCollisionMask(collideMask);
  InitBurnAmount(kLampFuel);
  m_fFlammability = kLampFlammability;
  // A lamp hanging on its joint sways in the scene's own frame; its body
  // comes to life only when it is knocked loose, taken or thrown.
  if (HasJoint()) ChangePhysicsType(0);
  // A stream seeded from the lamp's own stable seed keeps its draws independent of how many draws
  // other objects make.
  m_Flicker.random = RandomStream(GetStableSeed() * 2654435761ull);
  // A lamp the loader makes gets its saved light back instead of a new one.
  if (SgController::GetInstance().GetState() != SgController::kLoading) {
    SetupLight();
    ApplySkinAndLight(false);
  }
  // PostLoad calls this too; handles that are already filled are not loaded again.
  LoadEffects();
  if (engine::Network().IsNetGame()) EnablePositionNativeReplication(false);
}

// Broken wins over lighted: a lamp with both flags set gets the no-glass skin and no light. Only
// the intact, lighted case turns the light on.
void Lamp::ApplySkinAndLight(bool afterLoad) {
  if (bLighted && !m_bBroken) {
    ApplyLitSkin();
    // LightOn would cancel the restored calls and draw from the random stream again, so after
    // loading the light is only enabled.
    if (afterLoad) {
      // The flicker's pending calls come back with the save.
      if (m_Flicker.m_pLight && !IsDead()) m_Flicker.m_pLight->EnableDynLight(true);
    } else {
      LightOn();
    }
  } else {
    if (m_bBroken) {
      SetSkinName((std::string(GetBaseSkinName().c_str()) + "_no_glass").c_str());
      SetSkin();
    } else {
      ApplyUnlitSkin();
    }
    LightOff();
  }
}

void Lamp::LoadEffects() {
  FXDefsManager* defs = LampFxDefs(*this);
  // Without the module's definitions the handles stay 0, and StartEffect then returns without
  // playing anything.
  if (!defs) return;
  const std::pair<const qrv::string*, SEffectPair*> pairs[] = {{&sFXDestruction, &m_Destruction},
                                                               {&sFXSplashName, &m_Splash}};
  for (const auto& [name, pair] : pairs) {
    if (name->empty()) continue;
    if (pair->emitter == 0) pair->emitter = defs->LoadEmitterDef(std::string(name->c_str()) + "_emiter.fx");
    if (pair->particle == 0) pair->particle = defs->LoadParticleDef(std::string(name->c_str()) + "_particle.fx");
  }
}

// Each pair keeps a single instance: starting it again releases the one still running, so a second
// splash replaces the first.
void Lamp::StartEffect(SEffectPair& pair, const vec3& position, const vec3& direction) {
  if (pair.emitter <= 0 || pair.particle <= 0) return;
  IFXManager& fx = engine::FXManager();
  if (pair.instance != 0) fx.ReleaseAttached(pair.instance);
  pair.instance = fx.CreateAttached(0, pair.emitter, pair.particle);
  if (pair.instance != 0) fx.PlaceAttached(pair.instance, position, direction, vec3(0.0f, 1.0f, 0.0f));
}

void Lamp::ReleaseEffects() {
  IFXManager& fx = engine::FXManager();
  for (SEffectPair* pair : {&m_Destruction, &m_Splash}) {
    // The running instance goes before the definitions it was made from.
    if (pair->instance != 0) fx.ReleaseAttached(pair->instance);
    pair->instance = 0;
    ReleaseEffectDefOf(pair->emitter, FXDefEntry::kEmitter);
    ReleaseEffectDefOf(pair->particle, FXDefEntry::kParticle);
  }
}

void Lamp::OnDestroy() {
  ReleaseEffects();
  WeaponThrow::OnDestroy();
}

// ---- the light ----

void Lamp::SetupLight() {
  m_Flicker.m_pLight = nullptr;
  // A light already attached to the lamp is preferred, so its colour and place are kept; one is
  // created only if no child is a LightObject.
  for (IControlObject* child : GetChildren()) {
    if (auto* light = dynamic_cast<LightObject*>(child)) {
      m_Flicker.m_pLight = light;
      break;
    }
  }
  if (!m_Flicker.m_pLight) {
    auto* light = dynamic_cast<LightObject*>(CreateObject(&LightObject::s_RTTI, false, ""));
    if (light) {
      light->SetFlag(kLampLightFlag);
      light->SetLightType(kLampLightType);
      light->SetColor(kLampLightColor);
      light->SetLocalScale(vec3(kLampLightScale, kLampLightScale, kLampLightScale));
      light->SetWorldPosition(GetWorldPosition());
      AttachChild(light);
      light->ActivateOnModule();
      m_Flicker.m_pLight = light;
    }
  }
  if (m_Flicker.m_pLight) {
    // The rest values around which the flicker moves. They are taken here, before LightOn first
    // shifts the light.
    m_Flicker.m_vLightBaseColor = m_Flicker.m_pLight->GetColor();
    m_Flicker.m_vLightBasePos = m_Flicker.m_pLight->GetLocalPosition();
  }
  // Placed with its broken skin, the lamp is spent: no glass, no oil, no light.
  const std::string skin = BaseSkinOf(GetSkinName()).c_str();
  std::string placed(GetSkinName());
  std::transform(placed.begin(), placed.end(), placed.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  // BaseSkinOf returns lower case, so the placed name was lowered too; otherwise a skin written
  // with capitals would not match.
  if (placed == skin + "_no_glass") {
    m_bBroken = true;
    bLighted = false;
    // Counting all spills as used makes LampImpact find none left, so no oil comes out.
    m_nOilSpills = m_nMaxOilSpills;
  }
}

bool Lamp::IsLightOn() const { return m_Flicker.m_pLight && m_Flicker.m_pLight->IsDynLightEnabled(); }

void Lamp::LightOn() {
  if (!m_Flicker.m_pLight) return;
  m_Flicker.m_pLight->EnableDynLight(true);
  // Calls from an earlier LightOn may still be pending. Left in place, they would run beside the
  // new ones and the light would flicker at double pace.
  DisableCallMethod(&g_LampUpdateLightPosMethod);
  DisableCallMethod(&g_LampUpdateLightColorMethod);
  UpdateLightPos();
  UpdateLightColor();
}

// The pending flicker calls need no cancelling: each finds the light disabled, returns -1 and is
// not scheduled again. bLighted stays as it is, so stains made by a lit lamp still catch fire
// after the glass has broken.
void Lamp::LightOff() {
  if (m_Flicker.m_pLight) m_Flicker.m_pLight->EnableDynLight(false);
}

void Lamp::UpdateLightPos() {
  const float next = m_Flicker.Jitter();
  if (next > 0.0f) CallMethodIn(&g_LampUpdateLightPosMethod, next);
}

void Lamp::UpdateLightColor() {
  const float next = m_Flicker.Flicker();
  if (next > 0.0f) CallMethodIn(&g_LampUpdateLightColorMethod, next);
}

void Lamp::ApplyLitSkin() {
  SetSkinName((std::string(GetBaseSkinName().c_str()) + "_light").c_str());
  SetSkin();
}

void Lamp::ApplyUnlitSkin() {
  SetSkinName(GetBaseSkinName().c_str());
  SetSkin();
}

// ---- swinging ----

bool Lamp::CanSwing() const {
  // OnCreate gives a jointed lamp physics type 0; once that type changes, the physics moves the
  // lamp and the sway must keep out.
  return bSwingOnWind && GetPhysicsType() == 0 && m_eJointType != EODESingleJointType::NONE;
}

void Lamp::OnPostUpdate() {
  WeaponThrow::OnPostUpdate();
  if (CanSwing()) Swing();
}

void Lamp::Swing() {
  // The first call stores the hanging pose: the pivot at the top centre of the mesh box, the three
  // axes, and the pivot's offset measured along those axes. Each later frame turns this stored
  // pose afresh, so rounding errors do not add up.
  if (!m_SwingStarted) {
    vec3 lo, hi;
    GetMeshExtentsLocal(lo, hi);
    const mtx43 world = GetWorldMatrix();
    m_SwingPivot = world.TransformPoint(vec3((lo.x + hi.x) * 0.5f, hi.y, (lo.z + hi.z) * 0.5f));
    m_SwingLeft = GetLeftVector();
    m_SwingUp = GetUpVector();
    m_SwingForward = GetForwardVector();
    m_SwingPosition = GetWorldPosition();
    const vec3 d = m_SwingPivot - m_SwingPosition;
    m_SwingPivotOffset = vec3(Dot(d, m_SwingLeft), Dot(d, m_SwingUp), Dot(d, m_SwingForward));
    // A phase of its own keeps neighbouring lamps from swaying in step.
    m_SwingPhase = m_Flicker.random.FloatInRange(-2.0f, 2.0f);
    m_SwingStarted = true;
  }
  const float t = (static_cast<float>(GetTime()) + m_SwingPhase) * 2.0f;
  // Each angle is a sum of two waves, so a and c stay within 8 degrees and b within 80. At t = 0
  // they are 0, 80 and 0.
  const float a = (std::sin(0.4674f * t) + std::sin(t)) * 4.0f;
  const float b = (std::cos(0.1f * t) + std::cos(0.0413f * t)) * 40.0f;
  const float c = (std::sin(1.2f * t) + std::sin(0.713f * t)) * 4.0f;
  vec3 axes[3] = {m_SwingLeft, m_SwingUp, m_SwingForward};
  for (vec3& axis : axes) {
    // The turns are about the stored axes, not the ones already turned, and their order affects
    // the result.
    axis = LampRotate(axis, m_SwingLeft, a);
    axis = LampRotate(axis, m_SwingUp, b);
    axis = LampRotate(axis, m_SwingForward, c);
  }
  const vec3 offset = axes[0] * m_SwingPivotOffset.x + axes[1] * m_SwingPivotOffset.y + axes[2] * m_SwingPivotOffset.z;
  // The position is worked back from the pivot, so the top stays where it hangs while the body
  // moves. Without any turn this gives the stored position again.
  FromUpForwardPos(axes[1], axes[2], m_SwingPivot - offset);
}

// ---- physics ----

void Lamp::OnODEPreStep(float step) {
  WeaponThrow::OnODEPreStep(step);
  // Kept for OnODECollision, which needs the speed from before the contact was resolved.
  m_IncomingVelocity = HasPhysicsBind() && OdePhysicsBind()->HasBody(0) ? OdePhysicsBind()->GetBodyVelocity(0) : vec3();
  // A lamp whose body moves starts its swing afresh from where it comes to hang.
  m_SwingStarted = false;
  if (m_PendingThrowerId != 0) {
    m_PendingThrowerId = 0;
  }
  const float now = static_cast<float>(GetTime());
  // Only a free, lit lamp that is not yet burning is heard in flight, at most once every 0.2 and
  // only above the set speed.
  if (bLighted && !burning && !GetParent() && HasPhysicsBind() && OdePhysicsBind()->HasBody(0) &&
      OdePhysicsBind()->GetBodyVelocity(0).Length() > kLampFlightNoiseSpeed && now - m_fLastFlightNoise >= 0.2f) {
    m_fLastFlightNoise = now;
    MakeNoise(kLampFlightNoise, kLampFlightNoiseKind, this);
  }
  if (burning && IsInWaterNow()) StopBurning();
}

void Lamp::OnODECollision(const vec3& position, const vec3& normal, float speed, IControlObject* other, int first,
                          int second, int material, int third) {
  const bool body = HasPhysicsBind() && OdePhysicsBind()->HasBody(0);
  // Contacts with a BrimelActor do not break the glass here, nor do those whose first index is 1
  // to 3.
  if (fDamageThreshold < kLampNoThresholdDamage && !(first >= 1 && first <= 3) && body &&
      !dynamic_cast<BrimelActor*>(other)) {
    // The glass meets the ground with the speed it had coming in: after the
    // step the body has already bounced off.
    const vec3 now = GetVelocityAt(position);
    const vec3 v = now.Length() >= m_IncomingVelocity.Length() ? now : m_IncomingVelocity;
    const float horizontal = std::sqrt(v.x * v.x + v.z * v.z);
    // The binding's pair: the speeds along the ground and straight down
    // above which the glass breaks.
    if (horizontal > m_fPhysicsPair || std::fabs(v.y) > m_fPhysicsPair) {
      LampImpact(v, position, normal);
    }
  }
  const float now = static_cast<float>(GetTime());
  // A negative time stands for no noise yet, so the first contact is always heard; after that at
  // least 2 must pass.
  if (body && (m_fLastCollisionNoise < 0.0f || now - m_fLastCollisionNoise >= 2.0f)) {
    m_fLastCollisionNoise = now;
    MakeNoise(kLampCollisionNoise, kLampCollisionNoiseKind, this);
  }
  WeaponThrow::OnODECollision(position, normal, speed, other, first, second, material, third);
}

// ---- breaking ----

void Lamp::LampImpact(const vec3& velocity, const vec3& point, const vec3& normal) {
  // Lamps made by the editor and lamps under water never get past these checks.
  if (editorCreated) return;
  if (IsInWaterNow()) return;
  // Fixed before anything below runs, because m_nOilSpills is raised further down.
  const bool spillsLeft = m_nOilSpills < m_nMaxOilSpills;
  vec3 probe(0.0f, 1.0f, 0.0f);
  if (spillsLeft) {
    // A lamp hardly moving is treated as falling straight down, so there is always a direction to
    // work with.
    const vec3 v = velocity.Length() < 0.1f ? vec3(0.0f, -1.0f, 0.0f) : velocity;
    const bool hasNormal = normal.Length() > 1e-6f;
    // A direction left by a shot or by fire in OnTakeDamage takes precedence over the one worked
    // out here.
    if (m_vBreakDir.Length() < 1e-6f) {
      m_vBreakDir = LampUnit(v);
      if (hasNormal) {
        const vec3 in = normal * -1.0f;
        const vec3 side = Cross(in, v);
        // The double cross product removes the part of the velocity that points into the surface.
        // With normal (0,1,0) and velocity (3,-4,0), along is (1,0,0), and the turn by 10 degrees
        // lifts it to about (0.98, 0.17, 0), away from the ground. In a head-on hit side is zero,
        // along fails the length test, and the plain direction stays.
        const vec3 along = LampUnit(Cross(side, in));
        if (along.Length() > 0.5f) m_vBreakDir = LampRotate(along, LampUnit(side), kLampBreakTurnDegrees);
      }
    }
    BreakGlass(m_vBreakDir);
    if (hasNormal) probe = normal * -1.0f;
  }
  const bool lit = bLighted;
  if (lit) {
    // Passing false keeps Ignite from calling back into this method.
    Ignite(point, false);
    LightOff();
  }
  // A lamp that keeps bumping along spills again only after m_fMinSpillDistance. m_HadSpill
  // exempts the first spill, for which no last position exists.
  if (spillsLeft && (!m_HadSpill || (point - m_vLastSpillPos).Length() >= m_fMinSpillDistance)) {
    MakeOilStains(point, probe, m_vBreakDir);
    m_vLastSpillPos = point;
    m_HadSpill = true;
    ++m_nOilSpills;
    // Cleared so that the next impact works out its own direction.
    m_vBreakDir = vec3();
  }
  (void)lit;
}

void Lamp::BreakGlass(const vec3& direction) {
  if (m_bBroken) return;
  // Set before the actions run, so an action that hits this lamp again cannot break it twice.
  m_bBroken = true;
  RunActionChain(aOnExplode);
  HideMeshElement("Glass", true);
  const vec3 d = direction.Length() > 1e-6f ? direction : vec3(0.0f, -1.0f, 0.0f);
  StartEffect(m_Destruction, GetWorldPosition() + GetUpVector() * kLampEffectLift, d);
  if (!sGlassBreakSound.empty()) PlaySound3DAt(sGlassBreakSound.c_str(), false, 1.0f, m_fGlassSoundValue * 10.0f, vec3(), 1.0f);
  SetSkinName((std::string(GetBaseSkinName().c_str()) + "_no_glass").c_str());
  SetSkin();
  LightOff();
}

void Lamp::MakeOilStains(const vec3& position, const vec3& probeDir, const vec3& spreadDir) {
  vec3 q = position;
  const int count = 2 + m_Flicker.random.Int(3);
  for (int i = 0; i < count; ++i) {
    PlaceOilStain(q + probeDir * kLampStainProbe, q - probeDir * kLampStainProbe);
    // Each further stain is tried 40 to 65 along the spread direction from the one before.
    q = q + spreadDir * (40.0f + m_Flicker.random.FloatInRange(0.0f, 25.0f));
  }
}

// Returns null when the trace meets nothing or meets a character whose flammability is 0; no oil
// is used up then.
OilSpill* Lamp::PlaceOilStain(const vec3& from, const vec3& to) {
  ILevel* level = GetLevel();
  if (!level) return nullptr;
  SCollision hit;
  vec3 end = to;
  if (!level->Raytrace(kLampStainTraceKind, &hit, from, end, kTraceControlObjects | kTraceStatic, this, 0, 0)) {
    return nullptr;
  }
  auto* ai = dynamic_cast<NewAI*>(hit.object);
  if (ai && ai->m_fFlammability == 0.0f) return nullptr;
  // Created in two steps, so that the mesh name and the fade value are in place before
  // CompleteCreation runs.
  auto* stain = dynamic_cast<OilSpill*>(CreateObjectUncreated(&OilSpill::s_RTTI, ""));
  if (!stain) return nullptr;
  stain->m_sMeshName = "NoMesh.msh";
  stain->m_fFireFadeOutCoeff = m_fOilFadeOutCoeff;
  stain->CompleteCreation(true);
  ++m_StainsMade;
  if (auto* module = dynamic_cast<BrimelModule*>(level)) module->RegisterOilSpill(stain);
  vec3 up = hit.normal.Length() > 1e-6f ? LampUnit(hit.normal) : vec3(0.0f, 1.0f, 0.0f);
  // Up and forward must not be parallel. On a surface that faces along z, the usual z forward
  // would be, so y is used there.
  const vec3 forward = up.z > 0.99f ? vec3(0.0f, 1.0f, 0.0f) : vec3(0.0f, 0.0f, 1.0f);
  stain->FromUpForwardPos(up, forward, hit.position);
  if (auto* model = dynamic_cast<ModelObject*>(hit.object); model && hit.element >= 0) {
    // Hung on the element that was hit, the stain moves with it. A hit that reports no object
    // leaves the stain unattached.
    model->AttachChildToMeshElement(stain, hit.element, true);
    if (ai && !ai->IsBurning()) ai->IgniteAt(hit.position);
  } else if (hit.object) {
    hit.object->AttachChild(stain);
  }
  // With the lamp's fuel of 300 each stain gets 100.
  const float fuel = GetBurnTotal() / 3.0f;
  stain->InitBurnAmount(fuel);
  // The pool runs as far as there is ground under it.
  vec3 lo(-kLampStainHalf, 0.0f, -kLampStainHalf), hi(kLampStainHalf, kLampStainHeight, kLampStainHalf);
  // Each side is tested by itself: with no ground only towards +x, the box runs from -25 to 12.5
  // in x and keeps its full width in z. The probes use the stain's matrix, so the stain must be
  // placed before them.
  if (!CanSpreadOilTo(-kLampStainHalf, 0.0f, stain, up)) lo.x = -kLampStainShrunk;
  if (!CanSpreadOilTo(kLampStainHalf, 0.0f, stain, up)) hi.x = kLampStainShrunk;
  if (!CanSpreadOilTo(0.0f, -kLampStainHalf, stain, up)) lo.z = -kLampStainShrunk;
  if (!CanSpreadOilTo(0.0f, kLampStainHalf, stain, up)) hi.z = kLampStainShrunk;
  stain->SetBoxExtents(lo, hi);
  if (bLighted) stain->Heat(1.0f, 0, true, this);
  // Each stain takes a tenth of what is left in the lamp: 300, then 270, then 243.
  SetBurnRemaining(GetBurnRemaining() * 0.9f);
  StartEffect(m_Splash, GetWorldPosition() + GetUpVector() * kLampEffectLift, to - from);
  return stain;
}

// The probe runs along the stain's own up axis, so it also works for a stain on a wall or a slope.
bool Lamp::CanSpreadOilTo(float dx, float dz, OilSpill* stain, const vec3& probe) {
  (void)probe;
  ILevel* level = GetLevel();
  if (!level || !stain) return false;
  const vec3 from = stain->GetWorldMatrix().TransformPoint(vec3(dx, kLampSpreadProbeHeight, dz));
  const vec3 to = from - stain->GetUpVector() * kLampSpreadProbeLength;
  return level->Raytest(kLampStainTraceKind, from, to, kTraceControlObjects | kTraceStatic, stain, 0, 0);
}

// ---- fire ----

void Lamp::Ignite(const vec3& point, bool withImpact) {
  if (burning || IsInWaterNow()) return;
  // A carried lamp leaves the holder's hand before it starts to burn.
  if (HasHolder()) Drop(true);
  // While this is set, StartBurning passes calls on to the base instead of sending them back here.
  m_Igniting = true;
  Actor::StartBurning(0, 1, -1);
  m_Igniting = false;
  (void)point;
  const vec3 v = GetVelocityAt(GetWorldPosition());
  // Fire from outside counts as an impact at the lamp's own place, so the glass breaks and oil may
  // spill. The normal is zero because no surface was hit.
  if (withImpact) LampImpact(v, GetWorldPosition(), vec3());
  LightOff();
}

// Sends a first ignition from outside through Ignite, so that the lamp does not burn with its
// glass whole. Without the m_Igniting test the two methods could call each other without end.
void Lamp::StartBurning(int value, int emitterValue, int element) {
  if (m_Igniting || burning) {
    WeaponThrow::StartBurning(value, emitterValue, element);
    return;
  }
  Ignite(GetWorldPosition(), true);
}

void Lamp::AddFireEmitter(int emitterValue, int element) {
  if (!bBurnWithFireFX || fireEmitterCount >= kMaxFireEmitters) return;
  int at = element;
  // On a mesh of fewer than 6 elements the flame goes to the first one with "glass" in its name;
  // otherwise the element passed in is kept.
  if (GetElementsNumber() < 6) {
    for (int i = 0; i < GetElementsNumber(); ++i) {
      std::string name(GetElementName(i) ? GetElementName(i) : "");
      std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
      if (name.find("glass") != std::string::npos) {
        at = i;
        break;
      }
    }
  }
  FireEmitterCore* emitter = FireEmitterCore::CreateDefault(this, at, emitterValue != 0);
  if (!emitter) return;
  emitter->SetIntensity(0.5f);
  // The emitter takes the current count as its slot and the count rises afterwards; an emitter
  // that failed to be created uses no slot.
  SetFireEmitterSlot(this, fireEmitterCount++, emitter);
}

void Lamp::UpdateFire() {
  if (!burning) {
    StopFireUpdates();
    return;
  }
  const float damage = GetFireDamage(m_fFlammability);
  TakeFireDamage(damage, static_cast<int>(EDamageType::FIRE));
  // The same figure that hurts the lamp also uses up its fuel; a larger m_fFireFadeOutCoeff makes
  // the fuel last longer.
  burnRemaining -= damage / m_fFireFadeOutCoeff;
  if (burnRemaining < 0.0f) {
    StopBurning();
    return;
  }
  // The flame shrinks with the fuel, but within limits: of a total of 300, 294 left would be 0.98
  // and is cut to 0.85, 150 gives 0.5, and 15 is raised from 0.05 to 0.1. A total of 0 is never
  // divided by.
  const float left = burnTotal > 0.0f ? std::clamp(burnRemaining / burnTotal, 0.1f, 0.85f) : 0.8f;
  for (int i = 0; i < fireEmitterCount; ++i) {
    if (FireEmitterCore* emitter = GetFireEmitter(i)) emitter->SetIntensity(left);
  }
  SetBurnShade(left);
}

void Lamp::StopBurning() {
  WeaponThrow::StopBurning();
  if (m_bBroken) {
    ApplyUnlitSkin();
    LightOff();
    m_bHitByShotOrFire = false;
  }
}

// ---- damage and death ----

void Lamp::OnTakeDamage(float amount, int damageType, IGSObject* attacker, const vec3& point, const vec3& direction,
                        int element) {
  // Hits below the threshold leave the record of the last real hit as it was.
  if (amount >= fDamageThreshold) {
    if (damageType == static_cast<int>(EDamageType::BULLET) || damageType == static_cast<int>(EDamageType::FIRE)) {
      m_bHitByShotOrFire = true;
      // Turned round, so the break points back to where the hit came from. LampImpact uses it
      // instead of the lamp's motion.
      if (direction.Length() > 1e-6f) m_vBreakDir = direction * -1.0f;
    } else {
      m_bHitByShotOrFire = false;
    }
  }
  if (m_eJointType == EODESingleJointType::FIXED &&
      (damageType == static_cast<int>(EDamageType::BLAST) || damageType == static_cast<int>(EDamageType::BLAST_SPECIAL)) &&
      m_Flicker.random.Int(10) < 4) {
    SetBurnRemaining(0.0f);
  }
  WeaponThrow::OnTakeDamage(amount, damageType, attacker, point, direction, element);
}

void Lamp::Die() {
  if (editorCreated) return;
  if (!IsDead()) {
    // The velocity is read before the base's Die, while the lamp is still as the hit left it.
    const vec3 v = GetVelocityAt(GetWorldPosition());
    if (m_bHitByShotOrFire) ApplyLitSkin();
    LampImpact(v, GetWorldPosition(), vec3());
    // Covers the cases in which LampImpact left the glass whole, under water or with no spills
    // left. If it is already broken, the call does nothing.
    BreakGlass(m_vBreakDir);
  }
  WeaponThrow::Die();
}

// ---- use ----

bool Lamp::IsUsableBy(IUsingActor* player) {
  if (m_bBroken || GetThrower() || burning || IsDead() || HasHolder()) return false;
  std::string mesh(GetMeshName());
  std::transform(mesh.begin(), mesh.end(), mesh.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  (void)player;
  // Among intact, free lamps only this mesh can be used; the name is compared in lower case.
  return mesh == "lamp_b.msh";
}

// Gives the body a random spin of up to 5 about each axis, and reports failure when there is no
// body to turn.
bool Lamp::UseTypeTwoBy(IUsingActor* user) {
  (void)user;
  if (!HasPhysicsBind() || !OdePhysicsBind()->HasBody(0)) return false;
  OdePhysicsBind()->SetBodyAngularVelocity(0, vec3(m_Flicker.random.FloatInRange(-5.0f, 5.0f),
                                                   m_Flicker.random.FloatInRange(-5.0f, 5.0f),
                                                   m_Flicker.random.FloatInRange(-5.0f, 5.0f)));
  return true;
}

void Lamp::PullOut() {
  // A hanging lamp has to come off its joint before it can go into a hand.
  BreakJoint();
  if (!bLighted && !m_bBroken) {
    // An unlit lamp lights up when it is drawn, and the flag stays set from then on, so a later
    // break will start a fire.
    bLighted = true;
    ApplyLitSkin();
    LightOn();
  }
  WeaponThrow::PullOut();
}

void Lamp::PutAway(int side) {
  BreakJoint();
  WeaponThrow::PutAway(side);
}

void Lamp::PutIntoWorld(bool enablePhysics) {
  WeaponThrow::PutIntoWorld(enablePhysics);
  SetFlag(1u << 30);
}

// The body is rebuilt first, so that the base switches physics on the new one.
void Lamp::SetDropPhysics(bool enable) {
  RecreatePhysics();
  WeaponThrow::SetDropPhysics(enable);
}

void Lamp::RecreatePhysics() {
  // Every moving joint becomes a universal one limited to 30 degrees each way; fixed joints and
  // lamps without a joint keep theirs. The fields must be set before the base call that rebuilds
  // from them. Running this twice gives the same result.
  if (m_eJointType == EODESingleJointType::BALL || m_eJointType == EODESingleJointType::HINGE ||
      m_eJointType == EODESingleJointType::UNIVERSAL) {
    m_eJointType = EODESingleJointType::UNIVERSAL;
    m_fJointLowLimit = -30.0f;
    m_fJointHighLimit = 30.0f;
    m_fJointSpringyness = 1.0f;
    m_fJointMotorVelocity = 0.0f;
    m_fJointMotorForce = 0.5f;
  }
  m_eVolumeType = EODESingleVolume::BOX;
  WeaponThrow::RecreatePhysics();
  if (engine::Network().IsNetGame()) EnablePositionNativeReplication(false);
}

// Outside net games a loose lamp that still moves or burns puts its removal off and tries later.
// Hanging lamps and those in net games go at once.
void Lamp::Anihilate() {
  if (!engine::Network().IsNetGame() && !HasJoint()) {
    const bool moving = HasPhysicsBind() && OdePhysicsBind()->HasBody(0) && OdePhysicsBind()->GetBodyVelocity(0).Length() >= 0.1f;
    if (moving || burning) {
      ScheduleAnihilate();
      return;
    }
  }
  WeaponThrow::Anihilate();
}

void Lamp::Validate() {
  WeaponThrow::Validate();
  if (m_eJointType == EODESingleJointType::NONE && bCanBeThrownByAI && !bLighted) {
    engine::GetValidator().Report(1, this, "m_eJointType == EODESingleJointType::NONE && bCanBeThrownByAI && !bLighted",
                                  "Lamp not lighted - will not be thrown by AI!");
  }
}

void Lamp::GetResourcesUsed(qrv::vector<qrv::string>& resources) const {
  WeaponThrow::GetResourcesUsed(resources);
  for (const qrv::string* name : {&sFXDestruction, &sFXSplashName}) {
    if (name->empty()) continue;
    // These names have to match the ones LoadEffects builds.
    resources.push_back(*name + "_emiter.fx");
    resources.push_back(*name + "_particle.fx");
  }
  resources.push_back("OilExplosionFire_emiter.fx");
  resources.push_back("OilExplosionFire_particle.fx");
  std::string mesh(GetMeshName());
  std::transform(mesh.begin(), mesh.end(), mesh.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  const std::string base = GetBaseSkinName().c_str();
  // Mesh and skins go into one entry: "lamp_b.msh" with base "brass" gives
  // "lamp_b.msh;skins=brass,brass_light,brass_no_glass".
  resources.push_back((mesh + ";skins=" + base + "," + base + "_light," + base + "_no_glass").c_str());
  if (!sGlassBreakSound.empty()) resources.push_back(sGlassBreakSound);
}

// ---- save ----

void Lamp::Save(ISaveFile* file) {
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  WeaponThrow::Save(&chunk);
  ISGChunk* c = chunk.GetChunk();
  c->WriteBool(m_bBroken);
  c->WriteBool(bLighted);
  c->WriteBool(m_bHitByShotOrFire);
  c->WriteInt(m_nOilSpills);
  c->WriteVec3(m_vLastSpillPos);
  // Tells Load whether a reference follows. Without it, a lamp that has no light would put every
  // later read out of step.
  c->WriteBool(m_Flicker.m_pLight != nullptr);
  if (m_Flicker.m_pLight) SgSaveObjectRef(&chunk, m_Flicker.m_pLight);
  c->WriteInt(m_SavedInt);
  c->WriteVec3(m_vBreakDir);
  c->WriteVec3(m_SwingPivot);
  c->WriteVec3(m_SwingPivotOffset);
  c->WriteVec3(m_SwingLeft);
  c->WriteVec3(m_SwingUp);
  c->WriteVec3(m_SwingForward);
  c->WriteVec3(m_SwingPosition);
  c->WriteFloat(m_SwingPhase);
  c->WriteFloat(m_fLastCollisionNoise);
  // Then what a loaded lamp needs to go on alike: the swing's start, the
  // last spill, the light's draws and the stains it made.
  c->WriteBool(m_SwingStarted);
  c->WriteBool(m_HadSpill);
  // Saving the state of the stream lets the loaded lamp continue with the draws it would have
  // made.
  c->WriteInt64(static_cast<int64_t>(m_Flicker.random.GetState()));
  c->WriteVec3(m_Flicker.m_vLightBasePos);
  c->WriteVec3(m_Flicker.m_vLightBaseColor);
  c->WriteInt(m_StainsMade);
  c->WriteFloat(m_fLastFlightNoise);
}

void Lamp::Load(ISaveFile* file) {
  FileChunk chunk(SgOpenChunk(file));
  // A foreign chunk is not read at all. Below this check the reads must mirror Save one for one,
  // so a new value has to be added to both at the same place.
  if (chunk.GetID() != kSaveChunkId) return;
  WeaponThrow::Load(&chunk);
  ISGChunk* c = chunk.GetChunk();
  m_bBroken = c->ReadBool();
  bLighted = c->ReadBool();
  m_bHitByShotOrFire = c->ReadBool();
  m_nOilSpills = c->ReadInt();
  m_vLastSpillPos = c->ReadVec3();
  // A reference that does not lead to a LightObject ends as null, and PostLoad then sets up a
  // light.
  m_Flicker.m_pLight = c->ReadBool() ? dynamic_cast<LightObject*>(SgLoadObjectRef(&chunk)) : nullptr;
  m_SavedInt = c->ReadInt();
  m_vBreakDir = c->ReadVec3();
  m_SwingPivot = c->ReadVec3();
  m_SwingPivotOffset = c->ReadVec3();
  m_SwingLeft = c->ReadVec3();
  m_SwingUp = c->ReadVec3();
  m_SwingForward = c->ReadVec3();
  m_SwingPosition = c->ReadVec3();
  m_SwingPhase = c->ReadFloat();
  m_fLastCollisionNoise = c->ReadFloat();
  m_SwingStarted = c->ReadBool();
  m_HadSpill = c->ReadBool();
  m_Flicker.random = RandomStream(static_cast<uint64_t>(c->ReadInt64()));
  m_Flicker.m_vLightBasePos = c->ReadVec3();
  m_Flicker.m_vLightBaseColor = c->ReadVec3();
  m_StainsMade = c->ReadInt();
  m_fLastFlightNoise = c->ReadFloat();
}

void Lamp::PostLoad() {
  WeaponThrow::PostLoad();
  LoadEffects();
  // OnCreate leaves out the light during loading, so it is dealt with here. A lamp saved with its
  // light only gets skin and light state back; one without goes through the full setup and starts
  // a new flicker.
  if (!m_Flicker.m_pLight) {
    SetupLight();
    ApplySkinAndLight(false);
    return;
  }
  ApplySkinAndLight(true);
}

void Lamp::DescribeState(std::string& out) {
  WeaponThrow::DescribeState(out);
  char text[200];
  const IGSObject* holderObject = GetHolder();
  // The buffer is fixed, so a very long holder name is cut off by snprintf instead of running
  // over.
  std::snprintf(text, sizeof text, " lit=%d light=%s broken=%d spills=%d/%d stains=%d burning=%d swinging=%d carried=%s",
                bLighted ? 1 : 0, IsLightOn() ? "on" : "off", m_bBroken ? 1 : 0, m_nOilSpills, m_nMaxOilSpills,
                m_StainsMade, burning ? 1 : 0, CanSwing() && m_SwingStarted ? 1 : 0,
                holderObject ? holderObject->GetName() : "none");
  out += text;
}
