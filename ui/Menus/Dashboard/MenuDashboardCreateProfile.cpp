#include "ui/Menus/Dashboard/MenuDashboardCreateProfile.h"

#include <algorithm>
#include <strings.h>

#include "foundation/qrv_string.h"
#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Game/FrontEndModules.h"
#include "games/RoriRUR/Game/Menu/Dialogs/MenuYesNoDialog.h"
#include "games/RoriRUR/Game/Menu/Modules/DashboardPc.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "platform/engine/services/data_protection.h"
#include "platform/engine/services/online_service.h"
#include "platform/engine/services/profile_accounts.h"
#include "platform/engine/services/profile_store.h"
#include "platform/engine/core/scheduler.h"
#include "platform/engine/services/tools.h"
#include "platform/filesystem/fs.h"
#include "race/Game/KelvoGame.h"
#include "race/Progression/Online/LeaderboardStatistics.h"
#include "ui/Menus/Dashboard/MenuDashboardSignIn.h"
#include "ui/Widgets/Lists/UIListBox.h"
#include "ui/Widgets/Controls/UIButton.h"
#include "ui/Widgets/UIData.h"
#include "ui/Widgets/Controls/UIEditBox.h"
#include "ui/Widgets/Controls/UIOptionTextSelect.h"

CRTTIGameScript<MenuDashboardCreateProfile> MenuDashboardCreateProfile::s_RTTI(
    "MenuDashboardCreateProfile", MenuDashboardCreateProfile::kClassId, &NoRTTIFields, &UIDashboardScreen::s_RTTI);
const CRTTIVoidMethod g_MenuDashboardCreateProfileUpdateButtonsMethod(
    &MenuDashboardCreateProfile::s_RTTI, "UpdateButtons",
    &ScriptMethod<MenuDashboardCreateProfile, &MenuDashboardCreateProfile::UpdateButtons>);

std::string g_DashboardUpgradeSourceName;

namespace {

using YesNo = MenuYesNoDialogInfo;

constexpr const char* CreatePrfProfileExtension = ".pro";
constexpr const char* CreatePrfProfilesFolder = "out/profiles/";
constexpr const char* CreatePrfFirstRunMarker = "Out/FirstRun.scr";
constexpr const char* CreatePrfNameChars = "_~!@#$^()-+={}[]";
constexpr const char* CreatePrfClassName = "MenuDashboardCreateProfile::UpdateButtons";
constexpr int CreatePrfNavChain = 6, CreatePrfNavBack = 7;

DashboardModule* CreatePrfDashboard() { return dynamic_cast<DashboardModule*>(g_GameMenuModules.dashboard); }

bool CreatePrfOnlineUsable() { return engine::Online().IsEnabled(); }

std::string CreatePrfNarrow(const std::wstring& text) {
  const qrv::string narrow = ToAnsiString(text.c_str());
  return std::string(narrow.c_str(), narrow.length());
}

void CreatePrfJump(IUIElement* element, const char* frame) {
  if (!element) return;
  const int id = element->GetNFIdByName(frame);
  if (id >= 0) element->JumpToNamedFrame(id, 0.0);
}

void CreatePrfShow(IUIElement* element, bool visible) {
  if (element) element->SetVisible(visible);
}

void CreatePrfEnable(IUIElementControl* control, bool enable) {
  if (control) control->SetEnable(enable);
}

void CreatePrfForgetLastUser() {
  if (dynamic_cast<DashboardPc*>(CreatePrfDashboard())) DashboardPc::WriteLastUser(std::string());
}

void CreatePrfRecordLastUser(const std::string& file) {
  if (dynamic_cast<DashboardPc*>(CreatePrfDashboard())) DashboardPc::WriteLastUser(file);
}

}  // namespace

MenuDashboardCreateProfile::~MenuDashboardCreateProfile() { EndCreation(); }

