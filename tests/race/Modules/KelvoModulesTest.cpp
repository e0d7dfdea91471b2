// The race game's level modules loaded from level files: ground classes,
// the strong-wind area published to the renderer, the sandbox's row of
// vehicles, the random-skin resources and the network module.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SingleModuleFixture.h"
#include "platform/engine/level/base_camera.h"
#include "platform/engine/services/host_readiness.h"
#include "platform/filesystem/crash_log.h"
#include "race/Game/KelvoGame.h"
#include "race/Game/KelvoLogicRecord.h"
#include "games/RoriRUR/Game/Levels/GameInitInfo.h"
#include "games/RoriRUR/Game/Levels/LevelContent.h"
#include "platform/engine/level/level_module_services.h"
#include "platform/engine/net/net_session.h"
#include "race/Modules/KelvoModuleSingle.h"

namespace kelvo_test {
namespace {

// Signatures of the calls a test's world text may make. Boot puts them ahead of that text, so
// terrain, row and surface are declared before a world uses them.
constexpr const char* kWorldDeclarations = "!terrain(v3, f, f, i, i)\n!row(s)\n!surface(i, i)\n!water(f)\n";

// A race logic of `cars` cars; the sandbox only asks whether each is there.
class TestLogicRecord : public IKelvoLogicRecord {
 public:
  explicit TestLogicRecord(int cars) : cars_(cars) {}
  void SetGameModeType(int) override {}
  void ReadScript(const char*) override {}
  void CreateCarSlots() override {}
  int GetCarCount() const override { return cars_; }
  CarInfo* GetCar(int index) const override {
    // The address of the car count stands in as a non-null car: with 3 cars, indices 0 to 2 give a
    // pointer and 3 gives null. It points at an int, not at a CarInfo, so it may be compared with
    // null but must not be read through.
    return index < cars_ ? reinterpret_cast<CarInfo*>(const_cast<int*>(&cars_)) : nullptr;
  }
  int FindRaceContentIndex(const char*, int) const override { return -1; }

