/*
 * Moves one racer's line along a bar and keeps its texts current. SetVehicle resets the state, and
 * each UpdateEntry then reads the progress, works out a target position, eases towards it, plays
 * the rank animations and sets the opacity. An m_LastRank of -1 means there is no earlier position
 * to ease from; both SetVehicle and Hide put it back to that.
 */
#include "race/HUD/Widgets/Status/HUDKelvoCompetitorEntry.h"

#include <algorithm>
#include <cmath>

#include "race/GameModes/GameModeKelvo.h"
#include "race/HUD/RaceTimeText.h"
#include "race/RaceCar/RaceCar.h"

CRTTIGameScript<HUDKelvoCompetitorEntry> HUDKelvoCompetitorEntry::s_RTTI("HUDKelvoCompetitorEntry",
                                                                         HUDKelvoCompetitorEntry::kClassId,
                                                                         &NoRTTIFields, IUIGroup::GetNativeClass());

std::wstring FormatSeconds(float seconds) {
  // Works on the absolute value in whole milliseconds and adds the sign afterwards. For -2.0625
  // that is 2062 ms, then 206 - 200 = 6 hundredths, padded to "-2.06".
  const long long millis = static_cast<long long>(std::fabs(seconds) * 1000.0f);
  const long long hundredths = millis / 10 - (millis / 1000) * 100;
  std::wstring text = seconds < 0.0f ? L"-" : L"";
  text += std::to_wstring(millis / 1000) + L".";
  if (hundredths < 10) text += L"0";
  return text + std::to_wstring(hundredths);
}

void HUDKelvoCompetitorEntry::OnInit() {
  m_Name = dynamic_cast<IUIText*>(FindElement("COMP_NAME_TEXT", false));
  m_Time = dynamic_cast<IUIText*>(FindElement("COMP_TIME_TEXT", false));
  m_Background = dynamic_cast<IUIImage*>(FindElement("COMP_BG", false));
  m_Bar = dynamic_cast<IUIGroup*>(FindElement("COMP_BAR", false));
}

void HUDKelvoCompetitorEntry::Hide() {
  IUIGroup::Hide();
  m_LastRank = -1;
}

bool HUDKelvoCompetitorEntry::SetVehicle(RaceCar* vehicle) {
  m_Fade = 0.0f;
  m_Progress = 0.0f;
  m_Vehicle = vehicle;
  m_LastRank = -1;
  GameModeKelvo* mode = CurrentRaceMode();
  // With no current race mode the entry counts as a rival's, whichever vehicle it gets.
  m_Player = vehicle && mode && mode->IsPlayerVehicle(vehicle);
  return m_Player;
}

float HUDKelvoCompetitorEntry::GetProgress(GameModeKelvo& mode) const {
  return m_Vehicle ? mode.GetRacerProgress(m_Vehicle) : 0.0f;
}

void HUDKelvoCompetitorEntry::PlayRankUp() { JumpToNamedFrame(GetNFIdByName("start_plus"), 0.0); }

void HUDKelvoCompetitorEntry::PlayRankDown() { JumpToNamedFrame(GetNFIdByName("start_minus"), 0.0); }

void HUDKelvoCompetitorEntry::UpdateEntry(bool visible, float reference, float low, float high, int firstRank,
                                          int rank, float top, int newRank) {
  GameModeKelvo* mode = CurrentRaceMode();
  // The background is not among the required elements; a layout without it still works.
  if (!mode || !m_Name || !m_Time || !m_Bar || !m_Vehicle) return;
  const float span = high - low;
  // A range of no width places nothing: the line stays out of sight.
  if (!(std::fabs(span) > 0.0f)) {
    IUIGroup::Hide();
    // The rank is kept up to date while hidden, so a change during that time plays no late
    // animation.
    m_LastRank = newRank;
    return;
  }
  m_Progress = GetProgress(*mode);
  const float height = top - static_cast<float>(m_RowHeight * rank);
  // More progress gives a smaller y. With top 200, range 0 to 100, progress 50, first rank 0, rank
  // 1 and rows of 16, height is 184 and the target is 200 - 92 + 8 - 16 = 100.
  const float target = top - (m_Progress - low) / span * height + static_cast<float>(m_RowHeight / 2) -
                       static_cast<float>((rank - firstRank) * m_RowHeight);
  vec3 pos = GetRelativePos();
  if (m_LastRank == -1) {
    pos.y = target;
  } else {
    // A smaller number is a better rank.
    if (newRank < m_LastRank) PlayRankUp();
    if (newRank > m_LastRank) PlayRankDown();
    // Each call covers a fifth of the remaining way: from 100 towards 50 it goes to 90, then 82.
    // The step counts calls, not seconds.
    pos.y = std::fabs(pos.y - target) <= 0.0001f ? target : 0.8f * pos.y + 0.2f * target;
  }
  SetRelativePos(pos);
  // Full opacity at the reference, none from a tenth of the range away: with a span of 100, a gap
  // of 5 gives 0.5 and a gap of 10 gives 0.
  const float closeness = std::max(1.0f - std::fabs(reference - m_Progress) / (0.1f * span), 0.0f);
  // A complete fade takes one second in either direction.
  m_Fade = std::clamp(m_Fade + GetTimeDelta() * (visible ? 1.0f : -1.0f), 0.0f, 1.0f);
  if (m_Fade > 0.001f) {
    SetOpacity(m_Fade * closeness);
    SetVisible(true);
    UpdateTexts(*mode, reference, m_Progress);
  } else {
    IUIGroup::Hide();
  }
  m_LastRank = newRank;
}

void HUDKelvoCompetitorEntry::UpdateTexts(GameModeKelvo& mode, float reference, float ownProgress) {
  const float now = mode.GetRaceTime();
  if (m_Time) {
    std::wstring text;
    if (m_Player) {
      text = FormatRaceTime(now, 2).c_str();
    } else {
      // Estimates the gap from the average pace: at 60 s, with progress 90 against a reference of
      // 100, it is 60 - 54 = "6.00"; a racer ahead of the reference gets a minus. A reference of 0
      // can't be divided by, so the plain race time is shown.
      text = reference > 0.0f ? FormatSeconds(now - now * ownProgress / reference) : FormatSeconds(now);
    }
    m_Time->SetTextExplicit(text.c_str());
  }
  if (m_Name && m_Vehicle) m_Name->SetTextExplicit(m_Vehicle->GetRacerName().c_str());
}
