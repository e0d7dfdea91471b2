#pragma once
// Where the network modes put players: invisible level markers, each for a
// team or none, switched by level scripts, and the server's choice among the
// free ones the mode accepts for a player.

#include <cstddef>
#include <utility>
#include <vector>

#include "games/RoriRUR/Game/Network/NetFaces.h"
#include "games/RoriRUR/Game/Object/GameObject.h"
#include "games/RoriRUR/Game/Object/LevelScript.h"
#include "games/RoriRUR/Game/Object/ModelObject.h"

class GameMode;

class ISpawnPoint {
 public:
  static CRTTIInterface s_RTTI;
  virtual ~ISpawnPoint() = default;
  virtual bool IsFree(bool force) const = 0;
  virtual int GetTeam() const = 0;
  virtual void SetLastUseTime(float time) = 0;
  virtual bool IsEnabled() const = 0;
};

class SpawnPoint : public ModelObject, public ISpawnPoint, public iact_EnableDisable {
 public:
  static constexpr int kClassId = 0x2215A;
  static constexpr int kSaveChunkId = 121;
  // Seconds a used point stays taken.
  static constexpr float kReuseWait = 5.0f;
  static CRTTIGameScript<SpawnPoint> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  SpawnPoint();
  void OnCreate() override;
  // A level script may have switched the point: a saved game keeps it.
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;

  bool IsFree(bool force) const override;
  int GetTeam() const override { return cTeam; }
  void SetLastUseTime(float time) override { m_LastUseTime = time; }
  bool IsEnabled() const override { return m_Enabled; }
  void Enable() override { m_Enabled = true; }
  void Disable() override { m_Enabled = false; }

  int cTeam = 0;
  bool m_Enabled = true;
  // A fresh point counts as used before the game began.
  float m_LastUseTime = -6.0f;
};

// The server's spawn points of the running mode; empty on a client and
// offline.
class SpawnpointManager : public GameObject, public ISpawnPointManager {
 public:
  static constexpr int kClassId = 0x2215B;
  static CRTTIGameScript<SpawnpointManager> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void Collect(IGSObject* level) override;
  const std::vector<IGSObject*>& GetSpawnPoints() const override { return m_Points; }
  IGSObject* Choose(IGSObject* pawn) override { return FindFreeSpawnPoint(pawn); }

  IGSObject* FindFreeSpawnPoint(IGSObject* pawn);
  IGSObject* TryFindSpawnPoint(IGSObject* pawn, float minimum, float maximum, bool force);
  static bool SpawnDistanceOk(IGSObject* candidate, float minimum, float maximum);
  // The area nearest on the ground (x and z) within 1000000 units; the
  // first of equally near ones; null without one.
  IGSObject* FindNearestSpawnArea(const vec3& position) const;
  size_t GetSpawnAreaCount() const { return m_Areas.size(); }

  // The placed spawn areas' class.
  static constexpr int kSpawnAreaClassId = 0x22159;

 private:
  void CollectSpawnPoints(const char* className);
  void CollectSpawnAreas();
  std::vector<IGSObject*> m_Points;
  // By id too: an area is a level object the level may delete first.
  std::vector<std::pair<IGSObject*, int>> m_Areas;
};
