#pragma once
// The level's one cache of effect definitions: every emitter, particle,
// sequence and trace file a level's objects ask for is loaded once, kept
// under its lower-cased name and released when the level goes. It also keeps
// the hit traces: per surface material, the trace a bullet leaves on it.

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/qrv_hash_map.h"
#include "foundation/qrv_string.h"
#include "foundation/qrv_vector.h"
#include "games/RoriRUR/Game/Modules/ModuleGameModeSetup.h"
#include "games/RoriRUR/Game/Object/GameObject.h"

// One definition file as asked for: its engine handle (0: not loaded) and kind.
struct FXDefEntry {
  enum Kind { kEmitter = 0, kParticle = 1, kEffect = 2, kSequence = 3, kTrace = 4, kFleshTrace = 5 };
  int handle = 0;
  int kind = kEmitter;
};

// The traces of one hit-trace script: per material (20) and per leaf kind
// (3), each in a plain and a "_W" form. All four lists are empty when the
// script is missing.
struct FXTraceSet {
  static constexpr int kMaterials = 20;
  static constexpr int kLeaves = 3;
  qrv::vector<qrv::string> materialTraces;
  qrv::vector<qrv::string> materialWTraces;
  qrv::vector<qrv::string> leafTraces;
  qrv::vector<qrv::string> leafWTraces;
};

class FXDefsManager : public GameObject, public IModuleResourceLister {
 public:
  static constexpr int kClassId = 0x22127;
  static constexpr const char* kHitEffectFolder = "Data/FX/Weapon/Hit";
  static constexpr const char* kFleshTraceFile = "BulletHitFleshTrace.fx";
  static constexpr const char* kBloodTraceFile = "WeaponBloodTrace.scr";
  static constexpr const char* kOilTraceFile = "OilTrace.scr";
  static constexpr const char* kWaterTraceFile = "WaterTrace.scr";
  static CRTTIGameScript<FXDefsManager> s_RTTI;
  static void RegisterFields() {}
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  FXDefsManager() = default;
  ~FXDefsManager() override;

  void OnCreate() override;
  void OnDestroy() override;
  void GetResourcesUsed(std::vector<std::string>& list) const override;
  void DescribeState(std::string& out) override;

  // In slot order. A non-empty name always gives a set (empty lists when
  // its script is missing); an empty name gives null.
  virtual FXTraceSet* GetTraceSet(const std::string& name);
  virtual void GetTraceSetLists(const std::string& name, qrv::vector<qrv::string>& materials,
                                qrv::vector<qrv::string>& materialsW, qrv::vector<qrv::string>& leaves,
                                qrv::vector<qrv::string>& leavesW);
  virtual int LoadEmitterDef(const std::string& name) { return LoadDef(name, FXDefEntry::kEmitter); }
  virtual int LoadParticleDef(const std::string& name) { return LoadDef(name, FXDefEntry::kParticle); }
  virtual int LoadEffectDef(const std::string& name) { return LoadDef(name, FXDefEntry::kEffect); }
  virtual int LoadSequenceDef(const std::string& name) { return LoadDef(name, FXDefEntry::kSequence); }
  virtual int LoadTraceDef(const std::string& name) { return LoadDef(name, FXDefEntry::kTrace); }
  virtual int LoadFleshTraceDef(const std::string& name) { return LoadDef(name, FXDefEntry::kFleshTrace); }
  virtual int GetListEntry(const qrv::vector<int32_t>& list, int index) const;
  // 0 for an empty name, a missing file, or a name first asked under another kind.
  virtual int LoadDef(const std::string& name, int kind);
  virtual void GetDebugText(std::string& out) const;
  virtual void VisitDefs() const;
  virtual int GetBloodTrace(int material) const { return GetListEntry(m_BloodTraces, material); }
  virtual int GetOilTrace(int material) const { return GetListEntry(m_OilTraces, material); }
  virtual int GetWaterTrace(int material) const { return GetListEntry(m_WaterTraces, material); }
  virtual void LoadTraceSetHandles(const std::string& fileName, qrv::vector<int32_t>& handles);
  virtual void LoadDefaultTraces();
  virtual void ListTraceSetFiles(const std::string& fileName, std::vector<std::string>& list);
  virtual void ClearTraceHandles();
  virtual FXTraceSet* FindTraceSet(const std::string& lowerName) const;
  virtual FXDefEntry* FindDef(const std::string& lowerName) const;

  int GetFleshTrace() const { return m_FleshTrace; }
  int GetDefinitionCount() const { return static_cast<int>(m_Defs.size()); }
  int GetLoadedCount() const;
  int GetTraceSetCount() const { return static_cast<int>(m_TraceSets.size()); }
  // Live definition handles of every manager in the process.
  static int GetLiveHandleCount();

 private:
  void ReleaseAll();

  qrv::hash_map<qrv::string, FXDefEntry*> m_Defs;
  qrv::hash_map<qrv::string, FXTraceSet*> m_TraceSets;
  int m_FleshTrace = 0;
  std::string m_FleshTraceName = kFleshTraceFile;
  std::string m_BloodTraceName = kBloodTraceFile;
  qrv::vector<int32_t> m_BloodTraces;
  std::string m_OilTraceName = kOilTraceFile;
  qrv::vector<int32_t> m_OilTraces;
  std::string m_WaterTraceName = kWaterTraceFile;
  qrv::vector<int32_t> m_WaterTraces;
};

// The manager of the object's level module; null outside a level that has one.
FXDefsManager* FindFXDefsManager(const IGSObject* object);
// The level's manager loads it when there is one; without one the engine's
// loader does it directly (an object shown outside any level).
int LoadEffectDefOf(const IGSObject* object, const std::string& name, int kind);
// Hands back a definition LoadEffectDefOf loaded without a manager (the
// manager's own go with the level) and zeroes the handle.
void ReleaseEffectDefOf(int& handle, int kind);
