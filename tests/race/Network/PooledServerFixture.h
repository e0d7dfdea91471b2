#pragma once
// A booted race server that runs with a dedicated server's rules, so its
// mode makes the pool of pawns (one per slot) that the tests take from.

#include <string>
#include <utility>

#include "tests/race/GameModes/Multiplayer/NetRaceFixture.h"
#include "tests/race/Network/DedicatedRunningInfo.h"

namespace kelvo_test {

// Three spawn points along x for the level file, in this order.
inline constexpr const char* kThreeSpawnPoints =
    "object(\"SpawnPoint\", \"SpawnA\") {\n  position([0, 0, 40])\n}\n"
    "object(\"SpawnPoint\", \"SpawnB\") {\n  position([40, 0, 40])\n}\n"
    "object(\"SpawnPoint\", \"SpawnC\") {\n  position([80, 0, 40])\n}\n";

class PooledServerFixture : public NetRaceFixture {
 protected:
  explicit PooledServerFixture(std::string serverName)
      : info(12, 90.0f, INetServerRunningInfo::kUnset, std::move(serverName)) {}
  void SetUp() override {
    realPlayers = true;
    NetRaceFixture::SetUp();
    SetRunningServerInfo(&info);
  }
  void TearDown() override {
    NetRaceFixture::TearDown();
    SetRunningServerInfo(nullptr);
  }

  DedicatedRunningInfo info;
};

}  // namespace kelvo_test
