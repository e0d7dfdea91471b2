#pragma once
// The race game's intro: its own logo movie by the screen's shape; the rest
// is the framework's intro.

#include "games/RoriRUR/Game/Intro/IntroModule.h"

class KelvoIntroModule : public IntroModule {
 public:
  static constexpr int kClassId = 140734;
  static CRTTIGameScript<KelvoIntroModule> s_RTTI;

  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void Layout() override;
};
