// The intro module's registration, creation, layout and the frame update it
// shares with the display thread.

#include "games/RoriRUR/Game/Intro/IntroModule.h"

#include <algorithm>

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Debug/DeveloperOptions.h"
#include "games/RoriRUR/Game/Game/Game.h"
#include "games/RoriRUR/Game/Intro/IntroGameLink.h"
#include "platform/engine/media/game_requests.h"
#include "platform/engine/core/gs_object.h"
#include "platform/engine/ui/presentation_services.h"
#include "platform/engine/ui/ui_element.h"
#include "games/RoriRUR/Game/Intro/IntroMovieWindow.h"
#include "games/RoriRUR/Game/Intro/IntroTextWindow.h"

// Builds the intro screen and then drives the logo movie update by update. OnCreate loads the UI,
// caches the elements and runs Layout, which picks movie files by screen shape; Start begins the
// logo unless logos are switched off. OnFrame and OnDisplayUpdate share FrameUpdateLocked, which
// needs flagLock held because start-up sets the key-wait and skip flags from another thread. The
// movie lock goes from requested to held on one update and is freed on the update after the logo
// ends, which lets start-up go on.
CRTTIGameScript<IntroModule> IntroModule::s_RTTI("IntroModule", IntroModule::kClassId, &NoRTTIFields,
                                                 &Level::s_RTTI, ILevel::GetNativeClass());
// Each of these objects ties a name to a member function. Functor pairs one with this module, and
// the result can be queued by PostAtFrameEnd or run by RunAction.
const CRTTIVoidMethod g_IntroStartIntroMethod(&IntroModule::s_RTTI, "StartIntro",
                                              &ScriptMethod<IntroModule, &IntroModule::StartIntro>);
const CRTTIVoidMethod g_IntroDelayedIntroSoundMethod(&IntroModule::s_RTTI, "DelayedIntroSound",
                                                     &ScriptMethod<IntroModule, &IntroModule::DelayedIntroSound>);
const CRTTIVoidMethod g_IntroHideTextMethod(&IntroModule::s_RTTI, "HideText",
                                            &ScriptMethod<IntroModule, &IntroModule::HideText>);
const CRTTIVoidMethod g_IntroNextTextMethod(&IntroModule::s_RTTI, "NextText",
                                            &ScriptMethod<IntroModule, &IntroModule::NextText>);
const CRTTIVoidMethod g_IntroMovieFinishedMethod(&IntroModule::s_RTTI, "MovieFinished",
                                                 &ScriptMethod<IntroModule, &IntroModule::MovieFinished>);
const CRTTIVoidMethod g_IntroOnMovieIntroEndMethod(&IntroModule::s_RTTI, "OnMovieIntroEnd",
                                                   &ScriptMethod<IntroModule, &IntroModule::OnMovieIntroEnd>);
const CRTTIVoidMethod g_IntroOnMovieQUENEndMethod(&IntroModule::s_RTTI, "OnMovieQUENEnd",
                                                  &ScriptMethod<IntroModule, &IntroModule::OnMovieQUENEnd>);
const CRTTIVoidMethod g_IntroOnESRBNoticeEndMethod(&IntroModule::s_RTTI, "OnESRBNoticeEnd",
                                                   &ScriptMethod<IntroModule, &IntroModule::OnESRBNoticeEnd>);
const CRTTIVoidMethod g_IntroOnInitialSequenceTimePassedMethod(
    &IntroModule::s_RTTI, "OnInitialSequenceTimePassed",
    &ScriptMethod<IntroModule, &IntroModule::OnInitialSequenceTimePassed>);
const CRTTIVoidMethod g_IntroOnInitialSequenceBreakMethod(
    &IntroModule::s_RTTI, "OnInitialSequenceBreak", &ScriptMethod<IntroModule, &IntroModule::OnInitialSequenceBreak>);
// The attract movie ends the way the intro movie does.
const CRTTIVoidMethod g_IntroOnAtrractMovieEndMethod(&IntroModule::s_RTTI, "OnAtrractMovieEnd",
                                                     &ScriptMethod<IntroModule, &IntroModule::OnMovieIntroEnd>);
const CRTTIVoidMethod g_IntroShowLoopedInitialSequenceMethod(
    &IntroModule::s_RTTI, "ShowLoopedInitialSequence",
    &ScriptMethod<IntroModule, &IntroModule::ShowLoopedInitialSequence>);
const CRTTIVoidMethod g_IntroGoToMenuAfterFadeOutMethod(&IntroModule::s_RTTI, "GoToMenuAfterFadeOut",
                                                        &ScriptMethod<IntroModule, &IntroModule::GoToMenuAfterFadeOut>);
