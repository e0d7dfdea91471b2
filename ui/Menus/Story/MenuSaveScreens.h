#pragma once
// The campaign's save and load screens: the save-slot screen fixed in one
// direction by its class, so a layout names the direction it opens in.

#include "ui/Menus/MenuSaveLoad.h"

class MenuLoad : public MenuSaveLoad {
 public:
  static constexpr int kClassId = 0x22038;
  static CRTTIGameScript<MenuLoad> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  MenuLoad() { SetSaveScreen(false); }
};

class MenuSave : public MenuSaveLoad {
 public:
  static constexpr int kClassId = 0x2207D;
  static CRTTIGameScript<MenuSave> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  MenuSave() { SetSaveScreen(true); }
};
