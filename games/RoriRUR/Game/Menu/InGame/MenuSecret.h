#pragma once
// One found secret, full size: its picture, and for a picture card its name
// and description; a memories card instead plays its recordings one after
// another with subtitles over the movie background. Next and Prev step
// through the found cards; Back plays the hide animation and returns to the
// gallery, which focuses the card last shown.

#include <string>

#include "games/GameEngine/ClassRegistration.h"
#include "games/RoriRUR/Game/Menu/Screens/UIMainMenuScreen.h"

class IUIImage;
class IUIText;
class Secret;
class SecretsManager;
class UIButton;
class UIGameMovieBackground;

class MenuSecret : public UIMainMenuScreen {
 public:
  static constexpr int kClassId = 0x22080;
  static CRTTIGameScript<MenuSecret> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  static constexpr const char* kDefaultTexture = "background_a";
  static constexpr float kLeaveSeconds = 0.5f;
  static constexpr float kFirstSoundSeconds = 1.0f;
  static constexpr float kSoundGapSeconds = 0.5f;
  static constexpr float kMusicCheckSeconds = 1.5f;
  static constexpr int kTextPositionFlags = 289;

  MenuSecret();

  void OnInit() override;
  IUIElementControl* GetDefaultFocusElement() const override;
  using UIMainMenuScreen::Show;
  void Show(void* data) override;
  void HideScreen(bool immediate) override;
  void OnButtonPressed(UIButton* button, int parameter) override;
  void OnKeyEscape() override { Leave(true); }

  // Script methods.
  virtual void OnNext();
  virtual void OnPrev();
  virtual void BackToMenuSecrets();
  virtual void PlayNextSound();
  virtual void CheckMenuMusic();

  virtual void ShowSecretAt(int index);
  virtual void Leave(bool animate);
  virtual void Refresh();
  virtual void RandomTilt();
  virtual void SetTilt(float angle);
  virtual void StartSounds();
  virtual void StopSound();
  virtual void StopSoundsAndScheduleMusicCheck();

  // The subtitle of a recording: the key made of its file name, after the
  // speaker's name when the name says who speaks.
  static std::string SubtitleFor(const std::string& path);

  const Secret* GetDisplayed() const { return m_Displayed; }
  int GetSoundHandle() const { return m_SoundHandle; }
  int GetSoundIndex() const { return m_SoundIndex; }
  IUIText* GetNameText() const { return m_NameText; }
  IUIText* GetDescriptionText() const { return m_DescriptionText; }
  IUIText* GetProgressText() const { return m_ProgressText; }
  IUIImage* GetImage() const { return m_Image; }
  UIButton* GetPrevButton() const { return m_PrevButton; }
  UIButton* GetNextButton() const { return m_NextButton; }
  UIButton* GetBackButton() const { return m_BackButton; }

 private:
  void CallAtFrameEnd(const CRTTIVoidMethod& method);
  void RefreshImage();
  void RefreshTexts();
  void RefreshButtons();
  bool IsFoundAt(int index) const;

  IUIText* m_NameText = nullptr;
  IUIText* m_ProgressText = nullptr;
  IUIImage* m_Image = nullptr;
  IUIText* m_DescriptionText = nullptr;
  IUIElement* m_MenuGroup = nullptr;
  IUIElement* m_ButtonsGroup = nullptr;
  UIButton* m_PrevButton = nullptr;
  UIButton* m_NextButton = nullptr;
  UIButton* m_BackButton = nullptr;
  SecretsManager* m_Manager = nullptr;
  Secret* m_Selected = nullptr;
  Secret* m_Displayed = nullptr;
  UIGameMovieBackground* m_MovieBackground = nullptr;
  bool m_Showing = false;
  float m_LastRotation = 0.0f;
  int m_SoundIndex = -1;
  int m_SoundHandle = 0;
};
