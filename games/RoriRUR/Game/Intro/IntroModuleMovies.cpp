// The intro's movie steps: playing a movie with its on-end and on-skip
// actions, the logo, the intro and attract movies, the looping press-start
// screen, skipping by key or button, and the hand-over to the menu.

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Debug/DeveloperOptions.h"
#include "games/RoriRUR/Game/Game/Game.h"
#include "games/RoriRUR/Game/Object/GameObject.h"
#include "games/RoriRUR/Game/Game/GameWithMenu.h"
#include "games/RoriRUR/Game/Intro/IntroGameLink.h"
#include "games/RoriRUR/Game/Intro/IntroModule.h"
#include "games/RoriRUR/Game/Sound/SoundSystem.h"
#include "platform/engine/ui/presentation_services.h"
#include "platform/engine/ui/ui_element.h"
#include "games/RoriRUR/Game/Intro/IntroMovieWindow.h"
#include "games/RoriRUR/Game/Intro/IntroTextWindow.h"
#include "platform/filesystem/fs.h"

namespace {

constexpr const char* kIntroClickSound = "click.wav";
constexpr int kIntroClickSoundGroup = 3;
constexpr int kIntroPadCount = 4;
constexpr int kIntroInvitationStartAction = 10;

// Null when no game is current and also when the current game does not implement the interface, so
// callers test the result.
IIntroGameSide* IntroGameSide() { return dynamic_cast<IIntroGameSide*>(g_pCurrentGame); }

bool IntroMovieExists(const char* file) { return file && *file && fs::exists(file); }

}  // namespace

// Stores the step's end and skip actions, then starts the film. A film that plays once ends
// through the window's callback; a loop ends through a timer instead, so the press-start screen
// with loopDuration 60 reaches MovieFinished after 60 seconds. Both ways, MovieFinished then runs
// the end action.
void IntroModule::PlayMovie(const IntroMoviePlay& play) {
  // Without the window the movie cannot show either; both go on at once.
  if (!IntroMovieExists(play.file) || !movieWindow) {
    // A loop that cannot play takes its skip action: for the press-start screen that is the fade
    // to the menu rather than the attract movie.
    PostAtFrameEnd(play.loop ? play.onSkip : play.onEnd);
    return;
  }
  onMovieEnd = play.onEnd;
  onMovieSkip = play.onSkip;
  moviePlaying = true;
  movieWindow->StopAVI();
  movieWindow->Show();
  ShowLogos(play.loop);
  ShowPressStart(play.loop);
  // MovieFinished cuts the delayed sound only when this flag is set, so a film that ends by itself
  // lets that sound play out.
  skipByClick = false;
  bool started = false;
  if (play.loop) {
    started = movieWindow->PlayMovie(play.file, CRTTIVoidFunctor(), true, false, play.windowFlag);
    CallMethodIn(&g_IntroMovieFinishedMethod, play.loopDuration);
  } else {
    started = movieWindow->PlayMovie(play.file, Functor(g_IntroMovieFinishedMethod), false, false, play.windowFlag);
  }
  if (!started) {
    moviePlaying = false;
    // The loop's timer was armed before the result was known. Left running, it would still enter
    // MovieFinished, whose first lines end the sequence and the texts even when no movie plays.
    DisableCallMethod(&g_IntroMovieFinishedMethod);
    PostAtFrameEnd(play.loop ? play.onSkip : play.onEnd);
    return;
  }
  if (play.delayedSound && *play.delayedSound) {
    delayedSoundName = play.delayedSound;
    CallMethodIn(&g_IntroDelayedIntroSoundMethod, play.delayedSoundTime);
  }
  if (play.sound && *play.sound) {
    const int sound = PlaySound2D(play.sound, false, 1.0f, 0.0f, 0.0f, 0);
    // The old sound stops only after the new one has started; a start that returns 0 leaves the
    // old sound and its handle as they were.
    if (sound) {
      EndMovieSound();
      movieSound = sound;
    }
  }
  if (play.startTexts) StartTexts();
}