const CRTTIVoidMethod g_IntroGoToMenuOnInviteMethod(&IntroModule::s_RTTI, "GoToMenuOnInvite",
                                                    &ScriptMethod<IntroModule, &IntroModule::GoToMenuOnInvite>);
const CRTTIVoidMethod g_IntroEIABarsRegisterInputMethod(&IntroModule::s_RTTI, "EIABarsRegisterInput",
                                                        &ScriptMethod<IntroModule, &IntroModule::EIABarsRegisterInput>);
const CRTTIVoidMethod g_IntroShowMovieIntroMethod(&IntroModule::s_RTTI, "ShowMovieIntro",
                                                  &ScriptMethod<IntroModule, &IntroModule::ShowMovieIntro>);
const CRTTIVoidMethod g_IntroEnableInputsMethod(&IntroModule::s_RTTI, "EnableInputs",
                                                &ScriptMethod<IntroModule, &IntroModule::EnableInputs>);

// Shared by the whole process. Layout overwrites the three movie names for the screen shapes it
// knows, while InitUI reads the texture definitions before Layout has run.
IntroMovieNames g_IntroMovieNames;
bool g_bIntroStartScreenDone = false;
int g_iMainMenuStartActionRequest = -1;

namespace {

constexpr const char* kIntroUIPackName = "Intro";
constexpr const char* kIntroScreenLayout = "data\\menu\\scr\\Intro.xui";
constexpr const char* kIntroFontStyles = "IntroFontStyles.scr";
constexpr const char* kIntroFonts = "IntroFonts.scr";
constexpr int kIntroTextAlignment = 289;
// The menu's look of small texts.
constexpr float kIntroMenuShadowOffset = 2.0f;
constexpr float kIntroMenuTextScale = 1.0f;
constexpr const char* kPressStartTextKey = "&X_PressStart_InitialScreen_$&";

// Gives null for a missing root, an unknown name or an element of another type. The cached
// pointers can therefore be null, and their users test them first.
template <typename T>
T* FindIntroElement(IUIElement* root, const char* name) {
  return root ? dynamic_cast<T*>(root->FindElement(name)) : nullptr;
}

void ShowIntroElement(IUIElement* element, bool show) {
  if (!element) return;
  if (show) {
    element->Show();
  } else {
    element->Hide();
  }
}

void MoveIntroElementTop(IUIElement* element) {
  if (element) element->MoveTop();
}

}  // namespace

// Only marks the wish for the lock; the updating thread takes it later. From this moment
// WaitUntilFree blocks, so a waiter can't slip through before the first update.
void IntroMovieLock::Request() {
  std::lock_guard<std::mutex> lock(mutex_);
  requested_ = true;
}

// Turns a request into a hold in one step under the mutex, so a waiter never sees both flags down
// in between. Without a request it changes nothing.
void IntroMovieLock::TakeIfRequested() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!requested_) return;
  requested_ = false;
  held_ = true;
}

// Clears the hold but leaves a newer request standing; a waiter woken then finds the request and
// sleeps on. The hold is a flag rather than a locked std::mutex, so a thread other than the taker
// may end it.
void IntroMovieLock::Release() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    held_ = false;
  }
  freed_.notify_all();
}

// Waits for both flags to be down and takes nothing itself. The predicate is tested before
// sleeping, so it returns at once when no lock was requested, and stray wake-ups do no harm.
void IntroMovieLock::WaitUntilFree() {
  std::unique_lock<std::mutex> lock(mutex_);
  freed_.wait(lock, [this] { return !requested_ && !held_; });
}

// Unlike Release, this also cancels a request that no update has taken yet, so a waiter can't be
// left depending on an update that will never come.
void IntroMovieLock::Drop() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    requested_ = false;
    held_ = false;
  }
  freed_.notify_all();
}

// Reports the hold alone: after Request and before the next update the answer is still false,
// although WaitUntilFree already blocks.
bool IntroMovieLock::IsHeld() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return held_;
}

IntroModule::IntroModule() = default;

IntroModule::~IntroModule() {
  // The display thread must be gone before any member is.
  engine::ModuleDisplay().Forget(this);
  // After Forget no display update will come to take or release the lock, so both flags are
  // cleared here.
  movieLock.Drop();
  textScript.Release();
}

IUIElement* IntroModule::GetElement(const char* name) const {
  IUIElement* root = GetUIScreen(introScreen);
  return root ? root->FindElement(name) : nullptr;
}