void MenuDashboardCreateProfile::OnInit() {
  UIDashboardScreen::OnInit();
  m_pName = dynamic_cast<UIEditBox*>(FindElement("E_Name", true));
  m_pMpl = dynamic_cast<UIOptionTextSelect*>(FindElement("S_Mpl", true));
  m_pPassword = dynamic_cast<UIEditBox*>(FindElement("E_Password", true));
  m_pEmail = dynamic_cast<UIEditBox*>(FindElement("E_Email", true));
  m_pSelectRegion = dynamic_cast<UIButton*>(FindElement("SelectRegion", true));
  m_pNameInfo = dynamic_cast<IUIText*>(FindElement("T_NameInfo", true));
  m_pPasswordInfo = dynamic_cast<IUIText*>(FindElement("T_PasswordInfo", true));
  m_pEmailInfo = dynamic_cast<IUIText*>(FindElement("T_EmailInfo", true));
  m_pTitle = dynamic_cast<IUIText*>(FindElement("T_Title", true));
  m_pCreate = dynamic_cast<UIButton*>(FindElement("B_Create", true));
  m_pBack = dynamic_cast<UIButton*>(FindElement("B_Back", true));
  m_pCancel = dynamic_cast<UIButton*>(FindElement("B_Cancel", true));
  m_pAccept = dynamic_cast<UIButton*>(FindElement("B_Accept", true));
  m_pRegionsTree = dynamic_cast<UIListBox*>(FindElement("L_RegionsTree", true));
  if (m_pName) {
    m_pName->SetAllowedChars(UIEditBox::Letters() + UIEditBox::Digits() + CreatePrfNameChars);
    m_pName->SetMaxChars(kNameMaxChars);
  }
  if (m_pPassword) {
    m_pPassword->SetAllowedChars(UIEditBox::Letters() + UIEditBox::Digits());
    m_pPassword->SetMaxChars(kPasswordMaxChars);
    m_pPassword->SetPasswordEdit(true);
  }
  if (m_pEmail) {
    m_pEmail->SetAllowedChars(UIEditBox::EmailLocalChars() + "@" + UIEditBox::HostNameChars());
    m_pEmail->SetMaxChars(kEmailMaxChars);
  }
  if (m_pMpl) {
    m_pMpl->SetTextExplicit(L"");
    m_pMpl->ClearOptions();
    m_pMpl->AddOptionByKey("&Create Local Profile&", new UIDataInt(kKindLocal));
    m_pMpl->AddOptionByKey("&Create Internet Profile&", new UIDataInt(kKindOnline));
    m_pMpl->SetFrameWidth(m_pMpl->GetSizeX() * 0.95f);
    m_pMpl->UpdateButtonsState();
  }
  if (m_pName && m_pMpl && m_pPassword && m_pEmail && m_pSelectRegion) {
    IUIElementControl* chain[] = {m_pName, m_pMpl, m_pPassword, m_pEmail, m_pSelectRegion};
    for (size_t i = 0; i + 1 < std::size(chain); ++i) {
      chain[i]->SetNewNavigationConnection(CreatePrfNavChain, chain[i + 1]);
      chain[i]->SetNewNavigationConnection(CreatePrfNavBack, m_pBack);
    }
  }
  // A region is picked by a press, not by the focus passing over it.
  if (m_pRegionsTree) m_pRegionsTree->SetFocusSetsSelection(false);
  if (m_pCreate) SetControlStateFlag(m_pCreate, true);
}

int MenuDashboardCreateProfile::GetSelectedKind() const {
  const OptionSelectOptionInfo* option = m_pMpl ? m_pMpl->GetSelectedOptionInfo() : nullptr;
  return option ? option->GetValueInt() : -1;
}

