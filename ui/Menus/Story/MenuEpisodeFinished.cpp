/*
 * Runs what follows a finished level: it works out which kind of end was reached, shows the
 * matching text or duel picture and moves on to the next screen. Showing the screen picks the kind
 * and starts the end, or returns to the main menu when there is none. From there each step
 * schedules the next by a registered method, through a frame-end call, a timer or a fade's
 * callback. The stored end kind ties these steps together, since later ones read it again to
 * decide what to show and where to go. Episode and game ends run on a timer, sublevels go on at
 * the frame's end, and a duel waits for a key.
 */
#include "ui/Menus/Story/MenuEpisodeFinished.h"

#include <string>

#include "foundation/Random.h"
#include "foundation/TextUtils.h"
#include "games/GameEngine/EngineServices.h"
#include "games/GameEngine/LocalisedText.h"
#include "games/RoriRUR/Game/Campaign/DuelChallenge.h"
#include "games/RoriRUR/Game/Campaign/DuelChallengeManager.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Levels/GameInitInfo.h"
#include "games/RoriRUR/Game/Levels/LevelContent.h"
#include "games/RoriRUR/Game/Levels/LevelsManager.h"
#include "games/RoriRUR/Game/Menu/Loading/FadeOutWindow.h"
#include "games/RoriRUR/Game/Menu/Modules/MainMenuModule.h"
#include "games/RoriRUR/Game/Modules/BrimelModuleSingle.h"
#include "platform/engine/ui/ui_classes.h"
#include "platform/engine/ui/ui_element.h"
#include "ui/Widgets/UIData.h"

CRTTIGameScript<MenuEpisodeFinished> MenuEpisodeFinished::s_RTTI("MenuEpisodeFinished", MenuEpisodeFinished::kClassId,
                                                                 &NoRTTIFields, &UIMainMenuScreen::s_RTTI);

// Registers a method under its own name and defines the global that the deferred calls below refer
// to, so a step needs an entry here before it can be scheduled.
#define EPISODE_FINISHED_METHOD(name)                                                                          \
  const CRTTIVoidMethod g_MenuEpisodeFinished##name##Method(&MenuEpisodeFinished::s_RTTI, #name,               \
                                                           &ScriptMethod<MenuEpisodeFinished, &MenuEpisodeFinished::name>)
EPISODE_FINISHED_METHOD(OnLevelFinished);
EPISODE_FINISHED_METHOD(OnLevelFinishedAutoContinue);
EPISODE_FINISHED_METHOD(OnLevelFinishedAutoContinueFade);
EPISODE_FINISHED_METHOD(OnSublevelFinished);
EPISODE_FINISHED_METHOD(OnDuelChallengeFinishedContinue);
EPISODE_FINISHED_METHOD(OnDuelChallengeFinishedContinueFade);
// The base's music-fade step, under this class as well so that scripts that
// name it on this screen find it.
const CRTTIVoidMethod g_MenuEpisodeFinishedOnFadeMusicUpdateMethod(
    &MenuEpisodeFinished::s_RTTI, "OnFadeMusicUpdate", &ScriptMethod<UIMainMenuScreen, &UIMainMenuScreen::OnFadeMusicUpdate>);
EPISODE_FINISHED_METHOD(GoToNextLevel);
#undef EPISODE_FINISHED_METHOD

namespace {

constexpr int kEpisodeStartModePlain = 0;
constexpr int kEpisodeStartModeNextLevel = 3;

BrimelModuleSingle* FinishedModule() { return dynamic_cast<BrimelModuleSingle*>(g_BrimelGameState.activeGameModule); }

// Yields null as soon as one link is missing: the single-player init info, its levels manager or
// the current level.
const LevelContent* FinishedLevel() {
  auto* info = dynamic_cast<GameInitInfoSingle*>(g_BrimelGameState.currentInitInfo);
  const LevelsManager* levels = info ? info->GetLevelsManager() : nullptr;
  return levels ? levels->GetCurrent() : nullptr;
}

// A level counts as a duel when the manager knows a challenge under the level's map base name.
DuelChallenge* FinishedDuel() {
  auto* game = dynamic_cast<BrimelGame*>(g_pGame);
  auto* duels = game ? dynamic_cast<DuelChallengeManager*>(game->GetDuelChallengeManager(false)) : nullptr;
  const LevelContent* level = FinishedLevel();
  return duels && level ? duels->FindChallenge(level->GetMapBaseName()) : nullptr;
}

void SetEpisodeElementVisible(IUIElement* element, bool visible) {
  if (element) element->SetVisible(visible);
}

}  // namespace

