#include "race/Menus/FrontEnd/KelvoRaceIntroCutscene.h"

#include <cstdio>

#include "foundation/ScriptCache.h"
#include "foundation/TextUtils.h"
#include "games/GameEngine/EngineServices.h"
#include "games/GameEngine/GameClassLookup.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Game/EverlastingModule.h"
#include "games/RoriRUR/Game/Game/GameWithMenu.h"
#include "games/RoriRUR/Game/Input/InputSettings.h"
#include "games/RoriRUR/Game/Levels/GameInitInfo.h"
#include "games/RoriRUR/Game/Levels/LevelsManager.h"
#include "games/RoriRUR/Game/Menu/Loading/BackgroundLoadingScreen.h"
#include "games/RoriRUR/Game/Menu/Loading/FadeOutWindow.h"
#include "games/RoriRUR/Game/Menu/Modules/BackgroundLoadingModule.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "platform/engine/level/level.h"
#include "platform/engine/services/tools.h"
#include "platform/engine/ui/ui_element.h"
#include "platform/engine/ui/ui_movie_window.h"
#include "platform/filesystem/fs.h"
#include "race/Game/KelvoGame.h"
#include "race/Menus/FrontEnd/KelvoMainMenu.h"
#include "race/Menus/FrontEnd/KelvoMenuBackground.h"
#include "race/Menus/KelvoMenu.h"
#include "race/Menus/Loading/RaceLoadingFlag.h"
#include "race/Menus/MenuBackgroundOverlay.h"
#include "race/Progression/RaceInfo.h"
#include "race/Track/Sound/SoundtrackManager.h"
#include "ui/Widgets/Controls/UIButton.h"
#include "ui/Widgets/UIData.h"

CRTTIGameScript<KelvoRaceIntroCutscene> KelvoRaceIntroCutscene::s_RTTI("KelvoRaceIntroCutscene",
                                                                       KelvoRaceIntroCutscene::kClassId,
                                                                       &NoRTTIFields, &UIMainMenuScreen::s_RTTI);
static const CRTTIVoidMethod g_IntroCutsceneCheckMovieMethod(
    &KelvoRaceIntroCutscene::s_RTTI, "CheckMovie", &ScriptMethod<KelvoRaceIntroCutscene, &KelvoRaceIntroCutscene::CheckMovie>);
static const CRTTIVoidMethod g_IntroCutsceneProceedToGameMethod(
    &KelvoRaceIntroCutscene::s_RTTI, "ProceedToGame",
    &ScriptMethod<KelvoRaceIntroCutscene, &KelvoRaceIntroCutscene::ProceedToGame>);
static const CRTTIVoidMethod g_IntroCutsceneOnStartGameFadeMethod(
    &KelvoRaceIntroCutscene::s_RTTI, "OnStartGameFade",
    &ScriptMethod<KelvoRaceIntroCutscene, &KelvoRaceIntroCutscene::OnStartGameFade>);
static const CRTTIVoidMethod g_IntroCutsceneSwitchToNextScreenMethod(
    &KelvoRaceIntroCutscene::s_RTTI, "SwitchToNextScreen",
    &ScriptMethod<KelvoRaceIntroCutscene, &KelvoRaceIntroCutscene::SwitchToNextScreen>);

