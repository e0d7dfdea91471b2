#pragma once
// Follows one racer along the racing line: the point it drives to and the
// one it passed, its foot point on that segment, the fraction of the whole
// race covered, its laps, and what it passes on the way. Every racer has
// one; the AI's controllers derive from it and add the driving.

#include <algorithm>

#include "games/RoriRUR/Game/Object/GameObject.h"
#include "race/GameModes/RaceModeFaces.h"

class GameModeKelvo;
class IControlObject;
class TarskPathManager;
class TarskPathPoint;
class TarskPathPointAverage;

class TarskVehicleController : public GameObject, public IRaceModeController {
 public:
  static constexpr int kClassId = 164237;
  static constexpr int kSaveChunkId = 1271;
  static CRTTIGameScript<TarskVehicleController> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void OnCreate() override;
  // A race saved under way goes on from where each racer was on the line.
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  // What a driving controller carries from one step to the next
  // (RunState.h), at the end of chunk 1271; the plain one has nothing more.
  virtual void SaveRunState(ISaveFile*) {}
  virtual bool LoadRunState(ISaveFile*) { return true; }
  void OnDestroy() override;
  void OnPostUpdate() override;

  virtual void UpdateControls();
  // The racer: the race car, seen as the race mode sees its racers.
  virtual void SetVehicle(IGSObject* vehicle);
  virtual void Finish();
  virtual void Start();
  virtual void Restart() { Reset(); }
  virtual void Reset();
  virtual void SetTargetPoint(TarskPathPoint* point) { m_TargetPoint = point; }
  virtual TarskPathPoint* GetTargetPoint() const { return m_TargetPoint; }
  // The point the rider counts as reached; whoever sets it picks the next one.
  void SetPathPoint(TarskPathPoint* point) { m_PassedPoint = point; }
  virtual bool IsNoPhysics() const { return false; }
  virtual void OnBoostFeat(int type, float reward) { (void)type, (void)reward; }
  virtual void SetMaxSpeed(float speed) { (void)speed; }
  virtual void SetMinSpeed(float speed) { (void)speed; }
  virtual void ResetSpeedLimits() {}
  virtual void PreUpdate() {}
  virtual int GetLaneSide() const { return 0; }
  virtual void UpdatePathPosition();
  virtual void UpdateProgress();
  virtual void OnTargetPointReached();
  virtual void DriveToFinishTarget();

  // Puts a racer that left the line, cut across or was moved back on its
  // true place again (human racers, every 2 s).
  void CheckPlayerPath();
  void AcquireFinishTarget();
  void ReleaseFinishTarget();
  // Centimetres of the race driven.
  float GetCoveredDistance() const;
  // Centimetres per second since the start; 0 before the AI's start.
  float GetAverageSpeed() const;

  // IRaceModeController
  float GetRaceProgress() const override { return m_Progress; }
  float GetLapProgress() const override { return m_LapProgress; }
  int GetLapCount() const override { return m_LapsDone; }
  void FinishRace() override { Finish(); }
  void CompleteLaps(int laps) override {
    m_LapsDone = std::max(m_LapsDone, laps);
    m_Progress = 1.0f;
  }
  void ResetController() override { Reset(); }
  void OnFeatScored(int feat, float score) override { OnBoostFeat(feat, score); }

  IGSObject* GetVehicleObject() const { return m_VehicleObject; }
  IRaceModeRacer* GetRacer() const { return m_Vehicle; }

  TarskPathPointAverage* m_AverageTarget = nullptr;
  TarskPathPointAverage* m_AveragePassed = nullptr;
  vec3 m_AveragePosition{0.0f, 0.0f, 0.0f};
  TarskVehicleController* m_FinishDriver = nullptr;
  IRaceModeRacer* m_Vehicle = nullptr;
  TarskPathManager* m_PathManager = nullptr;
  TarskPathPoint* m_TargetPoint = nullptr;
  TarskPathPoint* m_PassedPoint = nullptr;
  vec3 m_PathPosition{0.0f, 0.0f, 0.0f};
  float m_Progress = 0.0f;
  float m_LapProgress = 0.0f;
  int m_LapsDone = 0;
  bool m_Finished = false;
  bool m_TrackAverage = false;
  IGSObject* m_FinishTarget = nullptr;
  float m_ProgressAtPoint = 0.0f;

 protected:
  IControlObject* GetVehicleBody() const;
  bool IsHumanVehicle() const;
  // The race mode's path manager, made when the mode has none.
  static TarskPathManager* FindPathManager();
  void UpdateAveragePosition();
  void DeleteFinishDriver();

  IGSObject* m_VehicleObject = nullptr;
  // The finish driver and the parking spot, kept by id as well: the level
  // may delete them first.
  IGSObject* m_FinishDriverObject = nullptr;
  int m_FinishDriverId = 0;
  int m_FinishTargetId = 0;
};

namespace tarsk_line {
// The foot of `position` on the segment from `a` (parameter 0) to `b` (1),
// and the unclamped parameter; `a` itself when the two coincide.
vec3 FootOnSegment(const vec3& position, const vec3& a, const vec3& b, float* parameter = nullptr);
// Whether a racer at `position` has gone past a point at `point` whose
// side vector is `side` (both taken flat).
bool IsPastPoint(const vec3& position, const vec3& point, const vec3& side);
}  // namespace tarsk_line
