/*
 * Slows the level's clock for a while by feeding a time factor to the module, together with the
 * matching sounds. A cycle runs from idle through a start delay, a ramp down, a hold and a ramp
 * up, back to idle. Delayed calls to Start and Stop end the delay and the hold, while UpdateBy
 * moves the factor along the ramps and reports their ends. Those calls run on the clock that the
 * effect itself slows, so durations are converted between game and real seconds. While idle, the
 * module gets the lower of two smoothed factors instead.
 */
#include "games/RoriRUR/Game/Being/BulletTime.h"

#include <algorithm>
#include <cmath>

#include "foundation/Math/MathHelpers.h"
#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Modules/BrimelModule.h"
#include "games/RoriRUR/Game/Network/GameModes/GameMode.h"
#include "games/RoriRUR/Game/Save/SaveGame.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "platform/engine/core/scheduler.h"
#include "platform/engine/services/tools.h"

const char* const g_HeadFliesEffectName = "HeadFlies";
// Shared by all effects: the constructor and Begin copy it, and loading a save overwrites it.
int32_t g_BulletTimeStamp = 0;

namespace bullet_time {
namespace {

constexpr const char* kSoundIn = "data/sounds/BulletTime/BulletTimeIn.wav";
constexpr const char* kSoundLoop = "data/sounds/BulletTime/BulletTime.wav";
constexpr const char* kSoundOut = "data/sounds/BulletTime/BulletTimeOut.wav";
constexpr const char* kSoundChargedFull = "data/sounds/BulletTime/BulletTimeChargedFull.wav";
constexpr const char* kResourceSounds[] = {kSoundIn,
                                           kSoundLoop,
                                           kSoundOut,
                                           kSoundChargedFull,
                                           "data/sounds/BulletTime/energy_down.wav",
                                           "data/sounds/BulletTime/cyk_cyk.wav",
                                           ""};
constexpr float kSmoothARate = 0.5f;
constexpr float kSmoothBRate = 1000.0f;
// The slowest pitch the sounds take, shared with the cars' sounds.
constexpr float kSlowestPitch = 0.6666667f;
constexpr float kChargeTimerSeconds = 60.0f;
// A time factor of 0 would stop the real clock the effect counts in.
constexpr float kLowestFactor = 1e-3f;
// What the game mode hears of the effect.
constexpr int kEventReady = 1;
constexpr int kEventStarted = 2;

}  // namespace
}  // namespace bullet_time

CRTTIGameScript<BulletTime> BulletTime::s_RTTI("BulletTime", BulletTime::kClassId, &NoRTTIFields,
                                               &GameObject::s_RTTI);
// Start, Stop and EventBulletTimeEnabled are also scheduled through these objects. A delayed call
// is cancelled by the address it was scheduled with, so both sides must name the same object.
const CRTTIVoidMethod g_BulletTimeStartMethod(&BulletTime::s_RTTI, "Start", &ScriptMethod<BulletTime, &BulletTime::Start>);
const CRTTIVoidMethod g_BulletTimeUpdateMethod(&BulletTime::s_RTTI, "Update",
                                               &ScriptMethod<BulletTime, &BulletTime::Update>);
const CRTTIVoidMethod g_BulletTimeStopMethod(&BulletTime::s_RTTI, "Stop", &ScriptMethod<BulletTime, &BulletTime::Stop>);
const CRTTIVoidMethod g_BulletTimeEnabledMethod(&BulletTime::s_RTTI, "EventBulletTimeEnabled",
                                                &ScriptMethod<BulletTime, &BulletTime::EventBulletTimeEnabled>);

BulletTime::BulletTime() : m_StampCopy(g_BulletTimeStamp) {}

// ---- set-up ----------------------------------------------------------------------------

void BulletTime::SetTargetFactor(float start, float target, float ramp, bool linear) {
  (void)start;
  m_TargetFactor = target;
  m_LinearRamp = linear;
  if (linear) {
    // A constant change per real second: from 1 to 0.2 over 0.5 seconds the rate is 1.6. The ramp
    // leaves from the current factor, so a stop halfway down does not jump.
    m_RampRate = ramp > 0.0f ? std::fabs(m_Factor - target) / ramp : 0.0f;
    return;
  }
  // The level time serves only as the origin of the curve. Progress along it comes from
  // m_RampElapsed, which counts real seconds.
  m_RampStart = static_cast<float>(Now());
  m_RampEnd = m_RampStart + ramp;
  m_RampElapsed = 0.0f;
  m_RampStartFactor = m_Factor;
}

