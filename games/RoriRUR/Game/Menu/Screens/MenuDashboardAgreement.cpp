/*
 * Shows the agreement as one list item per wrapped line and polls the scroll position to decide
 * when Accept may be pressed. Show resets the lock, fills the list and starts the timer that calls
 * UpdateButtons; hiding stops it. An answer leaves through PopDashboardScreen as a value owned by
 * this screen.
 */
#include "games/RoriRUR/Game/Menu/Screens/MenuDashboardAgreement.h"

#include <string>
#include <vector>

#include "games/GameEngine/EngineServices.h"
#include "platform/engine/core/scheduler.h"
#include "platform/engine/services/tools.h"
#include "ui/Widgets/Lists/UIListBox.h"
#include "ui/Widgets/Controls/UIButton.h"
#include "ui/Widgets/UIData.h"

CRTTIGameScript<MenuDashboardAgreement> MenuDashboardAgreement::s_RTTI("MenuDashboardAgreement",
                                                                       MenuDashboardAgreement::kClassId, &NoRTTIFields,
                                                                       &UIDashboardScreen::s_RTTI);
const CRTTIVoidMethod g_MenuDashboardAgreementUpdateButtonsMethod(
    &MenuDashboardAgreement::s_RTTI, "UpdateButtons",
    &ScriptMethod<MenuDashboardAgreement, &MenuDashboardAgreement::UpdateButtons>);

// Defined here because the header only forward-declares UIDataInt, and unique_ptr needs the
// complete type to delete it.
MenuDashboardAgreement::~MenuDashboardAgreement() = default;

void MenuDashboardAgreement::OnInit() {
  UIDashboardScreen::OnInit();
  m_pAgreement = dynamic_cast<UIListBox*>(FindElement("L_Agreement", true));
  if (m_pAgreement) {
    m_pAgreement->SetCanFocus(false);
    m_pAgreement->ShowScrollBar(false);
  }
  m_pDecline = dynamic_cast<UIButton*>(FindElement("B_Decline", true));
  m_pAccept = dynamic_cast<UIButton*>(FindElement("B_Accept", true));
  for (UIButton* button : {m_pDecline, m_pAccept}) {
    if (button) SetControlStateFlag(button, true);
  }
}

IUIElementControl* MenuDashboardAgreement::GetDefaultFocusElement() const { return m_pDecline; }

void MenuDashboardAgreement::FillText() {
  if (!m_pAgreement) return;
  m_pAgreement->RemoveAllItems();
  auto* lineTemplate = dynamic_cast<IUIElementControl*>(m_pAgreement->FindElement(kLineTemplate, true));
  IUIText* presenter = lineTemplate ? lineTemplate->FindTextPresenter(0, true) : nullptr;
  if (!presenter || !g_pTools) return;
  const std::wstring text(g_pTools->TranslateText("&DashboardAgreement_Text&").c_str());
  std::vector<std::wstring> lines;
  // Wraps the text to the width of the template's own text element, so each resulting line fits
  // one item.
  presenter->GetTextLines(lines, text, presenter->GetSizeX(), true, true);
  for (const std::wstring& line : lines) {
    UIButton* item = m_pAgreement->AddPlainItem(kLineTemplate);
    if (item) item->SetTextExplicit(line.c_str());
  }
  m_pAgreement->ScrollToItem(0, false);
  m_pAgreement->SetSelected(-1, true);
  m_pAgreement->ShowScrollBar(false);
}

void MenuDashboardAgreement::Show(void* data) {
  m_bAcceptUnlocked = false;
  FillText();
  UIDashboardScreen::Show(data);
  // Told over the page as it opens.
  ShowYesNoDialog(-1, 1, "", "&DashboardAgreement_RecoveryProfileInfo&");
  // The void pointer must have been made from an IUIData pointer, as Answer does; the dynamic cast
  // then checks the real type. Null or another type gives mode 0.
  const auto* mode = dynamic_cast<UIDataInt*>(static_cast<IUIData*>(data));
  m_nMode = mode ? mode->m_Value : 0;
  UpdateButtons();
  CallMethodEvery(&g_MenuDashboardAgreementUpdateButtonsMethod, kUpdateSeconds, kUpdateSeconds);
}

void MenuDashboardAgreement::UpdateButtons() {
  if (m_pAgreement) {
    // With 40 lines and 12 in view, this turns true once the first visible line is 28. A text that
    // fits entirely unlocks on the first call.
    const bool endSeen = m_pAgreement->GetFirstVisible() + m_pAgreement->GetCapacity() >= m_pAgreement->GetCount();
    // The lock only opens, so scrolling back up leaves Accept enabled; Show closes it again.
    m_bAcceptUnlocked = m_bAcceptUnlocked || endSeen;
  }
  if (m_pAccept) m_pAccept->SetEnable(m_bAcceptUnlocked);
}

void MenuDashboardAgreement::HideScreen(bool immediate) {
  // Stopped here and in OnHide, so the timer ends whichever of the two runs first.
  DisableCallMethod(&g_MenuDashboardAgreementUpdateButtonsMethod);
  UIDashboardScreen::HideScreen(immediate);
}

void MenuDashboardAgreement::OnHide() {
  DisableCallMethod(&g_MenuDashboardAgreementUpdateButtonsMethod);
  UIDashboardScreen::OnHide();
}

void MenuDashboardAgreement::Answer(int bit) {
  // Mode 4 becomes 5 for accept and 6 for decline. The member keeps the value alive after this
  // call, since only a raw pointer is handed on.
  m_pAnswer = std::make_unique<UIDataInt>(m_nMode | bit);
  PopDashboardScreen(-1, static_cast<IUIData*>(m_pAnswer.get()));
}

void MenuDashboardAgreement::OnButtonPressed(UIButton* button, int parameter) {
  (void)parameter;
  // A null button would otherwise match a button member that is null because its element was not
  // found.
  if (!button) return;
  if (button == m_pBackButton) {
    PopDashboardScreen(-1, nullptr);
  } else if (button == m_pAccept && m_bAcceptUnlocked) {
    Answer(1);
  } else if (button == m_pDecline) {
    Answer(2);
  }
}

void MenuDashboardAgreement::OnFocusSetChild(IUIElementControl* child) {
  UIDashboardScreen::OnFocusSetChild(child);
  if (!m_pAgreement || child != m_pAgreement) return;
  for (UIButton* button : {m_pAccept, m_pDecline}) {
    if (button) button->Deselect();
  }
}

void MenuDashboardAgreement::OnTransInStart() {
  if (IUIElement* group = FindElement("GROUP_BKG", true)) {
    const int frame = group->GetNFIdByName("TransIn");
    if (frame >= 0) group->JumpToNamedFrame(frame, 0.0);
  }
  UIDashboardScreen::OnTransInStart();
}
