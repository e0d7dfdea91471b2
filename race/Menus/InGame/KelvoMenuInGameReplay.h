#pragma once
// The replay bar over the track while the last race plays back: a progress
// bar, a play/pause icon and buttons (or the pad's hints) for pause, play
// either way, fast either way and the way back. It leaves the speed to the
// race mode, sending it the replay input actions, and only pauses, resumes
// and resets the replay itself.

#include <string>
#include <vector>

#include "race/Menus/Multiplayer/MenuNetBase.h"

class GameModeKelvo;
class IRaceReplay;
class IUIImage;
class UIButton;

class KelvoMenuInGameReplay : public MenuNetBase {
 public:
  static CRTTIGameScript<KelvoMenuInGameReplay> s_RTTI;
  static constexpr int kClassId = 0x280BF;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  static constexpr const char* kLayout = "GameMenuInGameReplay.xui";
  static constexpr const char* kPlayIcon = "rpl_play";
  static constexpr const char* kPauseIcon = "rpl_pause";
  // The progress bar's full horizontal scale.
  static constexpr float kBarScale = 62.0f;

  KelvoMenuInGameReplay();
  ~KelvoMenuInGameReplay() override;
  // The bar while one exists: the race mode's start/stop action presses its
  // pause button.
  static KelvoMenuInGameReplay* GetReplayMenu() { return s_pReplayMenu; }

  void OnInit() override;
  // The progress bar and the icon follow the replay.
  void Update() override;
  using MenuNetBase::Show;
  void Show(void* data) override;
  void HideScreen(bool immediate) override;
  void OnHide() override;
  void OnButtonPressed(UIButton* button, int parameter) override;
  void OnBack() override;
  bool ProcessMessage(const EUIMessage::SUIMessage* message) override;
  bool OnInputJoyButton(int pad, int code, bool pressed) override;
  void GetResourcesUsed(std::vector<std::string>& list) const override;
  // Keyboard and mouse get the buttons, a pad the hints.
  virtual void UpdateButtons();
  void PressPause();

 private:
  void TogglePause(bool withActions);
  void Resume(IRaceReplay* replay);
  void LeaveReplay();
  void SetIcon(const char* texture);
  // The bar is gone from sight: its refresh stops and the race mode's
  // replay flags are down.
  void OnBarHidden();

  static KelvoMenuInGameReplay* s_pReplayMenu;

  IUIImage* m_ProgressBar = nullptr;
  IUIImage* m_PlayIcon = nullptr;
  UIButton* m_Pause = nullptr;
  UIButton* m_Back = nullptr;
  UIButton* m_Backward = nullptr;
  UIButton* m_Forward = nullptr;
  UIButton* m_SlowBackward = nullptr;
  UIButton* m_PlayForward = nullptr;
  IUIElement* m_PadHints[4] = {};
};
