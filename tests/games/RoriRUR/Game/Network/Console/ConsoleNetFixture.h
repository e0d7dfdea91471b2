#pragma once
// A server and two clients in one process, each with the game mode and the
// real console, administrators and kicker; players, notices and the level
// module are the game-mode tests' doubles. The notices each machine shows
// are recorded as "<type> <first> <second> <value> <text>".

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/Network/Console/AdminsManager.h"
#include "games/RoriRUR/Game/Network/Console/ConsoleCommandsManager.h"
#include "games/RoriRUR/Game/Network/Console/NetPlayerKicker.h"
#include "games/RoriRUR/Game/Network/Session.h"
#include "platform/engine/core/frame_loop.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/net/net_inprocess.h"
#include "platform/engine/net/net_session.h"
#include "platform/filesystem/fs.h"
#include "tests/games/RoriRUR/Game/Network/GameModes/GameModeTestDoubles.h"
#include "tests/games/RoriRUR/Game/Save/SaveTestFixture.h"

namespace console_test {

// Records what the console asks of the mode beyond notices.
class ConsoleTestMode : public gamemode_test::TestTimedMode {
 public:
  static CRTTIGameScript<ConsoleTestMode> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void KillPlayer(INetPlayer* player, bool quiet, bool a, bool b) override;
  void GoToNextMap() override { ++mapChanges; }
  std::vector<int> killed;
  int mapChanges = 0;
};

class ConsoleNetFixture : public rorirur_test::SaveTest {
 protected:
  struct Machine {
    CNetSession session;
    std::unique_ptr<CInProcessTransport> link;
    gamemode_test::TestModule* module = nullptr;
    GameMode* mode() const { return module ? module->gameMode : nullptr; }
  };

  void SetUp() override;
  void TearDown() override;
  // Hosts the game with the accounts file (none when empty) and joins two
  // clients; the server's player is "Host", the clients' "Alpha" and "Bravo".
  void Boot(const std::string& adminsFile);
  void Step();
  void StepSeconds(float seconds);
  // A line typed into the chat of the machine (the server for null).
  void Type(Machine* machine, const std::wstring& line);
  std::vector<std::string>& Shown(Machine* machine);
  std::string LastShown(Machine* machine);
  int CountShown(Machine* machine, const std::string& part);
  ConsoleCommandsManager* Console() const { return dynamic_cast<ConsoleCommandsManager*>(mode->GetConsoleCommands()); }
  NetPlayerKicker* Kicker() const { return dynamic_cast<NetPlayerKicker*>(mode->GetPlayerKicker()); }
  AdminsManager* Admins() const;
  gamemode_test::TestNetPlayer* PlayerOf(int owner) const;

  std::filesystem::path writeDir;
  GameMode::Classes savedClasses;
  gamemode_test::TestRunningInfo info;
  CInProcessNetwork network;
  std::unique_ptr<CInProcessTransport> serverLink;
  gamemode_test::TestModule* serverModule = nullptr;
  ConsoleTestMode* mode = nullptr;
  Machine a, b;
};

}  // namespace console_test
