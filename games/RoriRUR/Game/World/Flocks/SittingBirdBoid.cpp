// The perching vulture and the flock it flies to.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "games/GameEngine/ClassRegistration.h"
#include "games/RoriRUR/Game/Object/GameObject.h"
#include "games/RoriRUR/Game/World/FXDefsManager.h"
#include "games/RoriRUR/Game/World/Flocks/SittingBirds.h"
#include "platform/engine/level/control_object.h"
#include "platform/engine/media/fx_manager.h"

// Keeps a vulture idling on its perch, plays its take-off and hands it over to the flock it flies
// to. StartIdle alternates two idle clips through a delayed call that renews itself. StartToFly
// swaps that for a repeated UpdateStartToFly, which carries the bird along the clip and finally
// calls the flock's StartFlying. The flock keeps perching birds in m_PerchingBirds, apart from the
// flying ones in m_Boids, and StartFlying or a death on the perch moves a bird across. The perched
// and flying-to marks decide how the bird answers noises and repeated calls, so Die and Hide have
// to reset them.
CRTTIGameScript<SittingBirdBoid> SittingBirdBoid::s_RTTI("SittingBirdBoid", SittingBirdBoid::kClassId, nullptr,
                                                         &BirdBoid::s_RTTI);
CRTTIGameScript<SittingBirdBoidFlock> SittingBirdBoidFlock::s_RTTI("SittingBirdBoidFlock",
                                                                   SittingBirdBoidFlock::kClassId, nullptr,
                                                                   &BirdBoidsFlock::s_RTTI);

// The address of this object identifies the scheduled call: the same object must be given to
// CallMethodIn and to DisableCallMethod. It stands below the s_RTTI definitions so that those are
// constructed first.
const CRTTIVoidMethod g_SittingBirdBoidChangeIdleAnimMethod(
    &SittingBirdBoid::s_RTTI, "ChangeIdleAnim", &ScriptMethod<SittingBirdBoid, &SittingBirdBoid::ChangeIdleAnim>);
const CRTTIVoidMethod g_SittingBirdBoidUpdateStartToFlyMethod(
    &SittingBirdBoid::s_RTTI, "UpdateStartToFly", &ScriptMethod<SittingBirdBoid, &SittingBirdBoid::UpdateStartToFly>);

namespace {

// Goes between the effect's base name and its file ending: base name "hithen" with "2" gives
// hithen2_emiter.fx and hithen2_particle.fx.
constexpr const char* kSittingHitSuffixes[3] = {"", "2", "3"};
// How far the take-off's wing beats carry.
constexpr float kSittingTakeOffSoundRange = 3000.0f;

vec3 SittingTranslation(const mtx43& m) { return m.GetRow(3); }

}  // namespace

SittingBirdBoid::SittingBirdBoid() {
  SetMeshName("Vulture.msh");
  m_RagdollScript = "Data/Physics/Ragdoll/VultureRagdoll.phx";
}

void SittingBirdBoid::OnCreate() {
  BirdBoid::OnCreate();
  if (m_HitEffectName.empty()) return;
  for (int i = 0; i < 3; ++i) {
    const std::string name = m_HitEffectName + kSittingHitSuffixes[i];
    m_HitEmitters[i] = LoadEffectDefOf(this, name + "_emiter.fx", FXDefEntry::kEmitter);
    m_HitParticles[i] = LoadEffectDefOf(this, name + "_particle.fx", FXDefEntry::kParticle);
  }
}

void SittingBirdBoid::OnDestroy() {
  StopTakeOffSound();
  for (int i = 0; i < 3; ++i) {
    ReleaseEffectDefOf(m_HitEmitters[i], FXDefEntry::kEmitter);
    ReleaseEffectDefOf(m_HitParticles[i], FXDefEntry::kParticle);
  }
  BirdBoid::OnDestroy();
}

// ---- perched ----

void SittingBirdBoid::StartIdle() {
  PlayAnim(kIdleAnimFirst, "", true, 0.0f);
  m_IdleAnim = GetAnimID(kIdleAnimFirst);
  m_IdleToggle = false;
  m_Perched = true;
  CallMethodIn(&g_SittingBirdBoidChangeIdleAnimMethod, m_Rng.FloatInRange(kIdleDelayMin, kIdleDelayMax));
}

