/*
 * Plays the closing pictures by driving the loading-background screen from outside. Show prepares
 * the description, music and input capture, and after a delay StartArtworks lends the description
 * and this object to that screen, which can then ask for the speech through StartSpeech. A skip
 * key leads to EndArtworks, which fades speech and screen together, and the end of the fade calls
 * OnFadeOutEnd to hide this screen and open the credits. HideScreen and OnDestroy take the lent
 * pointers back, since the loading screen would otherwise hold pointers to objects that are gone.
 */
#include "ui/Menus/Story/MenuFinalArtworks.h"

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Game/GameWithMenu.h"
#include "games/RoriRUR/Game/Levels/LevelContent.h"
#include "games/RoriRUR/Game/Menu/Loading/FadeOutWindow.h"
#include "games/RoriRUR/Game/Menu/Modules/BackgroundLoadingModule.h"
#include "games/RoriRUR/Game/Menu/Modules/MainMenuModule.h"
#include "games/RoriRUR/Game/Sound/SoundSystem.h"
#include "ui/Widgets/UIData.h"

CRTTIGameScript<MenuFinalArtworks> MenuFinalArtworks::s_RTTI("MenuFinalArtworks", MenuFinalArtworks::kClassId,
                                                             &NoRTTIFields, &UIMainMenuScreen::s_RTTI);

// Builds the method object and its script name from one identifier. The same object is used to
// schedule a call and to cancel it, as with StartArtworks in Show and HideScreen.
#define FINAL_ARTWORKS_METHOD(name)                                                                    \
  const CRTTIVoidMethod g_MenuFinalArtworks##name##Method(&MenuFinalArtworks::s_RTTI, #name,           \
                                                         &ScriptMethod<MenuFinalArtworks, &MenuFinalArtworks::name>)
FINAL_ARTWORKS_METHOD(OnFadeOutEnd);
FINAL_ARTWORKS_METHOD(FadeMusicFinished);
FINAL_ARTWORKS_METHOD(FadeMusicUpdate);
FINAL_ARTWORKS_METHOD(StartArtworks);
FINAL_ARTWORKS_METHOD(FadeSpeechFinished);
FINAL_ARTWORKS_METHOD(FadeSpeechUpdate);
#undef FINAL_ARTWORKS_METHOD

namespace {

constexpr int kArtKeyEscape = 1, kArtKeyEnter = 28, kArtKeySpace = 57, kArtKeyPadEnter = 156;
constexpr int kArtPadAccept = 0xF06, kArtPadBack = 0xF07;
constexpr int kArtPadCodeFirst = 0xF00, kArtPadCodeLast = 0xF0D;
constexpr int kArtMusicGroup = 1;
constexpr int kArtSpeechFlags = 2;
// The loading-background screen's pause kinds the slide show goes through.
constexpr int kArtPauseLoadingLevel = 0, kArtPauseLoading = 1, kArtPauseLoadingFinished = 8, kArtPrepareCutscene = 10;

BackgroundLoadingModule* ArtworksLoadingModule() {
  return dynamic_cast<BackgroundLoadingModule*>(g_GameMenuModules.backgroundLoadingModule);
}

}  // namespace

MenuFinalArtworks::MenuFinalArtworks() {
  // The slides stand on their own: no menu background, no common screens.
  m_aModuleFlags[0] = false;
  m_aMenuFlags[0] = false;
  m_aMenuFlags[1] = false;
}

// Defined here because the header only forward-declares LevelContent, and the unique_ptr needs the
// complete type to delete it.
MenuFinalArtworks::~MenuFinalArtworks() = default;

void MenuFinalArtworks::Show(void* data) {
  UIMainMenuScreen::Show(data);
  m_Description = std::make_unique<LevelContent>();
  m_Description->InitFromLevelName(kDescriptionFile);
  // The pictures start 4.8 seconds after the show. Until then m_bArtworksRunning is false, so a
  // skip key is swallowed without ending anything.
  CallMethodIn(&g_MenuFinalArtworksStartArtworksMethod, kStartDelay);
  // The speech is only remembered here; StartSpeech plays it once the loading screen asks for it.
  m_SpeechName = m_Description->GetDescriptionWave();
  const std::string& music = m_Description->GetDescriptionMusic();
  // Handle 0 stands for no sound, here and for the speech, and the later stop and fade code tests
  // for it.
  m_MusicSound = music.empty() ? 0 : SoundPlayWave2D(music.c_str(), false, 0.0f, 1.0f, 1.0f, 0, kArtMusicGroup);
  if (ILevel* menu = GetLevel()) menu->UnPauseSoundCategory("Speech");
  ProcessInputs(true);
  CaptureJoy();
  CaptureKeyboard();
}

