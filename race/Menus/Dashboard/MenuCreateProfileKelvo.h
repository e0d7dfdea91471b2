#pragma once
// The dashboard's profile creation page as the race game shows it: the
// region is picked from the tree of the game's leaderboard regions, opened
// on the worldwide board. A first press on a row selects it, a second press
// on the same row picks it; only a single region can become the profile's.

#include <string>

#include "ui/Menus/Dashboard/MenuDashboardCreateProfile.h"

class KelvoListBoxTree;

class MenuCreateProfileKelvo : public MenuDashboardCreateProfile {
 public:
  static constexpr int kClassId = 0x280C0;
  static CRTTIGameScript<MenuCreateProfileKelvo> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  static constexpr const char* kOpeningNode = "WORLDWIDE";

  using MenuDashboardCreateProfile::Show;
  void OnInit() override;
  void Show(void* data) override;
  void OnButtonPressed(UIButton* button, int parameter) override;
  void OnRegionChosen(const std::string& region) override;
  bool IsRegionSelectable(const std::string& region) override { return IsRegionChoosable(region); }
  static bool IsRegionChoosable(const std::string& region);

  KelvoListBoxTree* GetRegionsTree() const;
};
