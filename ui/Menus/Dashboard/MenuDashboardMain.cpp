/*
 * Runs the dashboard's main page, from its buttons to the polling of online profile data and the
 * sign-out sequence. Show takes an entry mode, refreshes the sign-in flags and starts a request
 * that UpdateData polls until an answer comes or the page is hidden. Buttons lead to other pages,
 * whose arguments live in holders owned by this page. Signing out goes from a yes/no dialog to
 * SignOutProfile, then either straight to FinishSignOut or through a progress dialog that polls
 * first. FinishSignOut opens the sign-in page with the name saved at the start.
 */
#include "ui/Menus/Dashboard/MenuDashboardMain.h"

#include <algorithm>
#include <cstring>

#include "foundation/qrv_string.h"
#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Game/FrontEndModules.h"
#include "games/RoriRUR/Game/Menu/Dialogs/MenuYesNoDialog.h"
#include "games/RoriRUR/Game/Menu/Modules/DashboardModule.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "platform/engine/services/online_service.h"
#include "platform/engine/core/scheduler.h"
#include "platform/engine/services/tools.h"
#include "ui/Menus/Dashboard/MenuDashboardCreateProfile.h"
#include "ui/Widgets/Controls/UIButton.h"
#include "ui/Widgets/UIData.h"

CRTTIGameScript<MenuDashboardMain> MenuDashboardMain::s_RTTI("MenuDashboardMain", MenuDashboardMain::kClassId,
                                                             &NoRTTIFields, &UIDashboardScreen::s_RTTI);
// These two handles identify the scheduled calls: StartUpdateData runs as a one-off restart,
// UpdateData as the repeating poll. StopUpdates has to cancel both.
const CRTTIVoidMethod g_MenuDashboardMainStartUpdateDataMethod(
    &MenuDashboardMain::s_RTTI, "StartUpdateData",
    &ScriptMethod<MenuDashboardMain, &MenuDashboardMain::StartUpdateData>);
const CRTTIVoidMethod g_MenuDashboardMainUpdateDataMethod(&MenuDashboardMain::s_RTTI, "UpdateData",
                                                          &ScriptMethod<MenuDashboardMain, &MenuDashboardMain::UpdateData>);

namespace {

using YesNo = MenuYesNoDialogInfo;

constexpr const char* DashMainShowName = "MenuDashboardMain::Show";

// Gives null when the module is absent or of another type, so callers test the result before using
// it.
DashboardModule* DashMainModule() { return dynamic_cast<DashboardModule*>(g_GameMenuModules.dashboard); }

std::string DashMainNarrow(const std::wstring& text) {
  const qrv::string narrow = ToAnsiString(text.c_str());
  return std::string(narrow.c_str(), narrow.length());
}

}  // namespace

// Defined here because the unique_ptr members need the complete UIDataString and UIDataInt types,
// which the header only forward declares.
MenuDashboardMain::~MenuDashboardMain() = default;

void MenuDashboardMain::OnInit() {
  UIDashboardScreen::OnInit();
  m_pTitle = dynamic_cast<IUIText*>(FindElement("T_Title", true));
  m_pPlayerName = dynamic_cast<IUIText*>(FindElement("T_PlayerName", true));
  m_pEditProfile = dynamic_cast<UIButton*>(FindElement("B_EditProfile", true));
  m_pSignOut = dynamic_cast<UIButton*>(FindElement("B_SignOut", true));
  m_pConnect = dynamic_cast<UIButton*>(FindElement("B_Connect", true));
  m_pOk = dynamic_cast<UIButton*>(FindElement("B_Ok", true));
  m_pMessages = dynamic_cast<UIButton*>(FindElement("B_Messages", true));
  m_pFriends = dynamic_cast<UIButton*>(FindElement("B_Friends", true));
  m_pPlayers = dynamic_cast<UIButton*>(FindElement("B_Players", true));
  // Cleared first so that a second OnInit does not append to the old pointers.
  m_StatNames.clear();
  m_StatValues.clear();
  // Rows are numbered from 1 and the search ends at the first gap. If T_Stat3 is missing there are
  // two names and two values; if only T_Stat3_val is missing there are three names and two values,
  // so the lists can differ by one.
  for (int n = 1; n <= kMaxStatistics; ++n) {
    const std::string name = "T_Stat" + std::to_string(n);
    auto* label = dynamic_cast<IUIText*>(FindElement(name.c_str(), true));
    if (!label) break;
    m_StatNames.push_back(label);
    auto* value = dynamic_cast<IUIText*>(FindElement((name + "_val").c_str(), true));
    if (!value) break;
    m_StatValues.push_back(value);
  }
  for (UIButton* button : {m_pEditProfile, m_pSignOut, m_pConnect, m_pOk, m_pMessages, m_pFriends, m_pPlayers}) {
    if (button) SetControlStateFlag(button, true);
  }
}

