/*
 * Turns control messages into virtual handler calls and runs the dialogs a menu screen borrows
 * from its module. Yes/no dialogs are tracked by object id in a list, while the progress, password
 * and server-information dialogs each have one pointer. Showing follows one path: acquire or claim
 * the dialog, set it up, show it, then dress it if required. Hiding gives up ownership again
 * through Release, which the next Claim depends on. Closing a dialog leaves the navigation hint to
 * be refreshed at the end of the frame, while most show calls refresh it at once.
 */
#include "games/RoriRUR/Game/Menu/Screens/UIMenuScreen.h"

#include <algorithm>

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Menu/Dialogs/MenuDialogLinks.h"
#include "games/RoriRUR/Game/Menu/Dialogs/MenuYesNoDialog.h"
#include "games/RoriRUR/Game/Menu/Modules/MenuModule.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/level/level.h"
#include "platform/engine/services/tools.h"
#include "ui/Widgets/Lists/UIListBox.h"
#include "ui/Widgets/Controls/UIButton.h"
#include "ui/Widgets/Controls/UIOptionSlider.h"
#include "ui/Widgets/Controls/UIOptionTextSelect.h"

CRTTIGameScript<UIMenuScreen> UIMenuScreen::s_RTTI("UIMenuScreen", UIMenuScreen::kClassId, &NoRTTIFields,
                                                   &UIScreen::s_RTTI);
// Binds the method to a callable record, which QueueNaviHintUpdate hands to the game for a
// deferred call. The call goes through the virtual method, so a derived screen's override runs.
const CRTTIVoidMethod g_UIMenuScreenUpdateEnableXNaviHintMethod(
    &UIMenuScreen::s_RTTI, "UpdateEnableXNaviHint", &ScriptMethod<UIMenuScreen, &UIMenuScreen::UpdateEnableXNaviHint>);

namespace {

constexpr const char* kPasswordLabel = "&DashboardCreateProfile_Password&";

// Classes of widget families built later; looked up once, by name.
bool IsOfClass(const IUIElement* element, const char* name) {
  // A null element skips the lookup and gives false, as does a class name that is not registered.
  CRTTI* record = element ? engine::rtti::FindClassByName(name) : nullptr;
  return record && element->GetRTTI()->FromClass(record);
}

// Null and empty keys give an empty text, which the dialog setup receives as it is. Without the
// tools service the key itself is widened and shown untranslated.
std::wstring MenuScreenText(const char* key) {
  if (!key || !*key) return std::wstring();
  return g_pTools ? std::wstring(g_pTools->TranslateText(key).c_str()) : engine::texts::WidenUtf8(key);
}

}  // namespace

UIMenuScreen::~UIMenuScreen() {
  // Infos still waiting here were never shown, and this screen owns them.
  for (MenuYesNoDialogInfo* info : m_aPendingDialogs) delete info;
}

// Resolves the stored ids afresh on each call and returns a separate vector. Callers can therefore
// close dialogs while walking the result, although closing erases from m_aYesNoDialogs. An id
// whose object is gone, or is no longer a yes/no dialog, is skipped but stays in the list.
std::vector<MenuYesNoDialog*> UIMenuScreen::GetYesNoDialogs() const {
  std::vector<MenuYesNoDialog*> open;
  for (int id : m_aYesNoDialogs) {
    if (auto* dialog = dynamic_cast<MenuYesNoDialog*>(engine::ObjectManager().FindObjectByID(id))) open.push_back(dialog);
  }
  return open;
}

MenuModule* UIMenuScreen::GetMenuModule() const { return dynamic_cast<MenuModule*>(GetLevel()); }

// Puts the hint refresh off until the frame ends, so it sees the state after all closing and
// reopening of that frame. Without a game object nothing is queued.
void UIMenuScreen::QueueNaviHintUpdate() {
  if (g_pGame) g_pGame->CallOnFrameEnd(CRTTIVoidFunctor(this, &g_UIMenuScreenUpdateEnableXNaviHintMethod));
}