 private:
  int cars_;
};

class KelvoModulesTest : public SingleModuleFixture {
 protected:
  void TearDown() override {
    // The sandbox test points this global at a record on its own stack. Clearing it before the
    // fixture shuts down keeps the shutdown from reaching the race logic through it.
    g_KelvoLogic = KelvoLogicState{};
    SingleModuleFixture::TearDown();
  }
  // Writes a level called Track that names the given module class, boots it and casts the result.
  // The result is null when the boot fails or yields another class, so callers assert on it before
  // use.
  template <typename Module>
  Module* Boot(const char* moduleClass, const std::string& world = "") {
    WriteSingleLevel("Track", moduleClass, "", std::string(kWorldDeclarations) + world);
    return dynamic_cast<Module*>(BootSingle("Track"));
  }
};

TEST_F(KelvoModulesTest, GroundClassesFollowTheTerrainAndMaterialTablesAndWaterWins) {
  // Seventeen cells of terrain types 0..16, 100 units each.
  std::string types;
  for (int i = 0; i <= 16; ++i) types += (i ? " " : "") + std::to_string(i);
  // The flat terrain lies at height 0 and is 1700 units wide. The surface table splits it into 17
  // cells in one row, so type n covers x from 100n to 100n + 100.
  auto* module = Boot<KelvoModuleSingle>("KelvoModuleSingle",
                                         "terrain([0, 0, 0], 1700.0, 100.0, 2, 2) {\n  row(\"0 0\")\n  row(\"0 0\")\n}\n"
                                         "surface(17, 1) {\n  row(\"" + types + "\")\n}\n");
  ASSERT_NE(module, nullptr);
  // The index is the terrain type and the value the expected ground class: type 3 gives class 2,
  // type 10 gives class 1.
  const int terrainClasses[17] = {3, 4, 6, 2, 3, 3, 3, 3, 3, 3, 1, 5, 3, 4, 3, 1, 3};
  for (int type = 0; type <= 16; ++type) {
    // Each probe sits in the middle of its cell, away from the borders: type 10 is asked for at x
    // = 1050. The height of 10 is above the terrain.
    EXPECT_EQ(module->ClassifySurface(vec3(50.0f + 100.0f * type, 10.0f, 50.0f)), terrainClasses[type]) << type;
  }
  // These probes all stay in the cell of terrain type 10, which alone gives class 1. Material 0 is
  // expected to give 3 there, which shows that a material passed in decides instead of the
  // terrain.
  const int materialClasses[22] = {3, 3, 3, 6, 4, 3, 3, 3, 3, 3, 1, 1, 1, 1, 5, 5, 1, 1, 3, 3, 3, 3};
  for (int material = 0; material < 22; ++material) {
    EXPECT_EQ(module->ClassifySurface(vec3(1050.0f, 10.0f, 50.0f), material), materialClasses[material]) << material;
  }
  // Water above both the terrain and the point: 6, whatever lies below.
  module->SetWaterLevel(20.0f);
  EXPECT_EQ(module->ClassifySurface(vec3(1050.0f, 10.0f, 50.0f)), 6);
  // Material 10 gave class 1 in the loop above; with the water at 20 over a point at 10 it no
  // longer counts.
  EXPECT_EQ(module->ClassifySurface(vec3(1050.0f, 10.0f, 50.0f), 10), 6);
  EXPECT_EQ(module->ClassifySurface(vec3(1050.0f, 30.0f, 50.0f)), 1) << "a point above the water";
}

TEST_F(KelvoModulesTest, ASpawnedObjectLandsOnTheGroundBehindTheCameraOrFallsItsFullDrop) {
  auto* module = Boot<KelvoModuleSingle>(
      "KelvoModuleSingle", "terrain([0, 40, 0], 4000.0, 4000.0, 2, 2) {\n  row(\"0 0\")\n  row(\"0 0\")\n}\n");
  ASSERT_NE(module, nullptr);
  IBaseCamera* camera = module->GetMainCamera();
  ASSERT_NE(camera, nullptr);
  EXPECT_EQ(module->SpawnObjectByClassName("NoSuchClass", ""), "Incorrect class name!");
  // Over the terrain the drop ends on it; beside it the object falls the whole 2000.
  const struct {
    vec3 eye;
    // The second case follows from the full drop: 500 - 2000 = -1500. In the first the terrain at
    // 40 stops the fall.
    float expectedY;
  } cases[] = {{vec3(2000.0f, 500.0f, 2000.0f), 40.0f}, {vec3(-9000.0f, 500.0f, -9000.0f), -1500.0f}};
  for (const auto& c : cases) {
    // The spawn point is worked out from the camera, so the camera has to be moved before the
    // spawn.
    camera->SetPosition(c.eye);
    const size_t before = module->GetObjectsOfClass(&ControlObject::s_RTTI).size();
    EXPECT_EQ(module->SpawnObjectByClassName("ControlObject", "crate.msh"), "Object of class <ControlObject> spawned!\n");
    const std::vector<IGSObject*> objects = module->GetObjectsOfClass(&ControlObject::s_RTTI);
    ASSERT_EQ(objects.size(), before + 1);
    // The last entry is taken for the new object, so the test relies on the list giving objects in
    // the order they were made.
    auto* spawned = dynamic_cast<ControlObject*>(objects.back());
    ASSERT_NE(spawned, nullptr);
    // Only x and z are compared with this point, since the drop changes y. Starting from x = z =
    // 2000, 400 units in any direction stay over the 4000 by 4000 terrain; from -9000 they stay
    // beside it.
    const vec3 behind = c.eye - camera->GetForwardVector() * 400.0f;
    EXPECT_NEAR(spawned->GetWorldPosition().x, behind.x, 0.01f);
    EXPECT_NEAR(spawned->GetWorldPosition().z, behind.z, 0.01f);
    EXPECT_NEAR(spawned->GetWorldPosition().y, c.expectedY, 1.0f);
  }
}

TEST_F(KelvoModulesTest, OnlyAStrongWindAreaWithin20000IsPublished) {
  auto* module = Boot<KelvoModuleSingle>("KelvoModuleSingle");
  ASSERT_NE(module, nullptr);
  ASSERT_NE(module->GetMainCamera(), nullptr);
  // Both areas are placed from this one reading, so the distances 20001 and 19999 hold only while
  // the camera stays where it is.
  const vec3 eye = module->GetMainCamera()->GetPosition();
  auto addArea = [&](float distance, float scale) {
    auto* area = dynamic_cast<ControlObject*>(module->CreateObject(&ControlObject::s_RTTI, true, nullptr));
    area->SetWorldPosition(eye + vec3(distance, 0.0f, 0.0f));
    area->SetLocalScale(vec3(scale, 1.0f, 1.0f));
    module->AddStrongWindArea(area);
    return area;
  };
  addArea(20001.0f, 1.0f);
  // Slightly more than the half-second interval, so that a publication has taken place before the
  // variable is read.
  Seconds(0.6);
  // Starts at a value that is neither off nor on, so a read that leaves it untouched cannot pass
  // for a published 0.
  float enabled = -1.0f;
  ASSERT_TRUE(engine::GetRenderVariable("strong_wind_enabled", enabled)) << "published every half second";
  EXPECT_FLOAT_EQ(enabled, 0.0f);
  ControlObject* near = addArea(19999.0f, 2.0f);
  // Another half second spans a whole interval, so the new area is published whatever part of the
  // current interval has already passed.
  Seconds(0.5);
  ASSERT_TRUE(engine::GetRenderVariable("strong_wind_enabled", enabled));
  EXPECT_FLOAT_EQ(enabled, 1.0f);
  // The area at 20001 is still registered, so this also checks that the nearer one is chosen.
  EXPECT_EQ(module->GetNearestStrongWindArea(), near);
  vec4 area;
  ASSERT_TRUE(engine::GetRenderVector("strong_wind_pos_radius", area));
  EXPECT_FLOAT_EQ(area.x, eye.x + 19999.0f);
  EXPECT_FLOAT_EQ(area.y, eye.y);
  EXPECT_FLOAT_EQ(area.w, 100.0f);
}

TEST_F(KelvoModulesTest, TheSandboxLaysOutOneVehicleACarBesideTheTrackAndSwitchesAlongTheRow) {
  names.names["GameModeKelvoSimpleRace"] = &TestKelvoMode::s_RTTI;
  for (const int cars : {3, 1}) {
    SCOPED_TRACE(cars);
    // The hook below keeps a reference to this record and the global keeps its address, so it has
    // to live until TearDown at the end of the loop body has cleared the global.
    TestLogicRecord logic(cars);
    // The race logic the game read at start-up, before the level loads.
    loadHook = [&logic] {
      g_KelvoLogic.logic = {&logic};
      g_KelvoLogic.currentLogicIndex = 0;
    };
    auto* module = Boot<KelvoModuleSandbox>(
        "KelvoModuleSandbox", "terrain([0, 40, 0], 4000.0, 2000.0, 2, 2) {\n  row(\"0 0\")\n  row(\"0 0\")\n}\n");
    ASSERT_NE(module, nullptr);
    auto* mode = dynamic_cast<TestKelvoMode*>(module->GetCurrentGameMode());
    ASSERT_NE(mode, nullptr);
    const std::vector<IGSObject*> vehicles = module->GetSandboxVehicles();
    ASSERT_EQ(static_cast<int>(vehicles.size()), cars) << "the player's vehicle, then one for each further car";
    // The row starts with index 1 because entry 0 is the vehicle being driven. Car 1 stands at x =
    // 1800 and car 2 at x = 2600, both 600 above the terrain's height of 40.
    for (int i = 1; i < cars; ++i) {
      EXPECT_EQ(dynamic_cast<TestSandboxVehicle*>(vehicles[i])->placedAt, vec3(1000.0f + 800.0f * i, 640.0f, 1000.0f));
    }
    auto* first = dynamic_cast<TestSandboxVehicle*>(vehicles[0]);
    ASSERT_NE(first, nullptr);
    // A marker value in the first vehicle's respawn data; finding it in the next vehicle after the
    // switch shows that the data was handed on.
    first->respawn[2] = 7.5f;
    module->OnInputJoyButton(0, KelvoModuleSandbox::kSwitchButton, true);
    // With three cars the switch goes from 0 to 1. With one car it comes round to the same
    // vehicle, so index 0 stays active.
    const int next = cars > 1 ? 1 : 0;
    EXPECT_EQ(module->GetActiveVehicleIndex(), next);
    EXPECT_EQ(mode->playerVehicle, vehicles[next]);
    auto* active = dynamic_cast<TestSandboxVehicle*>(vehicles[next]);
    EXPECT_EQ(active->vehicleState, 19);
    EXPECT_FLOAT_EQ(active->respawn[2], 7.5f);
    // With a single car the vehicle left is also the one entered, so there is no place in the row
    // to check.
    if (cars > 1) {
      EXPECT_EQ(first->placedAt, vec3(1000.0f, 640.0f, 1000.0f)) << "the vehicle left joins the row";
    }
    // Each car count needs a freshly booted game. The closing SetUp also leaves a running fixture
    // for the test framework's own TearDown, and the race mode double has to be registered again
    // after it.
    TearDown();
    SetUp();
    names.names["GameModeKelvoSimpleRace"] = &TestKelvoMode::s_RTTI;
  }
}

TEST_F(KelvoModulesTest, RandomSkinsReplaceEveryEntryOfTheirMeshAndAreLogged) {
  // The selection names its level in lower case while the level is booted as Track, so the match
  // must not depend on case.
  WriteDataFile("SelectionRandomSkin.scr",
                "!Level(s)\n!Mesh(s)\n!Skin(s)\nLevel(\"track\") {\n  Mesh(\"atv_default_shadow.msh\") {\n"
                "    Skin(\"red\")\n    Skin(\"blue\")\n  }\n}\nLevel(\"other\") {\n  Mesh(\"Curvred.dds\") {\n  }\n}\n");
  auto* module = Boot<KelvoModuleSingle>("KelvoModuleSingle");
  ASSERT_NE(module, nullptr);
  // Made after the boot, so that the text checked below comes from the direct call and not from
  // the resources gathered during loading.
  fs::crashlog::Capture log;
  // The list starts with an older entry for the same mesh. It has to disappear, leaving one entry
  // that holds the default skin and then the selected ones in file order.
  std::vector<std::string> list{"atv_default_shadow.msh;skins=old"};
  module->GetResourcesUsed(list);
  int meshEntries = 0;
  for (const std::string& entry : list) meshEntries += entry.find("atv_default_shadow.msh") != std::string::npos;
  EXPECT_EQ(meshEntries, 1);
  EXPECT_EQ(list.back(), "atv_default_shadow.msh;skins=default,red,blue");
  // The module lists this resource itself. Had the block for the other level been applied, its
  // entry for the same name would have been replaced by one with a skin list.
  EXPECT_NE(std::find(list.begin(), list.end(), "Curvred.dds"), list.end()) << "another level's selection is not read";
  EXPECT_NE(std::find(list.begin(), list.end(), "power_bell.wav"), list.end());
  const std::string& text = log.text();
  EXPECT_NE(text.find(std::string(77, '+') + "\n"), std::string::npos);
  EXPECT_NE(text.find("levelName: data/maps/track/track.exp\n levelName: Data/Maps/Track/Track.exp\n\n"), std::string::npos);
  EXPECT_NE(text.find("Remove previous added mesh def (atv_default_shadow.msh) !!!"), std::string::npos);
  EXPECT_NE(text.find("NEW MESH-SKIN DEF: atv_default_shadow.msh;skins=default,red,blue\n\n"), std::string::npos);
  EXPECT_NE(text.find("KelvoModuleSingle::GetResourcesUsed() RandomSkinResources END\n"), std::string::npos);
}

TEST_F(KelvoModulesTest, TheBundledNetworkTrackLoadsOnTheNetworkRaceModule) {
  CopyBundledData();
  ASSERT_NE(BootSingle("Meadow"), nullptr);
  // The network track replaces the running level, as the engine loads it.
  auto* module = dynamic_cast<KelvoModuleNet*>(engine::LoadModule("Data/Maps/Quarry/Quarry.exp"));
  ASSERT_NE(module, nullptr);
  EXPECT_NE(module->GetObjectByName("Checkpoint"), nullptr);
  EXPECT_EQ(module->IsHudComponentEnabled(0), 0);
  // Material 4 gives class 4 here too, as it does in the single-player module's table.
  EXPECT_EQ(module->ClassifySurface(vec3(0.0f, 10.0f, 0.0f), 4), 4);
  EXPECT_EQ(Module(), module);
}

// The network game's description as the network module reads it: a game
// initialisation info of the network kind whose level list holds the track.
class TestNetInitInfo : public GameInitInfo, public IGameInitInfo {
 public:
  // Builds a list of one level and keeps a pointer to it, so that a test can set the map id and
  // group name before the module reads them.
  explicit TestNetInitInfo(const std::string& mapPath) {
    m_Levels = std::make_unique<LevelsManager>();
    level = m_Levels->MakeSingleLevelList(mapPath);
  }
  bool IsNetGameInitInfo() const override { return true; }
  bool IsFreshStart() const override { return true; }
  void SetDifficulty(int difficulty) override { (void)difficulty; }
  // No module is made here, because the test loads the network module directly through the engine.
  ILevel* LoadLevelModule(IGSObject* owner) override { return (void)owner, nullptr; }
  bool IsRestoringFromSave() const override { return false; }
  bool IsLevelAvailable() const override { return true; }
  std::string GetRequiredMapName() const override { return {}; }
  std::string GetResourceName() const override { return {}; }
  void SetLevel(const char* levelPath, const char* selection) override { (void)levelPath, (void)selection; }
  void AddLevel(const char* levelPath) override { (void)levelPath; }
  void OnMadeCurrent() override {}
  LevelContent* level = nullptr;
};

struct ConnectionReport : IConnectionStatusManager {
  void SetListener(IConnectionStatusManagerCallback*) override {}
  void StartUpdates() override {}
  void StopUpdates() override {}
  void SetMetric2(int value) override { roundTripMs = value; }
  void SetMetric0(int value) override { quietMs = value; }
  void SetMetric1(int) override { ADD_FAILURE() << "nothing feeds metric 1"; }
  // Both values start at -7, so a reported 0 can be told from a value that was not set.
  int roundTripMs = -7;
  int quietMs = -7;
};

TEST_F(KelvoModulesTest, TheNetworkModuleAnswersFromItsDescriptionAndFillsTheConnectionStatus) {
  CopyBundledData();
  ASSERT_NE(BootSingle("Meadow"), nullptr);
  TestNetInitInfo description("Data/Maps/Quarry/Quarry.exp");
  ASSERT_NE(description.level, nullptr);
  description.level->m_MapId = 4;
  description.level->SetGroupName("Pit", false);
  IGSObject* single = g_BrimelGameState.currentInitInfo;
  // The description has to be filled in and made current before the load, so that the module
  // starts out under a network game.
  g_BrimelGameState.currentInitInfo = &description;
  auto* module = dynamic_cast<KelvoModuleNet*>(engine::LoadModule("Data/Maps/Quarry/Quarry.exp"));
  ASSERT_NE(module, nullptr);
  EXPECT_EQ(module->GetNetMapPath(), "Data/Maps/Quarry/Quarry.exp");
  EXPECT_EQ(module->GetNetMapId(), 4);
  EXPECT_EQ(module->GetNetLevelDisplayName(), L"Duel: Pit");
  // The connection report: the round trip and how long the server is quiet.
  ConnectionReport report;
  module->RequestConnectionReport(&report);
  EXPECT_EQ(report.roundTripMs, 0);
  EXPECT_EQ(report.quietMs, 0) << "only a client waits for a server";
  // The description is a local of this test, so the global must point back at the single-player
  // info before the test returns.
  g_BrimelGameState.currentInitInfo = single;
  engine::UnloadLevel(module);
  // Outside a network description the queries answer nothing.
  g_BrimelGameState.currentInitInfo = single;
  // The same map is loaded on the same module class, now under the single-player info, so the
  // empty answers come from the description and not from the map.
  module = dynamic_cast<KelvoModuleNet*>(engine::LoadModule("Data/Maps/Quarry/Quarry.exp"));
  ASSERT_NE(module, nullptr);
  EXPECT_EQ(module->GetNetMapPath(), "");
  EXPECT_EQ(module->GetNetMapId(), -1);
  EXPECT_TRUE(module->GetNetLevelDisplayName().empty());
}

}  // namespace
}  // namespace kelvo_test