void BulletTime::SetupWithSoundFlag(float slomo, float durationInit, float durationStart, float duration,
                                    float durationStop, float durationBreak, float timeBetween, bool soundsOn) {
  // Setup switches the sounds on, so the caller's flag has to be stored after it.
  Setup(slomo, durationInit, durationStart, duration, durationStop, durationBreak, timeBetween);
  m_SoundsOn = soundsOn;
}

void BulletTime::Setup(float slomo, float durationInit, float durationStart, float duration, float durationStop,
                       float durationBreak, float timeBetween) {
  SetSlomo(slomo);
  m_DurationInit = durationInit;
  m_DurationStart = durationStart;
  m_Duration = duration;
  m_DurationStop = durationStop;
  m_DurationBreak = durationBreak;
  m_TimeBetweenBulletTime = timeBetween;
  m_SoundsOn = true;
}

// A slow factor of 0 (or none at all) would stop the clock for good.
void BulletTime::SetSlomo(float value) {
  // 0 and negative values become 0.001, 1.5 becomes 1, and a value that is not finite becomes 1,
  // which means no slowing.
  m_Slomo = std::isfinite(value) ? std::clamp(value, bullet_time::kLowestFactor, 1.0f) : 1.0f;
}

// ---- queries ----------------------------------------------------------------------------

float BulletTime::SmoothedFactor() const { return std::min(m_SmoothA, m_SmoothB); }

float BulletTime::GetTimeFactor() const { return IsActive() ? m_Factor : SmoothedFactor(); }

// Says only that the cooldown has passed; whether the effect is enabled is a separate test in
// TryStart.
bool BulletTime::IsReady() const { return static_cast<float>(Now()) >= m_ReadyTime; }

// -1 while idle, 0 during the start delay and both ramps, and the real seconds left during the
// hold.
float BulletTime::GetRemainingTime() const {
  if (m_State == kIdle) return -1.0f;
  return m_State == kSlowed ? m_Remaining : 0.0f;
}

// ---- stepping ---------------------------------------------------------------------------

// Game time is the level's clock, which the slow motion itself slows.
double BulletTime::Now() const { return m_Module ? m_Module->GetLevelTime() : GetTime(); }

float BulletTime::LevelDelta() const {
  const double scale = m_Module ? m_Module->GetLevelClockScale() : 1.0;
  return static_cast<float>(GetTimeDelta() * scale);
}

void BulletTime::Update() { UpdateBy(LevelDelta()); }

void BulletTime::UpdateBy(float dt) {
  // Turns slowed time back into real time: at factor 0.25 a step of 0.004 game seconds is 0.016
  // real ones. Ramps and the remaining time count in r.
  const float r = dt / std::max(m_Factor, bullet_time::kLowestFactor);
  m_SmoothA = MoveTowards(m_SmoothA, m_SmoothATarget, bullet_time::kSmoothARate, r);
  m_SmoothB = MoveTowardsAsymmetric(m_SmoothB, m_SmoothBTarget, bullet_time::kSmoothBRate, bullet_time::kSmoothBRate, r);
  // This countdown only feeds GetRemainingTime. The hold itself is ended by the scheduled Stop.
  if (m_Remaining > 0.0f) m_Remaining = std::max(0.0f, m_Remaining - r);
  UpdateMusic();
  // m_Running stays true during the hold, but the factor then equals its target, so nothing moves.
  // That is why both ends below assign the target exactly.
  if (m_Running && m_Factor != m_TargetFactor) {
    // Taken before the step, because a step past the target would turn the comparison round.
    const bool down = m_TargetFactor < m_Factor;
    if (m_LinearRamp) {
      m_Factor += down ? -r * m_RampRate : r * m_RampRate;
    } else {
      m_RampElapsed += r;
      const float f = SmoothStep(m_RampStart, m_RampEnd, m_RampStart + m_RampElapsed);
      // Halfway along the curve from 1 to 0.2 the factor is 0.6. At the end the target is assigned
      // as it is, since rounding in the sum could leave the factor just short of it.
      m_Factor = f >= 1.0f ? m_TargetFactor : m_RampStartFactor + f * (m_TargetFactor - m_RampStartFactor);
    }
    // A step may overshoot: 0.21 less 0.0256 is 0.1844, which is brought back to 0.2 before the
    // hold begins.
    if (down && m_Factor <= m_TargetFactor) {
      m_Factor = m_TargetFactor;
      OnSlowdownReached();
    } else if (!down && m_Factor >= m_TargetFactor) {
      m_Factor = m_TargetFactor;
      Finish();
    }
    ApplyTimeFactor();
  }
  // Comes last so that, in the frame a cycle finishes, the smoothed factor replaces the one just
  // applied.
  if (m_State == kIdle) SetModuleTimeFactor(SmoothedFactor());
}