void MenuDashboardCreateProfile::Show(void* data) {
  UIDashboardScreen::Show(data);
  m_nModeBits = 0;
  bool answered = false;
  if (const auto* holder = dynamic_cast<UIDataInt*>(static_cast<IUIData*>(data))) {
    const int value = holder->m_Value;
    if (value & kModeAccepted) {
      Validate(true, true);
      answered = true;
    } else if (value & kModeDeclined) {
      ShowAgreementDeclined();
      answered = true;
    }
    m_nModeBits = value;
    // Back from the agreement the name keeps what it was before it.
    if ((value & kModeUpgrade) && !answered) m_bNameEditableInUpgrade = false;
  }
  const bool upgrade = (m_nModeBits & kModeUpgrade) != 0;
  if (!upgrade) {
    if (!answered) ResetForm();
    m_bNameEditableInUpgrade = false;
  }
  m_nPanelOpen = 0;
  PlayPanelFrame("GrpHide", false);
  if (upgrade) {
    m_bUpgrade = true;
    const std::wstring source(ToWideString(g_DashboardUpgradeSourceName.c_str()).c_str());
    if (m_bNameEditableInUpgrade) {
      MakeNameEditable();
    } else if (m_pName) {
      m_pName->SetEditText(source.c_str());
      m_pName->SetCanFocus(false);
      m_pName->SetEnable(false);
      if (m_pPassword) m_pPassword->ForceFocus();
    }
    if (m_pMpl) {
      m_pMpl->SelectOptionByValue(kKindOnline);
      m_pMpl->SetEnable(false);
    }
    if (!answered) {
      if (m_pPassword) m_pPassword->Clear();
      if (m_pEmail) m_pEmail->Clear();
    }
    if (m_pSelectRegion) m_pSelectRegion->SetText("&MenuCreateProfile_SelectRegion&");
    if (m_pTitle) m_pTitle->SetText("&DashboardMain_ConnectToLive&");
  } else {
    m_bUpgrade = false;
    if (m_pTitle) m_pTitle->SetText("&DashboardCreateProfile_Title&");
    if (!answered) {
      if (m_pName) m_pName->Clear();
      if (m_pPassword) m_pPassword->Clear();
    }
    if (m_pName) {
      m_pName->SetCanFocus(true);
      m_pName->SetEnable(true);
      m_pName->ForceFocus();
    }
    CreatePrfShow(FindElement("ID_BACK", true), !g_bSettingsSaveSuspended);
    if (g_bSettingsSaveSuspended) {
      if (m_pName && g_pSettings) {
        std::wstring name(ToWideString(g_pSettings->GetProfileName().c_str()).c_str());
        if (name.size() > static_cast<size_t>(kNameMaxChars)) name.resize(kNameMaxChars);
        m_pName->SetEditText(name.c_str());
        m_pName->ForceFocus();
      }
      if (m_pMpl) m_pMpl->SelectOptionByValue(kKindLocal);
      g_bSettingsSaveSuspended = false;
    }
    if (m_pMpl) m_pMpl->SetEnable(true);
  }
  UpdateButtons();
}

void MenuDashboardCreateProfile::MakeNameEditable() {
  if (!m_pName) return;
  m_pName->SetCanFocus(true);
  m_pName->SetEnable(true);
  m_pName->ForceFocus();
  if (m_pPassword) m_pPassword->StopEditingSilently();
  if (m_pEmail) m_pEmail->StopEditingSilently();
}

void MenuDashboardCreateProfile::ResetForm() {
  m_RegionName.clear();
  if (m_pName) m_pName->Clear();
  if (m_pMpl) {
    if (CreatePrfOnlineUsable()) {
      m_pMpl->SelectOptionByValue(kKindOnline);
    } else {
      m_pMpl->SelectOptionByValue(kKindLocal);
      m_pMpl->SetEnable(false);
    }
  }
  if (m_pPassword) m_pPassword->Clear();
  if (m_pEmail) m_pEmail->Clear();
  if (m_pName) m_pName->ForceFocus();
  UpdateButtons();
}

void MenuDashboardCreateProfile::UpdateButtons() {
  if (!m_pMpl) {
    CrashLog("[%s] Major optionTextSelect item SelectMpl == NULL !!!\n", CreatePrfClassName);
    return;
  }
  if (!m_pPassword || !m_pEmail || !m_pSelectRegion) {
    CrashLog("[%s] Some controlls == NULL !!!\n", CreatePrfClassName);
    return;
  }
  const int kind = GetSelectedKind();
  if (kind != kKindLocal && kind != kKindOnline) {
    CrashLog("[%s] SelectMpl has unknown value selected :/ !!!\n", CreatePrfClassName);
    return;
  }
  CreatePrfShow(m_pPassword, true);
  CreatePrfShow(m_pPasswordInfo, true);
  CreatePrfShow(m_pEmail, kind == kKindOnline);
  CreatePrfShow(m_pEmailInfo, kind == kKindOnline);
  m_pSelectRegion->Hide();
  if (m_pCreate) {
    m_pCreate->SetText("&DashboardCreateProfile_Create&");
    m_pCreate->SetEnable(m_pName && !m_pName->GetEditText().empty());
  }
}

