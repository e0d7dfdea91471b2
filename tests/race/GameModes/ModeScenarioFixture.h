#pragma once
// The race game booted with a race mode, the real HUD manager (its widgets
// come from whatever HUD layout a test writes), and the race timer and
// experience badges served by recording doubles, made in the level once it
// runs.

#include <algorithm>
#include <string>
#include <vector>

#include "ModeWidgetTestClasses.h"
#include "RaceModeFixture.h"
#include "games/RoriRUR/Game/Modules/BrimelModule.h"
#include "platform/engine/media/sound_layer.h"

namespace kelvo_test {

class ModeScenarioFixture : public RaceModeFixture {
 protected:
  void SetUp() override {
    RaceModeFixture::SetUp();
    const std::pair<const char*, CRTTI*> served[] = {
        {"HUDKelvoDragTimer", &TestToggledWidget::s_RTTI},
        {"HUDManagerKelvo", &HUDManagerKelvo::s_RTTI}, {"HUDManager", &HUDManagerKelvo::s_RTTI},
        {"ExperienceManager", &TestExperienceBadges::s_RTTI}};
    for (const auto& [name, record] : served) names.names[name] = record;
  }

  // Boots the level with the race definition's mode and makes the widgets.
  GameModeKelvoSimpleRace* BootMode(int gameMode, int opponents, const std::string& extra = "") {
    source.race.mode = gameMode;
    source.race.opponents = opponents;
    GameModeKelvoSimpleRace* mode = BootRace(10, extra);
    if (!mode) return nullptr;
    BrimelModule* module = Module();
    timer = Make<TestToggledWidget>(module);
    return mode;
  }

  static std::vector<TestRacer*> AllRacers(GameModeKelvo* mode) {
    std::vector<TestRacer*> racers;
    for (IRaceModeRacer* racer : mode->GetRacers()) racers.push_back(Racer(racer));
    return racers;
  }
  static TestFeatManager* Feats(GameModeKelvo* mode) {
    return dynamic_cast<TestFeatManager*>(mode->GetBoostFeatManager());
  }
  // How often a sound of that name started.
  static long Heard(const char* name) {
    const auto& sounds = engine::Sound().GetLog();
    return std::count_if(sounds.begin(), sounds.end(),
                         [name](const std::string& line) { return line.find(name) != std::string::npos; });
  }
  void RunUntilFinished(GameModeKelvo* mode, int seconds) {
    for (int i = 0; i < 60 * seconds && !mode->IsRaceFinished(); ++i) Frames(1);
  }

  TestToggledWidget* timer = nullptr;
};

}  // namespace kelvo_test
