#pragma once
// The settings page of the single-to-multiplayer system: the difficulty the
// system races at and its on/off switch, saved into the player's settings.
// Switching it off while it runs stops the manager and waits until it has
// ended before the page goes back to the game settings.

#include "games/RoriRUR/Game/Menu/Screens/UIMainMenuScreen.h"

class KelvoListBox;
class KelvoNaviHintButton;
class MpFromSpManager;
class UIOptionTextSelect;

// Packs the seven mode preferences (0 none, 1 the first bit of the mode,
// 2 or more its second) into the settings' mode-preference mask and saves
// the settings; the bits are those the manager joins a server with.
void StoreMpFromSpModePreferences(const int (&values)[7]);

class KelvoMpFromSpMenu : public UIMainMenuScreen {
 public:
  static constexpr int kClassId = 0x2809A;
  static CRTTIGameScript<KelvoMpFromSpMenu> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  static constexpr int kDlgMpFromSpProgress = 37;
  static constexpr int kDlgRestricted = 63;
  static constexpr int kDlgEndingSystem = 90;
  static constexpr int kDlgBackNoSave = 91;
  static constexpr int kDlgNotSignedIn = 95;
  static constexpr int kOnIndex = 0, kOffIndex = 1;
  static constexpr float kRowFrameShare = 0.375f;
  static constexpr int kSearchKind = 2;

  KelvoMpFromSpMenu();

  using UIMainMenuScreen::Show;
  void OnInit() override;
  void Show(void* data) override;
  void OnTransInEnd() override;
  bool ProcessMessage(const EUIMessage::SUIMessage* message) override;
  void OnButtonPressed(UIButton* button, int parameter) override;
  void OnKeyEscape() override { OnBack(); }
  void OnBack() override;
  void OnYesNoDialogYes(int typeCode, MenuYesNoDialog* dialog) override;
  void OnProgressDialogCancel(int typeCode) override;
  void OnProgressDialogTimeOut(int typeCode) override;
  void OnPostUpdate() override;
  void ChainNavigation(const std::vector<IUIElementControl*>& controls) override;
  void OnFocusSetChild(IUIElementControl* child) override;

  virtual bool HasUnsavedChanges() const;
  void LoadFromSettings();
  void Apply();
  // Whether the player may switch the system on now; a refusal turns the
  // switch off and tells why.
  bool CanSwitchOn();

  KelvoListBox* m_pList = nullptr;
  UIOptionTextSelect* m_pDifficultyRow = nullptr;
  UIOptionTextSelect* m_pOnOffRow = nullptr;
  KelvoNaviHintButton* m_pSelectHint = nullptr;
  KelvoNaviHintButton* m_pBackHint = nullptr;
  bool m_bWaitingForStop = false;
  bool m_bShowing = false;

 private:
  static MpFromSpManager* Manager();
  bool IsDialogOfTypeShown(int typeCode) const;
  void SwitchOff();
  void Leave() { BackToPreviousUI(-1, nullptr, true); }
};