void BulletTime::UpdateMusic() {
  // Relies on the order of the states: slowing down and everything after it pass. The call below
  // repeats each frame for as long as m_ParkedMusic stays set.
  if (m_State < kSlowingDown || !m_ParkedMusic) return;
  m_MusicFlag = false;
  OnSlowMotionBegins();
}

void BulletTime::ApplyTimeFactor() {
  SetModuleTimeFactor(m_Factor);
  ApplySoundPitch();
  // The hooks run when the factor crosses 1, not on each step, which needs m_PreviousFactor to be
  // updated after both tests. Begin and Finish call them too, so one cycle can reach each of them
  // twice.
  if (m_PreviousFactor >= 1.0f && m_Factor < 1.0f) OnSlowMotionBegins();
  if (m_PreviousFactor < 1.0f && m_Factor >= 1.0f) OnSlowMotionEnds();
  m_PreviousFactor = m_Factor;
  // 0 at normal speed and 1 at the full slowdown: with a slow factor of 0.2, a factor of 0.6 gives
  // 0.5. A slow factor of 1 would divide by zero.
  m_Slowness = m_Slomo < 1.0f ? (1.0f - m_Factor) / (1.0f - m_Slomo) : 0.0f;
}

void BulletTime::ApplySoundPitch() {
  if (g_pTools) g_pTools->SetGlobalSoundPitch(MapRangeClamped(1.0f, bullet_time::kSlowestPitch, m_Factor, 1.0f, 0.1f));
}

void BulletTime::SetModuleTimeFactor(float factor) {
  if (m_Module) m_Module->SetTimeFactor(factor);
}

// ---- the cycle --------------------------------------------------------------------------

void BulletTime::Enable(float cooldown) {
  // Enabling twice does not restart a cooldown that is already running.
  if (m_Enabled) return;
  m_Enabled = true;
  SetCooldown(cooldown);
}

void BulletTime::Disable() {
  if (!m_Enabled) return;
  if (IsActive()) Abort();
  m_Enabled = false;
  // Has to follow Abort, whose Finish sets a cooldown of its own. A negative value cancels a
  // pending ready event and schedules no new one.
  SetCooldown(-1.0f);
}

void BulletTime::TryStart() {
  if (m_Enabled && IsReady() && m_State == kIdle) BeginWithDurationInit();
}

void BulletTime::RequestStop() {
  // Covers the delay, the ramp down and the hold. Speeding up is left out, as the cycle is already
  // ending and a second request would restart that ramp.
  if (m_State >= kStarting && m_State <= kSlowed) Stop();
}

void BulletTime::RequestCancel() {
  if (m_State >= kStarting && m_State <= kSlowed) Cancel();
}

void BulletTime::Begin(float delay) {
  if (m_State != kIdle) return;
  m_StampCopy = g_BulletTimeStamp;
  NotifyStarted();
  // Set before the delay runs out, so another Begin in the meantime is ignored. m_Running stays
  // false until StartSlowdown, which is how EndSlowdown recognises a cycle that has not slowed
  // anything yet.
  m_State = kStarting;
  CallMethodIn(&g_BulletTimeStartMethod, delay);
  OnSlowMotionBegins();
  PlayEffectSound(bullet_time::kSoundIn, 0.5f);
}

void BulletTime::Start() {
  if (g_pTools) g_pTools->ForceSoundEnvironment(m_SoundEnvironment, 0.0f);
  StartSlowdown(m_Duration, m_DurationStart);
}

void BulletTime::CancelPendingCalls() {
  // Only the cycle's own calls are dropped; a pending ready event belongs to SetCooldown.
  DisableCallMethod(&g_BulletTimeStartMethod);
  DisableCallMethod(&g_BulletTimeStopMethod);
}