// m_IdleToggle is true while the second clip plays. After StartIdle it is false, so the first call
// plays the second clip and the next one returns to the first. Each call schedules only one
// successor, with a fresh random delay.
void SittingBirdBoid::ChangeIdleAnim() {
  const char* next = m_IdleToggle ? kIdleAnimFirst : kIdleAnimSecond;
  PlayAnim(next, "", true, 0.0f);
  m_IdleAnim = GetAnimID(next);
  m_IdleToggle = !m_IdleToggle;
  CallMethodIn(&g_SittingBirdBoidChangeIdleAnimMethod, m_Rng.FloatInRange(kIdleDelayMin, kIdleDelayMax));
}

void SittingBirdBoid::OnHearNoise(IGSObject* source, const vec3& position, float loudness, int type) {
  // On its perch a noise only makes it wary; its perch decides on flight.
  if (m_Perched) {
    // Only the time is kept; the noise's place, loudness and type are dropped, and the base class
    // never hears of it.
    m_PerchNoiseTime = Now();
    return;
  }
  BirdBoid::OnHearNoise(source, position, loudness, type);
}

// ---- the take-off ----

void SittingBirdBoid::StartToFly(SittingBirdBoidFlock* flock, const char* soundName) {
  // The target flock doubles as the mark of a take-off already begun. It stays set during the
  // flight until Hide clears it, so a second call cannot restart the clip.
  if (m_FlyingTo) return;
  // A pending idle change would otherwise replace the take-off clip halfway through.
  DisableCallMethod(&g_SittingBirdBoidChangeIdleAnimMethod);
  PlayAnim(kTakeOffAnim, "", false, 0.0f);
  m_FlyingTo = flock;
  m_StartPosition = GetWorldPosition();
  const int id = GetAnimID(kTakeOffAnim);
  mtx43 offset;
  // The root's place in the clip's first frame is the zero point for the distance travelled, so
  // the bird does not jump when the clip starts.
  m_StartOffset = id >= 0 && GetBoneTransformAtFrame(id, kRootElement, GetFirstFrame(id), offset)
                      ? SittingTranslation(offset)
                      : vec3();
  m_Facing = GetForwardVector();
  if (m_Facing.Length() > 1e-6f) m_Facing.Normalize();
  // Without the clip the duration is zero, and the first update with a time step above zero goes
  // straight to flying.
  m_TakeOffDuration = id >= 0 ? std::max(GetAnimLength(id), 0.0f) : 0.0f;
  m_TakeOffElapsed = 0.0f;
  if (soundName && *soundName) {
    m_TakeOffSound = AttachSoundLooping(soundName, false, 1.0f, kSittingTakeOffSoundRange, vec3(), 1.0f, 0);
  }
  m_Perched = false;
  m_IdleAnim = -1;
  CallMethodEvery(&g_SittingBirdBoidUpdateStartToFlyMethod, 0.0f, 0.0f);
}

void SittingBirdBoid::UpdateStartToFly() {
  m_TakeOffElapsed += GetTimeDelta();
  if (m_TakeOffElapsed <= m_TakeOffDuration) {
    // The bird goes where the clip's root travels, along its facing.
    const int id = GetAnimID(kTakeOffAnim);
    mtx43 offset;
    if (id >= 0 &&
        GetBoneTransformAtFrame(id, kRootElement, GetFirstFrame(id) + m_TakeOffElapsed * GetAnimFreq(id), offset)) {
      // Only the length of the root's travel counts, not its direction. With a clip frequency of
      // 30, half a second in reads the frame 15 past the first; if the root is 40 units from its
      // start there, the bird stands 40 units along its facing.
      const float d = (SittingTranslation(offset) - m_StartOffset).Length();
      SetWorldPosition(m_StartPosition + m_Facing * d);
    }
    return;
  }
  // Ends the repeated call to this method, so the handover to the flock happens once.
  DisableCallMethods();
  PlayAnim(FlyAnimName(), "Bip01", true, 0.0f);
  m_FlyAnim = 1;
  if (m_FlyingTo) m_FlyingTo->StartFlying(this);
}

