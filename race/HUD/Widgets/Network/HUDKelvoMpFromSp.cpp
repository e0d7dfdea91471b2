/*
 * Runs a timed offer through a few states. ShowMessage stores the text and the start time,
 * OnPostUpdate watches for the deadline, PlayTransOut starts the slide-out, and the animation's
 * end frame calls Hide. m_Showing means the countdown is live and m_Leaving that the slide-out has
 * begun, so the panel can still be visible after the countdown has ended.
 */
#include "race/HUD/Widgets/Network/HUDKelvoMpFromSp.h"

#include "race/Game/KelvoGame.h"
#include "race/GameModes/GameModeKelvo.h"
#include "race/HUD/Widgets/Popups/HUDKelvoHints.h"
#include "race/HUD/Widgets/Popups/HUDKelvoPopups.h"

CRTTIGameScript<HUDKelvoMpFromSp> HUDKelvoMpFromSp::s_RTTI("HUDKelvoMpFromSp", HUDKelvoMpFromSp::kClassId,
                                                           &NoRTTIFields, &HUDComponent::s_RTTI);

void HUDKelvoMpFromSp::OnInit() {
  m_Info = BindElement<IUIText>("T_Info");
  m_Button = BindElement<IUIText>("T_PressInfoButton");
  m_Background = BindElement<IUIImage>("T_Background");
  HUDComponent::OnInit();
  // Asks for the group's animation events to come here, where OnNamedFrame waits for the end of
  // the slide-out.
  if (IUIElement* group = FindElement("G_Group", true)) group->SetAnimationSupervisor(this);
  m_TransOutEndFrame = GetNFIdByName("TransOutEnd");
}

void HUDKelvoMpFromSp::ShowMessage(const std::wstring& message, float seconds) {
  const GameModeKelvo* mode = CurrentRaceMode();
  if (!mode) {
    Hide();
    return;
  }
  m_Showing = true;
  // One second is added to the time asked for: 10 seconds offered at race time 50 run out once the
  // clock passes 61.
  m_DisplayTime = seconds + 1.0f;
  m_Message = message;
  if (m_Info) m_Info->SetTextExplicit(m_Message.c_str());
  JumpToNamedFrame(GetNFIdByName("TransIn"), 0.0);
  ShowPanel();
  m_StartTime = mode->GetRaceTime();
  std::wstring key;
  if (m_Button && hud_hint_texts::BindingText(kAcceptAction, key)) m_Button->SetTextExplicit(key.c_str());
}

void HUDKelvoMpFromSp::ShowPanel() {
  if (!IsVisible()) {
    IUIGroup::Show();
    SetCanUpdate(true);
  }
  JumpToNamedFrame(GetNFIdByName("TransIn"), 0.0);
  FadeRaceTimeLeft(true);
  // A new offer during a slide-out takes the panel back, so CanLeave holds again.
  m_Leaving = false;
}

void HUDKelvoMpFromSp::PlayTransOut() {
  JumpToNamedFrame(GetNFIdByName("TransOut"), 0.0);
  m_Leaving = true;
}

void HUDKelvoMpFromSp::OnPostUpdate() {
  if (!m_Showing) return;
  const GameModeKelvo* mode = CurrentRaceMode();
  if (!mode) {
    Hide();
    return;
  }
  if (m_DisplayTime - (mode->GetRaceTime() - m_StartTime) >= 0.0f) return;
  // Nobody answered: the player is taken to have declined.
  IMpFromSpManager* manager = g_pKelvoGame ? g_pKelvoGame->FindMpFromSpManager() : nullptr;
  if (manager && manager->IsWaitingForDecision()) manager->OnDecision(kRanOutChoice);
  PlayTransOut();
  // Ends the countdown at once, so the decline is not sent again while the slide-out still plays.
  m_Showing = false;
}

void HUDKelvoMpFromSp::OnNamedFrame(int frame, IUIElementTimeLine* timeline) {
  (void)timeline;
  if (frame == m_TransOutEndFrame) Hide();
}

void HUDKelvoMpFromSp::Hide() {
  HUDComponent::Hide();
  SetCanUpdate(false);
  m_Showing = false;
  m_Leaving = false;
}

void HUDKelvoMpFromSp::GetResourcesUsed(std::vector<std::string>& list) const { HUDComponent::GetResourcesUsed(list); }
