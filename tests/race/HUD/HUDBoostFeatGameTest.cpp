// The boost-feat pop-up and the boost-feat meter on the bundled Oval as the
// program runs it: the HUD layout builds both, the race's boost-feat manager
// awards the player's quad its feats and the race mode pops them up, the
// quad's landing closes the combo, and the quad fills the meter while a
// trick builds.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/ScriptCache.h"
#include "platform/engine/level/level.h"
#include "platform/engine/media/sound_layer.h"
#include "platform/engine/services/devices.h"
#include "platform/engine/ui/ui_snapshot.h"
#include "platform/filesystem/crash_log.h"
#include "race/BoostFeats/BoostFeatDefinition.h"
#include "race/BoostFeats/BoostFeatManager.h"
#include "race/HUD/HUDManager.h"
#include "race/HUD/Widgets/Boost/HUDKelvoBoostFeat.h"
#include "race/HUD/Widgets/Boost/HUDKelvoBoostFeatProgress.h"
#include "race/RaceCar/RaceCar.h"
#include "tests/race/HUD/OvalHudFixture.h"
#include "tests/support/RaceStart.h"

namespace hud_boost_feat_test {
namespace {

int CountSounds(const std::string& name) {
  int count = 0;
  for (const std::string& line : engine::Sound().GetLog()) {
    if (line.find(" " + name) != std::string::npos) ++count;
  }
  return count;
}

// The snapshot's line of the named element, empty when it has none.
std::string DumpedLine(const std::string& dump, const char* name) {
  const size_t at = dump.find(std::string("\"") + name + "\" visible=");
  if (at == std::string::npos) return {};
  return dump.substr(at, dump.find('\n', at) - at);
}

std::wstring Shown(IUIElement* root, const char* name) {
  const auto* text = root ? dynamic_cast<IUIText*>(root->FindElement(name)) : nullptr;
  return text ? text->GetShownText() : L"<none>";
}

IUIElement* Part(IUIElement* root, const char* name) { return root ? root->FindElement(name) : nullptr; }

class HUDBoostFeatGameTest : public hud_test::OvalHudFixture {
 protected:
  void SetUp() override {
    OvalHudFixture::SetUp();
    fs::crashlog::set_sink([this](std::string_view text) { logged += text; });
  }
  void TearDown() override {
    fs::crashlog::set_sink(nullptr);
    OvalHudFixture::TearDown();
  }
  bool Boot() {
    BootOvalHud();
    panel = hud ? hud->GetBoostFeat() : nullptr;
    meter = hud ? hud->GetBoostFeatProgress() : nullptr;
    return player && panel && meter;
  }
  bool RunToRace() {
    RunToStart(mode);
    Frames(2);
    return mode->IsRacing();
  }
  // The player's quad drives the meter every frame; these tests drive it alone.
  void LeaveTheMeterToTheTest() { hud->RegisterComponent(HUDKelvoBoostFeatProgress::kHudIndex, nullptr); }
  BoostFeatManager* Feats() const { return dynamic_cast<BoostFeatManager*>(mode->GetBoostFeatManager()); }
  void AwardFeat(const char* name) {
    ASSERT_NE(Feats(), nullptr);
    Feats()->AwardBoostFeat(player, GetBoostFeatByName(name), -1.0f);
  }

