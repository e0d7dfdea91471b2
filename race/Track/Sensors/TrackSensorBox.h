#pragma once
// Box sensors: an oriented box in the sensor's own space that tests the
// local player (or a placed object) with a condition, a cooldown and a
// crossing test for objects too fast to be seen inside; the same box tested
// against every racer; and the one-way box that fires only when its middle
// plane is crossed.

#include "race/Track/Sensors/TrackSensor.h"

class Condition;

namespace track_box {
// The separating-axis test of the segment a..b against the box, in its space;
// touching counts as meeting.
bool IntersectsSegment(const vec3& centre, const vec3& half, const vec3& a, const vec3& b);
// On a face counts as inside; NaN never does.
bool ContainsPoint(const vec3& centre, const vec3& half, const vec3& point);
}  // namespace track_box

class sensor_TrackBox : public sensor_Track {
 public:
  static constexpr int kClassId = 0x223BB;
  static constexpr int kSaveChunkId = 1133;
  static constexpr float kNoTriggerTime = -1000000.0f;

  static CRTTIGameScript<sensor_TrackBox> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  sensor_TrackBox();

  void Check() override;
  bool IsPointInside(const vec3& point) override;
  virtual bool IntersectsSegment(const vec3& previousLocal, const vec3& currentLocal);

  // sensor_Track's chunks, then chunk 1133: inside flag and the last sample.
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;

  float GetLastTriggerTime() const { return m_LastTriggerTime; }

  float fMaxObjectVelocity = 4000.0f;
  float m_Cooldown = 30.0f;
  Condition* m_Condition = nullptr;
  bool m_UseCooldown = true;

 protected:
  // Where the tested thing is: the player's position for the player side,
  // else the placed object's (the origin without one).
  vec3 SampleTestedPosition() const;
  // Enter and leave from the inside flag; an object never seen inside that
  // crossed the box since the last sample, not faster than the sensor allows,
  // both entered and left. There is no crossing without a sample taken.
  void ClassifyMove(const vec3& position, const vec3& local, bool inside, bool& enter, bool& leave);
  void StoreSample(const vec3& position, const vec3& local, bool inside);

  vec3 m_BoxCentre{0.0f, 0.0f, 0.0f};
  vec3 m_BoxHalfExtents{50.0f, 50.0f, 50.0f};
  float m_LastTriggerTime = kNoTriggerTime;
  vec3 m_PreviousLocal;
  vec3 m_PreviousWorld;
  bool m_HasPrevious = false;
};

class sensor_TrackBoxOneWay : public sensor_TrackBox {
 public:
  static constexpr int kClassId = 0x22249;
  static CRTTIGameScript<sensor_TrackBoxOneWay> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void Check() override;

 private:
  vec3 m_SampledForward;
  vec3 m_SampledPosition;
  vec3 m_Direction;
};

class sensor_TrackBoxWithAI : public sensor_Track {
 public:
  static constexpr int kClassId = 0x223BC;
  static constexpr int kSaveChunkId = 1134;
  static constexpr int kRacerSlots = 12;
  // Beyond 800 m from the local player nobody is tested (squared units).
  static constexpr float kPlayerRangeSquared = 6.4e9f;

  static CRTTIGameScript<sensor_TrackBoxWithAI> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  sensor_TrackBoxWithAI();

  void Check() override;
  bool IsPointInside(const vec3& point) override;
  virtual bool IntersectsSegment(const vec3& previousLocal, const vec3& currentLocal);
  // Only two empty lists stop a sensor that tests every racer.
  void StopWhenSpent() override;

  // sensor_Track's chunks, then chunk 1134: each slot's flag and sample.
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;

  bool IsSlotInside(int slot) const { return slot >= 0 && slot < kRacerSlots && m_Slots[slot].inside; }
  float GetSlotTriggerTime(int slot) const;

  float fMaxObjectVelocity = 4000.0f;
  float m_Cooldown = 30.0f;
  Condition* m_Condition = nullptr;

 protected:
  struct RacerSlot {
    float lastTriggerTime = sensor_TrackBox::kNoTriggerTime;
    bool inside = false;
    vec3 previousLocal;
    vec3 previousWorld;
  };
  void CheckRacer(int slot, IGSObject* racer, float now);

  vec3 m_BoxCentre{0.0f, 0.0f, 0.0f};
  vec3 m_BoxHalfExtents{50.0f, 50.0f, 50.0f};
  RacerSlot m_Slots[kRacerSlots];
};