void MenuDashboardCreateProfile::PlayPanelFrame(const char* frame, bool panelOn) {
  CreatePrfJump(this, frame);
  IUIElement* elements[] = {m_pRegionsTree, m_pName,   m_pMpl,    m_pPassword, m_pEmail, m_pSelectRegion,
                            m_pCancel,      m_pAccept, m_pCreate, m_pBack};
  for (IUIElement* element : elements) CreatePrfJump(element, frame);
  // The panel's frames move it; whether it is there at all goes with them.
  CreatePrfShow(m_pRegionsTree, panelOn);
  for (UIButton* button : {m_pCancel, m_pAccept}) {
    if (!button) continue;
    button->SetControlFlag(0x01, false);
    button->SetEnable(panelOn);
  }
  IUIElementControl* form[] = {m_pBack, m_pCreate, m_pName, m_pPassword, m_pEmail, m_pMpl, m_pSelectRegion};
  for (IUIElementControl* control : form) CreatePrfEnable(control, !panelOn);
  if (!m_bUpgrade) return;
  if (m_pName && !m_bNameEditableInUpgrade) {
    m_pName->SetCanFocus(false);
    m_pName->SetEnable(false);
  }
  if (m_pMpl) {
    m_pMpl->SelectOptionByValue(kKindOnline);
    m_pMpl->SetEnable(false);
  }
  if (m_pPassword && !m_bNameEditableInUpgrade) m_pPassword->ForceFocus();
}

bool MenuDashboardCreateProfile::ProcessMessage(const EUIMessage::SUIMessage* message) {
  if (!message) return UIMenuScreen::ProcessMessage(message);
  auto isBox = [message](const UIEditBox* box) { return box && box->GetID() == message->senderId; };
  const bool anyBox = isBox(m_pName) || isBox(m_pPassword) || isBox(m_pEmail);
  if (message->type == UIEditBox::kMsgTextRefreshed && isBox(m_pName)) {
    UpdateButtons();
    return true;
  }
  if (message->type == UIEditBox::kMsgCancelled && message->value == UIEditBox::kEndEscape && anyBox) {
    if (m_pBack) m_pBack->SetFocus(true);
    return true;
  }
  if (message->type == UIEditBox::kMsgClosed && message->value == 1 && isBox(m_pName) && m_bUpgrade &&
      m_bNameEditableInUpgrade) {
    if (m_pCreate) m_pCreate->SetFocus(true);
    return true;
  }
  return UIMenuScreen::ProcessMessage(message);
}

void MenuDashboardCreateProfile::OnOptionChanged(UIOptionTextSelect* option) {
  if (option == m_pMpl && g_pGame) {
    g_pGame->CallOnFrameEnd(CRTTIVoidFunctor(this, &g_MenuDashboardCreateProfileUpdateButtonsMethod));
  }
}

void MenuDashboardCreateProfile::ClosePanel() {
  m_nPanelOpen = 0;
  PlayPanelFrame("GrpTransOut", false);
  if (m_pSelectRegion) m_pSelectRegion->SetFocus(true);
}

void MenuDashboardCreateProfile::OnButtonPressed(UIButton* button, int parameter) {
  (void)parameter;
  if (!button) return;
  const char* name = button->GetName() ? button->GetName() : "";
  if (button == m_pSelectRegion) {
    m_nPanelOpen = 1;
    PlayPanelFrame("GrpTransIn", true);
    if (m_pRegionsTree) m_pRegionsTree->SetFocus(true);
  } else if (button == m_pCancel) {
    ClosePanel();
  } else if (button == m_pAccept) {
    const auto* holder = m_pRegionsTree ? dynamic_cast<UIDataString*>(m_pRegionsTree->GetSelectedData()) : nullptr;
    if (holder) OnRegionChosen(holder->m_Value.c_str());
  } else if (button == m_pCreate) {
    const int kind = GetSelectedKind();
    if (kind == kKindLocal || kind == kKindOnline) Validate(false, false);
  } else if (button == m_pBackButton || std::string(name) == "ID_BACK") {
    OnBack();
  }
}

void MenuDashboardCreateProfile::OnBack() {
  if (m_nPanelOpen) {
    ClosePanel();
    return;
  }
  PopDashboardScreen(-1, nullptr);
}

