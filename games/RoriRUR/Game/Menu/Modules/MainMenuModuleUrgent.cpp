// The urgent yes/no dialog: a question the network and the platform need
// answered as soon as possible, whatever the menu shows. It waits (retrying
// every 0.1 s) until the menu is up, pausing a running level into its
// in-game menu first; the answer runs the asker's functors in a fixed order.
// The platform dialogs of the game come through here too.

#include "foundation/Assert.h"
#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Game/GameWithMenu.h"
#include "games/RoriRUR/Game/Menu/Screens/MainMenuScreenLinks.h"
#include "games/RoriRUR/Game/Menu/Dialogs/MenuYesNoDialog.h"
#include "games/RoriRUR/Game/Menu/Modules/MainMenuModule.h"
#include "games/RoriRUR/Game/Menu/Screens/UIMainMenuScreen.h"
#include "games/RoriRUR/Game/Modules/BrimelModule.h"
#include "games/RoriRUR/Game/Modules/BrimelModuleSingle.h"
#include "platform/engine/level/level_module_services.h"
#include "platform/engine/ui/ui_element.h"

namespace {

constexpr float kUrgentDialogAlpha = 0.75f;
constexpr const char* kFrontEndMainClassName = "MenuMain";

// The misuse of the queue is told once a run.
std::atomic<bool> g_urgentQueueMisuseReported{false};

}  // namespace

// Lowers the flag that QueueUrgentYesNoDialog passes with its report, so that a later misuse can
// be told again.
void ResetUrgentDialogReport() { g_urgentQueueMisuseReported = false; }

// Takes ownership of info and holds one question at a time. An earlier record, or a dialog record
// still waiting to be restored, is reported and deleted, and the new functors replace the old
// ones. Nothing is shown here: the first attempt runs at the frame's end.
void MainMenuModule::QueueUrgentYesNoDialog(MenuYesNoDialogInfo* info, const CRTTIVoidFunctor& onShown,
                                            const CRTTIVoidFunctor& onYes, const CRTTIVoidFunctor& onNo) {
  if (m_UrgentDialogInfo || m_YesNoDialogInfoToRestore) {
    assertion::ReportFailure(g_urgentQueueMisuseReported, __LINE__, __FILE__, kUrgentAssertion);
    m_UrgentDialogInfo.reset();
    m_YesNoDialogInfoToRestore.reset();
  }
  m_UrgentDialogInfo.reset(info);
  m_OnUrgentShown = onShown;
  m_OnUrgentYes = onYes;
  m_OnUrgentNo = onNo;
  // This flag, not the record, says that the question still has to be shown. It stays up through
  // every retry and falls when a screen accepts the question or when the question is released.
  m_bUrgentDialogPending = true;
  m_bUrgentPauseRequested = false;
  ScheduleOnFrameEnd(g_MainMenuModuleTryToShowUrgentYesNoDialogMethod);
}

// Two gates stand before the dialog: this module must be active, and its current screen must
// accept urgent dialogs. Failing either one books the next attempt and leaves the question
// pending.
void MainMenuModule::TryToShowUrgentYesNoDialog() {
  // Drops a timed retry still waiting, so that an attempt made at the frame's end does not leave a
  // second chain of retries running beside its own.
  DisableCallMethod(&g_MainMenuModuleTryToShowUrgentYesNoDialogMethod);
  // A question shown already, by a screen that put it first, is not shown
  // a second time by the call its queueing left at the frame's end.
  if (!m_bUrgentDialogPending) return;
  auto* level = dynamic_cast<BrimelModule*>(g_BrimelGameState.activeGameModule);
  auto* single = dynamic_cast<BrimelModuleSingle*>(level);
  const bool pausable = !single || single->CanShowInGameMenu();
  if (!IsModuleActive()) {
    // A BrimelModuleSingle gets the request on each retry for as long as it allows the in-game
    // menu. Any other level gets it once, and the flag holds further requests back until it is
    // cleared.
    if (!(m_bUrgentPauseRequested && !single) && level && pausable) {
      level->ClearMenuRequest();
      m_bUrgentPauseRequested = true;
    }
    CallMethodIn(&g_MainMenuModuleTryToShowUrgentYesNoDialogMethod, kUrgentRetrySeconds);
    return;
  }
  UIMainMenuScreen* screen = CurrentMainMenuScreen(true);
  if (!screen || !screen->AcceptsUrgentDialogs()) {
    CallMethodIn(&g_MainMenuModuleTryToShowUrgentYesNoDialogMethod, kUrgentRetrySeconds);
    // The menu is up but its screen refuses. Clearing the flag lets a level be asked again should
    // the menu close before the question is shown.
    m_bUrgentPauseRequested = false;
    if (screen && screen->WantsRoomForUrgentDialog()) screen->MakeRoomForUrgentDialog();
    return;
  }
  // Falls before the dialog goes up: from here on CloseDialog looks for a shown dialog instead of
  // cancelling a waiting one.
  m_bUrgentDialogPending = false;
  if (!m_UrgentDialogInfo) return;
  // The qualified name calls UIMenuScreen's own version, passing by any override in the screen's
  // class.
  if (screen->IsProgressDialogShown()) screen->UIMenuScreen::HideProgressDialog(true);
  MenuYesNoDialog* dialog = screen->ShowYesNoDialogFromInfo(m_UrgentDialogInfo.get(), false);
  // The background gets the urgent alpha only when the screen reports -1 or less. A screen that
  // reports 0 or 0.5, for example, keeps the background it has.
  if (dialog && screen->GetDialogAlpha() <= -1.0f && dialog->GetBackground()) {
    dialog->GetBackground()->SetAlpha(kUrgentDialogAlpha);
  }
  if (!screen->ShowsMouseCursor()) ShowCursor();
  // The test for a non-negative id keeps two negative ids from counting as a match.
  if (dialog && m_nCurrentScreen >= 0 && m_nCurrentScreen == g_MainMenuScreenIds.missionEnd) {
    dialog->EnableAllInputRequests();
  }
  if (m_OnUrgentShown.IsValid() && g_pGame) g_pGame->CallOnFrameEnd(m_OnUrgentShown);
}

