#pragma once
// The host's network services beside the messages: what kind of game runs
// (ranked, LAN), the round trip to peers, and the session the platform
// publishes (open, map, end, status reports). This machine has no platform
// session service, so each request is recorded in order and answered with
// success unless a test scripted a refusal; the queries answer what a test
// set, "no" by default.

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/engine/core/bounded_log.h"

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
  // The session's contexts (its region, for a search to match on): a reset
  // forgets them all; each set is recorded ("SessionContext <id> <slot>
  // <value>", the id in hex) and kept for GetSessionContext.
  void ResetSessionContexts();
  void SetSessionContext(uint32_t id, int slot, int32_t value);
  // False when the context was not set since the last reset.
  bool GetSessionContext(uint32_t id, int32_t& value) const;
  // Any other request or status report, recorded as given.
  void Request(const std::string& what) { Record(what); }
  void ReportServerStatus(const std::string& status) { Record("ServerStatus " + status); }
  // The network service stops (with the game's argument), then shuts down.
  void StopNetwork(int how) { Record("StopNetwork " + std::to_string(how)); }
  void ShutdownNetwork() { Record("ShutdownNetwork"); }
  // The newest kCallCapacity calls: a server that runs for days, its
  // players (and flooders) joining and leaving, records without end.
  static constexpr size_t kCallCapacity = 4096;
  const std::vector<std::string>& GetCalls() const { return calls_; }
  void ClearCalls() { calls_.clear(); }

  // ---- the player's services: ping, addresses, arbitration, voice ----
  // One ping sample in milliseconds per call to the owner's machine (a
  // client asks for the server, 0); negative when none is due. Samples are
  // scripted here, in the order they are to be answered.
  int TakePingSample(int ownerId);
  void PushPingSample(int ownerId, int milliseconds) { pingSamples_[ownerId].push_back(milliseconds); }

  // The transport address of a client id (0 is the server) or of a
  // platform user id, as a fixed record; empty (all zero) for user id 0.
  static constexpr size_t kAddressSize = 76;
  using AddressRecord = std::array<uint8_t, kAddressSize>;
  static bool IsAddressEmpty(const AddressRecord& record);
  AddressRecord GetClientAddress(int clientId) const;
  AddressRecord GetUserAddress(uint64_t userId) const;
  // Which client id a user id is reached at; unknown users have no address.
  void SetUserClient(uint64_t userId, int clientId) { userClients_[userId] = clientId; }

  // The local user's platform id (0 when not signed in), voice activity and
  // headset.
  uint64_t GetLocalUserId() const { return localUserId_; }
  void SetLocalUserId(uint64_t id) { localUserId_ = id; }
  bool IsLocalUserTalking() const { return talking_; }
  bool HasLocalHeadset() const { return headset_; }
  void SetLocalVoice(bool talking, bool headset) { talking_ = talking, headset_ = headset; }

  // The session's arbitration value and the registrations made under it.
  uint64_t GetArbitrationValue() const { return arbitration_; }
  void SetArbitrationValue(uint64_t value) { arbitration_ = value; }
  void RegisterArbitration(uint64_t value, int netId);
  // The registrations not answered yet, taken once (object net ids), and
  // what the platform answers them: accepted unless a test says otherwise.
  std::vector<int> TakeArbitrationRegistrations();
  void SetArbitrationAnswer(bool accepted) { arbitrationAnswer_ = accepted; }
  bool GetArbitrationAnswer() const { return arbitrationAnswer_; }

  // Remote talkers by user id; every change is recorded too.
  void RegisterRemoteTalker(uint64_t userId, const AddressRecord& address);
  void UnregisterRemoteTalker(uint64_t userId);
  bool IsRemoteTalker(uint64_t userId) const { return talkers_.count(userId) != 0; }
  void ReregisterLocalTalker(uint64_t userId, const AddressRecord& address);
  void RefreshVoice() { Record("RefreshVoice"); }

  // A game event about an object, for the platform's trace ("Trace <event> <netId>").
  void Trace(const std::string& event, int netId);

  void Reset() { *this = CNetHost(); }

 private:
  void Record(std::string call) { engine::AppendBounded(calls_, std::move(call), kCallCapacity); }

  bool ranked_ = false;
  bool lan_ = false;
  bool platformSession_ = false;
  bool gameRunning_ = true;
  bool openAnswer_ = true;
  bool sessionOpen_ = false;
  std::map<int, int> latency_;
  std::map<int, std::deque<int>> pingSamples_;
  std::map<uint64_t, int> userClients_;
  std::set<uint64_t> talkers_;
  uint64_t localUserId_ = 0;
  uint64_t arbitration_ = 0;
  bool arbitrationAnswer_ = true;
  std::vector<int> arbitrationPending_;
  bool talking_ = false;
  bool headset_ = false;
  std::vector<std::string> calls_;
  std::map<uint32_t, int32_t> contexts_;
};

#pragma GCC visibility pop
