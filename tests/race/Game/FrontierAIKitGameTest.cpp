// The townspeople's kit and voice in a run of the Frontier and through a
// save: the hostler cries out as the blast kills him, the box he carries
// lies by his body, and a save taken after it loads every AI back as it was.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>

#include <algorithm>
#include <vector>

#include "games/RoriRUR/Game/AI/Characters/AIScreamTable.h"
#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/AI/Characters/NewAIData.h"
#include "games/RoriRUR/Game/AI/Controllers/AIController.h"
#include "games/RoriRUR/Game/Inventory/InvObjectItems.h"
#include "games/RoriRUR/Game/Object/ControlObject.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Save/SgController.h"
#include "games/RoriRUR/Game/Weapons/Weapon.h"
#include "platform/engine/core/rtti.h"
#include "platform/engine/level/level.h"
#include "platform/engine/level/level_module_services.h"
#include "platform/engine/level/world_dump.h"
#include "platform/engine/save/save_manager.h"
#include "tests/race/AI/OvalRaceFixture.h"

namespace frontier_ai_kit_test {
namespace {

class FrontierAIKitGameTest : public ai_test::OvalRaceFixture {
 protected:
  void SetUp() override {
    OvalRaceFixture::SetUp();
    // The screams scripts are listed by the first resource query of a process.
    NewAI::ListScreamFilesAgain();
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
  // The gun the script handed him stays in his hand through the save, the
  // revolver he drew as his alarm rose in his other and his box of
  // cartridges in his pocket.
  EXPECT_NE(saved.at("Sheriff").find(" right=SheriffsGun left=SheriffsRevolver ammo=50 in 1 boxes scream=none"),
            std::string::npos)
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

TEST_F(FrontierAIKitGameTest, TheLevelsPrecacheListsEachAIsSkinsOnceAndTheScreamFilesOnceForTheProcess) {
  const std::vector<std::string>& list = engine::LevelServices().lastPrecacheResources;
  ASSERT_FALSE(list.empty());
  auto count = [&](const std::string& entry) { return std::count(list.begin(), list.end(), entry); };
  // Each AI lists its own skin's highlight and mark; without spawn data, no other skin.
  EXPECT_GE(count("frontier_townsman_human.msh;skins=sheriff_highlight"), 1);
  EXPECT_GE(count("frontier_townsman_human.msh;skins=sheriff_marked"), 1);
  EXPECT_GE(count("frontier_townsman.msh;skins=duster_highlight"), 1) << "the hostler";
  EXPECT_EQ(count("frontier_townsman_human.msh;skins=sheriff"), 0) << "no spawn data, no skin of its list";
  EXPECT_GE(count("AmmoShort.msh;skins=default,open"), 1);
  // The screams scripts' files come with the first AI asked only.
  int deaths = 0;
  int sounds = 0;
  for (const std::string& entry : list) {
    if (entry.size() < 15 || entry.compare(entry.size() - 15, 15, ";type=sfx_local") != 0) continue;
    ++sounds;
    if (entry == "Sounds/AI/man_death_00.wav;type=sfx_local") ++deaths;
  }
  EXPECT_EQ(deaths, 1);
  EXPECT_GT(sounds, 5);
  // Listing them leaves the running level's own table for its AIs to speak from.
  EXPECT_TRUE(HasScreamTable());
}

TEST_F(FrontierAIKitGameTest, TheRackedGunSitsInItsWeaponSlotTheHostlersBoxAmongTheRestAndTheDumpSaysWhatIsCarried) {
  auto* sheriff = dynamic_cast<NewAI*>(Module()->GetObjectByName("Sheriff"));
  auto* hostler = dynamic_cast<NewAI*>(Module()->GetObjectByName("Hostler"));
  auto* gun = dynamic_cast<Weapon*>(Module()->GetObjectByName("SheriffsGun"));
  ASSERT_TRUE(sheriff && hostler && gun);
  ASSERT_LT(engine::FrameLoop().GetFrameCount(), 600u);
  Frames(static_cast<int>(600 - engine::FrameLoop().GetFrameCount()));
  auto slotKindOf = [](const NewAI& ai, const InvObject* item) {
    for (const auto& slot : ai.GetSlots())
      if (slot.item == item) return slot.type;
    return -1;
  };
  // Three weapon slots, then seven for anything.
  ASSERT_EQ(sheriff->GetSlots().size(), 10u);
  EXPECT_EQ(slotKindOf(*sheriff, gun), gun->GetInvIndex() < 0 ? 10 : gun->GetInvIndex());
  int boxes = 0;
  for (const auto& slot : hostler->GetSlots()) {
    if (!dynamic_cast<const Ammo*>(slot.item)) continue;
    ++boxes;
    EXPECT_EQ(slot.type, 10) << "a box leaves the weapon slots free";
  }
  EXPECT_EQ(boxes, 1) << "the second box poured into the first";
  // Holstered, the gun is carried, not in his hand.
  EXPECT_NE(AILines().at("Sheriff").find(" right=none left=none carries=SheriffsGun,SheriffsRevolver ammo=50 in 1 boxes"),
            std::string::npos)
      << AILines().at("Sheriff");
}

TEST_F(FrontierAIKitGameTest, TheSheriffWearsHisRevolverAtHisLeftHipAndCarriesHisCartridgesFromTheStart) {
  auto* sheriff = dynamic_cast<NewAI*>(Module()->GetObjectByName("Sheriff"));
  auto* revolver = dynamic_cast<Weapon*>(Module()->GetObjectByName("SheriffsRevolver"));
  auto* box = dynamic_cast<Ammo*>(Module()->GetObjectByName("SheriffsCartridges"));
  ASSERT_TRUE(sheriff && revolver && box);
  // Before the script hands him his racked gun, he is armed already.
  ASSERT_LT(engine::FrameLoop().GetFrameCount(), 300u);
  Frames(static_cast<int>(300 - engine::FrameLoop().GetFrameCount()));
  EXPECT_EQ(sheriff->GetHandWeapon(0), nullptr) << "nothing in his hands yet";
  EXPECT_EQ(sheriff->GetActiveLeftWeapon(), revolver) << "the left hand's weapon of the primary set";
  EXPECT_EQ(revolver->GetHolderModel(), static_cast<ModelObject*>(sheriff));
  EXPECT_FALSE(sheriff->IsWeaponDrawn(1)) << "worn, not drawn";
  bool pocketed = false;
  for (const auto& slot : sheriff->GetSlots()) pocketed = pocketed || slot.item == box;
  EXPECT_TRUE(pocketed) << "the box went into his pockets as the level started";
  const std::string line = AILines().at("Sheriff");
  EXPECT_NE(line.find(" right=none left=none carries=SheriffsRevolver ammo=50 in 1 boxes "), std::string::npos)
      << "half the box's rounds on the normal difficulty: " << line;
  EXPECT_NE(line.find(" weapon=holstered"), std::string::npos) << line;
}

TEST_F(FrontierAIKitGameTest, TheSheriffsWeaponQueriesFollowTheGunFromHolsterToHand) {
  auto* sheriff = dynamic_cast<NewAI*>(Module()->GetObjectByName("Sheriff"));
  auto* gun = dynamic_cast<Weapon*>(Module()->GetObjectByName("SheriffsGun"));
  auto* office = dynamic_cast<ControlObject*>(Module()->GetObjectByName("SheriffsOffice"));
  ASSERT_TRUE(sheriff && gun && office);
  Frames(static_cast<int>(600 - engine::FrameLoop().GetFrameCount()));
  ASSERT_FALSE(sheriff->IsWeaponDrawn(0));
  EXPECT_FLOAT_EQ(sheriff->GetMissileSpeed(0), 10000.0f) << "nothing in the hand";
  EXPECT_FLOAT_EQ(sheriff->GetWeaponReach(), sheriff->GetAIData()->UnarmedMeleeReach);
  EXPECT_FALSE(sheriff->GetWeaponParamFlag()) << "no active weapon";
  // A target that stands still is aimed at where it stands.
  vec3 aim;
  sheriff->PredictTargetPosition(aim, office);
  EXPECT_LT((aim - office->GetReferencePosition(false)).Length(), 0.01f);
  // The script draws it at 9.5 s.
  Frames(300);
  ASSERT_EQ(sheriff->GetHandWeapon(0), gun);
  ASSERT_TRUE(sheriff->IsWeaponDrawn(0));
  EXPECT_GT(sheriff->GetMissileSpeed(0), 0.0f);
}

TEST_F(FrontierAIKitGameTest, APointOfTheSheriffsBodyTurnsWithHimToFaceWhatHeShootsAt) {
  auto* sheriff = dynamic_cast<NewAI*>(Module()->GetObjectByName("Sheriff"));
  ASSERT_NE(sheriff, nullptr);
  const vec3 pivot = sheriff->GetWorldPosition();
  vec3 forward = sheriff->GetForwardVector();
  forward.y = 0.0f;
  forward.Normalize();
  const vec3 side(-forward.z, 0.0f, forward.x);
  const vec3 point = pivot + forward * 100.0f + vec3(0.0f, 150.0f, 0.0f);
  struct Case {
    const char* name;
    vec3 towards;
  };
  for (const Case& c : {Case{"ahead", forward}, Case{"one side", side}, Case{"the other side", side * -1.0f},
                        Case{"half left", (forward + side) * 0.70710678f}, Case{"behind", forward * -1.0f}}) {
    // A target at the point's height: the point swings round level.
    const vec3 target = pivot + c.towards * 1000.0f + vec3(0.0f, 150.0f, 0.0f);
    vec3 out;
    sheriff->RotatePointTowards(out, point, pivot, target);
    const vec3 expected = pivot + c.towards * 100.0f + vec3(0.0f, 150.0f, 0.0f);
    EXPECT_LT((out - expected).Length(), 0.5f) << c.name << ": " << out.x << "," << out.y << "," << out.z;
  }
  // A target above tips the point up towards it.
  vec3 out;
  sheriff->RotatePointTowards(out, point, pivot, pivot + forward * 1000.0f + vec3(0.0f, 1150.0f, 0.0f));
  EXPECT_NEAR(out.y, point.y + 70.71f, 0.5f) << "tipped up by the 45 degrees to the target";
  EXPECT_LT((vec3(out.x - pivot.x, 0.0f, out.z - pivot.z) - forward * 70.71f).Length(), 0.5f) << "and still straight ahead";
}

TEST_F(FrontierAIKitGameTest, ACryOfAlarmHoldsTheBrainsOtherAlarmCriesBackForThreeSeconds) {
  // She stands against the player, so her screams are on.
  auto* storekeeper = dynamic_cast<NewAI*>(Module()->GetObjectByName("Storekeeper"));
  ASSERT_NE(storekeeper, nullptr);
  Frames(120);
  AIController* brain = storekeeper->GetBrain();
  ASSERT_NE(brain, nullptr);
  ASSERT_TRUE(brain->CanSpeak(8));
  // She spots an enemy and says so.
  storekeeper->PlayScreamEvent(3, true);
  ASSERT_EQ(storekeeper->GetLastScreamEvent(), 3);
  for (const int alarm : {8, 9, 10}) EXPECT_FALSE(brain->CanSpeak(alarm)) << alarm;
  EXPECT_TRUE(brain->CanSpeak(14)) << "a cough is no cry of alarm";
  const double spoken = storekeeper->GetTime();
  auto stepUntil = [&](double seconds) {
    for (int i = 0; i < 1000 && storekeeper->GetTime() < spoken + seconds; ++i) Frames(1);
  };
  stepUntil(2.5);
  EXPECT_FALSE(brain->CanSpeak(8)) << "two and a half seconds on";
  stepUntil(3.2);
  EXPECT_TRUE(brain->CanSpeak(8)) << "more than three seconds on";
}

}  // namespace
}  // namespace frontier_ai_kit_test
