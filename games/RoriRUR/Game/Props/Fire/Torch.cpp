/*
 * Drives a torch as two loosely coupled parts: a fire run by ActorSinglePhysics at one fixed
 * element, and a child light whose flicker reschedules itself. bLighted records the wish to burn:
 * LightFire sets it, StopBurning clears it, and hiding preserves it. A fresh torch gets its light
 * and then its starting state in OnCreate, while one being loaded leaves that to Load and
 * PostLoad. Launch turns the prop into a moving physics body.
 */
#include "games/RoriRUR/Game/Props/Fire/Torch.h"

#include <cmath>
#include <cstdio>

#include "games/GameEngine/ClassRegistration.h"
#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Object/LightObject.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "games/RoriRUR/Game/Save/SgController.h"
#include "games/RoriRUR/Game/World/FireEmitterCore.h"
#include "platform/engine/physics/ode_physics_bind.h"

CRTTIGameScript<Torch> Torch::s_RTTI("Torch", Torch::kClassId, &Torch::RegisterFields, &ActorSinglePhysics::s_RTTI);

// LightOn clears pending flicker steps by naming the same method objects that UpdateLightPos and
// UpdateLightColor schedule with, so each pair of calls must keep using the same one.
const CRTTIVoidMethod g_TorchUpdateLightPosMethod(&Torch::s_RTTI, "UpdateLightPos",
                                                  &ScriptMethod<Torch, &Torch::UpdateLightPos>);
const CRTTIVoidMethod g_TorchUpdateLightColorMethod(&Torch::s_RTTI, "UpdateLightColor",
                                                    &ScriptMethod<Torch, &Torch::UpdateLightColor>);

namespace {

constexpr float kTorchHealth = 500.0f;
constexpr float kTorchMass = 5.5f;
constexpr float kTorchFuel = 1200.0f;
constexpr float kTorchFireIntensity = 0.8f;
constexpr float kTorchLightRange = 600.0f;
constexpr uint32_t kTorchLightFlag = 1u << 20;
constexpr int kTorchLightType = 4;
constexpr int kTorchTraceCollisionType = 5;
const vec3 kTorchLightColor(1.0f, 77.0f / 255.0f, 0.0f);
// One over the square root of three: a range along the scale's diagonal.
constexpr float kTorchScalePerRange = 0.57735026f;

}  // namespace

void Torch::RegisterFields() {
  RTTIFields<Torch> fields(s_RTTI);
  fields.Value<CRTTIFieldBool>(&Torch::bLighted, "bLighted", "f:EDIT;e:CHECKBOX;c:TORCH;d:Should shine on start;")
      .Compress<bool>(4, false, true, 2, "bool");
}

Torch::Torch() {
  fHealth = kTorchHealth;
  m_fMass = kTorchMass;
  m_bCanBeCarried = false;
}

void Torch::OnCreate() {
  SetOnSomeMovie(true);
  ActorSinglePhysics::OnCreate();
  InitBurnAmount(kTorchFuel);
  m_fFlammability = 0.0f;
  m_BurningElement = GetElementID(kBurningElement);
  SetWakeUpEnabled(false);
  // Seeded from the object's stable seed, not from a clock, so the flicker's draws follow from
  // that seed. Load later replaces the stream with the saved one.
  m_Flicker.random = RandomStream(GetStableSeed() * 40503ull + 17ull);
  SetTraceCollType(kTorchTraceCollisionType);
  // A torch the loader makes gets its saved light and fire back.
  if (SgController::GetInstance().GetState() == SgController::kLoading) return;
  SetupLight();
  if (bLighted) {
    LightFire();
    LightOn();
  } else {
    ClearLit();
    LightOff();
  }
}

// Takes the first LightObject among the children and creates one only if there is none. A light
// found this way keeps its own type, colour and scale; only a created one gets the torch's
// defaults.
void Torch::SetupLight() {
  m_Flicker.m_pLight = nullptr;
  for (IControlObject* child : GetChildren()) {
    if (auto* light = dynamic_cast<LightObject*>(child)) {
      m_Flicker.m_pLight = light;
      break;
    }
  }
  if (!m_Flicker.m_pLight) {
    auto* light = dynamic_cast<LightObject*>(CreateObject(&LightObject::s_RTTI, false, ""));
    if (light) {
      light->SetFlag(kTorchLightFlag);
      light->SetLightType(kTorchLightType);
      light->SetColor(kTorchLightColor);
      m_Flicker.m_pLight = light;
      SetLightRange(kTorchLightRange);
      // Without a burning element (index below 0) the light sits at the torch's own position. It
      // is placed in world space before being attached.
      const vec3 at = m_BurningElement >= 0 ? GetElementWorldMatrix(m_BurningElement).GetRow(3) : GetWorldPosition();
      light->SetWorldPosition(at);
      AttachChild(light);
      light->ActivateOnModule();
    }
  }
  if (m_Flicker.m_pLight) {
    // The base values are read once the light is a child, so the base position is local to the
    // torch. They are what the flicker starts from, and Save keeps them.
    m_Flicker.m_vLightBaseColor = m_Flicker.m_pLight->GetColor();
    m_Flicker.m_vLightBasePos = m_Flicker.m_pLight->GetLocalPosition();
  }
}

