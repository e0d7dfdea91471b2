#pragma once
// A level marker characters are spawned from. The spawning itself belongs to
// its subclasses and users (the race game's spawner, the AI); the marker runs
// the level-script actions of a spawn, switches itself off after a number of
// spawns and can refuse a place the player would see.

#include "games/RoriRUR/Game/Object/ControlObject.h"
#include "games/RoriRUR/Game/Object/LevelScript.h"

// The spawn-position test (observer or null, position, minimum and maximum
// distance): CheckSpawnPosition unless replaced; none allows every place.
using SpawnPositionCheck = bool (*)(IControlObject* observer, const vec3& position, float minimum, float maximum);
void SetSpawnPositionCheck(SpawnPositionCheck check);
SpawnPositionCheck GetSpawnPositionCheck();

class Spawner : public EditorRenderableObject, public iact_EnableDisable {
 public:
  static constexpr int kClassId = 0x2224A;
  static constexpr int kSaveChunkId = 1250;
  static constexpr uint32_t kCreateClearedFlags = 0x100000 | 0x10000000;

  static CRTTIGameScript<Spawner> s_RTTI;
  static void RegisterFields();

  Spawner();
  ~Spawner() override = default;

  CRTTI* GetRTTI() const override { return &s_RTTI; }

  // A spawn of `spawned` succeeded: its actions run, and the marker may
  // switch itself off.
  virtual int OnSpawned(IGSObject* spawned);
  virtual bool CanSpawnHere(float minimum, float maximum);
  // Shared with the parking-spot marker: shows the marker in the game.
  virtual void ShowInGame(bool on);
  virtual float GetReservedSpawnerValue() const { return 0.0f; }
  virtual const ActionList& GetOnSpawnActions() const { return aOnSpawn; }

  void OnCreate() override;
  void Enable() override { m_bEnabled = true; }
  void Disable() override { m_bEnabled = false; }
  bool IsEnabled() const override { return m_bEnabled; }
  // Chunk 1250: ControlObject's chunk and the enabled flag.
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;

  ActionList aOnSpawn;
  ActionList aOnSpawnFailure;
  bool bDisableOnSpawn = false;
  bool bCheckVisibility = true;
  int nDisableAfterSpawned = 1;
  int m_SpawnCount = 0;
  int m_SpawnerInt = 0;
  bool m_bEnabled = true;
  int m_SpawnerInt2 = 0;
  int m_SpawnerID = 0;
};
