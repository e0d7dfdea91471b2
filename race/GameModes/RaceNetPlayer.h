#pragma once
// What the race modes keep of a network player: its vehicle, its lap and
// score record, its rank and flag time, and the lobby's view of it. The
// network player of the race game takes this face as a further base; the
// modes find it among the session's players and skip what is missing.

#include <cstdint>
#include <string>

class INetPlayer;
class IRaceModeRacer;

namespace race_net {
// The player's network states, as the race modes move them.
inline constexpr int kStateSelecting = 1;
inline constexpr int kStateConnected = 2;
inline constexpr int kStateChosen = 3;
inline constexpr int kStateWaiting = 4;
inline constexpr int kStateRacing = 5;
inline constexpr int kStateSpectator = 7;
// No lap driven yet.
inline constexpr float kNoBestLap = 3599.999f;
// The vehicle kind of a player without a vehicle.
inline constexpr int kNoVehicleKind = 255;
}  // namespace race_net

class IRaceNetPlayer {
 public:
  virtual ~IRaceNetPlayer() = default;

  // The player's racer on this machine; null before it has one.
  virtual IRaceModeRacer* GetRaceVehicle() const = 0;
  virtual bool HasSelectedVehicle() const = 0;
  // -1 selects none.
  virtual void SelectVehicle(int index) = 0;
  virtual int GetVehicleKind() const = 0;
  virtual bool IsReadyToRace() const = 0;
  // The server has not answered the choice yet; a client's car is built a
  // round trip after it chose.
  virtual bool IsVehicleRequestPending() const { return false; }
  virtual int64_t GetPlayerId() const = 0;
  virtual float GetBestTimeOnMap() const = 0;
  virtual int GetReplicatedRank() const = 0;

  // The race record, replicated from the server.
  virtual float GetBestTime() const = 0;
  virtual void SetBestTime(float seconds) = 0;
  virtual float GetLastLapStartTime() const = 0;
  virtual void SetLastLapStartTime(float seconds) = 0;
  virtual bool HasRanOutOfTime() const = 0;
  virtual void SetRanOutOfTime(bool on) = 0;
  virtual float GetPoints() const = 0;
  virtual void SetPoints(float points) = 0;
  virtual int GetPassedGates() const = 0;
  virtual void SetPassedGates(int gates) = 0;
  virtual int GetCurrentGate() const = 0;
  virtual void SetCurrentGate(int gate) = 0;
  virtual float GetFlagTime() const = 0;
  virtual void SetFlagTime(float seconds) = 0;

  virtual bool IsRaceFinished() const = 0;
  virtual void SetRaceFinished(bool finished) = 0;
  virtual void SetResultsNotCounted(bool on) = 0;
  // Its statistics are being written; the next map waits for them.
  virtual bool IsWritingStats() const = 0;
  virtual bool IsRespawning() const { return false; }
  // The player's kind in the session; kinds 0 and 2 race from the start
  // only, like the players this machine owns.
  virtual int GetPlayerKind() const { return 0; }
  // The lobby's countdown to the race, which the player's screens show.
  virtual void StartLobbyCountdown() {}
  // The host starts the race without the lobby's countdown (a player that
  // keeps no lobby, or one whose countdown has run out).
  virtual bool StartsRaceAtOnce() const { return true; }
  // The player's ranking points as its statistics hold them, for the lobby.
  virtual void SetRankingPoints(float points) { (void)points; }
  // The step within the player's network state; 0 starts it over.
  virtual void SetNetSubState(int subState) { (void)subState; }
};