// ---- showing, messages and destruction ----------------------------------------------------

void UIMenuScreen::Show(void* data) {
  UIScreen::Show(data);
  // The module call comes before the pending list is taken, so an info it adds to this screen is
  // still shown in this pass.
  if (MenuModule* module = GetMenuModule()) module->ReleaseDialogsOfHiddenScreens();
  std::vector<MenuYesNoDialogInfo*> pending;
  // Swapping empties the member first. An info added while the dialogs are being shown lands in
  // the fresh list and cannot disturb this loop.
  pending.swap(m_aPendingDialogs);
  for (MenuYesNoDialogInfo* info : pending) {
    ShowYesNoDialogFromInfo(info, false);
    delete info;
  }
}

// Returns true when the message is consumed. The sender is looked up by id and must have the
// control type that fits the message. If it has not, the case breaks and the base screen gets its
// turn.
bool UIMenuScreen::ProcessMessage(const EUIMessage::SUIMessage* message) {
  if (!message) return false;
  // A screen that is not visible swallows the message: true stops it here without any handler
  // being called.
  if (!CanProcessMessage()) return true;
  IUIElement* sender = GetElementByObjectId(message->senderId);
  switch (message->type) {
    case kMsgPressed:
      // During a transition a press is not turned into a handler call and goes to the base class
      // instead.
      if (auto* button = dynamic_cast<UIButton*>(sender); button && !IsInTransition()) {
        OnButtonPressed(button, message->value);
        return true;
      }
      break;
    case kMsgPressedAgain:
      // With m_bIgnoreDoublePress set, the second press takes the base class path.
      if (auto* button = dynamic_cast<UIButton*>(sender); button && !m_bIgnoreDoublePress) {
        OnButtonDoublePressed(button, message->value);
        return true;
      }
      break;
    case kMsgListSelection:
      if (dynamic_cast<IListBox*>(sender)) {
        OnListBoxSelectionChanged(sender);
        return true;
      }
      break;
    case kMsgSliderChanged:
      if (auto* slider = dynamic_cast<UIOptionSlider*>(sender)) {
        OnSliderChanged(slider);
        return true;
      }
      break;
    case kMsgOptionChanged:
      if (auto* option = dynamic_cast<UIOptionTextSelect*>(sender)) {
        OnOptionChanged(option);
        return true;
      }
      break;
    case kMsgEditBoxClosed:
      // Moves the focus on from the closed edit box. A value of 4 (kEditBoxBackward) picks
      // connection 0, and other values pick connection 1. The message counts as consumed even when
      // the sender is no edit box.
      if (auto* box = dynamic_cast<IUIElementControl*>(sender); box && IsOfClass(box, "UIEditBox")) {
        FocusControl(box->GetNavigationConnection(message->value == kEditBoxBackward ? 0 : 1), true);
      }
      return true;
    default: break;
  }
  return UIScreen::ProcessMessage(message);
}

// Settles the open dialogs before the base class tears the screen down. While the module keeps
// running they move to its fallback screen, or close at once if there is none or it is this very
// screen.
void UIMenuScreen::OnDestroy() {
  MenuModule* module = GetMenuModule();
  // A level that goes takes every screen with it: nothing to hand over.
  if (module && !module->IsShuttingDown() && !GetYesNoDialogs().empty()) {
    auto* fallback = dynamic_cast<UIMenuScreen*>(module->GetUIScreen(module->GetDialogFallbackScreenId(), true));
    if (fallback && fallback != this) {
      TransferDialogsTo(fallback);
    } else {
      CloseAllYesNoDialogs(true);
    }
  }
  // No dialog keeps pointing at a screen that is gone.
  for (MenuYesNoDialog* dialog : GetYesNoDialogs()) Release(dialog);
  m_aYesNoDialogs.clear();
  UIScreen::OnDestroy();
}

