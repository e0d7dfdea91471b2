// The Frontier booted as the program boots it, heard through the world dump
// and the sound layer's log: the river's loop at the ford, the birds over
// Main Street while there is daylight and silent once night has fallen,
// the town's theme with the countdown and its hand-over to the last lap's
// music, the saloon's ruckus when lightning strikes, the three ambient
// tracks, and the events box over the street.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/Modules/BrimelModuleSingle.h"
#include "games/RoriRUR/Game/World/Sounds/Music.h"
#include "games/RoriRUR/Game/World/Sounds/SoundEmitter.h"
#include "platform/engine/core/rtti.h"
#include "platform/engine/level/level.h"
#include "platform/engine/level/world_dump.h"
#include "platform/engine/media/sound_layer.h"
#include "tests/race/AI/OvalRaceFixture.h"

namespace frontier_test {
namespace {

// Each test boots the level afresh, runs it forward to chosen level times and reads the result as
// text: dump lines give the state on the current frame, the sound log gives the starts so far.
// SetUp asserts nothing about the boot, so a test must check `module` before it calls Until or
// Named, which both dereference it.
class FrontierSoundsGameTest : public ai_test::OvalRaceFixture {
 protected:
  void SetUp() override {
    OvalRaceFixture::SetUp();
    UseTheProgramsGame();
    CopyBundledData();
    BootWithLevel("Frontier");
    // The cast leaves null when no level runs or the running one is of another class.
    module = dynamic_cast<BrimelModuleSingle*>(engine::world::RunningLevel());
  }
  // The dump's line of the named object.
  static std::string DumpLine(const char* className, const std::string& name) {
    const ILevel* level = engine::world::RunningLevel();
    const CRTTI* record = engine::rtti::FindClassByName(className);
    // An empty line makes every Has check on it fail, so a missing level, class or object shows up
    // as a failed expectation and not as a crash.
    if (!level || !record) return "";
    std::istringstream in(engine::world::DumpObjects(*level, {record}));
    for (std::string line; std::getline(in, line);) {
      // The quotes are part of the search, so a longer name that merely contains this one does not
      // match.
      if (line.find("\"" + name + "\"") != std::string::npos) return line;
    }
    return "";
  }
  static bool Has(const std::string& line, const char* text) { return line.find(text) != std::string::npos; }
  // The sound layer's starts of that file, in the order asked.
  static std::vector<std::string> StartsOf(const char* kind, const char* file) {
    std::vector<std::string> lines;
    for (const std::string& line : engine::Sound().GetLog()) {
      // The kind must open the line, while the file may match anywhere in it. A shortened path
      // therefore gathers every file that begins with it, as the bird calls and the saloon sounds
      // do below.
      if (line.rfind(std::string(kind) + " ", 0) == 0 && Has(line, file)) lines.push_back(line);
    }
    return lines;
  }
  // Runs whole frames and stops on the first one at or past `time`. Level time only moves forward
  // here, so a test asks for rising times: Until(80.0) after Until(10.0) plays the seventy seconds
  // between.
  void Until(double time) {
    while (module->GetLevelTime() < time) Frames(1);
  }
  template <typename T>
  T* Named(const char* name) const {
    return dynamic_cast<T*>(module->GetObjectByName(name));
  }