void BulletTime::StartSlowdown(float heldDuration, float ramp) {
  CancelPendingCalls();
  if (m_Running) return;
  m_HeldDuration = heldDuration;
  m_Factor = 1.0f;
  m_State = kSlowingDown;
  m_Running = true;
  SetTargetFactor(1.0f, m_Slomo, ramp, m_LinearRampIn);
  // With a slow factor of 1 there is no ramp for UpdateBy to finish, so the hold has to be entered
  // from here.
  if (m_TargetFactor >= m_Factor) {
    m_Factor = m_TargetFactor;
    OnSlowdownReached();
  }
}

void BulletTime::OnSlowdownReached() {
  m_State = kSlowed;
  PlayEffectSound(bullet_time::kSoundLoop, 0.1f);
  // The hold lasts its duration in real seconds: that many game seconds
  // times the slow factor.
  CallMethodIn(&g_BulletTimeStopMethod, m_Factor * m_HeldDuration);
  // Kept in real seconds, because UpdateBy subtracts real time. A hold of 5 seconds at factor 0.2
  // is scheduled above as 1 game second but counts down from 5.
  m_Remaining = m_HeldDuration;
}

void BulletTime::Stop() {
  if (g_pTools) g_pTools->ReleaseForcedSoundEnvironment();
  EndSlowdown(m_DurationStop);
}

// Ends the cycle as Stop does, but ramps back over the break duration.
void BulletTime::Cancel() {
  if (g_pTools) g_pTools->ReleaseForcedSoundEnvironment();
  EndSlowdown(m_DurationBreak);
}

void BulletTime::EndSlowdown(float ramp) {
  CancelPendingCalls();
  // Stopped during the start delay: the pending Start is already cancelled and there is nothing to
  // ramp back from, so the cycle closes at once.
  if (!m_Running) {
    m_Factor = m_TargetFactor = 1.0f;
    ApplyTimeFactor();
    Finish();
    return;
  }
  m_State = kSpeedingUp;
  // The way back is linear whatever the way in was. From a factor of 0.6 it covers only the
  // remaining 0.4 in the given time.
  SetTargetFactor(m_Slomo, 1.0f, ramp, true);
  PlayEffectSound(bullet_time::kSoundOut, 0.5f);
  // With the factor already at 1, UpdateBy would see no difference and never finish the cycle.
  if (m_TargetFactor <= m_Factor) {
    m_Factor = 1.0f;
    Finish();
  }
}

void BulletTime::Finish() {
  m_Running = false;
  m_State = kIdle;
  StopEffectSound();
  // A name left behind would let PlayEffectSound take the stopped sound for one still playing.
  m_SoundName.clear();
  OnSlowMotionEnds();
  // Zero makes the effect ready at once and schedules no ready event.
  SetCooldown(0.0f);
}

void BulletTime::Abort() {
  CancelPendingCalls();
  if (!m_Running) return;
  // Nothing else would give the level its own sound environment back.
  if (ForcesSoundEnvironment() && g_pTools) g_pTools->ReleaseForcedSoundEnvironment();
  // No ramp here: the normal speed reaches the module in this call, before Finish closes the
  // cycle.
  m_Factor = m_TargetFactor = 1.0f;
  ApplyTimeFactor();
  Finish();
}

void BulletTime::SetCooldown(float seconds) {
  // Measured on the level's clock, as in IsReady. Dropping the old event first leaves at most one
  // pending.
  m_ReadyTime = static_cast<float>(Now()) + seconds;
  DisableCallMethod(&g_BulletTimeEnabledMethod);
  if (seconds > 0.0f) CallMethodIn(&g_BulletTimeEnabledMethod, seconds);
}

void BulletTime::EventBulletTimeEnabled() { TellGameMode(bullet_time::kEventReady); }

void BulletTime::NotifyStarted() { TellGameMode(bullet_time::kEventStarted); }

void BulletTime::TellGameMode(int event) {
  if (m_Module) m_Module->TellGameMode(event);
}

// ---- sounds -----------------------------------------------------------------------------

// Whole milliseconds: the stored position is an integer, and whole seconds
// would send a loaded loop back to the start of its second.
int32_t BulletTime::SoundPositionMs() const {
  const float position = g_pTools ? g_pTools->GetSoundPosition(m_SoundHandle) : 0.0f;
  // No tools, no position yet or a value that is not finite all count as the start.
  if (!std::isfinite(position) || position <= 0.0f) return 0;
  // 1.25 seconds becomes 1250. The cap keeps the conversion inside the range of a 32-bit integer.
  return static_cast<int32_t>(std::min(position * 1000.0f, 2.0e9f));
}

