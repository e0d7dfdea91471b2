#pragma once
// A race definition of the game logic: the start script, game mode, mutators,
// laps, AI field, medal times, realm and menu look of one race, read once
// from a "Race" keyword. The race being set up or played is a RaceInfo too,
// which the level module and the race modes read through their interfaces.

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/ScriptCache.h"
#include "games/RoriRUR/Game/Object/GameObject.h"
#include "games/RoriRUR/Game/Modules/ModuleGameModeSetup.h"
#include "race/AI/TarskAIRaceFaces.h"
#include "race/Game/KelvoGameHooks.h"
#include "race/GameModes/RaceModeFaces.h"

class CarInfo;
class IKelvoLogicRecord;

struct AiCarEntry {
  CarInfo* car = nullptr;
  int32_t count = 1;
};

class RaceInfo : public GameObject,
                 public IModuleRaceInfo,
                 public IRaceModeRaceInfo,
                 public IKelvoRaceDefinition,
                 public ITarskAIRaceInfo {
 public:
  static constexpr int kClassId = 0x2813C;
  static CRTTIGameScript<RaceInfo> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  static constexpr int kGameModeTimeChallenge = 3;
  static constexpr int kGameModeGateChallenge = 11;

  // Fills the definition from a "Race" keyword; the logic gives the AI cars.
  virtual void Read(IKelvoLogicRecord* logic, ScriptRef keyword);
  // The selections script, with the mode's own ending for gate and time
  // challenges.
  std::string GetModeScriptPath() const override;
  // The first "Movie" of the script at `path`; empty when there is none.
  static std::string GetMovie(const std::string& path);
  // Back to a definition no script filled, running that track.
  void ResetToTrack(const std::string& track);

  // IModuleRaceInfo.
  int GetGameMode() const override { return m_GameMode; }
  void SetGameMode(int mode) override { m_GameMode = mode; }
  const std::vector<std::string>& GetMutators() const override { return m_Mutators; }
  // Only a network game's set-up draws from candidates; a definition has none.
  const std::vector<std::string>& GetCandidateMutators() const override { return m_CandidateMutators; }
  void ClearCandidateMutators() { m_CandidateMutators.clear(); }
  int GetLoops() const override { return m_Loops; }
  void SetLoops(int loops) override { m_Loops = loops; }
  int GetLoopsMax() const override { return m_LoopsMax; }
  void SetLoopsMax(int loops) override { m_LoopsMax = loops; }
  // Seconds the flag race's carrier must hold the flag, set by a network
  // game's set-up; 0 when it chose none.
  int GetFlagHoldTime() const override { return m_FlagHoldTime; }
  void SetFlagHoldTime(int seconds) { m_FlagHoldTime = seconds > 0 ? seconds : 0; }
  // Minutes a network free race of this set-up runs.
  int GetFreeRaceMinutes() const override { return m_FreeRaceMinutes; }
  void SetFreeRaceMinutes(int minutes) { m_FreeRaceMinutes = minutes > 0 ? minutes : 0; }
  // The tournament event the race was started from, when it is one.
  const IModuleTournamentRace* GetTournamentRace() const override;

  // IRaceModeRaceInfo.
  std::string GetRaceName() const override { return GetName(); }
  int GetOpponentCount() const override { return m_AICount; }
  bool IsTournamentEvent() const override { return m_FromEvent != 0; }
  void SetTournamentEvent(bool on) override { m_FromEvent = on ? 1 : 0; }
  // A restart from the result screen asks first (the time challenge sets it).
  bool NeedsRestartConfirmation() const { return m_RestartConfirmation != 0; }
  void SetRestartConfirmation(bool on) { m_RestartConfirmation = on ? 1 : 0; }
  int GetGhostKind() const override { return m_GhostKind; }
  void SetGhostKind(int kind) override { m_GhostKind = kind; }
  float GetPointDrain() const override { return m_SCPointDrain; }
  int GetDifficultyValue() const override { return m_AIDifficulty; }

  // ITarskAIRaceInfo.
  std::string GetAIPresetName() const override { return m_AIPreset; }
  int GetDifficultyLevel() const override { return m_AIDifficulty; }
  float GetBaseReferenceTime() const override { return m_ReferenceTime; }
  float GetFixedReferenceTime(int level) const override;
  // A definition carries no time factor of its own: its times stand as given.
  float GetReferenceTimeFactor() const override { return 1.0f; }
  int GetStuntPoints() const override { return m_ReferenceSCPoints; }
  // The record of the tournament event the race was started from.
  const Record* GetAIRecord() const override;

  // IKelvoRaceDefinition.
  int GetTrackId() const override { return m_TrackNum; }
  int GetGameModeIndex() const override { return m_GameMode; }

  // Set-up state no script fills: the menus set it when a race is chosen
  // from a tournament event.
  uint8_t m_FromEvent = 0;
  IGSObject* m_Event = nullptr;
  uint8_t m_Tutorial = 0;
  // The AI's difficulty level (0 easy, 1 medium, 2 hard), set with the race.
  int32_t m_AIDifficulty = 0;

  std::string m_StartScript;
  std::string m_AIPreset;
  std::vector<AiCarEntry> m_AiCars;
  std::string m_MenuTexture;
  int32_t m_AICount = 9;
  float m_ReferenceTime = -1.0f;
  float m_ReferenceTimeEasy = -1.0f;
  float m_ReferenceTimeMedium = -1.0f;
  float m_ReferenceTimeHard = -1.0f;
  int32_t m_ReferenceSCPoints = -1;
  float m_ReferenceEliminatorDifficulty = 1.0f;
  int32_t m_GameMode = 0;
  std::vector<std::string> m_Mutators;
  uint8_t m_RestartConfirmation = 0;
  int32_t m_Loops = 3;
  int32_t m_LoopsMax = -1;
  int32_t m_NumberInFile = 0;
  int32_t m_FireGatesCount = 0;
  float m_SCPointDrain = 5.0f;
  std::string m_Realm;
  std::string m_ShowName;
  std::string m_AlternativeShowName;
  int32_t m_MultiplayerIndex = -1;
  int32_t m_DLCMask = 0;
  uint8_t m_ShownInMenu = 1;
  uint8_t m_Unlocked = 0;
  uint8_t m_UnlockedAtStart = 0;
  int32_t m_TrackNum = 0;
  std::string m_Movie;
  std::string m_SelectionsScript;
  // Which ghost a time attack of this race plays (the race modes set it).
  int32_t m_GhostKind = 2;

 private:
  void ReadChild(IKelvoLogicRecord* logic, ScriptRef child);
  void ReadLoops(ScriptRef child, bool isMaximum);
  void AddAiCar(IKelvoLogicRecord* logic, const std::string& className);

  std::vector<std::string> m_CandidateMutators;
  int m_FlagHoldTime = 0;
  int m_FreeRaceMinutes = 8;
};

// The content-pack bit of the current logic's race of that engine name
// (ignoring case): 1 << its DLC mask, 0 for a base-game or unknown race.
uint32_t GetRaceMaskBit(const char* raceName);
