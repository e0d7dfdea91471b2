/*
 * Keeps one slow motion as a small state machine that other code drives through the class itself
 * or through three narrow interfaces. Two of those interfaces offer calls to pass in settings, to
 * enable the effect and to start it; the third only reports whether it is active and which music
 * is parked. The interface calls hold no logic of their own beyond a pending flag and forward to
 * the class's virtual methods. m_State is the shared core: the inline queries read it, and
 * together with m_Running it decides whether the sound environment is forced.
 */
#pragma once
// The level's slow motion: the time factor ramps down to a slow value, holds
// there for a while in real seconds, ramps back to normal, and the next use
// is allowed after a cool-down. While it runs the sound environment is
// forced, the sounds' pitch follows the factor and the effect plays its own
// sounds. The level module holds one and takes its time factor from it.

#include <cstdint>
#include <string>

#include "games/RoriRUR/Game/Modules/BulletTimeFaces.h"
#include "games/RoriRUR/Game/Modules/ModuleSoundLinks.h"
#include "games/RoriRUR/Game/Object/GameObject.h"
#include "games/RoriRUR/Game/Object/ResourceUser.h"

class BrimelModule;

// The effect base name the shared effect-definition routines append
// "_emiter.fx" or "_particle.fx" to.
extern const char* const g_HeadFliesEffectName;
// A process-wide stamp: each slow motion takes a copy as it begins.
extern int32_t g_BulletTimeStamp;

