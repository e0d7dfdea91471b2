/*
 * Runs the frame-rate instrumentation on a simulated engine clock and checks the events it hands
 * to a recording collector. The fixture points the engine's globals at fresh services, installs
 * the collector and creates a game, a level and a camera. A test then starts a survey or a manual
 * measurement and moves the clock frame by frame, and reads the outcome from the collector and
 * from the instrumentation object's own state. All of this hangs on process-wide globals, which
 * TearDown has to put back.
 */
#include "race/Telemetry/Instrumentation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Object/ControlObject.h"
#include "games/RoriRUR/Game/Game/Game.h"
#include "platform/engine/level/base_camera.h"
#include "platform/engine/media/counters_system.h"
#include "platform/engine/media/game_requests.h"
#include "platform/engine/level/level.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/core/process_binding.h"
#include "platform/engine/core/rtti.h"
#include "platform/engine/services/tools.h"
#include "race/AI/TarskPathPoint.h"
#include "tests/games/RoriRUR/Game/Game/SpyTestCollector.h"

namespace {

// Counts how often the instrumentation raises its limit and answers its quality question from
// hasMode and modeValue, which a test sets beforehand.
class SurveyLevel : public ILevel, public IInstrumentedModule {
 public:
  static CRTTIGameScript<SurveyLevel> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void RaiseInstrumentationLimit() override { ++raised; }
  // The comma operator stores modeValue first and then returns hasMode, so value is overwritten
  // even when the answer is false.
  bool GetInstrumentationQuality(float& value) const override { return value = modeValue, hasMode; }

  int raised = 0;
  bool hasMode = false;
  float modeValue = 0.0f;
};
CRTTIGameScript<SurveyLevel> SurveyLevel::s_RTTI("SurveyTestLevel", 0x2F6C2, &NoRTTIFields, nullptr,
                                                 ILevel::GetNativeClass());

class SurveyCamera : public IBaseCamera, public IGSObject {
 public:
  CRTTI* GetRTTI() const override { return IBaseCamera::GetNativeClass(); }
};

constexpr float kSixtyHz = 1.0f / 60.0f;

bool Near(const vec3& a, const vec3& b) {
  return std::fabs(a.x - b.x) < 1e-3f && std::fabs(a.y - b.y) < 1e-3f && std::fabs(a.z - b.z) < 1e-3f;
}

class InstrumentationTest : public ::testing::Test {
 protected:
  // The engine is reset first, so the pointers taken below belong to the fresh services, and the
  // collector is in place before the game and the level are created.
  void SetUp() override {
    engine::ResetEngine();
    g_pTools = &engine::Tools();
    g_pObjectManager = &engine::ObjectManager();
    g_pClassLookup = &engine::rtti::ClassLookup();
    g_DeveloperOptions = DeveloperOptions{};
    g_DeveloperOptions.VardexSpyEnable = true;
    g_GameDeveloperState = GameDeveloperState{};
    VardexSpy::SetDataCollector(&collector);
    ResetInstrumentationEvents();
    game = dynamic_cast<Game*>(engine::ObjectManager().CreateObject(&Game::s_RTTI, "Game"));
    g_pGame = game;
    level = dynamic_cast<SurveyLevel*>(engine::ObjectManager().CreateObject(&SurveyLevel::s_RTTI, "Module"));
    ownCamera = std::make_unique<SurveyCamera>();
    camera = ownCamera.get();
  }
  // The instrumentation goes first, while the engine is still up, because destroying it writes the
  // saved FrameSetting back. The collector is a member of the fixture, so the global pointer to it
  // has to be cleared before the fixture dies.
  void TearDown() override {
    DestroyInstrumentation();
    ownCamera.reset();
    VardexSpy::SetDataCollector(nullptr);
    g_DeveloperOptions = DeveloperOptions{};
    g_GameDeveloperState = GameDeveloperState{};
    engine::ResetEngine();
    g_pGame = nullptr;
    g_pTools = nullptr;
    g_pObjectManager = nullptr;
    g_pClassLookup = nullptr;
  }

  // The clock moves before Update, so an update sees a frame of step seconds; 60 rounds at the
  // default step make up one second.
  void Frames(InstrumentationBase& instrumentation, int count, float step = kSixtyHz) {
    for (int i = 0; i < count; ++i) {
      engine::Tools().AdvanceTime(step);
      instrumentation.Update(level, camera);
    }
  }
  int CountOf(int32_t type) const {
    int n = 0;
    for (int32_t t : collector.Types()) n += t == type;
    return n;
  }