// Answers of other dialogs arrive here too, so the type code must match the urgent record before
// anything is booked. The booked order is cursor, asker, release: the release deletes the record
// and blanks the functors, so it comes last.
void MainMenuModule::OnYesNoDialogYes(int typeCode, MenuYesNoDialog* dialog) {
  MenuModule::OnYesNoDialogYes(typeCode, dialog);
  if (!m_UrgentDialogInfo || m_UrgentDialogInfo->m_nType != typeCode || !g_pGame) return;
  // The asker hears "yes" while the dialog's record still stands.
  ScheduleOnFrameEnd(g_MainMenuModuleOnDelayedYesNoUrgentYesNoDialogMethod);
  if (m_OnUrgentYes.IsValid()) g_pGame->CallOnFrameEnd(m_OnUrgentYes);
  ScheduleOnFrameEnd(g_MainMenuModuleOnReleaseUrgentYesNoDialogMethod);
}

// Unlike "yes", the asker runs after the release. A question it queues then finds no old record,
// so it is not reported as misuse and is not wiped by the release of this one.
void MainMenuModule::OnYesNoDialogNo(int typeCode, MenuYesNoDialog* dialog) {
  MenuModule::OnYesNoDialogNo(typeCode, dialog);
  if (!m_UrgentDialogInfo || m_UrgentDialogInfo->m_nType != typeCode || !g_pGame) return;
  // "No" comes once the dialog is released: the asker may queue another.
  const CRTTIVoidFunctor onNo = m_OnUrgentNo;
  ScheduleOnFrameEnd(g_MainMenuModuleOnDelayedYesNoUrgentYesNoDialogMethod);
  ScheduleOnFrameEnd(g_MainMenuModuleOnReleaseUrgentYesNoDialogMethod);
  if (onNo.IsValid()) g_pGame->CallOnFrameEnd(onNo);
}

// Takes back the cursor that showing the question brought up, unless the current screen shows one
// itself. The id stays negative where no cursor screen was registered.
void MainMenuModule::OnDelayedYesNoUrgentYesNoDialog() {
  UIMainMenuScreen* screen = CurrentMainMenuScreen(false);
  if ((!screen || !screen->ShowsMouseCursor()) && g_MenuModuleScreenIds.cursor >= 0) {
    HideUIScreen(g_MenuModuleScreenIds.cursor);
  }
}

void MainMenuModule::DeleteShownUrgentDialogInfo() { m_YesNoDialogInfoToRestore.reset(); }

// Ends the question and then shows the dialog that was set aside for it on that dialog's owner. A
// record without an owner is deleted unshown.
void MainMenuModule::OnReleaseUrgentYesNoDialog() {
  m_UrgentDialogInfo.reset();
  m_OnUrgentYes = CRTTIVoidFunctor();
  m_OnUrgentNo = CRTTIVoidFunctor();
  if (m_YesNoDialogInfoToRestore) {
    if (UIMenuScreen* owner = m_YesNoDialogInfoToRestore->m_pOwner) {
      owner->ShowYesNoDialogFromInfo(m_YesNoDialogInfoToRestore.get(), false);
    }
    m_YesNoDialogInfoToRestore.reset();
  }
  m_bUrgentPauseRequested = false;
  m_bUrgentDialogPending = false;
}