// The interface overrides call virtual methods such as Start(), TryStart() and EnableNow(), so a
// derived class that overrides one of those also changes what callers see through the interfaces.
class BulletTime : public GameObject,
                   public IResourceUser,
                   public IBulletTimeEffect,
                   public IRaceSlowMotion,
                   public IModuleBulletTimeMusic {
 public:
  static constexpr int kClassId = 0x22119;
  static constexpr int kSaveChunkId = 1201;
  static constexpr int kSoundEnvironment = 25;
  // IsActive() tests for anything other than kIdle, so a state added here counts as active at
  // once. ForcesSoundEnvironment() names its two states instead and would ignore the new one until
  // it is added there.
  enum State { kIdle = 0, kStarting = 1, kSlowingDown = 2, kSlowed = 3, kSpeedingUp = 4 };
  static CRTTIGameScript<BulletTime> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  BulletTime();

  virtual void SetTargetFactor(float start, float target, float ramp, bool linear);
  // The seven settings are all floats, so two swapped arguments still compile. Keep the order the
  // same here, in Setup(), in SetUpBulletTime() and in Configure(), which hand them on by
  // position.
  virtual void SetupWithSoundFlag(float slomo, float durationInit, float durationStart, float duration,
                                  float durationStop, float durationBreak, float timeBetween, bool soundsOn);
  virtual void Setup(float slomo, float durationInit, float durationStart, float duration, float durationStop,
                     float durationBreak, float timeBetween);
  virtual void SetSlomo(float value);
  // The inline setters just store the number. They check no range and do not touch m_State, the
  // current factor or the ramp fields.
  virtual void SetDurationInit(float value) { m_DurationInit = value; }
  virtual void SetDurationStart(float value) { m_DurationStart = value; }
  virtual void SetDuration(float value) { m_Duration = value; }
  virtual void SetDurationStop(float value) { m_DurationStop = value; }
  virtual void SetDurationBreak(float value) { m_DurationBreak = value; }
  virtual void SetTimeBetweenBulletTime(float value) { m_TimeBetweenBulletTime = value; }
  virtual float GetReadyTime() const { return m_ReadyTime; }
  virtual bool IsSlowedDown() const { return m_State == kSlowed; }
  virtual bool IsActive() const { return m_State != kIdle; }
  virtual bool IsSlowingDown() const { return m_State == kSlowingDown; }
  virtual bool IsSpeedingUp() const { return m_State == kSpeedingUp; }
  virtual float GetTimeFactor() const;
  virtual void UpdateBy(float dt);
  virtual void Update();
  virtual void UpdateMusic();
  virtual void Enable(float cooldown);
  // Passes a cool-down of zero to the virtual Enable(), so an override of Enable() takes effect
  // here and in both interface calls that use this method.
  virtual void EnableNow() { Enable(0.0f); }
  virtual void Disable();
  virtual bool IsEnabled() const { return m_Enabled; }
  virtual bool IsReady() const;
  virtual void TryStart();
  virtual void RequestStop();
  virtual void RequestCancel();
  virtual void Begin(float delay);
  // Reads m_DurationInit at the moment of the call, so a new value has to be set beforehand to
  // count as the delay.
  virtual void BeginWithDurationInit() { Begin(m_DurationInit); }
  virtual void StartSlowdown(float heldDuration, float ramp);
  virtual void Start();
  virtual void EndSlowdown(float ramp);
  virtual void Stop();
  virtual void OnSlowdownReached();
  virtual void Cancel();
  virtual void Finish();
  virtual void ApplyTimeFactor();
  virtual void ApplySoundPitch();
  virtual void Abort();
  virtual void MuteSound();
  virtual void UnmuteSound();
  // Empty hooks that a derived class may override; this class needs no result from them.
  virtual void OnSlowMotionBegins() {}
  virtual void OnSlowMotionEnds() {}
  virtual void SetCooldown(float seconds);
  virtual float GetRemainingTime() const;
  virtual void EventBulletTimeEnabled();
  virtual void NotifyStarted();

  bool ChargeFull();
  void PlayEffectSound(const char* name, float volume);

  void OnCreate() override;
  void OnDestroy() override;
  void OnActivateOnModule() override;
  void GetResourcesUsed(qrv::vector<qrv::string>& resources) const override;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;

  // IBulletTimeEffect: the race car's slow motion sets it up without sounds.
  void SetUpBulletTime(float slomo, float durationInit, float durationStart, float duration, float durationStop,
                       float durationBreak, float timeBetween) override {
    // The last argument switches this effect's own sounds off. The flag goes up after the settings
    // are stored, and ClearSetUpPending() takes it down again.
    SetupWithSoundFlag(slomo, durationInit, durationStart, duration, durationStop, durationBreak, timeBetween, false);
    m_SetUpPending = true;
  }
  bool IsSetUpPending() const override { return m_SetUpPending; }
  void ClearSetUpPending() override { m_SetUpPending = false; }
  void BeginBulletTime() override { EnableNow(); }
  // Goes straight to Start(), while StartSlowMotion() goes through TryStart(). The two interfaces
  // therefore enter the effect by different doors, and a condition added to TryStart() alone would
  // not reach callers of this one.
  void RunBulletTime() override { Start(); }
  // IRaceSlowMotion: the level script's slow motion.
  void Configure(float slomo, float durationInit, float durationStart, float duration, float durationStop,
                 float durationBreak, float timeBetween) override {
    // Takes the overload without a sound flag, unlike SetUpBulletTime(), and leaves m_SetUpPending
    // alone.
    Setup(slomo, durationInit, durationStart, duration, durationStop, durationBreak, timeBetween);
  }
  void ResetCooldown() override { EnableNow(); }
  void StartSlowMotion() override { TryStart(); }
  // IModuleBulletTimeMusic.
  bool IsBulletTimeActive() const override { return IsActive(); }
  IGSObject* GetBulletTimeMusic() const override { return m_ParkedMusic; }

  // One frame of the level's clock.
  float LevelDelta() const;
  int GetState() const { return m_State; }
  float GetSlomo() const { return m_Slomo; }
  int32_t GetStampCopy() const { return m_StampCopy; }
  const std::string& GetSoundName() const { return m_SoundName; }
  float GetCharge() const { return m_Charge; }
  // Stores the bare pointer and overwrites the former one without releasing it.
  // GetBulletTimeMusic() hands out the same pointer, which is null until something is parked.
  void SetParkedMusic(IGSObject* music) { m_ParkedMusic = music; }

 private:
  void StopEffectSound();
  int32_t SoundPositionMs() const;
  // Between "Start" and the end of the hold the level's environment is ours.
  bool ForcesSoundEnvironment() const { return m_Running && (m_State == kSlowingDown || m_State == kSlowed); }
  void CancelPendingCalls();
  void TellGameMode(int event);
  double Now() const;
  void SetModuleTimeFactor(float factor);
  float SmoothedFactor() const;

  int32_t m_StampCopy = 0;
  bool m_Charged = false;
  float m_Charge = 0.0f;
  float m_ChargeTimer = 0.0f;
  // A factor of 1.0 is normal speed, so 0.05 is a twentieth of it. This and the durations below
  // are the starting values of an object that has not been set up yet.
  float m_Slomo = 0.05f;
  float m_DurationInit = 0.0f;
  float m_DurationStart = 0.1f;
  float m_Duration = 7.5f;
  float m_DurationStop = 1.5f;
  float m_DurationBreak = 0.5f;
  float m_TimeBetweenBulletTime = 2.0f;
  bool m_Enabled = true;
  float m_ReadyTime = -1.0f;
  // Starts from the class constant but is a field of its own, so one object can hold another
  // number without changing the rest.
  int32_t m_SoundEnvironment = kSoundEnvironment;
  BrimelModule* m_Module = nullptr;
  int32_t m_State = kIdle;
  // The state alone does not force the sound environment; this must be true too. During
  // kSpeedingUp the answer is false even though IsActive() is still true.
  bool m_Running = false;
  // Each target starts equal to its value, at the normal factor 1.0, so a fresh object has no
  // difference to smooth out.
  float m_SmoothATarget = 1.0f, m_SmoothA = 1.0f;
  float m_SmoothBTarget = 1.0f, m_SmoothB = 1.0f;
  float m_Factor = 1.0f;
  float m_PreviousFactor = 1.0f;
  float m_Slowness = 0.0f;
  int32_t m_SoundHandle = 0;
  std::string m_SoundName;
  float m_SoundVolume = 0.0f;
  bool m_SoundStarted = false;
  float m_TargetFactor = 1.0f;
  bool m_LinearRamp = false;
  float m_RampRate = 0.0f;
  float m_RampStart = 0.0f, m_RampEnd = 0.0f;
  float m_RampElapsed = 0.0f;
  float m_RampStartFactor = 0.0f;
  bool m_SoundsOn = true;
  float m_HeldDuration = 0.0f;
  bool m_MusicFlag = false;
  IGSObject* m_ParkedMusic = nullptr;
  float m_Remaining = 0.0f;
  bool m_LinearRampIn = false;
  int32_t m_SpareInt = -1;
  int32_t m_LoadedSoundPosition = -1;
  bool m_SetUpPending = false;
};
