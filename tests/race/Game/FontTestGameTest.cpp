// The font test scene played from its bundled recording as the program
// plays it: the level places the scene, which takes a screen of its own and
// its focus; the right arrow steps through the level's three UI fonts and
// wraps, the left arrow from the first goes to the last, the up arrow
// scales the font, End reds the background and 3 switches the video mode.
// Every state is read from the UI dump's lines.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "games/RoriRUR/Game/World/FontGenerator.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/core/rtti.h"
#include "platform/engine/level/level.h"
#include "platform/engine/level/world_dump.h"
#include "platform/engine/ui/ui_snapshot.h"
#include "tests/race/AI/OvalRaceFixture.h"

namespace font_test {
namespace {

class FontTestGameTest : public ai_test::OvalRaceFixture {
 protected:
  void SetUp() override {
    OvalRaceFixture::SetUp();
    UseTheProgramsGame();
  }
  // The dump's line of the element of that name, or empty.
  static std::string Line(const char* element) {
    std::istringstream in(engine::ui::DumpUI());
    const std::string quoted = std::string(" \"") + element + "\" ";
    for (std::string line; std::getline(in, line);) {
      if (line.find(quoted) != std::string::npos && line.find("visible=") != std::string::npos) return line;
    }
    return {};
  }
  static std::string State() {
    const std::string line = Line(FontGenerator::kSceneName);
    const size_t at = line.find("state=\"");
    return at == std::string::npos ? std::string() : line.substr(at + 7, line.find('"', at + 7) - at - 7);
  }
  // Frames until the scene's state changes (at most `limit`); its new state.
  std::string NextState(int limit = 120) {
    const std::string before = State();
    for (int i = 0; i < limit && State() == before; ++i) Frames(1);
    return State();
  }
};

TEST_F(FontTestGameTest, TheRecordingStepsThroughTheLevelsFontsAndBackAndScalesThem) {
  CopyBundledData();
  levelSwitch = "-input=Data/Recordings/fonts.rec -play -level";
  BootWithLevel("FontTest");
  Frames(2);
  const std::string scene = Line(FontGenerator::kSceneName);
  ASSERT_NE(scene.find("FontGenerator"), std::string::npos) << engine::ui::DumpUI();
  EXPECT_NE(scene.find("visible=1"), std::string::npos) << scene;
  EXPECT_NE(scene.find("focus=1"), std::string::npos) << "the keys come to it: " << scene;
  EXPECT_EQ(State(), "font=0 id=MSSansSerif8 scale=1.00") << "the first font at once";
  EXPECT_NE(Line("CharacterSet").find(std::string("text=\"") + FontGenerator::GetCharacterSet() + "\""),
            std::string::npos)
      << Line("CharacterSet");
  EXPECT_NE(Line("Background").find("texture=\"black\""), std::string::npos) << Line("Background");

  const char* const steps[] = {
      "font=1 id=Good Times 12 scale=1.00", "font=2 id=Tahoma 16 scale=1.00", "font=0 id=MSSansSerif8 scale=1.00",
      "font=2 id=Tahoma 16 scale=1.00",     "font=2 id=Tahoma 16 scale=1.01", "font=2 id=Tahoma 16 scale=1.02",
  };
  for (const char* step : steps) EXPECT_EQ(NextState(400), step);
  for (int i = 0; i < 90 && Line("Background").find("\"red\"") == std::string::npos; ++i) Frames(1);
  EXPECT_NE(Line("Background").find("texture=\"red\""), std::string::npos) << Line("Background");
  EXPECT_EQ(NextState(), "font=2 id=Tahoma 16 scale=1.28") << "the 1024 x 768 mode's scale";
  EXPECT_NE(Line(FontGenerator::kSceneName).find("size=(1024.0,768.0)"), std::string::npos)
      << "resized to the new screen: " << Line(FontGenerator::kSceneName);
}

TEST_F(FontTestGameTest, WithoutItsTextTheSceneHasScaleOneAndSetsNoFont) {
  CopyBundledData();
  BootWithLevel("FontTest");
  auto* bare = dynamic_cast<FontGenerator*>(
      engine::ObjectManager().CreateObject(engine::rtti::FindClassByName("FontGenerator"), "Bare"));
  ASSERT_NE(bare, nullptr);
  EXPECT_EQ(bare->GetTextChild(), nullptr);
  EXPECT_FLOAT_EQ(bare->GetFontScale(), 1.0f);
  EXPECT_FALSE(bare->SetFont("Tahoma 16"));
  bare->ScaleUp();
  EXPECT_FLOAT_EQ(bare->GetFontScale(), 1.0f);
  // Still it steps through the fonts of the level it stands in.
  bare->SetLevel(engine::world::RunningLevel());
  bare->PrevFont();
  EXPECT_EQ(bare->GetFontIndex(), 2) << "before the first font comes the last";
  EXPECT_EQ(bare->GetCurrentFontId(), "Tahoma 16");
  bare->NextFont();
  EXPECT_EQ(bare->GetFontIndex(), 0);
  engine::ObjectManager().DeleteObject(bare);
}

}  // namespace
}  // namespace font_test
