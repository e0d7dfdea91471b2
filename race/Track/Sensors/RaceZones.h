#pragma once
// Zones and markers a race level shapes the race car with: box zones that
// change its fall tolerance or impose named parameters, meshes that mark
// hills, landing fields and areas without automatic pressure, invisible
// collision shapes, trick objects, and the obstacle that groups hang-over
// sensors. They carry data; the race mode collects them and the car and the
// quad read them.


#include "games/RoriRUR/Game/Object/ModelObject.h"
#include "race/RaceCar/RaceCarServiceFaces.h"
#include "race/Track/Sensors/TrackSensorBox.h"

class sensor_HangoverObstacle;

class NoFallZone : public sensor_TrackBox, public IRaceSpecialArea {
 public:
  static constexpr int kClassId = 0x28133;
  static CRTTIGameScript<NoFallZone> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  bool IsPointInside(const vec3& point) const override;
  using sensor_TrackBox::IsPointInside;
  // The barrier angle, speed and speed scale, in that order.
  float GetAreaValue(int index) const override;

  float m_BarrierAngle = 120.0f;
  float m_BarrierSpeed = 10.0f;
  float m_BarrierSpeedScale = 4.0f;
};

class RaceCarSpecialParamsZone : public sensor_TrackBox, public IRaceParamsZone {
 public:
  static constexpr int kClassId = 0x28132;
  static constexpr int kTypeString = 0;
  static constexpr int kTypeFloat = 1;
  static constexpr int kTypeInt = 2;
  static constexpr int kTypePointer = 3;
  static CRTTIGameScript<RaceCarSpecialParamsZone> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  bool IsPointInside(const vec3& point) const override;
  using sensor_TrackBox::IsPointInside;
  Slot GetParamSlot(int index) const override;

  qrv::string m_ParamName1, m_StringValue1;
  float m_FloatValue1 = 0.0f;
  int m_IntValue1 = 0;
  ControlObject* m_PtrValue1 = nullptr;
  // A level that leaves a type out reads a string, never memory left unset.
  int m_Type1 = kTypeString;
  qrv::string m_ParamName2, m_StringValue2;
  float m_FloatValue2 = 0.0f;
  int m_IntValue2 = 0;
  ControlObject* m_PtrValue2 = nullptr;
  int m_Type2 = kTypeString;
  qrv::string m_ParamName3, m_StringValue3;
  float m_FloatValue3 = 0.0f;
  int m_IntValue3 = 0;
  ControlObject* m_PtrValue3 = nullptr;
  int m_Type3 = kTypeString;
};

class HillCollider : public ModelObject {
 public:
  static constexpr int kClassId = 0x28134;
  static CRTTIGameScript<HillCollider> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  bool m_Up = false;
};

class LandingField : public ModelObject {
 public:
  static constexpr int kClassId = 0x28135;
  static CRTTIGameScript<LandingField> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
};

class NoAutoPressure : public ModelObject {
 public:
  static constexpr int kClassId = 0x28137;
  static CRTTIGameScript<NoAutoPressure> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
};

class EvoTrickObject : public ModelObject {
 public:
  static constexpr int kClassId = 0x28170;
  static CRTTIGameScript<EvoTrickObject> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
};

class CollisionShape : public ModelObject {
 public:
  static constexpr int kClassId = 0x28136;
  static CRTTIGameScript<CollisionShape> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void OnCreate() override;
  virtual bool IsDisabledForAI() const { return m_DisabledForAI; }

  bool m_DisabledForAI = false;
};

class HangoverObstacle : public ModelObject {
 public:
  static constexpr int kClassId = 0x28162;
  static CRTTIGameScript<HangoverObstacle> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  qrv::vector<sensor_HangoverObstacle*> m_Sensors;
};

class FXBBox : public EditorRenderableObject {
 public:
  static constexpr int kClassId = 0x28182;
  static CRTTIGameScript<FXBBox> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  FXBBox();
};
