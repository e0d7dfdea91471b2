// The race car's saved-game record as the game runs it: the race game booted
// by class name on a written level, frames stepped, the level's race car saved
// and read back into another race car of the level.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "games/RoriRUR/Game/Levels/Level.h"
#include "games/RoriRUR/Game/Save/SaveGame.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "games/RoriRUR/Game/Save/SgController.h"
#include "platform/engine/core/frame_loop.h"
#include "platform/engine/level/level.h"
#include "platform/engine/model/mesh_description.h"
#include "platform/engine/physics/ode_physics_bind.h"
#include "platform/engine/save/save_manager.h"
#include "platform/engine/services/tools.h"
#include "race/RaceCar/RaceCar.h"
#include "race/Vehicle/CarWithFX.h"
#include "race/Vehicle/EngineSoundsQX.h"
#include "tests/race/RaceCar/RaceCarFixture.h"

// Writes telling values into a race car, saves it, reads the record back and checks which values
// return. Two paths are used: SaveCar and LoadInto pass a single car through a byte buffer, while
// the level test sends the whole level through SgController and a memory image. In between, the
// car is changed or the level is loaded afresh, so that a matching value can only have come from
// the record. The fixture boots the level and finds the cars before each test.
extern "C" IScriptManager* InitializeGameScriptDLL();
extern "C" void ShutdownGameScriptDLL();

namespace race_car_save_test {
namespace {

class RaceCarSaveTest : public kelvo_test::RaceCarFixture {
 protected:
  // The base set-up must run before Boot. A failed ASSERT here makes gtest skip the test body, so
  // the tests may use the car without a null check.
  void SetUp() override {
    RaceCarFixture::SetUp();
    mode = Boot();
    ASSERT_NE(mode, nullptr);
    car = Yard();
    ASSERT_NE(car, nullptr);
    other = Player(mode);
    ASSERT_NE(other, nullptr);
  }
  // Sixty frames make a second, and a part of a frame is dropped: 0.2 s is 12 frames.
  void RunSeconds(double seconds) { Frames(static_cast<int>(seconds * 60.0)); }
  std::vector<uint8_t> SaveCar() {
    std::vector<uint8_t> buffer(1 << 16);
    // The chunk writes straight into the buffer's memory, so the buffer must hold its full size
    // before saving and must not grow meanwhile.
    FileChunk root(engine::Tools().SGCreateRootChunk(buffer.data(), static_cast<int>(buffer.size())));
    car->Save(&root);
    // Cut to the bytes really written, because the loader takes the buffer's size as the size of
    // the record. Shrinking a vector does not move its data.
    buffer.resize(static_cast<size_t>(root.GetChunk()->GetSize()));
    return buffer;
  }
  static void LoadInto(RaceCar* target, std::vector<uint8_t>& buffer) {
    FileChunk root(engine::Tools().SGOpenRootChunk(static_cast<int>(buffer.size()), buffer.data()));
    target->Load(&root);
  }
  void LoadCar(std::vector<uint8_t>& buffer) { LoadInto(car, buffer); }

