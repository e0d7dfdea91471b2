#pragma once
// The board choice: every board the installed content offers, regions and
// general boards on top and a group's members inside it. Going back hands
// the chosen board's name to the screen that opened the choice.

#include <memory>

#include "games/RoriRUR/Game/Menu/Screens/UIMainMenuScreen.h"

class KelvoListBoxTree;
class UIButton;
class UIDataString;

class KelvoLeaderboardsSelectMenu : public UIMainMenuScreen {
 public:
  static CRTTIGameScript<KelvoLeaderboardsSelectMenu> s_RTTI;
  static constexpr int kClassId = 0x2809D;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  KelvoLeaderboardsSelectMenu();
  ~KelvoLeaderboardsSelectMenu() override;

  using UIMainMenuScreen::Show;
  void OnInit() override;
  void Show(void* data) override;
  void OnHide() override;
  void OnBack() override;

  KelvoListBoxTree* GetTree() const { return m_pTree; }
  // What the last going back handed over; null when nothing was chosen.
  const UIDataString* GetHandedBack() const { return m_pHandedBack.get(); }

 private:
  KelvoListBoxTree* m_pTree = nullptr;
  UIButton* m_pBackButtonTree = nullptr;
  // The tree's rows go when the screen hides, before the screen going back
  // to reads the name: it reads this copy, which the choice keeps.
  std::unique_ptr<UIDataString> m_pHandedBack;
};
