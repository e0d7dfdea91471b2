#include "ui/Menus/Dashboard/MenuDashboardSignIn.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <strings.h>
#include <unistd.h>

#include "foundation/TextUtils.h"
#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Game/FrontEndModules.h"
#include "games/RoriRUR/Game/Menu/Dialogs/MenuYesNoDialog.h"
#include "games/RoriRUR/Game/Game/GameWithMenu.h"
#include "games/RoriRUR/Game/Menu/Modules/DashboardPc.h"
#include "games/RoriRUR/Game/Menu/Modules/MainMenuModule.h"
#include "games/RoriRUR/Game/Menu/Screens/UIMainMenuScreen.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "platform/engine/services/data_protection.h"
#include "platform/engine/services/online_service.h"
#include "platform/engine/services/profile_store.h"
#include "platform/engine/services/tools.h"
#include "platform/filesystem/fs.h"
#include "ui/Widgets/Lists/UIListBox.h"
#include "ui/Widgets/Race/KelvoTextButtons.h"
#include "ui/Widgets/Controls/UIButton.h"
#include "ui/Widgets/UIData.h"

CRTTIGameScript<MenuDashboardSignIn> MenuDashboardSignIn::s_RTTI("MenuDashboardSignIn", MenuDashboardSignIn::kClassId,
                                                                 &NoRTTIFields, &UIDashboardScreen::s_RTTI);
CRTTIGameScript<MenuDashboardReconnect> MenuDashboardReconnect::s_RTTI("MenuDashboardReconnect",
                                                                       MenuDashboardReconnect::kClassId, &NoRTTIFields,
                                                                       &MenuDashboardSignIn::s_RTTI);

std::string g_DashboardHandOverPassword;
bool g_bDashboardAutoSignIn = false;
bool g_bDashboardHandOverRemember = false;

namespace {

using YesNo = MenuYesNoDialogInfo;

constexpr const char* kProfileExtension = ".pro";
constexpr const char* kFirstRunMarker = "Out/FirstRun.scr";
constexpr const char* kSaveFolder = "out/save/";
constexpr const char* kProfileNameChars = " _~!@#$^()-+={}[]";

// Overwrites before freeing: a password must not linger in freed memory.
void Wipe(std::string& text) {
  for (char& c : text) *const_cast<volatile char*>(&c) = '\0';
  text.clear();
}

std::string Stem(const std::string& file) {
  const size_t slash = file.find_last_of("/\\");
  std::string name = slash == std::string::npos ? file : file.substr(slash + 1);
  const size_t pro = name.find(kProfileExtension);
  if (pro != std::string::npos) name.resize(pro);
  return name;
}

bool EndsWithPro(const std::string& text) {
  return text.size() >= 4 && text.compare(text.size() - 4, 4, kProfileExtension) == 0;
}

std::wstring Translated(const char* key) {
  return g_pTools ? std::wstring(g_pTools->TranslateText(key).c_str()) : std::wstring();
}

std::wstring WithArgument(const char* key, const std::string& value) {
  if (!g_pTools) return std::wstring();
  return std::wstring(ReplaceTextArgument(g_pTools->TranslateText(key), ToWideString(value.c_str())).c_str());
}

DashboardModule* Dashboard() { return dynamic_cast<DashboardModule*>(g_GameMenuModules.dashboard); }

// Every profile's record, in the engine's order.
std::vector<engine::accounts::Record> EnumerateProfileRecords() {
  std::vector<engine::accounts::Record> records;
  if (!g_pTools) return records;
  engine::accounts::Record record;
  for (bool restart = true; g_pTools->EnumerateProfiles(record, restart); restart = false) {
    records.push_back(record);
    engine::protection::Wipe(record.rememberedPassword);
  }
  return records;
}

void WipeRecords(std::vector<engine::accounts::Record>& records) {
  for (engine::accounts::Record& record : records) engine::protection::Wipe(record.rememberedPassword);
}

bool HasAnyProfile() {
  engine::accounts::Record record;
  const bool any = g_pTools && g_pTools->EnumerateProfiles(record, true);
  engine::protection::Wipe(record.rememberedPassword);
  return any;
}

}  // namespace

MenuDashboardSignIn::~MenuDashboardSignIn() { WipePasswords(); }

