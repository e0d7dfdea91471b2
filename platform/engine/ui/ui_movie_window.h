#pragma once
// The engine's movie image: an image whose texture is a movie. Games build
// their own film windows on it; a layout names it "IUIMovieWindow".

#include <functional>
#include <string>

#include "platform/engine/media/movie_player.h"
#include "platform/engine/ui/ui_classes.h"

#pragma GCC visibility push(default)

class IUIMovieWindow : public IUIImage {
 public:
  static CRTTI* GetNativeClass();
  CRTTI* GetRTTI() const override;

  // Starts the file (stopping what plays, without its callback). False when
  // there is no movie to play: the caller goes on without one. `onEnd` runs
  // once, from UpdateMovie, when a movie that does not loop has run its length.
  bool PlayMovie(const char* file, std::function<void()> onEnd, bool loop, bool flag);
  void StopAVI() override;
  // The image operation on the same player.
  bool PlayAVI(const char* file, int startFrame, bool loop, bool paused, bool flag,
               std::function<void()> onEnd = {}) override;
  bool IsAviFrame() const override { return player_.IsPlaying(); }
  bool IsAviReady() const override { return player_.IsFrameReady(); }
  // `extraSeconds`: time that passed outside the engine clock since the last update.
  void UpdateMovie(double extraSeconds = 0.0);
  CMoviePlayer& Player() { return player_; }
  const CMoviePlayer& Player() const { return player_; }
  bool GetLastFlag() const { return lastFlag_; }
  // The film on show, for the UI dump: nothing is drawn headless.
  std::string GetDebugStateText() const override;

 private:
  CMoviePlayer player_;
  bool lastFlag_ = false;
};

#pragma GCC visibility pop
