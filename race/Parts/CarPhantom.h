#pragma once
// Two small placed classes: a motionless copy of a vehicle's model that a
// developer of network races can put where a vehicle stands, and the spheres
// of a single-player level where strong wind blows.

#include <string>

#include "games/RoriRUR/Game/Object/ControlObject.h"
#include "games/RoriRUR/Game/Object/ModelObject.h"
#include "race/Quad/RaceCarNet.h"

class CarPhantom : public ModelObject, public IRaceCarPhantom {
 public:
  static constexpr int kClassId = 0x2812C;
  static CRTTIGameScript<CarPhantom> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  virtual void SetMeshNameString(const char* name) { m_MeshNameString = name ? name : ""; }
  virtual void InitFromVehicle(ModelObject* vehicle);
  void InitFromVehicle(RaceCarNet* vehicle) override;
  virtual void PlaceFacing(const vec3& direction, const vec3& position);
  virtual void PlaceRotated(const vec4& rotation, const vec3& position);
  const std::string& GetMeshNameString() const { return m_MeshNameString; }

 private:
  std::string m_MeshNameString;
};

class StrongWindArea : public EditorRenderableObject {
 public:
  static constexpr int kClassId = 0x28195;
  static constexpr float kRadiusScale = 50.0f;
  static CRTTIGameScript<StrongWindArea> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  StrongWindArea() { editorMeshName = "SensorSphere.msh"; }
  void OnCreate() override;
  float GetRadius() const { return GetLocalScale().x * kRadiusScale; }
};