// ---- yes/no dialogs ---------------------------------------------------------------------------

void UIMenuScreen::RegisterDialog(MenuYesNoDialog* dialog) {
  if (dialog) m_aYesNoDialogs.push_back(dialog->GetID());
}

// Applies the screen's look to a dialog. An alpha of -1, which GetDialogAlpha returns by default,
// leaves the background untouched, while 0.5 would be set on it. The special background is only
// switched on here, not off.
void UIMenuScreen::DressDialog(MenuYesNoDialog* dialog) const {
  if (!dialog) return;
  const float alpha = GetDialogAlpha();
  if (alpha > -1.0f && dialog->GetBackground()) dialog->GetBackground()->SetAlpha(alpha);
  if (UseDialogSpecialBackground() && dialog->GetSpecialBackground()) dialog->GetSpecialBackground()->SetVisible(true);
}

MenuYesNoDialog* UIMenuScreen::ShowYesNoDialog(int typeCode, int buttons, const char* title, const char* question,
                                               const char* yesText, const char* noText, const char* focusButton,
                                               const char* cancelText, bool award) {
  // All texts are translated here, but focusButton is passed through unchanged because it names an
  // element and is not shown to the user.
  return ShowYesNoDialogExplicit(typeCode, buttons, MenuScreenText(title), MenuScreenText(question), MenuScreenText(yesText),
                                 MenuScreenText(noText), focusButton, MenuScreenText(cancelText), award);
}

// The common end of the yes/no show calls. The result is null when there is no module or it hands
// out no dialog, so callers must check it. The hint is refreshed in either case.
MenuYesNoDialog* UIMenuScreen::ShowYesNoDialogExplicit(int typeCode, int buttons, const std::wstring& title,
                                                       const std::wstring& question, const std::wstring& yesText,
                                                       const std::wstring& noText, const char* focusButton,
                                                       const std::wstring& cancelText, bool award) {
  MenuModule* module = GetMenuModule();
  MenuYesNoDialog* dialog = module ? module->AcquireYesNoDialog(this, award) : nullptr;
  if (dialog) {
    // The id is listed before the dialog is shown, so code reached from Show already finds it in
    // GetYesNoDialogs and can close it through this screen.
    RegisterDialog(dialog);
    dialog->SetupExplicit(typeCode, buttons, title, question, yesText, noText, cancelText);
    dialog->Show(nullptr);
    std::string focus = focusButton ? focusButton : "";
    // Without a named button the focus depends on the button count: OK for one, No for two or
    // three. Other layouts get no default focus.
    if (focus.empty()) {
      if (buttons == MenuYesNoDialogInfo::kOneButton) focus = MenuYesNoDialog::kButtonOk;
      if (buttons == MenuYesNoDialogInfo::kTwoButtons || buttons == MenuYesNoDialogInfo::kThreeButtons) {
        focus = MenuYesNoDialog::kButtonNo;
      }
    }
    if (!focus.empty()) {
      // A name that matches no button in the dialog leaves the focus as it was.
      if (auto* button = dynamic_cast<UIButton*>(dialog->FindElement(focus.c_str(), true))) button->SetFocus(true, 0);
    }
    DressDialog(dialog);
  }
  UpdateEnableXNaviHint();
  return dialog;
}

MenuYesNoDialog* UIMenuScreen::ShowYesNoDialogWithPriority(int typeCode, int buttons, int priority, const char* title,
                                                           const char* question, const char* yesText,
                                                           const char* noText, const char* focusButton,
                                                           const char* cancelText, bool award) {
  MenuYesNoDialog* dialog =
      ShowYesNoDialog(typeCode, buttons, title, question, yesText, noText, focusButton, cancelText, award);
  if (!dialog) return nullptr;
  // The dialog is already on screen when it receives its priority, so the module has to be asked
  // to sort the dialogs again.
  dialog->m_nPriority = priority;
  if (MenuModule* module = GetMenuModule()) module->RequestYesNoDialogReorder();
  return dialog;
}

