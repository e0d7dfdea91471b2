#pragma once
// The race game's screen between the menus and a race: the framework's
// loading screen, which never opens the pad-disconnected dialog. Its end is
// the framework's: the screen's sounds stop and the game's loading-screen
// end prepares the race.

#include "games/RoriRUR/Game/Menu/Loading/GameUILoading.h"

class KelvoGameUILoading : public GameUILoading {
 public:
  static constexpr int kClassId = 0x2808B;
  static CRTTIGameScript<KelvoGameUILoading> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  bool CanShowPadDisconnected() const override { return false; }
};
