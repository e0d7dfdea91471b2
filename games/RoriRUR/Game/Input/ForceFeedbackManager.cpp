/*
 * Effects are kept with absolute times, and OnUpdate turns them into two motor speeds: it drops
 * the finished ones, sums the envelopes of the running ones and books its own next call. That
 * chain ends by itself when the list is empty, rumble is not allowed or a pause reason is set, and
 * AddEffect, Resume and Load start it again. Before a new call is booked the pending one is
 * cancelled, so the chain does not multiply. Pause reasons are bits, and rumble resumes only when
 * the last one is cleared.
 */
#include "games/RoriRUR/Game/Input/ForceFeedbackManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Debug/DeveloperOptions.h"
#include "games/RoriRUR/Game/Input/GameInputController.h"
#include "games/RoriRUR/Game/Input/InputSettings.h"
#include "games/RoriRUR/Game/Levels/RunningLevel.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "platform/engine/services/tools.h"

CRTTIGameScript<ForceFeedbackManagerBase> ForceFeedbackManagerBase::s_RTTI(
    "ForceFeedbackManagerBase", ForceFeedbackManagerBase::kClassId, &NoRTTIFields, &GameObject::s_RTTI);
CRTTIGameScript<CForceFeedbackManager> CForceFeedbackManager::s_RTTI("CForceFeedbackManager",
                                                                     CForceFeedbackManager::kClassId, &NoRTTIFields,
                                                                     &ForceFeedbackManagerBase::s_RTTI);
const CRTTIVoidMethod CForceFeedbackManager::s_OnUpdate(&CForceFeedbackManager::s_RTTI, "OnUpdate",
                                                        &ScriptMethod<CForceFeedbackManager,
                                                                      &CForceFeedbackManager::OnUpdate>);

RunningLevelState g_RunningLevel;

namespace {

// The null argument asks for the local player's pad. The result is -1 while there is no controller
// or no pad has been used or assigned, and callers then leave the motors alone.
int RumblePad() { return g_pGameInputController ? g_pGameInputController->GetActivePad(nullptr) : -1; }

float EffectEnd(const ForceFeedbackEffect& effect) { return effect.start + effect.duration; }

}  // namespace

// Forced gamepad input skips the settings altogether. Otherwise missing settings mean no rumble,
// and the two presets refused here are the ones GameInputController::UsesKeyboardLayout counts as
// keyboard play.
bool CForceFeedbackManager::IsRumbleAllowed() {
  if (IsGamepadInputForced()) return true;
  const InputSettings* input = g_pSettings ? g_pSettings->GetInputSettings() : nullptr;
  if (!input || !input->m_Vibration) return false;
  const int preset = input->GetStoredPadPreset();
  return preset != 0 && preset != InputPresets::kCustomPad;
}

// With strength 1, start 10, duration 2, attackLevel 0 and attackTime 0.5, time 10.25 gives 1 - 1
// * (0.25 / 0.5) = 0.5. Both end points count as inside the effect.
float CForceFeedbackManager::Envelope(const ForceFeedbackEffect& effect, float time) {
  const float end = EffectEnd(effect);
  if (time < effect.start || time > end) return 0.0f;
  float value = effect.strength;
  if (effect.attackTime > 0.0f && time < effect.start + effect.attackTime) {
    value = effect.strength -
            (effect.strength - effect.attackLevel) * ((effect.start + effect.attackTime - time) / effect.attackTime);
  }
  // The fade is subtracted from the attack's result, so the two combine if they overlap. Strength
  // 1, fadeLevel 0.25 and fadeTime 1 give 1 - 0.75 * 0.5 = 0.625 half a second before the end.
  if (effect.fadeTime > 0.0f && time > end - effect.fadeTime) {
    value -= (effect.strength - effect.fadeLevel) / effect.fadeTime * (time - (end - effect.fadeTime));
  }
  return value;
}

void CForceFeedbackManager::StopMotors() {
  const int pad = RumblePad();
  if (g_pTools && pad >= 0) g_pTools->StopPadMotors(pad);
}

// An effect that arrives while rumble is not allowed is dropped, not kept for later. During a
// pause it is queued, but OnUpdate returns early until Resume.
void CForceFeedbackManager::AddEffect(const ForceFeedbackEffect& effect) {
  if (!IsRumbleAllowed()) return;
  ForceFeedbackEffect queued = effect;
  queued.start += static_cast<float>(GetTime());
  m_Effects.push_back(queued);
  DisableCallMethod(&s_OnUpdate);
  CallMethodIn(&s_OnUpdate, 0.0f);
}

void CForceFeedbackManager::PlayAttackRumble(const AttackRumble* attack) {
  // The negated comparison also turns away a NaN duration.
  if (!attack || (attack->lowStrength == 0.0f && attack->highStrength == 0.0f) || !(attack->duration > 0.0f)) return;
  for (int motor = 0; motor < 2; ++motor) {
    ForceFeedbackEffect effect;
    effect.motor = motor;
    effect.strength = motor == 0 ? attack->lowStrength : attack->highStrength;
    effect.duration = attack->duration;
    effect.attackLevel = effect.strength;
    // The rumble fades to a quarter of its strength, so 0.8 ends at 0.2. attackTime stays 0, which
    // means there is no ramp at the beginning.
    effect.fadeLevel = effect.strength * 0.25f;
    effect.fadeTime = attack->fadeTime;
    AddEffect(effect);
  }
}

