#pragma once
// A ghost: it records a racer's run into a car timeline while the player
// drives, or makes a see-through racer and plays a recorded run with it.
// The process-wide ghost cache keeps the best run of each race in memory,
// for play without files.

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "games/RoriRUR/Game/Object/GameObject.h"
#include "race/GameModes/Challenges/RaceChallengeFaces.h"

class CarTimeline;
class RaceCar;

// The process-wide store of the best run of each race.
class GhostCache {
 public:
  // The run stored for the race when it beats the stored one (a time equal
  // to the stored best keeps the stored run).
  static bool Store(const CarTimeline& timeline, float time, const std::string& raceName);
  static const CarTimeline* Find(const std::string& raceName);
  static void Clear();
};

class GhostHelper : public GameObject, public IRaceGhost {
 public:
  static constexpr int kClassId = 0x281F2;
  static CRTTIGameScript<GhostHelper> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  // The ghost waits this far under its start pose until its playback moves it.
  static constexpr float kParkDepth = 1000.0f;
  static constexpr float kFirstPoseTime = 0.1f;
  static constexpr const char* kDamagedSuffix = ".damaged";

  GhostHelper();
  ~GhostHelper() override;
  void OnDestroy() override;

  bool LoadGhost(const std::string& path, bool createEmpty) override;
  void StartRecording(IRaceModeRacer* racer, float time) override;
  void StopRecording(float time) override;
  void RecordFrame(float time) override;
  void StartPlayback(float time) override;
  void StopPlayback() override;
  void UpdateGhost(float time) override;
  void RewindTo(float time) override;
  int GetGhostState() const override { return m_State; }
  IRaceModeRacer* GetGhostRacer() const override;
  int GetRunFrameCount() const override;
  float GetRunEndTime() const override;
  std::vector<uint8_t> SaveRun() const override;
  bool TakeStoredRun(const std::string& raceName) override;
  bool StoreRun(const std::string& raceName, float time) override;

  bool SaveGhost(const std::string& path) const;
  static bool SaveTimeline(const CarTimeline& timeline, const std::string& path);
  CarTimeline* GetTimeline() const { return m_Timeline; }
  RaceCar* GetCar() const;

 private:
  static void SetDamagedGhostAside(const std::string& path);
  RaceCar* MakeGhostCar();
  void LeaveCurrentState(float time);
  void DressAsGhost();
  void ShowStartPose(float time);
  void ReleaseCar();
  void BindCar(RaceCar* car);

  RaceCar* m_Car = nullptr;
  // Compared, never followed (see CarTimeline).
  const IGSObject* m_CarObject = nullptr;
  int m_CarId = 0;
  CarTimeline* m_Timeline = nullptr;
  int m_State = race_challenge::kGhostIdle;
  bool m_OwnsCar = false;
};
