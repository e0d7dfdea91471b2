#pragma once
// A carousel over the race definitions of the current game logic: the
// previous, current and next race's pictures side by side, the arrows step
// through them, and continuing makes the current one the game's race.

#include "games/RoriRUR/Game/Menu/Screens/UIMainMenuScreen.h"

class IUIImage;
class RaceInfo;
class UIButton;

class KelvoSelectTrackMenu : public UIMainMenuScreen {
 public:
  static constexpr int kClassId = 0x28089;
  static CRTTIGameScript<KelvoSelectTrackMenu> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void OnInit() override;
  void OnButtonPressed(UIButton* button, int parameter) override;

  virtual void SelectIndex(int index);
  virtual void UpdateSlots();
  // 0 without a logic.
  virtual int GetRaceCount() const;
  // Null out of range or without a logic.
  virtual RaceInfo* GetRace(int index) const;
  virtual void SelectIfValid(int index);
  virtual void ClearSelection() { SelectIndex(-1); }
  // Both wrap round the ends.
  virtual void SelectNext();
  virtual void SelectPrevious();
  virtual int GetSelectedIndex() const { return m_nSelected; }
  virtual RaceInfo* GetSelectedRace() const { return GetRace(m_nSelected); }

  UIButton* m_pLeftArrow = nullptr;
  UIButton* m_pRightArrow = nullptr;
  IUIImage* m_pSlots[3] = {};
  IUIElement* m_pInfoStrip = nullptr;
  UIButton* m_pContinueButton = nullptr;
  int m_nSelected = -1;
};
