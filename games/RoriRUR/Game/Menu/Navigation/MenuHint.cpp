/*
 * Takes the hint handed to Show and copies its text, prompt and two visibility choices into the
 * layout's elements, skipping those the layout lacks.
 */
#include "games/RoriRUR/Game/Menu/Navigation/MenuHint.h"

#include "games/RoriRUR/Game/Hints/Hint.h"
#include "platform/engine/ui/ui_element.h"

CRTTIGameScript<MenuHint> MenuHint::s_RTTI("MenuHint", MenuHint::kClassId, &NoRTTIFields, &UIMainMenuScreen::s_RTTI);

namespace {
constexpr const char* kTitle = "T_HintTitle";
constexpr const char* kBlackBackground = "I_BlackBackground";
constexpr const char* kText = "T_HintText";
constexpr const char* kPrompt = "T_HintPrompt";
}  // namespace

void MenuHint::Show(void* data) {
  // The pointer must have been an IUIData* when it became void*; data of another kind, or null,
  // leaves m_pHint null.
  m_pHint = dynamic_cast<Hint*>(static_cast<IUIData*>(data));
  Fill();
  UIMainMenuScreen::Show(data);
}

void MenuHint::Fill() {
  if (IUIElement* title = FindElement(kTitle, true)) title->SetVisible(m_pHint && m_pHint->ShowsTitle());
  if (IUIElement* black = FindElement(kBlackBackground, true)) {
    black->SetVisible(m_pHint && m_pHint->ShowsBlackBackground());
  }
  // Without a hint these stay empty and overwrite the previous hint's text.
  qrv::wstring text;
  qrv::wstring prompt;
  if (m_pHint) {
    m_pHint->GetText(text);
    m_pHint->GetPromptText(prompt);
  }
  if (auto* element = dynamic_cast<IUIText*>(FindElement(kText, true))) element->SetTextExplicit(text.c_str());
  if (auto* element = dynamic_cast<IUIText*>(FindElement(kPrompt, true))) element->SetTextExplicit(prompt.c_str());
}
