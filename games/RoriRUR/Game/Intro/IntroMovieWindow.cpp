/*
 * Plays a film in the engine's movie image and covers the wait for its first frame with a still
 * picture. PlayMovie starts the film, registers for frames and derives the still's name from the
 * film's path; OnFrame then shows the still until the film is ready and drops it afterwards.
 * Stopping or destroying the window drops it too. A non-zero stillTexture means that a still is
 * up, and an empty stillName that there is none to show.
 */
#include "games/RoriRUR/Game/Intro/IntroMovieWindow.h"

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Game/GameWithMenu.h"
#include "platform/engine/level/level.h"
#include "platform/engine/services/tools.h"
#include "platform/filesystem/fs.h"

CRTTIGameScript<IntroMovieWindow> IntroMovieWindow::s_RTTI("IntroMovieWindow", IntroMovieWindow::kClassId,
                                                           &NoRTTIFields, IUIMovieWindow::GetNativeClass());

namespace {

constexpr uint32_t kIntroMovieFrameMask = 0x200000;
constexpr int kOpenForPicture = 4;
constexpr int kStillWidth = 1280, kStillHeight = 720;

// Takes the later of the two separators, as a path may mix them: "Data/menu\film.wmv" gives 9. The
// result is npos when there is neither.
uint32_t LastSeparator(const qrv::string& path) {
  const uint32_t slash = path.rfind("/");
  const uint32_t backslash = path.rfind("\\");
  if (slash == qrv::npos) return backslash;
  if (backslash == qrv::npos) return slash;
  return slash > backslash ? slash : backslash;
}

qrv::string StillFile(const qrv::string& stillName) { return stillName + ".dds"; }

// The still is a texture of the menu's level, so it outlives a screen change;
// before the menu exists it belongs to the window's own level.
ILevel* StillLevel(const IntroMovieWindow& window) {
  return g_GameMenuModules.mainMenuModule ? g_GameMenuModules.mainMenuModule : window.GetLevel();
}

}  // namespace

bool IntroMovieWindow::PlayMovie(const char* path, const CRTTIVoidFunctor& callback, bool loop, bool paused,
                                 bool flag) {
  finishedCallback = callback;
  const bool started = PlayAVI(path, 0, loop, paused, flag, [this] { OnMovieFinished(); });
  if (started && !frameHandlerOn) {
    RegisterFrameHandler(kIntroMovieFrameMask);
    frameHandlerOn = true;
  }
  const qrv::string film = path ? path : "";
  // Only the file's own name has an extension: a dot in a folder's name
  // must not cut the path short.
  const uint32_t dot = film.rfind(".");
  const uint32_t slash = LastSeparator(film);
  const bool extension = dot != qrv::npos && (slash == qrv::npos || dot > slash);
  // "Initial_BG.wmv" becomes "Initial_BG", while "Data/menu.v2/film" stays whole because its dot
  // lies before the last slash.
  stillName = extension ? film.substr(0, dot) : film;
  if (!fs::exists(StillFile(stillName).c_str())) stillName = qrv::string();
  return started;
}

void IntroMovieWindow::OnFrame() {
  const bool ready = IsAviReady();
  if (!ready && !stillTexture) {
    ShowStill();
  } else if (ready && stillTexture) {
    DropStill();
  }
}

void IntroMovieWindow::ShowStill() {
  if (stillName.empty()) return;
  const qrv::string file = StillFile(stillName);
  stillTexture = g_pTools ? g_pTools->OpenFile(file.c_str(), kOpenForPicture) : 0;
  if (!stillTexture) {
    // Forgetting the name keeps OnFrame from trying the same file again in every frame.
    stillName = qrv::string();
    return;
  }
  if (ILevel* level = StillLevel(*this)) {
    level->LoadUITexture(stillName.c_str(), file.c_str(), kStillWidth, kStillHeight, 0, 0, kStillWidth,
                         kStillHeight, 0, 0, false);
  }
  SetTexture(stillName.c_str());
}

// Works back through ShowStill: the image lets go of the texture before it is unloaded. Clearing
// the name means a still appears at most once for each PlayMovie.
void IntroMovieWindow::DropStill() {
  if (stillName.empty() || !stillTexture) return;
  SetTexture("");
  if (ILevel* level = StillLevel(*this)) level->UnloadUITexture(stillName.c_str());
  if (g_pTools) g_pTools->ReleaseFile(stillTexture);
  stillTexture = 0;
  stillName = qrv::string();
}

void IntroMovieWindow::StopAVI() {
  DropStill();
  // The flag pairs each registration with one removal, however often the window is stopped or a
  // film follows another.
  if (frameHandlerOn) {
    UnregisterFrameHandler();
    frameHandlerOn = false;
  }
  IUIMovieWindow::StopAVI();
}

void IntroMovieWindow::OnMovieFinished() {
  if (finishedCallback.IsValid()) finishedCallback.Invoke();
}

void IntroMovieWindow::OnDestroy() {
  // Done before the base class's part, since dropping the still uses the window's image and may
  // use its level.
  DropStill();
  IUIMovieWindow::OnDestroy();
}

std::string IntroMovieWindow::GetDebugStateText() const {
  std::string state = IUIMovieWindow::GetDebugStateText();
  if (stillTexture) state += (state.empty() ? "still " : " still ") + std::string(stillName.c_str());
  return state;
}
