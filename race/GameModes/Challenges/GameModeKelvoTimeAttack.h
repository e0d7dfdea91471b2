#pragma once
// The player alone against the clock and a ghost: the run is recorded while
// the player drives, a ghost of an earlier run rides alongside, and a run
// faster than the track's best becomes the player's new best ghost, written
// when the level ends. The ghost challenge plays through this mode too.

#include <cstdint>
#include <string>
#include <vector>

#include "race/GameModes/GameModeKelvoSimpleRace.h"

class IGSObject;
class IRaceGhost;
class IRaceModeRaceInfo;

// The name a race's ghosts are filed under: the race's name cut before its
// first "."; empty without a race. The time attack set-up asks by it whether
// the player has a ghost of the track, so both must name it alike.
std::string GetRaceGhostName(const IRaceModeRaceInfo* race);
// Whether the player's own best ghost of that name exists: in the in-memory
// ghost store while that is in use, or as the profile's best-ghost file.
bool HasPlayerGhost(const std::string& ghostName);

class GameModeKelvoTimeAttack : public GameModeKelvoSimpleRace {
 public:
  static constexpr int kClassId = 0x28116;
  // GetGhostTime without a ghost run.
  static constexpr float kNoGhostTime = 1e8f;
  static CRTTIGameScript<GameModeKelvoTimeAttack> s_RTTI;
  static void RegisterFields() {}
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  GameModeKelvoTimeAttack();
  ~GameModeKelvoTimeAttack() override;

  void OnDestroy() override;
  void StartPreparing() override;
  void StartRace() override;
  void OnPostUpdate() override;
  void OnRacerFinished(IRaceModeRacer* racer, float time) override;
  void AfterLocalFinish() override;
  void ResetForRestart() override;
  void UpdateHUD() override;
  bool OnInputKey(int key, bool pressed) override;
  bool IsGhostRacer(const IRaceModeRacer* racer) const override;
  // The player rides alone against the clock, whatever the race definition
  // set up for a plain race asks for.
  int GetOpponentsToStart(const IRaceModeRaceInfo& details) const override { return (void)details, 0; }

  // The race time of the ghost run's last frame; kNoGhostTime without one.
  virtual float GetGhostTime() const;
  // The time to beat: the ghost run's.
  float GetTargetTime() const { return GetGhostTime(); }
  // Seconds the player lies behind the ghost (negative: ahead).
  virtual float GetGhostGap() const;

  // The ghost file of a kind for a race and profile; empty for a kind
  // without a ghost.
  static std::string GhostFilePath(int kind, const std::string& raceName, const std::string& profileName);

  int GetGhostKind() const { return m_GhostKind; }
  const std::string& GetBestGhostPath() const { return m_BestGhostPath; }
  bool HasPendingBestGhost() const { return m_HasPendingBestGhost; }
  IRaceGhost* GetRecorder() const { return m_Recorder.Get(); }
  IRaceGhost* GetGhostPlayer() const { return m_GhostPlayer.Get(); }

 private:
  // A ghost the mode made; the level may take an engine object down first.
  struct GhostSlot {
    IRaceGhost* ghost = nullptr;
    IGSObject* object = nullptr;
    int id = 0;
    IRaceGhost* Get() const;
  };
  GhostSlot NewGhost();
  void DeleteGhost(GhostSlot& slot);
  void LoadGhostOfKind();
  void KeepBestGhost(float storedBest);
  void WriteForcedGhost();
  void WritePendingBestGhost();
  std::string RaceName() const;
  bool IsGhostStoreEnabled() const;
  IRaceModeRacer* GhostRacer() const;

  std::string m_BestGhostPath;
  std::vector<uint8_t> m_PendingBestGhost;
  bool m_HasPendingBestGhost = false;
  GhostSlot m_Recorder;
  GhostSlot m_GhostPlayer;
  bool m_GhostFinishMarked = false;
  int m_GhostKind = 4;
  float m_RecordCountdown = 0.0f;
};
