// The Oval raced as the program races it: no test race source and no test
// vehicle entry. The game installs its own race source, a level given at
// start-up races the game's race being set up, and the race mode fields the
// player's quad and real AI quads on the real vehicle entries.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "OvalRaceFixture.h"
#include "foundation/Random.h"
#include "platform/engine/core/object_manager.h"
#include "race/AI/TarskAI.h"
#include "race/AI/TarskAIController.h"
#include "race/AI/TarskAIManager.h"
#include "race/AI/TarskPathManager.h"
#include "race/Game/KelvoGame.h"
#include "race/Game/KelvoRaceSource.h"
#include "race/GameModes/GameModeKelvoSimpleRace.h"
#include "race/Progression/Garage/CarInfo.h"
#include "race/Progression/Garage/GarageFaces.h"
#include "race/Progression/RaceInfo.h"
#include "race/Quad/Rider/RaceCarDriver.h"
#include "race/RaceCar/BoostFeatClient.h"

namespace ai_test {
namespace {

class OvalGameRaceTest : public OvalRaceFixture {
 protected:
  void SetUp() override {
    OvalRaceFixture::SetUp();
    UseGameRace();
  }
  GameModeKelvo* BootGameOval() { return OvalRaceFixture::BootGameOval(1); }
};

TEST_F(OvalGameRaceTest, TheGamesOwnRaceFieldsTheAIQuadsAndEveryoneFinishes) {
  ASSERT_EQ(GetModuleRaceSource(), nullptr);
  GameModeKelvo* mode = BootGameOval();
  ASSERT_NE(mode, nullptr);
  ASSERT_EQ(GetModuleRaceSource(), &KelvoRaceSource::Instance());
  EXPECT_NE(dynamic_cast<GameModeKelvoSimpleRace*>(mode), nullptr);

  // The level given at start-up races the logic's race its script starts.
  auto* race = dynamic_cast<RaceInfo*>(g_KelvoLogic.currentRace);
  ASSERT_NE(race, nullptr);
  EXPECT_NE(race, KelvoRaceSource::GetGameRace());
  EXPECT_EQ(race->GetName(), std::string("tropic_oval"));
  EXPECT_EQ(GetModuleRaceSource()->GetRaceInfo(), race);
  EXPECT_EQ(mode->GetLoopsToFinish(), race->m_Loops);

  const int spawners = static_cast<int>(mode->GetSpawners().size());
  ASSERT_GE(spawners, 2);
  const int expectedAI = std::min(race->m_AICount, spawners - 1);
  int ai = 0;
  for (IRaceModeRacer* racer : mode->GetRacers()) {
    if (dynamic_cast<TarskAI*>(racer)) ++ai;
  }
  EXPECT_EQ(ai, expectedAI);
  ASSERT_EQ(mode->GetRacerCount(), expectedAI + 1);
  auto* player = dynamic_cast<RaceCar*>(mode->GetLocalRacer());
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(dynamic_cast<TarskAI*>(player), nullptr);
  EXPECT_NE(dynamic_cast<CarInfo*>(engine::ObjectManager().FindObjectByID(player->m_SelectedCarInfoId)), nullptr);

  RunToStart(mode);
  ASSERT_TRUE(mode->IsRacing());
  RunRace(mode, 400.0f);
  for (IRaceModeRacer* racer : mode->GetRacers()) {
    EXPECT_TRUE(racer->HasFinished());
    if (auto* quad = dynamic_cast<TarskAI*>(racer)) {
      ASSERT_NE(quad->GetAIController(), nullptr);
      EXPECT_EQ(quad->GetAIController()->m_LapsDone, race->m_Loops);
    }
  }
}

// A test's own source, installed before the game starts, is left in place,
// and the game takes its own out again when it goes.
TEST_F(OvalGameRaceTest, AnInstalledSourceStaysAndTheGamesGoesWithTheGame) {
  kelvo_test::TestFullRaceSource own;
  SetModuleRaceSource(&own);
  BootGameOval();
  EXPECT_EQ(GetModuleRaceSource(), &own);
  SetModuleRaceSource(&KelvoRaceSource::Instance());
  UninitializeGameScript();
  booted = nullptr;
  EXPECT_EQ(GetModuleRaceSource(), nullptr);
  EXPECT_EQ(g_KelvoLogic.currentRace, nullptr);
}


namespace car_info_test {

// A logic record holding a number of vehicles, to watch which one is taken.
class CountingLogic : public IKelvoLogicRecord {
 public:
  explicit CountingLogic(int count) {
    for (int i = 0; i < count; ++i) {
      cars.push_back(std::make_unique<CarInfo>());
      cars.back()->m_VehicleClass = i;
    }
  }
  void SetGameModeType(int) override {}
  void ReadScript(const char*) override {}
  void CreateCarSlots() override {}
  int GetCarCount() const override { return static_cast<int>(cars.size()); }
  CarInfo* GetCar(int index) const override {
    ++asked;
    if (index < 0 || index >= GetCarCount()) {
      outOfRange = true;
      return nullptr;
    }
    taken.push_back(index);
    return cars[static_cast<size_t>(index)].get();
  }
  int FindRaceContentIndex(const char*, int) const override { return -1; }
  std::vector<std::unique_ptr<CarInfo>> cars;
  mutable int asked = 0;
  mutable bool outOfRange = false;
  mutable std::vector<int> taken;
};

}  // namespace car_info_test

TEST_F(OvalGameRaceTest, EveryAIQuadGetsItsOwnVehicleEntryWithThePresetsTuningUntilTheLevelGoes) {
  GameModeKelvo* mode = BootGameOval();
  ASSERT_NE(mode, nullptr);
  auto* manager = dynamic_cast<TarskAIManager*>(mode->GetAIManager());
  ASSERT_NE(manager, nullptr);
  int ai = 0;
  for (IRaceModeRacer* racer : mode->GetRacers()) {
    if (dynamic_cast<TarskAI*>(racer)) ++ai;
  }
  ASSERT_GT(ai, 0);
  const auto entries = manager->m_AICarInfos;
  ASSERT_EQ(static_cast<int>(entries.size()), ai);
  const TarskAIPreset& preset = TarskAIManager::FindPreset(manager->m_PresetName);
  std::vector<CarInfo*> seen;
  for (const auto& [info, id] : entries) {
    ASSERT_EQ(engine::ObjectManager().FindObjectByID(id), info);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), info), 0);
    seen.push_back(info);
    for (size_t i = 0; i < preset.carTuning.size(); ++i) EXPECT_FLOAT_EQ(info->m_Statistics[i], preset.carTuning[i]);
  }

  g_pBrimelGame->DestroyActiveGameModule(false);
  for (const auto& [info, id] : entries) EXPECT_EQ(engine::ObjectManager().FindObjectByID(id), nullptr);
}

