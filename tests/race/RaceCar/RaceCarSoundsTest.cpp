// The race car's sounds as the race game plays them: the game booted by class
// name, a race level loaded, the race mode's player and AI cars, the sound
// files found in the shipped data and in files the test writes, frames
// stepped. What was played is read back from the engine's sound layer.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "foundation/RuntimeRand.h"
#include "games/RoriRUR/Game/Sound/SoundSystem.h"
#include "platform/engine/media/sound_layer.h"
#include "race/Quad/Rider/RaceCarDriver.h"
#include "race/RaceCar/Effects/CarSoundsHelper.h"
#include "race/RaceCar/Effects/DriverSoundsHelper.h"
#include "race/Vehicle/EngineSoundsQX.h"
#include "race/Vehicle/Wheel.h"
#include "tests/race/RaceCar/RaceCarFixture.h"

namespace kelvo_test {
namespace {

class RaceCarSoundsTest : public RaceCarFixture {
 protected:
  void SetUp() override {
    RaceCarFixture::SetUp();
    names.names["RaceCarDriver"] = &RaceCarDriver::s_RTTI;
    EngineSoundsQX::ResetFakeRPMParamsForTests();
    CarSoundsHelper::s_LastCarHitTime = 0.0f;
  }
  void TearDown() override {
    RaceCarFixture::TearDown();
    EngineSoundsQX::ResetFakeRPMParamsForTests();
    CarSoundsHelper::s_LastCarHitTime = 0.0f;
  }
  // The race with the player's car and one AI car, their sound players
  // loaded as the quad loads them.
  void BootCars() {
    mode = Boot();
    ASSERT_NE(mode, nullptr);
    player = Player(mode);
    ASSERT_NE(player, nullptr);
    for (IRaceModeRacer* racer : mode->GetRacers()) {
      if (racer->IsAIRacer()) ai = dynamic_cast<RaceCar*>(racer);
    }
    ASSERT_NE(ai, nullptr);
    for (RaceCar* car : {player, ai}) {
      car->SetupSounds();
      car->GetSoundPlayer()->SetBaseName("RaceCarQuad_");
      car->GetSoundPlayer()->LoadSoundLists();
    }
    Frames(2);
  }
  void WriteSound(const std::string& name) { WriteDataFile("Data/Sounds/" + name, "RIFF"); }
  static int CountLog(const std::string& text) {
    int n = 0;
    for (const std::string& line : engine::Sound().GetLog()) n += line.find(text) != std::string::npos ? 1 : 0;
    return n;
  }
  static engine::sound::StartKind KindOf(int handle) {
    const engine::sound::Start* start = engine::Sound().GetStart(handle);
    return start ? start->kind : engine::sound::StartKind::kWave2D;
  }
  static std::string NameOf(int handle) {
    const engine::sound::Start* start = engine::Sound().GetStart(handle);
    return start ? start->name : std::string();
  }

