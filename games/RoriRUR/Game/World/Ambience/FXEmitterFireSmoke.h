#pragma once
// A fire with its smoke, from four effect files that share a prefix, with a
// sound and a jolt of the player's view as it flares up. Level scripts start
// and stop it; a test switch shows it in the editor.

#include <string>

#include "foundation/qrv_string.h"
#include "games/RoriRUR/Game/Object/LevelScript.h"
#include "games/RoriRUR/Game/Object/ModelObject.h"

class FXEmitterFireSmoke : public ModelObject, public iact_StartStop {
 public:
  static constexpr int kClassId = 0x22467;
  static constexpr int kSaveChunkId = 142;
  static constexpr float kQuakeAmount = 0.01f;
  static constexpr float kQuakeSeconds = 1.0f;
  static CRTTIGameScript<FXEmitterFireSmoke> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  virtual void UpdateTest();
  virtual void LoadDefinitions();
  virtual void UnloadDefinitions();
  virtual void DestroyEffects();
  virtual void ReservedHook() {}
  virtual bool ReservedQueryA() const { return false; }
  virtual bool ReservedQueryB() const { return false; }
  virtual void Quake();

  void Start() override;
  void Stop() override;
  void Toggle() override;

  void OnCreate() override;
  void OnDestroy() override;
  void OnCreateEditor() override;
  void OnUpdateEditorAttributes() override;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  void PostLoad() override;
  void DescribeState(std::string& out) override;

  bool IsStarted() const { return m_Started; }
  int GetFireEffect() const { return m_FireEffect; }
  int GetSmokeEffect() const { return m_SmokeEffect; }
  int GetStartSound() const { return m_LastSound; }

  qrv::string sFXNamePrefix;
  bool m_bAutoStart = false;
  bool m_bForceDeleteOnStop = false;
  qrv::string sFXSound;
  float fSoundMin = 200.0f;
  float fSoundVol = 1.0f;
  bool bTest = false;
  bool bQuakeOnStart = false;

 private:
  void StartEffect(int& effect, int emitter, int particle);

  int m_FireEmitter = 0, m_FireParticle = 0, m_SmokeEmitter = 0, m_SmokeParticle = 0;
  int m_FireEffect = 0, m_SmokeEffect = 0;
  bool m_Started = false;
  bool m_LastTest = false;
  int m_LastSound = 0;
  int m_Starts = 0;
};
