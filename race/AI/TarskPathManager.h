#pragma once
// The race's one view of the racing line: collects and links the level's
// path points, finds the start and the finish, the shortest and the open
// route, every point's distances and lap fraction, and nearest points.

#include <map>
#include <vector>

#include "games/RoriRUR/Game/Object/GameObject.h"
#include "race/GameModes/RaceModeFaces.h"
#include "race/Track/Script/TrackRaceFaces.h"

class PowerPlayArea;
class TarskPathPoint;
class TarskPathPointAverage;

// The points of one power-play shortcut, between its fork and its join.
struct TarskPowerPlayBranch {
  std::vector<TarskPathPoint*> points;
  TarskPathPoint* fork = nullptr;
  TarskPathPoint* join = nullptr;
};

class TarskPathManager : public GameObject, public IRacePathManager, public ITrackPathManager {
 public:
  static constexpr int kClassId = 164232;
  static CRTTIGameScript<TarskPathManager> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  TarskPathManager() { Clear(); }

  void Init();
  void Clear();
  void InitAllPathPoints();
  void InitPrevsPathPoints();
  TarskPathPoint* FindNearestPathPoint(const vec3& position) const;
  void BuildPowerPlayBranches();
  // Closes or opens the branch under the area; clears its AI blocks either way.
  void SetAreaClosed(PowerPlayArea* area, bool closed);
  void ResetPathBlocks();

  // IRacePathManager
  void LinkPathPoints() override { Init(); }
  float GetLapLength() const override { return m_OpenRouteLength; }
  void ResetPath() override { ResetPathBlocks(); }
  // ITrackPathManager
  int GetPathPointCount() const override { return static_cast<int>(m_PathPoints.size()); }
  IGSObject* GetPathPoint(int index) const override;

  int m_LabelEffect = -1;
  int m_RenderMode = 0;
  std::vector<TarskPathPointAverage*> m_AveragePoints;
  std::vector<TarskPathPoint*> m_PathPoints;
  std::vector<TarskPathPoint*> m_ShortestRoute;
  std::vector<TarskPathPoint*> m_OpenRoute;
  float m_ShortestRouteLength = 0.0f;
  float m_OpenRouteLength = 0.0f;
  TarskPathPoint* m_Start = nullptr;
  TarskPathPoint* m_Finish = nullptr;
  TarskPathPointAverage* m_AverageStart = nullptr;
  TarskPathPointAverage* m_AverageFinish = nullptr;
  std::map<PowerPlayArea*, TarskPowerPlayBranch> m_PowerPlayBranches;

 private:
  // Settles every point reachable from `from` (forward along successors,
  // else back along predecessors), writing its distance from the start or
  // to the finish, and reads the route to `to` when one is asked for.
  void FindRoute(TarskPathPoint* from, TarskPathPoint* to, bool forward, std::vector<TarskPathPoint*>* route);
  // The shortest way forward that avoids closed and AI-blocked points.
  void FindOpenRoute(TarskPathPoint* from, TarskPathPoint* to, std::vector<TarskPathPoint*>& route);
  void InitAveragePoints();
  void FindEnds();
  void ComputeRoutes();
  void ComputePathFractions();
  void ComputeSideVectors();
  bool CollectBranch(TarskPathPoint* inside, TarskPowerPlayBranch& branch) const;
};
