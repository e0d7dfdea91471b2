#pragma once
// The realms and regions of the game logic: a realm names a group of races
// for the menus; a macroregion is a named area of the map screen with its
// microregions. Both are read from the logic scripts and then only looked up.

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/ScriptCache.h"
#include "games/RoriRUR/Game/Levels/LevelContentBases.h"
#include "games/RoriRUR/Game/Object/GameObject.h"

class IKelvoLogicRecord;

struct RealmInfo {
  virtual ~RealmInfo() = default;
  // Name from the keyword, then its "MenuTexture" and "ShowName" children.
  virtual void Read(IKelvoLogicRecord* logic, ScriptRef keyword);

  std::string name;
  std::string showName;
  std::string menuTexture;
};

class RegionInfo : public GameObject {
 public:
  static constexpr int kClassId = 0x2813E;
  static CRTTIGameScript<RegionInfo> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  // "Ident", "RegionName" or "TextureName"; any other keyword is ignored.
  virtual void ReadKeyword(ScriptRef keyword);

  int32_t m_Ident = 0;
  std::string m_RegionName;
  std::string m_TextureName;
};

class MicroregionInfo : public RegionInfo, public IUIData {
 public:
  static constexpr int kClassId = 0x28140;
  static CRTTIGameScript<MicroregionInfo> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  virtual void Read(IKelvoLogicRecord* logic, ScriptRef keyword);
};

class MacroregionInfo : public RegionInfo, public IUIData {
 public:
  static constexpr int kClassId = 0x2813F;
  static CRTTIGameScript<MacroregionInfo> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  // The microregions are engine objects it owns.
  void OnDestroy() override;

  virtual void Read(IKelvoLogicRecord* logic, ScriptRef keyword);
  // Null when no microregion has that ident.
  virtual MicroregionInfo* FindMicroregion(int ident) const;

  uint8_t m_VisibleInMenu = 0;
  std::vector<MicroregionInfo*> m_Microregions;
};

// The text of parameter n of a logic keyword; empty when absent or no text.
std::string LogicText(const ScriptRef& keyword, int n);
