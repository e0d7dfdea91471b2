/*
 * Ties a race clock and a compass panel to their layout elements. The clock's OnInit finds the
 * texts and looks up the two look frames; the setters depend on both, and leave a text alone when
 * its content is already right. The compass only finds its elements.
 */
#include "race/HUD/Widgets/Status/HUDKelvoDragTimer.h"

#include "race/HUD/RaceTimeText.h"

CRTTIGameScript<HUDKelvoDragTimer> HUDKelvoDragTimer::s_RTTI("HUDKelvoDragTimer", HUDKelvoDragTimer::kClassId,
                                                             &NoRTTIFields, &HUDComponent::s_RTTI);
CRTTIGameScript<HUDKelvoCompass> HUDKelvoCompass::s_RTTI("HUDKelvoCompass", HUDKelvoCompass::kClassId, &NoRTTIFields,
                                                         &HUDComponent::s_RTTI);

void HUDKelvoDragTimer::OnInit() {
  static constexpr const char* kDigitNames[3] = {"RaceTimer_Pos_1", "RaceTimer_Pos_2", "RaceTimer_Pos_3"};
  // A missing or differently typed element leaves a null pointer.
  for (int i = 0; i < 3; ++i) m_Digits[i] = dynamic_cast<IUIText*>(FindElement(kDigitNames[i], true));
  m_Colons[0] = dynamic_cast<IUIText*>(FindElement("RaceTimer_Colon_1", true));
  m_Colons[1] = dynamic_cast<IUIText*>(FindElement("RaceTimer_Colon_2", true));
  m_Caption = dynamic_cast<IUIText*>(FindElement("RaceTimer_LapTime", true));
  for (IUIText* colon : m_Colons) {
    if (colon) colon->SetTextExplicit(L":");
  }
  if (m_Caption) m_Caption->SetText("&HUD_RACE_TIME&");
  m_Red = false;
  m_IdleFrame = GetNFIdByName("Idle");
  m_IdleRedFrame = GetNFIdByName("IdleRed");
  HUDComponent::OnInit();
}

void HUDKelvoDragTimer::SetCaption(const qrv::string& key) {
  // A key is compared with GetText, while a finished text, in SetCaptionExplicit, is compared with
  // GetShownText.
  if (m_Caption && !(key == m_Caption->GetText())) m_Caption->SetText(key.c_str());
}

void HUDKelvoDragTimer::SetCaptionExplicit(const qrv::wstring& text) {
  if (m_Caption && m_Caption->GetShownText() != text.c_str()) m_Caption->SetTextExplicit(text.c_str());
}

void HUDKelvoDragTimer::SetTime(float seconds) {
  // The text has the form mm:ss.cc, so the pairs start at 0, 3 and 6: "01:23.45" gives "01", "23"
  // and "45". Its separators are dropped, because the colons are elements of their own.
  const qrv::wstring text = FormatRaceTime(seconds, 2);
  // The layout always has the three digit pairs.
  SetTextIfChanged(m_Digits[2], text.substr(6, 2).c_str());
  SetTextIfChanged(m_Digits[1], text.substr(3, 2).c_str());
  SetTextIfChanged(m_Digits[0], text.substr(0, 2).c_str());
}

bool HUDKelvoDragTimer::SetRed(bool red) {
  // Asking for the current look again leaves the children's timelines undisturbed.
  if (red != m_Red) {
    const int frame = red ? m_IdleRedFrame : m_IdleFrame;
    for (IUIElement* child : GetChildren()) child->JumpToNamedFrame(frame, 0.0);
  }
  m_Red = red;
  return m_Red;
}

void HUDKelvoCompass::OnInit() {
  m_Image = dynamic_cast<IUIImage*>(FindElement("ID_COMPASS_Image", true));
  m_Distance = dynamic_cast<IUIText*>(FindElement("ID_COMPASS_Distance", true));
  HUDComponent::OnInit();
}
