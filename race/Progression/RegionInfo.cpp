/*
 * Fills realms and regions from logic script keywords and builds the engine objects behind the
 * microregions. A macroregion's Read creates an object for a "Microregion" child, names it and
 * hands it that same child to read; keywords it does not handle itself go to the shared
 * ReadKeyword. The macroregion keeps the pointers until OnDestroy, and FindMicroregion searches
 * them by ident.
 */
#include "race/Progression/RegionInfo.h"

#include "games/GameEngine/EngineServices.h"
#include "games/GameEngine/GameClassLookup.h"
#include "platform/engine/core/object_manager.h"
#include "race/Game/KelvoGame.h"
#include "race/Progression/LiveRecords.h"

CRTTIGameScript<RegionInfo> RegionInfo::s_RTTI("RegionInfo", RegionInfo::kClassId, &NoRTTIFields,
                                               &GameObject::s_RTTI);
CRTTIGameScript<MacroregionInfo> MacroregionInfo::s_RTTI("MacroregionInfo", MacroregionInfo::kClassId,
                                                         &NoRTTIFields, &RegionInfo::s_RTTI);
CRTTIGameScript<MicroregionInfo> MicroregionInfo::s_RTTI("MicroregionInfo", MicroregionInfo::kClassId,
                                                         &NoRTTIFields, &RegionInfo::s_RTTI);

std::string LogicText(const ScriptRef& keyword, int n) {
  // The length is passed along so that the copy does not stop at an embedded zero.
  const qrv::string text = keyword.GetString(n);
  return std::string(text.c_str(), text.length());
}

void RealmInfo::Read(IKelvoLogicRecord* logic, ScriptRef keyword) {
  (void)logic;
  name = LogicText(keyword, 0);
  for (ScriptRef child = keyword.Child(); child; child = child.Next()) {
    if (child.IsKeyword("MenuTexture")) {
      menuTexture = LogicText(child, 0);
    } else if (child.IsKeyword("ShowName")) {
      showName = LogicText(child, 0);
    }
  }
}

// A repeated keyword overwrites the earlier value, and a missing one leaves the default, so a
// region without "Ident" keeps 0.
void RegionInfo::ReadKeyword(ScriptRef keyword) {
  if (keyword.IsKeyword("Ident")) {
    m_Ident = keyword.GetInt(0);
  } else if (keyword.IsKeyword("TextureName")) {
    m_TextureName = LogicText(keyword, 0);
  } else if (keyword.IsKeyword("RegionName")) {
    m_RegionName = LogicText(keyword, 0);
  }
}

void MicroregionInfo::Read(IKelvoLogicRecord* logic, ScriptRef keyword) {
  (void)logic;
  // The name is not read here: the macroregion sets it from parameter 0 before it calls this.
  for (ScriptRef child = keyword.Child(); child; child = child.Next()) ReadKeyword(child);
}

void MacroregionInfo::Read(IKelvoLogicRecord* logic, ScriptRef keyword) {
  for (ScriptRef child = keyword.Child(); child; child = child.Next()) {
    if (child.IsKeyword("Microregion")) {
      CRTTI* record = FindGameClass("MicroregionInfo");
      auto* region = record && g_pKelvoGame
                         ? dynamic_cast<MicroregionInfo*>(g_pKelvoGame->CreateObject(record, true, nullptr))
                         : nullptr;
      // Skips the child's whole block, so its "Ident" or names never end up in the macroregion's
      // own fields.
      if (!region) continue;
      region->SetName(LogicText(child, 0).c_str());
      region->Read(logic, child);
      m_Microregions.push_back(region);
    } else if (child.IsKeyword("VisibleInMenu")) {
      // The keyword alone shows the region, whatever it is given.
      m_VisibleInMenu = 1;
    } else {
      ReadKeyword(child);
    }
  }
}

// With duplicate idents the first in the list wins.
MicroregionInfo* MacroregionInfo::FindMicroregion(int ident) const {
  for (MicroregionInfo* region : m_Microregions) {
    if (region && region->m_Ident == ident) return region;
  }
  return nullptr;
}

void MacroregionInfo::OnDestroy() {
  progression::DeleteLiveRecords(m_Microregions);
  RegionInfo::OnDestroy();
}