// An integer of 0 or 1 becomes the entry mode and any other integer becomes 2. Null data or data
// of another type is logged and leaves the mode from the previous showing, or the initial 2. The
// page still opens in all these cases.
void MenuDashboardMain::Show(void* data) {
  UIDashboardScreen::Show(data);
  if (!data) {
    CrashLog("%s Empty data on Show menu.\n", DashMainShowName);
  } else if (const auto* value = dynamic_cast<UIDataInt*>(static_cast<IUIData*>(data))) {
    if (value->m_Value == 0 || value->m_Value == 1) {
      m_nEntryMode = value->m_Value;
    } else {
      m_nEntryMode = 2;
      CrashLog("%s Unknown data value on Show menu (%d).\n", DashMainShowName, value->m_Value);
    }
  } else {
    CrashLog("%s Unknown data on Show menu.\n", DashMainShowName);
  }
  RefreshDashboard();
  // RefreshDashboard has just scheduled this same method; calling it directly cancels that pending
  // call, so the request starts once and without delay.
  StartUpdateData();
  UpdateButtons();
  DashboardModule* dashboard = DashMainModule();
  const bool returned = dashboard && dashboard->GetTransitionKind() == DashboardModule::kTransitionPop;
  // On returning from a page opened from here the focus stays where it was, unless it rests on
  // sign-out. In other cases it goes to OK, so a stray confirm does not start a sign-out.
  if (m_pOk && (!returned || (m_pSignOut && m_pSignOut->IsFocus()))) m_pOk->SetFocus(true);
}

void MenuDashboardMain::HideScreen(bool immediate) {
  UIDashboardScreen::HideScreen(immediate);
  StopUpdates();
}

// Reads the profile type and sign-in state again, then restarts the data request through the
// scheduler rather than inside the caller's own call.
void MenuDashboardMain::RefreshDashboard() {
  DashboardModule* dashboard = DashMainModule();
  if (!dashboard) return;
  m_bLiveProfile = g_pSettings && g_pSettings->m_LiveProfile != 0;
  m_bOnlineSignedIn = dashboard->IsUserSignedIn();
  UpdateButtons();
  CallMethodIn(&g_MenuDashboardMainStartUpdateDataMethod, 0.0f);
}

void MenuDashboardMain::StartUpdateData() {
  DisableCallMethod(&g_MenuDashboardMainStartUpdateDataMethod);
  UpdatePlayerName();
  DisableCallMethod(&g_MenuDashboardMainUpdateDataMethod);
  // The timer must be set before the UpdateData call below. An answer that is already there makes
  // UpdateData stop the timer, and setting it afterwards would leave it running.
  CallMethodEvery(&g_MenuDashboardMainUpdateDataMethod, kUpdateSeconds, kUpdateSeconds);
  RequestData(true);
  UpdateData();
}

void MenuDashboardMain::StopUpdates() {
  DisableCallMethod(&g_MenuDashboardMainStartUpdateDataMethod);
  DisableCallMethod(&g_MenuDashboardMainUpdateDataMethod);
}

// Answer 0 means keep polling. Answer 2 shows the name again and ends the polling, and other
// non-zero answers just end it. RequestData also returns 0 when the module or the tools are
// missing, so polling then goes on until the page is hidden.
void MenuDashboardMain::UpdateData() {
  const int answer = RequestData(false);
  if (answer == 0) return;
  if (answer == 2) UpdatePlayerName();
  StopUpdates();
}

