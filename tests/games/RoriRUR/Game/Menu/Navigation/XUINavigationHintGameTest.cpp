// The console's pad hint bar on the booted race game: on a console platform
// the menu registers it with the common pack and it loads from the game's
// data, and its hints
// are set up, pressed and released through the frame as the UI snapshot
// shows them; on a PC there is no bar.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/Game/GameWithMenu.h"
#include "games/RoriRUR/Game/Menu/Modules/MainMenuModule.h"
#include "games/RoriRUR/Game/Menu/Navigation/XUINavigationHint.h"
#include "platform/engine/media/sound_layer.h"
#include "platform/engine/services/tools.h"
#include "platform/engine/ui/ui_snapshot.h"
#include "platform/filesystem/crash_log.h"
#include "race/Menus/KelvoMenu.h"
#include "tests/games/RoriRUR/Game/Menu/MenuGameFixture.h"
#include "tests/ui/Menus/FrameworkMainMenuLayout.h"

namespace navigation_hint_test {
namespace {

constexpr int kPadA = 0xF00, kPadB = 0xF01, kPadX = 0xF02, kPadY = 0xF03, kLeftShoulder = 0xF04;
constexpr int kPadUp = 0xF0A, kPadDown = 0xF0B, kLeftStickUp = 0xF14, kRightStickUp = 0xF18, kRightStickDown = 0xF19;
constexpr const char* kLayout = "Data/menu/scr/XUINavigationHint.xui";

class XUINavigationHintGameTest : public menu_test::MenuGameFixture {
 protected:
  void TearDown() override {
    MenuGameFixture::TearDown();
    engine::Tools().SetPlatformQueries(false, false, false);
  }

  // The game on the bundled data, up to its main menu.
  KelvoMenu* BootToMenu(bool console) {
    // The framework's main menu, on the layout its buttons are named in.
    WriteDataFile("Data/menu/scr/MenuMain.xui", kFrameworkMainMenuLayout);
    CopyBundledData();
    if (patchLayout) patchLayout();
    engine::Tools().SetPlatformQueries(console, false, false);
    if (!StartGame("-nologos")) return nullptr;
    return StepUntilMenuRuns();
  }
  // The registered bar, loaded from its layout on first request.
  static XUINavigationHint* Bar() {
    const int id = g_MainMenuScreenIds.naviHint;
    return Menu() && id >= 0 ? dynamic_cast<XUINavigationHint*>(Menu()->GetUIScreen(id, true)) : nullptr;
  }
  static std::string Caption(XUINavigationHint* bar, int id) {
    XUISingleNaviHint* hint = bar->GetHint(id);
    return hint ? hint->GetCaption() : "<no hint>";
  }
  // The snapshot line of the named element, and the line of its caption below it.
  static std::string DumpLine(const std::string& dump, const std::string& name, int below = 0) {
    std::istringstream lines(dump);
    std::string line;
    int left = -1;
    while (std::getline(lines, line)) {
      if (left < 0 && line.find("\"" + name + "\"") != std::string::npos) left = below;
      if (left == 0) return line;
      if (left > 0) --left;
    }
    return "";
  }
  static bool BarListed(const std::string& dump) {
    return dump.find("XUINavigationHint.xui") != std::string::npos;
  }
  static int KeySoundsOf(const IGSObject* bar) {
    int count = 0;
    for (int handle : engine::Sound().GetPlayingHandles()) {
      const CSoundLayer::Start* start = engine::Sound().GetStart(handle);
      if (start && start->objectId == bar->GetID() && start->name == "data/sounds/click") ++count;
    }
    return count;
  }

