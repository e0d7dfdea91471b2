// The bundled Meadow level played from the menu on the race game's
// single-player module: the level start is kept in memory, a quick save
// replaces the restart point, a restart brings back the level start and a
// quick load the quick-saved state, each loaded into the running level as
// "load game" does.

#include <gtest/gtest.h>

#include <vector>

#include "SingleModuleFixture.h"
#include "race/Modules/KelvoModuleSingle.h"

namespace kelvo_test {
namespace {

class KelvoModuleSingleRaceTest : public SingleModuleFixture {
 protected:
  KelvoModuleSingle* BootMeadow() {
    CopyBundledData();
    BrimelModuleSingle* module = BootSingle("Meadow");
    return dynamic_cast<KelvoModuleSingle*>(module);
  }
  // The player the race hands the module; its controller may save.
  TestPlayerPawn* AddPlayer(KelvoModuleSingle* module) {
    auto* player = dynamic_cast<TestPlayerPawn*>(module->CreateObject(&TestPlayerPawn::s_RTTI, true, "Player"));
    module->TellGameModeObject(player);
    return player;
  }
  // What a load brings back of the module: its clock and its quest line.
  struct ModuleState {
    double levelTime;
    std::string quest;
  };
  static ModuleState StateOf(const BrimelModuleSingle* module) {
    return {module->GetLevelTime(), module->GetQuestText()};
  }
  // Quick save through the player's key, carried out at the frame's end.
  void QuickSave(KelvoModuleSingle* module) {
    module->HandleInputAction(37, 1.0f);
    Frames(1);
  }
  // A reload goes through the menu's loading screen; its fade then ends.
  void EndReload() {
    Frames(1);
    FinishFade();
    Frames(1);
  }
  std::vector<uint8_t> RunToQuickSave() {
    KelvoModuleSingle* module = BootMeadow();
    if (!module) return {};
    AddPlayer(module);
    Seconds(1.0);
    module->SetQuestText("&Q_Lap2&");
    QuickSave(module);
    return module->GetStartSaveMemory()->bytes;
  }
};

TEST_F(KelvoModuleSingleRaceTest, RestartBringsBackTheLevelStartAndQuickLoadTheQuickSave) {
  KelvoModuleSingle* module = BootMeadow();
  ASSERT_NE(module, nullptr) << "Meadow names the race game's single-player module";
  EXPECT_EQ(module->GetMenuModule(), g_GameMenuModules.mainMenuModule);
  ASSERT_FALSE(module->GetStartSaveMemory()->IsEmpty()) << "the level start is kept in memory";
  const std::vector<uint8_t> levelStart = module->GetStartSaveMemory()->bytes;
  EXPECT_EQ(module->GetStartSaveBackup().bytes, levelStart) << "the first read of the copy takes the level start";
  const ModuleState atStart = StateOf(module);

  AddPlayer(module);
  Seconds(2.0);
  module->SetQuestText("&Q_Lap2&");
  QuickSave(module);
  EXPECT_EQ(module->GetQuickRequest(), 0);
  EXPECT_NE(module->GetStartSaveMemory()->bytes, levelStart) << "the quick save is the new restart point";
  EXPECT_EQ(module->GetStartSaveBackup().bytes, levelStart) << "the level-start copy stays";
  const ModuleState atQuickSave = StateOf(module);

  Seconds(3.0);
  module->SetQuestText("&Q_Lap3&");
  module->RestartLevelFromStart();
  EXPECT_TRUE(module->IsRestarting());
  EndReload();
  ASSERT_EQ(Single(), module) << "the level is loaded again in place, not from its file";
  EXPECT_NEAR(module->GetLevelTime(), atStart.levelTime + 2 * (1.0 / 60.0), 0.05);
  EXPECT_EQ(module->GetQuestText(), atStart.quest);
  EXPECT_FALSE(module->IsRestarting()) << "the frame after the load ends the restart";
  EXPECT_EQ(module->GetStartSaveMemory()->bytes, levelStart);

  // A quick save taken again, then a quick load brings it back.
  AddPlayer(module);
  Seconds(2.0);
  module->SetQuestText("&Q_Lap2&");
  QuickSave(module);
  const ModuleState again = StateOf(module);
  module->SetQuestText("&Q_Lap3&");
  Seconds(1.0);
  module->HandleInputAction(36, 1.0f);
  Frames(1);
  EndReload();
  EXPECT_EQ(module->GetQuestText(), again.quest);
  EXPECT_NEAR(module->GetLevelTime(), again.levelTime, 0.1);
  (void)atQuickSave;
}

TEST_F(KelvoModuleSingleRaceTest, TwoRunsGiveTheSameSaveImage) {
  // The first boot of a process makes the game's process-wide objects, which
  // outlive the engine's reset and take the first ids: both runs come after it.
  RunToQuickSave();
  TearDown();
  SetUp();
  const std::vector<uint8_t> first = RunToQuickSave();
  ASSERT_FALSE(first.empty());
  TearDown();
  SetUp();
  const std::vector<uint8_t> second = RunToQuickSave();
  EXPECT_EQ(first, second);
}

}  // namespace
}  // namespace kelvo_test
