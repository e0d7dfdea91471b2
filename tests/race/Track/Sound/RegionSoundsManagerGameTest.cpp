// The region sounds of the game's own race on the bundled Oval: the race mode
// makes the manager by class name, starts it with the final countdown and
// drives its timer every frame; the region comes from the race record.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "foundation/Random.h"
#include "foundation/qrv_string.h"
#include "foundation/qrv_vector.h"
#include "games/GameEngine/GameClassLookup.h"
#include "games/RoriRUR/Game/Sound/SoundSystem.h"
#include "platform/engine/media/sound_layer.h"
#include "race/Game/KelvoRaceSource.h"
#include "race/Progression/RaceInfo.h"
#include "race/Quad/RaceCarQuad.h"
#include "race/Track/Sound/RegionSoundsManager.h"
#include "tests/race/AI/OvalRaceFixture.h"

namespace ai_test {
namespace {

using Names = std::vector<std::string>;

class RegionSoundsManagerGameTest : public OvalRaceFixture {
 protected:
  void SetUp() override {
    OvalRaceFixture::SetUp();
    UseGameRace();
  }
  // Races the Oval in the named region with this sounds file.
  GameModeKelvo* Boot(const std::string& region, const std::string& soundsFile) {
    // The sounds file and the load hook must both be in place before BootGameOval, since the boot
    // reads the one and runs the other. The hook holds its own copy of the region because it is
    // stored in the fixture rather than used on the spot.
    ownDataFiles.emplace_back("Data/Sounds/RegionSounds.scr", soundsFile);
    loadHook = [region] {
      auto* race = dynamic_cast<RaceInfo*>(KelvoRaceSource::Instance().GetCurrentRaceInfo());
      // A failed assertion returns from the hook only; Boot itself carries on.
      ASSERT_NE(race, nullptr);
      race->m_Realm = region;
    };
    GameModeKelvo* mode = BootGameOval(3);
    // A failed boot gives null back to the test, which asserts on it.
    if (mode) RunToStart(mode);
    return mode;
  }
  static RegionSoundsManager* Manager() {
    return dynamic_cast<RegionSoundsManager*>(FindLiveObjectOfClass("RegionSoundsManager"));
  }
  // Steps the race and notes the game time of every random sound.
  std::vector<double> RandomSoundTimes(RegionSoundsManager* manager, double seconds) {
    std::vector<double> times;
    // The time left falls from frame to frame and rises only when a sound has played and a new
    // interval is drawn, so a rise marks a sound. At 0.02 s a frame, each noted time can be late
    // by up to a frame, which is why the tests allow 0.03 s.
    float left = manager->GetTimeLeft();
    for (int frame = 0; frame < static_cast<int>(seconds / 0.02); ++frame) {
      Frames(1);
      if (manager->GetTimeLeft() > left) times.push_back(manager->GetTime());
      left = manager->GetTimeLeft();
    }
    return times;
  }
};

// The lines with an exclamation mark declare each command and its argument types. Two forest
// blocks, spelled in different case and with Desert between them, show that names match without
// regard to case and that blocks of one region add up.
constexpr const char* kForestSounds =
    "!Region(s)\n!RandomAmbientSound(s)\n!RandomSound(s)\n!SetMinMaxTimes(f, f)\n"
    "Region(\"forest\") {\n  RandomAmbientSound(\"woods_a.wav\")\n  RandomSound(\"owl.wav\")\n"
    "  SetMinMaxTimes(5, 6)\n}\n"
    "Region(\"Desert\") {\n  RandomAmbientSound(\"dunes.wav\")\n  RandomSound(\"sand.wav\")\n}\n"
    "Region(\"FOREST\") {\n  RandomAmbientSound(\"woods_b.wav\")\n  RandomSound(\"woodpecker.wav\")\n"
    "  RandomSound(\"crow.wav\")\n  SetMinMaxTimes(20, 40)\n}\n";

TEST_F(RegionSoundsManagerGameTest, TheRacesRegionGathersItsBlocksInFileOrderAndLoopsOneAmbientSound) {
  GameModeKelvo* mode = Boot("Forest", kForestSounds);
  ASSERT_NE(mode, nullptr);
  ASSERT_TRUE(mode->IsRacing());
  RegionSoundsManager* manager = Manager();
  ASSERT_NE(manager, nullptr) << "the race mode made its manager by class name";
  EXPECT_TRUE(manager->IsStarted());
  // The record says Forest; the manager keeps the name in lower case.
  EXPECT_EQ(manager->GetRegion(), "forest");
  EXPECT_EQ(manager->GetAmbientSounds(), (Names{"woods_a.wav", "woods_b.wav"}));
  EXPECT_EQ(manager->GetRandomSounds(), (Names{"owl.wav", "woodpecker.wav", "crow.wav"}));
  // Sounds add up over the blocks but the interval does not: 5 to 6 from the first block gives way
  // to 20 to 40 from the last.
  EXPECT_EQ(manager->GetMinTime(), 20.0f) << "the later interval replaces the earlier";
  EXPECT_EQ(manager->GetMaxTime(), 40.0f);

  int ambient = 0;
  for (int handle : engine::Sound().GetPlayingHandles()) {
    const engine::sound::Start* start = engine::Sound().GetStart(handle);
    // Sounds started for other objects are passed over, so the count covers the manager's own. Of
    // the two ambient files just one may be playing.
    if (start->objectId != manager->GetID()) continue;
    ++ambient;
    EXPECT_EQ(start->name, manager->GetAmbientPlaying());
    EXPECT_TRUE(start->loop);
    EXPECT_NE(SoundFindTracked(SoundGroups::kEnvironmentSfx, handle), nullptr);
  }
  EXPECT_EQ(ambient, 1);

  // Every interval is drawn from [20, 40).
  const std::vector<double> times = RandomSoundTimes(manager, 130.0);
  // Each interval is under 40 s, so three sounds take less than 120 s and must fit into the 130 s
  // stepped.
  ASSERT_GE(times.size(), 3u);
  for (size_t i = 1; i < times.size(); ++i) {
    EXPECT_GE(times[i] - times[i - 1], 20.0 - 0.03) << i;
    EXPECT_LT(times[i] - times[i - 1], 40.0 + 0.03) << i;
  }
  // The Desert block's sound must never be picked for this region.
  EXPECT_NE(manager->GetLastRandomSound(), "sand.wav");
  EXPECT_FALSE(manager->GetLastRandomSound().empty());

  // A restart silences the loop and the timer until the sounds start again.
  mode->ResetForRestart();
  // The loop has to be stopped as well as the timer, so no handle that still plays may belong to
  // the manager.
  EXPECT_FALSE(manager->IsStarted());
  for (int handle : engine::Sound().GetPlayingHandles()) {
    EXPECT_NE(engine::Sound().GetStart(handle)->objectId, manager->GetID());
  }
}

TEST_F(RegionSoundsManagerGameTest, WithoutAmbientSoundsOrIntervalsRandomSoundsComeEveryTenSeconds) {
  // The script sets no interval and no ambient sound, so the manager falls back on 10 s and plays
  // no loop.
  GameModeKelvo* mode = Boot("Meadow", "!Region(s)\n!RandomSound(s)\nRegion(\"MEADOW\") {\n  RandomSound(\"lark.wav\")\n}\n");
  ASSERT_NE(mode, nullptr);
  RegionSoundsManager* manager = Manager();
  ASSERT_NE(manager, nullptr);
  EXPECT_TRUE(manager->GetAmbientPlaying().empty());
  EXPECT_EQ(manager->GetMinTime(), 10.0f);
  const std::vector<double> times = RandomSoundTimes(manager, 45.0);
  // Sounds 10 s apart fit at least four times into 45 s.
  ASSERT_GE(times.size(), 4u);
  for (size_t i = 1; i < times.size(); ++i) EXPECT_NEAR(times[i] - times[i - 1], 10.0, 0.03) << i;
  EXPECT_EQ(manager->GetLastRandomSound(), "lark.wav");
  // Its draws come from a stream of its own: the race's stays where it was.
  const uint64_t race = rnd::GetState();
  // 100 s is far past the 10 s interval, so this update must play a sound and draw again, and
  // Start begins afresh. If either drew from the shared stream, its state would differ below and
  // the race would run differently.
  manager->Update(100.0f);
  manager->Start();
  EXPECT_EQ(rnd::GetState(), race);
}

TEST_F(RegionSoundsManagerGameTest, TheQuadListsTheRegionsSoundsAmongItsResources) {
  GameModeKelvo* mode = Boot("Forest", kForestSounds);
  ASSERT_NE(mode, nullptr);
  auto* quad = dynamic_cast<RaceCarQuad*>(mode->GetPlayerVehicle());
  ASSERT_NE(quad, nullptr);
  qrv::vector<qrv::string> resources;
  quad->GetResourcesUsed(resources);
  Names listed;
  for (const qrv::string& name : resources) listed.emplace_back(name.c_str());
  const Names expected{"woods_a.wav", "woods_b.wav", "owl.wav", "woodpecker.wav", "crow.wav"};
  // The search wants the five names next to each other and in this order, while the quad's other
  // resources may stand before or after them.
  auto first = std::search(listed.begin(), listed.end(), expected.begin(), expected.end());
  EXPECT_NE(first, listed.end()) << "both lists, ambient first, in file order";
  // The Desert block's ambient file is absent, so the list holds the sounds of the race's region
  // and not the whole file's.
  EXPECT_EQ(std::find(listed.begin(), listed.end(), "dunes.wav"), listed.end());
}

}  // namespace
}  // namespace ai_test
