#pragma once
// The bundled Oval as the program runs it (no doubles, the program's 1/60 s
// frames), for tests of the race HUD's widgets: the race mode, its HUD
// manager and the player's quad once booted.

#include "race/GameModes/GameModeKelvo.h"
#include "race/HUD/HUDManager.h"
#include "race/RaceCar/RaceCar.h"
#include "tests/race/AI/OvalRaceFixture.h"

namespace hud_test {

class OvalHudFixture : public ai_test::OvalRaceFixture {
 protected:
  void SetUp() override {
    OvalRaceFixture::SetUp();
    UseTheProgramsGame();
  }
  // False without a race mode and its HUD manager.
  bool BootOvalHud() {
    CopyBundledData();
    WriteOwnDataFiles();
    BootAsTheProgram();
    mode = CurrentRaceMode();
    hud = mode ? mode->GetHUDManager() : nullptr;
    player = mode ? dynamic_cast<RaceCar*>(mode->GetLocalRacer()) : nullptr;
    return hud != nullptr;
  }

  GameModeKelvo* mode = nullptr;
  HUDManagerKelvo* hud = nullptr;
  RaceCar* player = nullptr;
};

}  // namespace hud_test
