// The network HUD's panels on an action-framework network level of ours
// (module BrimelModuleNet): its HUD manager keeps the network screen while
// the rest of the HUD hides; the game-mode panel of the bundled network
// layout; the voice menu driven by keys; the player panel; the text
// presenter and the use icon on layouts the same manager loads.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "games/GameEngine/LocalisedText.h"
#include "games/RoriRUR/Game/Network/GameModes/GameMode.h"
#include "games/RoriRUR/Game/Network/NetMessage.h"
#include "platform/engine/media/sound_layer.h"
#include "platform/engine/core/scheduler.h"
#include "race/GameModes/GameModeKelvoSimpleRace.h"
#include "race/HUD/HUDScreen.h"
#include "race/HUD/Net/HUDNetGameMode.h"
#include "race/HUD/Net/HUDNetVoice.h"
#include "race/HUD/Net/HUDPlayer.h"
#include "race/HUD/Net/HUDTextPresenter.h"
#include "tests/race/Modules/LevelModuleFixture.h"
#include "tests/support/ui/UIDriver.h"
#include "ui/Widgets/Lists/UIListBox.h"
#include "ui/Widgets/Controls/UIButton.h"

namespace kelvo_test {
namespace {

// A game mode with voice lines, for the voice menu's questions to the mode.
class VoiceTestMode : public GameModeKelvoSimpleRace {
 public:
  static CRTTIGameScript<VoiceTestMode> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  // Groups 1 and 4 stay empty, group 2 gets ten lines and group 3 gets nine, the counts on either
  // side of the menu's nine-message page. A line's number is its group times 100 plus its index,
  // so the last line of group 2 is 209 with the key "Voice_209", and a test can tell from the
  // number where a message came from.
  VoiceTestMode() {
    const int counts[5] = {2, 0, 10, 9, 0};
    for (int group = 0; group < 5; ++group) {
      for (int i = 0; i < counts[group]; ++i) {
        lines[group].push_back(NetVoiceItem{group * 100 + i, "Voice_" + std::to_string(group * 100 + i), ""});
      }
    }
  }
  // Hands out pointers into this mode's own vectors. They stay valid because the lines are filled
  // in the constructor and not changed afterwards; growing a group while the menu holds its items
  // would leave them dangling. A group without lines yields an empty list.
  void GetVoiceGroup(int group, std::vector<const NetVoiceItem*>& items) const override {
    items.clear();
    for (const NetVoiceItem& line : lines[group]) items.push_back(&line);
  }
  // Keeps just the number, which is enough to identify a line because numbers are unique across
  // the groups.
  void SendVoiceMessage(const NetVoiceItem& item) override { sent.push_back(item.number); }
  void OnVoiceMenuClosed() override { ++closed; }
  std::vector<NetVoiceItem> lines[5];
  std::vector<int> sent;
  int closed = 0;
};
// The parent RTTI makes this class usable where the level asks for a simple race mode, and it adds
// no script fields of its own.
CRTTIGameScript<VoiceTestMode> VoiceTestMode::s_RTTI("TestVoiceMode", 0x30160, &NoRTTIFields,
                                                     &GameModeKelvoSimpleRace::s_RTTI);

// What this layout leaves out matters as much as what it holds. "PointsOnly" has no rich text
// element, so the score must fall back to the plain one. "TEXT_0" has a show and a hide range of
// 30 frames each, while "IMAGE_0" has none. There is no "IMAGE_1", so "IMAGE_2" follows a gap.
// "IconImage" has no Show frame.
constexpr const char* kWidgetsLayout =
    "screen(\"HUDScreen\")\n"
    "size(1280.0, 720.0)\n"
    "element(\"HUDNetGameMode\", \"PointsOnly\") {\n"
    "  element(\"IUIText\", \"ID_POINTS\") {\n"
    "  }\n"
    "}\n"
    "element(\"HUDPlayer\", \"Player\") {\n"
    "  element(\"IUIText\", \"ID_HEALTH_TEXT\") {\n"
    "  }\n"
    "}\n"
    "element(\"HUDTextPresenter\", \"Presenter\") {\n"
    "  element(\"IUIText\", \"TEXT_0\") {\n"
    "    frame(\"Show\", 0.0)\n"
    "    stopframe(\"EndShow\", 30.0)\n"
    "    frame(\"Hide\", 40.0)\n"
    "    stopframe(\"EndHide\", 70.0)\n"
    "  }\n"
    "  element(\"IUIImage\", \"IMAGE_0\") {\n"
    "  }\n"
    "  element(\"IUIImage\", \"IMAGE_2\") {\n"
    "  }\n"
    "}\n"
    "element(\"IconUse\", \"Icon\") {\n"
    "  element(\"IUIImage\", \"IconImage\") {\n"
    "  }\n"
    "}\n";

class HUDNetPanelsGameTest : public LevelModuleFixture {
 protected:
  // Returns null when the level does not boot or its module has another kind of HUD manager, so a
  // test has to assert the result before it uses hud. The menu files must be in the test's data
  // directory before the boot, since the manager loads the network layout from them. The objects
  // argument adds script objects to the level.
  HUDNetManager* Boot(const std::string& objects = "") {
    std::filesystem::create_directories(dir_ / "data/Data/menu");
    const auto options = std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing;
    std::filesystem::copy(ZX_TEST_DATA_DIR "/../../data/Zephyrix/Data/menu", dir_ / "data/Data/menu", options);
    WriteLevel("Arena", "", objects, "", "BrimelModuleNet");
    BrimelModule* module = BootWithLevel("Arena");
    hud = module ? dynamic_cast<HUDNetManager*>(module->GetHUDManager()) : nullptr;
    return hud;
  }
  // Needs a successful Boot, as it goes through hud unchecked. A negative result from the load
  // means failure and gives null; otherwise the new screen is taken from the end of the manager's
  // list.
  HUDScreen* LoadWidgets() {
    WriteDataFile("Data/menu/hud/HUD_TestWidgets.xui", kWidgetsLayout);
    return hud->LoadHudScreen("data\\menu\\hud\\HUD_TestWidgets.xui", 0) < 0 ? nullptr : hud->GetHudScreens().back();
  }
  // Counts log lines that begin with "Play" and contain the name with a space on both sides, so a
  // longer file name that merely ends in this one does not match. The count covers the whole log,
  // so a test that wants only new sounds subtracts an earlier count.
  static int SoundsPlayed(const std::string& name) {
    const auto& log = engine::Sound().GetLog();
    return static_cast<int>(
        std::count_if(log.begin(), log.end(), [&](const std::string& line) {
          return line.rfind("Play", 0) == 0 && line.find(" " + name + " ") != line.npos;
        }));
  }
  // Null until Boot has succeeded.
  HUDNetManager* hud = nullptr;
};

TEST_F(HUDNetPanelsGameTest, TheNetworkManagerKeepsItsNetworkScreenWhileTheRestOfTheHudHides) {
  ASSERT_NE(Boot(), nullptr) << "the network module makes the network games' manager";
  HUDNetScreen* net = hud->GetNetScreen();
  ASSERT_NE(net, nullptr) << "it loads the network layout";
  // An ordinary layout in the same manager gives the comparison: without it the test could not
  // tell a kept network screen from a hide that did nothing.
  ASSERT_GE(hud->LoadHudScreen("data\\menu\\hud\\HUD_OFFROAD_Common2.xui", 0), 0);
  HUDScreen* common = hud->GetHudScreens().back();
  hud->ShowHud();
  Frames(2);
  ASSERT_TRUE(net->IsVisible() && common->IsVisible());

  hud->HideHud(true);
  Frames(2);
  EXPECT_FALSE(common->IsVisible());
  EXPECT_TRUE(net->IsVisible()) << "chat and notices stay on screen";
  EXPECT_TRUE(hud->IsHidden());
  EXPECT_FALSE(hud->IsShown());
}

TEST_F(HUDNetPanelsGameTest, TheModesTimeLeftBlinksWithItsSoundForTheLastTenSecondsAndHidesWithoutALimit) {
  ASSERT_NE(Boot(), nullptr);
  GameMode* mode = CurrentGameMode();
  HUDNetGameMode* panel = HUDNetGameMode::GetCurrent();
  ASSERT_TRUE(mode && panel) << "the level's mode fills the network layout's panel";
  auto* time = dynamic_cast<IUIText*>(panel->FindElement("ID_TIME", true));
  auto* icon = panel->FindElement("ID_TIME_ICON", true);
  ASSERT_TRUE(time && icon);
  Frames(2);
  EXPECT_FALSE(time->IsVisible()) << "no limit runs yet";

  // The mode's clock: the game runs with 11.9 s left, then the limit moves.
  mode->SetState(game_mode::kInProgress);
  // Starting the clock at the present moment makes the elapsed time zero, so the interval is
  // exactly the time left.
  mode->m_GameStartTime = static_cast<float>(mode->GetTime());
  mode->m_GameInterval = 11.9f;
  const int before = SoundsPlayed("time_out.wav");
  // The extra 0.02 s per step adds up with the steps. After 0.12 s about 11.78 s are left and 11
  // is shown; after 1.14 s it is 10.76, which shows 10 and starts the blink; after 2.16 s it is
  // 9.74. Adding 3 s gives about 12.72, which ends the blink, and taking off 100 s leaves no limit
  // to show, written here as -1.
  const struct {
    double step;
    float addToLimit;
    int shown;
    bool blinking;
    int sounds;
  } steps[] = {{0.1, 0.0f, 11, false, 0}, {1.0, 0.0f, 10, true, 1}, {1.0, 0.0f, 9, true, 1},
               {0.0, 3.0f, 12, false, 1}, {0.0, -100.0f, -1, false, 1}};
  for (const auto& step : steps) {
    mode->m_GameInterval += step.addToLimit;
    Seconds(step.step + 0.02);
    SCOPED_TRACE(::testing::PrintToString(time->GetShownText()));
    EXPECT_EQ(panel->IsTimeBlinking(), step.blinking);
    EXPECT_EQ(SoundsPlayed("time_out.wav") - before, step.sounds) << "9 does not start it again";
    EXPECT_EQ(panel->GetTimeSoundHandle() != 0, step.blinking) << "the sound runs while the time blinks";
    // The icon follows the limit and not the blink, so its visibility can be checked at any step.
    // The time itself may be in the dark half of a blink, which is why its text is compared
    // instead.
    EXPECT_EQ(icon->IsVisible(), step.shown >= 0);
    if (step.shown >= 0) {
      EXPECT_EQ(time->GetShownText(), FormatTimeInfo(step.shown, 0).c_str());
    } else {
      EXPECT_FALSE(time->IsVisible());
    }
  }
}

TEST_F(HUDNetPanelsGameTest, ABlinkingTimeTurnsEveryFifteenHundredths) {
  ASSERT_NE(Boot(), nullptr);
  HUDNetGameMode* panel = HUDNetGameMode::GetCurrent();
  ASSERT_NE(panel, nullptr);
  auto* time = panel->FindElement("ID_TIME", true);
  // Starting the blink directly keeps the mode's clock out of this test.
  panel->StartTimeBlink();
  // The blink must start from a visible text, because the loop below assumes that state for its
  // first comparison.
  time->SetVisible(true);
  int flips = 0;
  bool shown = true;
  // 36 frames of 1/60 s are 0.6 s, and a turn every 0.15 s is one every 9 frames, hence four
  // flips.
  for (int frame = 0; frame < 36; ++frame) {
    Frames(1);
    if (time->IsVisible() != shown) ++flips, shown = !shown;
  }
  EXPECT_EQ(flips, 4) << "0.6 s of blinking";
  panel->StopTimeBlink();
  Frames(20);
  EXPECT_TRUE(time->IsVisible());
}

TEST_F(HUDNetPanelsGameTest, TheSameWarningTwiceBlinksOnceAndTheWarningSoundsNeverPlay) {
  ASSERT_NE(Boot(), nullptr);
  HUDNetGameMode* panel = HUDNetGameMode::GetCurrent();
  ASSERT_NE(panel, nullptr);
  auto* warning = panel->FindElement("ID_WARNING", true);
  ASSERT_NE(warning, nullptr);
  // The loading screen's fade-in still sets the channels' volumes: only a
  // played sound counts.
  const auto playedSounds = [] {
    const auto& log = engine::Sound().GetLog();
    return std::count_if(log.begin(), log.end(), [](const std::string& line) { return line.rfind("Play", 0) == 0; });
  };
  const auto sounds = playedSounds();
  panel->SetWarningText("Leave the arena!");
  // The two waits add up to 0.17 s since the first text but just 0.07 s since the second. With a
  // turn after 0.15 s, the warning is dark now if the blink kept running and would still be
  // visible if the second text had restarted it.
  Seconds(0.1);
  panel->SetWarningText("Leave the arena!");
  Seconds(0.07);
  EXPECT_FALSE(warning->IsVisible()) << "the first blink came on time: the second text did not restart it";
  EXPECT_TRUE(panel->IsWarningBlinking());
  panel->SetRankedWarningText(L"Ranked match", true, true);
  EXPECT_TRUE(panel->IsRankedWarningBlinking());
  EXPECT_EQ(playedSounds(), sounds) << "the warning sounds have no names";
  // An empty text is the way to end a warning: it stops the blink and hides the element, whichever
  // half of the blink it was in.
  panel->SetWarningText("");
  EXPECT_FALSE(panel->IsWarningBlinking());
  EXPECT_FALSE(warning->IsVisible());
}

TEST_F(HUDNetPanelsGameTest, BecomingWantedSoundsOnceAndStayingWantedShakesTheIconEveryTenthOfASecond) {
  ASSERT_NE(Boot(), nullptr);
  HUDNetGameMode* panel = HUDNetGameMode::GetCurrent();
  ASSERT_NE(panel, nullptr);
  IUIImage* icon = panel->GetWantedIcon();
  ASSERT_NE(icon, nullptr);
  // The resting place has to be read before the first call, because the shake moves the icon from
  // then on.
  const vec3 rest = icon->GetRelativePos();
  panel->ShowWanted(true);
  EXPECT_EQ(SoundsPlayed("you_are_wanted.wav"), 1);
  EXPECT_GE(icon->GetRotation(), 12.0f);
  EXPECT_LT(icon->GetRotation(), 28.0f);
  int shakes = 0;
  vec3 last = icon->GetRelativePos();
  // 30 frames are half a second, so a shake every 0.1 s gives five moves. The panel is told again
  // after each frame, as a mode would do while the player stays wanted.
  for (int frame = 0; frame < 30; ++frame) {
    Frames(1);
    panel->ShowWanted(true);
    const vec3 now = icon->GetRelativePos();
    if (now.x != last.x || now.y != last.y) ++shakes;
    last = now;
    // The limit is measured from the resting place and not from the last position, so shakes that
    // added up and let the icon drift away would fail here.
    EXPECT_LE(std::abs(now.x - rest.x), 3.0f);
    EXPECT_LE(std::abs(now.y - rest.y), 3.0f);
  }
  EXPECT_EQ(shakes, 5) << "half a second of shaking";
  EXPECT_EQ(SoundsPlayed("you_are_wanted.wav"), 1) << "staying wanted is quiet";
}

TEST_F(HUDNetPanelsGameTest, TheScoreLineWearsItsFontTagsOnTheRichTextOrThePlainOne) {
  ASSERT_NE(Boot(), nullptr);
  HUDNetGameMode* full = HUDNetGameMode::GetCurrent();
  ASSERT_NE(full, nullptr);
  HUDScreen* screen = LoadWidgets();
  ASSERT_NE(screen, nullptr);
  auto* pointsOnly = dynamic_cast<HUDNetGameMode*>(screen->FindElement("PointsOnly", true));
  ASSERT_NE(pointsOnly, nullptr);
  const std::string tagged = "<font face=\"typodermic\" size=\"4\">Blue 3 : 1 Red</font>";
  // The untagged text goes in and the panel itself puts the font tags around it.
  full->SetPointsText(L"Blue 3 : 1 Red");
  auto* html = dynamic_cast<IUIHtml*>(full->FindElement("ID_POINTS_HTML", true));
  ASSERT_NE(html, nullptr);
  EXPECT_EQ(html->GetSourceString(), tagged);
  EXPECT_TRUE(html->IsVisible());
  EXPECT_FALSE(full->FindElement("ID_POINTS", true)->IsVisible()) << "the rich text is preferred";
  pointsOnly->SetPointsText(L"Blue 3 : 1 Red");
  auto* plain = dynamic_cast<IUIText*>(pointsOnly->FindElement("ID_POINTS", true));
  // The plain element receives the same string, tags included. Widening it character by character
  // is enough because the text is plain ASCII.
  EXPECT_EQ(plain->GetShownText(), std::wstring(tagged.begin(), tagged.end()));
}

TEST_F(HUDNetPanelsGameTest, TheVoiceMenuListsWhatTheModeHasAndTheNumberKeysChoose) {
  // Must come before Boot: the level creates its mode by class name while it loads, and this entry
  // makes that name produce the test's mode.
  names.names["GameModeKelvoSimpleRace"] = &VoiceTestMode::s_RTTI;
  ASSERT_NE(Boot(), nullptr);
  auto* mode = dynamic_cast<VoiceTestMode*>(CurrentGameMode());
  ASSERT_NE(mode, nullptr) << (CurrentGameMode() ? CurrentGameMode()->GetRTTI()->GetClassNameA() : "none");
  HUDNetScreen* net = hud->GetNetScreen();
  ASSERT_NE(net, nullptr);
  auto* voice = dynamic_cast<HUDNetVoice*>(net->FindElement("HUD_NET_VOICE", true));
  ASSERT_TRUE(voice && voice->GetListBox()) << "the network layout's voice menu";
  EXPECT_FALSE(voice->IsVisible());
  ui_driver::UIDriver ui([this](int frames) { Frames(frames); });
  // Reads the rows afresh on each call, since the menu refills its list as it moves between pages.
  // A row without a text gives "?", so it still counts and shows up in a failed comparison.
  const auto rows = [&] {
    std::vector<std::wstring> out;
    for (int i = 0; i < voice->GetListBox()->GetCount(); ++i) {
      IUIText* text = voice->GetListBox()->GetItem(i)->FindTextPresenter(0, true);
      out.push_back(text ? text->GetShownText() : L"?");
    }
    return out;
  };
  // Builds a row as the menu writes it, such as " 3. " followed by the translated key, so the test
  // holds in whatever language the texts are loaded.
  const auto line = [](int number, const std::string& key) { return L" " + std::to_wstring(number) + L". " + TranslateKeyWide(key.c_str()); };

  // The mode's voice key opens it through the network screen, once.
  ASSERT_TRUE(net->OpenVoiceMenu());
  EXPECT_FALSE(net->OpenVoiceMenu()) << "already open";
  EXPECT_EQ(rows(), (std::vector<std::wstring>{line(1, "&NetVoice_Orders&"), line(2, "&NetVoice_Strategy&"),
                                               line(3, "&NetVoice_Notifications&")}))
      << "empty categories get no row";
  // The key codes stand one above their digit, so 4 is "3". The third row is group 3 because the
  // empty group 1 has no row: rows 1, 2 and 3 are groups 0, 2 and 3.
  ui.Key(4);  // "3": nine messages, no "more" row
  ASSERT_EQ(rows().size(), 9u);
  EXPECT_EQ(rows().back(), line(9, "&Voice_308&"));
  // Goes back to the categories without closing the menu, so the mode's count of closings stays at
  // zero until a message is sent.
  voice->ListCategories();
  ui.Key(3);  // "2": ten messages, nine and "more"
  ASSERT_EQ(rows().size(), 10u);
  EXPECT_EQ(rows()[8], line(9, "&Voice_208&"));
  EXPECT_EQ(rows()[9], L" " + TranslateKeyWide("0.  (&NetVoiceMore&)"));
  // The second page starts at the tenth message and numbers its rows from 1 again, so 209 appears
  // as "1." although its index is 9.
  ui.Key(11);  // "0": the tenth row
  ASSERT_EQ(rows().size(), 1u);
  EXPECT_EQ(rows()[0], line(1, "&Voice_209&"));
  ui.Key(2);  // "1": that message goes to the mode and the menu closes
  EXPECT_EQ(mode->sent, std::vector<int>{209});
  EXPECT_FALSE(voice->IsVisible());
  EXPECT_EQ(mode->closed, 1);

  voice->ShowMenu();
  ui.Key(1);  // Escape
  EXPECT_FALSE(voice->IsVisible()) << "closed at the end of the frame";
  EXPECT_EQ(mode->closed, 2);
}

TEST_F(HUDNetPanelsGameTest, TheHealthReadsInThreeDigitsAndWarnsOnceOnTheDropBelowAFifth) {
  ASSERT_NE(Boot(), nullptr);
  HUDScreen* screen = LoadWidgets();
  ASSERT_NE(screen, nullptr);
  auto* player = dynamic_cast<HUDPlayer*>(screen->FindElement("Player", true));
  ASSERT_TRUE(player && player->GetHealthText());
  // Makes the 25 below the first value after a reset, which sets the level that later drops are
  // compared with.
  player->ResetPanel();
  // A fifth of 100 is 20. The step from 25 to 15 crosses it and ends in state 2; 10 is a further
  // drop but starts below the line, so its hit state just returns to 0. Half a point reads "001"
  // and not "000".
  const struct {
    float health;
    const wchar_t* text;
    int stateAtOnce;
    int stateAfterHit;
  } steps[] = {{25.0f, L"025", 0, 0}, {15.0f, L"015", 1, 2}, {10.0f, L"010", 1, 0}, {0.5f, L"001", 1, 0}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.health);
    player->SetHealth(step.health, 100.0f);
    EXPECT_EQ(player->GetHealthText()->GetShownText(), step.text);
    EXPECT_EQ(player->GetHitState(), step.stateAtOnce) << "the first value after a reset does not flash";
    Seconds(0.15);
    // Setting the same value again is no new hit; after the 0.15 s wait it lets the test see what
    // follows the first state.
    player->SetHealth(step.health, 100.0f);
    EXPECT_EQ(player->GetHitState(), step.stateAfterHit);
  }
}

TEST_F(HUDNetPanelsGameTest, ThePresenterShowsItsElementsTogetherAndTurnsAHalfShowIntoTheHidesSecondHalf) {
  ASSERT_NE(Boot(), nullptr);
  HUDScreen* screen = LoadWidgets();
  ASSERT_NE(screen, nullptr);
  screen->ShowHudScreen();
  auto* presenter = dynamic_cast<HUDTextPresenter*>(screen->FindElement("Presenter", true));
  ASSERT_NE(presenter, nullptr);
  // The text and "IMAGE_0" make two. Elements are looked up by rising number until one is missing,
  // so numbering in a layout must have no gaps.
  EXPECT_EQ(presenter->GetElementCount(), 2u) << "IMAGE_2 stands past the first missing number";
  IUIElement* text = presenter->FindElement("TEXT_0", true);
  IUIElement* image = presenter->FindElement("IMAGE_0", true);
  EXPECT_FALSE(presenter->IsVisible());

  presenter->SetPresented(true, false);
  EXPECT_TRUE(presenter->IsVisible());
  EXPECT_EQ(presenter->GetShownCount(), 2);
  // The show's 30 frames take 0.5 s, so about half of it has run. The wide bounds below leave room
  // for frame steps, and the exact progress is used for the later comparison.
  Seconds(0.25);  // half of the text's 0.5 s show
  const double progress = text->GetAnimationProgress(text->GetNFIdByName("Show"), text->GetNFIdByName("EndShow"));
  ASSERT_GT(progress, 0.3);
  ASSERT_LT(progress, 0.7);
  EXPECT_TRUE(presenter->GetElementState(image) & HUDTextPresenter::kAnimating) << "no frames: it waits for EndShow";

  presenter->SetPresented(false, false);
  // Half shown equals half hidden: a progress of 0.5 continues the hide at 40 + 0.5 * 30 = 55, and
  // one of 0.6 at 52. Starting at 40 would make the text jump to fully shown first.
  EXPECT_NEAR(text->GetAnimationTime(), 40.0 + (1.0 - progress) * 30.0, 1e-6) << "the hide goes on from the matching point";
  Seconds(1.0);
  EXPECT_EQ(presenter->GetElementState(text) & (HUDTextPresenter::kAnimating | HUDTextPresenter::kFullyShown), 0);
  EXPECT_EQ(presenter->GetShownCount(), 1) << "the image still shows";

  // The second round hides what is already hidden, so the shown count has to stay at zero and not
  // go negative.
  for (int round = 0; round < 2; ++round) {
    presenter->SetPresented(false, true);
    EXPECT_EQ(presenter->GetShownCount(), 0);
    EXPECT_FALSE(presenter->IsVisible());
  }
}

TEST_F(HUDNetPanelsGameTest, TheUseIconIgnoresItsOwnTypeUntilItsHide) {
  ASSERT_NE(Boot(), nullptr);
  HUDScreen* screen = LoadWidgets();
  ASSERT_NE(screen, nullptr);
  auto* icon = dynamic_cast<IconUse*>(screen->FindElement("Icon", true));
  ASSERT_TRUE(icon && icon->GetIconImage());
  icon->SetVisible(false);
  icon->SetUseType(3);
  EXPECT_STREQ(icon->GetIconImage()->GetTexture(), IconUse::GetUseTypeTexture(3));
  EXPECT_TRUE(icon->IsVisible()) << "an image without a Show frame shows the group";
  icon->SetVisible(false);  // hidden by another route than its hide
  icon->SetUseType(3);
  EXPECT_FALSE(icon->IsVisible()) << "the same type changes nothing";
  // Hiding through the icon's own method makes it forget its type, so the same type works again
  // afterwards. Setting the visibility directly, as above, does not.
  icon->Hide();
  icon->SetUseType(3);
  EXPECT_TRUE(icon->IsVisible());
  // A type without a picture clears the texture and does not keep the one from type 3.
  icon->SetUseType(99);
  EXPECT_STREQ(icon->GetIconImage()->GetTexture(), "");
}

}  // namespace
}  // namespace kelvo_test