namespace {

constexpr float kIntroCheckInterval = 2.0f;
constexpr float kIntroStartFadeSeconds = 0.2f;
constexpr int kIntroSwitchMode = 17;
constexpr int kIntroPressKind = 4;
constexpr int kIntroPictureFileMode = 4;
constexpr int kIntroWelcomeWidth = 1280, kIntroWelcomeHeight = 720;
constexpr int kIntroCreditsAfterGame = 1;
constexpr const char* kIntroWelcomePicture = "loading_tournament.dds";
constexpr const char* kIntroWelcomeTexture = "hri_tournament_bkg";
constexpr const char* kIntroRaceLoadingScreenClass = "KelvoBackgroundLoadingScreen";
constexpr const char* kIntroSkipKey = "&MenuRaceIntroCutscene_SkipMovie&";
constexpr const char* kIntroContinueKey = "&MenuRaceIntroCutscene_Continue&";
constexpr const char* kIntroBrowserLayout = "GameTournamentMenu.xui";
constexpr const char* kIntroCreditsLayout = "GameCreditsMenu.xui";

// By game-mode type 0 to 12.
constexpr int kIntroModeSlots[] = {0, 1, 2, 3, -1, 5, -1, -1, 6, 7, -1, 8, 4};

KelvoMenu* IntroMenuModule() { return dynamic_cast<KelvoMenu*>(g_GameMenuModules.mainMenuModule); }

RaceInfo* IntroSelectedRace() { return dynamic_cast<RaceInfo*>(g_KelvoLogic.currentRace); }

float IntroNow() { return g_pGame ? static_cast<float>(g_pGame->GetGameTime()) : 0.0f; }

// The menus take keys and the mouse: the skip button may hold the focus.
bool IntroKeyboardLayoutUsed() {
  const InputSettings* input = g_pSettings ? g_pSettings->GetInputSettings() : nullptr;
  if (!input || g_DeveloperOptions.ForceGamepadInput) return false;
  const int preset = input->GetKeyboardPreset();
  return preset == 0 || preset == 7;
}

// A script parameter as the subtitle lines read it: another kind counts as 0.
float IntroFloatParam(const ScriptRef& keyword, int n) {
  const CWVPARSE_PARAM* param = keyword.Get()->Param(n);
  return param && param->kind == CWVPARSE_KIND_FLOAT ? keyword.GetFloat(n) : 0.0f;
}

}  // namespace

int KelvoRaceIntroCutscene::MovieSlotOfGameMode(int gameMode) {
  if (gameMode < 0 || gameMode >= static_cast<int>(std::size(kIntroModeSlots))) return -1;
  return kIntroModeSlots[gameMode];
}

std::string KelvoRaceIntroCutscene::SubtitleScriptOf(const std::string& movie) {
  const size_t dot = movie.rfind('.');
  return (dot == std::string::npos ? movie : movie.substr(0, dot)) + "_sub.scr";
}

// ---- set-up -------------------------------------------------------------------------------------

void KelvoRaceIntroCutscene::OnInit() {
  ReadMovieList();
  UIMainMenuScreen::OnInit();
  m_pMovieWindow = dynamic_cast<IUIMovieWindow*>(FindElement("I_Cutscene", true));
  m_pSkipButton = dynamic_cast<UIButton*>(FindElement("B_SkipMovie", true));
  m_pSubtitleText = dynamic_cast<IUIText*>(FindElement("T_Subtitles", true));
  m_pWelcomeGroup = dynamic_cast<IUIGroup*>(FindElement("G_TournamentWelcomeScreen", true));
  m_pWelcomeImage = m_pWelcomeGroup ? dynamic_cast<IUIImage*>(m_pWelcomeGroup->FindElement("BKG", true)) : nullptr;
}

void KelvoRaceIntroCutscene::ReadMovieList() {
  for (std::string& name : m_aMovieNames) name.clear();
  if (!fs::exists(kMovieListFile)) return;
  ScriptRef script = LoadScript(kMovieListFile);
  for (ScriptRef keyword = script; keyword; keyword = keyword.Next()) {
    if (!keyword.IsKeyword("SetMovie")) continue;
    const CWVPARSE_PARAM* first = keyword.Get()->Param(0);
    const int slot = first && first->kind == CWVPARSE_KIND_INT ? keyword.GetInt(0) : 0;
    if (slot < 0 || slot >= kMovieSlotCount) continue;
    m_aMovieNames[static_cast<size_t>(slot)] = keyword.GetString(1).c_str();
  }
  script.Release();
}

// ---- showing ------------------------------------------------------------------------------------

