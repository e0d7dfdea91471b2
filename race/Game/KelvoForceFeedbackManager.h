#pragma once
// The race's pad rumble: short timed effects on the pad's two motors for
// landings, impacts and crashes, summed and sent to the engine whenever one
// starts or ends. Levels create it by class name; vehicles reach it through
// the level.

#include <cstdint>
#include <vector>

#include "games/RoriRUR/Game/Input/ForceFeedbackManager.h"

// The race mode holds the rumble back (effects wait, nothing is sent) while
// it says so; the manager finds the mode by class name in its level.
class IRumbleHold {
 public:
  virtual ~IRumbleHold() = default;
  virtual bool IsRumbleHeld() const = 0;
};

class KelvoForceFeedbackManager : public ForceFeedbackManagerBase {
 public:
  static constexpr int kClassId = 164105;
  static constexpr const char* kRaceModeClassName = "GameModeKelvo";
  // Landings and impacts closer together than this make one rumble.
  static constexpr float kRepeatLimit = 0.4f;
  static constexpr float kLongestSleep = 0.1f;
  // The pause reason that switches the pad's vibration off.
  static constexpr uint32_t kVibrationOffBit = 0x40;
  static CRTTIGameScript<KelvoForceFeedbackManager> s_RTTI;
  static const CRTTIVoidMethod s_OnUpdate;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  ~KelvoForceFeedbackManager() override;

  void PlayLandingRumble(float strength);
  void PlayImpactRumble(float strength);
  void PlayCrashRumble(float strength);
  // One effect per motor: up from 0 over attackTime, down to 0 over fadeTime.
  void PlayRumble(float attackTime, float duration, float fadeTime, float strength);
  // The vibration setting and the mute hold the pad still; a boost's steady
  // buzz asks first.
  bool IsVibrationAllowed() const;
  // Both motors at once, outside the timed effects.
  void SetPadVibration(float low, float high);
  // Queues an effect whose start is relative to now; false while stopped.
  bool QueueEffect(const ForceFeedbackEffect& effect);

  void Pause(uint32_t reason) override;
  void Resume(uint32_t reason) override;
  // Blocking bits: while any is set the pad stays still and the update
  // sleeps; the last one lifted wakes it at once.
  void Block(uint32_t bits) { Pause(bits); }
  void Unblock(uint32_t bits) { Resume(bits); }
  // Stop drops every effect and refuses new ones until Restart.
  void OnEffectsHook1() override { Stop(); }
  void OnEffectsHook2() override { Restart(); }
  void Stop();
  void Restart() { m_Stopped = false; }
  bool IsStopped() const { return m_Stopped; }

  // Script method: recomputes the motor speeds and sleeps until the next change.
  void OnUpdate();

  void Load(ISaveFile* file) override;

  const std::vector<ForceFeedbackEffect>& GetEffects() const { return m_Effects; }

 private:
  void StopMotors();
  bool IsHeldByRaceMode() const;
  void ScheduleUpdateNow();

  std::vector<ForceFeedbackEffect> m_Effects;
  float m_LastLandingTime = 0.0f;
  float m_LastImpactTime = 0.0f;
  bool m_Stopped = false;
};

// The running race level's force-feedback manager; null outside a race or
// when the level has another kind.
KelvoForceFeedbackManager* GetForceFeedbackManager();
