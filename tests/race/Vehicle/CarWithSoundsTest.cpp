// The car with its effects and sounds as the game runs it: the game booted by
// class name, a level file placing the car, the engine creating it by name,
// frames stepped; and a save read back into the level loaded afresh.

#include "race/Vehicle/CarWithSounds.h"

#include <gtest/gtest.h>

#include <string>

#include "games/RoriRUR/Game/Levels/Level.h"
#include "games/RoriRUR/Game/Save/SaveGame.h"
#include "games/RoriRUR/Game/Save/SgController.h"
#include "platform/engine/core/frame_loop.h"
#include "platform/engine/media/fx_manager.h"
#include "platform/engine/level/level.h"
#include "platform/engine/physics/ode_physics_bind.h"
#include "platform/engine/physics/physics_world.h"
#include "platform/engine/save/save_manager.h"
#include "platform/engine/media/sound_layer.h"
#include "platform/engine/services/tools.h"
#include "games/RoriRUR/Game/Sound/SoundSystem.h"
#include "race/Cameras/CarCamera.h"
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
  // Each class must be found by name and by number, and both lookups must give the same record. A
  // null base marks a class for which no parent is checked; such a class must implement the save
  // interface instead.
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
  // Methods can be looked up by name through an object, as here, or through the class record, as
  // on the next line.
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
  // This fixture alias adds no settling time of its own, so the car gets a second to come to rest
  // before its wheels are counted.
  RunSeconds(1.0);
  EXPECT_EQ(car->m_iWheelsTouching, 4);
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(car->GetWheel(i)->IsGrounded()) << i;
}

