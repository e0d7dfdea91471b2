/*
 * Shows a film in an image element by passing the work to one CMoviePlayer. PlayAVI reduces to
 * PlayMovie, and UpdateMovie has to be called regularly, since that is where a film's end callback
 * runs.
 */
#include "platform/engine/ui/ui_movie_window.h"

#include <utility>

#include "platform/engine/core/rtti.h"

namespace {

constexpr int kUIMovieWindowClassId = 0x10054;

[[maybe_unused]] const CRTTI* const kUIMovieWindowRecordAtLoad = IUIMovieWindow::GetNativeClass();

CRTTIObject* CreateUIMovieWindow() { return new IUIMovieWindow; }

}  // namespace

CRTTI* IUIMovieWindow::GetNativeClass() {
  static CRTTI record("IUIMovieWindow", kUIMovieWindowClassId, nullptr, IUIImage::GetNativeClass(), nullptr,
                      nullptr, false, false, static_cast<int>(sizeof(IUIMovieWindow)), &CreateUIMovieWindow);
  return &record;
}
CRTTI* IUIMovieWindow::GetRTTI() const { return GetNativeClass(); }

bool IUIMovieWindow::PlayMovie(const char* file, std::function<void()> onEnd, bool loop, bool flag) {
  // Kept before the player is asked, so GetLastFlag tells of the latest request even when no movie
  // started.
  lastFlag_ = flag;
  return player_.Play(file, std::move(onEnd), loop) == CMoviePlayer::Result::kPlaying;
}

void IUIMovieWindow::StopAVI() { player_.Stop(); }

// Headless, a film always starts at its beginning and never waits paused.
bool IUIMovieWindow::PlayAVI(const char* file, int startFrame, bool loop, bool paused, bool flag,
                             std::function<void()> onEnd) {
  (void)startFrame, (void)paused;
  return PlayMovie(file, std::move(onEnd), loop, flag);
}

std::string IUIMovieWindow::GetDebugStateText() const {
  // Empty while nothing plays, which makes the UI dump leave out the state field.
  if (!player_.IsPlaying()) return std::string();
  return std::string(player_.IsLooping() ? "looping " : "playing ") + player_.GetFile();
}

void IUIMovieWindow::UpdateMovie(double extraSeconds) {
  // Added before Update so that this same call already counts it.
  if (extraSeconds > 0.0) player_.AddPlayedTime(extraSeconds);
  player_.Update();
}