MenuEpisodeFinished::MenuEpisodeFinished() {
  // Over the finished level, as the break menus stand: no menu background,
  // no cursor.
  m_aModuleFlags[0] = false;
  m_bShowCursor = false;
  m_aModuleFlags[4] = false;
  m_bScreenOption = false;
  m_BackgroundFill = 0;
}

void MenuEpisodeFinished::OnCreate() {
  UIMainMenuScreen::OnCreate();
  SetAllowScaleToSafeArea(false);
}

void MenuEpisodeFinished::OnInit() {
  UIMainMenuScreen::OnInit();
  // A missing element or one of another type leaves a null pointer, which the later steps test
  // before use.
  m_pEpisodeEndText = dynamic_cast<IUIText*>(FindElement("T_EpisodeEnd", true));
  m_pGameEndText = dynamic_cast<IUIText*>(FindElement("T_GameEnd", true));
  m_pDuelGroup = dynamic_cast<IUIGroup*>(FindElement("G_DuelChallengeEnd", true));
  // The duel's parts are looked up inside their group. The group stays hidden until a duel end
  // shows it.
  if (m_pDuelGroup) {
    m_pDuelInfoText = dynamic_cast<IUIText*>(m_pDuelGroup->FindElement("T_Info", true));
    m_pDuelImage = dynamic_cast<IUIImage*>(m_pDuelGroup->FindElement("I_Image", true));
    m_pDuelKeyText = dynamic_cast<IUIText*>(m_pDuelGroup->FindElement("T_Key", true));
    m_pDuelGroup->Hide();
  }
}

void MenuEpisodeFinished::Show(void* data) {
  UIMainMenuScreen::Show(data);
  if (FadeOutWindow* fade = GetFadeOutWindow()) {
    for (int i = 0; i < 2; ++i) fade->FadeOutQuick(CRTTIVoidFunctor(), true);
  }
  SetEpisodeElementVisible(m_pEpisodeEndText, false);
  SetEpisodeElementVisible(m_pGameEndText, false);
  // A level the player quit has no end to tell; nor has one the game no
  // longer runs.
  auto* game = dynamic_cast<BrimelGame*>(g_pGame);
  const int kind = game && game->IsQuitToMenu() ? kNothing : GetEpisodeEndKind();
  if (kind != kNothing) {
    StartEnd(kind);
  } else {
    ReturnToMainMenu();
  }
}

void MenuEpisodeFinished::HideScreen(bool immediate) {
  // Leaving the screen also ends the music fade that OnLevelFinished may have started.
  UIMainMenuScreen::HideScreen(immediate);
  StopGameMusicFade();
}

bool MenuEpisodeFinished::OnKeyPressed(int key, wchar_t character) {
  // The base sees the key first and its answer is returned unchanged; the duel's continuation
  // waits for the end of the frame instead of running inside the key handler.
  const bool handled = UIMainMenuScreen::OnKeyPressed(key, character);
  // Any key goes on after a duel.
  if (m_EndKind == kDuel) CallAtFrameEnd(g_MenuEpisodeFinishedOnDuelChallengeFinishedContinueMethod);
  return handled;
}

void MenuEpisodeFinished::OnYesNoDialogNo(int typeCode, MenuYesNoDialog* dialog) {
  UIMenuScreen::OnYesNoDialogNo(typeCode, dialog);
  // Refusing the new video mode puts the old resolution back.
  if (typeCode == kVideoModeDialog) {
    if (auto* module = dynamic_cast<MainMenuModule*>(GetLevel())) module->RevertResolutionChange();
  } else if (typeCode == kRestartEndDialog) {
    // Uses the kind stored before the question came up, so the end restarts as the same one.
    StartEnd(m_EndKind);
  }
}

bool MenuEpisodeFinished::IsCampaignLevelRunning() {
  auto* info = dynamic_cast<GameInitInfoSingle*>(g_BrimelGameState.currentInitInfo);
  const LevelsManager* levels = info ? info->GetLevelsManager() : nullptr;
  return FinishedModule() && levels && levels->GetCurrent() && levels->GetFileName() == kCampaignLevelsFile;
}

