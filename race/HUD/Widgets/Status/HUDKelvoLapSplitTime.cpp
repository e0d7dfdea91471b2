/*
 * Prints signed time differences into two small read-outs. ShowSplit starts a flash that ends by
 * itself: the split text's timeline reports its end frame to OnNamedFrame, which hides the
 * component. The ghost read-out has no such end; Show blanks it and each UpdateGhostGap call
 * writes the current gap. Both get their digits from LapSplitPrinted.
 */
#include "race/HUD/Widgets/Status/HUDKelvoLapSplitTime.h"

#include <cstdio>
#include <string>

#include "games/GameEngine/LocalisedText.h"
#include "race/GameModes/Challenges/GameModeKelvoTimeAttack.h"
#include "race/GameModes/GameModeKelvo.h"

CRTTIGameScript<HUDKelvoLapSplitTime> HUDKelvoLapSplitTime::s_RTTI("HUDKelvoLapSplitTime",
                                                                   HUDKelvoLapSplitTime::kClassId, &NoRTTIFields,
                                                                   &HUDComponent::s_RTTI);
CRTTIGameScript<HUDKelvoCompetitorsGhost> HUDKelvoCompetitorsGhost::s_RTTI("HUDKelvoCompetitorsGhost",
                                                                           HUDKelvoCompetitorsGhost::kClassId,
                                                                           &NoRTTIFields, &HUDComponent::s_RTTI);

namespace {
constexpr vec4 kLapSplitSlowerRed(209.0f / 255.0f, 24.0f / 255.0f, 21.0f / 255.0f, 1.0f);
constexpr vec4 kLapSplitFasterGreen(0.0f, 164.0f / 255.0f, 50.0f / 255.0f, 1.0f);

// The format must hold exactly one conversion, for a double. Even the largest float has 39 digits
// before the point, so 64 characters are enough for "%.1f" and "%.2f". The characters are widened
// one by one, which suits the plain digits, sign and point.
std::wstring LapSplitPrinted(const char* format, float value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format, static_cast<double>(value));
  std::wstring text;
  for (const char* c = buffer; *c; ++c) text += static_cast<wchar_t>(*c);
  return text;
}
}  // namespace

void HUDKelvoLapSplitTime::OnInit() {
  m_Split = BindElement<IUIText>("T_LAP_SPLIT_TIME");
  m_Label = BindElement<IUIText>("T_LABEL");
  m_Background = BindElement<IUIImage>("T_LAP_SPLIT_BKG");
  // The flash ends when the time's own timeline does.
  if (m_Split) m_Split->SetAnimationSupervisor(this);
  // Looked up once here, so OnInit must run before ShowSplit or OnNamedFrame can use the frames.
  m_ShowFrame = GetNFIdByName("Show");
  m_ShowEndFrame = GetNFIdByName("ShowEnd");
  HUDComponent::OnInit();
}

void HUDKelvoLapSplitTime::OnNamedFrame(int frame, IUIElementTimeLine* timeline) {
  (void)timeline;
  if (frame == m_ShowEndFrame) Hide();
}

void HUDKelvoLapSplitTime::ShowSplit(float difference) {
  ShowComponent();
  const int show = m_ShowFrame;
  if (m_Split) {
    // The format prints a minus by itself but no plus, so the plus is added: 0.34 becomes "+0.3",
    // -0.34 becomes "-0.3", and exactly 0 stays unsigned.
    const std::wstring text = (difference > 0.0f ? L"+" : L"") + LapSplitPrinted("%.1f", difference);
    m_Split->SetTextExplicit(text.c_str());
    // Only a difference below 0 is green; an equal time is shown in red.
    m_Split->SetTextColor(difference < 0.0f ? kLapSplitFasterGreen : kLapSplitSlowerRed);
    // The three parts jump to the same frame so that they flash together, and a split that arrives
    // during a flash starts it again.
    m_Split->JumpToNamedFrame(show, 0.0);
  }
  if (m_Label) m_Label->JumpToNamedFrame(show, 0.0);
  if (m_Background) m_Background->JumpToNamedFrame(show, 0.0);
}

void HUDKelvoCompetitorsGhost::OnInit() {
  m_Background = BindElement<IUIImage>("Background");
  m_GhostTime = BindElement<IUIText>("T_GhostTime");
  HUDComponent::OnInit();
}

void HUDKelvoCompetitorsGhost::Show() {
  if (!m_GhostTime) return;
  // Cleared even when the panel is already visible, so that an old gap doesn't stand until the
  // next update.
  m_GhostTime->SetTextExplicit(L"");
  if (IsVisible()) return;
  HUDComponent::Show();
  SetCanUpdate(true);
}

void HUDKelvoCompetitorsGhost::UpdateGhostGap() {
  // The cast gives null for other modes and for no mode at all.
  auto* mode = dynamic_cast<GameModeKelvoTimeAttack*>(CurrentRaceMode());
  if (!mode || !m_GhostTime) return;
  const int type = mode->GetGameModeType();
  // The class alone doesn't decide; for other mode types the text is left as it was.
  if (type != race_mode::kModeGhostChallenge && type != race_mode::kModeTimeAttack) return;
  const float gap = mode->GetGhostGap();
  const std::wstring text =
      std::wstring(TranslateKey("&HUD_GhostChallenge_Ghost&").c_str()) + (gap > 0.0f ? L"+" : L"") + LapSplitPrinted("%.2f", gap);
  m_GhostTime->SetTextExplicit(text.c_str());
}
