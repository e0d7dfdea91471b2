#pragma once
// The race game's credits: the framework's credits screen, always on the
// platform's credits script laid out in the centred column, with Enter and
// Escape pressing whichever of its two buttons shows.

#include <string>
#include <vector>

#include "ui/Menus/MenuCredits.h"

class KelvoCreditsMenu : public MenuCredits {
 public:
  static constexpr int kClassId = 0x280A8;
  static CRTTIGameScript<KelvoCreditsMenu> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  static constexpr const char* kCreditsScript = "Data/Menu/scr/Credits_PC.scr";
  static constexpr const char* kLogoPicture = "quilvar_logo.dds";

  // The base's Show creates the roller through this.
  void CreateMovingCredits() override { CreateCreditsRoller(); }
  void CreateCreditsRoller();
  void OnKeyEnter() override;
  void OnKeyEscape() override;
  void GetResourcesUsed(std::vector<std::string>& list) const override;
};