  GameModeKelvoSimpleRace* mode = nullptr;
  RaceCar* car = nullptr;
  RaceCar* other = nullptr;
};

TEST_F(RaceCarSaveTest, TheRecordFollowsTheSoundChunkInsideItsOwn) {
  RunSeconds(0.2);
  std::vector<uint8_t> buffer = SaveCar();
  FileChunk root(engine::Tools().SGOpenRootChunk(static_cast<int>(buffer.size()), buffer.data()));
  FileChunk own(SgOpenChunk(&root));
  ASSERT_EQ(own.GetID(), 1261);
  FileChunk sounds(SgOpenChunk(&own));
  EXPECT_EQ(sounds.GetID(), 154);
  // Opening the sound chunk has moved its parent's read position past it, so the next read from
  // the parent is the first field of the car's own record.
  ISGChunk* data = own.GetChunk();
  EXPECT_FLOAT_EQ(data->ReadFloat(), 0.0f) << "the record starts right after the sound chunk";
  // A zero alone would not prove that anything was read, so the failure flag is checked as well.
  EXPECT_FALSE(data->Failed());
}

TEST_F(RaceCarSaveTest, ASavedRaceCarReadsBackIntoTheLevelLoadedAgain) {
  RunSeconds(0.5);
  // The car is marked as saveable before the level is saved.
  car->SetMarks(SaveMarks::kSaveable);
  car->m_GhostMode = true;
  car->m_Nitro = 0.75f;
  car->m_NitroConsumption = 0.02f;
  car->m_PhysicsHeld = true;
  car->m_HeldControlA = 0.3f;
  car->m_FlightTime = 1.25f;
  car->m_ImpactPending = true;
  car->m_ImpactPoint = vec3{1.0f, 2.0f, 3.0f};
  car->m_DriverDisplayName = L"Zo\u00eb";
  car->m_RespawnTime = 12.5f;
  car->m_WheelSettingValues[1] = 0.4f;
  car->m_CameraDistance = 4321.0f;
  car->m_AirPitchRate = 0.5f, car->m_AirRollSum = -2.0f;
  car->m_PowerPlayLevel = 3;
  car->m_SkinLocked = true;
  car->m_Wrecked = true;
  car->m_GroundTime = 0.25f, car->m_AirTime = 0.5f, car->m_LastAirTime = 0.75f;
  car->m_RespawnPitchBias = 3.0f;
  car->m_BrakeHeldTime = 0.6f;
  car->m_FrameCounter = 77;
  car->m_SpeedSetTime = 8.0f;
  car->m_LastFlightTime = 2.5f;
  car->m_SaveCarried.f[5] = 9.0f;
  // This value goes into the save but must not come back; a different one is set before loading to
  // tell the two apart.
  car->m_LastValidGroundPos = vec3{7.0f, 7.0f, 7.0f};
  // A respawn under way and the detectors' state come back with the car.
  car->m_Stuck = true, car->m_StuckTimer = 0.6f, car->m_StuckLastPosition = vec3{4.0f, 5.0f, 6.0f};
  car->m_RespawnReason = kRespawnReason_DAMAGE;
  car->m_RespawnPosition = vec3{100.0f, 50.0f, 200.0f}, car->m_RespawnUp = vec3{0.0f, 0.0f, 1.0f};
  car->m_PostRespawnFlag = true, car->m_WaterShake = true;
  // The pointer dies with the level, so the id is what finds the car again after loading.
  const int id = car->GetID();
  // The controller is a single shared instance and needs the engine's save manager before it can
  // save or load.
  SgController::GetInstance().SetSaveManager(&engine::SaveManager());
  SgMemory image;
  ASSERT_EQ(SgController::GetInstance().SaveGame(Module(), "", &image, nullptr, L"", nullptr), SgResult::kOk);

  engine::UnloadLevel(Module());
  ILevel* fresh = engine::LoadModule("Data/Maps/Track/Track.exp");
  ASSERT_NE(fresh, nullptr);
  car = Yard();
  ASSERT_NE(car, nullptr);
  // The fresh car must start without the ghost mode, or finding it after the load would prove
  // nothing.
  ASSERT_FALSE(car->m_GhostMode);
  car->m_LastValidGroundPos = vec3{-1.0f, 0.0f, 0.0f};
  ASSERT_EQ(SgController::GetInstance().LoadGame("", &image, fresh, false, false), SgResult::kOk);
  // Looked up again, because loading may change which object carries the id.
  car = dynamic_cast<RaceCar*>(fresh->GetObjectByID(id));
  ASSERT_NE(car, nullptr) << "the save gives the level's car its id back";
  // The loaded state must land in the level's own car, not in a second one beside it.
  ASSERT_EQ(car, Yard());

  EXPECT_TRUE(car->m_GhostMode);
  EXPECT_FLOAT_EQ(car->m_Nitro, 0.75f);
  EXPECT_FLOAT_EQ(car->m_NitroConsumption, 0.02f);
  EXPECT_TRUE(car->m_PhysicsHeld);
  EXPECT_FLOAT_EQ(car->m_HeldControlA, 0.3f);
  EXPECT_FLOAT_EQ(car->m_FlightTime, 1.25f);
  EXPECT_TRUE(car->m_ImpactPending);
  EXPECT_FLOAT_EQ(car->m_ImpactPoint.y, 2.0f);
  EXPECT_EQ(car->m_DriverDisplayName, L"Zo\u00eb");
  EXPECT_FLOAT_EQ(car->m_RespawnTime, 12.5f);
  EXPECT_FLOAT_EQ(car->m_WheelSettingValues[1], 0.4f);
  EXPECT_FLOAT_EQ(car->m_CameraDistance, 4321.0f);
  EXPECT_FLOAT_EQ(car->m_AirPitchRate, 0.5f);
  EXPECT_FLOAT_EQ(car->m_AirRollSum, -2.0f);
  EXPECT_EQ(car->m_PowerPlayLevel, 3);
  EXPECT_TRUE(car->m_SkinLocked);
  EXPECT_TRUE(car->m_Wrecked);
  EXPECT_FLOAT_EQ(car->m_GroundTime, 0.25f);
  EXPECT_FLOAT_EQ(car->m_AirTime, 0.5f);
  EXPECT_FLOAT_EQ(car->m_LastAirTime, 0.75f);
  EXPECT_FLOAT_EQ(car->m_RespawnPitchBias, 3.0f);
  EXPECT_FLOAT_EQ(car->m_BrakeHeldTime, 0.6f);
  EXPECT_EQ(car->m_FrameCounter, 77);
  EXPECT_FLOAT_EQ(car->m_SpeedSetTime, 8.0f);
  EXPECT_FLOAT_EQ(car->m_LastFlightTime, 2.5f);
  EXPECT_FLOAT_EQ(car->m_SaveCarried.f[5], 9.0f);
  EXPECT_TRUE(car->m_Stuck);
  EXPECT_FLOAT_EQ(car->m_StuckTimer, 0.6f);
  EXPECT_FLOAT_EQ(car->m_StuckLastPosition.z, 6.0f);
  EXPECT_EQ(car->m_RespawnReason, kRespawnReason_DAMAGE);
  EXPECT_FLOAT_EQ(car->m_RespawnPosition.z, 200.0f);
  EXPECT_FLOAT_EQ(car->m_RespawnUp.z, 1.0f);
  EXPECT_TRUE(car->m_PostRespawnFlag);
  EXPECT_TRUE(car->m_WaterShake);
  EXPECT_FLOAT_EQ(car->m_LastValidGroundPos.x, -1.0f) << "the last ground position is read and dropped";
  EXPECT_EQ(car->m_LinkedRaceCar, nullptr);
  EXPECT_EQ(car->m_HillCollider, nullptr);
  EXPECT_EQ(car->m_PowerPlaySensor, nullptr);
  EXPECT_TRUE(car->m_DetachedParts.empty());
  // The loaded car also has to survive being stepped, with its restored respawn, impact and wreck
  // states in place.
  RunSeconds(0.2);
  engine::UnloadLevel(fresh);
  // Clears the shared controller, so that later tests don't inherit this manager.
  SgController::GetInstance().SetSaveManager(nullptr);
}

// The speed asked first after a step answers until the next one, even once
// the chassis has moved on: the loaded car answers what the saved one would.
TEST_F(RaceCarSaveTest, TheSpeedAskedSinceTheLastStepComesBackWithTheCar) {
  ASSERT_TRUE(car->HasPhysicsBind());
  IOdePhysicsBind* bind = car->OdePhysicsBind();
  // The velocity has length 500 (a 3:4:5 triangle), and 500 x 0.036 = 18 km/h.
  bind->SetBodyVelocity(car->m_hChassisBody, vec3(300.0f, 0.0f, 400.0f));
  car->m_SpeedKmhDirty = true;
  const float asked = car->GetSpeedKmh();
  ASSERT_FLOAT_EQ(asked, 18.0f);
  // The chassis now moves at 36 km/h, but the dirty flag was cleared by the first question, so the
  // cached 18 still stands.
  bind->SetBodyVelocity(car->m_hChassisBody, vec3(0.0f, 0.0f, 1000.0f));
  ASSERT_EQ(car->GetSpeedKmh(), asked) << "no step since: the first answer stands";
  std::vector<uint8_t> buffer = SaveCar();
  // Made dirty before loading: if the load did not restore both the flag and the cache, the car
  // would answer 36.
  car->m_SpeedKmhDirty = true;
  LoadCar(buffer);
  EXPECT_EQ(car->GetSpeedKmh(), asked);

  // Saved before anyone asked: the loaded car asks its chassis afresh.
  car->m_SpeedKmhDirty = true;
  buffer = SaveCar();
  car->m_SpeedKmhDirty = false;
  car->m_SpeedKmhCache = 1.0f;
  LoadCar(buffer);
  EXPECT_FLOAT_EQ(car->GetSpeedKmh(), 36.0f);
}

TEST_F(RaceCarSaveTest, ACutOrForeignChunkLeavesTheCarAsItWas) {
  car->m_Nitro = 0.5f;
  std::vector<uint8_t> whole = SaveCar();
  // Changed after saving, so 0.25 means the load was refused and 0.5 means it was applied.
  car->m_Nitro = 0.25f;
  // The last 40 bytes are missing. The car must refuse the whole record and not keep the fields
  // that came before the cut.
  std::vector<uint8_t> cut(whole.begin(), whole.begin() + static_cast<long>(whole.size()) - 40);
  LoadCar(cut);
  EXPECT_FLOAT_EQ(car->m_Nitro, 0.25f);

  std::vector<uint8_t> foreign(1 << 12);
  {
    FileChunk root(engine::Tools().SGCreateRootChunk(foreign.data(), static_cast<int>(foreign.size())));
    // The id is one off the car's own 1261, in a chunk that is otherwise well formed.
    FileChunk other(SgCreateChunk(&root, 1262));
    other.GetChunk()->WriteFloat(1.0f);
    foreign.resize(static_cast<size_t>(root.GetChunk()->GetSize()));
  }
  LoadCar(foreign);
  EXPECT_FLOAT_EQ(car->m_Nitro, 0.25f);

  // The untouched record still loads, so the two refusals came from the data and not from a car
  // that no longer reads anything.
  LoadCar(whole);
  EXPECT_FLOAT_EQ(car->m_Nitro, 0.5f);
}

}  // namespace
}  // namespace race_car_save_test
