#pragma once
// The bank's burglar alarm: a motion sensor watching a sphere for a pawn
// that moves fast enough inside its cone (and, if asked, in its sight), and
// an alarm that latches on at the first report and stays on.

#include <string>

#include "foundation/qrv_vector.h"
#include "games/RoriRUR/Game/Object/ControlObject.h"
#include "games/RoriRUR/Game/Props/Devices/Switches.h"

class Pawn;

class MoveSensor : public EditorRenderableObject, public ISwitchable {
 public:
  static constexpr int kClassId = 0x280D5;
  static constexpr int kSaveChunkId = 1139;
  // A pawn must move faster than this to be seen, in cm/s.
  static constexpr float kMinSpeed = 100.0f;
  static CRTTIGameScript<MoveSensor> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  MoveSensor();
  // Script method "Check": looks for a moving pawn and switches on what it controls.
  virtual void Check();
  virtual bool IsPawnVisible(IControlObject* pawn);

  void OnCreate() override;
  void OnUpdateEditorAttributes() override;
  void TurnOn() override { m_On = true; }
  void TurnOff() override { m_On = false; }
  bool IsTurnedOn() override { return m_On; }
  bool IsPowered() override { return m_On; }
  // Chunk 1139: the control object's part, then the on flag.
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  void DescribeState(std::string& out) override;

  float GetRadius() const { return m_Radius; }
  // Whether the direction from the sensor to a pawn lies inside the cone.
  bool IsInCone(const vec3& direction) const;

  qrv::vector<Pawn*> m_PawnsToCheck;
  SwitchableList m_ControlledObjects;
  float m_CheckInterval = 0.2f;
  float m_Angle = 360.0f;
  bool m_TracePawn = false;

 private:
  void UpdateRadius();
  IControlObject* FindCandidate() const;
  float m_Radius = 1000.0f;
  bool m_On = false;
  int m_Detections = 0;
};

class AlarmSystem : public ModelObject, public ISwitchable {
 public:
  static constexpr int kClassId = 0x280D8;
  static CRTTIGameScript<AlarmSystem> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  virtual void PushState();

  void TurnOn() override;
  // Once set off the alarm rings until the level ends.
  void TurnOff() override {}
  bool IsTurnedOn() override { return m_On; }
  bool IsPowered() override { return m_On; }
  void DescribeState(std::string& out) override;

  qrv::vector<MoveSensor*> m_Sensors;
  SwitchableList m_ControlledObjects;

 private:
  bool m_On = false;
  bool m_Pushing = false;
};

extern const CRTTIVoidMethod g_MoveSensorCheckMethod;