MenuYesNoDialog* UIMenuScreen::ShowYesNoDialogFromInfo(const MenuYesNoDialogInfo* info, bool award) {
  if (!info) return nullptr;
  // The empty focus name selects the default button for the layout. The info is only read here and
  // stays with the caller, and Show deletes it afterwards.
  return ShowYesNoDialogExplicit(info->m_nType, info->m_nButtons, info->m_Title, info->m_Question, info->m_YesText,
                                 info->m_NoText, "", std::wstring(), award);
}

// Takes over ownership: the info is deleted after Show has used it, or by the destructor.
void UIMenuScreen::AddPendingDialog(MenuYesNoDialogInfo* info) {
  if (info) m_aPendingDialogs.push_back(info);
}

void UIMenuScreen::OnYesNoDialogYes(int typeCode, MenuYesNoDialog* dialog) {
  // Closing comes first, so when the module handles the answer the dialog is off this screen's
  // list and no longer owned by it. A handler may then open the next dialog. The No and Cancel
  // answers keep the same order.
  CloseYesNoDialog(dialog, false);
  if (MenuModule* module = GetMenuModule()) module->OnYesNoDialogYes(typeCode, dialog);
}

void UIMenuScreen::OnYesNoDialogNo(int typeCode, MenuYesNoDialog* dialog) {
  CloseYesNoDialog(dialog, false);
  if (MenuModule* module = GetMenuModule()) module->OnYesNoDialogNo(typeCode, dialog);
}

void UIMenuScreen::OnYesNoDialogCancel(int typeCode, MenuYesNoDialog* dialog) {
  CloseYesNoDialog(dialog, false);
  if (MenuModule* module = GetMenuModule()) module->OnYesNoDialogCancel(typeCode, dialog);
}

// Hands the open dialogs to another screen. Those set to close with their owner are hidden at
// once, and so are all of them when the target is null or this screen itself.
void UIMenuScreen::TransferDialogsTo(UIMenuScreen* screen) {
  // The snapshot is taken before the list is cleared. A dialog that has another owner is skipped
  // below and simply drops off this list.
  const std::vector<MenuYesNoDialog*> dialogs = GetYesNoDialogs();
  m_aYesNoDialogs.clear();
  MenuModule* module = GetMenuModule();
  for (MenuYesNoDialog* dialog : dialogs) {
    if (dialog->m_pOwner != this) continue;
    if (dialog->m_nShowMode == MenuYesNoDialogInfo::kCloseWithOwner || screen == this || !screen) {
      dialog->HideScreen(true);
      if (module) dialog->m_pOwner = nullptr;
      continue;
    }
    screen->RegisterDialog(dialog);
    // The old owner id must be saved before the new one overwrites it. With owner 7 and target 9,
    // the dialog ends with previous owner 7 and owner 9.
    dialog->m_nPreviousOwnerId = dialog->m_nOwnerId;
    dialog->m_pOwner = screen;
    dialog->m_nOwnerId = screen->GetScreenId();
  }
}

// A dialog that is not in this screen's list is ignored, so closing the same one twice does
// nothing the second time.
void UIMenuScreen::CloseYesNoDialog(MenuYesNoDialog* dialog, bool immediate) {
  if (!dialog) return;
  const auto found = std::find(m_aYesNoDialogs.begin(), m_aYesNoDialogs.end(), dialog->GetID());
  if (found == m_aYesNoDialogs.end()) return;
  // The entry goes before HideScreen runs, so a nested close of the same dialog returns early.
  m_aYesNoDialogs.erase(found);
  dialog->HideScreen(immediate);
  Release(dialog);
  QueueNaviHintUpdate();
}

