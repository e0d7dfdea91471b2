#pragma once
// The ring of flames riders jump through. The ring only burns, sounds and
// lights up near the local player's vehicle; the boost feat for passing
// through it belongs to the boost-feat sensor the designer puts inside.

#include <string>
#include <vector>

#include "foundation/Math/MathTypes.h"
#include "games/RoriRUR/Game/Object/ModelObject.h"
#include "race/Quad/QuadTrackFaces.h"
#include "race/RaceCar/ResourceUser.h"

class LightObject;

class FireRing : public ModelObject, public IQuadPowerPlayRing, public IResourceUser {
 public:
  static constexpr int kClassId = 0x2815A;
  static constexpr int kSaveChunkId = 1341;
  static constexpr float kSoundDistance = 10000.0f;
  static constexpr float kBurnDistance = 20000.0f;
  static constexpr const char* kSoundName = "firering.wav";
  static constexpr const char* kEmitterSuffix = "_emiter.fx";
  static constexpr const char* kParticleSuffix = "_particle.fx";
  static constexpr const char* kMarkerPrefix = "fire_";

  static CRTTIGameScript<FireRing> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  virtual void LoadFXDefinitions();
  virtual void ReleaseFXDefinitions();
  virtual void Extinguish();
  virtual void UpdateEmitters();
  // Script method "UpdateFromDistance", run every second.
  virtual void UpdateFromDistance();

  void OnCreate() override;
  void GetResourcesUsed(qrv::vector<qrv::string>& resources) const override;
  void OnPostCreate() override;
  void OnDestroy() override;
  void OnFrame() override;
  // Chunk 1341: ModelObject's chunk, the markers, both definitions, the
  // burning state and the effect base name.
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;

  // The race start puts out the power-play rings of a rider who cannot use them.
  std::string GetRingSkinName() const override { return m_sSkinName.c_str(); }
  void SwitchRingOff() override;

  bool IsRingActive() const { return m_Active; }
  const std::vector<vec3>& GetEmitterPositions() const { return m_EmitterPositions; }
  const std::vector<int>& GetEffectInstances() const { return m_Instances; }
  int GetFireSound() const { return m_FireSound; }

  // Registered fields.
  bool m_Burning = false;
  qrv::string m_FireBase = "Fire";
  bool m_FixedEmiters = false;
  bool m_FillVolume = false;
  vec3 m_FillMask{0.0f, 1.0f, 0.0f};
  vec3 m_FreezeMask{1.0f, 0.0f, 1.0f};
  LightObject* m_LightObject = nullptr;
  qrv::string m_LightScrName;

 private:
  void CollectMarkers();
  // Where flame i shows this time: its marker, or a random point the fill
  // settings allow.
  vec3 PlaceFlame(const vec3& marker) const;
  void SetupLight();
  bool IsInPlayerView() const;

  std::vector<vec3> m_EmitterPositions;
  std::vector<int> m_Instances;
  int m_EmitterDef = 0;
  int m_ParticleDef = 0;
  vec3 m_FillMax;
  vec3 m_FillMin;
  vec3 m_FillExtent;
  vec3 m_FreezeComplement;
  int m_FireSound = -1;
  bool m_Active = true;
  int m_FrameCounter = 0;
};

extern const CRTTIVoidMethod g_FireRingUpdateFromDistanceMethod;