void MenuDashboardSignIn::WipePasswords() {
  Wipe(m_PendingPassword);
  Wipe(m_RememberedPassword);
  Wipe(g_DashboardHandOverPassword);
}

void MenuDashboardSignIn::OnInit() {
  UIDashboardScreen::OnInit();
  m_pProfiles = dynamic_cast<UIListBox*>(FindElement("L_Profiles", true));
  m_pSignIn = dynamic_cast<UIButton*>(FindElement("B_SignIn", true));
  m_pCreateProfile = dynamic_cast<UIButton*>(FindElement("B_CreateProfile", true));
  m_pDeleteProfile = dynamic_cast<UIButton*>(FindElement("B_DeleteProfile", true));
  if (m_pSignIn) m_pSignIn->SetText("&MenuSelect&");
  if (auto* back = dynamic_cast<UIButton*>(m_pBackButton)) back->SetText("&MenuMain_BtnExit&");
}

void MenuDashboardSignIn::Show(void* data) {
  const auto* holder = dynamic_cast<UIDataString*>(static_cast<IUIData*>(data));
  FillProfileList(holder ? std::string(holder->m_Value.c_str()) : std::string());
  UIDashboardScreen::Show(data);
  UpdateButtons();
  if (g_bDashboardAutoSignIn) AutoSignIn();
  // The system user name made no profile name: the player names one first.
  if (g_bSettingsSaveSuspended) {
    if (HasAnyProfile()) {
      g_bSettingsSaveSuspended = false;
    } else {
      OpenCreateProfile();
    }
  }
}

void MenuDashboardSignIn::OnHide() {
  WipePasswords();
  UIDashboardScreen::OnHide();
}

IUIElementControl* MenuDashboardSignIn::GetDefaultFocusElement() const { return m_pSignIn; }

void MenuDashboardSignIn::UpdateButtons() {
  const bool selected = m_pProfiles && m_pProfiles->GetSelectedItem() != nullptr;
  if (m_pSignIn) m_pSignIn->SetEnable(selected);
  if (m_pDeleteProfile) m_pDeleteProfile->SetEnable(selected);
  if (m_pProfiles && !selected && m_pCreateProfile) m_pCreateProfile->SetFocus(true);
}

void MenuDashboardSignIn::FillProfileList(const std::string& preselect) {
  if (!m_pProfiles) return;
  m_pProfiles->RemoveAllItems();
  std::vector<engine::accounts::Record> records = EnumerateProfileRecords();
  for (const engine::accounts::Record& record : records) {
    if (m_bReconnect && !preselect.empty() && record.displayName != preselect) continue;
    UIButton* item = m_pProfiles->AddPlainItem(UIListBox::kProfileTemplate);
    if (!item) continue;
    const qrv::wstring name = ToWideString(record.displayName.c_str());
    if (auto* row = dynamic_cast<KelvoProfileListButton*>(item)) {
      row->SetProfileName(name.c_str());
      row->SetProfileMarks(record.isProtected != 0, record.online != 0);
    } else {
      item->SetTextExplicit(name.c_str());
    }
    item->SetFocusSetSelection(false);
    m_pProfiles->SetItemData(item, new UIDataString(record.fileName.c_str()));
    // The pages that come back here name the profile by its file.
    const bool named = preselect == record.displayName || strcasecmp(preselect.c_str(), record.fileName.c_str()) == 0;
    if (!preselect.empty() && named) m_pProfiles->SetSelected(m_pProfiles->IndexOfItem(item));
  }
  WipeRecords(records);
  if (m_pProfiles->GetSelectedItem()) m_pProfiles->ScrollToItem(m_pProfiles->IndexOfItem(m_pProfiles->GetSelectedItem()), false);
}

std::string MenuDashboardSignIn::GetSelectedProfileFile() const {
  const auto* holder = m_pProfiles ? dynamic_cast<UIDataString*>(m_pProfiles->GetSelectedData()) : nullptr;
  return holder ? std::string(holder->m_Value.c_str()) : std::string();
}

std::string MenuDashboardSignIn::GetSelectedProfileName(bool keepExtension) const {
  std::string name = GetSelectedProfileFile();
  if (!keepExtension && EndsWithPro(name)) name.resize(name.size() - 4);
  return name;
}

