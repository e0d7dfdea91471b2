/*
 * Turns game events into timed effects on the pad's two motors and keeps the motors in step with
 * them. The Play methods build effects, and QueueEffect stamps them with the clock and asks for an
 * immediate OnUpdate. OnUpdate drops what has ended, books its own next run and sends the summed
 * levels to the pad. The effect list, the pause mask and the stopped flag are the shared state: a
 * pause silences the pad, while Stop also empties the list and makes QueueEffect refuse.
 */
#include "race/Game/KelvoForceFeedbackManager.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

#include "games/GameEngine/EngineServices.h"
#include "games/GameEngine/GameClassLookup.h"
#include "games/RoriRUR/Game/Input/GameInputController.h"
#include "games/RoriRUR/Game/Levels/RunningLevel.h"
#include "platform/engine/level/level.h"
#include "platform/engine/core/rtti.h"
#include "platform/engine/services/tools.h"

CRTTIGameScript<KelvoForceFeedbackManager> KelvoForceFeedbackManager::s_RTTI(
    "KelvoForceFeedbackManager", KelvoForceFeedbackManager::kClassId, &NoRTTIFields, &ForceFeedbackManagerBase::s_RTTI);
const CRTTIVoidMethod KelvoForceFeedbackManager::s_OnUpdate(
    &KelvoForceFeedbackManager::s_RTTI, "OnUpdate",
    &ScriptMethod<KelvoForceFeedbackManager, &KelvoForceFeedbackManager::OnUpdate>);

namespace kelvo_rumble {
namespace {

// Every race rumble is a short knock that swells toward full speed as it ends.
constexpr float kKnockSeconds = 0.1f;
constexpr float kKnockFadeLevel = 1.0f;
constexpr float kBaseLevel = 0.1f;

// Gives -1 when there is no input controller, so callers test for pad >= 0 before they touch the
// motors.
int RumblePad() { return g_pGameInputController ? g_pGameInputController->GetActivePad(nullptr) : -1; }

float EffectEnd(const ForceFeedbackEffect& effect) { return effect.start + effect.duration; }

ForceFeedbackEffect Knock(int motor, float peak, float start) {
  ForceFeedbackEffect effect;
  effect.motor = motor;
  effect.strength = peak;
  effect.start = start;
  effect.duration = kKnockSeconds;
  effect.attackLevel = peak;
  effect.attackTime = 0.0f;
  effect.fadeLevel = kKnockFadeLevel;
  effect.fadeTime = kKnockSeconds;
  return effect;
}

CRTTI* FindRaceModeClass() {
  const char* name = KelvoForceFeedbackManager::kRaceModeClassName;
  return FindGameClass(name);
}

}  // namespace
}  // namespace kelvo_rumble

KelvoForceFeedbackManager::~KelvoForceFeedbackManager() {
  m_Effects.clear();
  StopMotors();
}

void KelvoForceFeedbackManager::StopMotors() {
  const int pad = kelvo_rumble::RumblePad();
  if (g_pTools && pad >= 0) g_pTools->StopPadMotors(pad);
}

// Pause reasons other than the vibration bit don't count here, although any of them halts the
// timed effects.
bool KelvoForceFeedbackManager::IsVibrationAllowed() const {
  return (m_PauseMask & kVibrationOffBit) == 0 && !m_Stopped;
}

void KelvoForceFeedbackManager::SetPadVibration(float low, float high) {
  // Clamping would let a NaN through, so non-finite speeds are turned away first.
  if (!std::isfinite(low) || !std::isfinite(high)) return;
  const int pad = kelvo_rumble::RumblePad();
  if (g_pTools && pad >= 0) g_pTools->SetPadMotors(pad, std::clamp(low, 0.0f, 1.0f), std::clamp(high, 0.0f, 1.0f));
}

void KelvoForceFeedbackManager::ScheduleUpdateNow() {
  // Withdraws the pending call first, so that effects queued in a row don't pile up updates.
  DisableCallMethod(&s_OnUpdate);
  CallMethodIn(&s_OnUpdate, 0.0f);
}

bool KelvoForceFeedbackManager::QueueEffect(const ForceFeedbackEffect& effect) {
  if (m_Stopped) return false;
  ForceFeedbackEffect queued = effect;
  // Start times in the list are absolute: a delay of 0.15 queued at 20.0 is stored as 20.15.
  queued.start += static_cast<float>(GetTime());
  m_Effects.push_back(queued);
  ScheduleUpdateNow();
  return true;
}

void KelvoForceFeedbackManager::PlayRumble(float attackTime, float duration, float fadeTime, float strength) {
  for (int motor = 0; motor < 2; ++motor) {
    ForceFeedbackEffect effect;
    effect.motor = motor;
    effect.strength = strength;
    effect.duration = duration;
    effect.attackLevel = 0.0f;
    effect.attackTime = attackTime;
    effect.fadeLevel = 0.0f;
    effect.fadeTime = fadeTime;
    QueueEffect(effect);
  }
}

void KelvoForceFeedbackManager::PlayLandingRumble(float strength) {
  const float now = static_cast<float>(GetTime());
  // A refused landing leaves the stored time alone, so the window runs from the last accepted one.
  // Impacts keep a separate time.
  if (!(now - m_LastLandingTime > kRepeatLimit)) return;
  m_LastLandingTime = now;
  // Strength 10 gives peaks of 0.25 on motor 0 and 0.45 on motor 1.
  QueueEffect(kelvo_rumble::Knock(0, strength * 0.015f + kelvo_rumble::kBaseLevel, 0.0f));
  QueueEffect(kelvo_rumble::Knock(1, strength * 0.035f + kelvo_rumble::kBaseLevel, 0.0f));
}

