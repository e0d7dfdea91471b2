#pragma once
// The host's network services beside the messages: what kind of game runs
// (ranked, LAN), the round trip to peers, and the session the platform
// publishes (open, map, end, status reports). This machine has no platform
// session service, so each request is recorded in order and answered with
// success unless a test scripted a refusal; the queries answer what a test
// set, "no" by default.

#include <map>
#include <string>
#include <vector>

#pragma GCC visibility push(default)

class CNetHost {
 public:
  bool IsRankedGame() const { return ranked_; }
  void SetRankedGame(bool ranked) { ranked_ = ranked; }
  bool IsLanGame() const { return lan_; }
  void SetLanGame(bool lan) { lan_ = lan; }
  // A platform session backs the network game (ranked or published games).
  bool HasPlatformSession() const { return platformSession_; }
  void SetPlatformSession(bool on) { platformSession_ = on; }
  // The game runs (not paused behind the platform's own screens).
  bool IsGameRunning() const { return gameRunning_; }
  void SetGameRunning(bool running) { gameRunning_ = running; }

  // Round trip in milliseconds to the owner's machine (a client asks for
  // the server, 0); 0 until measured or set.
  int GetLatency(int ownerId) const;
  void SetLatency(int ownerId, int milliseconds) { latency_[ownerId] = milliseconds; }

  // Session publishing. Each call is recorded ("OpenSession <name> <port>"...).
  bool OpenSession(const std::string& name, int port, const std::string& extra);
  void SetOpenSessionAnswer(bool ok) { openAnswer_ = ok; }
  bool IsSessionOpen() const { return sessionOpen_; }
  void SetSessionMap(int kind, const std::string& levelName, int mapId);
  void EndSession();
  // Any other request or status report, recorded as given.
  void Request(const std::string& what) { calls_.push_back(what); }
  void ReportServerStatus(const std::string& status) { calls_.push_back("ServerStatus " + status); }
  // The network service stops (with the game's argument), then shuts down.
  void StopNetwork(int how) { calls_.push_back("StopNetwork " + std::to_string(how)); }
  void ShutdownNetwork() { calls_.push_back("ShutdownNetwork"); }
  const std::vector<std::string>& GetCalls() const { return calls_; }
  void ClearCalls() { calls_.clear(); }

  void Reset() { *this = CNetHost(); }

 private:
  bool ranked_ = false;
  bool lan_ = false;
  bool platformSession_ = false;
  bool gameRunning_ = true;
  bool openAnswer_ = true;
  bool sessionOpen_ = false;
  std::map<int, int> latency_;
  std::vector<std::string> calls_;
};

#pragma GCC visibility pop
