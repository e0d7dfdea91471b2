#pragma once
// A network race on the bundled quarry track: the race game booted through
// the engine as the server of an in-process network, and client machines
// that join it, each replicating the server's objects into a level of its
// own. The network players are doubles that keep the race record.

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "NetRaceTestClasses.h"
#include "tests/race/GameModes/RaceModeFixture.h"
#include "games/RoriRUR/Game/Network/Session.h"
#include "platform/engine/net/net_enet.h"
#include "platform/engine/net/net_inprocess.h"
#include "platform/engine/net/net_session.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/level/level.h"
#include "race/GameModes/Multiplayer/GameModeKelvoSimpleRaceMultiplayer.h"
#include "race/Network/NetPlayerKelvo.h"
#include "race/RaceCar/RaceCarServiceFaces.h"

namespace kelvo_test {

class NetRaceFixture : public RaceModeFixture {
 protected:
  struct Client {
    CNetSession session;
    std::unique_ptr<INetTransport> link;
    NetRaceClientLevel* level = nullptr;
    std::vector<std::string> log;
  };

  // The server description's network game mode.
  struct NetModeSource : TestFullRaceSource {
    int GetNetGameModeNumber() override { return netMode; }
    int netMode = -1;
  };

  void SetUp() override {
    RaceModeFixture::SetUp();
    // The players' registers outlive a game: a test before this one that
    // hosted or joined without this fixture may have left its own behind.
    session::ResetAll();
    netSource = NetModeSource{};
    SetModuleRaceSource(&netSource);
    // The race rules' tests race a double that keeps the record; the
    // players' own tests race the game's class.
    if (!realPlayers) names.names[race_car_net::kNetPlayerClassName] = &TestRaceNetPlayer::s_RTTI;
    serverLog.clear();
    network = std::make_unique<CInProcessNetwork>();
    if (overEnet) {
      std::unique_ptr<CEnetTransport> link = CEnetTransport::Listen(0, 8);
      ASSERT_NE(link, nullptr);
      enetPort = link->GetPort();
      serverLink = std::make_unique<RecordingTransport>(std::move(link), &serverLog);
    } else {
      serverLink = std::make_unique<RecordingTransport>(network->Listen("server"), &serverLog);
    }
    ASSERT_TRUE(engine::Network().StartServer(serverLink.get()));
    engine::Network().AttachToFrameLoop(engine::FrameLoop());
  }
  void TearDown() override {
    for (auto& client : clients) {
      client->session.DetachFromFrameLoop();
      client->session.Stop();
    }
    engine::Network().Stop();
    RaceModeFixture::TearDown();
    clients.clear();
    session::ResetAll();
    serverLink.reset();
    network.reset();
  }

  // Boots the game as the server of the quarry track.
  GameModeKelvoSimpleRaceMultiplayer* BootQuarry() { return BootLevel("Quarry"); }

