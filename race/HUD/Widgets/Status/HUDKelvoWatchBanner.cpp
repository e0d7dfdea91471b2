/*
 * Binds the three banner elements hidden, then shows or hides them together with the component.
 * ShowSpectator is the way in, as it writes the control hint before calling ShowComponent.
 */
#include "race/HUD/Widgets/Status/HUDKelvoWatchBanner.h"

#include <string>

#include "platform/engine/ui/ui_element.h"
#include "race/HUD/Widgets/Popups/HUDKelvoHints.h"

CRTTIGameScript<HUDKelvoSpectator> HUDKelvoSpectator::s_RTTI("HUDKelvoSpectator", HUDKelvoSpectator::kClassId,
                                                             &NoRTTIFields, &HUDComponent::s_RTTI);

void HUDKelvoSpectator::OnInit() {
  m_Info = BindElement<IUIText>("SPEC_INFO");
  m_Title = BindElement<IUIText>("SPEC_TEXT");
  m_Background = BindElement<IUIImage>("SPEC_BACKGROUND");
  if (m_Info) m_Info->Hide();
  if (m_Title) {
    // The title never changes, so it is set once here, unlike the hint line.
    m_Title->SetText("&Net_Spectator&");
    m_Title->Hide();
  }
  if (m_Background) m_Background->Hide();
  HUDComponent::OnInit();
}

void HUDKelvoSpectator::Hide() {
  if (m_Info) m_Info->Hide();
  if (m_Title) m_Title->Hide();
  if (m_Background) m_Background->Hide();
  HUDComponent::Hide();
}

void HUDKelvoSpectator::ShowSpectator() {
  if (m_Info) {
    // Chosen anew on each call, so the hint matches the input device in use when the banner
    // appears.
    const bool keyboard = hud_hint_texts::KeyboardLayoutUsed();
    const std::wstring line = hud_hint_texts::ActionTokens(keyboard ? "&Spec_ChangePlayer_PC&" : "&Spec_ChangePlayer&");
    m_Info->SetTextExplicit(line.c_str());
    m_Info->Show();
  }
  if (m_Title) m_Title->Show();
  if (m_Background) m_Background->Show();
  ShowComponent();
}
