/*
 * Keeps the online menu in step with the platform while it shows. Show runs each bound invitation
 * button's update once and then repeats it by timed call; HideScreen stops those calls. Progress
 * messages wait in a shared list and come up one dialog at a time, the yes to one bringing the
 * next. The upgrade manager is made by class name on demand, so its users must expect null.
 */
#include "ui/Menus/Multiplayer/MenuMpl.h"

#include <memory>

#include "games/GameEngine/ClassRegistration.h"
#include "games/GameEngine/EngineServices.h"
#include "games/GameEngine/GameClassLookup.h"
#include "games/GameEngine/LocalisedText.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Levels/RunningLevel.h"
#include "games/RoriRUR/Game/Menu/Dialogs/MenuYesNoDialog.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/services/platform_events.h"
#include "ui/Menus/MenuMain.h"
#include "ui/Widgets/Controls/UIButton.h"

CRTTIGameScript<MenuMpl> MenuMpl::s_RTTI("MenuMpl", MenuMpl::kClassId, &NoRTTIFields, &UIMainMenuScreen::s_RTTI);
const CRTTIVoidMethod g_MenuMplUpdateSendInvitesButtonMethod(
    &MenuMpl::s_RTTI, "UpdateSendInvitesButton", &ScriptMethod<MenuMpl, &MenuMpl::UpdateSendInvitesButton>);
const CRTTIVoidMethod g_MenuMplUpdateReceiveInvitesButtonMethod(
    &MenuMpl::s_RTTI, "UpdateReceiveInvitesButton", &ScriptMethod<MenuMpl, &MenuMpl::UpdateReceiveInvitesButton>);
const CRTTIVoidMethod g_MenuMplCheckNewProgressInfoMethod(
    &MenuMpl::s_RTTI, "CheckNewProgressInfo", &ScriptMethod<MenuMpl, &MenuMpl::CheckNewProgressInfo>);

IMultiplayerUpgradeManager* GetUpgradeManager() {
  // Kept for the life of the process once made.
  static IMultiplayerUpgradeManager* manager = nullptr;
  // Tested before the kept instance, so a manager made earlier is withheld as well while a level
  // runs outside a net game. With no level running, neither the game nor the network check is
  // asked.
  if (IsLevelRunning() && (!(g_pGame && g_pGame->IsNetGame()) || engine::Platform().IsNetworkCheckFailing())) return nullptr;
  if (manager) return manager;
  CRTTI* record = FindGameClass(IMultiplayerUpgradeManager::kClassName);
  CRTTIObject* made = record ? record->CreateInstance() : nullptr;
  manager = dynamic_cast<IMultiplayerUpgradeManager*>(made);
  // An object of another class is deleted here because nothing else holds it. The manager stays
  // null after a failure, so the next call tries again.
  if (!manager) delete made;
  return manager;
}

void MenuMpl::OnInit() {
  UIMainMenuScreen::OnInit();
  // A layout without the element, or with one of another type, leaves the pointer null; the later
  // uses test for that.
  m_pSendInvitesButton = dynamic_cast<UIButton*>(FindElement("B_SendInvites", true));
  m_pUpgradesButton = dynamic_cast<UIButton*>(FindElement("ID_UNLOCK_CHARACTERS", true));
}

void MenuMpl::Show(void* data) {
  UIMainMenuScreen::Show(data);
  engine::Platform().NotifyOnlineMenu();
  if (auto* game = dynamic_cast<BrimelGame*>(g_pGame)) {
    game->SetOnlineMultiplayerMenus(true);
    game->RefreshCachedSignInState();
  }
  if (m_pSendInvitesButton) {
    // The direct call sets the visibility before Show returns, whenever the timed call first runs.
    UpdateSendInvitesButton();
    CallMethodEvery(&g_MenuMplUpdateSendInvitesButtonMethod, kInviteButtonsPeriod, 0.0f);
  }
  if (m_pReceiveInvitesButton) {
    UpdateReceiveInvitesButton();
    CallMethodEvery(&g_MenuMplUpdateReceiveInvitesButtonMethod, kInviteButtonsPeriod, 0.0f);
  }
  RefreshUpgradesButton();
  UpdateNavigationHints();
}