std::optional<engine::accounts::Record> MenuDashboardSignIn::FindProfile(const std::string& file) const {
  if (!g_pTools || file.empty()) return std::nullopt;
  engine::accounts::Record record;
  for (bool restart = true; g_pTools->EnumerateProfiles(record, restart); restart = false) {
    if (strcasecmp(record.fileName.c_str(), file.c_str()) == 0) return record;
    engine::protection::Wipe(record.rememberedPassword);
  }
  return std::nullopt;
}

bool MenuDashboardSignIn::IsProfileProtected(const std::string& file) const {
  std::optional<engine::accounts::Record> record = FindProfile(file);
  if (record) engine::protection::Wipe(record->rememberedPassword);
  return record && record->isProtected != 0;
}

bool MenuDashboardSignIn::IsOnlineProfile(const std::string& file) const {
  std::optional<engine::accounts::Record> record = FindProfile(file);
  if (record) engine::protection::Wipe(record->rememberedPassword);
  return record && record->online != 0;
}

std::string MenuDashboardSignIn::GetRememberedPassword(const std::string& file) const {
  std::optional<engine::accounts::Record> record = FindProfile(file);
  return record ? record->rememberedPassword : std::string();
}

void MenuDashboardSignIn::OnButtonPressed(UIButton* button, int parameter) {
  if (m_pProfiles && button && m_pProfiles->IsListItem(button) && parameter != 0) {
    if (button == m_pProfiles->GetSelectedItem()) {
      if (parameter != 1) SignInSelectedProfile();
    } else {
      m_pProfiles->SelectItemByButton(button);
    }
    return;
  }
  if (!button) return;
  if (button == m_pBackButton) {
    OnBack();
  } else if (button == m_pSignIn) {
    SignInSelectedProfile();
  } else if (button == m_pCreateProfile) {
    OpenCreateProfile();
  } else if (button == m_pDeleteProfile) {
    DeleteSelectedProfile();
  }
}

void MenuDashboardSignIn::OnButtonDoublePressed(UIButton* button, int parameter) {
  (void)parameter;
  if (m_pProfiles && button && m_pProfiles->IsListItem(button)) SignInSelectedProfile();
}

void MenuDashboardSignIn::OnBack() {
  ShowYesNoDialog(kDlgQuit, YesNo::kTwoButtons, "&MenuMain_ExitDlgTitle&", "&MenuMain_ExitDlgQuestion&");
}

bool MenuDashboardSignIn::CanReturnTo() const {
  const DashboardModule* dashboard = Dashboard();
  return dashboard && dashboard->IsProfileSignedIn();
}

void MenuDashboardSignIn::SignInSelectedProfile() { BeginSignIn(std::string(), GetSelectedProfileFile(), true, true); }

void MenuDashboardSignIn::OpenCreateProfile() { PushDashboardScreen(DashboardScreenIds::kCreateProfile, nullptr); }

void MenuDashboardSignIn::DeleteSelectedProfile() {
  const std::string file = GetSelectedProfileFile();
  if (!file.empty()) RunDeleteFlow(std::string(), file, true);
}

void MenuDashboardSignIn::BeginSignIn(const std::string& password, const std::string& file, bool remember,
                                      bool askPassword) {
  if (file.empty()) return;
  if (askPassword && password.empty() && IsProfileProtected(file)) {
    std::string remembered = GetRememberedPassword(file);
    ShowPasswordDialog(kDlgPassword, 0x100, WithArgument("&DashboardDlg_EnterProfilePassword_Info&", Stem(file)),
                       remembered, true, kPasswordMaxChars);
    Wipe(remembered);
    return;
  }
  m_bRemember = remember;
  m_RememberedPassword = remember ? password : std::string();
  m_PendingPassword = password;
  StartSignIn(file, password, false, true);
}

void MenuDashboardSignIn::StartSignIn(const std::string& file, const std::string& password, bool localOnly,
                                      bool report) {
  const bool onlineOff = !engine::Online().IsEnabled();
  if (onlineOff && !localOnly) {
    localOnly = true;
    report = false;
  }
  if (DashboardModule* dashboard = Dashboard()) dashboard->SignInProfile(password.c_str(), file.c_str(), localOnly);
  const char* text = "&DashboardProgress_SigningIn&";
  if (!localOnly && IsOnlineProfile(file)) {
    text = "&DashboardProgress_SigningIntoLive&";
  } else {
    int detail = 0;
    if (g_pTools && g_pTools->GetSignInState(0, detail) == 2) {
      FinishSignIn(localOnly, report);
      return;
    }
  }
  ShowProgressDialogEx(localOnly ? kProgressLocal : kProgressOnline, text, kCheckSeconds, kTimeOutSeconds,
                       kAnimationSeconds, 2.0f);
}

