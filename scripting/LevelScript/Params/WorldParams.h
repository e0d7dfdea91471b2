/*
 * Each class holds the settings a designer fills in, and its Apply override pushes them into the
 * chosen targets. Defaults matter, because an object left unedited still runs with them: speeds
 * start at -1, which changes nothing, while the cow parameter starts out making its targets run.
 */
#pragma once
// Parameter objects for spline movers and wagons, horses, cows and materials.

#include "foundation/qrv_string.h"
#include "scripting/LevelScript/Params/Param.h"
#include "scripting/LevelScript/Params/ParamFaces.h"

class ModelObject;

// Both values go over as they are: for a horse -1 means nothing is forced.
class ParamHorseParams : public Param {
 public:
  static constexpr int kClassId = 0x22431;
  static CRTTIGameScript<ParamHorseParams> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void Apply() override;
  qrv::vector<IHorse*> aTargets;
  float fForcedAccel = -1.0f;
  float fForcedDecel = -1.0f;
};

class ParamReplaceMaterial : public Param {
 public:
  static constexpr int kClassId = 0x22432;
  static CRTTIGameScript<ParamReplaceMaterial> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void Apply() override;
  // Apply does nothing while this is null or either name is empty.
  ModelObject* cTarget = nullptr;
  qrv::string sOldMaterial;
  qrv::string sNewMaterial;
};

// -1 exactly leaves a value alone; -1.0001 is a speed like any other.
class ParamWagonSpeed : public Param {
 public:
  static constexpr int kClassId = 0x22437;
  static CRTTIGameScript<ParamWagonSpeed> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void Apply() override;
  // Must also implement ISplineSpeedTarget to be affected; Apply ignores anything else.
  GameObject* cWagon = nullptr;
  float fSpeed = -1.0f;
  float fAccel = -1.0f;
};

class ParamObjectSpeed : public Param {
 public:
  static constexpr int kClassId = 0x22438;
  static CRTTIGameScript<ParamObjectSpeed> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void Apply() override;
  GameObject* cObject = nullptr;
  float fSpeed = -1.0f;
  float fAccel = -1.0f;
};

// These values are handed to the cow as plain integers, so renumbering them changes what it
// receives.
enum class CowWalkType : int { CowWalking = 0, CowRunning = 1 };

// Each m_Change flag decides whether the value after it is applied at all. With the defaults the
// targets start running and their grazing setting is left alone.
class ParamCow : public Param {
 public:
  static constexpr int kClassId = 0x225b2;
  static CRTTIGameScript<ParamCow> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void Apply() override;
  GameObject* m_Target = nullptr;
  qrv::vector<GameObject*> m_Targets;
  bool m_ChangeWalkType = true;
  CowWalkType m_WalkType = CowWalkType::CowRunning;
  bool m_ChangeCanEatGrass = false;
  bool m_CanEatGrass = false;
};
