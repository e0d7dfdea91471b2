// The achievement, music and landing pop-ups, the respawn black screen and
// the online-race offer on the bundled Oval as the program runs it: the HUD
// layout builds them, the race mode, the achievements manager and the
// soundtrack drive them, and no two pop-ups cover each other.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/engine/media/sound_layer.h"
#include "platform/engine/ui/ui_snapshot.h"
#include "race/Game/KelvoGame.h"
#include "race/HUD/HUDManager.h"
#include "race/HUD/Widgets/Status/HUDKelvoBlackScreen.h"
#include "race/HUD/Widgets/Status/HUDKelvoFETimeLeft.h"
#include "race/HUD/Widgets/Popups/HUDKelvoHints.h"
#include "race/HUD/Widgets/Network/HUDKelvoMpFromSp.h"
#include "race/HUD/Widgets/Popups/HUDKelvoPopups.h"
#include "race/Progression/Achievements/AchievementsManager.h"
#include "race/Progression/Stats/KelvoStatisticsManager.h"
#include "race/Progression/Stats/StatisticKeys.h"
#include "race/Track/Sound/SoundtrackManager.h"
#include "tests/race/HUD/OvalHudFixture.h"

namespace hud_popups_test {
namespace {

// Counts log lines, not occurrences, and reads whatever the log has gathered since it was last
// cleared. A test that wants its own sounds has to clear the log before it acts.
int CountSounds(const char* name) {
  const auto& log = engine::Sound().GetLog();
  return static_cast<int>(std::count_if(log.begin(), log.end(), [name](const std::string& line) {
    // The space on both sides makes the name match as a whole word, so one sound's name inside a
    // longer file name does not count.
    return line.find(std::string(" ") + name + " ") != std::string::npos;
  }));
}

// The snapshot's line of the named element, empty when it has none.
std::string DumpedLine(const std::string& dump, const char* name) {
  // The closing quote and "visible=" tie the match to an element's own entry, not to a longer name
  // that begins the same way. The result starts at the name's opening quote, so anything before it
  // on the line is left out. If no line break follows, substr cuts the oversized length at the end
  // of the dump.
  const size_t at = dump.find(std::string("\"") + name + "\" visible=");
  if (at == std::string::npos) return {};
  return dump.substr(at, dump.find('\n', at) - at);
}

// Names the last named frame the element's animation has reached; a frame at exactly the current
// time counts as reached. With frames at 0, 10 and 20 and the animation at 12, it gives the one at
// 10. Before the first frame, or with no frames, it gives an empty string.
const char* FrameAt(const IUIElementTimeLine* element) {
  const char* last = "";
  for (const auto& frame : element->GetNamedFrames()) {
    // Stopping at the first later frame relies on the list being in order of time.
    if (frame.time > element->GetAnimationTime()) break;
    last = element->GetNFNameById(frame.id);
  }
  return last;
}

// An achievement of a fixed progress, as the manager's counting ones report.
class FixedProgress : public CAchievementBase {
 public:
  // The base arguments are the same for each instance, so a test varies nothing but the value and
  // the target, and can expect the same icon every time.
  FixedProgress(int value, int target) : CAchievementBase(6, 132), m_Value(value), m_Target(target) {}
  void GetProgress(int& value, int& target) const override {
    value = m_Value;
    target = m_Target;
  }

