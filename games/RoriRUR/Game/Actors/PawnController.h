#pragma once
// What the game mode needs of a pawn's controller when it puts the pawn into
// the game: the spawn data the pawn starts from and the spawn point it
// stands up at. The controllers themselves belong to the player state
// machines; the mode reaches one through the pawn and tests it for null, so
// a pawn without a controller (the race's per-player being) is only taken.

class IGSObject;

class IPawnSpawnController {
 public:
  virtual ~IPawnSpawnController() = default;
  virtual void SetSpawnData(int data) = 0;
  virtual void SetSpawnPoint(IGSObject* point) = 0;
};

// A pawn that has a controller answers it here; null while it has none.
class IControlledPawn {
 public:
  virtual ~IControlledPawn() = default;
  virtual IPawnSpawnController* GetSpawnController() const = 0;
};


// A pooled pawn that belongs to a player while taken: the pool hands it the
// value the mode acquired it with, which the mode gives the meaning of.
class IPooledPlayerPawn {
 public:
  virtual ~IPooledPlayerPawn() = default;
  virtual void TakeAcquireValue(int value) = 0;
};
