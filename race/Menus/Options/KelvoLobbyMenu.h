#pragma once
// A small multiplayer lobby: its three buttons only carry captions, and the
// layout's own navigation buttons and the screen base do the rest. No code
// switches to it; layouts reach it through their navigation buttons.

#include <string>
#include <vector>

#include "games/RoriRUR/Game/Menu/Screens/UIMainMenuScreen.h"

class KelvoLobbyMenu : public UIMainMenuScreen {
 public:
  static constexpr int kClassId = 0x280A1;
  static CRTTIGameScript<KelvoLobbyMenu> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void OnInit() override;
  void GetResourcesUsed(std::vector<std::string>& list) const override { (void)list; }

  UIButton* m_pJoinTeamButton = nullptr;
  UIButton* m_pBeginRaceButton = nullptr;
  UIButton* m_pEditGameButton = nullptr;
};