void UIMenuScreen::CloseYesNoDialogsOfType(int typeCode, bool immediate) {
  for (MenuYesNoDialog* dialog : GetYesNoDialogs()) {
    if (dialog->m_nType == typeCode) CloseYesNoDialog(dialog, immediate);
  }
  // Queued here as well, so the hint is refreshed even when no dialog had this type.
  QueueNaviHintUpdate();
}

void UIMenuScreen::CloseAllYesNoDialogs(bool immediate) {
  for (MenuYesNoDialog* dialog : GetYesNoDialogs()) CloseYesNoDialog(dialog, immediate);
  QueueNaviHintUpdate();
}

// ---- the module's other dialogs --------------------------------------------------------------

MenuYesNoDialog* UIMenuScreen::Claim(MenuYesNoDialog* dialog) {
  if (!dialog || dialog->m_pOwner) return nullptr;
  dialog->m_pOwner = this;
  dialog->m_nOwnerId = GetScreenId();
  return dialog;
}

// Clears the owner only while it is still this screen, so a dialog that has passed to another one
// keeps its new owner.
void UIMenuScreen::Release(MenuYesNoDialog* dialog) {
  if (dialog && dialog->m_pOwner == this) dialog->m_pOwner = nullptr;
}

// Switches this screen's mouse and keyboard handling together. The pad follows only when joy is
// set: opening a dialog leaves it alone, and hiding one switches all three on.
void UIMenuScreen::SetOwnInput(bool on, bool joy) {
  ProcessMouse(on, false);
  ProcessKb(on, false);
  if (joy) ProcessJoy(on, false);
}

// Restarts the progress dialog with new timing. The result is null when the module has none or
// another owner holds it, and this screen then keeps its own input.
MenuYesNoDialog* UIMenuScreen::ShowProgressDialogEx(int typeCode, const char* textKey, float checkPeriod,
                                                    float timeOut, float updatePeriod, float checkDelay) {
  // Must run before Claim, because a dialog still owned from an earlier call would be refused.
  HideProgressDialog(false);
  MenuModule* module = GetMenuModule();
  m_pProgressDialog = module ? Claim(module->GetProgressDialog()) : nullptr;
  if (m_pProgressDialog) {
    if (auto* progress = dynamic_cast<IMenuProgressDialog*>(m_pProgressDialog)) {
      progress->SetupProgress(typeCode, textKey, checkPeriod, timeOut, updatePeriod, checkDelay);
    }
    m_pProgressDialog->Show(nullptr);
    SetOwnInput(false, false);
    m_bProgressDialogShown = true;
    DressDialog(m_pProgressDialog);
  }
  UpdateEnableXNaviHint();
  return m_pProgressDialog;
}

MenuYesNoDialog* UIMenuScreen::ShowProgressDialog(int typeCode, const char* textKey) {
  // Default timing: a check period of 1, a time-out of 10, an update period of 0.4 and no check
  // delay.
  return ShowProgressDialogEx(typeCode, textKey, 1.0f, 10.0f, 0.4f, 0.0f);
}

MenuYesNoDialog* UIMenuScreen::ShowProgressDialogWithDelay(int typeCode, const char* textKey, float checkPeriod) {
  return ShowProgressDialogEx(typeCode, textKey, checkPeriod, 10.0f, 0.4f, 0.0f);
}

MenuYesNoDialog* UIMenuScreen::ShowProgressDialogWithTimes(int typeCode, const char* textKey, float checkPeriod,
                                                           float timeOut) {
  // A check period of zero or less falls back to 1, so -2 becomes 1 while 0.25 is kept. The
  // time-out is passed on unchecked.
  return ShowProgressDialogEx(typeCode, textKey, checkPeriod > 0.0f ? checkPeriod : 1.0f, timeOut, 0.4f, 0.0f);
}

