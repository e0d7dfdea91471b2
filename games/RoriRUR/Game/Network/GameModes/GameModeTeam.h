#pragma once
// The rounds of a team game: blue (1) against red (2). The server makes the
// two teams, keeps them balanced, decides who may change sides, and names
// the round's and the match's winners; a tie on rounds goes to the team
// that won its last round faster.

#include <string>
#include <vector>

#include "games/RoriRUR/Game/Network/GameModes/GameModeRounded.h"

class NetTeam;

// The team modes' screen for the choice of a side, as the mode asks it to
// read the rules again.
class ITeamSelectionScreen {
 public:
  virtual ~ITeamSelectionScreen() = default;
  // The screen was shown at least once.
  virtual bool IsSelectionPrepared() const = 0;
  virtual void RefreshSelection() = 0;
};

class GameModeTeam : public GameModeRounded, public IGameModeTeam {
 public:
  static constexpr int kClassId = 140506;
  static CRTTIGameScript<GameModeTeam> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  enum EScoreDisplay : int { WON_ROUNDS = 0, TEAM_SCORE = 1 };

  GameModeTeam();

  // ---- the teams ----
  void RegisterTeam(IGSObject* team) override;
  NetTeam* GetTeamById(int teamId) const;
  NetTeam* GetTeamByNetId(int netId) const;
  virtual void CreateTeams();
  const std::vector<NetTeam*>& GetTeams() const { return m_Teams; }
  // IGameModeTeam
  ITeamPoints* FindTeam(int team) const override;
  void AddTeamPoints(int team, float points) override;

  // With the server's friendly fire off, a player's hit on another of his
  // own side does not count; on himself, or on the other side, it does.
  bool IsDamageAllowed(const IGSObject* victimPlayer, const IGSObject* attackerPlayer) const override;
  // A team line reaches the players of the speaker's side only.
  bool HearsTeamLine(const INetPlayer* listener, const INetPlayer* speaker) const override;

  // ---- changing sides and balance ----
  virtual bool ChangePlayerTeam(INetPlayer* player, int team, bool announce);
  // A ranked game balancing its teams keeps the sides shut while it starts.
  bool CanSelectTeam(INetPlayer* player, int team) const override;
  bool OnTeamChangeRequested(INetPlayer* player, int team) override;
  void RefreshTeamSelection(bool onlyIfPrepared) override;
  // The ranked start: the teams' session counts go back to nothing, and the
  // team screen, once shown, reads the closed choice of sides.
  void StartRankedGamePre() override;
  void ResetCompetitors() override;
  // Server: the teams are balanced half a second into the ranked start's
  // wait, which lasts a second and a half; a client starts at once.
  float GetTeamBalancingDelay() override;
  virtual bool CanChangeTeam();
  virtual bool IsTeamBalanced() const;
  virtual void BalanceTeams();
  // Script method "CheckTeamBalance".
  virtual void CheckTeamBalance();
  virtual void StopTeamBalanceCheck();

  // Server: posts that the player joined (or changed to) a team.
  virtual void AnnounceTeamAssignment(INetPlayer* player, bool changed);
  // Server: score for the team, counted while a round runs.
  virtual void AwardTeamBonus(int team, float amount);
  virtual bool IsRespawnBlocked() const { return false; }
  virtual int GetVoiceTeam() const { return 0; }

  // ---- the switch of sides (0 none, 1 switching, 2 switched) ----
  virtual void SetSwitchingTeamsState(int state);
  virtual void ApplySwitchingTeamsState(int state);
  std::string GetSwitchingTeamsText() const;
  bool HaveTeamsSwitched() const { return m_TeamsSwitched; }
  void OnReplicateResolve() override;

  // ---- winners ----
  // The team with more rounds, or on equal rounds the faster last win; null
  // for a draw. The counts and (rounded) times come out for the results.
  NetTeam* GetWinningTeam(int& blueRounds, int& redRounds, float& blueTime, float& redTime) const;
  bool HasReachedRoundLimit() const;
  bool IsGameWinReached() const override { return HasReachedRoundLimit(); }
  void AwardRoundWinner() override;
  void FinishGame() override;
  IGSObject* GetDrawWinner() const override;

  // ---- the generic mode's operations ----
  // A ranked game keeps its teams balanced.
  void OnCreate() override;
  bool InitServer() override;
  void OnDestroy() override;
  void ResetWorld() override;
  bool CanPlayerRespawn(INetPlayer* player) const override;
  float GetRespawnTime(INetPlayer* player) const override { return (void)player, 0.0f; }
  void UpdateHudScore(INetHudGameModePanel* panel) override;
  void GetStatusText(std::wstring& text) const override;
  // The score line the network HUD shows.
  std::wstring GetScoreText() const;

  // ---- the players' pawns ----
  // A pawn stands up only at a point of its player's side or of neither.
  bool AcceptSpawnPoint(INetPlayer* player, IGSObject* point) const override;
  // A side's respawn time (-1: none) since the death.
  float GetRespawnDelay(const INetPlayer* player) const override;
  // A kill of the other side scores for the killer and his team; a kill of
  // one's own side scores nothing.
  void CreditKill(INetPlayer* killer, INetPlayer* victim) override;
  void RunDeathActions(INetPlayer* victim, bool suicide) override;
  // Whether a kill adds to the killer team's points too.
  virtual bool CreditsTeamForKills() const { return true; }
  // A player killed by another of his own side is told as a team kill; any
  // other death as the generic mode tells it.
  void AnnouncePlayerDied(int victimId, int killerId, const std::wstring& icon, bool flag, int count1,
                          int count2) override;
  // Server: the team-kill notice, naming the victim first and the killer second.
  virtual void AnnounceTeamKill(INetPlayer* victim, INetPlayer* killer, const std::wstring& icon, bool flag);

  // ---- the side and class a player chose (s25e) ----
  bool TakeTeamChoice(INetPlayer* player, int packed) override;
  int GetTeamObjectId(int team) const override;
  // ---- end s25e ----

  // ---- registered fields ----
  std::vector<GameObject*> aOnPlayerKilledBLUE;
  std::vector<GameObject*> aOnPlayerKilledRED;
  std::vector<GameObject*> aOnPlayerSuicideBLUE;
  std::vector<GameObject*> aOnPlayerSuicideRED;
  float fRespawnTimeRED = -1.0f;
  float fRespawnTimeBLUE = -1.0f;
  bool m_TeamBalance = false;
  float m_TeamBalanceTimeFromStartRound = 1.0f;
  bool bLockChangingTeam = false;
  int eScoreToDisplay = WON_ROUNDS;
  int m_SwitchingTeamsState = 0;

 private:
  int TeamIdOf(const INetPlayer* player) const;
  std::vector<NetTeam*> m_Teams;
  int m_AppliedSwitchingState = 0;
  bool m_TeamsSwitched = false;
};
