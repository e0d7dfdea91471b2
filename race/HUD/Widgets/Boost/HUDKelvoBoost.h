#pragma once
// The boost gauge: how full the viewed racer's nitro tank is. It fills
// smoothly toward the nitro amount, drops at once when nitro is used, trails
// the part a boost feat just gave, blinks while full and speaks when it gets
// full. The layout's shaders draw it from numbers the gauge hands them: the
// "Effects" image's constant in system 1, two global shader values in the
// others. Also the booster panel, which only shows itself.

#include "race/GameModes/RaceModeFaces.h"
#include "race/HUD/HUDComponent.h"

class RaceCar;

class HUDKelvoBoost : public HUDComponent, public IBoostFeatListener {
 public:
  static constexpr int kClassId = 0x2806A;
  static constexpr int kHudIndex = 75;
  static constexpr int kSaveChunkId = 1347;
  static constexpr const char* kScriptPath = "BoostDescription.scr";
  static constexpr const char* kLevelValue = "f_nitro_level";
  static constexpr const char* kBlinkValue = "f_nitro_blink";
  static constexpr const char* kFillSound = "boost_change_00.wav";
  static constexpr const char* kFullSpeech = "nitro_full_speech.wav";
  static constexpr const char* kFullCommentator = "commentator_boost_gauge_full.wav";
  static constexpr int kSoundGroup = 5;
  static constexpr int kEffectsConstant = 5;
  static CRTTIGameScript<HUDKelvoBoost> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  HUDKelvoBoost() { SetHudComponentIndex(kHudIndex); }

  void OnInit() override;
  void OnActivateOnModule() override;
  void OnDeactivateOnModule() override;
  // The race's feat manager must not keep a widget the level deletes.
  void OnDestroy() override;
  // Chunk 1347, inside the HUD manager's save.
  void SaveState(ISaveFile* file) override;
  void LoadState(ISaveFile* file) override;

  // A boost feat of the local player starts the trail where the gauge stood.
  void OnFeat(IRaceModeRacer* racer, int feat, int value, bool penalised, bool deferred) override;
  void OnFeatScored(IRaceModeRacer* racer, int feat, float score, int points) override {
    (void)racer, (void)feat, (void)score, (void)points;
  }

  virtual void UpdateBoost();
  virtual void UpdateGlobalShaderGauge();
  virtual void UpdateEffectsGauge();
  virtual void SetNitroGainOverride(bool override, int gain);

  float GetPreviousLevel() const { return m_PreviousLevel; }
  float GetDisplayedLevel() const { return m_DisplayedLevel; }
  float GetTrailLevel() const { return m_TrailLevel; }
  float GetTrailStartTime() const { return m_TrailStartTime; }
  float GetBlinkPhase() const { return m_BlinkPhase; }
  float GetGainInUse() const { return m_GainInUse; }
  float GetFireSpeed() const { return m_FireSpeed; }
  int GetSystem() const { return m_System; }
  bool IsListenerRegistered() const { return m_ListenerRegistered; }
  IUIImage* GetEffects() const { return m_Effects; }

 private:
  void ReadDescription();
  void RegisterListener();
  void UnregisterListener();
  // The nitro amount of the viewed vehicle the gauge fills toward, and
  // whether the gauge just became full.
  bool StepLevel(float nitro, float step, float full);

  float m_PreviousLevel = 0.0f;
  float m_DisplayedLevel = 0.0f;
  float m_TrailLevel = 0.0f;
  float m_TrailStartTime = 0.0f;
  float m_Spare = 0.0f;
  bool m_GainOverride = true;
  float m_BlinkPhase = 0.0f;
  bool m_BlinkRising = true;
  int m_System = 0;
  bool m_ListenerRegistered = false;
  float m_GainInUse = 4.0f;
  float m_ConfiguredGain = 0.0f;
  float m_FireSpeed = 0.0f;
  bool m_DebugShow = false;
  bool m_FillSoundLatch = false;
  IUIImage* m_Effects = nullptr;
  IUIImage* m_Belt = nullptr;
};

// The booster panel: a red label, its background and the takedown text.
class HUDKelvoBooster : public HUDComponent {
 public:
  static constexpr int kClassId = 0x28080;
  static constexpr int kHudIndex = 85;
  static CRTTIGameScript<HUDKelvoBooster> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  HUDKelvoBooster() { SetHudComponentIndex(kHudIndex); }

  void OnInit() override;
  virtual void ShowBooster();
  virtual void ShowBoosterAgain() { ShowBooster(); }

 private:
  IUIImage* m_RedLabel = nullptr;
  IUIImage* m_Background = nullptr;
  IUIImage* m_Takedown = nullptr;
};
