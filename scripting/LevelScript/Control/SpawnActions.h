#pragma once
// Brings copies of placed template AI characters into play at free spawners,
// or at the templates' own places when the level has no spawners, and runs
// the level script's lists on success and failure.

#include "foundation/qrv_vector.h"
#include "scripting/LevelScript/Action.h"

class IAISpawnTemplate;
class Spawner;

class act_SpawnAI : public Action {
 public:
  static constexpr int kClassId = 0x2210C;
  static CRTTIGameScript<act_SpawnAI> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void OnCreate() override;
  void InvokeAction() override;
  // The spawners of aSpawners that may spawn now; false when none may.
  virtual bool GatherFreeSpawners();
  virtual void Validate();
  int GetStatusEditor(const char* fieldName) override;

  // Shared by every spawn action and rebuilt before each use.
  static const qrv::vector<Spawner*>& GetFreeSpawners();

  qrv::vector<IAISpawnTemplate*> aAIs;
  qrv::vector<Spawner*> aSpawners;
  ActionList aOnSpawn;
  ActionList aOnSingleSpawn;
  ActionList aOnFailure;
  int nAIToSpawn = 1;
  bool bForceSpawnOnSpawners = false;
  float fMinSpawnDistance = 1500.0f;
  float fMaxSpawnDistance = 3000.0f;

 private:
  // Where the i-th copy goes and from which spawner; false when it cannot go.
  bool ChooseSpawnPlace(int index, IAISpawnTemplate* source, Spawner*& anchor, Spawner*& spawner, vec3& position);
};