  std::function<void()> patchLayout;
};

TEST_F(XUINavigationHintGameTest, OnAConsoleTheMenuLoadsTheBarAndItsHintsShowThroughTheFrame) {
  ASSERT_NE(BootToMenu(true), nullptr);
  XUINavigationHint* bar = Bar();
  ASSERT_NE(bar, nullptr) << "the bar is registered on a console and loads from the game's data";
  ASSERT_EQ(bar->m_aHints.size(), 29u) << "26 layout hints, then the three custom ones";
  ASSERT_EQ(bar->m_aCustomHints.size(), 3u);
  EXPECT_STREQ(bar->GetHint(0)->GetName(), "Hint_30");
  EXPECT_STREQ(bar->GetHint(9)->GetName(), "Hint_24");
  EXPECT_STREQ(bar->GetHint(10)->GetName(), "Hint_00");
  EXPECT_STREQ(bar->GetHint(25)->GetName(), "Hint_17");
  EXPECT_EQ(bar->GetHint(256), bar->GetHint(26));
  EXPECT_EQ(bar->GetHint(259), nullptr);
  EXPECT_FALSE(bar->IsVisible()) << "no hint, no bar";
  EXPECT_NE(bar->m_pBackground, nullptr);
  EXPECT_NE(bar->m_pBackgroundIngame, nullptr);

  EXPECT_EQ(bar->SetSimpleHint(kPadA, "", 0), 0);
  EXPECT_EQ(Caption(bar, 0), "&[Button_Select]& &X_NaviHint_Select&");
  EXPECT_EQ(bar->SetSimpleHint(kPadA, "", 15), 15);
  EXPECT_EQ(Caption(bar, 15), "&X_NaviHint_Select& &[Button_Select]&") << "the right-hand slots read text first";
  EXPECT_FALSE(bar->IsVisible()) << "the bar follows its hints at the end of the frame";
  Frames(1);
  std::string dump = engine::ui::DumpUI();
  ASSERT_TRUE(bar->IsVisible());
  EXPECT_TRUE(BarListed(dump)) << dump;
  EXPECT_NE(DumpLine(dump, "Hint_30").find("visible=1"), std::string::npos) << dump;
  EXPECT_NE(DumpLine(dump, "Hint_30").find("opacity=1.000"), std::string::npos);
  // The menu module names the platform's confirm button; the texts come from the game's table.
  EXPECT_NE(DumpLine(dump, "Hint_30", 1).find("text=\"&[A]& Select\""), std::string::npos) << dump;
  EXPECT_NE(DumpLine(dump, "Hint_05", 1).find("text=\"Select &[A]&\""), std::string::npos) << dump;
  EXPECT_NE(DumpLine(dump, "Hint_31").find("visible=0"), std::string::npos);
  EXPECT_NE(DumpLine(dump, "I_Background").find("visible=1"), std::string::npos);
  EXPECT_NE(DumpLine(dump, "I_BackgroundIngame").find("visible=0"), std::string::npos);

  // With input off every hint dims and no key is taken.
  bar->SetInputEnabled(false);
  for (XUISingleNaviHint* hint : bar->m_aHints) EXPECT_FLOAT_EQ(hint->GetOpacity(), 0.3f) << hint->GetName();
  EXPECT_FALSE(bar->OnKey(kPadA));
  EXPECT_FALSE(bar->IsKeyPressedSoundPending());
  Frames(1);
  EXPECT_NE(DumpLine(engine::ui::DumpUI(), "Hint_30").find("opacity=0.300"), std::string::npos);
  bar->SetInputEnabled(true);
  EXPECT_FLOAT_EQ(bar->GetHint(0)->GetOpacity(), 1.0f);
  EXPECT_FLOAT_EQ(bar->GetHint(1)->GetOpacity(), 0.3f) << "a free slot stays dim";

  // Two hints on one key: the first in list order answers; the key's sound
  // plays at the end of the frame.
  EXPECT_EQ(bar->FindHintByKey(kPadA), 0);
  bar->CancelKeyPressedSound();
  EXPECT_EQ(bar->FindHintByKey(kPadY), ENaviHint::None);
  EXPECT_FALSE(bar->OnKey(kPadA)) << "the bar's own hook takes no action";
  EXPECT_TRUE(bar->IsKeyPressedSoundPending());
  const int soundsBefore = KeySoundsOf(bar);
  Frames(1);
  EXPECT_FALSE(bar->IsKeyPressedSoundPending());
  EXPECT_GE(KeySoundsOf(bar), soundsBefore + 1);
  // A deactivated hint no longer carries its key; the next one does.
  bar->DeactivateHint(0);
  EXPECT_EQ(bar->FindHintByKey(kPadA), 15);
  bar->ActivateHint(0);

  // A click on a hint takes no focus, selects nothing and sends no message.
  XUISingleNaviHint* first = bar->GetHint(0);
  first->OnClickLB(1.0f, 1.0f);
  EXPECT_FALSE(first->IsFocus());
  EXPECT_FALSE(first->IsSelected());
  EXPECT_EQ(bar->GetFocusElement(), nullptr);

  // Releasing the last visible hint hides the bar and its background at the frame's end.
  bar->ReleaseHint(0);
  Frames(1);
  EXPECT_TRUE(bar->IsVisible()) << "slot 15 still shows";
  bar->ReleaseHint(15);
  EXPECT_TRUE(bar->IsVisible());
  Frames(1);
  dump = engine::ui::DumpUI();
  EXPECT_FALSE(bar->IsVisible());
  EXPECT_FALSE(bar->m_pBackground->IsVisible());
  EXPECT_NE(dump.find("XUINavigationHint.xui"), std::string::npos) << "listed as a loaded hidden screen";
  EXPECT_EQ(DumpLine(dump, "Hint_30"), "") << "no element lines of a hidden screen";

  // Shown again on request only while a hint is visible.
  bar->SetSimpleHint(kPadB, "", 3);
  bar->SetBarShown(false);
  Frames(1);
  EXPECT_FALSE(bar->IsVisible());
  bar->SetBarShown(true);
  EXPECT_TRUE(bar->IsVisible());

  // Shown by its level, the bar never takes the focus from the menu below it.
  Menu()->ShowUIScreen(g_MainMenuScreenIds.naviHint, nullptr);
  Frames(30);
  dump = engine::ui::DumpUI();
  EXPECT_EQ(bar->GetFocusElement(), nullptr);
  EXPECT_NE(dump.find("focus \"MenuMain/ID_BUTTONS/B_Singleplayer\""), std::string::npos) << dump;
  for (XUISingleNaviHint* hint : bar->m_aHints) EXPECT_FALSE(hint->IsFocus()) << hint->GetName();
}

TEST_F(XUINavigationHintGameTest, RequestsAndCustomHintsFindTheirSlotsAndASlotInUseIsRefused) {
  ASSERT_NE(BootToMenu(true), nullptr);
  XUINavigationHint* bar = Bar();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->SetHint(kPadB, -1, "", ENaviHint::StandardPlace, "", "", true), 16);
  EXPECT_EQ(Caption(bar, 16), "&X_NaviHint_Back& &[Button_Cancel]&");
  EXPECT_EQ(bar->SetHint(kPadX, -1, "Map", ENaviHint::StandardPlace, "", "", true), 10);
  EXPECT_EQ(bar->SetHint(kPadY, -1, "Info", ENaviHint::StandardPlace, "", "", true), 11);
  EXPECT_EQ(bar->SetHint(kPadA, -1, "", ENaviHint::SelectPlace, "", "", true), 15);
  EXPECT_EQ(bar->SetHint(kPadB, -1, "", ENaviHint::BackPlace, "", "", true), ENaviHint::None) << "16 is in use";
  EXPECT_EQ(Caption(bar, 16), "&X_NaviHint_Back& &[Button_Cancel]&") << "and stays as it was";
  // Another key keeps 27, the second custom hint's place in the list.
  EXPECT_EQ(bar->SetHint(kLeftShoulder, -1, "Zoom", ENaviHint::StandardPlace, "", "", true), 27);
  EXPECT_TRUE(bar->GetHint(257)->IsInUse());