// The order of the tests sets the priority. A duel wins over the final level, and the final level
// wins over the flag that suppresses the episode text: a final level carrying that flag still ends
// as kGame.
int MenuEpisodeFinished::GetEpisodeEndKind() {
  BrimelModuleSingle* module = FinishedModule();
  if (!module) return kNothing;
  if (FinishedDuel()) return kDuel;
  if (module->bFinalLevel) return kGame;
  const LevelContent* level = FinishedLevel();
  if (level && (level->m_LevelFlags2 & LevelContent::kDontShowEpisodeFinished)) {
    // Reached only with the suppressing flag set; the continuation flag alone leaves the level an
    // ordinary episode end.
    return (level->m_LevelFlags2 & LevelContent::kContinuationLevel) ? kSublevelContinued : kSublevel;
  }
  return kEpisode;
}

void MenuEpisodeFinished::StartEnd(int kind) {
  // Stored before the early return below, because the dialog's "No" and the later steps read it.
  m_EndKind = kind;
  // A question the game has waiting goes first; its "No" starts the end
  // over (dialog 47), so the timeline never runs under it.
  auto* module = dynamic_cast<MainMenuModule*>(GetLevel());
  if (module && module->IsUrgentDialogPending()) {
    module->TryToShowUrgentYesNoDialog();
    return;
  }
  const LevelContent* level = FinishedModule() ? FinishedLevel() : nullptr;
  const std::string episode = level ? level->m_EpisodeName : std::string();
  // Hides what an earlier run may have left visible, as this method can run more than once for one
  // end.
  SetEpisodeElementVisible(m_pEpisodeEndText, false);
  SetEpisodeElementVisible(m_pGameEndText, false);
  SetEpisodeElementVisible(m_pDuelGroup, false);
  switch (kind) {
    case kSublevel:
    case kSublevelContinued: CallAtFrameEnd(g_MenuEpisodeFinishedOnSublevelFinishedMethod); break;
    case kEpisode:
    case kGame:
      // Both texts are filled for either kind; OnLevelFinished then shows the one that matches. A
      // level without an episode name gets the success comment.
      if (m_pEpisodeEndText) m_pEpisodeEndText->SetText(episode.empty() ? kSuccessComment : episode.c_str());
      if (m_pGameEndText) m_pGameEndText->SetText(kGameEndText);
      CallAtFrameEnd(g_MenuEpisodeFinishedOnLevelFinishedMethod);
      break;
    case kDuel: {
      if (const DuelChallenge* duel = FinishedDuel()) {
        if (m_pDuelImage) {
          m_pDuelImage->SetTexture(duel->m_Picture.empty() ? "GunfighterIcon_Unknown" : duel->m_Picture.c_str());
          // Tilts the picture at random. The added 1 turns a draw of 0 into a tilt of 1, and the
          // second draw picks the sign: draws of 2 and 0 give 3, draws of 2 and 1 give -3.
          const float magnitude = static_cast<float>(RandomInt(3) + 1);
          m_pDuelImage->SetRotation(RandomInt(2) == 0 ? magnitude : -magnitude);
        }
        if (m_pDuelKeyText) m_pDuelKeyText->SetTextExplicit(TranslateKeyWide("&PressAnyKeyToContinue&").c_str());
      }
      // Nothing is scheduled here, so the duel's end stays up until OnKeyPressed moves it on.
      SetEpisodeElementVisible(m_pDuelGroup, true);
      break;
    }
    default: break;
  }
}

void MenuEpisodeFinished::OnLevelFinished() {
  SetEpisodeElementVisible(m_pEpisodeEndText, m_EndKind == kEpisode);
  SetEpisodeElementVisible(m_pGameEndText, m_EndKind == kGame);
  FadeOutGameMusic(MusicFadeSeconds());
  if (FadeOutWindow* fade = GetFadeOutWindow()) fade->FadeIn(CRTTIVoidFunctor(), kScreenFadeInSeconds, true);
  // The text's time starts together with the screen's fade-in, so that fade counts towards it.
  CallMethodIn(&g_MenuEpisodeFinishedOnLevelFinishedAutoContinueMethod, kTextSeconds);
}

