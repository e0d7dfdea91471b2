#pragma once
// The campaign's closing slide show: it reads its description, plays its
// music, hands its pictures and its speech to the loading-background
// screen, fades in, and on a key fades the speech and the screen out over
// seven seconds and closes.

#include <memory>
#include <string>

#include "games/GameEngine/ClassRegistration.h"
#include "games/RoriRUR/Game/Menu/Loading/BackgroundLoadingScreen.h"
#include "games/RoriRUR/Game/Menu/Screens/UIMainMenuScreen.h"

class LevelContent;

class MenuFinalArtworks : public UIMainMenuScreen, public ISpeechStarterScreen {
 public:
  static constexpr int kClassId = 0x2202d;
  static CRTTIGameScript<MenuFinalArtworks> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  static constexpr const char* kDescriptionFile = "Data/FinalArtworks.scr";
  static constexpr const char* kLayout = "MenuFinalArtworks.xui";
  static constexpr float kStartDelay = 4.8f;
  static constexpr float kFadeInSeconds = 3.5f;
  static constexpr float kEndSeconds = 7.0f;
  static constexpr float kVolumeStep = 0.01f;

  MenuFinalArtworks();
  ~MenuFinalArtworks() override;

  using UIMainMenuScreen::Show;
  void Show(void* data) override;
  void HideScreen(bool immediate) override;
  void OnDestroy() override;
  bool OnKeyPressed(int key, wchar_t character) override;
  // Pad buttons reach the screen as keys of their pad codes too, focused or
  // not: each goes to the pad's own handler.
  bool OnKeyPressedUnfocused(int key, wchar_t character) override;
  bool OnInputJoyButton(int pad, int code, bool pressed) override;
  virtual bool OnInputJoyButtonUnfocused(int pad, int code, bool pressed) { return OnInputJoyButton(pad, code, pressed); }
  // The skip keys and buttons above end the slide show.
  void OnSkipRequest() override;

  // ISpeechStarterScreen: the slide show wants its speech.
  void StartSpeech() override;

  // Script methods.
  virtual void OnFadeOutEnd();
  virtual void FadeMusicFinished();
  virtual void FadeMusicUpdate();
  virtual void StartArtworks();
  virtual void FadeSpeechFinished();
  virtual void FadeSpeechUpdate();

  virtual void EndArtworks();
  virtual void StartSpeechFade();

  bool AreArtworksRunning() const { return m_bArtworksRunning; }
  int GetSpeechSound() const { return m_SpeechSound; }
  int GetMusicSound() const { return m_MusicSound; }
  const LevelContent* GetDescription() const { return m_Description.get(); }

 private:
  // One step of a volume ramp; the finishing method runs once it is over.
  void StepVolumeFade(int sound, float start, float duration, float startVolume, void (MenuFinalArtworks::*finished)());
  void ReleaseInputCapture();

  int m_SpeechSound = 0;
  int m_MusicSound = 0;
  float m_fMusicFadeStartVolume = 1.0f;
  float m_fSpeechFadeStartVolume = 1.0f;
  float m_fMusicFadeStart = 0.0f;
  float m_fMusicFadeDuration = 0.0f;
  float m_fSpeechFadeStart = 0.0f;
  float m_fSpeechFadeDuration = 0.0f;
  std::string m_SpeechName;
  bool m_bArtworksRunning = false;
  std::unique_ptr<LevelContent> m_Description;
};
