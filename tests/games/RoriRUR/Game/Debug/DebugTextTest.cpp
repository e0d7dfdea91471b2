/*
 * Covers the floating debug label, a game object that shows its text through an effect placed in
 * the world. Each shown label has an effect of its own, but they share one effect file, counted in
 * static state that the fixture resets around every test. Show takes a share of that file, and
 * deleting the label or calling ReleaseLabel gives it back. Update refreshes text and position at
 * separate rates measured on the engine clock, which the tests set by hand.
 */
#include <gtest/gtest.h>

#include <cwchar>

#include "tests/games/RoriRUR/Game/Save/SaveTestFixture.h"
#include "games/RoriRUR/Game/Debug/DebugText.h"
#include "platform/engine/level/control_object.h"
#include "platform/engine/media/fx_manager.h"

namespace rorirur_test {
namespace {

// Something for a label to follow: a game object with a place in the world and nothing more.
class DtAnchor : public GameObject, public IControlObject {
 public:
  static CRTTIGameScript<DtAnchor> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
};
CRTTIGameScript<DtAnchor> DtAnchor::s_RTTI("DebugTextTestAnchor", 0x2F3A4, &NoRTTIFields, &GameObject::s_RTTI);

class DebugTextTest : public SaveTest {
 protected:
  void SetUp() override {
    SaveTest::SetUp();
    DebugText::ResetSharedState();
    MakeLevel();
  }
  void TearDown() override {
    // The reset follows the base teardown, so shares given back there cannot upset the count of
    // the next test.
    SaveTest::TearDown();
    DebugText::ResetSharedState();
  }
  // The label comes back hidden and without a share of the effect file; a test has to call Show or
  // a due Update to get an effect.
  DebugText* MakeLabel(const char* text) {
    auto* label = dynamic_cast<DebugText*>(level->CreateObject(&DebugText::s_RTTI, true, nullptr));
    label->text = text;
    return label;
  }
  const IFXManager::SEffect* EffectOf(const DebugText* label) {
    return engine::FXManager().FindEffect(label->GetEffect());
  }
};

TEST_F(DebugTextTest, LabelsShareOneEffectFileUntilTheLastGoes) {
  DebugText* a = MakeLabel("a");
  DebugText* b = MakeLabel("b");
  a->Show();
  b->Show();
  const int file = DebugText::GetSharedEffectFile();
  ASSERT_NE(file, 0);
  // The engine counts one use for two labels, since DebugText holds the file once and counts its
  // labels itself.
  EXPECT_EQ(engine::Tools().GetEffectUseCount(file), 1);
  EXPECT_EQ(engine::FXManager().GetEffectCount(), 2);

  g_pObjectManager->DeleteObject(a);
  EXPECT_EQ(DebugText::GetSharedEffectFile(), file);
  EXPECT_EQ(engine::FXManager().GetEffectCount(), 1);
  g_pObjectManager->DeleteObject(b);
  EXPECT_EQ(DebugText::GetSharedEffectFile(), 0);
  EXPECT_EQ(DebugText::GetSharedUseCount(), 0);
  EXPECT_EQ(engine::Tools().GetEffectUseCount(file), 0);
}

TEST_F(DebugTextTest, ShowingAgainOrNeverShowingKeepsTheCountBalanced) {
  DebugText* shown = MakeLabel("again");
  DebugText* never = MakeLabel("never");
  shown->Show();
  shown->Hide();
  // A label takes its share once. If each Show counted, deleting this label would leave a count of
  // 1 and the file would stay loaded.
  shown->Show();
  // A label that never showed must not take another label's share.
  g_pObjectManager->DeleteObject(never);
  EXPECT_NE(DebugText::GetSharedEffectFile(), 0);
  g_pObjectManager->DeleteObject(shown);
  EXPECT_EQ(DebugText::GetSharedUseCount(), 0);
  EXPECT_EQ(DebugText::GetSharedEffectFile(), 0);
}

TEST_F(DebugTextTest, AFileThatDoesNotLoadLeavesTheLabelHiddenWithItsShareCounted) {
  DebugText::SetEffectFilePath("");
  DebugText* label = MakeLabel("x");
  label->Show();
  EXPECT_FALSE(label->IsShown());
  // The share counts although nothing could be shown, so ReleaseLabel has to give it back for a
  // hidden label too.
  EXPECT_EQ(DebugText::GetSharedUseCount(), 1);
  label->ReleaseLabel();
  EXPECT_EQ(DebugText::GetSharedUseCount(), 0);
}

TEST_F(DebugTextTest, UpdateRefreshesAtItsRatesOrAtOnceWhenForced) {
  auto* anchor = dynamic_cast<DtAnchor*>(level->CreateObject(&DtAnchor::s_RTTI, true, nullptr));
  anchor->SetLocalPosition(vec3(1, 2, 3));
  DebugText* label = MakeLabel("speed 12");
  label->heightOffset = 5.0f;
  label->colour[0] = 0.5f;
  label->SetFollowedObject(anchor);

  engine::Tools().SetTime(0.5);
  label->Update(false);  // within both periods: nothing shows yet
  EXPECT_FALSE(label->IsShown());
  label->Update(true);
  ASSERT_TRUE(label->IsShown());
  // The pointer is kept for the whole test, so the later checks also show that updates change this
  // effect in place and do not make a new one.
  const IFXManager::SEffect* effect = EffectOf(label);
  ASSERT_NE(effect, nullptr);
  EXPECT_EQ(effect->text, L"speed 12");
  EXPECT_FLOAT_EQ(effect->colour[0], 0.5f);
  // The anchor's height 2 plus the offset 5 gives y 7.
  EXPECT_EQ(effect->position, vec3(1, 7, 3));

  // Within the text period only the position follows.
  label->text = "speed 13";
  anchor->SetLocalPosition(vec3(4, 2, 3));
  // At 0.9 the position is due again but the text is not; by 1.6 the text is due as well.
  engine::Tools().SetTime(0.9);
  label->Update(false);
  EXPECT_EQ(effect->text, L"speed 12");
  EXPECT_EQ(effect->position, vec3(4, 7, 3));
  engine::Tools().SetTime(1.6);
  label->Update(false);
  EXPECT_EQ(effect->text, L"speed 13");

  // An empty text leaves the shown one and its colour; a deleted anchor leaves the fixed point.
  label->text = "";
  label->colour[0] = 0.9f;
  label->Update(true);
  EXPECT_EQ(effect->text, L"speed 13");
  EXPECT_FLOAT_EQ(effect->colour[0], 0.5f);
  // The label must notice that its anchor is gone and not go on using it. It then takes its own
  // position, to which the height offset still applies, so y is 0 + 5.
  g_pObjectManager->DeleteObject(anchor);
  label->position = vec3(9, 0, 9);
  label->Update(true);
  EXPECT_EQ(effect->position, vec3(9, 5, 9));
}

TEST_F(DebugTextTest, PlacedInALevelFileAndRestoredFromASave) {
  engine::UnloadLevel(level);
  level = nullptr;
  const wchar_t text[] = L"!object(s, s)\nobject(\"DebugText\", \"Label01\") {}\n";
  level = static_cast<TestLevel*>(engine::LoadLevelFromText("TestSaveLevel", text, std::wcslen(text), "t.lvl"));
  ASSERT_NE(level, nullptr);
  auto* label = dynamic_cast<DebugText*>(level->GetObjectByName("Label01"));
  ASSERT_NE(label, nullptr);
  // The mark makes the label part of the save; without it there would be nothing to restore.
  label->SetMarks(SaveMarks::kSaveable);
  SgController& controller = SgController::GetInstance();
  SgMemory image;
  ASSERT_EQ(controller.SaveGame(level, "", &image, nullptr, L"", nullptr), SgResult::kOk);
  // Once the label is renamed, nothing in the level is called Label01, so the last lookup succeeds
  // only if loading brings the saved name back.
  label->SetName("Renamed");
  ASSERT_EQ(controller.LoadGame("", &image, level, false, false), SgResult::kOk);
  EXPECT_NE(dynamic_cast<DebugText*>(level->GetObjectByName("Label01")), nullptr);
}

}  // namespace
}  // namespace rorirur_test
