/*
 * Runs the password or e-mail question: both setup calls fill the inherited yes/no dialog and then
 * go through Configure, which prepares the edit box and the remember choice and ends in Relayout.
 * Show picks the first focus, and messages from the edit box move the focus on to the buttons. An
 * answer reads the box, wipes it and only then reaches the owner screen, together with the
 * dialog's type. Widgets and button positions are taken once in OnInit, so it has to run before a
 * setup call can reach the box.
 */
#include "games/RoriRUR/Game/Menu/Dialogs/MenuPasswordDialog.h"

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Menu/Screens/UIMenuScreen.h"
#include "platform/engine/services/data_protection.h"
#include "platform/engine/services/tools.h"
#include "platform/engine/ui/ui_classes.h"
#include "platform/filesystem/utf8.h"
#include "ui/Widgets/Controls/UIButton.h"
#include "ui/Widgets/UIData.h"
#include "ui/Widgets/Controls/UIEditBox.h"
#include "ui/Widgets/Controls/UIOptionTextSelect.h"

CRTTIGameScript<MenuPasswordDialog> MenuPasswordDialog::s_RTTI("MenuPasswordDialog", MenuPasswordDialog::kClassId,
                                                               &NoRTTIFields, &MenuYesNoDialog::s_RTTI);

namespace {

constexpr const char* kRememberHolderText = "m_SelRememberMyPassword";
constexpr float kRememberFrameScale = 0.9f;

// SetupExplicit takes finished text, so its button labels are translated here first. A missing
// tools service or an empty key gives an empty label.
std::wstring PasswordDialogText(const char* key) {
  if (!g_pTools || !key || !*key) return std::wstring();
  const qrv::wstring text = g_pTools->TranslateText(key);
  return text.c_str() ? text.c_str() : L"";
}

// Relayout treats a saved position at the exact origin as unknown and takes no shift from it.
bool IsZero(const vec3& v) { return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f; }

vec3 PositionOf(const IUIElement* element) { return element ? element->GetRelativePos() : vec3(); }

}  // namespace

// The account service takes letters and digits only; the space stays in the
// set because the names typed in the same box allow it.
const std::string& MenuPasswordDialog::PasswordChars() {
  static const std::string chars =
      " abcdefghijklmnoprstquwvxyzABCDEFGHIJKLMNOPRSTQUWVXYZ"
      "0123456789";
  return chars;
}

const std::string& MenuPasswordDialog::EmailChars() {
  // Built on first use from the edit box's own sets, so it doesn't depend on the order in which
  // static objects of different source files are initialised.
  static const std::string chars = UIEditBox::HostNameChars() + UIEditBox::EmailLocalChars() + "@";
  return chars;
}

void MenuPasswordDialog::OnInit() {
  MenuYesNoDialog::OnInit();
  // A widget that is absent or of another type leaves its pointer null, which is why later uses
  // test it first; the dialog still works with a smaller layout.
  m_pEditBox = dynamic_cast<UIEditBox*>(FindElement("E_Password", true));
  m_pInfoText = dynamic_cast<IUIText*>(FindElement("T_PasswordInfo", true));
  m_pRememberText = dynamic_cast<IUIText*>(FindElement("T_RememberPassword", true));
  m_pRememberOption = dynamic_cast<UIOptionTextSelect*>(FindElement("S_RememberMyPassword", true));
  m_pForgotButton = dynamic_cast<UIButton*>(FindElement("B_ForgotPassword", true));
  if (m_pRememberOption) {
    m_RememberPos = m_pRememberOption->GetRelativePos();
    m_pRememberOption->SetTextExplicit(L"", 0);
    m_pRememberOption->ClearOptions();
    m_pRememberOption->FillNoYes();
    m_pRememberOption->SelectOptionByValue(0);
    m_pRememberOption->Hide();
    // The frame takes nine tenths of the widget's width: 200 becomes 180.
    m_pRememberOption->SetFrameWidth(m_pRememberOption->GetWidth() * kRememberFrameScale);
    m_pRememberOption->SetFocusSetSelection(true);
    m_pRememberOption->SetMouseSetsFocus(true);
    m_pRememberOption->SetData(new UIDataString(kRememberHolderText));
    m_pRememberOption->SetWrap(true);
    m_pRememberOption->UpdateButtonsState();
    if (m_pEditBox) {
      m_pEditBox->SetFocusSetSelection(true);
      m_pEditBox->SetMouseSetsFocus(true);
    }
  }
  // Taken before Relayout first moves the buttons. Relayout starts from these saved places, so
  // calling it again doesn't add one shift on top of another.
  m_YesPos = PositionOf(GetButton(kButtonYes));
  m_NoPos = PositionOf(GetButton(kButtonNo));
  m_OkPos = PositionOf(GetButton(kButtonOk));
  m_ForgotPos = PositionOf(m_pForgotButton);
}

