#pragma once
// Pad rumble: game code queues timed effects, each on one of the pad's two
// motors with a strength envelope; the manager sums the running effects,
// scales them by the level's force-feedback factor and sends the two motor
// speeds to the engine, waking itself only when something changes.

#include <cstdint>
#include <vector>

#include "games/RoriRUR/Game/Object/GameObject.h"

// The base that callers talk to: a mask of reasons for which rumble pauses.
class ForceFeedbackManagerBase : public GameObject {
 public:
  static constexpr int kClassId = 0x22465;
  static CRTTIGameScript<ForceFeedbackManagerBase> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  virtual void Pause(uint32_t reason) { (void)reason; }
  virtual void Resume(uint32_t reason) { (void)reason; }
  virtual void OnEffectsHook1() {}
  virtual void OnEffectsHook2() {}

  uint32_t GetPauseMask() const { return m_PauseMask; }

 protected:
  uint32_t m_PauseMask = 0;
};

struct ForceFeedbackEffect {
  float strength = 0.0f;  // 0..1
  float start = 0.0f;     // level time once queued
  float duration = 0.0f;
  int32_t motor = 0;      // 0 low frequency, 1 high frequency
  float attackLevel = 1.0f;
  float attackTime = 0.0f;
  float fadeLevel = 1.0f;
  float fadeTime = 0.0f;
};

// What a weapon attack asks of the pad.
struct AttackRumble {
  float lowStrength = 0.0f;
  float highStrength = 0.0f;
  float duration = 0.0f;
  float fadeTime = 0.0f;
};

class CForceFeedbackManager : public ForceFeedbackManagerBase {
 public:
  static constexpr int kClassId = 0x22466;
  static constexpr int kSaveChunkId = 1270;
  static constexpr float kLongestSleep = 0.1f;
  static CRTTIGameScript<CForceFeedbackManager> s_RTTI;
  static const CRTTIVoidMethod s_OnUpdate;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void Pause(uint32_t reason) override;
  void Resume(uint32_t reason) override;

  // Queues one effect whose start is relative to now.
  void AddEffect(const ForceFeedbackEffect& effect);
  void PlayAttackRumble(const AttackRumble* attack);
  void PlayShortRumble();
  // Stops the rumble, drops every effect and keeps the object.
  void SetOwner(IGSObject* owner);
  IGSObject* GetOwner() const { return m_Owner; }
  // Script method: recomputes and sends the motor speeds.
  virtual void OnUpdate();
  static float Envelope(const ForceFeedbackEffect& effect, float time);

  const std::vector<ForceFeedbackEffect>& GetEffects() const { return m_Effects; }

  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;

 private:
  void StopMotors();
  static bool IsRumbleAllowed();

  IGSObject* m_Owner = nullptr;
  std::vector<ForceFeedbackEffect> m_Effects;
};

