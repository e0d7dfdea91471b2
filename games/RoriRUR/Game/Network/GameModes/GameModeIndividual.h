#pragma once
// Games in which every player plays for himself: no rounds, friendly fire
// on, and whatever the game made is deleted when it finishes (pawns and
// weapons stay). The deathmatch counts frags; in the wanted game one player
// at a time is hunted by all the others, and only hits on or by him count.

#include <string>
#include <vector>

#include "games/RoriRUR/Game/Network/GameModes/GameMode.h"

class NetPlayer;

class GameModeIndividual : public GameMode {
 public:
  static constexpr int kClassId = 140438;
  static CRTTIGameScript<GameModeIndividual> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  GameModeIndividual();

  // Script method "DelayedAfterAFKShowSelectCharacter".
  virtual void DelayedAfterAFKShowSelectCharacter();

  bool InitServer() override;
  void UpdateServerState() override;
  bool HasPreIntervalPassed() override;
  void StartGame() override;
  void FinishGame() override;
  // Ends the game whatever holds the results.
  virtual void ForceFinishGame();
  bool IsPlayerReady(INetPlayer* player) const override { return player && player->GetAcquisition() != 0; }
  void GetStatusText(std::wstring& text) const override;
  void UpdateLocalPlayer(INetPlayer* player) override;
  // Every player plays for himself: one who holds a slot plays, with the
  // class he chose (class 0 of no side until he chooses).
  bool IsWaitingToPlay(const INetPlayer* player) const override;
  // The local player's selection and waiting screens, every frame.
  virtual void WatchLocalPlayerState(INetPlayer* player);
  void UpdateHud(INetHudGameModePanel* panel) override;
  std::wstring GetPlaceText() const;
  // Whether the game keeps the object to delete at its end.
  virtual bool IsGameObject(const IGSObject* object) const;
  std::vector<GameObject*> GetGameObjects() const;

 protected:
  // The clock of the frag games: from the first check on, for the game's length.
  bool CheckGameLength();
  int m_LastLocalPlayerState = -1;
  bool m_WaitingScreenShown = false;
  bool m_PreTimerStamped = false;

 private:
  int m_GameFirstId = 0;
};

class GameModeDM : public GameModeIndividual {
 public:
  static constexpr int kClassId = 140501;
  static CRTTIGameScript<GameModeDM> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  GameModeDM();

  void SetFragsLimit(int frags) { nFragsLimit = frags; }
  int GetFragsLimit() const { return nFragsLimit; }
  void SetScoreLimit(int score) override { SetFragsLimit(score); }
  int GetPointsLimit() const override { return GetFragsLimit(); }
  void SetTimeLimit(int seconds) override { m_GameInterval = static_cast<float>(seconds); }
  float GetGameInterval() const { return m_GameInterval; }
  bool CheckTimeLimit() override;

  int nFragsLimit = 2000;
};

class GameModeWanted : public GameModeIndividual {
 public:
  static constexpr int kClassId = 140668;
  static CRTTIGameScript<GameModeWanted> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  GameModeWanted();

  void SetWanted(NetPlayer* player);
  NetPlayer* GetWanted() const { return m_Wanted; }
  bool HasWantedChanged() const;
  float GetWantedInterval() const { return m_WantedInterval; }

  bool IsWanted(INetPlayer* player) const override;
  // The hit rules: with a wanted player, only hits on him or by him count.
  bool IsDamageAllowed(const IGSObject* victimPlayer, const IGSObject* attackerPlayer) const override;
  bool CheckTimeLimit() override;
  void SetFragsLimit(int frags) { nFragsLimit = frags; }
  int GetFragsLimit() const { return nFragsLimit; }
  void SetScoreLimit(int score) override { SetFragsLimit(score); }
  int GetPointsLimit() const override { return GetFragsLimit(); }
  void GetResourcesUsed(std::vector<std::string>& resources) const override;
  void UpdateGame(double time, float delta) override;
  void OnPlayerKilled(Pawn* victim, IGSObject* killer, IGSObject* owner, IGSObject* weapon, int flags) override;
  void RemovePlayer(INetPlayer* player) override;
  void ResetPlayers() override;

  int nFragsLimit = 2000;
  NetPlayer* m_Wanted = nullptr;

 private:
  void CheckWanted();
  float m_WantedChangeTime = 0.0f;
  float m_WantedSearchWait = 3.0f;
  float m_WantedInterval = 7.0f;
  float m_WantedCheckTime = 0.0f;
  NetPlayer* m_SeenWanted = nullptr;
};