// Runs from the timer that PlayMovie arms. The handle is kept so that MovieFinished can stop the
// sound when a skip ends the movie.
void IntroModule::DelayedIntroSound() {
  if (delayedSoundName.empty()) return;
  delayedSound = PlaySound2D(delayedSoundName.c_str(), false, 1.0f, 0.0f, 0.0f, 0);
}

// The handle is zeroed even if the sound has already run out, so a second call does nothing and
// SetMovieVolume leaves it alone.
void IntroModule::EndMovieSound() {
  if (movieSound && IsWavePlaying(movieSound)) StopWave(movieSound);
  movieSound = 0;
}

void IntroModule::SetMovieVolume(float volume) {
  if (movieWindow) movieWindow->Player().SetVolume(volume);
  if (movieSound) SetWaveVolume(movieSound, volume);
}

// Stops the film without running its end action, unlike MovieFinished. FinishToMenu needs this, or
// leaving for the menu would start the next step.
void IntroModule::StopMovie() {
  if (movieWindow) movieWindow->StopAVI();
  moviePlaying = false;
}

// The common end of a step, reached from the film's callback, the loop timer and a skip. The calls
// pending for the step are cancelled first, so no late text or sound falls into the next one.
void IntroModule::MovieFinished() {
  engine::NonInteractiveSequenceEnd();
  EndTexts();
  for (const CRTTIVoidMethod* method : {&g_IntroHideTextMethod, &g_IntroNextTextMethod,
                                        &g_IntroDelayedIntroSoundMethod, &g_IntroMovieFinishedMethod}) {
    DisableCallMethod(method);
  }
  // A second arrival for the same step stops here, so its end action is not run again.
  if (!moviePlaying || !movieWindow) return;
  movieWindow->StopAVI();
  if (skipByClick && delayedSound && IsWavePlaying(delayedSound)) StopWave(delayedSound);
  // Cleared, and the window hidden, before the end action: that action can lead to the next
  // PlayMovie, which sets the flag and shows the window again.
  moviePlaying = false;
  movieWindow->Hide();
  engine::NotifyPresentationService("MovieEnd");
  RunAction(onMovieEnd);
}

void IntroModule::HandleSkipInput() {
  if (textWindow && textWindow->IsShown()) {
    textWindow->StartHideText();
  } else if (moviePlaying) {
    skipByClick = true;
    MovieFinished();
  }
  bool logo = false;
  {
    // The flag is shared with the start-up thread, so it is read under the lock. The lock is given
    // back before any action runs, because the logo's action reaches EndLogo, which takes the same
    // non-recursive mutex.
    std::lock_guard<std::mutex> lock(FlagLock());
    logo = logoPlaying;
  }
  if (logo) {
    RunAction(onMovieSkip);
    return;
  }
  SoundPlaySound2D(this, kIntroClickSound, false, 1.0f, kIntroClickSoundGroup, 0);
  PostAtFrameEnd(onMovieSkip);
}

// Acts on the release, so a press and its release count as one skip.
void IntroModule::OnSkipKey(bool pressed) {
  if (!pressed) HandleSkipInput();
}

bool IntroModule::OnInputKey(int key, bool pressed) {
  (void)key;
  OnSkipKey(pressed);
  return true;
}

bool IntroModule::OnInputMouseButton(int button, bool pressed) {
  (void)button;
  OnSkipKey(pressed);
  return true;
}

bool IntroModule::OnInputJoyButton(int pad, int code, bool pressed) {
  (void)pad, (void)code;
  OnSkipKey(pressed);
  return true;
}

void IntroModule::EIABarsRegisterInput() {
  RegisterKeyRequest();
  RegisterJoyButtonRequest();
  RegisterMouseButtonRequest();
}

