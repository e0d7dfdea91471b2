#pragma once
// The race game's achievements as a grid of icons, five to a row, with the
// name, description and progress of the focused one. Icons past the
// manager's count (the base game has fewer than a content pack) are hidden.

#include <vector>

#include "games/RoriRUR/Game/Menu/Screens/UIMainMenuScreen.h"

class IUIGroup;
class KelvoAchivmentIcon;

class KelvoAchievementsMenu : public UIMainMenuScreen {
 public:
  static constexpr int kClassId = 0x280B1;
  static CRTTIGameScript<KelvoAchievementsMenu> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  static constexpr int kIconSlots = 15;
  static constexpr int kColumns = 5;

  using UIMainMenuScreen::Show;
  void OnInit() override;
  void Show(void* data) override;
  void HideScreen(bool immediate) override;
  void OnFocusSetChild(IUIElementControl* child) override;
  void OnTransInStart() override;
  void OnTransOutStart() override;
  void OnButtonPressed(UIButton* button, int parameter) override;

  virtual void FillIcons();
  virtual void ShowAchievementDetails(int index);

  const std::vector<KelvoAchivmentIcon*>& GetIcons() const { return m_Icons; }
  IUIElementControl* GetLastFocusedIcon() const { return m_LastFocusedIcon; }

 private:
  void LayOutIcons();
  int IconIndex(const IUIElementControl* control) const;

  KelvoAchivmentIcon* m_pIconTemplate = nullptr;
  IUIElementControl* m_LastFocusedIcon = nullptr;
  IUIGroup* m_pIconGroup = nullptr;
  std::vector<KelvoAchivmentIcon*> m_Icons;
};
