#pragma once
// The overlay every menu shares: the reward film behind award notices, the
// text group with which each menu measures its hint bar, and the home of
// dialogs whose own screen went away.

#include <string>

#include "games/RoriRUR/Game/Menu/Screens/UIMainMenuScreen.h"

class AwardPopupDialog;

class MenuCommon : public UIMainMenuScreen {
 public:
  static constexpr int kClassId = 0x2202C;
  static CRTTIGameScript<MenuCommon> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  // Answering yes to it clears both reward flags.
  static constexpr int kCodeRewardNotice = 4;

  void OnInit() override;
  // The overlay stands over every menu and over a running race: it never
  // takes the devices' keys itself (the menus below and its dialogs do).
  void SetInputRequests(bool on, bool all) override { (void)on, (void)all; }
  void OnYesNoDialogYes(int typeCode, MenuYesNoDialog* dialog) override;
  void OnYesNoDialogCancel(int typeCode, MenuYesNoDialog* dialog) override;
  // Ends an open award pop-up as if answered; the race game's common menu
  // fills this in (the framework shows no pop-ups of its own).
  virtual void CloseAwardPopup() {}

  // The width a hint takes: its glyph and its label (the label measured in
  // the multi-line mode asked for, then back to one line); 0 without a
  // common screen or its measuring texts.
  static float MeasureHintText(const std::wstring& glyph, const MenuCommon* common, const std::wstring& label,
                               bool multiline);
  // The common screen of the running menu module, or null.
  static MenuCommon* Find();

  bool m_bAwardPopupOpen = false;
  // The open pop-up began with level records.
  bool m_bLevelAwardShown = false;
  IUIImage* m_pRewardBackgroundMovie = nullptr;
  IUIGroup* m_pNaviButtonText = nullptr;
  IUIText* m_pGlyphText = nullptr;
  IUIText* m_pLabelText = nullptr;
  AwardPopupDialog* m_pAwardPopup = nullptr;
};