// Undoes the three requests of EIABarsRegisterInput; a kind of input added there needs its
// counterpart here.
void IntroModule::UnregisterInputs() {
  UnregisterKeyRequest();
  UnregisterJoyButtonRequest();
  UnregisterMouseButtonRequest();
}

void IntroModule::ShowLogoMovie() {
  // Start-up waits for the logo on the main thread, where nothing would run
  // a frame-end call: a logo that cannot play ends here and now.
  if (!movieWindow || !IntroMovieExists(g_IntroMovieNames.logoMovie.c_str())) {
    OnMovieQUENEnd();
    return;
  }
  // Requested before the movie starts, so a thread in WaitForLogoEnd already has something to wait
  // for when the film begins.
  movieLock.Request();
  engine::NonInteractiveSequenceBegin();
  IntroMoviePlay play;
  play.file = g_IntroMovieNames.logoMovie.c_str();
  play.onEnd = play.onSkip = Functor(g_IntroOnMovieQUENEndMethod);
  {
    std::lock_guard<std::mutex> lock(FlagLock());
    // Set before PlayMovie: set afterwards, it could overwrite the false that EndLogo writes when
    // the logo ends.
    logoPlaying = true;
  }
  logoStartTimeMs = static_cast<uint32_t>(GetTime() * 1000.0);
  PlayMovie(play);
}

// The loading screen goes up before EndLogo changes the flags, so a thread that sees the logo as
// ended does not get ahead of that screen.
void IntroModule::OnMovieQUENEnd() {
  OnESRBNoticeEnd();
  EndLogo();
}

// Both flags change under one lock, so a reader holding it never sees the logo as ended and
// playing at once.
void IntroModule::EndLogo() {
  std::lock_guard<std::mutex> lock(FlagLock());
  logoEnded = true;
  logoPlaying = false;
}

void IntroModule::StartIntro() {
  RemoveLoadingScreen();
  if (g_DeveloperOptions.NoLogos) {
    // FinishToMenu assigns pads and the active user only for a user of 0 or more, and the field
    // starts at -1.
    controllingUser = 0;
    FinishToMenu(false);
    return;
  }
  EIABarsRegisterInput();
  engine::NotifyPresentationService("IntroStart");
  movieLock.Drop();
  TimerStart();
  LayoutPressStartTexts();
  ShowPressStart(false);
  // The display thread has stopped: from here the engine's frames move the module.
  RegisterFrameHandler(1);
  ShowMovieIntro();
}

void IntroModule::ShowMovieIntro() {
  engine::NonInteractiveSequenceBegin();
  IntroMoviePlay play;
  play.file = g_IntroMovieNames.introMovie.c_str();
  play.startTexts = true;
  play.onEnd = play.onSkip = Functor(g_IntroOnMovieIntroEndMethod);
  PlayMovie(play);
}

// Posted rather than called, so the looping screen starts at the frame's end, when MovieFinished
// is done with the old movie.
void IntroModule::OnMovieIntroEnd() { PostAtFrameEnd(Functor(g_IntroShowLoopedInitialSequenceMethod)); }

void IntroModule::ShowSecondAttractMovie() {
  IntroMoviePlay play;
  play.file = g_IntroMovieNames.secondAttractMovie.c_str();
  play.onEnd = play.onSkip = Functor(g_IntroOnAtrractMovieEndMethod);
  PlayMovie(play);
}

// The press-start screen. It can be entered again after other movies, so the elements' animations
// are rewound and the controlling user is forgotten each time.
void IntroModule::ShowLoopedInitialSequence() {
  ShowPressStart(true);
  for (IUIElement* element : {static_cast<IUIElement*>(initialText), static_cast<IUIElement*>(pressStartImage),
                              static_cast<IUIElement*>(pressStartBackground),
                              static_cast<IUIElement*>(pressStartText)}) {
    if (element) element->JumpToNamedFrame(engine::ui::GetNFIdByName("anim_start"), 0.0);
  }
  controllingUser = -1;
  ShowLogos(false);
  IntroMoviePlay play;
  play.file = g_IntroMovieNames.initialScreenMovie.c_str();
  play.onEnd = Functor(g_IntroOnInitialSequenceTimePassedMethod);
  play.onSkip = Functor(g_IntroOnInitialSequenceBreakMethod);
  play.loop = true;
  play.loopDuration = kInitialSequenceSeconds;
  PlayMovie(play);
  // Without the file PlayMovie has already posted the skip action, which leads to the menu with no
  // key pressed. User 0 stands in, so FinishToMenu still assigns a pad.
  if (!IntroMovieExists(play.file)) controllingUser = 0;
}

