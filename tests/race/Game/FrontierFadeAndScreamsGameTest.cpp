// The Frontier's level script fading the screen as the program runs it: the
// intro's cut-scene fade with the level's name, the fade action's waits
// through the level's fade window and the movie background, the level's one
// scream manager kept through a save, and the waypoint paths it places.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>

#include "games/RoriRUR/Game/AI/Placed/TeamScreamManager.h"
#include "games/RoriRUR/Game/AI/Placed/Waypoint.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Menu/Loading/FadeOutWindow.h"
#include "games/RoriRUR/Game/Menu/Screens/UIGameMovieBackground.h"
#include "games/RoriRUR/Game/Save/SgController.h"
#include "platform/engine/core/rtti.h"
#include "platform/engine/level/level.h"
#include "platform/engine/level/world_dump.h"
#include "platform/engine/save/save_manager.h"
#include "race/Track/Script/RaceFlowScript.h"
#include "tests/race/AI/OvalRaceFixture.h"
#include "tests/race/Track/TrackTestClasses.h"

namespace frontier_test {
namespace {

using track_test::TrackLog;
using track_test::TrackTestAction;

// Boots the Frontier level for each test and observes it through the module's fade window, movie
// background and named objects. The waits are measured by running a fade action and a logging
// action as one chain: the second writes to the shared track log only once the first lets the
// chain go on. Tests that time a fade must first let the intro's own fade pass, since it uses the
// same window. The save test needs the save manager that booting attaches and teardown detaches.
class FrontierFadeAndScreamsGameTest : public ai_test::OvalRaceFixture {
 protected:
  void SetUp() override {
    OvalRaceFixture::SetUp();
    UseTheProgramsGame();
    // The log is shared between tests, so notes left by an earlier one must not be there at the
    // start.
    TrackLog().clear();
  }
  void TearDown() override {
    // Detached before the base teardown, so the controller holds no pointer to the engine's save
    // manager while the fixture is taken down.
    SgController::GetInstance().SetSaveManager(nullptr);
    OvalRaceFixture::TearDown();
  }
  void BootFrontier() {
    CopyBundledData();
    BootWithLevel("Frontier");
    SgController::GetInstance().SetSaveManager(&engine::SaveManager());
  }
  // Looked up afresh at each call, and null when no module runs or the front window is of another
  // class.
  static FadeOutWindow* Window() {
    return Module() ? dynamic_cast<FadeOutWindow*>(Module()->GetFrontFadeWindow()) : nullptr;
  }
  static double Now() { return Module()->GetTime(); }
  // Frames until the intro's fade has come and gone; false when it never came.
  bool PastTheIntroFade() {
    // Invisible is the state both before the fade comes and after it has gone; this flag tells the
    // two apart, so the wait cannot end before the fade has begun.
    bool shown = false;
    for (int frame = 0; frame < 3000; ++frame) {
      FadeOutWindow* window = Window();
      if (!window) return false;
      if (window->GetFadeState() != FadeOutWindow::kInvisible) shown = true;
      if (shown && window->GetFadeState() == FadeOutWindow::kInvisible) return true;
      Frames(1);
    }
    return false;
  }
  // A fade action of the running level followed by a note, run as a chain;
  // answers the seconds until the note.
  template <typename Setup>
  double WaitOfFade(Setup setup) {
    auto* fade = dynamic_cast<act_FadeInOut*>(Module()->CreateObject(&act_FadeInOut::s_RTTI, true, "TestFade"));
    auto* note = dynamic_cast<TrackTestAction*>(Module()->CreateObject(&TrackTestAction::s_RTTI, true, "Continued"));
    if (!fade || !note) return -1.0;
    // The action must hold the chain, or the note would be logged without the fade's wait. The
    // setup runs afterwards and so has the last word on the fields.
    fade->bWait = true;
    setup(*fade);
    ActionList chain;
    chain.push_back(fade);
    chain.push_back(note);
    // Emptied just before the clock is read, because the loop below takes any entry as the sign
    // that the chain has gone on.
    TrackLog().clear();
    const double start = Now();
    RunActionChain(chain);
    for (int frame = 0; frame < 1200 && TrackLog().empty(); ++frame) Frames(1);
    // Minus one stands for no note within 1200 frames, which is twenty seconds at sixty frames a
    // second, so a stuck chain fails the comparison instead of hanging the test.
    return TrackLog().empty() ? -1.0 : Now() - start;
  }
};

TEST_F(FrontierFadeAndScreamsGameTest, TheIntroTurnsBlackWithTheLevelsNameThenClearsOnTheCutsceneFade) {
  BootFrontier();
  auto* black = dynamic_cast<act_FadeInOut*>(Module()->GetObjectByName("IntroBlack"));
  ASSERT_NE(black, nullptr);
  // Comparing record addresses demands this exact class, where the cast above also accepts the
  // base; the numeric id must lead to the same record.
  EXPECT_EQ(black->GetRTTI(), &act_FadeInOutKelvoCutscene::s_RTTI);
  EXPECT_EQ(engine::rtti::FindClassById(0x280f9), &act_FadeInOutKelvoCutscene::s_RTTI);
  bool named = false;
  bool clearing = false;
  for (int frame = 0; frame < 3000; ++frame) {
    FadeOutWindow* window = Window();
    ASSERT_NE(window, nullptr);
    // Full opacity is asked for as well as a visible state, so the name counts only if it is set
    // while the screen is wholly black.
    if (window->GetFadeState() != FadeOutWindow::kInvisible && window->GetOpacity() == 1.0f)
      named = named || window->GetInfoTextKey() == "Frontier";
    // Fading in counts only after the named black, which fixes the order: black with the name,
    // then clearing, then invisible.
    if (named && window->GetFadeState() == FadeOutWindow::kFadingIn) clearing = true;
    if (clearing && window->GetFadeState() == FadeOutWindow::kInvisible) break;
    Frames(1);
  }
  EXPECT_TRUE(named) << "the picture went black with the name on it";
  EXPECT_TRUE(clearing);
  EXPECT_EQ(Window()->GetFadeState(), FadeOutWindow::kInvisible) << "and cleared";
}

TEST_F(FrontierFadeAndScreamsGameTest, TheChainWaitsAsLongAsTheFadeWindowSaysAndTheMovieBackgroundsTypedTime) {
  BootFrontier();
  ASSERT_TRUE(PastTheIntroFade());
  // The note is noticed only between frames, so a measured wait may be off by one frame; the small
  // extra absorbs rounding.
  constexpr double kFrame = 1.0 / 60.0 + 1e-6;
  struct Case {
    const char* name;
    EFadeInOut fade;
    float time;
    bool continueMode;
    EEnableDisableLeave subtitles;
    double wait;
  };
  // The order matters: the subtitles case comes last because the movie background is checked after
  // the loop. With a typed time of 1.0, fade-out waits 4.0 seconds, fade-in 2.0, and the fade
  // under subtitles 1.0.
  const Case cases[] = {
      {"defaults", EFadeInOut::_NONE, 0.5f, false, EEnableDisableLeave::_LEAVE, 0.5},
      {"fade-out lasts four times the time", EFadeInOut::_FADE_OUT, 1.0f, false, EEnableDisableLeave::_LEAVE, 4.0},
      {"fade-in lasts twice the time", EFadeInOut::_FADE_IN, 1.0f, false, EEnableDisableLeave::_LEAVE, 2.0},
      {"under the subtitles the typed time", EFadeInOut::_FADE_OUT, 1.0f, false, EEnableDisableLeave::_ENABLE, 1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int stateBefore = Window()->GetFadeState();
    const double wait = WaitOfFade([&](act_FadeInOut& fade) {
      fade.cFadeInOut = c.fade;
      fade.fFadeInOutTime = c.time;
      fade.bContinueMode = c.continueMode;
      fade.eDialogSubtitlesOnTop = c.subtitles;
    });
    EXPECT_NEAR(wait, c.wait, kFrame);
    if (c.fade == EFadeInOut::_NONE) {
      EXPECT_EQ(Window()->GetFadeState(), stateBefore) << "nothing changed";
    }
  }
  auto* background = dynamic_cast<UIGameMovieBackground*>(Module()->GetMovieBackground());
  ASSERT_NE(background, nullptr);
  EXPECT_TRUE(background->IsFadeVisible()) << "the subtitles' fade went through the movie background";
}

TEST_F(FrontierFadeAndScreamsGameTest, ContinuingOnAPartlyDarkScreenShortensTheWait) {
  BootFrontier();
  ASSERT_TRUE(PastTheIntroFade());
  // Called on the window directly, with two seconds as the length, so one second later the opacity
  // should be near one half.
  Window()->FadeOut(CRTTIVoidFunctor(), "", 2.0f, false);
  Seconds(1.0);
  // Read with no frame run before the measured fade starts, so it is the opacity that fade
  // continues from.
  const float dark = Window()->GetOpacity();
  ASSERT_GT(dark, 0.3f);
  ASSERT_LT(dark, 0.7f);
  const double wait = WaitOfFade([](act_FadeInOut& fade) {
    fade.cFadeInOut = EFadeInOut::_FADE_OUT;
    fade.fFadeInOutTime = 1.0f;
    fade.bContinueMode = true;
    fade.sFadeOutText = "Dusk";
    fade.fTextFontScale = 1.5f;
  });
  // With an opacity of 0.5 the full four seconds shrink to 4.0 * 0.5 = 2.0.
  EXPECT_NEAR(wait, 4.0 * (1.0 - dark), 2.0 / 60.0) << "only the rest of the way to black";
  EXPECT_EQ(Window()->GetInfoTextKey(), "Dusk");
}

TEST_F(FrontierFadeAndScreamsGameTest, TheLevelHasOneScreamManagerAndASaveKeepsItsTimes) {
  BootFrontier();
  const CRTTI* record = engine::rtti::FindClassByName("TeamScreamManager");
  ASSERT_EQ(record, &TeamScreamManager::s_RTTI);
  const ILevel* level = engine::world::RunningLevel();
  ASSERT_EQ(level->GetObjectsOfClass(const_cast<CRTTI*>(record)).size(), 1u);
  ASSERT_NE(g_pTeamScreamManager, nullptr);
  const float now = static_cast<float>(Now());
  // Setting 8 is expected to set 9 too: the dump lists both at 3.00s, and after loading the clock
  // of 9 is compared although it was never set here.
  g_pTeamScreamManager->SetScreamTime(8, now);
  g_pTeamScreamManager->SetScreamTime(23, now - 10.0f);
  // No frame may run between setting the times and this dump, since the seconds are matched to two
  // decimals.
  EXPECT_NE(engine::world::DumpObjects(*level, {record}).find("refused=8:3.00s 9:3.00s 23:20.00s"), std::string::npos)
      << engine::world::DumpObjects(*level, {record});

  auto* description = dynamic_cast<ISgPreObject*>(g_BrimelGameState.currentInitInfo);
  ASSERT_EQ(SgController::GetInstance().SaveGame(Module(), "screams", nullptr, description, L"", nullptr),
            SgResult::kOk);
  g_pBrimelGame->DestroyActiveGameModule(false);
  Frames(1);
  // Shows that the old manager is gone, so the one found after loading must be new and its times
  // must come from the save.
  EXPECT_EQ(g_pTeamScreamManager, nullptr) << "the manager went with its level";
  BrimelGame::LoadLevel("screams", nullptr);
  Frames(1);
  RunThroughLoadingScreen();
  ASSERT_NE(g_pTeamScreamManager, nullptr);
  // Exact equality holds because the level's absolute time is kept, not the seconds left.
  EXPECT_EQ(g_pTeamScreamManager->GetClock(9), now);
  EXPECT_EQ(g_pTeamScreamManager->GetClock(23), now - 10.0f);
  EXPECT_EQ(engine::world::RunningLevel()->GetObjectsOfClass(const_cast<CRTTI*>(record)).size(), 1u);
}

TEST_F(FrontierFadeAndScreamsGameTest, ThePlacedPathsEachLeadToTheirEndAndThePatrolCloses) {
  BootFrontier();
  const auto waypoint = [](const char* name) { return dynamic_cast<Waypoint*>(Module()->GetObjectByName(name)); };
  struct Path {
    const char* first;
    const char* last;
    int length;
    bool loop;
    const char* group;
  };
  const Path paths[] = {{"PatrolSaloon", "PatrolBackLot", 4, true, "People"},
                        {"StreetStable", "StreetFord", 4, false, "People"},
                        {"WagonCorral", "WagonStore", 3, false, "Vehicles"},
                        {"RailWest", "RailEast", 3, false, "Vehicles"}};
  for (const Path& p : paths) {
    SCOPED_TRACE(p.first);
    Waypoint* at = waypoint(p.first);
    ASSERT_NE(at, nullptr);
    std::set<Waypoint*> seen;
    Waypoint* last = nullptr;
    // Stops at a null link or at a waypoint met before. On the patrol four inserts succeed and the
    // fifth fails with the pointer still set, which marks a loop; an open path leaves it null.
    while (at && seen.insert(at).second) {
      auto* parent = dynamic_cast<IGSObject*>(at->GetParent());
      EXPECT_TRUE(parent && std::string(parent->GetName()) == p.group) << at->GetName();
      EXPECT_FALSE(at->IsActiveOnModule()) << "a marker, not a live object";
      // Taken before stepping on, so on a loop it stays at the final new waypoint, not the
      // repeated one.
      last = at;
      at = at->cNext;
    }
    EXPECT_EQ(static_cast<int>(seen.size()), p.length);
    ASSERT_NE(last, nullptr);
    EXPECT_STREQ(last->GetName(), p.last);
    EXPECT_EQ(at != nullptr, p.loop);
  }
  // The street ends at the ford.
  const auto* ford = dynamic_cast<IControlObject*>(Module()->GetObjectByName("Ford"));
  ASSERT_NE(ford, nullptr);
  EXPECT_TRUE(vec3::IsNearlyEqual(waypoint("StreetFord")->GetWaypointPosition(), ford->GetWorldPosition(), 1.0f));
}

}  // namespace
}  // namespace frontier_test
