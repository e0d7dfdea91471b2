#pragma once
// A level script's explosion at a marker: its particle effects and
// sequences, one explosion sound out of a folder of variants, an optional
// warning sound first, and on the server a radius blast that damages and
// pushes what stands around it.

#include <string>
#include <vector>

#include "foundation/Math/MathTypes.h"
#include "foundation/qrv_string.h"
#include "foundation/qrv_vector.h"
#include "games/RoriRUR/Game/Object/ControlObject.h"
#include "games/RoriRUR/Game/Weapons/SoundFileSet.h"
#include "race/RaceCar/ResourceUser.h"
#include "scripting/LevelScript/InstantAction.h"

class InstantExplosion : public InstantAction, public IResourceUser {
 public:
  static constexpr int kClassId = 0x225A7;
  static constexpr const char* kBlastClass = "ExplosionDamagerBlast";
  static CRTTIGameScript<InstantExplosion> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  ~InstantExplosion() override;
  void OnCreate() override;
  void OnCreateEditor() override;
  void OnDestroy() override;
  void PostLoad() override;
  void GetResourcesUsed(qrv::vector<qrv::string>& resources) const override;

  void Execute() override;
  // Script method "InvokeInstant": the blast itself, so that it can come
  // after the warning sound.
  virtual void InvokeInstant();

  const std::vector<std::string>& GetEffectNames() const { return m_EffectNames; }
  const std::vector<int>& GetEmitterHandles() const { return m_Emitters; }
  const std::vector<int>& GetParticleHandles() const { return m_Particles; }
  const std::vector<int>& GetSequenceHandles() const { return m_Sequences; }
  const vec3& GetPosition() const { return m_Position; }

  float m_BlastDamage = 500.0f;
  float m_BlastRange = 700.0f;
  ControlObject* m_Marker = nullptr;
  qrv::string m_FXNamesList;
  qrv::string m_FXNamesListSeq = "cannon_explosion";
  qrv::string m_SoundFolder = "Data/Sounds/explosion/";
  qrv::string m_Sound = "New_Explos";
  float m_SoundRangeMaxPower = 3000.0f;
  qrv::string m_BeforeExplosionSndLst;
  float m_PhysEffectRatio = 1.0f;
  // How far AI characters hear the blast; 0 keeps it silent to them, as
  // the level's older blasts were made.
  float m_NoiseRange = 0.0f;

 private:
  void SplitNames();
  void BindSoundSet();
  void LoadEffects();
  void ReleaseEffects();
  void PlayAtPosition(const std::string& sound);
  void StartBlast();
  void MakeBlastNoise();

  vec3 m_Position;
  std::vector<std::string> m_EffectNames;
  std::vector<std::string> m_SequenceNames;
  std::vector<std::string> m_WarningSounds;
  std::vector<int> m_Emitters;
  std::vector<int> m_Particles;
  std::vector<int> m_Sequences;
  SoundFileSetRef m_SoundSet;
};
