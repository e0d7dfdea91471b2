#pragma once
// What the pause menu and the in-race screens ask of the race's front-end
// menus: the parts of the running level's name, the invitation sending of a
// network game, and the race's own menu background (its named panel over a
// paused race, its top and bottom frames behind the in-game menu, and its
// film stopped as that menu leaves). While the menu module's background is
// of another class these calls do nothing.

#include <string>

// The race game's menu background as the in-race screens drive it.
class IKelvoMenuBackgroundOverlay {
 public:
  virtual ~IKelvoMenuBackgroundOverlay() = default;
  virtual void RunOverlayPanelIn() = 0;
  virtual void RunOverlayPanelOut() = 0;
  virtual void ShowInGameFrames() = 0;
  virtual void StopInGameFilm() = 0;
};

struct LevelNameParts {
  std::string region, track, rest;
};

// "Region_Track_Rest" of the running level's map (a network game's from the
// server's map entry); a name without "_" is the track alone.
LevelNameParts GetLevelNameParts();
LevelNameParts SplitLevelName(const std::string& name);
void EnterMenuBackgroundOverlay();
void LeaveMenuBackgroundOverlay();
// The in-game menus use only the top and bottom frames of the decoration.
void ShowInGameMenuBackground();
void StopInGameMenuBackgroundFilm();
