/*
 * Exercises the renderer of persistent debug shapes, which keeps lines, points, circles, arrows
 * and texts under ids and draws them from the frame handlers. An Add call with id 0 or -1 makes a
 * new item and writes its id back, and the same call with that id updates the item. Two things
 * outlive a renderer: DebugRendererIdBase, from which later ids continue, and the effect file
 * shared by the text labels. The tests look either at the stored item through FindItem or at the
 * lines gathered by the engine's debug drawing.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cwchar>

#include "tests/games/RoriRUR/Game/Save/SaveTestFixture.h"
#include "games/RoriRUR/Game/Debug/DebugRenderer.h"
#include "games/RoriRUR/Game/Debug/DebugText.h"
#include "platform/engine/media/debug_draw.h"
#include "platform/engine/media/fx_manager.h"
#include "platform/engine/core/scheduler.h"

namespace rorirur_test {
namespace {

const vec4 kRed(1, 0, 0, 1);
const vec4 kGreen(0, 1, 0, 1);

class DebugRendererTest : public SaveTest {
 protected:
  void SetUp() override {
    SaveTest::SetUp();
    // Both shared states are reset before the renderer is made, since ids carry on from
    // DebugRendererIdBase and would otherwise depend on the tests that ran earlier.
    DebugText::ResetSharedState();
    DebugRendererIdBase = 0;
    MakeLevel();
    renderer = NewRenderer();
  }
  void TearDown() override {
    // The base teardown comes first, so that labels or renderers released there cannot leave a
    // count or an id base behind after the reset.
    SaveTest::TearDown();
    DebugText::ResetSharedState();
    DebugRendererIdBase = 0;
  }
  DebugRenderer* NewRenderer() {
    return dynamic_cast<DebugRenderer*>(level->CreateObject(&DebugRenderer::s_RTTI, true, "Debug"));
  }
  const std::vector<CDebugDraw::SLine>& Lines() { return engine::DebugDraw().GetLines(); }

  DebugRenderer* renderer = nullptr;
};

TEST_F(DebugRendererTest, IdsContinueAcrossRenderersAndOldOnesAreStale) {
  DebugRendererIdBase = 40;
  DebugRenderer* fresh = NewRenderer();
  int id = 0;
  ASSERT_TRUE(fresh->AddLine(id, vec3(1, 0, 0), vec3(2, 0, 0), kRed));
  EXPECT_EQ(id, 41);
  int minusOne = -1;
  ASSERT_TRUE(fresh->AddPoint(minusOne, vec3(1, 1, 1), kRed));
  EXPECT_EQ(minusOne, 42);

  fresh->Clear();
  // Clear moves the base up to the last id given out, so older ids are not used again. The 41
  // passed below is then stale and is treated as a request for a new item, which gets 43.
  EXPECT_EQ(DebugRendererIdBase, 42);
  EXPECT_EQ(fresh->GetItemCount(), 0);
  int kept = 41;
  ASSERT_TRUE(fresh->AddLine(kept, vec3(1, 0, 0), vec3(2, 0, 0), kRed));
  EXPECT_EQ(kept, 43);
  EXPECT_FALSE(fresh->SetItemVisible(41, false));
  // Not saved: its saveable mark is gone from the start.
  EXPECT_FALSE(fresh->HasMarks(SaveMarks::kSaveable));
}

TEST_F(DebugRendererTest, UpdatesKeepMarkedFieldsAndRefuseAnotherKind) {
  int line = 0;
  renderer->AddLine(line, vec3(1, 2, 3), vec3(4, 5, 6), kRed);
  // Default vectors mark the fields to keep, so only the second end changes. It follows that an
  // update cannot set a field to such a default value.
  renderer->AddLine(line, vec3(), vec3(7, 8, 9), vec4());
  const auto* item = dynamic_cast<DebugRenderer::RenderLineData*>(renderer->FindItem(line));
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->first, vec3(1, 2, 3));
  EXPECT_EQ(item->second, vec3(7, 8, 9));
  EXPECT_EQ(item->colour, kRed);

  int circle = 0;
  renderer->AddCircle(circle, vec3(0, 0, 0), 5.0f, vec3(0, 1, 0), kGreen);
  // A separate variable, so the check can tell that a refused call leaves the caller's id as it
  // was.
  int wrong = circle;
  EXPECT_FALSE(renderer->AddLine(wrong, vec3(1, 1, 1), vec3(2, 2, 2), kRed));
  EXPECT_EQ(wrong, circle);
  EXPECT_NE(dynamic_cast<DebugRenderer::RenderCircleData*>(renderer->FindItem(circle)), nullptr);

  int arrow = 0;
  renderer->AddArrow(arrow, vec3(1, 0, 0), vec3(0, 0, 3), 10.0f, 2.0f, kRed);
  // A default direction, a zero length and a negative head size are the marks for keeping. The
  // direction was stored at unit length, so (0, 0, 3) reads back as (0, 0, 1).
  renderer->AddArrow(arrow, vec3(), vec3(), 0.0f, -1.0f, vec4());
  const auto* arrowItem = dynamic_cast<DebugRenderer::RenderArrowData*>(renderer->FindItem(arrow));
  EXPECT_EQ(arrowItem->direction, vec3(0, 0, 1));
  EXPECT_FLOAT_EQ(arrowItem->length, 10.0f);
  EXPECT_FLOAT_EQ(arrowItem->headSize, 2.0f);
}

TEST_F(DebugRendererTest, RemoveAndVisibility) {
  int id = 0;
  renderer->AddPoint(id, vec3(1, 1, 1), kRed);
  // RemoveItem overwrites id with -1, so the number is kept aside for the calls after it.
  const int kept = id;
  EXPECT_TRUE(renderer->SetItemVisible(id, false));
  EXPECT_FALSE(renderer->FindItem(id)->visible);
  renderer->AddPoint(id, vec3(), vec4());  // an update shows it again
  EXPECT_TRUE(renderer->FindItem(id)->visible);
  EXPECT_TRUE(renderer->RemoveItem(id));
  EXPECT_EQ(id, -1);
  EXPECT_FALSE(renderer->RemoveItem(id));
  int again = kept;
  EXPECT_FALSE(renderer->RemoveItem(again));
  // A valid id without an item makes one under that very id.
  ASSERT_TRUE(renderer->AddPoint(again, vec3(2, 2, 2), kRed));
  EXPECT_EQ(again, kept);
}

TEST_F(DebugRendererTest, PersistentShapesDrawOnlyWithTheSwitchInIdOrder) {
  int point = 0, line = 0, hidden = 0;
  renderer->AddPoint(point, vec3(5, 0, 5), kRed);
  renderer->AddLine(line, vec3(1, 1, 1), vec3(2, 2, 2), kGreen);
  renderer->AddLine(hidden, vec3(3, 3, 3), vec3(4, 4, 4), kGreen);
  renderer->SetItemVisible(hidden, false);
  engine::FrameHandlers().Run();
  EXPECT_TRUE(Lines().empty());

  renderer->SetDrawingEnabled(true);
  engine::FrameHandlers().Run();
  // The point gives two crossing lines, the line gives one and the hidden line none. The cross
  // reaches 10 to each side of (5, 0, 5), so it runs from z -5 to 15 and then from x -5 to 15.
  ASSERT_EQ(Lines().size(), 3u);
  EXPECT_EQ(Lines()[0].from, vec3(5, 0, -5));
  EXPECT_EQ(Lines()[0].to, vec3(5, 0, 15));
  EXPECT_EQ(Lines()[1].from, vec3(-5, 0, 5));
  EXPECT_EQ(Lines()[2].from, vec3(1, 1, 1));
  EXPECT_EQ(Lines()[2].color, kGreen);
}

TEST_F(DebugRendererTest, CircleAndArrowGeometry) {
  DebugRenderer::DrawCircle(kRed, vec3(0, 1, 0), vec3(0, 0, 0), 0.0f);
  EXPECT_TRUE(Lines().empty());
  DebugRenderer::DrawCircle(kRed, vec3(0, 1, 0), vec3(10, 0, 0), 2.0f);
  ASSERT_EQ(Lines().size(), 32u);
  for (const CDebugDraw::SLine& l : Lines()) {
    EXPECT_NEAR((l.from - vec3(10, 0, 0)).Length(), 2.0f, 1e-4f);
    EXPECT_NEAR(l.from.y, 0.0f, 1e-5f);
  }
  // The last segment has to end where the first began, within rounding, or the circle would show a
  // gap.
  EXPECT_NEAR((Lines().back().to - Lines().front().from).Length(), 0.0f, 1e-3f);

  engine::DebugDraw().Clear();
  DebugRenderer::DrawArrowBetween(vec3(0, 0, 0), vec3(0, 0, 100), 0.0f, kRed);
  ASSERT_EQ(Lines().size(), 3u);
  for (int i = 0; i < 2; ++i) {
    const vec3 barb = Lines()[i].to - Lines()[i].from;
    EXPECT_EQ(Lines()[i].from, vec3(0, 0, 100));
    EXPECT_NEAR(barb.Length(), 20.0f, 1e-3f);
    // The barb runs back from the tip, so -z over its length of 20 is the cosine of its angle to
    // the shaft, here 20 degrees.
    EXPECT_NEAR(std::acos(-barb.z / 20.0f) * 180.0 / 3.14159265358979, 20.0, 1e-2);
  }
  // The barbs are drawn first and the shaft last, hence index 2.
  EXPECT_EQ(Lines()[2].from, vec3(0, 0, 0));

  engine::DebugDraw().Clear();
  DebugRenderer::DrawArrowBetween(vec3(0, 0, 0), vec3(0, 0, 100), 2.0f, kRed);
  ASSERT_EQ(Lines().size(), 7u);
  EXPECT_NEAR((Lines()[3].to - vec3(0, 0, 104)).Length(), 0.0f, 1e-3f);
  engine::DebugDraw().Clear();
  // A direction without length gives no heading, so nothing is drawn although the arrow length is
  // 10.
  DebugRenderer::DrawArrow(vec3(0, 0, 0), vec3(), 10.0f, 1.0f, kRed);
  EXPECT_TRUE(Lines().empty());
}

TEST_F(DebugRendererTest, TextItemsOwnALabelThatShowsWithoutTheSwitch) {
  int id = 0;
  ASSERT_TRUE(renderer->AddText(id, nullptr, 3.0f, "lap 2", kGreen));
  auto* item = dynamic_cast<DebugRenderer::RenderTextData*>(renderer->FindItem(id));
  ASSERT_NE(item, nullptr);
  DebugText* label = item->GetLabel();
  ASSERT_NE(label, nullptr);
  EXPECT_TRUE(label->IsShown());
  EXPECT_FLOAT_EQ(label->heightOffset, 3.0f);
  // An empty text and a height of 0 keep the old values: the label still reads "lap 2" and its
  // effect later stands at y 3.
  renderer->AddText(id, nullptr, 0.0f, "", vec4());
  EXPECT_EQ(std::string(label->text.c_str()), "lap 2");

  // A label refreshes in the frame handlers only once its period has run out, so the clock is
  // moved on before they run.
  engine::Tools().SetTime(2.0);
  engine::FrameHandlers().Run();
  const IFXManager::SEffect* effect = engine::FXManager().FindEffect(label->GetEffect());
  ASSERT_NE(effect, nullptr);
  EXPECT_EQ(effect->text, L"lap 2");
  EXPECT_EQ(effect->position, vec3(0, 3, 0));

  renderer->SetItemVisible(id, false);
  EXPECT_FALSE(label->IsShown());
  // The id is read beforehand, because removing the item deletes the label and the pointer must
  // not be used after that.
  const int labelId = label->GetID();
  EXPECT_TRUE(renderer->RemoveItem(id));
  EXPECT_EQ(g_pObjectManager->FindObjectByID(labelId), nullptr);
  EXPECT_EQ(DebugText::GetSharedEffectFile(), 0);
}

TEST_F(DebugRendererTest, ALevelFileMakesOneAndUnloadingTakesItsLabelsAlong) {
  // This also ends the renderer made in SetUp, so the member renderer must not be used in the rest
  // of the test.
  engine::UnloadLevel(level);
  const wchar_t text[] = L"!object(s, s)\nobject(\"DebugRenderer\", \"Debug\") {}\n";
  level = static_cast<TestLevel*>(engine::LoadLevelFromText("TestSaveLevel", text, std::wcslen(text), "d.lvl"));
  ASSERT_NE(level, nullptr);
  auto* placed = dynamic_cast<DebugRenderer*>(level->GetObjectByName("Debug"));
  ASSERT_NE(placed, nullptr);
  int id = 0;
  placed->AddText(id, nullptr, 1.0f, "x", kRed);
  engine::UnloadLevel(level);  // labels go first, then the renderer clears its items
  level = nullptr;
  EXPECT_EQ(DebugText::GetSharedUseCount(), 0);
  // The one item had id 1, and the clearing at unload left that as the new base.
  EXPECT_EQ(DebugRendererIdBase, 1);
}

}  // namespace
}  // namespace rorirur_test