void SittingBirdBoid::SetTakeOffVelocity(const vec3& velocity) { m_Velocity = velocity; }

// During a flight begun by StartToFly the fly clip is started by UpdateStartToFly, so requests
// made here are ignored until Hide clears the target.
void SittingBirdBoid::StartFlyAnim() {
  if (m_FlyingTo) return;
  BirdBoid::StartFlyAnim();
}

void SittingBirdBoid::StopTakeOffSound() {
  if (m_TakeOffSound > 0) DetachSound(m_TakeOffSound);
  // Resetting the handle makes a further call do nothing, as when OnDestroy follows Die.
  m_TakeOffSound = -1;
}

// ---- hits, death and hiding ----

void SittingBirdBoid::PlayHitEffects(const vec3& position, const vec3& direction) {
  IFXManager& fx = engine::FXManager();
  vec3 up(0.0f, 1.0f, 0.0f);
  // An up vector almost parallel to the direction cannot fix the effect's orientation, so
  // near-vertical hits take the Z axis instead.
  if (std::fabs(Dot(direction, up)) > 0.99f) up = vec3(0.0f, 0.0f, 1.0f);
  for (int i = 0; i < 3; ++i) {
    // A variant needs both its emitter and its particle definition; one that lacks either is
    // skipped and the others still play.
    if (m_HitEmitters[i] <= 0 || m_HitParticles[i] <= 0) continue;
    const int handle = fx.CreateAttached(0, m_HitEmitters[i], m_HitParticles[i]);
    if (!handle) continue;
    fx.PlaceAttached(handle, position, direction, up);
    fx.SetAttachedOnce(handle);
    ++m_HitEffectsPlayed;
  }
}

void SittingBirdBoid::OnTakeDamage(float amount, int damageType, IGSObject* attacker, const vec3& point,
                                   const vec3& direction, int element) {
  // Tested before the base class applies the damage, so the killing hit still shows its effects
  // while hits on a dead bird show none.
  if (damageType == kHitEffectDamageKind && amount >= fDamageThreshold && fHealth > 0.0f)
    PlayHitEffects(point, direction);
  BirdBoid::OnTakeDamage(amount, damageType, attacker, point, direction, element);
}

void SittingBirdBoid::Die() {
  // Shown, so that the body falls and is despawned as a flying bird's is.
  m_Shown = true;
  m_Perched = false;
  StopTakeOffSound();
  // Cancelled before the base class runs, so that calls it may schedule for the death are kept.
  DisableCallMethods();
  BirdBoid::Die();
}

void SittingBirdBoid::CancelShownCalls() {
  BirdBoid::CancelShownCalls();
  DisableCallMethod(&g_SittingBirdBoidChangeIdleAnimMethod);
  DisableCallMethod(&g_SittingBirdBoidUpdateStartToFlyMethod);
}

void SittingBirdBoid::Hide() {
  BirdBoid::Hide();
  m_FlyingTo = nullptr;
  m_Perched = false;
}

void SittingBirdBoid::DescribeState(std::string& out) {
  const char* state = IsDead()       ? "dead"
                      : m_Perched    ? "perched"
                      : IsTakingOff() ? "taking-off"
                      : m_Active     ? "flying"
                                     : "hidden";
  out += "vulture=";
  out += state;
  if (!m_PerchName.empty()) out += " perch=" + m_PerchName;
  if (m_Perched) {
    out += m_IdleToggle ? " idle=vulture_stand_idle02" : " idle=vulture_stand_idle01";
  }
  out += ' ';
  BirdBoid::DescribeState(out);
}

// ---- the flock ----

SittingBirdBoidFlock::SittingBirdBoidFlock() {
  m_BoidClassName = "SittingBirdBoid";
  m_BoidMeshName = "Vulture.msh";
  m_LookAhead = 150.0f;
  m_NoiseBoost = 1.2f;
}

