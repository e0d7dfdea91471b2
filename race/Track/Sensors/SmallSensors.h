#pragma once
// The track's smaller sensors: camera zones that shift the chase camera, the
// hang-over obstacle warning, hidden places for the achievements, start-up
// action holders, parachute markers and tutorial pages.

#include "race/Track/Sensors/TrackSensorBox.h"

class ModelObject;

class sensor_Camera : public sensor_TrackBox {
 public:
  static constexpr int kClassId = 0x225C0;
  static CRTTIGameScript<sensor_Camera> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  sensor_Camera() { m_UseCooldown = false; }
  void FireEnter(GameObject* object) override;
  void FireLeave(GameObject* object) override;
  // Spent only when both budgets are; the lists are not looked at.
  void StopWhenSpent() override;

  vec3 m_PosShift{0.0f, 0.0f, 0.0f};
  vec3 m_TargetShift{0.0f, 0.0f, 0.0f};
};

class sensor_HangoverObstacle : public sensor_TrackBox {
 public:
  static constexpr int kClassId = 0x223C4;
  static CRTTIGameScript<sensor_HangoverObstacle> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  sensor_HangoverObstacle() { m_UseCooldown = false; }
  void FireEnter(GameObject* object) override;
  void FireLeave(GameObject* object) override;
  void StopWhenSpent() override {}
};

class sensor_HiddenAchievement : public sensor_TrackBox {
 public:
  static constexpr int kClassId = 0x223C6;
  static CRTTIGameScript<sensor_HiddenAchievement> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void Check() override;
};

class sensor_Parachute : public sensor_TrackBox {
 public:
  static constexpr int kClassId = 0x223C2;
  static CRTTIGameScript<sensor_Parachute> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  // A marker for the level data: it never fires.
  void Check() override {}
};

class sensor_Init : public EditorRenderableObject {
 public:
  static constexpr int kClassId = 0x223CA;
  static CRTTIGameScript<sensor_Init> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  sensor_Init() { editorMeshName = qrv::string("dot.msh"); }
  void OnCreate() override {}
  void OnDestroy() override {}
  void OnActivateOnModule() override;

  ActionList cOnInit;
};

class sensor_Tutorial : public sensor_TrackBox {
 public:
  static constexpr int kClassId = 0x223C5;
  static CRTTIGameScript<sensor_Tutorial> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void Check() override;
  bool AreTutorialsEnabled() const { return m_TutorialsEnabled; }

  qrv::string m_InfoId;
  ModelObject* m_Target = nullptr;
  int m_Type = 0;

 private:
  bool m_TutorialsEnabled = false;
};

// A cut-scene zone of a network race: the leading racer's enter runs its
// enter list on every machine, once.
class sensor_GlobalMovie : public sensor_TrackBox {
 public:
  static constexpr int kClassId = 0x225BF;
  static constexpr int kMovieMessage = 108;
  static CRTTIGameScript<sensor_GlobalMovie> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void FireEnter(GameObject* object) override;
  void OnMessage() override;
  int GetReceivedCount() const { return m_ReceivedCount; }

 private:
  int m_ReceivedCount = 0;
};