void IntroModule::GetScreenSize(float& width, float& height) const {
  width = static_cast<float>(g_pGame ? g_pGame->GetScreenWidth() : engine::GameRequests().screenWidth);
  height = static_cast<float>(g_pGame ? g_pGame->GetScreenHeight() : engine::GameRequests().screenHeight);
}

CRTTIVoidFunctor IntroModule::Functor(const CRTTIVoidMethod& method) { return CRTTIVoidFunctor(this, &method); }

// Uses the game's own frame-end queue when there is a game, else the engine's, so the action can
// be deferred even without a game object. Invalid actions are dropped.
void IntroModule::PostAtFrameEnd(const CRTTIVoidFunctor& action) {
  if (!action.IsValid()) return;
  if (g_pGame) {
    g_pGame->CallOnFrameEnd(action);
    return;
  }
  engine::FrameEndQueue().Post(action);
}

void IntroModule::RunAction(const CRTTIVoidFunctor& action) {
  if (action.IsValid()) action.Invoke();
}

// The order matters: the screen is registered with the pack's handle, so the pack comes first, and
// introScreen must be set before FindElements or GetElement can reach the root.
void IntroModule::InitUI() {
  InitUIManager();
  SetRenderFlag(true);
  ShowUIManager(true);
  uiPack = RegisterUIPack(kIntroUIPackName);
  LoadUIPack(uiPack);
  introScreen = RegisterUIScreen(kIntroScreenLayout, 0, uiPack, "", -1);
  LoadUIScreen(introScreen);
  ShowUIScreen(introScreen, nullptr);
  LoadUITextures(g_IntroMovieNames.textureDefinitions.c_str());
}

// Fonts are loaded before the screen whose texts use them, and the elements are looked up before
// anything is hidden or placed.
void IntroModule::OnCreate() {
  if (g_pGame) {
    g_pGame->LoadFontsStyleScript(kIntroFontStyles);
    g_pGame->LoadFontsScript(kIntroFonts, false);
  }
  InitUI();
  FindElements();
  // This hide doesn't last: Layout, called below, sizes the movie window and shows it again.
  ShowIntroElement(movieWindow, false);
  ShowIntroElement(textWindow, false);
  ShowIntroElement(introText, false);
  float width = 0.0f;
  float height = 0.0f;
  GetScreenSize(width, height);
  if (logoBack) {
    logoBack->SetSize(width, height);
    IUIElement* parent = logoBack->GetParent();
    // Centres a screen-sized backdrop on its parent, whatever the parent's size. With a 1280x720
    // parent and a 1920x1080 screen the offset is (-320, -180), so it sticks out equally on both
    // sides.
    const float parentWidth = parent ? parent->GetWidth() : width;
    const float parentHeight = parent ? parent->GetHeight() : height;
    logoBack->SetRelativePos((parentWidth - width) * 0.5f, (parentHeight - height) * 0.5f);
  }
  ShowLogos(false);
  Layout();
  ShowIntroElement(initialText, false);
  ShowIntroElement(pressStartImage, false);
  ShowIntroElement(pressStartBackground, false);
  ShowIntroElement(pressStartText, false);
}

void IntroModule::FindElements() {
  IUIElement* root = GetUIScreen(introScreen);
  movieWindow = FindIntroElement<IntroMovieWindow>(root, "IntroMovieWindow");
  textWindow = FindIntroElement<IntroTextWindow>(root, "IntroTextWindow");
  initialLogo = FindIntroElement<IUIImage>(root, "InitialLogo");
  backgroundLogo = FindIntroElement<IUIImage>(root, "BackgroundLogo");
  logoBack = FindIntroElement<IUIImage>(root, "InitialLogoBack");
  pressStartImage = FindIntroElement<IUIImage>(root, "KelvoStartTextImg");
  pressStartBackground = FindIntroElement<IUIImage>(root, "KelvoStartTextBackground");
  pressStartText = FindIntroElement<IUIText>(root, "KelvoStartText");
  initialText = FindIntroElement<IUIText>(root, "InitialText");
  introText = FindIntroElement<IUIText>(root, "IntroText");
  loadingBackground = FindIntroElement<IUIImage>(root, "I_BACKGROUND");
  loadingWheel = FindIntroElement<IUIImage>(root, "I_LOADING_WHEEL");
  loadingInfo = FindIntroElement<IUIText>(root, "T_LOADING_INFO");
  ratingImage = FindIntroElement<IUIImage>(root, "ESRB");
}