// Input comes back only if this screen really had the dialog up, as told by the flag and not by
// the pointer, which stays set after hiding. Calling it with nothing shown just queues a hint
// refresh.
void UIMenuScreen::HideProgressDialog(bool immediate) {
  if (m_bProgressDialogShown && m_pProgressDialog) {
    m_pProgressDialog->HideScreen(immediate);
    Release(m_pProgressDialog);
    SetOwnInput(true, true);
    m_bProgressDialogShown = false;
  }
  QueueNaviHintUpdate();
}

void UIMenuScreen::OnProgressDialogCancel(int typeCode) {
  (void)typeCode;
  HideProgressDialog(false);
}

void UIMenuScreen::OnProgressDialogTimeOut(int typeCode) {
  (void)typeCode;
  HideProgressDialog(false);
}

void UIMenuScreen::DisableProgressDialogCancel() {
  // The cast gives null for a missing dialog, so this is harmless before any progress dialog was
  // claimed.
  if (auto* progress = dynamic_cast<IMenuProgressDialog*>(m_pProgressDialog)) progress->DisableCancel();
}

// Shared body of both password calls, which differ only in the setup function and in whether the
// dialog is dressed. The old dialog is hidden first so that Claim can succeed. Setup runs before
// Show, and the screen's mouse and keyboard stay off until HidePasswordDialog.
template <typename SetupFn>
MenuYesNoDialog* UIMenuScreen::ShowPassword(bool explicitQuestion, SetupFn setup) {
  HidePasswordDialog(false);
  MenuModule* module = GetMenuModule();
  m_pPasswordDialog = module ? Claim(module->GetPasswordDialog()) : nullptr;
  auto* password = dynamic_cast<IMenuPasswordDialog*>(m_pPasswordDialog);
  if (password) {
    setup(*password);
    password->SetPasswordInfoText(kPasswordLabel);
    m_pPasswordDialog->Show(nullptr);
    SetOwnInput(false, false);
    if (explicitQuestion) DressDialog(m_pPasswordDialog);
  }
  UpdateEnableXNaviHint();
  return m_pPasswordDialog;
}

MenuYesNoDialog* UIMenuScreen::ShowPasswordDialog(int dialogId, int flags, const std::wstring& question,
                                                  const std::string& initialText, bool passwordMode, int maxChars) {
  // The lambda captures by reference, which holds because ShowPassword runs it before returning
  // and does not keep it.
  return ShowPassword(true, [&](IMenuPasswordDialog& dialog) {
    dialog.SetupPasswordExplicit(dialogId, flags, question, initialText, passwordMode, maxChars);
  });
}

MenuYesNoDialog* UIMenuScreen::ShowPasswordDialogEx(int dialogId, int flags, const char* questionKey,
                                                    const std::string& initialText, bool passwordMode,
                                                    int maxChars) {
  return ShowPassword(false, [&](IMenuPasswordDialog& dialog) {
    dialog.SetupPassword(dialogId, flags, questionKey, initialText, passwordMode, maxChars);
  });
}

void UIMenuScreen::HidePasswordDialog(bool immediate) {
  // The pointer doubles as the shown state. Returning here keeps input untouched when this screen
  // holds no password dialog, for example when the first one is being opened.
  if (!m_pPasswordDialog) return;
  m_pPasswordDialog->HideScreen(immediate);
  Release(m_pPasswordDialog);
  SetOwnInput(true, true);
  m_pPasswordDialog = nullptr;
  QueueNaviHintUpdate();
}

void UIMenuScreen::OnPasswordDialogYes(int dialogId, const std::string& password, bool remember) {
  (void)dialogId, (void)password, (void)remember;
  HidePasswordDialog(false);
}

void UIMenuScreen::OnPasswordDialogNo(int dialogId) {
  (void)dialogId;
  HidePasswordDialog(false);
}

void UIMenuScreen::OnPasswordDialogCancel(int dialogId) {
  (void)dialogId;
  HidePasswordDialog(false);
}

void UIMenuScreen::OnPasswordDialogForgot(int dialogId) { (void)dialogId; }

