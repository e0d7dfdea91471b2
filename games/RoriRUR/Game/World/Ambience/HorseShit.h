#pragma once
// A heap of dung with its swarm of flies: the flies' effect sits on it and
// their buzz follows it for as long as it lies there.

#include <string>

#include "foundation/qrv_string.h"
#include "games/RoriRUR/Game/Object/ModelObject.h"
#include "games/RoriRUR/Game/Object/ResourceUser.h"

class HorseShit : public ModelObject, public IResourceUser {
 public:
  static constexpr int kClassId = 139563;
  static constexpr int kSaveChunkId = 1004;
  static constexpr const char* kBuzzSound = "Data/Sounds/Ambient/flies/flies";
  static constexpr float kSoundVolume = 0.5f;
  static constexpr float kSoundRange = 35.0f;
  static CRTTIGameScript<HorseShit> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  virtual void StartFX();
  virtual void StopFX();
  virtual void StartSound();
  virtual void StopSound();

  void OnCreate() override;
  void OnPostCreate() override;
  void OnDestroy() override;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  void PostLoad() override;
  void GetResourcesUsed(qrv::vector<qrv::string>& resources) const override;
  void DescribeState(std::string& out) override;

  int GetEffectInstance() const { return m_Instance; }
  int GetSoundHandle() const { return m_Sound; }

  qrv::string sFX = qrv::string("Flies");

 private:
  int m_Instance = 0;
  int m_Emitter = 0;
  int m_Particle = 0;
  int m_Sound = -1;
};