void MenuDashboardSignIn::PollSignIn() {
  int detail = 0;
  const int state = g_pTools ? g_pTools->GetSignInState(0, detail) : 8;
  if (state == 1) return;
  HideProgressDialog(true);
  if (state == 2) {
    FinishSignIn(false, true);
  } else {
    ShowLoginError(state, detail);
  }
}

void MenuDashboardSignIn::FinishSignIn(bool localOnly, bool report) {
  DashboardModule* dashboard = Dashboard();
  if (dashboard) dashboard->OnSignedIn();
  if (g_pSettings) g_pSettings->SetRememberedPassword(m_bRemember ? m_RememberedPassword : std::string());
  Wipe(m_PendingPassword);
  Wipe(m_RememberedPassword);
  HideProgressDialog(true);
  if (localOnly && report) {
    ShowYesNoDialog(kDlgCantConnect, YesNo::kOneButton, "", "&Dashboard_Message_CantConnectToLive&");
    return;
  }
  if (dashboard) dashboard->CloseScreen(this, true);
  OnSignedIn();
}

void MenuDashboardSignIn::ShowLoginError(int state, int detail) {
  (void)detail;
  HideProgressDialog(true);
  const char* text = "";
  switch (state) {
    case 0:
    case 9:
      StartSignIn(GetSelectedProfileFile(), m_PendingPassword, true, true);
      return;
    case 3: text = "&Bad_Login_Password&"; break;
    case 4: text = "&Internal_error_eBadUserIndex&"; break;
    case 7: text = "&Internal_error_eNullGamerProfile&"; break;
    case 8: text = "&Internal_error_eMPLNotInitialized&"; break;
    default: break;
  }
  Wipe(m_PendingPassword);
  Wipe(m_RememberedPassword);
  ShowYesNoDialog(kDlgLoginError, YesNo::kOneButton, "&Login_Error&", text);
}

std::string MenuDashboardSignIn::ProfileFileFromUserName(const char* userName) {
  if (!userName) return "default.pro";
  std::string name;
  for (const char* at = userName; *at; ++at) {
    const unsigned char u = static_cast<unsigned char>(*at);
    // A character of several bytes is one character outside the set.
    if ((u & 0xC0) == 0x80) continue;
    const bool letter = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z');
    const bool digit = u >= '0' && u <= '9';
    const bool allowed = letter || digit || std::string_view(kProfileNameChars).find(*at) != std::string_view::npos;
    name.push_back(allowed ? *at : '_');
  }
  return name + kProfileExtension;
}

void MenuDashboardSignIn::AutoSignIn() {
  g_bDashboardAutoSignIn = false;
  std::string file = GetSelectedProfileFile();
  if (file.empty() && !g_BrimelGameState.profileNameOverride.empty()) file = g_BrimelGameState.profileNameOverride;
  if (file.empty()) {
    const char* user = std::getenv("USER");
    file = ProfileFileFromUserName(user && *user ? user : nullptr);
  }
  if (!FindProfile(file) && g_pTools && g_pSettings) {
    g_pTools->SelectProfileFile(file.c_str());
    g_pSettings->m_GamerName = std::wstring(ToWideString(Stem(file).c_str()).c_str());
    g_pSettings->SetPassword(std::string());
    g_pSettings->SetRememberedPassword(std::string());
    g_pSettings->m_Mail.clear();
    g_pSettings->m_LiveProfile = 0;
    g_pSettings->RefreshProgress(3, 0);
    g_pSettings->SaveSettings("");
  }
  BeginSignIn(g_DashboardHandOverPassword, file, g_bDashboardHandOverRemember, true);
  Wipe(g_DashboardHandOverPassword);
}