void KelvoRaceIntroCutscene::Show(void* data) {
  const bool focusable = IntroKeyboardLayoutUsed();
  UIMainMenuScreen::Show(data);
  m_fLastCheck = 0.0f;
  // The menu background's film would run on behind the cutscene.
  StopInGameMenuBackgroundFilm();
  if (KelvoMenu* module = IntroMenuModule()) {
    if (UIScreen* background = dynamic_cast<UIScreen*>(module->GetMenuBackground())) background->HideScreen(true);
  }
  if (m_pWelcomeGroup) m_pWelcomeGroup->Hide();
  m_aQueue.clear();
  const auto* holder = dynamic_cast<const UIDataInt*>(static_cast<IUIData*>(data));
  m_nMode = holder ? holder->m_Value : kModeRaceIntro;
  if (m_pSkipButton) m_pSkipButton->SetText(kIntroSkipKey);
  if (g_pSettings) {
    if (m_nMode == kModeTournamentWelcome) {
      ShowWelcomeScreen();
    } else if (m_nMode == kModeClosingFilm) {
      m_aQueue.push_back(m_aMovieNames[kSlotClosingFilm]);
      g_pSettings->m_SeenMask |= kSeenClosingFilm;
      SaveSeenFlags();
    } else {
      m_nMode = kModeRaceIntro;
      QueueRaceMovies();
    }
  }
  if (m_pSkipButton) {
    m_pSkipButton->SetCanFocus(focusable);
    if (focusable) m_pSkipButton->SetFocus(true);
  }
  if (g_pGame) g_pGame->CallOnFrameEnd(CRTTIVoidFunctor(this, &g_IntroCutsceneCheckMovieMethod));
}

void KelvoRaceIntroCutscene::ShowWelcomeScreen() {
  if (m_pWelcomeGroup) m_pWelcomeGroup->Show();
  const int handle = g_pTools ? g_pTools->OpenFile(kIntroWelcomePicture, kIntroPictureFileMode) : 0;
  if (handle) {
    if (ILevel* level = GetLevel()) {
      level->LoadUITexture(kIntroWelcomeTexture, kIntroWelcomePicture, kIntroWelcomeWidth, kIntroWelcomeHeight, 0, 0,
                           kIntroWelcomeWidth, kIntroWelcomeHeight, 0, 0, false);
    }
    if (m_pWelcomeImage) {
      m_pWelcomeImage->SetTexture(kIntroWelcomeTexture);
      m_pWelcomeImage->Show();
    }
    m_nWelcomeTexture = handle;
  }
  if (m_pSkipButton) m_pSkipButton->SetText(kIntroContinueKey);
  g_pSettings->m_SeenMask |= kSeenWelcome;
  SaveSeenFlags();
}

void KelvoRaceIntroCutscene::QueueRaceMovies() {
  const RaceInfo* race = IntroSelectedRace();
  if (!race) return;
  bool changed = false;
  const int mode = race->GetGameMode();
  if (mode >= 0 && mode < SettingsLayout::kIntroHintCount) {
    uint8_t& seen = g_pSettings->m_IntroHintFlags[static_cast<size_t>(mode)];
    const int slot = MovieSlotOfGameMode(mode);
    if (!(seen & 1) && slot >= 0 && !m_aMovieNames[static_cast<size_t>(slot)].empty()) {
      m_aQueue.push_back(m_aMovieNames[static_cast<size_t>(slot)]);
      seen |= 1;
      changed = true;
    }
  }
  for (const std::string& mutator : race->GetMutators()) {
    uint32_t bit = 0;
    int slot = -1;
    if (mutator == "NoCollisions") {
      bit = kSeenNoCollisions;
      slot = kSlotNoCollisions;
    } else if (mutator == "BoostMadness") {
      bit = kSeenBoostMadness;
      slot = kSlotBoostMadness;
    }
    if (slot < 0 || (g_pSettings->m_SeenMask & bit)) continue;
    m_aQueue.push_back(m_aMovieNames[static_cast<size_t>(slot)]);
    g_pSettings->m_SeenMask |= bit;
    changed = true;
  }
  if (changed) SaveSeenFlags();
}

void KelvoRaceIntroCutscene::SaveSeenFlags() {
  if (g_pSettings) g_pSettings->SaveSettings(std::string());
}

void KelvoRaceIntroCutscene::HideScreen(bool immediate) {
  ClearSubtitles();
  UIMainMenuScreen::HideScreen(immediate);
}