void MenuDashboardCreateProfile::Validate(bool confirmed, bool agreed) {
  const bool online = GetSelectedKind() == kKindOnline;
  std::string password = m_pPassword ? CreatePrfNarrow(m_pPassword->GetEditText()) : std::string();
  const std::string mail = m_pEmail ? CreatePrfNarrow(m_pEmail->GetEditText()) : std::string();
  const std::wstring name = m_pName ? m_pName->GetEditText() : std::wstring();
  // The store's own form of the name is the file name, so the page refuses
  // a name the store would change or could not take.
  const std::optional<std::string> stem = engine::profiles::SanitizeProfileName(CreatePrfNarrow(name));
  if (name.find_first_not_of(L' ') == std::wstring::npos || !stem || stem->empty()) {
    ShowYesNoDialog(kDlgWrongName, YesNo::kOneButton, "&MenuDlgNetErrorTitle&", "&WrongProfileName&");
  } else if (online && password.empty()) {
    ShowYesNoDialog(kDlgNoPassword, YesNo::kOneButton, "&DashboardDlg_NoPassword_Title&",
                    "&DashboardDlg_NoPassword_Info&");
  } else if (online && mail.empty()) {
    ShowYesNoDialog(kDlgNoEmail, YesNo::kOneButton, "&DashboardDlg_NoEmail_Title&", "&DashboardDlg_NoEmail_Info&");
  } else if (online && !UIEditBox::IsValidEmail(mail)) {
    ShowYesNoDialog(kDlgInvalidEmail, YesNo::kOneButton, "&DashboardDlg_InvalidEmail_Title&",
                    "&DashboardDlg_InvalidEmail_Info&");
  } else if (!password.empty() && !confirmed) {
    ShowPasswordDialogEx(kDlgConfirmPassword, 0x100, "&DashboardDlg_ConfirmPassword_Info&", std::string(), true,
                         kPasswordMaxChars);
  } else if (online && !agreed) {
    m_pAgreementHolder = std::make_unique<UIDataInt>(m_nModeBits & kModeUpgrade);
    PushDashboardScreen(DashboardScreenIds::kAgreement, m_pAgreementHolder.get());
  } else {
    CreateProfile(*stem + CreatePrfProfileExtension, name, m_RegionName, password, mail, online,
                  m_bConfirmedRemember);
  }
  engine::protection::Wipe(password);
}

bool MenuDashboardCreateProfile::ProfileFileExists(const std::string& file) const {
  if (!g_pTools || file.empty()) return false;
  engine::accounts::Record record;
  bool found = false;
  for (bool restart = true; !found && g_pTools->EnumerateProfiles(record, restart); restart = false) {
    found = strcasecmp(record.fileName.c_str(), file.c_str()) == 0;
    engine::protection::Wipe(record.rememberedPassword);
  }
  engine::protection::Wipe(record.rememberedPassword);
  return found;
}