void MenuDashboardSignIn::OnSignedIn() {
  if (const fs::handle marker = fs::open(kFirstRunMarker, 1)) fs::close(marker);
  if (!IsActuallyVisible()) {
    // Already closed at once: no exit is left to end, so the return is now.
    ReturnToMainMenu();
    return;
  }
  m_bReturnToMainMenu = true;
  HideScreen(IsInTransition());
}

void MenuDashboardSignIn::RunDeleteFlow(const std::string& password, const std::string& file, bool askPassword) {
  if (IsProfileProtected(file)) {
    if (askPassword && password.empty()) {
      ShowPasswordDialog(kDlgDeletePassword, 0, WithArgument("&DashboardDlg_EnterProPasDelPro_Info&", Stem(file)),
                         std::string(), true, kPasswordMaxChars);
      return;
    }
    if (!CheckProfilePassword(file, password)) {
      ShowYesNoDialogExplicit(kDlgBadDeletePassword, YesNo::kOneButton,
                              Translated("&DashboardCreateProfile_PasswordNotMatch&"), std::wstring(), std::wstring(),
                              std::wstring(), "", std::wstring(), false);
      return;
    }
  }
  ShowYesNoDialogExplicit(kDlgDelete, YesNo::kTwoButtons, Translated("&DashboardDlg_DeleteProfile_Title&"),
                          WithArgument("&DashboardDlg_DeleteProfile_Question&", file), std::wstring(), std::wstring(),
                          "", std::wstring(), false);
}

bool MenuDashboardSignIn::CheckProfilePassword(const std::string& file, const std::string& password) {
  if (!g_pTools) return false;
  g_pTools->SignOutProfile(0);
  g_pTools->SelectProfileFile(file.c_str());
  g_pTools->SignInProfile(password.c_str(), false);
  int detail = 0;
  if (g_pTools->GetSignInState(0, detail) != 2) return false;
  g_pTools->SignOutProfile(0);
  return true;
}

bool MenuDashboardSignIn::RemoveProfileSaveFolder(const std::string& file) {
  // The store's own stem: whatever the file name holds, the folder removed
  // lies directly under the save folder.
  const std::optional<std::string> stem = engine::profiles::SanitizeProfileName(Stem(file));
  if (!stem || stem->empty() || *stem == "." || *stem == ".." ||
      stem->find_first_of("/\\") != std::string::npos) {
    return false;
  }
  return fs::rem_dir((std::string(kSaveFolder) + *stem).c_str());
}

void MenuDashboardSignIn::RemoveProfile(const std::string& file) {
  RemoveProfileSaveFolder(file);
  if (g_pTools) g_pTools->DeleteProfile(file.c_str());
  if (dynamic_cast<DashboardPc*>(Dashboard())) DashboardPc::WriteLastUser(std::string());
  if (m_pProfiles) {
    for (int i = 0; i < m_pProfiles->GetCount(); ++i) {
      const auto* holder = dynamic_cast<UIDataString*>(m_pProfiles->GetItemData(i));
      if (!holder || strcasecmp(holder->m_Value.c_str(), file.c_str()) != 0) continue;
      const bool wasSelected = m_pProfiles->GetSelectedItem() == m_pProfiles->GetItem(i);
      m_pProfiles->RemoveItem(i, true);
      if (wasSelected && m_pProfiles->GetCount() > 0) m_pProfiles->SetSelected(std::min(i, m_pProfiles->GetCount() - 1));
      break;
    }
    if (m_pProfiles->GetCount() == 0 && m_pCreateProfile) m_pCreateProfile->SetFocus(true);
  }
  UpdateButtons();
  HideProgressDialog(true);
}

void MenuDashboardSignIn::OnYesNoDialogYes(int typeCode, MenuYesNoDialog* dialog) {
  UIDashboardScreen::OnYesNoDialogYes(typeCode, dialog);
  switch (typeCode) {
    case kDlgDelete: RemoveProfile(GetSelectedProfileFile()); break;
    case kDlgLoginError: OnLoginErrorClosed(); break;
    case kDlgQuit:
      if (auto* menu = dynamic_cast<MainMenuModule*>(g_GameMenuModules.mainMenuModule)) menu->QuitGame();
      break;
    case kDlgCantConnect: OnSignedIn(); break;
    default: break;
  }
}

