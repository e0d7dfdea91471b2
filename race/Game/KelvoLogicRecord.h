#pragma once
// What the game object needs of one game-logic record: a game mode's
// vehicles, races, realms and garage content, read from the logic scripts.
// The record class derives from it (and from GameObject, as the engine
// creates and deletes the records); the game reaches it by dynamic_cast.

class CarInfo;
class RaceInfo;

class IKelvoLogicRecord {
 public:
  virtual ~IKelvoLogicRecord() = default;
  virtual void SetGameModeType(int type) = 0;
  // Reads the keywords of one logic script; a missing script adds nothing.
  virtual void ReadScript(const char* path) = 0;
  // Empties the vehicle list and adds the profile's vehicle slots.
  virtual void CreateCarSlots() = 0;
  virtual int GetCarCount() const = 0;
  virtual CarInfo* GetCar(int index) const = 0;
  // The race definitions in reading order.
  virtual int GetRaceCount() const { return 0; }
  virtual RaceInfo* GetRace(int index) const { return (void)index, nullptr; }
  // The content-pack index of the race (0: base game), -1 when the record
  // has no race of that name and variant.
  virtual int FindRaceContentIndex(const char* trackName, int variant) const = 0;
};
