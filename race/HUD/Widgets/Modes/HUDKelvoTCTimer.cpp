/*
 * Writes the remaining time handed to SetTimeLeft, coloured by urgency, and any time that was
 * added. The panel keeps no clock of its own: callers pass the seconds in. Its elements move
 * together, because JumpAll sends the same named frame to each one that was bound.
 */
#include "race/HUD/Widgets/Modes/HUDKelvoTCTimer.h"

#include <cwchar>

#include "race/HUD/RaceTimeText.h"

CRTTIGameScript<HUDKelvoTCTimer> HUDKelvoTCTimer::s_RTTI("HUDKelvoTCTimer", HUDKelvoTCTimer::kClassId, &NoRTTIFields,
                                                         &HUDComponent::s_RTTI);

void HUDKelvoTCTimer::OnInit() {
  m_Timer = BindElement<IUIText>("TC_TIME_LEFT_TIMER");
  m_Added = BindElement<IUIText>("TC_TIME_ADDED");
  m_Caption = BindElement<IUIText>("TC_TIME_LEFT_TEXT");
  m_Background = BindElement<IUIImage>("TC_TIME_LEFT_BACKGROUND");
  if (m_Caption) m_Caption->SetText("&TC_TIME_LEFT&");
  HUDComponent::OnInit();
}

void HUDKelvoTCTimer::JumpAll(const char* frame) {
  const int id = GetNFIdByName(frame);
  for (IUIElement* element : {static_cast<IUIElement*>(m_Timer), static_cast<IUIElement*>(m_Added),
                              static_cast<IUIElement*>(m_Caption), static_cast<IUIElement*>(m_Background)}) {
    if (element) element->JumpToNamedFrame(id, 0.0);
  }
}

void HUDKelvoTCTimer::ShowTimer() {
  ShowComponent();
  JumpAll("Show");
}

void HUDKelvoTCTimer::Hide() {
  HUDComponent::Hide();
  JumpAll("Hide");
}

void HUDKelvoTCTimer::SetTimeLeft(float seconds) {
  if (!m_Timer) return;
  m_Timer->SetTextExplicit(FormatRaceTime(seconds, 2).c_str());
  vec4 colour(1.0f, 1.0f, 1.0f, 1.0f);
  if (seconds <= 7.0f) {
    // Tenths 0 to 4 are red and 5 to 9 white: 6.75 gives 67, remainder 7, white; 6.45 gives
    // remainder 4, red. Below zero the remainder is never positive, so the text stays red.
    const bool red = static_cast<int>(seconds * 10.0f) % 10 < 5;
    if (red) colour = vec4(1.0f, 0.0f, 0.0f, 1.0f);
  } else if (seconds <= 10.0f) {
    // Green and blue fall together from 1 at ten seconds to 0 at seven; 8.5 gives 0.5.
    const float g = (seconds - 7.0f) * 0.33333334f;
    colour = vec4(1.0f, g, g, 1.0f);
  }
  m_Timer->SetTextColor(colour);
}

std::wstring HUDKelvoTCTimer::TimeAddedText(float seconds) {
  const int whole = static_cast<int>(seconds);
  wchar_t text[32];
  // 75 seconds gives "+ 01:15", and 3605 gives "+ 00:05".
  std::swprintf(text, sizeof text / sizeof text[0], L"+ %02d:%02d", (whole / 60) % 60, whole % 60);
  return text;
}

void HUDKelvoTCTimer::ShowTimeAdded(float seconds) {
  if (m_Added) m_Added->SetTextExplicit(TimeAddedText(seconds).c_str());
  JumpAll("Update");
}