// With start true this begins a request, and with false it asks after the running one. Both pass
// the same member buffer, which GetProfileDataText reads later.
int MenuDashboardMain::RequestData(bool start) {
  DashboardModule* dashboard = DashMainModule();
  if (!dashboard || !g_pTools) return 0;
  const std::string name = DashMainNarrow(dashboard->GetGamerName());
  return g_pTools->RequestProfileData(name.c_str(), m_ProfileData.data(), kProfileDataBytes, kDataTimeOutMs, start);
}

// The text can take at most 36 - 8 = 28 bytes. The search stops at the buffer's end, so a missing
// terminator does not read past it.
std::string MenuDashboardMain::GetProfileDataText() const {
  const auto* begin = reinterpret_cast<const char*>(m_ProfileData.data()) + kProfileDataNameOffset;
  const auto* end = reinterpret_cast<const char*>(m_ProfileData.data()) + kProfileDataBytes;
  return std::string(begin, std::find(begin, end, '\0'));
}

void MenuDashboardMain::UpdatePlayerName() {
  DashboardModule* dashboard = DashMainModule();
  if (!dashboard) return;
  if (m_pPlayerName) m_pPlayerName->SetTextExplicit(dashboard->GetGamerName().c_str());
  UpdateStatistics();
}

void MenuDashboardMain::UpdateButtons() {
  if (m_pEditProfile) {
    m_pEditProfile->Show();
    // A local profile can always press this, to be upgraded; a live one only while signed in
    // online. For a live profile that is signed out, the button is disabled and keeps the label it
    // had.
    m_pEditProfile->SetEnable(!m_bLiveProfile || m_bOnlineSignedIn);
    if (m_bLiveProfile && m_bOnlineSignedIn) {
      m_pEditProfile->SetText("&DashboardMain_EditProfile&");
    } else if (!m_bLiveProfile) {
      m_pEditProfile->SetText("&MenuProfile_Live_PC&");
    }
  }
  if (m_pConnect) m_pConnect->SetVisible(m_bLiveProfile && !m_bOnlineSignedIn && engine::Online().IsEnabled());
  // Signing out is blocked while a game module is active.
  if (m_pSignOut) m_pSignOut->SetEnable(g_BrimelGameState.activeGameModule == nullptr);
  // Messages and friends live on the online service.
  for (UIButton* button : {m_pMessages, m_pFriends}) {
    if (button) button->SetEnable(m_bLiveProfile && m_bOnlineSignedIn);
  }
}

void MenuDashboardMain::AskSignOut() {
  ShowYesNoDialog(kDlgSignOut, YesNo::kTwoButtons, "&DashboardDlg_SignOut_Title&", "&DashboardDlg_SignOut_Question&");
}

void MenuDashboardMain::OpenReconnect() {
  DashboardModule* dashboard = DashMainModule();
  if (!dashboard) return;
  // The holder is a member because the opened page gets a bare pointer into it and may read it
  // after this method returns. The next page opened with a string replaces it.
  m_pStringHolder = std::make_unique<UIDataString>(DashMainNarrow(dashboard->GetGamerName()).c_str());
  PushDashboardScreen(DashboardScreenIds::kReconnect, static_cast<IUIData*>(m_pStringHolder.get()));
}

void MenuDashboardMain::OpenEditProfile() {
  m_pStringHolder = std::make_unique<UIDataString>(GetProfileDataText().c_str());
  PushDashboardScreen(DashboardScreenIds::kEditProfile, static_cast<IUIData*>(m_pStringHolder.get()));
}

void MenuDashboardMain::OpenUpgrade() {
  // The creation page shows and saves this as the profile's name: the file's
  // ".pro" would become part of the name and of a second file's.
  std::string source = g_pSettings ? g_pSettings->GetProfileFileName() : std::string();
  // "Anna.pro" becomes "Anna" and a bare ".pro" becomes empty. The match is case sensitive, so
  // "Anna.PRO" stays whole.
  if (source.size() >= 4 && source.compare(source.size() - 4, 4, ".pro") == 0) source.resize(source.size() - 4);
  // The name travels in a global because the data pointer already carries the creation mode; it is
  // set before the push so the page finds it on opening.
  g_DashboardUpgradeSourceName = source;
  m_pIntHolder = std::make_unique<UIDataInt>(MenuDashboardCreateProfile::kModeUpgrade);
  PushDashboardScreen(DashboardScreenIds::kCreateProfile, static_cast<IUIData*>(m_pIntHolder.get()));
}

