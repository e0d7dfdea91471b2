/*
 * Lights are checked from their registration and level file fields to colour and scale fades and
 * the save image. A fade stores a step and a progress that runs from 0 to 1, and scheduler ticks
 * carry it forward while the frame loop runs. A fade without a length is a special case, since it
 * must neither divide by zero nor leave a timer behind. The tests therefore watch the scheduler's
 * pending count as well as the values on the light.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/games/RoriRUR/Game/Save/SaveTestFixture.h"
#include "games/RoriRUR/Game/Object/LightObject.h"
#include "platform/engine/core/frame_loop.h"
#include "platform/engine/core/scheduler.h"

namespace rorirur_test {
namespace {

class LightObjectTest : public SaveTest {
 protected:
  void SetUp() override {
    SaveTest::SetUp();
    // A step that divides the tick period: ticks land on exact times.
    engine::FrameLoop().SetStep(0.05);
    MakeLevel();
    light = Make<LightObject>("Lamp");
    // The fades start from black, which makes the expected colour the target times the progress.
    light->SetColor(vec3(0, 0, 0));
  }
  void Run(double seconds) { engine::FrameLoop().RunSeconds(seconds, nullptr); }

  LightObject* light = nullptr;
};

TEST_F(LightObjectTest, RegistersAndTakesItsMaxDistanceFromTheLevelFile) {
  ASSERT_EQ(engine::rtti::FindClassById(0x2000c), &LightObject::s_RTTI);
  EXPECT_EQ(LightObject::s_RTTI.GetBaseClass(), &EditorRenderableObject::s_RTTI);
  EXPECT_EQ(LightObject::s_RTTI.GetNativeRecord(), ILightObject::GetNativeClass());
  EXPECT_TRUE(LightObject::s_RTTI.IsImplementingInterface("iact_EnableDisable"));
  EXPECT_EQ(LightObject::s_RTTI.FindMethod("SetColorExe"), &g_LightObjectSetColorExeMethod);
  EXPECT_EQ(LightObject::s_RTTI.FindMethod("SetScaleExe"), &g_LightObjectSetScaleExeMethod);
  EXPECT_TRUE(light->IsLightObject());
  EXPECT_STREQ(light->editorMeshName.c_str(), "dynamiclight_omni.msh");
  EXPECT_EQ(light->GetMaxDistance(), 650000.0f);

  // The fixture's lamp was made in this level, so the test does not touch it after the unload.
  engine::UnloadLevel(level);
  const std::wstring text =
      L"!object(s, s)\n!float(s, f)\n!vec3(s, v3)\n"
      L"object(\"LightObject\", \"Torch\") { float(\"m_MaxDistance\", 120) vec3(\"EditorMeshColor\", [1, 0, 0]) }\n";
  level = static_cast<TestLevel*>(engine::LoadLevelFromText("TestSaveLevel", text.c_str(), text.size(), "l.lvl"));
  ASSERT_NE(level, nullptr);
  auto* torch = dynamic_cast<LightObject*>(level->GetObjectByName("Torch"));
  ASSERT_NE(torch, nullptr);
  EXPECT_EQ(torch->GetMaxDistance(), 120.0f);
  EXPECT_EQ(LightObject::s_RTTI.FindField("m_MaxDistance")->GetDescriptor(),
            std::string("F:EDIT;E:SHOW_DESCRIPTION;D:Max distance;"));
  torch->Disable();
  EXPECT_FALSE(torch->IsEnabled());
  torch->Enable();
  EXPECT_TRUE(torch->IsDynLightEnabled());
}

TEST_F(LightObjectTest, ColourFadeRunsOnTicksAndClampsEachChannel) {
  light->SetColorFade(vec3(2.0f, 0.5f, 1.0f), 1.0f);
  EXPECT_EQ(light->colorProgress, 0.0f);
  // The step keeps the full 2.0 for red; the limit of 1 is applied to the resulting colour, not to
  // the step.
  EXPECT_EQ(light->colorStep, vec3(2.0f, 0.5f, 1.0f));
  Run(0.5);
  EXPECT_NEAR(light->colorProgress, 0.5f, 1e-4f);
  EXPECT_NEAR(light->GetColor().x, 1.0f, 1e-4f);  // 2.0 x 0.5, clamped at 1
  EXPECT_NEAR(light->GetColor().y, 0.25f, 1e-4f);
  // The run now totals 1.5 seconds for a fade of one second, so the progress must stop at exactly
  // 1.
  Run(1.0);
  EXPECT_EQ(light->colorProgress, 1.0f);
  EXPECT_EQ(light->GetColor(), vec3(1.0f, 0.5f, 1.0f));
  // The timer stopped: a colour set now stays.
  light->SetColor(vec3(0.1f, 0.1f, 0.1f));
  Run(0.5);
  EXPECT_EQ(light->GetColor(), vec3(0.1f, 0.1f, 0.1f));
}

TEST_F(LightObjectTest, AFadeWithoutTimeSetsTheColourAtOnceWithoutATimer) {
  light->SetColorFade(vec3(0.2f, 0.4f, 0.6f), 0.0f);
  EXPECT_EQ(engine::Scheduler().GetPendingCount(), 0u);
  EXPECT_EQ(light->GetColor(), vec3(0.2f, 0.4f, 0.6f));
  EXPECT_EQ(light->colorProgress, 1.0f);
  // A timer left behind would paint the fade's colour over this black during the run.
  light->SetColor(vec3());
  Run(0.5);
  EXPECT_EQ(light->GetColor(), vec3());
}

TEST_F(LightObjectTest, ASecondFadeReplacesTheRunningOne) {
  light->SetColorFade(vec3(1, 1, 1), 1.0f);
  Run(0.25);
  // A running fade holds one scheduler entry; the second must take its place, or two timers would
  // pull the colour towards different targets.
  ASSERT_EQ(engine::Scheduler().GetPendingCount(), 1u);
  light->SetColorFade(vec3(0, 0, 0), 1.0f);
  EXPECT_EQ(engine::Scheduler().GetPendingCount(), 1u);
  Run(1.5);
  EXPECT_EQ(engine::Scheduler().GetPendingCount(), 0u);
  EXPECT_EQ(light->GetColor(), vec3(0, 0, 0));
  EXPECT_EQ(light->colorProgress, 1.0f);
}

TEST_F(LightObjectTest, ScaleFadeStepsTheScaleEveryTickAndStops) {
  light->SetScaleFade(2.0f, 0.5f);
  // Ten steps of 0.1 make up the rise from scale 1 to 2.
  EXPECT_NEAR(light->scaleStep.x, 0.1f, 1e-6f);
  Run(1.0);
  EXPECT_EQ(light->scaleProgress, 1.0f);
  EXPECT_NEAR(light->GetLocalScale().y, 2.0f, 1e-4f);
  light->SetScaleFade(0.5f, 0.0f);  // no length: one tick, no division by zero
  Run(0.5);
  EXPECT_NEAR(light->GetLocalScale().z, 0.5f, 1e-4f);
}

TEST_F(LightObjectTest, AScaleFadeWithoutALengthAppliesAtOnceAndStopsOneRunning) {
  // Half of the fade is still ahead when the next one arrives, so a timer that was not stopped
  // would go on changing the scale.
  light->FadeToScale(2.0f, 1.0f);
  Run(0.5);
  ASSERT_LT(light->scaleProgress, 1.0f);
  // SetScaleFade needs a tick even without a length, while this call must have its result before
  // it returns.
  light->FadeToScale(0.5f, 0.0f);
  EXPECT_EQ(light->GetLocalScale(), vec3(0.5f, 0.5f, 0.5f)) << "before any tick";
  Run(1.0);
  EXPECT_EQ(light->GetLocalScale(), vec3(0.5f, 0.5f, 0.5f)) << "the fade it replaced does not tick on";
  EXPECT_EQ(engine::Scheduler().GetPendingCount(), 0u);
  // A negative length counts as no length.
  light->FadeToColor(vec3(0.2f, 0.4f, 0.6f), -1.0f);
  EXPECT_EQ(light->GetColor(), vec3(0.2f, 0.4f, 0.6f));
}

TEST_F(LightObjectTest, SaveRoundTripKeepsFadesAndTheSwitch) {
  light->SetColorFade(vec3(1, 0, 0), 2.0f);
  light->SetScaleFade(3.0f, 1.0f);
  // Both fades are stopped midway, so the saved progress and scale are neither start nor end
  // values that a fresh light might hold by chance.
  Run(0.5);
  light->Disable();
  light->SetWorldPosition(vec3(7, 8, 9));
  // The expected values are copied now because the fields are overwritten after the save.
  const vec3 step = light->colorStep;
  const float progress = light->colorProgress;
  const vec3 scale = light->scaleVector;
  const float tick = light->lastColorTickTime;
  SgMemory image;
  ASSERT_EQ(SgController::GetInstance().SaveGame(level, "", &image, nullptr, L"", nullptr), SgResult::kOk);
  // Each saved value is spoiled before loading, so a field the load skips shows up as a mismatch.
  light->colorStep = vec3();
  light->colorProgress = 1.0f;
  light->scaleVector = vec3();
  light->lastColorTickTime = 0.0f;
  light->Enable();
  light->SetWorldPosition(vec3());
  ASSERT_EQ(SgController::GetInstance().LoadGame("", &image, level, false, false), SgResult::kOk);
  EXPECT_EQ(light->colorStep, step);
  EXPECT_EQ(light->colorProgress, progress);
  EXPECT_EQ(light->scaleVector, scale);
  EXPECT_EQ(light->lastColorTickTime, tick);
  EXPECT_FALSE(light->IsEnabled());
  EXPECT_EQ(light->GetWorldPosition(), vec3(7, 8, 9));

  FileChunk file(engine::savechunks::CreateGrowingRootChunk());
  light->Save(&file);
  ISGChunk* written = file.GetChunk();
  // The written bytes are opened as a new root chunk, which puts the reading position at the
  // start.
  FileChunk read(engine::savechunks::OpenRootChunk(written->GetSize(), engine::savechunks::GetRootBytes(written)));
  FileChunk outer(SgOpenChunk(&read));
  ASSERT_EQ(outer.GetID(), 147);
  { FileChunk control(SgOpenChunk(&outer)); EXPECT_EQ(control.GetID(), 119); }
  // The nested chunk was closed at the end of its block, so reading goes on behind it, where the
  // light's own data begins with the colour step.
  EXPECT_EQ(outer.GetChunk()->ReadVec3(), step);
}

}  // namespace
}  // namespace rorirur_test
