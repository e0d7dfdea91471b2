// The spectator camera's markers in a level file, in the game and in the
// level editor.

#include "games/RoriRUR/Game/Network/Framework/WatchingCamera.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/engine/core/gs_object.h"
#include "tests/games/RoriRUR/Game/Save/SaveTestFixture.h"

namespace rorirur_test {
namespace {

class SpectateCameraTest : public SaveTest {
 protected:
  void TearDown() override {
    // The flag is global and the test's last pass leaves it on.
    IGame::SetGameInEditor(false);
    SaveTest::TearDown();
  }
  TestLevel* LoadTwoMarkers() {
    // The first two lines declare the argument types of the commands that follow, then come two
    // markers that differ only in name and position.
    const std::wstring text =
        L"!object(s, s)\n!position(v3)\n"
        L"object(\"SpectateCameraPositioner\", \"First\") {\n  position([0, 300, -400])\n}\n"
        L"object(\"SpectateCameraPositioner\", \"Second\") {\n  position([0, 300, 700])\n}\n";
    level = static_cast<TestLevel*>(engine::LoadLevelFromText("TestSaveLevel", text.c_str(), text.size(), "s.lvl"));
    return level;
  }
};

TEST_F(SpectateCameraTest, MarkersStayActiveAndDrawnOnlyInTheEditor) {
  for (bool editor : {false, true}) {
    // Set before the level loads, so that the markers are created under the mode being tested.
    IGame::SetGameInEditor(editor);
    ASSERT_NE(LoadTwoMarkers(), nullptr);
    for (const char* name : {"First", "Second"}) {
      auto* marker = dynamic_cast<SpectateCameraPositioner*>(level->GetObjectByName(name));
      ASSERT_NE(marker, nullptr) << name;
      EXPECT_EQ(marker->IsActiveOnModule(), editor) << name << " editor " << editor;
      EXPECT_EQ(std::string(marker->editorMeshName.c_str()), "pointer.msh");
      // In the game none of the bits in kClearedFlags may remain; in the editor they are left
      // unchecked.
      if (!editor) {
        EXPECT_EQ(marker->GetFlags() & SpectateCameraPositioner::kClearedFlags, 0u) << name;
      }
    }
    engine::UnloadLevel(level);
    // Dropped at once, so the fixture is not left with a pointer to an unloaded level.
    level = nullptr;
  }
}

}  // namespace
}  // namespace rorirur_test
