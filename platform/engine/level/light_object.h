#pragma once
// Dynamic lights. ILightObject is the engine part of a placed light; the game
// class joins it with its IControlObject and IGSObject parts. Headless, a
// light is only its state: colour, reach and whether it shines.

#include <string>

#include "foundation/Math/MathTypes.h"

#pragma GCC visibility push(default)

class CRTTI;
class ISGChunk;

class ILightObject {
 public:
  static CRTTI* GetNativeClass();
  virtual ~ILightObject() = default;

  vec3 GetColor() const { return color_; }
  void SetColor(const vec3& color) { color_ = color; }
  float GetMaxDistance() const { return maxDistance_; }
  void SetMaxDistance(float distance) { maxDistance_ = distance; }
  void EnableDynLight(bool enable) { enabled_ = enable; }
  bool IsDynLightEnabled() const { return enabled_; }
  virtual void SetAlwaysVisible(bool visible) { alwaysVisible_ = visible; }
  bool IsAlwaysVisible() const { return alwaysVisible_; }
  float GetIntensity() const { return intensity_; }
  void SetIntensity(float intensity) { intensity_ = intensity; }
  int GetLightType() const { return lightType_; }
  void SetLightType(int type) { lightType_ = type; }
  // Builds the light's environment probe from a cube map; headless only the
  // cube map's name and how often a probe was built are kept.
  void GenEnvProbe(const char* cubemap) { envProbe_ = cubemap ? cubemap : "", ++envProbeBuilds_; }
  const std::string& GetEnvProbeCubemap() const { return envProbe_; }
  int GetEnvProbeBuildCount() const { return envProbeBuilds_; }
  // Colour, reach and switches in a save (gs_object_save.cpp); the load
  // changes nothing when the chunk failed.
  void SaveEngineState(ISGChunk* chunk) const;
  bool LoadEngineState(ISGChunk* chunk);

 private:
  vec3 color_{1.0f, 1.0f, 1.0f};
  float maxDistance_ = 650000.0f;
  bool enabled_ = true;
  bool alwaysVisible_ = false;
  float intensity_ = 1.0f;
  int lightType_ = 0;
  std::string envProbe_;
  int envProbeBuilds_ = 0;
};

#pragma GCC visibility pop