  BrimelModuleSingle* module = nullptr;
};

TEST_F(FrontierSoundsGameTest, TheTownSoundsByDaylightAndItsMusicHandsOverAtTheSecondLap) {
  ASSERT_NE(module, nullptr);
  Until(10.0);
  const std::string river = DumpLine("SoundEmitterSimple", "FordRiver");
  EXPECT_TRUE(Has(river, "parent=Town")) << river;
  EXPECT_TRUE(Has(river, " enabled playing ")) << river;
  EXPECT_TRUE(Has(river, " max=48000")) << river;
  const std::vector<std::string> loops = StartsOf("Play3D", "frontier_river_loop.wav");
  ASSERT_EQ(loops.size(), 1u) << "one loop, started once and kept";
  EXPECT_TRUE(Has(loops[0], " loop=1 ")) << loops[0];

  const std::string birds = DumpLine("SoundEmitterRandom", "StreetBirds");
  EXPECT_TRUE(Has(birds, " enabled playing ")) << birds;
  EXPECT_TRUE(Has(birds, " sounds=2 daylight=1.00")) << birds;
  const size_t callsByDay = StartsOf("Play3D", "Data/Sounds/Animals/frontier_bird_call_0").size();
  EXPECT_GE(callsByDay, 2u);

  auto* town = Named<Music>("TownTheme");
  auto* lastLap = Named<Music>("LastLapTheme");
  // Both must exist before the CurrentMusic comparisons below, since a missing theme would equal a
  // null current music and pass.
  ASSERT_TRUE(town && lastLap);
  EXPECT_TRUE(Has(DumpLine("Music", "TownTheme"), " playing current ")) << DumpLine("Music", "TownTheme");
  EXPECT_EQ(CurrentMusic(), town);
  EXPECT_EQ(StartsOf("PlayWave2D", "frontier_town_theme.wav").size(), 1u);
  for (const char* ambient : {"frontier_plain_wind_loop.wav", "frontier_town_murmur_loop.wav",
                              "frontier_night_crickets_loop.wav"}) {
    EXPECT_EQ(StartsOf("PlayWave2D", ambient).size(), 1u) << ambient << " on its own ambient track";
  }

  // Night has fallen by 80 s: the birds' last call has ended and none follows.
  Until(80.0);
  // The emitter still reads enabled at night; it is the daylight value that goes from 1.00 to
  // 0.00.
  const std::string night = DumpLine("SoundEmitterRandom", "StreetBirds");
  EXPECT_TRUE(Has(night, " enabled silent ")) << night;
  EXPECT_TRUE(Has(night, " daylight=0.00")) << night;
  // The log still holds the daytime calls, so silence is shown by a count that stays the same from
  // 80 s to 90 s, not by a count of zero.
  const size_t callsByNight = StartsOf("Play3D", "Data/Sounds/Animals/frontier_bird_call_0").size();
  Until(90.0);
  EXPECT_EQ(StartsOf("Play3D", "Data/Sounds/Animals/frontier_bird_call_0").size(), callsByNight);
  EXPECT_TRUE(Has(DumpLine("SoundEmitterSimple", "FordRiver"), " enabled playing ")) << "the river hums at night too";

  EXPECT_EQ(CurrentMusic(), lastLap) << "the hand-over ran";
  EXPECT_TRUE(Has(DumpLine("Music", "LastLapTheme"), " playing current ")) << DumpLine("Music", "LastLapTheme");
  EXPECT_TRUE(Has(DumpLine("Music", "TownTheme"), "idle")) << DumpLine("Music", "TownTheme");
  const std::vector<std::string>& log = engine::Sound().GetLog();
  // Finds the first of the theme's several starts. Both searches walk the same log with no frame
  // run between them, so the iterators can be compared for order; a theme that never started would
  // give end() and fail the comparison.
  const auto townStart = std::find_if(log.begin(), log.end(), [](const std::string& line) {
    return line.rfind("PlayWave2D ", 0) == 0 && Has(line, "frontier_town_theme.wav");
  });
  const auto lastStart = std::find_if(log.begin(), log.end(), [](const std::string& line) {
    return line.rfind("PlayWave2D ", 0) == 0 && Has(line, "frontier_last_lap.wav");
  });
  ASSERT_NE(lastStart, log.end());
  EXPECT_LT(townStart, lastStart);
  // Looping logs a new start each round. A first start at s, within the first ten seconds, is
  // followed by s+30 and s+60; the next would fall at s+90, after the fade.
  EXPECT_EQ(StartsOf("PlayWave2D", "frontier_town_theme.wav").size(), 3u)
      << "the thirty-second theme looped until it faded out at about 75 s";
}

TEST_F(FrontierSoundsGameTest, TheSaloonRoarsWhenLightningStrikesAndTheStreetsBoxWatchesThePlayer) {
  ASSERT_NE(module, nullptr);
  auto* saloon = Named<SoundEmitterEvent>("SaloonRuckus");
  ASSERT_NE(saloon, nullptr);
  Until(30.0);
  ASSERT_EQ(saloon->GetSoundList().size(), 2u);
  // Checked at 30 s so that the bursts counted at 80 s are known to have come in between.
  EXPECT_EQ(saloon->GetBurstCount(), 0) << "no lightning before the storm breaks";
  EXPECT_TRUE(StartsOf("Play3D", "Data/Sounds/Town/frontier_saloon_").empty());
  Until(80.0);
  EXPECT_GT(saloon->GetBurstCount(), 0) << DumpLine("SoundEmitterEvent", "SaloonRuckus");
  EXPECT_GE(StartsOf("Play3D", "Data/Sounds/Town/frontier_saloon_").size(), 3u);
  const std::string box = DumpLine("sensor_EventsBox", "MainStreetEars");
  EXPECT_TRUE(Has(box, "parent=Town")) << box;
  EXPECT_TRUE(Has(box, " enabled outside noise=5")) << "the idle player never rides up the street";
}

}  // namespace
}  // namespace frontier_test
