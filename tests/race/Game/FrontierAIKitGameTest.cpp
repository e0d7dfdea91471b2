// The townspeople's kit and voice in a run of the Frontier and through a
// save: the hostler cries out as the blast kills him, the box he carries
// lies by his body, and a save taken after it loads every AI back as it was.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>

#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Save/SgController.h"
#include "games/RoriRUR/Game/Weapons/Weapon.h"
#include "platform/engine/core/rtti.h"
#include "platform/engine/level/level.h"
#include "platform/engine/level/world_dump.h"
#include "platform/engine/save/save_manager.h"
#include "tests/race/AI/OvalRaceFixture.h"

namespace frontier_ai_kit_test {
namespace {

class FrontierAIKitGameTest : public ai_test::OvalRaceFixture {
 protected:
  void SetUp() override {
    OvalRaceFixture::SetUp();
    UseTheProgramsGame();
    CopyBundledData();
    ASSERT_NE(BootWithLevel("Frontier"), nullptr);
    SgController::GetInstance().SetSaveManager(&engine::SaveManager());
  }
  void TearDown() override {
    SgController::GetInstance().SetSaveManager(nullptr);
    OvalRaceFixture::TearDown();
  }
  // Each AI's dump line by name, as "-dump-world-filter NewAI" prints them.
  static std::map<std::string, std::string> AILines() {
    std::map<std::string, std::string> lines;
    const ILevel* level = engine::world::RunningLevel();
    if (!level) return lines;
    std::istringstream in(engine::world::DumpObjects(*level, {engine::rtti::FindClassByName("NewAI")}));
    for (std::string text; std::getline(in, text);) {
      const size_t open = text.find('"');
      if (open != std::string::npos) lines[text.substr(open + 1, text.find('"', open + 1) - open - 1)] = text;
    }
    return lines;
  }
};

TEST_F(FrontierAIKitGameTest, ASaveAfterTheBlastLoadsEveryTownspersonBackWithKitAndLastWord) {
  ASSERT_LT(engine::FrameLoop().GetFrameCount(), 900u);
  Frames(static_cast<int>(900 - engine::FrameLoop().GetFrameCount()));
  const std::map<std::string, std::string> saved = AILines();
  ASSERT_EQ(saved.count("Hostler"), 1u);
  const std::string& hostler = saved.at("Hostler");
  EXPECT_NE(hostler.find(" dead "), std::string::npos) << hostler;
  EXPECT_NE(hostler.find(" scream=death"), std::string::npos) << hostler;
  // The gun the script handed him stays in his hand through the save.
  EXPECT_NE(saved.at("Sheriff").find(" right=SheriffsGun left=none ammo=0 in 0 boxes scream=none"), std::string::npos)
      << saved.at("Sheriff");
  auto* description = dynamic_cast<ISgPreObject*>(g_BrimelGameState.currentInitInfo);
  ASSERT_EQ(SgController::GetInstance().SaveGame(Module(), "aikit", nullptr, description, L"", nullptr), SgResult::kOk);

  g_pBrimelGame->DestroyActiveGameModule(false);
  Frames(1);
  BrimelGame::LoadLevel("aikit", nullptr);
  Frames(1);
  RunThroughLoadingScreen();
  const std::map<std::string, std::string> loaded = AILines();
  ASSERT_EQ(loaded.size(), saved.size());
  for (const auto& [name, line] : saved) {
    ASSERT_EQ(loaded.count(name), 1u) << name;
    // The clip's phase runs on while the loading screen shows.
    auto withoutPhase = [](std::string text) {
      const size_t phase = text.find(" phase ");
      if (phase != std::string::npos) text.erase(phase, text.find(' ', phase + 7) - phase);
      return text;
    };
    EXPECT_EQ(withoutPhase(loaded.at(name)), withoutPhase(line)) << name;
  }
}

TEST_F(FrontierAIKitGameTest, TheLevelScriptHandsTheSheriffHisRackedGunInTheRacesFrame) {
  auto* sheriff = dynamic_cast<NewAI*>(Module()->GetObjectByName("Sheriff"));
  auto* gun = dynamic_cast<Weapon*>(Module()->GetObjectByName("SheriffsGun"));
  ASSERT_TRUE(sheriff && gun);
  // On the rack until the script's two seconds are up.
  ASSERT_LT(engine::FrameLoop().GetFrameCount(), 300u);
  Frames(static_cast<int>(300 - engine::FrameLoop().GetFrameCount()));
  EXPECT_EQ(sheriff->GetHandWeapon(0), nullptr);
  EXPECT_EQ(gun->GetHolderModel(), nullptr);
  EXPECT_NE(AILines().at("Sheriff").find(" right=none left=none"), std::string::npos) << AILines().at("Sheriff");
  Frames(300);
  // His from then on; half a second after he takes it the level hangs it on his hip.
  EXPECT_EQ(gun->GetHolderModel(), sheriff);
  EXPECT_EQ(sheriff->GetHandWeapon(0), nullptr);
  EXPECT_NE(AILines().at("Sheriff").find(" right=none left=none"), std::string::npos) << AILines().at("Sheriff");
  EXPECT_NE(AILines().at("Sheriff").find(" weapon=holstered"), std::string::npos) << AILines().at("Sheriff");
  // Only the sheriff is armed by it.
  for (const auto& [name, line] : AILines()) {
    if (name == "Sheriff") continue;
    EXPECT_EQ(line.find("SheriffsGun"), std::string::npos) << line;
  }
}

}  // namespace
}  // namespace frontier_ai_kit_test