 private:
  int m_Value;
  int m_Target;
};

// Boot() or BootToRace() has to succeed before a test touches the members. Both report failure as
// false, so tests wrap them in ASSERT_TRUE and stop there instead of following a null pointer.
class HUDPopupsGameTest : public hud_test::OvalHudFixture {
 protected:
  bool Boot() {
    // The race's tracks run as long as real ones: a track changes only when
    // a test skips it.
    for (const char* track : {"Data/Music/dust_and_gravel.ogg", "Data/Music/full_throttle.ogg",
                              "Data/Music/menu_theme.ogg", "Data/Music/podium.ogg", "Data/Music/loading_theme.ogg"}) {
      // Set before the boot, so the lengths are in place before the booted program can start a
      // track.
      engine::Sound().SetSoundLength(track, 600.0);
    }
    if (!BootOvalHud()) return false;
    achievement = hud->GetAchievement();
    music = hud->GetMusic();
    black = hud->GetBlackScreen();
    offer = hud->GetMpFromSp();
    // The landing and time-left panels are not kept in members, but they are checked here because
    // tests reach them through hud without a null check.
    return achievement && music && hud->GetLanding() && black && offer && hud->GetFETimeLeft();
  }
  // The additional frame lets the program run once with the race already on. The offer test calls
  // Boot() and RunToStart() itself, because it also needs the time before the race.
  bool BootToRace() {
    if (!Boot()) return false;
    RunToStart(mode);
    Frames(1);
    return mode->IsRacing();
  }
  // The group the time-left panel fades in and out.
  IUIElement* TimeLeftFade() const { return hud->GetFETimeLeft()->GetValueText()->GetParent()->GetParent(); }
  // Gives null when the installed manager is of another type, so the caller has to check the
  // result.
  static CAchievementsManager* Achievements() {
    return dynamic_cast<CAchievementsManager*>(g_KelvoManagers.achievementsManager);
  }

