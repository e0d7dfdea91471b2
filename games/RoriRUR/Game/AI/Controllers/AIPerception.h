#pragma once
// Who the AI's perception counts as the player, and on which side of a fight
// anything stands. In a race the player rides a quad rather than walking a
// pawn: the module's player is then the local racer's vehicle.

class BrimelActor;
class IGSObject;
class ILevel;

// What a player pawn tells the AI's eyes about itself; an object that does
// not answer is in plain sight (no concealment, full light).
class IAIPlayerVisibility {
 public:
  virtual ~IAIPlayerVisibility() = default;
  virtual int GetConcealmentLevel() const = 0;
  virtual float GetLightValue() const = 0;
};

// The level's player: the module's player pawn, else the player's vehicle.
IGSObject* FindLevelPlayer(const ILevel* level);
// An actor's own side; the level's player stands pro-player; anything else is neutral.
int ConflictSideOf(const IGSObject* object, const ILevel* level);
bool IsHostileTo(const BrimelActor* pawn, const IGSObject* other, const ILevel* level);
bool IsAllyOf(const BrimelActor* pawn, const IGSObject* other, const ILevel* level);
bool IsNeutralTo(const BrimelActor* pawn, const IGSObject* other, const ILevel* level);
// Dead by its destroy-target query; an object without one never dies.
bool IsPawnDead(const IGSObject* object);