void IntroModule::Layout() {
  float width = 0.0f;
  float height = 0.0f;
  GetScreenSize(width, height);
  // A height of zero gives ratio 0, which matches no known shape and ends in the last branch
  // instead of dividing by zero.
  const float ratio = height > 0.0f ? width / height : 0.0f;
  movieHeight = height;
  // The exact comparison works for true 16:9 sizes, since 1280/720 and 16/9 round to the same
  // float. A near miss such as 1366x768 (about 1.779) goes to the last branch.
  if (ratio == 16.0f / 9.0f) {
    g_IntroMovieNames.logoMovie = "Quorvane_720p.wmv";
    g_IntroMovieNames.introMovie = "Data/Menu/Movies/attract.wmv";
    g_IntroMovieNames.secondAttractMovie = "Data/Menu/Movies/attract.wmv";
  } else if (ratio == 4.0f / 3.0f || ratio == 1.25f) {
    g_IntroMovieNames.logoMovie = "Quorvane_720p_4_3.wmv";
    g_IntroMovieNames.introMovie = "Data/Menu/Movies/attract_4_3.wmv";
    g_IntroMovieNames.secondAttractMovie = "Data/Menu/Movies/attract_4_3.wmv";
    // A 5:4 screen plays the 4:3 movie at full width with bars above and below: 1280x1024 gives a
    // height of 960 and a top offset of 32.
    if (ratio == 1.25f) movieHeight = 0.75f * width;
  } else {
    // Other shapes keep the movie names already set and get a 16:9 picture at full width. At
    // 1680x1050 the height is 945 and the top offset 52.5.
    movieHeight = 0.5625f * width;
  }
  if (movieWindow) {
    movieWindow->SetSize(width, movieHeight);
    movieWindow->SetPos(0.0f, (height - movieHeight) * 0.5f);
    movieWindow->Show();
    movieWindow->MoveTop();
  }
  if (initialLogo) {
    initialLogo->SetPos((width - initialLogo->GetWidth()) * 0.5f, (height - initialLogo->GetHeight()) * 0.5f);
    initialLogo->SetTexture(g_IntroMovieNames.initialLogoTexture.c_str());
  }
  if (logoBack) logoBack->SetTexture("logo_back");
  if (initialText) {
    initialText->SetSize(0.9f * width, 256.0f);
    // The 5 percent margin on each side matches the 90 percent width set above. On 1280x720 the
    // text is 1152 wide and starts at (64, 508).
    initialText->SetPos(0.05f * width, height * 0.5f + 148.0f);
    initialText->SetAlignment(kIntroTextAlignment);
    initialText->SetFont("MenuButtonFont");
    initialText->SetOutline(true);
    initialText->SetLineFactor(1.2f);
    initialText->SetText(kPressStartTextKey);
  }
  LayoutPressStartElements(width);
  ShowLogos(false);
  // Raised from back to front: each MoveTop puts its element over the earlier ones, so the
  // press-start text ends up highest and the movie window, raised before, lies beneath them all.
  // The casts give the list one element type.
  for (IUIElement* element : {static_cast<IUIElement*>(logoBack), static_cast<IUIElement*>(backgroundLogo),
                              static_cast<IUIElement*>(initialLogo), static_cast<IUIElement*>(initialText),
                              static_cast<IUIElement*>(pressStartImage),
                              static_cast<IUIElement*>(pressStartBackground),
                              static_cast<IUIElement*>(pressStartText)}) {
    MoveIntroElementTop(element);
  }
  LayoutIntroText();
  SpriteClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  SpriteClearScreen(true);
}

void IntroModule::LayoutPressStartElements(float width) {
  (void)width;
  if (pressStartBackground) pressStartBackground->SetTexture("press_start_button");
  if (!pressStartText) return;
  pressStartText->SetFont(g_IntroMovieNames.pressStartFont.c_str());
  pressStartText->SetShadow(kIntroMenuShadowOffset, kIntroMenuShadowOffset);
  pressStartText->SetTextScale(kIntroMenuTextScale);
  pressStartText->SetTextColor(vec4(1.0f, 1.0f, 1.0f, 1.0f));
  pressStartText->SetText(kPressStartTextKey);
}

// Restyles the press-start prompt without repeating the whole Layout, so movie names, visibility
// and stacking stay as they are.
void IntroModule::LayoutPressStartTexts() {
  float width = 0.0f;
  float height = 0.0f;
  GetScreenSize(width, height);
  if (initialText) {
    // Sits 100 units lower than Layout puts it: y is 608 instead of 508 on a 720-high screen.
    initialText->SetPos(0.05f * width, height * 0.5f + 248.0f);
    initialText->SetFont("NaviHintFont");
    initialText->SetAlignment(kIntroTextAlignment);
  }
  LayoutPressStartElements(width);
}

