#pragma once
// The "WeaponsParams" game object: the holder of a weapons table, made by
// the network level module for its level or, without one, by the network
// menus for their weapon statistics. Either way the table loads "Traces.scr"
// first and "WeaponsParams.scr" second.

#include <memory>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/Modules/BrimelModuleNet.h"
#include "games/RoriRUR/Game/Network/Framework/NetWeaponInfo.h"
#include "games/RoriRUR/Game/Object/GameObject.h"
#include "games/RoriRUR/Game/Weapons/Params/WeaponsParams.h"

class WeaponsParamsObject : public GameObject, public IModuleWeaponsParams, public INetWeaponParamsDatabase {
 public:
  static constexpr int kClassId = 0x22600;
  static CRTTIGameScript<WeaponsParamsObject> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  WeaponsParamsObject();
  ~WeaponsParamsObject() override;

  // IModuleWeaponsParams: the module's own table, components made on it.
  void LoadForModule(IWpnParamModule* module) override;
  void GetWeaponResources(const char* weaponClass, std::vector<std::string>& list) override;
  WpnParam* FindParam(const char* name) override;
  const WeaponDefinition* FindWeapon(const char* name) override;
  // INetWeaponParamsDatabase: the menus' table, components made on the
  // current level.
  void LoadDefinitions() override;
  bool FindNetWeaponStats(const std::string& weaponClass, NetWeaponStats& out) override;

  void DescribeState(std::string& out) override;
  // Null until loaded.
  WeaponsParams* GetTable() const { return m_Table.get(); }

 private:
  void Load(IWpnParamModule* module, IGSObject* creator);

  std::unique_ptr<WeaponsParams> m_Table;
};