  GameModeKelvoSimpleRace* mode = nullptr;
  RaceCar* player = nullptr;
  RaceCar* ai = nullptr;
};

TEST_F(RaceCarSoundsTest, SoundListsEndAtTheFirstMissingVariantAndCountPastNine) {
  for (int n = 1; n <= 10; ++n) WriteSound("RaceCarQuad_WHEEL_" + CarSoundVariantNumber(n) + ".wav");
  BootCars();
  const CarSoundsHelper& sounds = *player->GetSoundPlayer();
  // 00, 01 and 03 ship: the gap at 02 ends the list.
  EXPECT_EQ(sounds.GetVariantNames(CSC_LAND),
            (std::vector<std::string>{"RaceCarQuad_LAND_00.wav", "RaceCarQuad_LAND_01.wav"}));
  EXPECT_EQ(sounds.GetVariantCount(CSC_LAND), 2);
  ASSERT_EQ(sounds.GetVariantCount(CSC_WHEEL), 11);
  EXPECT_EQ(sounds.GetVariantNames(CSC_WHEEL)[9], "RaceCarQuad_WHEEL_09.wav");
  EXPECT_EQ(sounds.GetVariantNames(CSC_WHEEL)[10], "RaceCarQuad_WHEEL_10.wav");
  EXPECT_EQ(sounds.GetTypedNames(CSC_LAND, 3), std::vector<std::string>{"RaceCarQuad_LAND_TT_MUD_00.wav"});
  EXPECT_EQ(sounds.GetTypedNames(CSC_COLLIDE_WITH_SURFACE, 16),
            std::vector<std::string>{"RaceCarQuad_COLLIDE_WITH_SURFACE_Metal_00.wav"});
  EXPECT_EQ(sounds.GetVariantCount(CSC_SCRAPE), 0);
  // A second load finds nothing anew; every file was asked for once per car.
  engine::Sound().ClearLog();
  player->GetSoundPlayer()->LoadSoundLists();
  EXPECT_EQ(CountLog("SoundExists"), 0);
  std::vector<std::string> resources;
  sounds.CollectResources(resources);
  // 22 plain variants, then the typed ones, riding last.
  ASSERT_EQ(resources.size(), 26u);
  EXPECT_EQ(resources.front(), "RaceCarQuad_NITRO_00.wav");
  EXPECT_EQ(resources[22], "RaceCarQuad_COLLIDE_WITH_SURFACE_Metal_00.wav");
  EXPECT_EQ(resources.back(), "RaceCarQuad_RIDE_TT_DIRT_00.wav");
}

TEST_F(RaceCarSoundsTest, TypedRequestsFallBackToThePlainListButScrapesDoNot) {
  BootCars();
  CarSoundsHelper& sounds = *player->GetSoundPlayer();
  // No grass landing: a plain one plays, flat for the player.
  sounds.PlayTypedSound(CSC_LAND, 6, -1, 1.0f, false, false);
  const int first = sounds.GetCategoryHandle(CSC_LAND);
  ASSERT_NE(first, 0);
  EXPECT_EQ(NameOf(first).rfind("RaceCarQuad_LAND_0", 0), 0u);
  EXPECT_EQ(KindOf(first), engine::sound::StartKind::k2D);
  EXPECT_EQ(sounds.GetLastType(CSC_LAND), -1);
  // A mud landing has its own file; the first landing rings on.
  sounds.PlayTypedSound(CSC_LAND, 3, -1, 1.0f, false, false);
  EXPECT_EQ(NameOf(sounds.GetCategoryHandle(CSC_LAND)), "RaceCarQuad_LAND_TT_MUD_00.wav");
  EXPECT_TRUE(engine::Sound().IsPlaying(first));
  EXPECT_EQ(sounds.GetLastType(CSC_LAND), 3);
  sounds.PlayTypedSound(CSC_SCRAPE, 16, -1, 1.0f, false, false);
  EXPECT_EQ(sounds.GetCategoryHandle(CSC_SCRAPE), 0);
  // Types past the table are not played at all.
  sounds.PlayTypedSound(CSC_LAND, 16, -1, 1.0f, false, false);
  EXPECT_EQ(sounds.GetLastType(CSC_LAND), 3);
  // The computer's car hears its landing from the car.
  ai->GetSoundPlayer()->PlayTypedSound(CSC_LAND, 3, -1, 1.0f, false, false);
  EXPECT_EQ(KindOf(ai->GetSoundPlayer()->GetCategoryHandle(CSC_LAND)), engine::sound::StartKind::kAttached);
}

TEST_F(RaceCarSoundsTest, KeepHoldsTheSoundOnlyForTheSameType) {
  WriteSound("RaceCarQuad_TURN_TT_MUD_00.wav");
  BootCars();
  CarSoundsHelper& sounds = *ai->GetSoundPlayer();
  sounds.PlayTypedSound(CSC_TURN, 7, -1, 0.2f, true, true);
  const int dirt = sounds.GetCategoryHandle(CSC_TURN);
  ASSERT_NE(dirt, 0);
  sounds.PlayTypedSound(CSC_TURN, 7, -1, 0.6f, true, true);
  EXPECT_EQ(sounds.GetCategoryHandle(CSC_TURN), dirt);
  EXPECT_EQ(CountLog("Stop " + std::to_string(dirt)), 0);
  sounds.PlayTypedSound(CSC_TURN, 3, -1, 0.6f, true, true);
  const int mud = sounds.GetCategoryHandle(CSC_TURN);
  EXPECT_NE(mud, dirt);
  EXPECT_EQ(NameOf(mud), "RaceCarQuad_TURN_TT_MUD_00.wav");
  EXPECT_EQ(CountLog("Stop " + std::to_string(dirt) + " 0.3"), 1);
  sounds.StopAllSounds();
  EXPECT_FALSE(sounds.IsCategoryPlaying(CSC_TURN));
  EXPECT_EQ(sounds.GetCategoryHandle(CSC_TURN), 0);
}

TEST_F(RaceCarSoundsTest, AComputerCarsSoundsAreRefusedOnceTooManyAreTracked) {
  BootCars();
  std::vector<int> filler;
  while (SoundCountTracked() < 128) {
    filler.push_back(SoundPlaySound2D(player, "filler.wav", true, 1.0f, SoundGroups::kEnvironmentSfx, 0));
    ASSERT_NE(filler.back(), 0);
  }
  ai->GetSoundPlayer()->PlayTypedSound(CSC_LAND, 3, -1, 1.0f, false, false);
  EXPECT_EQ(ai->GetSoundPlayer()->GetCategoryHandle(CSC_LAND), 0);
  player->GetSoundPlayer()->PlayTypedSound(CSC_RIDE, 7, -1, 1.0f, true, true);
  EXPECT_NE(player->GetSoundPlayer()->GetCategoryHandle(CSC_RIDE), 0);
  // One sound fewer and the computer's car is heard again.
  player->StopSound(filler.back(), 0.0f);
  SoundPruneStopped();
  player->StopSound(player->GetSoundPlayer()->GetCategoryHandle(CSC_RIDE), 0.0f);
  SoundPruneStopped();
  ai->GetSoundPlayer()->PlayTypedSound(CSC_LAND, 3, -1, 1.0f, false, false);
  EXPECT_NE(ai->GetSoundPlayer()->GetCategoryHandle(CSC_LAND), 0);
}

TEST_F(RaceCarSoundsTest, CarHitSoundsOfComputerCarsKeepATenthOfASecondApart) {
  BootCars();
  CarSoundsHelper& sounds = *ai->GetSoundPlayer();
  const float now = static_cast<float>(ai->GetTime());
  struct Case {
    const char* what;
    float lastHit;
    bool plays;
  };
  const Case cases[] = {
      {"just after another car's hit", now - 0.05f, false},
      {"a fifth of a second later", now - 0.2f, true},
      // A stamp from a level played before this one (its clock ran further).
      {"stamp from an earlier level", now + 500.0f, true},
  };
  for (const Case& c : cases) {
    sounds.StopAllSounds();
    CarSoundsHelper::s_LastCarHitTime = c.lastHit;
    EXPECT_EQ(sounds.PlayCategorySound(CSC_COLLIDE_WITH_CAR, 1.0f, false, false, 5, now) != 0, c.plays) << c.what;
  }
  // The player's car is never held back.
  CarSoundsHelper::s_LastCarHitTime = now - 0.05f;
  const int hit = player->GetSoundPlayer()->PlayCategorySound(CSC_COLLIDE_WITH_CAR, 1.0f, false, false, 5, now);
  ASSERT_NE(hit, 0);
  EXPECT_EQ(KindOf(hit), engine::sound::StartKind::k2D);
}

TEST_F(RaceCarSoundsTest, TheRidersVoiceMayStartAtOneAndPlaysOneSoundAtATime) {
  for (int n = 0; n <= 12; ++n) WriteSound("player_BUU_" + CarSoundVariantNumber(n) + ".wav");
  WriteSound("player_BUU_14.wav");
  BootCars();
  engine::Sound().ClearLog();
  player->CreateDriver();
  auto* rider = dynamic_cast<RaceCarDriver*>(player->GetDriver());
  ASSERT_NE(rider, nullptr);
  DriverSoundsHelper* voice = rider->GetVoice();
  ASSERT_NE(voice, nullptr);
  EXPECT_EQ(voice->GetNames(DriverSoundsHelper::kWow), std::vector<std::string>{"player_WOW_01.wav"});
  EXPECT_EQ(voice->GetCount(DriverSoundsHelper::kHappyVoice), 2);
  EXPECT_EQ(voice->GetCount(DriverSoundsHelper::kBoo), 13);
  EXPECT_EQ(CountLog("SoundExists player_BUU_14.wav"), 0);
  voice->Load();
  EXPECT_EQ(CountLog("SoundExists player_BUU_00.wav"), 1);
  const int happy = voice->Play(DriverSoundsHelper::kHappyVoice);
  ASSERT_NE(happy, 0);
  EXPECT_EQ(KindOf(happy), engine::sound::StartKind::k2D) << "the player's rider is heard flat";
  const int starts = CountLog("player_happy_voice_0");
  EXPECT_EQ(voice->Play(DriverSoundsHelper::kHappyVoice), happy);
  EXPECT_EQ(CountLog("player_happy_voice_0"), starts);
  EXPECT_EQ(voice->Play(3), 0);
  voice->StopAllDefault();
  EXPECT_FALSE(voice->IsPlaying(DriverSoundsHelper::kHappyVoice));
}

TEST_F(RaceCarSoundsTest, CheersNeverRepeatAVariantAndLetdownsAreTheFirstTwo) {
  BootCars();
  std::string last;
  for (int i = 0; i < 40; ++i) {
    engine::Sound().ClearLog();
    player->PlayCheer(player->m_Cheer);
    ASSERT_EQ(CountLog("player_excitement_"), 1);
    const std::string& line = engine::Sound().GetLog().front();
    const std::string name = line.substr(line.find("player_excitement_"), 24);
    EXPECT_NE(name, last);
    last = name;
  }
  std::set<std::string> letdowns;
  for (int i = 0; i < 30; ++i) {
    engine::Sound().ClearLog();
    player->PlayLetdown(player->m_Cheer);
    const std::string& line = engine::Sound().GetLog().front();
    letdowns.insert(line.substr(line.find("player_letdown_"), 21));
  }
  EXPECT_EQ(letdowns, (std::set<std::string>{"player_letdown_00.wav", "player_letdown_01.wav"}));
}

TEST_F(RaceCarSoundsTest, TheBoostRaisesTheEngineNoteBy1500) {
  BootCars();
  ASSERT_GT(EngineSoundsQX::GetFakeRPMParam(0, 2), 0.0f) << "the player's sound set brings its fake-RPM values";
  // The boost burns only in a running race and with nitro in the gauge.
  mode->SetRaceState(race_mode::kRunning);
  const auto settle = [this](bool boost) {
    player->m_NitroEngaged = boost;
    player->m_Nitro = player->m_NitroCapacity;
    player->m_fThrottle = 0.5f;
    player->m_fBrake = 0.0f;
    player->m_WheelsOnGround = false;
    float rpm = 0.0f;
    for (int i = 0; i < 200; ++i) rpm = player->UpdateFakeRPM();
    return rpm;
  };
  const float plain = settle(false);
  const float boosted = settle(true);
  EXPECT_NEAR(plain, 4500.0f, 1.0f) << "half throttle in the air: half the air ceiling";
  EXPECT_NEAR(boosted - plain, 1500.0f, 1.0f);
}

TEST_F(RaceCarSoundsTest, AJumpStartsTheWindOnceAndLandingStopsItAfterAFade) {
  BootCars();
  engine::Sound().ClearLog();
  // The flight and the wheels' contacts as the physics step reports them;
  // the car stands out of play so the frame leaves the sounds to the test.
  player->m_InPlay = false;
  const auto frame = [this](float flight) {
    Frames(1);
    player->m_FlightTime = flight;
    for (int w = 0; w < 4; ++w) player->GetWheel(w)->SetGrounded(flight == 0.0f);
    player->UpdateJumpSounds();
  };
  for (int i = 0; i < 20; ++i) frame(0.2f + 0.02f * static_cast<float>(i));
  const double lastAirborne = player->GetTime();
  EXPECT_EQ(CountLog("RaceCarQuad_jump.wav"), 1);
  EXPECT_EQ(CountLog("air_02.wav"), 1);
  EXPECT_EQ(CountLog("RaceCarQuad_wind_after_jump.wav"), 1);
  const int wind = player->m_JumpWindSound;
  ASSERT_TRUE(engine::Sound().IsPlaying(wind));
  EXPECT_TRUE(RaceCar::s_JumpSoundPlaying);
  // Down again once two wheels touch: the wind fades first, then stops.
  for (int i = 0; i < 120 && RaceCar::s_JumpSoundPlaying; ++i) frame(0.0f);
  ASSERT_FALSE(RaceCar::s_JumpSoundPlaying);
  EXPECT_TRUE(engine::Sound().IsPlaying(wind));
  for (int i = 0; i < 120 && player->m_JumpWindSound != 0; ++i) frame(0.0f);
  EXPECT_FALSE(engine::Sound().IsPlaying(wind));
  EXPECT_EQ(player->m_JumpWindSound, 0);
  EXPECT_GE(player->GetTime() - lastAirborne, 0.05 - 1e-6);
  EXPECT_LT(player->GetTime() - lastAirborne, 0.05 + 1.0 / 60.0);
  EXPECT_FLOAT_EQ(SoundGetGroupVolume(SoundGroups::kSpecial), 0.0f);
  // The computer's car makes no jump sounds.
  engine::Sound().ClearLog();
  ai->m_FlightTime = 1.0f;
  ai->UpdateJumpSounds();
  EXPECT_EQ(CountLog("RaceCarQuad_jump.wav"), 0);
}

}  // namespace
}  // namespace kelvo_test
