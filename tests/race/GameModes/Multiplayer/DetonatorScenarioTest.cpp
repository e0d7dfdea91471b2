// Bomb races booted through the engine with racer doubles: bombs counted by
// the racers still racing, handed out by the lottery once the cooldown ends,
// passed on by boost feats and exploding when their fuses burn down.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/race/GameModes/ModeScenarioFixture.h"
#include "games/GameEngine/GameClassLookup.h"
#include "platform/engine/level/control_object.h"
#include "race/GameModes/Multiplayer/GameModeKelvoDetonator.h"
#include "race/HUD/Widgets/Modes/HUDKelvoDetonator.h"

namespace kelvo_test {
namespace {

// One frame's time at the 60 frames a second these tests count in.
constexpr float kBombTick = 1.0f / 60.0f;

// The race HUD's layout with the bomb race's two widgets alone, each with the
// elements and frames it binds.
constexpr const char* kBombHudPath = "Data/menu/hud/HUD_OFFROAD_Common2.xui";
// The four text lines share one set of frames, and the text and images of the bomb icon share
// another. Element and frame names are what the widgets bind by, so they must match exactly.
std::string BombHudLayout() {
  const std::string lineFrames =
      "    frame(\"ShowDetonator\", 0.0)\n    stopframe(\"ShownDetonator\", 15.0)\n"
      "    frame(\"HideDetonator\", 20.0)\n    stopframe(\"HiddenDetonator\", 35.0)\n";
  const std::string eventFrames =
      "    frame(\"Hide\", 0.0)\n    stopframe(\"HideEnd\", 1.0)\n    frame(\"Show\", 10.0)\n"
      "    stopframe(\"Stop\", 70.0)\n    frame(\"Visible\", 80.0)\n    stopframe(\"VisibleEnd\", 81.0)\n";
  std::string layout = "screen(\"HUDScreen\")\nelement(\"HUDKelvoDetonator\", \"HUDKelvoDetonator\") {\n";
  for (const char* name : {"CountdownTextLabel", "CountdownTextValue", "StatusText", "PassText"}) {
    layout += std::string("  element(\"IUIText\", \"") + name + "\") {\n" + lineFrames + "  }\n";
  }
  layout += "}\nelement(\"HUDKelvoBombSkip\", \"HUDKelvoBombSkip\") {\n";
  layout += "  element(\"IUIText\", \"BombSkipText\") {\n" + eventFrames + "  }\n";
  for (const char* name : {"BombSkipImage", "BombSkipImageForward", "BombSkipImageBackward", "BombReceiveImage"}) {
    layout += std::string("  element(\"IUIImage\", \"") + name + "\") {\n" + eventFrames + "  }\n";
  }
  return layout + "}\n";
}

// The bomb event's text by the mode's event kind; the last kind only clears it.
const std::wstring kEventTexts[] = {L"&BombSkippedDown&", L"&BombSkippedForward&", L"&BombSkippedBackward&",
                                    L"&BombReceived&", L""};

// Declares each command with its argument type, i, f or s, ahead of the test's own lines, so a
// test writes just the values it changes. A command that isn't given keeps the mode's default.
std::string DetonatorScript(const std::string& lines) {
  return "!BombFactor(i)\n!BombFuseTime(f)\n!InitialCooldown(f)\n!BombReplantInitialCooldown(f)\n"
         "!ProtectionTime(f)\n!DelayBombAndShowWarning(f)\n!AllowBombAfterBoostfeat(i)\n!ShowRaceStatusInfo(i)\n"
         "!SPBombProbability(f)\n!BombLotteryInterval(f)\n!BombLotteryCountdown(f)\n!BombLotteryMaxDrawCount(i)\n"
         "!Mode(s)\n" +
         lines;
}

// Boot keeps pointers to the two HUD widgets, through which the helpers read what the player would
// see. The widgets belong to the HUD, so lines and icon are good until TearDown and are set again
// by the next Boot.
class DetonatorScenarioTest : public ModeScenarioFixture {
 protected:
  // The mode with the HUD's bomb widgets; null when either is missing.
  GameModeKelvoDetonator* Boot(const std::string& script, int opponents = 3) {
    // Script and layout are written before BootMode, since the mode and the HUD take their
    // settings from these files while booting.
    WriteDataFile("Detonator.scr", DetonatorScript(script));
    WriteDataFile(kBombHudPath, BombHudLayout());
    auto* mode = dynamic_cast<GameModeKelvoDetonator*>(BootMode(1, opponents));
    HUDManagerKelvo* hud = mode ? mode->GetHUDManager() : nullptr;
    lines = hud ? hud->GetDetonator() : nullptr;
    icon = hud ? hud->GetBombSkip() : nullptr;
    return lines && icon ? mode : nullptr;
  }
  // A line's text while the line is shown.
  std::wstring Line(int part) const {
    // The shown parts are a bit mask. A hidden line gives a marker text, so a test that expects
    // words fails visibly when the line isn't up.
    if (!(lines->GetShownParts() & part)) return L"<hidden>";
    IUIText* text = part == HUDKelvoDetonator::kCountdown ? lines->GetCountdownValue()
                    : part == HUDKelvoDetonator::kStatus  ? lines->GetStatusText()
                                                          : lines->GetPassText();
    return text ? text->GetShownText() : L"<missing>";
  }
  bool Shown(int part) const { return (lines->GetShownParts() & part) != 0; }
  // The pass line's last text, shown or gone since.
  std::wstring LastPass() const { return lines->GetPassText()->GetShownText(); }
  std::wstring EventText() const { return icon->GetEventText()->GetShownText(); }
  // Racers in place order: the player leads, then AI 0, 1, ...
  void SetPlaces(GameModeKelvoDetonator* mode) {
    // Speeds fall by place: 900 for the player, then 800, 750, 700 and so on. The order comes
    // about by driving, so tests that need it run frames first.
    Racer(mode->GetLocalRacer())->speed = 900.0f;
    for (int i = 0; i < mode->GetRacerCount() - 1; ++i) AI(mode, i)->speed = 800.0f - 50.0f * static_cast<float>(i);
  }
  static void Place(IRaceModeRacer* racer, const vec3& at) { racer->GetRacerBody()->SetWorldPosition(at); }
  // Calls the listener registered with the feat manager's double, so the mode gets the feat as a
  // report, without any stunt being driven.
  static void Feat(GameModeKelvo* mode, IRaceModeRacer* racer) { Feats(mode)->listener->OnFeat(racer, 4, 1, false, false); }
  // Compares the last two characters of the line, so a reason has to be given as two characters: "
  // 8" matches a reason of 8 but not 18.
  static int CountRespawns(const char* reason) {
    const std::vector<std::string>& log = RaceTestLog();
    return static_cast<int>(std::count_if(log.begin(), log.end(), [reason](const std::string& line) {
      return line.find("respawn") != std::string::npos && line.size() >= 2 && line.substr(line.size() - 2) == reason;
    }));
  }

