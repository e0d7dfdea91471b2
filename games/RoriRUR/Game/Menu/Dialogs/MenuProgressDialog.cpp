/*
 * Drives the please-wait dialog with timed calls to its own methods. Setup resets the state and
 * starts the check, time-out and update timers, while Show starts the one that brings Cancel in.
 * The timed methods report to the owner screen with the dialog's type, unless the matching
 * suppress flag holds them off. Hiding or cancelling stops all four timers, so a dialog that was
 * hidden needs Setup again before Show if its checks are to run.
 */
#include "games/RoriRUR/Game/Menu/Dialogs/MenuProgressDialog.h"

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Menu/Screens/UIMenuScreen.h"
#include "platform/engine/services/tools.h"
#include "platform/engine/ui/ui_classes.h"
#include "ui/Widgets/Controls/UIButton.h"

CRTTIGameScript<MenuProgressDialog> MenuProgressDialog::s_RTTI("MenuProgressDialog", MenuProgressDialog::kClassId,
                                                               &NoRTTIFields, &MenuYesNoDialog::s_RTTI);
// These four objects name the methods for the timers: the same object that starts a timed call
// also stops it. They refer to s_RTTI and so stand after its definition, since objects in one
// source file are initialised in order.
const CRTTIVoidMethod g_MenuProgressDialogProgressUpdateMethod(
    &MenuProgressDialog::s_RTTI, "ProgressUpdate",
    &ScriptMethod<MenuProgressDialog, &MenuProgressDialog::ProgressUpdate>);
const CRTTIVoidMethod g_MenuProgressDialogProgressCheckMethod(
    &MenuProgressDialog::s_RTTI, "ProgressCheck", &ScriptMethod<MenuProgressDialog, &MenuProgressDialog::ProgressCheck>);
const CRTTIVoidMethod g_MenuProgressDialogProgressTimeOutMethod(
    &MenuProgressDialog::s_RTTI, "ProgressTimeOut",
    &ScriptMethod<MenuProgressDialog, &MenuProgressDialog::ProgressTimeOut>);
const CRTTIVoidMethod g_MenuProgressDialogEnableCancelButtonMethod(
    &MenuProgressDialog::s_RTTI, "EnableCancelButton",
    &ScriptMethod<MenuProgressDialog, &MenuProgressDialog::EnableCancelButton>);

namespace {

std::wstring ProgressTranslated(const char* key) {
  if (!g_pTools || !key) return std::wstring();
  const qrv::wstring text = g_pTools->TranslateText(key);
  return text.c_str() ? text.c_str() : L"";
}

}  // namespace

void MenuProgressDialog::OnInit() {
  MenuYesNoDialog::OnInit();
  m_pDrumImage = dynamic_cast<IUIImage*>(FindElement("ImageDrum"));
  // The drum turns by its material, not by frames of its own.
  if (m_pDrumImage) m_pDrumImage->SetSpriteMaterial("sprite_Rotate.mat");
  m_pCancelButton = dynamic_cast<UIButton*>(FindElement("ButtonCancel"));
  m_pCancelHint = dynamic_cast<UIButton*>(FindElement("HintCancel"));
  if (m_pCancelHint) {
    m_pCancelHint->SetTextExplicit(ProgressTranslated("&MenuProgressDlg_Cancel&").c_str(), 0);
    m_pCancelHint->Hide();
  }
}

void MenuProgressDialog::ResetProgressText() {
  // The text holds one star more than the step count; both are reset together to keep that so.
  m_ProgressText = L"*";
  m_nProgressSteps = 0;
}

// The first check and update come one period after the start: a check
// delay, when given, replaces the first period.
void MenuProgressDialog::Setup(int typeCode, const char* questionKey, float checkPeriod, float timeOut,
                               float updatePeriod, float checkDelay) {
  // Must come before SetupExplicit, which takes the progress text as the title.
  ResetProgressText();
  m_bSuppressUpdate = m_bSuppressCheck = m_bSuppressCancel = m_bSuppressTimeOut = false;
  SetupExplicit(typeCode, kCancelOnly, m_ProgressText, ProgressTranslated(questionKey),
                ProgressTranslated("&MenuProgressDlg_ButtonCancel&"), L"", L"");
  // Stopped even when the new period is zero, otherwise the timer of an earlier Setup would go on
  // running.
  DisableCallMethod(&g_MenuProgressDialogProgressCheckMethod);
  if (checkPeriod > 0.0f) {
    // With a period of 2 and a delay of 0.5 the checks come at 0.5, 2.5 and 4.5 seconds; with no
    // delay, at 2, 4 and 6.
    CallMethodEvery(&g_MenuProgressDialogProgressCheckMethod, checkPeriod, checkDelay > 0.0f ? checkDelay : checkPeriod);
  }
  SetTimeOut(timeOut);
  DisableCallMethod(&g_MenuProgressDialogProgressUpdateMethod);
  if (updatePeriod > 0.0f) CallMethodEvery(&g_MenuProgressDialogProgressUpdateMethod, updatePeriod, updatePeriod);
}

