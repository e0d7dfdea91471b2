/*
 * Keeps one ring effect and one splash effect per watched element attached to an owner object, and
 * moves or switches them as it wades. Init sets the owner and elements; Update then tests the
 * owner's position against the water, turns its speeds into a strength and hands both to
 * PlaceRings and PlaceSplashes. Effect instances are made when first needed and afterwards only
 * enabled or disabled, so an id of 0 means there is none yet. Clear gives them back.
 */
#include "games/RoriRUR/Game/World/FXWaterGenerator.h"

#include <cmath>

#include "games/RoriRUR/Game/Object/ModelObject.h"
#include "games/RoriRUR/Game/World/Water.h"
#include "platform/engine/level/base_camera.h"
#include "platform/engine/level/level.h"
#include "platform/engine/media/fx_manager.h"

FXWaterGenerator::~FXWaterGenerator() { Clear(); }

void FXWaterGenerator::Clear() {
  if (m_Owner) {
    IFXManager& fx = engine::FXManager();
    if (m_RingInstance != 0) fx.ReleaseAttached(m_RingInstance);
    for (int instance : m_SplashInstances) {
      if (instance != 0) fx.ReleaseAttached(instance);
    }
  }
  m_RingInstance = 0;
  for (int& instance : m_SplashInstances) instance = 0;
}

void FXWaterGenerator::Init(ModelObject* owner, const std::vector<int>& elements) {
  m_Owner = owner;
  m_Elements = elements;
  Clear();
  // PlaceSplashes indexes this list by element number, so it must be as long as m_Elements.
  m_SplashInstances.assign(m_Elements.size(), 0);
}

float FXWaterGenerator::LevelWaterLevel() const {
  const ILevel* level = m_Owner ? m_Owner->GetLevel() : nullptr;
  return level ? level->GetWaterLevel() : -1.0f;
}

bool FXWaterGenerator::IsInWater(const vec3& position, vec3& surface) const {
  if (!m_Owner) return false;
  surface = position;
  const float w = LevelWaterLevel();
  // The offset is negative, so a point up to 25 units above the level's water still counts: with
  // water at 100, a point at 120 passes, since 120 - 25 = 95. A negative level leaves the answer
  // to IsPointInWater.
  if (w >= 0.0f && w >= position.y + kDepthOffset) {
    surface.y = w;
    return true;
  }
  return IsPointInWater(position, m_Owner, &surface.y);
}

void FXWaterGenerator::Update(float speed, float speedAddend, bool useGivenSurface, bool skipSplashPlacement,
                              const vec3& position, const vec3& surfaceNormal, bool raiseSplashes,
                              bool ringsEnabled, bool splashesEnabled) {
  if (!m_Owner) return;
  const vec3 at = m_Owner->GetWorldPosition();
  vec3 surface = position;
  if (!IsInWater(at, surface) && !useGivenSurface) ringsEnabled = splashesEnabled = false;
  // The addend counts double and without its sign: speed 40 with addend -10 gives 60, enough for
  // splashes, which need more than 55.56.
  const float strength = std::fabs(kSpeedFactor * speedAddend) + speed;
  const ILevel* level = m_Owner->GetLevel();
  if (const IBaseCamera* camera = level ? level->GetCurrentViewer() : nullptr;
      camera && std::fabs(camera->GetPosition().y - surface.y) < kCameraRingDistance) {
    ringsEnabled = false;
  }
  PlaceRings(at, strength, useGivenSurface, surface, surfaceNormal, ringsEnabled);
  PlaceSplashes(at, strength, useGivenSurface, skipSplashPlacement, surface, raiseSplashes, splashesEnabled);
}

void FXWaterGenerator::UpdateWithDefaults(float speed, float speedAddend) {
  Update(speed, speedAddend, false, false, vec3(), vec3(0.0f, 1.0f, 0.0f), false, true, true);
}