void MenuPasswordDialog::Setup(int dialogId, int flags, const char* questionKey, const std::string& initialText,
                               bool passwordMode, int maxChars) {
  MenuYesNoDialog::Setup(dialogId, kTwoButtons, "", questionKey, "&MenuOK&", "&MenuCancel&", "");
  Configure(flags, initialText, passwordMode, maxChars, dialogId);
}

void MenuPasswordDialog::SetupExplicit(int dialogId, int flags, const std::wstring& question,
                                       const std::string& initialText, bool passwordMode, int maxChars) {
  MenuYesNoDialog::SetupExplicit(dialogId, kTwoButtons, L"", question, PasswordDialogText("&MenuOK&"),
                                 PasswordDialogText("&MenuCancel&"), L"");
  Configure(flags, initialText, passwordMode, maxChars, dialogId);
}

// Shared end of both setups. The order matters at the close: the remember option's visibility must
// be set before Relayout reads it.
void MenuPasswordDialog::Configure(int flags, const std::string& initialText, bool passwordMode, int maxChars,
                                   int dialogId) {
  if (m_pEditBox) {
    m_pEditBox->SetAllowedChars(passwordMode ? PasswordChars() : EmailChars());
    m_pEditBox->SetPasswordEdit(passwordMode);
    m_pEditBox->SetMaxChars(maxChars);
    // Clears the last use's text before the optional initial text goes in. If that text isn't
    // valid UTF-8, the box simply stays empty.
    m_pEditBox->ClearSecret();
    if (!initialText.empty()) {
      std::wstring wide;
      if (fs::utf8::decode_strict(initialText.c_str(), wide)) m_pEditBox->SetEditText(wide.c_str());
      // Wiped whether or not decoding succeeded, because a failed attempt may have left part of
      // the text in the buffer.
      engine::protection::Wipe(wide);
    }
  }
  // The info line belongs to id 12003 alone. The remember caption is hidden for 12003 and 12061
  // and shown for other ids, independently of the flag that shows the option itself.
  if (m_pInfoText) m_pInfoText->SetVisible(dialogId == kSignInPassword);
  if (m_pRememberText) m_pRememberText->SetVisible(dialogId != kSignInPassword && dialogId != kOldPassword);
  if (m_pRememberOption) {
    // Initial text preselects index 1, the entry IsRememberChosen takes as yes; an empty one
    // preselects index 0.
    m_pRememberOption->SelectOption(initialText.empty() ? 0 : 1);
    m_pRememberOption->SetVisible((flags & kFlagRemember) != 0);
  }
  if (m_pForgotButton) {
    if (IUIElement* window = FindElement("DialogWindow", true)) {
      window->JumpToNamedFrame(window->GetNFIdByName("Normal"), 0.0);
    }
    m_pForgotButton->Hide();
  }
  Relayout();
}

void MenuPasswordDialog::SetInfoText(const char* key) {
  if (m_pInfoText) m_pInfoText->SetText(key ? key : "");
}

// Closes the gap left by a hidden remember option by moving the buttons to its row. With the
// option at y 300 and Yes at 360, the shift is -60 and Yes lands on 300. A visible option gives
// shift 0, which puts the buttons back. Yes is measured first, and OK only when Yes is not visible
// or has no known place.
void MenuPasswordDialog::Relayout() {
  float shift = 0.0f;
  if (m_pRememberOption && !m_pRememberOption->IsVisible()) {
    IUIElementControl* yes = GetButton(kButtonYes);
    IUIElementControl* ok = GetButton(kButtonOk);
    if (yes && yes->IsVisible() && !IsZero(m_YesPos)) {
      shift = m_RememberPos.y - m_YesPos.y;
    } else if (ok && ok->IsVisible() && !IsZero(m_OkPos)) {
      shift = m_RememberPos.y - m_OkPos.y;
    }
  }
  const std::pair<const char*, const vec3*> buttons[] = {
      {kButtonYes, &m_YesPos}, {kButtonNo, &m_NoPos}, {kButtonOk, &m_OkPos}};
  for (const auto& [name, saved] : buttons) {
    IUIElementControl* button = GetButton(name);
    if (!m_pForgotButton) {
      MoveElement(button, *saved, shift);
    } else if (button) {
      // With a forgot button in the layout, its row is the base height instead of the saved one,
      // while each button keeps its current x. The height is set from that row, not added to the
      // button's own, so repeated calls give the same result.
      const vec3 here = button->GetRelativePos();
      MoveElement(button, vec3(here.x, m_pForgotButton->GetRelativePos().y, 0.0f), shift);
    }
  }
}

