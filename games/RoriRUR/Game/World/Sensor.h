#pragma once
// The base of every trigger volume placed in a level: a periodic check on the
// engine's timer, a radius from the object's scale, a switch level scripts
// turn on and off, and two latched flags that tell level conditions whether
// anything ever entered or left. What "inside" means belongs to the derived
// sensors, which override Check.

#include "games/RoriRUR/Game/Object/ControlObject.h"
#include "games/RoriRUR/Game/Object/LevelScript.h"

// Read by the level-script condition on sensors.
class IEnterLeave {
 public:
  static CRTTIInterface s_RTTI;
  virtual ~IEnterLeave() = default;
  virtual bool HasEntered() const = 0;
  virtual bool HasLeft() const = 0;
};

class Sensor : public EditorRenderableObject, public iact_EnableDisable, public IEnterLeave {
 public:
  static constexpr int kClassId = 0x20019;
  static constexpr int kSaveChunkId = 131;

  static CRTTIAbstract<Sensor> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  Sensor();

  // The periodic test (script method "Check"); a plain sensor tests nothing.
  virtual void Check() {}

  void OnCreate() override;

  void Enable() override { bEnabled = true; }
  void Disable() override { bEnabled = false; }
  bool IsEnabled() const override { return bEnabled; }
  bool HasEntered() const override { return m_Entered; }
  bool HasLeft() const override { return m_Left; }

  // Chunk 131 after ControlObject's: enabled, entered, left.
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  void PostLoad() override {}

  float GetRadius() const { return m_Radius; }
  float GetRadiusSquared() const { return m_RadiusSquared; }

  float fCheckInterval = 0.1f;
  bool bEnabled = true;

 protected:
  float m_Radius = 0.0f;
  float m_RadiusSquared = 0.0f;
  bool m_Entered = false;
  bool m_Left = false;
};

// The registered "Check" method, for sensors that stop their own schedule.
extern const CRTTIVoidMethod g_SensorCheckMethod;
