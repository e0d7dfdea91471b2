#pragma once
// Effects that wait for the player: the proximity emitter fires its effect
// (a splash, a puff) with some chance when the player comes within a sphere
// or an upright cylinder, looking more often while he is near; the effect
// generator is a placeholder with a timer and nothing to show; a fish point
// is one point of the paths the fish flocks swim.

#include <string>

#include "foundation/qrv_string.h"
#include "games/RoriRUR/Game/Object/LevelScript.h"
#include "games/RoriRUR/Game/Object/ModelObject.h"
#include "games/RoriRUR/Game/World/FXEmitter.h"

class FXProximityEmitter : public FXEmitter, public iact_EnableDisable {
 public:
  static constexpr int kClassId = 140460;
  static CRTTIGameScript<FXProximityEmitter> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  // Script method "Update": one look at the player.
  virtual void UpdateProximity();
  virtual bool IsWithinHeight(float heightDifference) const;
  virtual void ScheduleProximityCheck();

  void LoadEffectDefs() override;
  void ReleaseEffectDefs() override;
  void DeleteEffectInstance() override;
  void Start() override;
  void Stop() override;
  void OnCreate() override;
  void GetResourcesUsed(qrv::vector<qrv::string>& resources) const override;
  void PostLoad() override;
  void DescribeState(std::string& out) override;

  void Enable() override;
  void Disable() override;
  bool IsEnabled() const override { return bEnabled; }

  int GetSecondInstance() const { return m_SecondInstance; }
  int GetRestarts() const { return m_Restarts; }
  int GetChecks() const { return m_Checks; }
  double GetNextCheckTime() const { return m_NextCheck; }

  qrv::string sFXNamePrefix2;
  qrv::string sSoundName;
  float fSoundVol = 0.7f;
  float fSoundMin = 400.0f;
  bool bEnabled = false;
  float fRadius = 500.0f;
  float fMinHeight = -1000.0f;
  float fMaxHeight = 1000.0f;
  bool bCylinderTest = true;
  float fMinDelayTime = 5.0f;
  float fMaxDelayTime = 10.0f;
  float fStartProbability = 30.0f;
  float fCheckIntervalNear = 0.1f;
  float fCheckIntervalFar = 1.0f;
  float fFarDistance = 1000.0f;

 protected:
  void SaveChunkBody(ISGChunk* out) override;
  void LoadChunkBody(ISGChunk* in) override;

 private:
  void ScheduleUpdate(float seconds);
  IControlObject* CachedPlayer();

  int m_PlayerId = 0;
  int m_SecondEmitter = 0;
  int m_SecondParticle = 0;
  int m_SecondInstance = 0;
  int m_Restarts = 0;
  int m_Checks = 0;
  double m_NextCheck = -1.0;
};

class FXGenerator : public ModelObject {
 public:
  static constexpr int kClassId = 140459;
  static CRTTIGameScript<FXGenerator> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  virtual void StartFX();
  virtual void StopFX();
  // Script method: the periodic update; it has nothing to do.
  virtual void UpdateFX() {}

  void OnCreate() override;
  void OnCreateEditor() override;
  void DescribeState(std::string& out) override;

  bool IsRunning() const { return m_Running; }

  float fFXUpdateTime = 0.5f;
  qrv::string sFXName = qrv::string("Smoke1");
  bool bAutoStart = true;

 private:
  bool m_Running = false;
};

class FishPoint : public EditorRenderableObject {
 public:
  static constexpr int kClassId = 140720;
  static constexpr int kSaveChunkId = 1042;
  static constexpr float kEditorScale = 0.3f;
  static CRTTIGameScript<FishPoint> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void OnCreateEditor() override;
  void OnEditorObjectAdd(IGSObject* added, bool flag) override;
  void OnEditorObjectClone(IGSObject* source, IGSObject* copy, bool flag) override;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  void DescribeState(std::string& out) override;

  FishPoint* m_Next = nullptr;
  float m_SpeedWhenReached = -1.0f;
  bool m_CheckCollitions = false;
  bool m_DespawnWhenReached = false;

 private:
  void ShrinkForEditor();
};
