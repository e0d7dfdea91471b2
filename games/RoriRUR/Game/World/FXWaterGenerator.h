#pragma once
// Rings on the water round a floating or wading object and splashes where
// its watched elements meet the surface. Owned by that object, which makes
// it, calls Init and Update and deletes it.

#include <vector>

#include "foundation/Math/MathTypes.h"

class ModelObject;

class FXWaterGenerator {
 public:
  static constexpr float kDepthOffset = -25.0f;
  static constexpr float kExtraDepthOffset = -31.0f;
  static constexpr float kSpeedFactor = 2.0f;
  static constexpr float kLargeRingScale = 1.0f;
  static constexpr float kSmallRingScale = 0.45f;
  static constexpr float kMinNormalHeight = 0.975f;
  // Above this strength the splashes show on their own.
  static constexpr float kSplashStrength = 55.555557f;
  static constexpr float kRaisedSplashLift = 20.0f;
  // A camera this close to the surface would look through the rings.
  static constexpr float kCameraRingDistance = 30.0f;

  FXWaterGenerator() = default;
  FXWaterGenerator(const FXWaterGenerator&) = delete;
  FXWaterGenerator& operator=(const FXWaterGenerator&) = delete;
  virtual ~FXWaterGenerator();

  virtual void Clear();
  virtual void Init(ModelObject* owner, const std::vector<int>& elements);
  virtual bool IsInWater(const vec3& position, vec3& surface) const;
  virtual void Update(float speed, float speedAddend, bool useGivenSurface, bool skipSplashPlacement,
                      const vec3& position, const vec3& surfaceNormal, bool raiseSplashes, bool ringsEnabled,
                      bool splashesEnabled);
  virtual void UpdateWithDefaults(float speed, float speedAddend);
  virtual void PlaceRings(const vec3& position, float strength, bool useGivenSurface, const vec3& surface,
                          const vec3& surfaceNormal, bool enabled);
  // Null point: no rings.
  virtual void SetRings(const vec3* point, const vec3& normal, float scale);
  virtual void PlaceSplashes(const vec3& position, float strength, bool useGivenSurface, bool skipPlacement,
                             const vec3& surface, bool raise, bool enabled);
  virtual void Stop() { Clear(); }

  void SetRingsHidden(bool hidden) { m_RingsHidden = hidden; }
  int GetRingInstance() const { return m_RingInstance; }
  const std::vector<int>& GetSplashInstances() const { return m_SplashInstances; }

 private:
  float LevelWaterLevel() const;

  bool m_RingsHidden = true;
  int m_RingInstance = 0;
  std::vector<int> m_SplashInstances;
  ModelObject* m_Owner = nullptr;
  std::vector<int> m_Elements;
};
