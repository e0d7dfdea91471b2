/*
 * Boots the race game for a test, loads a yard level and hands the test the car named Quad from
 * it, with its physics made. SetUp ends in LoadYard, which a test can call again with another path
 * to swap the level, and RunSeconds then drives the frame loop with the booted game. The effect
 * and engine sound state that cars share is reset both before and after a test, so no test sees
 * what another left.
 */
#pragma once
// The race game booted by class name with a level file that places a car
// with its effects and sounds; the engine creates the car by name and the
// test steps frames.

#include <gtest/gtest.h>

#include "games/RoriRUR/Game/Levels/Level.h"
#include "games/RoriRUR/Game/Save/SaveGame.h"
#include "games/RoriRUR/Game/Save/SgController.h"
#include "platform/engine/core/frame_loop.h"
#include "platform/engine/level/level.h"
#include "platform/engine/save/save_manager.h"
#include "race/Vehicle/CarWithSounds.h"
#include "race/Vehicle/EngineSoundsQX.h"
#include "tests/race/Game/KelvoGameFixture.h"

extern "C" IScriptManager* InitializeGameScriptDLL();
extern "C" void ShutdownGameScriptDLL();

namespace car_sounds_test {

inline constexpr const char* kSoundYard = ZX_TEST_DATA_DIR "/levels/sound_car_yard.lvl";

class SoundCarFixture : public kelvo_test::KelvoGameFixture {
 protected:
  void SetUp() override {
    KelvoGameFixture::SetUp();
    CarWithFX::ResetSharedFXDefsForTests();
    EngineSoundsQX::ResetFakeRPMParamsForTests();
    ASSERT_TRUE(fs::add_source(ZX_TEST_DATA_DIR "/../../data/Zephyrix", 2));
    ASSERT_TRUE(InitializeGameScriptFn(&InitializeGameScriptDLL, &ShutdownGameScriptDLL));
    booted = CreateGame("KelvoGame", nullptr, 1, "");
    ASSERT_NE(booted, nullptr);
    ASSERT_EQ(booted->Initialize("--wd -frames 2", 1, nullptr, 0, 0), 0);
    SgController::GetInstance().SetSaveManager(&engine::SaveManager());
    // With a fixed step, half a second is 30 frames however fast the machine runs.
    engine::FrameLoop().SetStep(1.0 / 60.0);
    LoadYard();
  }
  void TearDown() override {
    // The level goes before the script module that SetUp started ahead of it.
    if (yard) engine::UnloadLevel(yard);
    SgController::GetInstance().SetSaveManager(nullptr);
    UninitializeGameScript();
    CarWithFX::ResetSharedFXDefsForTests();
    EngineSoundsQX::ResetFakeRPMParamsForTests();
    KelvoGameFixture::TearDown();
  }
  void LoadYard(const char* path = kSoundYard) {
    // A second call drops the old level first, so a car pointer kept from before it must not be
    // used.
    if (yard) engine::UnloadLevel(yard);
    yard = engine::LoadLevel("Level", path);
    ASSERT_NE(yard, nullptr);
    // The cast gives null for an object of another type too, so the assert below covers both
    // failures.
    car = dynamic_cast<CarWithSounds*>(yard->GetObjectByName("Quad"));
    ASSERT_NE(car, nullptr);
    car->CreatePhysics();
  }
  void RunSeconds(double seconds) { engine::FrameLoop().RunSeconds(seconds, booted); }

  IGame* booted = nullptr;
  ILevel* yard = nullptr;
  CarWithSounds* car = nullptr;
};

}  // namespace car_sounds_test