// The player's rider is made before the race names the player, so the race
// gives it its full detail when it does; the AI riders keep the distances of
// the bundled level-of-detail file.
TEST_F(OvalGameRaceTest, ThePlayersRiderKeepsFullDetailAndTheAIRidersTheLodFilesDistances) {
  GameModeKelvo* mode = BootGameOval();
  ASSERT_NE(mode, nullptr);
  auto* player = dynamic_cast<RaceCar*>(mode->GetLocalRacer());
  ASSERT_NE(player, nullptr);
  auto* rider = dynamic_cast<RaceCarDriver*>(player->GetDriver());
  ASSERT_NE(rider, nullptr);
  EXPECT_EQ(player->GetDriverModel(), rider);
  EXPECT_EQ(rider->GetLodDistance(0), 10000.0f);
  EXPECT_EQ(rider->GetLodDistance(1), 10000.0f);
  int aiRiders = 0;
  for (IRaceModeRacer* racer : mode->GetRacers()) {
    auto* quad = dynamic_cast<TarskAI*>(racer);
    auto* aiRider = quad ? dynamic_cast<RaceCarDriver*>(quad->GetDriver()) : nullptr;
    if (!aiRider) continue;
    ++aiRiders;
    EXPECT_EQ(aiRider->GetLodDistance(0), 450.0f);
    EXPECT_EQ(aiRider->GetLodDistance(1), 700.0f);
  }
  EXPECT_GT(aiRiders, 0);
}

