#pragma once
// Box sensors that steer the racers along the racing line: one sends every
// racer that drives in onto a chosen branch, one closes and opens path
// points for the AI, one retimes the AI racers as the player drives in, and
// one only marks difficult ground for the level data.

#include <map>

#include "race/Track/Sensors/TrackSensorBox.h"

class TarskPathPoint;

class sensor_SelectPathPoint : public sensor_TrackBox {
 public:
  static constexpr int kClassId = 0x223C8;
  static CRTTIGameScript<sensor_SelectPathPoint> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void Check() override;
  // Redirects a racer whatever the budget let the actions do.
  void FireEnter(GameObject* object) override;

  TarskPathPoint* m_PathPoint = nullptr;

 private:
  struct RacerState {
    bool inside = false;
    bool sampled = false;
    vec3 previousLocal;
    vec3 previousWorld;
  };
  // By the racer's object id, so a racer that left the race leaves no
  // dangling key.
  std::map<int, RacerState> m_Racers;
};

class sensor_BlockAIPath : public sensor_TrackBoxWithAI {
 public:
  static constexpr int kClassId = 0x223C7;
  static CRTTIGameScript<sensor_BlockAIPath> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  // Blocks, then unblocks: a point on both lists ends open.
  void FireEnter(GameObject* object) override;

  qrv::vector<TarskPathPoint*> m_BlockPathPoints;
  qrv::vector<TarskPathPoint*> m_UnblockPathPoints;
};

class sensor_AiTimeModifier : public sensor_TrackBox {
 public:
  static constexpr int kClassId = 0x223BF;
  static CRTTIGameScript<sensor_AiTimeModifier> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  // Only the player's own drive-in retimes the AI, and each one adds again.
  void FireEnter(GameObject* object) override;
  // Checks for the whole race.
  void StopWhenSpent() override {}

  float m_Modifier = 0.0f;
};

class sensor_DifficultSurface : public sensor_TrackBoxWithAI {
 public:
  static constexpr int kClassId = 0x28178;
  static CRTTIGameScript<sensor_DifficultSurface> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void OnCreate() override;
  void Check() override {}
  bool IsPointInside(const vec3& point) override {
    (void)point;
    return false;
  }
  void FireEnter(GameObject* object) override { (void)object; }
  void FireLeave(GameObject* object) override { (void)object; }
  void StopWhenSpent() override;

  // A level that leaves them out reads water and a box, never memory left
  // unset.
  int m_SurfaceType = 0;
  int m_SensorShape = 0;
};
