#pragma once
// The race game's create-game screens for a LAN and an online game. Both
// turn the chosen settings into the race description the race level reads
// as it loads, cap the laps at the chosen map's loop limit, and open the
// tournament browser for a custom map rotation picked from its events.

#include <string>

#include "ui/Menus/Multiplayer/MenuMultiplayerCreateGame.h"

class RaceInfo;

namespace kelvo_create_game {
// The race mode a network game type plays; -1 for a type the game has none for.
int RaceModeForGameType(int gameType);
}  // namespace kelvo_create_game

class MenuLanCreateGameKelvo : public MenuLanCreateGame {
 public:
  static constexpr int kClassId = 0x28037;
  static CRTTIGameScript<MenuLanCreateGameKelvo> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  MenuLanCreateGameKelvo();

  void FillCurrentRaceInfo() override;
  // Hosting, then the game's flow leaves the menus for the hosted game.
  void OnStartGameFade() override { CreateGame(); }
  virtual void CreateGame();
  void OnCustomMaps() override { OpenTournaments(); }
  virtual void OpenTournaments();
  void OnMapChanged() override;
  void OnTransInStart() override;
  void OnTransInEnd() override;
  void OnTransOutStart() override;
};

class MenuMplCreateGameKelvo : public MenuMplCreateGame {
 public:
  static constexpr int kClassId = 0x28038;
  static CRTTIGameScript<MenuMplCreateGameKelvo> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  MenuMplCreateGameKelvo();

  void FillCurrentRaceInfo() override;
  void OnStartGameFade() override { CreateGame(); }
  virtual void CreateGame();
  void OnCustomMaps() override { OpenTournaments(); }
  virtual void OpenTournaments();
  void OnMapChanged() override;
  void OnTransInStart() override;
  void OnTransInEnd() override;
  void OnTransOutStart() override;
};