void MenuProgressDialog::DisableCancelButton() {
  m_bCancelEnabled = false;
  // Drops a pending enable call as well, so a Cancel switched off after Show doesn't come back
  // when its delay runs out.
  DisableCallMethod(&g_MenuProgressDialogEnableCancelButtonMethod);
  if (!m_pCancelButton) return;
  if (m_pCancelButton->IsFocus()) SetFocusElement(nullptr);
  m_pCancelButton->SetEnable(false);
  m_pCancelButton->Hide();
}

void MenuProgressDialog::EnableCancelButton() {
  // Set even when the layout has no Cancel button, so Escape and the pad's back can still cancel.
  m_bCancelEnabled = true;
  if (!m_pCancelButton) return;
  m_pCancelButton->SetEnable(true);
  m_pCancelButton->Show();
  FocusControl(m_pCancelButton, true);
}

// The title shows the growing stars, one more each update.
void MenuProgressDialog::ProgressUpdate() {
  if (m_bSuppressUpdate) return;
  // Step 20 shows 21 stars; the next update counts to 21, passes the limit and starts again from
  // one star at step 0.
  if (++m_nProgressSteps > kMaxProgressSteps) {
    ResetProgressText();
  } else {
    m_ProgressText += L'*';
  }
  m_Title = m_ProgressText;
  UpdateTexts();
}

void MenuProgressDialog::ProgressCheck() {
  if (!m_bSuppressCheck && m_pOwner) m_pOwner->OnProgressDialogCheck(m_nType);
}

// Fires once per SetTimeOut. It doesn't stop the checks, which go on until the owner hides the
// dialog or it is cancelled.
void MenuProgressDialog::ProgressTimeOut() {
  if (!m_bSuppressTimeOut && m_pOwner) m_pOwner->OnProgressDialogTimeOut(m_nType);
}

void MenuProgressDialog::CancelProgress() {
  if (m_bSuppressCancel) return;
  // Stopped before the owner hears of the cancel, so timers that the owner starts from its
  // callback are left running. A suppressed cancel returns earlier and leaves the timers going.
  StopTimers();
  if (m_pOwner) m_pOwner->OnProgressDialogCancel(m_nType);
}

void MenuProgressDialog::StopTimers() {
  for (const CRTTIVoidMethod* method :
       {&g_MenuProgressDialogProgressUpdateMethod, &g_MenuProgressDialogProgressCheckMethod,
        &g_MenuProgressDialogProgressTimeOutMethod, &g_MenuProgressDialogEnableCancelButtonMethod}) {
    DisableCallMethod(method);
  }
}

void MenuProgressDialog::SetTimeOut(float seconds) {
  // Kept so that RestartTimeOut can start the same span again. Zero or less means no time-out.
  m_fTimeOut = seconds;
  DisableCallMethod(&g_MenuProgressDialogProgressTimeOutMethod);
  if (seconds > 0.0f) CallMethodIn(&g_MenuProgressDialogProgressTimeOutMethod, seconds);
}

void MenuProgressDialog::Show(void* data) {
  MenuYesNoDialog::Show(data);
  // Has to come before the timed call below, because it removes any pending enable call; the other
  // way round, Cancel would never be enabled.
  DisableCancelButton();
  CallMethodIn(&g_MenuProgressDialogEnableCancelButtonMethod, kCancelDelay);
  if (!m_pCancelButton) return;
  // Focused at once, so the keys come here; usable once "EnableCancelButton" ran.
  m_pCancelButton->SetEnable(true);
  FocusControl(m_pCancelButton, true);
}

void MenuProgressDialog::HideScreen(bool immediate) {
  MenuYesNoDialog::HideScreen(immediate);
  // Comes last, so it also catches a timer started while the base dialog was hiding.
  StopTimers();
}

void MenuProgressDialog::OnButtonPressed(UIButton* button, int parameter) {
  if (!button) return;
  if (button == m_pCancelButton) return CancelProgress();
  MenuYesNoDialog::OnButtonPressed(button, parameter);
}

void MenuProgressDialog::OnKeyEscape() {
  // Ignored until the cancel delay has passed; after that OnNo leads to CancelProgress.
  if (m_bCancelEnabled) OnNo();
}

void MenuProgressDialog::OnPadBack() {
  // Back is ignored as long as this dialog's own list of yes/no dialogs isn't empty.
  if (m_bCancelEnabled && GetYesNoDialogs().empty()) OnKeyEscape();
}

std::string MenuProgressDialog::GetDebugStateText() const {
  return MenuYesNoDialog::GetDebugStateText() + " progress " + std::to_string(m_nProgressSteps) +
         (m_bCancelEnabled ? " cancel" : "");
}
