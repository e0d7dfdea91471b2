// The race's menu background on the booted game: the film for the display's
// shape (named by "MenuBackgroundFilms.scr", its still when it cannot play),
// the display modes, the fit of the pictures for each scale mode, the drift
// of the still's mask, the logo and the lines by the display, and the frame
// decoration the menus and the pause menu play.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/engine/media/game_requests.h"
#include "platform/engine/media/sound_layer.h"
#include "platform/engine/ui/ui_element.h"
#include "platform/engine/ui/ui_movie_window.h"
#include "platform/engine/ui/ui_snapshot.h"
#include "race/Menus/MenuBackgroundOverlay.h"
#include "tests/race/Menus/FrontEnd/FrontEndFixture.h"

namespace kelvo_menu_background_test {
namespace {

using namespace front_end_test;

// Fixture for the tests below. Its helpers are static and read the live background through
// Background(), so a test has to boot to the main menu before it calls Element() or FrameOf().
class KelvoMenuBackgroundGameTest : public FrontEndFixture {
 protected:
  // Puts 1280 x 720 back before the base class tears down: the logo test ends on 1366 x 768, while
  // the film and scale tests count on 1280 x 720 without setting it.
  void TearDown() override {
    SetDisplay(1280, 720);
    FrontEndFixture::TearDown();
  }
  static void SetDisplay(int width, int height) {
    engine::SetScreenSizeDirect(width, height);
  }
  static IUIElement* Element(const char* name) { return Background()->FindElement(name, true); }
  // The latest named frame at or before the element's time: where it was sent.
  static std::string FrameOf(const char* name) {
    // Gives an empty string when the element is missing or its time lies before its first named
    // frame, so a comparison with a frame name then fails instead of crashing.
    IUIElement* element = Element(name);
    std::string last;
    if (!element) return last;
    for (const auto& frame : element->GetNamedFrames()) {
      // Stopping here relies on the frames being listed by rising time. A frame exactly at the
      // current time still counts: with frames at 0 and 30 and the time at 30, the second one is
      // returned.
      if (frame.time > element->GetAnimationTime()) break;
      if (const char* named = element->GetNFNameById(frame.id)) last = named;
    }
    return last;
  }
};

TEST_F(KelvoMenuBackgroundGameTest, TheFilmFollowsTheDisplaysShapeAndAFilmThatCannotPlayLeavesItsStill) {
  KelvoMainMenu* menu = BootToMainMenu();
  ASSERT_NE(menu, nullptr);
  KelvoMenuBackground* background = Background();
  ASSERT_NE(background, nullptr);
  // The bundled film script names both films.
  EXPECT_EQ(background->GetFilmWide(), "Data/menu/movies/menu_1280x720");
  struct Case {
    int width, height;
    bool wide;
  };
  // Pins the border between the two films at a ratio of 1.5. 1080 / 720 is exactly 1.5 and still
  // takes the 4:3 film; one pixel more, 1081 x 720, takes the wide one.
  for (const Case& c : {Case{1280, 720, true}, Case{1024, 768, false}, Case{1080, 720, false}, Case{1081, 720, true}}) {
    EXPECT_EQ(background->FilmForDisplay(c.width, c.height),
              (c.wide ? background->GetFilmWide() : background->GetFilm43()) + ".wmv")
        << c.width << "x" << c.height;
  }
  background->ChangeBackground(KelvoMenuBackground::kModeFilm, false);
  Frames(2);
  EXPECT_EQ(background->GetFilm(), "Data/menu/movies/menu_1280x720.wmv");
  EXPECT_TRUE(background->IsFilmPlaying());
  EXPECT_TRUE(background->GetFilmWindow()->IsVisible());
}

TEST_F(KelvoMenuBackgroundGameTest, AFilmScriptWithoutFilmsPlaysNoneAndShowsTheStillOfTheName) {
  // Both files are written before the boot, because the names are checked right after it without a
  // reload. Only the still is supplied for "menu_wide", no film, and the "old" pair comes first so
  // that it has to lose.
  WriteDataFile("MenuBackgroundFilms.scr", "!Film(s, s)\nFilm(\"old_43\", \"old_wide\")\nFilm(\"menu_43\", \"menu_wide\")\n");
  WriteDataFile("menu_wide.dds", "still");
  ASSERT_NE(BootToMainMenu(), nullptr);
  KelvoMenuBackground* background = Background();
  EXPECT_EQ(background->GetFilm43(), "menu_43") << "the last Film line counts";
  // Stops whatever the boot started, so that IsFilmPlaying() below answers for this request alone.
  background->StopFilm();
  background->ChangeBackground(KelvoMenuBackground::kModeFilm, false);
  Frames(2);
  EXPECT_FALSE(background->IsFilmPlaying());
  EXPECT_EQ(background->GetStill(), "menu_wide");
  EXPECT_STREQ(background->GetFilmWindow()->GetTexture(), "menu_wide");
}

TEST_F(KelvoMenuBackgroundGameTest, DisplayModesShowTheirPicturesAndTheSameModeAgainChangesNothing) {
  ASSERT_NE(BootToMainMenu(), nullptr);
  KelvoMenuBackground* background = Background();
  struct Case {
    int mode;
    bool film, base, mask, darkMask, screenshot, filmBack;
  };
  // The rows run on one background without a reset, so each also checks that the row before was
  // undone: mode 1 shows the film and mode 2 must hide it again. Mode 4 leaves only the film's
  // back, and mode 7 hides that too.
  const Case cases[] = {{0, false, true, false, false, false, true},  {1, true, false, false, false, false, true},
                        {2, false, false, true, false, true, true},   {3, false, false, false, true, true, true},
                        {4, false, false, false, false, false, true}, {7, false, false, false, false, false, false}};
  for (const Case& c : cases) {
    background->SetDisplayMode(c.mode);
    EXPECT_EQ(background->GetFilmWindow()->IsVisible(), c.film) << c.mode;
    EXPECT_EQ(Element("background_base")->IsVisible(), c.base) << c.mode;
    EXPECT_EQ(Element("background_screenshot_mask")->IsVisible(), c.mask) << c.mode;
    EXPECT_EQ(Element("background_screenshot_dark_mask")->IsVisible(), c.darkMask) << c.mode;
    EXPECT_EQ(Element("background_screenshot")->IsVisible(), c.screenshot) << c.mode;
    EXPECT_EQ(Element("background_film_back")->IsVisible(), c.filmBack) << c.mode;
    EXPECT_FALSE(Element("background_screenshot_mp")->IsVisible()) << c.mode;
  }
  // The current mode again leaves what a caller changed since.
  background->SetDisplayMode(2);
  // Mode 2 hides the base, so it can only stay visible if the second call returns without applying
  // the mode again.
  Element("background_base")->SetVisible(true);
  background->SetDisplayMode(2);
  EXPECT_TRUE(Element("background_base")->IsVisible());
  // The screenshot shows the last drawn frame, as the dump says.
  EXPECT_NE(engine::ui::DumpUI().find("\"background_screenshot\" visible=1"), std::string::npos);
  EXPECT_NE(engine::ui::DumpUI().find("backbuffer=1"), std::string::npos);
}

TEST_F(KelvoMenuBackgroundGameTest, EachScaleModeFitsThePicturesAndFeedsTheirConstant) {
  ASSERT_NE(BootToMainMenu(), nullptr);
  KelvoMenuBackground* background = Background();
  auto* base = dynamic_cast<IUIImage*>(Element("background_base"));
  ASSERT_NE(base, nullptr);
  // p and q are the expected x and z of constant 5; y and w are the same in each listed mode.
  struct Case {
    int mode;
    float p, q;
  };
  // 1280 x 720: a 4:3 reference is 960 wide, 320 pixels short of the display.
  for (const Case& c : {Case{0, 0.05f, 0.0f}, Case{1, 0.4f, 0.0f}, Case{2, 0.5f, 0.0f}, Case{3, 0.75f, 0.0f},
                        Case{4, 0.001f, -10.8f}, Case{9, 0.05f, 0.0f}}) {
    background->SetScaleMode(c.mode);
    const vec4 constant = base->GetConst(5);
    EXPECT_FLOAT_EQ(constant.x, c.p) << c.mode;
    EXPECT_FLOAT_EQ(constant.y, 0.1f) << c.mode;
    EXPECT_FLOAT_EQ(constant.z, c.q) << c.mode;
    EXPECT_FLOAT_EQ(constant.w, 0.0f) << c.mode;
    // Only mode 0 leaves the pictures unfitted. Mode 9 shares mode 0's constant but still gets the
    // 320 pixel offset, so the constant and the fit fall back separately.
    const float offset = c.mode == 0 ? 0.0f : 320.0f;
    EXPECT_FLOAT_EQ(background->GetMaskOffset(), offset) << c.mode;
    EXPECT_FLOAT_EQ(base->GetMaskScaleX(), c.mode == 0 ? 1.0f : 1280.0f / 960.0f) << c.mode;
    // The film window's scale is the inverse of the base picture's: 960 / 1280 = 0.75 against 1280
    // / 960 = 1.333.
    EXPECT_FLOAT_EQ(background->GetFilmWindow()->GetMaskScaleX(), c.mode == 0 ? 1.0f : 960.0f / 1280.0f) << c.mode;
  }
}

TEST_F(KelvoMenuBackgroundGameTest, TheStillsMaskDriftsInSegmentsThatLastNineTenthsOfTheirDistance) {
  ASSERT_NE(BootToMainMenu(), nullptr);
  KelvoMenuBackground* background = Background();
  // Mode 0 has no mask offset and a scale of 1, so the mask's x can be compared directly with the
  // ends of the drift.
  background->SetScaleMode(0);
  auto* base = dynamic_cast<IUIImage*>(Element("background_base"));
  background->SetDisplayMode(KelvoMenuBackground::kModePicture);
  int segments = 0;
  // The start time serves as the segment's identity: when it changes, a new segment has begun.
  double lastStart = background->GetDrift().start;
  for (int frame = 0; frame < 60 * 40 && segments < 3; ++frame) {
    Frames(1);
    const KelvoMenuBackground::Drift& d = background->GetDrift();
    // A move of 3 across and 4 down covers 5 and so lasts 4.5.
    EXPECT_NEAR(d.duration, 0.9f * std::hypot(d.x1 - d.x0, d.y1 - d.y0), 1e-4f);
    EXPECT_GE(d.x1, -10.0f);
    EXPECT_LT(d.x1, 10.0f);
    EXPECT_LT(std::fabs(d.r1), 0.4f + 1e-6f);
    if (d.start != lastStart) {
      ++segments;
      lastStart = d.start;
    }
    // The mask lies on the segment between its two ends.
    const float lo = std::fmin(d.x0, d.x1) - 1e-3f, hi = std::fmax(d.x0, d.x1) + 1e-3f;
    // The ends were sorted first because a segment may run either way; the slack of 0.001 absorbs
    // float rounding.
    EXPECT_GE(base->GetMaskX(), lo);
    EXPECT_LE(base->GetMaskX(), hi);
  }
  // The loop stops early at three new segments; two are enough if the 2400 frames run out first.
  EXPECT_GE(segments, 2) << "the drift goes on, segment after segment";
}

TEST_F(KelvoMenuBackgroundGameTest, TheLogoAndTheLinesFollowTheDisplay) {
  ASSERT_NE(BootToMainMenu(), nullptr);
  struct Case {
    int width, height;
    bool lowRes, lines;
  };
  // 800 wide is the last low resolution width. The lines need more than a nearly wide shape: 1366
  // x 768 is about 1.779 against 1.778 for 1280 x 720, yet they stay hidden.
  for (const Case& c : {Case{800, 600, true, false}, Case{801, 600, false, false}, Case{1280, 720, false, true},
                        Case{1920, 1080, false, true}, Case{1366, 768, false, false}}) {
    SetDisplay(c.width, c.height);
    // Runs after the size is set and with no frame in between, so the call itself must choose the
    // logo and send the lines to their frames.
    KelvoMenuBackground::RunLogoIn();
    EXPECT_EQ(Element("MenuTarskLogo_low_res")->IsVisible(), c.lowRes) << c.width;
    EXPECT_EQ(Element("MenuTarskLogo")->IsVisible(), !c.lowRes) << c.width;
    for (const char* line : {"LineLower1", "LineLower3", "LineUpper2"}) {
      EXPECT_EQ(FrameOf(line), c.lines ? "Idle" : "Hide") << c.width << "x" << c.height << " " << line;
    }
    EXPECT_EQ(FrameOf("BKG_FRAME_TOP"), "FrameTransIn");
    EXPECT_EQ(FrameOf("BKG_HAND"), "Show");
  }
}

TEST_F(KelvoMenuBackgroundGameTest, ThePanelPairPlaysTheNamedPanelAndTheFramesSoundOncePerEntrance) {
  ASSERT_NE(BootToMainMenu(), nullptr);
  // Marks the end of the sound log, so that sounds from the boot are not counted.
  const size_t from = engine::Sound().GetLog().size();
  EnterMenuBackgroundOverlay();
  EXPECT_EQ(FrameOf("BKG_FRAME_TOP_MIRRORED"), "FrameTransIn");
  EXPECT_EQ(FrameOf("BKG_TOP_MIR_NAME"), "FrameTransIn");
  EXPECT_EQ(FrameOf("TopMirNameArrows"), "Show");
  EXPECT_EQ(FrameOf("LineUpper1"), "Hide") << "the panel idles the lower lines only";
  EXPECT_EQ(FrameOf("LineLower1"), "Idle");
  LeaveMenuBackgroundOverlay();
  EXPECT_EQ(FrameOf("BKG_TOP_MIR_NAME"), "FrameTransOut");
  EXPECT_EQ(FrameOf("TopMirNameArrows"), "Hide");
  // The logo's entrance: the bar's crack once, the bottom's splat.
  KelvoMenuBackground::RunLogoIn();
  Frames(30);
  // Counts log entries that contain the name, starting at the mark. The mark precedes the panel's
  // entrance, so each total covers the panel and the logo together.
  auto count = [from](const char* name) {
    int n = 0;
    const auto& log = engine::Sound().GetLog();
    for (size_t i = from; i < log.size(); ++i) n += log[i].find(name) != std::string::npos ? 1 : 0;
    return n;
  };
  EXPECT_EQ(count("zephy_menu_hit_up_down_01.wav"), 1);
  EXPECT_EQ(count("menu_up_01.wav"), 1);
  // The name shown on the panel.
  KelvoMenuBackground::SetScreenName(Background(), "&MenuMain_Options&");
  auto* name = dynamic_cast<IUIText*>(Element("ScreenName"));
  ASSERT_NE(name, nullptr);
  // The text comes back as the key, with its ampersands, not as translated words.
  EXPECT_STREQ(name->GetText(), "&MenuMain_Options&");
  // The logo-out callback is kept; nothing calls it.
  KelvoMenuBackground::RunLogoOut(CRTTIVoidFunctor(Main(), &g_KelvoMainMenuLoadLevelMethod));
  // Gives a pending callback 40 frames in which to fire. That it is still stored and no game
  // module is active shows that it did not.
  Frames(40);
  EXPECT_EQ(KelvoMenuBackground::PendingLogoOutCallback().GetMethod(), &g_KelvoMainMenuLoadLevelMethod);
  EXPECT_EQ(g_BrimelGameState.activeGameModule, nullptr);
}

}  // namespace
}  // namespace kelvo_menu_background_test
