#pragma once
// The start countdown: three, two, one and go over the track, with the beeps
// and the commentator. The look and the pace of each step live in the HUD
// layout; the widget hears the named frames its six images reach, chains the
// next step after the configured delays, and the go image's "StartRace" frame
// starts the race.

#include <array>

#include "foundation/qrv_string.h"
#include "race/HUD/HUDComponent.h"

class HUDTimer;

// An image of the countdown that tells its owner the frames it reaches.
class TimerElement : public IUIImage {
 public:
  static constexpr int kClassId = 0x28063;
  static CRTTIGameScript<TimerElement> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void OnInit() override;
  void OnNamedFrame(int frame, IUIElementTimeLine* timeline) override;
  bool CanAdvanceTimeline() const override;
  virtual void SetOwner(HUDTimer* owner) { m_Owner = owner; }
  HUDTimer* GetOwner() const { return m_Owner; }

 private:
  int m_StartRaceFrame = -1;
  HUDTimer* m_Owner = nullptr;
};

class HUDTimer : public HUDComponent {
 public:
  static constexpr int kClassId = 0x2804F;
  static constexpr int kHudIndex = 59;
  static constexpr int kSaveChunkId = 1349;
  static constexpr const char* kConfigPath = "Data/Logic/countdown.scr";
  static constexpr float kDefaultShowDelay = 0.8f;
  static constexpr float kDefaultHideDelay = 0.4f;
  static constexpr float kShortShowDelay = 0.1f;
  static constexpr float kShortHideDelay = 0.2f;
  static constexpr float kCountdownDuration = 7.116f;
  static constexpr int kSoundGroup = 6;
  static CRTTIGameScript<HUDTimer> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  // The images in the order every step plays them.
  enum Element { kBackground, kSplash, kOne, kTwo, kThree, kGo, kElementCount };
  static const char* const kElementNames[kElementCount];

  HUDTimer() { SetHudComponentIndex(kHudIndex); }

  void OnInit() override;
  void OnNamedFrame(int frame, IUIElementTimeLine* timeline) override;
  void SaveState(ISaveFile* file) override;
  void LoadState(ISaveFile* file) override;

  virtual void ShowCountdown();
  virtual void HideCountdown();
  virtual void PlayFrame(const qrv::string& frame, bool stop);
  virtual void StartCountdown();
  virtual void StopCountdown();
  virtual void OnElementReachedStartRace(TimerElement* element);
  virtual void DelayedPlayFrame();
  virtual void SetPendingFrame(const qrv::string& frame);
  virtual void LoadCountdownConfig();
  virtual int GetSoundHandle() const { return m_SoundHandle; }
  virtual float GetCountdownDuration() const { return kCountdownDuration; }
  virtual void ShowShortCountdown();

  TimerElement* GetElement(int which) const { return which >= 0 && which < kElementCount ? m_Elements[which] : nullptr; }
  const qrv::string& GetPendingFrame() const { return m_PendingFrame; }
  float GetShowDelay() const { return m_ShowDelay; }
  float GetHideDelay() const { return m_HideDelay; }
  float GetConfiguredShowDelay() const { return m_ConfiguredShowDelay; }
  float GetConfiguredHideDelay() const { return m_ConfiguredHideDelay; }
  float GetStartTime() const { return m_StartTime; }
  int GetLastHandledFrame() const { return m_LastFrame; }
  bool IsCommentatorSilent() const { return m_NoCommentator; }

 private:
  void ShowWidget();
  void Beep(const char* sound);
  void Announce(const char* line);
  void Schedule(const char* frame, float delay);

  std::array<TimerElement*, kElementCount> m_Elements{};
  qrv::string m_PendingFrame;
  float m_ShowDelay = kDefaultShowDelay;
  float m_HideDelay = kDefaultHideDelay;
  float m_ConfiguredShowDelay = kDefaultShowDelay;
  float m_ConfiguredHideDelay = kDefaultHideDelay;
  float m_StartTime = 0.0f;
  int m_LastFrame = -1;
  int m_SoundHandle = -1;
  bool m_NoCommentator = false;
};