void MenuDashboardCreateProfile::CreateProfile(const std::string& file, const std::wstring& name,
                                               const std::string& region, const std::string& password,
                                               const std::string& mail, bool online, bool remember) {
  const bool keepsName = m_bUpgrade && !m_bNameEditableInUpgrade;
  const bool exists = ProfileFileExists(file);
  if (!keepsName && exists) {
    ShowYesNoDialog(kDlgNameExists, YesNo::kOneButton, "&Create_Error&", "&Profile_with_that_name_already_exists&");
    return;
  }
  if (!g_pSettings || !g_pTools) return;
  m_NewFile = file;
  m_Password = password;
  m_bRemember = remember;
  m_bDeleteOnFailure = !exists;
  if (!m_bUpgrade) {
    // Selected and opened: the store makes the file when none is there.
    g_pTools->SelectProfileFile(file.c_str());
    g_pTools->LoadProfile(0);
  }
  // An upgrade that fails gives the profile back the password it had.
  qrv::string verifier;
  m_bHadVerifier = m_bUpgrade && g_pTools->GetProfileValueText(engine::accounts::kVerifierValue, verifier);
  m_PreviousVerifier.assign(verifier.c_str(), verifier.length());
  const std::wstring oldName = g_pSettings->m_GamerName;
  g_pSettings->m_GamerName = name;
  g_pSettings->OnRegionHook(g_pSettings->FindRegionByName(region));
  if (auto* statistics = dynamic_cast<LeaderboardStatistics*>(g_KelvoManagers.leaderboardStatistics)) statistics->Reset();
  g_pSettings->SetPassword(password);
  g_pSettings->m_Mail = mail;
  g_pSettings->m_LiveProfile = online ? 1 : 0;
  if (remember) g_pSettings->SetRememberedPassword(password);
  if (!m_bUpgrade) g_pSettings->RefreshProgress(3, 0);
  g_pSettings->m_Dirty = 1;
  if (m_bUpgrade && m_bNameEditableInUpgrade) {
    const bool inFolder = strncasecmp(file.c_str(), CreatePrfProfilesFolder, std::string(CreatePrfProfilesFolder).size()) == 0;
    g_pSettings->SaveSettings(inFolder ? file : CreatePrfProfilesFolder + file);
    // The copy under the new name is the profile from now on.
    g_pTools->SelectProfileFile(file.c_str());
    g_pTools->LoadProfile(0);
    CreatePrfRecordLastUser(file);
    m_PreviousFile = CreatePrfNarrow(oldName) + CreatePrfProfileExtension;
    m_bDeleteOnFailure = true;
  } else {
    g_pSettings->SaveSettings("");
    m_PreviousFile.clear();
  }
  if (const fs::handle marker = fs::open(CreatePrfFirstRunMarker, 1)) fs::close(marker);
  if (!online) {
    FinishCreation();
    return;
  }
  g_pTools->StartOnlineRegistration(0);
  ShowProgressDialogEx(kProgressRegistration, "&DashboardProgress_CreatingLiveProfile&", kCheckSeconds,
                       kTimeOutSeconds, kAnimationSeconds, 2.0f);
}

void MenuDashboardCreateProfile::PollRegistration() {
  int detail = 0;
  int state = 11;
  if (g_pSettings && g_pSettings->m_LiveProfile && g_pTools) state = g_pTools->GetSignInState(0, detail);
  if (state == 12) return;
  HideProgressDialog(true);
  if (state == 11) {
    FinishCreation();
    return;
  }
  RollBackCreation();
  const char* text = "";
  switch (state) {
    case 4: text = "&Internal_error_eBadUserIndex&"; break;
    case 7: text = "&Internal_error_eNullGamerProfile&"; break;
    case 8: text = "&Internal_error_eMPLNotInitialized&"; break;
    case 10: text = "&User_already_registred_need_new_name&"; break;
    case 13: text = "&Register_timeout&"; break;
    default: break;
  }
  ShowYesNoDialog(kDlgNotCreated, YesNo::kOneButton, "&Create_Live_Profile_Error&", text);
}

void MenuDashboardCreateProfile::FinishCreation() {
  if (!m_PreviousFile.empty()) {
    if (g_pTools) g_pTools->DeleteProfile(m_PreviousFile.c_str());
    CreatePrfForgetLastUser();
    m_PreviousFile.clear();
  }
  HideProgressDialog(true);
  g_DashboardHandOverPassword = m_Password;
  g_bDashboardAutoSignIn = true;
  g_bDashboardHandOverRemember = m_bRemember;
  EndCreation();
  // The profile is made: its password stays in no box of this page.
  if (m_pPassword) m_pPassword->ClearSecret();
  if (DashboardModule* dashboard = CreatePrfDashboard()) dashboard->CloseScreenById(DashboardScreenIds::kSignIn, true);
  m_pReturnHolder = std::make_unique<UIDataString>(g_pSettings ? g_pSettings->GetProfileFileName().c_str() : "");
  PopDashboardScreen(-1, static_cast<IUIData*>(m_pReturnHolder.get()));
}

void MenuDashboardCreateProfile::UndoFiles() {
  if (m_bDeleteOnFailure && g_pTools) {
    g_pTools->DeleteProfile(m_NewFile.c_str());
    CreatePrfForgetLastUser();
  }
  if (!m_PreviousFile.empty()) {
    if (g_pTools) {
      g_pTools->SelectProfileFile(m_PreviousFile.c_str());
      g_pTools->LoadProfile(0);
    }
    CreatePrfRecordLastUser(m_PreviousFile);
  }
}

