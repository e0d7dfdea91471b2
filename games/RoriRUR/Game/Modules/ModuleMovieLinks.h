#pragma once
// What a level-track movie asks of the objects it plays among: the player
// steps out of the picture, the actors the movie names hold still, and the
// level's animation observer (the race's replay) hears when a movie starts
// and ends. Those classes take these interfaces as further bases; the
// module asks with dynamic_cast and skips an object that lacks one.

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
