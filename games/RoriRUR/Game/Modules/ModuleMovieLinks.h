#pragma once
// What a level-track movie asks of the objects it plays among: the player
// steps out of the picture, the actors the movie names hold still, and the
// level's animation observer (the race's replay) hears when a movie starts
// and ends. Those classes take these interfaces as further bases; the
// module asks with dynamic_cast and skips an object that lacks one.

#include <string>

class IGSObject;

// The player's view and subtitle side.
class IModuleMoviePlayerView {
 public:
  virtual ~IModuleMoviePlayerView() = default;
  virtual void SetHiddenForMovie(bool hidden) = 0;
  // A subtitle line of a real speaker is shown; whether the player says it.
  virtual void OnSubtitleShown(bool playerSpeaks) = 0;
  virtual void OnSubtitleHidden() = 0;
};

// An actor a movie freezes while it plays (the movie's `m_FreezedActors`).
class IModuleMovieActor {
 public:
  virtual ~IModuleMovieActor() = default;
  virtual void SetFrozenByMovie(bool frozen) = 0;
};

// The level's animation observer, told of every level-track movie.
class IModuleMovieObserver {
 public:
  virtual ~IModuleMovieObserver() = default;
  virtual void OnMovieStarted(IGSObject* movie) = 0;
  virtual void OnMovieEnded(IGSObject* movie) = 0;
};

// The level's movie overlay (its letterbox belts with their caption and the
// subtitle box), as the module drives it.
class IModuleMovieBackground {
 public:
  virtual ~IModuleMovieBackground() = default;
  // A height above 0 replaces the belts' own.
  virtual void SetBelts(bool show, bool immediate, float height) = 0;
  virtual void ShowBelts(bool show, bool immediate) = 0;
  virtual void SetBeltText(const char* key) = 0;
  virtual void ClearBeltText() = 0;
  virtual void ShowSubtitles(const std::string& text, int id) = 0;
  virtual void HideSubtitles(int id) = 0;
  virtual bool AreSubtitlesVisible() const = 0;
  virtual bool AreBeltsVisible() const = 0;
  // The overlay's own black, under the subtitles (from current: go on from
  // the darkness it has now).
  virtual void FadeIn(float seconds, bool fromCurrent) = 0;
  virtual void FadeOut(float seconds, bool fromCurrent) = 0;
};

// What the overlay asks of the level that drives it.
class IMovieBackgroundLevel {
 public:
  virtual ~IMovieBackgroundLevel() = default;
  // The level clock's speed-up: the belts move in the level's own seconds.
  virtual float GetMovieBackgroundTimeScale() const = 0;
  virtual void OnMovieBeltsClosed() = 0;
};
