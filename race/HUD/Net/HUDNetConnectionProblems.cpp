/*
 * Shows a connection notice and a periodically averaged network figure, both gated by one
 * developer option. The methods that show, hide or update test that option themselves, so callers
 * need not. UpdateLatency runs after each update, gathers samples and rewrites the text when the
 * refresh period has passed.
 */
#include "race/HUD/Net/HUDNetConnectionProblems.h"

#include <string>

#include "games/RoriRUR/Game/Debug/DeveloperOptions.h"
#include "platform/engine/level/level.h"
#include "platform/engine/net/net_session.h"
#include "platform/engine/ui/ui_classes.h"

CRTTIGameScript<HUDNetConnectionProblems> HUDNetConnectionProblems::s_RTTI(
    "HUDNetConnectionProblems", HUDNetConnectionProblems::kClassId, &NoRTTIFields, &HUDComponent::s_RTTI);

bool HUDNetConnectionProblems::Enabled() { return g_DeveloperOptions.ShowNetworkDebugInfo; }

void HUDNetConnectionProblems::OnInit() {
  m_Problem = BindElement<IUIText>("T_ConnectionProblem");
  m_Latency = BindElement<IUIText>("T_Latency");
  m_Animated = FindElement("A_ConnectionProblem", true);
  HUDComponent::OnInit();
  // The elements are bound and the base is initialised even with the option off.
  if (!Enabled()) return;
  if (m_Latency) m_Latency->SetVisible(engine::Network().IsNetGame());
  // Forced, because the status already starts at 0 and an unforced call would return before hiding
  // the notice.
  SetStatus(0, true);
}

void HUDNetConnectionProblems::ShowComponent() {
  if (Enabled()) HUDComponent::ShowComponent();
}

void HUDNetConnectionProblems::SetStatus(int status, bool force) {
  if (!Enabled() || (status == m_Status && !force)) return;
  m_Status = 0;
  if (m_Problem) m_Problem->SetText("EConnectionStatus::Ok");
  HideProblem();
}

void HUDNetConnectionProblems::ShowProblem() {
  if (!Enabled()) return;
  if (m_Problem) m_Problem->SetVisible(true);
  if (m_Animated) {
    m_Animated->SetVisible(true);
    m_Animated->JumpToNamedFrame(GetNFIdByName("Show"), 0.0);
  }
}

void HUDNetConnectionProblems::BlinkProblem() {
  if (!Enabled()) return;
  // Makes the elements visible first, then replaces the Show frame with Blink.
  ShowProblem();
  if (m_Animated) m_Animated->JumpToNamedFrame(GetNFIdByName("Blink"), 0.0);
}

void HUDNetConnectionProblems::HideProblem() {
  if (!Enabled()) return;
  if (m_Problem) m_Problem->SetVisible(false);
  if (m_Animated) m_Animated->SetVisible(false);
}

void HUDNetConnectionProblems::UpdateLatency() {
  if (!Enabled()) return;
  CNetSession& net = engine::Network();
  m_LatencySum += net.GetNetworkTime() * 1000.0;
  ++m_Samples;
  const float now = static_cast<float>(GetTime());
  // Samples keep adding up until more than 0.25 has passed. Values of 40, 50 and 60 then print as
  // 150 / 3 = 50; the sample just added keeps the divisor above zero.
  if (now - m_LastRefresh <= kLatencyRefresh) return;
  m_LastRefresh = now;
  ILevel* level = GetContextLevel();
  // A frequency of 20 prints as an interval of 0.05; without a level or a positive frequency it
  // prints 0.
  const float rate = level ? level->GetReplicationFreqLow() : 0.0f;
  const std::string text = "Latency: " + std::to_string(static_cast<int>(m_LatencySum / m_Samples)) +
                           " ms   ReplInterval=" + std::to_string(rate > 0.0f ? 1.0f / rate : 0.0f);
  // Copying char by char into wide text works because the string holds just ASCII.
  if (m_Latency) m_Latency->SetTextExplicit(std::wstring(text.begin(), text.end()).c_str());
  m_LatencySum = 0.0;
  m_Samples = 0;
}