void MenuFinalArtworks::StartArtworks() {
  if (BackgroundLoadingModule* module = ArtworksLoadingModule()) {
    BackgroundLoadingScreen* screen = module->GetLoadingScreen();
    module->SetLoadingReason(kArtPauseLoading);
    if (screen) {
      // The speech starter and the pictures are set before the reasons below are stepped through,
      // so that the loading screen has both when it reaches them.
      screen->SetSpeechStarter(this);
      screen->SetArtworks(m_Description.get());
    }
    module->SetLoadingReason(kArtPrepareCutscene);
    module->SetLoadingReason(kArtPauseLoadingLevel);
    module->SetLoadingReason(kArtPauseLoadingFinished);
    if (screen) {
      screen->SetOwnerScreen(this);
      screen->SetLoadingText(std::wstring());
    }
    if (auto* game = dynamic_cast<BrimelGame*>(g_pGame)) game->HidePauseScreenOnAnyThread();
    module->Activate(false);
    module->Activate(true);
    m_bArtworksRunning = true;
  }
  if (FadeOutWindow* fade = GetFadeOutWindow()) fade->FadeIn(CRTTIVoidFunctor(), kFadeInSeconds, true);
}

void MenuFinalArtworks::StartSpeech() {
  // Repeated requests are harmless: while a speech handle is held, or when the description names
  // no speech, nothing is started.
  if (m_SpeechSound != 0 || m_SpeechName.empty()) return;
  m_SpeechSound = PlayWave2D(m_SpeechName.c_str(), false, 0.0f, 1.0f, 1.0f, kArtSpeechFlags);
}

bool MenuFinalArtworks::OnKeyPressed(int key, wchar_t character) {
  (void)character;
  // Pad buttons arriving as key codes are sent on to the pad handler. Pad number 0 is a filler,
  // since that handler ignores it.
  if (key >= kArtPadCodeFirst && key <= kArtPadCodeLast) return OnInputJoyButton(0, key, true);
  if (key == kArtKeyEscape || key == kArtKeyEnter || key == kArtKeySpace || key == kArtKeyPadEnter) OnSkipRequest();
  // Every key is the slide show's, running or not.
  return true;
}

bool MenuFinalArtworks::OnKeyPressedUnfocused(int key, wchar_t character) {
  if (key >= kArtPadCodeFirst && key <= kArtPadCodeLast) return OnInputJoyButtonUnfocused(0, key, true);
  return OnKeyPressed(key, character);
}

bool MenuFinalArtworks::OnInputJoyButton(int pad, int code, bool pressed) {
  (void)pad;
  // Only a press of accept or back skips; the matching release is swallowed without effect.
  if (pressed && (code == kArtPadAccept || code == kArtPadBack)) OnSkipRequest();
  return true;
}

// Skipping the slide show is ending it: the end fade, once.
void MenuFinalArtworks::OnSkipRequest() { EndArtworks(); }

void MenuFinalArtworks::ReleaseInputCapture() {
  ClearCaptureJoy();
  ClearCaptureKeyboard();
}

void MenuFinalArtworks::EndArtworks() {
  // Clearing the flag at once makes the end run a single time: a second skip during the
  // seven-second fade returns here.
  if (!m_bArtworksRunning) return;
  m_bArtworksRunning = false;
  ReleaseInputCapture();
  StartSpeechFade();
  if (FadeOutWindow* fade = GetFadeOutWindow()) {
    fade->FadeOut(CRTTIVoidFunctor(this, &g_MenuFinalArtworksOnFadeOutEndMethod), "", kEndSeconds, false);
    return;
  }
  // Without a fade window there is no callback to wait for, so the closing step runs directly.
  OnFadeOutEnd();
}

void MenuFinalArtworks::OnFadeOutEnd() {
  // Hiding comes first, so the loading screen is switched off and has given up the description
  // before another screen is shown.
  HideScreen(true);
  auto* module = dynamic_cast<MainMenuModule*>(GetLevel());
  if (!module) return;
  // The campaign's credits follow its closing pictures.
  const int credits = module->IdIfShowable(g_MainMenuScreenIds.credits, "GameCreditsMenu.xui");
  if (credits >= 0) {
    module->ShowMenuScreenOwned(credits, new UIDataInt(1), false, -1);
  } else {
    module->ShowMenuScreen(-1, nullptr, false, -1);
  }
  // The screen is still dark from the fade in EndArtworks, so whatever was opened has to be faded
  // in.
  if (FadeOutWindow* fade = GetFadeOutWindow()) fade->FadeInQuick(CRTTIVoidFunctor(), true);
}