void IntroModule::OnInitialSequenceTimePassed() {
  EndMovieSound();
  // MovieFinished has just ended the sequence, so the attract movie needs a new one.
  engine::NonInteractiveSequenceBegin();
  ShowSecondAttractMovie();
}

// Cancelling the pending call first means that a second press restarts the wait instead of
// queueing a second hand-over. The wait matches the fade: alpha falls from 1 to 0 at 10/3 per
// second, which takes 0.3 seconds.
void IntroModule::OnInitialSequenceBreak() {
  DisableCallMethod(&g_IntroGoToMenuAfterFadeOutMethod);
  BeginFadeToMenu();
  CallMethodIn(&g_IntroGoToMenuAfterFadeOutMethod, kFadeToMenuSeconds);
  ShowPressStart(false);
}

void IntroModule::BeginFadeToMenu() {
  std::lock_guard<std::mutex> lock(FlagLock());
  movieAlpha = 1.0f;
  movieTargetAlpha = 0.0f;
}

void IntroModule::GoToMenuAfterFadeOut() { FinishToMenu(false); }

void IntroModule::GoToMenuOnInvite() { FinishToMenu(true); }

// Reached both from FinishToMenu and from the menu through EndIntro; the flag lets only the first
// call act.
void IntroModule::LeaveIntroDisplayState() {
  if (displayStateLeft) return;
  displayStateLeft = true;
  engine::SetPresentationDisplayValue(2, engine::GetPresentationDisplayValue(0));
  engine::SetPresentationDisplayValue(3, engine::GetPresentationDisplayValue(1));
  engine::NotifyPresentationService("IntroDisplayLeft");
  Deactivate();
}

void IntroModule::FinishToMenu(bool forInvitation) {
  IIntroGameSide* side = IntroGameSide();
  if (controllingUser >= 0) {
    const int invited = side ? side->GetPendingInvitationUser() : -1;
    if (invited >= 0) SetInvitationUser(invited);
    // Only the pad with the user's own number is switched on: for user 2, pads 0, 1 and 3 get
    // false.
    for (int pad = 0; pad < kIntroPadCount; ++pad) engine::SetPadController(pad, pad == controllingUser);
    engine::SetActiveUser(controllingUser);
    if (side) side->StoreControllingUser(controllingUser);
  }
  LeaveIntroDisplayState();
  EndTexts();
  StopMovie();
  UnregisterInputs();
  // The deletion is posted because the rest of this method still runs on the module.
  PostAtFrameEnd(Functor(g_GameObjectDeleteMethod));
  auto* game = dynamic_cast<GameWithMenu*>(g_pCurrentGame);
  if (forInvitation) {
    // Set before ActivateMenu, so the request is in place while the menu starts.
    g_iMainMenuStartActionRequest = kIntroInvitationStartAction;
    if (game) game->ActivateMenu();
  } else if (game) {
    // Posted by the game's script method when it has one; after this
    // module's deletion either way.
    const CRTTIVoidMethod* activate = game->GetRTTI()->FindMethod("ActivateMenu");
    if (activate) {
      PostAtFrameEnd(CRTTIVoidFunctor(game, activate));
    } else {
      game->ActivateMenu();
    }
  }
  g_bIntroStartScreenDone = true;
  if (side) side->RefreshRichPresence();
}