  spy_test::RecordingCollector collector;
  Game* game = nullptr;
  SurveyLevel* level = nullptr;
  std::unique_ptr<SurveyCamera> ownCamera;
  SurveyCamera* camera = nullptr;
};

TEST_F(InstrumentationTest, SurveyWithoutPathPointsAnnouncesNothingToWalk) {
  InstrumentationFPS survey;
  survey.Start(level, camera, true);
  EXPECT_EQ(level->raised, 1);
  ASSERT_EQ(collector.Types(), std::vector<int32_t>{VardexSpy::kEventAutomation});
  VardexSpy::SEventAutomation automation;
  ASSERT_TRUE(collector.Last(automation));
  EXPECT_EQ(automation.value, 0);
  EXPECT_EQ(collector.flushes, 1);
  Frames(survey, 600);
  EXPECT_EQ(collector.sent.size(), 1u);
  EXPECT_EQ(survey.measuringCamera, nullptr);
}

// Two points times eight directions give the 16 announced samples. All eight directions are taken
// at one point before the survey moves to the next, so sample 9 belongs to placed[1] and
// directions[1].
TEST_F(InstrumentationTest, SurveyWalksEveryPointInEightDirectionsWithTheFreeCamera) {
  const vec3 placed[] = {{100, 5, 0}, {0, 0, 300}};
  for (const vec3& at : placed) {
    auto* point = dynamic_cast<TarskPathPoint*>(level->CreateObject(&TarskPathPoint::s_RTTI, true, "P"));
    point->SetWorldPosition(at);
  }
  SurveyCamera freeCamera;
  const int view = level->AddView("main", camera, 0, 0, 1, 1);
  g_GameDeveloperState.freeCamera = &freeCamera;
  g_GameDeveloperState.freeCameraLevel = level;
  g_GameDeveloperState.freeCameraViewIndex = view;
  // The fraction shows that counters are truncated, 10.9 to 10, and the four different values show
  // their order in the event: counters 1 and 2 change places, giving 10, 12, 11, 13.
  engine::CountersSystem().SetValue(0, 10.9f);
  engine::CountersSystem().SetValue(1, 11.0f);
  engine::CountersSystem().SetValue(2, 12.0f);
  engine::CountersSystem().SetValue(3, 13.0f);

  InstrumentationFPS survey;
  survey.Start(level, camera, true);
  VardexSpy::SEventAutomation automation;
  ASSERT_TRUE(collector.Last(automation));
  EXPECT_EQ(automation.value, 16);

  std::vector<VardexSpy::SEventPerformanceEx> samples;
  // The limit of 17 lets a surplus sample show up; after the 16th the loop is expected to run on
  // to frame 5000 without another.
  for (int frame = 0; frame < 5000 && samples.size() < 17; ++frame) {
    engine::Tools().AdvanceTime(kSixtyHz);
    const size_t before = collector.sent.size();
    survey.Update(level, level->GetViewCamera(view));
    if (collector.sent.size() == before) continue;
    samples.emplace_back();
    ASSERT_TRUE(collector.Last(samples.back()));
  }
  EXPECT_TRUE(g_GameDeveloperState.freeCameraSwitchedIn);
  ASSERT_EQ(samples.size(), 16u);
  for (size_t i = 0; i < samples.size(); ++i) {
    EXPECT_TRUE(Near(samples[i].position, placed[i / 8])) << i;
    EXPECT_TRUE(Near(samples[i].direction, survey.directions[i % 8].vector)) << i;
    EXPECT_NEAR(samples[i].fps, 60.0f, 1.0f);
  }
  EXPECT_TRUE(Near(samples[0].direction, {-std::sqrt(0.5f), 0, -std::sqrt(0.5f)}));
  EXPECT_EQ(std::vector<int32_t>(samples[0].stat, samples[0].stat + 4), (std::vector<int32_t>{10, 12, 11, 13}));
  EXPECT_GT(samples[0].stat[4], 0);   // the engine's own
  EXPECT_EQ(samples[0].stat[6], -1);  // left as built
  // The camera waits at the last point, looking along the last direction but one.
  EXPECT_TRUE(Near(freeCamera.GetPosition(), placed[1] + vec3{0, 180, 0}));
  EXPECT_TRUE(Near(freeCamera.GetForwardVector(), survey.directions[7].vector));
}

TEST_F(InstrumentationTest, MovieInTheLevelIsStoppedAndPausesTheSurvey) {
  InstrumentationFPS survey;
  survey.Start(level, camera, false);
  // 300 frames are five seconds, enough for waitMs to run down to zero, so the 1000 found below
  // comes from the movie.
  Frames(survey, 300);  // past the start and camera waits
  ASSERT_EQ(survey.waitMs, 0);
  ASSERT_TRUE(level->MoviePlay("cutscene", false, false, nullptr, 0, 0, 1, false));
  Frames(survey, 1);
  EXPECT_FALSE(level->MovieIsPlaying());
  EXPECT_EQ(survey.waitMs, 1000);
}

TEST_F(InstrumentationTest, TooFewFramesBeforeTheSampleStretchTheDelayAndSendNothing) {
  InstrumentationFPS survey;
  survey.Start(level, camera, false);
  float longestDelay = survey.delay;
  const size_t announced = collector.sent.size();
  int frame = 0;
  // Frames of 0.05 s give 20 per second. The delay is read after each frame because it is back at
  // 0.4 once the sample is out, and the peak of 0.8 would be missed. The limit of 400 frames, 20
  // seconds, ends the loop if no sample comes.
  for (; frame < 400 && collector.sent.size() == announced; ++frame) {
    Frames(survey, 1, 0.05f);
    longestDelay = std::max(longestDelay, survey.delay);
  }
  ASSERT_EQ(collector.sent.size(), announced + 1);
  EXPECT_FLOAT_EQ(longestDelay, 0.8f);
  EXPECT_FLOAT_EQ(survey.delay, 0.4f);
  VardexSpy::SEventPerformanceEx sample;
  ASSERT_TRUE(collector.Last(sample));
  EXPECT_NEAR(sample.fps, 20.0f, 0.01f);
  EXPECT_TRUE(Near(sample.direction, camera->GetForwardVector()));
}

TEST_F(InstrumentationTest, ManualReportsEverySecondAndStatisticsOncePerProcess) {
  // FrameSetting reads -1 while the instrumentation exists; the 67 set here must come back when it
  // is destroyed.
  engine::SetEngineVariableDirect("FrameSetting", {EngineVariable::Kind::Int, 67, 0.0f});
  engine::CountersSystem().SetValue(0, 7.9f);
  level->hasMode = true;
  level->modeValue = 0.5f;
  ASSERT_TRUE(CreateInstrumentation(level, camera, false));
  EXPECT_EQ(engine::GetEngineVariable("FrameSetting").intValue, -1);
  // 200 frames are 3.33 seconds, so three reports go out. A report is a pair of events, 2 then 1,
  // and the single 10 follows the first pair.
  Frames(*g_pInstrumentation, 200);
  EXPECT_EQ(collector.Types(), (std::vector<int32_t>{2, 1, 10, 2, 1, 2, 1}));
  VardexSpy::SEventPerformanceEx report;
  ASSERT_TRUE(collector.Last(report));
  EXPECT_NEAR(report.fps, 60.0f, 1.0f);
  // A frame of 1/60 s is 16.67 ms, and the longest counts as 17 whole milliseconds, so the lowest
  // rate is 58.8 and not 60.
  EXPECT_NEAR(report.minFps, 1000.0f / 17.0f, 0.01f);
  EXPECT_FLOAT_EQ(report.quality, 0.5f);  // (mode 0.5 + last interval's 0.5) / 2
  EXPECT_EQ(report.stat[0], 7);
  EXPECT_EQ(report.maxStat, 7);
  EXPECT_EQ(collector.flushes, 3);

  DestroyInstrumentation();
  EXPECT_EQ(engine::GetEngineVariable("FrameSetting").intValue, 67);
  ASSERT_TRUE(CreateInstrumentation(level, camera, false));
  // 130 frames hold two full seconds, which with the three from before makes five reports, while
  // the statistics event is not repeated for the second object.
  Frames(*g_pInstrumentation, 130);
  EXPECT_EQ(CountOf(VardexSpy::kEventPerformanceEx), 5);
  ASSERT_TRUE(collector.Last(report));
  EXPECT_NEAR(report.fps, 60.0f, 1.0f);  // a late start averages from its own start
  EXPECT_EQ(CountOf(VardexSpy::kEventStatistics), 1);
}

TEST_F(InstrumentationTest, FrozenTimerSkipsTheFrameAndRestartsTheInterval) {
  InstrumentationFPSManual manual;
  manual.Start(level, camera, false);
  Frames(manual, 30);
  level->SetTimerFreezed(true);
  Frames(manual, 100);
  EXPECT_TRUE(manual.skipNext);
  EXPECT_TRUE(collector.sent.empty());
  level->SetTimerFreezed(false);
  Frames(manual, 1);
  EXPECT_FALSE(manual.skipNext);
  EXPECT_EQ(manual.frameCount, 0);
  EXPECT_DOUBLE_EQ(manual.intervalStart, engine::Tools().GetTime());
  // The interval starts at the first frame after the thaw, and 59 more fall short of a second.
  // Frame 60 lands on the mark within rounding, so two are run to be past it.
  Frames(manual, 59);
  EXPECT_TRUE(collector.sent.empty());
  Frames(manual, 2);
  EXPECT_EQ(CountOf(VardexSpy::kEventPerformanceEx), 1);
}

TEST_F(InstrumentationTest, ModuleFrameStartsManualMeasurementOnlyWhenTelemetryWantsIt) {
  struct Case {
    bool enabled;
    bool refusePerformance;
    bool created;
  };
  // Measurement needs both the developer option and a collector that accepts kEventPerformance;
  // the first case lacks the option, the second the acceptance.
  for (const Case& c : {Case{false, false, false}, Case{true, true, false}, Case{true, false, true}}) {
    g_DeveloperOptions.VardexSpyEnable = c.enabled;
    collector.refused.clear();
    if (c.refusePerformance) collector.refused.insert(VardexSpy::kEventPerformance);
    UpdateInstrumentation(level, camera);
    EXPECT_EQ(g_pInstrumentation != nullptr, c.created);
    if (g_pInstrumentation) {
      EXPECT_FALSE(g_pInstrumentation->GetMode());
    }
    DestroyInstrumentation();
  }
  EXPECT_FALSE(CreateInstrumentation(level, nullptr, true));
  EXPECT_EQ(g_pInstrumentation, nullptr);
}

}  // namespace