void MainMenuModule::CancelUrgentYesNoDialog() {
  DisableCallMethod(&g_MainMenuModuleTryToShowUrgentYesNoDialogMethod);
  // Must come before the release, which would otherwise put the set-aside dialog back on the
  // screen. Neither answer functor is run by a cancel.
  DeleteShownUrgentDialogInfo();
  OnReleaseUrgentYesNoDialog();
  // The front end's main menu forgets a join it was to make on its next showing.
  CRTTI* mainClass = engine::rtti::FindClassByName(kFrontEndMainClassName);
  IUIScreen* main = GetUIScreen(g_MainMenuScreenIds._UI_MAIN, true);
  auto* object = dynamic_cast<IGSObject*>(main);
  if (mainClass && object && object->GetRTTI()->FromClass(mainClass)) {
    if (auto* join = dynamic_cast<IMenuMainJoinOnInvite*>(object)) join->SetJoinOnInviteOnNextShow(false);
  }
}

// ---- the game's platform dialogs -------------------------------------------------------------

IGSObject* MainMenuModule::GetCurrentMenuScreen() const { return CurrentMainMenuScreen(false); }

IGSObject* MainMenuModule::GetMainMenuScreen() const {
  return GetMenuScreenOfClass(g_MainMenuScreenIds._UI_MAIN, false);
}

bool MainMenuModule::IsMessageWindowVisible() const { return IsYesNoDialogVisible(); }

void MainMenuModule::CloseMessageWindow() { CloseAllDialogs(); }

// A question still waiting counts as modal although nothing is on the screen yet, so this can be
// true while IsMessageWindowVisible is false.
bool MainMenuModule::HasModalWindow() const {
  if (m_bUrgentDialogPending) return true;
  UIMainMenuScreen* screen = CurrentMainMenuScreen(false);
  return screen && screen->HasModalDialog();
}

bool MainMenuModule::IsProgressWindowVisible() const {
  MenuYesNoDialog* progress = GetProgressDialog();
  return progress && progress->IsVisible();
}

void MainMenuModule::Refresh() { engine::Refresh(); }

// The queue takes over the new record. True means that the question was queued, not that it is
// visible. A missing owner or method gives a blank functor, the same value the release resets to.
bool MainMenuModule::ShowYesNoDialog(int type, const std::wstring& title, const std::wstring& text, IGSObject* owner,
                                     const CRTTIVoidMethod* shown, const CRTTIVoidMethod* yes,
                                     const CRTTIVoidMethod* no) {
  auto* info = new MenuYesNoDialogInfo();
  info->m_nType = type;
  info->m_nButtons = MenuYesNoDialogInfo::kTwoButtons;
  info->m_Title = title;
  info->m_Question = text;
  auto functor = [owner](const CRTTIVoidMethod* method) {
    return owner && method ? CRTTIVoidFunctor(owner, method) : CRTTIVoidFunctor();
  };
  QueueUrgentYesNoDialog(info, functor(shown), functor(yes), functor(no));
  return true;
}

// A waiting question is cancelled outright. A shown one is searched for by its type among the
// shared dialogs and closed through the screen that owns it.
void MainMenuModule::CloseDialog() {
  if (m_bUrgentDialogPending) {
    CancelUrgentYesNoDialog();
    return;
  }
  if (!m_UrgentDialogInfo) return;
  const int type = m_UrgentDialogInfo->m_nType;
  for (int entry = 0; entry < MenuModuleScreenIds::kDialogEntries; ++entry) {
    MenuYesNoDialog* dialog = GetYesNoDialog(entry);
    if (dialog && dialog->IsVisible() && dialog->m_nType == type && dialog->m_pOwner) {
      dialog->m_pOwner->CloseYesNoDialog(dialog, true);
    }
  }
}

void MainMenuModule::ClearDialogState() {
  DeleteShownUrgentDialogInfo();
  ClearUrgentPauseRequest();
}

// Brings the next attempt forward to the frame's end; that attempt drops the timed retry itself. A
// question already shown is left alone.
void MainMenuModule::ShowPendingDialogAgain() {
  if (m_bUrgentDialogPending) ScheduleOnFrameEnd(g_MainMenuModuleTryToShowUrgentYesNoDialogMethod);
}

// ---- the main menu's sign-in notices ---------------------------------------------------------

IMenuMainScreen* MainMenuModule::GetMenuMainScreen() const {
  return dynamic_cast<IMenuMainScreen*>(GetMenuScreenOfClass(g_MainMenuScreenIds._UI_MAIN, false));
}

// When the main menu's screen cannot be had as an IMenuMainScreen, the notice is dropped, not kept
// for later.
void MainMenuModule::RefreshProfile() {
  if (IMenuMainScreen* main = GetMenuMainScreen()) main->OnUserChanged();
}

void MainMenuModule::OnSystemUIClosed() {
  if (IMenuMainScreen* main = GetMenuMainScreen()) main->OnSystemUIClosed();
}