void MenuEpisodeFinished::OnLevelFinishedAutoContinue() {
  if (FadeOutWindow* fade = GetFadeOutWindow()) {
    // The next step is handed to the fade as its callback. With no fade window it is called
    // directly below, so the chain does not stop here.
    fade->FadeOut(CRTTIVoidFunctor(this, &g_MenuEpisodeFinishedOnLevelFinishedAutoContinueFadeMethod), "",
                  ScreenFadeOutSeconds(), true);
    return;
  }
  OnLevelFinishedAutoContinueFade();
}

void MenuEpisodeFinished::OnLevelFinishedAutoContinueFade() {
  auto* module = dynamic_cast<MainMenuModule*>(GetLevel());
  // The campaign's closing pictures come first; the credits follow them.
  const int artworks = module ? module->IdIfShowable(g_MainMenuScreenIds.finalArtworks, kArtworksLayout) : -1;
  // Only the game's end takes these detours. With artworks at -1 and credits at 12, a kGame end
  // goes to the credits, while a kEpisode end passes both tests and reaches GoToNextLevel.
  if (m_EndKind == kGame && artworks >= 0) {
    SwitchToUI(artworks, nullptr, 0, false, true);
    return;
  }
  const int credits = module ? module->IdIfShowable(g_MainMenuScreenIds.credits, kCreditsLayout) : -1;
  if (m_EndKind == kGame && credits >= 0) {
    SwitchToUIOwned(credits, new UIDataInt(1), 0, false, true);
    return;
  }
  GoToNextLevel();
}

void MenuEpisodeFinished::OnSublevelFinished() {
  // The call was queued for the frame's end, so the kind is checked again in case another end has
  // begun since.
  if (m_EndKind == kSublevel || m_EndKind == kSublevelContinued) GoToNextLevel();
}

void MenuEpisodeFinished::OnDuelChallengeFinishedContinue() {
  if (FadeOutWindow* fade = GetFadeOutWindow()) {
    fade->FadeOutQuick(CRTTIVoidFunctor(this, &g_MenuEpisodeFinishedOnDuelChallengeFinishedContinueFadeMethod), true);
  }
}

void MenuEpisodeFinished::OnDuelChallengeFinishedContinueFade() {
  // Runs as a fade callback, by which time the screen may hold another kind of end.
  if (m_EndKind != kDuel) return;
  auto* module = dynamic_cast<MainMenuModule*>(GetLevel());
  if (!module) return;
  // The entry mode is set before the module is switched off and on, so it is in place when the
  // module becomes active again. The screen is changed in between, while the module is inactive.
  // Unlike ShowMainMenuWithStartMode, this passes -1 and not the main menu's id.
  module->SetEntryMode(kEpisodeStartModePlain);
  module->Activate(false);
  module->ShowMenuScreen(-1, nullptr, false, -1);
  module->Activate(true);
  if (FadeOutWindow* fade = GetFadeOutWindow()) fade->FadeInQuick(CRTTIVoidFunctor(), true);
}

// Keep this order: mode, deactivate, choose the screen, activate. Reactivating earlier would bring
// the module back before the main menu has been requested.
void MenuEpisodeFinished::ShowMainMenuWithStartMode(int mode) {
  auto* module = dynamic_cast<MainMenuModule*>(GetLevel());
  if (!module) return;
  module->SetEntryMode(mode);
  module->Activate(false);
  module->ShowMenuScreen(g_MainMenuScreenIds._UI_MAIN, nullptr, false, -1);
  module->Activate(true);
}

void MenuEpisodeFinished::ReturnToMainMenu() { ShowMainMenuWithStartMode(kEpisodeStartModePlain); }

void MenuEpisodeFinished::GoToNextLevel() {
  ShowMainMenuWithStartMode(kEpisodeStartModeNextLevel);
  // Lifts the fade-out begun by Show or by the timed continuation, and does so after the menu has
  // been requested so that the change happens behind it.
  if (FadeOutWindow* fade = GetFadeOutWindow()) fade->FadeInQuick(CRTTIVoidFunctor(), true);
}

// The functor gets the method's address, so pass one of the global method objects and not a
// temporary. Without a running game the call is dropped.
void MenuEpisodeFinished::CallAtFrameEnd(const CRTTIVoidMethod& method) {
  if (g_pGame) g_pGame->CallOnFrameEnd(CRTTIVoidFunctor(this, &method));
}
