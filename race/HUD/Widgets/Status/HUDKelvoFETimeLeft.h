#pragma once
// One number under a caption: the time left of a timed race, the budget of
// a time challenge, the elimination modes' seconds or a flag carrier's
// points. Through the last ten seconds it ticks once per whole second.

#include <string>
#include <vector>

#include "race/HUD/HUDComponent.h"

class HUDKelvoFETimeLeft : public HUDComponent {
 public:
  static constexpr int kClassId = 0x28058;
  static constexpr int kHudIndex = 113;
  static constexpr int kCaptionCount = 4;
  static constexpr int kSoundGroup = 3;
  static constexpr float kTickSeconds = 10.0f;
  static constexpr const char* kTickSound = "time_left_01.wav";
  static constexpr const char* kEndSound = "time_left.wav";
  static CRTTIGameScript<HUDKelvoFETimeLeft> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  HUDKelvoFETimeLeft() { SetHudComponentIndex(kHudIndex); }

  void OnInit() override;
  void Hide() override;
  void GetResourcesUsed(std::vector<std::string>& list) const override;

  // Shown (when hidden), every part at "Show", the value to its place.
  void Show() override;
  // As race time: mm:ss.cc; otherwise two decimals, in metres in the flag modes.
  virtual void SetTimeLeft(float value, bool asRaceTime, bool unused = false);
  virtual void SetChallengeTime(float value);
  virtual void SetPoints(int points);
  virtual void FadeIn();
  virtual void FadeOut();

  bool IsShowing() const { return m_Showing; }
  float GetLastValue() const { return m_LastValue; }
  IUIText* GetValueText() const { return m_Value; }
  IUIText* GetCaption(int index) const { return index >= 0 && index < kCaptionCount ? m_Captions[index] : nullptr; }

 private:
  // The value, the captions and the background jump to the frame together.
  void JumpAll(const char* frame);
  void SetCaptionKey(const char* key);

  float m_LastValue = 0.0f;
  IUIText* m_Value = nullptr;
  IUIText* m_Captions[kCaptionCount] = {};
  IUIImage* m_Background = nullptr;
  bool m_Showing = false;
};
