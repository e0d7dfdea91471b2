/*
 * Shows the key bound to one action and turns a press or click into a capture that ends with a new
 * binding or the old one. StartCapture takes the mouse, keyboard and pad, disables the menu's
 * input converter and locks the list; EndCapture undoes all of this on both outcomes. While
 * capturing, OnKeyPressed builds a pending binding and confirms it within the same call. The row
 * deletes a binding only while it is pending or m_bOwnsBinding is set; any other belongs to
 * someone else.
 */
#include "ui/Widgets/Controls/UIOptionKeySelect.h"

#include <cwctype>
#include <string>

#include "games/RoriRUR/Game/Game/GameWithMenu.h"
#include "games/RoriRUR/Game/Input/GameInputsConverter.h"
#include "games/RoriRUR/Game/Input/InputSettings.h"
#include "games/RoriRUR/Game/Menu/Modules/MenuModule.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "platform/engine/ui/ui_timeline.h"
#include "platform/filesystem/utf8.h"
#include "ui/Widgets/Lists/UIListBox.h"

CRTTIGameScript<UIOptionKeySelect> UIOptionKeySelect::s_RTTI("UIOptionKeySelect", UIOptionKeySelect::kClassId,
                                                             &NoRTTIFields, &UIButton::s_RTTI);
const CRTTIVoidMethod g_UIOptionKeySelectOnKeyEnterMethod(
    &UIOptionKeySelect::s_RTTI, "OnKeyEnter", &ScriptMethod<UIOptionKeySelect, &UIOptionKeySelect::ConfirmCapture>);
const CRTTIVoidMethod g_UIOptionKeySelectOnKeyEscapeMethod(
    &UIOptionKeySelect::s_RTTI, "OnKeyEscape", &ScriptMethod<UIOptionKeySelect, &UIOptionKeySelect::CancelCapture>);

namespace {

constexpr int kSelectKeyEscape = 1;

GameInputsConverter* KeySelectMenuInputsConverter() {
  auto* module = dynamic_cast<MenuModule*>(g_GameMenuModules.mainMenuModule);
  return module ? dynamic_cast<GameInputsConverter*>(module->GetInputsConverter()) : nullptr;
}

// The binding kind the action's default takes (a tap, a hold...); -1 when
// the settings do not stand yet.
int KeySelectBindingModeOf(int action) {
  InputSettings* settings = g_pSettings ? g_pSettings->GetInputSettings() : nullptr;
  InputSetting* preset = settings ? settings->GetKeyboardPresetBinding(0, action) : nullptr;
  const int mode = preset ? preset->m_Mode : -1;
  // The preset arrives as an object this function has to free, so the mode is copied out first.
  delete preset;
  return mode;
}

bool KeySelectHasKey(const InputSetting* binding) {
  return binding && binding->m_Device != InputDevices::kNone && binding->GetCode() >= 0;
}

// The focused look's own frame, where a row goes back once its capture ends.
int KeySelectFocusFrame() {
  static const int id = engine::ui::RegisterNFName("Focus");
  return id;
}
int KeySelectFocusEditingFrame() {
  static const int id = engine::ui::RegisterNFName("FocusEditing");
  return id;
}

}  // namespace

UIOptionKeySelect::~UIOptionKeySelect() {
  delete m_pPendingBinding;
  if (m_bOwnsBinding) delete m_pBinding;
}

bool UIOptionKeySelect::IsReservedKey(int key) {
  for (int reserved : {28, 41, 43, 183, 219, 220}) {
    if (key == reserved) return true;
  }
  return false;
}

void UIOptionKeySelect::OnInit() {
  UIButton::OnInit();
  // The nearest ancestor that implements the interface wins. If there is none, m_pOwner stays null
  // and the row owns the bindings it makes.
  for (IUIElement* parent = GetParent(); parent; parent = parent->GetParent()) {
    if (auto* owner = dynamic_cast<IKeyBindingOwner*>(parent)) {
      m_pOwner = owner;
      break;
    }
  }
}

void UIOptionKeySelect::SetOwnBinding(InputSetting* binding, bool owned) {
  // The old binding is freed only if the row owned it and it is not the same object being set
  // again, which would leave m_pBinding dangling.
  if (m_bOwnsBinding && binding != m_pBinding) delete m_pBinding;
  m_pBinding = binding;
  m_bOwnsBinding = owned && binding;
}

void UIOptionKeySelect::SetBinding(int action, InputSetting* binding) {
  m_ActionIndex = action;
  SetOwnBinding(binding, false);
  RefreshText();
}

void UIOptionKeySelect::ClearBinding() {
  auto* none = new InputSettingDigital;
  if (m_pOwner) {
    // The row already points at the new object when the owner is called, and it is marked as not
    // owned because the owner takes it over.
    SetOwnBinding(none, false);
    m_pOwner->AssignBinding(m_ActionIndex, none);
  } else {
    SetOwnBinding(none, true);
  }
  RefreshText();
}

