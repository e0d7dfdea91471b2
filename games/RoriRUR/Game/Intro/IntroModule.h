#pragma once
// The start-up sequence: the publisher's logo movie, a loading screen while
// the menus load, the intro movie with timed texts and the press-start screen
// with its looping background movie and attract movie; a key or button hands
// over to the menu and the module deletes itself.
//
// Two threads meet here. While the display switch shows the module, the
// engine updates it on a display thread (module_display.h) and the main
// thread waits in the game's start-up for the logo to end (IIntroLogoGate).

#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "foundation/ScriptCache.h"
#include "foundation/qrv_string.h"
#include "foundation/qrv_vector.h"
#include "games/RoriRUR/Game/Game/FrontEndModules.h"
#include "games/RoriRUR/Game/Intro/IntroLogoGate.h"
#include "games/RoriRUR/Game/Levels/Level.h"
#include "platform/engine/level/module_display.h"
#include "platform/engine/core/scheduler.h"

class IUIElement;
class IUIImage;
class IUIText;
class IntroMovieWindow;
class IntroTextWindow;

// Movie and texture names of the start-up, one set per process. The layout
// step picks the names that fit the screen.
struct IntroMovieNames {
  qrv::string logoMovie = "Quorvane_720p.wmv";
  qrv::string introMovie = "Data/menu/movies/attract.wmv";
  qrv::string secondAttractMovie = "Data/Menu/Movies/attract.wmv";
  qrv::string initialScreenMovie = "Initial_BG.wmv";
  qrv::string initialLogoTexture = "KelvoLogo";
  qrv::string textureDefinitions = "Data/Menu/TextureDefs/MoviesTextureDef.def";
  qrv::string pressStartFont = "MenuTextVerySmall";
};
extern IntroMovieNames g_IntroMovieNames;

// What one movie step plays.
struct IntroMoviePlay {
  const char* file = "";
  const char* sound = "";
  const char* delayedSound = "";
  float delayedSoundTime = 0.0f;
  bool startTexts = false;
  CRTTIVoidFunctor onEnd;
  CRTTIVoidFunctor onSkip;
  bool loop = false;
  float loopDuration = 0.0f;
  bool windowFlag = false;
};

// The movie lock: held by the updating thread from the first update after the
// logo is asked for until the first update after it ended. Not a mutex: the
// start-up thread only waits for it to come free.
class IntroMovieLock {
 public:
  void Request();
  // In a frame update: a pending request takes the lock.
  void TakeIfRequested();
  void Release();
  // Returns once no request is pending and the lock is free.
  void WaitUntilFree();
  // The lock is dropped (what StartIntro does): nobody waits any longer.
  void Drop();
  bool IsHeld() const;

 private:
  mutable std::mutex mutex_;
  std::condition_variable freed_;
  bool requested_ = false;
  bool held_ = false;
};

class IntroModule : public Level, public IIntroLogoGate, public IIntroEnd, public IDisplayUpdatedModule {
 public:
  static constexpr int kClassId = 139287;
  // Fade rates of the movie window's alpha, per second.
  static constexpr float kFadeDownRate = 10.0f / 3.0f;
  static constexpr float kFadeUpRate = 0.5f;
  static constexpr uint32_t kLogoNoticeAfterMs = 6500;
  static constexpr float kInitialSequenceSeconds = 60.0f;
  static constexpr float kFadeToMenuSeconds = 0.3f;
  static CRTTIGameScript<IntroModule> s_RTTI;

  IntroModule();
  ~IntroModule() override;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  // Operations the module adds, in slot order.
  virtual void Layout();
  virtual void StopMovie();
  virtual void LayoutPressStartTexts();
  virtual void StartIntro();
  virtual void Start();
  virtual void SetMovieVolume(float volume);
  virtual void HandleSkipInput();
  virtual void PlayMovie(const IntroMoviePlay& play);
  virtual void DelayedIntroSound();
  virtual void MovieFinished();
  virtual void EndMovieSound();
  virtual void FinishToMenu(bool forInvitation);
  virtual void GoToMenuOnInvite();
  virtual void GoToMenuAfterFadeOut();
  virtual void ShowLogoMovie();
  virtual void OnMovieQUENEnd();
  virtual void EnableInputs();
  virtual void EndLogo();
  virtual void OnESRBNoticeEnd();
  virtual void ShowMovieIntro();
  virtual void OnMovieIntroEnd();
  virtual void ShowSecondAttractMovie();
  virtual void ShowLoopedInitialSequence();
  virtual void OnInitialSequenceTimePassed();
  virtual void OnInitialSequenceBreak();
  virtual void BeginFadeToMenu();
  virtual void ShowLogos(bool show);
  virtual void LeaveIntroDisplayState();
  virtual void LayoutIntroText();
  virtual void StartTexts();
  virtual void NextText();
  virtual void HideText();
  virtual void EndTexts();
  virtual void SetInvitationUser(int user) { (void)user; }
  virtual void EIABarsRegisterInput();
  virtual void GetResourcesUsed(qrv::vector<qrv::string>& out) const;

  // The loading info text takes the game's text at once (empty clears it).
  void SetLoadingInfoText(const char* text);
  void SetControllingUser(int user) { controllingUser = user; }
  int GetControllingUser() const { return controllingUser; }