void FXWaterGenerator::PlaceRings(const vec3& position, float strength, bool useGivenSurface, const vec3& surface,
                                  const vec3& surfaceNormal, bool enabled) {
  if (!m_Owner) return;
  if (!enabled) {
    SetRings(nullptr, surfaceNormal, kLargeRingScale);
    return;
  }
  vec3 point = surface, normal = surfaceNormal;
  if (!useGivenSurface) {
    const float w = LevelWaterLevel();
    if (w == -1.0f || w < position.y + kDepthOffset) {
      SetRings(nullptr, surfaceNormal, kLargeRingScale);
      return;
    }
    point = vec3(position.x, w, position.z);
    normal = vec3(0.0f, 1.0f, 0.0f);
  }
  SetRings(&point, normal, strength >= 0.5f ? kLargeRingScale : kSmallRingScale);
}

void FXWaterGenerator::SetRings(const vec3* point, const vec3& normal, float scale) {
  if (!m_Owner) return;
  const float length = normal.Length();
  const vec3 unit = length > 0.0f ? normal * (1.0f / length) : vec3();
  // A unit height of 0.975 allows a tilt of about 13 degrees. A zero normal stays a zero vector
  // and so turns the rings off too.
  if (unit.y < kMinNormalHeight) point = nullptr;
  const WaterEffectPair& rings = WaterRingsFX();
  if (!rings.Loaded()) return;
  IFXManager& fx = engine::FXManager();
  if (!point) {
    if (m_RingInstance != 0) fx.EnableAttached(m_RingInstance, false);
    return;
  }
  if (m_RingInstance == 0) m_RingInstance = fx.CreateAttached(m_Owner->GetID(), rings.emitter, rings.particle);
  if (m_RingInstance == 0) return;
  fx.PlaceAttached(m_RingInstance, m_Owner->PointWorldToLocal(*point), m_Owner->VectorWorldToLocal(unit),
                   vec3(0.0f, 0.0f, 1.0f));
  // Hidden is the default, so rings are placed but stay off until SetRingsHidden(false).
  fx.EnableAttached(m_RingInstance, !m_RingsHidden);
  fx.SetAttachedScale(m_RingInstance, vec3(scale, scale, scale));
}

void FXWaterGenerator::PlaceSplashes(const vec3& position, float strength, bool useGivenSurface, bool skipPlacement,
                                     const vec3& surface, bool raise, bool enabled) {
  (void)position;
  const WaterEffectPair& splash = WaterSplashFX();
  if (!splash.Loaded() || !m_Owner) return;
  IFXManager& fx = engine::FXManager();
  const float w = LevelWaterLevel();
  for (size_t e = 0; e < m_Elements.size(); ++e) {
    // The first two elements may be 25 above the water, later ones 56: with water at 100 they
    // count up to heights of 125 and 156.
    const float offset = e < 2 ? kDepthOffset : kDepthOffset + kExtraDepthOffset;
    bool active = false;
    int& instance = m_SplashInstances[e];
    if (enabled) {
      const vec3 q = m_Owner->GetElementWorldMatrix(m_Elements[e]).GetRow(3);
      bool place = true;
      vec3 point(q.x, surface.y, q.z);
      if (!useGivenSurface) {
        place = w != -1.0f && w >= q.y + offset;
        point.y = w;
      }
      if (place && !skipPlacement) {
        if (instance == 0) instance = fx.CreateAttached(m_Owner->GetID(), splash.emitter, splash.particle);
        if (instance != 0) {
          // Raising shows the splash at any strength; otherwise strength 50 leaves the instance
          // placed but disabled.
          active = strength > kSplashStrength || raise;
          if (raise) point.y += kRaisedSplashLift;
          fx.PlaceAttached(instance, m_Owner->PointWorldToLocal(point), vec3(0.0f, 1.0f, 0.0f), vec3(0.0f, 0.0f, 1.0f));
        }
      }
    }
    // Runs for elements out of the water too, which switches off a splash left on by an earlier
    // call.
    if (instance != 0) fx.EnableAttached(instance, active);
  }
}
