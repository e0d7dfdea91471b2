/*
 * Runs game modes inside a small local level and checks how they behave over simulated time.
 * LoadMode writes a level text with one mode object, loads it and initialises the mode; Step then
 * runs an engine frame and ticks the module, and StepUntil repeats that until a condition holds.
 * The test module records events, cameras and endings, while other checks read the mode's state,
 * the sound log or the session's list of players. The default classes, the session and the running
 * server info are global, so the fixture puts them back after each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/games/RoriRUR/Game/Save/SaveTestFixture.h"
#include "GameModeTestDoubles.h"
#include "games/GameEngine/LocalisedText.h"
#include "games/RoriRUR/Game/Actors/PawnArmed.h"
#include "games/RoriRUR/Game/Inventory/Items/HealthItems.h"
#include "games/RoriRUR/Game/Network/GameModes/GameModeSingle.h"
#include "games/RoriRUR/Game/Network/Session.h"
#include "platform/engine/core/frame_loop.h"
#include "platform/engine/net/net_session.h"
#include "platform/engine/media/sound_layer.h"
#include "platform/filesystem/fs_file.h"
#include "tests/support/TestDataDir.h"

namespace gamemode_test {
namespace {

// A local game: the level file holds the module and its mode; the module
// hands the mode its frames.
class GameModeFlowTest : public rorirur_test::SaveTest {
 protected:
  void SetUp() override {
    SaveTest::SetUp();
    // DefaultClasses returns a reference to shared state, so the original is copied before the
    // test classes overwrite it. Both steps must precede LoadMode, which creates the mode.
    savedClasses = GameMode::DefaultClasses();
    UseTestClasses(GameMode::DefaultClasses());
  }
  void TearDown() override {
    GameMode::DefaultClasses() = savedClasses;
    // A test may have pointed this at an object on its own stack, which no longer exists here.
    SetRunningServerInfo(nullptr);
    session::ResetAll();
    // Tests that unload the module themselves set the pointer to null, which keeps it from being
    // unloaded twice.
    if (module) engine::UnloadLevel(module);
    SaveTest::TearDown();
  }
  template <typename T = TestTimedMode>
  T* LoadMode(const char* className, const std::wstring& fields) {
    // The class name is widened character by character, which is enough for plain ASCII names. The
    // first line declares the commands that the fields argument may use: float, int and bool, each
    // with a name and a value.
    const std::wstring text = L"!object(s, s)\n!float(s, f)\n!int(s, i)\n!bool(s, i)\nobject(\"" +
                              std::wstring(className, className + strlen(className)) + L"\", \"Mode\") {\n" + fields +
                              L"}\n";
    module = dynamic_cast<TestModule*>(
        engine::LoadLevelFromText("TestGameModeModule", text.c_str(), text.size(), "mode.lvl"));
    if (!module) return nullptr;
    T* made = dynamic_cast<T*>(module->GetObjectByName("Mode"));
    // Initialising comes after the load, so the mode already has the field values from the level
    // text. The result is null if the text does not load or the object is not a T.
    if (made) made->InitGameMode();
    return made;
  }
  // The frame comes first because it moves the clock; the module's tick then hands the mode its
  // frame at the new time.
  void Step() {
    engine::FrameLoop().RunFrame(nullptr);
    module->Tick();
  }
  // Steps until the predicate holds; the time it first held, or -1.
  template <typename F>
  double StepUntil(F&& done, double limit) {
    // The limit is a point on the module's clock, not a duration, hence the GetTime() + 12.0 in
    // some calls. The condition is tested only after a step, so one that already holds still costs
    // a step, and the last step may end past the limit.
    while (module->GetTime() < limit) {
      Step();
      if (done()) return module->GetTime();
    }
    return -1.0;
  }
  // Matches by substring, so a short name would also count longer ones: MP_Info_1 would match
  // MP_Info_10 as well.
  int SoundsNamed(const char* name) {
    const auto& log = engine::Sound().GetLog();
    return static_cast<int>(
        std::count_if(log.begin(), log.end(), [&](const std::string& line) { return line.find(name) != std::string::npos; }));
  }

  GameMode::Classes savedClasses;
  TestModule* module = nullptr;
};

TEST_F(GameModeFlowTest, PreIntervalTimeLimitAndPostIntervalRunOnTheSteppedClock) {
  // A quarter second is exact in binary, so the sums of steps can be compared without a tolerance.
  // A limit that must be exceeded ends one step late: 2.0 s is reached at 2.0 but passed at 2.25.
  engine::FrameLoop().SetStep(0.25);
  TestTimedMode* mode = LoadMode("TestTimedMode", L"float(\"m_GameInterval\", 2.0)\n");
  ASSERT_NE(mode, nullptr);
  EXPECT_EQ(CurrentGameMode(), mode);
  Step();
  const double first = module->GetTime();
  const double started = StepUntil([&] { return mode->m_State == game_mode::kInProgress; }, 10.0);
  EXPECT_DOUBLE_EQ(started - first, 1.25) << "the pre-game interval is strictly exceeded";
  const double finished = StepUntil([&] { return mode->m_State == game_mode::kPost; }, 20.0);
  EXPECT_DOUBLE_EQ(finished - started, 2.25) << "the time limit is strictly exceeded";
  EXPECT_FLOAT_EQ(mode->GetGameLength(), 2.25f);
  const double ended = StepUntil([&] { return mode->m_State == game_mode::kFinished; }, 30.0);
  // The post-game timer starts at the first frame in state 2.
  EXPECT_DOUBLE_EQ(ended - finished, 5.5) << "the default post-game interval is 5 s";
  EXPECT_EQ(module->events, (std::vector<std::string>{"screen -1", "close screen"}))
      << "a local game has no level change";
}

TEST_F(GameModeFlowTest, AFinishedGameOnlyEndsAndEndGameWorksFromAnyState) {
  TestTimedMode* mode = LoadMode("TestTimedMode", L"");
  ASSERT_NE(mode, nullptr);
  struct Case {
    int from;
    int to;
    int expected;
  };
  // The rows starting from 2 show that a game past its end cannot go back to 0 or 1, only on to 3.
  // Nothing leads out of 3. The ranked states 4 to 6 can still return to play, as in 6 to 1.
  const Case cases[] = {{0, 1, 1}, {1, 2, 2}, {2, 1, 2}, {2, 0, 2}, {2, 3, 3}, {3, 1, 3},
                        {3, 2, 3}, {4, 5, 5}, {6, 1, 1}, {0, 3, 3}, {5, 3, 3}};
  for (const Case& c : cases) {
    mode->m_State = c.from;
    mode->SetState(c.to);
    EXPECT_EQ(mode->m_State, c.expected) << c.from << " -> " << c.to;
  }
  for (int from : {0, 1, 2, 4, 5, 6}) {
    mode->m_State = from;
    mode->EndGame();
    EXPECT_EQ(mode->m_State, game_mode::kFinished) << from;
  }
  // Locked results: the length is kept, nothing else happens.
  mode->m_State = game_mode::kInProgress;
  mode->m_LockResultsCounting = true;
  mode->FinishGame();
  EXPECT_EQ(mode->m_State, game_mode::kInProgress);
  EXPECT_GE(mode->GetGameLength(), 0.0f);
  EXPECT_EQ(mode->ShowRespawnCountdown(0.5f, 6.0f), -1) << "no countdown while results are locked";
  mode->m_LockResultsCounting = false;
  // Runs the frame loop alone: the clock moves on, but the mode gets no frame that could change
  // its state.
  engine::FrameLoop().RunFrame(nullptr);
  // The first argument is the moment the wait began. With the current time no part of the 6 s has
  // passed, so the whole delay is shown.
  EXPECT_EQ(mode->ShowRespawnCountdown(static_cast<float>(module->GetTime()), 6.0f), 6);
  EXPECT_FALSE(mode->CheckTimeLimit()) << "no limit at -1";

  // Names exist for -1 to 6; a value beyond them gets the placeholder and does not read past the
  // names.
  const std::pair<int, const char*> names[] = {{-1, "_GAME_UNDEF"}, {0, "_GAME_PRE"}, {3, "_GAME_FINISHED"},
                                               {6, "_GAME_RANKED_TEAM_BALANCING"}, {7, "???"}};
  for (const auto& [state, name] : names) {
    mode->m_State = state;
    EXPECT_STREQ(mode->GetGameStateName(), name);
  }
  EXPECT_EQ(mode->GetFinalResultInfoScreenId(), mode->GetResultInfoScreenId());
}

TEST_F(GameModeFlowTest, TimeWarningsSoundOnlyBelowTheLimit) {
  engine::FrameLoop().SetStep(0.25);
  struct Case {
    float limit;
    int at180, at60, at1;
  };
  // A warning needs a limit strictly above its mark: at 180 the three-minute warning stays silent,
  // at 200 it sounds. A limit of -1 means no limit and so no warnings.
  for (const Case& c : {Case{120.0f, 0, 1, 1}, Case{180.0f, 0, 1, 1}, Case{200.0f, 1, 1, 1}, Case{-1.0f, 0, 0, 0}}) {
    // The log keeps growing over the cases, so it is emptied to count the sounds of this one only.
    engine::Sound().ClearLog();
    TestTimedMode* mode = LoadMode("TestTimedMode", L"float(\"m_GameInterval\", " + std::to_wstring(c.limit) + L")\n");
    ASSERT_NE(mode, nullptr);
    // Runs 3 s past the limit, so a warning that repeated would be counted twice. Without a limit
    // the run lasts 33 s.
    const double end = module->GetTime() + std::max(c.limit, 30.0f) + 3.0;
    while (module->GetTime() < end) Step();
    EXPECT_EQ(SoundsNamed("MP_Info_10"), c.at180) << c.limit;
    EXPECT_EQ(SoundsNamed("MP_Info_12"), c.at60) << c.limit;
    EXPECT_EQ(SoundsNamed("MP_Info_13"), c.at1) << c.limit;
    engine::UnloadLevel(module);
    // Cleared so that TearDown does not unload the same module again after the last case.
    module = nullptr;
  }
}

TEST_F(GameModeFlowTest, ARankedLobbyWarnsThenEndsAndArbitrationWindowsRepeat) {
  // Set before the mode is loaded, because the mode already locks its results while it starts up.
  engine::Network().Host().SetRankedGame(true);
  engine::FrameLoop().SetStep(1.0);
  TestTimedMode* mode = LoadMode("TestTimedMode", L"");
  ASSERT_NE(mode, nullptr);
  EXPECT_TRUE(mode->m_LockResultsCounting) << "a ranked game starts locked";
  auto* waiting = dynamic_cast<TestNetPlayer*>(module->CreateObject(&TestNetPlayer::s_RTTI, true, "Waiting"));
  session::AddPlayer(waiting);
  Step();
  const double first = module->GetTime();
  const double warned = StepUntil([&] { return mode->m_RankedWarningTerminate; }, 4000.0);
  // With steps of 1 s, 1801 is the first step past 1800 s. The game ends ten steps after the
  // warning, and the warning by itself leaves the state alone.
  EXPECT_DOUBLE_EQ(warned - first, 1801.0);
  EXPECT_NE(mode->m_State, game_mode::kFinished);
  const double ended = StepUntil([&] { return mode->m_State == game_mode::kFinished; }, 4000.0);
  EXPECT_DOUBLE_EQ(ended - first, 1811.0);
  mode->UpdateRankedWarning();
  EXPECT_FALSE(mode->GetRankedWarningText().empty());

  // A second lobby: the arbitration window ends without the remote player,
  // a new one opens, and the game goes on once everybody is admitted.
  engine::UnloadLevel(module);
  // Drops the first lobby's player, whose module has just been unloaded, so that the second lobby
  // waits for the new player only.
  session::ResetAll();
  mode = LoadMode("TestTimedMode", L"");
  ASSERT_NE(mode, nullptr);
  waiting = dynamic_cast<TestNetPlayer*>(module->CreateObject(&TestNetPlayer::s_RTTI, true, "Remote"));
  session::AddPlayer(waiting);
  mode->StartRankedGamePre();
  ASSERT_EQ(mode->m_State, game_mode::kRankedArbitration);
  EXPECT_EQ(waiting->arbitrationRequests, 1);
  // One step first, so that the start time read next is the one the running mode uses.
  Step();
  const float window = mode->m_RankedGameStartTime;
  // Twelve steps of 1 s outlast the 10 s window. As the player is still not arbitrated, the state
  // stays and the start time moves forward.
  for (int i = 0; i < 12; ++i) Step();
  EXPECT_EQ(mode->m_State, game_mode::kRankedArbitration);
  EXPECT_GT(mode->m_RankedGameStartTime, window) << "a new 10 s window";
  waiting->arbitrated = true;
  // The returned time is not needed; the state checked next shows whether the wait succeeded. The
  // game passes from arbitration through the ranked session into play.
  StepUntil([&] { return mode->m_State != game_mode::kRankedArbitration; }, module->GetTime() + 12.0);
  EXPECT_EQ(mode->m_State, game_mode::kRankedSession);
  StepUntil([&] { return mode->m_State != game_mode::kRankedSession; }, module->GetTime() + 12.0);
  EXPECT_EQ(mode->m_State, game_mode::kInProgress) << "no balancing delay: the game starts at once";
  EXPECT_TRUE(mode->m_RankingGameInProgress);
}

TEST_F(GameModeFlowTest, ServerSettingsAreAppliedUnlessUnsetAndPlayersToStartIsClamped) {
  TestTimedMode* mode = LoadMode("TestTimedMode", L"");
  ASSERT_NE(mode, nullptr);
  TestRunningInfo info;
  // The mode works through this pointer, so the changes made to info in the loop reach it without
  // setting it again.
  SetRunningServerInfo(&info);
  for (auto [setting, expected] : {std::pair{INetServerRunningInfo::kUnset, 1}, std::pair{1, 2}, std::pair{20, 12},
                                   std::pair{5, 5}}) {
    // Restored for each case, so that the unset setting visibly keeps the mode's own 1. Settings
    // are limited to 2 to 12: 1 becomes 2, 20 becomes 12 and 5 stays.
    mode->m_PlayersToStart = 1;
    info.playersToStart = setting;
    mode->ApplyServerSettings();
    EXPECT_EQ(mode->m_PlayersToStart, expected) << setting;
  }
}

TEST_F(GameModeFlowTest, CleanNickRules) {
  struct Case {
    std::wstring wish;
    std::wstring cleaned;
    std::wstring rejected;
  };
  // A leading digit gets an underscore in front. A character that is not allowed is removed
  // wherever it occurs but reported once, as with the doubled letter in the second row. The result
  // is cut to 15 characters, which is why the fourth row loses its closing brace and brackets; the
  // fifth shows that brackets are allowed.
  const Case cases[] = {
      {L"3Dragon", L"_3Dragon", L""},
      {L"Zo\u00EB\u00EBy", L"Zoy", L"\u00EB"},
      {L"ABCDEFGHIJKLMNOPQRST", L"ABCDEFGHIJKLMNO", L""},
      {L"a b~!@#$^()-+={}[]", L"a b~!@#$^()-+={", L""},
      {L"[x]", L"[x]", L""},
      {L"q%u|i", L"qui", L"%|"},
  };
  for (const Case& c : cases) {
    // The old text shows that CleanNick replaces the argument and does not append to it.
    std::wstring rejected = L"stale";
    EXPECT_EQ(session::CleanNick(c.wish, nullptr, false, &rejected), c.cleaned);
    EXPECT_EQ(rejected, c.rejected);
  }
  const std::wstring fallback = session::CleanNick(L"", nullptr, false, nullptr);
  EXPECT_FALSE(fallback.empty());
  // The translated default nick is cleaned like any other wish, so it has to obey the same rules.
  EXPECT_EQ(fallback, session::CleanNick(TranslateKey("&PlayerProfile_DefaultNick&").c_str(), nullptr, false, nullptr));

  // Taken nicks get numbers; the number never makes a nick longer than 15.
  TestTimedMode* mode = LoadMode("TestTimedMode", L"");
  ASSERT_NE(mode, nullptr);
  std::vector<TestNetPlayer*> players;
  const auto add = [&](const char* nick) {
    auto* player = dynamic_cast<TestNetPlayer*>(module->CreateObject(&TestNetPlayer::s_RTTI, true, "P"));
    player->nick = nick;
    session::AddPlayer(player);
    players.push_back(player);
  };
  add("Rider");
  // Nicks are compared without regard to case, but the result keeps the spelling of the wish. The
  // third argument switches this check against the other players on.
  EXPECT_EQ(session::CleanNick(L"rider", nullptr, true, nullptr), L"rider2");
  EXPECT_EQ(session::CleanNick(L"Rider", players[0], true, nullptr), L"Rider") << "a player keeps its own nick";
  add("rider2");
  // Rider and rider2 are both taken now, so the count moves on to 3.
  EXPECT_EQ(session::CleanNick(L"Rider", nullptr, true, nullptr), L"Rider3");
  add("ABCDEFGHIJKLMNO");
  // The nick is already 15 long, so the number takes the place of its last letter: 14 letters plus
  // 2.
  EXPECT_EQ(session::CleanNick(L"ABCDEFGHIJKLMNO", nullptr, true, nullptr), L"ABCDEFGHIJKLMN2");
  // Takes the numbers 2 to 9 as well. The next one, 10, has two digits, so two letters give way:
  // 13 letters plus 10 make 15 again.
  for (int i = 2; i <= 9; ++i) add(("ABCDEFGHIJKLMN" + std::to_string(i)).c_str());
  EXPECT_EQ(session::CleanNick(L"ABCDEFGHIJKLMNO", nullptr, true, nullptr), L"ABCDEFGHIJKLM10");
  EXPECT_EQ(session::FindNetPlayerByNick(L"RIDER"), players[0]);
}

TEST_F(GameModeFlowTest, ThePawnRingWrapsAndNonHumanPawnsComeFirst) {
  TestTimedMode* mode = LoadMode("TestTimedMode", L"");
  ASSERT_NE(mode, nullptr);
  const auto pawn = [&](bool human) {
    auto* made = dynamic_cast<TestPlayerPawn*>(module->CreateObject(&TestPlayerPawn::s_RTTI, true, "Pawn"));
    made->human = human;
    return made;
  };
  Pawn* p1 = pawn(true);
  Pawn* p2 = pawn(true);
  Pawn* p3 = pawn(true);
  Pawn* bot = pawn(false);
  // The bot registers fourth yet ends up in front, and the second registration of p1 adds nothing.
  // The players keep their order behind the bot.
  for (Pawn* p : {p1, p2, p3, bot, p1}) mode->RegisterPawn(p);
  EXPECT_EQ(mode->GetPawns(), (std::vector<Pawn*>{bot, p1, p2, p3}));
  EXPECT_EQ(mode->GetFirstPawn(), bot);
  EXPECT_EQ(mode->GetNextPawn(p3), bot);
  EXPECT_EQ(mode->GetPreviousPawn(bot), p3);
  EXPECT_EQ(mode->GetNextPawn(p1), p2);
  // The ring closes over the gap, so p3 now leads to p1. A pawn that is not in the ring has no
  // neighbour and gets null.
  mode->UnregisterPawn(bot);
  EXPECT_EQ(mode->GetNextPawn(p3), p1);
  EXPECT_EQ(mode->GetPreviousPawn(p1), p3);
  EXPECT_EQ(mode->GetNextPawn(bot), nullptr);
}

TEST_F(GameModeFlowTest, FirstAidHealsUpToTheMaximumOnlyWhenEnabledAndNeeded) {
  GameModeSingle* mode = LoadMode<GameModeSingle>("GameModeSingle", L"bool(\"m_UseFirstAid\", 1)\n");
  ASSERT_NE(mode, nullptr);
  auto* being = dynamic_cast<TestPlayerPawn*>(module->CreateObject(&TestPlayerPawn::s_RTTI, true, "Being"));
  being->fMaxHealth = 100.0f;
  being->fHealth = 100.0f;
  TestFirstAid aid;
  EXPECT_FALSE(mode->UseFirstAid(being, &aid, false)) << "a being at full health";
  being->fHealth = 90.0f;
  // With true as the last argument the call only asks whether the item would help: it neither
  // heals nor uses up the item, so the real use two lines below still works.
  EXPECT_TRUE(mode->UseFirstAid(being, &aid, true));
  EXPECT_FLOAT_EQ(being->fHealth, 90.0f) << "a check changes nothing";
  EXPECT_TRUE(mode->UseFirstAid(being, &aid, false));
  EXPECT_FLOAT_EQ(being->fHealth, 100.0f);
  EXPECT_TRUE(aid.used);
  // Health is low again, so the used item is the only reason left for the refusal. It stays at 10
  // for the next check, where a fresh item leaves only the mode's switch.
  being->fHealth = 10.0f;
  EXPECT_FALSE(mode->UseFirstAid(being, &aid, false)) << "an item is used once";
  mode->m_UseFirstAid = false;
  TestFirstAid fresh;
  EXPECT_FALSE(mode->UseFirstAid(being, &fresh, false));
  // A negative minimum comes back unchanged and no draw takes place.
  EXPECT_EQ(mode->GetRandomRespawnDelay(-1.0f, 40.0f), -1.0f);
  // The maximum of 20 is below the minimum and is raised to 30. The range is then 30 to 30, so
  // even a random draw has one exact result.
  const float respawn = mode->GetRandomRespawnDelay(30.0f, 20.0f);
  EXPECT_EQ(respawn, 30.0f) << "the larger of min and max bounds the draw";
}

// A match's first-aid pack, used as a pawn uses it: healed by the mode, gone
// a second later, back after the mode's respawn draw.
TEST_F(GameModeFlowTest, AFirstAidPackHealsThroughTheModeVanishesAndComesBackAfterTheModesDelay) {
  GameModeSingle* mode = LoadMode<GameModeSingle>(
      "GameModeSingle", L"bool(\"m_UseFirstAid\", 1)\nfloat(\"m_MinFirstAidRespawnTime\", 5)\n"
                        L"float(\"m_MaxFirstAidRespawnTime\", 5)\n");
  ASSERT_NE(mode, nullptr);
  // Nothing here passes the mode to the pack, so this mode must be the current one for its switch
  // and its delays to apply.
  ASSERT_EQ(CurrentGameMode(), mode);
  auto* pawn = dynamic_cast<PawnArmed*>(module->CreateObject(&PawnArmed::s_RTTI, true, "Rider"));
  auto* pack = dynamic_cast<NetFirstAid*>(module->CreateObject(&NetFirstAid::s_RTTI, true, "Pack"));
  ASSERT_NE(pawn, nullptr);
  ASSERT_NE(pack, nullptr);
  pawn->fMaxHealth = 200.0f;
  pawn->fHealth = 200.0f;
  EXPECT_FALSE(pack->HandleUse(pawn, NetInvObject::kUseNetItem, true)) << "nobody at full health needs it";
  pawn->fHealth = 50.0f;
  // Asking with true succeeds but leaves the health at 50; only TryAutoUse below heals.
  EXPECT_TRUE(pack->HandleUse(pawn, NetInvObject::kUseNetItem, true));
  EXPECT_FLOAT_EQ(pawn->fHealth, 50.0f);
  ASSERT_TRUE(pack->TryAutoUse(pawn, -1)) << "touching the pack uses it";
  EXPECT_FLOAT_EQ(pawn->fHealth, 110.0f) << "30 % of 200";
  EXPECT_EQ(pack->GetState(), NetInvObject::kTaken);
  // The pawn has 110 of 200 and could still be healed, so the refusal comes from the pack's state.
  EXPECT_FALSE(pack->HandleUse(pawn, NetInvObject::kUseNetItem, true)) << "a taken pack is no pack";
  // StepUntil returns module time, or -1 if the pack never vanishes, so this also fails when the
  // state is not reached.
  EXPECT_GT(StepUntil([&] { return pack->GetState() == NetInvObject::kDeactivated; }, 3.0), 0.9);
  const double gone = module->GetTime();
  const double back = StepUntil([&] { return pack->GetState() == NetInvObject::kActive; }, 20.0);
  // Minimum and maximum are both 5, which fixes the draw. The tolerance allows for the steps in
  // which the change is noticed.
  EXPECT_NEAR(back - gone, 5.0, 0.1);
  EXPECT_TRUE(pack->IsActiveOnModule());

  // With the packs off in the mode, touching one changes nothing.
  mode->m_UseFirstAid = false;
  // The true result does not mean that the pawn was healed; the health and the state below show
  // that nothing happened.
  EXPECT_TRUE(pack->TryAutoUse(pawn, -1));
  EXPECT_FLOAT_EQ(pawn->fHealth, 110.0f);
  EXPECT_EQ(pack->GetState(), NetInvObject::kActive);
}

TEST_F(GameModeFlowTest, TheFirstSinglePlayerOutcomeWinsAndTwoDeathsGiveOnePlayerDied) {
  engine::FrameLoop().SetStep(0.25);
  GameModeSingle* mode = LoadMode<GameModeSingle>("GameModeSingle", L"");
  ASSERT_NE(mode, nullptr);
  auto* player = dynamic_cast<TestPlayerPawn*>(module->CreateObject(&TestPlayerPawn::s_RTTI, true, "Player"));
  // Set before the registration, since the mode gives the player's pawn its camera while
  // registering it.
  module->playerPawn = player;
  mode->RegisterPawn(player);
  EXPECT_EQ(module->cameraPawns, (std::vector<Pawn*>{player})) << "the player's camera at once";

  mode->OnBeingKilled(player, nullptr, nullptr, nullptr, 0);
  Step();
  mode->OnBeingKilled(player, nullptr, nullptr, nullptr, 0);
  // Eight steps of 0.25 s give both deaths 2 s to take effect, and only one of them is reported.
  for (int i = 0; i < 8; ++i) Step();
  EXPECT_EQ(std::count(module->events.begin(), module->events.end(), "death"), 1);
  EXPECT_TRUE(mode->IsLevelOver());
  EXPECT_FALSE(mode->IsLevelCompleted());
  mode->CompleteLevel(L"won", 2.0f);
  EXPECT_FALSE(mode->IsLevelCompleted()) << "a later outcome is ignored";

  // Resuming clears the outcome, so the next one can count again. Here the failure comes first and
  // the completion after it is ignored.
  mode->ResumeLevel();
  EXPECT_FALSE(mode->IsLevelOver());
  mode->FailLevel(L"lost", 3.0f);
  mode->CompleteLevel(L"won", 2.0f);
  EXPECT_FALSE(mode->IsLevelCompleted());
  mode->ResumeLevel();
  mode->PlayerDied();
  EXPECT_EQ(module->events, (std::vector<std::string>{"death", "resume", "failed lost 3", "resume", "death"}));
  // Two deaths and one failure. The resumes and the ignored completions do not count as endings.
  EXPECT_EQ(module->endings, 3);
}

TEST_F(GameModeFlowTest, TheMatchLogGrowsUnderTheWriteDirectory) {
  const auto dir = test_support::MountTestDataDir("gamemode", "data", 0);
  TestTimedMode* mode = LoadMode("TestTimedMode", L"");
  ASSERT_NE(mode, nullptr);
  mode->WriteMatchLog(0);
  // The second call has to append: a log that was started anew would hold the entry once.
  mode->WriteMatchLog(0);
  fs::file log;
  ASSERT_TRUE(log.open("Out/mp_matches.log", fs::kModeRead));
  std::string text(static_cast<size_t>(log.length()), '\0');
  // The buffer is sized from the file's length, then cut to the bytes actually read.
  text.resize(log.read(text.data(), text.size()));
  EXPECT_EQ(text, "map: Quarry\n\nmap: Quarry\n\n");
  EXPECT_TRUE(std::filesystem::exists(dir / "mp_matches.log"));
  // Closed before the directory behind it is unmounted.
  log.close();
  test_support::UnmountTestDataDir(dir);
}

}  // namespace
}  // namespace gamemode_test
