// The Frontier's objective booted as the program boots it: the level script
// brings "Reach the stable" up as the race starts, the player's recorded
// ride into the stable's bend sets off the mine there, which accomplishes
// it, and a save taken after that loads it, with its location, into a fresh
// Frontier without a word to the player.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Modules/BrimelModule.h"
#include "games/RoriRUR/Game/Objectives/Location.h"
#include "games/RoriRUR/Game/Objectives/Objective.h"
#include "games/RoriRUR/Game/Objectives/ObjectivesManager.h"
#include "games/RoriRUR/Game/Save/SgController.h"
#include "platform/engine/core/frame_loop.h"
#include "platform/engine/level/level.h"
#include "platform/engine/level/world_dump.h"
#include "platform/engine/media/sound_layer.h"
#include "platform/engine/save/save_manager.h"
#include "platform/filesystem/fs_file.h"
#include "tests/race/AI/OvalRaceFixture.h"

namespace frontier_objectives_test {
namespace {

// Boots the whole program on the bundled data, advances it frame by frame and reads the running
// level's objects by name. The ride comes from a recording, so the tests send no input of their
// own and bound their waits by frame number. The objective, its location, the manager and the
// sound log are checked against one another, first during the ride and then after a save is loaded
// into a second boot. Object pointers hold only for the boot they were found in.
class FrontierObjectivesGameTest : public ai_test::OvalRaceFixture {
 protected:
  void SetUp() override {
    OvalRaceFixture::SetUp();
    UseTheProgramsGame();
    CopyBundledData();
  }
  // The controller is a singleton that outlives the fixture, so it lets go of the engine's save
  // manager before the base tears the game down. The save test also calls this halfway through, so
  // it runs twice there.
  void TearDown() override {
    SgController::GetInstance().SetSaveManager(nullptr);
    OvalRaceFixture::TearDown();
  }
  void RideToTheStable() {
    levelSwitch = "-input=Data/Recordings/mine_run.rec -play -level";
    BootWithLevel("Frontier");
    SgController::GetInstance().SetSaveManager(&engine::SaveManager());
  }
  // Counts on the engine's own frame counter, so frames already run while booting are included and
  // a target already reached runs nothing.
  void FramesTo(int frame) {
    while (static_cast<int>(engine::FrameLoop().GetFrameCount()) < frame) Frames(1);
  }
  // Null when no level runs, the name is absent or the object is of another type.
  template <typename T>
  static T* Find(const char* name) {
    const ILevel* level = engine::world::RunningLevel();
    return level ? dynamic_cast<T*>(level->GetObjectByName(name)) : nullptr;
  }
  static BrimelModule* RunningModule() { return dynamic_cast<BrimelModule*>(engine::world::RunningLevel()); }
  // The sound layer's calls that played the objectives' sound.
  static size_t ObjectiveSounds() {
    size_t count = 0;
    // Each matching line adds one, however often the name occurs in it. The log accumulates, so a
    // new sound shows only against an earlier count.
    for (const std::string& line : engine::Sound().GetLog()) count += line.find("Mission_Objective") != std::string::npos;
    return count;
  }
  // A missing object gives an empty string, so a search in it fails the expectation instead of
  // crashing.
  static std::string Describe(const char* name) {
    auto* object = Find<GameObject>(name);
    std::string state;
    if (object) object->DescribeState(state);
    return state;
  }
};

TEST_F(FrontierObjectivesGameTest, TheRaceStartBringsTheObjectiveUpAndTheRideToTheStableAccomplishesIt) {
  RideToTheStable();
  FramesTo(60);
  auto* objective = Find<Objective>("ReachStable");
  auto* location = Find<Location>("StableObjectiveLocation");
  ASSERT_NE(objective, nullptr);
  ASSERT_NE(location, nullptr);
  ObjectivesManager* manager = LevelObjectivesManager(objective);
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(objective->GetManager(), manager);
  EXPECT_EQ(location->GetObjective(), objective);
  EXPECT_NE(Describe("ReachStable").find("state=Normal enabled=no accomplished=no"), std::string::npos)
      << Describe("ReachStable");
  EXPECT_FALSE(location->IsEnabled());

  // The level script's start of the race brings it up, and the player is told.
  int frame = 60;
  while (!objective->IsEnabled() && frame < 1000) FramesTo(++frame);
  ASSERT_TRUE(objective->IsEnabled()) << Describe("ReachStable");
  EXPECT_TRUE(location->IsEnabled());
  // The ford's objective comes up with it and is announced last.
  EXPECT_TRUE(Find<Objective>("ReachFord")->IsEnabled());
  EXPECT_EQ(RunningModule()->GetActiveObjective(), "obj_reach_ford");
  // Taken before the ride reaches the stable, so the later comparison needs a further sound.
  const size_t sounds = ObjectiveSounds();
  EXPECT_GE(sounds, 1u) << "the objective's sound";
  EXPECT_EQ(manager->GetCurrentObjective(), objective);
  EXPECT_FALSE(objective->IsAccomplished()) << "the player has not reached the stable's bend yet";

  // The mine goes up a quarter second after the player's quad crosses it.
  while (!objective->IsAccomplished() && frame < 1320) FramesTo(++frame);
  ASSERT_TRUE(objective->IsAccomplished()) << Describe("ReachStable");
  // With the loop's limit this places the accomplishment in frames 1201 to 1320; an objective done
  // as soon as it came up would leave the frame below 1000 and fail.
  EXPECT_GT(frame, 1200);
  EXPECT_EQ(objective->GetState(), 3);
  EXPECT_TRUE(location->IsAccomplished());
  EXPECT_NE(Describe("StableObjectiveLocation").find("accomplished=yes state=Accomplished"), std::string::npos)
      << Describe("StableObjectiveLocation");
  EXPECT_EQ(RunningModule()->GetTipObjectives(), 2) << "the accomplished tip";
  EXPECT_GT(ObjectiveSounds(), sounds);
  EXPECT_EQ(manager->GetCurrentObjective(), Find<Objective>("ReachFord")) << "the ford's is left";
}

TEST_F(FrontierObjectivesGameTest, ASaveAfterTheStableLoadsTheObjectiveDoneIntoAFreshFrontierWithoutANotice) {
  RideToTheStable();
  // The same frame that limits the wait in the ride test, so the objective is done by now.
  FramesTo(1320);
  auto* objective = Find<Objective>("ReachStable");
  ASSERT_NE(objective, nullptr);
  ASSERT_TRUE(objective->IsAccomplished());
  // Copied out because the objective does not survive the teardown below.
  const float doneAt = objective->GetLastChangeTime();
  auto* description = dynamic_cast<ISgPreObject*>(g_BrimelGameState.currentInitInfo);
  ASSERT_EQ(SgController::GetInstance().SaveGame(RunningModule(), "stable", nullptr, description, L"", nullptr),
            SgResult::kOk);
  std::vector<uint8_t> save;
  {
    fs::file in;
    ASSERT_TRUE(in.open("out/saves/stable.sav", fs::kModeRead));
    save.resize(static_cast<size_t>(in.length()));
    in.read(save.data(), save.size());
  }
  // Restarts the fixture within the test; the framework's own teardown then ends the second game.
  TearDown();
  SetUp();
  {
    fs::file out;
    ASSERT_TRUE(out.open("out/saves/stable.sav", fs::kModeWrite));
    out.write(save.data(), save.size());
    ASSERT_TRUE(out.close());
  }
  // Replaces the recording's switch, so no ride is played and the name booted is the save's. The
  // accomplished state can then come only from the file.
  levelSwitch = "-load";
  BootWithLevel("stable");
  Frames(1);
  auto* loaded = Find<Objective>("ReachStable");
  auto* location = Find<Location>("StableObjectiveLocation");
  ASSERT_NE(loaded, nullptr);
  ASSERT_NE(location, nullptr);
  EXPECT_TRUE(loaded->IsEnabled());
  EXPECT_TRUE(loaded->IsAccomplished());
  EXPECT_EQ(loaded->GetState(), 3);
  EXPECT_FLOAT_EQ(loaded->GetLastChangeTime(), doneAt);
  EXPECT_TRUE(location->IsEnabled());
  EXPECT_TRUE(location->IsAccomplished());
  EXPECT_EQ(location->GetState(), 3);
  // An absolute zero, unlike the ride test's comparison: the log has to start afresh with the
  // second boot.
  EXPECT_EQ(ObjectiveSounds(), 0u) << "no notice reaches the player";
}

}  // namespace
}  // namespace frontier_objectives_test
