#pragma once
// Two places a layout keeps for the network game's messages and for the
// motion controller's debug output. The race fills neither: the message box
// only knows how to show itself, and nothing asks it to.

#include "race/HUD/HUDComponent.h"

class HUDNetMessages : public HUDComponent {
 public:
  static constexpr int kClassId = 0x28078;
  static constexpr int kHudIndex = 91;
  static CRTTIGameScript<HUDNetMessages> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  HUDNetMessages() { SetHudComponentIndex(kHudIndex); }

  // Own operation.
  virtual void ShowMessages();
};

class HUDKinectDebug : public HUDComponent {
 public:
  static constexpr int kClassId = 0x28084;
  static constexpr int kHudIndex = 121;
  static CRTTIGameScript<HUDKinectDebug> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  HUDKinectDebug() { SetHudComponentIndex(kHudIndex); }
};
