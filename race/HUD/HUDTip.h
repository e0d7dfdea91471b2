#pragma once
// The base of the HUD tips (objectives and logs tips): levels, layouts and
// saves name it, the engine never makes one itself.

#include "race/HUD/HUDComponent.h"

class HUDTip : public HUDComponent {
 public:
  static constexpr int kClassId = 0x220F2;
  static constexpr uint32_t kClassOption = 2;
  static CRTTIAbstract<HUDTip> s_RTTI;
  static void RegisterFields() { s_RTTI.SetFlags(kClassOption); }
  CRTTI* GetRTTI() const override { return &s_RTTI; }
};
