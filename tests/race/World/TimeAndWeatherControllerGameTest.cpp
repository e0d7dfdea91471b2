// The level's time of day and weather on a booted game: the level makes its
// controller and interpolation set from its own fields, transitions run on
// the level clock in the controller and the engine alike, a save taken in
// the middle of one resumes what is left, and the level script's action
// moves only the value it names.
#include <gtest/gtest.h>

#include <vector>

#include "games/RoriRUR/Game/Save/SgController.h"
#include "games/RoriRUR/Game/World/TimeAndWeatherController.h"
#include "platform/engine/core/host_call_log.h"
#include "platform/engine/save/save_manager.h"
#include "scripting/LevelScript/Params/UtilityActions.h"
#include "tests/race/Modules/LevelModuleFixture.h"

namespace kelvo_test {
namespace {

constexpr const char* kSkyScript = "Data/Maps/Sky/Sky.scr";

class TimeAndWeatherControllerGameTest : public LevelModuleFixture {
 protected:
  void SetUp() override {
    LevelModuleFixture::SetUp();
    WriteDataFile(kSkyScript, "!Input(s)\nInput(\"weather\")\nInput(\"daytime\")\n");
  }
  BrimelModule* Boot(const std::string& script, const std::string& objects = "") {
    WriteLevel("Sky",
               "  text(\"m_DayTimeAndWeatherScript\", \"" + script +
                   "\")\n  float(\"m_InitialTime\", 0.4)\n  float(\"m_InitialWeather\", 0.3)\n",
               objects);
    BrimelModule* module = BootWithLevel("Sky");
    // A bare module never starts its level timer as a race does; the
    // transitions run on that clock.
    if (module) module->RestoreLevelClock(module->GetLevelTime(), 1.0, false);
    Frames(1);
    return module;
  }
  static CTimeAndWeatherController* Controller(BrimelModule* module) {
    return module ? module->GetTimeAndWeatherController() : nullptr;
  }
  // The engine set's inputs: weather first, then the time of day.
  static std::vector<float> SetValues(BrimelModule* module) {
    return module->VI_GetSetValues(Controller(module)->GetInterpolationSet());
  }
  // The controller at (0, 0), a transition to (0.5, 0.2) over 10 s started
  // at level time 100.
  static void StartAtHundred(BrimelModule* module, CTimeAndWeatherController* sky) {
    // A jump reaches its values at the first update after its start.
    module->RestoreLevelClock(99.0, 1.0, false);
    sky->StartTransition(0.0f, 0.0f, 0.0f);
    module->RestoreLevelClock(99.5, 1.0, false);
    sky->Update();
    EXPECT_EQ(sky->GetDayTime(), 0.0f);
    EXPECT_FALSE(sky->IsRunning());
    module->RestoreLevelClock(100.0, 1.0, false);
    sky->StartTransition(0.5f, 0.2f, 10.0f);
  }
};

TEST_F(TimeAndWeatherControllerGameTest, TheLevelStartsAtItsInitialValuesThroughItsNamedSet) {
  BrimelModule* module = Boot(kSkyScript);
  CTimeAndWeatherController* sky = Controller(module);
  ASSERT_NE(sky, nullptr);
  EXPECT_EQ(module->VI_GetSetInputs(sky->GetInterpolationSet()), (std::vector<std::string>{"weather", "daytime"}));
  EXPECT_FLOAT_EQ(sky->GetDayTime(), 0.4f);
  EXPECT_FLOAT_EQ(sky->GetWeather(), 0.3f);
  EXPECT_FALSE(sky->IsRunning());
  EXPECT_EQ(SetValues(module), (std::vector<float>{0.3f, 0.4f}));
  // The module's own lookup by class name reaches the same controller.
  EXPECT_EQ(dynamic_cast<CTimeAndWeatherController*>(module->GetTimeAndWeather()), sky);
}

TEST_F(TimeAndWeatherControllerGameTest, AMissingSetScriptLeavesTheValuesWhereTheyAre) {
  BrimelModule* module = Boot("Data/Maps/Sky/None.scr");
  CTimeAndWeatherController* sky = Controller(module);
  ASSERT_NE(sky, nullptr);
  EXPECT_EQ(sky->GetInterpolationSet(), 0);
  sky->StartTransition(0.9f, 0.9f, 1.0f);
  Seconds(2.0);
  EXPECT_FLOAT_EQ(sky->GetDayTime(), 0.0f);
  EXPECT_FLOAT_EQ(sky->GetWeather(), 0.0f);
  EXPECT_FALSE(sky->IsRunning());
}

TEST_F(TimeAndWeatherControllerGameTest, ATransitionIsLinearOnTheLevelClockAndEndsJustAfterItsTime) {
  BrimelModule* module = Boot(kSkyScript);
  CTimeAndWeatherController* sky = Controller(module);
  ASSERT_NE(sky, nullptr);
  StartAtHundred(module, sky);
  struct Probe {
    double time;
    float day, weather;
    bool running;
  };
  for (const Probe& p : {Probe{105.0, 0.25f, 0.1f, true}, Probe{110.0, 0.5f, 0.2f, true},
                         Probe{110.01, 0.5f, 0.2f, false}}) {
    SCOPED_TRACE(p.time);
    module->RestoreLevelClock(p.time, 1.0, false);
    sky->Update();
    EXPECT_NEAR(sky->GetDayTime(), p.day, 1e-5);
    EXPECT_NEAR(sky->GetWeather(), p.weather, 1e-5);
    EXPECT_EQ(sky->IsRunning(), p.running);
  }
}

TEST_F(TimeAndWeatherControllerGameTest, FramesMoveTheControllerAndTheEngineSetTogether) {
  BrimelModule* module = Boot(kSkyScript);
  CTimeAndWeatherController* sky = Controller(module);
  ASSERT_NE(sky, nullptr);
  StartAtHundred(module, sky);
  Seconds(5.0);
  EXPECT_NEAR(sky->GetDayTime(), 0.25f, 0.002f);
  EXPECT_NEAR(sky->GetWeather(), 0.1f, 0.001f);
  const std::vector<float> half = SetValues(module);
  ASSERT_EQ(half.size(), 2u);
  EXPECT_NEAR(half[0], sky->GetWeather(), 0.002f);
  EXPECT_NEAR(half[1], sky->GetDayTime(), 0.002f);
  EXPECT_TRUE(module->VI_IsInterpolating(sky->GetInterpolationSet()));
  // A new transition starts from where the running one stands.
  sky->StartTransition(0.0f, 1.0f, 4.0f);
  Seconds(2.0);
  EXPECT_NEAR(sky->GetWeather(), 0.55f, 0.01f);
  EXPECT_NEAR(sky->GetDayTime(), 0.125f, 0.01f);
  Seconds(2.1);
  EXPECT_FALSE(sky->IsRunning());
  EXPECT_FALSE(module->VI_IsInterpolating(sky->GetInterpolationSet()));
  EXPECT_EQ(SetValues(module), (std::vector<float>{1.0f, 0.0f}));
  EXPECT_FLOAT_EQ(sky->GetDayTime(), 0.0f);
  EXPECT_FLOAT_EQ(sky->GetWeather(), 1.0f);
}

TEST_F(TimeAndWeatherControllerGameTest, ASaveInTheMiddleResumesOverWhatIsLeftAfterTheLoad) {
  BrimelModule* module = Boot(kSkyScript);
  CTimeAndWeatherController* sky = Controller(module);
  ASSERT_NE(sky, nullptr);
  SgController::GetInstance().SetSaveManager(&engine::SaveManager());
  StartAtHundred(module, sky);
  Seconds(5.0);
  const double savedAt = module->GetLevelTime();
  SgMemory image;
  ASSERT_EQ(SgController::GetInstance().SaveGame(module, "", &image, nullptr, L"", nullptr), SgResult::kOk);
  engine::UnloadLevel(module);

  auto* fresh = dynamic_cast<BrimelModule*>(engine::LoadModule("Data/Maps/Sky/Sky.exp"));
  ASSERT_NE(fresh, nullptr);
  ASSERT_EQ(SgController::GetInstance().LoadGame("", &image, fresh, false, false), SgResult::kOk);
  CTimeAndWeatherController* loaded = Controller(fresh);
  ASSERT_NE(loaded, nullptr);
  ASSERT_NEAR(fresh->GetLevelTime(), savedAt, 1e-6) << "the level clock comes back with the save";
  EXPECT_TRUE(loaded->IsRunning());
  EXPECT_NEAR(loaded->GetDayTime(), 0.25f, 0.002f);
  EXPECT_NEAR(loaded->GetWeather(), 0.1f, 0.001f);
  ASSERT_TRUE(fresh->VI_IsInterpolating(loaded->GetInterpolationSet()));
  // The engine starts from the loaded values, not from the level's own.
  std::vector<float> values = SetValues(fresh);
  ASSERT_EQ(values.size(), 2u);
  EXPECT_NEAR(values[0], 0.1f, 0.001f);
  EXPECT_NEAR(values[1], 0.25f, 0.002f);
  // What was left of the ten seconds: about five more.
  engine::FrameLoop().RunSeconds(4.9, nullptr);
  loaded->Update();
  EXPECT_TRUE(fresh->VI_IsInterpolating(loaded->GetInterpolationSet()));
  EXPECT_TRUE(loaded->IsRunning());
  engine::FrameLoop().RunSeconds(0.2, nullptr);
  loaded->Update();
  EXPECT_FALSE(fresh->VI_IsInterpolating(loaded->GetInterpolationSet()));
  EXPECT_FALSE(loaded->IsRunning());
  EXPECT_EQ(SetValues(fresh), (std::vector<float>{0.2f, 0.5f}));
  engine::UnloadLevel(fresh);
}

TEST_F(TimeAndWeatherControllerGameTest, TheActionKeepsTheValueItLeavesAtMinusOne) {
  BrimelModule* module = Boot(kSkyScript,
                              "object(\"act_TimeAndWeather\", \"OnlyRain\") {\n  float(\"m_DayTime\", -1)\n"
                              "  float(\"m_Weather\", 0.7)\n  float(\"m_Time\", 2)\n}\n");
  CTimeAndWeatherController* sky = Controller(module);
  auto* action = dynamic_cast<act_TimeAndWeather*>(module->GetObjectByName("OnlyRain"));
  ASSERT_TRUE(sky && action);
  action->InvokeAction();
  Seconds(2.1);
  EXPECT_FALSE(sky->IsRunning());
  EXPECT_FLOAT_EQ(sky->GetDayTime(), 0.4f);
  EXPECT_FLOAT_EQ(sky->GetWeather(), 0.7f);
  EXPECT_EQ(SetValues(module), (std::vector<float>{0.7f, 0.4f}));
}

}  // namespace
}  // namespace kelvo_test
