#pragma once
// The shared parameter components of weapons (logic, visual, AI, attack,
// ammunition, effects). One component of a name (or, for the module's
// defaults, of a class) serves every weapon of a level; weapons and
// projectiles only point to them.

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/qrv_string.h"
#include "foundation/qrv_vector.h"
#include "games/RoriRUR/Game/Object/GameObject.h"

class ISGChunk;
class WpnParam;
class WeaponsParams;
struct WeaponDefinition;
class FXDefsManager;
namespace parser {
class function_iterator;
}

// What a level module offers the weapon components: its effect definitions,
// its default component of a class (made on first request) and its weapon
// definitions database. The action framework's level module implements it.
class IWpnParamModule {
 public:
  virtual ~IWpnParamModule() = default;
  virtual FXDefsManager* GetFXDefsManager() = 0;
  virtual WpnParam* GetParamOfClass(CRTTI* record) = 0;
  // The component of that name in the database's parameter map; null without one.
  virtual WpnParam* FindParam(const char* name) = 0;
  // The weapon definition of that weapon name; null without a database.
  virtual const WeaponDefinition* FindWeapon(const char* name) { return (void)name, nullptr; }
};

// An effect shown as an emitter and its particle system; both 0 unless
// both files load.
struct WpnFxPair {
  int emitter = 0;
  int particle = 0;
  bool Loaded() const { return emitter != 0 && particle != 0; }
};

class WpnParam : public GameObject {
 public:
  static constexpr int kClassId = 0x223F6;

  static CRTTIGameScript<WpnParam> s_RTTI;

  WpnParam() = default;
  ~WpnParam() override;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  virtual void Init(IWpnParamModule* module, WeaponsParams* database);
  virtual void Setup() { OnSetup(); }
  virtual void OnSetup() {}
  // One statement of the component's body in the weapon script.
  virtual void ReadParams(const parser::function_iterator& statement) { (void)statement; }
  virtual void OnCreated() {}
  virtual void WriteParams() {}
  virtual qrv::string GetParamGroupName() const { return qrv::string(); }

  void OnCreate() override;
  void OnCreateEditor() override;
  void OnDestroy() override;
  virtual void OnDestroyEditor() { OnDestroy(); }
  virtual void GetResourcesUsed(qrv::vector<qrv::string>& resources) const;

  // A reference to a component in a save chunk: by name for database
  // components, by class id for the module's defaults.
  static void WriteReference(ISGChunk* chunk, const WpnParam* component);
  static WpnParam* ReadReference(ISGChunk* chunk, IWpnParamModule* module);

  IWpnParamModule* GetOwnerModule() const { return module; }
  WeaponsParams* GetDatabase() const { return database; }
  FXDefsManager* GetFXDefs() const { return fxDefs; }
  // Only components made in the editor collect names.
  qrv::vector<qrv::string>* GetResourceNames() const { return resourceNames; }

 protected:
  void NameAfterClass();
  // The name followed by "_emiter.fx" and "_particle.fx", through the
  // module's effect definitions; the editor's list takes both file names
  // when both load.
  WpnFxPair LoadFxPair(const std::string& name);
  // The pair of the name followed by each suffix, in order; those that load.
  std::vector<WpnFxPair> LoadFxPairs(const std::string& name, const std::vector<const char*>& suffixes);
  // The name followed by "_sequence.fx"; 0 when it does not load.
  int LoadFxSequence(const std::string& name);
  void AddResourceName(const std::string& name);

  IWpnParamModule* module = nullptr;
  WeaponsParams* database = nullptr;
  FXDefsManager* fxDefs = nullptr;
  qrv::vector<qrv::string>* resourceNames = nullptr;
};
