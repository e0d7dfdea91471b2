#pragma once
// What the intro module asks of the game object, and the process-wide values
// it leaves for the game and the menu when it hands over. The game object
// implements IIntroGameSide; without it the intro runs with the answers noted.

#include "foundation/qrv_string.h"

class IIntroGameSide {
 public:
  virtual ~IIntroGameSide() = default;
  // The game's start-up flag (raised when OnInitialize begins): while it is
  // up, the end of the logo shows no loading screen. Without a game: false.
  virtual bool IsStartUpFlagSet() const = 0;
  // The loading-info text the loading screens show; without a game: empty.
  virtual qrv::string GetIntroLoadingInfoText() const = 0;
  // The user of a pending invitation, -1 when none.
  virtual int GetPendingInvitationUser() const = 0;
  // The user who pressed start: the game stores the user's profile name and
  // platform ids for the menu.
  virtual void StoreControllingUser(int user) = 0;
  virtual void RefreshRichPresence() = 0;
};

// Raised when the intro hands over to the menu; the race game replays a
// pending invitation only after it.
extern bool g_bIntroStartScreenDone;
// The start action the main-menu module takes over (and resets to -1) when
// it activates; -1 = none.
extern int g_iMainMenuStartActionRequest;