void BulletTime::StopEffectSound() {
  if (m_SoundHandle) StopSound(m_SoundHandle, 0.0f);
  m_SoundHandle = 0;
}

void BulletTime::PlayEffectSound(const char* name, float volume) {
  if (!m_SoundsOn) {
    StopEffectSound();
    return;
  }
  // Asking again for the sound that is playing only adjusts its volume, so a loop is not sent back
  // to its start.
  if (m_SoundStarted && m_SoundName == name) {
    if (m_SoundHandle && volume != m_SoundVolume && g_pTools) g_pTools->SetSoundVolume(m_SoundHandle, volume);
    m_SoundVolume = volume;
    return;
  }
  StopEffectSound();
  // The effect's sounds run until the next one of the cycle replaces them.
  m_SoundHandle = PlaySound2D(name, true, 1.0f, 0.0f, 0.0f, 0);
  // A sound that failed to start is not recorded, so the next request for it tries again.
  if (!m_SoundHandle) return;
  if (g_pTools) g_pTools->SetSoundVolume(m_SoundHandle, volume);
  m_SoundName = name;
  m_SoundVolume = volume;
  m_SoundStarted = true;
}

void BulletTime::MuteSound() {
  if (!g_pTools) return;
  // m_SoundVolume keeps its value here, which lets UnmuteSound restore it.
  if (m_SoundHandle) g_pTools->SetSoundVolume(m_SoundHandle, 0.0f);
  g_pTools->SetGlobalSoundPitch(1.0f);
}

void BulletTime::UnmuteSound() {
  if (m_SoundHandle && g_pTools) g_pTools->SetSoundVolume(m_SoundHandle, m_SoundVolume);
  ApplySoundPitch();
}

bool BulletTime::ChargeFull() {
  const float old = m_Charge;
  m_Charge = 1.0f;
  // Already full: the timer is not restarted and the sound is not repeated.
  if (old == 1.0f) return true;
  m_ChargeTimer = bullet_time::kChargeTimerSeconds;
  // From here the result tells whether the sound started; the charge is full either way.
  return PlaySound2D(bullet_time::kSoundChargedFull, false, 1.0f, 0.0f, 0.0f, 0) != 0;
}

// ---- the engine's side ------------------------------------------------------------------

void BulletTime::OnCreate() {
  GameObject::OnCreate();
  // Null when the level is of another class. The effect then reads its own time and its calls to
  // the module are skipped.
  m_Module = dynamic_cast<BrimelModule*>(GetLevel());
  ActivateOnModule();
}

void BulletTime::OnDestroy() {
  // Must come before the module is cleared, since Abort gives the level its normal speed back
  // through it.
  Abort();
  m_Module = nullptr;
  GameObject::OnDestroy();
}

void BulletTime::OnActivateOnModule() { RegisterFrameHandler(1u << 21); }

void BulletTime::GetResourcesUsed(qrv::vector<qrv::string>& resources) const {
  for (const char* name : bullet_time::kResourceSounds) {
    if (*name) resources.push_back(name);
  }
}

// ---- saves ------------------------------------------------------------------------------

void BulletTime::Save(ISaveFile* file) {
  GameObject::Save(file);
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  ISGChunk* out = chunk.GetChunk();
  if (!out) return;
  // The values carry no names, so Load must read them in exactly this order; a new field needs the
  // same place in both.
  out->WriteFloat(m_Charge);
  out->WriteFloat(m_ChargeTimer);
  out->WriteBool(m_Enabled);
  out->WriteInt(m_State);
  out->WriteBool(m_Running);
  for (float value : {m_Factor, m_PreviousFactor, m_Slowness}) out->WriteFloat(value);
  // Tells Load whether the name, position and volume of a sound follow.
  out->WriteBool(m_SoundHandle != 0);
  if (m_SoundHandle) {
    out->WriteString(m_SoundName.c_str());
    out->WriteInt(SoundPositionMs());
    out->WriteFloat(m_SoundVolume);
  }
  out->WriteFloat(m_TargetFactor);
  out->WriteBool(m_LinearRamp);
  for (float value : {m_RampRate, m_RampStart, m_RampEnd, m_RampElapsed, m_RampStartFactor, m_HeldDuration}) {
    out->WriteFloat(value);
  }
  out->WriteBool(m_MusicFlag);
  SgSaveObjectRef(&chunk, dynamic_cast<ISaveGame*>(m_ParkedMusic));
  out->WriteFloat(m_ReadyTime);
  out->WriteFloat(m_Remaining);
  for (float value : {m_Slomo, m_DurationInit, m_DurationStart, m_Duration, m_DurationStop, m_DurationBreak,
                      m_TimeBetweenBulletTime}) {
    out->WriteFloat(value);
  }
  out->WriteInt(g_BulletTimeStamp);
  for (float value : {m_SmoothATarget, m_SmoothA, m_SmoothBTarget, m_SmoothB}) out->WriteFloat(value);
  out->WriteInt(m_StampCopy);
  out->WriteBool(m_SoundStarted);
}