// Range 600 gives about 346.41 on each axis, and a vector of three such values is 600 long. The
// range is remembered even when there is no light to scale.
void Torch::SetLightRange(float range) {
  m_fLightRange = range;
  LightObject* light = m_Flicker.m_pLight;
  if (!light) return;
  // The scale vector is as long as the range. Reckoned from the range alone,
  // not from the scale the light has now: a torch loaded from a save sets
  // its range again, and must not shrink its light to nothing.
  const float value = range * kTorchScalePerRange;
  light->SetLocalScale(vec3(value, value, value));
}

bool Torch::IsLightOn() const { return m_Flicker.m_pLight && m_Flicker.m_pLight->IsDynLightEnabled(); }

void Torch::LightOn() {
  if (!m_Flicker.m_pLight) return;
  m_Flicker.m_pLight->EnableDynLight(true);
  // Pending steps are cleared before both updates run directly, since each update schedules its
  // own successor; otherwise a second LightOn would leave two chains running side by side.
  DisableCallMethod(&g_TorchUpdateLightPosMethod);
  DisableCallMethod(&g_TorchUpdateLightColorMethod);
  UpdateLightPos();
  UpdateLightColor();
}

void Torch::LightOff() {
  if (m_Flicker.m_pLight) m_Flicker.m_pLight->EnableDynLight(false);
}

// Jitter moves the light and returns the delay until the next step. Zero or less ends the chain,
// and LightOn starts it again. UpdateLightColor works the same way with Flicker.
void Torch::UpdateLightPos() {
  const float next = m_Flicker.Jitter();
  if (next > 0.0f) CallMethodIn(&g_TorchUpdateLightPosMethod, next);
}

void Torch::UpdateLightColor() {
  const float next = m_Flicker.Flicker();
  if (next > 0.0f) CallMethodIn(&g_TorchUpdateLightColorMethod, next);
}

// Starts the flames only; the light is switched separately, which is why OnCreate follows this
// with LightOn.
void Torch::LightFire() {
  bLighted = true;
  ActorSinglePhysics::StartBurning(0, 1, m_BurningElement);
}

// Does nothing to a torch already burning. Unlike LightFire it leaves bLighted as it was.
void Torch::Ignite(int value) {
  if (!burning) ActorSinglePhysics::StartBurning(value, 1, m_BurningElement);
}

// The caller's element is ignored: a torch burns only at m_BurningElement, wherever the fire
// reached it.
void Torch::StartBurning(int value, int emitterValue, int element) {
  (void)element;
  ActorSinglePhysics::StartBurning(value, emitterValue, m_BurningElement);
}

// Clears the wish to burn along with the fire. HideTorch calls the base version directly to avoid
// this.
void Torch::StopBurning() {
  ActorSinglePhysics::StopBurning();
  ClearLit();
}

void Torch::AddFireEmitter(int emitterValue, int element) {
  (void)element;
  if (!bBurnWithFireFX || fireEmitterCount >= kMaxFireEmitters) return;
  FireEmitterCore* emitter = FireEmitterCore::CreateDefault(this, m_BurningElement, emitterValue != 0);
  if (!emitter) return;
  SetFireEmitterSlot(this, fireEmitterCount++, emitter);
}

void Torch::UpdateFire() {
  if (!burning) {
    StopFireUpdates();
    return;
  }
  const float damage = GetFireDamage(m_fFlammability);
  TakeFireDamage(damage, static_cast<int>(EDamageType::FIRE));
  burnRemaining -= damage / m_fFireFadeOutCoeff;
  // Fuel that lands exactly on 0 lasts one more tick, as only a negative amount stops the fire.
  // This goes through the torch's own StopBurning, so running out also clears bLighted.
  if (burnRemaining < 0.0f) {
    StopBurning();
    return;
  }
  // The flames keep a constant 0.8 until the fuel is gone, with no fading as it runs down.
  for (int i = 0; i < fireEmitterCount; ++i) {
    if (FireEmitterCore* emitter = GetFireEmitter(i)) emitter->SetIntensity(kTorchFireIntensity);
  }
}

void Torch::ShowTorch() {
  // Fire and activation are started only for an inactive torch; showing one that is already active
  // just turns rendering on.
  if (!IsActiveOnModule()) {
    ActorSinglePhysics::StartBurning(0, 1, m_BurningElement);
    ActivateOnModule();
  }
  EnableRendering(true);
}

void Torch::HideTorch() {
  if (IsActiveOnModule()) {
    // The fire goes, the torch's own wish to burn stays for its showing.
    const bool lit = bLighted;
    ActorSinglePhysics::StopBurning();
    bLighted = lit;
    DeactivateOnModule();
  }
  EnableRendering(false);
}

void Torch::Appear(IGSObject* reference) {
  ShowTorch();
  ActorSinglePhysics::Appear(reference);
}

