// The AI presets over two runs of the Frontier in one game: the bundled
// preset files read once while a level runs and read again once the
// single-player module that kept them is gone. The Frontier's townspeople
// read the standard preset as they are set up; a preset factory double then
// asks as a later AI of the level does at its creation.
#include <gtest/gtest.h>

#include "games/RoriRUR/Game/AI/BehaviorPreset.h"
#include "games/RoriRUR/Game/AI/SkillPreset.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Save/SgController.h"
#include "platform/engine/save/save_manager.h"
#include "tests/race/AI/OvalRaceFixture.h"

namespace frontier_test {
namespace {

class CountingAI : public IBehaviorPresetFactory {
 public:
  BehaviorPreset* CreateBehaviorPreset() override {
    ++made;
    return new BehaviorPreset;
  }
  int made = 0;
};

class FrontierPresetsGameTest : public ai_test::OvalRaceFixture {
 protected:
  void SetUp() override {
    OvalRaceFixture::SetUp();
    UseTheProgramsGame();
  }
  void TearDown() override {
    SgController::GetInstance().SetSaveManager(nullptr);
    OvalRaceFixture::TearDown();
  }
  // What an AI of the standard preset on Hard takes at its creation.
  void CreateAI(CountingAI& ai) {
    BehaviorPreset preset;
    preset.Load(&ai, 0);
    EXPECT_EQ(preset.m_OptimalDistanceMod, 1.0f);
    const SkillPreset& skill = SkillPreset::ForSkill(2);
    EXPECT_FLOAT_EQ(skill.m_ShotDeviationMod, 0.6f) << "the bundled HardSkillPreset.scr";
    EXPECT_FLOAT_EQ(skill.m_MovementSpeedMod, 1.15f);
  }
};

TEST_F(FrontierPresetsGameTest, EachRunOfTheLevelReadsThePresetsOnceAndTheModulesEndForgetsThem) {
  CopyBundledData();
  BootWithLevel("Frontier");
  SgController::GetInstance().SetSaveManager(&engine::SaveManager());
  ASSERT_NE(Single(), nullptr);
  EXPECT_EQ(BehaviorPreset().GetCache().size(), 1u) << "the six townspeople read the standard preset once";
  CountingAI ai;
  CreateAI(ai);
  CreateAI(ai);
  EXPECT_EQ(ai.made, 0) << "a later AI of the level reads no file";
  EXPECT_EQ(BehaviorPreset().GetCache().size(), 1u);
  EXPECT_EQ(GetSkillPresetCache().Size(), 2u)
      << "the townspeople's Normal and the sheriff's Hard; the double's Hard asks read nothing more";

  auto* description = dynamic_cast<ISgPreObject*>(g_BrimelGameState.currentInitInfo);
  ASSERT_EQ(SgController::GetInstance().SaveGame(Module(), "presets", nullptr, description, L"", nullptr),
            SgResult::kOk);
  g_pBrimelGame->DestroyActiveGameModule(false);
  Frames(1);
  EXPECT_EQ(BehaviorPreset().GetCache().size(), 0u) << "the single-player module's end empties both";
  EXPECT_EQ(GetSkillPresetCache().Size(), 0u);

  BrimelGame::LoadLevel("presets", nullptr);
  Frames(1);
  RunThroughLoadingScreen();
  ASSERT_NE(Single(), nullptr);
  EXPECT_EQ(BehaviorPreset().GetCache().size(), 1u) << "read again, once, by the loaded townspeople";
  CreateAI(ai);
  CreateAI(ai);
  EXPECT_EQ(ai.made, 0) << "and not again by a later AI";
  EXPECT_EQ(GetSkillPresetCache().Size(), 2u) << "the skill presets read again, once each, in the second run";
}

}  // namespace
}  // namespace frontier_test