  HUDKelvoBoostFeat* panel = nullptr;
  HUDKelvoBoostFeatProgress* meter = nullptr;
  std::string logged;
};

// Two air feats of the player chain into a combo: each pops up as the race
// mode shows it, the combo counts their sum, and the quad standing on its
// four wheels lands the combo.
TEST_F(HUDBoostFeatGameTest, TwoChainedFeatsOfThePlayerPopUpAndTheQuadLandsTheirCombo) {
  ASSERT_TRUE(Boot());
  EXPECT_FALSE(panel->IsVisible());
  // Before the race runs the title lines, emblem and background stay down.
  panel->OnPostUpdate();
  for (const char* name : {"T_Boostfeat_Upper", "T_Boostfeat_Lower", "I_Boostfeat_Emblem", "I_Boostfeat_Bg"}) {
    EXPECT_FALSE(Part(panel, name)->IsVisible()) << name;
  }
  ASSERT_TRUE(RunToRace());
  EXPECT_TRUE(panel->IsListenerRegistered());
  EXPECT_TRUE(Part(panel, "T_Boostfeat_Upper")->IsVisible()) << "the engine's post-update brings them up";
  ASSERT_TRUE(Part(panel, "G_Combo") && !Part(panel, "G_Combo")->IsVisible());
  engine::Sound().ClearLog();
  AwardFeat("FRONT_FLIP");
  ASSERT_EQ(player->CountWheelsOnGround(), 4) << "the quad stands at the start";
  std::string dump = engine::ui::DumpUI();
  EXPECT_NE(DumpedLine(dump, "HUDKelvoBoostFeat").find("visible=1"), std::string::npos) << dump;
  EXPECT_NE(DumpedLine(dump, "T_Boostfeat_Upper").find("text=\"FRONT FLIP\""), std::string::npos) << dump;
  EXPECT_NE(DumpedLine(dump, "T_Boostfeat_Lower").find("text=\"\""), std::string::npos) << "the same text twice";
  EXPECT_NE(DumpedLine(dump, "T_Boostfeat_Exp").find("text=\"25\""), std::string::npos);
  EXPECT_NE(DumpedLine(dump, "I_Boostfeat_Emblem").find("texture=\"emblem_boostfeat_front_flip\""), std::string::npos);
  EXPECT_NE(DumpedLine(dump, "T_BoostfeatCombo_Exp").find("text=\"25\""), std::string::npos);
  AwardFeat("BACK_FLIP");
  dump = engine::ui::DumpUI();
  EXPECT_NE(DumpedLine(dump, "T_BoostfeatCombo_Exp").find("text=\"50\""), std::string::npos) << dump;
  EXPECT_NE(DumpedLine(dump, "T_BoostfeatCombo_Header").find("text=\"Combo\""), std::string::npos);
  EXPECT_NE(DumpedLine(dump, "T_BoostfeatCombo_Exp").find("frame=PointsGained"), std::string::npos);
  EXPECT_EQ(CountSounds(HUDKelvoBoostFeat::kLandedSound), 0) << "still in the combo";
  // The quad's post-update closes the combo once it has stood on four
  // wheels for half a second; the manager then pays it out and lands it.
  for (int i = 0; i < 120 && CountSounds(HUDKelvoBoostFeat::kLandedSound) == 0; ++i) Frames(1);
  EXPECT_EQ(CountSounds(HUDKelvoBoostFeat::kLandedSound), 1);
  dump = engine::ui::DumpUI();
  EXPECT_NE(DumpedLine(dump, "T_BoostfeatCombo_Exp").find("frame=ComboSuccess"), std::string::npos) << dump;
  EXPECT_NE(DumpedLine(dump, "T_BoostfeatCombo_Header").find("text=\"Combo landed\""), std::string::npos);
  EXPECT_EQ(panel->GetComboTotal(), 0);
  EXPECT_TRUE(Feats()->GetComboQueue().empty());
  // A crash after the landing has no combo to lose.
  panel->OnComboCrashed();
  EXPECT_EQ(CountSounds(HUDKelvoBoostFeat::kCrashedSound), 0);
  EXPECT_EQ(Shown(panel, "T_BoostfeatCombo_Header"), L"Combo landed");
  // The combo total's text reaching its verdict takes the combo panel down.
  IUIElement* comboText = Part(panel, "T_BoostfeatCombo_Exp");
  panel->OnNamedFrame(panel->GetNFIdByName("ComboSuccess"), Part(panel, "T_BoostfeatCombo_Header"));
  EXPECT_TRUE(Part(panel, "G_Combo")->IsVisible()) << "only the total's text counts";
  panel->OnNamedFrame(panel->GetNFIdByName("ComboSuccess"), comboText);
  EXPECT_FALSE(Part(panel, "G_Combo")->IsVisible());
  // The race's restart takes the pop-up down.
  mode->RestartRace();
  EXPECT_FALSE(panel->IsVisible());
}

// The bundled recording rides the Oval through its boost gates: the first
// gate's feat pops up on the HUD as the quad earns it, with its sound.
TEST_F(HUDBoostFeatGameTest, TheRecordedRideThroughAGatePopsItsFeatUp) {
  levelSwitch = "-input=Data/Recordings/OvalLap.rec -play -level";
  ASSERT_TRUE(Boot());
  RunToStart(mode);
  engine::Sound().ClearLog();
  IUIElement* upper = Part(panel, "T_Boostfeat_Upper");
  bool popped = false;
  for (int i = 0; i < 60 * 40 && !popped; ++i) {
    Frames(1);
    popped = panel->IsVisible() && Shown(panel, "T_Boostfeat_Upper") == L"PRO";
  }
  ASSERT_TRUE(popped) << "the quad rode through a gate";
  const std::string dump = engine::ui::DumpUI();
  EXPECT_NE(DumpedLine(dump, "T_Boostfeat_Upper").find("visible=1 text=\"PRO\""), std::string::npos) << dump;
  EXPECT_NE(DumpedLine(dump, "T_Boostfeat_Exp").find("text=\"10\""), std::string::npos);
  EXPECT_NE(DumpedLine(dump, "I_Boostfeat_Emblem").find("texture=\"emblem_boostfeat_pro\""), std::string::npos);
  EXPECT_TRUE(upper->IsActuallyVisible());
  Seconds(0.3);
  EXPECT_EQ(CountSounds("DING_end.wav"), 1);
}

// A feat the player loses in a crash: the respawn tells the pop-up, which
// plays the combo's failure.
TEST_F(HUDBoostFeatGameTest, ARespawnOfThePlayerCrashesTheComboItWasBuilding) {
  ASSERT_TRUE(Boot());
  ASSERT_TRUE(RunToRace());
  panel->AddComboPoints(40);
  engine::Sound().ClearLog();
  player->OnPostRespawn();
  EXPECT_EQ(CountSounds(HUDKelvoBoostFeat::kCrashedSound), 1);
  EXPECT_EQ(Shown(panel, "T_BoostfeatCombo_Header"), L"Combo crashed");
  EXPECT_EQ(panel->GetComboTotal(), 0);
  player->OnPostRespawn();
  EXPECT_EQ(CountSounds(HUDKelvoBoostFeat::kCrashedSound), 1) << "no combo, no verdict";
}

// What the description file holds and how the pop-up shows it.
TEST_F(HUDBoostFeatGameTest, TheDescriptionsDecideWhatEachFeatShows) {
  ownDataFiles = {{"BoostFeatsDescriptions.scr",
                   "!Feat(s)\n!Emblem(s)\n!TextUp(s)\n!TextDown(s)\n!BurningTime(s)\n!Other(s)\n"
                   "Feat(\"WHIP\") { Emblem(\"old\") TextUp(\"&BoostFeat_WHIP&\") }\n"
                   "Feat(\"NOT_A_FEAT\") { Emblem(\"mystery\") TextUp(\"&BoostFeat_PRO&\") "
                   "TextDown(\"&BoostFeat_SNAIL&\") BurningTime(\"long\") }\n"
                   "Feat(\"WHIP\") { TextUp(\"&BoostFeat_WHIP&\") TextDown(\"&BoostFeat_SLIDER&\") }\n"
                   "Other(\"WHEELIE\")\n"}};
  ASSERT_TRUE(Boot());
  EXPECT_EQ(panel->GetFeatList(), (std::vector<int>{16, kNoBoostFeat, 16})) << "a feat named twice is listed twice";
  ASSERT_NE(panel->FindDescription(16), nullptr);
  EXPECT_EQ(panel->FindDescription(16)->emblem, "") << "the later block wins whole";
  ASSERT_TRUE(RunToRace());

  panel->ShowBoostFeat("WHIP", 25, false);
  EXPECT_EQ(Shown(panel, "T_Boostfeat_Upper"), L"WHIP");
  EXPECT_EQ(Shown(panel, "T_Boostfeat_Lower"), L"SLIDER");
  // Any unknown name shows the block of the unknown name in the file.
  panel->ShowBoostFeat("SOMETHING_ELSE", 7, false);
  EXPECT_EQ(Shown(panel, "T_Boostfeat_Upper"), L"PRO");
  EXPECT_EQ(Shown(panel, "T_Boostfeat_Lower"), L"SNAIL");
  EXPECT_EQ(Shown(panel, "T_Boostfeat_Exp"), L"7");
  EXPECT_STREQ(dynamic_cast<IUIImage*>(Part(panel, "I_Boostfeat_Emblem"))->GetTexture(), "mystery");
  EXPECT_EQ(panel->GetBurningTime(), 0) << "a burning time that is no integer";
  // A feat the file leaves out is logged and changes nothing.
  logged.clear();
  panel->ShowBoostFeat("PRO", 99, false);
  EXPECT_NE(logged.find("[HUDKelvoBoostFeat::GetBoostFeat] No such boostfeat : 10\n"), std::string::npos) << logged;
  EXPECT_EQ(Shown(panel, "T_Boostfeat_Exp"), L"7");
}

TEST_F(HUDBoostFeatGameTest, WithoutTheDescriptionFileEveryFeatIsLoggedAndNothingShows) {
  ASSERT_TRUE(Boot());
  ASSERT_TRUE(RunToRace());
  // The level's file is gone; a fresh pop-up reads nothing.
  std::filesystem::remove(dir_ / "data" / HUDKelvoBoostFeat::kScriptPath);
  ClearScriptCache();
  panel->OnInit();
  EXPECT_TRUE(panel->GetFeatList().empty());
  logged.clear();
  panel->ShowBoostFeat("WHIP", 25, false);
  EXPECT_NE(logged.find("No such boostfeat : 16"), std::string::npos);
  EXPECT_NE(Shown(panel, "T_Boostfeat_Upper"), L"WHIP");
}

// The feat panel's parts play "Show"; the two repeat marks only for a repeat.
TEST_F(HUDBoostFeatGameTest, OnlyARepeatedFeatPlaysTheRepeatMarksAndTheGlowFollowsTheBackground) {
  ASSERT_TRUE(Boot());
  ASSERT_TRUE(RunToRace());
  IUIElement* group = Part(panel, "G_Boostfeat");
  ASSERT_NE(group, nullptr);
  const int show = panel->GetNFIdByName("Show");
  IUIElement* repeated = Part(panel, "T_Boostfeat_Repeated");
  IUIElement* repeatedBg = Part(panel, "I_Boostfeat_BgRepeated");
  ASSERT_TRUE(repeated && repeatedBg);
  for (IUIElement* mark : {repeated, repeatedBg}) {
    mark->SetVisible(false);
    mark->JumpToTime(15.0);
  }
  auto* background = dynamic_cast<IUIImage*>(Part(panel, "I_Boostfeat_Bg"));
  ASSERT_NE(background, nullptr);
  background->SetTexture("hud_boostfeat_bg_gold");
  panel->ShowBoostFeat("WHEELIE", 15, false);
  for (IUIElement* child : group->GetChildren()) {
    if (child == repeated || child == repeatedBg) {
      EXPECT_FALSE(child->IsVisible()) << child->GetName();
      EXPECT_EQ(child->GetAnimationTime(), 15.0) << child->GetName();
    } else {
      EXPECT_TRUE(child->IsVisible()) << child->GetName();
      EXPECT_EQ(child->GetAnimationTime(), child->GetNamedFrameTime(show)) << child->GetName();
    }
  }
  EXPECT_STREQ(dynamic_cast<IUIImage*>(Part(panel, "I_Boostfeat_Bg_Glow"))->GetMaskTexture(), "hud_boostfeat_bg_gold");
  panel->ShowBoostFeat("WHEELIE", 15, true);
  EXPECT_TRUE(repeated->IsVisible());
  EXPECT_TRUE(repeatedBg->IsVisible());
}

// The meter: the bar's range, the loop's life and the end of a trick.
TEST_F(HUDBoostFeatGameTest, TheMeterKeepsItsBarInRangeAndItsLoopSoundAlive) {
  ASSERT_TRUE(Boot());
  ASSERT_TRUE(RunToRace());
  LeaveTheMeterToTheTest();
  auto* bar = dynamic_cast<IUIImage*>(Part(meter, "ID_PROGRESS_MASK"));
  ASSERT_NE(bar, nullptr);
  struct Case {
    float value, stored;
  };
  for (const Case& c : {Case{1.7f, 1.0f}, Case{-0.2f, 0.0f}, Case{0.4f, 0.4f}}) {
    meter->SetProgress(c.value);
    EXPECT_EQ(meter->GetProgress(), c.stored) << c.value;
    EXPECT_EQ(bar->GetScale().x, c.stored) << c.value;
    EXPECT_EQ(bar->GetScale().y, 1.0f);
  }
  engine::Sound().ClearLog();
  meter->ShowComponent();
  for (int i = 0; i < 3; ++i) {
    meter->PlayProgressSound(12);
    Frames(1);
    ASSERT_TRUE(meter->IsVisible());
  }
  EXPECT_EQ(CountSounds(HUDKelvoBoostFeatProgress::kLoopSound), 1);
  EXPECT_EQ(CountSounds(HUDKelvoBoostFeatProgress::kStartSound), 1);
  const int loop = meter->GetLoopSound();
  ASSERT_NE(loop, 0);
  EXPECT_EQ(meter->GetFeat(), 12);
  meter->SetProgress(1.0f);
  meter->PlayProgressSound(13);
  EXPECT_EQ(meter->GetFeat(), 12) << "the feat of the loop's start";
  const float full = engine::Sound().GetVolume(loop);
  meter->SetProgress(0.0f);
  meter->PlayProgressSound(13);
  EXPECT_NEAR(engine::Sound().GetVolume(loop) / full, 0.1f, 1e-4) << "a tenth at an empty bar";
  // The loop ended by itself: the next call starts both again.
  engine::Sound().Stop(loop, 0.0f);
  meter->PlayProgressSound(14);
  EXPECT_EQ(CountSounds(HUDKelvoBoostFeatProgress::kLoopSound), 2);
  EXPECT_EQ(CountSounds(HUDKelvoBoostFeatProgress::kStartSound), 2);
  EXPECT_EQ(meter->GetFeat(), 14);

  // An unfinished trick keeps its place, a finished one starts over.
  for (const Case& c : {Case{0.95f, 0.95f}, Case{0.96f, 0.0f}}) {
    meter->ShowComponent();
    meter->SetProgress(c.value);
    meter->FinishProgress();
    EXPECT_EQ(meter->GetProgress(), c.stored) << c.value;
    EXPECT_FALSE(meter->IsShownMeter());
    EXPECT_EQ(meter->GetLoopSound(), 0);
  }
  // The group's "Hide" runs to "EndHide", which hides the meter.
  EXPECT_TRUE(meter->IsVisible());
  for (int i = 0; i < 60 && meter->IsVisible(); ++i) Frames(1);
  EXPECT_FALSE(meter->IsVisible());
}

// The player rides the Oval on the keys and pulls a wheelie: the quad fills
// the meter with the wheelie's name and its loop plays; letting go ends it.
TEST_F(HUDBoostFeatGameTest, AWheelieOnTheKeysShowsTheMeterAndItsLoop) {
  constexpr int kThrottleKey = 29;  // Left Ctrl: forward in the first keyboard preset
  constexpr int kLeanBackKey = 208;  // Down: the rider's weight back
  ASSERT_TRUE(Boot());
  ASSERT_TRUE(RunToRace());
  engine::Sound().ClearLog();
  engine::Devices().InjectKey(kThrottleKey, true);
  Seconds(3.0);
  EXPECT_FALSE(meter->IsVisible()) << "riding straight builds nothing";
  engine::Devices().InjectKey(kLeanBackKey, true);
  bool shown = false;
  for (int i = 0; i < 60 * 6 && !shown; ++i) {
    Frames(1);
    shown = meter->IsVisible();
  }
  ASSERT_TRUE(shown) << "a wheelie builds";
  EXPECT_EQ(Shown(meter, "ID_TEXT"), L"WHEELIE");
  EXPECT_GT(meter->GetProgress(), 0.0f);
  EXPECT_NE(meter->GetLoopSound(), 0);
  EXPECT_EQ(CountSounds(HUDKelvoBoostFeatProgress::kLoopSound), 1);
  EXPECT_EQ(meter->GetFeat(), 12);
  engine::Devices().InjectKey(kLeanBackKey, false);
  engine::Devices().InjectKey(kThrottleKey, false);
  for (int i = 0; i < 60 * 6 && meter->IsVisible(); ++i) Frames(1);
  EXPECT_FALSE(meter->IsVisible()) << "the wheelie's end lets the meter go";
  EXPECT_EQ(meter->GetLoopSound(), 0);
}

// The player's crash lets the meter go at once, its loop with it.
TEST_F(HUDBoostFeatGameTest, ThePlayersCrashFinishesTheMeter) {
  ASSERT_TRUE(Boot());
  ASSERT_TRUE(RunToRace());
  Seconds(3.0);
  meter->ShowComponent();
  meter->SetProgress(0.5f);
  meter->PlayProgressSound(16);
  ASSERT_NE(meter->GetLoopSound(), 0);
  player->Wreck(false);
  ASSERT_TRUE(player->IsDead()) << "the crash went through";
  EXPECT_FALSE(meter->IsShownMeter());
  EXPECT_EQ(meter->GetLoopSound(), 0);
  EXPECT_EQ(meter->GetProgress(), 0.5f) << "an unfinished trick keeps its place";
}

TEST_F(HUDBoostFeatGameTest, TheSensorIconStaysHalfASecondAfterATrigger) {
  ASSERT_TRUE(Boot());
  ASSERT_TRUE(RunToRace());
  LeaveTheMeterToTheTest();
  IUIElement* icon = Part(meter, "ID_KINECT_ICON");
  ASSERT_NE(icon, nullptr);
  meter->ShowComponent();
  EXPECT_FALSE(icon->IsVisible());
  meter->UpdateKinectIcon(false);
  EXPECT_FALSE(icon->IsVisible()) << "the show forgot the last trigger";
  meter->UpdateKinectIcon(true);
  EXPECT_TRUE(icon->IsVisible());
  Seconds(0.4);
  meter->UpdateKinectIcon(false);
  EXPECT_TRUE(icon->IsVisible()) << "0.4 s on";
  Seconds(0.1);
  meter->UpdateKinectIcon(false);
  EXPECT_FALSE(icon->IsVisible()) << "0.5 s on";
}

TEST_F(HUDBoostFeatGameTest, TheMeterAndThePlayersQuadNameTheSoundsTheRaceLoads) {
  std::vector<std::string> list;
  HUDKelvoBoostFeatProgress::AddProgressResources(list);
  ASSERT_EQ(list.size(), 3u + 2u * kBoostFeatCount);
  EXPECT_EQ(list[0], "sidewinder_start.wav");
  EXPECT_EQ(list[1], "sidewinder_end.wav");
  EXPECT_EQ(list[2], "sidewinder_loop.wav");
  EXPECT_EQ(list[3], "MONSTER_MTX_end.wav") << "the name's case kept";
  EXPECT_EQ(list[4], "commentator_monster_mtx.wav");
  EXPECT_EQ(list.back(), "commentator_multi_trick_combo.wav");
  ASSERT_TRUE(Boot());
  qrv::vector<qrv::string> quad;
  player->GetResourcesUsed(quad);
  const auto has = [&](const char* name) {
    return std::any_of(quad.begin(), quad.end(), [&](const qrv::string& each) { return each == name; });
  };
  EXPECT_TRUE(has("sidewinder_loop.wav"));
  EXPECT_TRUE(has("commentator_wheelie.wav"));
  // The pop-up names its fire and emblems for the level's UI.
  std::vector<std::string> files;
  panel->GetResourcesUsed(files);
  EXPECT_EQ(files, (std::vector<std::string>{"BoostFeatFlame.mat", "BoostFeatMaskTurbo.mat",
                                             "BoostFeatMaskImgTurbo.mat", "boostfit_flame_a.dds", "endrace.dds"}));
  const auto& textures = panel->GetContextLevel()->GetUIResourceTextures();
  for (const char* texture : {"emblem_boostfeat_top", "boostfeat_fire", "BoostFeat_TireTracks", "BoostFeat_Splash"}) {
    EXPECT_NE(std::find(textures.begin(), textures.end(), texture), textures.end()) << texture;
  }
}

}  // namespace
}  // namespace hud_boost_feat_test
