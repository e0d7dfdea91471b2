#pragma once
// The replay bar over the track while the last race plays back: a progress
// bar, a play/pause icon and buttons (or the pad's hints) for pause, play
// either way, fast either way and the way back. It leaves the speed to the
// race mode, sending it the replay input actions, and only pauses, resumes
// and resets the replay itself.

#include "games/GameEngine/ClassRegistration.h"
#include "platform/engine/ui/ui_classes.h"
#include "race/GameModes/RaceModeFaces.h"

class GameModeKelvo;
class UIButton;

class KelvoMenuInGameReplay : public IUIScreen, public IRaceReplayBar {
 public:
  static CRTTIGameScript<KelvoMenuInGameReplay> s_RTTI;
  static constexpr int kClassId = 0x280BF;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  static constexpr const char* kLayout = "GameMenuInGameReplay.xui";
  static constexpr const char* kPlayIcon = "rpl_play";
  static constexpr const char* kPauseIcon = "rpl_pause";
  // The progress bar's full horizontal scale.
  static constexpr float kBarScale = 62.0f;
  static constexpr float kRefreshPeriod = 0.25f;

  void OnInit() override;
  using IUIScreen::Show;
  void Show(void* data) override;
  void OnScreenHidden() override;
  bool ProcessMessage(const EUIMessage::SUIMessage* message) override;
  bool OnInputJoyButton(int pad, int code, bool pressed) override;
  void PressPause() override;
  void OnPostUpdate() override;
  // The progress bar and the icon follow the replay.
  void Update();
  // Keyboard and mouse get the buttons, a pad the hints.
  virtual void UpdateButtons();
  void OnButtonPressed(IUIElement* button);

 private:
  void TogglePause(bool withActions);
  void Resume(IRaceReplay* replay);
  void LeaveReplay();
  void SetIcon(const char* texture);

  IUIImage* m_ProgressBar = nullptr;
  IUIImage* m_PlayIcon = nullptr;
  UIButton* m_Pause = nullptr;
  UIButton* m_Back = nullptr;
  UIButton* m_Backward = nullptr;
  UIButton* m_Forward = nullptr;
  UIButton* m_SlowBackward = nullptr;
  UIButton* m_PlayForward = nullptr;
  IUIElement* m_PadHints[4] = {};
  float m_RefreshTimer = 0.0f;
};