void CForceFeedbackManager::PlayShortRumble() {
  for (int motor = 0; motor < 2; ++motor) {
    ForceFeedbackEffect effect;
    effect.motor = motor;
    effect.strength = 0.2f;
    effect.duration = 0.1f;
    effect.attackLevel = effect.fadeLevel = effect.strength;
    AddEffect(effect);
  }
}

void CForceFeedbackManager::SetOwner(IGSObject* owner) {
  StopMotors();
  m_Effects.clear();
  m_Owner = owner;
}

// Only the motors and the pending update stop; the effects stay queued. A zero reason does nothing
// unless another reason is already set.
void CForceFeedbackManager::Pause(uint32_t reason) {
  m_PauseMask |= reason;
  if (m_PauseMask == 0) return;
  StopMotors();
  DisableCallMethod(&s_OnUpdate);
}

// After Pause(1) and Pause(2), Resume(1) leaves the mask at 2 and the motors stay still until
// Resume(2).
void CForceFeedbackManager::Resume(uint32_t reason) {
  m_PauseMask &= ~reason;
  if (m_PauseMask != 0) return;
  DisableCallMethod(&s_OnUpdate);
  CallMethodIn(&s_OnUpdate, 0.0f);
}

void CForceFeedbackManager::OnUpdate() {
  if (m_PauseMask != 0 || !IsRumbleAllowed()) return;
  DisableCallMethod(&s_OnUpdate);
  const float now = static_cast<float>(GetTime());
  const int pad = RumblePad();
  // Effects that end exactly now go too, so each remaining end lies after now and the delay
  // computed below is above zero.
  m_Effects.erase(std::remove_if(m_Effects.begin(), m_Effects.end(),
                                 [now](const ForceFeedbackEffect& effect) { return EffectEnd(effect) <= now; }),
                  m_Effects.end());
  if (m_Effects.empty()) {
    StopMotors();
    return;
  }
  float next = std::numeric_limits<float>::max();
  for (const ForceFeedbackEffect& effect : m_Effects) {
    if (effect.start > now) next = std::min(next, effect.start);
    next = std::min(next, EffectEnd(effect));
  }
  // The wait runs to the nearest start or end but is capped at kLongestSleep, so that ramps are
  // followed in between. An end 0.04 s away gives 0.04, one 2 s away gives 0.1.
  CallMethodIn(&s_OnUpdate, std::min(next - now, kLongestSleep));
  float low = 0.0f;
  float high = 0.0f;
  for (const ForceFeedbackEffect& effect : m_Effects) {
    if (effect.start > now) continue;
    float& motor = effect.motor == 0 ? low : high;
    // The sum is capped after each effect: 0.7 and 0.6 give 1.0. The level's factor is applied
    // only afterwards.
    motor = std::min(motor + Envelope(effect, now), 1.0f);
  }
  const float factor = g_RunningLevel.forceFeedbackFactor;
  low *= factor;
  high *= factor;
  if (!std::isfinite(low)) low = 0.0f;
  if (!std::isfinite(high)) high = 0.0f;
  if (g_pTools && pad >= 0) g_pTools->SetPadMotors(pad, low, high);
}

void CForceFeedbackManager::Save(ISaveFile* file) {
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  GameObject::Save(&chunk);
  ISGChunk* out = chunk.GetChunk();
  // Load reads the fields in exactly this order: the count, then for each effect the motor
  // followed by the seven floats.
  out->WriteInt(static_cast<int32_t>(m_Effects.size()));
  for (const ForceFeedbackEffect& effect : m_Effects) {
    out->WriteInt(effect.motor);
    for (float value : {effect.strength, effect.duration, effect.start, effect.attackLevel, effect.attackTime,
                        effect.fadeLevel, effect.fadeTime}) {
      out->WriteFloat(value);
    }
  }
}

void CForceFeedbackManager::Load(ISaveFile* file) {
  FileChunk chunk(SgOpenChunk(file));
  // A chunk with another id leaves the current effects and motors as they are.
  if (chunk.GetID() != kSaveChunkId) return;
  GameObject::Load(&chunk);
  ISGChunk* in = chunk.GetChunk();
  StopMotors();
  m_Effects.clear();
  const int count = in->ReadCount(ESGValue::Int);
  for (int i = 0; i < count && !in->Failed(); ++i) {
    ForceFeedbackEffect effect;
    effect.motor = in->ReadInt();
    effect.strength = in->ReadFloat();
    effect.duration = in->ReadFloat();
    effect.start = in->ReadFloat();
    effect.attackLevel = in->ReadFloat();
    effect.attackTime = in->ReadFloat();
    effect.fadeLevel = in->ReadFloat();
    effect.fadeTime = in->ReadFloat();
    m_Effects.push_back(effect);
  }
  // A read that failed part way drops the whole list, and the update below then finds nothing to
  // play and stops the motors.
  if (in->Failed()) m_Effects.clear();
  OnUpdate();
}
