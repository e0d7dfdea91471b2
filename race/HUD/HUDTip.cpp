/*
 * Turns a state number polled from the level module into a text that appears, blinks or hides.
 * UpdateTip compares that number with the one last taken over; on a change it hides a visible tip
 * and, for a nonzero state, calls ShowTip, which sets the words, makes the group visible and
 * blinks it. The visual effects are named frames of the layout's text element.
 */
#include "race/HUD/HUDTip.h"

#include "foundation/TextUtils.h"
#include "games/GameEngine/LocalisedText.h"
#include "games/RoriRUR/Game/Input/GameInputController.h"
#include "games/RoriRUR/Game/Modules/BrimelModule.h"
#include "games/RoriRUR/Game/Settings/Settings.h"

CRTTIAbstract<HUDTip> HUDTip::s_RTTI("HUDTip", HUDTip::kClassId, &HUDTip::RegisterFields, &HUDComponent::s_RTTI);

void HUDTip::OnInit() {
  m_Text = BindElement<IUIText>(kTextName);
  if (m_Text) m_TextOpacity = m_Text->GetOpacity();
  HUDComponent::OnInit();
}

// A negative result from the jump is taken as a missing frame, which lets Hide and Blink choose
// their fallback.
bool HUDTip::PlayTextFrame(const char* frame) {
  if (!m_Text) return false;
  if (m_Text->JumpToNamedFrame(m_Text->GetNFIdByName(frame), 0.0) < 0.0) return false;
  m_Text->PlayAnimation();
  return true;
}

void HUDTip::Hide() {
  if (!m_Text) return;
  if (!PlayTextFrame("Hide")) HUDComponent::Hide();
}

void HUDTip::Blink() {
  if (!m_Text) return;
  if (!PlayTextFrame("Blink")) Show();
}

void HUDTip::Show() {
  if (!m_Text) return;
  PlayTextFrame("Show");
}

void HUDTip::GetActionKeyText(std::wstring& out, int action, bool ignored) const {
  (void)ignored;
  out = GetInputActionBindingText(action, g_pGameInputController);
  if (!out.empty() || !g_pSettings) return;
  g_pSettings->AssignFreeKey(action);
  out = GetInputActionBindingText(action, g_pGameInputController);
}

void HUDTip::ShowTip(int state) {
  if (m_Text) {
    if (state == 1) {
      std::wstring key;
      GetActionKeyText(key, GetKeyAction(), false);
      const qrv::wstring text = ReplaceTextArgument(TranslateKey(GetPressKeyText()), qrv::wstring(key.c_str()));
      m_Text->SetTextExplicit(text.c_str());
    } else if (state == 2 && *GetUpdatedText() != '\0') {
      m_Text->SetText(GetUpdatedText());
    }
    m_Text->SetOpacity(m_TextOpacity);
  }
  // The group's own Show is named because this class's override plays a text frame and would leave
  // the widget invisible.
  if (!IsVisible()) {
    IUIGroup::Show();
    SetCanUpdate(true);
  }
  Blink();
}

void HUDTip::UpdateTip() {
  const auto* module = dynamic_cast<const BrimelModule*>(GetContextLevel());
  if (!module) return;
  const int state = ReadTipState(*module);
  if (state < 0 || state == m_TipState) return;
  if (state == 1) {
    // The tip waits until the action has a key to name.
    std::wstring key;
    GetActionKeyText(key, GetKeyAction(), false);
    if (key.empty()) return;
  }
  // Stored after the key check, so a state 1 that still lacks a key counts as a change again next
  // frame.
  m_TipState = state;
  if (IsVisible()) Hide();
  if (state != 0) ShowTip(state);
}