void BulletTime::Load(ISaveFile* file) {
  GameObject::Load(file);
  // Done before the fields are replaced, while the handle still names the sound now playing.
  StopEffectSound();
  FileChunk chunk(SgOpenChunk(file));
  ISGChunk* in = chunk.GetChunk();
  // A chunk with another id leaves the effect's own fields as they were.
  if (!in || chunk.GetID() != kSaveChunkId) return;
  m_Charge = in->ReadFloat();
  m_ChargeTimer = in->ReadFloat();
  m_Enabled = in->ReadBool();
  // Keeps a damaged value inside the known states, whose order the range tests rely on.
  m_State = std::clamp<int32_t>(in->ReadInt(), kIdle, kSpeedingUp);
  m_Running = in->ReadBool();
  for (float* value : {&m_Factor, &m_PreviousFactor, &m_Slowness}) *value = in->ReadFloat();
  std::string soundName;
  int32_t position = -1;
  float volume = -1.0f;
  if (in->ReadBool()) {
    soundName = in->ReadString();
    position = in->ReadInt();
    volume = in->ReadFloat();
  }
  m_TargetFactor = in->ReadFloat();
  m_LinearRamp = in->ReadBool();
  for (float* value : {&m_RampRate, &m_RampStart, &m_RampEnd, &m_RampElapsed, &m_RampStartFactor, &m_HeldDuration}) {
    *value = in->ReadFloat();
  }
  m_MusicFlag = in->ReadBool();
  m_ParkedMusic = dynamic_cast<IGSObject*>(SgLoadObjectRef(&chunk));
  m_ReadyTime = in->ReadFloat();
  m_Remaining = in->ReadFloat();
  float slomo = in->ReadFloat();
  for (float* value : {&m_DurationInit, &m_DurationStart, &m_Duration, &m_DurationStop, &m_DurationBreak,
                       &m_TimeBetweenBulletTime}) {
    *value = in->ReadFloat();
  }
  // The loaded value passes the same limits as one given to Setup.
  SetSlomo(slomo);
  g_BulletTimeStamp = in->ReadInt();
  for (float* value : {&m_SmoothATarget, &m_SmoothA, &m_SmoothBTarget, &m_SmoothB}) *value = in->ReadFloat();
  m_StampCopy = in->ReadInt();
  m_SoundStarted = in->ReadBool();
  // A damaged factor would stop or race the clock: the effect starts over.
  if (!std::isfinite(m_Factor) || m_Factor <= 0.0f || m_Factor > 1.0f) m_Factor = m_TargetFactor = 1.0f;
  // Needed before ApplyTimeFactor below, which hands the loaded factor to the module.
  m_Module = dynamic_cast<BrimelModule*>(GetLevel());
  m_SoundName = soundName;
  m_SoundVolume = volume;
  if (!soundName.empty() && position >= 0) {
    m_SoundHandle = PlayWave2D(soundName.c_str(), m_SoundStarted, static_cast<float>(position) / 1000.0f, volume,
                               1.0f, 0);
  }
  // The environment is the host's, not the save's: a cycle loaded between
  // its "Start" and its end forces it again.
  if (ForcesSoundEnvironment() && g_pTools) g_pTools->ForceSoundEnvironment(m_SoundEnvironment, 0.0f);
  // Brings clock and pitch in line with the loaded factor. The previous factor was loaded too, so
  // a save made in mid-slowdown does not count as crossing 1 again.
  ApplyTimeFactor();
  m_SpareInt = -1;
  // Not stored in the save but derived from the loaded charge.
  m_Charged = m_Charge > 0.0f;
}
