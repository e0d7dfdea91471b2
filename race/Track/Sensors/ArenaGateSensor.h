#pragma once
// The arena mode's gates: a chain of boxes the player drives through in
// order. The current target is marked in the world by one shared set of
// objects (the level's marker model and light, and an arrow made here) that
// the arena mode moves from gate to gate.

#include <cstdint>
#include <string>
#include <vector>

#include "race/Track/Sensors/TrackSensorBox.h"

class IBaseCamera;
class LightObject;
class ModelObject;

struct ArenaGateSettings {
  std::string meshName;
  vec3 meshPos;
  std::string lightName;
  float lightHeight = 0.0f;
  float lightScale = 0.0f;
};

class sensor_ArenaGate : public sensor_TrackBox {
 public:
  static constexpr int kClassId = 0x223BE;
  static constexpr const char* kSettingsPath = "Data/Scripts/sensor_ArenaGate.scr";
  static constexpr const char* kArrowMesh = "arrow_x.msh";

  static CRTTIGameScript<sensor_ArenaGate> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  sensor_ArenaGate();

  void OnCreate() override;
  void OnDestroy() override;
  // The player drove through: the arena mode counts the gate.
  void FireEnter(GameObject* object) override;
  // A gate tests until the level ends.
  void StopWhenSpent() override {}

  virtual void ShowMarker();
  virtual void HideMarker();
  // Points the arrow from the anchor P towards the target Q as the camera sees it.
  static void UpdateArrow(const IBaseCamera* camera, const vec3& anchor, const vec3& target);
  static void HideAllMarkers();
  // What the level module precaches for the arrow.
  static void GetResourcesUsed(std::vector<std::string>& resources);

  static const ArenaGateSettings& GetSettings();
  // The shared objects as the gates hold them (null when missing).
  static LightObject* GetMarkerLight();
  static ModelObject* GetMarkerModel();
  static ModelObject* GetArrowModel();
  // Forgets the settings and the shared objects (a new process, for tests).
  static void ResetShared();

  bool IsMarkerShown() const { return m_MarkerShown; }
  bool IsReached() const { return m_Reached; }
  // A new race: the gate waits to be driven through again.
  void ClearReached() { m_Reached = false; }
  IGSObject* GetLinkedCheckpoint() const { return m_LinkedCheckpoint; }

  sensor_ArenaGate* m_NextGate = nullptr;
  bool m_FirstGate = false;
  // Written by the arena modes when they re-link the chain; never saved.
  uint8_t m_LastGateMark = 0;
  int32_t m_GateIndex = 0;

 private:
  void PrepareSharedMarkers();
  void LinkNearestCheckpoint();
  void PlaceLight(const vec3& ground) const;

  bool m_MarkerShown = false;
  IGSObject* m_LinkedCheckpoint = nullptr;
  bool m_Reached = false;
};
