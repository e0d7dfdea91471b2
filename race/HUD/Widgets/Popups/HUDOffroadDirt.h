#pragma once
// Mud on the screen: each splatter takes one of the layout's dirt marks and
// gives it a random splatter picture, size, place and turn before starting
// it; with every mark in use the one started longest ago is taken again.

#include <string>
#include <vector>

#include "race/HUD/Widgets/Popups/HUDDamageIndicator.h"

class HUDOffroadDirt : public HUDDamageIndicator {
 public:
  static constexpr int kClassId = 0x28043;
  static constexpr int kHudIndex = 44;
  static constexpr const char* kMarkPrefix = "ID_DIRT_MARK_";
  static CRTTIGameScript<HUDOffroadDirt> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  HUDOffroadDirt();
  ~HUDOffroadDirt() override { m_SplatterTextures.clear(); }

  void OnInit() override;

  // Own operation.
  virtual void AddSplatter();

  const std::vector<std::string>& GetSplatterTextures() const { return m_SplatterTextures; }

 private:
  std::vector<std::string> m_SplatterTextures;
};