  // Null until Boot() fills them from the HUD manager; the fixture does not delete them.
  HUDKelvoAchievement* achievement = nullptr;
  HUDKelvoMusic* music = nullptr;
  HUDKelvoBlackScreen* black = nullptr;
  HUDKelvoMpFromSp* offer = nullptr;
};

TEST_F(HUDPopupsGameTest, TheLayoutGivesEachPanelToItsGetterHiddenAndBound) {
  ASSERT_TRUE(Boot());
  for (HUDComponent* panel : std::vector<HUDComponent*>{achievement, music, hud->GetLanding(), black, offer}) {
    EXPECT_FALSE(panel->IsVisible()) << panel->GetName();
  }
  ASSERT_TRUE(achievement->GetNameText() && achievement->GetIcon() && achievement->GetProgressGroup() &&
              achievement->GetProgressFill() && achievement->GetProgressInfo());
  ASSERT_TRUE(music->GetTitleText() && music->GetBandText() && music->GetAlbumText());
  for (IUIText* text : {music->GetTitleText(), music->GetBandText(), music->GetAlbumText()}) {
    EXPECT_FLOAT_EQ(text->GetFontScale(), HUDKelvoMusic::kFontScale);
  }
  ASSERT_NE(hud->GetLanding()->GetInfoText(), nullptr);
  ASSERT_TRUE(black->GetTimeText() && black->GetTimeUnitText() && black->GetInfoText() && black->GetInfoGroup());
  EXPECT_EQ(black->GetTimeUnitText()->GetShownText(), L"S");
  EXPECT_FALSE(black->GetInfoGroup()->IsVisible()) << "the penalty's words belong to network races";
  // -1 stands for no countdown running; the single-player test expects the same value after its
  // attempts to start one.
  EXPECT_FLOAT_EQ(black->GetCountdown(), -1.0f);
  ASSERT_TRUE(offer->GetInfoText() && offer->GetButtonText());

  // The three panels write into one list, so each call has to add to what is there. A failure
  // names the missing resource, not the panel that should have listed it.
  std::vector<std::string> resources;
  achievement->GetResourcesUsed(resources);
  hud->GetLanding()->GetResourcesUsed(resources);
  black->GetResourcesUsed(resources);
  for (const char* name : {"trophies_only_xbox_pc.dds", "hud_landing_underline.dds", "landing_score_bckg.dds",
                           "count_after_respawn.wav", "count_after_respawn_end.wav"}) {
    EXPECT_NE(std::find(resources.begin(), resources.end(), name), resources.end()) << name;
  }
}

TEST_F(HUDPopupsGameTest, AnAchievementFillsItsNameIconAndProgress) {
  ASSERT_TRUE(BootToRace());
  // fill and info are read only when progress is true; in the other rows they are fillers.
  struct Case {
    int value, target;
    bool progress;
    double fill;
    const wchar_t* info;
  };
  // A target of 1 is a one-off and shows no progress, whether reached or not. Otherwise the fill
  // is the percentage: 3 of 10 gives 30, and 15 of 10 stops at 100 while the text still reads "15
  // / 10". A counted achievement at 0 shows an empty bar, not a hidden one.
  const Case cases[] = {{0, 1, false, 0.0, L""}, {1, 1, false, 0.0, L""},       {3, 10, true, 30.0, L"3 / 10"},
                        {15, 10, true, 100.0, L"15 / 10"}, {0, 100, true, 0.0, L"0 / 100"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.value << " of " << c.target);
    // Emptied first, so that the text checked below must have been written by this call.
    achievement->GetProgressInfo()->SetTextExplicit(L"");
    // The achievement is a temporary that dies at the end of this statement, so the checks below
    // read what the panel took from it.
    achievement->SetAchievement(FixedProgress(c.value, c.target), L"Sniper under way");
    EXPECT_EQ(achievement->GetNameText()->GetShownText(), L"SNIPER UNDER WAY");
    EXPECT_STREQ(achievement->GetIcon()->GetTexture(), "achievement_sniper");
    EXPECT_EQ(achievement->GetProgressGroup()->IsVisible(), c.progress);
    if (!c.progress) continue;
    // The bar is an animation used as a gauge: its time is the percentage, and it must stand still
    // there.
    EXPECT_DOUBLE_EQ(achievement->GetProgressFill()->GetAnimationTime(), c.fill);
    EXPECT_FALSE(achievement->GetProgressFill()->IsAnimationPlaying());
    EXPECT_EQ(achievement->GetProgressInfo()->GetShownText(), c.info);
  }
  // A one-off keeps its progress hidden through every later show.
  achievement->SetAchievement(FixedProgress(1, 1), L"Win first");
  for (int i = 0; i < 2; ++i) {
    // Forced visible before each round, so the hidden group can only be the work of Show(). The
    // second round proves that this does not wear off after the first.
    achievement->GetProgressGroup()->SetVisible(true);
    achievement->Show();
    EXPECT_FALSE(achievement->GetProgressGroup()->IsVisible()) << i;
  }
}

TEST_F(HUDPopupsGameTest, ShowingAndHidingAPopupFadesTheTimeLeftAndItsFramesEndTheShowing) {
  ASSERT_TRUE(BootToRace());
  for (HUDComponent* panel : std::vector<HUDComponent*>{achievement, hud->GetLanding()}) {
    SCOPED_TRACE(panel->GetName());
    // The loop holds both panels by their common base type, so the showing flag is read through
    // the concrete panel that the pointer matches.
    const auto showing = [&] {
      return panel == achievement ? achievement->IsShowing() : hud->GetLanding()->IsShowing();
    };
    panel->Show();
    EXPECT_TRUE(panel->IsVisible() && showing());
    EXPECT_STREQ(FrameAt(panel), "TransIn");
    // "FadeInFE" goes with a pop-up coming in and "FadeOutFE" with it going. No frame is stepped
    // between the calls and these checks, so Show() and Hide() must move both timelines at once.
    EXPECT_STREQ(FrameAt(TimeLeftFade()), "FadeInFE");
    panel->Hide();
    EXPECT_FALSE(panel->IsVisible() || showing());
    EXPECT_STREQ(FrameAt(panel), "TransOut");
    EXPECT_STREQ(FrameAt(TimeLeftFade()), "FadeOutFE");
    // The layout's "Stop" alone, with no hide, ends the showing.
    panel->Show();
    // Lands just past "TransOutEnd", and the frames that follow let the panel react to it without
    // any call to Hide().
    panel->JumpToTime(panel->GetNamedFrameTime(panel->GetNFIdByName("TransOutEnd")) + 1.0);
    Frames(5);
    EXPECT_FALSE(showing());
    EXPECT_TRUE(panel->IsVisible()) << "its frames took it off screen";
  }
}

TEST_F(HUDPopupsGameTest, TheMusicPanelAppliesOnlyTheNamesGivenAndShowsUntilItGoes) {
  ASSERT_TRUE(BootToRace());
  music->SetTexts(L"Old title", L"Old band", L"Old album");
  // An empty string means that the name was not given, so the band and album keep their old text.
  music->SetPendingTexts(L"New title", L"", L"");
  music->ApplyPendingTexts();
  EXPECT_EQ(music->GetTitleText()->GetShownText(), L"New title");
  EXPECT_EQ(music->GetBandText()->GetShownText(), L"Old band");
  EXPECT_EQ(music->GetAlbumText()->GetShownText(), L"Old album");
  // Applying uses the waiting names up, so they cannot come back at a later apply.
  EXPECT_TRUE(music->GetPendingTitle().empty() && music->GetPendingBand().empty() && music->GetPendingAlbum().empty());

  music->Show();
  Frames(120);
  EXPECT_TRUE(music->IsShowing()) << "no frame of its own ends it";
  // Showing and visible are separate states: TransOut() ends the first at once and leaves the
  // panel on screen for its slide, while Hide() ends the showing too.
  music->TransOut();
  EXPECT_FALSE(music->IsShowing());
  EXPECT_TRUE(music->IsVisible()) << "it slides out, it is not hidden";
  EXPECT_STREQ(FrameAt(TimeLeftFade()), "FadeOutFE");
  music->Show();
  music->Hide();
  EXPECT_FALSE(music->IsShowing()) << "the engine's hide ends it too";
}

TEST_F(HUDPopupsGameTest, ASinglePlayerBlackScreenShowsNoCountdownAndItsHiddenFrameHidesIt) {
  ASSERT_TRUE(BootToRace());
  // Drops the sounds of the boot and the start; the counts below run from here to the end of the
  // test.
  engine::Sound().ClearLog();
  black->Hide();
  EXPECT_EQ(CountSounds(HUDKelvoBlackScreen::kTickSound), 0) << "a screen never shown is silent";
  // Positive, zero and negative times all leave the countdown at -1 in a single-player race.
  for (float seconds : {3.0f, 0.0f, -2.0f}) {
    black->StartCountdown(seconds, 0.5f);
    EXPECT_FLOAT_EQ(black->GetCountdown(), -1.0f) << seconds;
  }
  black->Show();
  EXPECT_TRUE(black->IsShown() && black->IsVisible());
  Frames(90);
  EXPECT_EQ(black->GetTimeText()->GetShownText(), L"0.0");
  EXPECT_EQ(CountSounds(HUDKelvoBlackScreen::kTickSound) + CountSounds(HUDKelvoBlackScreen::kEndSound), 0);
  // The layout plays the screen out to its "Hidden" frame: that hides it.
  black->JumpToNamedFrame(black->GetNFIdByName("ShowOut"), 0.0);
  Frames(30);
  EXPECT_FALSE(black->IsShown() || black->IsVisible());
  EXPECT_FLOAT_EQ(black->GetCountdown(), -1.0f);
  // The count was still zero before the jump to "ShowOut", so this one tick belongs to the
  // screen's going.
  EXPECT_EQ(CountSounds(HUDKelvoBlackScreen::kTickSound), 1) << "the shown screen that goes ticks once";
}

TEST_F(HUDPopupsGameTest, TheOfferShowsOnlyWhileRacingAndNamesTheAcceptKey) {
  // Stops short of the race, so that the refusal before the start can be seen first.
  ASSERT_TRUE(Boot());
  ASSERT_FALSE(mode->IsRacing());
  EXPECT_FALSE(mode->ShowSessionMessage(L"Online: riders are ready"));
  EXPECT_FALSE(offer->IsVisible());
  RunToStart(mode);
  ASSERT_TRUE(mode->IsRacing());
  ASSERT_TRUE(mode->ShowSessionMessage(L"Online: riders are ready"));
  EXPECT_TRUE(offer->IsVisible() && offer->IsShowing());
  EXPECT_EQ(offer->GetInfoText()->GetShownText(), L"Online: riders are ready");
  EXPECT_FLOAT_EQ(offer->GetDisplayTime(), 11.0f);
  // No frame has run since the message, so the race clock still reads the time at which the offer
  // was shown.
  EXPECT_FLOAT_EQ(offer->GetStartTime(), mode->GetRaceTime());
  std::wstring key;
  ASSERT_TRUE(hud_hint_texts::BindingText(HUDKelvoMpFromSp::kAcceptAction, key));
  // Compared with the current binding, not a fixed letter, so the check holds whichever key is
  // bound.
  EXPECT_EQ(offer->GetButtonText()->GetShownText(), key);
  EXPECT_STREQ(FrameAt(TimeLeftFade()), "FadeInFE");

  // Nobody answers: 11 s of race clock later it slides out by itself, and
  // the end of the slide hides it.
  const float shownAt = mode->GetRaceTime();
  while (offer->IsShowing() && mode->GetRaceTime() < shownAt + 20.0f) Frames(1);
  // The offer goes on the first frame past 11 s, and the 0.1 s leaves room for that frame's step.
  // The 20 s limit in the loop ends the wait if the offer never goes, and the upper bound then
  // fails.
  EXPECT_GT(mode->GetRaceTime() - shownAt, 11.0f);
  EXPECT_LT(mode->GetRaceTime() - shownAt, 11.1f);
  EXPECT_TRUE(offer->IsLeaving() && offer->IsVisible());
  Seconds(1.0);
  EXPECT_FALSE(offer->IsVisible() || offer->IsLeaving());

  // A hidden panel is sent away only when forced.
  mode->HideSessionMessage(false);
  // Without force the call leaves a hidden offer alone; with force the offer counts as leaving
  // even though it is hidden.
  EXPECT_FALSE(offer->IsLeaving());
  mode->CloseHUDPanel(true);
  EXPECT_TRUE(offer->IsLeaving());
}

// Two pop-ups asked for in one frame: which one the player sees.
TEST_F(HUDPopupsGameTest, PopupsNeverCoverEachOther) {
  ASSERT_TRUE(BootToRace());
  // Busy is what is already up and Ask is what then arrives. The trace prints them as numbers:
  // "busy 2, ask 1" is the music panel up when an offer message comes.
  enum Busy { kNothing, kAchievement, kMusic, kOffer };
  enum Ask { kQueueAchievement, kOfferMessage, kTrackStarts };
  struct Case {
    Busy busy;
    Ask ask;
    bool taken;
  };
  // The rules are not symmetric. An achievement waits for both the music and the offer, whereas an
  // offer is refused during an achievement but let in while the music shows. A track's names wait
  // for an achievement.
  const Case cases[] = {
      {kNothing, kQueueAchievement, true}, {kMusic, kQueueAchievement, false}, {kOffer, kQueueAchievement, false},
      {kAchievement, kOfferMessage, false}, {kMusic, kOfferMessage, true},     {kNothing, kOfferMessage, true},
      {kAchievement, kTrackStarts, false}, {kNothing, kTrackStarts, true},
  };
  SoundtrackManager* soundtrack = SoundtrackManager::Get();
  ASSERT_NE(soundtrack, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "busy " << c.busy << ", ask " << c.ask);
    achievement->Hide();
    music->Hide();
    offer->Hide();
    Frames(1);  // one that waited comes now
    // An achievement refused in the row before stays queued and comes up in the frame just run,
    // once the panels are free. It has to be hidden again, or this row would start with it on
    // screen.
    achievement->Hide();
    ASSERT_TRUE(mode->GetPendingAchievements().empty());
    if (c.busy == kAchievement) achievement->Show();
    if (c.busy == kMusic) music->Show();
    if (c.busy == kOffer) {
      // Raised by a real message, which is accepted because the achievement panel was hidden
      // above.
      ASSERT_TRUE(mode->ShowSessionMessage(L"Online"));
    }
    switch (c.ask) {
      case kQueueAchievement:
        // Queueing shows nothing by itself; the next frame decides whether the pop-up comes or
        // stays in the queue.
        mode->QueueAchievementPopup(132);
        Frames(1);
        EXPECT_EQ(achievement->IsShowing(), c.taken);
        EXPECT_EQ(mode->GetPendingAchievements().empty(), c.taken) << "one it could not show waits";
        break;
      case kOfferMessage:
        // An offer is answered at once through the return value, so no frame is needed here.
        EXPECT_EQ(mode->ShowSessionMessage(L"Online"), c.taken);
        EXPECT_EQ(offer->IsShowing(), c.taken);
        break;
      case kTrackStarts:
        // Emptied so that a title found afterwards must come from the new track.
        music->SetTexts(L"", L"", L"");
        soundtrack->SkipTrack();
        Seconds(1.0);
        EXPECT_EQ(music->IsShowing(), c.taken);
        EXPECT_EQ(music->GetTitleText()->GetShownText().empty(), !c.taken);
        EXPECT_EQ(music->GetPendingTitle().empty(), c.taken) << "names it could not show wait";
        break;
    }
  }
}

// The achievements manager notices a counted achievement reached during the
// race: the panel comes in with the upper-case name and the time-left panel
// fades; once it has gone the next track's names may come.
TEST_F(HUDPopupsGameTest, AnAchievementReachedDuringTheRaceComesInAndMakesWayForTheMusic) {
  ASSERT_TRUE(BootToRace());
  CAchievementsManager* achievements = Achievements();
  auto* stats = dynamic_cast<KelvoStatisticsManager*>(g_KelvoManagers.statisticsManager);
  ASSERT_TRUE(achievements && stats);
  Seconds(4.0);  // the start's track has been named and gone
  // Raises the statistic directly, without riding a gate, and leaves it to the manager to notice
  // and ask for the pop-up.
  stats->UpdateMapStatistic(100, STAT_GATES, "", kStatisticAll, kStatisticAll, false);
  // Stops on the frame the panel appears, so the snapshot below still finds it in its "TransIn"
  // part.
  for (int frame = 0; frame < 120 && !achievement->IsShowing(); ++frame) Frames(1);
  ASSERT_TRUE(achievement->IsShowing()) << "the race's second noticed Gate Master";
  // Both lines are read from one snapshot, so the panel and the time-left fade are compared at the
  // same moment.
  const std::string dump = engine::ui::DumpUI();
  const std::string line = DumpedLine(dump, "HUDKelvoAchievement");
  EXPECT_NE(line.find("visible=1"), std::string::npos) << dump;
  EXPECT_NE(line.find("frame=TransIn"), std::string::npos) << line;
  const std::wstring name = achievement->GetNameText()->GetShownText();
  EXPECT_NE(name.find(L"GATE MASTER"), std::wstring::npos);
  // The wording depends on whether the achievement is complete, so the expected text is built from
  // the manager's own answer.
  EXPECT_EQ(name, GameModeKelvo::AchievementPopupText(129, achievements->IsAchievementComplete(129)));
  EXPECT_NE(DumpedLine(dump, "FE_TIME_LEFT_FADE").find("frame=FadeInFE"), std::string::npos) << dump;

  // A track that starts meanwhile keeps its names back.
  SoundtrackManager::Get()->SkipTrack();
  Seconds(1.0);
  EXPECT_FALSE(music->IsShowing());
  EXPECT_FALSE(music->GetPendingTitle().empty());
  // Nothing here hides the panel: it has up to 600 frames to play out by itself.
  for (int frame = 0; frame < 600 && achievement->IsShowing(); ++frame) Frames(1);
  EXPECT_FALSE(achievement->IsShowing()) << "its \"TransOutEnd\" ended it";
  SoundtrackManager::Get()->SkipTrack();
  Seconds(1.0);
  EXPECT_TRUE(music->IsShowing()) << "the panel is free for the next track";
  EXPECT_FALSE(music->GetTitleText()->GetShownText().empty());
  // With the second above, 4 s have passed since the skip, the same wait that lets the first
  // track's names go at the start of this test.
  Seconds(3.0);
  EXPECT_FALSE(music->IsShowing()) << "three seconds on the soundtrack sends it out";
}

}  // namespace
}  // namespace hud_popups_test
