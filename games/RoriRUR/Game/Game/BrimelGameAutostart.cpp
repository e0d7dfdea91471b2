// Hosting and joining a network game from the command line (-server,
// -dedicated, -join) or the debug configuration.

#include <charconv>

#include "games/GameEngine/EngineServices.h"
#include "games/GameEngine/GameClassLookup.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Network/Hosting.h"
#include "games/RoriRUR/Game/Network/MultiplayerSettings.h"
#include "games/RoriRUR/Game/Network/NetFaces.h"
#include "games/RoriRUR/Game/Network/NetServerInfo.h"
#include "games/RoriRUR/Game/Network/NetServerSettings.h"
#include "platform/engine/core/main_loop.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/net/net_program.h"
#include "platform/engine/net/net_session.h"
#include "platform/filesystem/crash_log.h"
#include "platform/filesystem/fs.h"

namespace {
constexpr const char* kNetInitInfoClass = "NetGameInitInfo";
// The game type of a level a client is told about; the server's mode
// decides the race.
constexpr int kClientGameType = 8;
// Network error codes a client raises for a refused join.
constexpr int kNetErrorJoinDenied = 5;
constexpr int kNetErrorServerFull = 14;
constexpr int kNetErrorCouldNotConnect = 7;
// What a command-line join that failed ends the run with.
constexpr int kExitJoinFailed = 2;

// The stand-in transport reaches servers on this machine only.
bool IsLoopbackHost(const std::string& host) { return host == "127.0.0.1" || host == "localhost"; }

int ParsePort(const std::string& text) {
  int port = -1;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), port);
  if (error != std::errc() || end != text.data() + text.size() || port <= 0 || port > 65535) return -1;
  return port;
}
}  // namespace

void BrimelGame::AutostartServer() {
  const BrimelGameState& state = g_BrimelGameState;
  TakeStoredServerRules();
  // The dedicated server's file names a map, the command line its path.
  std::string level = state.levelName;
  if (!level.empty() && level.find_first_of("/\\") == std::string::npos) level = GetLevelPath(level);
  HostFromCommandLine(hosting::NetLevelFileOf(level), state.InternetServer, state.gameModeName);
}

// Hosting from the command line skips the create-game screen that would
// read the profile's server rules (time limit, players to start ...). A
// dedicated server takes its rules from its own file, read again here: a
// profile load since start-up has put the stored rules in their place.
void BrimelGame::TakeStoredServerRules() {
  if (m_Dedicated) {
    ReadDedicatedServerRules();
    return;
  }
  if (MultiplayerServerSettings* rules = ProfileServerSettings()) rules->Load(true);
}

void BrimelGame::AutostartServerInternet() { HostFromCommandLine(std::string(), true, std::string()); }

void BrimelGame::HostFromCommandLine(const std::string& level, bool online, const std::string& mode) {
  const int switchPort = engine::GetEngineSwitches().port;
  const int port = switchPort >= 0 ? switchPort : engine::kDefaultGamePort;
  if (!engine::ListenForPeers(port, server_settings::MaxPlayersLimit())) {
    CrashLogWarning("[BrimelGame::AutostartServer] cannot host on port %d\n", port);
    return;
  }
  if (!hosting::HostNetGame(level, online, true, 1, mode)) {
    CrashLogWarning("[BrimelGame::AutostartServer] hosting %s failed\n", level.c_str());
  }
}

void BrimelGame::AutostartClient() {
  const size_t colon = m_JoinAddress.find(':');
  const std::string host = m_JoinAddress.substr(0, colon);
  const int port = colon == std::string::npos ? -1 : ParsePort(m_JoinAddress.substr(colon + 1));
  if (!IsLoopbackHost(host)) {
    CrashLogWarning("[BrimelGame::AutostartClient] only a server on this machine can be joined, not \"%.64s\"\n",
                    host.c_str());
    return;
  }
  PrepareClientJoin();
  const int joinPort = port > 0 ? port : engine::kDefaultGamePort;
  if (!engine::JoinServer(joinPort)) {
    CrashLogWarning("[BrimelGame::AutostartClient] cannot reach port %d\n", joinPort);
    PostQuitMessage(kExitJoinFailed);
  }
}

void BrimelGame::PrepareClientJoin() {
  // The password this player keeps for the servers it joins: the one of its
  // own server settings, sealed in its profile folder.
  NetServerSettings own;
  own.LoadFile(own.GetFilePath());
  CNetSession& session = engine::Network();
  session.SetJoinCredentials(net::kJoinVersion, own.GetPasswordText());
  hosting::HearServerSettings();
  HearServerLevels();
  session.SetPeerHandler([this](int owner, bool connected) {
    if (owner == net::kServerOwnerID && !connected) OnJoinLinkClosed();
  });
}

void BrimelGame::OnJoinLinkClosed() {
  CNetSession& session = engine::Network();
  // Only a join that never got in ends the run here; a game left later is
  // the network module's to handle.
  if (session.WasAdmitted()) return;
  int code = kNetErrorCouldNotConnect;
  if (session.GetRefusalState() == net::kRefusedFull) {
    code = kNetErrorServerFull;
    CrashLogWarning("[BrimelGame::AutostartClient] the server is full: no player slot is free\n");
  } else if (session.GetRefusalState() != 0) {
    code = kNetErrorJoinDenied;
    CrashLogWarning("[BrimelGame::AutostartClient] the server refused the join: %.128s\n",
                    session.GetRefusalReason().c_str());
  } else {
    CrashLogWarning("[BrimelGame::AutostartClient] no server answered at %.64s\n", m_JoinAddress.c_str());
  }
  OnNetworkError(code, "[BrimelGame::AutostartClient]");
  if (m_JoinSwitchGiven) PostQuitMessage(kExitJoinFailed);
}

void BrimelGame::HearServerLevels() {
  engine::Network().SetLevelHandler(
      [this](const std::string& levelPath, uint32_t checksum) { OnServerLevel(levelPath, checksum); });
}

IGSObject* BrimelGame::MakeJoinedGameInfo(const std::string& levelPath) {
  CRTTI* record = FindGameClass(kNetInitInfoClass);
  IGSObject* info = record && g_pObjectManager ? g_pObjectManager->CreateObject(record, "") : nullptr;
  auto* rotation = dynamic_cast<INetLevelRotation*>(info);
  if (!rotation) {
    if (info) g_pObjectManager->DeleteObject(info);
    return nullptr;
  }
  rotation->SetSingleNetLevel(levelPath, kClientGameType, 0);
  return info;
}

void BrimelGame::JoinServerLevel(const std::string& levelPath, uint32_t checksum) {
  const char* problem = nullptr;
  if (!fs::exists(levelPath)) {
    problem = "is missing here";
  } else if (static_cast<uint32_t>(server_info::ComputeLevelChecksum(levelPath)) != checksum) {
    problem = "differs from the server's";
  }
  if (problem) {
    CrashLogWarning("[BrimelGame::AutostartClient] network error: the server's level %.200s %s; leaving\n",
                    levelPath.c_str(), problem);
    engine::CloseProgramNetwork();
    return;
  }
  IGSObject* info = MakeJoinedGameInfo(levelPath);
  if (!info) {
    CrashLogWarning("[BrimelGame::AutostartClient] this build has no network levels\n");
    return;
  }
  CrashLog("[BrimelGame::AutostartClient] loading the server's level %s\n", levelPath.c_str());
  SetCurrentGameInitInfo(info);
  LoadLevelFromCurrentInitInfo();
}
