/*
 * Simulates playback against the engine clock: Play notes a start time, and Update compares the
 * time elapsed since then with the set length. Position and first-frame readiness come from the
 * same start time. The end callback runs only from Update, so an owner that stops calling it never
 * hears of the end.
 */
#include "platform/engine/media/movie_player.h"

#include <cmath>
#include <utility>

#include "platform/engine/core/host_call_log.h"
#include "platform/engine/services/tools.h"
#include "platform/filesystem/fs.h"

CMoviePlayer::Result CMoviePlayer::Play(const char* file, std::function<void()> onEnd, bool loop) {
  // Stopping first means a missing file also leaves the player idle, with the previous callback
  // dropped.
  Stop();
  const std::string path = file ? file : "";
  if (path.empty() || !fs::exists(path)) {
    engine::HostCallLog().Add("PlayMovie " + path + " (no movie)");
    return Result::kNoMovie;
  }
  engine::HostCallLog().Add("PlayMovie " + path);
  file_ = path;
  onEnd_ = std::move(onEnd);
  loop_ = loop;
  playing_ = true;
  startTime_ = engine::Tools().GetTime();
  return Result::kPlaying;
}

void CMoviePlayer::Stop() {
  playing_ = false;
  loop_ = false;
  onEnd_ = nullptr;
  file_.clear();
}

void CMoviePlayer::Update() {
  if (!playing_ || loop_) return;
  if (engine::Tools().GetTime() - startTime_ < length_) return;
  // Taken first: the callback may start the next movie on this player.
  std::function<void()> onEnd = std::move(onEnd_);
  Stop();
  if (onEnd) onEnd();
}

double CMoviePlayer::GetPosition() const {
  if (!playing_) return 0.0;
  const double elapsed = engine::Tools().GetTime() - startTime_;
  if (!loop_ || length_ <= 0.0) return elapsed;
  // With a length of 5, 12 elapsed seconds give position 2.
  return std::fmod(elapsed, length_);
}

bool CMoviePlayer::IsFrameReady() const {
  return playing_ && engine::Tools().GetTime() - startTime_ >= firstFrameDelay_;
}
