// The level's nature booted as the program boots it: the Frontier's forest
// parameters, its pines and oaks from the nature script, the map's entry and
// the resources the level lists; the Oval's default parameters and no trees;
// a save that keeps the tree lists by persistent id; and a small grove whose
// own script holds the reader's hard cases.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Save/SgController.h"
#include "games/RoriRUR/Game/World/Nature/Nature.h"
#include "platform/engine/core/rtti.h"
#include "platform/engine/level/level.h"
#include "platform/engine/level/world_dump.h"
#include "platform/engine/save/save_manager.h"
#include "platform/filesystem/crash_log.h"
#include "tests/race/AI/OvalRaceFixture.h"

namespace nature_test {
namespace {

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

class NatureGameTest : public ai_test::OvalRaceFixture {
 protected:
  void SetUp() override {
    OvalRaceFixture::SetUp();
    UseTheProgramsGame();
  }
  void TearDown() override {
    SgController::GetInstance().SetSaveManager(nullptr);
    // A map entry's names outlive its level on purpose; no test leaves its
    // own to the next.
    Nature::GroundDustFXName() = "GroundDust";
    Nature::BirdFlockClassName().clear();
    OvalRaceFixture::TearDown();
  }
  void Boot(const char* level) {
    CopyBundledData();
    BootWithLevel(level);
    SgController::GetInstance().SetSaveManager(&engine::SaveManager());
  }
  static Nature* TheNature() { return Module() ? dynamic_cast<Nature*>(Module()->GetNature()) : nullptr; }
  static ISimpleObjects* Instances() {
    const ILevel* level = engine::world::RunningLevel();
    return level ? level->GetSimpleObjects() : nullptr;
  }
  static std::string DumpLine() {
    const ILevel* level = engine::world::RunningLevel();
    return level ? engine::world::DumpObjects(*level, {&Nature::s_RTTI}) : "";
  }
  // The instance that carries the persistent id, checked to exist.
  static int Instance(int persistentId) {
    const int instance = Instances() ? Instances()->GetInstanceByPersistentId(persistentId) : 0;
    EXPECT_NE(instance, 0) << persistentId;
    return instance;
  }
};

TEST_F(NatureGameTest, TheFrontiersForestKnowsItsPinesAndOaksAndListsWhatTheyNeed) {
  Boot("Frontier");
  Frames(60);
  Nature* nature = TheNature();
  ASSERT_NE(nature, nullptr);
  const std::string line = DumpLine();
  EXPECT_TRUE(Has(line, "params=NatureParamsForrest tree-records=4 tree-meshes=4 tree-instances=24 raining=0 "
                        "map-entry=Frontier")) << line;
  EXPECT_TRUE(nature->m_Butterflies && nature->m_TreeBirds && nature->m_TreeBeetles);
  EXPECT_EQ(nature->m_NumActiveButterflies, 5);
  // The preset keeps the flocks off; the Frontier lets its river's fish jump.
  EXPECT_TRUE(nature->m_FishFlocks);
  EXPECT_FALSE(nature->m_BirdFlocks || nature->m_HenFlocks || nature->m_GoatFlocks);

  Nature::TreeMesh pine;
  ASSERT_TRUE(nature->GetTreeInfo(pine, Instance(101)));
  EXPECT_EQ(pine.mesh, "frontier_pine.msh");
  EXPECT_EQ(pine.leafType, Nature::kLeafNeedle);
  EXPECT_FALSE(pine.ordinaryPerch) << "the third BirdPosCoeff value makes the pine a high perch";
  EXPECT_EQ(pine.beetleSpawnPoints.size(), 2u);
  ASSERT_EQ(pine.soundSets.size(), 3u);
  EXPECT_EQ(pine.soundSets[0].name, "woodpecker") << "set names are kept lower-cased";
  Nature::TreeMesh oak;
  ASSERT_TRUE(nature->GetTreeInfo(oak, Instance(212)));
  EXPECT_EQ(oak.leafType, Nature::kLeafYellow);
  EXPECT_TRUE(oak.ordinaryPerch && oak.hasButterflyArea);
  EXPECT_FALSE(nature->GetTreeInfo(oak, 0)) << "instance 0 is none";
  // The searches' predicates: beetles on pines only, butterflies round oaks
  // only, birds on both; a failed check keeps the last record found.
  Nature::BeetleTreeChecker beetles;
  Nature::ButterflyTreeChecker butterflies;
  Nature::TBTreeChecker birds;
  EXPECT_TRUE(beetles.Check(*nature, Instance(101)));
  EXPECT_FALSE(beetles.Check(*nature, Instance(212)));
  ASSERT_NE(beetles.GetTree(), nullptr);
  EXPECT_EQ(beetles.GetTree()->mesh, "frontier_pine.msh");
  EXPECT_FALSE(butterflies.Check(*nature, Instance(101)));
  EXPECT_TRUE(butterflies.Check(*nature, Instance(212)));
  EXPECT_TRUE(birds.Check(*nature, Instance(101)) && birds.Check(*nature, Instance(212)));
  EXPECT_FALSE(nature->GetTreeInfo(oak, Instances()->GetInstanceCount() + 1));
  // Needles without fall positions drop no leaves; the oaks' yellow ones do.
  const int oakMesh = Instances()->GetMeshIndex("frontier_oak.msh", "");
  EXPECT_EQ(nature->GetLeavesMeshes(), std::vector<int>{oakMesh});
  ASSERT_EQ(nature->GetPhysicsTreeRecords().size(), 2u);
  EXPECT_EQ(nature->GetPhysicsTreeRecords()[0].staticMeshIndex, oakMesh);
  EXPECT_EQ(nature->GetPhysicsTreeRecords()[0].health, 150.0f);
  EXPECT_EQ(nature->GetPhysicsTreeRecords()[0].smallLeavesFX, "???") << "not given";
  const Nature::PhysicsTree& pineRecord = nature->GetPhysicsTreeRecords()[1];
  EXPECT_EQ(pineRecord.staticMeshIndex, Instances()->GetMeshIndex("frontier_pine.msh", ""));
  EXPECT_TRUE(pineRecord.extractNearWalkingPawn);
  EXPECT_EQ(pineRecord.solidBones, std::vector<std::string>{"trunk"});
  EXPECT_EQ(pineRecord.smallLeavesFX, "PineNeedlesSmall");

  std::vector<std::string> resources;
  Module()->GetResourcesUsed(resources);
  const auto at = [&](const std::string& name) {
    return std::find(resources.begin(), resources.end(), name) - resources.begin();
  };
  for (const char* name : {"GroundDust_emiter.fx", "Pollen_particle.fx", "LeavesDrop2_emiter.fx",
                           "TD_DustSmoke_emiter.fx", "frontier_oak_dyn.msh;skins=default"}) {
    EXPECT_LT(at(name), static_cast<long>(resources.size())) << name;
  }
  EXPECT_LT(at("TD_DustSmokeFar_particle.fx"), at("TD_DustSmokeFar_emiter.fx")) << "the dry names list particles first";
  EXPECT_LT(at("Pollen_emiter.fx"), at("Pollen_particle.fx"));
}

TEST_F(NatureGameTest, TheOvalPlacesNoParametersAndNoTreesAndGetsTheSinglePlayerDefault) {
  Boot("Oval");
  Frames(60);
  ASSERT_NE(TheNature(), nullptr);
  EXPECT_EQ(Instances(), nullptr) << "the Oval places no static instances";
  const std::string line = DumpLine();
  EXPECT_TRUE(Has(line, "params=NatureParamsNormal tree-records=4 tree-meshes=0 tree-instances=0 raining=0 "
                        "map-entry=none")) << line;
  EXPECT_TRUE(TheNature()->m_HenFlocks && TheNature()->m_GoatFlocks && TheNature()->m_FishFlocks);
  EXPECT_EQ(TheNature()->m_NumActiveButterflies, 3);
  EXPECT_EQ(TheNature()->m_MaxFishesPerforming, 3);
  Nature::TreeMesh none;
  EXPECT_FALSE(TheNature()->GetTreeInfo(none, 1));
  EXPECT_FALSE(TheNature()->GetTreeInfoByMesh(-1, none));
}

TEST_F(NatureGameTest, ASaveOfTheFrontierKeepsTheTreeListsByPersistentId) {
  Boot("Frontier");
  Frames(600);
  ASSERT_NE(TheNature(), nullptr);
  const std::vector<int> beetles = {Instance(104), Instance(101)};
  const std::vector<int> birds = {Instance(203), Instance(212), Instance(108)};
  TheNature()->SetSearchResults(beetles, birds);
  auto* description = dynamic_cast<ISgPreObject*>(g_BrimelGameState.currentInitInfo);
  ASSERT_EQ(SgController::GetInstance().SaveGame(Module(), "nature", nullptr, description, L"", nullptr),
            SgResult::kOk);
  g_pBrimelGame->DestroyActiveGameModule(false);
  Frames(1);
  BrimelGame::LoadLevel("nature", nullptr);
  Frames(1);
  RunThroughLoadingScreen();
  ASSERT_NE(TheNature(), nullptr);
  ASSERT_NE(Instances(), nullptr);
  const ILevel* level = engine::world::RunningLevel();
  ASSERT_EQ(level->GetObjectsOfClass(&Nature::s_RTTI).size(), 1u) << "the saved nature is the level's one";
  EXPECT_EQ(level->GetObjectsOfClass(&Nature::s_RTTI)[0], Module()->GetNature());
  EXPECT_EQ(TheNature()->GetBeetleSearchResults(), beetles);
  EXPECT_EQ(TheNature()->GetTreeBirdSearchResults(), birds);
  EXPECT_EQ(Instances()->GetInstancePersistentId(TheNature()->GetTreeBirdSearchResults()[1]), 212);
  EXPECT_TRUE(Has(DumpLine(), "tree-instances=24")) << DumpLine();
}

// A grove of our own: three placed trees, parameters that allow ground dust,
// and a nature script with the reader's hard cases.
class GroveNatureGameTest : public NatureGameTest {
 protected:
  void BootGrove(const std::string& mapEntries) {
    WriteDataFile("Nature.scr", std::string(kScript) + mapEntries);
    WriteLevel("Grove", "  !ref(s, s)\n  ref(\"cNatureParams\", \"GroveParams\")\n",
               "!instance(s, s, i, i, v3, v3)\n"
               "object(\"NatureParamsNight\", \"GroveParams\") {\n  bool(\"bGroundDustFXAllowed\", 1)\n}\n"
               "instance(\"grove_birch.msh\", \"\", 11, 0, [100, 0, 100], [0, 0, 1])\n"
               "instance(\"GROVE_ELM.msh\", \"\", 12, 0, [300, 0, 100], [0, 0, 1])\n"
               "instance(\"grove_ash.msh\", \"\", 13, 0, [500, 0, 100], [0, 0, 1])\n");
    Boot("Grove");
  }
  static constexpr const char* kScript =
      "!TreeMesh(s)\n!BirdPosCoeff(f, f, i)\n!TreeLeafType(s)\n!Squirrels(i)\n!MapSpecific(s)\n"
      "!FXNameGroundDust(s)\n!GroundDustFXAllowed(i)\n!UseTerrain(i)\n"
      "TreeMesh(\"grove_birch.msh\") {\n  BirdPosCoeff(0.2, 0.8, 1)\n  TreeLeafType(\"Needle\")\n  Squirrels(3)\n}\n"
      "TreeMesh(\"grove_birch.msh\") {\n  TreeLeafType(\"needle\")\n}\n"
      "TreeMesh(\"grove_elm.msh\") {\n  !BirdPosCoeff(i, i)\n  BirdPosCoeff(1, 2)\n}\n"
      "TreeMesh(\"grove_ash.msh\") {\n  !BirdPosCoeff(f)\n  BirdPosCoeff(0.5)\n}\n"
      "TreeMesh(\"grove_a_mesh_name_far_longer_than_any_field_of_the_level_holds_it.msh\")\n"
      "Squirrels(1)\n";
};

TEST_F(GroveNatureGameTest, TheScriptIsReadAsFarAsItIsSoundWithALinePerRefusedEntry) {
  fs::crashlog::Capture capture;
  BootGrove("MapSpecific(\"Grove\") {\n  FXNameGroundDust(\"GroveDust\")\n}\n"
            "MapSpecific(\"grove\") {\n  GroundDustFXAllowed(1)\n}\n");
  Nature* nature = TheNature();
  ASSERT_NE(nature, nullptr);
  EXPECT_EQ(nature->GetTreeRecords().size(), 4u) << "the over-long mesh name is refused";
  Nature::TreeMesh birch, elm, ash;
  ASSERT_TRUE(nature->GetTreeInfo(birch, Instance(11)));
  EXPECT_EQ(birch.leafType, Nature::kLeafOrdinary) << "the first record of a mesh wins; Needle is no needle";
  EXPECT_FLOAT_EQ(birch.perchLow, 0.2f);
  EXPECT_FLOAT_EQ(birch.perchHigh, 0.8f);
  EXPECT_FALSE(birch.ordinaryPerch);
  ASSERT_TRUE(nature->GetTreeInfo(elm, Instance(12))) << "mesh names match without regard to case";
  EXPECT_TRUE(elm.hasBirdPerches);
  EXPECT_EQ(elm.perchLow, 0.0f) << "integers where floats belong read as 0";
  EXPECT_EQ(elm.perchHigh, 0.0f);
  EXPECT_TRUE(elm.ordinaryPerch);
  ASSERT_TRUE(nature->GetTreeInfo(ash, Instance(13)));
  EXPECT_FLOAT_EQ(ash.perchLow, 0.5f);
  EXPECT_EQ(ash.perchHigh, 0.0f) << "a missing parameter reads as 0";
  EXPECT_EQ(nature->GetLeavesMeshes().size(), 1u) << "only the birch has a leaf type that drops leaves";

  int unknown = 0, shortEntries = 0, refused = 0;
  for (const std::string& line : capture.lines()) {
    unknown += Has(line, "[Nature] Nature.scr: unknown keyword squirrels") ? 1 : 0;
    shortEntries += Has(line, "[Nature] Nature.scr: BirdPosCoeff has 1 of its 2 parameters") ? 1 : 0;
    refused += Has(line, "[Nature] Nature.scr: TreeMesh mesh name of 69 characters refused") ? 1 : 0;
  }
  EXPECT_EQ(unknown, 2) << capture.text();
  EXPECT_EQ(shortEntries, 1) << capture.text();
  EXPECT_EQ(refused, 1) << capture.text();

  // The first entry for the map applies: without GroundDustFXAllowed it
  // turns the parameters' ground dust off, and its dust name outlives it.
  EXPECT_TRUE(Has(DumpLine(), "params=NatureParamsNight tree-records=4 tree-meshes=3 tree-instances=3 raining=0 "
                              "map-entry=Grove")) << DumpLine();
  EXPECT_FALSE(nature->m_GroundDustFX);
  EXPECT_EQ(Nature::GroundDustFXName(), "GroveDust");
  g_pBrimelGame->DestroyActiveGameModule(false);
  Frames(1);
  EXPECT_EQ(Nature::GroundDustFXName(), "GroveDust") << "later levels keep the entry's dust";
}

TEST_F(GroveNatureGameTest, AMapEntryKeepsTheLevelsGroundDustOnlyWithMinusOne) {
  BootGrove("MapSpecific(\"GROVE\") {\n  GroundDustFXAllowed(-1)\n  UseTerrain(0)\n}\n");
  ASSERT_NE(TheNature(), nullptr);
  EXPECT_TRUE(TheNature()->m_GroundDustFX) << "-1 keeps what the parameters say";
  EXPECT_FALSE(TheNature()->m_UseTerrain);
  EXPECT_EQ(Nature::GroundDustFXName(), "GroundDust");
}

TEST_F(GroveNatureGameTest, AMissingScriptLeavesTheNatureWithoutTreesSilently) {
  // Without the bundled data no "Nature.scr" exists.
  fs::crashlog::Capture capture;
  WriteLevel("Bare", "");
  BootWithLevel("Bare");
  ASSERT_NE(TheNature(), nullptr);
  EXPECT_TRUE(TheNature()->GetTreeRecords().empty());
  EXPECT_EQ(TheNature()->GetTreeTableSize(), 0u);
  EXPECT_TRUE(Has(DumpLine(), "tree-records=0 tree-meshes=0 tree-instances=0")) << DumpLine();
  for (const std::string& line : capture.lines()) EXPECT_FALSE(Has(line, "[Nature]")) << line;
}

}  // namespace
}  // namespace nature_test
