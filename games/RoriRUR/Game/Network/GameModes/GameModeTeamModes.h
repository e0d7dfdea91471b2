#pragma once
// The team games a level can name as its mode: team wanted and team
// deathmatch score towards a limit, the events game plays two rounds with
// the sides switched between them, and the skirmish gives a timed-out
// round to the team the level names. All four respawn five seconds after a
// death, start with one player and show the team screen on their own.

#include <string>
#include <vector>

#include "games/GameEngine/ClassRegistration.h"
#include "games/RoriRUR/Game/Network/GameModes/GameModeTeam.h"
#include "games/RoriRUR/Game/Objectives/BrimelASPNetMission.h"
#include "scripting/LevelScript/Control/ControlFaces.h"

class NetPlayer;

namespace team_modes {
// Team ids as the levels' fields give them.
inline constexpr int kTeamNone = 0;
inline constexpr int kTeamBlue = 1;
inline constexpr int kTeamRed = 2;
// A team id field replicates as NONE, BLUE or RED.
inline void CompressTeamId(RTTIRegisteredField field) { field.Compress<int>(1, 0, 2, 0, "int"); }
}  // namespace team_modes

// What the four share; not a class a level names.
class GameModeTeamRules : public GameModeTeam {
 public:
  // The scoring modes play to a limit of points, not of rounds.
  enum class Scoring { kRounds, kPointsToLimit };
  explicit GameModeTeamRules(Scoring scoring, bool shortThrownObjectsLife = true);

  // Script method "EndRoundVisDelayed": the round's end shows nothing more.
  virtual void EndRoundVisDelayed() {}
  // Script method "DelayedZeroTeamAndShowSelectTeam".
  virtual void DelayedZeroTeamAndShowSelectTeam();

  float GetRespawnTime(INetPlayer* player) const override;
  void ShowRoundEndScreen() override;
  void FinishGame() override;
  // The server's limits, as its settings or the menu give them.
  virtual void SetRoundTimeFromMenu(int seconds);
  virtual void SetScoreLimitFromMenu(int score) { nRoundsResultLimit = score; }
  void SetTimeLimit(int seconds) override { SetRoundTimeFromMenu(seconds); }
  void SetScoreLimit(int score) override { SetScoreLimitFromMenu(score); }

  // The round and match rules of the limit of points (team wanted, team
  // deathmatch): a team at the limit ends the round at once and the game;
  // a won round counts as its time only, the points being the score.
  bool HasRoundTimePassed() override;
  bool CheckTimeLimit() override { return PointsLimitReached(); }
  bool IsGameWinReached() const override;
  bool CountsRoundsWon() const override { return m_Scoring == Scoring::kPointsToLimit; }
  void AwardRoundWinner() override;
  // Who wins a round that ran out of time without a winner.
  virtual NetTeam* GetTimedOutWinner() const { return LastTeamAtLimit(); }

 protected:
  bool PointsLimitReached() const {
    return m_Scoring == Scoring::kPointsToLimit && ScoreLimitApplies() && AnyTeamAtLimit();
  }
  // Every machine writes down how its match ended.
  void LogMatchEnd() const;
  // The score rule of the two scoring modes: a limit above 0, results counted.
  bool ScoreLimitApplies() const { return !m_LockResultsCounting && nRoundsResultLimit > 0; }
  // The last team, in team order, whose count reached the limit.
  NetTeam* LastTeamAtLimit() const;
  bool AnyTeamAtLimit() const { return LastTeamAtLimit() != nullptr; }
  // The team the mode's fields name, or none for NONE or a missing team.
  NetTeam* TeamNamed(int teamId) const;
  // The first spawn of a round stamps the member's clock once.
  void StampFirstSpawn(float& stamp) const {
    if (stamp == 0.0f) stamp = Now();
  }

 private:
  Scoring m_Scoring;
};

class GameModeTeamWanted : public GameModeTeamRules {
 public:
  static constexpr int kClassId = 140671;
  static CRTTIGameScript<GameModeTeamWanted> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  GameModeTeamWanted();

  // Script methods: the announcer's lines for either side of a score.
  virtual void DelayedScoreAnnoncementEnemy();
  virtual void DelayedScoreAnnoncementFriend();

  void InitGameMode() override;
  void ResetWorld() override;
  void StartRoundInProgress() override;
  void GetResourcesUsed(std::vector<std::string>& resources) const override;
  bool IsWanted(INetPlayer* player) const override;
  void RemovePlayer(INetPlayer* player) override;
  bool ChangePlayerTeam(INetPlayer* player, int team, bool announce) override;

  void OnPlayerPawnSpawned(INetPlayer*, Pawn*) override { StampFirstSpawn(m_fTimeOfFirstSpawnInRound); }
  float m_fTimeOfFirstSpawnInRound = 0.0f;
  NetPlayer* m_Wanted = nullptr;
  float m_WantedChangeTime = 0.0f;
  int m_LastWantedTeam = team_modes::kTeamBlue;
  std::vector<GameObject*> m_OnFirstTeamWantedAssigned;
  vec3 m_LastWantedPos{0.0f, 0.0f, 0.0f};

 private:
  void ForgetWanted(const INetPlayer* player);
  int DrawWantedTeam() const;
  std::vector<std::string> m_AnnouncerSounds;
};