// The most derived class writes the outermost chunk, and each base writes its own inside that.
// Opening them one within another must therefore give 154, 164, 155 and 122, from the sounds down
// to the actor.
TEST_F(CarWithSoundsTest, TheSaveNestsEachClassChunkInsideItsDerivedOne) {
  RunSeconds(0.2);
  std::vector<uint8_t> buffer(1 << 16);
  {
    // The inner scope closes the writing chunk before the buffer is opened for reading. Shrinking
    // a vector does not move its storage, so the pointer given to the root chunk still holds when
    // the buffer is cut to the written size.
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
  // The car is marked as saveable before the save is taken. The fields below then get values that
  // a freshly loaded car should not have, so that each one read back must have come from the save.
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
  // The car sounds know no car until this call, so without it the owner link checked after the
  // load would have nothing to bring back.
  car->m_pCarSounds->SetOwner(car);
  car->m_pCarSounds->m_fLoopVolume = 0.4f;
  car->m_pCarSounds->m_nRoadSurface = 5;
  car->Accelerate(0.6f, true);
  SgMemory image;
  ASSERT_EQ(SgController::GetInstance().SaveGame(yard, "", &image, nullptr, L"", nullptr), SgResult::kOk);

  // The level is loaded afresh, so car now points to another object. Its forced surface is -1
  // again, which shows that the 8 found later comes from the save and not from the old car.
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
  // The links must lead to the new car. A raw pointer carried over from the saved one would fail
  // here.
  EXPECT_EQ(car->GetEngineSounds()->m_pOwner, car);
  EXPECT_EQ(car->m_pCarSounds->m_pCar, car);
  EXPECT_FLOAT_EQ(car->m_pCarSounds->m_fLoopVolume, 0.4f);
  EXPECT_EQ(car->m_pCarSounds->m_nRoadSurface, 5);
  EXPECT_EQ(CarWithFX::GetSharedFXDefUsers(), 1) << "the load took the shared effects afresh, once";
  // Half a second of stepping shows that the restored car still works in the physics world and
  // stands on four wheels.
  RunSeconds(0.5);
  EXPECT_EQ(car->m_iWheelsTouching, 4);
}


TEST_F(CarWithSoundsTest, ApproachMovesByAtMostItsStepAndStaysInsideZeroToOne) {
  struct ApproachCase {
    float target, current, up, down, result;
  };
  // The rows in turn: a rise from 0 stops at the up step, 0.1; a fall from 0.3 stops at the down
  // step, 0.25; 0.03 is nearer to 0.02 than one step, so it lands on the target without passing
  // it; 0.95 plus 0.5 would be 1.45 and is cut to 1; 0.02 minus 0.5 would be -0.48 and is held at
  // 0.
  for (const ApproachCase& c : {ApproachCase{1.0f, 0.0f, 0.1f, 0.05f, 0.1f}, ApproachCase{0.0f, 0.3f, 0.1f, 0.05f, 0.25f},
                                ApproachCase{0.02f, 0.03f, 0.1f, 0.05f, 0.02f}, ApproachCase{2.0f, 0.95f, 0.5f, 0.1f, 1.0f},
                                ApproachCase{-1.0f, 0.02f, 0.1f, 0.5f, 0.0f}}) {
    EXPECT_FLOAT_EQ(car->Approach(c.target, c.current, c.up, c.down), c.result) << c.target << " from " << c.current;
  }
  // The throttle sound ignores a throttle below 0.7 and rises by at most its rate.
  car->Accelerate(0.6f, true);
  EXPECT_FLOAT_EQ(car->UpdateThrottleSoundLevel(), 0.0f);
  // At 0.8 the throttle counts, and each call may raise the level by 0.5. The first call gives
  // 0.5, and the second would reach 1.0 but stops at the target, 0.8.
  car->Accelerate(0.8f, true);
  EXPECT_FLOAT_EQ(car->UpdateThrottleSoundLevel(), 0.5f);
  EXPECT_FLOAT_EQ(car->UpdateThrottleSoundLevel(), 0.8f);
  EXPECT_FALSE(car->SetSoundsEnabled(true));
  EXPECT_FALSE(car->AreSoundsMuted());
}

TEST_F(CarWithSoundsTest, SoundDetailFollowsTheDistanceToTheActiveCamera) {
  // This check has to come before the view is added, because from then on the level has a camera
  // to measure from.
  EXPECT_EQ(car->GetSoundDetail(true), 0) << "without a camera the stored detail stands";
  auto* camera = dynamic_cast<CarCamera*>(car->CreateObject(&CarCamera::s_RTTI, true, nullptr));
  ASSERT_NE(camera, nullptr);
  yard->AddView("main", camera, 0.0f, 0.0f, 1.0f, 1.0f);
  const vec3 at = car->GetWorldPosition();
  struct DetailCase {
    float fullRange;
    float distance;
    bool follows;
    int detail;
  };
  // At exactly the hearing limit of 10000 the detail is 0, and at 9999 it is 2, since a negative
  // full-detail distance leaves no middle step. With full detail set to 3000, a car 5000 away gets
  // 1, unless the camera follows it, which gives 2. At 2000 it gets 2 without being followed.
  for (const DetailCase& c : {DetailCase{-1.0f, 10000.0f, false, 0}, DetailCase{-1.0f, 9999.0f, false, 2},
                              DetailCase{3000.0f, 5000.0f, false, 1}, DetailCase{3000.0f, 5000.0f, true, 2},
                              DetailCase{3000.0f, 2000.0f, false, 2}}) {
    g_SoundSettings.NoSoundDist = 10000.0f;
    g_SoundSettings.FullSoundDist = c.fullRange;
    camera->SetTarget(c.follows ? car : nullptr);
    // The camera is raised by 700 to show that height is left out. Measured in a straight line,
    // the row at 9999 would be about 10023 away, past the limit, and its detail would be 0.
    camera->SetPosition(at + vec3(0.0f, 700.0f, c.distance));
    EXPECT_EQ(car->GetSoundDetail(true), c.detail) << c.fullRange << " at " << c.distance;
    EXPECT_NEAR(car->GetCameraDistance(), c.distance, 0.5f) << "measured across the ground only";
    // The camera now sits on the car, so a fresh measurement would give another result for the
    // rows with detail 0 or 1. Asking with false must return the stored value.
    camera->SetPosition(at);
    EXPECT_EQ(car->GetSoundDetail(false), c.detail) << "asking without recomputing changes nothing";
  }
  EXPECT_TRUE(car->IsWithinHearingRange());
  // The settings are global, so the defaults are put back for the tests that run afterwards.
  g_SoundSettings = SoundSettings();
}

TEST_F(CarWithSoundsTest, AWheelSpinSoundWaitsHalfItsLengthBeforeTheNextAndNeedsAVoice) {
  RunSeconds(0.5);
  const std::string sample = "Data/Sounds/Surfaces/spin_sand.wav";
  // The length is fixed at 1.2 s so that the expected wait, half of it, is 0.6 s.
  engine::Sound().SetSoundLength(sample, 1.2);
  // Counts the sound log lines that name the sample. Clearing the log sets this count back to zero
  // as well.
  auto starts = [&] {
    int count = 0;
    for (const std::string& line : engine::Sound().GetLog()) count += line.find(sample) != std::string::npos ? 1 : 0;
    return count;
  };
  car->PlayWheelSpinSound(2, sample.c_str(), 0.09f);
  EXPECT_EQ(starts(), 0) << "too quiet to start";
  car->PlayWheelSpinSound(2, sample.c_str(), 0.33f);
  ASSERT_EQ(starts(), 1);
  // The wait is kept in physics time, so the expected end is worked out from that clock: now plus
  // 0.6 s.
  const float started = static_cast<float>(car->OdeManagerBind()->GetPhysicsTime());
  EXPECT_NEAR(car->m_fWheelSpinSoundTime, started + 0.6f, 1e-4f);
  const std::vector<int> playing = engine::Sound().GetPlayingHandles();
  // The newest handle is taken as the sound just started; the check above makes sure there is one.
  ASSERT_FALSE(playing.empty());
  EXPECT_FLOAT_EQ(engine::Sound().GetStart(playing.back())->volume, 0.33f);

  // Spinning wheels ask their surface for the sample; the surfaces the game
  // ships give none, so a spinning wheel stays silent.
  for (int i = 0; i < 4; ++i) {
    Wheel* wheel = car->GetWheel(i);
    wheel->m_fLongSlipSpeed = 600.0f;
    wheel->m_iContactMaterial = CarWithFX::kGroundMaterial;
    wheel->m_vContactPoint = car->GetWorldPosition() + vec3(50.0f, -20.0f, 60.0f);
    wheel->m_iSurface = wheel->m_iSpinSoundSurface = 8;
  }
  EXPECT_TRUE(car->IsWheelSpinning(0));
  // A full second outlasts the 0.6 s wait, so the wait cannot be what keeps the log empty.
  RunSeconds(1.0);
  engine::Sound().ClearLog();
  car->UpdateWheelEffects();
  EXPECT_TRUE(engine::Sound().GetLog().empty());

  // The volume of 0.5 is loud enough and the wait is long over, so the block alone keeps the
  // sample from starting.
  car->m_bSoundsBlocked = true;
  car->PlayWheelSpinSound(2, sample.c_str(), 0.5f);
  EXPECT_EQ(starts(), 0) << "blocked car sounds";
}

TEST_F(CarWithSoundsTest, HidingTheCarSilencesItsEngineAndShowingItRestoresTheFlag) {
  auto* appear = dynamic_cast<iact_Appear*>(car);
  ASSERT_NE(appear, nullptr);
  // Both starting values are tried, because hiding sets the flag to true either way. Showing the
  // car must bring back the value from before, not simply clear it.
  for (const bool suppressed : {false, true}) {
    car->SetEngineSoundSuppressed(suppressed);
    appear->Disappear(nullptr);
    EXPECT_TRUE(car->m_bEngineSoundSuppressed);
    EXPECT_TRUE(car->m_bEffectsHidden);
    appear->Appear(nullptr);
    EXPECT_EQ(car->m_bEngineSoundSuppressed, suppressed);
    EXPECT_FALSE(car->m_bEffectsHidden);
  }
  // The loop ended with the flag set to true, so that is the value the query is compared with
  // here.
  EXPECT_EQ(car->IsHandlingFlagClear(), car->m_bEngineSoundSuppressed) << "the query the engine sounds ask";
}

TEST_F(CarWithSoundsTest, TheCarSoundsPlayOnTheCarOnceTheyHaveTheirOwner) {
  CarSounds* sounds = car->m_pCarSounds;
  ASSERT_NE(sounds, nullptr);
  sounds->SetNitroSoundOn(true);
  EXPECT_EQ(sounds->m_hNitro, 0) << "no car yet";
  sounds->SetOwner(car);
  EXPECT_TRUE(sounds->HasOwnerFlag());
  // From here the call goes through the car, which passes it on to its car sounds object. The
  // handle checked is the one in that object.
  car->SetNitroSoundOn(true);
  ASSERT_NE(sounds->m_hNitro, 0);
  EXPECT_EQ(engine::Sound().GetStart(sounds->m_hNitro)->name, "Nitro2.wav");
  EXPECT_EQ(engine::Sound().GetStart(sounds->m_hNitro)->objectId, car->GetID());
  // The handle is kept for two checks: a second switch-on must not start another sound, and after
  // the switch-off this very sound must have stopped, not just been forgotten.
  const int nitro = sounds->m_hNitro;
  car->SetNitroSoundOn(true);
  EXPECT_EQ(sounds->m_hNitro, nitro) << "one nitro sound at a time";
  car->SetNitroSoundOn(false);
  EXPECT_EQ(sounds->m_hNitro, 0);
  EXPECT_FALSE(engine::Sound().IsPlaying(nitro));

  sounds->SetRoadLoop(0.5f, false, 3);
  ASSERT_NE(sounds->m_hRoadLoop, 0);
  EXPECT_NE(engine::Sound().GetStart(sounds->m_hRoadLoop)->name.find("road_gravel"), std::string::npos)
      << "gravel's road sound";
  EXPECT_TRUE(engine::Sound().GetStart(sounds->m_hRoadLoop)->loop);
  EXPECT_FLOAT_EQ(engine::Sound().GetVolume(sounds->m_hRoadLoop), 0.5f);
  const int loop = sounds->m_hRoadLoop;
  // The surface is the same, so the running loop keeps its handle and takes the new volume.
  // Starting it again would break the sound off.
  sounds->SetRoadLoop(0.7f, false, 3);
  EXPECT_EQ(sounds->m_hRoadLoop, loop);
  EXPECT_FLOAT_EQ(engine::Sound().GetVolume(loop), 0.7f);
  sounds->StopLoops();
  EXPECT_EQ(sounds->m_hRoadLoop, 0);
  EXPECT_EQ(sounds->m_nRoadSurface, 3) << "a reset forgets the loop, not the surface";

  car->SetAirSoundOn(true);
  ASSERT_NE(sounds->m_hAirWhoosh, 0);
  sounds->PlayLanding();
  ASSERT_NE(sounds->m_hLanding, 0);
  // After this call the object holds no handle for the air or landing sound, both of which were
  // running a moment before.
  sounds->DetachAll();
  EXPECT_EQ(sounds->m_hAirWhoosh, 0);
  EXPECT_EQ(sounds->m_hLanding, 0);

  // The car gives up its sounds when it goes, but the engine keeps the object.
  const int id = sounds->GetID();
  engine::ObjectManager().DeleteObject(car);
  car = nullptr;
  EXPECT_NE(engine::ObjectManager().FindObjectByID(id), nullptr);
}


TEST_F(CarWithSoundsTest, WaterWavesSoundBySpeedAndAtLeastAFifthOfASecondApart) {
  // The file holds a word of text, not audio: the test needs a sample of this name to exist, not
  // one that can be heard.
  WriteDataFile("Data/Sounds/collision/Car/WaterWave_00.wav", "wave");
  RunSeconds(0.2);
  IOdePhysicsBind* bind = car->OdePhysicsBind();
  // Returns how many waves are playing and the volume of the last one found. Earlier waves that
  // still play are counted too, so the expected counts below add up from 1 to 3.
  auto waves = [] {
    int count = 0;
    float volume = 0.0f;
    for (int handle : engine::Sound().GetPlayingHandles()) {
      const auto* start = engine::Sound().GetStart(handle);
      if (start && start->name.find("WaterWave_00.wav") != std::string::npos) {
        ++count;
        volume = start->volume;
      }
    }
    return std::pair{count, volume};
  };
  // The chassis speed is set right before each attempt, because the sound is judged by the speed
  // at that moment and stepping the physics would change it.
  ASSERT_TRUE(bind->SetBodyVelocity(car->m_hChassisBody, vec3(0.0f, 0.0f, 400.0f)));
  car->PlayWaterWaveSound();
  EXPECT_EQ(waves().first, 0) << "about 0.18 at 400: too quiet";
  ASSERT_TRUE(bind->SetBodyVelocity(car->m_hChassisBody, vec3(0.0f, 0.0f, 950.0f)));
  car->PlayWaterWaveSound();
  ASSERT_EQ(waves().first, 1);
  EXPECT_NEAR(waves().second, 1.0f, 1e-3f);
  car->PlayWaterWaveSound();
  EXPECT_EQ(waves().first, 1) << "the next wave waits 0.22 s of physics time";
  // The 0.3 s step outlasts the 0.22 s wait, so just the block stands in the way. Once it is
  // lifted, the wave plays at once, so the blocked attempt did not start a new wait.
  car->m_bSoundsBlocked = true;
  RunSeconds(0.3);
  ASSERT_TRUE(bind->SetBodyVelocity(car->m_hChassisBody, vec3(0.0f, 0.0f, 950.0f)));
  car->PlayWaterWaveSound();
  EXPECT_EQ(waves().first, 1) << "blocked car sounds";
  car->m_bSoundsBlocked = false;
  car->PlayWaterWaveSound();
  EXPECT_EQ(waves().first, 2);

  // Placed back on the ground after a reset was asked for, a car standing in
  // water makes a wave once.
  RunSeconds(0.3);
  yard->SetWaterLevel(100.0f);
  car->RequestEffectsReset();
  // A single wheel on the water surface, wheel 3, is enough to count as standing in water.
  for (int i = 0; i < 4; ++i) car->GetWheel(i)->m_iSurface = i == 3 ? CarWithFX::kWaterSurface : 1;
  ASSERT_TRUE(bind->SetBodyVelocity(car->m_hChassisBody, vec3(0.0f, 0.0f, 950.0f)));
  // Placing the car uses up the request: the flag is cleared and one wave is made. The 0.3 s step
  // before it keeps the wait from hiding that wave.
  car->PlaceOnGround(car->GetWorldPosition(), car->GetForwardVector());
  EXPECT_FALSE(car->m_bResetOnPlace);
  EXPECT_EQ(waves().first, 3);
  // Time, water and speed are as they were for the last wave, and the request is the one thing
  // missing, so the count has to stay at 3.
  RunSeconds(0.3);
  ASSERT_TRUE(bind->SetBodyVelocity(car->m_hChassisBody, vec3(0.0f, 0.0f, 950.0f)));
  car->PlaceOnGround(car->GetWorldPosition(), car->GetForwardVector());
  EXPECT_EQ(waves().first, 3) << "without a reset asked for, placing makes no wave";
}

}  // namespace
}  // namespace car_sounds_test