  // Boots the game as the server of a bundled level, its map folder copied
  // into this test's data (the extra objects appended to its level file).
  GameModeKelvoSimpleRaceMultiplayer* BootLevel(const std::string& name) {
    levelName = name;
    const std::filesystem::path maps = dir_ / "data/Data/Maps" / name;
    std::filesystem::create_directories(maps);
    std::filesystem::copy(std::filesystem::path(ZX_TEST_DATA_DIR "/../../data/Zephyrix/Data/Maps") / name, maps,
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    if (name == "Quarry") {
      WriteDataFile("Data/Maps/Quarry/Quarry_StartProp.scr",
                    "!Title(s)\n!Index(i)\n!LevelMap(s)\n!MapId(i)\n!SubmapId(i)\nTitle(\"Quarry\")\nIndex(1)\n"
                    "LevelMap(\"Data/Maps/Quarry/Quarry.exp\") {\n  MapId(1)\n  SubmapId(0)\n}\n");
    }
    if (!extraLevelObjects.empty()) std::ofstream(maps / (name + ".exp"), std::ios::app) << extraLevelObjects;
    EXPECT_TRUE(InitializeGameScriptFn(&InitializeGameScriptDLL, &ShutdownGameScriptDLL));
    BindServices();
    g_pClassLookup = &names;
    booted = CreateGame("KelvoGame", nullptr, 1, "");
    if (!booted) return nullptr;
    EXPECT_EQ(booted->Initialize(("--wd -level " + name).c_str(), 1, nullptr, 0, 0), 0);
    Frames(1);
    RunThroughLoadingScreen();
    return dynamic_cast<GameModeKelvoSimpleRaceMultiplayer*>(CurrentRaceMode());
  }

  // A client machine joins over the in-process network, or over UDP on the
  // loopback address.
  Client& Join(bool pumpedByFrames = true) {
    clients.push_back(std::make_unique<Client>());
    Client& client = *clients.back();
    std::unique_ptr<INetTransport> link;
    if (overEnet) {
      link = CEnetTransport::Connect(enetPort);
    } else {
      link = network->Connect("server");
    }
    client.link = std::make_unique<RecordingTransport>(std::move(link), &client.log);
    if (clientsLoadLevelFile) {
      // The level file's network objects take their ids as the file loads,
      // so the machine loads it as a client, before anything arrives.
      EXPECT_TRUE(client.session.StartClient(client.link.get()));
      {
        engine::CNetworkScope scope(client.session);
        client.level = LoadServersLevelFile();
      }
      client.session.SetReplicationLevel(client.level);
      if (client.level) client.level->RunModeFrames(&client.session);
      if (prepareClientLevel) prepareClientLevel(client);
    } else {
      client.level = dynamic_cast<NetRaceClientLevel*>(
          engine::ObjectManager().CreateObject(&NetRaceClientLevel::s_RTTI, "ClientLevel"));
      client.session.SetReplicationLevel(client.level);
      client.level->RunModeFrames(&client.session);
      if (prepareClientLevel) prepareClientLevel(client);
      EXPECT_TRUE(client.session.StartClient(client.link.get()));
    }
    if (pumpedByFrames) client.session.AttachToFrameLoop(engine::FrameLoop());
    Frames(3);
    // Over UDP the answer comes at some later frame. The local player may be
    // the game's own class as well as the double.
    if (overEnet) {
      RunUntil([&] {
        engine::CNetworkScope scope(client.session);
        return CurrentRaceMode() && session::GetLocalPlayer();
      }, 5000);
    }
    return client;
  }

  // The level file as the server loaded it, on this machine (its includes
  // found beside it).
  NetRaceClientLevel* LoadServersLevelFile() {
    std::ifstream file(dir_ / "data/Data/Maps" / levelName / (levelName + ".exp"), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (clientLevelFilter) bytes = clientLevelFilter(bytes);
    const std::wstring text(bytes.begin(), bytes.end());
    return dynamic_cast<NetRaceClientLevel*>(
        engine::LoadLevelFromText("NetRaceClientLevel", text.c_str(), text.size(),
                                  ("Data/Maps/" + levelName + "/" + levelName + ".exp").c_str()));
  }

  template <typename F>
  auto On(Client& client, F&& f) {
    engine::CNetworkScope scope(client.session);
    return f();
  }
  GameModeKelvoSimpleRaceMultiplayer* ModeOf(Client& client) {
    return On(client, [] { return dynamic_cast<GameModeKelvoSimpleRaceMultiplayer*>(CurrentRaceMode()); });
  }
  static TestRaceNetPlayer* Record(INetPlayer* player) { return dynamic_cast<TestRaceNetPlayer*>(player); }
  TestRaceNetPlayer* LocalOf(Client& client) {
    return On(client, [] { return Record(session::GetLocalPlayer()); });
  }
  TestRaceNetPlayer* ServerRecordOf(int owner) { return Record(session::FindNetPlayerByOwnerID(owner)); }

  // Every player gets a racer on the current machine, driving at the speed;
  // the local player's is the machine's own racer.
  void GiveRacers(GameModeKelvo* mode, IGSObject* level, float speed) {
    for (INetPlayer* player : session::GetPlayerList()) {
      TestRaceNetPlayer* record = Record(player);
      if (!record || record->vehicle) continue;
      auto* racer = dynamic_cast<TestRacer*>(level->CreateObject(racerClass, true, nullptr));
      racer->speed = speed;
      racer->name = player->GetNick();
      record->vehicle = racer;
      record->selectedVehicle = 0;
      record->ready = true;
      mode->AddRacer(racer);
      if (player == session::GetLocalPlayer()) mode->SetLocalRacer(racer);
    }
  }
  void GiveRacersEverywhere(GameModeKelvo* server, float speed) {
    GiveRacers(server, server->GetLevel(), speed);
    for (auto& client : clients) {
      On(*client, [&] { GiveRacers(CurrentRaceMode(), client->level, speed); });
    }
  }
  // The racer of the owner drives at the speed on every machine.
  void SetSpeed(int owner, float speed) {
    const auto set = [&] {
      TestRaceNetPlayer* record = Record(session::FindNetPlayerByOwnerID(owner));
      if (auto* racer = record ? dynamic_cast<TestRacer*>(record->vehicle) : nullptr) racer->speed = speed;
    };
    set();
    for (auto& client : clients) On(*client, set);
  }
  TestRacer* RacerOf(Client& client, int owner) {
    return On(client, [&] {
      TestRaceNetPlayer* record = Record(session::FindNetPlayerByOwnerID(owner));
      return record ? dynamic_cast<TestRacer*>(record->vehicle) : nullptr;
    });
  }
  // Runs the race to its start on every machine.
  void StartRaceEverywhere(GameModeKelvo* server) {
    PrepareEverywhere(server);
    RunUntil([&] { return server->GetRaceState() == race_mode::kFinalCountdown; });
    Frames(2);
    server->StartRace();
    Frames(2);
  }
  // The level's actions on every client (the server's game prepared its
  // race as its level loaded), then the server's wait for the clients'
  // readiness and the synchronised start.
  void PrepareEverywhere(GameModeKelvo* server) {
    EXPECT_EQ(server->GetRaceState(), race_mode::kPreparing) << "the server's race was never prepared";
    for (auto& client : clients) On(*client, [] { CurrentRaceMode()->StartPreparing(); });
    server->NotifyOnPreparingEnd();
  }
  void RunUntil(const std::function<bool()>& done, int maxFrames = 3000) {
    for (int i = 0; i < maxFrames && !done(); ++i) Frames(1);
  }

  std::unique_ptr<CInProcessNetwork> network;
  // Set before SetUp: the machines race the game's own network players in
  // place of the doubles.
  bool realPlayers = false;
  // Set before SetUp: the machines talk ENet over 127.0.0.1.
  bool overEnet = false;
  uint16_t enetPort = 0;
  // Objects the server's level file gets beyond the bundled track's.
  std::string extraLevelObjects;
  // Set before Join: a joining machine loads the server's level file, in
  // place of an empty level that only takes the server's objects.
  bool clientsLoadLevelFile = false;
  // Set before Join: what of the server's level file a joining machine's
  // stand-in level loads (a module's level names fields the stand-in lacks).
  std::function<std::string(const std::string&)> clientLevelFilter;
  // The bundled level the server booted.
  std::string levelName = "Quarry";
  // Runs on a joining machine's level before the server's objects arrive.
  std::function<void(Client&)> prepareClientLevel;
  NetModeSource netSource;
  CRTTI* racerClass = &TestRacer::s_RTTI;
  std::unique_ptr<INetTransport> serverLink;
  std::vector<std::string> serverLog;
  std::vector<std::unique_ptr<Client>> clients;
};

}  // namespace kelvo_test
