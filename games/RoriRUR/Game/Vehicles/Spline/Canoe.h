#pragma once
// A canoe on its waypoint curve that floats: it sits on the surface under
// the curve, tilted by a front and a back trace, bobs on four slow waves on
// water, and pulls a wake while it moves. Its lapping sound plays as a 2D
// sound, and only while the player rides.

#include <memory>

#include "games/RoriRUR/Game/Vehicles/Spline/ObjectMovedAlongSpline.h"

class FXWaterGenerator;

class Canoe : public ObjectMovedAlongSpline {
 public:
  static constexpr int kClassId = 140449;
  static constexpr int kSaveChunkId = 1310;
  static constexpr const char* kMoveSound = "canoe_waves.ogg";
  static constexpr const char* kWakeElement = "oarsman_holder";
  // How far under a traced water surface the hull rides.
  static constexpr float kWaterDraught = 15.0f;
  static constexpr float kWakeSpeed = 10.0f;
  static CRTTIGameScript<Canoe> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  Canoe();
  ~Canoe() override;

  virtual void CreateWakeGenerator();
  virtual bool TraceSurface(SCollision& hit, const vec3& from, const vec3& to);

  const qrv::string& GetMoveSoundName() const override;
  void ApplyPose(const vec3& position, const vec3& direction) override;
  void InitParts() override;
  void OnCreate() override;
  void OnPostCreate() override;
  void OnPostUpdate() override;
  void OnDestroy() override;
  void GetResourcesUsed(qrv::vector<qrv::string>& resources) const override;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  void PostLoad() override;
  void DescribeState(std::string& out) override;

  // The wave value of one oscillator at level time t.
  float WaveValue(int oscillator, float t) const;
  bool IsOnListedSurface() const { return m_bOnListedSurface; }
  const FXWaterGenerator* GetWakeGenerator() const { return m_WakeGenerator.get(); }

  bool m_DisappearOnStart = false;
  bool m_UseSimplifiedPositioning = false;

 private:
  struct SOscillator {
    float amplitude;
    float frequency;
  };
  // The surface under a vertical segment: water first, then the world.
  bool TraceDown(SCollision& hit, const vec3& from, const vec3& to);
  bool TraceSamplePoints();
  void PlaceOnHits(const vec3& position, const vec3& direction);
  void PlaceOnSingleTrace(const vec3& position, const vec3& direction);
  void RestoreScale() { SetLocalScale(m_vSavedScale); }

  vec3 m_vSavedScale{1.0f, 1.0f, 1.0f};
  vec3 m_vFrontPoint, m_vBackPoint, m_vSidePointA, m_vSidePointB;
  bool m_bWaves = true;
  float m_fWavePhase = 0.0f;
  SOscillator m_Waves[4] = {{9.0f, 0.4f}, {5.0f, 0.3f}, {5.0f, 1.1f}, {5.0f, 1.0f}};
  float m_fHeightOffsets[4] = {};
  std::unique_ptr<FXWaterGenerator> m_WakeGenerator;
  bool m_bWakeGenerator = false;
  vec3 m_vFrontNormal, m_vBackNormal, m_vFrontHit, m_vBackHit;
  bool m_bHitsValid = false;
  bool m_bOnListedSurface = false;
  bool m_bReserved = false;
  bool m_bWakeEmitting = false;
};
