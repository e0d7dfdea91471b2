#pragma once
// What the pause menu and the in-race screens ask of the race's front-end
// menus: the parts of the running level's name, the invitation sending of a
// network game, and the race's own menu background (its overlay over a
// paused race and its in-game films). The background answers through the
// face below; while the menu module's background is of another class these
// calls do nothing.

#include <string>

// The race game's menu background as the in-race screens drive it.
class IKelvoMenuBackgroundOverlay {
 public:
  virtual ~IKelvoMenuBackgroundOverlay() = default;
  virtual void RefreshHintPanel() = 0;
  virtual void ShowOverlayPanels(bool show) = 0;
  // True: to the overlay frame; false: back to where it stood.
  virtual void JumpToOverlayFrame(bool overlay) = 0;
  virtual void UpdateHintTexts() = 0;
  virtual void ShowInGameFilms() = 0;
  virtual void StopInGameFilm() = 0;
};

struct LevelNameParts {
  std::string region, track, rest;
};

// "Region_Track_Rest" of the running level's map (a network game's from the
// server's map entry); a name without "_" is the track alone.
LevelNameParts GetLevelNameParts();
LevelNameParts SplitLevelName(const std::string& name);
// Asks the platform to send invitations to the running network game; false
// outside one.
bool SendSessionInvites();
void EnterMenuBackgroundOverlay(bool updateHints);
void LeaveMenuBackgroundOverlay(bool updateHints);
void ShowInGameMenuBackground();
void StopInGameMenuBackgroundFilm();
