// Loads built game libraries into the engine the way the launcher has the
// engine do it, and drives them through the engine only.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "games/GameEngine/KelvoScriptManager.h"
#include "platform/engine/core/gs_object.h"
#include "platform/engine/level/level.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/core/process_binding.h"
#include "platform/engine/core/rtti.h"
#include "platform/engine/core/rtti_field.h"

namespace game_engine_test {
namespace {

// The engine loads game libraries by file name from the program's folder,
// where the build puts them beside the tests.
std::string LibraryFileName(const char* builtPath) { return std::filesystem::path(builtPath).filename().string(); }

// Engine state is shared by the whole process, so it is reset on both sides of each test. The
// reset in TearDown also runs when an ASSERT leaves a test early with a library still loaded.
class GameLibraryEndToEndTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::ResetEngine(); }
  void TearDown() override { engine::ResetEngine(); }
};

TEST_F(GameLibraryEndToEndTest, TheGameLibraryBindsThroughItsExports) {
  ASSERT_TRUE(InitializeGameScript(nullptr, LibraryFileName(ZX_GAME_LIBRARY_PATH).c_str(), true));
  IScriptManager* manager = engine::GetScriptManager();
  ASSERT_NE(manager, nullptr);
  // The library's own instance, not the one linked into this program.
  EXPECT_NE(manager, static_cast<IScriptManager*>(GetScriptManager()));
  EXPECT_STREQ(manager->CallObjectFunction(nullptr), "null call");
  // An id outside the game classes is refused, while the next call succeeds without any memory
  // because its third argument is 0.
  EXPECT_FALSE(manager->ConstructObjectLoadedByClassWriter(nullptr, 0x1FFFF, 1, nullptr));
  EXPECT_TRUE(manager->ConstructObjectLoadedByClassWriter(nullptr, 0x20006, 0, nullptr));
  UninitializeGameScript();
  // The manager lives in the library, so the engine must forget it here, and the local pointer
  // must not be used after this call.
  EXPECT_EQ(engine::GetScriptManager(), nullptr);
}

TEST_F(GameLibraryEndToEndTest, TheEngineCreatesALibraryClassByName) {
  ASSERT_TRUE(InitializeGameScript(nullptr, LibraryFileName(ZX_E2E_GAME_LIBRARY_PATH).c_str(), true));
  IScriptManager* manager = engine::GetScriptManager();
  ASSERT_NE(manager, nullptr);
  // The class is not declared in this program. Everything below reaches it by name, through its
  // record, fields and methods.
  CRTTI* record = engine::rtti::FindClassByName("E2ERaceMarshal");
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->GetScriptManager(), manager);
  // The mark is set when the library's script manager is initialised and goes through its records,
  // so it shows that this step took place.
  EXPECT_NE(record->GetFlags() & kRTTIFlagMarked, 0u);

  IGSObject* marshal = engine::ObjectManager().CreateObjectByClassName("E2ERaceMarshal", "Marshal1");
  ASSERT_NE(marshal, nullptr);
  EXPECT_STREQ(marshal->GetClassNameA(), "E2ERaceMarshal");
  EXPECT_STREQ(marshal->GetName(), "Marshal1");
  auto* waving = dynamic_cast<CRTTIFieldBool*>(record->FindField("bWaving"));
  auto* waves = dynamic_cast<CRTTIFieldInt*>(record->FindField("nWaves"));
  ASSERT_NE(waving, nullptr);
  ASSERT_NE(waves, nullptr);
  EXPECT_TRUE(waving->GetValue(marshal));  // its OnCreate ran
  const CRTTIVoidMethod* wave = marshal->FindMethod("Wave");
  ASSERT_NE(wave, nullptr);
  wave->Invoke(marshal);
  // The counter is read through its field, which shows that the invoked method worked on this very
  // object.
  EXPECT_EQ(waves->GetValue(marshal), 1);

  // Deleted by the library's script manager, which the engine hands it to.
  engine::ObjectManager().DeleteObject(marshal);
  EXPECT_EQ(engine::ObjectManager().GetOwnedCount(), 0);
  UninitializeGameScript();
  // Unloading has to take the library's records out of the registry, or lookups would return
  // records that belong to a library no longer in use.
  EXPECT_EQ(engine::rtti::FindClassByName("E2ERaceMarshal"), nullptr);
}