class GameModeTeamDeathmatch : public GameModeTeamRules {
 public:
  static constexpr int kClassId = 140669;
  static CRTTIGameScript<GameModeTeamDeathmatch> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  GameModeTeamDeathmatch();

  void InitGameMode() override;
  void ResetWorld() override;
  void StartRoundInProgress() override;
  void AddScore(int kind, IGSObject* competitor, float amount) override;
  // The mode's scores go to players only.
  bool CreditsTeamForKills() const override { return false; }
  void GetResourcesUsed(std::vector<std::string>& resources) const override;

  void OnPlayerPawnSpawned(INetPlayer*, Pawn*) override { StampFirstSpawn(m_fTimeOfFirstSpawnInRound); }
  float m_fTimeOfFirstSpawnInRound = 0.0f;
  float m_WalletForScore = 200.0f;
};

class GameModeEvents : public GameModeTeamRules {
 public:
  static constexpr int kClassId = 140670;
  static CRTTIGameScript<GameModeEvents> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  GameModeEvents();

  // Script method: the two teams trade their counts as they trade sides.
  virtual void DelayedSwitchTeamsOnPreRound();

  void InitGameMode() override;
  void ResetWorld() override;
  void StartRoundPre() override;
  void StartRoundInProgress() override;
  bool MayStartRoundShortHanded() const override { return RoundsLeft == 1; }
  NetTeam* GetTimedOutWinner() const override;
  void AwardRoundWinner() override;
  void FinishGame() override;
  void RestoreRoundInterval() override;
  float GetRespawnTime(INetPlayer* player) const override;
  void RespawnPlayer(INetPlayer* player, int data) override;
  void ShowRoundEndScreen() override;
  void SetRoundTimeFromMenu(int seconds) override { (void)seconds; }
  void SetScoreLimitFromMenu(int score) override;

  bool IsMoviePending() const { return m_MoviePending; }

  void OnPlayerPawnSpawned(INetPlayer*, Pawn*) override { StampFirstSpawn(m_fTimeOfFirstSpawnInRound); }
  float m_fTimeOfFirstSpawnInRound = 0.0f;
  int eWinnerWhenRoundTimePasses = team_modes::kTeamNone;
  float m_RespawnInterval = 7.0f;
  mutable float m_FirstRespawnTime = 0.0f;
  GameObject* m_NetObjectivesMovie = nullptr;

 private:
  void StopObjectivesMovie();
  bool m_MoviePending = false;
  bool m_MovieShown = false;
};

class GameModeSkirmish : public GameModeTeamRules, public IGameModeSkirmish, public IMissionObjectCarrying {
 public:
  static constexpr int kClassId = 140508;
  static CRTTIGameScript<GameModeSkirmish> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  GameModeSkirmish();

  void DelayedZeroTeamAndShowSelectTeam() override;
  void ResetWorld() override;
  NetTeam* GetTimedOutWinner() const override { return TeamNamed(eWinnerWhenRoundTimePasses); }
  void AwardRoundWinner() override;
  void ShowRoundEndScreen() override;
  // Whether the time the level gives for spawning after the first spawn of
  // the round has run out.
  bool IsSpawnTimeOver() const;
  // The level's warning objects: taken and dropped (server).
  void OnWarningObjectTaken(GameObject* object, IGSObject* carrier);
  void OnWarningObjectDropped(GameObject* object);
  // What the carried objects tell.
  void OnMissionObjectPickedUp(IGSObject* carrier, IGSObject* object) override {
    OnWarningObjectTaken(dynamic_cast<GameObject*>(object), carrier);
  }
  void OnMissionObjectDropped(IGSObject* carrier, IGSObject* object) override {
    (void)carrier;
    OnWarningObjectDropped(dynamic_cast<GameObject*>(object));
  }
  // The level's round actions: the object whose delivery ended the round.
  void SetDeliveredObject(IGSObject* object) override { m_DeliveredObject = object; }
  IGSObject* GetDeliveredObject() const { return m_DeliveredObject; }
  bool IsWarningObjectCarried() const { return m_bWarrningObjectCarried; }
  void UpdateHud(INetHudGameModePanel* panel) override;
  const std::string& GetWarningText() const { return m_WarningText; }

  int nDeathLimitBLUE = 1;
  int nDeathLimitRED = 1;
  std::vector<GameObject*> aOnDeathLimitOutBLUE;
  std::vector<GameObject*> aOnDeathLimitOutRED;
  float fTimeFromStartRoundToSpawn = -1.0f;
  int eWinnerWhenRoundTimePasses = team_modes::kTeamNone;
  void OnPlayerPawnSpawned(INetPlayer*, Pawn*) override { StampFirstSpawn(m_fTimeOfFirstSpawnInRound); }
  float m_fTimeOfFirstSpawnInRound = 0.0f;
  std::vector<GameObject*> aWarrningObjects;
  int eWarnTeam = team_modes::kTeamNone;
  std::string sWarnMessageOnCarry;
  bool m_bWarrningObjectCarried = false;

 private:
  std::vector<GameObject*> m_CarriedWarningObjects;
  IGSObject* m_WarningCarrier = nullptr;
  IGSObject* m_DeliveredObject = nullptr;
  float m_WarningDropTime = 0.0f;
  bool m_PreviousWarningCarried = false;
  std::string m_WarningText;
};