  // IIntroLogoGate.
  std::mutex& FlagLock() override { return flagLock; }
  void BeginKeyWaitLocked() override;
  bool IsLogoPlayingLocked() const override { return logoPlaying; }
  void RequestSkipLocked() override { skipRequested = true; }
  void WaitForLogoEnd() override { movieLock.WaitUntilFree(); }
  void ContinueAfterStartUp() override { StartIntro(); }
  // IIntroEnd: the menu's notice that it takes over.
  void EndIntro() override { LeaveIntroDisplayState(); }
  // IDisplayUpdatedModule: the display thread's frame.
  void OnDisplayUpdate(double step) override;

  // The intro's own pack and screen in place of the level's start UI.
  void InitUI() override;

  // GameObject part.
  void OnCreate() override;
  void OnCreateEditor() override { OnCreate(); }
  void OnDestroy() override;
  void OnFrame() override;
  bool OnInputKey(int key, bool pressed) override;
  bool OnInputMouseButton(int button, bool pressed) override;
  bool OnInputJoyButton(int pad, int code, bool pressed) override;

  // Read by tests and by the game.
  IntroMovieWindow* GetMovieWindow() const { return movieWindow; }
  IntroTextWindow* GetTextWindow() const { return textWindow; }
  IUIElement* GetElement(const char* name) const;
  bool IsMoviePlaying() const { return moviePlaying; }
  float GetMovieAlpha() const { return movieAlpha; }
  float GetMovieTargetAlpha() const { return movieTargetAlpha; }
  bool AreInputsEnabled() const { return inputsEnabled; }
  bool IsLogoEnded() const { return logoEnded; }
  bool IsMovieLockHeld() const { return movieLock.IsHeld(); }
  int GetIntroScreen() const { return introScreen; }
  float GetMovieHeight() const { return movieHeight; }

 protected:
  // Screen size as 32-bit floats, the way the layout compares ratios.
  void GetScreenSize(float& width, float& height) const;
  CRTTIVoidFunctor Functor(const CRTTIVoidMethod& method);
  void PostAtFrameEnd(const CRTTIVoidFunctor& action);
  void RunAction(const CRTTIVoidFunctor& action);

  IntroMovieWindow* movieWindow = nullptr;
  IntroTextWindow* textWindow = nullptr;
  IUIImage* initialLogo = nullptr;
  IUIImage* backgroundLogo = nullptr;
  IUIImage* logoBack = nullptr;
  IUIImage* pressStartImage = nullptr;
  IUIImage* pressStartBackground = nullptr;
  IUIText* pressStartText = nullptr;
  IUIText* initialText = nullptr;
  IUIText* introText = nullptr;
  IUIImage* loadingBackground = nullptr;
  IUIImage* loadingWheel = nullptr;
  IUIText* loadingInfo = nullptr;
  IUIImage* ratingImage = nullptr;
  qrv::string delayedSoundName;
  float movieAlpha = 1.0f;
  float movieTargetAlpha = 1.0f;
  float lastFadeTime = 0.0f;
  float fadeElapsed = 0.0f;
  bool moviePlaying = false;
  bool skipRequested = false;
  bool inputsEnabled = false;
  bool skipByClick = true;
  int movieSound = 0;
  int delayedSound = 0;
  int controllingUser = -1;
  CRTTIVoidFunctor onMovieEnd;
  CRTTIVoidFunctor onMovieSkip;
  bool logoEnded = false;
  bool logoPlaying = false;
  uint32_t logoStartTimeMs = 0;
  int introScreen = -1;
  int uiPack = -1;
  qrv::string textFont = "TextFont";
  float textScale = 1.0f;
  float textLineY = 400.0f;
  ScriptRef textScript;
  ScriptRef firstText;
  ScriptRef currentText;
  bool loadingBackgroundLoaded = false;
  bool loadingWheelLoaded = false;
  float movieHeight = 0.0f;
  bool displayStateLeft = false;

 private:
  void FindElements();
  void LayoutPressStartElements(float width);
  void FrameUpdateLocked(float delta);
  void UpdateMovieWindow(double extraSeconds);
  void ShowLoadingScreen();
  void RemoveLoadingScreen();
  void ShowPressStart(bool show);
  void UnregisterInputs();
  void OnSkipKey(bool pressed);

  std::mutex flagLock;
  IntroMovieLock movieLock;
};

// Script methods of the module, in registration order.
extern const CRTTIVoidMethod g_IntroStartIntroMethod;
extern const CRTTIVoidMethod g_IntroDelayedIntroSoundMethod;
extern const CRTTIVoidMethod g_IntroHideTextMethod;
extern const CRTTIVoidMethod g_IntroNextTextMethod;
extern const CRTTIVoidMethod g_IntroMovieFinishedMethod;
extern const CRTTIVoidMethod g_IntroOnMovieIntroEndMethod;
extern const CRTTIVoidMethod g_IntroOnMovieQUENEndMethod;
extern const CRTTIVoidMethod g_IntroOnESRBNoticeEndMethod;
extern const CRTTIVoidMethod g_IntroOnInitialSequenceTimePassedMethod;
extern const CRTTIVoidMethod g_IntroOnInitialSequenceBreakMethod;
extern const CRTTIVoidMethod g_IntroOnAtrractMovieEndMethod;
extern const CRTTIVoidMethod g_IntroShowLoopedInitialSequenceMethod;
extern const CRTTIVoidMethod g_IntroGoToMenuAfterFadeOutMethod;
extern const CRTTIVoidMethod g_IntroGoToMenuOnInviteMethod;
extern const CRTTIVoidMethod g_IntroEIABarsRegisterInputMethod;
extern const CRTTIVoidMethod g_IntroShowMovieIntroMethod;
extern const CRTTIVoidMethod g_IntroEnableInputsMethod;
