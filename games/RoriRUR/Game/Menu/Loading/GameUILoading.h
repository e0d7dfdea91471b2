#pragma once
// The menu screen between the menus and a level: shown with the level's
// description while the level loads behind it, it shows the load's progress,
// plays the briefing speech and music, waits for the player when the level
// wants it and fades the picture into the running level. A modal dialog
// opened on the way holds each step until it closes.

#include <array>
#include <cstdint>
#include <string>

#include "games/RoriRUR/Game/Levels/LevelLoadInterfaces.h"
#include "games/RoriRUR/Game/Menu/Loading/BackgroundLoadingScreen.h"
#include "games/RoriRUR/Game/Menu/Screens/UIMainMenuScreen.h"
#include "platform/engine/core/scheduler.h"

class BackgroundLoadingModule;
class IUIImageAdvancedTexture;
class IUIText;
class UIProgressBar;

class GameUILoading : public UIMainMenuScreen, public ISpeechStarterScreen, public ILevelLoadingScreen {
 public:
  static constexpr int kClassId = 0x2201A;
  static CRTTIGameScript<GameUILoading> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  // Steps held while a modal dialog is open, one bit each.
  enum EPending : uint8_t {
    kPendingPauseLevelForStart = 1 << 0,
    kPendingLevelLoaded = 1 << 1,
    kPendingEndingHint = 1 << 2,
    kPendingWaitForInput = 1 << 3,
    kPendingMissionFade = 1 << 4,
    kPendingInitMissionFade = 1 << 5,
  };
  static constexpr int kBarCount = 3;
  static constexpr float kMusicFadeSeconds = 0.2f;
  static constexpr float kDialogFadeSeconds = 0.2f;
  static constexpr float kLevelFadeInSeconds = 2.0f;
  static constexpr float kNetCheckSeconds = 0.02f;
  static constexpr float kAutoContinueSeconds = 1.0f;

  // Engine and base operations.
  void OnInit() override;
  using UIMainMenuScreen::Show;
  void Show(void* data) override;
  void HideScreen(bool immediate) override;
  void OnFrame() override;
  void OnLoadingProgress(float fraction) override;
  bool OnKeyPressed(int key, wchar_t character) override;
  using UIMainMenuScreen::OnInputMouseButton;
  bool OnInputMouseButton(int button, bool pressed, float x, float y) override;
  void OnPadAccept() override;
  void OnYesNoDialogShown(MenuYesNoDialog* dialog) override;
  void OnYesNoDialogNo(int typeCode, MenuYesNoDialog* dialog) override;
  void ShowLoadingSaveError(bool show) override;
  bool UseDialogSpecialBackground() const override { return true; }

  // Own operations; the quoted ones are script methods.
  virtual void PrepareFromLevel(void* data);
  virtual void LoadLevelAfterFade();  // "LoadLevelAfterFade"
  virtual void HideLoadingElements();
  virtual void ShowProgressBar();
  virtual void HideProgressBar();
  virtual UIProgressBar* FindProgressBar(const char* name);
  virtual void FindProgressBars();
  virtual void StopLoadingSounds();
  virtual void PauseLevelForStart();
  virtual void OnLevelLoaded();
  virtual void CheckIsNetGameOn();          // "CheckIsNetGameOn"
  virtual void WaitForUserInput();
  virtual void ShowProperEndingHintText();  // "ShowProperEndingHintText"
  virtual void OnUserInput();               // "OnUserInput"
  virtual void SpeechFinished();            // "SpeechFinished"
  virtual void StartMissionFade();
  virtual void InitStartMissionFade();      // "InitStartMissionFade"
  virtual void ForceInitStartMission();     // "ForceInitStartMission"
  virtual void FinishLoading();
  virtual void RunPendingActions();

  // ISpeechStarterScreen.
  void StartSpeech() override;
  void ShowKeyHint(const std::wstring& text);
  void StartMusicFade();
  void FadeMusicUpdate();    // "FadeMusicUpdate"
  void FadeMusicFinished();  // "FadeMusicFinished"

  // ILevelLoadingScreen: the level-loading road's calls.
  void OnLevelLoadFailed(bool restoreFailed) override;
  void EndFadeOut() override { OnLevelLoaded(); }
  void ContinueAfterLoad() override;
  void OnLoadingEnded() override;
  void ScheduleContinuation() override;

  uint8_t GetPending() const { return m_nPending; }
  bool IsWaitingForInput() const { return m_bWaitingForInput; }
  bool IsWaitingForNetGame() const { return m_bWaitingForNetGame; }
  UIProgressBar* GetProgressBar() const { return m_pProgressBar; }
  IUIText* GetKeyHint() const { return m_pKeyHint; }
  int GetSpeechHandle() const { return m_hSpeech; }
  int GetMusicHandle() const { return m_hMusic; }
  void SetFadeDuration(float seconds) { m_fFadeDuration = seconds; }
  const CRTTIVoidFunctor& GetDeferredCall() const { return m_DeferredCall; }

 protected:
  static BackgroundLoadingModule* LoadingModule();
  static BackgroundLoadingScreen* LoadingModuleScreen();
  static int SecondInputPreset();
  static int FirstInputPreset();
  void HidePauseScreenAnyThread();
  bool NeedsNoKeyPress() const;
  static bool IsCaptureRun();
  void FadeWindowOutThenInit();
  void CallAtFrameEnd(const CRTTIVoidMethod& method);

  std::array<UIProgressBar*, kBarCount> m_pProgressBars{};
  UIProgressBar* m_pProgressBar = nullptr;
  std::array<IUIText*, kBarCount> m_pKeyHints{};
  IUIText* m_pKeyHint = nullptr;
  IUIImageAdvancedTexture* m_pBackFakeImage = nullptr;
  bool m_bWaitingForNetGame = false;
  int m_hSpeech = 0;
  int m_hMusic = 0;
  float m_fSpeechStartVolume = 1.0f;
  float m_fMusicStartVolume = 1.0f;
  float m_fFadeStartTime = 0.0f;
  float m_fFadeDuration = 0.0f;
  bool m_bNetLevel = false;
  bool m_bInputConverterWasOn = false;
  bool m_bWaitingForInput = false;
  std::string m_sSpeechWave;
  uint8_t m_nPending = 0;
  CRTTIVoidFunctor m_DeferredCall;
  bool m_bDeferredCallAllowed = false;
  // The level-list flags of the shown description.
  uint8_t m_nLevelFlags2 = 0;
  std::wstring m_sMenuLoading, m_sMissionStartKeyHint, m_sPleaseWait, m_sXMissionStartKeyHint, m_sStartGlyph,
      m_sSelectGlyph;
};
