/*
 * Fills the hint screen from the Hint handed to Show and controls when its key prompt appears.
 * Show sets the frames and texts before the base shows the screen; ShowKeyAfter can hold the
 * prompt back with a timed script call, which hiding cancels.
 */
#include "games/RoriRUR/Game/Menu/InGame/MenuHint.h"

#include "games/GameEngine/ClassRegistration.h"
#include "games/RoriRUR/Game/Hints/Hint.h"
#include "platform/engine/ui/ui_element.h"
#include "ui/Widgets/UIData.h"

CRTTIGameScript<MenuHint> MenuHint::s_RTTI("MenuHint", MenuHint::kClassId, &NoRTTIFields, &UIMainMenuScreen::s_RTTI);
// The object's address identifies the timed call, so ShowKeyAfter and HideScreen must name this
// same object to cancel it.
const CRTTIVoidMethod g_MenuHintShowKeyMethod(&MenuHint::s_RTTI, "ShowKey",
                                              &ScriptMethod<MenuHint, &MenuHint::ShowKey>);

namespace {
// Takes null, so a layout may lack any of the elements.
void MenuHintSetVisible(IUIElement* element, bool visible) {
  if (element) element->SetVisible(visible);
}
}  // namespace

MenuHint::MenuHint() {
  // Over a running level, as the break menus stand: no menu backdrop, no cursor.
  m_aModuleFlags[0] = false;
  m_bShowCursor = false;
  m_aModuleFlags[4] = false;
  m_bScreenOption = false;
}

void MenuHint::OnInit() {
  UIMainMenuScreen::OnInit();
  m_FrameTitle = dynamic_cast<IUIText*>(FindElement("ID_FRAME_TITLE", true));
  m_HintText = dynamic_cast<IUIText*>(FindElement("ID_HINT", true));
  m_KeyText = dynamic_cast<IUIText*>(FindElement("ID_KEY", true));
  m_Background = dynamic_cast<IUIImage*>(FindElement("ID_BACKGROUND", true));
  m_FrameNormal = dynamic_cast<IUIImage*>(FindElement("ID_FRAME_NORMAL", true));
  m_FrameBackground = dynamic_cast<IUIImage*>(FindElement("ID_FRAME_BACKGROUND", true));
  if (m_HintText) m_HintText->SetMultiline(true);
}

// Starts from the plain frame with a title, so nothing of the previous hint's look remains. The
// data must point to an IUIData or be null; if it is no Hint, the old texts stay.
void MenuHint::Show(void* data) {
  MenuHintSetVisible(m_FrameTitle, true);
  MenuHintSetVisible(m_FrameNormal, true);
  MenuHintSetVisible(m_Background, false);
  MenuHintSetVisible(m_FrameBackground, false);
  if (auto* hint = dynamic_cast<Hint*>(static_cast<IUIData*>(data))) {
    MenuHintSetVisible(m_FrameTitle, hint->ShowsTitle());
    const bool black = hint->ShowsBlackBackground();
    MenuHintSetVisible(m_Background, black);
    MenuHintSetVisible(m_FrameBackground, black);
    MenuHintSetVisible(m_FrameNormal, !black);
    qrv::wstring text;
    hint->GetText(text);
    if (m_HintText) m_HintText->SetTextExplicit(text.c_str() ? text.c_str() : L"");
    qrv::wstring prompt;
    hint->GetPromptText(prompt);
    if (m_KeyText) m_KeyText->SetTextExplicit(prompt.c_str() ? prompt.c_str() : L"");
    ShowKeyAfter(0.0f);
  }
  UIMainMenuScreen::Show(data);
}

void MenuHint::HideScreen(bool immediate) {
  UIMainMenuScreen::HideScreen(immediate);
  // Otherwise a waiting call could reveal the prompt of a later hint too early.
  DisableCallMethod(&g_MenuHintShowKeyMethod);
}

// Drops any earlier wait, so the last call decides: 2.0 hides the prompt for two seconds, while 0
// or less shows it at once.
void MenuHint::ShowKeyAfter(float seconds) {
  DisableCallMethod(&g_MenuHintShowKeyMethod);
  if (seconds > 0.0f) {
    MenuHintSetVisible(m_KeyText, false);
    CallMethodIn(&g_MenuHintShowKeyMethod, seconds);
  } else {
    ShowKey();
  }
}

void MenuHint::ShowKey() { MenuHintSetVisible(m_KeyText, true); }
