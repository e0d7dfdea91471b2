#pragma once
// The race game booted through the engine on a written race level: the race
// mode makes its racers by class name as race cars, a race car of the level
// file stands away from the grid, and the shipped data is mounted.

#include <string>

#include "games/RoriRUR/Game/Save/SgController.h"
#include "platform/engine/model/mesh_description.h"
#include "platform/engine/save/save_manager.h"
#include "race/RaceCar/RaceCar.h"
#include "race/Vehicle/CurveManager.h"
#include "race/Vehicle/Engine.h"
#include "race/Vehicle/Gearbox.h"
#include "tests/race/GameModes/RaceModeFixture.h"

namespace kelvo_test {

class RaceCarFixture : public RaceModeFixture {
 protected:
  void SetUp() override {
    RaceModeFixture::SetUp();
    ASSERT_TRUE(fs::add_source(ZX_TEST_DATA_DIR "/../../data/Zephyrix", 2));
    // A file the test writes stands in for the shipped one of the same name.
    ASSERT_TRUE(fs::add_source((dir_ / "data").string(), 2));
    names.names["RaceCarQuad"] = &RaceCar::s_RTTI;
    names.names["TarskAI"] = &RaceCar::s_RTTI;
    engine::MeshLibrary().SetMeshFolder(ZX_TEST_DATA_DIR "/meshes");
    CurveManager::ResetForTests();
    Gearbox::ResetSharedTables();
    Engine::ResetSharedThrottle();
    ResetVehicleParams();
  }
  void TearDown() override {
    RaceModeFixture::TearDown();
    CurveManager::ResetForTests();
    Gearbox::ResetSharedTables();
    Engine::ResetSharedThrottle();
    ResetVehicleParams();
  }
  // Spawners far enough apart for the quads, on flat ground, and one race
  // car of the level file standing away from the grid.
  GameModeKelvoSimpleRace* Boot(int opponents = 1, const std::string& extra = "") {
    source.race.loops = 1;
    source.race.opponents = opponents;
    std::string spawners;
    for (int i = 0; i < 4; ++i) {
      spawners += "object(\"Spawner\", \"Start" + std::to_string(i) + "\") {\n  int(\"m_SpawnerID\", " +
                  std::to_string(i) + ")\n  position([" + std::to_string(2000 + i * 400) + ", 0, 2000])\n}\n";
    }
    const std::string yard =
        "object(\"RaceCar\", \"Yard\") {\n  text(\"m_sMeshName\", \"quad.msh\")\n  position([6000, 0, 6000])\n}\n";
    return BootRace(0, FlatTerrain(10000.0f) + spawners + yard + extra);
  }
  // The level's own car: the one on the quad mesh.
  RaceCar* Yard() const {
    for (IGSObject* object : Module()->GetObjects()) {
      auto* car = dynamic_cast<RaceCar*>(object);
      if (car && std::string(car->GetMeshName()) == "quad.msh") return car;
    }
    return nullptr;
  }
  static RaceCar* Player(GameModeKelvo* mode) { return dynamic_cast<RaceCar*>(mode->GetLocalRacer()); }
  // "Save game" into memory, then the booted level taken down and loaded
  // afresh from its file, as "load game" starts; null when the load fails.
  BrimelModule* SaveAndLoadFreshTrack(SgMemory& image) {
    SgController::GetInstance().SetSaveManager(&engine::SaveManager());
    BrimelModule* module = Module();
    if (SgController::GetInstance().SaveGame(module, "", &image, nullptr, L"", nullptr) != SgResult::kOk) return nullptr;
    engine::UnloadLevel(module);
    return dynamic_cast<BrimelModule*>(engine::LoadModule("Data/Maps/Track/Track.exp"));
  }
};


}  // namespace kelvo_test