void MenuDashboardMain::OnButtonPressed(UIButton* button, int parameter) {
  (void)parameter;
  if (!button) return;
  // strcmp needs a real string, so a button without a name is compared as an empty one.
  const char* name = button->GetName() ? button->GetName() : "";
  if (button == m_pBackButton || std::strcmp(name, "ID_BACK") == 0) {
    GoBack();
  } else if (button == m_pConnect) {
    OpenReconnect();
  } else if (button == m_pSignOut) {
    AskSignOut();
  } else if (button == m_pOk) {
    CloseDashboard();
  } else if (button == m_pEditProfile) {
    m_bLiveProfile ? OpenEditProfile() : OpenUpgrade();
  } else if (button == m_pMessages) {
    PushDashboardScreen(DashboardScreenIds::kMessages, nullptr);
  } else if (button == m_pFriends) {
    PushDashboardScreen(DashboardScreenIds::kFriends, nullptr);
  } else if (button == m_pPlayers) {
    PushDashboardScreen(DashboardScreenIds::kPlayers, nullptr);
  }
}

// Escape, the back key, the back button and OK all end here, and the flag records that the page
// was left this way.
void MenuDashboardMain::OnBack() {
  m_bBackPressed = true;
  PopDashboardScreen(-1, nullptr);
}

void MenuDashboardMain::OnYesNoDialogYes(int typeCode, MenuYesNoDialog* dialog) {
  UIDashboardScreen::OnYesNoDialogYes(typeCode, dialog);
  if (typeCode == kDlgSignOut) SignOutProfile();
}

void MenuDashboardMain::OnYesNoDialogNo(int typeCode, MenuYesNoDialog* dialog) {
  UIDashboardScreen::OnYesNoDialogNo(typeCode, dialog);
  // Refusing moves the focus off sign-out, so confirming again does not reopen the question.
  if (typeCode == kDlgSignOut && m_pSignOut && m_pSignOut->IsFocus() && m_pOk) m_pOk->SetFocus(true);
}

void MenuDashboardMain::SignOutProfile() {
  // The name is saved before the module signs the profile out, because FinishSignOut hands it to
  // the sign-in page afterwards.
  m_SignedOutName = g_pSettings ? g_pSettings->GetProfileFileName() : std::string();
  if (DashboardModule* dashboard = DashMainModule()) dashboard->SignOutProfile();
  int detail = 0;
  // State 0, or no tools to ask, finishes at once. Otherwise the progress dialog calls PollSignOut
  // about every 0.2 seconds, for at most 20 seconds.
  if (!g_pTools || g_pTools->GetSignInState(0, detail) == 0) {
    FinishSignOut();
    return;
  }
  ShowProgressDialogEx(kProgressSignOut, "&DashboardProgress_SigningOut&", kCheckSeconds, kTimeOutSeconds,
                       kAnimationSeconds, 2.0f);
}

// Only state 14 keeps the dialog waiting; any other state, or missing tools, completes the
// sign-out.
void MenuDashboardMain::PollSignOut() {
  int detail = 0;
  if (g_pTools && g_pTools->GetSignInState(0, detail) == 14) return;
  HideProgressDialog(true);
  FinishSignOut();
}

// Reached directly, from the poll or from the time-out, so it closes the dialog itself whatever
// the route.
void MenuDashboardMain::FinishSignOut() {
  HideProgressDialog(true);
  if (DashboardModule* dashboard = DashMainModule()) dashboard->OnSignedOut();
  m_pStringHolder = std::make_unique<UIDataString>(m_SignedOutName.c_str());
  PushDashboardScreen(DashboardScreenIds::kSignIn, static_cast<IUIData*>(m_pStringHolder.get()));
}

void MenuDashboardMain::OnProgressDialogCheck(int typeCode) {
  if (typeCode == kProgressSignOut) PollSignOut();
}

void MenuDashboardMain::OnProgressDialogTimeOut(int typeCode) {
  HideProgressDialog(true);
  // A time-out still completes the sign-out, so the player lands on the sign-in page rather than
  // back here.
  if (typeCode == kProgressSignOut) FinishSignOut();
}

void MenuDashboardMain::OnProgressDialogCancel(int typeCode) { UIDashboardScreen::OnProgressDialogCancel(typeCode); }
