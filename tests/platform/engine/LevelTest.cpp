/*
 * Loads levels from a file and from text, and checks both what a good load builds and what a
 * failed one leaves behind. The recorders write their creation callbacks to the shared log, which
 * shows the order of the calls, while the object manager's counts show whether anything stayed
 * alive.
 */
#include "platform/engine/level.h"

#include <gtest/gtest.h>

#include <string>

#include "FrameTestClasses.h"
#include "platform/engine/object_manager.h"
#include "platform/engine/process_binding.h"
#include "platform/filesystem/crash_log.h"

namespace engine_test {
namespace {

class LevelTest : public ::testing::Test {
 protected:
  // The log belongs to the test classes and not to the engine, so the engine reset does not empty
  // it and it needs its own clear.
  void SetUp() override {
    engine::ResetEngine();
    FrameLog().clear();
  }
  void TearDown() override { engine::ResetEngine(); }
};

TEST_F(LevelTest, LoadsObjectsWithFieldsAndIdsInFileOrderThenCreatesThem) {
  ILevel* level = engine::LoadLevel("RecorderLevel", ZX_TEST_DATA_DIR "/levels/two_recorders.lvl");
  ASSERT_NE(level, nullptr);
  const std::vector<IGSObject*> objects = level->GetObjects();
  ASSERT_EQ(objects.size(), 2u);
  auto* first = dynamic_cast<Recorder*>(objects[0]);
  auto* second = dynamic_cast<Recorder*>(objects[1]);
  ASSERT_TRUE(first && second);
  EXPECT_STREQ(first->GetName(), "First");
  EXPECT_LT(level->GetID(), first->GetID());
  EXPECT_LT(first->GetID(), second->GetID());
  EXPECT_FLOAT_EQ(first->fSpeed, 2.5f);
  EXPECT_EQ(first->nCount, 7);
  EXPECT_EQ(first->sLabel, "dune");
  // First points to an object that comes later in the file, and Second points back, so links have
  // to be resolved by name after both objects exist.
  EXPECT_EQ(first->cNext, second);
  EXPECT_EQ(second->cNext, first);
  EXPECT_EQ(first->GetGSOFlags() & kGSOFlagLevelLoad, kGSOFlagLevelLoad);
  EXPECT_EQ(level->GetObjectByName("Second"), second);
  EXPECT_EQ(level->GetObjectByID(second->GetID()), second);
  EXPECT_EQ(level->GetObjectsOfClass(&Recorder::s_RTTI).size(), 2u);
  // Both objects get their create call before either gets postcreate, so a postcreate handler can
  // count on its neighbours having been created.
  const std::vector<std::string> expected = {"create First", "create Second", "postcreate First",
                                             "postcreate Second"};
  EXPECT_EQ(FrameLog(), expected);
  engine::UnloadLevel(level);
  // The count covers the level as well as its objects, so unloading has to release all three.
  EXPECT_EQ(engine::ObjectManager().GetOwnedCount(), 0);
}

TEST_F(LevelTest, AnyBadPartFailsTheWholeLoadAndLeavesNothing) {
  const std::wstring declarations =
      L"!object(s, s)\n!float(s, f)\n!int(s, i)\n!text(s, s)\n!ref(s, s)\n!bool(s, i)\n";
  // Each body breaks one load in its own way: an unknown class after a good object, an unknown
  // field, a float for an int field, a bool for an int field, a link to a missing name, a syntax
  // error, and text for a float field. The bool case has the same argument types as int, so the
  // function's name has to decide the mismatch.
  const std::wstring cases[] = {
      L"object(\"Recorder\", \"a\") { float(\"fSpeed\", 1.0) } object(\"NoSuchClass\", \"b\")",
      L"object(\"Recorder\", \"a\") { float(\"fNoSuchField\", 1.0) }",
      L"object(\"Recorder\", \"a\") { float(\"nCount\", 1.0) }",
      L"object(\"Recorder\", \"a\") { bool(\"nCount\", 1) }",
      L"object(\"Recorder\", \"a\") { ref(\"cNext\", \"nobody\") }",
      L"object(\"Recorder\", \"a\") { int(\"nCount\", }",
      L"object(\"RecorderLevel\", \"a\") object(\"Recorder\", \"b\") { text(\"fSpeed\", \"x\") }",
  };
  fs::crashlog::Capture capture;
  for (const std::wstring& body : cases) {
    const std::wstring text = declarations + body;
    EXPECT_EQ(engine::LoadLevelFromText("RecorderLevel", text.c_str(), text.size(), "bad.lvl"), nullptr)
        << std::string(body.begin(), body.end());
    // Checked inside the loop, so a leftover is caught at the body that caused it and cannot blur
    // the next one.
    EXPECT_EQ(engine::ObjectManager().GetOwnedCount(), 0);
    EXPECT_TRUE(engine::ObjectManager().GetObjects().empty());
  }
  // Nothing got OnCreate.
  for (const std::string& line : FrameLog()) EXPECT_NE(line.rfind("create", 0), 0u) << line;
  // The text holds only the declarations used above; the refusal comes from the class, since
  // Recorder is an object and not a level.
  EXPECT_EQ(engine::LoadLevelFromText("Recorder", declarations.c_str(), declarations.size(), "x"), nullptr);
}

}  // namespace
}  // namespace engine_test
