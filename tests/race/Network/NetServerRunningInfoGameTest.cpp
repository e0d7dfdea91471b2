// The running information of a server the game hosts from its command line:
// the rules come from the profile's server settings, and the level it names
// reaches a search on this machine.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/Network/Hosting.h"
#include "games/RoriRUR/Game/Network/MultiplayerSettings.h"
#include "games/RoriRUR/Game/Network/NetFaces.h"
#include "games/RoriRUR/Game/Network/NetServerInfo.h"
#include "platform/engine/core/frame_loop.h"
#include "platform/engine/net/net_discovery.h"
#include "platform/engine/net/net_program.h"
#include "platform/filesystem/fs.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "race/Game/KelvoGame.h"
#include "race/Game/KelvoRaceSource.h"
#include "race/Game/RaceResultsReport.h"
#include "race/GameModes/GameModeKelvo.h"
#include "race/GameModes/Mutators/Mutators.h"
#include "race/GameModes/Multiplayer/GameModeKelvoFlag.h"
#include "race/GameModes/Multiplayer/TarskFlag.h"
#include "platform/engine/level/control_object.h"
#include "race/Game/Levels/NetLevelsManager.h"
#include "race/Network/NetGameInitInfo.h"
#include "race/Network/NetServerRunningInfo.h"
#include "race/Track/Script/RaceConditions.h"
#include "race/Menus/Multiplayer/KelvoRegionData.h"
#include "race/Progression/Online/KelvoNetServerFilter.h"
#include "tests/race/Game/KelvoGameFixture.h"
#include "tests/support/LoadingScreen.h"

extern "C" IScriptManager* InitializeGameScriptDLL();
extern "C" void ShutdownGameScriptDLL();

