#pragma once
// A placed particle effect: an emitter with its particle definition, a
// sequence or a flare, started and stopped by level scripts.

#include "foundation/qrv_string.h"
#include "games/RoriRUR/Game/Object/ControlObject.h"
#include "games/RoriRUR/Game/Object/LevelScript.h"
#include "games/RoriRUR/Game/Object/ResourceUser.h"

class ISGChunk;

class FXEmitter : public EditorRenderableObject, public iact_StartStop, public IResourceUser {
 public:
  static constexpr int kClassId = 0x2003B;
  static constexpr int kSaveChunkId = 142;

  static CRTTIGameScript<FXEmitter> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  virtual void UpdateEditorTest();
  virtual void ApplyImportanceThreshold();
  virtual void LoadEffectDefs();
  virtual void ReleaseEffectDefs();
  virtual void DeleteEffectInstance();

  void Start() override;
  void Stop() override;
  void Toggle() override;

  void OnCreate() override;
  // The definition files of its kind.
  void GetResourcesUsed(qrv::vector<qrv::string>& resources) const override;
  void OnDestroy() override;
  void OnCreateEditor() override;
  void OnUpdateEditorAttributes() override;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  void PostLoad() override;

  bool IsRunning() const { return m_Running; }
  int GetEffectInstance() const { return m_Instance; }
  bool IsSequenceKind() const { return m_bSequence; }
  bool IsFlareKind() const { return !m_bSequence && m_bFlare; }

  qrv::string sFXNamePrefix;
  bool m_bAutoStart = false;
  bool m_bForceDeleteOnStop = false;
  bool m_bSequence = false;
  bool m_bFlare = false;
  bool m_IsContinuous = true;
  bool m_OverrideLevelImportanceThreshold = false;
  float m_ImportanceThreshold = 0.005f;
  bool bTest = false;

 protected:
  // The fields of chunk 142 after the control object's part; kinds that
  // save more append theirs.
  virtual void SaveChunkBody(ISGChunk* out);
  virtual void LoadChunkBody(ISGChunk* in);

  bool m_Running = false;

 private:
  bool m_LastTest = false;
  int m_EmitterDef = 0;
  int m_ParticleDef = 0;
  int m_SequenceDef = 0;
  int m_FlareDef = 0;
  int m_Instance = 0;
};