  EXPECT_EQ(bar->SetHint(kPadUp, -1, "a", ENaviHint::FirstCustom, "", "", true), 256);
  EXPECT_EQ(bar->SetHint(kPadUp, -1, "b", ENaviHint::FirstCustom, "", "", true), 258);
  EXPECT_EQ(bar->SetHint(kPadUp, -1, "c", ENaviHint::FirstCustom, "", "", true), ENaviHint::None);
  bar->ReleaseHint(257);
  EXPECT_EQ(bar->SetHint(kPadUp, -1, "d", ENaviHint::FirstCustom, "", "", true), 257);
  EXPECT_EQ(bar->SetHint(kPadA, -1, "", 40, "", "", true), ENaviHint::None) << "no such slot";

  // ClearHints frees every slot and forgets the callers' value.
  bar->SetContextValue(5);
  bar->ClearHints();
  EXPECT_EQ(bar->GetContextValue(), 0);
  for (XUISingleNaviHint* hint : bar->m_aHints) EXPECT_FALSE(hint->IsInUse()) << hint->GetName();
  EXPECT_EQ(bar->SetSimpleHint(kPadA, "", 256), 256);
}

TEST_F(XUINavigationHintGameTest, CaptionsCombineKeysSwapSidesAndFollowPartialKeys) {
  ASSERT_NE(BootToMenu(true), nullptr);
  XUINavigationHint* bar = Bar();
  ASSERT_NE(bar, nullptr);
  struct Case {
    int first, second, id;
    bool combine;
    const char* caption;
  };
  for (const Case& c : {Case{kPadUp, kPadDown, 0, true, "&[ArrowUpDown]& Move"},
                        {kPadA, kPadX, 1, true, "&[Button_Select]& &[X]& Move"},
                        {kLeftStickUp, -1, 2, true, "&UP& Move"},
                        {kPadA, kPadX, 3, false, "&[Button_Select]& Move &[X]&"},
                        {kPadA, kPadX, 14, false, "&[X]& Move &[Button_Select]&"},
                        {-1, kPadB, 4, true, "&[Button_Cancel]& Move"},
                        {kPadY, -1, 17, true, "  &[Y]& Move"},
                        {kPadY, -1, 24, true, "Move &[Y]&  "}}) {
    EXPECT_EQ(bar->SetHint(c.first, c.second, "Move", c.id, "", "", c.combine), c.id);
    EXPECT_EQ(Caption(bar, c.id), c.caption) << c.id;
  }
  // A second key that is not drawn leaves the first alone.
  bar->SetHintShowSecondKey(1, false);
  EXPECT_EQ(Caption(bar, 1), "&[Button_Select]& Move");
  // Partial keys: the text of the key that counts.
  ASSERT_EQ(bar->SetHint(kRightStickUp, kRightStickDown, "Both", 5, "Up only", "Down only", true), 5);
  bar->SetHintKeyAvailability(5, true, true, false);
  EXPECT_EQ(Caption(bar, 5), "&UP& Up only");
  EXPECT_FALSE(bar->HintHasSecondKey(5));
  bar->SetHintKeyAvailability(5, true, false, true);
  EXPECT_EQ(Caption(bar, 5), "&DOWN& Down only");
  EXPECT_EQ(bar->FindHintByKey(kRightStickUp), ENaviHint::None) << "a key that does not count is not the hint's";
  EXPECT_EQ(bar->FindHintByKey(kRightStickDown), 5);
  bar->SetHintKeyAvailability(5, true, false, false);
  EXPECT_FALSE(bar->GetHint(5)->IsVisible()) << "a hint without a key that counts does not show";
  bar->SetHintText(2, "Look");
  EXPECT_EQ(Caption(bar, 2), "&UP& Look");
  bar->SetHintFirstKey(2, kPadB);
  EXPECT_EQ(Caption(bar, 2), "&[Button_Cancel]& Look");
  EXPECT_EQ(bar->GetHintFirstKey(2), kPadB);
  EXPECT_EQ(bar->GetHintFirstKey(99), -1);

  // An inactive hint dims, or hides when it should not stay visible.
  bar->DeactivateHint(2);
  EXPECT_TRUE(bar->GetHint(2)->IsVisible());
  EXPECT_FLOAT_EQ(bar->GetHint(2)->GetOpacity(), 0.3f);
  bar->SetHintVisibleWhenInactive(2, false);
  EXPECT_FALSE(bar->GetHint(2)->IsVisible());
}

TEST_F(XUINavigationHintGameTest, OnAPersonalComputerTheMenuHasNoBar) {
  ASSERT_NE(BootToMenu(false), nullptr);
  EXPECT_EQ(g_MainMenuScreenIds.naviHint, -1);
  EXPECT_FALSE(BarListed(engine::ui::DumpUI()));
}

TEST_F(XUINavigationHintGameTest, ALayoutShortOfAHintSaysSoOnceAndWorksWithTheHintsItHas) {
  patchLayout = [this] {
    const std::filesystem::path path = dir_ / "data" / kLayout;
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    std::string layout = text.str();
    const size_t from = layout.find("element(\"XUISingleNaviHint\", \"Hint_33\")");
    ASSERT_NE(from, std::string::npos);
    const size_t to = layout.find("element(\"XUISingleNaviHint\"", from + 1);
    layout.erase(from, to - from);
    std::ofstream(path, std::ios::trunc) << layout;
  };
  fs::crashlog::Capture log;
  ASSERT_NE(BootToMenu(true), nullptr);
  XUINavigationHint* bar = Bar();
  ASSERT_NE(bar, nullptr);
  const std::vector<std::string> lines = log.lines();
  EXPECT_EQ(std::count(lines.begin(), lines.end(),
                       "XUINavigationHint::OnInit XNaviHint Xui-Objects not the same like enum ENaviHint number !!!"),
            1);
  ASSERT_EQ(bar->m_aHints.size(), 28u);
  EXPECT_STREQ(bar->GetHint(3)->GetName(), "Hint_34") << "the ids close up";
  EXPECT_EQ(bar->SetSimpleHint(kPadA, "", 3), 3);
  EXPECT_EQ(bar->SetSimpleHint(kPadB, "", 256), 256);
  EXPECT_EQ(bar->GetHint(256), bar->GetHint(25));
  Frames(1);
  EXPECT_NE(DumpLine(engine::ui::DumpUI(), "Hint_34", 1).find("text=\"&[A]& Select\""), std::string::npos);
}

}  // namespace
}  // namespace navigation_hint_test
