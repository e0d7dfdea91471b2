#pragma once
// The race's scoring zones that test every racer: the gate challenge's
// collectable gates, and the boost-feat zones that reward gates, fire rings,
// landings, anti-air passes and ace plays (or add forced boost).

#include <string>
#include <vector>

#include "race/RaceCar/RaceCarServiceFaces.h"
#include "race/Track/Sensors/TrackSensorBox.h"

class ModelObject;
class ITrackRacer;

// Read once per process from the gate-challenge settings file and shared by
// every gate.
struct GateChallengeSettings {
  std::vector<std::string> collectSounds;
  std::string collectableMeshName = "gate_challenge_pick_up_a.msh";
  vec3 collectableMeshColor{1.0f, 1.0f, 1.0f};
  float collectableRadius = 170.0f;
  vec3 collectableScale{5.0f, 5.0f, 5.0f};
  vec3 collectableOffset{0.0f, 50.0f, 0.0f};
  float comboModeTime = 0.0f;
};

class sensor_Gate : public sensor_TrackBoxWithAI {
 public:
  static constexpr int kClassId = 0x2817A;
  static constexpr const char* kSettingsPath = "Data/Logic/GateChallenge.scr";

  static CRTTIGameScript<sensor_Gate> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  sensor_Gate();

  void OnCreate() override;
  void OnDestroy() override;
  // The local player's vehicle takes the gate as pending; collecting
  // happens in its post-update.
  void FireEnter(GameObject* object) override;
  void FireLeave(GameObject* object) override;
  void OnSensorHook(GameObject* object) override;
  // A gate tests until the level ends.
  void StopWhenSpent() override {}
  // The gate challenge's restart shows a collected gate again.
  virtual void Reset();
  void GetResourcesUsed(std::vector<std::string>& resources) const;

  bool IsActive() const { return m_Active; }
  ModelObject* GetModel() const { return m_Model; }

  static const GateChallengeSettings& GetSettings();
  // Forgets the settings read and the sound combo (a new process, for tests).
  static void ResetShared();

 private:
  void PlayCollectSound();

  ModelObject* m_Model = nullptr;
  int m_ModelId = 0;
  bool m_Active = false;
};

// The shortest distance from the point to the segment a..b.
float DistancePointToSegment(const vec3& point, const vec3& a, const vec3& b);

class sensor_BoostFeat : public sensor_TrackBoxWithAI, public IRaceCurrentSensor {
 public:
  static constexpr int kClassId = 0x28179;
  enum ESensorType { GATE = 0, FIRE_RING = 1, LANDING_ZONE = 2, ANTI_AIR = 3, ACE_PLAY = 4 };
  // Boost feats the zones grant.
  static constexpr int kFeatSniper = 8;
  static constexpr int kFeatAntiAir = 9;
  static constexpr int kFeatPro = 10;
  static constexpr int kFeatNone = 22;
  // A stunt challenge rewards one racer once per this many seconds per zone.
  static constexpr float kStuntRepeatSeconds = 20.0f;
  // The hidden model comes back when the player is this near (x and z).
  static constexpr float kRespawnDistance = 1000.0f;

  static CRTTIGameScript<sensor_BoostFeat> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  virtual int GetFeatId() const { return m_ForcedBoost ? kFeatNone : m_FeatId; }
  virtual int GetSensorType() const { return m_SensorType; }

  void OnCreate() override;
  void Check() override;
  void FireEnter(GameObject* object) override;
  void FireLeave(GameObject* object) override;
  void OnSensorHook(GameObject* object) override;
  void StopWhenSpent() override {}

  ModelObject* GetModel() const { return m_Model; }

  // IRaceCurrentSensor: the zone's own enter and leave grant the feat, so
  // becoming a rider's current zone asks nothing more of it.
  void OnCurrentSensorEnter(RaceCar*) override {}
  void OnCurrentSensorLeave(RaceCar*) override {}
  // Its place among the level's boost-feat zones in object order: the same
  // on every machine that loaded the level.
  int GetSensorIndex() const override;

  int m_SensorType = GATE;
  bool m_ForcedBoost = false;
  float m_ForcedBoostTime = 0.0f;

 private:
  void FindModel();
  void CheckAcePlayAvailability();
  void Grant(IGSObject* vehicle, ITrackRacer& racer);
  void RespawnModel();

  int m_FeatId = kFeatPro;
  ModelObject* m_Model = nullptr;
  mutable int m_SensorIndex = -1;
};
