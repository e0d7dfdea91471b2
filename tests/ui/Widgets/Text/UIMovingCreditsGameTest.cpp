// The rolling credits on the booted Oval: built from a credits script on a
// scene of the level's screen package and rolled by the game's frames.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "games/RoriRUR/Game/Levels/Level.h"
#include "platform/engine/core/frame_loop.h"
#include "platform/engine/media/game_requests.h"
#include "tests/ui/Widgets/WidgetGameFixture.h"
#include "ui/Screens/UIScreenPackage.h"
#include "ui/Widgets/Text/UIMovingCredits.h"

namespace widget_test {
namespace {

// The credits script's keywords, as the sample script declares them.
const char* const kDeclarations =
    "!DefaultFont(s)\n!DefaultFontRes(i, s)\n!DefaultHeaderFontColor(f, f, f)\n!DefaultSpace(f)\n!Speed(f)\n"
    "!LineTextExplicit(s)\n!LineSpace(f)\n!Font(s)\n!Italic()\n!NormalCase()\n!Align(i)\n!Color(f, f, f)\n";

class UIMovingCreditsGameTest : public WidgetGameFixture {
 protected:
  // The credits of the script at `path` on the module's level, built for
  // the layout; null when the game did not stand.
  UIMovingCredits* Roll(const char* path, int layout) {
    if (!Module()) return nullptr;
    auto* credits =
        dynamic_cast<UIMovingCredits*>(Module()->CreateObject(&UIMovingCredits::s_RTTI, false, "Credits"));
    if (credits) credits->Create(path, Module(), layout);
    return credits;
  }
  // Boots the Oval with a credits script of the test's own.
  UIMovingCredits* RollOwn(const std::string& script, int layout) {
    ownScript = script;
    if (!Boot("")) return nullptr;
    WriteDataFile("Data/menu/scr/TestCredits.scr", kDeclarations + ownScript);
    return Roll("data/menu/scr/TestCredits.scr", layout);
  }
  static IUIText* Text(const UIMovingCredits* credits, size_t line) {
    return line < credits->GetLines().size() ? dynamic_cast<IUIText*>(credits->GetLines()[line].element) : nullptr;
  }
  std::string ownScript;
};

TEST_F(UIMovingCreditsGameTest, TheSampleCreditsRollOnTheLevelsScreenPackageAndStartAgainAtTheirEnd) {
  ASSERT_NE(Boot(""), nullptr);
  UIMovingCredits* credits = Roll("data/menu/scr/Credits_PC.scr", 1);
  ASSERT_NE(credits, nullptr);
  IUIScreen* package = GetUIScreenPackage(dynamic_cast<Level*>(Module()));
  ASSERT_NE(dynamic_cast<UIScreenPackage*>(package), nullptr);
  IUIElement* scene = credits->GetParentElement();
  ASSERT_NE(scene, nullptr);
  EXPECT_EQ(scene->GetParent(), package);
  // The scene showed itself as the lines were built, and so the package.
  EXPECT_TRUE(scene->IsVisible());
  EXPECT_TRUE(package->IsVisible());
  const auto& lines = credits->GetLines();
  ASSERT_GE(lines.size(), 10u);
  EXPECT_EQ(dynamic_cast<IUIImage*>(lines[0].element)->GetTexture(), std::string("game_logo"));
  EXPECT_FLOAT_EQ(lines[0].startY, 720.0f);
  EXPECT_EQ(Text(credits, 1)->GetShownText(), L"ZEPHYRIX");
  EXPECT_EQ(Text(credits, 3)->GetShownText(), L"The Zephyrix team");
  for (const auto& line : lines) EXPECT_FALSE(line.element->IsVisible());
  EXPECT_FLOAT_EQ(credits->GetSpeed(), 60.0f);

  // 60 px a second: one second in, the logo has risen 60 px.
  credits->Start();
  Frames(60);
  EXPECT_TRUE(lines[0].element->IsVisible());
  EXPECT_NEAR(lines[0].element->GetScreenY(), 660.0f, 0.5f);
  EXPECT_FALSE(lines.back().element->IsVisible());

  // Once the last line is 50 px above the top, the roll starts again.
  const float distance = lines.back().startY + 50.0f;
  const int frames = static_cast<int>(distance / 60.0f * 60.0f) + 2;
  bool restarted = false;
  float previous = lines[0].element->GetScreenY();
  for (int i = 0; i < frames + 60 && !restarted; ++i) {
    Frames(1);
    restarted = lines[0].element->IsVisible() && lines[0].element->GetScreenY() > previous;
    previous = lines[0].element->GetScreenY();
  }
  EXPECT_TRUE(restarted);
  EXPECT_TRUE(credits->IsRunning());

  credits->Stop();
  EXPECT_FALSE(credits->IsRunning());
  EXPECT_TRUE(credits->GetLines().empty());
  EXPECT_TRUE(scene->GetChildren().empty());
}

TEST_F(UIMovingCreditsGameTest, TheColumnAndLineWidthFollowTheLayoutAndTheScreen) {
  engine::SetScreenSizeDirect(1024, 768);
  UIMovingCredits* centred = RollOwn("LineTextExplicit(\"a\")\n", 1);
  ASSERT_NE(centred, nullptr);
  EXPECT_EQ(centred->GetColumnX(), 512);
  EXPECT_NEAR(centred->GetLineWidth(), 870.4f, 1e-3f);
  ASSERT_EQ(centred->GetLines().size(), 1u);
  EXPECT_NEAR(centred->GetLines()[0].x, 512.0f - 435.2f, 1e-3f);
  EXPECT_FLOAT_EQ(centred->GetLines()[0].startY, 768.0f);
  UIMovingCredits* third = Roll("data/menu/scr/TestCredits.scr", 0);
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(third->GetColumnX(), 341);
  EXPECT_NEAR(third->GetLineWidth(), 2.0f * (341.0f - 76.8f), 1e-3f);
}

TEST_F(UIMovingCreditsGameTest, TheFontOfTheScreenWidthServesAndNestedKeywordsStyleTheLine) {
  const std::string script =
      "DefaultFont(\"plain\")\nDefaultFontRes(1024, \"small\")\nDefaultFontRes(1280, \"large\")\n"
      "DefaultHeaderFontColor(1.0, 0.5, 0.25)\nDefaultSpace(4)\n"
      "LineTextExplicit(\"left\") {\n Align(0)\n}\nLineTextExplicit(\"centre\") {\n Align(1)\n NormalCase()\n}\n"
      "LineTextExplicit(\"right\") {\n Align(2)\n Italic()\n}\nLineSpace(30)\n"
      "LineTextExplicit(\"coloured\") {\n Font(\"header\")\n Color(0.0, 1.0, 0.0)\n}\n"
      "LineTextExplicit(\"plain\")\n";
  struct Case {
    int width, height;
    const char* font;
  };
  for (const Case& c : {Case{1024, 768, "small"}, Case{1280, 720, "large"}, Case{800, 600, "plain"}}) {
    SCOPED_TRACE(c.width);
    engine::SetScreenSizeDirect(c.width, c.height);
    UIMovingCredits* credits = RollOwn(script, 1);
    ASSERT_NE(credits, nullptr);
    ASSERT_EQ(credits->GetLines().size(), 5u);
    EXPECT_EQ(std::string(Text(credits, 0)->GetFont()), c.font);
    EXPECT_EQ(std::string(Text(credits, 3)->GetFont()), "header");
    TearDown();
    SetUp();
  }
  UIMovingCredits* credits = RollOwn(script, 1);
  ASSERT_NE(credits, nullptr);
  const vec4 header(1.0f, 0.5f, 0.25f, 1.0f);
  const vec4 white(1.0f, 1.0f, 1.0f, 1.0f);
  IUIText* left = Text(credits, 0);
  IUIText* centre = Text(credits, 1);
  IUIText* right = Text(credits, 2);
  IUIText* coloured = Text(credits, 3);
  IUIText* plain = Text(credits, 4);
  EXPECT_EQ(left->GetTextPosFlags(), 16);
  EXPECT_EQ(centre->GetTextPosFlags(), 32);
  EXPECT_EQ(right->GetTextPosFlags(), 64);
  EXPECT_EQ(plain->GetTextPosFlags(), 32);
  for (IUIText* text : {left, centre, right}) EXPECT_EQ(text->GetTextColor(), header);
  EXPECT_EQ(coloured->GetTextColor(), vec4(0.0f, 1.0f, 0.0f, 1.0f));
  EXPECT_EQ(plain->GetTextColor(), white);
  EXPECT_EQ(left->GetShownText(), L"LEFT");
  EXPECT_EQ(centre->GetShownText(), L"centre");
  EXPECT_TRUE(right->IsItalic());
  EXPECT_FLOAT_EQ(right->GetItalicSlope(), 1.0f);
  EXPECT_FALSE(plain->IsItalic());
  for (IUIText* text : {left, plain}) {
    EXPECT_TRUE(text->HasOutline());
    EXPECT_TRUE(text->IsMultiline());
    EXPECT_FALSE(text->GetRoundPosition());
  }
  // Each line 16 px high and 4 px apart; the line space moves the next one down.
  const auto& lines = credits->GetLines();
  EXPECT_FLOAT_EQ(lines[1].startY - lines[0].startY, 20.0f);
  EXPECT_FLOAT_EQ(lines[3].startY - lines[2].startY, 50.0f);
}

TEST_F(UIMovingCreditsGameTest, LinesFadeInAtTheBottomAndOutAtTheTop) {
  // At 1280 x 720 the margin is 54 px and the band 90 px.
  UIMovingCredits* credits = RollOwn("Speed(100)\nLineTextExplicit(\"a\")\n", 1);
  ASSERT_NE(credits, nullptr);
  engine::FrameLoop().SetStep(0.01);
  credits->Start();
  IUIElement* line = credits->GetLines()[0].element;
  const float height = credits->GetLines()[0].height;
  ASSERT_GT(height, 0.0f);
  struct Stop {
    int frames;  // of 0.01 s, each 1 px
    float opacity;
  };
  // y 620: the bottom is past 720 - 144, so it fades by how far past.
  // y 400: whole. y 100: the top 100 is within 144, so (100 - 54) / 90.
  // y 40: gone, though still on the screen.
  const float entering = (720.0f - 54.0f - (620.0f + height)) / 90.0f;
  for (const Stop& stop : {Stop{100, entering}, Stop{220, 1.0f}, Stop{300, 46.0f / 90.0f}, Stop{60, 0.0f}}) {
    Frames(stop.frames);
    SCOPED_TRACE(line->GetScreenY());
    EXPECT_NEAR(line->GetOpacity(), stop.opacity, 2e-3f);
  }
  EXPECT_NEAR(line->GetScreenY(), 40.0f, 0.5f);
}

TEST_F(UIMovingCreditsGameTest, AScriptThatDoesNotLoadBuildsNothing) {
  ASSERT_NE(Boot(""), nullptr);
  UIMovingCredits* credits = Roll("data/menu/scr/NoSuchCredits.scr", 1);
  ASSERT_NE(credits, nullptr);
  EXPECT_TRUE(credits->GetLines().empty());
  credits->Start();
  Frames(5);
  EXPECT_TRUE(credits->GetParentElement()->GetChildren().empty());
}

}  // namespace
}  // namespace widget_test
