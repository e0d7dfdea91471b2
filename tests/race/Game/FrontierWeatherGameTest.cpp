// Evening and the storm over the Frontier, booted as the program boots it
// and watched through the world dump: the sky's controller starts in the
// evening, runs its transition to night and rain, and rests there; the
// stable's lantern flickers; once it pours, the lightning's light is lit in
// a dump taken on a flash, and after a thunder an AI that has heard
// nothing itself ignores small noises.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/Modules/BrimelModule.h"
#include "games/RoriRUR/Game/World/MaskedNoiseManager.h"
#include "platform/engine/core/rtti.h"
#include "platform/engine/level/level.h"
#include "platform/engine/level/world_dump.h"
#include "tests/race/AI/OvalRaceFixture.h"

namespace frontier_test {
namespace {

class FrontierWeatherGameTest : public ai_test::OvalRaceFixture {
 protected:
  void SetUp() override {
    OvalRaceFixture::SetUp();
    UseTheProgramsGame();
  }
  // The dump's lines of one class.
  static std::vector<std::string> Lines(const char* className) {
    const ILevel* level = engine::world::RunningLevel();
    const CRTTI* record = engine::rtti::FindClassByName(className);
    if (!level || !record) return {};
    std::vector<std::string> lines;
    std::istringstream in(engine::world::DumpObjects(*level, {record}));
    for (std::string line; std::getline(in, line);) {
      if (!line.empty()) lines.push_back(line);
    }
    return lines;
  }
  static std::string Sky() {
    const std::vector<std::string> lines = Lines("CTimeAndWeatherController");
    return lines.size() == 1 ? lines.front() : "";
  }
  static std::string Named(const char* className, const std::string& name) {
    for (const std::string& line : Lines(className)) {
      if (line.find("\"" + name + "\"") != std::string::npos) return line;
    }
    return "";
  }
  static bool Has(const std::string& line, const std::string& text) { return line.find(text) != std::string::npos; }
  // Steps frames until the level clock reads `time`.
  void Until(double time) {
    while (engine::world::RunningLevel()->GetLevelTime() < time) Frames(1);
  }
};

TEST_F(FrontierWeatherGameTest, EveningTurnsToANightStormWithLightningThatDeafensTheTown) {
  CopyBundledData();
  BootWithLevel("Frontier");
  auto* module = dynamic_cast<BrimelModule*>(engine::world::RunningLevel());
  ASSERT_NE(module, nullptr);

  Until(10.0);
  EXPECT_TRUE(Has(Sky(), "daytime=0.750 weather=0.000 transition=idle")) << Sky();
  const std::string lantern = Named("FireLightObject", "StableLantern");
  EXPECT_TRUE(Has(lantern, " parent=Lights pos=(22830.0,240.0,24150.0) ")) << lantern;
  EXPECT_TRUE(Has(lantern, " lit ")) << lantern;
  // Its flicker draws on the level's shared random stream, which every body
  // placed in the level moves: one of the next frames shows it, not a set one.
  bool flickered = false;
  for (int frame = 0; frame < 12 && !flickered; ++frame) {
    Frames(1);
    flickered = Named("FireLightObject", "StableLantern") != lantern;
  }
  EXPECT_TRUE(flickered) << "the flame flickers: " << lantern;

  Until(35.0);
  const std::string dusk = Sky();
  EXPECT_TRUE(Has(dusk, "transition=running")) << dusk;
  float day = 0.0f, weather = 0.0f;
  ASSERT_EQ(std::sscanf(dusk.substr(dusk.find("daytime=")).c_str(), "daytime=%f weather=%f", &day, &weather), 2);
  EXPECT_GT(day, 0.75f);
  EXPECT_LT(day, 0.95f);
  EXPECT_GT(weather, 0.0f);
  EXPECT_LT(weather, 1.0f);

  Until(51.0);
  EXPECT_TRUE(Has(Sky(), "daytime=0.950 weather=1.000 transition=idle")) << Sky();

  // The storm breaks once the rain pours: a flash lights the lightning's
  // light, and its thunder follows.
  std::string flash;
  bool thunder = false;
  while (module->GetLevelTime() < 80.0 && !(thunder && !flash.empty())) {
    Frames(1);
    for (const std::string& line : Lines("DynamicLight")) {
      if (flash.empty() && Has(line, " lit ")) flash = line;
    }
    if (module->IsThunderActive() && !thunder) {
      thunder = true;
      const MaskedNoiseManager ears(module);
      EXPECT_TRUE(ears.IsNoiseMasked(6));
      EXPECT_FALSE(ears.IsNoiseMasked(7));
    }
  }
  EXPECT_FALSE(flash.empty()) << "no dump showed the lightning lit";
  EXPECT_TRUE(thunder);
}

}  // namespace
}  // namespace frontier_test
