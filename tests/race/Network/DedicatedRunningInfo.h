// The rules of a hosted Quarry game on a dedicated server (no player of its
// own), for network race tests that need the server's running information.
// Only the slots, the idle time, the time limit and the name differ between
// them; everything else is what a plain dedicated server reports.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

#include "games/RoriRUR/Game/Network/NetFaces.h"

namespace kelvo_test {

struct DedicatedRunningInfo : INetServerRunningInfo {
  DedicatedRunningInfo(int slots, float afkTime, int timeLimit, std::string serverName)
      : slots(slots), afkTime(afkTime), timeLimit(timeLimit), serverName(std::move(serverName)) {}

  int GetPlayerLimit() const override { return slots; }
  bool IsDedicated() const override { return true; }
  bool IsOnline() const override { return false; }
  bool IsAutoAim() const override { return false; }
  bool IsFriendlyFireOff() const override { return false; }
  float GetAFKTime() const override { return afkTime; }
  int GetTimeLimit() const override { return timeLimit; }
  void SetRulesTimeLimit(int, int) override {}
  int GetScoreLimit() const override { return kUnset; }
  int GetRespawnTime() const override { return kUnset; }
  int GetPlayersToStart() const override { return kUnset; }
  std::string GetMapName() const override { return std::string(); }
  bool HasNetLevel() const override { return false; }
  std::string GetNextMapName() const override { return std::string(); }
  void Setup(bool, bool, const std::wstring&) override {}
  void SetSingleLevel(const std::string&, int) override {}
  void RefreshFromDescription() override {}
  bool SetSessionDescription(const uint8_t*, size_t) override { return false; }
  std::string GetServerName() const override { return serverName; }
  int GetCurrentLevelIndex() const override { return -1; }
  std::string GetCurrentLevelName() const override { return std::string(); }
  int GetCurrentMapId() const override { return 0; }
  bool MoveToNextLevel() override { return false; }
  int GetNetGameMode() const override { return 0; }
  int GetTrackId() const override { return 0; }
  int GetSecondLevelValue() const override { return 0; }
  int GetPlayerValue() const override { return slots; }
  std::string GetLevelDisplayName() const override { return "Quarry"; }

  int slots;
  float afkTime;
  int timeLimit;
  std::string serverName;
};

}  // namespace kelvo_test
