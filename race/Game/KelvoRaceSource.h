#pragma once
// The race game's side of the level module's game-mode choice: the race the
// player selected, the race being set up, the tournament's race records and
// the network level's race. The game installs the one instance at its start.

#include <string>

#include "games/RoriRUR/Game/Modules/ModuleGameModeSetup.h"

class RaceInfo;

// The tournament data's race records, found by name.
class IKelvoTournamentRaces {
 public:
  virtual ~IKelvoTournamentRaces() = default;
  // The record of that name in that game mode (-1: any); null when none.
  virtual const IModuleTournamentRace* FindRaceByName(const std::string& name, int gameMode) = 0;
};

class KelvoRaceSource : public IModuleRaceSource {
 public:
  static KelvoRaceSource& Instance();

  // The selected race definition, or null.
  IModuleRaceInfo* GetRaceInfo() override;
  // The selected race; without one the game's race being set up (made on
  // first use) becomes the selected one.
  IModuleRaceInfo* GetCurrentRaceInfo() override;
  const IModuleTournamentRace* FindTournamentRace(const std::string& name) override;
  // The hosted game's mode, as its running server information describes
  // the current level; -1 when this process hosts nothing.
  int GetNetGameModeNumber() override;
  void SelectStartupArenaRace() override;
  bool GetNetLevelRace(std::string& scriptPath, int& raceNumber) override;
  // The arena gates' arrow; the detonator's countdown sound comes with the
  // race's progression code, which does not name one yet.
  void AddLevelResources(std::vector<std::string>& list) override;
  // Every placed object that names its resources (race/RaceCar/ResourceUser.h).
  void AddLevelObjectResources(const ILevel& level, std::vector<std::string>& list) override;

  // The game's race being set up, made on first use; null when the build
  // has no race definitions or there is no game.
  static RaceInfo* GetGameRace();
};