void MenuDashboardSignIn::OnPasswordDialogYes(int dialogId, const std::string& password, bool remember) {
  HidePasswordDialog(true);
  if (dialogId == kDlgPassword) {
    if (g_pSettings) g_pSettings->SetPendingRememberedPassword(remember ? password : std::string());
    BeginSignIn(password, GetSelectedProfileFile(), remember, false);
  } else if (dialogId == kDlgDeletePassword) {
    RunDeleteFlow(password, GetSelectedProfileFile(), false);
  }
}

void MenuDashboardSignIn::OnPasswordDialogCancel(int dialogId) {
  UIDashboardScreen::OnPasswordDialogCancel(dialogId);
  WipePasswords();
}

void MenuDashboardSignIn::OnProgressDialogCheck(int typeCode) {
  if (typeCode == kProgressOnline || typeCode == kProgressLocal) PollSignIn();
}

void MenuDashboardSignIn::OnProgressDialogTimeOut(int typeCode) {
  HideProgressDialog(true);
  if (typeCode == kProgressOnline || typeCode == kProgressLocal) {
    StartSignIn(GetSelectedProfileFile(), m_PendingPassword, true, true);
  }
}

void MenuDashboardSignIn::OnProgressDialogCancel(int typeCode) {
  HideProgressDialog(true);
  if (g_pTools && (typeCode == kProgressOnline || typeCode == kProgressLocal)) g_pTools->SignOutProfile(0);
  if (typeCode == kProgressOnline) StartSignIn(GetSelectedProfileFile(), m_PendingPassword, true, false);
}

void MenuDashboardSignIn::OnTransInStart() {
  UIDashboardScreen::OnTransInStart();
  auto* menu = dynamic_cast<MainMenuModule*>(g_GameMenuModules.mainMenuModule);
  if (!menu) return;
  if (auto* main = dynamic_cast<UIMainMenuScreen*>(menu->GetMenuScreen(menu->GetCurrentScreenId(), false))) {
    main->ShowProfileDashboard();
  }
}

void MenuDashboardSignIn::OnTransOutStart() {
  UIDashboardScreen::OnTransOutStart();
  // The page's backdrop leaves with it rather than vanishing at the end.
  IUIElement* backdrop = FindElement("GROUP_BKG", true);
  const int frame = backdrop ? backdrop->GetNFIdByName("TransOut") : -1;
  if (frame >= 0) backdrop->JumpToNamedFrame(frame, 0.0);
}

void MenuDashboardSignIn::ReturnToMainMenu() {
  auto* menu = dynamic_cast<MainMenuModule*>(g_GameMenuModules.mainMenuModule);
  if (!menu) return;
  const int mainId = menu->GetMainMenuScreenId();
  if (menu->GetCurrentScreenId() != mainId) menu->ShowMenuScreen(mainId, nullptr, false, -1);
  if (auto* main = dynamic_cast<UIMainMenuScreen*>(menu->GetMenuScreen(mainId, false))) main->OnProfileDashboardClosed();
}

void MenuDashboardSignIn::OnTransOutEnd() {
  if (m_bReturnToMainMenu) {
    m_bReturnToMainMenu = false;
    ReturnToMainMenu();
  }
  UIDashboardScreen::OnTransOutEnd();
}

void MenuDashboardReconnect::OnInit() {
  MenuDashboardSignIn::OnInit();
  m_pContent = dynamic_cast<IUIGroup*>(FindElement("G_Content", true));
  if (m_pContent) m_pContent->Hide();
}

void MenuDashboardReconnect::Show(void* data) {
  MenuDashboardSignIn::Show(data);
  if (!IsProgressDialogShown()) SignInSelectedProfile();
}

void MenuDashboardReconnect::BackToDashboardMain() {
  PopDashboardScreen(DashboardScreenIds::kMain, nullptr);
}

void MenuDashboardReconnect::OnProgressDialogCancel(int typeCode) {
  MenuDashboardSignIn::OnProgressDialogCancel(typeCode);
  if (typeCode != kProgressOnline) BackToDashboardMain();
}

void MenuDashboardReconnect::OnPasswordDialogNo(int dialogId) {
  (void)dialogId;
  HidePasswordDialog(true);
  BackToDashboardMain();
}

void MenuDashboardReconnect::OnSignedIn() { BackToDashboardMain(); }

void MenuDashboardReconnect::OnLoginErrorClosed() { BackToDashboardMain(); }
