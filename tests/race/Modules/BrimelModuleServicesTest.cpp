/*
 * Tests the services a running BrimelModule offers: lightning and thunder, fog, effect slots,
 * footstep and spur sounds, alarm music, proximity notices, hints, objectives, tips, menus and
 * input. Time moves only when a test calls Seconds or Frames, so delays are checked just before
 * and just after they are due. Results are read from the module, from the scheduler, from the
 * engine's LevelServices record and from the logs of test objects. Several tests share globals,
 * such as the main menu module, the developer options and the current music, and reset them so
 * that nothing carries over into the next test.
 */
#include <gtest/gtest.h>

#include "LevelModuleFixture.h"
#include "games/RoriRUR/Game/Debug/DeveloperOptions.h"
#include "games/RoriRUR/Game/Game/GameWithMenu.h"
#include "games/RoriRUR/Game/Object/LightObject.h"
#include "games/RoriRUR/Game/Modules/ModuleSoundLinks.h"
#include "games/RoriRUR/Game/World/MaskedNoiseManager.h"
#include "platform/engine/level/level_module_services.h"
#include "platform/engine/core/scheduler.h"
#include "race/Menus/Results/MenuInGameAcomplishments.h"

namespace kelvo_test {
namespace {

// A horse that counts its steps, ridden by a rider who counts his spurs.
class TestHorse : public GameObject, public IModuleStepCounter, public IModuleSpurCounter {
 public:
  // Lets the level script create this class by name, as the Ranch level does with
  // object("TestHorse", ...).
  static CRTTIGameScript<TestHorse> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  // The module reads a counter here and writes the advanced value back through the setter.
  int GetStepCounter() const override { return steps; }
  void SetStepCounter(int value) override { steps = value; }
  int GetSpurCounter() const override { return spurs; }
  void SetSpurCounter(int value) override { spurs = value; }
  // Public so that a test can set a starting value, including one out of range, and read what the
  // module stored.
  int steps = 0;
  int spurs = 0;
};
// The class adds no script fields of its own and takes GameObject as its parent.
CRTTIGameScript<TestHorse> TestHorse::s_RTTI("TestHorse", 0x2F8D3, &NoRTTIFields, &GameObject::s_RTTI);

class BrimelModuleServicesTest : public LevelModuleFixture {
 protected:
  // The optional text goes into the level's own field block, for tests that need other settings
  // than the defaults.
  BrimelModule* Boot(const std::string& fields = "") {
    WriteLevel("Rain", fields);
    return BootWithLevel("Rain");
  }
  // During a flash the sun colour's x component is exactly 10, a value a float holds exactly, so
  // comparing with == works.
  static bool Flashing(BrimelModule* module) { return module->GetSunColor().x == 10.0f; }
};

TEST_F(BrimelModuleServicesTest, LightningRunsOnTheLevelTimerAndThunderWaitsForThePreDelay) {
  BrimelModule* module = Boot();
  ASSERT_NE(module, nullptr);
  // Thunder delay 0 and pre-delay 1.2: the thunder comes at 1.2 s of level time.
  module->StartLightning(0.1f, 0.0f, 1.2f);
  // Three seconds pass with the level timer stopped. They must not count towards the 1.2 s, which
  // shows that the thunder is timed by the level and not by the frames run.
  module->TimerStop();
  Seconds(3.0);
  EXPECT_FALSE(module->IsThunderActive());
  module->TimerStart();
  // 1.15 s is just short of the pre-delay, and the next 0.1 s brings the level to 1.25 s, just
  // past it.
  Seconds(1.15);
  EXPECT_FALSE(module->IsThunderActive());
  Seconds(0.1);
  EXPECT_TRUE(module->IsThunderActive());
  // The level is now at 4.35 s, more than three seconds after the thunder began at 1.2 s, so it
  // has ended.
  Seconds(3.1);
  EXPECT_FALSE(module->IsThunderActive());
}

TEST_F(BrimelModuleServicesTest, TheLightningLightIsAWhiteLightReaching1000UnitsThatTheFlashSwitches) {
  // Has to be in place before Boot, since the light is made while the level is created.
  names.names["DynamicLight"] = &LightObject::s_RTTI;
  BrimelModule* module = Boot();
  ASSERT_NE(module, nullptr);
  auto* light = dynamic_cast<LightObject*>(module->GetLightningLight());
  ASSERT_NE(light, nullptr) << "made as the level is created";
  EXPECT_FLOAT_EQ(light->GetMaxDistance(), 1000.0f);
  EXPECT_EQ(light->GetColor(), vec3(1.0f, 1.0f, 1.0f));
  // The flash only switches the light on and off; the light object itself stays in the module.
  module->ShowLightningFlash();
  EXPECT_TRUE(light->IsActiveOnModule());
  Seconds(1.0);
  EXPECT_FALSE(light->IsActiveOnModule()) << "the flash's effect ends after 0.75 s";
}

TEST_F(BrimelModuleServicesTest, ShortPreDelaysHaveNoPreFlashAndFlashOffLeavesOnlyThunder) {
  BrimelModule* module = Boot();
  ASSERT_NE(module, nullptr);
  // Runs two frames first, so that the count of pending tasks is taken after the level's start.
  Frames(2);
  const size_t before = engine::Scheduler().GetPendingCount();
  module->StartLightning(0.1f, 0.0f, 0.15f);
  // The main flash, its end of lighting and the thunder: no pre-flash.
  EXPECT_EQ(engine::Scheduler().GetPendingCount(), before + 3);
  // 0.2 s is past the pre-delay of 0.15 s, so the main flash is showing; a further second sees it
  // gone.
  Seconds(0.2);
  EXPECT_TRUE(Flashing(module));
  Seconds(1.0);
  EXPECT_FALSE(Flashing(module));

  // With the flash turned off the thunder must still come, here after a thunder delay of 0.5 s and
  // no pre-delay.
  module->m_bRainLightningShowFlash = false;
  module->StartLightning(0.1f, 0.5f, 0.0f);
  bool flashed = false;
  // Looks after each single frame, because a flash that came and went between two widely spaced
  // checks would be missed.
  for (int i = 0; i < 40; ++i) {
    Frames(1);
    flashed = flashed || Flashing(module);
  }
  EXPECT_FALSE(flashed);
  EXPECT_TRUE(module->IsThunderActive());
}

TEST_F(BrimelModuleServicesTest, FootstepCountsFindTheHighestVariantAndNamesFollowTheTable) {
  // StepWater2 is left out on purpose. The count follows the highest number found, so the gap does
  // not shorten it: highest 3 gives 4 variants.
  for (const char* file : {"StepWater0.wav", "StepWater1.wav", "StepWater3.wav"}) {
    WriteDataFile(std::string("Data/Sounds/Pawn/Steps/") + file, "x");
  }
  BrimelModule* module = Boot();
  ASSERT_NE(module, nullptr);
  // The table holds three entries per surface, so surface 3, kind 1 is at 3 * 3 + 1 = 10. Entry 0
  // stays at 0 because this test writes no files for it.
  EXPECT_EQ(module->GetStepCounts()[3 * 3 + 1], 4);
  EXPECT_EQ(module->GetStepCounts()[0], 0);
  // With no walker there is no counter to follow, so the variant is not fixed. The prefix and the
  // length, which leaves room for one digit, are checked instead.
  const std::string water = module->GetStepSound(3, 1, nullptr);
  EXPECT_EQ(water.rfind("Data/Sounds/Pawn/Steps/StepWater", 0), 0u);
  EXPECT_EQ(water.size(), std::string("Data/Sounds/Pawn/Steps/StepWater0.wav").size());
  // A surface below zero or past the table gives an empty name and not a read out of bounds.
  for (int surface : {-1, 14, 20}) EXPECT_EQ(module->GetStepSound(surface, 0, nullptr), "") << surface;
  std::vector<std::string> resources;
  module->GetResourcesUsed(resources);
  // The race's own level objects come first, the experience screen's
  // sounds and the level's music after them, then the module's sounds.
  std::vector<std::string> head = {"arrow_x.msh", "arrow_x.mat"};
  MenuInGameAcomplishments::AddUsedResources(head);
  // The helper appends its names to the two already there, so its first one must be at index 2.
  ASSERT_EQ(head.size(), 2u + 12u);
  EXPECT_EQ(head[2], "hud_award_received_01.wav");
  // The module's alarm is a level music of its own, listed with its file.
  head.emplace_back("Data/Music/g_ai_alarmed_loop.ogg;type=music");
  // The nature's come next: its birds' and spiders' meshes and the spiders'
  // death effects (no bird sounds in our data); this level places no trees,
  // so then only the rain's
  // two loops, the ground effects, the falling leaves and the dry weather's,
  // whose particles come before their emitters.
  for (const char* creature : {"Parrot.msh;skins=default", "Spider.msh;skins=default", "SpiderDeath_particle.fx",
                               "SpiderDeath_emiter.fx", "SpiderDeath_trace.fx"}) {
    head.emplace_back(creature);
  }
  for (const char* fx : {"heavy_rain_outside_02.ogg", "heavy_rain_inside_02.ogg", "GroundDust_emiter.fx", "GroundDust_particle.fx", "Pollen_emiter.fx", "Pollen_particle.fx",
                         "LeavesDrop1_emiter.fx", "LeavesDrop1_particle.fx", "LeavesDrop2_emiter.fx",
                         "LeavesDrop2_particle.fx", "TD_DustSmokeFar_particle.fx", "TD_DustSmokeFar_emiter.fx",
                         "TD_DustSmoke_particle.fx", "TD_DustSmoke_emiter.fx"}) {
    head.emplace_back(fx);
  }
  for (const char* sound : {"Mission_Objective.wav", "Data/Sounds/AI/AI_alarmed_sfx.wav", "Hint.wav"}) {
    head.emplace_back(sound);
  }
  // The minimum size comes first, since the range taken below would run past the end of a shorter
  // list. The 12 stands for three StepWater entries of four variants each.
  ASSERT_GE(resources.size(), head.size() + 12u + 10u);
  EXPECT_EQ(std::vector<std::string>(resources.begin(), resources.begin() + head.size()), head);
  // Each of the three StepWater entries lists variants 0..3.
  EXPECT_EQ(std::count(resources.begin(), resources.end(), "Data/Sounds/Pawn/Steps/StepWater2.wav"), 3);
  EXPECT_EQ(resources.back(), "sky_f.dds");
}

// Random lightning on a booted level: each thunder deafens every AI to
// footsteps (1), small noises (6) and voices (10) for three seconds from
// the thunder's time, and to nothing else.
TEST_F(BrimelModuleServicesTest, EachThunderMasksTheStormsRowForEverybodyFromItsTime) {
  // Equal minimum and maximum delays take the chance out of the random lightning: each one comes
  // after 1 s.
  WriteLevel("Rain", "  float(\"m_fRainMinLightningDelay\", 1.0)\n  float(\"m_fRainMaxLightningDelay\", 1.0)\n");
  BrimelModule* module = BootWithLevel("Rain");
  ASSERT_NE(module, nullptr);
  const double start = module->GetLevelTime();
  module->EnableRandomLightnings(true);
  // Both clocks are read because the module keeps them apart: the delay is judged in level time,
  // the noise masks are stamped in game time. A negative value means no thunder has been seen yet.
  double thunderAt = -1.0, thunderGameTime = -1.0;
  // The limit of 240 frames ends the loop if the thunder never comes, and the assertion below then
  // fails.
  for (int frame = 0; frame < 240 && thunderAt < 0.0; ++frame) {
    Frames(1);
    if (!module->IsThunderActive()) continue;
    thunderAt = module->GetLevelTime();
    // Read in the same frame in which the thunder first shows, so that it can be compared with the
    // start stored in the masks.
    thunderGameTime = module->GetTime();
  }
  ASSERT_GT(thunderAt, start + 1.0) << "after the lightning's delay and its pre-delay";
  // An AI that has heard nothing itself, on the game's clock.
  const MaskedNoiseManager ears(module);
  // Goes through each noise type, so that a mask set on a wrong type is caught as well as one that
  // is missing.
  for (int type = 1; type <= MaskedNoiseManager::kNoiseTypes; ++type) {
    const bool row = type == 1 || type == 6 || type == 10;
    EXPECT_EQ(ears.IsNoiseMasked(type), row) << type;
    if (!row) continue;
    EXPECT_FLOAT_EQ(MaskedNoiseManager::GetGlobalMask(type).start, static_cast<float>(thunderGameTime)) << type;
    EXPECT_FLOAT_EQ(MaskedNoiseManager::GetGlobalMask(type).duration, 3.0f) << type;
  }
}

// A pawn plays its steps in turn by its own counter, a horse and a rider by
// theirs, which the module stores back; a counter out of range starts over.
TEST_F(BrimelModuleServicesTest, StepsHorseStepsAndSpursTakeTheNextVariantOfTheirCounters) {
  // Three dirt variants but two each for hooves and spurs, so the counters wrap at different
  // lengths.
  for (int d = 0; d < 3; ++d) WriteDataFile("Data/Sounds/Pawn/Steps/StepDirt" + std::to_string(d) + ".wav", "x");
  for (int d = 0; d < 2; ++d) {
    WriteDataFile("Data/Sounds/Pawn/Horse/horse_soft_surface_steps/horse_soft_surface_steps_0" + std::to_string(d) +
                      ".wav",
                  "x");
    WriteDataFile("Data/Sounds/Pawn/Spurs/spur_0" + std::to_string(d) + ".wav", "x");
  }
  WriteLevel("Ranch", "", "object(\"Pawn\", \"Walker\") {\n}\nobject(\"TestHorse\", \"Horse\") {\n}\n");
  BrimelModule* module = BootWithLevel("Ranch");
  ASSERT_NE(module, nullptr);
  IGSObject* walker = module->GetObjectByName("Walker");
  auto* horse = dynamic_cast<TestHorse*>(module->GetObjectByName("Horse"));
  ASSERT_TRUE(walker && horse);
  const std::string steps = "Data/Sounds/Pawn/Steps/StepDirt";
  // The counter moves on before the name is made. Starting from 0 with three variants it gives 1,
  // then 2, wraps to 0 and gives 1 again.
  for (const char* variant : {"1", "2", "0", "1"}) {
    EXPECT_EQ(module->GetStepSound(0, 0, walker), steps + variant + ".wav");
  }
  const std::string hooves = "Data/Sounds/Pawn/Horse/horse_soft_surface_steps/horse_soft_surface_steps_0";
  const std::string spurs = "Data/Sounds/Pawn/Spurs/spur_0";
  // With two variants, 0 moves on to 1 and 1 wraps to 0. The values 7 and -5 lie outside the range
  // and must end at 0, not pick a file that does not exist.
  const struct {
    int counter;
    int next;
  } cases[] = {{0, 1}, {1, 0}, {7, 0}, {-5, 0}};
  for (const auto& c : cases) {
    // Steps and spurs get the same start but are separate counters, so each call has to advance
    // its own.
    horse->steps = c.counter;
    horse->spurs = c.counter;
    EXPECT_EQ(module->GetHorseStepSound(2, 1, horse), hooves + std::to_string(c.next) + ".wav") << c.counter;
    EXPECT_EQ(module->GetSpurSound(horse), spurs + std::to_string(c.next) + ".wav") << c.counter;
    EXPECT_EQ(horse->steps, c.next);
    EXPECT_EQ(horse->spurs, c.next);
  }
  // A pawn walking in the module hears its names from it: the step goes on
  // with its own counter, the second step is a ring of the spurs.
  auto* pawn = dynamic_cast<Pawn*>(walker);
  ASSERT_NE(pawn, nullptr);
  // The four calls above left the walker's counter at 1, so this step takes variant 2. The pawn
  // asks the module for the name and keeps it.
  pawn->PlayStepSounds(0, 0, true, true);
  EXPECT_EQ(std::string(pawn->GetStepSoundName().c_str()), steps + "2.wav");
  // Only the folder and stem of the spur sound are checked, since which ring is played is not
  // fixed here.
  EXPECT_EQ(std::string(pawn->GetSecondStepSoundName().c_str()).rfind(spurs, 0), 0u)
      << pawn->GetSecondStepSoundName().c_str();
}

// The alarm takes over from the music playing and gives it back; with no
// music before it, the alarm simply stops.
TEST_F(BrimelModuleServicesTest, TheAlarmMusicFadesInOverTheCurrentMusicAndHandsItBack) {
  // The module's alarm is made from the class named Music, so this entry turns it into a TestMusic
  // whose calls can be logged.
  names.names["Music"] = &TestMusic::s_RTTI;
  WriteLevel("Alarm", "", "object(\"TestMusic\", \"Calm\") {\n}\n");
  BrimelModule* module = BootWithLevel("Alarm");
  ASSERT_NE(module, nullptr);
  auto* alarm = dynamic_cast<TestMusic*>(module->GetAlarmMusic());
  auto* calm = dynamic_cast<TestMusic*>(module->GetObjectByName("Calm"));
  ASSERT_TRUE(alarm && calm);
  // Calm has to be playing before the alarm starts, because the alarm remembers the current music
  // at that moment.
  calm->StartMusic(1);
  ModuleTestLog().clear();
  module->StartAlarmMusic();
  // The second start must change nothing: the log below holds a single start of the alarm. Were it
  // taken as a new start, the alarm could be remembered as the music to return to.
  module->StartAlarmMusic();
  EXPECT_FLOAT_EQ(alarm->fadeTime, 1.9f);
  module->StopAlarmMusic();
  // Calm returns with the same argument 1 it was started with. No stop of the alarm is logged in
  // this case.
  EXPECT_EQ(ModuleTestLog(), (std::vector<std::string>{"music start sneaking 0", "music start Calm 1"}));

  // Clears the global current music, so that the second half really begins with none.
  g_BrimelGameState.currentMusic = nullptr;
  calm->StopMusic();
  // Restarts the fixture in the middle of the test to get a clean module, then enters the class
  // name again before the level is loaded.
  TearDown();
  SetUp();
  names.names["Music"] = &TestMusic::s_RTTI;
  WriteLevel("Alarm", "");
  module = BootWithLevel("Alarm");
  ASSERT_NE(module, nullptr);
  ModuleTestLog().clear();
  module->StartAlarmMusic();
  module->StopAlarmMusic();
  // With no music to go back to, the alarm gets a stop in place of another music's start.
  EXPECT_EQ(ModuleTestLog(), (std::vector<std::string>{"music start sneaking 0", "music stop sneaking"}));
}

TEST_F(BrimelModuleServicesTest, FogComesBackOnlyWhileNothingElseChangedIt) {
  BrimelModule* module = Boot();
  ASSERT_NE(module, nullptr);
  module->SetFogType(2);
  // Disabling sets the type to 0 and keeps 2 aside for the restore.
  module->DisableFog();
  EXPECT_EQ(module->GetFogType(), 0);
  module->SetFogType(3);
  // The fog is now 3, set by someone else, so the restore leaves it alone. The 2 kept aside is not
  // lost by this, as the next restore from type 0 shows.
  module->RestoreFog();
  EXPECT_EQ(module->GetFogType(), 3);
  module->SetFogType(0);
  module->RestoreFog();
  EXPECT_EQ(module->GetFogType(), 2);
}

TEST_F(BrimelModuleServicesTest, ProximityListenersHearOnlyWithin150Units) {
  BrimelModule* module = Boot();
  ASSERT_NE(module, nullptr);
  auto* near = dynamic_cast<TestProximityObject*>(module->CreateObject(&TestProximityObject::s_RTTI, true, "near"));
  auto* far = dynamic_cast<TestProximityObject*>(module->CreateObject(&TestProximityObject::s_RTTI, true, "far"));
  ASSERT_TRUE(near && far);
  near->SetWorldPosition(vec3(149.0f, 0.0f, 0.0f));
  // Exactly 150 units away is already out of reach: the distance has to be less than 150.
  far->SetWorldPosition(vec3(150.0f, 0.0f, 0.0f));
  module->AddProximityListener(near);
  module->AddProximityListener(far);
  module->NotifyProximityListeners(vec3());
  EXPECT_EQ(near->notices, 1);
  EXPECT_EQ(far->notices, 0);
  module->RemoveProximityListener(near);
  module->NotifyProximityListeners(vec3());
  // Still 1 after the second notice, because the listener was removed in between.
  EXPECT_EQ(near->notices, 1);
}

TEST_F(BrimelModuleServicesTest, EffectSlotsPreferTheSecondLayerAndIgnoreSlotsPastFour) {
  BrimelModule* module = Boot();
  ASSERT_NE(module, nullptr);
  // Slot 1 now has an entry with the last flag true, and its id 7 is what the engine gets. Once
  // the entry with the flag false is set as well, id 9 is sent in its place.
  module->SetEffectSlot(1, 7, 0.5f, 0.25f, true);
  EXPECT_EQ(engine::LevelServices().indexedEffects.back().id, 7);
  module->SetEffectSlot(1, 9, 1.0f, 2.0f, false);
  EXPECT_EQ(engine::LevelServices().indexedEffects.back().id, 9);
  const size_t count = engine::LevelServices().indexedEffects.size();
  // Slots run from 0 to 4. Slot 5 must not reach the engine, so the record does not grow.
  module->SetEffectSlot(5, 3, 0.0f, 0.0f, true);
  EXPECT_EQ(engine::LevelServices().indexedEffects.size(), count);
}

TEST_F(BrimelModuleServicesTest, TheEnginesLevelServiceRecordsStayBoundedInALongSession) {
  BrimelModule* module = Boot();
  ASSERT_NE(module, nullptr);
  constexpr size_t kCapacity = LevelServiceRecord::kCapacity;
  // More than twice the capacity, so the records have to be trimmed more than once.
  const int requests = static_cast<int>(2 * kCapacity + 5);
  for (int i = 0; i < requests; ++i) {
    // i % 5 keeps to the valid slots 0 to 4, as a slot past them would be ignored and add nothing.
    // The running number i serves as the id, so the newest entry can be recognised.
    module->SetEffectSlot(i % 5, i, 0.0f, 0.0f, true);
    module->OnPrecache();
    engine::RecordFaceExtraction(vec3(), vec3(static_cast<float>(i), 0.0f, 0.0f), {i, 0, 0, 0});
  }
  const LevelServiceRecord& record = engine::LevelServices();
  EXPECT_LE(record.indexedEffects.size(), kCapacity);
  EXPECT_LE(record.precacheFactors.size(), kCapacity);
  EXPECT_LE(record.faceExtractions.size(), kCapacity);
  // The newest entries are the ones kept.
  ASSERT_FALSE(record.indexedEffects.empty());
  EXPECT_EQ(record.indexedEffects.back().id, requests - 1);
  ASSERT_FALSE(record.faceExtractions.empty());
  EXPECT_EQ(record.faceExtractions.back().counts[0], requests - 1);
  // Trimming may drop many old entries at once, but at least half of the capacity has to remain.
  EXPECT_GT(record.faceExtractions.size(), kCapacity / 2 - 1);
}

TEST_F(BrimelModuleServicesTest, HintsCountDownInFramesAndANegativeTimeStaysUntilCleared) {
  BrimelModule* module = Boot();
  ASSERT_NE(module, nullptr);
  const std::vector<std::wstring> parameters = {L"3"};
  // The free function passes the hint on to the module it is given, where the text and parameters
  // can be read back.
  ShowHint("&HINT_BOOST&", module, 2.0f, 1, &parameters);
  EXPECT_EQ(module->GetHintText(), "&HINT_BOOST&");
  EXPECT_EQ(module->GetHintParameters(), parameters);
  Seconds(1.9);
  EXPECT_EQ(module->GetHintText(), "&HINT_BOOST&");
  // 2.1 s in all, just past the 2 s asked for. The parameters go together with the text, so none
  // are left for the next hint.
  Seconds(0.2);
  EXPECT_EQ(module->GetHintText(), "");
  EXPECT_TRUE(module->GetHintParameters().empty());
  ShowHint("&HINT_STAY&", module, -1.0f, 2, nullptr);
  Seconds(30.0);
  EXPECT_EQ(module->GetHintText(), "&HINT_STAY&");
  // A new call replaces even a hint that would have stayed, whatever time it brings.
  ShowHint("", module, 5.0f, 0, nullptr);
  EXPECT_EQ(module->GetHintText(), "");
  ShowHint("&HINT_AGAIN&", module, -1.0f, 2, nullptr);
  ClearHint(module);
  EXPECT_EQ(module->GetHintText(), "");
}

TEST_F(BrimelModuleServicesTest, ObjectivesClearFiveSecondsAfterTheLastAndTipsRetry) {
  BrimelModule* module = Boot();
  ASSERT_NE(module, nullptr);
  module->SetActiveObjective("&OBJ_A&", false);
  Seconds(3.0);
  module->SetActiveObjective("&OBJ_B&", true);
  // 7.9 s after the first objective and 4.9 s after the second. Had the first one's timer still
  // counted, the second would have vanished at 5 s.
  Seconds(4.9);
  EXPECT_EQ(module->GetActiveObjective(), "&OBJ_B&");
  Seconds(0.2);
  EXPECT_EQ(module->GetActiveObjective(), "");
  // The press-key flag brings the press-key tip a second later.
  Seconds(1.0);
  EXPECT_EQ(module->GetTipObjectives(), 1);
  // The objective tip is showing, so the log tip cannot be set yet. The call is not lost: the
  // module tries again later by itself.
  module->TryToSetTipLogs();
  EXPECT_EQ(module->GetTipLogs(), 0);
  Seconds(5.1);  // the objective tip has gone; the retry takes
  EXPECT_EQ(module->GetTipObjectives(), 0);
  EXPECT_EQ(module->GetTipLogs(), 1);
}

TEST_F(BrimelModuleServicesTest, ABreakMenuFirstTakesDownTheInGameUiAndForgetsIt) {
  auto* menu = dynamic_cast<TestMenuLevel*>(engine::ObjectManager().CreateObject(&TestMenuLevel::s_RTTI, "Menu"));
  g_GameMenuModules.mainMenuModule = menu;
  // Registers the cheat screen under id 4; the module finds a screen's id through its file name.
  menu->screens["MenuCheat.xui"] = 4;
  g_DeveloperOptions.UseDeveloperKeys = true;
  BrimelModule* module = Boot();
  ASSERT_NE(module, nullptr);
  module->ShowInGameUi(7, false, true);
  ASSERT_TRUE(module->IsInGameMenuShown());
  menu->calls.clear();
  // The developer key opens the cheat menu over the shown UI.
  module->HandleInputAction(39, 1.0f);
  // One frame is run before the log is read, so that the menu request has been carried out.
  Frames(1);
  // The order matters: the in-game UI is closed and hidden before the cheat menu is shown, or the
  // hiding would take the new menu down too.
  EXPECT_EQ(menu->calls, (std::vector<std::string>{"close 0", "hide all", "show 4 0", "reason -1"}));
  EXPECT_FALSE(module->IsInGameUiRemembered());
  g_DeveloperOptions.UseDeveloperKeys = false;
  g_GameMenuModules.mainMenuModule = nullptr;
}

TEST_F(BrimelModuleServicesTest, MenusAndInputNeedTheMenuModuleTheDeveloperKeysAndFreeInput) {
  auto* menu = dynamic_cast<TestMenuLevel*>(engine::ObjectManager().CreateObject(&TestMenuLevel::s_RTTI, "Menu"));
  g_GameMenuModules.mainMenuModule = menu;
  BrimelModule* module = Boot();
  ASSERT_NE(module, nullptr);
  // Before the menu registered its screens nothing is shown.
  module->ShowObjectivesMenu();
  module->HandleInputAction(39, 1.0f);
  Frames(1);
  EXPECT_TRUE(menu->calls.empty());
  menu->screens["MenuCheat.xui"] = 4;
  // The screen is registered now, yet the developer keys are still off, so the action must still
  // do nothing.
  module->HandleInputAction(39, 1.0f);
  Frames(1);
  EXPECT_TRUE(menu->calls.empty());  // developer keys off
  g_DeveloperOptions.UseDeveloperKeys = true;
  module->HandleInputAction(39, 1.0f);
  Frames(1);
  // No UI was showing this time, so the calls that close and hide one are missing from the log.
  EXPECT_EQ(menu->calls, (std::vector<std::string>{"show 4 0", "reason -1"}));
  EXPECT_TRUE(module->IsMenuShown());
  module->HideInGameBreakMenu();
  EXPECT_FALSE(module->IsMenuShown());
  // The objectives request: remembered with free input, ignored while blocked.
  module->OnInputResetBegin();
  // Between the start of the input reset and its end the action is dropped, not stored for later.
  // It has to be sent again once input is free.
  module->HandleInputAction(33, 1.0f);
  EXPECT_FALSE(module->HasObjectivesRequest());
  module->OnInputActionsReset();
  module->HandleInputAction(33, 1.0f);
  EXPECT_TRUE(module->HasObjectivesRequest());
  // A value of 0 is the release of the key, and it withdraws the request.
  module->HandleInputAction(33, 0.0f);
  EXPECT_FALSE(module->HasObjectivesRequest());
  // The hint screen stops the level and pauses speech and the default sounds.
  menu->screens["MenuHint.xui"] = 6;
  module->ShowHintScreen(nullptr);
  EXPECT_TRUE(module->IsTimerStopped());
  for (const char* category : {"Default", "SoundPlayer", "Speech", "SpeechPlayer"}) {
    EXPECT_TRUE(module->IsSoundCategoryPaused(category)) << category;
  }
  // Effect sounds play on under the hint screen, so pausing has to go by category and not stop
  // everything.
  EXPECT_FALSE(module->IsSoundCategoryPaused("Effect"));
  // Hiding the screen undoes both parts, the stopped timer and the paused categories.
  module->HideHintScreen();
  EXPECT_FALSE(module->IsTimerStopped());
  EXPECT_FALSE(module->IsSoundCategoryPaused("Speech"));
  g_DeveloperOptions.UseDeveloperKeys = false;
  g_GameMenuModules.mainMenuModule = nullptr;
}

TEST_F(BrimelModuleServicesTest, AChangedControllerOutsideTheRaceAsksForTheControllerOverTheCurrentScreen) {
  // The first row is the one that asks. Each other row changes a single condition from it:
  // controller off, menu in transition, no current screen (-1), screen 40 already current, or a
  // result screen showing. Any one of these is enough to keep the module quiet.
  const struct {
    bool on;
    bool transition;
    int current;
    bool result;
    bool asks;
  } cases[] = {{true, false, 5, false, true},  {false, false, 5, false, false}, {true, true, 5, false, false},
               {true, false, -1, false, false}, {true, false, 40, false, false}, {true, false, 5, true, false}};
  auto* menu = dynamic_cast<TestMenuLevel*>(engine::ObjectManager().CreateObject(&TestMenuLevel::s_RTTI, "Menu"));
  g_GameMenuModules.mainMenuModule = menu;
  BrimelModule* module = Boot();
  ASSERT_NE(module, nullptr);
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.on) + std::to_string(c.transition) + std::to_string(c.current) +
                 std::to_string(c.result));
    menu->inTransition = c.transition;
    menu->current = c.current;
    menu->resultScreen = c.result;
    // Cleared for each row, so that a request from an earlier row is not counted again.
    menu->calls.clear();
    module->OnControllerStateChanged(c.on);
    EXPECT_EQ(menu->calls, c.asks ? std::vector<std::string>{"over 40 17 11"} : std::vector<std::string>{});
  }
  g_GameMenuModules.mainMenuModule = nullptr;
}

}  // namespace
}  // namespace kelvo_test
