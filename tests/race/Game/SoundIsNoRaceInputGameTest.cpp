// Whether the cars are heard is no input of the race: the Oval run as the
// program runs it, once with every car muted and once heard, finishes every
// racer at the same time. The engine note's choices (the quad's wobble on
// loose ground, the rev limiter's bounce) are where it once leaked in.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "foundation/Random.h"
#include "games/RoriRUR/Game/Sound/SoundSystem.h"
#include "platform/engine/core/frame_loop.h"
#include "platform/engine/media/sound_layer.h"
#include "race/Vehicle/CarWithSounds.h"
#include "tests/race/AI/OvalRaceFixture.h"

namespace sound_race_test {
namespace {

constexpr float kRaceSeconds = 180.0f;

struct RaceOutcome {
  std::vector<float> finishTimes;
  uint64_t soundDraws = 0;  // the sound stream's state after the race
  int engineSamplesTurnedUp = 0;  // times an engine sample's volume was set above silence
  bool everyoneFinished = false;
};

class SoundIsNoRaceInputGameTest : public ai_test::OvalRaceFixture {
 protected:
  void SetUp() override {
    OvalRaceFixture::SetUp();
    UseTheProgramsGame();
  }

  // The engine sets' samples start silent with the car; the cross-faders
  // turn them up as the engine runs.
  static int EngineSamplesTurnedUp() {
    std::set<int> engineSamples;
    int turnedUp = 0;
    for (const std::string& line : engine::Sound().GetLog()) {
      int handle = 0;
      double volume = 0.0;
      if (line.find("Sounds/Engine/") != std::string::npos && std::sscanf(line.c_str(), "%*s %d", &handle) == 1) {
        engineSamples.insert(handle);
      } else if (std::sscanf(line.c_str(), "SetVolume %d %lf", &handle, &volume) == 2 && volume > 0.0 &&
                 engineSamples.count(handle)) {
        ++turnedUp;
      }
    }
    return turnedUp;
  }

  static void MuteEveryCar(GameModeKelvo* mode) {
    for (IRaceModeRacer* racer : mode->GetRacers()) {
      if (auto* car = dynamic_cast<CarWithSounds*>(racer)) car->SetSoundsEnabled(false);
    }
  }

  // The race from the boot to its finish; muted, every car is silenced on
  // every frame, so nothing the race does can turn a sound back on.
  RaceOutcome Race(bool heard) {
    RaceOutcome outcome;
    CopyBundledData();
    BootAsTheProgram();
    GameModeKelvo* mode = CurrentRaceMode();
    if (!mode) return outcome;
    const auto& racers = mode->GetRacers();
    const int frames = static_cast<int>(kRaceSeconds / engine::FrameLoop().GetStep());
    for (int i = 0; i < frames; ++i) {
      if (!heard) MuteEveryCar(mode);
      Frames(1);
      // The player idles at the start, as in the program's own run.
      if (std::all_of(racers.begin(), racers.end(),
                      [mode](IRaceModeRacer* r) { return r->HasFinished() || r == mode->GetLocalRacer(); })) {
        outcome.everyoneFinished = true;
        break;
      }
    }
    for (IRaceModeRacer* racer : racers) outcome.finishTimes.push_back(racer->GetFinishTime());
    outcome.soundDraws = SoundRandom().GetState();
    outcome.engineSamplesTurnedUp = EngineSamplesTurnedUp();
    return outcome;
  }
};

TEST_F(SoundIsNoRaceInputGameTest, EveryRacerFinishesAtTheSameTimeHeardOrMuted) {
  const RaceOutcome muted = Race(false);
  // A fresh game for the second race, as a second run of the program.
  TearDown();
  SetUp();
  const RaceOutcome heard = Race(true);

  ASSERT_TRUE(muted.everyoneFinished);
  ASSERT_TRUE(heard.everyoneFinished);
  EXPECT_EQ(muted.soundDraws, RandomStream().GetState()) << "muted cars choose nothing for a speaker";
  EXPECT_NE(heard.soundDraws, RandomStream().GetState()) << "heard cars made the engine note's choices";
  EXPECT_EQ(muted.engineSamplesTurnedUp, 0);
  EXPECT_GT(heard.engineSamplesTurnedUp, 0) << "the cross-faders played the engine samples";
  ASSERT_EQ(muted.finishTimes.size(), heard.finishTimes.size());
  EXPECT_GE(muted.finishTimes.size(), 2u);
  EXPECT_EQ(muted.finishTimes, heard.finishTimes);
}

}  // namespace
}  // namespace sound_race_test
