#pragma once
// The dashboard's page that makes a profile: a local one (a name and an
// optional password) or an online one (name, password and address, registered
// with the online service once the player accepted the agreement). In upgrade
// mode it makes the signed-in local profile an online one, under a new name
// when the first was taken. A new profile goes back to the sign-in page,
// which signs it in by itself.

#include <memory>
#include <string>

#include "games/RoriRUR/Game/Menu/Screens/UIDashboardScreen.h"

class IUIText;
class UIButton;
class UIDataString;
class UIEditBox;
class UIListBox;
class UIOptionTextSelect;

// The profile the dashboard's main page hands over for an upgrade.
extern std::string g_DashboardUpgradeSourceName;

class MenuDashboardCreateProfile : public UIDashboardScreen {
 public:
  static constexpr int kClassId = 0x2209E;
  static constexpr int kModeAccepted = 1, kModeDeclined = 2, kModeUpgrade = 4;
  static constexpr int kKindLocal = 0, kKindOnline = 1;
  static constexpr int kDlgNameExists = 1, kDlgWrongName = 2, kDlgNoPassword = 2, kDlgNoEmail = 3,
                       kDlgInvalidEmail = 4, kDlgAgreementDeclined = 5, kDlgPasswordMismatch = 6,
                       kDlgNotCreated = 7;
  static constexpr int kDlgConfirmPassword = 1;
  static constexpr int kProgressRegistration = 1;
  static constexpr int kNameMaxChars = 15, kPasswordMaxChars = 15, kEmailMaxChars = 128;
  static constexpr float kCheckSeconds = 0.2f, kTimeOutSeconds = 20.0f, kAnimationSeconds = 0.3f;
  static CRTTIGameScript<MenuDashboardCreateProfile> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  ~MenuDashboardCreateProfile() override;

  virtual bool IsRegionSelectable(const std::string& region) { return (void)region, false; }
  virtual void UpdateButtons();
  virtual void PlayPanelFrame(const char* frame, bool panelOn);
  virtual void OnRegionChosen(const std::string& region) { (void)region; }

  using UIDashboardScreen::Show;
  void OnInit() override;
  void Show(void* data) override;
  bool ProcessMessage(const EUIMessage::SUIMessage* message) override;
  void OnOptionChanged(UIOptionTextSelect* option) override;
  void OnButtonPressed(UIButton* button, int parameter) override;
  void OnKeyEscape() override { OnBack(); }
  void OnBackKey() override { OnBack(); }
  void GoBack() override { OnBack(); }
  virtual void OnBack();
  void OnYesNoDialogYes(int typeCode, MenuYesNoDialog* dialog) override;
  void OnPasswordDialogYes(int dialogId, const std::string& password, bool remember) override;
  void OnProgressDialogCheck(int typeCode) override;
  void OnProgressDialogTimeOut(int typeCode) override;
  void OnProgressDialogCancel(int typeCode) override;
  void OnTransInStart() override;
  void OnTransOutStart() override;

  void Validate(bool confirmed, bool agreed);
  void CreateProfile(const std::string& file, const std::wstring& name, const std::string& region,
                     const std::string& password, const std::string& mail, bool online, bool remember);
  void PollRegistration();
  void FinishCreation();
  void RollBackCreation();
  void CancelCreation();
  void ResetForm();
  void SelectRegionName(const std::string& region);
  // The region the new profile gets: shown on the region button, kept, and
  // the regions panel closed.
  void SetRegion(const std::string& region);
  const std::string& GetRegionName() const { return m_RegionName; }
  void ShowAgreementDeclined();
  bool ProfileFileExists(const std::string& file) const;

  bool IsUpgradeMode() const { return m_bUpgrade; }
  bool IsNameEditableInUpgrade() const { return m_bNameEditableInUpgrade; }
  int GetModeBits() const { return m_nModeBits; }
  int GetSelectedKind() const;

 protected:
  void ClosePanel();
  void MakeNameEditable();
  // The kept password and the previous verifier go once the creation ends.
  void EndCreation();
  // What RollBackCreation and CancelCreation share.
  void UndoFiles();

  int m_nModeBits = 0;
  UIEditBox* m_pName = nullptr;
  UIOptionTextSelect* m_pMpl = nullptr;
  UIEditBox* m_pPassword = nullptr;
  UIEditBox* m_pEmail = nullptr;
  UIButton* m_pSelectRegion = nullptr;
  IUIText* m_pNameInfo = nullptr;
  IUIText* m_pPasswordInfo = nullptr;
  IUIText* m_pEmailInfo = nullptr;
  IUIText* m_pTitle = nullptr;
  UIButton* m_pCreate = nullptr;
  UIButton* m_pBack = nullptr;
  UIButton* m_pCancel = nullptr;
  UIButton* m_pAccept = nullptr;
  UIListBox* m_pRegionsTree = nullptr;
  int m_nPanelOpen = 0;
  std::string m_NewFile;
  std::string m_Password;
  bool m_bRemember = false;
  bool m_bDeleteOnFailure = false;
  std::string m_PreviousFile;
  std::string m_RegionName;
  bool m_bConfirmedRemember = false;
  bool m_bUpgrade = false;
  bool m_bNameEditableInUpgrade = false;
  // The upgraded profile's password verifier before this creation, so that a
  // failed registration leaves its password as it was.
  std::string m_PreviousVerifier;
  bool m_bHadVerifier = false;
  // What this page hands to the ones it opens; they only read it.
  std::unique_ptr<UIDataString> m_pReturnHolder;
  std::unique_ptr<IUIData> m_pAgreementHolder;
};