  HUDKelvoDetonator* lines = nullptr;
  HUDKelvoBombSkip* icon = nullptr;
};

TEST_F(DetonatorScenarioTest, TheScriptTunesTheRaceAndBadValuesAreKeptInRange) {
  struct Case {
    std::string lines;
    int factor, maxDraw, mode;
    float probability;
    bool allowAfterFeat;
  };
  // The cases show the limits: 7 draws become 4 and 0 becomes 1, a probability of 250 becomes 100
  // and -3 becomes 0, and a factor of 0 becomes 1. Mode names are read in either case, and an
  // unknown one falls back to kBombTarsk.
  const Case cases[] = {
      {"", 3, 1, GameModeKelvoDetonator::kBombTarsk, 1.0f, true},
      {"BombFactor(2)\nBombLotteryMaxDrawCount(7)\nMode(\"pass_front\")\nSPBombProbability(250.0)\n", 2, 4,
       GameModeKelvoDetonator::kBombPassFront, 100.0f, true},
      {"BombFactor(0)\nBombLotteryMaxDrawCount(0)\nMode(\"NOWHERE\")\nAllowBombAfterBoostfeat(0)\n", 1, 1,
       GameModeKelvoDetonator::kBombTarsk, 1.0f, false},
      {"Mode(\"RANDOM_SCHEDULED\")\nSPBombProbability(-3.0)\n", 3, 1, GameModeKelvoDetonator::kBombRandomScheduled,
       0.0f, true},
  };
  for (const Case& c : cases) {
    GameModeKelvoDetonator* mode = Boot(c.lines);
    ASSERT_NE(mode, nullptr) << c.lines;
    EXPECT_EQ(mode->GetGameModeType(), 1);
    const GameModeKelvoDetonator::Tuning& t = mode->GetTuning();
    EXPECT_EQ(t.bombFactor, c.factor) << c.lines;
    EXPECT_EQ(t.bombLotteryMaxDrawCount, c.maxDraw) << c.lines;
    EXPECT_EQ(t.mode, c.mode) << c.lines;
    EXPECT_FLOAT_EQ(t.spBombProbability, c.probability) << c.lines;
    EXPECT_EQ(t.allowBombAfterBoostfeat, c.allowAfterFeat) << c.lines;
    // None of the cases sets the fuse time, so this is its default.
    EXPECT_FLOAT_EQ(t.bombFuseTime, 11.0f);
    TearDown();
    SetUp();
  }
  // A float where a whole number belongs reads as 0, which counts as one racer per bomb.
  WriteDataFile("Detonator.scr", "!BombFactor(f)\nBombFactor(2.5)\n");
  // BootMode is called directly because Boot would write its own Detonator.scr over this one, with
  // BombFactor declared as a whole number.
  auto* mode = dynamic_cast<GameModeKelvoDetonator*>(BootMode(1, 3));
  ASSERT_NE(mode, nullptr);
  EXPECT_EQ(mode->GetTuning().bombFactor, 1);
}

TEST_F(DetonatorScenarioTest, BombsFollowTheRacersStillRacing) {
  GameModeKelvoDetonator* mode = Boot("", 8);
  ASSERT_NE(mode, nullptr);
  ASSERT_EQ(mode->GetRacerCount(), 9);
  RunToStart(mode);
  EXPECT_EQ(mode->GetRacersStillRacing(), 9);
  // With the default factor of 3, nine racers give three bombs.
  EXPECT_EQ(mode->GetBombsInPlay(), 3);
  EXPECT_EQ(mode->GetRacerEffectCount(), 9);
  const int finishes[] = {1, 4};
  // The division rounds up: after one finish 8 / 3 gives 3 bombs, and after four 5 / 3 gives 2.
  const int bombs[] = {3, 2};
  int finished = 0;
  for (int step = 0; step < 2; ++step) {
    // This speed takes an AI racer to the finish within the next second. The counter carries over,
    // so the second step speeds up AI 1 to 3 only.
    for (; finished < finishes[step]; ++finished) AI(mode, finished)->speed = 600000.0f;
    Frames(60);
    EXPECT_EQ(mode->GetRacersStillRacing(), 9 - finishes[step]);
    EXPECT_EQ(mode->GetBombsInPlay(), bombs[step]);
  }
  const std::wstring status = mode->BuildRaceStatusLine();
  // The line has an F for each finished racer, and the player's own letter stands between > and <.
  EXPECT_EQ(std::count(status.begin(), status.end(), L'F'), 4) << std::string(status.begin(), status.end());
  EXPECT_NE(status.find(L">O<"), std::wstring::npos);
  EXPECT_EQ(Line(HUDKelvoDetonator::kStatus), status);
  // A second report of a finish counts nothing more.
  mode->OnRacerFinished(AI(mode, 0), -1.0f);
  EXPECT_EQ(mode->GetRacersStillRacing(), 5);
}

TEST_F(DetonatorScenarioTest, TheLotteryAfterTheCooldownArmsBombsThatExplodeOneAFrame) {
  GameModeKelvoDetonator* mode = Boot("InitialCooldown(2.0)\nBombFuseTime(3.0)\nProtectionTime(5.0)\n", 4);
  ASSERT_NE(mode, nullptr);
  SetPlaces(mode);
  RunToStart(mode);
  ASSERT_EQ(mode->GetBombsInPlay(), 2);
  // 100 frames are 1.67 seconds, still inside the cooldown of 2; the 30 after them bring it to
  // 2.17.
  Frames(100);
  EXPECT_TRUE(mode->GetCarriers().empty()) << "nothing during the cooldown";
  Frames(30);
  ASSERT_EQ(mode->GetCarriers().size(), 2u);
  // A copy, because the mode's carriers change as the bombs explode.
  std::vector<IRaceModeRacer*> first = mode->GetCarriers();
  for (IRaceModeRacer* carrier : first) {
    EXPECT_TRUE(mode->GetBombRecord().HasBomb(carrier->GetRacerObject()));
    // The cooldown ends after 120 of the 130 frames, so about 10 frames of the fuse have burned;
    // half a second of slack covers the exact frame of the draw.
    EXPECT_NEAR(mode->GetFuseLeft(carrier), 3.0f - 10 * kBombTick, 0.5f);
  }
  // Both fuses end in the same frame: one bomb goes off per frame.
  std::vector<IRaceModeRacer*> blown;
  // Steps one frame at a time and spots an explosion by its damage respawn. Carriers already in
  // blown are skipped, so now counts the explosions of this frame alone.
  for (int i = 0; i < 60 * 4 && blown.size() < 2; ++i) {
    Frames(1);
    int now = 0;
    for (IRaceModeRacer* carrier : first) {
      const std::vector<int>& respawns = Racer(carrier)->respawns;
      const bool exploded = std::count(respawns.begin(), respawns.end(), race_mode::kRespawnDamage) != 0;
      if (!exploded || std::count(blown.begin(), blown.end(), carrier)) continue;
      blown.push_back(carrier);
      ++now;
    }
    EXPECT_LE(now, 1);
  }
  ASSERT_EQ(blown.size(), 2u);
  for (IRaceModeRacer* carrier : blown) {
    EXPECT_EQ(Racer(carrier)->respawns.back(), race_mode::kRespawnDamage);
    EXPECT_TRUE(mode->IsProtected(carrier));
    EXPECT_FALSE(mode->HasBomb(carrier));
  }
  EXPECT_EQ(mode->GetCarriers().size(), 2u) << "each explosion draws a new carrier";
  // The two who blew up are protected, so the new bombs have to go to two of the other three
  // racers.
  for (IRaceModeRacer* carrier : mode->GetCarriers()) EXPECT_EQ(std::count(first.begin(), first.end(), carrier), 0);
  // The protected racers are freed one a frame once their time is up.
  Frames(60 * 5 - 2);
  int freed = 0;
  // The protections began one frame apart. The loop starts two frames short of five seconds after
  // the second one, so its three frames cover both ends.
  for (int i = 0; i < 3; ++i) {
    const bool before = mode->IsProtected(blown[0]) && mode->IsProtected(blown[1]);
    Frames(1);
    // Adds the two bools to get how many are still protected.
    const int left = mode->IsProtected(blown[0]) + mode->IsProtected(blown[1]);
    if (before && left == 0) ADD_FAILURE() << "two protections ended in one frame";
    freed = 2 - left;
  }
  EXPECT_EQ(freed, 2);
}

TEST_F(DetonatorScenarioTest, ThePlayersWeightInTheLotteryIsItsProbabilityAgainstOneForEachOther) {
  struct Case {
    const char* line;
    double share;
  };
  // With four others weighing 1 each, a weight of 100 gives the player 100 / 104, about 0.96, and
  // a weight of 1 gives 1 / 5.
  const Case cases[] = {{"SPBombProbability(100.0)\n", 100.0 / 104.0}, {"SPBombProbability(1.0)\n", 0.2}};
  for (const Case& c : cases) {
    // The cooldown of 1000 seconds keeps the mode's own lottery out of the test, so bombs come
    // from the DrawBomb calls alone.
    GameModeKelvoDetonator* mode = Boot(std::string("BombFactor(1)\nInitialCooldown(1000.0)\n") + c.line, 4);
    ASSERT_NE(mode, nullptr);
    RunToStart(mode);
    ASSERT_EQ(mode->GetBombsInPlay(), 5);
    IRaceModeRacer* player = mode->GetLocalRacer();
    int chosen = 0;
    const int draws = 4000;
    for (int i = 0; i < draws; ++i) {
      mode->DrawBomb();
      ASSERT_EQ(mode->GetCarriers().size(), 1u);
      IRaceModeRacer* carrier = mode->GetCarriers().front();
      chosen += carrier == player;
      // Taking the bomb back makes every draw start without a carrier, so the draws can be counted
      // as independent.
      mode->RemoveBomb(carrier);
    }
    // For a share of 0.2 over 4000 draws the standard deviation is about 0.006, so 0.02 is roughly
    // three of them.
    EXPECT_NEAR(static_cast<double>(chosen) / draws, c.share, 0.02) << c.line;
    TearDown();
    SetUp();
  }
}

TEST_F(DetonatorScenarioTest, ALoneRacerWithoutWeightStillDrawsItsBomb) {
  // One racer and a weight below 0.01 leave nothing to take a remainder by.
  GameModeKelvoDetonator* mode = Boot("SPBombProbability(0.0)\nInitialCooldown(0.5)\n", 0);
  ASSERT_NE(mode, nullptr);
  ASSERT_EQ(mode->GetRacerCount(), 1);
  RunToStart(mode);
  // A second is well past the cooldown of half a second. The player is the sole candidate and must
  // get the bomb even at weight 0.
  Frames(60);
  EXPECT_EQ(mode->GetCarriers(), std::vector<IRaceModeRacer*>{mode->GetLocalRacer()});
}

TEST_F(DetonatorScenarioTest, AWarnedBombComesAfterItsDelayUnlessARespawnOrFinishCancelsIt) {
  GameModeKelvoDetonator* mode = Boot("DelayBombAndShowWarning(2.0)\nInitialCooldown(1000.0)\n");
  ASSERT_NE(mode, nullptr);
  SetPlaces(mode);
  RunToStart(mode);
  IRaceModeRacer* player = mode->GetLocalRacer();
  // With a warning delay set, planting only makes the bomb pending; HasBomb stays false until the
  // delay has run out.
  mode->PlantBomb(player);
  EXPECT_TRUE(mode->IsBombPending(player));
  EXPECT_FALSE(mode->HasBomb(player));
  EXPECT_EQ(mode->CountPendingBombs(), 1);
  Frames(30);
  // 30 frames take half a second off the delay of 2.
  EXPECT_EQ(Line(HUDKelvoDetonator::kCountdown), L"&Detonator_TimeToBomb&1.5");
  // The status line gives the player a B while the bomb is still pending.
  EXPECT_EQ(mode->BuildRaceStatusLine().substr(0, 3), L">B<");
  // Brings the total to 125 frames, just past the 120 of the delay.
  Frames(95);
  EXPECT_TRUE(mode->HasBomb(player));
  EXPECT_FALSE(mode->IsBombPending(player));
  EXPECT_FALSE(Shown(HUDKelvoDetonator::kCountdown));
  EXPECT_TRUE(icon->IsVisible());
  EXPECT_EQ(EventText(), kEventTexts[HUDKelvoBombSkip::kReceived]);
  // A respawn or a finish in between cancels a warned bomb.
  mode->RemoveBomb(player);
  mode->PlantBomb(AI(mode, 0));
  mode->PlantBomb(AI(mode, 1));
  // Event 0 reports AI 0's respawn, while AI 1 is sent to the finish by its speed; both happen
  // before the delay is over.
  mode->OnRacerEvent(AI(mode, 0), 0);
  AI(mode, 1)->speed = 600000.0f;
  // Three seconds outlast the delay, so a bomb that is missing now was cancelled and isn't merely
  // late.
  Frames(60 * 3);
  EXPECT_FALSE(mode->HasBomb(AI(mode, 0)));
  EXPECT_FALSE(mode->HasBomb(AI(mode, 1)));
  EXPECT_EQ(mode->CountPendingBombs(), 0);
  EXPECT_TRUE(mode->IsProtected(AI(mode, 0))) << "a respawn protects";
}

TEST_F(DetonatorScenarioTest, FeatsPassBombsAsTheModeSays) {
  struct Case {
    const char* mode;
    // Carrier, then the racer expected to get the bomb (-1 none) by place; 0 is the player.
    int from, to;
    // The bomb icon as the player sees the pass.
    int icon;
  };
  // Passing back from last place or forward from first finds nobody, and the bomb is dropped.
  // FULL_RANDOM hands on nothing at the feat itself. The icon is 4, an empty text, wherever the
  // player isn't the carrier.
  const Case cases[] = {{"PASS_BACK", 3, -1, 4}, {"PASS_BACK", 1, 2, 4},    {"PASS_BACK", 0, 1, 2},
                        {"PASS_FRONT", 0, -1, 0}, {"PASS_FRONT", 2, 1, 4}, {"FULL_RANDOM", 1, -1, 4},
                        {"TARSK", 1, 3, 4}};
  for (const Case& c : cases) {
    GameModeKelvoDetonator* mode = Boot(std::string("InitialCooldown(1000.0)\nMode(\"") + c.mode + "\")\n");
    ASSERT_NE(mode, nullptr);
    SetPlaces(mode);
    RunToStart(mode);
    // A second of driving lets the speeds settle the order, so that the list copied next runs by
    // place with the player first.
    Frames(60);
    std::vector<IRaceModeRacer*> byPlace = mode->GetRacers();
    ASSERT_EQ(byPlace[0], mode->GetLocalRacer());
    // For the nearest-racer pass: 1 stands at the origin, 2 within ten units, 3 farther than 0.
    const vec3 spots[] = {vec3(900, 0, 0), vec3(0, 0, 0), vec3(8, 0, 0), vec3(400, 0, 0)};
    // From place 1 at the origin, place 2 is 8 units away and is skipped, so TARSK picks place 3
    // at 400 over place 0 at 900.
    for (int i = 0; i < 4; ++i) Place(byPlace[i], spots[i]);
    // No warning delay is set, so the bomb is carried at once. No frame runs between placing the
    // racers and the feat, so the spots still hold.
    mode->PlantBomb(byPlace[c.from]);
    Feat(mode, byPlace[c.from]);
    EXPECT_FALSE(mode->HasBomb(byPlace[c.from])) << c.mode << " " << c.from;
    if (c.to < 0) {
      EXPECT_TRUE(mode->GetCarriers().empty()) << c.mode << " " << c.from;
    } else {
      EXPECT_EQ(mode->GetCarriers(), std::vector<IRaceModeRacer*>{byPlace[c.to]}) << c.mode << " " << c.from;
    }
    EXPECT_EQ(EventText(), kEventTexts[c.icon]) << c.mode << " " << c.from;
    if (c.from == 0 && c.to > 0) {
      // SetPlaces ranks AI 0 right behind the player, so place 1 is the racer named here.
      EXPECT_EQ(Line(HUDKelvoDetonator::kPass), L"&Detonator_PassedBombTo& AI0");
    }
    TearDown();
    SetUp();
  }
}

TEST_F(DetonatorScenarioTest, TheNearestPassSkipsRacersWithinTenUnitsAndDropsTheBombWithoutOthers) {
  GameModeKelvoDetonator* mode = Boot("InitialCooldown(1000.0)\nAllowBombAfterBoostfeat(0)\n");
  ASSERT_NE(mode, nullptr);
  RunToStart(mode);
  const std::vector<IRaceModeRacer*> racers = mode->GetRacers();
  // The racers stand at 0, 3, 6 and 9 units, all within ten of the first, so its feat finds no
  // receiver.
  for (size_t i = 0; i < racers.size(); ++i) Place(racers[i], vec3(static_cast<float>(i) * 3.0f, 0, 0));
  mode->PlantBomb(racers[0]);
  Feat(mode, racers[0]);
  EXPECT_TRUE(mode->GetCarriers().empty());
  EXPECT_TRUE(mode->IsProtected(racers[0])) << "no bombs right after a feat when the script says so";
  // A dead racer is no receiver.
  Place(racers[1], vec3(500, 0, 0));
  mode->PlantBomb(racers[2]);
  // A death takes the bomb and protects the racer, and the bomb is drawn again at once although
  // the cooldown of 1000 seconds is still running.
  mode->OnRacerDied(racers[2]);
  EXPECT_FALSE(mode->HasBomb(racers[2]));
  EXPECT_TRUE(mode->IsProtected(racers[2]));
  EXPECT_EQ(mode->GetCarriers().size(), 1u) << "a death draws the bomb again";
}

TEST_F(DetonatorScenarioTest, TheTimedLotteryAnnouncesItsBombsAndCountsDownToTheNext) {
  GameModeKelvoDetonator* mode = Boot(
      "Mode(\"RANDOM_SCHEDULED\")\nInitialCooldown(1.0)\nBombLotteryMaxDrawCount(3)\nBombFactor(1)\n"
      "BombFuseTime(100.0)\nBombLotteryInterval(4.0)\nBombLotteryCountdown(3.0)\nSPBombProbability(100.0)\n",
      3);
  ASSERT_NE(mode, nullptr);
  SetPlaces(mode);
  RunToStart(mode);
  // Four racers at factor 1 allow four bombs, but the script's limit of 3 holds for one draw.
  EXPECT_EQ(mode->GetDrawCount(), 3);
  // The draws wait for the lottery's interval after the cooldown; the player
  // sees the time to the next one in its last seconds.
  Frames(60 * 3 + 30);
  EXPECT_TRUE(mode->GetCarriers().empty());
  // The draw is due at 1 + 4 = 5 seconds. After 210 frames, 3.5 seconds, 1.5 are left, which is
  // inside the countdown's last 3.
  EXPECT_EQ(Line(HUDKelvoDetonator::kCountdown), L"&Detonator_NextRandomBombIn&1.5");
  // 302 frames in all, 5.03 seconds, so the draw has just happened and its announcement is still
  // up.
  Frames(60 + 32);
  // The first draw gives three bombs, the player's name first.
  ASSERT_EQ(mode->GetCarriers().size(), 3u);
  ASSERT_TRUE(Shown(HUDKelvoDetonator::kPass));
  const std::wstring announced = Line(HUDKelvoDetonator::kPass);
  // Searching backwards from position 0 can only match at the start, so this tests for a prefix.
  EXPECT_EQ(announced.rfind(L"&Detonator_BombGivenTo3&", 0), 0u) << std::string(announced.begin(), announced.end());
  // Against three others of weight 1, being left out of three draws has a chance of about six in a
  // million.
  ASSERT_TRUE(mode->HasBomb(mode->GetLocalRacer())) << "the player weighs a hundred times another";
  // One separating character comes between the heading and the first name.
  EXPECT_EQ(announced.find(L"&Detonator_You&"), std::wstring(L"&Detonator_BombGivenTo3&").size() + 1);
  EXPECT_EQ(mode->GetDrawCount(), 1) << "one bomb missing";
  Frames(90);
  EXPECT_FALSE(Shown(HUDKelvoDetonator::kPass)) << "announcements stay one second";
  // Three of the four racers carry a bomb, so one is left for the next draw.
  IRaceModeRacer* waiting = nullptr;
  for (IRaceModeRacer* racer : mode->GetRacers()) {
    if (!mode->HasBomb(racer)) waiting = racer;
  }
  ASSERT_NE(waiting, nullptr);
  EXPECT_FALSE(Shown(HUDKelvoDetonator::kCountdown)) << "the player carries a bomb";
  // Brings the total to 572 frames, about 9.5 seconds, past the second draw at 5 + 4 = 9.
  Frames(60 * 3);
  EXPECT_EQ(mode->GetCarriers().size(), 4u);
  EXPECT_EQ(LastPass().rfind(L"&Detonator_BombGivenTo1&", 0), 0u);
  // All four carry a bomb and none is missing, so the draw count doesn't fall below 1.
  EXPECT_EQ(mode->GetDrawCount(), 1);
}

TEST_F(DetonatorScenarioTest, ScheduledBombsGoToEveryoneAsTheirStaggeredProtectionsEnd) {
  GameModeKelvoDetonator* mode = Boot("Mode(\"SCHEDULED\")\nInitialCooldown(2.0)\nBombFuseTime(100.0)\n", 3);
  ASSERT_NE(mode, nullptr);
  SetPlaces(mode);
  RunToStart(mode);
  std::vector<float> protections;
  for (IRaceModeRacer* racer : mode->GetRacers()) {
    // Instead of a shared cooldown each racer starts with its own protection, here from the
    // cooldown of 2 seconds up to just under twice that.
    const float left = mode->GetProtectionLeft(racer);
    EXPECT_GE(left, 2.0f);
    EXPECT_LT(left, 4.0f);
    protections.push_back(left);
  }
  std::sort(protections.begin(), protections.end());
  // After sorting, different ends are enough to show that the protections aren't all the same
  // length.
  EXPECT_NE(protections.front(), protections.back());
  // Five seconds outlast the longest protection, and the fuse of 100 seconds keeps the bombs from
  // going off meanwhile.
  Frames(60 * 5);
  EXPECT_EQ(mode->GetCarriers().size(), 4u) << "every eligible racer carries one";
  // A feat drops the bomb and protects its carrier.
  IRaceModeRacer* player = mode->GetLocalRacer();
  Feat(mode, player);
  EXPECT_FALSE(mode->HasBomb(player));
  EXPECT_TRUE(mode->IsProtected(player));
  EXPECT_EQ(mode->BuildRaceStatusLine().substr(0, 3), L">P<");
}

TEST_F(DetonatorScenarioTest, ARestartClearsTheBombsAndABombedPlayerIsReported) {
  GameModeKelvoDetonator* mode = Boot("InitialCooldown(1000.0)\nBombFuseTime(1.0)\n");
  ASSERT_NE(mode, nullptr);
  SetPlaces(mode);
  RunToStart(mode);
  mode->PlantBomb(mode->GetLocalRacer());
  // 70 frames are just past the fuse of one second, so the player's bomb has exploded once.
  Frames(70);
  auto* badges = dynamic_cast<TestExperienceBadges*>(FindLiveObjectOfClass("ExperienceManager"));
  ASSERT_NE(badges, nullptr) << "made on first use";
  EXPECT_EQ(badges->bombed, 1);
  mode->PlantBomb(AI(mode, 1));
  // There is a live bomb on AI 1 and a protection on the player from the explosion, so the restart
  // has both to clear.
  mode->ResetForRestart();
  EXPECT_TRUE(mode->GetCarriers().empty());
  EXPECT_FALSE(mode->IsProtected(mode->GetLocalRacer()));
  EXPECT_EQ(mode->GetBombRecord().GetCount(), 0u);
  // The racers keep their effects through the restart, one for each of the four.
  EXPECT_EQ(mode->GetRacerEffectCount(), 4);
}

TEST_F(DetonatorScenarioTest, TwoRunsWithTheSameSeedGiveTheSameEvents) {
  const char* const script = "InitialCooldown(3.0)\nBombFuseTime(4.0)\nProtectionTime(3.0)\n";
  std::vector<std::string> first;
  for (int run = 0; run < 2; ++run) {
    if (run == 1) {
      // Copied before the rebuild for the comparison at the end, when the log must hold the second
      // run's events.
      first = RaceTestLog();
      TearDown();
      SetUp();
    }
    GameModeKelvoDetonator* mode = Boot(script, 5);
    ASSERT_NE(mode, nullptr);
    SetPlaces(mode);
    RunToStart(mode);
    for (int second = 0; second < 40; ++second) {
      Frames(60);
      // Feats come in seconds 2, 7, 12 and so on, so fuses and the lottery act by themselves in
      // between.
      if (second % 5 != 2) continue;
      // Loops over a copy, because each feat takes a bomb away or passes it on and so changes the
      // mode's list.
      for (IRaceModeRacer* carrier : std::vector<IRaceModeRacer*>(mode->GetCarriers())) Feat(mode, carrier);
      // What the player reads of the passes is part of the story too.
      const std::wstring shown = Line(HUDKelvoDetonator::kPass) + L" event " + EventText();
      LogRaceEvent("pass " + std::string(shown.begin(), shown.end()));
    }
    for (IRaceModeRacer* racer : mode->GetRacers()) {
      // Logs who ends the run with a bomb or protected, so a difference in the final state shows
      // even if the events agree.
      LogRaceEvent("status " + std::string(Racer(racer)->name.begin(), Racer(racer)->name.end()) + " " +
                   std::to_string(mode->HasBomb(racer)) + std::to_string(mode->IsProtected(racer)));
    }
  }
  // Together with the size check, this makes sure the runs being compared had respawns in them and
  // weren't idle.
  EXPECT_GT(CountRespawns(" 8"), 0);
  EXPECT_GT(first.size(), 10u);
  EXPECT_EQ(RaceTestLog(), first);
}

}  // namespace
}  // namespace kelvo_test