void Torch::Disappear(IGSObject* reference) {
  HideTorch();
  // The actor's disappearing puts out what burns; the torch's wish to burn
  // waits for its showing.
  const bool lit = bLighted;
  ActorSinglePhysics::Disappear(reference);
  bLighted = lit;
}

// Gives zero velocity when there is no physics bind or no body 0, as before a body is created. The
// cast is needed because the bind is reached through a non-const call.
vec3 Torch::GetVelocityAt(const vec3& point) const {
  auto* self = const_cast<Torch*>(this);
  if (!HasPhysicsBind() || !self->OdePhysicsBind()->HasBody(0)) return vec3();
  return self->OdePhysicsBind()->GetBodyPointVelocity(0, point);
}

// A torch marked editorCreated ignores death altogether.
void Torch::Die() {
  if (editorCreated) return;
  ActorSinglePhysics::Die();
}

// The box volume is set again before each rebuild, so another volume type assigned earlier does
// not survive it.
void Torch::RecreatePhysics() {
  m_eVolumeType = EODESingleVolume::BOX;
  ActorSinglePhysics::RecreatePhysics();
}

void Torch::Launch(float speed, const vec3& position, const vec3& direction, double time) {
  (void)time;
  // An up vector parallel to the direction would leave the orientation undefined, so a nearly
  // vertical throw uses z instead of y: a direction of (0, 1, 0) takes up (0, 0, 1).
  const vec3 up = std::fabs(direction.y) > 0.99f ? vec3(0.0f, 0.0f, 1.0f) : vec3(0.0f, 1.0f, 0.0f);
  FromUpForwardPos(up, direction, position);
  ActivateOnModule();
  m_bWakeUpEnabled = true;
  // The body must exist before it can be enabled or given a velocity. Waking, which OnCreate
  // turned off, is allowed first and applied to the new body afterwards.
  CreatePhysics(true);
  ApplyWakeUpEnabled();
  OdePhysicsBind()->Enable(true);
  // With the default m_fLaunchSpeed of 100, a speed of 0.5 gives 50 along a unit direction. The
  // direction is not normalized here, so its length scales the result too.
  OdePhysicsBind()->SetBodyVelocity(0, direction * (m_fLaunchSpeed * speed));
}

void Torch::Save(ISaveFile* file) {
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  ActorSinglePhysics::Save(&chunk);
  ISGChunk* c = chunk.GetChunk();
  c->WriteBool(bLighted);
  // This flag tells Load whether an object reference follows; without it the reads after it would
  // go out of step.
  c->WriteBool(m_Flicker.m_pLight != nullptr);
  if (m_Flicker.m_pLight) SgSaveObjectRef(&chunk, m_Flicker.m_pLight);
  c->WriteFloat(m_fLightRange);
  // Then the light's draws and its base, so a loaded torch flickers alike.
  c->WriteInt64(static_cast<int64_t>(m_Flicker.random.GetState()));
  c->WriteVec3(m_Flicker.m_vLightBasePos);
  c->WriteVec3(m_Flicker.m_vLightBaseColor);
  c->WriteBool(IsLightOn());
}

void Torch::Load(ISaveFile* file) {
  FileChunk chunk(SgOpenChunk(file));
  if (chunk.GetID() != kSaveChunkId) return;
  ActorSinglePhysics::Load(&chunk);
  ISGChunk* c = chunk.GetChunk();
  bLighted = c->ReadBool();
  m_Flicker.m_pLight = c->ReadBool() ? dynamic_cast<LightObject*>(SgLoadObjectRef(&chunk)) : nullptr;
  m_fLightRange = c->ReadFloat();
  m_Flicker.random = RandomStream(static_cast<uint64_t>(c->ReadInt64()));
  m_Flicker.m_vLightBasePos = c->ReadVec3();
  m_Flicker.m_vLightBaseColor = c->ReadVec3();
  // The light state is the last value in the chunk, so a save that ends before it still loads and
  // gives -1, which PostLoad does not count as on.
  m_LoadedLightOn = c->DataRemaining() > 0 ? (c->ReadBool() ? 1 : 0) : -1;
}

void Torch::PostLoad() {
  ActorSinglePhysics::PostLoad();
  if (!m_Flicker.m_pLight) {
    SetupLight();
    if (bLighted) LightOn();
  } else if ((bLighted || m_LoadedLightOn == 1) && !IsDead()) {
    // The flicker's pending calls come back with the save.
    m_Flicker.m_pLight->EnableDynLight(true);
  } else {
    LightOff();
  }
  // Applied last, when the light is known, whether it came from the save or from SetupLight.
  SetLightRange(m_fLightRange);
}

void Torch::DescribeState(std::string& out) {
  char text[160];
  std::snprintf(text, sizeof text, "lit=%d burning=%d shown=%d light=%s element=%d fuel=%.0f", bLighted ? 1 : 0,
                burning ? 1 : 0, IsRenderable() && IsActiveOnModule() ? 1 : 0, IsLightOn() ? "on" : "off",
                m_BurningElement, static_cast<double>(burnRemaining));
  out += text;
}
