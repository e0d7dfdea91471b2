/*
 * Boots small levels written by the fixture and checks what a BrimelModule does between creation
 * and unloading. Most tests follow one path: class names are mapped to test doubles, WriteLevel
 * writes the level, the boot creates the module, and frames are run or the level is unloaded.
 * Results are read from shared logs, the level services and g_BrimelGameState rather than from the
 * module alone. Mappings and globals therefore have to be set before the boot, and a global that
 * points at a test's own object is cleared before that object is deleted.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "LevelModuleFixture.h"
#include "SingleModuleTestClasses.h"
#include "games/RoriRUR/Game/Game/GamePrecache.h"
#include "games/RoriRUR/Game/Game/GameWithMenu.h"
#include "platform/engine/core/host_call_log.h"
#include "platform/engine/level/level_module_services.h"

namespace kelvo_test {
namespace {

// Init info whose start daytime a test can choose. Left at -1 it stands for the first row of the
// daytime table below, which expects a time of 0.33 and a weather of 0.
class InitInfoWithDaytime : public GameObject, public IInitInfoStartDaytime {
 public:
  static CRTTIGameScript<InitInfoWithDaytime> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  float GetStartDaytime() const override { return daytime; }
  float daytime = -1.0f;
};
CRTTIGameScript<InitInfoWithDaytime> InitInfoWithDaytime::s_RTTI("TestInitInfoDaytime", 0x2F8A3, &NoRTTIFields,
                                                                 &GameObject::s_RTTI);

class BrimelModuleLifeTest : public LevelModuleFixture {
 protected:
  // Position of the first host-call entry starting with the text; -1 if none.
  static int At(const std::string& text, int from = 0) {
    // A start of -1, the result of an earlier failed search, becomes the largest size_t here. The
    // loop then never runs and the answer is -1 again, so a missing step is not mistaken for a
    // later one.
    const auto& entries = engine::HostCallLog().Entries();
    for (size_t i = static_cast<size_t>(from); i < entries.size(); ++i) {
      // Searching backwards from position 0 can match only at the start of the entry, so the text
      // may be a prefix: "LoadLevel BrimelModule" also finds an entry with more words behind it.
      if (entries[i].rfind(text, 0) == 0) return static_cast<int>(i);
    }
    return -1;
  }
};

TEST_F(BrimelModuleLifeTest, CreationRunsItsStepsInOrderWithTheModeInTheMiddle) {
  ServeRaceModes();
  // Both names answer with the same class and so leave the same log text. The cameras and the
  // nature object are told apart only by where their entries stand, before or after the mode.
  names.names["CamerasManager"] = &TestModuleChild::s_RTTI;
  names.names["Nature"] = &TestModuleChild::s_RTTI;
  WriteLevel("Order", "");
  BrimelModule* module = BootWithLevel("Order");
  ASSERT_NE(module, nullptr);
  // The searches below start from this entry, so nothing logged earlier in the boot can be taken
  // for a step of the module's creation.
  const int load = At("LoadLevel BrimelModule");
  ASSERT_GE(load, 0);
  const int cameras = At("test: child created", load);
  const int timer = At("ILevel::TimerStart", load);
  const int sounds = At("engine::LoadPrecachedSounds Data/Sounds/PrecachedSounds.ini", load);
  const int fx = At("ILevel::InitFXSystem", load);
  const int indoor = At("ILevel::EnableIndoorLighting 0", load);
  const int mode = At("test: mode created", load);
  const int nature = At("test: child created", mode);
  EXPECT_LT(cameras, timer);
  EXPECT_LT(timer, sounds);
  EXPECT_LT(sounds, fx);
  EXPECT_LT(fx, indoor);
  EXPECT_LT(indoor, mode);
  EXPECT_GT(nature, mode);
  EXPECT_EQ(g_BrimelGameState.activeGameModule, module);
  const vec3 light = engine::LevelServices().defaultLightDirection;
  // The expected direction has length one: y and z are -0.1 and 1 divided by the square root of
  // 0.01 + 1, about -0.0995 and 0.995, which leaves nothing for x.
  EXPECT_NEAR(light.y, -0.1f / std::sqrt(1.01f), 1e-6f);
  EXPECT_NEAR(light.z, 1.0f / std::sqrt(1.01f), 1e-6f);
  // The game's menu module stands by now: it is the module's loader.
  EXPECT_EQ(module->GetMenuModule(), g_GameMenuModules.mainMenuModule);
  EXPECT_STREQ(module->GetSubtitleElementName(), "HUDSubtitles");
  EXPECT_GE(module->GetMainViewId(), 0);
  // The key request is registered on the next update.
  EXPECT_EQ(At("ILevel::DumpUsedFiles"), -1);
}

TEST_F(BrimelModuleLifeTest, TheAlarmMusicLoopsItsFileWithoutEndAndFadesOverTwoSeconds) {
  // With this mapping the alarm music is a TestMusic whose fields can be read. Any other class
  // would make the cast below give null and stop the test.
  names.names["Music"] = &TestMusic::s_RTTI;
  WriteLevel("Alarm", "");
  BrimelModule* module = BootWithLevel("Alarm");
  ASSERT_NE(module, nullptr);
  auto* music = dynamic_cast<TestMusic*>(module->GetAlarmMusic());
  ASSERT_NE(music, nullptr);
  EXPECT_EQ(music->sMusic, "Data/Music/g_ai_alarmed_loop.ogg");
  EXPECT_EQ(music->nLoops, -1);
  EXPECT_FLOAT_EQ(music->fFadeOutTime, 2.0f);
  EXPECT_STREQ(music->GetName(), "sneaking");
  EXPECT_TRUE(music->IsActiveOnModule());
}

TEST_F(BrimelModuleLifeTest, StartDaytimeSetsTimeOfDayAndWeather) {
  // The last row does not lie on the straight line between the two before it, which would give
  // 0.66875 and 0.65 for a daytime of 0.65. It pins the shape of the curve, not just its ends.
  const struct {
    float daytime;
    float time;
    float weather;
  } cases[] = {{-1.0f, 0.33f, 0.0f}, {0.0f, 0.75f, 0.0f}, {1.0f, 0.625f, 1.0f}, {0.65f, 0.61875f, 0.475f}};
  for (const auto& c : cases) {
    WriteLevel("Day", "");
    auto* info = new InitInfoWithDaytime;
    info->daytime = c.daytime;
    // The info has to be in place before the load, because the module's initial time and weather
    // are checked directly afterwards without running a frame.
    g_BrimelGameState.currentInitInfo = info;
    ILevel* level = engine::LoadModule("Data/Maps/Day/Day.exp");
    auto* module = dynamic_cast<BrimelModule*>(level);
    ASSERT_NE(module, nullptr);
    EXPECT_NEAR(module->m_InitialTime, c.time, 1e-5) << c.daytime;
    EXPECT_NEAR(module->m_InitialWeather, c.weather, 1e-5) << c.daytime;
    // The level goes first, then the global pointer, then the info itself, so the module never
    // outlives the info it was started with and the next round begins without one.
    engine::UnloadLevel(level);
    g_BrimelGameState.currentInitInfo = nullptr;
    delete info;
  }
}

// A booted game's level description names its start daytime: the level's
// controller goes there at once and is advanced by every frame after.
TEST_F(BrimelModuleLifeTest, TheDescriptionsDaytimeReachesTheLevelsControllerWhichEveryFrameAdvances) {
  names.names["CTimeAndWeatherController"] = &TestTimeAndWeather::s_RTTI;
  WriteLevel("Dusk", "", "object(\"TestTimeAndWeather\", \"Sky\") {\n}\n", "  !StartDaytime(f)\n  StartDaytime(0.65)\n");
  BrimelModule* module = BootWithLevel("Dusk");
  ASSERT_NE(module, nullptr);
  auto* sky = dynamic_cast<TestTimeAndWeather*>(module->GetObjectByName("Sky"));
  ASSERT_NE(sky, nullptr);
  // Comparing the whole log also proves that the controller was told once only. The values are
  // those of the 0.65 row above, and a duration of 0.0 means the change is immediate.
  EXPECT_EQ(ModuleTestLog(), std::vector<std::string>{"weather to 0.61875 0.475 over 0.0"});
  EXPECT_NEAR(module->m_InitialTime, 0.61875f, 1e-5);
  // The boot may have advanced the controller already, so only the differences count. Thirty
  // frames have to add thirty calls and half a second, which is 1/60 second a frame.
  const int before = sky->advances;
  const double advancedBefore = sky->advanced;
  Frames(30);
  EXPECT_EQ(sky->advances - before, 30);
  EXPECT_NEAR(sky->advanced - advancedBefore, 0.5, 1e-6);
}

// Coming back to the level shows the HUD's screens again, once however
// often it is told; leaving it releases what the level precached.
TEST_F(BrimelModuleLifeTest, ActivationReshowsTheHudOnceAndDestructionReleasesThePrecache) {
  names.names["HUDManager"] = &TestHudLayers::s_RTTI;
  names.names["Music"] = &TestMusic::s_RTTI;
  WriteLevel("Camp", "");
  BrimelModule* module = BootWithLevel("Camp");
  ASSERT_NE(module, nullptr);
  // Entries from the boot are dropped, so the one reshow expected below can come only from the
  // return after Activate(false), not from the first or the repeated Activate(true).
  SingleTestLog().clear();
  module->Activate(true);
  EXPECT_TRUE(SingleTestLog().empty()) << "the level runs already";
  module->Activate(false);
  module->Activate(true);
  module->Activate(true);
  EXPECT_EQ(SingleTestLog(), std::vector<std::string>{"hud: reshow"});

  // The racers' own effects are precached with the level.
  PrecacheLoadEmitterFx();
  // The level brings effects of its own, so their count is the baseline. The second load call must
  // add one handle for the campfire and not count the earlier ones again, while unloading has to
  // bring the total to zero.
  const int racers = GetPrecacheCounts().emitterHandles;
  PrecacheAddEmitterFx("Campfire");
  PrecacheLoadEmitterFx();
  ASSERT_EQ(GetPrecacheCounts().emitterHandles, racers + 1);
  module->StartAlarmMusic();
  // The level's objects, its alarm among them, go before the module.
  engine::UnloadLevel(module);
  EXPECT_EQ(GetPrecacheCounts().emitterHandles, 0);
}

TEST_F(BrimelModuleLifeTest, UsedFilesAreDumpedOnlyWithAnInterval) {
  WriteLevel("Dump", "");
  BrimelModule* module = BootWithLevel("Dump");
  ASSERT_NE(module, nullptr);
  Seconds(5.0);
  EXPECT_EQ(module->GetUsedFilesDumpCount(), 0);
  engine::UnloadLevel(module);
  // The interval is set before the second load, and the count is read from the new module. Ending
  // at 4.5 seconds keeps well away from the dumps due at 4 and 6, so small errors in summed frame
  // times cannot change the result.
  g_BrimelGameState.debug.AutoDumpUsedFilesInterval = 2.0f;
  auto* again = dynamic_cast<BrimelModule*>(engine::LoadModule("Data/Maps/Dump/Dump.exp"));
  ASSERT_NE(again, nullptr);
  Seconds(4.5);
  // At 0, 2 and 4 seconds of level time.
  EXPECT_EQ(again->GetUsedFilesDumpCount(), 3);
  engine::UnloadLevel(again);
}

TEST_F(BrimelModuleLifeTest, ActivationIsIdempotentAndDeactivationWakesTheMenuThatLoadedTheLevel) {
  WriteLevel("Active", "");
  auto* menu = dynamic_cast<ILevel*>(engine::ObjectManager().CreateObject(&TestMenuLevel::s_RTTI, "Menu"));
  g_GameMenuModules.mainMenuModule = menu;
  BrimelModule* module = BootWithLevel("Active");
  ASSERT_NE(module, nullptr);
  // The menu is switched off by hand, so finding it active at the end shows that the module's
  // deactivation woke it.
  menu->Activate(false);
  module->Activate(false);
  // Taken after the deactivation, so that two activations in a row can be seen to refresh once.
  const int refreshes = engine::LevelServices().refreshCount;
  module->Activate(true);
  module->Activate(true);
  EXPECT_TRUE(module->IsActive());
  EXPECT_EQ(engine::LevelServices().refreshCount, refreshes + 1);
  module->Activate(false);
  EXPECT_FALSE(module->IsActive());
  EXPECT_EQ(module->GetMenuModule(), menu);
  EXPECT_TRUE(menu->IsActive());
  g_GameMenuModules.mainMenuModule = nullptr;
  engine::ObjectManager().DeleteObject(menu);
}

TEST_F(BrimelModuleLifeTest, DestructionRemovesTheModeAndForgetsTheActiveModule) {
  ServeRaceModes();
  WriteLevel("Gone", "");
  BrimelModule* module = BootWithLevel("Gone");
  ASSERT_NE(module, nullptr);
  ASSERT_NE(Mode(), nullptr);
  EXPECT_EQ(engine::LevelServices().precachedSoundLists.size(), 1u);
  // The module pointer is dead from here on, so the checks below use only globals, logs and
  // services.
  engine::UnloadLevel(module);
  EXPECT_EQ(g_BrimelGameState.activeGameModule, nullptr);
  EXPECT_EQ(std::count(ModuleTestLog().begin(), ModuleTestLog().end(), "mode destroyed"), 1);
  EXPECT_TRUE(engine::LevelServices().precachedSoundLists.empty());
}

TEST_F(BrimelModuleLifeTest, DestroyingAModuleThatIsNotActiveLeavesTheActivePointer) {
  WriteLevel("One", "");
  ILevel* level = engine::LoadModule("Data/Maps/One/One.exp");
  ASSERT_NE(dynamic_cast<BrimelModule*>(level), nullptr);
  auto* other = dynamic_cast<ILevel*>(engine::ObjectManager().CreateObject(&TestMenuLevel::s_RTTI, "Other"));
  // The destructor may clear the global only when it names the module being destroyed. The test
  // before this one covers that case, and here another level holds the place.
  g_BrimelGameState.activeGameModule = other;
  engine::UnloadLevel(level);
  EXPECT_EQ(g_BrimelGameState.activeGameModule, other);
  g_BrimelGameState.activeGameModule = nullptr;
  engine::ObjectManager().DeleteObject(other);
}

}  // namespace
}  // namespace kelvo_test