void IntroModule::ShowLogos(bool show) {
  ShowIntroElement(initialLogo, show);
  ShowIntroElement(backgroundLogo, show);
  ShowIntroElement(logoBack, show);
}

void IntroModule::ShowPressStart(bool show) {
  ShowIntroElement(initialText, show);
  ShowIntroElement(pressStartImage, show);
  ShowIntroElement(pressStartBackground, show);
  ShowIntroElement(pressStartText, show);
}

void IntroModule::Start() {
  // Done before the option check, so that with logos off no old request or hold can keep start-up
  // waiting.
  movieLock.Drop();
  if (g_DeveloperOptions.NoLogos) return;
  ShowLogoMovie();
}

// Takes flagLock itself, so it must not be called by a thread that already holds it; std::mutex
// can't be locked twice by one thread.
void IntroModule::EnableInputs() {
  std::lock_guard<std::mutex> lock(flagLock);
  inputsEnabled = true;
}

// Sets the flag directly instead of calling EnableInputs, which would try to lock the flagLock the
// caller already holds.
void IntroModule::BeginKeyWaitLocked() {
  RegisterJoyButtonRequest();
  inputsEnabled = true;
}

void IntroModule::FrameUpdateLocked(float delta) {
  const auto nowMs = static_cast<uint32_t>(GetTime() * 1000.0);
  // The notice goes out on every update while the logo plays, once keys are accepted and the delay
  // has passed, not just once.
  if (logoPlaying && inputsEnabled && nowMs - logoStartTimeMs > kLogoNoticeAfterMs) {
    engine::NotifyPresentationService("LogoPlaying");
  }
  // Taking comes before releasing. If the logo was requested and ended before any update ran, the
  // lock is taken and freed in this same pass; the other way round it would stay held with nothing
  // left to free it. Both steps precede the window check, so a missing window can't block
  // start-up.
  movieLock.TakeIfRequested();
  if (logoEnded) {
    movieLock.Release();
    logoEnded = false;
  }
  if (!movieWindow) return;
  // The step is clamped to the target, so a long frame can't overshoot: from 0.3 towards 0, a step
  // of 0.5 gives 0, not -0.2. The volume follows the picture only on the way down.
  if (movieAlpha > movieTargetAlpha) {
    movieAlpha = std::max(movieTargetAlpha, movieAlpha - kFadeDownRate * delta);
    SetMovieVolume(movieAlpha);
  } else if (movieAlpha < movieTargetAlpha) {
    movieAlpha = std::min(movieTargetAlpha, movieAlpha + kFadeUpRate * delta);
  }
  for (IUIImage* image : {static_cast<IUIImage*>(movieWindow), initialLogo}) {
    if (!image) continue;
    image->SetBackgroundAlpha(movieAlpha);
    image->SetAlpha(movieAlpha);
  }
  // Clearing logoPlaying makes this run once per logo, even though skipRequested stays set here.
  // The lock is freed only on the next update, after the movie has been stopped.
  if (skipRequested && logoPlaying) {
    logoEnded = true;
    movieWindow->StopAVI();
    logoPlaying = false;
  }
}

void IntroModule::UpdateMovieWindow(double extraSeconds) {
  if (movieWindow) movieWindow->UpdateMovie(extraSeconds);
}

void IntroModule::OnFrame() {
  {
    std::lock_guard<std::mutex> lock(flagLock);
    FrameUpdateLocked(GetTimeDelta());
  }
  // Runs after the inner scope has let go of flagLock, so start-up can reach its flags while the
  // movie is being updated.
  UpdateMovieWindow(0.0);
}

// The display thread's counterpart of OnFrame: the time comes from the caller's step rather than
// the frame delta, and the movie window is given that step as extra time.
void IntroModule::OnDisplayUpdate(double step) {
  {
    std::lock_guard<std::mutex> lock(flagLock);
    FrameUpdateLocked(static_cast<float>(step));
  }
  UpdateMovieWindow(step);
}

// Silences the sounds that are still playing and clears the texture before the base class does its
// own teardown.
void IntroModule::OnDestroy() {
  if (movieSound && IsWavePlaying(movieSound)) StopWave(movieSound);
  if (delayedSound && IsWavePlaying(delayedSound)) StopWave(delayedSound);
  // Looked up again: a reset of the engine may have taken the elements first.
  if (auto* background = dynamic_cast<IUIImage*>(GetElement("KelvoStartTextBackground"))) background->SetTexture("");
  Level::OnDestroy();
}

// Appends to the caller's list without clearing it.
void IntroModule::GetResourcesUsed(qrv::vector<qrv::string>& out) const {
  out.push_back("click.wav");
  out.push_back("BackYUV.mat");
}
