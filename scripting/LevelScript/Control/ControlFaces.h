#pragma once
// What level-script conditions ask of objects whose classes this game does
// not carry yet (AI characters and their controllers, fire emitters, counted
// and freezable objects). A class that arrives later offers the interface; a
// reference to an object without it holds null, and every test then answers
// as it does for a missing object.

#include "foundation/qrv_string.h"
#include "foundation/qrv_vector.h"
#include "games/RoriRUR/Game/Object/LevelScript.h"
#include "platform/engine/core/rtti.h"
#include "scripting/LevelScript/SharedFaces.h"

class IGSObject;
class Pawn;
class SeatInfo;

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
  virtual int GetCount() const = 0;
  virtual int GetDeadCount() const = 0;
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

// A placed AI character that stands as a template for spawned copies.
class IAISpawnTemplate {
 public:
  static CRTTIInterface s_RTTI;
  virtual ~IAISpawnTemplate() = default;
  // Held templates start deactivated and hidden.
  virtual void HoldForSpawning() = 0;
  // A copy of the template, its spawn data's shared colour presets cleared
  // first; null when none can be made.
  virtual IGSObject* SpawnCopy(IGSObject* spawner) = 0;
  // The template's spawn data dresses the copy.
  virtual void DressCopy(IGSObject* copy) = 0;
  // Whether the named event list of the template holds actions.
  virtual bool HasEventActions(const char* list) const = 0;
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

// The object the player's interaction targets now, as the pawn's player
// interface would offer it; null when none is active.
class IPlayerActiveTrigger {
 public:
  virtual ~IPlayerActiveTrigger() = default;
  virtual IGSObject* GetActiveTriggerObject() const = 0;
};

// The registry of transports: whether the current transport is of the kind
// (4 any) and carries the module's player.
class ITransportSystem {
 public:
  virtual ~ITransportSystem() = default;
  virtual bool IsPlayerInTransport(int transport) const = 0;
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
  // A team object of the level joins the mode; a mode that keeps no team
  // list has nothing to do.
  virtual void RegisterTeam(IGSObject* team) { (void)team; }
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
  // The round that just ended ran out of time (rather than being won).
  virtual bool RoundRanOutOfTime() const { return false; }
  // Modes that count a team's won rounds themselves (team deathmatch, team
  // "wanted"): the team then only records how long the round lasted.
  virtual bool CountsRoundsWon() const { return false; }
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
  // An objective keeping no state of its own stands at 0, "Normal".
  virtual int GetState() const { return 0; }
};

// What scripted scenes switch on the player character, by interface; a
// player without one of them is left as it is in that respect.
class IControlledBeing {
 public:
  virtual ~IControlledBeing() = default;
  virtual void EnableMovement(bool on) = 0;
  virtual void StopInstantly() = 0;
  virtual void EnableSquint(bool on) = 0;
  // Whether the level's lights count when the AI looks for the player.
  virtual void SetUseLightsForVisibility(bool on) { (void)on; }
};

class IBeingWeaponController {
 public:
  virtual ~IBeingWeaponController() = default;
  virtual void EnableWeaponChange(bool on) = 0;
  virtual void HolsterWeapons() = 0;
  virtual void RestoreHolsteredWeapons(float delay) = 0;
  virtual void PutWeaponInHands(int weapon) = 0;
  virtual void SetRemoveAllInventoryOnWeaponThrow(bool on) = 0;
  virtual bool IsAlternateFireOn() const = 0;
};

class IPlayerControl {
 public:
  virtual ~IPlayerControl() = default;
  virtual void ForceDuck(bool on) = 0;
  virtual void DisableCoverSystem(bool off) = 0;
  virtual void EnableKicking(bool on) = 0;
  virtual void EnablePunching(bool on) = 0;
  virtual void EnableClimbing(bool on) = 0;
  virtual void EnableGetInOut(bool on) = 0;
  virtual void EnableShooting(bool on) = 0;
  virtual void EnableConcentrationMode(bool on) = 0;
  virtual void SetLookAtTargets(const qrv::vector<IGSObject*>& objects, const qrv::vector<qrv::string>& elements,
                                bool fixed) = 0;
  virtual void SetLookAtSmooth(float maxSpeed, float epsilon, int flags) = 0;
  virtual void SetLookAtMotion(float accel, float decel, float maxSpeed, float epsilon, int flags) = 0;
  virtual void SetLookAtFreedom(float freedom, float returnSpeed) = 0;
  virtual void SetZoomSpeed(float speed) = 0;
  virtual void SetZoom(float zoom, float maxAngle, float delay) = 0;
  virtual void MoveToTarget(IGSObject* object, float distance, int speed) = 0;
  virtual void SetBulletTimeCharge(float level) = 0;
  virtual void StartBulletTime(int type) = 0;
  virtual void StopBulletTime() = 0;
};

class IPlayerDamage {
 public:
  virtual ~IPlayerDamage() = default;
  virtual void AllowDamageIfCantMove(bool on) = 0;
};

// A horse (SharedFaces.h) is used through its trigger object; a rider knows
// the horse it has.

class IHorseRider {
 public:
  virtual ~IHorseRider() = default;
  virtual IHorse* GetHorse() const = 0;
  virtual bool IsOnHorse() const = 0;
};

// An AI character's horse states, beside its INewAI.
class IAIHorseman {
 public:
  virtual ~IAIHorseman() = default;
  virtual bool IsMounted() const = 0;
  virtual bool IsMounting() const = 0;
  virtual bool IsDismounting() const = 0;
  virtual bool IsMountingHorse(IHorse* horse) const = 0;
  virtual bool IsDismountingHorse(IHorse* horse) const = 0;
};

// A vehicle with seats.
class ISeatVehicle {
 public:
  static CRTTIInterface s_RTTI;
  virtual ~ISeatVehicle() = default;
  virtual bool IsSeated(IGSObject* being) const = 0;
  virtual bool AreSeatsFree() const = 0;
  // What an AI brain asks when it takes and leaves a seat (kind 0 driver, 1
  // passenger, 2 any). A vehicle with no seats of its own offers none and
  // seats nobody.
  virtual SeatInfo* GetFreeSeat(int kind) const { return (void)kind, nullptr; }
  virtual SeatInfo* GetSeatOf(const IGSObject* object) const { return (void)object, nullptr; }
  virtual void OnEnter(SeatInfo* seat, Pawn* pawn) { (void)seat, (void)pawn; }
  virtual void OnLeave(SeatInfo* seat, Pawn* pawn) { (void)seat, (void)pawn; }
  // Whether the object is a part of the vehicle itself (a body it carries as
  // its own), so that it never takes one of the vehicle's seats.
  virtual bool IsOwnObject(const IGSObject* object) const { return (void)object, false; }
};