void UIOptionKeySelect::RefreshText() {
  // A pending key is shown in place of the stored one until the capture ends.
  const InputSetting* shown = m_pPendingBinding ? m_pPendingBinding : m_pBinding;
  std::wstring text;
  if (KeySelectHasKey(shown)) {
    const qrv::wstring name = shown->GetDisplayText();
    text = name.c_str() ? name.c_str() : L"";
  }
  for (wchar_t& c : text) c = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
  SetTextExplicit(text.c_str(), 1);
}

void UIOptionKeySelect::OnFocusSet(int reason) {
  PlayFocusSound();
  UIButton::OnFocusSet(reason);
}

void UIOptionKeySelect::OnLBDown(float x, float y) {
  (void)x, (void)y;
  // A click during a capture is ignored, so it cannot restart the capture.
  if (!m_bCapturing) StartCapture();
}

bool UIOptionKeySelect::OnKeyPressed(int key, wchar_t character) {
  if (!m_bCapturing) {
    if (IsFocus() && IsPressKey(key)) {
      StartCapture();
      return true;
    }
    return UIButton::OnKeyPressed(key, character);
  }
  // Escape is tested before the reserved keys, so it cancels whatever m_bReservedKeys says.
  if (key == kSelectKeyEscape) {
    CancelCapture();
    return true;
  }
  // A reserved key makes no binding: it goes to the base button, and this method leaves the
  // capture open.
  if (m_bReservedKeys && IsReservedKey(key)) return UIButton::OnKeyPressed(key, character);
  delete m_pPendingBinding;
  auto* binding = new InputSettingDigital;
  binding->m_Device = InputDevices::kKeyboard;
  binding->m_Code = key;
  // The new key takes the mode of the action's default binding, so an action that is held by
  // default stays a hold on its new key.
  binding->m_Mode = KeySelectBindingModeOf(m_ActionIndex);
  m_pPendingBinding = binding;
  RefreshText();
  ConfirmCapture();
  return true;
}

bool UIOptionKeySelect::ProcessMessage(const EUIMessage::SUIMessage* message) {
  // The two capture results bypass the base button and are reported as not handled.
  if (message && (message->type == kMsgCaptureConfirmed || message->type == kMsgCaptureCancelled)) return false;
  return UIButton::ProcessMessage(message);
}

void UIOptionKeySelect::LockListRows(bool locked) {
  IUIElement* parent = GetParent();
  // The list is expected exactly two levels up, with one element between it and the row. Under any
  // other nesting nothing is locked.
  if (auto* list = dynamic_cast<UIListBox*>(parent ? parent->GetParent() : nullptr)) list->SetItemsLocked(this, locked);
}

void UIOptionKeySelect::StartCapture() {
  PlayPressSound();
  m_bCapturing = true;
  delete m_pPendingBinding;
  m_pPendingBinding = nullptr;
  JumpToNamedFrame(KeySelectFocusEditingFrame(), 0.0);
  LockListRows(true);
  if (GameInputsConverter* converter = KeySelectMenuInputsConverter()) converter->Disable();
  CaptureMouse();
  CaptureKeyboard();
  CaptureJoy();
}

void UIOptionKeySelect::EndCapture(bool confirm) {
  // A second call does nothing, so captures are released and a result is sent once per capture.
  if (!m_bCapturing) return;
  ClearCaptureMouse();
  ClearCaptureKeyboard();
  ClearCaptureJoy();
  m_bCapturing = false;
  if (GameInputsConverter* converter = KeySelectMenuInputsConverter()) converter->SetEnabled(true);
  if (confirm) {
    SendMessageA(kMsgCaptureConfirmed, GetID(), 0);
    // The pending pointer is cleared as the binding moves on, so the destructor cannot free the
    // same object twice. With an owner the row keeps a plain pointer; without one it becomes
    // responsible for deleting it.
    InputSetting* binding = m_pPendingBinding;
    m_pPendingBinding = nullptr;
    SetOwnBinding(binding, m_pOwner == nullptr);
    if (m_pOwner) m_pOwner->AssignBinding(m_ActionIndex, binding);
  } else {
    SendMessageA(kMsgCaptureCancelled, GetID(), 0);
    delete m_pPendingBinding;
    m_pPendingBinding = nullptr;
    // With the pending key gone, the text returns to the kept binding. The confirm branch needs no
    // refresh because OnKeyPressed has already drawn the new key.
    RefreshText();
  }
  JumpToNamedFrame(KeySelectFocusFrame(), 0.0);
  LockListRows(false);
}

std::string UIOptionKeySelect::GetDebugStateText() const {
  const IUIText* shown = const_cast<UIOptionKeySelect*>(this)->FindTextPresenter(1);
  std::string state = UIButton::GetDebugStateText() + " action=" + std::to_string(m_ActionIndex) + " key=\"" +
                      (shown ? fs::utf8::encode(shown->GetShownText()) : std::string()) + "\"";
  if (m_bCapturing) state += " capturing";
  return state;
}
