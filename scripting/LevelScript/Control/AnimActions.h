#pragma once
// Animations played on placed models by a level script. While a model
// animates its bounding extents follow its elements, refreshed once at the
// end or continuously through one cycle; the waiting form holds its chain
// until every cycle has played.

#include "foundation/qrv_string.h"
#include "foundation/qrv_vector.h"
#include "race/RaceCar/ResourceUser.h"
#include "scripting/LevelScript/Action.h"

class ModelObject;

enum class ERefreshMode : int { None = 0, Single = 1, Continuous = 2 };

class act_PlayAnim : public Action, public IResourceUser {
 public:
  static constexpr int kClassId = 0x2218C;
  static constexpr int kSaveChunkId = 1300;
  // One cycle may hold the extents refreshing this long at most.
  static constexpr float kMinRefreshTime = 0.02f;
  static constexpr float kMaxRefreshTime = 30.0f;
  static CRTTIGameScript<act_PlayAnim> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void OnPostCreate() override;
  void InvokeAction() override;
  virtual void UpdateExtents();
  virtual void StopUpdateExtents();
  void GetResourcesUsed(qrv::vector<qrv::string>& resources) const override;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;

  bool IsRefreshStopped() const { return m_ExtentsStopped; }

  ModelObject* cTarget = nullptr;
  qrv::vector<ModelObject*> m_Targets;
  qrv::string sElementName;
  qrv::string sSeqName;
  int iCount = 1;
  float m_MorphTime = -1.0f;
  ERefreshMode eExtentsRefreshMode = ERefreshMode::Single;

 private:
  // The length of the clip started on the model; 0 when none started.
  float PlayOn(ModelObject* model);
  bool m_ExtentsStopped = false;
};

class act_PlayAnimWait : public Action, public IResourceUser {
 public:
  static constexpr int kClassId = 0x2218D;
  static constexpr int kSaveChunkId = 1301;
  static CRTTIGameScript<act_PlayAnimWait> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void Invoke() override;
  void InvokeAction() override;
  virtual void UpdateExtents();
  virtual void StopUpdateExtents();
  void GetResourcesUsed(qrv::vector<qrv::string>& resources) const override;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;

  ModelObject* cTarget = nullptr;
  qrv::string sElementName;
  qrv::string sSeqName;
  int iCount = 1;
  ERefreshMode eExtentsRefreshMode = ERefreshMode::Single;
};
