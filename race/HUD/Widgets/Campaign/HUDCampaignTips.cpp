/*
 * Supplies the tips' state from the level module and keeps the objective window in step with the
 * module's active objective. UpdateWindow compares that objective with m_ShownKey and calls
 * ShowText or HideWindow only when they differ, so the key is what prevents the window from being
 * rebuilt at every update.
 */
#include "race/HUD/Widgets/Campaign/HUDCampaignTips.h"

#include "games/RoriRUR/Game/Modules/BrimelModule.h"
#include "platform/engine/services/tools.h"
#include "ui/Widgets/Text/UIInfoWindow.h"

CRTTIGameScript<HUDTipObjectives> HUDTipObjectives::s_RTTI("HUDTipObjectives", HUDTipObjectives::kClassId,
                                                           &NoRTTIFields, &HUDTip::s_RTTI);
CRTTIGameScript<HUDTipLogs> HUDTipLogs::s_RTTI("HUDTipLogs", HUDTipLogs::kClassId, &NoRTTIFields, &HUDTip::s_RTTI);
CRTTIGameScript<HUDObjective> HUDObjective::s_RTTI("HUDObjective", HUDObjective::kClassId, &NoRTTIFields,
                                                   &HUDComponent::s_RTTI);

int HUDTipObjectives::ReadTipState(const BrimelModule& module) const { return module.GetTipObjectives(); }

int HUDTipLogs::ReadTipState(const BrimelModule& module) const { return module.GetTipLogs(); }

void HUDObjective::OnInit() {
  m_Window = BindElement<UIInfoWindow>("ID_OBJECTIVE_WINDOW_INFO");
  m_Title = BindElement<IUIText>("ID_TITLE");
  m_Info = BindElement<IUIText>("ID_INFO");
  // The window fits the element to each text it shows; its layout width is
  // the one to measure against.
  m_InfoWidth = m_Info ? m_Info->GetWidth() : 0.0f;
  HUDComponent::OnInit();
}

void HUDObjective::ShowText(const std::string& textKey) {
  // Stored before the window check, so that a missing window does not make UpdateWindow try the
  // same objective again each time.
  m_ShownKey = textKey;
  if (!m_Window) return;
  // Objectives name their texts by the bare key.
  std::string key = textKey.find('&') == std::string::npos ? "&" + textKey + "&" : textKey;
  if (m_Info && g_pTools) {
    // A text narrower than its box keeps a line under it, as the window's
    // frame expects.
    const qrv::wstring text = g_pTools->TranslateText(key.c_str());
    float width = 0.0f, height = 0.0f;
    m_Info->GetTextExtentOf(std::wstring(text.c_str(), text.length()), width, height);
    if (m_InfoWidth > width) key += "\n ";
  }
  m_Window->SetOpacity(m_WindowOpacity);
  m_Window->SetInfoText(key.c_str());
  // Centring comes after the new text, because the text changes the window's size.
  UIInfoWindow::CenterInParent(m_Window);
  UIInfoWindow::JumpToEndShow(m_Window);
  ShowComponent();
}

void HUDObjective::HideWindow() {
  // Clearing the key lets an objective that is still active appear again at the next UpdateWindow,
  // for instance after Reset.
  m_ShownKey.clear();
  if (m_Window) UIInfoWindow::JumpToEndHide(m_Window);
}

void HUDObjective::UpdateWindow() {
  const auto* module = dynamic_cast<const BrimelModule*>(GetContextLevel());
  // On a level of another kind the window is left as it is.
  if (!module) return;
  const std::string& objective = module->GetActiveObjective();
  if (objective == m_ShownKey) return;
  if (objective.empty()) {
    HideWindow();
  } else {
    ShowText(objective);
  }
}
