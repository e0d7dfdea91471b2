#pragma once
// The movie player behind a movie window. Headless, it decodes nothing: a
// movie file that exists plays for GetLength() seconds of the engine clock
// (or until stopped, when it loops); a file that does not exist is reported
// as "no movie" and starts nothing, so no caller ever waits on it.
//
// The window that owns the player calls Update() once a frame; a movie that
// has run its length stops there and its end callback runs.

#include <functional>
#include <string>

#pragma GCC visibility push(default)

class CMoviePlayer {
 public:
  enum class Result { kPlaying, kNoMovie };
  static constexpr double kDefaultMovieSeconds = 5.0;
  // How long the decoder takes to deliver the first frame of a started film.
  static constexpr double kDefaultFirstFrameSeconds = 0.1;

  // Stops what plays (without its end callback) and starts the file. The end
  // callback runs once, when a movie that does not loop reaches its end.
  Result Play(const char* file, std::function<void()> onEnd, bool loop);
  // Ends the movie without running its end callback.
  void Stop();
  // Runs the end callback of a movie that has reached its end.
  void Update();

  bool IsPlaying() const { return playing_; }
  const std::string& GetFile() const { return file_; }
  bool IsLooping() const { return loop_; }
  // A frame of the playing film is there to show.
  bool IsFrameReady() const;
  void SetFirstFrameDelay(double seconds) { firstFrameDelay_ = seconds; }
  // Seconds since the start, wrapped when looping; 0 when nothing plays.
  double GetPosition() const;
  void SetVolume(float volume) { volume_ = volume; }
  float GetVolume() const { return volume_; }
  void SetLength(double seconds) { length_ = seconds; }
  double GetLength() const { return length_; }
  // Time that passed for the movie outside the engine clock (a display that
  // keeps playing while the engine's frames are held up).
  void AddPlayedTime(double seconds) { startTime_ -= seconds; }

 private:
  std::string file_;
  std::function<void()> onEnd_;
  bool playing_ = false;
  bool loop_ = false;
  double startTime_ = 0.0;
  double length_ = kDefaultMovieSeconds;
  double firstFrameDelay_ = kDefaultFirstFrameSeconds;
  float volume_ = 1.0f;
};

#pragma GCC visibility pop