TEST_F(GameLibraryEndToEndTest, TheToolsReachTheShippedClassesThroughTheirRegistrations) {
  ASSERT_TRUE(InitializeGameScript(nullptr, LibraryFileName(ZX_GAME_LIBRARY_PATH).c_str(), true));
  IScriptManager* manager = engine::GetScriptManager();
  ASSERT_NE(manager, nullptr);
  IGSObject* level = engine::ObjectManager().CreateObjectByClassName("Level", "Tools");
  ASSERT_NE(level, nullptr);

  std::vector<std::string> listed;
  // One prefix matches a field and the other a function, so both kinds of member are covered. Each
  // round uses a fresh vector and its names are copied into the common list.
  for (const char* prefix : {"m_Camera", "Mute"}) {
    qrv::vector<qrv::string> names;
    manager->ListClassMembers("Level", names, prefix, true, true);
    for (const qrv::string& name : names) listed.emplace_back(name.c_str());
  }
  // The search is for part of a line, so a listed member may carry more text than its bare name.
  auto has = [&](const std::string& text) {
    return std::any_of(listed.begin(), listed.end(),
                       [&](const std::string& line) { return line.find(text) != std::string::npos; });
  };
  EXPECT_TRUE(has("m_CameraFov")) << ::testing::PrintToString(listed);
  EXPECT_TRUE(has("MuteLevelSoundsAndStreams"));

  // The texts are compared as numbers, so the way the float is written out does not matter. If the
  // member were not found, stof would throw on the answer and the test would fail.
  EXPECT_EQ(std::stof(manager->GetMemberValue(level, "m_CameraFov").c_str()), 46.8f);
  manager->SetMemberValue(level, "m_CameraFov", "60.5");
  EXPECT_EQ(std::stof(manager->GetMemberValue(level, "m_CameraFov").c_str()), 60.5f);
  EXPECT_STREQ(manager->GetMemberValue(level, "m_NoSuchField").c_str(), "No such member");
  // A trigger answers for the fields its model base registers.
  IGSObject* trigger = engine::ObjectManager().CreateObjectByClassName("TriggerObject", "Door");
  ASSERT_NE(trigger, nullptr);
  manager->SetMemberValue(trigger, "m_sSkinName", "oak");
  // Text is written without quotes but read back with them: oak becomes "oak".
  EXPECT_STREQ(manager->GetMemberValue(trigger, "m_sSkinName").c_str(), "\"oak\"");
  // The same name is unknown on the level, so the lookup depends on the class of the object passed
  // in.
  EXPECT_STREQ(manager->GetMemberValue(level, "m_sSkinName").c_str(), "No such member");
  engine::ObjectManager().DeleteObject(trigger);

  // This is another view of the same object, not a second one, and it ends with the level when
  // that is deleted below.
  auto* media = dynamic_cast<ILevel*>(level);
  ASSERT_NE(media, nullptr);
  // The sounds must start unmuted, or the check after the calls would prove nothing.
  ASSERT_FALSE(media->AreLevelSoundsMuted());
  // The function is named by class in this call, which returns null, and the level itself is
  // passed in the next. The effect is checked only after both.
  EXPECT_EQ(manager->CallStaticFunction(level->GetRTTI(), "MuteLevelSoundsAndStreams", {}), nullptr);
  manager->CallObjectFunction(level);
  EXPECT_TRUE(media->AreLevelSoundsMuted());

  // Objects of library classes have to be deleted while the library is still loaded, since it is
  // the one that deletes them.
  engine::ObjectManager().DeleteObject(level);
  UninitializeGameScript();
}

}  // namespace
}  // namespace game_engine_test