SittingBirdBoid* SittingBirdBoidFlock::CreatePerchingBird() {
  auto* bird = dynamic_cast<SittingBirdBoid*>(CreateBoid());
  if (!bird) return nullptr;
  m_PerchingBirds.push_back(bird);
  bird->ActivateOnModule();
  bird->SetFlock(this);
  bird->EnableRendering(true);
  return bird;
}

void SittingBirdBoidFlock::RemovePerchingBird(SittingBirdBoid* bird) {
  if (!bird) return;
  // Erasing a bird that is not in the list changes nothing.
  std::erase(m_PerchingBirds, bird);
  bird->SetFlock(nullptr);
  bird->EnableRendering(false);
  bird->DeactivateOnModule();
  bird->Remove();
}

void SittingBirdBoidFlock::RemoveEveryPerchingBird() {
  std::vector<SittingBirdBoid*> birds;
  // The list is emptied before any bird is removed, so a removal that comes back through
  // RemoveBoid cannot disturb this loop.
  birds.swap(m_PerchingBirds);
  for (SittingBirdBoid* bird : birds) {
    bird->SetFlock(nullptr);
    bird->Remove();
  }
}

void SittingBirdBoidFlock::StartFlying(SittingBirdBoid* bird) {
  if (!bird) return;
  if (!m_Shown) Appear(nullptr);
  std::erase(m_PerchingBirds, bird);
  // Guards against a second entry for a bird that is already among the boids.
  if (std::find(m_Boids.begin(), m_Boids.end(), bird) == m_Boids.end()) m_Boids.push_back(bird);
  bird->SetFlock(this);
  const vec3 facing = bird->GetTakeOffFacing();
  bird->Show(bird->GetWorldPosition(), facing);
  PromoteToLeader(bird);
  // Set last, so that it replaces any velocity given by Show or PromoteToLeader.
  bird->SetTakeOffVelocity(facing * SittingBirdBoid::kTakeOffSpeed);
}

void SittingBirdBoidFlock::OnBoidDied(IBoid* boid) {
  if (!m_Shown) Appear(nullptr);
  auto* bird = dynamic_cast<SittingBirdBoid*>(boid);
  // A bird killed on its perch joins m_Boids first, so the base class handles it as one of the
  // flock's own.
  if (bird && std::find(m_PerchingBirds.begin(), m_PerchingBirds.end(), bird) != m_PerchingBirds.end()) {
    std::erase(m_PerchingBirds, bird);
    m_Boids.push_back(bird);
  }
  BirdBoidsFlock::OnBoidDied(boid);
  // A flock of perches alone holds none of its own: the birds that flew in
  // were never counted, and a load reads no count below zero.
  m_Population = std::max(m_Population, 0);
}

void SittingBirdBoidFlock::RemoveBoid(IBoid* boid) {
  // The pointer must leave the perching list too, or a later clean-up would reach a removed bird.
  if (auto* bird = dynamic_cast<SittingBirdBoid*>(boid)) std::erase(m_PerchingBirds, bird);
  BirdBoidsFlock::RemoveBoid(boid);
}

void SittingBirdBoidFlock::OnDestroy() {
  RemoveEveryPerchingBird();
  BirdBoidsFlock::OnDestroy();
}

void SittingBirdBoidFlock::PostLoad() {
  // Birds still perching from before the load go first, so the base class starts with an empty
  // perching list.
  RemoveEveryPerchingBird();
  BirdBoidsFlock::PostLoad();
}

// Names the files OnCreate loads when the hit effect name is "hithen": three suffixes times two
// kinds make six. A change to the naming there must be repeated here.
void SittingBirdBoidFlock::GetResourcesUsed(qrv::vector<qrv::string>& resources) const {
  if (!(m_BoidClassName == "SittingBirdBoid")) return;
  for (const char* suffix : kSittingHitSuffixes) {
    for (const char* kind : {"_emiter.fx", "_particle.fx"})
      resources.push_back(qrv::string((std::string("hithen") + suffix + kind).c_str()));
  }
}

void SittingBirdBoidFlock::DescribeState(std::string& out) {
  BirdBoidsFlock::DescribeState(out);
  char text[40];
  std::snprintf(text, sizeof(text), " perching=%zu", m_PerchingBirds.size());
  out += text;
}