namespace kelvo_test {
namespace {

namespace dsc = net::discovery;

// A discovery range of this process, away from the program tests' servers.
int OwnFirstPort() { return 36000 + (static_cast<int>(::getpid()) % 500) * 8; }

struct Heard : IServerSearchListener {
  void OnServerFound(const dsc::Record& record) override { records.push_back(record); }
  void OnServerFoundEnd() override { ++ends; }
  std::vector<dsc::Record> records;
  int ends = 0;
};

class NetServerRunningInfoGameTest : public KelvoGameFixture {
 protected:
  void SetUp() override {
    KelvoGameFixture::SetUp();
    ASSERT_TRUE(fs::add_source(ZX_TEST_DATA_DIR "/../../data/Zephyrix", 2));
    engine::Discovery().SetPortRange(OwnFirstPort(), 4);
  }
  void TearDown() override {
    engine::CloseProgramNetwork();
    if (booted) UninitializeGameScript();
    KelvoGameFixture::TearDown();
  }
  // The game shut and the engine put back as a new program finds it, for
  // the next game a case hosts.
  void StartAfresh() {
    engine::CloseProgramNetwork();
    UninitializeGameScript();
    engine::ResetEngine();
    ResetProcessState();
    booted = false;
    BindServices();
    engine::Discovery().SetPortRange(OwnFirstPort(), 4);
  }
  IGame* Boot(const char* commandLine) {
    EXPECT_TRUE(InitializeGameScriptFn(&InitializeGameScriptDLL, &ShutdownGameScriptDLL));
    booted = true;
    BindServices();
    IGame* created = CreateGame("KelvoGame", nullptr, 1, "");
    if (created) {
      EXPECT_EQ(created->Initialize(commandLine, 1, nullptr, 0, 0), 0);
    }
    return created;
  }
  // A first run of the player's, which leaves these rules in the profile.
  void SaveProfileRules(int playersToStart, int timeLimit) {
    IGame* created = Boot("--wd");
    ASSERT_NE(created, nullptr);
    engine::FrameLoop().RunFrames(2, created);
    MultiplayerServerSettings* rules = ProfileServerSettings();
    ASSERT_NE(rules, nullptr);
    rules->SetPlayersToStart(playersToStart);
    rules->SetTimeLimit(rules->GetGameType(), false, timeLimit);
    g_pSettings->SaveSettings(std::string());
    UninitializeGameScript();
    engine::ResetEngine();
    ResetProcessState();
    booted = false;
    BindServices();
    engine::Discovery().SetPortRange(OwnFirstPort(), 4);
  }
  // Boots the game as "Zephyrix --wd -server -level Quarry -port 0" would,
  // and steps frames until the hosted level is the running one.
  IGame* HostQuarry(const std::string& switches = "") {
    IGame* created = Boot(("--wd -server -level Quarry -port 0" + switches).c_str());
    if (!created) return nullptr;
    for (int frame = 0; frame < 600 && !Hosting(); ++frame) engine::FrameLoop().RunFrame(created);
    return created;
  }
  NetServerRunningInfo* Hosting() const {
    auto* info = dynamic_cast<NetServerRunningInfo*>(GetRunningServerInfo());
    return info && info->HasLevel() && g_BrimelGameState.activeGameModule ? info : nullptr;
  }
  bool booted = false;
};

TEST_F(NetServerRunningInfoGameTest, AHostedQuarryPlaysByTheProfilesRulesAndTellsASearchWhichRaceItIs) {
  SaveProfileRules(3, 240);
  IGame* created = HostQuarry();
  ASSERT_NE(created, nullptr);
  NetServerRunningInfo* info = Hosting();
  ASSERT_NE(info, nullptr) << "Quarry was never hosted";
  EXPECT_EQ(info->GetPlayersToStart(), 3);
  EXPECT_EQ(info->GetTimeLimit(), 240);

  // The game's own server settings carry an invitation's values, never the
  // rules of a server the player hosts.
  auto* own = dynamic_cast<MultiplayerServerSettings*>(g_pKelvoGame->GetServerSettings());
  ASSERT_NE(own, nullptr);
  ASSERT_NE(own, ProfileServerSettings());
  own->SetPlayersToStart(9);
  ProfileServerSettings()->SetPlayersToStart(5);
  info->RefreshFromInitInfo();
  EXPECT_EQ(info->GetPlayersToStart(), 5);

  NetLevelInfo level;
  info->GetLevelInfo(level);
  EXPECT_EQ(level.mapId, info->GetCurrentMapId());
  EXPECT_EQ(level.raceNumber, 0) << "a named level plays its first race";
  EXPECT_EQ(level.gameMode, info->GetNetGameMode());
  // The level scripts' track condition reads the race, not the map.
  ASSERT_NE(level.mapId, level.raceNumber);
  EXPECT_EQ(cnd_TrackNum::CurrentTrackNumber(), level.raceNumber);

  CServerDiscovery searcher;
  searcher.SetPortRange(OwnFirstPort(), 4);
  Heard heard;
  ASSERT_TRUE(searcher.StartSearch(&heard, dsc::AnyFilter()));
  for (int frame = 0; frame < 90 && heard.ends == 0; ++frame) {
    engine::FrameLoop().RunFrame(created);
    searcher.Poll(frame / 60.0);
  }
  ASSERT_EQ(heard.records.size(), 1u);
  NetServerInfo found;
  found.FromQueryRecord(heard.records[0]);
  EXPECT_EQ(found.GetLevelId(), level.mapId);
  EXPECT_EQ(found.GetLevelRaceNumber(), level.raceNumber);
}

// A hosted free race is found by the browser's filters the way the browser
// writes them into the search: its own game type, and the track count the
// browser's map entries give for its map; any other type or track asks for
// another game.
TEST_F(NetServerRunningInfoGameTest, AHostedFreeRaceIsFoundByItsGameTypeAndItsMapsTrackCount) {
  IGame* created = HostQuarry(" -gamemode freerace");
  ASSERT_NE(created, nullptr);
  NetServerRunningInfo* info = Hosting();
  ASSERT_NE(info, nullptr);
  ASSERT_EQ(info->GetNetGameMode(), 3);
  const KelvoRegionData* regions = KelvoRegionData::Get();
  ASSERT_NE(regions, nullptr);
  std::vector<KelvoRegionMapEntry> maps;
  regions->GetMapList(KelvoRegionData::kCurrentGameTypeMaps, maps);
  NetLevelInfo level;
  info->GetLevelInfo(level);
  const auto hosted = std::find_if(maps.begin(), maps.end(), [&level](const KelvoRegionMapEntry& map) {
    return map.mapId == level.mapId && map.trackCount == level.raceNumber;
  });
  ASSERT_NE(hosted, maps.end()) << "the browser lists the hosted map and race";
  const int track = hosted->trackCount;

  const struct {
    int gameType;
    int trackCount;
    size_t found;
  } cases[] = {
      {3, -1, 1}, {3, track, 1}, {-1, track, 1}, {1, -1, 0}, {2, -1, 0}, {4, -1, 0}, {-1, track + 1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("type " + std::to_string(c.gameType) + " track " + std::to_string(c.trackCount));
    KelvoNetServerFilterManager filters;
    auto typeFilter = std::make_unique<KelvoGameModeNetServerFilter>();
    auto trackFilter = std::make_unique<KelvoTrackNumNetServerFilter>();
    if (c.gameType != -1) typeFilter->AddValue(c.gameType);
    if (c.trackCount != -1) trackFilter->AddValue(c.trackCount);
    filters.Add(std::move(trackFilter));
    filters.Add(std::move(typeFilter));
    dsc::Filter filter = dsc::AnyFilter();
    filters.ApplyToSearch(filter);

    CServerDiscovery searcher;
    searcher.SetPortRange(OwnFirstPort(), 4);
    Heard heard;
    ASSERT_TRUE(searcher.StartSearch(&heard, filter));
    for (int frame = 0; frame < 90 && heard.ends == 0; ++frame) {
      engine::FrameLoop().RunFrame(created);
      searcher.Poll(frame / 60.0);
    }
    ASSERT_EQ(heard.ends, 1);
    ASSERT_EQ(heard.records.size(), c.found);
    if (c.found == 0) continue;
    // The browser's own narrowing agrees, and the record reads as a free race.
    for (size_t i = 0; i < filters.GetCount(); ++i) EXPECT_TRUE(filters.GetAt(i)->Matches(heard.records[0]));
    NetServerInfo found;
    found.FromQueryRecord(heard.records[0]);
    EXPECT_EQ(found.GetGameType(), 3);
    EXPECT_EQ(found.GetLevelId(), level.mapId);
  }
}

// Without a network level the information is all zeros; a search is told
// "no level" (-1) instead.
TEST_F(NetServerRunningInfoGameTest, WithoutANetworkLevelTheInformationIsZeros) {
  IGame* created = HostQuarry();
  ASSERT_NE(created, nullptr);
  NetServerRunningInfo* info = Hosting();
  ASSERT_NE(info, nullptr);
  info->GetInitInfo()->GetNetLevels()->Clear();
  NetLevelInfo level{7, 7, 7};
  info->GetLevelInfo(level);
  EXPECT_EQ(level.mapId, 0);
  EXPECT_EQ(level.raceNumber, 0);
  EXPECT_EQ(level.gameMode, 0);
  dsc::Record record{};
  hosting::FillQueryRecord(record, *info);
  EXPECT_EQ(dsc::GetInt32(record, dsc::kLevelIdOffset), -1);
  EXPECT_EQ(dsc::GetInt32(record, dsc::kRaceNumberOffset), -1);
}

// "-server -gamemode NAME -mutator NAME": the hosted level's race runs on
// that network mode's class with those mutators.
TEST_F(NetServerRunningInfoGameTest, TheChosenNetworkModeAndMutatorsAreTheHostedRaces) {
  const std::pair<const char*, const char*> modes[] = {
      {"simple", "GameModeKelvoSimpleRaceMultiplayer"},   {"stunt", "GameModeKelvoStuntChallengeMultiplayer"},
      {"detonator", "GameModeKelvoDetonatorMultiplayer"}, {"freerace", "GameModeKelvoFreeRaceMultiplayer"},
      {"arena", "GameModeKelvoArenaMultiplayer"},         {"Flag", "GameModeKelvoFlag"},
      {"ELIMINATOR", "GameModeKelvoEliminatorMultiplayer"}};
  int number = 0;
  for (const auto& [name, modeClass] : modes) {
    SCOPED_TRACE(name);
    const std::string mutators = number == 5 ? " -mutator Event -mutator ForceFPP" : "";
    IGame* created = HostQuarry(std::string(" -gamemode ") + name + mutators);
    ASSERT_NE(created, nullptr);
    ASSERT_NE(Hosting(), nullptr);
    EXPECT_EQ(KelvoRaceSource::Instance().GetNetGameModeNumber(), number);
    // The hosted race is prepared as the loading screen ends; its mode sets
    // out its racers and the flag on the frames after.
    test_support::RunThroughLoadingScreen([created](int frames) { engine::FrameLoop().RunFrames(frames, created); });
    engine::FrameLoop().RunFrames(2, created);
    GameModeKelvo* mode = CurrentRaceMode();
    ASSERT_NE(mode, nullptr);
    EXPECT_STREQ(mode->GetRTTI()->GetClassNameA(), modeClass);
    std::vector<std::string> attached;
    for (MutatorBase* mutator : mode->GetMutators()) attached.push_back(mutator->GetName());
    const std::vector<std::string> expected =
        number == 5 ? std::vector<std::string>{"Event", "ForceFPP"} : std::vector<std::string>{};
    EXPECT_EQ(attached, expected);
    StartAfresh();
    ++number;
  }
}

// Every hosted network mode races to its end on the profile's time limit (the
// free race on the player's free-race minutes) and prints its table with the
// host's racer in it. The lone-server file starts
// the race without waiting for a second player; the flag race's hold time
// comes from the points limit.
TEST_F(NetServerRunningInfoGameTest, EveryHostedModeRacesToItsEndAndPrintsItsTable) {
  constexpr int kTimeLimit = 4;
  {
    IGame* created = Boot("--wd");
    ASSERT_NE(created, nullptr);
    engine::FrameLoop().RunFrames(2, created);
    MultiplayerServerSettings* rules = ProfileServerSettings();
    ASSERT_NE(rules, nullptr);
    for (int type = 0; type < 7; ++type) rules->SetTimeLimit(type, false, kTimeLimit);
    rules->SetPointsLimit(5, false, 30);
    // The free race keeps the player's own option, in whole minutes.
    g_pSettings->m_FreeRaceMinutes = 3;
    g_pSettings->SaveSettings(std::string());
  }
  WriteDataFile("alone_mp.scr", "");
  const std::pair<const char*, const char*> modes[] = {
      {"simple", "GameModeKelvoSimpleRaceMultiplayer"},   {"stunt", "GameModeKelvoStuntChallengeMultiplayer"},
      {"detonator", "GameModeKelvoDetonatorMultiplayer"}, {"freerace", "GameModeKelvoFreeRaceMultiplayer"},
      {"arena", "GameModeKelvoArenaMultiplayer"},         {"flag", "GameModeKelvoFlag"},
      {"eliminator", "GameModeKelvoEliminatorMultiplayer"}};
  for (const auto& [name, modeClass] : modes) {
    SCOPED_TRACE(name);
    UninitializeGameScript();
    engine::ResetEngine();
    ResetProcessState();
    booted = false;
    BindServices();
    engine::Discovery().SetPortRange(OwnFirstPort(), 4);
    IGame* created = HostQuarry(std::string(" -gamemode ") + name);
    ASSERT_NE(created, nullptr);
    ASSERT_NE(Hosting(), nullptr);
    // The hosted race is prepared as the loading screen ends; its mode sets
    // out its racers and the flag on the frames after.
    test_support::RunThroughLoadingScreen([created](int frames) { engine::FrameLoop().RunFrames(frames, created); });
    engine::FrameLoop().RunFrames(2, created);
    GameModeKelvo* mode = CurrentRaceMode();
    ASSERT_NE(mode, nullptr);
    EXPECT_STREQ(mode->GetRTTI()->GetClassNameA(), modeClass);
    if (auto* flag = dynamic_cast<GameModeKelvoFlag*>(mode)) {
      EXPECT_EQ(flag->GetHoldTimeToWin(), 30) << "the points limit of the flag race is its hold time";
      // The flag race knows no time limit: the flag waits where the host
      // stands, who takes it at the start and holds it to the win.
      ASSERT_TRUE(flag->GetFlag() && mode->GetRacerCount() == 1);
      flag->GetFlag()->SetWorldPosition(mode->GetRacer(0)->GetRacerBody()->GetWorldPosition());
    }
    for (int frame = 0; frame < 60 * 200 && !mode->IsRaceFinished(); ++frame) engine::FrameLoop().RunFrame(created);
    ASSERT_TRUE(mode->IsRaceFinished());
    ASSERT_GE(mode->GetRacerCount(), 1) << "the host races";
    const std::string table = race_results::FormatResults(*mode);
    EXPECT_EQ(table.rfind("Race results: ", 0), 0u) << table;
    EXPECT_EQ(table.find("(race not over)"), std::string::npos) << table;
    EXPECT_NE(table.find("\n    1  "), std::string::npos) << "the host's racer has its row\n" << table;
    engine::CloseProgramNetwork();
  }
}

// A player who set no time limit hosts by the shipped server rules: each
// network mode has its own limit there, and the race ends at it. The free
// race keeps the player's minutes and the flag race its hold time, so the
// rules give those two none.
TEST_F(NetServerRunningInfoGameTest, AModeThePlayerSetNoTimeForPlaysToTheShippedRulesLimitOfThatMode) {
  WriteDataFile("alone_mp.scr", "");
  const std::pair<const char*, int> modes[] = {{"simple", 300}, {"stunt", 240}, {"detonator", 300}, {"freerace", 0},
                                               {"arena", 240},  {"flag", 0},    {"eliminator", 300}};
  for (const auto& [name, limit] : modes) {
    SCOPED_TRACE(name);
    IGame* created = HostQuarry(std::string(" -gamemode ") + name);
    ASSERT_NE(created, nullptr);
    NetServerRunningInfo* info = Hosting();
    ASSERT_NE(info, nullptr);
    if (limit > 0) {
      EXPECT_EQ(info->GetTimeLimit(), limit);
    } else {
      EXPECT_LE(info->GetTimeLimit(), 0) << "the mode's own rule ends it";
    }
    // One mode raced through: it ends at its limit, not at the race's own
    // ten minutes.
    if (std::string(name) == "stunt") {
      test_support::RunThroughLoadingScreen([created](int frames) { engine::FrameLoop().RunFrames(frames, created); });
      GameModeKelvo* mode = CurrentRaceMode();
      ASSERT_NE(mode, nullptr);
      for (int frame = 0; frame < 60 * 400 && !mode->IsRaceFinished(); ++frame) engine::FrameLoop().RunFrame(created);
      ASSERT_TRUE(mode->IsRaceFinished());
      EXPECT_NEAR(mode->GetRaceTime(), 240.0f, 0.5f);
      EXPECT_EQ(race_results::FormatResults(*mode).find("(race not over)"), std::string::npos);
    }
    StartAfresh();
  }
}

// The record a hosted game keeps ends with the game: nothing of it outlives
// the program's game object.
TEST_F(NetServerRunningInfoGameTest, TheHostedRecordEndsWithTheGame) {
  IGame* created = HostQuarry();
  ASSERT_NE(created, nullptr);
  ASSERT_NE(Hosting(), nullptr);
  UninitializeGameScript();
  booted = false;
  EXPECT_EQ(GetRunningServerInfo(), nullptr);
}

}  // namespace
}  // namespace kelvo_test
