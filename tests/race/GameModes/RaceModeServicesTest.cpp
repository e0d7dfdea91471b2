// Around the race: mutators, boost feats, the tutorial card with its fade,
// developer keys and the race's save chunk, each in a booted race level.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "RaceModeFixture.h"
#include "games/RoriRUR/Game/Debug/DeveloperOptions.h"
#include "games/RoriRUR/Game/Input/GameInputController.h"
#include "games/RoriRUR/Game/Save/SgController.h"
#include "platform/engine/media/sound_layer.h"
#include "platform/engine/services/devices.h"
#include "platform/engine/services/tools.h"
#include "race/GameModes/Mutators/Mutators.h"
#include "race/HUD/Widgets/Boost/HUDKelvoBoostFeat.h"

namespace kelvo_test {
namespace {

// Boots a race level for each test and checks what surrounds the race: mutators, feats, the
// tutorial card, keys, screen effects, replay and saving. What the mode reads at boot (mutator
// names, event data, data files, HUD classes) is set before BootRace. Objects found or made
// afterwards, such as the replay or a late racer, belong to the booted module. Timed behaviour is
// driven by Frames and Seconds, and the outcome is read from the test doubles, the sound log or
// the post-process values. Event points and the debug-key switch outlive a test, so the set-up
// resets both.
class RaceModeServicesTest : public RaceModeFixture {
 protected:
  void SetUp() override {
    RaceModeFixture::SetUp();
    mutators::GetEventPoints() = mutators::EventPoints{};
    g_DeveloperOptions.EnableDebugKeys = false;
  }
  void TearDown() override {
    // TearDown also runs after a failed ASSERT, so a test that switched the debug keys on cannot
    // leave them on for the next one.
    g_DeveloperOptions.EnableDebugKeys = false;
    RaceModeFixture::TearDown();
  }
  // Matches any part of a log line, so "feat22" covers every sound of that feat, whatever its
  // ending.
  static int CountSounds(const std::string& name) {
    const auto& log = engine::Sound().GetLog();
    return static_cast<int>(
        std::count_if(log.begin(), log.end(), [&name](const std::string& line) { return line.find(name) != std::string::npos; }));
  }
};

TEST_F(RaceModeServicesTest, TheLevelsMutatorsChangeNitroAndCollisionsAndNameTheKey) {
  source.race.mutators = {"NoCollisions", "NoBoost", "ForceFPP"};
  GameModeKelvoSimpleRace* mode = BootRace();
  ASSERT_NE(mode, nullptr);
  ASSERT_EQ(mode->GetMutators().size(), 3u);
  // The key does not depend on the order in the race definition: the names are sorted, each gets
  // M_ in front, and nothing separates them.
  EXPECT_EQ(mode->BuildMutatorKey(), "M_ForceFPPM_NoBoostM_NoCollisions");
  EXPECT_TRUE(mode->HasMutatorNamed("NoBoost"));
  // Mutator names are compared with their case.
  EXPECT_FALSE(mode->HasMutatorNamed("noboost"));
  // Attaching the same object again is refused and leaves the list at three.
  EXPECT_FALSE(mode->AddMutatorObject(mode->GetMutators()[0])) << "already attached";
  EXPECT_EQ(mode->GetMutators().size(), 3u);
  RunToStart(mode);
  Frames(2);
  for (IRaceModeRacer* racer : mode->GetRacers()) {
    EXPECT_FALSE(Racer(racer)->collisions);
    EXPECT_EQ(Racer(racer)->nitro, 0.0f);
  }
  // A racer joining after the start passes through the others too.
  TestRacer* late = Make<TestRacer>(Module());
  // The mutators have already been applied to the field by now, so a late racer gets the collision
  // setting from AddRacer itself.
  mode->AddRacer(late);
  EXPECT_FALSE(late->collisions);
  mode->RemoveAllMutators();
  EXPECT_EQ(mode->BuildMutatorKey(), "None");
  EXPECT_TRUE(late->collisions) << "detaching switches collisions back on";
}

TEST_F(RaceModeServicesTest, ClientsCreateFiveMutatorsByNameAndBoostMadnessKeepsTheTankFull) {
  source.race.mutators = {"BoostMadness"};
  GameModeKelvoSimpleRace* mode = BootRace();
  ASSERT_NE(mode, nullptr);
  // A null record marks a name that must create nothing: FreeRace and Base are not on offer, and
  // noboost fails on its case.
  const std::pair<const char*, const CRTTI*> cases[] = {
      {"BoostMadness", &MutatorBoostMadness::s_RTTI}, {"NoBoost", &MutatorNoBoost::s_RTTI},
      {"NoCollisions", &MutatorNoCollisions::s_RTTI}, {"Event", &MutatorEvent::s_RTTI},
      {"ForceFPP", &MutatorForceFPP::s_RTTI},         {"FreeRace", nullptr},
      {"Base", nullptr},                               {"noboost", nullptr}};
  for (const auto& [name, record] : cases) {
    MutatorBase* made = mutators::CreateMutatorByName(Module(), name);
    // Comparing the type records checks the exact class, which a non-null base pointer would not
    // show.
    EXPECT_EQ(made ? made->GetRTTI() : nullptr, record) << name;
  }
  // BoostMadness lowers the penalty only for the call with true, from 0.05 to 0.0385.
  EXPECT_FLOAT_EQ(mode->GetRespawnPenaltyPerMetre(true), 0.05f * 0.77f);
  EXPECT_FLOAT_EQ(mode->GetRespawnPenaltyPerMetre(false), 0.05f);
  // The race has not been started here, so the tank is already kept full before the start.
  Frames(1);
  for (IRaceModeRacer* racer : mode->GetRacers()) EXPECT_EQ(Racer(racer)->nitro, 1.0f);
}

TEST_F(RaceModeServicesTest, EventPointsFallByPlaceAndARestartRestoresTheTotals) {
  source.race.mutators = {"Event"};
  // The second race of a career event: the totals carry over.
  source.race.tournamentEvent = true;
  source.race.eventCounter = 1;
  GameModeKelvoSimpleRace* mode = BootRace();
  ASSERT_NE(mode, nullptr);
  auto* event = dynamic_cast<MutatorEvent*>(mode->GetMutators().at(0));
  ASSERT_NE(event, nullptr);
  TestRacer* probe = Make<TestRacer>(Module());
  // Places count from 0. Each place costs 100 points from 1000 down, so place 9 still earns 100
  // and later places earn 0 and never less.
  const std::pair<int, float> points[] = {{0, 1000}, {1, 900}, {2, 800}, {9, 100}, {10, 0}, {11, 0}, {15, 0}};
  for (const auto& [place, expected] : points) {
    probe->place = place;
    EXPECT_FLOAT_EQ(event->GetRacePointsFor(probe), expected) << place;
  }
  TestRacer* player = Racer(mode->GetLocalRacer());
  // The total has to be set before the start, because the start records it as the value a restart
  // goes back to.
  event->SetTotalPoints(player, 500.0f);
  RunToStart(mode);
  EXPECT_FLOAT_EQ(event->GetStartPoints(player), 500.0f);
  // Settles the places first, so that the place read next is the one EndRace pays for. A player at
  // place 3 would end on 500 + 700 = 1200.
  mode->UpdatePlaces(false);
  const int place = player->place;
  mode->EndRace();
  EXPECT_FLOAT_EQ(event->GetTotalPoints(player), 500.0f + 1000.0f - 100.0f * static_cast<float>(place));
  // The restart takes back the points just won and returns to the 500 held at the start.
  mode->ResetForRestart();
  EXPECT_FLOAT_EQ(event->GetTotalPoints(player), 500.0f);
}

// One race of a series: whether it belongs to a career event, how many races of the event came
// before it, and whether earlier points should be dropped.
struct EventSeriesCase {
  bool tournamentEvent;
  int eventCounter;
  bool startsOver;
};

class EventSeriesTest : public RaceModeServicesTest, public ::testing::WithParamInterface<EventSeriesCase> {};

TEST_P(EventSeriesTest, EventPointsStartOverAtAnEventsFirstRaceAndAtTheFirstLevelOfTheList) {
  const EventSeriesCase& c = GetParam();
  source.race.mutators = {"Event"};
  source.race.tournamentEvent = c.tournamentEvent;
  source.race.eventCounter = c.eventCounter;
  GameModeKelvoSimpleRace* mode = BootRace();
  ASSERT_NE(mode, nullptr);
  auto* event = dynamic_cast<MutatorEvent*>(mode->GetMutators().at(0));
  ASSERT_NE(event, nullptr);
  // Booted on one level, the game's level list stands at its first level.
  EXPECT_EQ(MutatorEvent::GetLevelListIndex(), 0);
  TestRacer* player = Racer(mode->GetLocalRacer());
  // These 500 points stand for earlier races. They are set before the start, which is where the
  // mode decides to keep or drop them.
  event->SetTotalPoints(player, 500.0f);
  RunToStart(mode);
  mode->UpdatePlaces(false);
  const float won = 1000.0f - 100.0f * static_cast<float>(player->place);
  mode->EndRace();
  // At place 3 the race wins 700, so the total is 700 when the points start over and 1200 when
  // they carry on.
  EXPECT_FLOAT_EQ(event->GetTotalPoints(player), (c.startsOver ? 0.0f : 500.0f) + won);
}

// Inside an event its own counter decides: 0 starts over and 3 carries on, although the level list
// stands at 0 in both. Outside an event the position in the level list decides, and 0 starts over.
INSTANTIATE_TEST_SUITE_P(Series, EventSeriesTest,
                         ::testing::Values(EventSeriesCase{true, 0, true}, EventSeriesCase{true, 3, false},
                                           EventSeriesCase{false, 0, true}));

// Feats go through a queue that shows one every tenth of a second. Only those of the followed
// racer enter it, and they wait while no panel is registered.
TEST_F(RaceModeServicesTest, FeatsOfTheFollowedRacerShowATenthApartWithTheirSoundsAndStatistics) {
  WriteDataFile(kFeatLooksPath, kFeatLooks);
  WriteDataFile(kFeatPanelHudPath, kFeatPanelHudLayout);
  // The HUD builds its elements by class name during the boot, so these names must be served
  // before BootRace.
  for (const auto& [name, record] : FeatPanelHudClasses()) names.names[name] = record;
  GameModeKelvoSimpleRace* mode = BootRace();
  ASSERT_NE(mode, nullptr);
  auto* stats = dynamic_cast<TestStatistics*>(g_KelvoManagers.statisticsManager);
  ASSERT_NE(stats, nullptr);
  HUDKelvoBoostFeat* panel = mode->GetBoostFeatPanel();
  ASSERT_NE(panel, nullptr) << "the HUD layout builds the pop-up";
  auto* points = dynamic_cast<IUIText*>(panel->FindElement("T_Boostfeat_Exp"));
  ASSERT_NE(points, nullptr);
  RunToStart(mode);
  TestRacer* player = Racer(mode->GetLocalRacer());
  TestRacer* other = AI(mode, 0);
  mode->OnFeat(other, 3, 100, false, false);
  EXPECT_EQ(mode->GetFeatQueueSize(), 0u) << "not the followed racer";
  // Without the HUD's feat panel the feats wait.
  HUDManagerKelvo* hud = mode->GetHUDManager();
  // Registering null takes the panel away from the HUD; the object itself lives on and is put back
  // below.
  hud->RegisterComponent(HUDKelvoBoostFeat::kHudIndex, nullptr);
  mode->OnFeat(player, 3, 100, false, false);
  EXPECT_EQ(mode->GetFeatQueueSize(), 1u);
  hud->RegisterComponent(HUDKelvoBoostFeat::kHudIndex, panel);
  EXPECT_EQ(points->GetShownText(), L"");
  // This call sets the queue going again. Feat 3 has waited longest and shows now, feat 22 takes
  // the slot at 0.1 s without showing, and feat 5 follows at 0.2 s.
  mode->OnFeat(player, 22, 0, false, false);
  EXPECT_EQ(points->GetShownText(), L"100") << "the waiting feat first";
  EXPECT_TRUE(panel->IsVisible());
  mode->OnFeat(player, 5, 50, false, false);
  // The checks fall between slots, at 0.15 and 0.25 s, so a frame more or less does not change
  // what they see.
  Seconds(0.15);
  EXPECT_EQ(points->GetShownText(), L"100") << "feat 22 takes the next slot but shows nothing";
  Seconds(0.1);
  EXPECT_EQ(points->GetShownText(), L"50") << "two tenths after the first";
  Seconds(0.3);
  EXPECT_EQ(CountSounds("feat3_end.wav"), 1);
  // A layout without the combo panel or the title lines still races, and
  // hears a combo's verdict.
  panel->AddComboPoints(20);
  // The verdict plays its sound and clears the total of 20, even with no combo panel to show it
  // on.
  panel->OnComboLanded();
  EXPECT_EQ(CountSounds(HUDKelvoBoostFeat::kLandedSound), 1);
  EXPECT_EQ(panel->GetComboTotal(), 0);
  EXPECT_EQ(CountSounds("feat5_end.wav"), 1);
  EXPECT_EQ(CountSounds("feat22"), 0);
  // The other racer's feat 3 at the beginning was not counted.
  EXPECT_EQ(mode->GetFeatCount(3), 1);

  mode->OnFeatScored(other, 4, 30.0f, 7);
  // Uses count because indexing the map would insert the missing entry.
  EXPECT_EQ(stats->values.count("BOOSTFEATS"), 0u);
  // The two numbers go to different places: 30 is added to the racer's score, and 7 to the stunt
  // points and the mode's total.
  mode->OnFeatScored(player, 4, 30.0f, 7);
  EXPECT_EQ(stats->values["BOOSTFEATS"], 1.0f);
  EXPECT_EQ(stats->values["STUNT_POINTS"], 7.0f);
  EXPECT_EQ(stats->values["STUNTS"], 1.0f);
  EXPECT_EQ(mode->GetFeatPointsTotal(), 7);
  EXPECT_FLOAT_EQ(player->score, 30.0f);
}

// The card itself is the HUD window, shown in the booted HUD tests.
TEST_F(RaceModeServicesTest, TheTutorialTableIsReadAndTheCardsFadeStartsTheFinalCountdown) {
  // The entry's name is turned to upper case as the table is read, so lookups have to use the
  // upper-case form.
  WriteDataFile("Tutorial_Info.scr",
                "!Info(s)\n!IconName(s)\n!InfoTitle(s)\n!InfoText(s)\nInfo(\"tutorial_SimpleRace\") {\n"
                "  IconName(\"icon_race\")\n  InfoTitle(\"&Tut_Title&\")\n  InfoText(\"&press @a to go@\")\n}\n");
  GameModeKelvoSimpleRace* mode = BootRace();
  ASSERT_NE(mode, nullptr);
  ASSERT_EQ(mode->GetTutorialTable().size(), 1u);
  EXPECT_EQ(mode->GetTutorialTable()[0].name, "TUTORIAL_SIMPLERACE");
  // The game prepared the race as the level loaded.
  ASSERT_EQ(mode->GetRaceState(), race_mode::kPreparing);
  // The end of the preparation brings the countdown, which the tutorial holds until the card has
  // faded. 0.2 s is too early for the 0.3 s wait, and 0.5 s in total is past it.
  mode->NotifyOnPreparingEnd();
  EXPECT_EQ(mode->GetRaceState(), race_mode::kCountdown);
  EXPECT_TRUE(mode->IsTutorialPaused());
  Seconds(0.2);
  EXPECT_EQ(mode->GetRaceState(), race_mode::kCountdown) << "the fade waits 0.3 s";
  Seconds(0.3);
  EXPECT_EQ(mode->GetRaceState(), race_mode::kFinalCountdown);
}

TEST_F(RaceModeServicesTest, KeyMarkersNameTheBoundKeysOfTheirActions) {
  GameModeKelvoSimpleRace* mode = BootRace();
  ASSERT_NE(mode, nullptr);
  // The expected texts are built from the bindings in force, so the test holds whatever keys are
  // bound.
  const auto key = [](int action) { return GetInputActionKeyName(action, g_pGameInputController, false); };
  const auto pair = [&key](int action, int alternative) {
    const std::wstring other = key(alternative);
    return other.empty() || other == L"???" ? key(action) : key(action) + L" / " + other;
  };
  // @S and @P stand for a pair of actions, and an unknown letter such as @Q falls to action 255.
  // An @ with no letter after it stays in the text.
  const std::pair<const wchar_t*, std::wstring> cases[] = {
      {L"@S", pair(4, 5)}, {L"@A", key(0)},   {L"@D", key(1)},  {L"@P", pair(3, 2)}, {L"@L", key(2)},
      {L"@U", key(3)},     {L"@E", key(2)},   {L"@B", key(7)},  {L"@M", key(17)},    {L"@Q", key(255)},
      {L"end@", L"end@"},  {L"@", L"@"},      {L"no marks", L"no marks"}};
  for (const auto& [text, expected] : cases) EXPECT_EQ(GameModeKelvo::ReplaceKeyMarkers(text, false), expected) << text;
}

TEST_F(RaceModeServicesTest, DeveloperKeysNeedTheDebugSwitch) {
  GameModeKelvoSimpleRace* mode = BootRace();
  ASSERT_NE(mode, nullptr);
  RunToStart(mode);
  Frames(2);
  TestRacer* player = Racer(mode->GetLocalRacer());
  // The preparation already sent the player to the start, so that request is removed before the
  // keys are tried.
  player->respawns.clear();
  constexpr int kKeyK = 0x25, kKey3 = 0x04, kKeyEnter = 0x1C;
  // The result says whether the mode took the key. With the debug switch off it refuses K and asks
  // for no respawn.
  EXPECT_FALSE(mode->OnInputKey(kKeyK, true));
  EXPECT_TRUE(player->respawns.empty());
  // Without a tutorial window Enter is not the mode's.
  EXPECT_FALSE(mode->OnInputKey(kKeyEnter, true));
  g_DeveloperOptions.EnableDebugKeys = true;
  EXPECT_TRUE(mode->OnInputKey(kKeyK, true));
  EXPECT_EQ(player->respawns, std::vector<int>{race_mode::kRespawnUser});
  EXPECT_TRUE(mode->OnInputKey(kKey3, true));
  EXPECT_TRUE(player->HasFinished());
  // The player's finish moves the race to finishing, not to finished.
  EXPECT_EQ(mode->GetRaceState(), race_mode::kFinishing);
}

TEST_F(RaceModeServicesTest, AModeOffItsModuleStandsStillAndHearsNoKeysUntilItIsActiveAgain) {
  GameModeKelvoSimpleRace* mode = BootRace();
  ASSERT_NE(mode, nullptr);
  RunToStart(mode);
  Frames(2);
  TestRacer* player = Racer(mode->GetLocalRacer());
  player->respawns.clear();
  g_DeveloperOptions.EnableDebugKeys = true;
  constexpr int kKeyK = 0x25;
  // The key goes through the input devices, since the test is about whether it reaches the mode at
  // all. Press and release each get a frame so that both are seen.
  const auto pressK = [&] {
    engine::Devices().InjectKey(kKeyK, true);
    Frames(1);
    engine::Devices().InjectKey(kKeyK, false);
    Frames(1);
  };
  mode->DeactivateOnModule();
  // Read after the mode is switched off, so any later change means that a frame of the race still
  // ran.
  const float stopped = mode->GetRaceTime();
  Frames(30);
  EXPECT_FLOAT_EQ(mode->GetRaceTime(), stopped) << "no frame of the race ran";
  pressK();
  EXPECT_TRUE(player->respawns.empty()) << "nor did a key reach it";
  mode->ActivateOnModule();
  Frames(30);
  EXPECT_GT(mode->GetRaceTime(), stopped);
  pressK();
  // One request and not two: the key pressed while the mode was off was dropped and did not wait
  // for the mode to return.
  EXPECT_EQ(player->respawns, std::vector<int>{race_mode::kRespawnUser});
}

TEST_F(RaceModeServicesTest, TheDevelopersKeypadKeysMakeThePlayerPerformTheirFeats) {
  GameModeKelvoSimpleRace* mode = BootRace();
  ASSERT_NE(mode, nullptr);
  RunToStart(mode);
  auto* feats = dynamic_cast<TestFeatManager*>(mode->GetBoostFeatManager());
  ASSERT_NE(feats, nullptr);
  constexpr int kKeyAlt = 0x38;
  // The key is released again each time, so the next press counts as a new one.
  const auto press = [&](int key) {
    engine::Devices().InjectKey(key, true);
    Frames(1);
    engine::Devices().InjectKey(key, false);
    Frames(1);
  };
  struct Case {
    int key;
    int feat;
  };
  const Case cases[] = {{0x47, 8}, {0x4D, 6}, {0x4F, 14}, {0x50, 4}, {0x51, 13}};
  press(cases[0].key);
  EXPECT_TRUE(feats->performed.empty()) << "no feat without the debug keys";
  g_DeveloperOptions.EnableDebugKeys = true;
  for (const Case& c : cases) {
    // Cleared before each key, so the count of one shows that a key performs its feat once and no
    // other with it.
    feats->performed.clear();
    press(c.key);
    ASSERT_EQ(feats->performed.size(), 1u) << "key " << c.key;
    EXPECT_EQ(feats->performed[0].first, mode->GetLocalRacer());
    EXPECT_EQ(feats->performed[0].second, c.feat) << "key " << c.key;
  }
  feats->performed.clear();
  // Alt stays down through both frames of the press. The same key gives feat 4 alone and feat 12
  // with Alt.
  engine::Devices().InjectKey(kKeyAlt, true);
  press(0x50);
  engine::Devices().InjectKey(kKeyAlt, false);
  Frames(1);
  ASSERT_EQ(feats->performed.size(), 1u);
  EXPECT_EQ(feats->performed[0].second, 12) << "Alt with keypad 2";
}

TEST_F(RaceModeServicesTest, TheBoostScreenEffectsRiseToOneAtTheirOwnRatesAndEndThere) {
  GameModeKelvoSimpleRace* mode = BootRace();
  ASSERT_NE(mode, nullptr);
  const auto offset = [](const char* name) { return engine::Tools().GetPostProcessFloat(name); };
  // False starts the blue effect and true the orange one, and both run at the same time.
  mode->StartBoostScreenEffect(false);
  mode->StartBoostScreenEffect(true);
  Seconds(0.2);
  EXPECT_NEAR(offset(GameModeKelvo::kBlueBoostParameter), 0.4f, 0.05f) << "two a second";
  EXPECT_NEAR(offset(GameModeKelvo::kOrangeBoostParameter), 0.8f, 0.1f) << "four a second";
  // At 0.3 s orange would stand at 1.2, so it has ended and its value is back at 0. Blue is only
  // at about 0.6 and still runs.
  Seconds(0.1);
  EXPECT_FALSE(mode->IsBoostScreenEffectRunning(true));
  EXPECT_FLOAT_EQ(offset(GameModeKelvo::kOrangeBoostParameter), 0.0f) << "ended on reaching one";
  EXPECT_TRUE(mode->IsBoostScreenEffectRunning(false));
  mode->HideBoostfeatEffect();
  EXPECT_FALSE(mode->IsBoostScreenEffectRunning(false));
  EXPECT_FLOAT_EQ(offset(GameModeKelvo::kBlueBoostParameter), 0.0f);
  // An effect that was only zeroed and not stopped would write its value again in these frames.
  Seconds(0.1);
  EXPECT_FLOAT_EQ(offset(GameModeKelvo::kBlueBoostParameter), 0.0f) << "a hidden effect stays hidden";
}

TEST_F(RaceModeServicesTest, TheReplayRecordsFromTheCountdownToThePlayersFinishAndPlaysOverAndOver) {
  GameModeKelvoSimpleRace* mode = BootRace();
  ASSERT_NE(mode, nullptr);
  // The replay has to exist before RunToStart, because recording begins when the countdown ends.
  TestReplay* replay = Make<TestReplay>(Module());
  TestRacer* player = Racer(mode->GetLocalRacer());
  // At this speed the player covers the whole 300000 units in 5 seconds. The opponents at 100
  // units a second get through only about 600 in the time waited, so they are still racing when
  // the player finishes.
  player->speed = 300000.0f / 5.0f;
  for (int i = 0; i < 3; ++i) AI(mode, i)->speed = 100.0f;
  RunToStart(mode);
  EXPECT_EQ(replay->mode, 1) << "recording since the countdown ended";
  Seconds(6.0);
  ASSERT_TRUE(player->HasFinished());
  EXPECT_EQ(replay->mode, 0) << "the player's finish ends the recording";
  // Five seconds at 60 frames a second make about 300 updates; the lower limit leaves room for a
  // late start.
  EXPECT_GT(replay->updates, 250);
  EXPECT_NEAR(replay->endTime, player->finishTime, 0.6f);
  // Playback needs a finished race, so the mode first gives the racers still under way an
  // estimated time.
  mode->StartReplayPlayback();
  EXPECT_TRUE(mode->IsRaceFinished()) << "the others' times were estimated first";
  EXPECT_EQ(replay->mode, 2);
  EXPECT_FALSE(replay->paused);
  EXPECT_EQ(replay->speed, 1.0f);
  // Half a second past the recording's end is enough for one rewind and too short for a second.
  Seconds(replay->endTime + 0.5f);
  EXPECT_EQ(replay->rewinds, 1);
  EXPECT_EQ(replay->mode, 2) << "it plays on from the start";
}

TEST_F(RaceModeServicesTest, ARaceSavedWhileRunningLoadsIntoAFreshLevelAndGoesOn) {
  GameModeKelvoSimpleRace* mode = BootRace();
  ASSERT_NE(mode, nullptr);
  // Three seconds at this speed cover 3000 of 300000 units, so the player is far from finishing
  // when the race is saved.
  Racer(mode->GetLocalRacer())->speed = 1000.0f;
  RunToStart(mode);
  Seconds(3.0);
  const float savedTime = mode->GetRaceTime();
  ASSERT_GT(savedTime, 2.9f);
  SgController::GetInstance().SetSaveManager(&engine::SaveManager());
  // The save is held in memory by the test, so it survives the level being unloaded.
  SgMemory image;
  ASSERT_EQ(SgController::GetInstance().SaveGame(Module(), "", &image, nullptr, L"", nullptr), SgResult::kOk);
  // The old mode and its racers go with their level; the pointer to the mode must not be used
  // after this.
  engine::UnloadLevel(Module());
  ASSERT_EQ(CurrentRaceMode(), nullptr);

  // Loading the level makes a race mode of its own, and loading the save brings in the saved one.
  // The extra copy is gone after the next frame, which is why the objects are counted only then.
  auto* fresh = dynamic_cast<BrimelModule*>(engine::LoadModule("Data/Maps/Track/Track.exp"));
  ASSERT_NE(fresh, nullptr);
  ASSERT_EQ(SgController::GetInstance().LoadGame("", &image, fresh, false, false), SgResult::kOk);
  auto* loaded = dynamic_cast<GameModeKelvoSimpleRace*>(CurrentRaceMode());
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->GetRaceState(), race_mode::kRunning);
  // No frame has run since the load, so the clock must match the saved time and not merely come
  // near it.
  EXPECT_FLOAT_EQ(loaded->GetRaceTime(), savedTime);
  EXPECT_TRUE(loaded->WasLoadedFromSave());
  EXPECT_FLOAT_EQ(loaded->GetTimeLeftToForcedFinish(), 60.0f);
  Frames(1);
  EXPECT_EQ(fresh->GetObjectsOfClass(&GameModeKelvo::s_RTTI).size(), 1u) << "the load's copy is gone";
  EXPECT_EQ(CurrentRaceMode(), loaded);
  for (IRaceModeRacer* racer : loaded->GetRacers()) EXPECT_GE(Racer(racer)->afterLoads, 1);
  // Its clock runs on from the save.
  Seconds(1.0);
  EXPECT_NEAR(loaded->GetRaceTime(), savedTime + 1.0f, 0.1f);
  // This level was loaded by the test itself, so the test also unloads it.
  engine::UnloadLevel(fresh);
}

}  // namespace
}  // namespace kelvo_test