// The game's race definition gives the AI its difficulty level and its
// reference times: the level picks the preset's skill, and a reference time
// of that level sets the pace the AI aims for.
TEST_F(OvalGameRaceTest, TheRaceDefinitionsDifficultyAndReferenceTimeReachTheAI) {
  GameModeKelvo* mode = BootGameOval();
  ASSERT_NE(mode, nullptr);
  auto* race = dynamic_cast<RaceInfo*>(g_KelvoLogic.currentRace);
  ASSERT_NE(race, nullptr);
  auto* manager = dynamic_cast<TarskAIManager*>(mode->GetAIManager());
  ASSERT_NE(manager, nullptr);
  const TarskAIPreset& preset = TarskAIManager::FindPreset(manager->m_PresetName);
  std::vector<TarskAI*> quads;
  for (IRaceModeRacer* racer : mode->GetRacers()) {
    if (auto* quad = dynamic_cast<TarskAI*>(racer)) quads.push_back(quad);
  }
  ASSERT_FALSE(quads.empty());
  EXPECT_EQ(race->m_AIDifficulty, 0);
  RunToStart(mode);
  ASSERT_TRUE(mode->IsRacing());
  EXPECT_LE(manager->m_ReferenceTime, 0.0f) << "the race gives no reference time";
  for (TarskAI* quad : quads) EXPECT_FLOAT_EQ(quad->GetDifficulty(), preset.difficulty[0]);

  // Hard: the next preparation applies the preset again at the race's level.
  race->m_AIDifficulty = 2;
  manager->StartRace();
  for (TarskAI* quad : quads) {
    EXPECT_FLOAT_EQ(quad->GetDifficulty(), preset.difficulty[2]);
    EXPECT_FLOAT_EQ(quad->m_StuntSkill, preset.stuntSkill[2]);
    EXPECT_FLOAT_EQ(quad->GetAIController()->m_MaxSpeed, preset.maxSpeed);
  }

  // A hard reference time that needs the middle of the speed window.
  auto* path = dynamic_cast<TarskPathManager*>(mode->GetPathManager());
  ASSERT_NE(path, nullptr);
  const float middle = 0.5f * (preset.minSpeed + preset.maxSpeed);
  race->m_ReferenceTimeHard = static_cast<float>(mode->GetLoopsToFinish()) * path->m_OpenRouteLength * 0.036f / middle;
  manager->SetupForRace(race);
  EXPECT_FLOAT_EQ(manager->m_ReferenceTime, race->m_ReferenceTimeHard);
  for (TarskAI* quad : quads) {
    EXPECT_NEAR(quad->GetDifficulty(), 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(quad->GetAIController()->m_TargetTime, race->m_ReferenceTimeHard);
  }
  // The base time at the preset's factor when the level has none.
  race->m_AIDifficulty = 1;
  race->m_ReferenceTime = 200.0f;
  manager->SetupForRace(race);
  EXPECT_FLOAT_EQ(manager->m_ReferenceTime, 200.0f * preset.referenceTimeMult[1]);
  // A level out of range plays easy.
  race->m_AIDifficulty = 7;
  race->m_ReferenceTime = -1.0f;
  manager->SetupForRace(race);
  for (TarskAI* quad : quads) EXPECT_FLOAT_EQ(quad->GetDifficulty(), preset.difficulty[0]);
}

// The vehicle the player picked, with its nitro ratings.
class NitroRatedCarInfo : public CarInfo, public IVehicleNitroLevels {
 public:
  int GetNitroCapacityLevel() const override { return 2; }
  int GetNitroRegenerationLevel() const override { return 0; }
};

TEST_F(OvalGameRaceTest, AnAIQuadRidesOnTheTuningOfItsOwnEntry) {
  // Each modifier 1 + t: the low value at t = 0, twice that at t = 1.
  WriteDataFile("quad_param_mods.scr",
                "!Traction(f, f)\n!NitroCapacity(f, f)\nTraction(0.0, 1.0)\nNitroCapacity(0.0, 1.0)\n");
  GameModeKelvo* mode = BootGameOval();
  ASSERT_NE(mode, nullptr);
  auto* manager = dynamic_cast<TarskAIManager*>(mode->GetAIManager());
  ASSERT_NE(manager, nullptr);
  std::vector<int> ids;
  for (const auto& [info, id] : manager->m_AICarInfos) ids.push_back(id);
  std::vector<int> kept;
  for (IRaceModeRacer* racer : mode->GetRacers()) {
    auto* quad = dynamic_cast<TarskAI*>(racer);
    if (!quad) continue;
    ASSERT_EQ(std::count(ids.begin(), ids.end(), quad->m_SelectedCarInfoId), 1) << "the AI keeps its entry";
    EXPECT_EQ(std::count(kept.begin(), kept.end(), quad->m_SelectedCarInfoId), 0) << "an entry of its own";
    kept.push_back(quad->m_SelectedCarInfoId);
    auto* entry = dynamic_cast<CarInfo*>(engine::ObjectManager().FindObjectByID(quad->m_SelectedCarInfoId));
    ASSERT_NE(entry, nullptr);
    for (float t : {0.25f, 1.0f}) {
      entry->m_Statistics[4] = t;
      entry->m_Statistics[5] = t;
      quad->LoadVehicleParams();
      EXPECT_FLOAT_EQ(quad->m_Traction, 1.0f + t);
      EXPECT_FLOAT_EQ(quad->m_NitroCapacity, 1.0f + t) << "no picked vehicle: the gauge counts 1";
    }
    // With the player's vehicle rated 2 the gauge is base + 2 levels.
    NitroRatedCarInfo picked;
    CarInfo* keptCar = g_KelvoLogic.currentCar;
    g_KelvoLogic.currentCar = &picked;
    quad->LoadVehicleParams();
    g_KelvoLogic.currentCar = keptCar;
    EXPECT_FLOAT_EQ(quad->m_NitroCapacity, 2.0f * (quad->m_NitroCapacityBase + 2.0f * quad->m_NitroCapacityPerLevel));
  }
  EXPECT_FALSE(kept.empty());
}

// Garage data handing out two parts: the first with a red choice and a
// choice without colour, the second with no choice at all.
class TestGarageParts : public GameObject, public IGarageRandomParts {
 public:
  static CRTTIGameScript<TestGarageParts> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  std::vector<Part> GetRandomParts(const CarInfo&) override {
    ++asked;
    return {Part{3, {vec3(1.0f, 0.0f, 0.0f), std::nullopt}}, Part{1, {}}};
  }
  int asked = 0;
};
CRTTIGameScript<TestGarageParts> TestGarageParts::s_RTTI("TestGarageParts", 0x7E3107, &NoRTTIFields,
                                                         &GameObject::s_RTTI);

TEST_F(OvalGameRaceTest, AnAIEntryTakesTheGaragesRandomPartsInARandomColourEach) {
  names.names["GarageDataManager"] = &TestGarageParts::s_RTTI;
  GameModeKelvo* mode = BootGameOval();
  ASSERT_NE(mode, nullptr);
  auto* garage = dynamic_cast<TestGarageParts*>(KelvoGame::GetGarageDataManager());
  ASSERT_NE(garage, nullptr);
  auto* manager = dynamic_cast<TarskAIManager*>(mode->GetAIManager());
  ASSERT_NE(manager, nullptr);
  ASSERT_FALSE(manager->m_AICarInfos.empty());
  EXPECT_GE(garage->asked, static_cast<int>(manager->m_AICarInfos.size())) << "the race's AI entries asked too";
  constexpr uint32_t kRed = 0xFFFF0000u, kWhite = 0xFFFFFFFFu;
  int red = 0, white = 0;
  for (int draw = 0; draw < 60; ++draw) {
    CarInfo* info = manager->CreateAICarInfo("default", nullptr);
    ASSERT_NE(info, nullptr);
    ASSERT_EQ(info->m_Setup.parts.size(), 2u);
    EXPECT_EQ(info->m_Setup.parts[0].partIndex, 3);
    EXPECT_EQ(info->m_Setup.parts[1].partIndex, 1);
    EXPECT_EQ(info->m_Setup.parts[1].color, kWhite) << "no choice: white";
    const uint32_t first = info->m_Setup.parts[0].color;
    ASSERT_TRUE(first == kRed || first == kWhite) << std::hex << first;
    (first == kRed ? red : white) += 1;
  }
  EXPECT_GT(red, 0);
  EXPECT_GT(white, 0) << "a choice without colour paints white";
}

TEST_F(OvalGameRaceTest, AnAIEntryCopiesAVehicleOfTheLogicWithinItsList) {
  GameModeKelvo* mode = BootGameOval();
  ASSERT_NE(mode, nullptr);
  auto* manager = dynamic_cast<TarskAIManager*>(mode->GetAIManager());
  ASSERT_NE(manager, nullptr);
  TarskAIPreset& preset = const_cast<TarskAIPreset&>(TarskAIManager::FindPreset("default"));
  const TarskAIPreset kept = preset;
  for (size_t i = 0; i < preset.carTuning.size(); ++i) preset.carTuning[i] = 0.1f * static_cast<float>(i + 1);

  const std::vector<IKelvoLogicRecord*> logicKept = g_KelvoLogic.logic;
  const int indexKept = g_KelvoLogic.currentLogicIndex;
  car_info_test::CountingLogic logic(3);
  g_KelvoLogic.logic = {&logic};
  g_KelvoLogic.currentLogicIndex = 0;
  std::vector<int> counts(3, 0);
  for (int draw = 0; draw < 300; ++draw) {
    CarInfo* info = manager->CreateAICarInfo("default", nullptr);
    ASSERT_NE(info, nullptr);
    ASSERT_FALSE(logic.outOfRange);
    ASSERT_EQ(static_cast<int>(logic.taken.size()), draw + 1);
    EXPECT_EQ(info->m_VehicleClass, logic.taken.back());
    ++counts[static_cast<size_t>(logic.taken.back())];
    EXPECT_FLOAT_EQ(info->m_Statistics[4], 0.5f);
    EXPECT_FLOAT_EQ(info->m_Statistics[8], 0.9f);
  }
  // The last vehicle of the list is drawn too.
  for (int count : counts) EXPECT_GT(count, 0);

  // Without a logic the entry is made all the same, with the preset's tuning.
  g_KelvoLogic.logic.clear();
  g_KelvoLogic.currentLogicIndex = -1;
  CarInfo* bare = manager->CreateAICarInfo("default", nullptr);
  g_KelvoLogic.logic = logicKept;
  g_KelvoLogic.currentLogicIndex = indexKept;
  preset = kept;
  ASSERT_NE(bare, nullptr);
  EXPECT_EQ(bare->m_VehicleClass, 0);
  EXPECT_FLOAT_EQ(bare->m_Statistics[0], 0.1f);
  EXPECT_FLOAT_EQ(bare->m_Statistics[4], 0.5f);
}

}  // namespace
}  // namespace ai_test
