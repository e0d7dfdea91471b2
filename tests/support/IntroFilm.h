#pragma once
// The bundled Oval opens with an intro film before its countdown, and the
// film stops the game while it plays. A test of something else goes on from
// the film's end, as a player who sat through it would: the frames step on
// until the film has played and ended. Those frames are held frames, so the
// game's clock reads the same after them as before; in a network game,
// where no film stops the game, the clock runs through them.

#include <functional>

#include "platform/engine/core/gs_object.h"
#include "platform/engine/core/object_manager.h"
#include "scripting/LevelScript/Movie.h"

namespace test_support {

// The level's intro film by id, 0 when it has none.
inline int FindIntroFilmId() {
  for (IGSObject* object : engine::ObjectManager().GetObjects()) {
    if (auto* film = dynamic_cast<Movie*>(object); film && film->bIsIntroMovie) return film->GetID();
  }
  return 0;
}

inline Movie* IntroFilmById(int id) {
  return id ? dynamic_cast<Movie*>(engine::ObjectManager().FindObjectByID(id)) : nullptr;
}

// Steps `frames(1)` until the level's intro film has started and ended.
// Answers the frames stepped: none when the level has no intro film. A level
// plays its intro within its first frames; one that has not started it
// after `startLimit` frames will not, and a film that has not ended after
// `limit` frames never does.
inline int RunThroughIntroFilm(const std::function<void(int)>& frames, int startLimit = 60, int limit = 3000) {
  const int id = FindIntroFilmId();
  if (!id) return 0;
  bool started = false;
  int stepped = 0;
  for (; stepped < limit && (started || stepped < startLimit); ++stepped) {
    Movie* film = IntroFilmById(id);
    if (!film) break;
    started = started || film->IsPlaying();
    if (started && !film->IsPlaying()) break;
    frames(1);
  }
  return stepped;
}

}  // namespace test_support
