#pragma once
// The black that covers the picture while the rider's quad is taken off the
// track and set down further on: in network races the penalty counts down
// in tenths of a second and ticks as each whole second goes by.

#include <string>
#include <vector>

#include "race/HUD/HUDComponent.h"

class HUDKelvoBlackScreen : public HUDComponent {
 public:
  static constexpr int kClassId = 163966;
  static constexpr int kHudIndex = 105;
  static constexpr int kSoundGroup = 3;
  static constexpr float kNoCountdown = -1.0f;
  static constexpr const char* kTickSound = "count_after_respawn.wav";
  static constexpr const char* kEndSound = "count_after_respawn_end.wav";
  static constexpr const char* kRespawnTextKey = "&ForwardPenaltyRespawnText&";
  static constexpr const char* kTexture = "black";
  static CRTTIGameScript<HUDKelvoBlackScreen> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  HUDKelvoBlackScreen() { SetHudComponentIndex(kHudIndex); }

  void OnInit() override;
  void Hide() override;
  void OnNamedFrame(int frame, IUIElementTimeLine* timeline) override;
  void OnPostUpdate() override;
  void GetResourcesUsed(std::vector<std::string>& list) const override;

  void Show() override;
  virtual bool IsShown() const { return m_Shown; }
  // The second value is the fade the race car asks for; the screen keeps
  // its own.
  virtual void StartCountdown(float seconds, float fade);

  float GetCountdown() const { return m_Countdown; }
  IUIText* GetTimeText() const { return m_Time; }
  IUIText* GetTimeUnitText() const { return m_TimeUnit; }
  IUIText* GetInfoText() const { return m_Info; }
  IUIElement* GetInfoGroup() const { return m_InfoGroup; }

 private:
  void ShowCountdown();

  bool m_Shown = false;
  float m_Countdown = kNoCountdown;
  IUIText* m_Time = nullptr;
  IUIText* m_TimeUnit = nullptr;
  IUIText* m_Respawn = nullptr;
  IUIText* m_Info = nullptr;
  IUIElement* m_InfoGroup = nullptr;
  IUIElement* m_BarGroup = nullptr;
  IUIImage* m_Background = nullptr;
  IUIImage* m_Background2 = nullptr;
};