void KelvoRaceIntroCutscene::OnHide() {
  if (m_nMode == kModeTournamentWelcome && m_nWelcomeTexture != -1) {
    if (m_pWelcomeImage) {
      m_pWelcomeImage->Hide();
      m_pWelcomeImage->SetTexture("");
    }
    if (ILevel* level = GetLevel()) level->UnloadUITexture(kIntroWelcomeTexture);
    if (g_pTools) g_pTools->ReleaseFile(m_nWelcomeTexture);
    m_nWelcomeTexture = -1;
  }
  UIMainMenuScreen::OnHide();
  m_bShown = false;
}

// ---- input ----------------------------------------------------------------------------------------

void KelvoRaceIntroCutscene::OnButtonPressed(UIButton* button, int parameter) {
  if (!button || button != m_pSkipButton) {
    UIMainMenuScreen::OnButtonPressed(button, parameter);
    return;
  }
  if (m_nMode == kModeTournamentWelcome) {
    SwitchToNextScreen();
  } else {
    CheckMovie();
  }
}

void KelvoRaceIntroCutscene::OnKeyEscape() {
  if (m_bSkippable) CheckMovie();
}

void KelvoRaceIntroCutscene::OnKeyEnter() { OnButtonPressed(m_pSkipButton, kIntroPressKind); }

void KelvoRaceIntroCutscene::OnPostUpdate() {
  UIMainMenuScreen::OnPostUpdate();
  // The film's end runs its callback from the window's own update.
  if (m_pMovieWindow) m_pMovieWindow->UpdateMovie();
  UpdateSubtitles();
}

void KelvoRaceIntroCutscene::GetResourcesUsed(std::vector<std::string>& list) const {
  UIMainMenuScreen::GetResourcesUsed(list);
}

// ---- the films ------------------------------------------------------------------------------------

void KelvoRaceIntroCutscene::CheckMovie() {
  if (m_nMode == kModeTournamentWelcome) return;
  const float now = IntroNow();
  // The film's end callback and a skip in the same moment start one film.
  if (!(now - m_fLastCheck > kIntroCheckInterval || now <= 0.0f)) return;
  m_fLastCheck = now;
  while (!m_aQueue.empty()) {
    const std::string name = m_aQueue.front();
    m_aQueue.erase(m_aQueue.begin());
    if (name.empty()) continue;
    if (GetLevel()) {
      if (auto* soundtrack = dynamic_cast<SoundtrackManager*>(GetSoundtrackManager())) soundtrack->Stop();
    }
    if (!m_pMovieWindow) continue;
    m_pMovieWindow->StopAVI();
    const bool started = m_pMovieWindow->PlayMovie(
        name.c_str(), [this] { CheckMovie(); }, false, false);
    if (!started) continue;
    m_bSkippable = true;
    m_fMovieStart = now;
    LoadSubtitles(name);
    if (m_pSkipButton) {
      m_pSkipButton->SetVisible(m_bSkippable);
      m_pSkipButton->SetEnable(m_bSkippable);
    }
    return;
  }
  if (m_pMovieWindow) m_pMovieWindow->StopAVI();
  if (GetLevel()) SetSoundtrackState(1);
  SwitchToNextScreen();
}

// ---- subtitles ------------------------------------------------------------------------------------

void KelvoRaceIntroCutscene::ClearSubtitles() {
  if (m_pSubtitleText) m_pSubtitleText->SetTextExplicit(L"");
  m_Subtitles.clear();
  m_pCurrentSubtitle = m_Subtitles.end();
}

bool KelvoRaceIntroCutscene::LoadSubtitles(const std::string& movie) {
  ClearSubtitles();
  const std::string path = SubtitleScriptOf(movie);
  if (!fs::exists(path)) return false;
  ScriptRef script = LoadScript(path.c_str());
  if (!script) return false;
  bool fontSet = false;
  for (ScriptRef keyword = script; keyword; keyword = keyword.Next()) {
    if (keyword.IsKeyword("Sub")) {
      m_Subtitles.push_back({IntroFloatParam(keyword, 0), IntroFloatParam(keyword, 1), keyword.GetString(2).c_str()});
    } else if (keyword.IsKeyword("Font")) {
      if (m_pSubtitleText) m_pSubtitleText->SetFont(keyword.GetString(0).c_str());
      fontSet = true;
    } else if (keyword.IsKeyword("Skippable")) {
      m_bSkippable = keyword.GetInt(0) != 0;
    }
  }
  script.Release();
  m_pCurrentSubtitle = m_Subtitles.begin();
  if (!fontSet && m_pSubtitleText) m_pSubtitleText->SetFont(kDefaultSubtitleFont);
  return true;
}

