#pragma once
// What level-script conditions ask of objects whose classes this game does
// not carry yet (AI characters and their controllers, fire emitters, counted
// and freezable objects). A class that arrives later offers the interface; a
// reference to an object without it holds null, and every test then answers
// as it does for a missing object.

#include "games/RoriRUR/Game/Object/LevelScript.h"
#include "platform/engine/core/rtti.h"

class IGSObject;

// Dead state of a freezable object (an AI answers its dead flag).
class IFreezable : public iact_Freeze {
 public:
  static CRTTIInterface s_RTTI;
  virtual bool IsDead() const = 0;
};

// How many objects this one stands for and how many of them are destroyed.
class IObjCount {
 public:
  static CRTTIInterface s_RTTI;
  virtual ~IObjCount() = default;
  virtual int GetTotalCount() const = 0;
  virtual int GetDestroyedCount() const = 0;
};

// A fire that may burn: active and with a positive intensity.
class IFireEmitter {
 public:
  static CRTTIInterface s_RTTI;
  virtual ~IFireEmitter() = default;
  virtual bool IsBurning() const = 0;
};

// The brain of an AI character, as far as conditions read it.
class IAIController {
 public:
  virtual ~IAIController() = default;
  // In range (none when `range` is not positive), perceivable and in the
  // line of sight; a success counts as a sighting now.
  virtual bool CanSee(IGSObject* target, float range) = 0;
  virtual IGSObject* GetEnemy() const = 0;
  // When `enemy` was last seen; -1 when never.
  virtual float GetLastSeenTime(IGSObject* enemy) const = 0;
  // The step of its scripted activity it stands at, or null.
  virtual IGSObject* GetCurrentStep() const = 0;
};

// An AI character.
class INewAI {
 public:
  static CRTTIInterface s_RTTI;
  virtual ~INewAI() = default;
  virtual IAIController* GetAIController() const = 0;
  // 0 calm, 1 upset, 2 alarmed; 0 without a controller.
  virtual int GetAlarmLevel() const = 0;
};

// A group of AI characters, in its own order.
class IAIGroup {
 public:
  static CRTTIInterface s_RTTI;
  virtual ~IAIGroup() = default;
  virtual int GetMemberCount() const = 0;
  virtual IGSObject* GetMember(int index) const = 0;
};

// The player's look, as the pawn's player interface would offer it: the
// object under the crosshair, or null.
class IPlayerLookTarget {
 public:
  virtual ~IPlayerLookTarget() = default;
  virtual IGSObject* GetLookTarget() const = 0;
};

// A team of a team game mode, as far as its points go.
class ITeamPoints {
 public:
  virtual ~ITeamPoints() = default;
  virtual int GetPoints() const = 0;
};

// A team game mode: its team of a colour (1 blue, 2 red), or null.
class IGameModeTeam {
 public:
  virtual ~IGameModeTeam() = default;
  virtual ITeamPoints* FindTeam(int team) const = 0;
  virtual void AddTeamPoints(int team, float points) = 0;
};

// The hands of a player being: the state each hand's machine is in.
class IHandStateMachine {
 public:
  virtual ~IHandStateMachine() = default;
  virtual int GetHandState(int hand) const = 0;
};

// What a player being has in its purse.
class IPlayerMoney {
 public:
  virtual ~IPlayerMoney() = default;
  virtual int GetMoney() const = 0;
};

// The game's record of found secrets.
class ISecretsRecord {
 public:
  virtual ~ISecretsRecord() = default;
  virtual bool IsSecretTaken(int id) const = 0;
};

// A round-based game mode: the round in progress (state 11), its winner,
// its end, and its time limit counted from the round's start.
class IGameModeRounded {
 public:
  static constexpr int kRoundInProgress = 11;
  virtual ~IGameModeRounded() = default;
  virtual void SetRoundWinner(ITeamPoints* team) = 0;
  virtual void FinishRound() = 0;
  virtual float GetRoundStartTime() const = 0;
  virtual float GetRoundTimeLimit() const = 0;
  virtual void SetRoundTimeLimit(float seconds) = 0;
};

// A skirmish mode remembers the object whose delivery ended the round.
class IGameModeSkirmish {
 public:
  virtual ~IGameModeSkirmish() = default;
  virtual void SetDeliveredObject(IGSObject* object) = 0;
};

// A network objective placed in a level.
class iactnet_Objective {
 public:
  static CRTTIInterface s_RTTI;
  virtual ~iactnet_Objective() = default;
  virtual void SetState(int state) = 0;
};