void KelvoForceFeedbackManager::PlayImpactRumble(float strength) {
  const float now = static_cast<float>(GetTime());
  if (!(now - m_LastImpactTime > kRepeatLimit)) return;
  m_LastImpactTime = now;
  QueueEffect(kelvo_rumble::Knock(0, strength * 0.01f + kelvo_rumble::kBaseLevel, 0.0f));
  QueueEffect(kelvo_rumble::Knock(1, strength * 0.025f + kelvo_rumble::kBaseLevel, 0.0f));
}

// Two pairs of overlapping knocks with no repeat limit: motor 0 runs at 0-0.1 and 0.15-0.25 s,
// motor 1 at 0.025-0.125 and 0.175-0.275 s.
void KelvoForceFeedbackManager::PlayCrashRumble(float strength) {
  using kelvo_rumble::Knock;
  using kelvo_rumble::kBaseLevel;
  QueueEffect(Knock(0, strength * 0.01f + kBaseLevel, 0.0f));
  QueueEffect(Knock(1, strength * 0.025f + kBaseLevel, 0.025f));
  QueueEffect(Knock(0, strength * 0.02f + kBaseLevel, 0.15f));
  QueueEffect(Knock(1, strength * 0.0075f + kBaseLevel, 0.175f));
}

// Reasons are bits that add up. The list is kept here, but an effect queued during the pause
// triggers an update that empties it, older effects included.
void KelvoForceFeedbackManager::Pause(uint32_t reason) {
  m_PauseMask |= reason;
  if (m_PauseMask == 0) return;
  StopMotors();
  DisableCallMethod(&s_OnUpdate);
}

void KelvoForceFeedbackManager::Resume(uint32_t reason) {
  m_PauseMask &= ~reason;
  // With 0x40 and 0x01 set, lifting 0x01 wakes nothing, because 0x40 still holds.
  if (m_PauseMask != 0) return;
  ScheduleUpdateNow();
}

void KelvoForceFeedbackManager::Stop() {
  m_Effects.clear();
  StopMotors();
  DisableCallMethod(&s_OnUpdate);
  m_Stopped = true;
}

bool KelvoForceFeedbackManager::IsHeldByRaceMode() const {
  ILevel* level = GetLevel();
  CRTTI* raceMode = level ? kelvo_rumble::FindRaceModeClass() : nullptr;
  if (!raceMode) return false;
  for (IGSObject* object : level->GetObjectsOfClass(raceMode)) {
    // The first object that implements the interface decides; with no level, class or such object
    // the rumble isn't held.
    const auto* hold = dynamic_cast<const IRumbleHold*>(object);
    if (hold) return hold->IsRumbleHeld();
  }
  return false;
}

void KelvoForceFeedbackManager::OnUpdate() {
  if (m_PauseMask != 0) {
    m_Effects.clear();
    return;
  }
  if (IsHeldByRaceMode()) return;
  DisableCallMethod(&s_OnUpdate);
  const float now = static_cast<float>(GetTime());
  // Walks backwards so that erasing an entry doesn't shift those still to be checked.
  for (size_t i = m_Effects.size(); i-- > 0;) {
    if (!(kelvo_rumble::EffectEnd(m_Effects[i]) > now)) m_Effects.erase(m_Effects.begin() + static_cast<std::ptrdiff_t>(i));
  }
  if (m_Effects.empty()) {
    StopMotors();
    return;
  }
  float next = std::numeric_limits<float>::max();
  for (const ForceFeedbackEffect& effect : m_Effects) {
    if (effect.start > now) next = std::min(next, effect.start);
    next = std::min(next, kelvo_rumble::EffectEnd(effect));
  }
  // Ended effects are gone, so the delay is above zero. An effect ending in 0.06 s gives 0.06; one
  // ending in 0.3 s gives 0.1, so the envelope is sampled again on the way.
  CallMethodIn(&s_OnUpdate, std::min(next - now, kLongestSleep));
  float levels[2] = {0.0f, 0.0f};
  for (const ForceFeedbackEffect& effect : m_Effects) {
    if (effect.motor != 0 && effect.motor != 1) continue;
    levels[effect.motor] += CForceFeedbackManager::Envelope(effect, now);
  }
  const float factor = g_RunningLevel.level ? g_RunningLevel.forceFeedbackFactor : 1.0f;
  // The cap comes before the level's factor: 0.7 + 0.6 becomes 1.0, and a factor of 0.5 then sends
  // 0.5.
  float low = std::min(levels[0], 1.0f) * factor;
  float high = std::min(levels[1], 1.0f) * factor;
  if (!std::isfinite(low)) low = 0.0f;
  if (!std::isfinite(high)) high = 0.0f;
  const int pad = kelvo_rumble::RumblePad();
  if (g_pTools && pad >= 0) g_pTools->SetPadMotors(pad, low, high);
}

void KelvoForceFeedbackManager::Load(ISaveFile* file) {
  ForceFeedbackManagerBase::Load(file);
  // Effects queued before the load don't survive it.
  m_Effects.clear();
  StopMotors();
  OnUpdate();
}

KelvoForceFeedbackManager* GetForceFeedbackManager() {
  return dynamic_cast<KelvoForceFeedbackManager*>(g_RunningLevel.forceFeedback);
}
