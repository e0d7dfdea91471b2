/*
 * Runs the film window through a small state machine made of m_bFilmPlaying, m_PendingFilm and the
 * still's name and handle. PlayFilm filters requests and passes accepted ones to StartFilm, which
 * plays at once or parks the request and queues DelayedPlayMovie for the frame end. That callback
 * requeues itself until the window is free, then re-enters PlayFilm with force set.
 */
#include "games/RoriRUR/Game/Menu/Screens/MenuBackground.h"

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Menu/Modules/MainMenuModule.h"
#include "games/RoriRUR/Game/Game/GameWithMenu.h"
#include "platform/engine/core/scheduler.h"
#include "platform/engine/services/tools.h"
#include "platform/engine/ui/ui_movie_window.h"

CRTTIGameScript<MenuBackground> MenuBackground::s_RTTI("MenuBackground", MenuBackground::kClassId, &NoRTTIFields,
                                                       &UIScreen::s_RTTI);
const CRTTIVoidMethod g_MenuBackgroundOnMovieEndMethod(&MenuBackground::s_RTTI, "OnMovieEnd",
                                                       &ScriptMethod<MenuBackground, &MenuBackground::OnMovieEnd>);
const CRTTIVoidMethod g_MenuBackgroundDelayedPlayMovieMethod(
    &MenuBackground::s_RTTI, "DelayedPlayMovie", &ScriptMethod<MenuBackground, &MenuBackground::DelayedPlayMovie>);

namespace {

constexpr int kMenuBackgroundOpenForPicture = 4;
constexpr int kMenuBackgroundStillWidth = 1280, kMenuBackgroundStillHeight = 720;

ILevel* MenuBackgroundMenuLevel() { return g_GameMenuModules.mainMenuModule; }

}  // namespace

void MenuBackground::OnCreate() {
  UIScreen::OnCreate();
  SetAllowScaleToSafeArea(false);
}

void MenuBackground::OnInit() {
  IUIScreen::OnInit();
  InitScreenElements();
  m_pFilmWindow = dynamic_cast<IUIMovieWindow*>(FindElement("background_film", true));
  ProcessInputs(false);
}

void MenuBackground::PlayFilm(bool play, const std::string& film, bool aviFlag, bool force) {
  if (!play) {
    UnloadStill();
    if (m_bFilmPlaying && m_pFilmWindow) m_pFilmWindow->StopAVI();
    m_bFilmPlaying = false;
    return;
  }
  // A waiting request blocks newer ones unless force is set, so the first film asked for wins
  // until it has started.
  if (!m_pFilmWindow || (m_PendingFilm.bActive && !force) || !m_bFilmsEnabled || film.empty()) return;
  if (film == m_sFilm && m_bFilmPlaying) return;
  StartFilm(film, aviFlag);
}

void MenuBackground::StartFilm(const std::string& film, bool aviFlag) {
  UnloadStill();
  // Read before StopAVI, because a film that was playing takes the delayed path below even if the
  // window reports no film frame right after the stop.
  const bool wasPlaying = m_bFilmPlaying;
  m_pFilmWindow->StopAVI();
  if (!wasPlaying && !m_pFilmWindow->IsAviFrame()) {
    const CRTTIVoidFunctor onEnd(this, &g_MenuBackgroundOnMovieEndMethod);
    m_bFilmPlaying = m_pFilmWindow->PlayAVI(film.c_str(), 0, true, false, aviFlag, [onEnd] { onEnd.Invoke(); });
    if (!m_bFilmPlaying) ShowStill(film);
    // Kept even when the film failed and the still stands in, so ResumeFilm can try the same film
    // again.
    m_sFilm = film;
    return;
  }
  m_PendingFilm = PendingFilmChange(true, film, aviFlag);
  if (g_pGame) g_pGame->CallOnFrameEnd(CRTTIVoidFunctor(this, &g_MenuBackgroundDelayedPlayMovieMethod));
  m_bFilmPlaying = false;
}

void MenuBackground::ResumeFilm() {
  if (m_bFilmPlaying || m_PendingFilm.bActive || m_sFilm.empty() || !m_pFilmWindow) return;
  StartFilm(m_sFilm, true);
}

void MenuBackground::StopFilm() {
  UnloadStill();
  // The queued call and the stored request go together; m_sFilm stays, which lets ResumeFilm start
  // the film again later.
  if (g_pGame) g_pGame->RemoveFromFrameEnd(CRTTIVoidFunctor(this, &g_MenuBackgroundDelayedPlayMovieMethod));
  m_PendingFilm = PendingFilmChange();
  if (m_bFilmPlaying && m_pFilmWindow) m_pFilmWindow->StopAVI();
  m_bFilmPlaying = false;
}

void MenuBackground::DelayedPlayMovie() {
  if (!m_PendingFilm.bActive) return;
  if (m_pFilmWindow && m_pFilmWindow->IsAviFrame()) {
    if (g_pGame) g_pGame->CallOnFrameEnd(CRTTIVoidFunctor(this, &g_MenuBackgroundDelayedPlayMovieMethod));
    return;
  }
  // Copied and cleared first, since PlayFilm may store a new request in the same member while it
  // still reads this one.
  const PendingFilmChange request = m_PendingFilm;
  m_PendingFilm = PendingFilmChange();
  PlayFilm(request.bPlay, request.sFilmName, request.bFilmFlag, true);
}

void MenuBackground::ShowStill(const std::string& name) {
  // Cuts at the first dot: "intro.avi" gives "intro", and a name without a dot is kept whole.
  m_sStill = name.substr(0, name.find('.'));
  LoadStill();
}

void MenuBackground::LoadStill() {
  if (!m_pFilmWindow || m_sStill.empty()) return;
  const std::string file = m_sStill + ".dds";
  m_hStill = g_pTools ? g_pTools->OpenFile(file.c_str(), kMenuBackgroundOpenForPicture) : 0;
  if (!m_hStill) {
    // An empty name marks that no still is loaded, so UnloadStill returns early after a failed
    // open.
    m_sStill.clear();
    return;
  }
  if (ILevel* level = MenuBackgroundMenuLevel()) {
    level->LoadUITexture(m_sStill.c_str(), file.c_str(), kMenuBackgroundStillWidth, kMenuBackgroundStillHeight, 0, 0, kMenuBackgroundStillWidth, kMenuBackgroundStillHeight, 0,
                         0, false);
  }
  m_pFilmWindow->SetTexture(m_sStill.c_str());
}

void MenuBackground::UnloadStill() {
  if (!m_pFilmWindow || m_sStill.empty() || !m_hStill) return;
  // The window gets another texture before the level unloads the picture it was showing. Name and
  // handle are cleared last because the calls in between need them.
  m_pFilmWindow->SetTexture("");
  if (ILevel* level = MenuBackgroundMenuLevel()) level->UnloadUITexture(m_sStill.c_str());
  if (g_pTools) g_pTools->ReleaseFile(m_hStill);
  m_hStill = 0;
  m_sStill.clear();
}
