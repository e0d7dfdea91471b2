// Parameter objects, varlist variables and the small actions as the race
// game runs them: the game booted by the engine, a level file loaded, its
// trigger running act_ChangeParams and the others on the game's clock.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../LevelScriptFixture.h"
#include "games/RoriRUR/Game/Actors/Pawn.h"
#include "games/RoriRUR/Game/Save/SgController.h"
#include "platform/engine/core/host_call_log.h"
#include "platform/engine/core/main_loop.h"
#include "scripting/LevelScript/Params/UtilityActions.h"
#include "tests/race/Game/KelvoGameFixture.h"

extern "C" IScriptManager* InitializeGameScriptDLL();
extern "C" void ShutdownGameScriptDLL();

namespace level_script_test {
namespace {

constexpr const char* kParamsLevelFile = ZX_TEST_DATA_DIR "/levels/level_params.lvl";

class ParamsGameTest : public kelvo_test::KelvoGameFixture {
 protected:
  void SetUp() override {
    KelvoGameFixture::SetUp();
    ScriptLog().clear();
    ASSERT_TRUE(InitializeGameScriptFn(&InitializeGameScriptDLL, &ShutdownGameScriptDLL));
    created = CreateGame("KelvoGame", nullptr, 1, "");
    ASSERT_NE(dynamic_cast<KelvoGame*>(created), nullptr);
    ASSERT_EQ(created->Initialize("--wd -nologos", 1, nullptr, 0, 0), 0);
    engine::FrameLoop().SetStep(0.25);
    SgController::GetInstance().SetSaveManager(&engine::SaveManager());
    Run(1.0);
    ScriptLog().clear();
    engine::HostCallLog().Clear();
    LoadLevelFile();
  }
  void LoadLevelFile() {
    module = engine::LoadLevel("BrimelModule", kParamsLevelFile);
    ASSERT_NE(module, nullptr);
  }
  void TearDown() override {
    if (module) engine::UnloadLevel(module);
    SgController::GetInstance().SetSaveManager(nullptr);
    if (created) created->TryQuit();
    UninitializeGameScript();
    KelvoGameFixture::TearDown();
  }
  void Run(double seconds) { engine::FrameLoop().RunSeconds(seconds, created); }
  static bool Logged(const std::string& entry) {
    for (const std::string& logged : engine::HostCallLog().Entries()) {
      if (logged == entry) return true;
    }
    return false;
  }

  IGame* created = nullptr;
  ILevel* module = nullptr;
};

TEST_F(ParamsGameTest, TheLevelsTriggerRetunesTheRiderAndEasesTheSceneIn) {
  auto* rider = dynamic_cast<Pawn*>(module->GetObjectByName("Rider"));
  ASSERT_NE(rider, nullptr);
  rider->fHealth = 5.0f;
  const float maximum = rider->fMaxHealth;
  ITools& tools = engine::Tools();
  tools.SetPostProcessFloat("fDOFDistance", 100.0f);
  Run(1.0);
  EXPECT_FLOAT_EQ(rider->fHealth, 5.0f) << "nothing happens before the trigger";
  Run(0.75);  // the trigger's condition holds at the check after a second
  EXPECT_FLOAT_EQ(rider->fHealth, 55.0f);
  EXPECT_FLOAT_EQ(rider->fMaxHealth, maximum);
  EXPECT_FLOAT_EQ(rider->GetDamageMultiplier(1), 6.0f);
  EXPECT_EQ(tools.GetPostProcessString("strong_wind_enabled"), "on");
  EXPECT_TRUE(Logged("OnBubbleEnter canyon"));
  const float started = tools.GetPostProcessFloat("fDOFDistance");
  EXPECT_LT(started, 400.0f);
  Run(1.0);
  const float halfway = tools.GetPostProcessFloat("fDOFDistance");
  EXPECT_GT(halfway, started);
  EXPECT_LT(halfway, 400.0f);
  Run(1.5);
  EXPECT_FLOAT_EQ(tools.GetPostProcessFloat("fDOFDistance"), 400.0f);
}

// The crowd cheers each second and the trigger once: never the same cheer
// twice running, and both of them in every two.
TEST_F(ParamsGameTest, TheRandomCheersTakeTurnsWhoeverRunsThem) {
  Run(8.0);
  const std::vector<std::string> cheers = ScriptLogNames();
  ASSERT_EQ(cheers.size(), 7u);
  for (size_t i = 1; i < cheers.size(); ++i) EXPECT_NE(cheers[i], cheers[i - 1]) << i;
}

// A save taken halfway through a round of cheers brings the bag back: the
// cheer left in the round comes first after the load.
TEST_F(ParamsGameTest, TheCheersBagSurvivesASaveIntoAFreshLevel) {
  for (int i = 0; i < 8 && ScriptLog().size() % 2 == 0; ++i) Run(0.25);
  const std::vector<std::string> before = ScriptLogNames();
  ASSERT_EQ(before.size() % 2, 1u);
  SgMemory image;
  ASSERT_EQ(SgController::GetInstance().SaveGame(module, "", &image, nullptr, L"", nullptr), SgResult::kOk);
  const int firstId = module->GetID();
  engine::UnloadLevel(module);
  module = nullptr;
  engine::ObjectManager().SetNextIDValue(firstId);
  LoadLevelFile();
  ASSERT_EQ(SgController::GetInstance().LoadGame("", &image, module, false, false), SgResult::kOk);
  auto* cheer = dynamic_cast<act_RandomAction*>(module->GetObjectByName("Cheer"));
  ASSERT_NE(cheer, nullptr);
  EXPECT_EQ(cheer->GetBag()->GetRemaining(), 1);
  ScriptLog().clear();
  for (int i = 0; i < 8 && ScriptLog().empty(); ++i) Run(0.25);
  ASSERT_FALSE(ScriptLog().empty());
  EXPECT_NE(ScriptLog().front().name, before.back());
}

}  // namespace
}  // namespace level_script_test