void KelvoRaceIntroCutscene::ShowSubtitleLine(const std::string& key) {
  if (m_pSubtitleText) m_pSubtitleText->SetText(key.c_str());
}

void KelvoRaceIntroCutscene::UpdateSubtitles() {
  if (m_Subtitles.empty() || !m_pSubtitleText) return;
  const float t = IntroNow() - m_fMovieStart;
  char line[32];
  std::snprintf(line, sizeof(line), "%.2f", t);
  if (g_pTools) g_pTools->OutputText(line, 1.0f, 1.0f, 1.0f);
  if (m_pCurrentSubtitle == m_Subtitles.end()) {
    ClearSubtitles();
    return;
  }
  const IntroSubtitleEntry& entry = *m_pCurrentSubtitle;
  if (t < entry.start) return;
  float length = entry.duration;
  if (length <= 0.0f) {
    auto next = std::next(m_pCurrentSubtitle);
    length = next != m_Subtitles.end() ? next->start - entry.start : t - entry.start + 0.01f;
  }
  if (t < entry.start + length) {
    ShowSubtitleLine(entry.text);
    return;
  }
  m_pSubtitleText->SetTextExplicit(L"");
  ++m_pCurrentSubtitle;
  if (m_pCurrentSubtitle == m_Subtitles.end()) ClearSubtitles();
}

// ---- leaving --------------------------------------------------------------------------------------

void KelvoRaceIntroCutscene::SwitchToNextScreen() {
  KelvoMenu* module = IntroMenuModule();
  if (m_nMode == kModeTournamentWelcome) {
    const int browser = module ? module->IdIfShowable(g_KelvoMenuScreenIds._UI_TOURNAMENT_MENU, kIntroBrowserLayout) : -1;
    if (browser >= 0) SwitchToUI(browser, nullptr, kIntroSwitchMode, false, true);
    return;
  }
  if (m_nMode == kModeClosingFilm) {
    const int credits = module ? module->IdIfShowable(g_MainMenuScreenIds.credits, kIntroCreditsLayout) : -1;
    if (credits >= 0) SwitchToUIOwned(credits, new UIDataInt(kIntroCreditsAfterGame), kIntroSwitchMode, false, true);
    return;
  }
  StartRaceLoading();
  if (FadeOutWindow* fade = GetFadeWindow(0)) {
    fade->FadeOut(CRTTIVoidFunctor(this, &g_IntroCutsceneOnStartGameFadeMethod), "", kIntroStartFadeSeconds, false);
  } else {
    OnStartGameFade();
  }
}

// The background loading screen shows the race's region and hints only
// while it knows a race is being loaded.
void KelvoRaceIntroCutscene::StartRaceLoading() {
  auto* loading = dynamic_cast<BackgroundLoadingModule*>(g_GameMenuModules.backgroundLoadingModule);
  BackgroundLoadingScreen* screen = loading ? loading->GetLoadingScreen() : nullptr;
  CRTTI* raceScreen = FindGameClass(kIntroRaceLoadingScreenClass);
  if (!screen || !raceScreen || !screen->GetRTTI()->FromClass(raceScreen)) return;
  if (auto* flag = dynamic_cast<IRaceLoadingFlag*>(screen)) flag->SetRaceLoading(true);
}

void KelvoRaceIntroCutscene::OnStartGameFade() {
  HideScreen(true);
  if (FadeOutWindow* fade = GetFadeWindow(0)) fade->FadeOutDefault(CRTTIVoidFunctor(), "", true);
  if (g_pGame) g_pGame->CallOnFrameEnd(CRTTIVoidFunctor(this, &g_IntroCutsceneProceedToGameMethod));
}

void KelvoRaceIntroCutscene::ProceedToGame() {
  RaceInfo* race = IntroSelectedRace();
  if (race) KelvoMainMenu::LoadSelectedRace(race->m_TrackNum);
}