void MenuMpl::HideScreen(bool immediate) {
  UIMainMenuScreen::HideScreen(immediate);
  // A timed call left running would go on changing buttons, or open a news dialog, for a menu that
  // is no longer shown.
  DisableCallMethod(&g_MenuMplCheckNewProgressInfoMethod);
  DisableCallMethod(&g_MenuMplUpdateSendInvitesButtonMethod);
  DisableCallMethod(&g_MenuMplUpdateReceiveInvitesButtonMethod);
}

void MenuMpl::UpdateSendInvitesButton() {
  if (!m_pSendInvitesButton) return;
  const bool wanted = engine::Platform().CanSendInvites();
  // This runs about ten times a second, so the visibility is set just when it differs from what
  // the platform wants.
  if (wanted != m_pSendInvitesButton->IsVisible()) SetControlVisible(m_pSendInvitesButton, wanted);
}

void MenuMpl::UpdateReceiveInvitesButton() {
  if (!m_pReceiveInvitesButton) return;
  // A fixed count wins over the platform: 0 keeps the button hidden and 3 shows it without a
  // query.
  const int count = m_nReceivedInvites != -1 ? m_nReceivedInvites : engine::Platform().GetReceivedInviteCount();
  const bool wanted = count > 0;
  if (wanted != m_pReceiveInvitesButton->IsVisible()) SetControlVisible(m_pReceiveInvitesButton, wanted);
}

void MenuMpl::OnButtonPressed(UIButton* button, int parameter) {
  if (button && button == m_pReceiveInvitesButton) {
    ShowReceivedInvites();
  } else if (button && button == m_pSendInvitesButton) {
    SendInvites();
  } else {
    UIMainMenuScreen::OnButtonPressed(button, parameter);
  }
}

void MenuMpl::SendInvites() { engine::Platform().ShowSendInvites(L"", L"", kSendInvitesKind); }
void MenuMpl::ShowReceivedInvites() { engine::Platform().ShowReceivedInvites(); }

void MenuMpl::RefreshUpgradesButton() {
  if (IMultiplayerUpgradeManager* manager = GetUpgradeManager()) manager->UpdateUnlockedUpgrades(false);
  if (!m_pUpgradesButton) return;
  if (g_pSettings && g_pSettings->m_NewUpgrades != 0) {
    m_pUpgradesButton->Select();
  } else {
    m_pUpgradesButton->Deselect();
  }
}

void MenuMpl::CheckNewProgressInfo() {
  std::vector<std::wstring>& messages = WaitingProgressMessages();
  // With another modal dialog open the messages stay in the list for a later call.
  if (HasModalDialog() || messages.empty()) return;
  // When progress cannot be saved the whole waiting list is dropped, not just its first message.
  if (!CanSaveProgress(0)) {
    messages.clear();
    return;
  }
  // Copied before the erase, which would leave a reference to the first element dangling.
  const std::wstring message = messages.front();
  messages.erase(messages.begin());
  ShowYesNoDialogExplicit(kDlgProgressNews, MenuYesNoDialogInfo::kOneButton, L"", message, L"", L"", "", L"", false);
  if (g_pSettings) {
    g_pSettings->MarkDirty();
    g_pSettings->MergeInstalledContent();
  }
}

void MenuMpl::OnYesNoDialogYes(int typeCode, MenuYesNoDialog* dialog) {
  UIMainMenuScreen::OnYesNoDialogYes(typeCode, dialog);
  // The news comes one message after another.
  if (typeCode == kDlgProgressNews) CheckNewProgressInfo();
}