void MenuFinalArtworks::HideScreen(bool immediate) {
  UIMainMenuScreen::HideScreen(immediate);
  // Cancels a start that is still pending. Hidden within the first 4.8 seconds, the screen would
  // otherwise start its pictures afterwards, without a description.
  DisableCallMethod(&g_MenuFinalArtworksStartArtworksMethod);
  ReleaseInputCapture();
  if (m_SpeechSound != 0) StopWave(m_SpeechSound);
  m_SpeechSound = 0;
  if (BackgroundLoadingModule* module = ArtworksLoadingModule()) {
    BackgroundLoadingScreen* screen = module->GetLoadingScreen();
    if (screen) screen->SetOwnerScreen(nullptr);
    module->Activate(false);
    module->SetLoadingReason(kArtPauseLoading);
    if (screen) {
      screen->SetSpeechStarter(nullptr);
      screen->SetArtworks(nullptr);
    }
  }
  // Freed last, because the loading screen held a plain pointer to it until SetArtworks(nullptr)
  // above.
  m_Description.reset();
}

// A screen destroyed while its pictures run must not be asked for its speech.
void MenuFinalArtworks::OnDestroy() {
  BackgroundLoadingModule* module = ArtworksLoadingModule();
  if (BackgroundLoadingScreen* screen = module ? module->GetLoadingScreen() : nullptr) {
    // The pointers are cleared only if they still name this screen, so one set by another screen
    // is left alone.
    if (screen->GetSpeechStarter() == this) screen->SetSpeechStarter(nullptr);
    if (screen->GetOwnerScreen() == this) {
      screen->SetOwnerScreen(nullptr);
      screen->SetArtworks(nullptr);
    }
  }
  UIMainMenuScreen::OnDestroy();
}

void MenuFinalArtworks::StartSpeechFade() {
  m_fSpeechFadeStart = static_cast<float>(GetTime());
  m_fSpeechFadeDuration = kEndSeconds;
  // The ramp starts from the volume the speech has now, so a quieter speech does not jump up when
  // the fade begins.
  m_fSpeechFadeStartVolume = m_SpeechSound != 0 ? GetWaveVolume(m_SpeechSound) : 1.0f;
  CallMethodEvery(&g_MenuFinalArtworksFadeSpeechUpdateMethod, kVolumeStep, kVolumeStep);
  FadeSpeechUpdate();
}

void MenuFinalArtworks::StepVolumeFade(int sound, float start, float duration, float startVolume,
                                       void (MenuFinalArtworks::*finished)()) {
  if (sound == 0 || !IsWavePlaying(sound)) return;
  const float elapsed = static_cast<float>(GetTime()) - start;
  // Also keeps a zero duration away from the division below.
  if (elapsed > duration || duration <= 0.0f) {
    (this->*finished)();
    return;
  }
  // Linear ramp to silence: from volume 0.8 over 7 seconds, 3.5 seconds in gives 0.8 - 3.5 * (0.8
  // / 7) = 0.4. At exactly 7 seconds it reaches 0, and the next step past that finishes the fade.
  SetWaveVolume(sound, startVolume - elapsed * (startVolume / duration));
}

void MenuFinalArtworks::FadeSpeechUpdate() {
  StepVolumeFade(m_SpeechSound, m_fSpeechFadeStart, m_fSpeechFadeDuration, m_fSpeechFadeStartVolume,
                 &MenuFinalArtworks::FadeSpeechFinished);
}

void MenuFinalArtworks::FadeMusicUpdate() {
  StepVolumeFade(m_MusicSound, m_fMusicFadeStart, m_fMusicFadeDuration, m_fMusicFadeStartVolume,
                 &MenuFinalArtworks::FadeMusicFinished);
}

void MenuFinalArtworks::FadeSpeechFinished() {
  if (m_SpeechSound != 0) StopWave(m_SpeechSound);
  // The handle is zeroed so that HideScreen does not stop the same sound again.
  m_SpeechSound = 0;
  DisableCallMethod(&g_MenuFinalArtworksFadeSpeechUpdateMethod);
}

void MenuFinalArtworks::FadeMusicFinished() {
  if (m_MusicSound != 0) StopWave(m_MusicSound);
  m_MusicSound = 0;
  StopGameMusicFade();
  DisableCallMethod(&g_MenuFinalArtworksFadeMusicUpdateMethod);
}
