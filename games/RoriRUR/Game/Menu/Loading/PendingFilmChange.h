#pragma once
// A change of the menu background's film that has to wait: the background
// image was still playing or busy with a film when it was asked for. Its
// holder carries it out at a later end of frame, once the image is free.

#include <string>
#include <utility>

struct PendingFilmChange {
  bool bActive = false;
  // False only stops the background film.
  bool bPlay = false;
  std::string sFilmName;
  // Handed unchanged to the image's film start.
  bool bFilmFlag = false;

  PendingFilmChange() = default;
  PendingFilmChange(bool play, std::string filmName, bool filmFlag)
      : bActive(true), bPlay(play), sFilmName(std::move(filmName)), bFilmFlag(filmFlag) {}
};