// Unlike the progress and password dialogs, this one leaves the screen's own input running and is
// not dressed.
MenuYesNoDialog* UIMenuScreen::ShowServerInfoDialog(int typeCode, int kind, void* server) {
  HideServerInfoDialog(false);
  MenuModule* module = GetMenuModule();
  m_pServerInfoDialog = module ? Claim(module->GetServerInfoDialog()) : nullptr;
  if (auto* info = dynamic_cast<IMenuServerInfoDialog*>(m_pServerInfoDialog)) {
    info->SetupServerInfo(typeCode, kind, server);
    m_pServerInfoDialog->Show(nullptr);
    m_bServerInfoDialogShown = true;
  }
  return m_pServerInfoDialog;
}

void UIMenuScreen::HideServerInfoDialog(bool immediate) {
  if (!m_pServerInfoDialog) return;
  m_pServerInfoDialog->HideScreen(immediate);
  Release(m_pServerInfoDialog);
  m_pServerInfoDialog = nullptr;
  QueueNaviHintUpdate();
  m_bServerInfoDialogShown = false;
}

void UIMenuScreen::OnServerInfoDialogYes(int typeCode) {
  (void)typeCode;
  HideServerInfoDialog(false);
}

void UIMenuScreen::OnServerInfoDialogNo(int typeCode) {
  (void)typeCode;
  HideServerInfoDialog(false);
}

// Counts only dialogs held by this screen. Yes/no dialogs are checked by live object, so a stale
// id does not make the screen look blocked.
bool UIMenuScreen::HasModalDialog() const {
  return !GetYesNoDialogs().empty() || m_bProgressDialogShown || m_pPasswordDialog || m_bServerInfoDialogShown;
}

// ---- input and layout ------------------------------------------------------------------------

void UIMenuScreen::SetInputRequests(bool keysAndMouse, bool second) {
  (void)second;
  if (keysAndMouse) {
    RegisterKeyRequest(0);
    RegisterMouseButtonRequest(0);
  } else {
    UnregisterKeyRequest();
    UnregisterMouseButtonRequest();
  }
  UnregisterJoyButtonRequest();
  UnregisterJoyAxisRequest();
}

void UIMenuScreen::OnPadBack() {
  // An open yes/no dialog holds back the pad's back action; otherwise it acts like Escape.
  if (GetYesNoDialogs().empty()) OnKeyEscape();
}

void UIMenuScreen::AddLayoutElement(IUIElement* element) {
  // Pointers are stored without ownership, and null ones are left out.
  if (element) m_aLayoutElements.push_back(element);
}

void UIMenuScreen::AddLayoutElements(const std::vector<IUIElement*>& elements) {
  for (IUIElement* element : elements) AddLayoutElement(element);
}

// Gives all text options in the list one frame width, taken from the widest text. Two passes are
// needed because the width is known only after every option has been measured. Other elements are
// skipped.
void UIMenuScreen::UpdateLayoutElements(const std::vector<IUIElement*>& elements) {
  float widest = 0.0f;
  for (IUIElement* element : elements) {
    auto* option = dynamic_cast<UIOptionTextSelect*>(element);
    if (!option) continue;
    // A text counts for at most 40 percent of its control. In a control 300 wide, a text of 150
    // counts as 120.
    widest = std::max(widest, std::min(option->GetMaxOptionTextExtent().x, 0.4f * option->GetSizeX()));
  }
  // The larger of the two resolution scales is used, or 1 without a game. With a widest text of
  // 120 and a scale of 1.5, the width becomes 120 + 64 * 1.5 = 216.
  const float scale = g_pGame ? std::max(g_pGame->GetScreenResolutionScale(1), g_pGame->GetScreenResolutionScale(2)) : 1.0f;
  const float width = widest + 64.0f * scale;
  for (IUIElement* element : elements) {
    if (auto* option = dynamic_cast<UIOptionTextSelect*>(element)) option->SetFrameWidth(width);
  }
}
