#pragma once
// The racing line: points the level designer links into a directed graph
// (start -> ... -> finish, closed into a loop by the path manager). Racers
// are measured along it, respawns search it, power-play areas close parts.

#include <vector>

#include "foundation/Math/MathTypes.h"
#include "games/RoriRUR/Game/Object/ControlObject.h"

class ITrackRacer;

enum class EPullPushAction : int { NONE = 0, PUSH = 1, PULL = 2 };

class TarskPathPoint : public EditorRenderableObject {
 public:
  static constexpr int kClassId = 164233;
  static CRTTIGameScript<TarskPathPoint> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void OnCreate() override;

  virtual float GetTimeGain(int difficulty) const {
    (void)difficulty;
    return 0.0f;
  }
  virtual bool IsStartPoint() const { return m_StartPoint; }
  virtual bool IsFinishPoint() const { return m_FinishPoint; }
  virtual bool IsCheckPoint() const { return false; }
  virtual bool IsPlainPathPoint() const { return true; }
  virtual bool IsArenaGate() const { return false; }
  virtual void SetGateObject(IGSObject* object) { (void)object; }
  virtual IGSObject* GetGateObject() const { return nullptr; }

  // Whether this point must not be taken by the vehicle (null: any racer).
  bool IsBlockedFor(IGSObject* vehicle) const;
  TarskPathPoint* GetShortestRouteSuccessor(IGSObject* vehicle) const;
  // The successor a racer takes after this point; `any` ignores blocks.
  TarskPathPoint* GetNextPathPoint(IGSObject* vehicle, bool any) const;
  // A random open predecessor.
  TarskPathPoint* GetPrevPathPoint() const;
  // The respawn point reached from here and the distance along the way.
  TarskPathPoint* FindRespawnPoint(float& distance);
  // The editor's map-save line; false for a point that is itself a respawn.
  bool LogInfoOnMapSave(qrv::string& text);

  std::vector<TarskPathPoint*> m_Next;
  float m_PathWidth = 400.0f;
  bool m_CanRespawn = true;
  bool m_BlockAI = false;
  int m_MaxSpeedKHM = 200;
  int m_MinSpeedKHM = 0;
  EPullPushAction m_PullPushAction = EPullPushAction::NONE;
  bool m_AIBackflip = false;
  std::vector<GameObject*> m_AttachedSensors;

  std::vector<TarskPathPoint*> m_Prev;
  bool m_StartPoint = false;
  bool m_FinishPoint = false;
  bool m_ArenaGate = false;
  bool m_Closed = false;
  float m_DistToFinish = -1.0f;
  float m_DistFromStart = -1.0f;
  float m_PathFraction = -1.0f;
  bool m_OnShortestRoute = false;
  vec3 m_Side{0.0f, 0.0f, 0.0f};
  bool m_SavedBlockAI = false;
};

class TarskCheckPoint : public TarskPathPoint {
 public:
  static constexpr int kClassId = 164235;
  static CRTTIGameScript<TarskCheckPoint> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  float GetTimeGain(int difficulty) const override;
  bool IsCheckPoint() const override { return true; }
  bool IsPlainPathPoint() const override { return false; }
  bool IsArenaGate() const override { return m_ArenaGate; }
  void SetGateObject(IGSObject* object) override { m_GateObject = object; }
  IGSObject* GetGateObject() const override { return m_GateObject; }

  float m_TimeGain0 = 20.0f;
  float m_TimeGain1 = 20.0f;
  float m_TimeGain2 = 20.0f;
  float m_TimeGain3 = 20.0f;
  float m_TimeGain4 = 20.0f;
  float m_TimeGain5 = 20.0f;

 private:
  IGSObject* m_GateObject = nullptr;
};

// Seconds a racer loses for being put back `distance` (cm) along the line,
// from the settings of "Respawns.scr" (read once per process).
float GetRespawnPenalty(float distance);
// Forgets the settings read, so the next call reads the file again.
void ResetRespawnPenaltySettings();