void MenuDashboardCreateProfile::RollBackCreation() {
  const bool keptPrevious = !m_PreviousFile.empty();
  UndoFiles();
  m_PreviousFile.clear();
  if (!keptPrevious && !m_bDeleteOnFailure && g_pSettings && g_pSettings->m_LiveProfile && g_pTools) {
    g_pSettings->m_LiveProfile = 0;
    // The profile goes back to the password it had, or to none.
    engine::protection::Wipe(g_pSettings->m_Password);
    if (m_bHadVerifier) {
      g_pSettings->m_RemovePassword = false;
      g_pTools->SetProfileValueText(engine::accounts::kVerifierValue, m_PreviousVerifier.c_str());
    } else {
      g_pSettings->SetPassword(std::string());
    }
    g_pSettings->m_Dirty = 1;
    g_pSettings->SaveSettings("");
  }
  EndCreation();
}

void MenuDashboardCreateProfile::CancelCreation() {
  UndoFiles();
  m_PreviousFile.clear();
  EndCreation();
}

void MenuDashboardCreateProfile::EndCreation() {
  engine::protection::Wipe(m_Password);
  engine::protection::Wipe(m_PreviousVerifier);
  m_bHadVerifier = false;
}

void MenuDashboardCreateProfile::SelectRegionName(const std::string& region) {
  if (m_pSelectRegion && g_pTools) {
    m_pSelectRegion->SetTextExplicit(g_pTools->TranslateText(("&" + region + "&").c_str()).c_str());
  }
  if (!m_nPanelOpen) return;
  ClosePanel();
}

void MenuDashboardCreateProfile::SetRegion(const std::string& region) {
  m_RegionName = region;
  SelectRegionName(region);
}

void MenuDashboardCreateProfile::ShowAgreementDeclined() {
  ShowYesNoDialog(kDlgAgreementDeclined, YesNo::kOneButton, "&DashboardDlg_AgreementDeclined_Title&",
                  "&DashboardDlg_AgreementDeclined_Info&");
}

void MenuDashboardCreateProfile::OnYesNoDialogYes(int typeCode, MenuYesNoDialog* dialog) {
  UIDashboardScreen::OnYesNoDialogYes(typeCode, dialog);
  if (typeCode == kDlgNotCreated && m_bUpgrade) {
    m_bNameEditableInUpgrade = true;
    MakeNameEditable();
  }
}

void MenuDashboardCreateProfile::OnPasswordDialogYes(int dialogId, const std::string& password, bool remember) {
  HidePasswordDialog(true);
  if (dialogId != kDlgConfirmPassword) return;
  std::string typed = m_pPassword ? CreatePrfNarrow(m_pPassword->GetEditText()) : std::string();
  const bool same = typed == password;
  engine::protection::Wipe(typed);
  if (same) {
    m_bConfirmedRemember = remember;
    Validate(true, false);
    return;
  }
  ShowYesNoDialog(kDlgPasswordMismatch, YesNo::kOneButton, "", "&DashboardDlg_PasswordNotMatch_Info&");
  if (m_pPassword) m_pPassword->Clear();
}

void MenuDashboardCreateProfile::OnProgressDialogCheck(int typeCode) {
  if (typeCode == kProgressRegistration) PollRegistration();
}

void MenuDashboardCreateProfile::OnProgressDialogTimeOut(int typeCode) {
  (void)typeCode;
  HideProgressDialog(true);
  RollBackCreation();
  ShowYesNoDialog(kDlgNotCreated, YesNo::kOneButton, "&Create_Live_Profile_Error&", "&Register_timeout&");
}

void MenuDashboardCreateProfile::OnProgressDialogCancel(int typeCode) {
  (void)typeCode;
  HideProgressDialog(true);
  CancelCreation();
}

void MenuDashboardCreateProfile::OnTransInStart() {
  UIDashboardScreen::OnTransInStart();
  CreatePrfJump(FindElement("GROUP_BKG", true), "TransIn");
}

void MenuDashboardCreateProfile::OnTransOutStart() {
  UIDashboardScreen::OnTransOutStart();
  CreatePrfJump(FindElement("GROUP_BKG", true), "TransOut");
}