void MenuPasswordDialog::MoveElement(IUIElement* element, const vec3& position, float dy) {
  if (element) element->SetRelativePos(vec3(position.x, position.y + dy, position.z));
}

void MenuPasswordDialog::Show(void* data) {
  MenuYesNoDialog::Show(data);
  for (const char* name : {kButtonNo, kButtonYes}) {
    if (IUIElementControl* button = GetButton(name)) button->SetCanFocus(true);
  }
  IUIElementControl* yes = GetButton(kButtonYes);
  // With text already in the box, Yes takes the focus so the player can confirm at once. An empty
  // box, or a Yes that refuses the focus, sends the focus to the box instead.
  const bool filled = m_pEditBox && !m_pEditBox->GetEditText().empty();
  if (filled && yes && FocusControl(yes, false)) return;
  if (m_pEditBox) FocusControl(m_pEditBox, false);
}

// Every way the dialog goes leaves the box empty and overwritten.
void MenuPasswordDialog::HideScreen(bool immediate) {
  WipeEntry();
  MenuYesNoDialog::HideScreen(immediate);
}

void MenuPasswordDialog::WipeEntry() {
  if (m_pEditBox) m_pEditBox->ClearSecret();
}

bool MenuPasswordDialog::ProcessMessage(const EUIMessage::SUIMessage* message) {
  if (message && m_pEditBox && message->senderId == m_pEditBox->GetID()) {
    // Finishing the edit moves on to Yes, or to the remember option while Yes is missing or
    // disabled. A close with value 4 is not handled here and goes on to the base dialog.
    if (message->type == UIEditBox::kMsgClosed && message->value != 4) {
      IUIElementControl* yes = GetButton(kButtonYes);
      if (yes && yes->IsEnabled()) {
        FocusControl(yes, false);
      } else if (m_pRememberOption) {
        FocusControl(m_pRememberOption, false);
      }
      return true;
    }
    if (message->type == UIEditBox::kMsgCancelled) {
      if (IUIElementControl* no = GetButton(kButtonNo)) FocusControl(no, false);
      return true;
    }
  }
  return MenuYesNoDialog::ProcessMessage(message);
}

// Buttons are matched by name, and Yes and OK give the same answer. Names not listed here go to
// the base dialog.
void MenuPasswordDialog::OnButtonPressed(UIButton* button, int parameter) {
  const std::string name = button ? button->GetName() : "";
  if (name == kButtonYes || name == kButtonOk) {
    OnYes();
  } else if (name == kButtonNo) {
    OnNo();
  } else if (name == "B_ForgotPassword") {
    ForgotPassword();
  } else {
    MenuYesNoDialog::OnButtonPressed(button, parameter);
  }
}

void MenuPasswordDialog::OnKeyEscape() {
  // While the box is being edited, Escape ends only the edit; it takes another Escape to reach the
  // dialog itself.
  if (m_pEditBox && m_pEditBox->IsEditing()) {
    m_pEditBox->EndEditing(false, UIEditBox::kEndEscape);
    return;
  }
  MenuYesNoDialog::OnKeyEscape();
}

// The pad's back is the dialog's Escape, answered once.
void MenuPasswordDialog::OnPadBack() { OnKeyEscape(); }

bool MenuPasswordDialog::IsRememberChosen() const {
  return m_pRememberOption && m_pRememberOption->GetSelectedIndex() == 1;
}

// The text and the choice are copied out before the box is wiped, and the box is wiped before the
// owner is called. An owner that sets the dialog up again from its callback therefore keeps its
// new initial text.
void MenuPasswordDialog::OnYes() {
  StopCountdown();
  std::string password;
  if (m_pEditBox) fs::utf8::encode_strict(m_pEditBox->GetEditText().c_str(), password);
  const bool remember = IsRememberChosen();
  WipeEntry();
  if (m_pOwner) m_pOwner->OnPasswordDialogYes(m_nType, password, remember);
  // The local copy is overwritten as soon as the owner returns, so an owner that needs the
  // password longer must hold its own copy.
  engine::protection::Wipe(password);
}

void MenuPasswordDialog::OnNo() {
  StopCountdown();
  // As in OnYes, the wipe comes before the callback, so text the owner sets from there survives.
  WipeEntry();
  if (m_pOwner) m_pOwner->OnPasswordDialogNo(m_nType);
}

void MenuPasswordDialog::OnCancel() {
  StopCountdown();
  WipeEntry();
  if (m_pOwner) m_pOwner->OnPasswordDialogCancel(m_nType);
}

// Only passes the request on: the countdown, the typed text and the dialog stay as they are until
// the owner acts.
void MenuPasswordDialog::ForgotPassword() {
  if (m_pOwner) m_pOwner->OnPasswordDialogForgot(m_nType);
}
