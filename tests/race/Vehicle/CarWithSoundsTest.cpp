// The car with its effects and sounds as the game runs it: the game booted by
// class name, a level file placing the car, the engine creating it by name,
// frames stepped; and a save read back into the level loaded afresh.

#include "race/Vehicle/CarWithSounds.h"

#include <gtest/gtest.h>

#include <string>

#include "games/RoriRUR/Game/Level.h"
#include "games/RoriRUR/Game/SaveGame.h"
#include "games/RoriRUR/Game/SgController.h"
#include "platform/engine/frame_loop.h"
#include "platform/engine/fx_manager.h"
#include "platform/engine/level.h"
#include "platform/engine/physics_world.h"
#include "platform/engine/save_manager.h"
#include "platform/engine/sound_layer.h"
#include "platform/engine/tools.h"
#include "race/Vehicle/CarSounds.h"
#include "race/Vehicle/Engine.h"
#include "race/Vehicle/EngineSoundsQX.h"
#include "race/Vehicle/Gearbox.h"
#include "race/Vehicle/Wheel.h"
#include "tests/race/Vehicle/SoundCarFixture.h"

namespace car_sounds_test {
namespace {

using CarWithSoundsTest = SoundCarFixture;

TEST_F(CarWithSoundsTest, TheClassesAreRegisteredUnderTheirNamesIdsAndBases) {
  struct ClassCase {
    const char* name;
    int id;
    const char* base;
  };
  for (const ClassCase& c : {ClassCase{"CarWithFX", 0x20089, "Car"}, ClassCase{"CarWithSounds", 0x20085, "CarWithFX"},
                             ClassCase{"CarSounds", 0x20086, "GameObject"},
                             ClassCase{"EngineSoundsQX", 0x200A6, "GameObject"},
                             ClassCase{"XFaderEvaluatorQX", 0x200A0, nullptr},
                             ClassCase{"XFaderQX", 0x200A1, "XFaderEvaluatorQX"},
                             ClassCase{"XFaderRowQX", 0x200A2, "XFaderEvaluatorQX"},
                             ClassCase{"XFaderAdvancedPitchQX", 0x200A3, "XFaderQX"},
                             ClassCase{"XFaderModifierQX", 0x200A7, nullptr},
                             ClassCase{"XFaderWhineModifierQX", 0x200A8, nullptr}}) {
    CRTTI* record = engine::rtti::FindClassByName(c.name);
    ASSERT_NE(record, nullptr) << c.name;
    EXPECT_EQ(record->GetClassId(), c.id) << c.name;
    EXPECT_EQ(engine::rtti::FindClassById(c.id), record) << c.name;
    if (c.base) {
      EXPECT_TRUE(record->FromClass(c.base)) << c.name;
    } else {
      EXPECT_TRUE(record->IsImplementingInterface(&ISaveGame::s_RTTI)) << c.name;
    }
  }
  EXPECT_NE(car->FindMethod("DisableSparks"), nullptr);
  EXPECT_NE(engine::rtti::FindClassByName("EngineSoundsQX")->FindMethod("Reinitialize"), nullptr);
}

TEST_F(CarWithSoundsTest, ACarMadeByNameStandsOnFourWheelsWithItsSoundObjects) {
  ASSERT_NE(car->GetEngineSounds(), nullptr);
  ASSERT_NE(car->m_pCarSounds, nullptr);
  EXPECT_EQ(car->GetEngineSounds()->GetLevel(), yard) << "both sound objects live in the car's level";
  EXPECT_TRUE(car->m_bEngineSoundSuppressed) << "silent until its owner lets it sound";
  EXPECT_EQ(car->m_pCarSounds->m_pCar, nullptr) << "the car sounds learn their car only through SetOwner";
  EXPECT_EQ(CarWithFX::GetSharedFXDefUsers(), 1);
  RunSeconds(1.0);
  EXPECT_EQ(car->m_iWheelsTouching, 4);
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(car->GetWheel(i)->IsGrounded()) << i;
}

TEST_F(CarWithSoundsTest, TheSaveNestsEachClassChunkInsideItsDerivedOne) {
  RunSeconds(0.2);
  std::vector<uint8_t> buffer(1 << 16);
  {
    FileChunk root(engine::Tools().SGCreateRootChunk(buffer.data(), static_cast<int>(buffer.size())));
    car->Save(&root);
    buffer.resize(static_cast<size_t>(root.GetChunk()->GetSize()));
  }
  FileChunk root(engine::Tools().SGOpenRootChunk(static_cast<int>(buffer.size()), buffer.data()));
  FileChunk sounds(SgOpenChunk(&root));
  FileChunk effects(SgOpenChunk(&sounds));
  FileChunk plain(SgOpenChunk(&effects));
  FileChunk actor(SgOpenChunk(&plain));
  EXPECT_EQ(sounds.GetID(), 154);
  EXPECT_EQ(effects.GetID(), 164);
  EXPECT_EQ(plain.GetID(), 155);
  EXPECT_EQ(actor.GetID(), 122);
}

TEST_F(CarWithSoundsTest, ASavedCarReadsBackIntoTheLevelLoadedAgain) {
  RunSeconds(0.5);
  car->SetMarks(SaveMarks::kSaveable);
  car->m_nForcedSurface = 8;
  car->m_bTracksOff = false;
  car->m_fSparkHoldTime = 0.35f;
  car->m_bGearShiftSoundsOn = true;
  car->m_bSoundsMuted = false;
  car->m_sNitroSound = "Boost.wav";
  car->m_nSoundDetail = 1;
  car->m_fCameraDistance = 4321.0f;
  car->LoadEngineSounds("bmx", false);
  car->Accelerate(0.6f, true);
  SgMemory image;
  ASSERT_EQ(SgController::GetInstance().SaveGame(yard, "", &image, nullptr, L"", nullptr), SgResult::kOk);

  LoadYard();
  EXPECT_EQ(car->m_nForcedSurface, -1);
  ASSERT_EQ(SgController::GetInstance().LoadGame("", &image, yard, false, false), SgResult::kOk);

  EXPECT_EQ(car->m_nForcedSurface, 8);
  EXPECT_FALSE(car->m_bTracksOff);
  EXPECT_FLOAT_EQ(car->m_fSparkHoldTime, 0.35f);
  EXPECT_TRUE(car->m_bGearShiftSoundsOn);
  EXPECT_FALSE(car->m_bSoundsMuted);
  EXPECT_STREQ(car->m_sNitroSound.c_str(), "Boost.wav");
  EXPECT_EQ(car->m_nSoundDetail, 1);
  EXPECT_FLOAT_EQ(car->m_fCameraDistance, 4321.0f);
  EXPECT_FLOAT_EQ(car->GetThrottle(), 0.6f) << "the car's own chunk came along";
  ASSERT_NE(car->GetEngineSounds(), nullptr);
  ASSERT_NE(car->m_pCarSounds, nullptr);
  EXPECT_EQ(car->GetEngineSounds()->m_pOwner, car);
  EXPECT_EQ(CarWithFX::GetSharedFXDefUsers(), 1) << "the load took the shared effects afresh, once";
  RunSeconds(0.5);
  EXPECT_EQ(car->m_iWheelsTouching, 4);
}

}  // namespace
}  // namespace car_sounds_test
